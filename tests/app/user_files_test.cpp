// The person's own files as the real program meets them: a file of theirs beside a linked file's
// target is never taken for a temporary of the program's, a cloud file that cannot be replaced is
// named in the start-up box (which leaves the window answering, and the program free to end, and
// which a window manager keeps above the window),
// another running copy that holds the statistics' lock stalls nothing, the game's statistics wait
// for that lock a while at the end, and a run without its profile, or on a full disk, keeps its
// saved game for the rest of the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/app/menu_screen.h"
#include "tests/app/message_box.h"
#include "tests/app/synthetic_data_folder.h"
#include "tests/harness/synthetic_game.h"
#include "tests/harness/whole_file.h"
#include "tests/harness/x_session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;
using vxtest::readWhole;
using vxtest::writeWhole;

using syntheticdata::kTitle;
// Generous: a sanitized program on a software GL driver, on a machine running every test.
constexpr auto kStep = seconds(120);

using vxtest::timesSaid;

// The IEEE CRC-32 the saved game's statistic holds, by the compression library's own.
uint32_t crc32(const std::string& bytes) {
    return static_cast<uint32_t>(::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

class UserFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("vx-user-files-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        vxtest::buildSyntheticGame().writeTo(root_ / "Data");
        ASSERT_TRUE(syntheticdata::writeMenuFontSheet(root_ / "Data"));
        userFolder_ = root_ / "home" / kTitle;
        cloud_ = userFolder_ / "profile" / "cloud";
        fs::create_directories(cloud_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(userFolder_ / "profile" / "profile.txt", fs::perms::owner_read | fs::perms::owner_write, ec);
        fs::remove_all(root_, ec);
    }

    // The settings with the enhancement pass off, so the menus can be read back from the window.
    void writePlainOptions() {
        const std::vector<char> options = vxtest::plainOptions();
        writeWhole(cloud_ / "options.bin", std::string(options.begin(), options.end()));
    }

    fs::path root_, userFolder_, cloud_;
};

void makeOld(const fs::path& p) { fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1)); }

// The options kept in a synchronised folder of the person's own, through a link. Beside the
// file there lie the person's hidden backup, whose name has the shape the program's temporaries
// once had, and a temporary a crashed write of this program left: the start removes only that.
TEST_F(UserFiles, TheStartRemovesItsOwnStaleTemporaryBesideALinkedFileAndLeavesThePersonsBackup) {
    const fs::path synced = root_ / "Sync" / "vexmoor";
    fs::create_directories(synced);
    const std::vector<char> options = vxtest::plainOptions();
    writeWhole(synced / "options.txt", std::string(options.begin(), options.end()));
    fs::create_symlink(synced / "options.txt", cloud_ / "options.bin");
    const fs::path backup = synced / ".options.txt.backup";
    const fs::path oldForm = synced / ".options.txt.Zx9Cv8";
    const fs::path stale = synced / ".options.txt.vx-write.Qw3Er4";
    const fs::path otherFiles = synced / ".notes.txt.vx-write.Qw3Er4";  // not the linked file's
    for (const fs::path& p : {backup, oldForm, stale, otherFiles}) {
        writeWhole(p, "the person's");
        makeOld(p);
    }

    std::vector<std::string> environment = syntheticdata::headlessEnvironment(root_ / "home");
    environment.push_back("VX_QUIT_AFTER_FRAMES=5");
    vxtest::RunningProgram program(VX_PROGRAM_PATH, {}, environment, root_);
    ASSERT_TRUE(program.started());
    ASSERT_EQ(program.wait(kStep), 0) << program.errors();
    EXPECT_FALSE(fs::exists(stale)) << "the program's own stale temporary stayed";
    EXPECT_EQ(readWhole(backup), "the person's");
    EXPECT_EQ(readWhole(oldForm), "the person's");
    EXPECT_EQ(readWhole(otherFiles), "the person's");
    EXPECT_TRUE(fs::is_symlink(cloud_ / "options.bin"));
    EXPECT_EQ(readWhole(synced / "options.txt"), std::string(options.begin(), options.end()));
}

// Another window of the program's title than `game`: the message box. 0 when none came.
unsigned long waitForBox(vxtest::XSession& x, vxtest::RunningProgram& program, unsigned long game) {
    return vxtest::waitForMessageBox(x, program, kTitle, game, kStep);
}

// The options' file is a folder: the start names it in its box as what it is, with what is not
// kept, and the game goes on once the box is closed; the folder stays as it is.
TEST_F(UserFiles, ACloudFileThatIsAFolderIsNamedInTheStartUpBox) {
    vxtest::XSession x;
    if (!x.ok()) GTEST_SKIP() << "no X server: " << x.why();
    fs::create_directories(cloud_ / "options.bin" / "the person's");
    std::vector<std::string> environment = x.environment(root_ / "home");
    environment.push_back("VX_QUIT_AFTER_FRAMES=20");
    vxtest::RunningProgram program(VX_PROGRAM_PATH, {}, environment, root_);
    ASSERT_TRUE(program.started());
    const unsigned long game = x.waitForWindow(kTitle, kStep);
    ASSERT_NE(game, 0u) << program.errors();
    const unsigned long box = waitForBox(x, program, game);
    ASSERT_NE(box, 0u) << "no message box came up\n" << program.errors();
    const vxtest::XSession::Rect area = x.geometry(box);
    EXPECT_GE(area.x, 0) << "the box is wider than the screen: its lines are not broken";

    const std::string told =
        "There is a folder where a file of yours belongs, so what you save there is kept in memory for this run "
        "only: " +
        (cloud_ / "options.bin").string() +
        ": it is a folder. Kept until the program ends: the window scale and the settings. It is left as it is.";
    // The box holds the start until it is closed; the text is on standard error too.
    for (const auto end = Clock::now() + kStep; Clock::now() < end && timesSaid(program.errors(), told) == 0;) {
        std::this_thread::sleep_for(milliseconds(200));
    }
    EXPECT_EQ(timesSaid(program.errors(), told), 1u) << program.errors();
    EXPECT_TRUE(program.running());
    // Closed with Return; sent again while the box is still there.
    EXPECT_TRUE(vxtest::closeMessageBox(x, program, kTitle, box, kStep)) << "the box stayed up\n" << program.errors();
    EXPECT_EQ(program.wait(kStep), 0) << program.errors();
    EXPECT_EQ(timesSaid(program.errors(), told), 1u) << "said once\n" << program.errors();
    EXPECT_TRUE(fs::is_directory(cloud_ / "options.bin" / "the person's")) << "the folder was touched";
}

// Whether the game window, where the box does not lie over it, shows the colour of a window that
// covered it and went.
bool showsCover(vxtest::XSession& x, unsigned long game, unsigned long box, uint32_t colour) {
    const vxtest::XSession::Rect g = x.geometry(game);
    const vxtest::XSession::Rect b = x.geometry(box);
    const vxtest::XSession::Picture picture = x.capture(game);
    if (picture.width <= 0 || picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) return true;
    constexpr int kFrame = 40;  // the box's border and title bar, beyond its client area
    for (int y = 0; y < picture.height; ++y) {
        for (int x0 = 0; x0 < picture.width; ++x0) {
            const int sx = g.x + x0;
            const int sy = g.y + y;
            const bool underBox = sx >= b.x - kFrame && sx < b.x + b.width + kFrame && sy >= b.y - kFrame &&
                                  sy < b.y + b.height + kFrame;
            if (!underBox && picture.at(x0, y) == colour) return true;
        }
    }
    return false;
}

// Whether a point of the screen lies under `area` or the frame a window manager puts around it.
bool under(int x, int y, const vxtest::XSession::Rect& area) {
    constexpr int kFrame = 40;
    return x >= area.x - kFrame && x < area.x + area.width + kFrame && y >= area.y - kFrame &&
           y < area.y + area.height + kFrame;
}

// The box over a window manager is the game window's: it says so (WM_TRANSIENT_FOR), carries the
// program's class and one of its processes, and stays above the game window when a click there
// brings that window up over another program's.
void expectTiedToTheGameWindow(vxtest::XSession& x, vxtest::RunningProgram& program, unsigned long game,
                               unsigned long box) {
    // Named just after it shows.
    for (const auto end = Clock::now() + kStep; Clock::now() < end && x.windowProcess(box) == 0;) {
        std::this_thread::sleep_for(milliseconds(50));
    }
    EXPECT_EQ(x.transientFor(box), game) << "the box is not marked as the game window's";
    EXPECT_NE(x.windowClass(game), "");
    EXPECT_EQ(x.windowClass(box), x.windowClass(game)) << "the box does not carry the program's class";
    std::vector<pid_t> processes = vxtest::descendantsOf(program.pid());
    processes.push_back(program.pid());
    const long process = x.windowProcess(box);
    EXPECT_NE(std::find(processes.begin(), processes.end(), static_cast<pid_t>(process)), processes.end())
        << "the box names process " << process << ", none of the program's";

    // The box below the game window, which it covers when it lies over it, and another program's
    // window beside it, active and on top: a corner of the game window is free to click.
    const vxtest::XSession::Rect g = x.geometry(game);
    x.move(box, g.x, g.y + g.height + 60);
    vxtest::XSession::Rect b = x.geometry(box);
    for (const auto end = Clock::now() + seconds(10); Clock::now() < end && b.y < g.y + g.height;) {
        std::this_thread::sleep_for(milliseconds(50));
        b = x.geometry(box);
    }
    const unsigned long stranger = x.openWindow("another program", {g.x + g.width + 60, g.y, 80, 80});
    ASSERT_NE(stranger, 0u);
    for (const auto end = Clock::now() + kStep; Clock::now() < end && !x.stackedAbove(stranger, game);) {
        std::this_thread::sleep_for(milliseconds(50));
    }
    ASSERT_TRUE(x.stackedAbove(stranger, game)) << "the other window did not come up";
    const vxtest::XSession::Rect placed = x.geometry(stranger);
    // A corner of the game window that neither the box nor the other window covers.
    const int inset = 12;
    const std::pair<int, int> corners[] = {{inset, g.height - inset}, {g.width - inset, g.height - inset},
                                           {inset, inset}, {g.width - inset, inset}};
    const auto free = std::find_if(std::begin(corners), std::end(corners), [&](const std::pair<int, int>& c) {
        return !under(g.x + c.first, g.y + c.second, b) && !under(g.x + c.first, g.y + c.second, placed);
    });
    ASSERT_NE(free, std::end(corners)) << "no corner of the game window is free to click";
    // The click has acted once the game window stands over the other one; clicked again should a
    // loaded machine's window manager have missed it.
    EXPECT_TRUE(vxtest::sendUntil([&] { x.click(game, free->first, free->second); },
                                  [&] { return x.stackedAbove(game, stranger); }, kStep))
        << "a click on the game window did not bring it up";
    EXPECT_TRUE(x.stackedAbove(box, game)) << "a click on the game window put it over its box";
    x.closeWindow(stranger);
}

// A person's request to end the program.
struct EndRequest {
    const char* name;
    int signal;  // to the program alone, as the window manager's end sends it; 0: the close box
};
constexpr EndRequest kEndRequests[] = {
        {"the close box", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

// While the program's box is up over `game`: the box is the game window's, the game window draws
// itself again where it was uncovered, and answers the window manager's ping; the request ends the
// program, exit 0, and with it every process of the box (the video layer shows the box from a copy
// of the box's own process), and the box goes from the screen.
void expectAnswersAndEndsOnRequest(vxtest::XSession& x, vxtest::RunningProgram& program, unsigned long game,
                                   unsigned long box, const EndRequest& request) {
    ASSERT_EQ(vxtest::childrenOf(program.pid()).size(), 1u) << "the box is shown by a process of its own";
    // The window is up, so the copy that holds it is there too.
    const std::vector<pid_t> boxes = vxtest::descendantsOf(program.pid());
    expectTiedToTheGameWindow(x, program, game, box);
    constexpr uint32_t kCover = 0xFF00FF;
    bool redrawn = false;
    // Covered again when the loaded machine let the program miss an uncovering.
    for (int i = 0; i < 5 && !redrawn; ++i) {
        x.coverAndUncover(x.geometry(game), kCover);
        for (const auto end = Clock::now() + seconds(3); Clock::now() < end && !redrawn;) {
            std::this_thread::sleep_for(milliseconds(50));
            redrawn = !showsCover(x, game, box, kCover);
        }
    }
    EXPECT_TRUE(redrawn) << "the game window was not drawn again where it was uncovered";
    // A ping the loaded machine kept from the window a while is sent again.
    bool answered = false;
    for (int i = 0; i < 5 && !answered; ++i) answered = x.answersPing(game, seconds(3));
    EXPECT_TRUE(answered) << "the game window did not answer the window manager while the box was up";
    ASSERT_TRUE(program.running());

    if (request.signal != 0) {
        ::kill(program.pid(), request.signal);
    } else {
        x.askToClose(game);
    }
    // A box that held the end up would hold it until someone closed it. The program is watched
    // unreaped: the test's reaping kills what it left in its group, which would hide a box left
    // behind.
    for (const auto end = Clock::now() + kStep; Clock::now() < end && !vxtest::processEnded(program.pid());) {
        std::this_thread::sleep_for(milliseconds(50));
    }
    ASSERT_TRUE(vxtest::processEnded(program.pid())) << "the program did not end with the box up\n" << program.errors();
    // The program ends the box's processes before it ends; what is left is the server's taking
    // down of the gone process's window, and a loaded machine's reaping.
    const auto left = [&] {
        std::string what;
        for (const pid_t p : boxes) {
            if (!vxtest::processEnded(p)) what += " process " + std::to_string(p);
        }
        const std::vector<unsigned long> now = x.windowsTitled(kTitle);
        if (std::find(now.begin(), now.end(), box) != now.end()) what += " the box's window";
        if (now.size() > (std::find(now.begin(), now.end(), box) != now.end() ? 1u : 0u)) what += " another window";
        return what;
    };
    for (const auto end = Clock::now() + seconds(10); Clock::now() < end && !left().empty();) {
        std::this_thread::sleep_for(milliseconds(50));
    }
    EXPECT_EQ(left(), "") << "the box outlived the program";
    EXPECT_EQ(program.wait(kStep), 0) << program.errors();
}

// The start-up box over a window manager: the game window answers meanwhile, and each way to ask
// the program to end ends the box and the program; the folder the box named stays as it is.
TEST_F(UserFiles, WhileTheStartUpBoxIsShownTheWindowAnswersAndARequestToEndEndsTheProgram) {
    vxtest::XSession x(true);
    if (!x.ok()) GTEST_SKIP() << "no X server: " << x.why();
    fs::create_directories(cloud_ / "options.bin" / "the person's");
    for (const EndRequest& request : kEndRequests) {
        SCOPED_TRACE(request.name);
        vxtest::RunningProgram program(VX_PROGRAM_PATH, {}, x.environment(root_ / "home"), root_);
        ASSERT_TRUE(program.started());
        const unsigned long game = x.waitForWindow(kTitle, kStep);
        ASSERT_NE(game, 0u) << program.errors();
        const unsigned long box = waitForBox(x, program, game);
        ASSERT_NE(box, 0u) << "no message box came up\n" << program.errors();
        expectAnswersAndEndsOnRequest(x, program, game, box, request);
        EXPECT_TRUE(fs::is_directory(cloud_ / "options.bin" / "the person's")) << "the folder was touched";
    }
}

// The real program in X on the user folder of the test, driven through the menus.
class PlayedRun {
public:
    // With a `fileSizeLimit`, no file of the program's may grow past that many bytes: a disk with
    // that little room left, as near as a test may come without mounting one. A shell sets the
    // limit and starts the program with SIGXFSZ ignored, so that a write past it fails (EFBIG) as
    // on a full disk rather than ending the program.
    PlayedRun(vxtest::XSession& x, const fs::path& root, size_t fileSizeLimit = 0)
        : x_(x),
          root_(root),
          program_(fileSizeLimit == 0 ? fs::path(VX_PROGRAM_PATH) : fs::path("/bin/sh"),
                   fileSizeLimit == 0 ? std::vector<std::string>{}
                                      : std::vector<std::string>{"-c",
                                                                 "trap '' XFSZ; ulimit -f " +
                                                                     std::to_string(fileSizeLimit / 512) +
                                                                     " && exec \"$0\"",
                                                                 VX_PROGRAM_PATH},
                   x.environment(root / "home"), root) {}
    ~PlayedRun() {
        if (program_.running()) program_.stop();
    }

    bool start() {
        if (!program_.started()) return false;
        window_ = x_.waitForWindow(kTitle, kStep);
        if (window_ != 0) menus_.emplace(x_, window_);
        return window_ != 0;
    }
    vxtest::MenuDriver& menus() { return *menus_; }
    unsigned long window() const { return window_; }
    // Closes the message box over the window with Return, sent again while it is still there;
    // false when none came up.
    bool closeBox() {
        const unsigned long box = vxtest::waitForMessageBox(x_, program_, kTitle, window_, kStep);
        return box != 0 && vxtest::closeMessageBox(x_, program_, kTitle, box, kStep);
    }
    vxtest::RunningProgram& program() { return program_; }

    std::string failure(const std::string& what) {
        const fs::path picture = fs::temp_directory_path() / ("vx-user-files-failure-" + std::to_string(::getpid()) + ".ppm");
        std::string shown = "(no window)";
        if (menus_) {
            vxtest::XSession::savePpm(x_.capture(window_), picture);
            shown = menus_->screen().describe() + " (picture kept in " + picture.string() + ")";
        }
        return what + "; the window shows " + shown + "\n" + program_.errors();
    }

    // From wherever the front end is to the main menu, then PLAY and ONE PLAYER & CPU, and the
    // start screen's `item`.
    bool startGame(const std::string& item, const std::string& key, std::chrono::milliseconds markLimit = kStep) {
        vxtest::MenuDriver& m = menus();
        return m.drive([](const vxtest::MenuScreen& s) { return s.shows("LEADERBOARDS") ? "" : "space"; }, kStep) &&
               m.markItem("PLAY", "Up", kStep) && m.choose("PLAY", kStep) &&
               m.markItem("ONE PLAYER & CPU", "Up", kStep) && m.choose("ONE PLAYER & CPU", kStep) &&
               m.markItem(item, key, markLimit) && m.choose(item, kStep);
    }

    // From the main menu to a new game whose level start cannot be saved: a folder of the
    // person's stands where it would go. False when no save was tried.
    bool newGameWhoseSaveFails(const fs::path& saved) {
        if (!menus().drive([](const vxtest::MenuScreen& s) { return s.shows("LEADERBOARDS") ? "" : "space"; }, kStep)) {
            return false;
        }
        fs::create_directories(saved / "the person's");
        const std::string failed = "cannot write " + saved.string() + ": Is a directory";
        return startGame("START NEW GAME", "Up") &&
               fireUntil([&] { return program_.errors().find(failed) != std::string::npos; });
    }

    // Fire through the game's own screens (the hire of the characters) until `reached`, fire sent
    // again while it has not.
    bool fireUntil(const std::function<bool()>& reached) {
        for (const auto end = Clock::now() + kStep; Clock::now() < end && program_.running();) {
            if (reached()) return true;
            menus().hold("space", milliseconds(200));
            for (const auto seen = Clock::now() + seconds(3); Clock::now() < seen && !reached();) {
                std::this_thread::sleep_for(milliseconds(100));
            }
        }
        return reached();
    }

    // The game's pause key until the pause menu shows. A level begins with a sign that fire
    // ends, and the game takes no pause while it shows: fire goes between the tries.
    bool pause() {
        const auto paused = [](const vxtest::MenuScreen& s) { return s.shows("QUIT"); };
        for (const auto end = Clock::now() + kStep; Clock::now() < end && program_.running();) {
            menus().hold("p");
            if (menus().waitFor(paused, seconds(5))) return true;
            menus().hold("space", milliseconds(200));
            if (menus().waitFor(paused, seconds(1))) return true;
        }
        return false;
    }

    // Pause and QUIT.
    bool quit() {
        vxtest::MenuDriver& m = menus();
        return pause() && m.markItem("QUIT", "Down", kStep) && m.choose("QUIT", kStep);
    }
    // Pause, QUIT, and the main menu again.
    bool quitToMenus() {
        return quit() && menus().waitFor([](const vxtest::MenuScreen& s) { return s.shows("LEADERBOARDS"); }, kStep);
    }

private:
    vxtest::XSession& x_;
    fs::path root_;
    vxtest::RunningProgram program_;
    unsigned long window_ = 0;
    std::optional<vxtest::MenuDriver> menus_;
};

// The statistics' lock held as another running copy of the program holds it: by a process of its
// own, until told to let go.
class LockHolder {
public:
    explicit LockHolder(const fs::path& lock) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(letGo_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(letGo_[1]);
            const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            const char held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
            if (::write(ready[1], &held, 1) != 1) ::_exit(1);
            char c = 0;
            while (::read(letGo_[0], &c, 1) < 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(letGo_[0]);
        char held = 0;
        held_ = pid_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 1;
        ::close(ready[0]);
    }
    ~LockHolder() { release(); }
    bool held() const { return held_; }
    void release() {
        if (pid_ <= 0) return;
        ::close(letGo_[1]);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int letGo_[2] = {-1, -1};
    bool held_ = false;
};

// Whether the process `pid` has `path` open now.
bool holdsOpen(pid_t pid, const fs::path& path) {
    std::error_code ec;
    for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code unreadable;
        if (fs::read_symlink(it->path(), unreadable) == path) return true;
    }
    return false;
}

// A level start is saved while another running copy holds the statistics' lock: the window goes
// on answering (the game pauses, quits to the menus), the holder is named once, and once it lets
// go the saved game's checksum is stored in the statistics.
TEST_F(UserFiles, AnotherCopyHoldingTheStatisticsLockStallsNothingAndTheStatisticsAreStoredOnceItLetsGo) {
    vxtest::XSession x;
    ASSERT_TRUE(x.ok()) << x.why();
    writePlainOptions();
    const fs::path lock = userFolder_ / "profile" / "stats.lock";
    LockHolder holder(lock);
    ASSERT_TRUE(holder.held());

    PlayedRun run(x, root_);
    ASSERT_TRUE(run.start()) << run.failure("no window");
    ASSERT_TRUE(run.startGame("START NEW GAME", "Up")) << run.failure("no new game");
    const fs::path saved = cloud_ / "levelstart.bin";
    ASSERT_TRUE(run.fireUntil([&] { return fs::exists(saved); })) << run.failure("no level start was saved");
    const std::string named = "statistics not saved: another running copy holds " + lock.string() + "; trying again";
    for (const auto end = Clock::now() + kStep; Clock::now() < end && timesSaid(run.program().errors(), named) == 0;) {
        std::this_thread::sleep_for(milliseconds(200));
    }
    ASSERT_EQ(timesSaid(run.program().errors(), named), 1u) << run.program().errors();
    // The ticks try again after pauses that double from a second, each without waiting for the
    // lock: its file is open only for the instant of a try, never seen open on looks half a second
    // apart. A wait there would hold the window's drawing and its answers for as long.
    std::optional<Clock::time_point> openSince;
    for (const auto end = Clock::now() + seconds(8); Clock::now() < end;) {
        if (!holdsOpen(run.program().pid(), lock)) {
            openSince.reset();
        } else if (!openSince) {
            openSince = Clock::now();
        } else {
            ASSERT_LT(Clock::now() - *openSince, milliseconds(500))
                << "the tick waited for the statistics' lock while another copy held it";
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
    // The window answers while the lock is held, and the stores tried meanwhile say nothing more.
    ASSERT_TRUE(run.quitToMenus()) << run.failure("the window did not answer while the lock was held");
    EXPECT_EQ(timesSaid(run.program().errors(), named), 1u) << "said once\n" << run.program().errors();
    EXPECT_FALSE(fs::exists(userFolder_ / "profile" / "stats.txt")) << "stored under another copy's lock";

    holder.release();
    const std::string expected = "stat CRC_LOCAL " + std::to_string(static_cast<int32_t>(crc32(readWhole(saved))));
    std::string stats;
    // The line that says so comes after the file is written.
    for (const auto end = Clock::now() + kStep; Clock::now() < end && run.program().running();) {
        stats = readWhole(userFolder_ / "profile" / "stats.txt");
        if (stats.find(expected) != std::string::npos &&
            timesSaid(run.program().errors(), "statistics saved again to") > 0) {
            break;
        }
        std::this_thread::sleep_for(milliseconds(200));
    }
    EXPECT_NE(stats.find(expected), std::string::npos) << stats << "\n" << run.program().errors();
    EXPECT_EQ(timesSaid(run.program().errors(), "statistics saved again to"), 1u) << run.program().errors();
    ::kill(run.program().pid(), SIGTERM);
    EXPECT_EQ(run.program().wait(seconds(60)), 0) << run.program().errors();
}

// A game quit while another running copy holds the statistics' lock, before the ticks' next try:
// the end waits for the lock a while, since no later try comes. Let go within that wait, the
// game's statistics are in the file; held past it, standard error names what was not stored.
TEST_F(UserFiles, AtTheEndTheStatisticsWaitForAnotherCopysLockAWhileThenSayWhatIsNotStored) {
    vxtest::XSession x;
    ASSERT_TRUE(x.ok()) << x.why();
    writePlainOptions();
    const fs::path lock = userFolder_ / "profile" / "stats.lock";
    const fs::path stats = userFolder_ / "profile" / "stats.txt";
    const fs::path saved = cloud_ / "levelstart.bin";
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "let go within the wait" : "held past it");
        fs::remove(stats);
        fs::remove(saved);
        LockHolder holder(lock);
        ASSERT_TRUE(holder.held());
        PlayedRun run(x, root_);
        vxtest::RunningProgram& program = run.program();
        ASSERT_TRUE(run.start()) << run.failure("no window");
        ASSERT_TRUE(run.startGame("START NEW GAME", "Up")) << run.failure("no new game");
        ASSERT_TRUE(run.fireUntil([&] { return fs::exists(saved); })) << run.failure("no level start was saved");
        // The tick's store of the saved game's checksum found the lock held and was put off.
        const std::string putOff = "statistics not saved: another running copy holds " + lock.string() + "; trying again";
        for (const auto end = Clock::now() + kStep; Clock::now() < end && timesSaid(program.errors(), putOff) == 0;) {
            std::this_thread::sleep_for(milliseconds(200));
        }
        ASSERT_EQ(timesSaid(program.errors(), putOff), 1u) << program.errors();
        const std::string checksum = "CRC_LOCAL " + std::to_string(static_cast<int32_t>(crc32(readWhole(saved))));

        ::kill(program.pid(), SIGTERM);
        if (letGo) {
            // Let go once the end waits for it: the lock file seen open on two looks apart (a
            // tick's try holds it for an instant).
            int seen = 0;
            for (const auto end = Clock::now() + kStep; seen < 2 && Clock::now() < end && program.running();) {
                seen = holdsOpen(program.pid(), lock) ? seen + 1 : 0;
                std::this_thread::sleep_for(milliseconds(50));
            }
            ASSERT_EQ(seen, 2) << "the end did not wait for the lock\n" << program.errors();
            holder.release();
        }
        ASSERT_EQ(program.wait(seconds(60)), 0) << program.errors();
        const std::string notStored = "statistics not saved at exit: another running copy holds " + lock.string();
        const size_t said = program.errors().find(notStored);
        if (letGo) {
            EXPECT_NE(readWhole(stats).find("stat " + checksum + "\n"), std::string::npos)
                << readWhole(stats) << "\n" << program.errors();
            EXPECT_EQ(said, std::string::npos) << program.errors();
        } else {
            EXPECT_FALSE(fs::exists(stats)) << "stored under another copy's lock";
            ASSERT_NE(said, std::string::npos) << program.errors();
            const std::string line = program.errors().substr(said, program.errors().find('\n', said) - said);
            EXPECT_NE(line.find("; not stored: "), std::string::npos) << line;
            EXPECT_NE(line.find(checksum), std::string::npos) << line;
        }
    }
}

// The saved game's file becomes a folder while the program runs: the level start's save fails,
// and the person is told so once, in a box at the return to the menus; the folder stays.
TEST_F(UserFiles, ASaveThatFailsInTheRunIsSaidOnceAtTheReturnToTheMenus) {
    vxtest::XSession x;
    ASSERT_TRUE(x.ok()) << x.why();
    writePlainOptions();
    PlayedRun run(x, root_);
    ASSERT_TRUE(run.start()) << run.failure("no window");
    vxtest::RunningProgram& program = run.program();
    const fs::path saved = cloud_ / "levelstart.bin";
    ASSERT_TRUE(run.newGameWhoseSaveFails(saved)) << run.failure("no level start was saved");
    const std::string told = "A save could not be written to its file, so it is kept in memory for this run only: " +
                             saved.string() +
                             ": Is a directory. Kept until the program ends: the saved game of one player with the "
                             "computer. The file is left as it was. What is kept is gone when the program ends.";
    EXPECT_EQ(timesSaid(program.errors(), told), 0u) << "said before the return to the menus";
    ASSERT_TRUE(run.quit()) << run.failure("no quit");
    ASSERT_TRUE(run.closeBox()) << run.failure("no box at the return to the menus");
    EXPECT_EQ(timesSaid(program.errors(), told), 1u) << program.errors();
    ASSERT_TRUE(run.menus().waitFor([](const vxtest::MenuScreen& s) { return s.shows("LEADERBOARDS"); }, kStep))
        << run.failure("no menus after the box");
    EXPECT_EQ(timesSaid(program.errors(), told), 1u) << "said once\n" << program.errors();
    EXPECT_TRUE(fs::is_directory(saved / "the person's")) << "the folder was touched";
    ::kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.wait(seconds(60)), 0) << program.errors();
}

// The box that says a save failed, shown mid-run over a window manager: the game window answers
// it meanwhile, and each way to ask the program to end ends the box and the program.
TEST_F(UserFiles, WhileTheFailedSaveBoxIsShownTheWindowAnswersAndARequestToEndEndsTheProgram) {
    vxtest::XSession x(true);
    ASSERT_TRUE(x.ok()) << x.why();
    writePlainOptions();
    const fs::path saved = cloud_ / "levelstart.bin";
    for (const EndRequest& request : kEndRequests) {
        SCOPED_TRACE(request.name);
        fs::remove_all(saved);
        PlayedRun run(x, root_);
        ASSERT_TRUE(run.start()) << run.failure("no window");
        vxtest::RunningProgram& program = run.program();
        ASSERT_TRUE(run.newGameWhoseSaveFails(saved)) << run.failure("no level start was saved");
        ASSERT_TRUE(run.quit()) << run.failure("no quit");
        const unsigned long box = vxtest::waitForMessageBox(x, program, kTitle, run.window(), kStep);
        ASSERT_NE(box, 0u) << run.failure("no box at the return to the menus");
        expectAnswersAndEndsOnRequest(x, program, run.window(), box, request);
        EXPECT_TRUE(fs::is_directory(saved / "the person's")) << "the folder was touched";
    }
}

// A disk with no room for a saved game: the level start of the run cannot be written, the box at
// the return to the menus says it is kept for this run, and CONTINUE OLD GAME continues it. Files
// may grow to 16 KiB: the settings and the statistics fit, a snapshot (some 100 KiB) does not.
TEST_F(UserFiles, OnAFullDiskTheLevelStartOfTheRunIsKeptAndCanBeContinuedAndTheBoxSaysSo) {
    vxtest::XSession x;
    ASSERT_TRUE(x.ok()) << x.why();
    writePlainOptions();
    PlayedRun run(x, root_, 16 * 1024);
    ASSERT_TRUE(run.start()) << run.failure("no window");
    vxtest::RunningProgram& program = run.program();
    ASSERT_TRUE(run.startGame("START NEW GAME", "Up")) << run.failure("no new game");
    const fs::path saved = cloud_ / "levelstart.bin";
    const std::string failed = "cannot write " + saved.string() + ": File too large";
    ASSERT_TRUE(run.fireUntil([&] { return program.errors().find(failed) != std::string::npos; }))
        << run.failure("no level start was saved");
    ASSERT_TRUE(run.quit()) << run.failure("no quit");
    ASSERT_TRUE(run.closeBox()) << run.failure("no box at the return to the menus");
    const std::string told = "A save could not be written to its file, so it is kept in memory for this run only: " +
                             saved.string() +
                             ": File too large. Kept until the program ends: the saved game of one player with the "
                             "computer. The file is left as it was. What is kept is gone when the program ends.";
    EXPECT_EQ(timesSaid(program.errors(), told), 1u) << program.errors();
    // The menus first: a key sent while the box's last picture still shows would choose in them.
    ASSERT_TRUE(run.menus().waitFor([](const vxtest::MenuScreen& s) { return s.shows("LEADERBOARDS"); }, kStep))
        << run.failure("no menus after the box");
    // Without the saved game kept the start screen passes CONTINUE OLD GAME over.
    ASSERT_TRUE(run.startGame("CONTINUE OLD GAME", "Down", seconds(60))) << run.failure("CONTINUE OLD GAME not there");
    ASSERT_TRUE(run.pause()) << run.failure("no game runs after CONTINUE OLD GAME");
    EXPECT_EQ(program.errors().find("the game session cannot start"), std::string::npos) << program.errors();
    EXPECT_EQ(program.errors().find("is not the file the game saved"), std::string::npos) << program.errors();
    EXPECT_FALSE(fs::exists(saved)) << "a snapshot was written past the limit";
    EXPECT_EQ(timesSaid(program.errors(), told), 1u) << "said once\n" << program.errors();
    ::kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.wait(seconds(60)), 0) << program.errors();
}

// A profile that cannot be read: the start says the saved games are kept in memory only for this
// run, and they are: a level start reached, the game quit, CONTINUE OLD GAME continues it.
TEST_F(UserFiles, WithAnUnreadableProfileALevelStartOfTheRunCanBeContinued) {
    vxtest::XSession x;
    ASSERT_TRUE(x.ok()) << x.why();
    // A profile on a drive not mounted yet: a link that leads nowhere, which no one may read.
    fs::create_symlink(root_ / "unmounted" / "profile.txt", userFolder_ / "profile" / "profile.txt");

    PlayedRun run(x, root_);
    ASSERT_TRUE(run.start()) << run.failure("no window");
    vxtest::RunningProgram& program = run.program();
    ASSERT_TRUE(run.closeBox()) << run.failure("no start-up box");
    // The run's settings are the defaults: the enhancement pass goes off (Alt+E) so the menus can
    // be read back. Should the menus not be seen for long, the key was lost and is sent again.
    bool readable = false;
    for (const auto end = Clock::now() + 3 * kStep; Clock::now() < end && !readable && program.running();) {
        run.menus().hold("alt+e");
        readable = run.menus().drive(
            [](const vxtest::MenuScreen& s) { return s.shows("LEADERBOARDS") ? "" : "space"; }, seconds(60));
    }
    ASSERT_TRUE(readable) << run.failure("the menus were never seen");
    ASSERT_TRUE(run.startGame("START NEW GAME", "Up")) << run.failure("no new game");
    const std::string kept = "levelstart.bin is kept in memory for this run only";
    ASSERT_TRUE(run.fireUntil([&] { return program.errors().find(kept) != std::string::npos; }))
        << run.failure("no level start was saved");
    ASSERT_TRUE(run.quitToMenus()) << run.failure("no way back to the menus");
    // Without the saved game in memory the start screen passes CONTINUE OLD GAME over.
    ASSERT_TRUE(run.startGame("CONTINUE OLD GAME", "Down", seconds(60))) << run.failure("CONTINUE OLD GAME not there");
    // The continued game runs: it pauses, and nothing said it could not start.
    ASSERT_TRUE(run.pause()) << run.failure("no game runs after CONTINUE OLD GAME");
    EXPECT_EQ(program.errors().find("the game session cannot start"), std::string::npos) << program.errors();
    EXPECT_EQ(program.errors().find("is not the file the game saved"), std::string::npos) << program.errors();
    EXPECT_TRUE(fs::is_empty(cloud_)) << "something was written to the profile's cloud folder";
    ::kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.wait(seconds(60)), 0) << program.errors();
}

}  // namespace
