#include "app/command_line.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "online/steam_id.h"
#include "platform/log_line.h"
#include "platform/user_folder.h"
#include "platform/version.h"
#include "platform/wiped.h"

namespace app {

std::optional<uint64_t> commandLineLobby;

namespace {

constexpr size_t kMaxDigits = 20;

std::string shownFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    return (ec ? folder : absolute.lexically_normal()).string();
}

// Where the option's text is in a line of arguments joined by single spaces, the option found
// from `from` on: the text follows the option's one separator of any kind, past any spaces, up to
// the next space or the end (empty when nothing but spaces follows). The reader, the blanker and
// the unknown arguments all go by this rule, so that what the program joins with is what is
// blanked and never named back.
struct OptionSpan {
    size_t option = 0;     // where the option starts
    size_t textStart = 0;  // and its text
    size_t textEnd = 0;
};

std::optional<OptionSpan> optionSpanIn(std::string_view line, size_t from) {
    const size_t at = line.find(kLobbyOption, from);
    if (at == std::string_view::npos) return std::nullopt;
    OptionSpan span;
    span.option = at;
    size_t start = std::min(at + kLobbyOption.size() + 1, line.size());
    while (start < line.size() && line[start] == ' ') ++start;
    span.textStart = start;
    span.textEnd = std::min(line.find(' ', start), line.size());
    return span;
}

// The option's text within the command line: read in place, so that no copy of the secret is
// left behind.
std::optional<std::string_view> optionTextIn(std::string_view commandLine) {
    const std::optional<OptionSpan> span = optionSpanIn(commandLine, 0);
    if (!span) return std::nullopt;
    return commandLine.substr(span->textStart, span->textEnd - span->textStart);
}

// The arguments as joinArguments joins them, each character of the line with the argument and the
// place in it it came from (the joining spaces with none), and the option's spans in it.
struct ArgumentLine {
    platform::SecretText line;  // it holds the secrets: wiped when it goes
    std::vector<std::pair<int, size_t>> from;
    std::vector<OptionSpan> spans;
    // Each argument's characters that are an option or its text.
    std::vector<std::vector<bool>> taken;
    // The empty arguments the line leaves out: passed over between an option and its text.
    std::vector<bool> skipped;
};

ArgumentLine argumentLine(int argc, char** argv) {
    ArgumentLine a;
    size_t length = 0;
    for (int i = 1; i < argc; ++i) length += argv[i] != nullptr ? std::strlen(argv[i]) + 1 : 0;
    a.line.reserve(length);
    a.from.reserve(length);
    a.taken.resize(static_cast<size_t>(std::max(argc, 0)));
    a.skipped.resize(static_cast<size_t>(std::max(argc, 0)));
    std::vector<size_t> startOf(static_cast<size_t>(std::max(argc, 0)), std::string::npos);
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        const std::string_view argument = argv[i];
        a.taken[static_cast<size_t>(i)].assign(argument.size(), false);
        if (argument.empty()) continue;
        if (!a.line.empty()) {
            a.line.push_back(' ');
            a.from.emplace_back(-1, 0);
        }
        startOf[static_cast<size_t>(i)] = a.line.size();
        a.line.append(argument.data(), argument.size());
        for (size_t k = 0; k < argument.size(); ++k) a.from.emplace_back(i, k);
    }
    const std::string_view line(a.line.data(), a.line.size());
    for (std::optional<OptionSpan> span = optionSpanIn(line, 0); span;
         span = optionSpanIn(line, std::max(span->textEnd, span->option + kLobbyOption.size()))) {
        a.spans.push_back(*span);
        for (size_t k = span->option; k < span->textEnd; ++k) {
            const auto [argument, at] = a.from[k];
            if (argument >= 0) a.taken[static_cast<size_t>(argument)][at] = true;
        }
        // An empty argument the option's separator or the spaces before its text stand for.
        const int before = span->option < a.from.size() ? a.from[span->option].first : argc;
        const int after = span->textStart < a.from.size() ? a.from[span->textStart].first : argc;
        for (int i = before + 1; i < after; ++i) {
            if (argv[i] != nullptr && startOf[static_cast<size_t>(i)] == std::string::npos) {
                a.skipped[static_cast<size_t>(i)] = true;
            }
        }
    }
    return a;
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
    // Only the id is quoted: it stands before the dash, and what follows it is the secret, or most
    // of it, which the log and standard error never repeat.
    std::string_view idPart;
    std::string_view secretPart;
    bool hasSecret = false;
    online::splitInvitationText(*text, idPart, secretPart, hasSecret);
    const std::optional<uint64_t> id = lobbyToJoin(commandLine);
    if (!id || !online::isValidLobbyId(*id)) {
        const std::string shown = platform::printableText(idPart);
        // Some ids of the right shape are not lobbies (a player's own id from the profile): the
        // front end still tries them and shows the failure; the rest are not even tried.
        const bool tried = id && online::isValidSteamId(*id);
        return std::string(tried ? "Cannot join" : "Ignoring") + " the lobby id on the command line: \"" + shown +
               "\" is not a lobby id: an invitation is a lobby id of up to 20 digits, a dash and a secret of 32 "
               "hexadecimal digits, as in 109416862386749441-00112233445566778899aabbccddeeff";
    }
    const std::string lobby = "Cannot join lobby " + std::to_string(*id) + " from the command line: ";
    if (!hasSecret) {
        return lobby + "the invitation's secret is missing, without which its host lets nobody in " + howTo;
    }
    if (const std::string wrong = online::secretTextProblem(secretPart); !wrong.empty()) {
        return lobby + wrong + " " + howTo;
    }
    return {};
}

CommandLineRequest readCommandLine(int argc, char** argv) {
    CommandLineRequest request;
    const ArgumentLine line = argumentLine(argc, argv);
    bool decided = false;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        const std::string_view argument = argv[i];
        const std::vector<bool>& taken = line.taken[static_cast<size_t>(i)];
        const bool holdsOption = std::find(taken.begin(), taken.end(), true) != taken.end();
        if (!holdsOption && (argument == "--help" || argument == "-h" || argument == "--version")) {
            if (!decided) {
                request.action = argument == "--version" ? CommandLineAction::kVersion : CommandLineAction::kHelp;
                decided = true;
            }
            continue;
        }
        if (line.skipped[static_cast<size_t>(i)]) continue;
        if (!holdsOption) {
            request.unknown.emplace_back(argument);
            continue;
        }
        // What is left of the argument once every option and its text are taken out: the
        // invitation is never named back, not even a part of it.
        std::string rest;
        for (size_t at = 0; at < argument.size(); ++at) {
            if (!taken[at]) rest.push_back(argument[at]);
        }
        const size_t first = rest.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        request.unknown.push_back(rest.substr(first, rest.find_last_not_of(' ') - first + 1));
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
    // Empty arguments are left out: the option's text is the next argument that holds one, as
    // optionPlaces reads it.
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr || *argv[i] == '\0') continue;
        if (!line.empty()) line.push_back(' ');
        line += argv[i];
    }
    return line;
}

void blankLobbySecret(int argc, char** argv) {
    // In each argument itself, as ps shows them. Every invitation is blanked, not only the one the
    // program reads. A text holds no space, so it lies within one argument.
    const ArgumentLine line = argumentLine(argc, argv);
    for (const OptionSpan& span : line.spans) {
        const std::string_view text(line.line.data() + span.textStart, span.textEnd - span.textStart);
        // The secret is what follows the first dash of the invitation.
        const size_t dash = text.find(online::kInvitationSeparator);
        if (dash == std::string_view::npos) continue;
        for (size_t k = span.textStart + dash + 1; k < span.textEnd; ++k) {
            const auto [argument, at] = line.from[k];
            if (argument >= 0) argv[argument][at] = 'x';
        }
    }
}

}  // namespace app
