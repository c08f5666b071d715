// The command line as a user meets it: the real program started with arguments, as a shell
// starts it, on the synthetic data folder or none.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "online/invitation_text.h"
#include "online/lobby_seal.h"
#include "online/steam_id.h"
#include "platform/wiped.h"
#include "platform/version.h"
#include "tests/app/message_box.h"
#include "tests/app/synthetic_data_folder.h"
#include "tests/harness/memory_scan.h"
#include "tests/harness/loopback_listener.h"
#include "tests/harness/synthetic_game.h"
#include "tests/harness/x_session.h"

namespace {

namespace fs = std::filesystem;

using syntheticdata::kRunLimit;

struct CommandLineRun {
    int status = -1;  // exit status, or -1 when a signal ended it or it was killed
    std::string output;
    std::string errors;
};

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
    // `environment` replaces the headless one when given.
    CommandLineRun run(const std::vector<std::string>& arguments,
                       std::optional<std::vector<std::string>> given = std::nullopt) {
        std::vector<std::string> environment =
            given ? *given : syntheticdata::headlessEnvironment(root_ / "home");
        environment.push_back("VX_QUIT_AFTER_FRAMES=3");
        vxtest::RunningProgram program(VX_PROGRAM_PATH, arguments, environment, root_);
        CommandLineRun result;
        if (!program.started()) {
            ADD_FAILURE() << "cannot start " << VX_PROGRAM_PATH;
            return result;
        }
        result.status = program.wait(kRunLimit);
        EXPECT_FALSE(program.running()) << "the program did not end";
        result.output = program.output();
        result.errors = program.errors();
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
    const std::string invitation = lobby + "-00112233445566778899aabbccddeeff";
    const std::string tooLong(10000, '7');
    const std::string howTo = "(it takes the invitation the host's game shows: the lobby id, a dash and the secret)";
    const Case cases[] = {
        // Without a data folder too: asking for help is no start.
        {{"--help"}, false, {version, "Usage: vexmoor [+connect_lobby INVITATION]", "+connect_lobby INVITATION", dataFolder, userFolder},
         "", {}, {"Game.bin"}, false},
        {{"-h"}, true, {"Usage: vexmoor", dataFolder, userFolder}, "", {}, {}, false},
        {{"--version"}, false, {}, version + "\n", {}, {"Game.bin"}, false},
        {{"--version", "--help"}, true, {}, version + "\n", {}, {}, false},
        // What it does not know is named when it answers help or its version too.
        {{"--bogus", "--help"}, true, {"Usage: vexmoor"}, "", {"unknown argument \"--bogus\" ignored " + pointer}, {}, false},
        {{"--version", "-x"}, true, {}, version + "\n", {"unknown argument \"-x\" ignored"}, {}, false},
        {{"--frobnicate"}, true, {}, "", {"unknown argument \"--frobnicate\" ignored " + pointer}, {}, true},
        // A launcher's own argument after the lobby option: the invitation is the option's, the
        // rest named. (A lobby on a port nobody listens on: the join fails without a word on the
        // command line.)
        {{"+connect_lobby", invitation, "-windowed"}, true, {}, "",
         {"unknown argument \"-windowed\" ignored"}, {"command line", "lobby id", "+connect_lobby"}, true},
        // What is no invitation is said: nothing after the option, more than an invitation holds,
        // a lobby's id without its secret.
        {{"+connect_lobby"}, true, {}, "", {"Ignoring \"+connect_lobby\": no invitation follows it " + howTo}, {}, true},
        {{"+connect_lobby", ""}, true, {}, "", {"Ignoring \"+connect_lobby\": no invitation follows it"}, {}, true},
        {{"+connect_lobby", tooLong}, true, {}, "",
         {"Ignoring the invitation on the command line: its 10000 characters are more than an invitation has "
          "(at most 53) " + howTo},
         {tooLong.substr(0, 60)}, true},
        {{"+connect_lobby", lobby}, true, {}, "",
         {"Cannot join lobby " + lobby + " from the command line: the invitation's secret is missing"}, {}, true},
        // An id that is no lobby's is named, not taken for an unknown argument.
        {{"+connect_lobby", "123"}, true, {}, "",
         {"\"123\" is not a lobby id: an invitation is a lobby id of up to 20 digits, a dash and a secret of 32 "
          "hexadecimal digits, as in 109416862386749441-00112233445566778899aabbccddeeff"},
         {"unknown argument", "the number the host's invitation shows"}, true},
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
        const CommandLineRun r = run(c.arguments);
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(started(), c.starts) << r.errors;
        if (!c.exactOutput.empty()) {
            EXPECT_EQ(r.output, c.exactOutput);
        }
        for (const std::string& s : c.output) EXPECT_NE(r.output.find(s), std::string::npos) << s << " in\n" << r.output;
        for (const std::string& s : c.errors) EXPECT_NE(r.errors.find(s), std::string::npos) << s << " in\n" << r.errors;
        for (const std::string& s : c.quiet) EXPECT_EQ(r.errors.find(s), std::string::npos) << s << " in\n" << r.errors;
        if (!c.starts && c.errors.empty()) {
            EXPECT_EQ(r.errors, "") << "help and version say nothing else";
        }
    }
}

// A guest started with the invitation on its command line, as the host's dialog offers it, or as a
// wrapper script passes it on (empty arguments from unset variables, a second invitation, the
// option and its text in one argument): once its window shows, its command line, which every
// local user reads in ps and /proc/PID/cmdline, holds no digit of any invitation's secret, each
// blanked in place; the lobby id and the other arguments are as they were. Where the program
// joins with the shape, it still does: it connects to the lobby's port (a listener of the test's
// own).
TEST_F(CommandLineProgram, TheInvitationsSecretIsOffItsCommandLineOnceTheWindowShows) {
    vxtest::XSession x;
    ASSERT_TRUE(x.ok()) << x.why();
    vxtest::buildSyntheticGame().writeTo(root_ / "Data");
    const vxtest::LoopbackListener listening(8);
    ASSERT_TRUE(listening.ok());
    const int listener = listening.fd();
    const std::string lobby = std::to_string(online::makeLobbyId(0x7F000001, listening.port()));
    const std::string secret = "8899aabbccddeeff0011223344556677";
    const std::string invitation = lobby + "-" + secret;
    const std::string other = lobby + "-ffeeddccbbaa99887766554433221100";
    const std::string blanked = lobby + "-" + std::string(secret.size(), 'x');
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> shown;  // the arguments as /proc/PID/cmdline gives them afterwards
        bool joins;
    } cases[] = {
        {{"+connect_lobby", invitation, "-windowed"}, {"+connect_lobby", blanked, "-windowed"}, true},
        {{"+connect_lobby=" + invitation}, {"+connect_lobby=" + blanked}, true},
        {{"+connect_lobby " + invitation + " -windowed"}, {"+connect_lobby " + blanked + " -windowed"}, true},
        // Empty arguments first, which a joined line takes without a space.
        {{"", "+connect_lobby", invitation}, {"", "+connect_lobby", blanked}, true},
        {{"", "", "", "+connect_lobby", invitation}, {"", "", "", "+connect_lobby", blanked}, true},
        {{"", "+connect_lobby=" + invitation, ""}, {"", "+connect_lobby=" + blanked, ""}, true},
        // A second invitation, which is not the one joined, is blanked all the same.
        {{"+connect_lobby", invitation, "+connect_lobby", other},
         {"+connect_lobby", blanked, "+connect_lobby", blanked},
         true},
        // An empty argument between the option and its invitation, as a wrapper's unset variable
        // leaves it: passed over, as everywhere else.
        {{"+connect_lobby", "", invitation}, {"+connect_lobby", "", blanked}, true},
        // Other options before it in its argument.
        {{"-windowed +connect_lobby " + invitation}, {"-windowed +connect_lobby " + blanked}, true},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments) line += " \"" + a + "\"";
        SCOPED_TRACE("vexmoor" + line);
        vxtest::RunningProgram program(VX_PROGRAM_PATH, c.arguments, x.environment(root_ / "home"), root_);
        ASSERT_TRUE(program.started());
        ASSERT_NE(x.waitForWindow(syntheticdata::kTitle, kRunLimit), 0u) << program.errors();
        std::ifstream in("/proc/" + std::to_string(program.pid()) + "/cmdline", std::ios::binary);
        const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Past the program's name.
        const std::string shown = whole.substr(std::min(whole.size(), whole.find('\0') + 1));
        std::string expected;
        for (const std::string& a : c.shown) expected += a + '\0';
        EXPECT_EQ(shown, expected);
        if (c.joins) {
            pollfd waiting{listener, POLLIN, 0};
            EXPECT_EQ(::poll(&waiting, 1, static_cast<int>(std::chrono::milliseconds(kRunLimit).count())), 1)
                << "the program did not come to the invitation's lobby " << program.errors();
            if (const int joined = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC); joined >= 0) ::close(joined);
        }
        program.stop();
        EXPECT_EQ(program.signal(), 0) << program.errors();
        // The next case's window is not taken for this one's.
        for (const auto end = std::chrono::steady_clock::now() + kRunLimit;
             !x.windowsTitled(syntheticdata::kTitle).empty() && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // A join that came after the check is not taken for the next case's.
        for (pollfd late{listener, POLLIN, 0}; ::poll(&late, 1, 0) == 1;) {
            const int joined = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (joined < 0) break;
            ::close(joined);
        }
    }
}

// Whether `said` holds 8 or more of the secret's digits in a row, in either case.
bool repeatsSecretDigits(std::string said, const std::string& secret) {
    for (char& c : said) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t at = 0; at + 8 <= secret.size(); ++at) {
        if (said.find(secret.substr(at, 8)) != std::string::npos) return true;
    }
    return false;
}

// An invitation in the shapes a copy from a chat line or a wrapper script gives it: what the
// program says of it on standard error and in its log names the lobby and what is wrong, and
// never repeats 8 or more of the secret's digits in a row; an argument that holds the invitation
// among others is named without it.
TEST_F(CommandLineProgram, NothingItSaysOfAnInvitationRepeatsItsSecret) {
    const std::string lobby = std::to_string(online::makeLobbyId(0x7F000001, 1));
    const std::string secret = "5e1f0c7a93b2d8460fa1c3e5b7d9f024";
    const std::string other = "c3e5b7d9f0245e1f0c7a93b2d8460fa1";
    const std::string invitation = lobby + "-" + secret;
    const std::string cannot = "Cannot join lobby " + lobby + " from the command line: ";
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> said;  // what standard error holds
        std::vector<std::string> quiet;  // and does not
    } cases[] = {
        {{"+connect_lobby", invitation + "."},
         {cannot + "its secret has 33 characters where an invitation has 32, with \".\" where a hexadecimal digit "
                   "belongs (its character 33)"},
         {"lacks", "unknown argument"}},
        {{"+connect_lobby", invitation + "\""},
         {cannot + "its secret has 33 characters where an invitation has 32, with a double quote where a hexadecimal "
                   "digit belongs (its character 33)"},
         {"unknown argument"}},
        {{"+connect_lobby", invitation.substr(0, invitation.size() - 1)},
         {cannot + "its secret has 31 characters where an invitation has 32 (it takes"}, {}},
        {{"+connect_lobby", invitation + "f"}, {cannot + "its secret has 33 characters where an invitation has 32 (it takes"},
         {}},
        {{"-windowed +connect_lobby " + invitation}, {"unknown argument \"-windowed\" ignored"}, {cannot}},
        {{"+connect_lobby", "", invitation, "-x"}, {"unknown argument \"-x\" ignored"}, {"unknown argument \"\"", cannot}},
        {{"+connect_lobby", invitation, "+connect_lobby", lobby + "-" + other}, {}, {"unknown argument", cannot}},
    };
    const vxtest::SyntheticGame game = vxtest::buildSyntheticGame();
    game.writeTo(root_ / "Data");
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments) line += " [" + a + "]";
        SCOPED_TRACE("vexmoor" + line);
        const CommandLineRun r = run(c.arguments);
        EXPECT_EQ(r.status, 0) << r.errors;
        for (const std::string& s : c.said) EXPECT_NE(r.errors.find(s), std::string::npos) << s << " in\n" << r.errors;
        for (const std::string& s : c.quiet) EXPECT_EQ(r.errors.find(s), std::string::npos) << s << " in\n" << r.errors;
        for (const std::string& digits : {secret, other}) {
            EXPECT_FALSE(repeatsSecretDigits(r.errors, digits)) << r.errors;
            EXPECT_FALSE(repeatsSecretDigits(r.output, digits)) << r.output;
        }
    }
}

// A start that stops at a box (here: no data folder) holds no copy of the invitation's secret
// while the box waits for the person: not in the program, nor in the box's own process.
TEST_F(CommandLineProgram, AStartThatStopsAtABoxHoldsNoCopyOfTheSecret) {
    vxtest::XSession x;
    ASSERT_TRUE(x.ok()) << x.why();
    const std::string lobby = std::to_string(online::makeLobbyId(0x7F000001, 1));
    online::LobbySecret secret{};
    for (size_t i = 0; i < secret.size(); ++i) secret[i] = static_cast<uint8_t>(0x5E + 7 * i);
    std::vector<vxtest::SecretForm> forms = vxtest::secretForms(secret.data(), secret.size());
    std::string invitation = online::invitationText(std::stoull(lobby), secret);
    online::wipeSecret(secret);
    for (const bool oneArgument : {false, true}) {
        SCOPED_TRACE(oneArgument ? "one argument" : "two arguments");
        const std::vector<std::string> arguments =
            oneArgument ? std::vector<std::string>{"+connect_lobby=" + invitation}
                        : std::vector<std::string>{"+connect_lobby", invitation};
        vxtest::RunningProgram program(VX_PROGRAM_PATH, arguments, x.environment(root_ / "home"), root_);
        ASSERT_TRUE(program.started());
        const unsigned long box = vxtest::waitForMessageBox(x, program, syntheticdata::kTitle, 0, kRunLimit);
        ASSERT_NE(box, 0u) << "no box came up\n" << program.errors();
        EXPECT_NE(program.errors().find("Game.bin"), std::string::npos) << program.errors();
        std::vector<pid_t> processes{program.pid()};
        for (const pid_t p : vxtest::descendantsOf(program.pid())) processes.push_back(p);
        for (const pid_t p : processes) {
            // The box's helper that names its window ends once it has.
            if (!vxtest::scanMemory(p, forms)) {
                EXPECT_TRUE(p != program.pid() && vxtest::processEnded(p)) << "the memory of " << p << " cannot be read";
                continue;
            }
            EXPECT_EQ(vxtest::formsFound(forms), "") << (p == program.pid() ? "the program" : "the box");
        }
        EXPECT_TRUE(vxtest::closeMessageBox(x, program, syntheticdata::kTitle, box, kRunLimit)) << "the box stayed up";
        EXPECT_EQ(program.wait(kRunLimit), 1) << program.errors();
    }
    platform::wipeText(invitation);
}

// Started from a console or over ssh, with no desktop to show a window on: the program says so and
// ends, rather than running unseen on a video driver that shows nothing. Only a driver asked for
// by name stands in for the desktop's.
TEST_F(CommandLineProgram, WithNoDisplayItSaysSoAndEnds) {
    const struct {
        const char* what;
        std::vector<std::string> display;  // added to an environment with no display and no driver
        std::vector<std::string> errors;
    } cases[] = {
        {"neither variable set", {}, {"no display", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}},
        {"empty variables", {"DISPLAY=", "WAYLAND_DISPLAY="}, {"no display", "WAYLAND_DISPLAY"}},
        // An X display that is not there: no silent fall back to another driver.
        {"a display nobody serves", {"DISPLAY=:7391"}, {"Cannot open a window on the X display \":7391\": "}},
        {"both named, neither served", {"DISPLAY=:7391", "WAYLAND_DISPLAY=vx-nowhere-7391"},
         {"Cannot open a window on the X display \":7391\" or the Wayland display \"vx-nowhere-7391\": "}},
    };
    const vxtest::SyntheticGame game = vxtest::buildSyntheticGame();
    game.writeTo(root_ / "Data");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> environment;
        for (const std::string& e : syntheticdata::headlessEnvironment(root_ / "home")) {
            if (e.rfind("SDL_VIDEODRIVER=", 0) != 0) environment.push_back(e);
        }
        environment.insert(environment.end(), c.display.begin(), c.display.end());
        const CommandLineRun r = run({}, environment);
        EXPECT_EQ(r.status, 1) << r.errors;
        EXPECT_FALSE(started()) << "the game started: " << r.errors;
        for (const std::string& s : c.errors) EXPECT_NE(r.errors.find(s), std::string::npos) << s << " in\n" << r.errors;
    }
}

}  // namespace
