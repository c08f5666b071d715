#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/dialog.h"
#include "platform/version.h"

namespace {

TEST(CommandLine, LobbyIdTextAndNumber) {
    const struct {
        const char* line;
        const char* text;
        std::optional<uint64_t> lobby;
    } cases[] = {
        {"+connect_lobby 123 and more words", "123", 123},
        {"+connect_lobby=42", "42", 42},
        {"-windowed +connect_lobby 109775241067560000", "109775241067560000", 109775241067560000u},
        {"+connect_lobby", "", std::nullopt},   // the option as the last word
        {"+connect_lobby ", "", std::nullopt},  // only the separator follows
        {"", "", std::nullopt},
        {"+connect_lobby 12a4", "12a4", std::nullopt},
        {"+connect_lobby -5", "-5", std::nullopt},
        // The largest 64-bit number, and one past it.
        {"+connect_lobby 18446744073709551615", "18446744073709551615", UINT64_MAX},
        {"+connect_lobby 18446744073709551616", "18446744073709551616", std::nullopt},
        // 21 digits: too long for any 64-bit id.
        {"+connect_lobby 100000000000000000000", "100000000000000000000", std::nullopt},
        // An invitation: the id before its secret.
        {"+connect_lobby 109775241067560000-0123456789abcdef0123456789ABCDEF x",
         "109775241067560000-0123456789abcdef0123456789ABCDEF", 109775241067560000u},
        {"+connect_lobby 18446744073709551615-0123456789abcdef0123456789abcdef",
         "18446744073709551615-0123456789abcdef0123456789abcdef", UINT64_MAX},
        {"+connect_lobby -0123456789abcdef0123456789abcdef", "-0123456789abcdef0123456789abcdef", std::nullopt},
        // One longer than the longest invitation: refused whole rather than cut.
        {"+connect_lobby 18446744073709551615-0123456789abcdef0123456789abcdef0", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::lobbyIdText(c.line), c.text) << c.line;
        EXPECT_EQ(app::lobbyToJoin(c.line), c.lobby) << c.line;
    }
}

TEST(CommandLine, ArgumentsAreJoinedBySpaces) {
    char program[] = "vexmoor";
    char option[] = "+connect_lobby";
    char id[] = "77";
    char* argv[] = {program, option, id, nullptr};
    EXPECT_EQ(app::joinArguments(3, argv), "+connect_lobby 77");
    EXPECT_EQ(app::lobbyToJoin(app::joinArguments(3, argv)), 77u);
    EXPECT_EQ(app::joinArguments(1, argv), "");
}

// An argv as the program gets it, from words.
class Argv {
public:
    explicit Argv(std::vector<std::string> words) : words_(std::move(words)) {
        words_.insert(words_.begin(), "vexmoor");
        for (std::string& w : words_) pointers_.push_back(w.data());
        pointers_.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words_.size()); }
    char** argv() { return pointers_.data(); }
    // As the program's own memory holds them now, the program's name left out.
    std::vector<std::string> words() const { return {words_.begin() + 1, words_.end()}; }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

TEST(CommandLine, HelpVersionAndUnknownArguments) {
    using app::CommandLineAction;
    const struct {
        std::vector<std::string> words;
        CommandLineAction action;
        std::vector<std::string> unknown;
    } cases[] = {
        {{}, CommandLineAction::kRun, {}},
        {{"--help"}, CommandLineAction::kHelp, {}},
        {{"-h"}, CommandLineAction::kHelp, {}},
        {{"--version"}, CommandLineAction::kVersion, {}},
        // The first of them decides, as a program that stops at the first would.
        {{"--version", "--help"}, CommandLineAction::kVersion, {}},
        {{"-h", "--version"}, CommandLineAction::kHelp, {}},
        // Near misses are not taken for them.
        {{"-help", "--HELP", "-v", "-V", "--versions", "help"}, CommandLineAction::kRun,
         {"-help", "--HELP", "-v", "-V", "--versions", "help"}},
        // The option's id is its own, whatever it holds; words after it are not.
        {{"+connect_lobby", "123", "-windowed"}, CommandLineAction::kRun, {"-windowed"}},
        {{"+connect_lobby", "--bogus", "x"}, CommandLineAction::kRun, {"x"}},
        {{"+connect_lobby=42", "42"}, CommandLineAction::kRun, {"42"}},
        {{"-windowed", "+connect_lobby"}, CommandLineAction::kRun, {"-windowed"}},
        {{""}, CommandLineAction::kRun, {""}},
    };
    for (const auto& c : cases) {
        Argv argv(c.words);
        std::string line;
        for (const std::string& w : c.words) line += "[" + w + "]";
        const app::CommandLineRequest request = app::readCommandLine(argv.argc(), argv.argv());
        EXPECT_EQ(request.action, c.action) << line;
        EXPECT_EQ(request.unknown, c.unknown) << line;
    }
}

// The secret is blanked where it lies in the program's arguments, however the option and its text
// were split into them; nothing else changes.
TEST(CommandLine, TheSecretIsBlankedInTheArgumentsThemselves) {
    const std::string secret = "0123456789abcdef0123456789ABCDEF";
    const std::string blank(secret.size(), 'x');
    const std::string id = "109775241067560000";
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> after;
    } cases[] = {
        {{"+connect_lobby", id + "-" + secret, "-windowed"}, {"+connect_lobby", id + "-" + blank, "-windowed"}},
        {{"+connect_lobby=" + id + "-" + secret}, {"+connect_lobby=" + id + "-" + blank}},
        // The whole line pasted as one quoted argument, with words after it; dashes elsewhere stay.
        {{"-a-b", "+connect_lobby " + id + "-" + secret + " x-y", "c-d"},
         {"-a-b", "+connect_lobby " + id + "-" + blank + " x-y", "c-d"}},
        {{"+connect_lobby", "-" + secret}, {"+connect_lobby", "-" + blank}},
        // A secret of the wrong length is blanked too: it is still what the person typed as one.
        {{"+connect_lobby", id + "-" + secret + "0"}, {"+connect_lobby", id + "-" + blank + "x"}},
        // Empty arguments, which the joined line takes without a space before the first word.
        {{"", "+connect_lobby", id + "-" + secret}, {"", "+connect_lobby", id + "-" + blank}},
        {{"", "", "", "+connect_lobby", id + "-" + secret}, {"", "", "", "+connect_lobby", id + "-" + blank}},
        {{"+connect_lobby", "", id + "-" + secret}, {"+connect_lobby", "", id + "-" + blank}},
        {{"+connect_lobby", "", "a-b"}, {"+connect_lobby", "", "a-x"}},
        // Every invitation, not only the first.
        {{"+connect_lobby", id + "-" + secret, "+connect_lobby=" + id + "-" + secret},
         {"+connect_lobby", id + "-" + blank, "+connect_lobby=" + id + "-" + blank}},
        // Nothing to blank.
        {{"+connect_lobby", id}, {"+connect_lobby", id}},
        {{"a-b", "+connect_lobby"}, {"a-b", "+connect_lobby"}},
        {{"a-" + secret}, {"a-" + secret}},
    };
    for (const auto& c : cases) {
        Argv argv(c.words);
        std::string line;
        for (const std::string& w : c.words) line += "[" + w + "]";
        app::blankLobbySecret(argv.argc(), argv.argv());
        EXPECT_EQ(argv.words(), c.after) << line;
    }
}

TEST(CommandLine, HelpSaysWhereTheFilesAreLookedFor) {
    const std::string help = app::helpText("/games/vexmoor/./Data/", "/home/ann/.local/share/The Vexmoor Engine - Remastered");
    for (const char* expected : {"Usage: vexmoor [+connect_lobby INVITATION]", "+connect_lobby INVITATION", "--help", "--version",
                                 "\n  /games/vexmoor/Data/\n",
                                 "\n  /home/ann/.local/share/The Vexmoor Engine - Remastered\n", "XDG_DATA_HOME"}) {
        EXPECT_NE(help.find(expected), std::string::npos) << expected << " in\n" << help;
    }
    EXPECT_NE(app::helpText("/d", "").find("nothing is kept"), std::string::npos);
}

TEST(CommandLine, OneVersionForTheCommandLineAndTheAboutDialog) {
    EXPECT_EQ(app::versionText(), std::string("The Vexmoor Engine - Remastered ") + platform::kProgramVersion + "\n");
    EXPECT_EQ(platform::aboutText(), "The Vexmoor Engine - Remastered, Version 1.0");
    EXPECT_EQ(app::unknownArgumentText("-x\x1b[2J"),
              "vexmoor: unknown argument \"-x\\x1B[2J\" ignored (vexmoor --help lists what the program takes)");
}

}  // namespace
