#include "app/command_line.h"

#include <algorithm>
#include <cstring>

#include "online/steam_id.h"
#include "platform/log_line.h"
#include "platform/user_folder.h"
#include "platform/version.h"

namespace app {

std::optional<uint64_t> commandLineLobby;

namespace {

constexpr size_t kMaxDigits = 20;

std::string shownFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    return (ec ? folder : absolute.lexically_normal()).string();
}

// The option's text within the command line: read in place, so that no copy of the secret is
// left behind.
std::optional<std::string_view> optionTextIn(std::string_view commandLine) {
    const size_t at = commandLine.find(kLobbyOption);
    if (at == std::string_view::npos) return std::nullopt;
    const size_t start = at + kLobbyOption.size() + 1;  // one separator of any kind
    if (start >= commandLine.size()) return std::string_view();
    const std::string_view rest = commandLine.substr(start);
    return rest.substr(0, rest.find(' '));
}

std::string_view idTextIn(std::string_view commandLine) {
    const std::optional<std::string_view> text = optionTextIn(commandLine);
    if (!text || text->size() > kLobbyIdTextMax) return {};
    return *text;
}

}  // namespace

std::optional<std::string> lobbyOptionText(std::string_view commandLine) {
    const std::optional<std::string_view> text = optionTextIn(commandLine);
    if (!text) return std::nullopt;
    return std::string(*text);
}

std::string lobbyIdText(std::string_view commandLine) { return std::string(idTextIn(commandLine)); }

std::optional<uint64_t> lobbyToJoin(std::string_view commandLine) {
    const std::string_view invitation = idTextIn(commandLine);
    std::string_view text;
    std::string_view secret;
    bool hasSecret = false;
    online::splitInvitationText(invitation, text, secret, hasSecret);
    if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::string lobbyOptionProblem(std::string_view commandLine) {
    const std::optional<std::string_view> text = optionTextIn(commandLine);
    if (!text) return {};
    const std::string howTo = "(it takes the invitation the host's game shows: the lobby id, a dash and the secret)";
    if (text->empty()) return "Ignoring \"+connect_lobby\": no invitation follows it " + howTo;
    if (text->size() > kLobbyIdTextMax) {
        return "Ignoring the invitation on the command line: its " + std::to_string(text->size()) +
               " characters are more than an invitation has (at most " + std::to_string(kLobbyIdTextMax) + ") " +
               howTo;
    }
    const std::optional<uint64_t> id = lobbyToJoin(commandLine);
    if (!id || !online::isValidLobbyId(*id)) {
        const std::string shown = platform::printableText(*text);
        // Some ids of the right shape are not lobbies (a player's own id from the profile): the
        // front end still tries them and shows the failure; the rest are not even tried.
        const bool tried = id && online::isValidSteamId(*id);
        return std::string(tried ? "Cannot join" : "Ignoring") + " the lobby id on the command line: \"" + shown +
               "\" is not a lobby id: an invitation is a lobby id of up to 20 digits, a dash and a secret of 32 "
               "hexadecimal digits, as in 109416862386749441-00112233445566778899aabbccddeeff";
    }
    std::string_view idPart;
    std::string_view secretPart;
    bool hasSecret = false;
    online::splitInvitationText(*text, idPart, secretPart, hasSecret);
    online::LobbySecret secret{};
    const bool readable = hasSecret && online::readSecretText(secretPart, secret);
    online::wipeSecret(secret);
    if (!readable) {
        return "Cannot join the lobby on the command line: \"" + platform::printableText(*text) +
               "\" lacks the lobby's secret, without which its host lets nobody in " + howTo;
    }
    return {};
}

CommandLineRequest readCommandLine(int argc, char** argv) {
    CommandLineRequest request;
    bool decided = false;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h" || argument == "--version") {
            if (!decided) {
                request.action = argument == "--version" ? CommandLineAction::kVersion : CommandLineAction::kHelp;
                decided = true;
            }
        } else if (argument == kLobbyOption) {
            ++i;  // its id
        } else if (argument.substr(0, kLobbyOption.size()) != kLobbyOption) {
            request.unknown.emplace_back(argument);
        }
    }
    return request;
}

std::string versionText() {
    return std::string(platform::kProductTitle) + " " + platform::kProgramVersion + "\n";
}

std::string helpText(const std::filesystem::path& dataFolder, const std::filesystem::path& userFolder) {
    std::string text = std::string(platform::kProductTitle) + " " + platform::kProgramVersion +
                       ": a top-down action game for one or two players.\n"
                       "\n"
                       "Usage: vexmoor [+connect_lobby INVITATION]\n"
                       "\n"
                       "  +connect_lobby INVITATION  join the online game of the invitation (the lobby id and\n"
                       "                             its secret, as the host's game shows them) once the\n"
                       "                             program has started\n"
                       "  -h, --help                 print this help and exit\n"
                       "  --version                  print the version and exit\n"
                       "\n"
                       "The game's data files (Game.bin, the sprite banks, sounds, music, pictures, fonts\n"
                       "and shipped snapshots) are read from the folder Data in the folder the program is\n"
                       "started from; here that is\n"
                       "  " + shownFolder(dataFolder) + "\n"
                       "Settings, key bindings, statistics, leaderboards and saved games are kept in\n"
                       "$XDG_DATA_HOME/" + platform::kProductTitle + ", or in\n"
                       "~/.local/share/" + platform::kProductTitle + " when XDG_DATA_HOME is not set to an\n"
                       "absolute path; here that is\n";
    if (userFolder.empty()) {
        text += "  nowhere: neither XDG_DATA_HOME nor HOME is an absolute path, so nothing is kept\n";
    } else {
        text += "  " + userFolder.string() + "\n";
    }
    return text;
}

std::string unknownArgumentText(std::string_view argument) {
    return "vexmoor: unknown argument \"" + platform::printableText(argument) +
           "\" ignored (vexmoor --help lists what the program takes)";
}

std::string joinArguments(int argc, char** argv) {
    // Sized first: a line that grew would leave what it held (an invitation's secret) in the
    // buffers it left behind, which its holder cannot wipe.
    size_t length = 0;
    for (int i = 1; i < argc; ++i) length += argv[i] != nullptr ? std::strlen(argv[i]) + 1 : 0;
    std::string line;
    line.reserve(length);
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        if (!line.empty()) line.push_back(' ');
        line += argv[i];
    }
    return line;
}

void blankLobbySecret(int argc, char** argv) {
    // Each argument by itself, as ps shows them: where they stand in the joined line depends on
    // the empty ones around them, which join without a space. Every invitation is blanked, not
    // only the one the program reads.
    bool textFollows = false;  // an option ended its argument: its text is the next non-empty one
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        char* const argument = argv[i];
        const std::string_view text = argument;
        if (text.empty()) continue;
        // The secret is what follows the first dash of the invitation, up to a space or the end.
        const auto blankFrom = [&](size_t start) {
            const size_t end = std::min(text.find(' ', start), text.size());
            const size_t dash = text.find(online::kInvitationSeparator, start);
            if (dash == std::string_view::npos || dash >= end) return;
            std::fill(argument + dash + 1, argument + end, 'x');
        };
        if (textFollows) blankFrom(0);
        textFollows = false;
        for (size_t at = text.find(kLobbyOption); at != std::string_view::npos;
             at = text.find(kLobbyOption, at + kLobbyOption.size())) {
            const size_t start = at + kLobbyOption.size() + 1;  // one separator of any kind
            if (start >= text.size()) {
                textFollows = true;
            } else {
                blankFrom(start);
            }
        }
    }
}

}  // namespace app
