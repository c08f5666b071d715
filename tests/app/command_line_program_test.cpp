// The command line as a user meets it: the real program started with arguments, as a shell
// starts it, on the synthetic data folder or none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "online/steam_id.h"
#include "platform/version.h"
#include "tests/app/synthetic_data_folder.h"
#include "tests/harness/synthetic_game.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Generous: the program runs under the sanitizers with a software GL driver.
constexpr auto kRunLimit = std::chrono::seconds(180);

struct ProgramRun {
    int status = -1;  // exit status, or -1 when a signal ended it or it was killed
    std::string output;
    std::string errors;
};

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CommandLineProgram : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("vx-cmdline-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "home");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The program in `root_` with `arguments`; a run that starts the game ends after a few frames.
    ProgramRun run(const std::vector<std::string>& arguments) {
        std::vector<std::string> environment = syntheticdata::headlessEnvironment(root_ / "home");
        environment.push_back("VX_QUIT_AFTER_FRAMES=3");
        std::vector<char*> envp;
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = VX_PROGRAM_PATH;
        std::vector<std::string> words = arguments;
        std::vector<char*> argv{program.data()};
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);

        const fs::path out = root_ / "stdout.txt";
        const fs::path err = root_ / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&actions, root_.c_str());
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ProgramRun result;
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
            return result;
        }
        const auto deadline = Clock::now() + kRunLimit;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) != pid) {
            if (Clock::now() > deadline) {
                ADD_FAILURE() << "the program did not end";
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
        result.output = contents(out);
        result.errors = contents(err);
        return result;
    }

    // The program went on to start the game: it wrote its settings.
    bool started() const {
        return fs::exists(root_ / "home" / "The Vexmoor Engine - Remastered" / "profile" / "cloud" / "options.bin");
    }

    fs::path root_;
};

TEST_F(CommandLineProgram, AnswersHelpAndVersionAndNamesWhatItDoesNotKnow) {
    const std::string version = std::string("The Vexmoor Engine - Remastered ") + platform::kProgramVersion;
    const std::string dataFolder = "\n  " + (root_ / "Data").string() + "/\n";
    const std::string userFolder = "\n  " + (root_ / "home" / "The Vexmoor Engine - Remastered").string() + "\n";
    struct Case {
        std::vector<std::string> arguments;
        bool withData;                   // the synthetic data folder is there
        std::vector<std::string> output;  // what standard output holds
        std::string exactOutput;          // when not empty, all it holds
        std::vector<std::string> errors;  // what standard error holds
        std::vector<std::string> quiet;   // what standard error does not hold
        bool starts;                      // the game starts (and ends after its frames)
    };
    const std::string pointer = "(vexmoor --help lists what the program takes)";
    const std::string lobby = std::to_string(online::makeLobbyId(0x7F000001, 1));
    const Case cases[] = {
        // Without a data folder too: asking for help is no start.
        {{"--help"}, false, {version, "Usage: vexmoor [+connect_lobby ID]", "+connect_lobby ID", dataFolder, userFolder},
         "", {}, {"Game.bin"}, false},
        {{"-h"}, true, {"Usage: vexmoor", dataFolder, userFolder}, "", {}, {}, false},
        {{"--version"}, false, {}, version + "\n", {}, {"Game.bin"}, false},
        {{"--version", "--help"}, true, {}, version + "\n", {}, {}, false},
        {{"--frobnicate"}, true, {}, "", {"unknown argument \"--frobnicate\" ignored " + pointer}, {}, true},
        // A launcher's own argument after the lobby option: the id is the option's, the rest named.
        // (A lobby on a port nobody listens on: the join fails without a word on the command line.)
        {{"+connect_lobby", lobby, "-windowed"}, true, {}, "",
         {"unknown argument \"-windowed\" ignored"}, {"\"" + lobby + "\"", "lobby id"}, true},
        // An id that is no lobby's is named, not taken for an unknown argument.
        {{"+connect_lobby", "123"}, true, {}, "", {"\"123\" is not a lobby id"}, {"unknown argument"}, true},
        {{"-v"}, true, {}, "", {"unknown argument \"-v\" ignored"}, {}, true},
    };
    const vxtest::SyntheticGame game = vxtest::buildSyntheticGame();
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments) line += " " + a;
        SCOPED_TRACE("vexmoor" + line);
        fs::remove_all(root_ / "Data");
        fs::remove_all(root_ / "home");
        fs::create_directories(root_ / "home");
        if (c.withData) game.writeTo(root_ / "Data");
        const ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(started(), c.starts) << r.errors;
        if (!c.exactOutput.empty()) {
            EXPECT_EQ(r.output, c.exactOutput);
        }
        for (const std::string& s : c.output) EXPECT_NE(r.output.find(s), std::string::npos) << s << " in\n" << r.output;
        for (const std::string& s : c.errors) EXPECT_NE(r.errors.find(s), std::string::npos) << s << " in\n" << r.errors;
        for (const std::string& s : c.quiet) EXPECT_EQ(r.errors.find(s), std::string::npos) << s << " in\n" << r.errors;
        if (!c.starts) {
            EXPECT_EQ(r.errors, "") << "help and version say nothing else";
        }
    }
}

}  // namespace
