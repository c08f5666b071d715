// Online play as two people start it: two copies of the real program in windows of one X server,
// each over a home folder of its own, on loopback. The host invites from its menus and copies the
// id from the invitation dialog with its button; the guest, at its main menu, opens File > Accept
// Invite with its key, pastes the id from the clipboard and joins. Keys, clicks and pictures go
// through the X server; the menus are read from the pictures with the menu-font sheet.
// A join that cannot start, here the player's own id from the profile on the command line, ends on
// the error screen and is named on standard error. Two copies one user starts on one machine share
// the profile, and play each other all the same.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "online/invitation_text.h"
#include "online/lobby_seal.h"
#include "online/local_service.h"
#include "online/steam_id.h"
#include "tests/app/clipboard_owner.h"
#include "tests/app/menu_screen.h"
#include "tests/app/message_box.h"
#include "tests/app/synthetic_data_folder.h"
#include "tests/harness/delayed_relay.h"
#include "tests/harness/door_stranger.h"
#include "tests/harness/loopback_listener.h"
#include "tests/harness/memory_scan.h"
#include "tests/harness/synthetic_game.h"
#include "tests/harness/ui_text.h"
#include "tests/harness/whole_file.h"
#include "tests/harness/x_session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Picture = vxtest::XSession::Picture;

// Generous: two sanitized programs on a software GL driver share a loaded machine.
constexpr auto kStepLimit = std::chrono::seconds(120);
using syntheticdata::kTitle;

using Screen = vxtest::MenuScreen;

// One colour channel of 0xRRGGBB.
int red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int green(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int blue(uint32_t p) { return static_cast<int>(p & 0xFF); }
bool near(uint32_t p, int r, int g, int b) {
    return std::abs(red(p) - r) <= 2 && std::abs(green(p) - g) <= 2 && std::abs(blue(p) - b) <= 2;
}

// The UI's dialogs, found in a window's picture by the colours of the UI's dark style: the
// focused title bar is opaque (41, 74, 122); buttons are the style's blue at 40% over the
// near-black dialog, the only bluish things inside it.
struct Dialog {
    bool found = false;
    int left = 0, right = 0, titleBottom = 0;
    int buttonsTop = 0;                        // the first row of buttons: its top edge
    std::vector<std::pair<int, int>> buttons;  // and their centres, left to right
};

Dialog findDialog(const Picture& p) {
    Dialog d;
    int titleTop = -1;
    for (int y = 0; y < p.height && titleTop < 0; ++y) {
        int run = 0;
        for (int x = 0; x < p.width; ++x) {
            run = near(p.at(x, y), 41, 74, 122) ? run + 1 : 0;
            if (run >= 60) {
                titleTop = y;
                d.right = x;
                while (d.right + 1 < p.width && near(p.at(d.right + 1, y), 41, 74, 122)) ++d.right;
                d.left = x - run + 1;
                break;
            }
        }
    }
    if (titleTop < 0) return d;
    const int mid = (d.left + d.right) / 2;
    d.titleBottom = titleTop;
    while (d.titleBottom + 1 < p.height && near(p.at(mid, d.titleBottom + 1), 41, 74, 122)) ++d.titleBottom;
    d.found = true;
    auto bluish = [&](int x, int y) {
        const uint32_t c = p.at(x, y);
        return blue(c) >= 90 && blue(c) - red(c) >= 50 && !near(c, 41, 74, 122);
    };
    int bandTop = -1;
    int bandBottom = -1;
    for (int y = d.titleBottom + 1; y < p.height; ++y) {
        bool any = false;
        for (int x = d.left; x <= d.right && !any; ++x) any = bluish(x, y);
        if (any && bandTop < 0) bandTop = y;
        if (!any && bandTop >= 0) {
            bandBottom = y - 1;
            break;
        }
    }
    if (bandTop < 0 || bandBottom < bandTop + 4) return d;
    d.buttonsTop = bandTop;
    // Read above the labels, which start below the buttons' padding: a button is one run there,
    // and the gap between two buttons is the style's spacing of 8.
    const int row = bandTop + 1;
    int start = -1;
    int last = -100;
    for (int x = d.left; x <= d.right + 1; ++x) {
        const bool in = x <= d.right && bluish(x, row);
        if (in) {
            if (start < 0) start = x;
            last = x;
        } else if (start >= 0 && x - last > 3) {
            if (last - start >= 20) d.buttons.emplace_back((start + last) / 2, (bandTop + bandBottom) / 2);
            start = -1;
        }
    }
    return d;
}

// The accept dialog's reason for a refused text: its only reddish text (255, 115, 102), counted.
int problemPixels(const Picture& p) {
    return static_cast<int>(std::count_if(p.pixels.begin(), p.pixels.end(), [](uint32_t c) {
        return red(c) >= 200 && green(c) >= 80 && green(c) <= 150 && blue(c) >= 70 && blue(c) <= 135;
    }));
}

// The UI's white text in a picture, counted.
int brightPixels(const Picture& p) {
    return static_cast<int>(std::count_if(p.pixels.begin(), p.pixels.end(), [](uint32_t c) {
        return red(c) >= 200 && green(c) >= 200 && blue(c) >= 200;
    }));
}

// A data folder of the synthetic game with the readable menu font, and a home folder.
fs::path prepareFolder(const fs::path& folder) {
    fs::create_directories(folder / "home");
    static const vxtest::SyntheticGame game = [] {
        vxtest::SyntheticGame g = vxtest::buildSyntheticGame();
        vxtest::showChangingIntroPictures(g);
        return g;
    }();
    game.writeTo(folder / "Data");
    EXPECT_TRUE(syntheticdata::writeMenuFontSheet(folder / "Data"));
    return folder;
}

class OnlineWindows : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("vx-online-windows-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        // Wide enough for two windows side by side: the first stays where it opens, in the middle.
        x_ = std::make_unique<vxtest::XSession>(false, 1920, 1080);
        ASSERT_TRUE(x_->ok()) << x_->why();
    }
    void TearDown() override {
        sides_.clear();
        x_.reset();
        if (!HasFailure()) fs::remove_all(root_);
    }

    struct Side {
        std::string name;
        fs::path folder;
        std::unique_ptr<vxtest::RunningProgram> program;
        unsigned long window = 0;
    };

    // The real program in its folder, its window shown on the X server; over the home folder in
    // it, or over `home` when one is given.
    Side& start(const std::string& name, const std::vector<std::string>& arguments,
                const std::function<void(const fs::path& home)>& beforeStart = {}, const fs::path& home = {}) {
        auto side = std::make_unique<Side>();
        side->name = name;
        side->folder = prepareFolder(root_ / name);
        if (beforeStart) beforeStart(side->folder / "home");
        std::vector<std::string> environment = x_->environment(home.empty() ? side->folder / "home" : home);
        // Lobbies' ids name the loopback address.
        environment.push_back("VX_LOBBY_ADDRESS=127.0.0.1");
        side->program = std::make_unique<vxtest::RunningProgram>(VX_PROGRAM_PATH, arguments, environment, side->folder);
        EXPECT_TRUE(side->program->started());
        // Both windows have one title: this side's is the one no earlier side has. A box the
        // program shows at its start has it too, and opens after (over) the window.
        const auto end = Clock::now() + kStepLimit;
        while (Clock::now() < end && side->window == 0 && side->program->running()) {
            for (const unsigned long w : x_->windowsTitled(kTitle)) {
                const bool taken =
                    std::any_of(sides_.begin(), sides_.end(), [&](const auto& s) { return s->window == w; });
                if (!taken) {
                    side->window = w;
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_NE(side->window, 0u) << name << " showed no window\n" << side->program->errors();
        sides_.push_back(std::move(side));
        return *sides_.back();
    }

    Screen screen(const Side& side) { return Screen(x_->capture(side.window)); }

    // The UI's white text in the side's picture once its dialog stands still: drawn at its full
    // size, in the same place in two pictures a fifth of a second apart. A text field's cursor
    // may blink meanwhile, so the count may differ by that much, and the larger one is kept.
    int brightOnceStill(const Side& side) {
        constexpr int kCursorPixels = 30;
        Picture last = screen(side).picture;
        const auto end = Clock::now() + kStepLimit;
        while (Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            Picture now = screen(side).picture;
            const Dialog before = findDialog(last), after = findDialog(now);
            const int was = brightPixels(last), is = brightPixels(now);
            if (before.found && after.found && before.left == after.left && before.right == after.right &&
                before.titleBottom == after.titleBottom && before.buttonsTop == after.buttonsTop &&
                before.buttons == after.buttons && std::abs(is - was) <= kCursorPixels) {
                return std::max(was, is);
            }
            last = std::move(now);
        }
        ADD_FAILURE() << "the dialog did not stand still " << keep(side, "still");
        return brightPixels(last);
    }

    // Puts the side's window at `left` on the top edge, beside the other side's, which opened in the
    // middle: what one window covers of another cannot be read back. Done once the program has set
    // its window's size, which puts it back in the middle. (The UI takes the pointer where it
    // thinks its window is, so only a window driven by keys alone is moved.)
    void placeAt(const Side& side, int left) {
        x_->move(side.window, left, 0);
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < end && x_->geometry(side.window).x != left) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    std::string where(const Side& side) {
        const vxtest::XSession::Rect r = x_->geometry(side.window);
        return side.name + " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) +
               "x" + std::to_string(r.height) + "\n";
    }

    // Keeps the picture for a look at a failure, and says where it is with the side's errors.
    std::string keep(const Side& side, const std::string& what) {
        const fs::path path = root_ / (side.name + "-" + what + ".ppm");
        vxtest::XSession::savePpm(x_->capture(side.window), path);
        return "(picture in " + path.string() + ")\n" + side.program->errors();
    }

    vxtest::MenuDriver menus(const Side& side) { return vxtest::MenuDriver(*x_, side.window); }
    bool waitFor(const Side& side, const std::function<bool(const Screen&)>& done,
                 std::chrono::milliseconds limit = kStepLimit) {
        return menus(side).waitFor(done, limit);
    }
    void hold(const Side& side, const std::string& keys,
              std::chrono::milliseconds down = std::chrono::milliseconds(400)) {
        menus(side).hold(keys, down);
    }
    bool drive(const Side& side, const std::function<std::string(const Screen&)>& step) {
        return menus(side).drive(step, kStepLimit);
    }
    // Sends an input, and again while the side's picture has not passed `done` (vxtest::sendUntil).
    bool until(const Side& side, const std::function<void()>& send, const std::function<bool(const Screen&)>& done) {
        return vxtest::sendUntil(send, [&] { return done(screen(side)); }, kStepLimit);
    }
    // Alt+E until the side has saved its enhancements off: without the glow, whose flicker each
    // machine draws at random, the guest's picture is the host's to the pixel.
    bool enhancementsOff(const Side& side) {
        const fs::path options = side.folder / "home" / kTitle / "profile" / "cloud" / "options.bin";
        return vxtest::sendUntil([&] { hold(side, "alt+e"); },
                                 [&] {
                                     const std::string o = vxtest::readWhole(options);
                                     return o.size() == 24 && o[13] == 0;
                                 },
                                 kStepLimit);
    }

    // From the logos and the game's title to the main menu with PLAY marked.
    static std::string toMainMenu(const Screen& s) {
        if (s.line(45) == ">PLAY<") return "";
        if (s.line(45).find("PLAY") != std::string::npos) return "Up";
        return "space";
    }

    // From the main menu: PLAY, TWO PLAYER STEAM, INVITE FRIEND, until the invitation shows in the
    // window, over the waiting screen: the dialog with its two buttons, Copy Invitation and Close.
    void invite(const Side& host, Dialog& invitation) {
        // Done once the invitation shows; INVITE FRIEND is chosen again while its screen still
        // shows it marked.
        ASSERT_TRUE(drive(host, [&](const Screen& s) -> std::string {
            if (findDialog(s.picture).found) return "";
            if (s.line(15) == "TWO PLAYER STEAM") return s.line(90) == ">INVITE FRIEND<" ? "space" : "Down";
            if (s.line(15) == "SELECT PLAYERS") return s.line(120) == ">TWO PLAYER STEAM<" ? "space" : "Down";
            if (s.line(45) == ">PLAY<") return "space";
            return "wait";
        })) << screen(host).describe() << keep(host, "menus");
        ASSERT_TRUE(waitFor(host, [&](const Screen& s) {
            invitation = findDialog(s.picture);
            return invitation.buttons.size() == 2;
        })) << "no invitation with two buttons " << keep(host, "invitation");
    }

    // The invitation, then its Copy Invitation, which the dialog confirms with a line more.
    void inviteAndCopy(const Side& host) {
        Dialog invitation;
        invite(host, invitation);
        ASSERT_FALSE(HasFailure());
        const int copyX = invitation.buttons.front().first, copyY = invitation.buttons.front().second;
        const int textBefore = brightPixels(screen(host).picture);
        ASSERT_TRUE(until(host, [&] { x_->click(host.window, copyX, copyY); },
                          [&](const Screen& s) { return brightPixels(s.picture) > textBefore + 60; }))
            << keep(host, "copied");
        copyAgain_ = [this, window = host.window, copyX, copyY] { x_->click(window, copyX, copyY); };
    }

    // The guest, at its main menu, opens the accept dialog with its key, pastes the id the host
    // copied and presses Join.
    void pasteAndJoin(const Side& guest) {
        ASSERT_TRUE(until(guest, [&] { hold(guest, "alt+i"); }, [&](const Screen& s) { return findDialog(s.picture).found; }))
            << keep(guest, "accept-dialog");
        // Held shorter than the UI's key repeat, which would paste twice; tried again when a frame
        // too slow to see it down let it pass.
        const int blank = brightOnceStill(guest);
        const auto pasteEnd = Clock::now() + kStepLimit;
        bool pasted = false;
        for (int attempt = 0; !pasted && Clock::now() < pasteEnd; ++attempt) {
            // A paste the host did not answer within SDL's wait of a second leaves the guest
            // holding an empty clipboard of its own: the host's Copy is clicked again, as a person
            // whose paste brought nothing would.
            if (attempt > 0 && copyAgain_) copyAgain_();
            hold(guest, "ctrl+v", std::chrono::milliseconds(50));
            // The id's digits, white in the field.
            pasted = waitFor(guest, [&](const Screen& now) { return brightPixels(now.picture) > blank + 60; },
                             std::chrono::seconds(3));
        }
        ASSERT_TRUE(pasted) << keep(guest, "paste");
        // Join closes the dialog; pressed again only while it still shows well after the last press.
        ASSERT_TRUE(until(guest, [&] { hold(guest, "Return", std::chrono::milliseconds(150)); },
                          [&](const Screen& s) { return !findDialog(s.picture).found; }))
            << keep(guest, "join");
    }

    // Waits until both play one game: no menu or dialog on either, and the guest shows the host's
    // picture. The host's picture may change every few frames, so the guest's is taken between
    // two of the host's.
    bool waitUntilPlaying(const Side& host, const Side& guest, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            const Screen before = screen(host);
            const Screen shown = screen(guest);
            const Screen after = screen(host);
            const bool noMenus = shown.line(60).empty() && shown.line(90).empty() && after.line(60).empty() &&
                                 after.line(15).empty() && !findDialog(after.picture).found &&
                                 !findDialog(shown.picture).found;
            if (noMenus && (shown.samePictureAs(before) || shown.samePictureAs(after))) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

    // The box a copy started on a profile another copy uses shows at its start: it names the
    // profile, and is closed as a person closes it.
    void closeProfileInUseBox(Side& side, const fs::path& home) {
        unsigned long box = 0;
        const auto end = Clock::now() + kStepLimit;
        while (box == 0 && Clock::now() < end && side.program->running()) {
            for (const unsigned long w : x_->windowsTitled(kTitle)) {
                if (std::none_of(sides_.begin(), sides_.end(), [&](const auto& s) { return s->window == w; })) box = w;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_NE(box, 0u) << side.name << " said nothing at its start\n" << side.program->errors();
        const std::string told = "Another copy of the game is using " + (home / kTitle / "profile").string() + ".";
        EXPECT_EQ(vxtest::timesSaid(side.program->errors(), told), 1u) << side.program->errors();
        EXPECT_EQ(side.program->errors().find("cannot be used"), std::string::npos) << side.program->errors();
        ASSERT_TRUE(vxtest::closeMessageBox(*x_, *side.program, kTitle, box, kStepLimit)) << "the box stayed up";
    }

    // The host (the first side) at its main menu invites and copies its invitation; the guest (the
    // second), at its own, opens the accept dialog with its key, pastes and joins. Without the
    // glow, whose flicker each machine draws at random, the guest's picture is the host's to the
    // pixel. With `oneProfile` the guest is a second copy over the host's home folder, as the same
    // user starts it on the same machine.
    void inviteAndJoin(bool oneProfile = false) {
        Side& host = start("host", {});
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(drive(host, &OnlineWindows::toMainMenu)) << screen(host).describe() << keep(host, "menu");
        ASSERT_TRUE(enhancementsOff(host)) << keep(host, "enhancements");
        inviteAndCopy(host);
        ASSERT_FALSE(HasFailure());
        const fs::path hostHome = host.folder / "home";
        Side& guest = start("guest", {}, {}, oneProfile ? hostHome : fs::path{});
        ASSERT_FALSE(HasFailure());
        if (oneProfile) {
            ASSERT_NO_FATAL_FAILURE(closeProfileInUseBox(guest, hostHome));
        }
        ASSERT_TRUE(drive(guest, &OnlineWindows::toMainMenu)) << screen(guest).describe() << keep(guest, "menu");
        placeAt(guest, 0);
        // A second copy reads the host's options, where the glow is off already.
        if (!oneProfile) {
            ASSERT_TRUE(enhancementsOff(guest)) << keep(guest, "enhancements");
        }
        pasteAndJoin(guest);
        ASSERT_FALSE(HasFailure());
    }

    // One stranger's way at the door of a host that waits for its friend: see the test below.
    void strangerAtTheDoor(const std::string& name, doortest::DoorStranger::Way way, int addresses) {
        using Way = doortest::DoorStranger::Way;
        // Both without the glow, whose flicker each machine draws at random: the guest's picture
        // is then the host's to the pixel.
        auto plain = [](const fs::path& home) {
            const fs::path cloud = home / kTitle / "profile" / "cloud";
            fs::create_directories(cloud);
            const std::vector<char> options = vxtest::plainOptions();
            std::ofstream(cloud / "options.bin", std::ios::binary).write(options.data(), 24);
        };
        Side& host = start("host-" + name, {}, plain);
        ASSERT_NE(host.window, 0u);
        ASSERT_TRUE(drive(host, &OnlineWindows::toMainMenu)) << screen(host).describe() << keep(host, "menu");
        Dialog invitation;
        invite(host, invitation);
        ASSERT_EQ(invitation.buttons.size(), 2u);
        // Closed, so that the waiting screen shows whole; then the host's window goes to the left
        // edge, out of the way of the guest's, which opens in the middle.
        const int closeX = invitation.buttons.back().first, closeY = invitation.buttons.back().second;
        ASSERT_TRUE(until(host, [&] { x_->click(host.window, closeX, closeY); },
                          [](const Screen& s) { return !findDialog(s.picture).found; }))
            << keep(host, "closed");
        placeAt(host, 0);
        // The invitation as the host printed it: "... +connect_lobby <id>-<secret>".
        const std::string printed = host.program->output();
        const size_t at = printed.rfind("+connect_lobby ");
        ASSERT_NE(at, std::string::npos) << printed;
        const size_t from = at + std::string("+connect_lobby ").size();
        const std::string text = printed.substr(from, printed.find('\n', from) - from);
        const uint64_t lobby = online::parseUInt64(text.substr(0, text.find('-')));
        ASSERT_TRUE(online::isValidLobbyId(lobby)) << text;

        const uint32_t first = doortest::strangerAddresses();
        // Each thread at most a connection a millisecond: the host refuses a join without the
        // secret at once, and a thread that reopened at once would take a core the test's
        // machine may not have.
        doortest::DoorStranger stranger(way, lobby, first, {8, addresses, std::chrono::milliseconds(1), {}});
        const auto began = Clock::now();
        const double before = doortest::threadSeconds(host.program->pid(), "local network");
        // The host keeps drawing: its waiting screen's dots go round.
        std::set<std::string> waiting;
        while (Clock::now() < began + std::chrono::seconds(4)) {
            const std::string line = screen(host).line(60);
            if (line.rfind("WAITING", 0) == 0) waiting.insert(line);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        const double share = (doortest::threadSeconds(host.program->pid(), "local network") - before) / seconds;
        EXPECT_GE(waiting.size(), 2u) << "the waiting screen stood still under the stranger " << keep(host, "waiting");

        const auto guestStart = Clock::now();
        Side& guest = start("guest-" + name, {"+connect_lobby", text}, plain);
        ASSERT_NE(guest.window, 0u);
        const int right = x_->geometry(host.window).width;
        if (x_->geometry(guest.window).x < right) placeAt(guest, right);
        // In: the host has left its waiting screen for the game, and the guest shows its picture.
        bool in = false;
        bool refused = false;
        while (!in && !refused && Clock::now() < guestStart + kStepLimit) {
            in = waitUntilPlaying(host, guest, std::chrono::milliseconds(1)) &&
                 screen(host).line(60).rfind("WAITING", 0) != 0;
            refused = screen(guest).line(60) == "ERROR";
        }
        const double took = std::chrono::duration<double>(Clock::now() - guestStart).count();
        stranger.stop();
        std::printf("[ stranger ] %s, from 127.%u.%u.2 and on: %llu connections; the guest was %s after %.1f s; the host's "
                    "network thread took %.0f%% of a core\n",
                    name.c_str(), first >> 16 & 0xFF, first >> 8 & 0xFF,
                    static_cast<unsigned long long>(stranger.connections()), in ? "in" : "not in", took, 100 * share);
        RecordProperty(name + "-guest-seconds", std::to_string(took));
        RecordProperty(name + "-network-thread-share", std::to_string(share));
        EXPECT_GT(stranger.connections(), 8u);
        if (way == Way::SaysWhoThenSilent) {
            EXPECT_GT(stranger.refusals(), 0u) << "its joins were well-formed";
        }
        EXPECT_FALSE(refused) << where(host) << where(guest) << "guest " << screen(guest).describe()
                              << keep(guest, "refused");
        EXPECT_TRUE(in) << where(host) << where(guest) << "host " << screen(host).describe() << keep(host, "in")
                        << "\nguest " << screen(guest).describe() << keep(guest, "in");
        // In on its first connection: the stranger never pushed it out. How long the guest took
        // from its start is a property of the run, not of the door: a starved machine spends most
        // of it starting the program.
        EXPECT_EQ(vxtest::timesSaid(guest.program->errors(), "trying again"), 0u)
            << "the guest's connection was ended before its welcome\n" << guest.program->errors();
    }

    // The invitation the host printed on its standard output: "... +connect_lobby <id>-<secret>".
    std::string printedInvitation(const Side& host) {
        const std::string printed = host.program->output();
        const size_t at = printed.rfind("+connect_lobby ");
        if (at == std::string::npos) return {};
        const size_t from = at + std::string("+connect_lobby ").size();
        return printed.substr(from, printed.find('\n', from) - from);
    }

    // Types `text` into the window that has the keyboard, a key at a time, as a person types it.
    void type(const Side& side, const std::string& text) {
        for (const char c : text) {
            const std::string key = c == '-' ? "minus" : c == '.' ? "period" : std::string(1, c);
            hold(side, key, std::chrono::milliseconds(40));
        }
    }

    // ---- A guest that is not on the host's machine: through a relay, a network's delay away ----

    // The host, at its main menu, opens a lobby for its friend: INVITE FRIEND, then the invitation
    // closed, so that the waiting screen shows whole. The invitation it printed, which must not be
    // `before`: each lobby has a secret of its own. Empty, with the failure said, when there is none.
    std::string openLobby(Side& host, const std::string& before) {
        Dialog invitation;
        invite(host, invitation);
        if (invitation.buttons.size() != 2) return {};
        const int closeX = invitation.buttons.back().first, closeY = invitation.buttons.back().second;
        if (!until(host, [&] { x_->click(host.window, closeX, closeY); },
                   [](const Screen& s) { return !findDialog(s.picture).found; })) {
            ADD_FAILURE() << "the invitation stayed open " << keep(host, "closed");
            return {};
        }
        // "... +connect_lobby <id>-<secret>", the last one printed.
        std::string text;
        const auto end = Clock::now() + kStepLimit;
        while (Clock::now() < end && (text.empty() || text == before)) {
            const std::string printed = host.program->output();
            const size_t at = printed.rfind("+connect_lobby ");
            if (at != std::string::npos) {
                const size_t from = at + std::string("+connect_lobby ").size();
                text = printed.substr(from, printed.find('\n', from) - from);
            }
            if (text.empty() || text == before) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (text.empty() || text == before) {
            ADD_FAILURE() << "no new invitation printed\n" << host.program->output();
            return {};
        }
        return text;
    }

    // From wherever the host's game went when its guest left (its error screen) back to the main
    // menu.
    bool backToMainMenu(Side& host) {
        return drive(host, [](const Screen& s) -> std::string {
            if (s.line(45) == ">PLAY<") return "";
            return s.line(60) == "ERROR" ? "Escape" : "wait";
        });
    }

    static uint64_t lobbyOf(const std::string& invitation) {
        return online::parseUInt64(invitation.substr(0, invitation.find('-')));
    }
    // The invitation to the relay: its id, with the host's secret.
    static std::string throughRelay(const doortest::DelayedRelay& relay, const std::string& invitation) {
        return std::to_string(relay.lobbyId()) + invitation.substr(invitation.find('-'));
    }

    // The lines of the host's log that say it turned joins away.
    static size_t turnedAwayLines(const Side& host) { return vxtest::timesSaid(host.program->errors(), "turned away"); }

    // How one guest's join went, as the relay saw it.
    struct Entry {
        bool in = false;
        size_t connections = 0;       // the guest's connections the relay carried
        size_t inOn = 0;              // the one the host welcomed, from 1; 0: none
        double seconds = -1;          // from its first byte at the host to the host's welcome
        Clock::time_point welcomed;
        std::vector<doortest::Carried> carried;
    };

    // A welcome: the host's second frame on a connection, longer than any refusal, sealed or not.
    static constexpr uint32_t kLongestRefusal = 2 + online::kSealBytes;
    static bool welcomed(const doortest::Carried& c) {
        return !c.copy && c.reachedHost && c.hostFrames.size() >= 2 && c.hostFrames[1].second > kLongestRefusal;
    }
    static std::string describe(const std::vector<doortest::Carried>& carried) {
        std::string text;
        for (const doortest::Carried& c : carried) {
            text += c.copy ? "  a copy sent ahead:" : "  the guest's:";
            text += c.reachedHost ? " reached the host" : " never reached the host";
            text += ", the host's frames of";
            for (const auto& f : c.hostFrames) {
                text += " " + std::to_string(f.second) + " bytes after " +
                        std::to_string(std::chrono::duration<double>(f.first - c.firstByteAtHost).count()) + " s,";
            }
            text += " " + std::to_string(c.hostBytes) + " bytes in all" + (c.hostEnded ? ", ended by the host\n" : "\n");
        }
        return text;
    }

    // The guest, headless in `folder`, started once with the invitation to the relay: in once the
    // host welcomed one of its connections and the host's window has left its waiting screen for
    // the game. The guest is left running.
    Entry guestJoins(Side& host, doortest::DelayedRelay& relay, const std::string& invitation, const fs::path& folder,
                     std::unique_ptr<vxtest::RunningProgram>& guest) {
        std::vector<std::string> environment = syntheticdata::headlessEnvironment(folder / "home");
        environment.push_back("VX_LOBBY_ADDRESS=127.0.0.1");
        guest = std::make_unique<vxtest::RunningProgram>(VX_PROGRAM_PATH,
                                                         std::vector<std::string>{"+connect_lobby", throughRelay(relay, invitation)},
                                                         environment, folder);
        EXPECT_TRUE(guest->started());
        Entry entry;
        // The program's start may take long on a loaded machine; its join, once under way, has a
        // few seconds (a guest that gave up shows its error screen, unseen here).
        auto end = Clock::now() + kStepLimit;
        bool underWay = false;
        while (!entry.in && Clock::now() < end && guest->running()) {
            entry.carried = relay.carried();
            if (!underWay && !entry.carried.empty()) {
                underWay = true;
                end = std::min(end, Clock::now() + std::chrono::seconds(20));
            }
            for (const doortest::Carried& c : entry.carried) {
                if (c.copy) continue;
                ++entry.connections;
                if (welcomed(c) && !entry.in) {
                    entry.in = true;
                    entry.inOn = entry.connections;
                    entry.welcomed = c.hostFrames[1].first;
                    entry.seconds = std::chrono::duration<double>(c.hostFrames[1].first - c.firstByteAtHost).count();
                }
            }
            if (!entry.in) {
                entry.connections = 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        EXPECT_TRUE(entry.in) << "the host welcomed none of the guest's connections\n" << describe(relay.carried())
                              << "guest's log:\n" << guest->errors() << "host " << screen(host).describe()
                              << keep(host, "not-in");
        if (!entry.in) return entry;
        EXPECT_TRUE(waitFor(host, [](const Screen& s) {
            return s.line(60).rfind("WAITING", 0) != 0 && s.line(90) != "FOR PLAYER 2" && s.line(45) != ">PLAY<";
        })) << "the host stayed at its waiting screen " << keep(host, "waiting") << "guest's log:\n" << guest->errors();
        return entry;
    }

    // A guest that is not on the host's machine joins, `tries` times, each into a new lobby of one
    // host, while a stranger is at the door all along: see the cases below.
    void guestAcrossTheNetwork(const std::string& name, doortest::DoorStranger::Way way, uint32_t strangerFrom,
                               doortest::DoorStranger::Options options, int tries) {
        Side& host = start("host-" + name, {});
        ASSERT_NE(host.window, 0u);
        ASSERT_TRUE(drive(host, &OnlineWindows::toMainMenu)) << screen(host).describe() << keep(host, "menu");
        const fs::path guestFolder = prepareFolder(root_ / ("guest-" + name));
        doortest::DelayedRelay relay(kRelayAddress, kNetworkDelay, true);
        // A recording is of a try before this one: a copy of this try's first step, sent as it
        // passes, may overtake the delayed original, which is the case of a copy raced ahead (in
        // on the next connection), not of a recording sent again. So a first try, not counted,
        // only records.
        const bool replays = way == doortest::DoorStranger::Way::SendsRecorded;
        std::mutex replayLock;
        std::vector<uint8_t> replay;
        if (replays) {
            options.recorded = [&] {
                std::lock_guard<std::mutex> guard(replayLock);
                return replay;
            };
        }
        std::unique_ptr<doortest::DoorStranger> stranger;
        std::string invitation;
        size_t linesWhenIn = 0;
        for (int t = replays ? 0 : 1; t <= tries; ++t) {
            SCOPED_TRACE("try " + std::to_string(t));
            {
                std::lock_guard<std::mutex> guard(replayLock);
                replay = relay.recordedFirstStep();
            }
            const bool recordingOnly = replays && t == 0;
            invitation = openLobby(host, invitation);
            ASSERT_FALSE(invitation.empty());
            const uint64_t lobby = lobbyOf(invitation);
            relay.goTo(lobby);
            // Every lobby of the host has the same id while its port stays the same; the stranger
            // stays at the door from one to the next.
            if (!stranger || stranger->lobby() != lobby) {
                stranger.reset();
                stranger = std::make_unique<doortest::DoorStranger>(way, lobby, strangerFrom, options);
            }
            // Under way before the guest: the host has ended some of the stranger's connections,
            // and said so in its log after the last guest was in.
            const bool recordedYet = !recordingOnly;
            const uint64_t endedBefore = stranger->endedByHost();
            const auto pressureEnd = Clock::now() + std::chrono::seconds(30);
            while (Clock::now() < pressureEnd &&
                   recordedYet && (stranger->endedByHost() < endedBefore + 4 || turnedAwayLines(host) <= linesWhenIn)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (recordedYet) {
                EXPECT_GE(stranger->endedByHost(), endedBefore + 4) << "the stranger was not at the door";
                EXPECT_GT(turnedAwayLines(host), linesWhenIn) << "the host's log said nothing of the stranger\n"
                                                             << host.program->errors();
            }

            const auto launched = Clock::now();
            std::unique_ptr<vxtest::RunningProgram> guest;
            const Entry entry = guestJoins(host, relay, invitation, guestFolder, guest);
            ASSERT_TRUE(entry.in);
            linesWhenIn = turnedAwayLines(host);
            if (recordingOnly) {
                guest->kill();
                ASSERT_TRUE(backToMainMenu(host)) << screen(host).describe() << keep(host, "back");
                continue;
            }
            const size_t endedMeanwhile = stranger->endedBetween(launched, entry.welcomed);
            const doortest::Carried& own = entry.carried.at(0);
            const size_t heldThen = stranger->heldAt(own.firstByteAtHost);
            std::printf("[ door ] %s, try %d: the guest was in on connection %zu of %zu, %.3f s after its first byte "
                        "reached the host; the stranger held %zu connections then, and the host ended %zu of them from "
                        "the guest's start until it was in (%llu in all, %llu answered)\n",
                        name.c_str(), t, entry.inOn, entry.connections, entry.seconds, heldThen, endedMeanwhile,
                        static_cast<unsigned long long>(stranger->connections()),
                        static_cast<unsigned long long>(stranger->answered()));
            RecordProperty(name + "-try-" + std::to_string(t) + "-guest-seconds", std::to_string(entry.seconds));
            EXPECT_EQ(entry.inOn, 1u) << "the guest's first connection was not let in\n" << describe(entry.carried);
            EXPECT_EQ(entry.connections, 1u) << describe(entry.carried);
            // About a second; bounded generously for a loaded machine.
            EXPECT_LE(entry.seconds, 3.0) << describe(entry.carried);
            // The stranger was at the door while the guest joined: holding connections there when
            // the guest's first bytes came, or having them ended meanwhile.
            EXPECT_GT(heldThen + endedMeanwhile, 0u) << "the stranger was not at the door while the guest joined";
            // Nothing of the lobby went to the stranger: at most "not allowed", to a proof made with
            // another secret (the last lobby's, for a first step sent again).
            EXPECT_EQ(stranger->answeredMore(), 0u);

            guest->kill();
            ASSERT_TRUE(backToMainMenu(host)) << screen(host).describe() << keep(host, "back");
        }
        // No check of the log after the last try: the host leaves its lobby as the game starts, so
        // whether any join was turned away after its last line depends only on how soon that was.
        stranger.reset();
    }

    // The relay connects to the host from an address of its own (the guest's, as the host sees it),
    // and delays each way as far as two machines on one continent are apart.
    static constexpr uint32_t kRelayAddress = 0x7F000005u;  // 127.0.0.5
    static constexpr std::chrono::milliseconds kNetworkDelay{30};

    fs::path root_;
    std::unique_ptr<vxtest::XSession> x_;
    std::vector<std::unique_ptr<Side>> sides_;
    // Clicks the Copy button of the last invitation the host showed.
    std::function<void()> copyAgain_;
};

TEST_F(OnlineWindows, TheIdCopiedFromTheHostsInvitationAndPastedByTheGuestJoinsTheGame) {
    ASSERT_NO_FATAL_FAILURE(inviteAndJoin());
    Side& host = *sides_.at(0);
    Side& guest = *sides_.at(1);

    // Both connected: the host's waiting screen and its invitation are gone, the game runs, and
    // the guest shows the host's picture.
    EXPECT_TRUE(waitUntilPlaying(host, guest, kStepLimit))
        << where(host) << where(guest) << "host " << screen(host).describe() << keep(host, "met") << "\nguest "
        << screen(guest).describe() << keep(guest, "met");
}

// The same user starts a second copy on the same machine, over the same profile, and joins the
// first's game: each copy is a player of its own, and the second's writing nothing of the profile
// takes nothing of online play away.
TEST_F(OnlineWindows, ASecondCopyOnTheSameProfileJoinsTheFirstsGame) {
    ASSERT_NO_FATAL_FAILURE(inviteAndJoin(true));
    Side& host = *sides_.at(0);
    Side& guest = *sides_.at(1);
    EXPECT_TRUE(waitUntilPlaying(host, guest, kStepLimit))
        << where(host) << where(guest) << "host " << screen(host).describe() << keep(host, "met") << "\nguest "
        << screen(guest).describe() << keep(guest, "met");
}

// The connection is lost in the middle of a game: the guest's machine stops for five seconds.
// Both say so; each player goes back to the menu, the host invites again, the guest joins, and
// that game plays on as the first did: nothing of the lost session ends it.
TEST_F(OnlineWindows, AfterAConnectionLostMidGameTheNextGamePlaysOn) {
    ASSERT_NO_FATAL_FAILURE(inviteAndJoin());
    Side& host = *sides_.at(0);
    Side& guest = *sides_.at(1);
    ASSERT_TRUE(waitUntilPlaying(host, guest, kStepLimit))
        << "host " << screen(host).describe() << keep(host, "first") << "\nguest " << screen(guest).describe()
        << keep(guest, "first");

    {
        // Stopped longer than either side waits for a silent peer; going on again whatever happens.
        struct Resume {
            pid_t pid;
            ~Resume() { ::kill(pid, SIGCONT); }
        } resume{guest.program->pid()};
        ASSERT_EQ(::kill(guest.program->pid(), SIGSTOP), 0);
        std::this_thread::sleep_for(std::chrono::seconds(5));
    }
    auto atError = [](const Screen& s) { return s.line(60) == "ERROR"; };
    ASSERT_TRUE(waitFor(host, atError)) << "host " << screen(host).describe() << keep(host, "lost");
    ASSERT_TRUE(waitFor(guest, atError)) << "guest " << screen(guest).describe() << keep(guest, "lost");
    // Back on each error screen, pressed again while the screen still shows.
    for (Side* side : {&host, &guest}) {
        ASSERT_TRUE(drive(*side, [&](const Screen& s) -> std::string {
            if (s.line(45) == ">PLAY<") return "";
            return atError(s) ? "Escape" : "wait";
        })) << side->name << " " << screen(*side).describe() << keep(*side, "back");
    }

    inviteAndCopy(host);
    ASSERT_FALSE(HasFailure());
    pasteAndJoin(guest);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(waitUntilPlaying(host, guest, kStepLimit))
        << "host " << screen(host).describe() << keep(host, "second") << "\nguest " << screen(guest).describe()
        << keep(guest, "second");

    // It plays on: for half a minute neither shows a menu, and the guest keeps showing the host's
    // picture.
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < end) {
        ASSERT_TRUE(waitUntilPlaying(host, guest, std::chrono::seconds(10)))
            << "host " << screen(host).describe() << keep(host, "later") << "\nguest " << screen(guest).describe()
            << keep(guest, "later") << "\nhost's errors:\n" << host.program->errors();
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

// The player's own id, as profile.txt holds it, given on the command line: it names no lobby. It is
// named on standard error, and the join ends on the error screen instead of waiting.
TEST_F(OnlineWindows, APlayersOwnIdOnTheCommandLineEndsOnTheErrorScreen) {
    const uint64_t own = online::kIndividualAccountBase | 0x1234567u;
    Side& guest = start("guest", {"+connect_lobby", std::to_string(own)}, [&](const fs::path& home) {
        const fs::path profile = home / kTitle / "profile";
        fs::create_directories(profile);
        std::ofstream(profile / "profile.txt") << "id=" << own << "\nname=Guest\n";
    });
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(waitFor(guest, [](const Screen& s) { return s.line(60) == "ERROR" && s.line(90) == "PEER LEFT"; }))
        << screen(guest).describe() << keep(guest, "error");
    EXPECT_NE(guest.program->errors().find("\"" + std::to_string(own) + "\" is not a lobby id"), std::string::npos)
        << guest.program->errors();
}

// Ten thousand characters pasted into the accept dialog, more than its field takes: the dialog
// says that the text is too long to be an invitation, rather than pasting nothing without a word;
// into an empty field, and over typed text all selected (Ctrl+A), where the field drops the
// selection and keeps nothing of the paste.
TEST_F(OnlineWindows, AnOverlongPasteIntoTheAcceptDialogIsSaidTooLong) {
    Side& guest = start("guest", {});
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(drive(guest, &OnlineWindows::toMainMenu)) << screen(guest).describe() << keep(guest, "menu");
    vxtest::ClipboardOwner clipboard(x_->display(), std::string(10000, '7'));
    ASSERT_TRUE(clipboard.owned());
    const struct {
        const char* field;
        std::string typed;
    } cases[] = {
        {"an empty field", ""},
        {"typed text all selected", "123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_TRUE(until(guest, [&] { hold(guest, "alt+i"); }, [&](const Screen& s) { return findDialog(s.picture).found; }))
            << keep(guest, "accept-dialog");
        std::this_thread::sleep_for(std::chrono::seconds(1));  // drawn at its full size
        ASSERT_EQ(problemPixels(screen(guest).picture), 0) << "no reason shown before the paste";
        const auto showsTyped = [&](const Screen& s) { return !uitext::find(s.picture, c.typed).empty(); };
        std::string typed;
        for (const char digit : c.typed) {
            typed += digit;
            ASSERT_TRUE(until(guest, [&] { hold(guest, std::string(1, digit), std::chrono::milliseconds(50)); },
                              [&](const Screen& s) { return !uitext::find(s.picture, typed).empty(); }))
                << keep(guest, "typed");
        }
        // Tried again when a frame too slow to see the keys down let them pass, while the typed
        // text is still there to select: a paste that took it away and said nothing is the fault.
        const auto end = Clock::now() + kStepLimit;
        bool said = false;
        while (!said && Clock::now() < end) {
            if (!c.typed.empty()) hold(guest, "ctrl+a", std::chrono::milliseconds(50));
            hold(guest, "ctrl+v", std::chrono::milliseconds(50));
            said = waitFor(guest, [&](const Screen& now) { return problemPixels(now.picture) > 60; },
                           std::chrono::seconds(3));
            if (!said && !c.typed.empty()) {
                ASSERT_TRUE(showsTyped(screen(guest))) << "the selection went and nothing was said "
                                                       << keep(guest, "too-long-over-selection");
            }
        }
        EXPECT_TRUE(said) << keep(guest, "too-long");
        ASSERT_TRUE(until(guest, [&] { hold(guest, "Escape", std::chrono::milliseconds(150)); },
                          [&](const Screen& s) { return !findDialog(s.picture).found; }))
            << keep(guest, "closed");
    }
}

// The whole line the host's dialog shows, "+connect_lobby" and the invitation (66 characters),
// pasted from another program's clipboard into the accept dialog's empty field: the field takes it
// and the dialog says nothing of its length; Join asks for the game of the invitation, whose port
// (a listener of the test's own) the program then connects to.
TEST_F(OnlineWindows, TheWholeConnectLinePastedFromAnotherProgramIsTakenAndJoins) {
    const vxtest::LoopbackListener listening(4);
    ASSERT_TRUE(listening.ok());
    const int listener = listening.fd();
    const std::string line = "+connect_lobby " + std::to_string(online::makeLobbyId(0x7F000001, listening.port())) +
                             "-00112233445566778899aabbccddeeff";
    ASSERT_EQ(line.size(), 66u);

    Side& guest = start("guest", {});
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(drive(guest, &OnlineWindows::toMainMenu)) << screen(guest).describe() << keep(guest, "menu");
    ASSERT_TRUE(until(guest, [&] { hold(guest, "alt+i"); }, [&](const Screen& s) { return findDialog(s.picture).found; }))
        << keep(guest, "accept-dialog");
    vxtest::ClipboardOwner clipboard(x_->display(), line);
    ASSERT_TRUE(clipboard.owned());
    const int blank = brightOnceStill(guest);
    // Tried again when a frame too slow to see the keys down let them pass; the field is emptied
    // first, so that a second paste does not go after the first.
    const auto end = Clock::now() + kStepLimit;
    bool pasted = false;
    while (!pasted && Clock::now() < end) {
        hold(guest, "ctrl+a", std::chrono::milliseconds(50));
        hold(guest, "BackSpace", std::chrono::milliseconds(50));
        hold(guest, "ctrl+v", std::chrono::milliseconds(50));
        pasted = waitFor(guest, [&](const Screen& now) { return brightPixels(now.picture) > blank + 60; },
                         std::chrono::seconds(3));
    }
    ASSERT_TRUE(pasted) << keep(guest, "paste");
    // A reason, had the dialog found one, shows in the frame of the paste or the next.
    const auto quietUntil = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < quietUntil) {
        ASSERT_EQ(problemPixels(screen(guest).picture), 0) << "the dialog named a problem " << keep(guest, "problem");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(until(guest, [&] { hold(guest, "Return", std::chrono::milliseconds(150)); },
                      [&](const Screen& s) { return !findDialog(s.picture).found; }))
        << keep(guest, "join");
    pollfd waiting{listener, POLLIN, 0};
    ASSERT_EQ(::poll(&waiting, 1, static_cast<int>(std::chrono::milliseconds(kStepLimit).count())), 1)
        << "the program did not come to the invitation's lobby " << guest.program->errors();
    const int joined = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    EXPECT_GE(joined, 0);
    if (joined >= 0) ::close(joined);
}

// A host invites from its menus, and the guest comes in with the invitation: started with it on
// its command line, typing it into File > Accept Invite, or pasting it there from the clipboard
// the host's Copy Invitation filled. Once both play, neither program's memory holds any copy of
// the lobby's secret, in any form it took on the way (its bytes, its text in either case, in wide
// characters as a text field keeps it, or half of that text): not in the invitation dialog that
// showed it, the line printed, the command line read, the accept dialog's field, what the UI kept
// of its editing, or the text the paste read and the UI's copy of it. (A paste leaves the text as
// the clipboard carried it in the X library's buffers of both programs, which the program does not
// own: for a paste, that one form is left out.)
TEST_F(OnlineWindows, NoCopyOfTheSecretIsLeftInEitherProgramOnceTheGuestIsIn) {
    // Both without the glow, whose flicker each machine draws at random: the guest's picture is
    // then the host's to the pixel.
    auto plain = [](const fs::path& home) {
        const fs::path cloud = home / kTitle / "profile" / "cloud";
        fs::create_directories(cloud);
        const std::vector<char> options = vxtest::plainOptions();
        std::ofstream(cloud / "options.bin", std::ios::binary).write(options.data(), 24);
    };
    for (const std::string name : {"command-line", "typed", "pasted"}) {
        const bool typed = name == "typed";
        const bool pasted = name == "pasted";
        SCOPED_TRACE(name);
        Side& host = start("host-" + name, {}, plain);
        ASSERT_NE(host.window, 0u);
        ASSERT_TRUE(drive(host, &OnlineWindows::toMainMenu)) << screen(host).describe() << keep(host, "menu");
        if (pasted) {
            inviteAndCopy(host);
        } else {
            Dialog invitation;
            invite(host, invitation);
        }
        ASSERT_FALSE(HasFatalFailure());
        placeAt(host, 0);
        const std::string text = printedInvitation(host);
        std::string_view idText, secretText;
        bool hasSecret = false;
        online::splitInvitationText(text, idText, secretText, hasSecret);
        online::LobbySecret secret{};
        ASSERT_TRUE(hasSecret && online::readSecretText(secretText, secret)) << host.program->output();
        std::vector<vxtest::SecretForm> forms = vxtest::secretForms(secret.data(), secret.size());

        const std::vector<std::string> arguments =
            typed || pasted ? std::vector<std::string>{} : std::vector<std::string>{"+connect_lobby", text};
        Side& guest = start("guest-" + name, arguments, plain);
        ASSERT_NE(guest.window, 0u);
        const int right = x_->geometry(host.window).width;
        if (x_->geometry(guest.window).x < right) placeAt(guest, right);
        if (typed) {
            ASSERT_TRUE(drive(guest, &OnlineWindows::toMainMenu)) << screen(guest).describe() << keep(guest, "menu");
            const auto dialogShown = [](const Screen& s) { return findDialog(s.picture).found; };
            ASSERT_TRUE(until(guest, [&] { hold(guest, "alt+i"); }, dialogShown)) << keep(guest, "accept-dialog");
            std::this_thread::sleep_for(std::chrono::seconds(1));  // drawn at its full size
            // Typed again, over what was typed, while a key the program lost or took twice leaves
            // the dialog up, naming what is wrong with the text.
            ASSERT_TRUE(vxtest::sendUntil(
                [&] {
                    hold(guest, "ctrl+a", std::chrono::milliseconds(50));
                    hold(guest, "BackSpace", std::chrono::milliseconds(50));
                    type(guest, text);
                    hold(guest, "Return", std::chrono::milliseconds(50));
                },
                [&] {
                    return waitFor(guest, [&](const Screen& s) { return !dialogShown(s); }, std::chrono::seconds(3));
                },
                kStepLimit))
                << keep(guest, "typed");
        }
        if (pasted) {
            ASSERT_TRUE(drive(guest, &OnlineWindows::toMainMenu)) << screen(guest).describe() << keep(guest, "menu");
            pasteAndJoin(guest);
            ASSERT_FALSE(HasFatalFailure());
        }
        ASSERT_TRUE(waitUntilPlaying(host, guest, kStepLimit))
            << where(host) << where(guest) << "host " << screen(host).describe() << keep(host, "in") << "\nguest "
            << screen(guest).describe() << keep(guest, "in");
        // The host's invitation closed by itself once the guest was in.
        ASSERT_TRUE(waitFor(host, [](const Screen& s) { return !findDialog(s.picture).found; }))
            << keep(host, "closed");
        for (const Side* side : {&host, &guest}) {
            ASSERT_TRUE(vxtest::scanMemory(side->program->pid(), forms)) << side->name << ": its memory cannot be read";
            const std::string found = vxtest::formsFound(forms);
            std::printf("[ secret   ] %s: %s\n", side->name.c_str(),
                        found.empty() ? "no copy" : ("copies left:\n" + found).c_str());
            if (!pasted) {
                EXPECT_EQ(found, "") << side->name;
                continue;
            }
            // The text as the clipboard carried it went through the X library's buffers, which
            // keep what they carried (the clipboard is not wiped); every other form is the
            // program's own making: the secret read from it, the UI's copy of the paste in wide
            // characters, the text in the other case.
            for (vxtest::SecretForm& f : forms) {
                if (f.what.find("lower-case") != std::string::npos && f.what.find("wide") == std::string::npos) {
                    f.places = 0;
                }
            }
            EXPECT_EQ(vxtest::formsFound(forms), "") << side->name;
        }
        sides_.clear();
        copyAgain_ = nullptr;
    }
}

// A guest that will not join an invitation keeps no copy of its secret. In a game of its own,
// paused, it types into Accept Invite an invitation with a full stop after it, as copied from the
// end of a chat line: the dialog names what is wrong, and once closed keeps nothing of it. Then
// the invitation itself, which the game asks about ("ACCEPT INVITE"); then a second invitation
// over the first, and the first is forgotten; then it declines, and the second is forgotten too.
// Nothing the program said repeats 8 or more of either secret's digits in a row.
TEST_F(OnlineWindows, AnInvitationTheGuestWillNotJoinLeavesNoCopyOfItsSecret) {
    Side& guest = start("guest", {});
    ASSERT_NE(guest.window, 0u);
    ASSERT_TRUE(drive(guest, &OnlineWindows::toMainMenu)) << screen(guest).describe() << keep(guest, "menu");
    vxtest::MenuDriver m = menus(guest);
    ASSERT_TRUE(m.choose("PLAY", kStepLimit) && m.markItem("ONE PLAYER & CPU", "Up", kStepLimit) &&
                m.choose("ONE PLAYER & CPU", kStepLimit) && m.markItem("START NEW GAME", "Up", kStepLimit) &&
                m.choose("START NEW GAME", kStepLimit))
        << screen(guest).describe() << keep(guest, "new-game");
    // Its own pause key, through the game's screens, until the game takes it.
    const auto paused = [](const Screen& s) { return s.shows("QUIT"); };
    bool inPause = false;
    for (const auto end = Clock::now() + 3 * kStepLimit; !inPause && Clock::now() < end && guest.program->running();) {
        hold(guest, "p");
        inPause = waitFor(guest, paused, std::chrono::seconds(3));
        if (!inPause) hold(guest, "space", std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(inPause) << screen(guest).describe() << keep(guest, "pause");

    struct Invitation {
        std::string text;
        std::vector<vxtest::SecretForm> forms;
    };
    const auto invitationTo = [](uint16_t port, uint8_t seed) {
        online::LobbySecret secret{};
        for (size_t i = 0; i < secret.size(); ++i) secret[i] = static_cast<uint8_t>(seed + 37 * i);
        Invitation made{online::invitationText(online::makeLobbyId(0x7F000001, port), secret),
                        vxtest::secretForms(secret.data(), secret.size())};
        online::wipeSecret(secret);
        return made;
    };
    Invitation first = invitationTo(1, 0x5E);
    Invitation second = invitationTo(2, 0xC3);
    const std::string firstDigits = first.text.substr(first.text.find('-') + 1);
    const std::string secondDigits = second.text.substr(second.text.find('-') + 1);
    // Copies of the secret in the program: found at once, or gone within a while.
    const auto copies = [&](Invitation& i) {
        EXPECT_TRUE(vxtest::scanMemory(guest.program->pid(), i.forms)) << "the program's memory cannot be read";
        return vxtest::formsFound(i.forms);
    };
    const auto goneWithin = [&](Invitation& i, std::chrono::seconds limit) {
        std::string found = copies(i);
        for (const auto end = Clock::now() + limit; !found.empty() && Clock::now() < end;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            found = copies(i);
        }
        return found;
    };
    const auto dialogShown = [](const Screen& s) { return findDialog(s.picture).found; };
    // Accept Invite, `text` typed into its field, and Join: typed again, over what was typed, while
    // the dialog does not show `done`. Never once the dialog has gone: the keys would reach the
    // game's own menu (Return choosing its marked item).
    const auto typeIntoAcceptInvite = [&](const std::string& text, const std::function<bool(const Screen&)>& done) {
        EXPECT_TRUE(until(guest, [&] { hold(guest, "alt+i"); }, dialogShown)) << keep(guest, "accept-dialog");
        std::this_thread::sleep_for(std::chrono::seconds(1));  // drawn at its full size
        return vxtest::sendUntil(
            [&] {
                if (!dialogShown(screen(guest))) return;
                hold(guest, "ctrl+a", std::chrono::milliseconds(50));
                hold(guest, "BackSpace", std::chrono::milliseconds(50));
                type(guest, text);
                hold(guest, "Return", std::chrono::milliseconds(50));
            },
            [&] { return waitFor(guest, done, std::chrono::seconds(3)); }, kStepLimit);
    };

    // The full stop after it: a reason, and nothing of the text once the dialog is closed.
    ASSERT_TRUE(typeIntoAcceptInvite(first.text + ".", [](const Screen& s) { return problemPixels(s.picture) > 0; }))
        << keep(guest, "reason");
    ASSERT_TRUE(until(guest, [&] { hold(guest, "Escape", std::chrono::milliseconds(50)); },
                      [&](const Screen& s) { return !dialogShown(s); }))
        << keep(guest, "cancelled");
    EXPECT_EQ(copies(first), "") << "after a reason for it, the dialog closed";

    // The invitation itself: asked about, and known until then.
    const auto asked = [](const Screen& s) { return s.shows("ACCEPT INVITE"); };
    ASSERT_TRUE(typeIntoAcceptInvite(first.text, [&](const Screen& s) { return !dialogShown(s); }))
        << keep(guest, "first");
    ASSERT_TRUE(waitFor(guest, asked)) << screen(guest).describe() << keep(guest, "asked");
    EXPECT_NE(copies(first), "") << "the invitation that waits is known";

    // A second one over it: the first is forgotten.
    ASSERT_TRUE(typeIntoAcceptInvite(second.text, [&](const Screen& s) { return !dialogShown(s); }))
        << keep(guest, "second");
    EXPECT_EQ(goneWithin(first, std::chrono::seconds(30)), "") << "the invitation another took the place of";

    // Declined: the second is forgotten.
    ASSERT_TRUE(waitFor(guest, asked)) << screen(guest).describe() << keep(guest, "asked-again");
    ASSERT_NE(copies(second), "") << "the invitation that waits is known";
    ASSERT_TRUE(m.markItem("NO", "Down", kStepLimit) && m.choose("NO", kStepLimit))
        << screen(guest).describe() << keep(guest, "declined");
    EXPECT_EQ(goneWithin(second, std::chrono::seconds(30)), "") << "the declined invitation";

    for (const std::string& said : {guest.program->errors(), guest.program->output()}) {
        std::string lower = said;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const std::string& digits : {firstDigits, secondDigits}) {
            for (size_t at = 0; at + 8 <= digits.size(); ++at) {
                EXPECT_EQ(lower.find(digits.substr(at, 8)), std::string::npos) << said;
            }
        }
    }
}

// A stranger who knows only the host's address and port, on other loopback addresses: one that
// holds eight connections saying nothing, opening each again the moment the host ends it; one
// that sends eight well-formed joins and stays silent; one that connects and closes from eight
// threads as fast as it can; and the first two from one address alone. Four seconds into each, while the host waits for its friend with
// its waiting screen drawing on, the guest is started once with the invitation, and is in, with
// the host, within ten seconds of its start.
TEST_F(OnlineWindows, AStrangerAtTheDoorDoesNotKeepTheInvitedGuestOut) {
    using Way = doortest::DoorStranger::Way;
    const struct {
        const char* name;
        Way way;
        int addresses;
    } cases[] = {
        {"holds-silent", Way::HoldsSilent, 8},
        {"says-who-then-silent", Way::SaysWhoThenSilent, 8},
        {"connects-and-closes", Way::ConnectsAndCloses, 8},
        {"holds-silent-from-one-address", Way::HoldsSilent, 1},
        {"says-who-then-silent-from-one-address", Way::SaysWhoThenSilent, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        strangerAtTheDoor(c.name, c.way, c.addresses);
        sides_.clear();
    }
}

// A guest that is not on the host's machine joins through a relay 30 ms away each way, which
// reaches the host from an address of its own, the guest's as the host sees it, and hands the host
// each connection that far ahead of its first bytes, as a network may. A stranger is at
// the door from the moment the lobby opens, each of its connections opened again the moment the
// host ends it. On each of five tries, each into a new lobby of one host, the guest's first
// connection is let in, about a round trip after its first bytes reached the host, while the
// host ended the stranger's connections and said in its log that it turned them away.
using StrangerWay = doortest::DoorStranger::Way;
using StrangerOptions = doortest::DoorStranger::Options;
constexpr int kTries = 5;

// Four connections from the guest's address, each sending a first step but its last byte.
TEST_F(OnlineWindows, TheGuestAcrossANetworkIsInPastPartFirstStepsFromItsAddress) {
    guestAcrossTheNetwork("part-first-steps", StrangerWay::AllButTheLastByte, kRelayAddress, StrangerOptions{4, 1, {}, {}},
                          kTries);
}

// Four silent connections from the guest's address.
TEST_F(OnlineWindows, TheGuestAcrossANetworkIsInPastFourSilentConnectionsFromItsAddress) {
    guestAcrossTheNetwork("silent", StrangerWay::HoldsSilent, kRelayAddress, StrangerOptions{4, 1, {}, {}}, kTries);
}

// Sixteen connections from the guest's address, four times its share at the door, each sending a
// first step but its last byte: each new one pushes out the oldest there.
TEST_F(OnlineWindows, TheGuestAcrossANetworkIsInPastSixteenPartFirstStepsFromItsAddress) {
    guestAcrossTheNetwork("sixteen-part-first-steps", StrangerWay::AllButTheLastByte, kRelayAddress,
                          StrangerOptions{16, 1, std::chrono::milliseconds(1), {}}, kTries);
}

// First steps but their last byte from 64 addresses, one connection each: twice the door's places.
TEST_F(OnlineWindows, TheGuestAcrossANetworkIsInPastPartFirstStepsFrom64Addresses) {
    guestAcrossTheNetwork("part-first-steps-from-64-addresses", StrangerWay::AllButTheLastByte,
                          doortest::strangerAddresses(), StrangerOptions{64, 64, std::chrono::milliseconds(5), {}},
                          kTries);
}

// Whole first steps with a proof made with another secret, from the guest's address, as fast as
// four threads can (each leaves the processor a moment between two).
TEST_F(OnlineWindows, TheGuestAcrossANetworkIsInPastWrongProofsFromItsAddress) {
    guestAcrossTheNetwork("wrong-proofs", StrangerWay::SaysWhoThenSilent, kRelayAddress,
                          StrangerOptions{4, 1, std::chrono::microseconds(250), {}}, kTries);
}

// The guest's own first step, as the relay passed it on, sent again and again from the guest's
// address (before the guest's first one, the one of the last lobby).
TEST_F(OnlineWindows, TheGuestAcrossANetworkIsInPastItsOwnFirstStepSentAgain) {
    guestAcrossTheNetwork("first-step-again", StrangerWay::SendsRecorded, kRelayAddress,
                          StrangerOptions{4, 1, std::chrono::microseconds(250), {}}, kTries);
}

// Joins from 64 addresses, one connection each.
TEST_F(OnlineWindows, TheGuestAcrossANetworkIsInPastJoinsFrom64Addresses) {
    guestAcrossTheNetwork("joins-from-64-addresses", StrangerWay::SaysWhoThenSilent, doortest::strangerAddresses(),
                          StrangerOptions{64, 64, std::chrono::milliseconds(5), {}}, kTries);
}

// Someone on the way copies the guest's first step and sends the copy ahead of it: the copy takes
// no seat, and the guest is in on its next connection. The first step sent again later, from the
// guest's address, gets not a byte back and its connection is ended at once: during the game and
// after the guest left (the lobby's port is closed then), and while a second guest joins the
// host's next lobby (whose first connection is let in), which has the same id and another secret:
// the host remembers the joins its earlier lobbies took.
TEST_F(OnlineWindows, ACopyOfTheGuestsFirstStepHoldsNoSeatAndItGetsNothingSentAgain) {
    Side& host = start("host", {});
    ASSERT_NE(host.window, 0u);
    ASSERT_TRUE(drive(host, &OnlineWindows::toMainMenu)) << screen(host).describe() << keep(host, "menu");
    const fs::path guestFolder = prepareFolder(root_ / "guest");
    doortest::DelayedRelay relay(kRelayAddress, kNetworkDelay);

    const std::string invitation = openLobby(host, "");
    ASSERT_FALSE(invitation.empty());
    relay.goTo(lobbyOf(invitation));
    relay.raceTheNextFirstStep();
    std::unique_ptr<vxtest::RunningProgram> guest;
    const Entry first = guestJoins(host, relay, invitation, guestFolder, guest);
    ASSERT_TRUE(first.in);
    const auto copy = std::find_if(first.carried.begin(), first.carried.end(), [](const auto& c) { return c.copy; });
    const auto own = std::find_if(first.carried.begin(), first.carried.end(), [](const auto& c) { return !c.copy; });
    ASSERT_NE(copy, first.carried.end()) << describe(first.carried);
    ASSERT_TRUE(copy->reachedHost && own->reachedHost) << describe(first.carried);
    EXPECT_LT(copy->firstByteAtHost, own->firstByteAtHost) << "the copy was not ahead\n" << describe(first.carried);
    std::printf("[ door ] a copy sent ahead: the guest was in on connection %zu of %zu, %.3f s after that "
                "connection's first byte reached the host\n%s",
                first.inOn, first.connections, first.seconds, describe(first.carried).c_str());
    RecordProperty("copy-ahead-guest-seconds", std::to_string(first.seconds));
    EXPECT_EQ(first.inOn, 2u) << "the guest's own first step, behind its copy, was let in\n" << describe(first.carried);
    const std::vector<uint8_t> recorded = relay.recordedFirstStep();
    ASSERT_FALSE(recorded.empty());

    // The first step sent again from the guest's address, as long as `going` holds (at least a
    // second): nothing comes back, and each connection the host took is ended at once.
    auto sentAgain = [&](const std::string& when, const std::function<bool()>& going) {
        doortest::DoorStranger again(StrangerWay::SendsRecorded, lobbyOf(invitation), kRelayAddress,
                                     StrangerOptions{2, 1, std::chrono::milliseconds(20), [&] { return recorded; }});
        const auto least = Clock::now() + std::chrono::seconds(1);
        while (Clock::now() < least || going()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        again.stop();
        std::vector<double> lifetimes = again.lifetimes();
        std::sort(lifetimes.begin(), lifetimes.end());
        const double longest = lifetimes.empty() ? 0 : lifetimes.back();
        const double middle = lifetimes.empty() ? 0 : lifetimes[lifetimes.size() / 2];
        std::printf("[ door ] the first step sent again %s: %llu connections taken (%llu not), %llu answered (%llu with "
                    "more than \"not allowed\"); ended after %.1f ms at most, %.1f ms in the middle\n",
                    when.c_str(), static_cast<unsigned long long>(again.connections()),
                    static_cast<unsigned long long>(again.notMade()), static_cast<unsigned long long>(again.answered()),
                    static_cast<unsigned long long>(again.answeredMore()), 1000 * longest, 1000 * middle);
        EXPECT_EQ(again.answered(), 0u) << when;
        // The host ends it as it reads it; the bound is the machine's, not the door's.
        EXPECT_LE(longest, 0.1) << when;
        EXPECT_EQ(lifetimes.size(), again.connections()) << when << ": a connection the host did not end";
    };
    sentAgain("during the game", [] { return false; });
    guest->kill();
    ASSERT_TRUE(waitFor(host, [](const Screen& s) { return s.line(60) == "ERROR"; }))
        << screen(host).describe() << keep(host, "guest-gone");
    sentAgain("after the guest left", [] { return false; });
    ASSERT_TRUE(backToMainMenu(host)) << screen(host).describe() << keep(host, "back");

    const std::string next = openLobby(host, invitation);
    ASSERT_FALSE(next.empty());
    relay.goTo(lobbyOf(next));
    Entry second;
    std::atomic<bool> joined{false};
    std::thread joining([&] {
        second = guestJoins(host, relay, next, guestFolder, guest);
        joined.store(true);
    });
    sentAgain("while a second guest joins the next lobby", [&] { return !joined.load(); });
    joining.join();
    ASSERT_TRUE(second.in);
    std::printf("[ door ] the second guest was in on connection %zu of %zu, %.3f s after its first byte reached the "
                "host\n", second.inOn, second.connections, second.seconds);
    RecordProperty("second-guest-seconds", std::to_string(second.seconds));
    EXPECT_EQ(second.inOn, 1u) << describe(second.carried);
    EXPECT_LE(second.seconds, 3.0) << describe(second.carried);
}

}  // namespace
