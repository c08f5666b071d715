#include "online/lobby_ports.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "online/local_network.h"
#include "runtime/log.h"

namespace online {
namespace {

// Connections the kernel completes before the socket thread takes them: a stranger who opens
// them as fast as it can (thousands a second) fills a short queue whenever the thread is held up
// a moment, and the guest's connection is then not answered until the kernel tries it again a
// second or more later.
constexpr int kListenBacklog = 1024;
// The kernel hands a connection over only once its first bytes came with it, or after this many
// seconds without them (it then waits at the door as before). A guest's first step follows its
// handshake by however long its own machine takes to send it, and a network may deliver the
// two apart: in that gap it would wait at the door, where a stranger reopening connections from
// its address pushes it out.
constexpr int kFirstBytesWaitSeconds = 1;

}  // namespace

uint32_t chooseAddress() {
    if (const char* text = std::getenv("VX_LOBBY_ADDRESS"); text != nullptr && *text != '\0') {
        in_addr a{};
        if (::inet_pton(AF_INET, text, &a) == 1) return ntohl(a.s_addr);
    }
    uint32_t chosen = INADDR_LOOPBACK;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) == 0) {
        for (ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
            if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
            if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
            chosen = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
            break;
        }
        ::freeifaddrs(list);
    }
    return chosen;
}

void setSocketOptions(int fd) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);
    const int idle = 5, interval = 2, count = 3;
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
}

int connectToLobby(uint32_t ipv4, uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_in to = endpoint(ipv4, port);
    if (fd < 0 || (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    setSocketOptions(fd);
    return fd;
}

sockaddr_in endpoint(uint32_t ipv4, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(ipv4);
    a.sin_port = htons(port);
    return a;
}

// The first lobby port: $VX_LOBBY_PORT when it is a port number, else the default.
uint16_t firstLobbyPort() {
    const char* text = std::getenv("VX_LOBBY_PORT");
    if (text == nullptr || *text == '\0') return kDefaultLobbyPort;
    char* end = nullptr;
    errno = 0;
    const unsigned long port = std::strtoul(text, &end, 10);
    if (errno == 0 && *end == '\0' && std::isdigit(static_cast<unsigned char>(*text)) != 0 && port >= 1 &&
        port <= 65535) {
        return static_cast<uint16_t>(port);
    }
    Sim68k::logMessage("VX_LOBBY_PORT=%s is not a port number (1 to 65535): lobbies listen from port %u", text,
                       static_cast<unsigned>(kDefaultLobbyPort));
    return kDefaultLobbyPort;
}

// A socket listening on every address of this machine, on the first of the lobby ports from
// `first` that no other socket holds; -1 when none could be had, with the reason logged:
// `limitReached` when no port or no socket was left.
int listenOnLobbyPort(uint16_t first, uint16_t& port, bool& limitReached) {
    limitReached = false;
    const unsigned last = std::min<unsigned>(first + kLobbyPortCount - 1u, 65535u);
    for (unsigned candidate = first; candidate <= last; ++candidate) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            limitReached = true;
            Sim68k::logMessage("cannot open a lobby: no socket: %s", std::strerror(errno));
            return -1;
        }
        // The connections of the last game on this port may linger closing; the next game's lobby
        // still listens on it (another listener on the port still keeps it).
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        ::setsockopt(fd, IPPROTO_TCP, TCP_DEFER_ACCEPT, &kFirstBytesWaitSeconds, sizeof kFirstBytesWaitSeconds);
        const sockaddr_in at = endpoint(INADDR_ANY, static_cast<uint16_t>(candidate));
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 && ::listen(fd, kListenBacklog) == 0) {
            port = static_cast<uint16_t>(candidate);
            return fd;
        }
        const int error = errno;
        ::close(fd);
        if (error != EADDRINUSE) {
            Sim68k::logMessage("cannot open a lobby on port %u: %s", candidate, std::strerror(error));
            return -1;
        }
    }
    limitReached = true;
    Sim68k::logMessage("cannot open a lobby: ports %u to %u are all in use, by other lobbies or other programs; "
                       "VX_LOBBY_PORT sets the first port to try",
                       static_cast<unsigned>(first), last);
    return -1;
}

}  // namespace online
