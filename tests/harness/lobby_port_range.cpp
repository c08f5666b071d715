// Linked into every test program: before any test runs, the process takes a range of lobby ports
// no other process holds, and hands it on through VX_LOBBY_PORT to its own lobbies and to the
// programs its tests start. Ranges are held through a lock file per range in a folder every test
// run of the machine shares, so two runs at once (two clones, or a developer's run beside CI) never
// share one; the lock goes with the process, however it ends.
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Below the ports the system hands out for outgoing connections (32768 on), so none of those
// lands in a range.
constexpr unsigned kFirstPort = 20000;
constexpr unsigned kEndPort = 32768;
// Enough for the lobbies a test holds at once, the ports it holds to play "another program" and
// the lobby layer's sixteen tries from the first.
constexpr unsigned kRangeSize = 32;

bool portFree(unsigned port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_ANY);
    at.sin_port = htons(static_cast<uint16_t>(port));
    const bool free = ::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 && ::listen(fd, 1) == 0;
    ::close(fd);
    return free;
}

std::string lockFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
    folder += "/vx-test-lobby-ports";
    // Shared by every user's runs, as the ports are.
    if (::mkdir(folder.c_str(), 01777) == 0) ::chmod(folder.c_str(), 01777);
    return folder;
}

struct LobbyPortRange {
    LobbyPortRange() {
        // A port given is where the search starts (a developer keeping runs apart by hand).
        unsigned start = kFirstPort;
        if (const char* given = std::getenv("VX_LOBBY_PORT")) {
            const unsigned long port = std::strtoul(given, nullptr, 10);
            if (port >= kFirstPort && port + kRangeSize <= kEndPort) start = static_cast<unsigned>(port);
        }
        const std::string folder = lockFolder();
        const unsigned count = (kEndPort - kFirstPort) / kRangeSize;
        const unsigned first = (start - kFirstPort) / kRangeSize;
        for (unsigned i = 0; i < count; ++i) {
            const unsigned base = kFirstPort + ((first + i) % count) * kRangeSize;
            const std::string path = folder + "/" + std::to_string(base) + ".lock";
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0) continue;
            ::fchmod(fd, 0666);  // another user's run locks it too
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd);
                continue;
            }
            // Held by a process that takes no lock (a person's program, another kind of test).
            bool allFree = true;
            for (unsigned p = base; p < base + kRangeSize && allFree; ++p) allFree = portFree(p);
            if (!allFree) {
                ::close(fd);
                continue;
            }
            lock = fd;  // kept open, and locked, until the process ends
            ::setenv("VX_LOBBY_PORT", std::to_string(base).c_str(), 1);
            return;
        }
        std::fprintf(stderr, "no free range of %u lobby ports from %u to %u: lobbies use VX_LOBBY_PORT or their default\n",
                     kRangeSize, kFirstPort, kEndPort);
    }
    int lock = -1;
};

const LobbyPortRange range;

}  // namespace
