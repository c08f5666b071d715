// The command line: the program's one option, "+connect_lobby", one separating character of any
// kind and the invitation to an online lobby to join once the services stand (the lobby's id and
// its secret, "<id>-<secret>"); and, as Linux programs answer them, --help (-h) and --version.
// The option's text is found by one rule wherever it is read, blanked or left out of what is named
// back: in the arguments joined by single spaces (empty ones left out), it follows the option's
// separator, past any spaces, up to the next space.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/invitation_text.h"

namespace app {

// The option itself.
inline constexpr std::string_view kLobbyOption = "+connect_lobby";

// The longest id text kept: an invitation.
inline constexpr size_t kLobbyIdTextMax = online::kInvitationTextMax;

// The option's text, however long: nothing when the option is absent, empty when nothing
// follows it.
std::optional<std::string> lobbyOptionText(std::string_view commandLine);

// The option's text: empty when the option is absent or nothing follows it. Never longer than
// kLobbyIdTextMax; a longer text is refused (empty).
std::string lobbyIdText(std::string_view commandLine);

// The lobby id the command line asks to join: the id of the id text (before its secret) read as a
// decimal number of 1 to 20 digits that fits 64 bits; nothing for anything else.
std::optional<uint64_t> lobbyToJoin(std::string_view commandLine);

// What standard error says of the option's text, or empty when it names an invitation: nothing
// after the option, more than an invitation's characters, an id that is no lobby's, or a lobby
// without its secret or with a text in its place that is none (its length, the first character
// that is no hexadecimal digit). It quotes the id alone, never any of the secret's digits.
std::string lobbyOptionProblem(std::string_view commandLine);

// The arguments after the program's name, empty ones left out, joined by single spaces. The caller
// wipes it when it held an invitation.
std::string joinArguments(int argc, char** argv);

// Overwrites with 'x', in `argv` itself, the secret of every invitation the arguments hold (what
// follows the first dash of each option's text): the program's argument memory is what every
// local user reads in ps and /proc/PID/cmdline. The lobby ids and the rest of the command line stay as they were. For once
// the option has been read: joinArguments no longer gives the secret afterwards.
void blankLobbySecret(int argc, char** argv);

// What the command line asks before anything starts.
enum class CommandLineAction { kRun, kHelp, kVersion };

struct CommandLineRequest {
    // The first of --help, -h and --version decides; otherwise the program runs.
    CommandLineAction action = CommandLineAction::kRun;
    // Arguments the program does not know, in order. They are named and passed over: launchers
    // add arguments of their own. Of an argument that holds the option, what is left without the
    // option and its text; the empty arguments the option's text passes over are not named.
    std::vector<std::string> unknown;
};

// The option's text is its own, whatever it holds ("+connect_lobby=ID" is one argument).
CommandLineRequest readCommandLine(int argc, char** argv);

// What --help prints: the program, its option, and where the data folder and the user files are
// looked for, with the folders this run would use (`userFolder` empty: none is known).
std::string helpText(const std::filesystem::path& dataFolder, const std::filesystem::path& userFolder);
// What --version prints.
std::string versionText();
// The line on standard error for an argument the program does not know.
std::string unknownArgumentText(std::string_view argument);

// The lobby the command line named, kept for the online services until they take it.
extern std::optional<uint64_t> commandLineLobby;

}  // namespace app
