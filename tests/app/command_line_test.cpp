#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
        {"+connect_lobby    ", "", std::nullopt},
        // Spaces past the separator, as empty arguments or a text with spaces around it bring.
        {"+connect_lobby   77 88", "77", 77},
        {"+connect_lobby=  77", "77", 77},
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
    // Empty arguments are left out, with the space they would have brought.
    char empty[] = "";
    char* withEmpty[] = {program, empty, option, empty, empty, id, empty, nullptr};
    EXPECT_EQ(app::joinArguments(7, withEmpty), "+connect_lobby 77");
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
        // An argument that holds the option: named less the option and its text, which it may
        // hold anywhere; the empty arguments between an option and its text are passed over.
        {{"-windowed +connect_lobby 123-00112233445566778899aabbccddeeff"}, CommandLineAction::kRun, {"-windowed"}},
        {{"+connect_lobby 123-00112233445566778899aabbccddeeff  -windowed "}, CommandLineAction::kRun, {"-windowed"}},
        {{"a +connect_lobby=123 b"}, CommandLineAction::kRun, {"a  b"}},
        {{"+connect_lobby", "", "", "123-00112233445566778899aabbccddeeff", ""}, CommandLineAction::kRun, {""}},
        {{"+connect_lobby", "123-0011", "+connect_lobby", "", "456-2233", "-x"}, CommandLineAction::kRun, {"-x"}},
        {{"+connect_lobby", " 123-0011 -y"}, CommandLineAction::kRun, {"-y"}},
        {{"+connect_lobby", "--help"}, CommandLineAction::kRun, {}},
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
        {{"+connect_lobby", " " + id + "-" + secret}, {"+connect_lobby", " " + id + "-" + blank}},
        {{"-windowed +connect_lobby " + id + "-" + secret}, {"-windowed +connect_lobby " + id + "-" + blank}},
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

// The reader, the blanker and the unknown arguments find the invitation by one rule: whatever
// shape the arguments give it, the text the program reads is the text blanked, and nothing of
// its secret is named back as an unknown argument or said of it.
TEST(CommandLine, TheInvitationReadIsTheOneBlankedAndNeverNamedBack) {
    const std::string id = "109775241067560000";
    const std::string secret = "0123456789abcdef0123456789abcdef";
    const std::string invitation = id + "-" + secret;
    const std::vector<std::vector<std::string>> shapes = {
        {"+connect_lobby", invitation},
        {"-windowed +connect_lobby " + invitation},
        {"+connect_lobby", "", invitation},
        {"", "+connect_lobby", "", "", invitation, "-x"},
        {"+connect_lobby", " " + invitation},
        {"+connect_lobby=" + invitation, "+connect_lobby", invitation},
        {"+connect_lobby", invitation + "."},
        {"a", "+connect_lobby " + invitation + "\" b"},
    };
    for (const std::vector<std::string>& words : shapes) {
        std::string shown;
        for (const std::string& w : words) shown += "[" + w + "]";
        SCOPED_TRACE(shown);
        Argv argv(words);
        const std::string line = app::joinArguments(argv.argc(), argv.argv());
        const std::string read = app::lobbyOptionText(line).value_or("");
        EXPECT_EQ(read.substr(0, invitation.size()), invitation) << "the program reads the invitation";
        EXPECT_EQ(app::lobbyToJoin(line), read.size() <= app::kLobbyIdTextMax ? std::optional<uint64_t>(109775241067560000u)
                                                                             : std::nullopt);
        const app::CommandLineRequest request = app::readCommandLine(argv.argc(), argv.argv());
        for (const std::string& unknown : request.unknown) {
            EXPECT_EQ(unknown.find(secret.substr(0, 8)), std::string::npos) << unknown;
            EXPECT_EQ(unknown.find(secret.substr(24)), std::string::npos) << unknown;
        }
        app::blankLobbySecret(argv.argc(), argv.argv());
        const std::string after = app::joinArguments(argv.argc(), argv.argv());
        EXPECT_EQ(after.find("0123"), std::string::npos) << after;
        EXPECT_EQ(app::lobbyOptionText(after).value_or("").substr(0, id.size() + 1), id + "-") << after;
    }
}

// Whether `said` holds 8 or more of the secret's digits in a row, in either case.
bool holdsSecretDigits(std::string said, const std::string& secret) {
    std::transform(said.begin(), said.end(), said.begin(), [](unsigned char c) { return std::tolower(c); });
    for (size_t at = 0; at + 8 <= secret.size(); ++at) {
        if (said.find(secret.substr(at, 8)) != std::string::npos) return true;
    }
    return false;
}

// What is said of an invitation that cannot be joined names the lobby and what is wrong with the
// rest, without repeating any run of the secret's digits.
TEST(CommandLine, WhatIsWrongWithTheSecretIsSaidWithoutRepeatingIt) {
    const std::string id = "109416862386749441";  // a lobby's
    const std::string secret = "5e1f0c7a93b2d8460fa1c3e5b7d9f024";
    const struct {
        std::string text;
        std::vector<std::string> said;
    } cases[] = {
        {id + "-" + secret + ".", {"Cannot join lobby " + id + " from the command line: its secret has 33 characters "
                                   "where an invitation has 32, with \".\" where a hexadecimal digit belongs (its "
                                   "character 33)"}},
        {id + "-" + secret + "\"", {"33 characters", "a double quote where a hexadecimal digit belongs"}},
        {id + "-" + secret.substr(0, 31), {"lobby " + id, "its secret has 31 characters where an invitation has 32 ("}},
        {id + "-" + secret + "0", {"its secret has 33 characters where an invitation has 32 ("}},
        {id + "-" + secret.substr(0, 10) + "g" + secret.substr(11),
         {"its secret has \"g\" where a hexadecimal digit belongs (its character 11)"}},
        {id + "-" + secret.substr(0, 16) + "\xE2\x80\xA6", {"a character that is not ASCII where"}},
        {id + "-", {"lobby " + id, "nothing follows the dash where the secret belongs"}},
        {id, {"lobby " + id, "the invitation's secret is missing"}},
        {"12345-" + secret, {"\"12345\" is not a lobby id"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string said = app::lobbyOptionProblem("+connect_lobby " + c.text);
        for (const std::string& part : c.said) EXPECT_NE(said.find(part), std::string::npos) << part << " in\n" << said;
        EXPECT_FALSE(holdsSecretDigits(said, secret)) << said;
    }
    EXPECT_EQ(app::lobbyOptionProblem("+connect_lobby " + id + "-" + secret), "");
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
