// Two copies of the real application on the synthetic game, on loopback, each in a folder of its
// own: one invites from its online game screen, the other is started with the lobby's id. They
// meet on the waiting screens, shake hands, start the game on the host and its picture on the
// viewer. The viewer's player steers the host's player 2, the host's own keys its player 1; every
// picture the viewer shows is the host's picture it was made from, through full and difference
// frames, and the host's music and effect commands reach it in order.
// The host's pause menu is mirrored on the viewer, cursor and choice; then the host leaves, or
// stops answering.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/synthetic_data_folder.h"
#include "tests/harness/synthetic_game.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Per step, generous: two sanitized programs on a software GL driver share a loaded machine.
constexpr double kStepSeconds = 120;

// A driver of the application (tests/app/duo_player.cpp), its commands on a pipe to its standard
// input and its report lines read from another. The lines are read as they come, on a thread of
// their own: a side whose output is left unread while the test waits on the other would block on
// its full pipe and stop answering its peer.
class Side {
public:
    Side(const fs::path& folder, const std::vector<std::string>& arguments, const vxtest::SyntheticGame& game)
        : folder_(folder) {
        fs::create_directories(folder / "home");
        game.writeTo(folder / "Data");
        // The menus are read back from the picture through this sheet.
        EXPECT_TRUE(syntheticdata::writeMenuFontSheet(folder / "Data"));

        std::vector<std::string> environment = syntheticdata::headlessEnvironment(folder / "home");
        // Lobby ids name the loopback address.
        environment.push_back("VX_LOBBY_ADDRESS=127.0.0.1");
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);

        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        const std::string errors = (folder / "stderr.txt").string();
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The application looks for Data/ below its working directory.
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        std::string program = VX_DUO_PLAYER;
        std::vector<std::string> args = arguments;
        std::vector<char*> argv{program.data()};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        commands_ = in[1];
        reports_ = out[0];
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
            pid_ = -1;
        }
        reader_ = std::thread([this] { readReports(); });
    }
    ~Side() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (commands_ >= 0) ::close(commands_);
        // The side's end of the pipe closed with it: the reader has met the end of its output.
        if (reader_.joinable()) reader_.join();
        if (reports_ >= 0) ::close(reports_);
    }
    Side(const Side&) = delete;
    Side& operator=(const Side&) = delete;

    bool started() const { return pid_ > 0; }
    void freeze() { ::kill(pid_, SIGSTOP); }
    void thaw() { ::kill(pid_, SIGCONT); }

    void send(const std::string& command) {
        const std::string line = command + "\n";
        if (::write(commands_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            ADD_FAILURE() << "cannot send " << command;
        }
    }

    // Waits until each text has been part of a report line after the mark, in any order; the
    // mark then moves past the last of them. The first line found for a text is returned through
    // `found` (when given). False when the time runs out or the side has ended first.
    bool sees(std::initializer_list<std::string> texts, std::string* found = nullptr) {
        const auto end = Clock::now() + std::chrono::duration<double>(kStepSeconds);
        while (true) {
            size_t last = mark_;
            bool all = true;
            bool first = true;
            for (const std::string& text : texts) {
                size_t i = mark_;
                while (i < lines_.size() && lines_[i].find(text) == std::string::npos) ++i;
                if (i == lines_.size()) {
                    all = false;
                    break;
                }
                if (first && found != nullptr) *found = lines_[i];
                first = false;
                last = std::max(last, i + 1);
            }
            if (all) {
                mark_ = last;
                return true;
            }
            if (Clock::now() > end || !readMore()) return false;
        }
    }

    // Waits until `done` holds for the report lines so far; false when the time runs out or the
    // side has ended first.
    bool reports(const std::function<bool(const std::vector<std::string>&)>& done) {
        const auto end = Clock::now() + std::chrono::duration<double>(kStepSeconds);
        while (!done(lines_)) {
            if (Clock::now() > end || !readMore()) return false;
        }
        return true;
    }
    const std::vector<std::string>& lines() const { return lines_; }

    // The exit status once the side has ended by itself; -1 when it had to be killed after the
    // time limit, or was ended by a signal.
    int finish() {
        if (pid_ <= 0) return -1;
        const auto end = Clock::now() + std::chrono::duration<double>(kStepSeconds);
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() > end) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                pid_ = -1;
                return -1;
            }
            readMore();
        }
        pid_ = -1;
        while (readMore()) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Everything the side reported and wrote to its standard error, for failure messages.
    std::string transcript() {
        readMore();
        std::string text = "--- " + folder_.filename().string() + " reported:\n";
        for (const std::string& line : lines_) text += line + "\n";
        // The synthetic game complains of its files all the while: the end is what tells.
        std::ifstream in(folder_ / "stderr.txt");
        std::vector<std::string> errors;
        for (std::string line; std::getline(in, line);) errors.push_back(line);
        const size_t shown = std::min<size_t>(errors.size(), 40);
        text += "--- and wrote to standard error, last " + std::to_string(shown) + " lines:\n";
        for (size_t i = errors.size() - shown; i < errors.size(); ++i) text += errors[i] + "\n";
        return text;
    }

private:
    // The reader's thread: every line of the side's output, until it ends.
    void readReports() {
        std::string partial;
        char chunk[4096];
        while (true) {
            const ssize_t n = ::read(reports_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            partial.append(chunk, static_cast<size_t>(n));
            std::lock_guard<std::mutex> guard(incomingLock_);
            for (size_t nl; (nl = partial.find('\n')) != std::string::npos;) {
                incoming_.push_back(partial.substr(0, nl));
                partial.erase(0, nl + 1);
            }
            arrived_.notify_all();
        }
        std::lock_guard<std::mutex> guard(incomingLock_);
        ended_ = true;
        arrived_.notify_all();
    }

    // Takes the lines that arrive within a short while; false once the side's output has ended
    // and every line of it has been taken.
    bool readMore() {
        std::unique_lock<std::mutex> guard(incomingLock_);
        arrived_.wait_for(guard, std::chrono::milliseconds(50), [this] { return !incoming_.empty() || ended_; });
        if (incoming_.empty()) return !ended_;
        for (std::string& line : incoming_) lines_.push_back(std::move(line));
        incoming_.clear();
        return true;
    }

    fs::path folder_;
    pid_t pid_ = -1;
    int commands_ = -1;
    int reports_ = -1;
    std::vector<std::string> lines_;  // the test's thread only
    size_t mark_ = 0;
    std::mutex incomingLock_;
    std::condition_variable arrived_;
    std::vector<std::string> incoming_;
    bool ended_ = false;
    std::thread reader_;
};

// The synthetic game whose intro, where the host's game stays, keeps changing its picture a
// little.
const vxtest::SyntheticGame& changingGame() {
    static const vxtest::SyntheticGame game = [] {
        vxtest::SyntheticGame g = vxtest::buildSyntheticGame();
        vxtest::showChangingIntroPictures(g);
        return g;
    }();
    return game;
}

class TwoProcesses : public ::testing::Test {
protected:
    // The game both sides run.
    virtual const vxtest::SyntheticGame& game() const { return changingGame(); }

    void SetUp() override {
        // A side that ended early must fail the test, not end it through a write to its pipe.
        ::signal(SIGPIPE, SIG_IGN);
        root_ = fs::temp_directory_path() / ("vx-duo-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        // Every test starts from the two sides met; a test whose meeting failed does not run.
        meet();
        if (!viewer_) FAIL() << "the two sides did not meet";
    }
    void TearDown() override {
        viewer_.reset();
        host_.reset();
        fs::remove_all(root_);
    }

    // The host invites from its online game screen and waits; the viewer is started with the
    // lobby's id, which skips its logos and menus; both wait, shake hands, and the game starts on
    // the host and its picture on the viewer.
    void meet() {
        host_ = std::make_unique<Side>(root_ / "host", std::vector<std::string>{}, game());
        ASSERT_TRUE(host_->started());
        viewer_ = invite("viewer");
    }

    // The host invites from its menus, a viewer of the given name is started with the lobby's
    // id, and the two meet; null (after a failure) when they did not.
    std::unique_ptr<Side> invite(const std::string& name) {
        host_->send("invite");
        std::string invitation;
        if (!host_->sees({"+connect_lobby ", "chain Menu>Menu>SteamGame>WaitForPlayer",
                          "screen 60:WAITING|90:FOR PLAYER 2|"},
                         &invitation)) {
            ADD_FAILURE() << host_->transcript();
            return nullptr;
        }
        const std::string id = invitation.substr(invitation.find("+connect_lobby ") + 15);

        auto viewer = std::make_unique<Side>(root_ / name, std::vector<std::string>{"+connect_lobby", id}, game());
        if (!viewer->started() ||
            !viewer->sees({"chain Menu>Menu>SteamGame>WaitForPlayer", "screen 60:WAITING|90:FOR PLAYER 2|"}) ||
            !viewer->sees({"connected 1 host 0 error 0", "chain ClientView"})) {
            ADD_FAILURE() << viewer->transcript();
            return nullptr;
        }
        if (!host_->sees({"connected 1 host 1 error 0", "chain Game"})) {
            ADD_FAILURE() << host_->transcript();
            return nullptr;
        }
        return viewer;
    }

    fs::path root_;
    std::unique_ptr<Side> host_;
    std::unique_ptr<Side> viewer_;
};

// The report lines of a side that start with `prefix`, without it, split at the blanks.
std::vector<std::vector<std::string>> fields(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::vector<std::string>> found;
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) != 0) continue;
        std::istringstream words(line.substr(prefix.size()));
        std::vector<std::string> row;
        for (std::string word; words >> word;) row.push_back(word);
        found.push_back(row);
    }
    return found;
}

// Enough pictures shown to see a drift through the frames: many more than the frames a
// difference takes to go wrong.
constexpr size_t kShownPictures = 200;

TEST_F(TwoProcesses, TheViewerShowsTheHostsPicturesHearsItsSoundAndSteersItsPlayerTwo) {
    Side& host = *host_;
    Side& viewer = *viewer_;

    // The viewer's player 1 keys are player 2's joystick in the host's game: its direction lines
    // as the game reads them (right, then right and down), and its fire line.
    viewer.send("hold right");
    ASSERT_TRUE(host.sees({"port0 0003 0"})) << host.transcript();
    viewer.send("hold down");
    ASSERT_TRUE(host.sees({"port0 0002 0"})) << host.transcript();
    viewer.send("hold fire");
    ASSERT_TRUE(host.sees({"port0 0002 1"})) << host.transcript();
    viewer.send("let right");
    viewer.send("let down");
    viewer.send("let fire");
    ASSERT_TRUE(host.sees({"port0 0000 0"})) << host.transcript();

    // The host's game stays in its intro, whose picture changes a little every few frames: the
    // changes go out as differences from the picture before.
    auto deltas = [](const std::vector<std::string>& lines) {
        std::vector<uint32_t> numbers;
        for (const std::vector<std::string>& row : fields(lines, "picture ")) {
            if (row.size() == 3 && row[1] == "delta") numbers.push_back(static_cast<uint32_t>(std::stoul(row[0])));
        }
        return numbers;
    };
    ASSERT_TRUE(host.reports([&](const std::vector<std::string>& lines) { return deltas(lines).size() >= 3; }))
        << host.transcript();
    const uint32_t thirdDelta = deltas(host.lines()).at(2);

    // Every picture the viewer shows is the host's picture it was made from, by the number of
    // frame and palette packets that made it: many pictures, and past the third difference.
    auto newestShown = [](const std::vector<std::string>& lines) {
        uint32_t newest = 0;
        for (const std::vector<std::string>& row : fields(lines, "shown ")) {
            newest = std::max<uint32_t>(newest, static_cast<uint32_t>(std::stoul(row.at(0))));
        }
        return newest;
    };
    auto shown = [](const std::vector<std::string>& lines) {
        size_t n = 0;
        for (const std::vector<std::string>& row : fields(lines, "shown ")) n += row.size() == 2 && row[0] != "0";
        return n;
    };
    ASSERT_TRUE(viewer.reports([&](const std::vector<std::string>& lines) {
        return shown(lines) >= kShownPictures && newestShown(lines) >= thirdDelta;
    })) << viewer.transcript();
    const uint32_t newest = newestShown(viewer.lines());
    ASSERT_TRUE(host.reports([&](const std::vector<std::string>& lines) {
        return fields(lines, "picture " + std::to_string(newest) + " ").size() == 1;
    })) << host.transcript();
    std::map<std::string, std::string> sent;
    std::set<std::string> kinds;
    for (const std::vector<std::string>& row : fields(host.lines(), "picture ")) {
        ASSERT_EQ(row.size(), 3u);
        sent[row[0]] = row[2];
        kinds.insert(row[1]);
    }
    size_t compared = 0;
    std::set<std::string> picturesShown;
    for (const std::vector<std::string>& row : fields(viewer.lines(), "shown ")) {
        if (row.at(0) == "0") continue;
        ASSERT_EQ(sent.count(row[0]), 1u) << "frame " << row[0] << " was never sent";
        ASSERT_EQ(row.at(1), sent[row[0]]) << "frame " << row[0] << " differs\n" << viewer.transcript() << host.transcript();
        ++compared;
        picturesShown.insert(row[1]);
    }
    EXPECT_GE(compared, kShownPictures);
    EXPECT_GE(picturesShown.size(), 3u) << "the viewer's picture changed with the host's";
    EXPECT_EQ(kinds.count("full"), 1u);
    EXPECT_TRUE(fields(host.lines(), "unsent ").empty()) << host.transcript();

    // The viewer got the host's music and effect commands, in the host's order.
    const std::vector<std::vector<std::string>> played = fields(host.lines(), "sound sent ");
    ASSERT_FALSE(played.empty()) << "the host's game made no sound" << host.transcript();
    ASSERT_TRUE(viewer.reports([&](const std::vector<std::string>& lines) {
        return fields(lines, "sound got ").size() >= played.size();
    })) << viewer.transcript();
    const std::vector<std::vector<std::string>> heard = fields(viewer.lines(), "sound got ");
    for (size_t i = 0; i < played.size(); ++i) EXPECT_EQ(heard.at(i), played[i]) << "command " << i;

    // The host's own keys are player 1's joystick in its game, the other port; its fire, last,
    // ends the intro.
    host.send("hold left");
    ASSERT_TRUE(host.sees({"port1 0300 0"})) << host.transcript();
    host.send("let left");
    host.send("hold fire");
    ASSERT_TRUE(host.sees({"port1 0000 1"})) << host.transcript();
    host.send("let fire");

    host.send("exit");
    EXPECT_EQ(host.finish(), 0) << host.transcript();
    viewer.send("exit");
    EXPECT_EQ(viewer.finish(), 0) << viewer.transcript();
}

TEST_F(TwoProcesses, TheViewerMirrorsTheHostsPauseAndGoesBackToItsMenuWhenTheHostLeaves) {
    Side& host = *host_;
    Side& viewer = *viewer_;

    // The host pauses: both show the pause menu, CONTINUE marked.
    host.send("pause");
    const std::string continueMarked = "screen 112:>CONTINUE<|138:QUIT|";
    const std::string quitMarked = "screen 112:CONTINUE|138:>QUIT<|";
    ASSERT_TRUE(host.sees({"chain Pause>Pause", continueMarked})) << host.transcript();
    ASSERT_TRUE(viewer.sees({"chain Pause>Pause", continueMarked})) << viewer.transcript();
    // Its cursor moves on both.
    host.send("key down");
    ASSERT_TRUE(host.sees({quitMarked})) << host.transcript();
    ASSERT_TRUE(viewer.sees({quitMarked})) << viewer.transcript();
    host.send("key up");
    ASSERT_TRUE(host.sees({continueMarked})) << host.transcript();
    ASSERT_TRUE(viewer.sees({continueMarked})) << viewer.transcript();
    // CONTINUE takes both back to the game.
    host.send("key fire");
    ASSERT_TRUE(host.sees({"chain Game"})) << host.transcript();
    ASSERT_TRUE(viewer.sees({"chain ClientView"})) << viewer.transcript();

    // The host's program ends, closing its session: to the viewer a closed session is the peer
    // gone, no failure; it goes back to its main menu with the session ended.
    host.send("exit");
    EXPECT_EQ(host.finish(), 0) << host.transcript();
    ASSERT_TRUE(viewer.sees({"connected 0 host 0 error 0", "chain Menu>Menu"})) << viewer.transcript();
    viewer.send("exit");
    EXPECT_EQ(viewer.finish(), 0) << viewer.transcript();
}

TEST_F(TwoProcesses, AViewerLeftInThePauseMenuChoosesForItselfAndFindsTheSessionGone) {
    Side& host = *host_;
    Side& viewer = *viewer_;
    host.send("pause");
    ASSERT_TRUE(viewer.sees({"chain Pause>Pause", "screen 112:>CONTINUE<|138:QUIT|"})) << viewer.transcript();

    // The host leaves while the viewer mirrors its pause menu: the viewer's own Fire chooses now,
    // and the choice finds the session gone and ends it.
    host.send("exit");
    EXPECT_EQ(host.finish(), 0) << host.transcript();
    ASSERT_TRUE(viewer.sees({"connected 0 host 0 error 0"})) << viewer.transcript();
    viewer.send("key fire");
    ASSERT_TRUE(viewer.sees({"chain Menu>Menu"})) << viewer.transcript();
    viewer.send("exit");
    EXPECT_EQ(viewer.finish(), 0) << viewer.transcript();
}

TEST_F(TwoProcesses, AHostThatStopsAnsweringGivesTheViewerTheErrorScreen) {
    Side& host = *host_;
    Side& viewer = *viewer_;

    // A frozen machine closes nothing: its silence ends the session with a time-out.
    host.freeze();
    // The error screen takes the code it shows.
    ASSERT_TRUE(viewer.sees({"chain Error>Error", "screen 60:ERROR|90:TIMEOUT|", "connected 0 host 0 error 0"}))
        << viewer.transcript();
    viewer.send("key fire");
    ASSERT_TRUE(viewer.sees({"chain Menu>Menu"})) << viewer.transcript();

    // Thawed, the host finds the viewer gone and still ends cleanly.
    host.thaw();
    ASSERT_TRUE(host.sees({"connected 0 host 1"})) << host.transcript();
    host.send("exit");
    EXPECT_EQ(host.finish(), 0) << host.transcript();
    viewer.send("exit");
    EXPECT_EQ(viewer.finish(), 0) << viewer.transcript();
}

// The hash a side reports for a picture all black (opaque), as duo_player makes it.
std::string blackPictureHash() {
    uint64_t h = 14695981039346656037ull;
    for (int pixel = 0; pixel < 320 * 200; ++pixel) {
        // 0xFF000000: red, green and blue 0, then opaque, lowest byte first.
        for (const int byte : {0x00, 0x00, 0x00, 0xFF}) h = (h ^ static_cast<uint64_t>(byte)) * 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// The host's game shows a picture that keeps its colours, so the second game starts with the
// palettes the first one ended with.
class SecondGuest : public TwoProcesses {
protected:
    const vxtest::SyntheticGame& game() const override {
        static const vxtest::SyntheticGame still = [] {
            vxtest::SyntheticGame g = vxtest::buildSyntheticGame();
            vxtest::showStillIntroPicture(g);
            return g;
        }();
        return still;
    }
};

// One host, two games in a row, a guest each: the first guest leaves, which takes the host back
// to its menu, and the host invites again. The second guest has seen nothing of the first game:
// the first picture it shows, and every one after it, is the host's picture it was made from.
TEST_F(SecondGuest, SeesTheHostsPictureFromItsFirstFrame) {
    Side& host = *host_;
    auto shown = [](const std::vector<std::string>& lines) {
        std::vector<std::vector<std::string>> rows;
        for (const std::vector<std::string>& row : fields(lines, "shown ")) {
            if (row.size() == 2 && row[0] != "0") rows.push_back(row);
        }
        return rows;
    };
    // The first game goes on until the host's picture has faded in and stays (many more shown
    // pictures than a fade step lasts; not the black before the fade): the first guest has been
    // sent the palettes the second game starts with.
    constexpr size_t kSettled = 60;
    const std::string black = blackPictureHash();
    ASSERT_TRUE(viewer_->reports([&](const std::vector<std::string>& lines) {
        const std::vector<std::vector<std::string>> rows = shown(lines);
        if (rows.size() < kSettled || rows.back()[1] == black) return false;
        return std::all_of(rows.end() - kSettled, rows.end(), [&](const std::vector<std::string>& row) {
            return row == rows.back();
        });
    })) << viewer_->transcript();
    viewer_->send("exit");
    EXPECT_EQ(viewer_->finish(), 0) << viewer_->transcript();
    ASSERT_TRUE(host.sees({"connected 0 host 1 error 0", "chain Menu>Menu"})) << host.transcript();

    // The host sends nothing between games: its count of picture packets goes on from here.
    uint32_t sentBefore = 0;
    for (const std::vector<std::string>& row : fields(host.lines(), "picture ")) {
        sentBefore = std::max<uint32_t>(sentBefore, static_cast<uint32_t>(std::stoul(row.at(0))));
    }
    ASSERT_GT(sentBefore, 0u) << host.transcript();
    std::unique_ptr<Side> second = invite("second");
    ASSERT_TRUE(second);

    constexpr size_t kCompared = 20;
    ASSERT_TRUE(second->reports([&](const std::vector<std::string>& lines) { return shown(lines).size() >= kCompared; }))
        << second->transcript();
    const std::vector<std::vector<std::string>> pictures = shown(second->lines());
    const uint32_t newest = sentBefore + static_cast<uint32_t>(std::stoul(pictures.back().at(0)));
    ASSERT_TRUE(host.reports([&](const std::vector<std::string>& lines) {
        return fields(lines, "picture " + std::to_string(newest) + " ").size() == 1;
    })) << host.transcript();
    std::map<uint32_t, std::string> sent;
    for (const std::vector<std::string>& row : fields(host.lines(), "picture ")) {
        ASSERT_EQ(row.size(), 3u);
        sent[static_cast<uint32_t>(std::stoul(row[0]))] = row[2];
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        const uint32_t number = sentBefore + static_cast<uint32_t>(std::stoul(pictures[i][0]));
        ASSERT_EQ(sent.count(number), 1u) << "picture " << i << ": host frame " << number << " was never sent\n"
                                          << second->transcript() << host.transcript();
        ASSERT_EQ(pictures[i][1], sent[number]) << "picture " << i << " differs from the host's frame " << number
                                                << "\n" << second->transcript() << host.transcript();
    }

    host.send("exit");
    EXPECT_EQ(host.finish(), 0) << host.transcript();
    second->send("exit");
    EXPECT_EQ(second->finish(), 0) << second->transcript();
}

}  // namespace
