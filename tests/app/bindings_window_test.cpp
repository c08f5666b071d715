// The joystick bindings dialog, and the keys of the other dialogs and of the menu bar, as a person
// meets them: the real program in an X server of the test's own, on the synthetic game's data
// folder, with keys and clicks sent through the server. What happened is read from the files the
// program writes and from the picture of its window, where the dialogs' texts are found as their
// font draws them (ui_text.h).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "online/steam_id.h"
#include "tests/app/clipboard_owner.h"
#include "tests/app/menu_screen.h"
#include "tests/app/message_box.h"
#include "tests/app/synthetic_data_folder.h"
#include "tests/harness/synthetic_game.h"
#include "tests/harness/ui_text.h"
#include "tests/harness/x_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using vxtest::RunningProgram;
using vxtest::XSession;
using Picture = XSession::Picture;
using uitext::Found;

constexpr const char* kWindowTitle = "The Vexmoor Engine - Remastered";
// Generous: the program starts under the sanitizers with a software GL driver.
constexpr auto kStartLimit = 120s;
// How long a change asked for by a key or a click may take to show, the key or click sent again
// meanwhile while it has not: generous, a loaded machine takes longer.
constexpr auto kShowLimit = 90s;

// The rows of the dialog as the default bindings show them: the caption of the row's button,
// the controller label and the key label of "Player #1" (binding set 1, controller 0) and of
// "Player #2" (set 0, controller 1). Player #2 has no "Switch" row.
struct DialogRow {
    const char* caption;
    const char* controller[2];
    const char* key[2];
};
constexpr DialogRow kRows[] = {
    {"Right", {"CTRL #00, AXIS #00", "CTRL #01, AXIS #00"}, {"D", "RIGHT"}},
    {"Left", {"CTRL #00, AXIS #00 NEG", "CTRL #01, AXIS #00 NEG"}, {"A", "LEFT"}},
    {"Up", {"CTRL #00, AXIS #01 NEG", "CTRL #01, AXIS #01 NEG"}, {"W", "UP"}},
    {"Down", {"CTRL #00, AXIS #01", "CTRL #01, AXIS #01"}, {"S", "DOWN"}},
    {"Fire", {"CTRL #00, AXIS #05", "CTRL #01, AXIS #05"}, {"SPACE", "K"}},
    {"Special", {"CTRL #00, AXIS #04", "CTRL #01, AXIS #04"}, {"B", "H"}},
    {"Cycle", {"CTRL #00, BTN #10", "CTRL #01, BTN #10"}, {"N", "J"}},
    {"Switch", {"CTRL #00, BTN #09", nullptr}, {"M", nullptr}},
    {"Pause", {"CTRL #00, BTN #06", "CTRL #01, BTN #06"}, {"P", "P"}},
    {"Back", {"CTRL #00, BTN #01", "CTRL #01, BTN #01"}, {"ESC", "ESC"}},
};
constexpr int kFireRow = 4;
constexpr int kPlayerOne = 0;
constexpr int kPlayerTwo = 1;

// The bindings file: the magic, the version, then the keys of set 0 and of set 1, ten each.
constexpr size_t kBindingsFileSize = 264;
constexpr size_t keyOffset(int set, int action) { return 8 + 4 * (10 * set + action); }
constexpr int kFireAction = 4;
constexpr int32_t kKeyF = 41;
constexpr int32_t kKeySpace = 4;
// The options file: the full-screen flag and the window scale.
constexpr size_t kFullscreenOffset = 12;
constexpr size_t kEnhancementsOffset = 13;
constexpr size_t kScaleOffset = 20;

std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int32_t littleLong(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<int32_t>(uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
                                uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24);
}

bool sameLine(const Found& a, const Found& b) { return a.y >= b.y - 1 && a.y <= b.y + 1; }

std::vector<Found> find(const Picture& p, const std::string& text, uitext::Ink ink = uitext::kText) {
    return uitext::find(p, text, ink);
}

bool shows(const Picture& p, const std::string& text, uitext::Ink ink = uitext::kText) {
    return !find(p, text, ink).empty();
}

// The front end's menu lines as the window shows them, top to bottom.
std::vector<std::string> menuLines(const Picture& p) { return vxtest::MenuScreen(p).lines(); }

class BindingsWindow : public ::testing::Test {
protected:
    // One X server for the windowed cases and one with a window manager, which full screen
    // needs; each is started by the first case that uses it and stopped after the last.
    static void TearDownTestSuite() {
        plain_.reset();
        managed_.reset();
        tall_.reset();
    }

    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("vx-bindings-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "home");
        static const vxtest::SyntheticGame game = vxtest::buildSyntheticGame();
        game.writeTo(root_ / "Data");
        ASSERT_TRUE(syntheticdata::writeMenuFontSheet(root_ / "Data"));
    }
    void TearDown() override {
        if (HasFailure() && x_ != nullptr && window_ != 0) {
            // The window as the test last saw it, to look at.
            const fs::path kept = fs::temp_directory_path() /
                                  (std::string("vx-bindings-") +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                   ".ppm");
            if (x_->savePpm(x_->capture(window_), kept)) {
                std::cerr << "The window's last picture: " << kept << "\n";
            }
            if (program_) std::cerr << "The program said:\n" << program_->errors() << "\n";
        }
        program_.reset();
        fs::remove_all(root_);
    }

    // Starts the program on an X server (with a window manager for full screen) and waits for
    // its window and for the menu bar in it.
    // `environment` is added to the program's, in place of any variable of the same name; `own`
    // is a server of the case's own, made before.
    void start(bool withWindowManager = false, const std::vector<std::string>& environment = {},
               std::unique_ptr<XSession>* own = nullptr) {
        std::unique_ptr<XSession>& session = own != nullptr ? *own : withWindowManager ? managed_ : plain_;
        if (!session) session = std::make_unique<XSession>(withWindowManager);
        ASSERT_TRUE(session->ok()) << session->why();
        x_ = session.get();
        std::vector<std::string> variables;
        for (const std::string& v : x_->environment(root_ / "home")) {
            const std::string name = v.substr(0, v.find('=') + 1);
            const bool replaced = std::any_of(environment.begin(), environment.end(),
                                              [&](const std::string& e) { return e.rfind(name, 0) == 0; });
            if (!replaced) variables.push_back(v);
        }
        variables.insert(variables.end(), environment.begin(), environment.end());
        program_ = std::make_unique<RunningProgram>(VX_PROGRAM_PATH, std::vector<std::string>{}, variables, root_);
        ASSERT_TRUE(program_->started());
        window_ = x_->waitForWindow(kWindowTitle, kStartLimit);
        ASSERT_NE(window_, 0u) << "no window: " << program_->errors();
        // No window manager gives it the keyboard on the plain server.
        if (!withWindowManager) x_->focus(window_);
        ASSERT_TRUE(waitFor([](const Picture& p) { return shows(p, "Options"); }, kStartLimit))
            << "no menu bar";
    }

    Picture picture() { return x_->capture(window_); }

    // Waits until the window's picture passes `test`; false when it did not by `limit`.
    bool waitFor(const std::function<bool(const Picture&)>& test,
                 std::chrono::milliseconds limit = kShowLimit) {
        const auto deadline = Clock::now() + limit;
        do {
            if (test(picture())) return true;
            if (program_ && !program_->running()) return false;
            std::this_thread::sleep_for(20ms);
        } while (Clock::now() < deadline);
        return false;
    }
    // Whether the picture keeps passing `test` for `period`; false as soon as it does not.
    bool keeps(const std::function<bool(const Picture&)>& test, std::chrono::milliseconds period) {
        const auto end = Clock::now() + period;
        do {
            if (!test(picture())) return false;
            std::this_thread::sleep_for(20ms);
        } while (Clock::now() < end);
        return true;
    }

    void click(const Found& f) { x_->click(window_, f.centerX(), f.centerY()); }

    // Sends an input, and again while the picture has not passed `test`: a key or click the
    // program did not take in time is sent again, as a person does (vxtest::sendUntil).
    bool until(const std::function<void()>& send, const std::function<bool(const Picture&)>& test) {
        return vxtest::sendUntil(send, [&] { return test(picture()); }, kShowLimit);
    }
    bool clickUntil(const Found& f, const std::function<bool(const Picture&)>& test) {
        return until([&] { click(f); }, test);
    }
    bool tapUntil(const std::string& keys, const std::function<bool(const Picture&)>& test) {
        return until([&] { x_->tap(keys); }, test);
    }

    fs::path cloudFile(const char* name) const {
        return root_ / "home" / kWindowTitle / "profile" / "cloud" / name;
    }
    std::vector<uint8_t> bindingsFile() const { return readFile(cloudFile("input_bindings.bin")); }
    std::vector<uint8_t> optionsFile() const { return readFile(cloudFile("options.bin")); }
    // Waits for the settings file to hold `value` at `offset`: it is written after the window has
    // changed, a while after on a loaded machine.
    bool optionsSay(size_t offset, uint8_t value) const {
        const auto deadline = Clock::now() + kShowLimit;
        do {
            const std::vector<uint8_t> o = optionsFile();
            if (o.size() == 24 && o[offset] == value) return true;
            std::this_thread::sleep_for(20ms);
        } while (Clock::now() < deadline);
        return false;
    }

    // Square pixels, so that the menu reads back from the picture (the setting is saved at once);
    // then past the logos and the game's title to the main menu with Fire (space), whose lines
    // `menu` gets. Fire is held until the menu shows (which takes a new press to act on it): the
    // logos let no key through, and the title reads Fire once a tick.
    void toMainMenu(std::vector<std::string>& menu) {
        ASSERT_TRUE(vxtest::sendUntil([&] { x_->tap("alt+e"); }, [&] { return optionsSay(kEnhancementsOffset, 0); },
                                      kShowLimit))
            << "the enhancements stayed on";
        const auto mainMenu = [&](const Picture& p) {
            menu = menuLines(p);
            return menu.size() >= 2 && menu[1] == ">PLAY<";
        };
        bool shown = false;
        for (int i = 0; i < 12 && !shown; ++i) {
            x_->press("space");
            shown = waitFor(mainMenu, 5s);
            x_->release("space");
        }
        ASSERT_TRUE(shown) << "no main menu with PLAY chosen";
    }

    // The dialog is on screen: its "Done", enabled or not.
    static bool dialogShown(const Picture& p) {
        return shows(p, "Done") || shows(p, "Done", uitext::kDisabledText);
    }
    static bool dialogGone(const Picture& p) { return !dialogShown(p); }
    // Alt+J until the dialog shows.
    void openDialog() {
        ASSERT_TRUE(tapUntil("alt+j", dialogShown)) << "the bindings dialog did not show";
    }
    // A click on `f` (its "Done" or its close box) until the dialog is gone.
    void closeDialogWith(const Found& f) {
        ASSERT_TRUE(clickUntil(f, dialogGone)) << "the bindings dialog did not close";
    }

    // The row's button caption where the row shows whole: the caption with the row's controller
    // label after it on the same line (the controller label tells the players apart), then its
    // key label.
    // The columns share their lines: the caption is the nearest one left of the label, not the
    // other column's of the same name.
    static std::optional<Found> rowCaption(const Picture& p, int column, int row) {
        const DialogRow& r = kRows[row];
        const std::vector<Found> labels = find(p, r.controller[column]);
        const std::vector<Found> keys = find(p, r.key[column]);
        const std::vector<Found> captions = find(p, r.caption);
        for (const Found& label : labels) {
            const Found* nearest = nullptr;
            for (const Found& caption : captions) {
                if (sameLine(caption, label) && caption.x < label.x && (nearest == nullptr || caption.x > nearest->x)) {
                    nearest = &caption;
                }
            }
            if (nearest == nullptr) continue;
            for (const Found& key : keys) {
                if (sameLine(key, label) && key.x > label.x) return *nearest;
            }
        }
        return std::nullopt;
    }

    // The picture's point over the rows, where the wheel scrolls them: the first row caption that
    // shows.
    static std::optional<Found> overTheRows(const Picture& p) {
        for (const DialogRow& r : kRows) {
            for (const uitext::Ink ink : {uitext::kText, uitext::kDisabledText}) {
                const std::vector<Found> f = find(p, r.caption, ink);
                if (!f.empty()) return f.front();
            }
        }
        return std::nullopt;
    }

    // Where the row captions show, top to bottom: what scrolling the rows changes, and the
    // pointer's hover over them does not.
    static std::vector<std::pair<int, int>> captionPlaces(const Picture& p) {
        std::vector<std::pair<int, int>> places;
        for (const DialogRow& r : kRows) {
            for (const uitext::Ink ink : {uitext::kText, uitext::kDisabledText}) {
                for (const Found& f : find(p, r.caption, ink)) places.emplace_back(f.y, f.x);
            }
        }
        std::sort(places.begin(), places.end());
        return places;
    }

    // Turns the mouse wheel one step over `at` (button 4 up, 5 down) and waits for the rows to
    // move; `p` is then the picture. False when they did not: they are at their end (which the
    // cases that pass never wait for, so the wait can be long enough for a loaded machine).
    bool wheel(const Found& at, int button, Picture& p) {
        const auto before = captionPlaces(p);
        x_->click(window_, at.centerX(), at.centerY(), button);
        const auto deadline = Clock::now() + 8s;
        do {
            p = picture();
            if (captionPlaces(p) != before) return true;
            std::this_thread::sleep_for(20ms);
        } while (Clock::now() < deadline);
        return false;
    }

    // Brings the row into view, scrolling the rows with the wheel as a person would when they do
    // not all fit, and answers where its caption shows: up the list first, then down.
    std::optional<Found> showRow(int column, int row) {
        // On a busy machine a picture may show the dialog's frame and Done a frame before its rows.
        waitFor([](const Picture& q) { return overTheRows(q).has_value(); });
        Picture p = picture();
        for (const int button : {4, 5}) {
            for (int turn = 0; turn < 30; ++turn) {
                if (const auto caption = rowCaption(p, column, row)) return caption;
                const auto anchor = overTheRows(p);
                if (!anchor) return std::nullopt;
                if (!wheel(*anchor, button, p)) break;
            }
        }
        return rowCaption(p, column, row);
    }

    // Where the capture prompt shows on the row whose caption is at `caption`.
    static bool choosing(const Picture& p, const Found& caption) {
        for (const Found& f : find(p, "[CHOOSE BINDING]")) {
            if (sameLine(f, caption) && f.x > caption.x) return true;
        }
        return false;
    }

    // The title bar's close box: right of the title, at the end of the bar's colour. The title
    // ends in "Joystick Bindings" however much of it the window has room for.
    static std::optional<Found> closeBox(const Picture& p) {
        const std::vector<Found> titles = find(p, "Joystick Bindings");
        if (titles.empty()) return std::nullopt;
        const Found& title = titles.front();
        // The bar's own colour, in the padding above the title's letters.
        const int y = title.y - 2;
        if (y < 0) return std::nullopt;
        const uint32_t bar = p.at(title.x, y);
        int right = title.x;
        while (right + 1 < p.width && p.at(right + 1, y) == bar) ++right;
        // The box is a square of the font's size, inside the bar's padding.
        const int size = uitext::lineHeight();
        return Found{right - size - 4, title.y, size, size};
    }

    // The rows that show whole, every one of them: the dialog opens at the top of its rows, which
    // are scrolled down with the wheel, as a person would, where they do not all fit.
    std::set<std::pair<int, int>> rowsThatShow() {
        std::set<std::pair<int, int>> seen;
        Picture p = picture();
        for (int turn = 0; turn < 30; ++turn) {
            for (int column : {kPlayerOne, kPlayerTwo}) {
                for (int row = 0; row < 10; ++row) {
                    if (kRows[row].controller[column] != nullptr && rowCaption(p, column, row)) {
                        seen.insert({column, row});
                    }
                }
            }
            if (seen.size() == 19) break;
            const auto anchor = overTheRows(p);
            if (!anchor) break;
            if (!wheel(*anchor, 5, p)) break;  // at the end of the rows
        }
        return seen;
    }

    // Checks the whole dialog at the window's present size: the title bar with its close box,
    // the hint and every row with both its labels show; the buttons of the rows at either end of
    // both columns take a click (the row's capture starts, and a second click ends it); "Done"
    // closes the dialog, and so does the close box after Alt+J has shown it again.
    void everyPartShowsAndTakesClicks() {
        ASSERT_TRUE(waitFor(dialogShown)) << "the bindings dialog did not show";
        const Picture first = picture();
        EXPECT_TRUE(closeBox(first).has_value()) << "no title bar";
        EXPECT_TRUE(shows(first, "Press a button")) << "no hint";
        EXPECT_EQ(rowsThatShow().size(), 19u) << "not every row shows whole";
        for (const auto& cell : {std::pair{kPlayerTwo, 9}, std::pair{kPlayerTwo, 0},
                                 std::pair{kPlayerOne, 9}, std::pair{kPlayerOne, 0}}) {
            const auto column = cell.first;
            const int row = cell.second;
            SCOPED_TRACE(std::string(kRows[row].caption) + " of Player #" +
                         std::to_string(column + 1));
            const auto caption = showRow(column, row);
            ASSERT_TRUE(caption.has_value()) << "the row does not show whole";
            ASSERT_TRUE(clickUntil(*caption, [&](const Picture& p) { return choosing(p, *caption); }))
                << "the click did not start the row's capture";
            EXPECT_TRUE(shows(picture(), "Done", uitext::kDisabledText));
            ASSERT_TRUE(clickUntil(*caption, [&](const Picture& p) {
                return rowCaption(p, column, row).has_value() && shows(p, "Done");
            })) << "the second click did not end the capture";
        }
        const std::vector<Found> done = find(picture(), "Done");
        ASSERT_EQ(done.size(), 1u);
        ASSERT_NO_FATAL_FAILURE(closeDialogWith(done.front()));

        ASSERT_NO_FATAL_FAILURE(openDialog());
        const auto box = closeBox(picture());
        ASSERT_TRUE(box.has_value());
        ASSERT_NO_FATAL_FAILURE(closeDialogWith(*box));
    }

    static std::unique_ptr<XSession> plain_;
    static std::unique_ptr<XSession> managed_;
    static std::unique_ptr<XSession> tall_;  // 1920 by 1200, with a window manager
    XSession* x_ = nullptr;
    fs::path root_;
    std::unique_ptr<RunningProgram> program_;
    unsigned long window_ = 0;
};

std::unique_ptr<XSession> BindingsWindow::plain_;
std::unique_ptr<XSession> BindingsWindow::managed_;
std::unique_ptr<XSession> BindingsWindow::tall_;

TEST_F(BindingsWindow, FromTheOptionsMenuAClickOnFireThenFBindsF) {
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<Found> options = find(picture(), "Options");
    ASSERT_EQ(options.size(), 1u);
    ASSERT_TRUE(clickUntil(options.front(), [](const Picture& p) { return shows(p, "Joystick Bindings"); }));
    const std::vector<Found> item = find(picture(), "Joystick Bindings");
    ASSERT_FALSE(item.empty());
    ASSERT_TRUE(clickUntil(item.front(), dialogShown)) << "the bindings dialog did not show";

    const auto fire = showRow(kPlayerOne, kFireRow);
    ASSERT_TRUE(fire.has_value()) << "Fire of Player #1 does not show whole";
    ASSERT_TRUE(clickUntil(*fire, [&](const Picture& p) { return choosing(p, *fire); }));
    // Held until the row shows it, as a person holds a key: the capture takes the keys held at
    // a tick, and a loaded machine may draw its ticks farther apart than a quick tap.
    x_->press("f");
    const bool bound = waitFor([&](const Picture& p) {
        for (const Found& key : find(p, "F")) {
            if (sameLine(key, *fire) && key.x > fire->x) return true;
        }
        return false;
    });
    x_->release("f");
    ASSERT_TRUE(bound) << "the row's key label does not read F";
    EXPECT_TRUE(shows(picture(), "Done")) << "the capture did not end";

    const std::vector<uint8_t> bindings = bindingsFile();
    ASSERT_EQ(bindings.size(), kBindingsFileSize);
    EXPECT_EQ(littleLong(bindings, keyOffset(1, kFireAction)), kKeyF);
    const std::vector<Found> done = find(picture(), "Done");
    ASSERT_EQ(done.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(closeDialogWith(done.front()));
}

// Two copies of the program on one profile, as a person starts a second to play the first: the
// second says at its start that the profile is in use, and keeps what it changes in its own
// memory. A binding made in the first after the second started is still in the file once the
// second has made one of its own and quit.
TEST_F(BindingsWindow, ABindingOfTheFirstCopyOutlivesASecondCopyOnTheSameProfile) {
    // Scale 1, so that the two windows fit on the screen one above the other.
    std::vector<char> options = vxtest::plainOptions();
    ASSERT_EQ(options.size(), 24u);
    options[kScaleOffset] = 1;
    fs::create_directories(cloudFile("options.bin").parent_path());
    std::ofstream(cloudFile("options.bin"), std::ios::binary)
        .write(options.data(), static_cast<std::streamsize>(options.size()));
    ASSERT_NO_FATAL_FAILURE(start());
    std::unique_ptr<RunningProgram> first = std::move(program_);
    const unsigned long firstWindow = window_;
    x_->move(firstWindow, 0, 0);

    // A window of the title that is none of `known`; 0 when none came.
    const auto newWindow = [&](const std::vector<unsigned long>& known) -> unsigned long {
        for (const auto end = Clock::now() + kStartLimit; Clock::now() < end && program_->running();) {
            for (const unsigned long w : x_->windowsTitled(kWindowTitle)) {
                if (std::find(known.begin(), known.end(), w) == known.end()) return w;
            }
            std::this_thread::sleep_for(100ms);
        }
        return 0;
    };
    program_ = std::make_unique<RunningProgram>(VX_PROGRAM_PATH, std::vector<std::string>{},
                                                x_->environment(root_ / "home"), root_);
    ASSERT_TRUE(program_->started());
    window_ = newWindow({firstWindow});
    ASSERT_NE(window_, 0u) << "no window of the second copy: " << program_->errors();
    const unsigned long box = newWindow({firstWindow, window_});
    const std::string told = "Another copy of the game is using " +
                             (root_ / "home" / kWindowTitle / "profile").string() +
                             ".\n\nThis copy reads the options, the key bindings and the saved games of the profile, "
                             "but does not write them: what you change or save in this copy is kept in memory for "
                             "this run only, and is gone when it ends. Online play, statistics and leaderboards work "
                             "as usual.";
    EXPECT_EQ(vxtest::timesSaid(program_->errors(), told), 1u) << program_->errors();
    EXPECT_NE(box, 0u) << "the second copy said nothing at its start";
    if (box != 0) {
        ASSERT_TRUE(vxtest::closeMessageBox(*x_, *program_, kWindowTitle, box, kShowLimit)) << "the box stayed up";
    }
    x_->move(window_, 0, 520);
    x_->focus(window_);
    ASSERT_TRUE(waitFor([](const Picture& p) { return shows(p, "Options"); }, kStartLimit)) << "no menu bar";

    // `row` of Player #1 bound to `key` in the window in turn, through the dialog, as a person.
    const auto bind = [&](int row, const char* key) {
        x_->focus(window_);
        ASSERT_NO_FATAL_FAILURE(openDialog());
        const auto caption = showRow(kPlayerOne, row);
        ASSERT_TRUE(caption.has_value()) << kRows[row].caption << " of Player #1 does not show whole";
        ASSERT_TRUE(clickUntil(*caption, [&](const Picture& p) { return choosing(p, *caption); }));
        x_->press(key);
        const bool bound = waitFor([&](const Picture& p) { return !choosing(p, *caption) && shows(p, "Done"); });
        x_->release(key);
        ASSERT_TRUE(bound) << "the capture did not end";
        const std::vector<Found> done = find(picture(), "Done");
        ASSERT_EQ(done.size(), 1u);
        ASSERT_NO_FATAL_FAILURE(closeDialogWith(done.front()));
    };

    // The first copy binds Fire to F.
    std::swap(program_, first);
    const unsigned long secondWindow = window_;
    window_ = firstWindow;
    ASSERT_NO_FATAL_FAILURE(bind(kFireRow, "f"));
    const std::vector<uint8_t> afterFirst = bindingsFile();
    ASSERT_EQ(afterFirst.size(), kBindingsFileSize);
    ASSERT_EQ(littleLong(afterFirst, keyOffset(1, kFireAction)), kKeyF);

    // The second copy, which read the bindings before that, binds Special to G and quits.
    std::swap(program_, first);
    window_ = secondWindow;
    ASSERT_NO_FATAL_FAILURE(bind(5, "g"));
    ::kill(program_->pid(), SIGTERM);
    EXPECT_EQ(program_->wait(kStartLimit), 0) << program_->errors();
    const std::vector<uint8_t> afterSecond = bindingsFile();
    ASSERT_EQ(afterSecond.size(), kBindingsFileSize);
    EXPECT_EQ(littleLong(afterSecond, keyOffset(1, kFireAction)), kKeyF) << "the first copy's binding was put back";
    EXPECT_EQ(afterSecond, afterFirst) << "the second copy wrote the bindings file";

    std::swap(program_, first);
    window_ = firstWindow;
    ::kill(program_->pid(), SIGTERM);
    EXPECT_EQ(program_->wait(kStartLimit), 0) << program_->errors();
}

// Alt of Alt+J is let go while the dialog shows: it must not be taken as the binding of a row
// clicked afterwards, nor stay held for the game, where it would move the menu by itself.
TEST_F(BindingsWindow, AfterAltJAClickWithNoKeyBindsNothingAndNothingStaysHeld) {
    ASSERT_NO_FATAL_FAILURE(start());
    std::vector<std::string> menu;
    ASSERT_NO_FATAL_FAILURE(toMainMenu(menu));

    ASSERT_NO_FATAL_FAILURE(openDialog());
    const auto fire = showRow(kPlayerOne, kFireRow);
    ASSERT_TRUE(fire.has_value());
    ASSERT_TRUE(clickUntil(*fire, [&](const Picture& p) { return choosing(p, *fire); }));
    // The capture takes what is held at its next tick; a held Alt would show at once.
    ASSERT_TRUE(keeps([&](const Picture& p) { return choosing(p, *fire); }, 1500ms))
        << "something was captured with no key pressed";
    // "Done" waits for the capture; the row's button ends it.
    const std::vector<Found> waiting = find(picture(), "Done", uitext::kDisabledText);
    ASSERT_EQ(waiting.size(), 1u);
    click(waiting.front());
    EXPECT_TRUE(keeps(dialogShown, 500ms));
    ASSERT_TRUE(clickUntil(*fire, [](const Picture& p) { return shows(p, "Done"); }));
    ASSERT_NO_FATAL_FAILURE(closeDialogWith(find(picture(), "Done").at(0)));

    const std::vector<uint8_t> bindings = bindingsFile();
    ASSERT_EQ(bindings.size(), kBindingsFileSize);
    EXPECT_EQ(littleLong(bindings, keyOffset(1, kFireAction)), kKeySpace) << "Fire lost its key";
    EXPECT_TRUE(keeps([&](const Picture& p) { return menuLines(p) == menu; }, 1500ms))
        << "the menu moved by itself";
}

TEST_F(BindingsWindow, AtScaleOneEveryPartShowsAndTakesClicks) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(tapUntil("alt+1", [&](const Picture& p) { return p.width == 320; }))
        << "the window did not go to scale 1";
    EXPECT_TRUE(optionsSay(kScaleOffset, 1)) << "the scale was not saved";
    ASSERT_NO_FATAL_FAILURE(openDialog());
    everyPartShowsAndTakesClicks();
}

TEST_F(BindingsWindow, AtScaleTwoEveryPartShowsAndTakesClicks) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(picture().width, 640) << "the program starts at scale 2";
    ASSERT_NO_FATAL_FAILURE(openDialog());
    everyPartShowsAndTakesClicks();
}

TEST_F(BindingsWindow, InFullScreenEveryPartShowsAndTakesClicks) {
    ASSERT_NO_FATAL_FAILURE(start(true));
    ASSERT_TRUE(tapUntil("alt+Return", [&](const Picture& p) { return p.width == 1280 && p.height == 1024; }))
        << "the window did not fill the screen";
    EXPECT_TRUE(optionsSay(kFullscreenOffset, 1)) << "full screen was not saved";
    // The menu bar is hidden: the accelerator is the way in.
    ASSERT_NO_FATAL_FAILURE(openDialog());
    everyPartShowsAndTakesClicks();
}

// Closed by its close box during a capture, the dialog comes back still waiting for the
// capturing row: the others and "Done" stay disabled until that row's button is pressed.
TEST_F(BindingsWindow, ClosedDuringACaptureItComesBackWaitingForTheCapturingRow) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openDialog());
    const auto fire = showRow(kPlayerOne, kFireRow);
    ASSERT_TRUE(fire.has_value());
    ASSERT_TRUE(clickUntil(*fire, [&](const Picture& p) { return choosing(p, *fire); }));
    const auto box = closeBox(picture());
    ASSERT_TRUE(box.has_value()) << "no title bar";
    ASSERT_NO_FATAL_FAILURE(closeDialogWith(*box));

    ASSERT_NO_FATAL_FAILURE(openDialog());
    const Picture again = picture();
    EXPECT_TRUE(shows(again, "Done", uitext::kDisabledText));
    EXPECT_TRUE(shows(again, "Right", uitext::kDisabledText));
    EXPECT_TRUE(shows(again, kRows[0].controller[kPlayerOne])) << "the labels show again";
    const auto fireAgain = rowCaption(again, kPlayerOne, kFireRow);
    ASSERT_TRUE(fireAgain.has_value());
    ASSERT_TRUE(clickUntil(*fireAgain, [](const Picture& p) { return shows(p, "Done") && shows(p, "Right"); }))
        << "the capturing row's button did not end the capture";
    ASSERT_NO_FATAL_FAILURE(closeDialogWith(find(picture(), "Done").at(0)));
    const std::vector<uint8_t> bindings = bindingsFile();
    ASSERT_EQ(bindings.size(), kBindingsFileSize);
    EXPECT_EQ(littleLong(bindings, keyOffset(1, kFireAction)), kKeySpace);
}

// Opened during a game, from the keys or from the menu with the mouse, the dialog pauses the game:
// each time, the pause menu is there once the dialog has closed, CONTINUE lets play go on, and the
// pause menu does not come back by itself (the game was given one pause key). Opened as a level
// begins, before the game takes a pause key at all, the level comes up paused behind it. The
// game thread runs at its own pace, or slowed (VX_SLOW_GAME_THREAD), so that a frame of the game
// spans several ticks and the game reads its keys only now and then.
class BindingsDuringPlay : public BindingsWindow {
protected:
    // Rests of the slowed game thread, in microseconds after each thousand instructions: a frame
    // of level 1 then takes several ticks.
    static constexpr const char* kSlowedGameThread = "VX_SLOW_GAME_THREAD=4000";
    static constexpr int kOpenings = 20;

    static bool paused(const vxtest::MenuScreen& s) { return s.shows("QUIT"); }

    // From the main menu into a new game of one player and the computer partner.
    bool newGame(vxtest::MenuDriver& menus) {
        return menus.choose("PLAY", kShowLimit) && menus.markItem("ONE PLAYER & CPU", "Up", kShowLimit) &&
               menus.choose("ONE PLAYER & CPU", kShowLimit) && menus.markItem("START NEW GAME", "Up", kShowLimit) &&
               menus.choose("START NEW GAME", kShowLimit);
    }
    // Fire through the game's own screens and the level-start sign, its own pause key between,
    // until the game takes the key: play is under way. Then CONTINUE.
    void untilPlayRuns(vxtest::MenuDriver& menus) {
        bool playing = false;
        for (const auto end = Clock::now() + 3 * kShowLimit; !playing && Clock::now() < end && program_->running();) {
            menus.hold("p");
            playing = menus.waitFor(paused, 3s);
            if (!playing) menus.hold("space", 200ms);
        }
        ASSERT_TRUE(playing) << "the game never took its pause key: " << menus.screen().describe();
        ASSERT_TRUE(goOn(menus)) << "CONTINUE did not take the game back: " << menus.screen().describe();
    }
    bool goOn(vxtest::MenuDriver& menus) {
        return menus.markItem("CONTINUE", "Up", kShowLimit) && menus.choose("CONTINUE", kShowLimit) &&
               menus.waitFor([&](const vxtest::MenuScreen& s) { return !paused(s); }, kShowLimit);
    }

    void openWithKeys() { ASSERT_NO_FATAL_FAILURE(openDialog()); }
    // Options, then Joystick Bindings, with the mouse.
    void openFromTheMenu() {
        const std::vector<Found> options = find(picture(), "Options");
        ASSERT_EQ(options.size(), 1u) << "no Options in the menu bar";
        ASSERT_TRUE(clickUntil(options.front(), [](const Picture& p) { return shows(p, "Joystick Bindings"); }))
            << "the Options menu did not open";
        const std::vector<Found> item = find(picture(), "Joystick Bindings");
        ASSERT_FALSE(item.empty());
        ASSERT_TRUE(clickUntil(item.front(), dialogShown)) << "the bindings dialog did not show";
    }

    // A person takes a moment over the dialog before closing it, and a starved game takes its
    // pause key only at its next frame, which may come later than a click: the dialog stays open
    // until the game's picture above it stands still (the game has paused behind it), or a long
    // while when it never does (the game ran on, which the wait for the pause menu then tells).
    // True once it stood still for `looks` looks half a second apart; false when it did not
    // within half a minute.
    bool untilTheGameStandsStill(int looks = 2) {
        std::vector<uint32_t> last = aboveTheDialog(picture());
        if (last.empty()) {
            std::this_thread::sleep_for(1s);
            return true;
        }
        int still = 0;
        for (const auto end = Clock::now() + 30s; Clock::now() < end && still < looks;) {
            std::this_thread::sleep_for(500ms);
            std::vector<uint32_t> now = aboveTheDialog(picture());
            still = now == last ? still + 1 : 0;
            last = std::move(now);
        }
        return still >= looks;
    }

    // The dialog opened kOpenings times by `open` and closed with Done: the game pauses each time.
    void everyOpeningPauses(vxtest::MenuDriver& menus, void (BindingsDuringPlay::*open)(), const char* how) {
        for (int opening = 1; opening <= kOpenings; ++opening) {
            SCOPED_TRACE(std::string("opened ") + how + " " + std::to_string(opening) + " times");
            ASSERT_NO_FATAL_FAILURE((this->*open)());
            untilTheGameStandsStill();
            const std::vector<Found> done = find(picture(), "Done");
            ASSERT_EQ(done.size(), 1u);
            ASSERT_NO_FATAL_FAILURE(closeDialogWith(done.front()));
            ASSERT_TRUE(menus.waitFor(paused, kShowLimit)) << "the game ran on: " << menus.screen().describe();
            ASSERT_TRUE(goOn(menus)) << "CONTINUE did not take the game back: " << menus.screen().describe();
            EXPECT_FALSE(menus.waitFor(paused, 1s)) << "paused again by itself: a second pause key";
        }
    }

    // The window's rows between the menu bar and the dialog's title bar: the game's picture that
    // shows while the dialog is open.
    static std::vector<uint32_t> aboveTheDialog(const Picture& p) {
        const std::vector<Found> titles = find(p, "Joystick Bindings");
        const int bottom = titles.empty() ? 0 : titles.front().y - 12;
        std::vector<uint32_t> rows;
        for (int y = 24; y < bottom; ++y) {
            for (int x = 0; x < p.width; ++x) rows.push_back(p.at(x, y));
        }
        return rows;
    }

    // From the pause menu, QUIT to the main menu and a new game.
    void quitAndStartAnew(vxtest::MenuDriver& menus) {
        ASSERT_TRUE(menus.markItem("QUIT", "Down", kShowLimit) && menus.choose("QUIT", kShowLimit))
            << "QUIT did not end the game: " << menus.screen().describe();
        ASSERT_TRUE(menus.waitFor([](const vxtest::MenuScreen& s) { return s.marked() == "PLAY"; }, kShowLimit))
            << "no main menu: " << menus.screen().describe();
        ASSERT_TRUE(newGame(menus)) << "no new game: " << menus.screen().describe();
    }

    // Quits the game from its pause menu to the main menu and starts a new one; then, through
    // the game's screens before the level, Fire and at once the dialog, open until the level has
    // come up behind it. Closed, the pause menu is there. An opening that came too early (the
    // screen behind it did not change, or changed to another screen that waits for Fire) leaves
    // the game as it was; one that the level came up behind and ran on is the fault: the game
    // then takes its own pause key, and its picture behind the dialog never stands still. A
    // level that came up only once the dialog had closed runs on rightly (a slowed game thread on
    // a starved machine may take longer over the screens before it than the dialog waits): that
    // game is quit and a new one begun.
    void openedAsTheLevelBegins(vxtest::MenuDriver& menus) {
        ASSERT_NO_FATAL_FAILURE(openDialog());
        untilTheGameStandsStill();
        ASSERT_NO_FATAL_FAILURE(closeDialogWith(find(picture(), "Done").at(0)));
        ASSERT_TRUE(menus.waitFor(paused, kShowLimit)) << "the game ran on: " << menus.screen().describe();
        ASSERT_NO_FATAL_FAILURE(quitAndStartAnew(menus));
        bool pausedBehind = false;
        for (int attempt = 1; attempt <= 15 && !pausedBehind; ++attempt) {
            SCOPED_TRACE("Fire and the dialog, " + std::to_string(attempt) + " times");
            // Fire, and the dialog while it is down: the screen it ends may be the last before play.
            x_->press("space");
            const bool opened = vxtest::sendUntil([&] { x_->tap("alt+j"); }, [&] { return dialogShown(picture()); }, kShowLimit);
            x_->release("space");
            ASSERT_TRUE(opened) << "the bindings dialog did not show";
            const std::vector<uint32_t> before = aboveTheDialog(picture());
            // Long enough for a slowed game thread to bring the level up (about 6 s on one idle core).
            const bool cameUp =
                waitFor([&](const Picture& p) { return dialogShown(p) && aboveTheDialog(p) != before; }, 30s);
            // What came up may be a still screen that ends by itself (a slowed game thread shows
            // it for seconds): the dialog stays until the picture has stood still a good while.
            const bool stoodStill = !cameUp || untilTheGameStandsStill(16);
            ASSERT_NO_FATAL_FAILURE(closeDialogWith(find(picture(), "Done").at(0)));
            pausedBehind = menus.waitFor(paused, cameUp ? 20s : 3s);
            if (pausedBehind) break;
            menus.hold("p");
            const bool ranOn = menus.waitFor(paused, 3s);
            // Running on behind the open dialog, the game's picture there never stood still.
            ASSERT_FALSE(ranOn && !stoodStill)
                << "the level came up behind the dialog and ran on: " << menus.screen().describe();
            if (ranOn) {
                ASSERT_NO_FATAL_FAILURE(quitAndStartAnew(menus));
            }
        }
        ASSERT_TRUE(pausedBehind) << "the level never came up: " << menus.screen().describe();
        ASSERT_TRUE(goOn(menus)) << "CONTINUE did not take the game back: " << menus.screen().describe();
        EXPECT_FALSE(menus.waitFor(paused, 1s)) << "paused again by itself: a second pause key";
    }

    void everyWayPauses(const std::vector<std::string>& environment) {
        ASSERT_NO_FATAL_FAILURE(start(false, environment));
        std::vector<std::string> menu;
        ASSERT_NO_FATAL_FAILURE(toMainMenu(menu));
        vxtest::MenuDriver menus(*x_, window_);
        ASSERT_TRUE(newGame(menus)) << "no new game: " << menus.screen().describe();
        ASSERT_NO_FATAL_FAILURE(untilPlayRuns(menus));
        ASSERT_NO_FATAL_FAILURE(everyOpeningPauses(menus, &BindingsDuringPlay::openWithKeys, "with Alt+J"));
        ASSERT_NO_FATAL_FAILURE(everyOpeningPauses(menus, &BindingsDuringPlay::openFromTheMenu, "from the menu"));
        ASSERT_NO_FATAL_FAILURE(openedAsTheLevelBegins(menus));
    }
};

TEST_F(BindingsDuringPlay, FromTheKeysFromTheMenuAndAsTheLevelBeginsTheGamePausesEveryTime) {
    everyWayPauses({});
}

TEST_F(BindingsDuringPlay, BesideASlowedGameThreadTheGamePausesEveryTime) {
#if defined(__SANITIZE_THREAD__)
    // The race checker's build is itself a slowed game thread: the case above runs there.
    GTEST_SKIP() << "the race checker's build slows the game thread already";
#endif
    everyWayPauses({kSlowedGameThread});
}

// A quick typist's tap, shorter than the capture's steps, binds: the press was made between two
// steps, and the input keeps it. Three rows, each with one tap, so that a capture that sees only
// the keys held at a step (which a tap this short straddles now and then) cannot pass by luck.
TEST_F(BindingsWindow, ATapOfTenMillisecondsBindsTheKey) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openDialog());
    const struct {
        int row;
        const char* key;  // the X name and the label the row shows
        int32_t index;
    } taps[] = {{kFireRow, "F", kKeyF}, {5, "G", 42}, {8, "V", 57}};
    for (const auto& t : taps) {
        SCOPED_TRACE(std::string(kRows[t.row].caption) + " with " + t.key);
        const auto caption = showRow(kPlayerOne, t.row);
        ASSERT_TRUE(caption.has_value()) << "the row does not show whole";
        ASSERT_TRUE(clickUntil(*caption, [&](const Picture& p) { return choosing(p, *caption); }));
        // Sent again only when the server itself did not deliver it to the window.
        bool delivered = false;
        for (int attempt = 0; attempt < 5 && !delivered; ++attempt) {
            if (attempt > 0) x_->focus(window_);
            delivered = x_->quickTap(window_, t.key, 10ms);
        }
        ASSERT_TRUE(delivered) << "the X server never delivered the tap to the window";
        EXPECT_TRUE(waitFor([&](const Picture& p) {
            for (const Found& key : find(p, t.key)) {
                if (sameLine(key, *caption) && key.x > caption->x && shows(p, "Done")) return true;
            }
            return false;
        })) << "a tap the window received bound nothing";
        if (HasFailure()) return;
        const std::vector<uint8_t> bindings = bindingsFile();
        ASSERT_EQ(bindings.size(), kBindingsFileSize);
        EXPECT_EQ(littleLong(bindings, keyOffset(1, t.row)), t.index);
    }
}

// The keys of the modal dialogs and of the menu bar, as a person presses them: each press is held
// until its effect shows, so that a slow frame never loses it.
class DialogKeys : public BindingsWindow {
protected:
    // `key` pressed once and held until `effect` shows; whether it did.
    bool pressUntil(const std::string& key, const std::function<bool(const Picture&)>& effect) {
        x_->press(key);
        const bool seen = waitFor(effect);
        x_->release(key);
        return seen;
    }

    static bool aboutShown(const Picture& p) { return shows(p, "About The Vexmoor Engine - Remastered"); }
    static bool acceptShown(const Picture& p) { return shows(p, "Accept Invite"); }
    static bool tweetShown(const Picture& p) { return shows(p, "Dismiss"); }
    static bool invitationShown(const Picture& p) { return shows(p, "Invite a Friend"); }

    // The buttons' blue, at 40% over the near-black dialog, hovered or not.
    static bool buttonColour(uint32_t c) {
        const int r = static_cast<int>((c >> 16) & 0xFF), b = static_cast<int>(c & 0xFF);
        return b >= 90 && b - r >= 50;
    }
    // The button labelled `label` shows whole: its label, and its frame above the label and below
    // it down to the frame's bottom edge, with a row of the window below that.
    static bool buttonWhole(const Picture& p, const std::string& label) {
        for (const Found& f : find(p, label)) {
            const int above = f.y - 2;
            const int below = f.y + f.height + 1;  // the frame's padding under the label
            if (above < 0 || below + 3 >= p.height) continue;
            if (buttonColour(p.at(f.x + 1, above)) && buttonColour(p.at(f.x + 1, below))) return true;
        }
        return false;
    }

    // The accept dialog's reason for a refused text, its only reddish text (255, 115, 102).
    static bool problemShown(const Picture& p) {
        return std::count_if(p.pixels.begin(), p.pixels.end(), [](uint32_t c) {
                   const int r = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
                             b = static_cast<int>(c & 0xFF);
                   return r >= 200 && g >= 80 && g <= 150 && b >= 70 && b <= 135;
               }) > 60;
    }

    // "123" typed into the open accept dialog, a digit at a time.
    void typeOneTwoThree() {
        std::string typed;
        for (const char* digit : {"1", "2", "3"}) {
            typed += digit;
            ASSERT_TRUE(tapUntil(digit, [&](const Picture& p) { return shows(p, typed); })) << typed;
        }
    }
    // That, and Join pressed with Return: the dialog says why the text is none.
    void typeAndJoinRefused() {
        ASSERT_NO_FATAL_FAILURE(typeOneTwoThree());
        ASSERT_TRUE(pressUntil("Return", problemShown)) << "Return did not press Join";
    }

    // From the main menu: PLAY, TWO PLAYER STEAM, INVITE FRIEND, until the invitation shows.
    void toInvitation() {
        vxtest::MenuDriver menus(*x_, window_);
        ASSERT_TRUE(menus.drive(
            [&](const vxtest::MenuScreen& s) -> std::string {
                if (invitationShown(s.picture)) return "";
                if (s.line(15) == "TWO PLAYER STEAM") return s.line(90) == ">INVITE FRIEND<" ? "space" : "Down";
                if (s.line(15) == "SELECT PLAYERS") return s.line(120) == ">TWO PLAYER STEAM<" ? "space" : "Down";
                if (s.line(45) == ">PLAY<") return "space";
                return "wait";
            },
            kShowLimit))
            << "no invitation; the menu shows " << vxtest::MenuScreen(picture()).describe();
    }
};

// A dialog closed with Enter sees its release: the next one takes its first Enter.
TEST_F(DialogKeys, AboutTwiceEachClosedWithOneEnter) {
    ASSERT_NO_FATAL_FAILURE(start());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("About, time " + std::to_string(round));
        ASSERT_TRUE(tapUntil("alt+slash", aboutShown)) << "About did not show";
        ASSERT_TRUE(pressUntil("Return", [](const Picture& p) { return !aboutShown(p); }))
            << "About did not take its one Enter";
    }
}

// After a join made with Enter, the accept dialog opens with its field ready for the next text.
TEST_F(DialogKeys, AJoinMadeWithEnterThenAltITakesTypedText) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(tapUntil("alt+i", acceptShown)) << "the accept dialog did not show";
    // An invitation to a lobby on a port nobody listens on: the join is asked for, and then fails.
    const std::string id = std::to_string(online::makeLobbyId(0x7F000001, 1));
    vxtest::ClipboardOwner clipboard(x_->display(), id + "-0123456789abcdef0123456789abcdef");
    ASSERT_TRUE(clipboard.owned());
    // A whole invitation scrolls out of the field's view, so the join is what shows the paste
    // took: Enter on a field the paste did not reach shows a reason and keeps the dialog up, and
    // then the field is emptied and both are sent again.
    bool joined = false;
    for (int attempt = 0; attempt < 4 && !joined; ++attempt) {
        x_->tap("ctrl+a");
        x_->tap("BackSpace");
        x_->tap("ctrl+v");
        joined = pressUntil("Return", [](const Picture& p) { return !acceptShown(p); });
    }
    ASSERT_TRUE(joined) << "Enter did not join";

    ASSERT_TRUE(tapUntil("alt+i", acceptShown)) << "the accept dialog did not show again";
    EXPECT_FALSE(shows(picture(), id)) << "it opens with the last text";
    x_->tap("7");
    EXPECT_TRUE(waitFor([](const Picture& p) { return shows(p, "7") || shows(p, "77"); }))
        << "the field took no typed text";
}

// At scale 1, the window's smallest, every dialog shows its buttons whole as it opens: nothing to
// scroll to reach them.
TEST_F(DialogKeys, AtScaleOneEveryDialogShowsItsButtonsWhole) {
    ASSERT_NO_FATAL_FAILURE(start());
    std::vector<std::string> menu;
    ASSERT_NO_FATAL_FAILURE(toMainMenu(menu));
    ASSERT_TRUE(tapUntil("alt+1", [&](const Picture& p) { return p.width == 320; }))
        << "the window did not go to scale 1";
    const struct {
        const char* dialog;
        std::function<void()> open;
        std::function<bool(const Picture&)> shown;
        std::vector<std::string> buttons;
    } cases[] = {
        {"About", [&] { ASSERT_TRUE(tapUntil("alt+slash", aboutShown)); }, aboutShown, {"OK"}},
        {"the share dialog", [&] { ASSERT_TRUE(tapUntil("alt+t", tweetShown)); }, tweetShown, {"Dismiss"}},
        {"the accept dialog", [&] { ASSERT_TRUE(tapUntil("alt+i", acceptShown)); }, acceptShown, {"Join", "Cancel"}},
        {"the bindings dialog", [&] { ASSERT_NO_FATAL_FAILURE(openDialog()); }, dialogShown, {"Done"}},
        // Last: it leaves the game on its waiting screen.
        {"the invitation", [&] { ASSERT_NO_FATAL_FAILURE(toInvitation()); }, invitationShown, {"Copy Invitation", "Close"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        ASSERT_NO_FATAL_FAILURE(c.open());
        // The dialog takes a few frames to measure itself.
        EXPECT_TRUE(waitFor(
            [&](const Picture& p) {
                return std::all_of(c.buttons.begin(), c.buttons.end(),
                                   [&](const std::string& b) { return buttonWhole(p, b); });
            },
            20s))
            << "a button is cut";
        if (HasFailure()) {
            const fs::path kept = fs::temp_directory_path() / (std::string("vx-scale-one-") + c.dialog + ".ppm");
            if (XSession::savePpm(picture(), kept)) std::cerr << "The dialog's picture: " << kept << "\n";
            return;
        }
        ASSERT_TRUE(pressUntil("Escape", [&](const Picture& p) { return !c.shown(p); })) << "Esc did not close it";
    }
}

// Return takes each dialog's default button, Esc closes each; during a capture of the bindings
// dialog Esc is the key bound (last: Fire is Esc then), and Return after it closes the dialog. A Join refused on Return
// leaves the accept dialog's field with the keyboard: typing goes on there.
TEST_F(DialogKeys, ReturnTakesTheDefaultButtonAndEscClosesEveryDialog) {
    ASSERT_NO_FATAL_FAILURE(start());
    std::vector<std::string> menu;
    ASSERT_NO_FATAL_FAILURE(toMainMenu(menu));
    const struct {
        const char* dialog;
        const char* openKeys;
        std::function<bool(const Picture&)> shown;
    } plain[] = {
        {"About", "alt+slash", aboutShown},
        {"the share dialog", "alt+t", tweetShown},
        {"the bindings dialog", "alt+j", dialogShown},
    };
    for (const auto& c : plain) {
        for (const char* key : {"Return", "Escape"}) {
            SCOPED_TRACE(std::string(c.dialog) + ", " + key);
            ASSERT_TRUE(tapUntil(c.openKeys, c.shown)) << "it did not show";
            ASSERT_TRUE(pressUntil(key, [&](const Picture& p) { return !c.shown(p); })) << "it stayed";
        }
    }
    EXPECT_TRUE(keeps([&](const Picture& p) { return menuLines(p) == menu; }, 1000ms))
        << "the game's menu took a dialog's key";

    {
        SCOPED_TRACE("the invitation");
        for (const char* key : {"Return", "Escape"}) {
            SCOPED_TRACE(key);
            ASSERT_NO_FATAL_FAILURE(toInvitation());
            ASSERT_TRUE(pressUntil(key, [](const Picture& p) { return !invitationShown(p); })) << "it stayed";
            // Back from the waiting screen to the menu it came from.
            ASSERT_TRUE(tapUntil("Escape", [](const Picture& p) {
                return vxtest::MenuScreen(p).line(15) == "TWO PLAYER STEAM";
            })) << vxtest::MenuScreen(picture()).describe();
        }
    }

    {
        SCOPED_TRACE("the accept dialog");
        ASSERT_TRUE(tapUntil("alt+i", acceptShown));
        ASSERT_TRUE(pressUntil("Escape", [](const Picture& p) { return !acceptShown(p); })) << "Esc did not close it";
        ASSERT_TRUE(tapUntil("alt+i", acceptShown));
        ASSERT_NO_FATAL_FAILURE(typeAndJoinRefused());
        EXPECT_TRUE(acceptShown(picture()));
        ASSERT_TRUE(tapUntil("4", [](const Picture& p) { return shows(p, "1234"); }))
            << "after the refused Join, typing went nowhere";
        ASSERT_TRUE(pressUntil("Escape", [](const Picture& p) { return !acceptShown(p); }));
    }

    {
        SCOPED_TRACE("the bindings dialog's capture");
        ASSERT_NO_FATAL_FAILURE(openDialog());
        const auto fire = showRow(kPlayerOne, kFireRow);
        ASSERT_TRUE(fire.has_value());
        ASSERT_TRUE(clickUntil(*fire, [&](const Picture& p) { return choosing(p, *fire); }));
        ASSERT_TRUE(pressUntil("Escape", [&](const Picture& p) {
            for (const Found& key : find(p, "ESC")) {
                if (sameLine(key, *fire) && key.x > fire->x && shows(p, "Done")) return true;
            }
            return false;
        })) << "Esc was not bound";
        EXPECT_TRUE(keeps(dialogShown, 1000ms)) << "the Esc bound also closed the dialog";
        const std::vector<uint8_t> bindings = bindingsFile();
        ASSERT_EQ(bindings.size(), kBindingsFileSize);
        EXPECT_NE(littleLong(bindings, keyOffset(1, kFireAction)), kKeySpace) << "Fire kept its key";
        ASSERT_TRUE(pressUntil("Return", dialogGone)) << "Return after the capture did not close it";
    }
}

// The Window menu's scale item in use: the check mark drawn right of its shortcut, in the text's
// white (the shortcut itself is grey).
bool scaleMarked(const Picture& p, int n) {
    const std::vector<Found> items = find(p, "Scale x" + std::to_string(n));
    if (items.size() != 1) return false;
    const Found& item = items.front();
    int white = 0;
    for (int y = item.y; y < item.y + item.height && y < p.height; ++y) {
        for (int x = item.x + item.width + 1; x < p.width && x < item.x + 400; ++x) {
            if (uitext::kText.matches(p.at(x, y))) ++white;
        }
    }
    return white >= 6;
}

// The largest scale counts the menu bar and the window's frame: on a 1920 by 1200 screen, scale 6
// would make the window 1920 by 1219 below its title bar (without a window manager, the menu bar
// alone makes it too tall), the picture's bottom off the screen. Alt+6 gives the largest whose
// window the screen holds, 5, stores it, and keeps the window on the screen as it grows. The
// Window menu marks the scale in use, 2 and then 5, and shows Scale x6 disabled.
TEST_F(BindingsWindow, TheLargestScaleLeavesRoomForTheMenuBarAndTheFrame) {
    static std::unique_ptr<XSession> tallPlain;  // 1920 by 1200, no window manager
    const struct {
        const char* screen;
        bool withWindowManager;
        std::unique_ptr<XSession>* session;
    } cases[] = {
        {"with a window manager", true, &tall_},
        {"without a window manager", false, &tallPlain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // Each starts at the default scale, 2: the case before stored its own.
        fs::remove_all(root_ / "home");
        fs::create_directories(root_ / "home");
        if (!*c.session) *c.session = std::make_unique<XSession>(c.withWindowManager, 1920, 1200);
        ASSERT_NO_FATAL_FAILURE(start(c.withWindowManager, {}, c.session));
        const auto windowMenu = [&](const std::function<bool(const Picture&)>& shown) {
            const std::vector<Found> title = find(picture(), "Window");
            ASSERT_EQ(title.size(), 1u);
            EXPECT_TRUE(clickUntil(title.front(), [&](const Picture& p) { return shows(p, "Scale x1"); }))
                << "the Window menu did not open";
            EXPECT_TRUE(waitFor(shown, 20s)) << "the Window menu does not show it";
            EXPECT_TRUE(tapUntil("Escape", [](const Picture& p) { return !shows(p, "Scale x1"); }));
        };
        // Its shortcut spelled as the others are.
        windowMenu([](const Picture& p) {
            return scaleMarked(p, 2) && !scaleMarked(p, 5) && shows(p, "Alt+Enter", uitext::Ink{0x70, 0x90});
        });
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(tapUntil("alt+6", [](const Picture& p) { return p.width != 640; }))
            << "the window kept its size";
        // A picture is read back only from a window wholly on the screen.
        const auto where = [&] {
            const XSession::Rect r = x_->geometry(window_);
            return std::to_string(r.width) + "x" + std::to_string(r.height) + " at " + std::to_string(r.x) + "," +
                   std::to_string(r.y);
        };
        EXPECT_TRUE(waitFor([](const Picture& p) { return p.width == 1600; }, 10s)) << where();
        EXPECT_TRUE(optionsSay(kScaleOffset, 5)) << "the scale stored is not 5";
        const XSession::Rect r = x_->geometry(window_);
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 1920 && r.y + r.height <= 1200) << where();
        if (c.withWindowManager) {
            EXPECT_GT(r.y, 0) << "no room for the title bar";
        }
        windowMenu([](const Picture& p) {
            return scaleMarked(p, 5) && !scaleMarked(p, 2) && shows(p, "Scale x6", uitext::kDisabledText) &&
                   shows(p, "Scale x4");
        });
        program_.reset();
    }
}

// The area a window gains as it grows (Alt+3 from scale 2) shows black until the program draws
// it, not what the window manager's frame behind it shows (white); the menu bar drawn across the
// whole width tells that the program has.
TEST_F(BindingsWindow, TheAreaAGrowingWindowGainsIsBlackUntilDrawn) {
    ASSERT_NO_FATAL_FAILURE(start(true));
    const std::vector<Found> file = find(picture(), "File");
    ASSERT_EQ(file.size(), 1u);
    const int top = file.front().y + uitext::lineHeight();  // below the menu's words
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE("growth " + std::to_string(round));
        x_->tapQuickly("alt+3", 1, 1ms);
        bool drawn = false;
        for (const auto until = Clock::now() + kShowLimit; !drawn && Clock::now() < until;) {
            const Picture p = picture();
            if (p.width != 960) continue;
            drawn = p.at(p.width - 2, 1) == p.at(1, 1);
            if (drawn) break;
            int white = 0;
            for (int y = top; y < p.height; ++y) {
                for (int x = 640; x < p.width; ++x) white += p.at(x, y) == 0xFFFFFF ? 1 : 0;
            }
            ASSERT_EQ(white, 0) << "the new area shows white before it is drawn";
        }
        ASSERT_TRUE(drawn) << "the window was not drawn at scale 3";
        ASSERT_TRUE(tapUntil("alt+2", [](const Picture& p) { return p.width == 640; })) << "no way back to scale 2";
    }
}

// The share dialog says truthfully whether the page went to a browser: with no xdg-open on the
// PATH nothing can open it, and the dialog says so; with one, it is handed the address.
TEST_F(DialogKeys, TheShareDialogSaysWhetherThePageWentToABrowser) {
    const fs::path bin = root_ / "bin";
    const fs::path handed = root_ / "handed.txt";
    fs::create_directories(bin);
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << handed.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const fs::path empty = root_ / "nothing";
    fs::create_directories(empty);
    const struct {
        const char* what;
        fs::path path;
        const char* says;
        bool opened;
    } cases[] = {
        {"no xdg-open", empty, "No web browser could be opened.", false},
        {"an xdg-open", bin, "The page opens in your web browser:", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(start(false, {"PATH=" + c.path.string()}));
        ASSERT_TRUE(tapUntil("alt+t", tweetShown)) << "the share dialog did not show";
        EXPECT_TRUE(waitFor([&](const Picture& p) { return shows(p, c.says); }, 20s)) << c.says;
        if (c.opened) {
            EXPECT_TRUE(vxtest::sendUntil([] {}, [&] { return fs::exists(handed) && fs::file_size(handed) > 0; }, 20s));
            std::ifstream in(handed);
            const std::string address((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(address.rfind("https://twitter.com/intent/tweet?text=", 0), 0u) << address;
        }
        program_.reset();
    }
}

// With a dropdown of the menu bar open, Esc closes it; the game does not see the key.
TEST_F(DialogKeys, EscWithADropdownOpenLeavesTheGamesMenuWhereItWas) {
    ASSERT_NO_FATAL_FAILURE(start());
    std::vector<std::string> menu;
    ASSERT_NO_FATAL_FAILURE(toMainMenu(menu));
    ASSERT_TRUE(keeps([&](const Picture& p) { return menuLines(p) == menu; }, 1000ms)) << "the menu does not stay";

    const std::vector<Found> file = find(picture(), "File");
    ASSERT_EQ(file.size(), 1u);
    const auto dropdown = [](const Picture& p) { return shows(p, "Accept Invite..."); };
    click(file.front());
    ASSERT_TRUE(waitFor(dropdown)) << "the File menu did not open";
    EXPECT_TRUE(pressUntil("Escape", [&](const Picture& p) { return !dropdown(p); }))
        << "Esc did not close the menu";
    EXPECT_TRUE(keeps([&](const Picture& p) { return menuLines(p) == menu; }, 1500ms))
        << "the game's menu took the Esc";
}

// The accept dialog's reason for a refused text, as its red ink (255, 115, 102) shows it.
constexpr uitext::Ink kProblemInk{0x60, 0xFF};

// Alt held with I past the key's repeat delay opens the accept dialog and types nothing into its
// field; Alt+/ and Ctrl+1 there type nothing either. Join then says that the field is empty.
TEST_F(DialogKeys, ChordsWithAltOrCtrlTypeNothingIntoTheAcceptField) {
    ASSERT_NO_FATAL_FAILURE(start());
    x_->press("alt");
    x_->press("i");
    const bool opened = waitFor(acceptShown);
    // Past X's repeat delay of 660 ms: the held key repeats into the dialog it opened.
    std::this_thread::sleep_for(1500ms);
    x_->release("i");
    x_->press("slash");
    std::this_thread::sleep_for(1500ms);
    x_->release("slash");
    x_->release("alt");
    ASSERT_TRUE(opened) << "the accept dialog did not show";
    x_->tap("ctrl+1");
    ASSERT_TRUE(pressUntil("Return", problemShown)) << "Return did not press Join";
    EXPECT_TRUE(shows(picture(), "Paste the invitation", kProblemInk)) << "Join did not find the field empty";
}

// A Join refused shows its reason under the field until the text changes: a key typed, or one
// taken away. Return held past its repeat delay joins once and leaves the field the keyboard:
// the key typed the moment it is let go goes into the field (it was lost when Return's repeats
// took the keyboard from the field, most often on a starved machine). That key is sent once.
TEST_F(DialogKeys, TheReasonUnderTheAcceptFieldGoesWhenTheTextChanges) {
    ASSERT_NO_FATAL_FAILURE(start());
    const struct {
        const char* edit;
        const char* after;
    } cases[] = {
        {"4", "1234"},
        {"BackSpace", "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        ASSERT_TRUE(tapUntil("alt+i", acceptShown));
        ASSERT_NO_FATAL_FAILURE(typeOneTwoThree());
        x_->press("Return");
        const bool refused = waitFor(problemShown);
        // Past X's repeat delay of 660 ms, and the program's own.
        std::this_thread::sleep_for(1500ms);
        x_->release("Return");
        ASSERT_TRUE(refused) << "Return did not press Join";
        x_->tap(c.edit);
        EXPECT_TRUE(waitFor([&](const Picture& p) { return shows(p, c.after); })) << "the edit did not show";
        EXPECT_TRUE(waitFor([](const Picture& p) { return !problemShown(p); }, 10s)) << "the reason stayed";
        ASSERT_TRUE(pressUntil("Escape", [](const Picture& p) { return !acceptShown(p); }));
    }
}

// Return held joins once: its repeats press Join no more. Every Join of one refused text gives the
// same reason, so the text is changed under the held Return, with a key that leaves Return
// repeating: the reason goes with the change and stays gone until Return is pressed anew.
TEST_F(DialogKeys, AHeldReturnJoinsOnceThoughTheTextChangesUnderIt) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(tapUntil("alt+i", acceptShown)) << "the accept dialog did not show";
    ASSERT_NO_FATAL_FAILURE(typeOneTwoThree());
    x_->setRepeats("4", false);
    struct RepeatsAgain {
        XSession* x;
        ~RepeatsAgain() { x->setRepeats("4", true); }
    } repeatsAgain{x_};
    x_->press("Return");
    const bool refused = waitFor(problemShown);
    // Past X's repeat delay of 660 ms, and the program's own: Return repeats from here on.
    std::this_thread::sleep_for(1500ms);
    x_->tap("4");
    const bool changed = waitFor([](const Picture& p) { return shows(p, "1234"); });
    const bool joinedOnce = changed && keeps([](const Picture& p) { return !problemShown(p); }, 2000ms);
    x_->release("Return");
    ASSERT_TRUE(refused) << "Return did not press Join";
    ASSERT_TRUE(changed) << "the 4 did not show";
    EXPECT_TRUE(joinedOnce) << "the held Return pressed Join again";
    EXPECT_TRUE(pressUntil("Return", problemShown)) << "Return pressed anew did not join";
}

// Keys come in faster than a starved program draws its frames: each press acts in the field, five
// BackSpace or ten Left or ten Ctrl+V tapped 5 ms apart, most of them between two frames.
TEST_F(DialogKeys, KeysFasterThanTheFramesEachActInTheAcceptField) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(tapUntil("alt+i", acceptShown)) << "the accept dialog did not show";
    const auto type = [&](const std::string& digits, std::string typed) {
        for (const char digit : digits) {
            typed += digit;
            ASSERT_TRUE(tapUntil(std::string(1, digit), [&](const Picture& p) { return shows(p, typed); })) << typed;
        }
    };
    ASSERT_NO_FATAL_FAILURE(type("123456", ""));
    x_->tapQuickly("BackSpace", 5, 5ms);
    EXPECT_TRUE(waitFor([](const Picture& p) { return shows(p, "1"); }, 30s)) << "a BackSpace was lost";
    ASSERT_NO_FATAL_FAILURE(type("2345", "1"));
    x_->tapQuickly("Left", 3, 5ms);
    x_->tap("x");
    EXPECT_TRUE(waitFor([](const Picture& p) { return shows(p, "12x345"); }, 30s)) << "a Left was lost";
    x_->tapQuickly("Left", 10, 5ms);
    x_->tap("y");
    EXPECT_TRUE(waitFor([](const Picture& p) { return shows(p, "y12x345"); }, 30s)) << "y is not at the start";
    vxtest::ClipboardOwner clipboard(x_->display(), "ab");
    ASSERT_TRUE(clipboard.owned());
    x_->tapQuickly("ctrl+v", 10, 5ms);
    EXPECT_TRUE(waitFor([](const Picture& p) { return shows(p, "yabababababababababab12x345"); }, 30s))
        << "a paste was lost";
}

// On a layout with AltGr (German: AltGr+Q types "@"), AltGr types into the field what it types
// anywhere else; left Alt and Ctrl with the same key type nothing.
TEST_F(DialogKeys, AltGrTypesIntoTheAcceptFieldWhereAltAndCtrlChordsTypeNothing) {
    static std::unique_ptr<XSession> german;  // its layout stays the server's
    if (!german) {
        german = std::make_unique<XSession>(false);
        ASSERT_TRUE(german->ok()) << german->why();
        ASSERT_TRUE(german->setLayout("de")) << "the server took no German layout";
    }
    ASSERT_NO_FATAL_FAILURE(start(false, {}, &german));
    ASSERT_TRUE(tapUntil("alt+i", acceptShown)) << "the accept dialog did not show";
    ASSERT_TRUE(tapUntil("1", [](const Picture& p) { return shows(p, "1"); }));
    x_->tap("ISO_Level3_Shift+q");
    EXPECT_TRUE(waitFor([](const Picture& p) { return shows(p, "1@"); }, 30s)) << "AltGr+Q typed nothing";
    x_->tap("alt+q");
    x_->tap("ctrl+q");
    x_->tap("2");
    EXPECT_TRUE(waitFor([](const Picture& p) { return shows(p, "1@2"); }, 30s)) << "a chord typed into the field";
}

// With a profile that cannot be used (a link to a drive not mounted) there is no online play:
// File > Accept Invite is disabled and says why where the pointer rests on it, and Alt+I opens
// nothing.
TEST_F(DialogKeys, WithoutOnlinePlayAcceptInviteIsDisabledAndSaysWhy) {
    const fs::path profile = root_ / "home" / kWindowTitle / "profile" / "profile.txt";
    fs::create_directories(profile.parent_path());
    fs::create_symlink(root_ / "unmounted" / "profile.txt", profile);
    if (!plain_) plain_ = std::make_unique<XSession>(false);
    ASSERT_TRUE(plain_->ok()) << plain_->why();
    x_ = plain_.get();
    program_ = std::make_unique<RunningProgram>(VX_PROGRAM_PATH, std::vector<std::string>{},
                                                x_->environment(root_ / "home"), root_);
    ASSERT_TRUE(program_->started());
    window_ = x_->waitForWindow(kWindowTitle, kStartLimit);
    ASSERT_NE(window_, 0u) << program_->errors();
    const unsigned long box = vxtest::waitForMessageBox(*x_, *program_, kWindowTitle, window_, kStartLimit);
    ASSERT_NE(box, 0u) << "the start said nothing of the profile";
    ASSERT_TRUE(vxtest::closeMessageBox(*x_, *program_, kWindowTitle, box, kShowLimit)) << "the box stayed up";
    x_->focus(window_);
    ASSERT_TRUE(waitFor([](const Picture& p) { return shows(p, "Options"); }, kStartLimit)) << "no menu bar";

    const std::vector<Found> file = find(picture(), "File");
    ASSERT_EQ(file.size(), 1u);
    ASSERT_TRUE(clickUntil(file.front(), [](const Picture& p) { return shows(p, "Exit"); }))
        << "the File menu did not open";
    const std::vector<Found> item = find(picture(), "Accept Invite...", uitext::kDisabledText);
    ASSERT_EQ(item.size(), 1u) << "Accept Invite is not disabled";
    x_->moveTo(window_, item.front().centerX(), item.front().centerY());
    EXPECT_TRUE(waitFor([](const Picture& p) { return shows(p, "Online play is off in this run: your"); }, 20s))
        << "the item does not say why";
    ASSERT_TRUE(pressUntil("Escape", [](const Picture& p) { return !shows(p, "Exit"); }));

    // Keys go in order: once About shows, the Alt+I before it has been taken, and opened nothing.
    x_->tap("alt+i");
    ASSERT_TRUE(tapUntil("alt+slash", aboutShown)) << "About did not show";
    EXPECT_FALSE(acceptShown(picture())) << "Alt+I opened the accept dialog";
}

}  // namespace
