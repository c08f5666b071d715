// Lobby ids and the lobby registry. The first byte picks what the rest is: a command line with
// "+connect_lobby" (the id read, checked and turned into an address, and the secret blanked in
// the arguments) that is also pasted into the accept dialog, or the registry file of open public
// lobbies (listed, then rewritten by a public lobby's creation).
#include <sys/types.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/invitation.h"
#include "online/local_network.h"
#include "online/local_service.h"
#include "online/steam_id.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void checkPasted(std::string_view text) {
    const app::PastedInvitation pasted = app::readPastedInvitation(text);
    // Either a lobby or a reason, never both, and the reason is short printable text: at most the
    // lobby's id and what is wrong with the secret, its length and its first character that is
    // not a hex digit, in a few lines of the dialog.
    if ((pasted.lobby != 0) == !pasted.problem.empty()) std::abort();
    if (pasted.lobby != 0 && !online::isValidLobbyId(pasted.lobby)) std::abort();
    if (pasted.problem.size() > 300) std::abort();
    for (const char c : pasted.problem) {
        if (c < 0x20 || c >= 0x7F) std::abort();
    }
}

void checkCommandLine(std::string_view text) {
    checkPasted(text);
    const std::optional<uint64_t> lobby = app::lobbyToJoin(text);
    if (!lobby) return;
    uint32_t ipv4 = 0;
    uint16_t port = 0;
    // An id that names an address names that address again when made from it.
    if (online::lobbyEndpoint(*lobby, ipv4, port) && online::makeLobbyId(ipv4, port) != *lobby) std::abort();
}

// The same text as the program's arguments, split at its NUL bytes: blanking the secrets changes
// no argument's length and writes nothing but 'x', and the invitation the program then reads
// holds no secret.
void checkBlanking(std::string_view text) {
    std::vector<std::string> words{"vexmoor"};
    for (size_t start = 0;;) {
        const size_t end = text.find('\0', start);
        words.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const std::vector<std::string> before = words;
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    const std::string lineBefore = app::joinArguments(argc, argv.data());
    app::blankLobbySecret(argc, argv.data());
    for (size_t i = 0; i < words.size(); ++i) {
        if (std::strlen(words[i].c_str()) != before[i].size()) std::abort();
        for (size_t j = 0; j < before[i].size(); ++j) {
            if (words[i][j] != before[i][j] && words[i][j] != 'x') std::abort();
        }
    }
    // Where the program read the secret before, every character is blanked now.
    const std::string read = app::lobbyIdText(lineBefore);
    const size_t dash = read.find(online::kInvitationSeparator);
    if (dash == std::string::npos) return;
    // The text follows the option's one separator, past any spaces.
    size_t start = lineBefore.find(app::kLobbyOption) + app::kLobbyOption.size() + 1;
    while (start < lineBefore.size() && lineBefore[start] == ' ') ++start;
    const size_t at = start + dash + 1;
    const std::string lineAfter = app::joinArguments(argc, argv.data());
    if (lineAfter.size() != lineBefore.size()) std::abort();
    for (size_t i = at; i < at + (read.size() - dash - 1); ++i) {
        if (lineAfter[i] != 'x') std::abort();
    }
}

// The lobbies a registry text may list: those on lines "<id> <pid> ..." whose process id is one and
// names a live process.
std::set<uint64_t> listable(const std::string& text) {
    std::set<uint64_t> lobbies;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string id, pid;
        if (!(fields >> id >> pid)) continue;
        errno = 0;
        char* end = nullptr;
        const long long value = std::strtoll(pid.c_str(), &end, 10);
        if (errno != 0 || value <= 0 || value > std::numeric_limits<pid_t>::max()) continue;
        if (::kill(static_cast<pid_t>(value), 0) != 0 && errno != EPERM) continue;
        lobbies.insert(online::parseUInt64(id));
    }
    return lobbies;
}

void checkRegistry(const std::string& text, bool create) {
    static std::unique_ptr<online::LocalOnlineService> service =
        online::LocalOnlineService::open(fuzz::scratchFolder() / "user");
    static std::unique_ptr<online::LocalNetwork> network = [] {
        online::NetworkConfig config;
        config.address = 0x7F000001;
        config.registry = fuzz::scratchFolder() / "lobbies.txt";
        config.callbacks = service.get();
        return std::make_unique<online::LocalNetwork>(config);
    }();
    const std::filesystem::path registry = fuzz::scratchFolder() / "lobbies.txt";
    fuzz::writeFile(registry, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    network->requestLobbyList();
    const std::set<uint64_t> allowed = listable(text);
    for (int32_t i = 0; network->getLobbyByIndex(i) != 0; ++i) {
        const uint64_t lobby = network->getLobbyByIndex(i);
        if (allowed.count(lobby) == 0) {
            std::fprintf(stderr, "lobby %llu is listed without a live process behind it\n",
                         static_cast<unsigned long long>(lobby));
            std::abort();
        }
    }
    // A new public lobby closes the one made before: both change the registry.
    if (create) network->createLobby(online::kLobbyPublic, 2);
    service->runCallbacks();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputSplitter in(data, size);
    const uint8_t mode = in.byte();
    const std::string text(in.rest().begin(), in.rest().end());
    if ((mode & 1) == 0) {
        checkCommandLine(text);
        checkBlanking(text);
    } else {
        checkRegistry(text, (mode & 2) != 0);
    }
    return 0;
}
