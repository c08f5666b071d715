// The real program on a user folder whose profile it may not read, or reach: the profile belongs to
// the user who made it, so the program leaves it as it is, says why, and runs without the online
// service.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/app/message_box.h"
#include "tests/app/synthetic_data_folder.h"
#include "tests/harness/synthetic_game.h"
#include "tests/harness/whole_file.h"
#include "tests/harness/x_session.h"

namespace {

namespace fs = std::filesystem;

using syntheticdata::kRunLimit;
// Who the program runs as when the test runs as root, which reads any file whatever its mode.
constexpr uid_t kOtherUser = 65534;

using vxtest::readWhole;

void chownAll(const fs::path& root, uid_t user) {
    ASSERT_EQ(::lchown(root.c_str(), user, user), 0) << root;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        ASSERT_EQ(::lchown(e.path().c_str(), user, user), 0) << e.path();
    }
}

using syntheticdata::ProgramRun;

// Runs the program in `root` (its Data/ and home/ the data and user folders), as `user` when
// given.
ProgramRun runProgram(const fs::path& root, const std::vector<std::string>& extraEnvironment,
                      std::optional<uid_t> user) {
    std::vector<std::string> environment = syntheticdata::headlessEnvironment(root / "home");
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    ProgramRun result;
    vxtest::RunningProgram program(VX_PROGRAM_PATH, {}, environment, root, user);
    if (!program.started()) {
        ADD_FAILURE() << "cannot start " << VX_PROGRAM_PATH;
        return result;
    }
    result.status = program.wait(kRunLimit);
    result.timedOut = program.running();
    program.kill();
    result.signal = program.signal();
    result.errors = program.errors();
    return result;
}

// A data folder of the synthetic game and a user folder with its profile folder, under a root of
// the test's own.
struct Folders {
    fs::path root, userFolder, profile;
};
Folders makeFolders(const std::string& name) {
    Folders f;
    f.root = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(f.root);
    vxtest::buildSyntheticGame().writeTo(f.root / "Data");
    f.userFolder = f.root / "home" / "The Vexmoor Engine - Remastered";
    f.profile = f.userFolder / "profile" / "profile.txt";
    fs::create_directories(f.userFolder / "profile" / "cloud");
    return f;
}

// What the person is told at start, in the message box start-up problems use (standard error
// here, where there is no display for one): the file, why, and what of theirs is not kept.
std::string toldAtStart(const std::string& said) {
    return "Your profile cannot be used: " + said +
           ".\n\nFor this run the options, the key bindings and the saved games are kept in memory only: "
           "what you change or save is gone when the program ends. Online play, statistics and "
           "leaderboards are off.";
}

// The program ran to its end, said `said` in its log and told the person once, and went on
// without the online service.
void expectRanWithoutTheService(const ProgramRun& result, const std::string& said, const Folders& f) {
    ASSERT_FALSE(result.timedOut) << result.errors;
    EXPECT_EQ(result.signal, 0) << result.errors;
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.errors.find("online service unavailable: " + said), std::string::npos) << result.errors;
    EXPECT_EQ(vxtest::timesSaid(result.errors, toldAtStart(said)), 1u) << result.errors;
    // As the box says it, its lines broken to fit: the user folder, whose name holds spaces, is
    // copied from it whole, broken at a slash if anywhere.
    const size_t told = result.errors.find("Your profile cannot be used:");
    ASSERT_NE(told, std::string::npos) << result.errors;
    std::string joined;
    for (size_t i = told; i < result.errors.size() && result.errors.compare(i, 5, "For t") != 0; ++i) {
        if (result.errors[i] != '\n' || result.errors[i - 1] != '/') joined += result.errors[i];
    }
    EXPECT_NE(joined.find(f.userFolder.string()), std::string::npos)
        << "the user folder is broken at a space in the box's text:\n" << result.errors.substr(told);
    EXPECT_FALSE(fs::exists(f.userFolder / "profile" / "cloud" / "options.bin"))
        << "the program went on with a profile of its own";
}

TEST(UnreadableProfile, IsNamedWithWhyLeftAsItIsAndTheProgramRunsWithoutTheService) {
    const Folders f = makeFolders("vx-profile");
    const std::string owner = "id=" + std::to_string(0x0110000100000000ull | 0xBEEF) + "\nname=Owner\n";
    std::ofstream(f.profile, std::ios::binary) << owner;

    // Another owner's profile of mode 0600, as the user met it; without root, a mode that keeps
    // the owner out does the same.
    std::optional<uid_t> runAs;
    if (::geteuid() == 0) {
        chownAll(f.root, kOtherUser);
        ASSERT_EQ(::lchown(f.profile.c_str(), 0, 0), 0);
        fs::permissions(f.profile, fs::perms::owner_read | fs::perms::owner_write);
        runAs = kOtherUser;
    } else {
        fs::permissions(f.profile, fs::perms::none);
    }

    const ProgramRun result = runProgram(f.root, {"VX_QUIT_AFTER_FRAMES=5"}, runAs);
    expectRanWithoutTheService(result, "cannot read " + f.profile.string() + ": Permission denied (left as it is)", f);
    fs::permissions(f.profile, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readWhole(f.profile), owner) << "the profile was replaced";
    fs::remove_all(f.root);
}

// The profile's folder is there but may not be entered (another owner's, as the user met it;
// without root, a mode that keeps the owner out does the same): the person is told which folder
// and what failed, not that a folder in it could not be made.
TEST(UnreadableProfile, AProfileFolderThatCannotBeEnteredIsNamedWithWhatFailed) {
    const Folders f = makeFolders("vx-profile-closed");
    const fs::path folder = f.userFolder / "profile";
    std::optional<uid_t> runAs;
    if (::geteuid() == 0) {
        chownAll(f.root, kOtherUser);
        ASSERT_EQ(::lchown(folder.c_str(), 0, 0), 0);
        fs::permissions(folder, fs::perms::owner_all);
        runAs = kOtherUser;
    } else {
        fs::permissions(folder, fs::perms::none);
    }

    const ProgramRun result = runProgram(f.root, {"VX_QUIT_AFTER_FRAMES=5"}, runAs);
    fs::permissions(folder, fs::perms::owner_all);
    expectRanWithoutTheService(result, "cannot enter " + folder.string() + ": Permission denied", f);
    fs::remove_all(f.root);
}

// A profile kept on a drive not mounted yet, through a link: the link leads nowhere for now. It is
// the user's way to their profile, so it is named with where it leads and why that cannot be
// opened, kept as it is, and the program runs without the online service rather than as a new
// user over it.
TEST(UnreadableProfile, ALinkToAProfileNotThereIsNamedKeptAndTheProgramRunsWithoutTheService) {
    const Folders f = makeFolders("vx-profile-link");
    const fs::path target = f.root / "unmounted" / "vexmoor" / "profile.txt";
    fs::create_symlink(target, f.profile);

    const ProgramRun result = runProgram(f.root, {"VX_QUIT_AFTER_FRAMES=5"}, std::nullopt);
    expectRanWithoutTheService(result,
                               "cannot read " + f.profile.string() + " (a link to " + target.string() +
                                   "): No such file or directory (left as it is)",
                               f);
    EXPECT_TRUE(fs::is_symlink(f.profile)) << "the link was replaced";
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink(f.profile, ec), target);
    EXPECT_FALSE(fs::exists(f.root / "unmounted")) << "a profile was made where the link leads";
    fs::remove_all(f.root);
}

// The threads of the program's children that show a message box, one entry a child: the box is
// shown by the program started afresh (VX_MESSAGE_BOX in its environment), not by a copy of the
// running game, whose other threads' locks a copy can hang on for ever.
std::vector<int> threadsOfBoxPrograms(pid_t program) {
    std::vector<int> threads;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(program) + "/task", ec)) {
        std::ifstream children(task.path() / "children");
        for (pid_t child = 0; children >> child;) {
            const std::string proc = "/proc/" + std::to_string(child);
            const std::string environment = vxtest::readWhole(proc + "/environ");
            const std::string setting = "VX_MESSAGE_BOX=";
            if (environment.rfind(setting, 0) != 0 && environment.find('\0' + setting) == std::string::npos) continue;
            std::ifstream status(proc + "/status");
            for (std::string line; std::getline(status, line);) {
                if (line.rfind("Threads:", 0) == 0) threads.push_back(std::stoi(line.substr(8)));
            }
        }
    }
    return threads;
}

// As the person meets it: a profile on a drive not mounted yet, and the program started in a
// window. The message box comes up over the game's window at start, holds the start until it is
// closed, and the game then runs (here for the frames it is given, then ends on its own).
TEST(UnreadableProfile, InARealWindowTheMessageShowsAtStartAndTheGameGoesOnOnceItIsClosed) {
    vxtest::XSession x;
    if (!x.ok()) GTEST_SKIP() << "no X server: " << x.why();
    const Folders f = makeFolders("vx-profile-window");
    const fs::path target = f.root / "unmounted" / "vexmoor" / "profile.txt";
    fs::create_symlink(target, f.profile);
    std::vector<std::string> environment = x.environment(f.root / "home");
    environment.push_back("VX_QUIT_AFTER_FRAMES=20");

    using syntheticdata::kTitle;
    vxtest::RunningProgram program(VX_PROGRAM_PATH, {}, environment, f.root);
    ASSERT_TRUE(program.started());
    const unsigned long game = x.waitForWindow(kTitle, std::chrono::seconds(120));
    ASSERT_NE(game, 0u) << program.errors();
    const unsigned long box = vxtest::waitForMessageBox(x, program, kTitle, game, std::chrono::seconds(120));
    ASSERT_NE(box, 0u) << "no message box came up\n" << program.errors();
    const vxtest::XSession::Rect boxArea = x.geometry(box);
    EXPECT_GT(boxArea.width, 0);
    EXPECT_GE(boxArea.x, 0) << "the box is wider than the screen: its lines are not broken";
    EXPECT_LE(boxArea.x + boxArea.width, 1280);
    const vxtest::XSession::Picture shown = x.capture(box);
    EXPECT_FALSE(shown.pixels.empty());
    if (const char* keep = std::getenv("VX_KEEP_PICTURES")) x.savePpm(shown, fs::path(keep) / "profile-message.ppm");

    const std::vector<int> boxThreads = threadsOfBoxPrograms(program.pid());
    ASSERT_EQ(boxThreads.size(), 1u) << "the box is not shown by a program of its own";
    EXPECT_EQ(boxThreads[0], 1) << "the program that shows the box runs other threads";

    // The start waits for the person: the frames the program was given are not run meanwhile.
    EXPECT_EQ(program.wait(std::chrono::seconds(2)), -1);
    EXPECT_TRUE(program.running()) << "the program went on without the message being seen";
    const std::string said = "cannot read " + f.profile.string() + " (a link to " + target.string() +
                             "): No such file or directory (left as it is)";
    EXPECT_EQ(vxtest::timesSaid(program.errors(), toldAtStart(said)), 1u) << program.errors();

    // Return closes the box; a press the box did not take is pressed again, as a person would.
    EXPECT_TRUE(vxtest::closeMessageBox(x, program, kTitle, box, kRunLimit))
        << "the box stayed up\n" << program.errors();
    EXPECT_EQ(program.wait(kRunLimit), 0) << program.errors();
    EXPECT_EQ(vxtest::timesSaid(program.errors(), toldAtStart(said)), 1u) << "said once\n" << program.errors();
    EXPECT_TRUE(fs::is_symlink(f.profile)) << "the link was replaced";
    EXPECT_FALSE(fs::exists(f.root / "unmounted")) << "a profile was made where the link leads";
    fs::remove_all(f.root);
}

}  // namespace
