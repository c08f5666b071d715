#include "online/lobby_registry.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "online/file_lock.h"
#include "online/invitation_text.h"
#include "online/steam_id.h"
#include "platform/atomic_file.h"
#include "runtime/log.h"

namespace online {
namespace {

constexpr size_t kMaxRegistryLobbies = 64;

}  // namespace

std::vector<RegistryEntry> readRegistry(const std::filesystem::path& path) {
    std::vector<RegistryEntry> entries;
    if (!platform::leadsToARegularFile(path)) return entries;
    std::ifstream in(path);
    std::string line;
    while (entries.size() < kMaxRegistryLobbies && std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id;
        long pid = 0;
        std::string secretHex;
        LobbySecret secret{};
        // A process id that pid_t cannot hold would be cut to another process, or to 0, which
        // kill() takes for the caller's own group: alive for ever.
        if (!(fields >> id >> pid >> secretHex) || pid <= 0 || pid > std::numeric_limits<pid_t>::max()) continue;
        // A lobby without its secret (a line of an older program) cannot be joined.
        if (!readSecretText(secretHex, secret)) continue;
        const uint64_t lobby = parseUInt64(id);
        if (isValidLobbyId(lobby)) entries.push_back({lobby, pid, secret});
    }
    return entries;
}

bool processAlive(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// Adds (add) or removes `lobby`, dropping entries of processes that are gone. False, and logged,
// when the registry could not be changed: a lobby that is not listed cannot be found.
bool changeRegistry(const std::filesystem::path& path, uint64_t lobby, const LobbySecret& secret, bool add) {
    if (path.empty()) return true;
    std::filesystem::path lockPath = path;
    lockPath += ".lock";
    FileLock lock(lockPath);
    std::string why;
    if (!lock.held()) why = "cannot lock " + lockPath.string() + ": " + std::strerror(lock.error());
    if (why.empty()) {
        std::vector<RegistryEntry> entries = readRegistry(path);
        std::erase_if(entries, [&](const RegistryEntry& e) { return e.lobby == lobby || !processAlive(e.pid); });
        const bool full = add && entries.size() >= kMaxRegistryLobbies;
        if (add && !full) entries.push_back({lobby, static_cast<long>(::getpid()), secret});
        std::string text;
        for (const RegistryEntry& e : entries) {
            text += std::to_string(e.lobby) + " " + std::to_string(e.pid) + " " + secretText(e.secret) + "\n";
        }
        // The lobbies' secrets are the user's alone: a file another user may read (one an older
        // program made) is closed to them before the secrets go in; the write keeps its bits.
        struct stat info{};
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0) {
            ::chmod(path.c_str(), info.st_mode & 0700);
        }
        if (!platform::writeFileAtomically(path, text.data(), text.size())) {
            why = std::string("cannot write it: ") + platform::reasonOf(errno);
        } else if (full) {
            why = "it is full";
        }
    }
    if (!why.empty()) {
        Sim68k::logMessage("lobby registry %s: cannot %s lobby %llu: %s", path.c_str(), add ? "list" : "unlist",
                           static_cast<unsigned long long>(lobby), why.c_str());
    }
    return why.empty();
}

}  // namespace online
