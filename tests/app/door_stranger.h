// A stranger at a lobby's door who knows only its address and port, as anyone on the network
// may: threads on loopback addresses of their own, each doing one thing over and over, as fast as
// it can, until stopped. And the share of a core a thread of another process
// takes, read from /proc.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "online/lobby_seal.h"
#include "online/lobby_wire.h"
#include "online/local_service.h"
#include "online/steam_id.h"

namespace doortest {

class DoorStranger {
public:
    enum class Way {
        HoldsSilent,        // connects and says nothing, and connects again the moment it is ended
        SaysWhoThenSilent,  // sends a well-formed join and says nothing more; again when ended
        ConnectsAndCloses,  // connects and closes at once
    };

    // Thread i on address `first` + i (host byte order). Each address is good for some
    // thirty thousand connections a minute to one place: the ports of closed ones wait a minute
    // before another connection may have them, so each stranger takes addresses of its own.
    DoorStranger(Way way, uint64_t lobby, uint32_t first, int threads = 8) : way_(way), lobby_(lobby), first_(first) {
        for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { run(i); });
    }
    ~DoorStranger() { stop(); }
    DoorStranger(const DoorStranger&) = delete;
    DoorStranger& operator=(const DoorStranger&) = delete;

    void stop() {
        stop_.store(true);
        for (std::thread& t : threads_) {
            if (t.joinable()) t.join();
        }
    }
    // Connections made, and of those that sent a join, the ones the host answered with its
    // refusal (so the join was well-formed).
    uint64_t connections() const { return connections_.load(); }
    uint64_t challenges() const { return challenges_.load(); }

private:
    // A connection from `from` (host byte order) to the lobby, made within a second; -1 when not.
    int open(uint32_t from) const {
        uint32_t ip = 0;
        uint16_t port = 0;
        if (!online::lobbyEndpoint(lobby_, ip, port)) return -1;
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        // The port is chosen at the connect, which may take one still closing from an earlier
        // connection to another place: thousands a second from one address need that.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(from);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(ip);
        to.sin_port = htons(port);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 ||
            (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
            ::close(fd);
            return -1;
        }
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        if (::poll(&p, 1, 1000) != 1 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void run(int index) {
        const uint32_t from = first_ + static_cast<uint32_t>(index);
        std::mt19937_64 random(std::random_device{}());
        while (!stop_.load()) {
            const int fd = open(from);
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            connections_.fetch_add(1);
            if (way_ == Way::ConnectsAndCloses) {
                ::close(fd);
                continue;
            }
            if (way_ == Way::SaysWhoThenSilent) {
                // A join as the program sends it, with a secret of its own.
                const std::vector<uint8_t> join =
                    online::joinFrame(lobby_, online::newLobbySecret(), online::newJoinNonce());
                std::vector<uint8_t> frame(4);
                for (size_t i = 0; i < 4; ++i) frame[i] = static_cast<uint8_t>(join.size() >> (8 * i));
                frame.insert(frame.end(), join.begin(), join.end());
                [[maybe_unused]] ssize_t sent = ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
            }
            // Silent until the host ends the connection.
            std::vector<uint8_t> heard;
            while (!stop_.load()) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 100) != 1) continue;
                uint8_t chunk[256];
                const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
                if (n <= 0) break;
                const bool before = heard.size() > 4;
                heard.insert(heard.end(), chunk, chunk + n);
                if (!before && heard.size() > 4 && heard[4] == online::kRefuse) challenges_.fetch_add(1);
            }
            ::close(fd);
        }
    }

    const Way way_;
    const uint64_t lobby_;
    const uint32_t first_;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> connections_{0};
    std::atomic<uint64_t> challenges_{0};
    std::vector<std::thread> threads_;
};

// Loopback addresses for a stranger, none of them 127.0.0.1 (the guest's): 127.x.y.2 and the
// next ones, x and y at random.
inline uint32_t strangerAddresses() {
    std::random_device random;
    return 0x7F000002u | (1 + random() % 254) << 16 | (random() % 256) << 8;
}

// The processor time (user and system, in seconds) the thread named `name` of process `pid` has
// taken so far; negative when there is none.
inline double threadSeconds(pid_t pid, const std::string& name) {
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm != name) continue;
        std::string stat;
        std::getline(std::ifstream(task.path() / "stat"), stat);
        // The fields after the name, which may hold blanks, in parentheses: state is the 3rd
        // field, utime the 14th and stime the 15th.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) return -1;
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14) utime = std::stoull(field);
            if (i == 15) stime = std::stoull(field);
        }
        return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    return -1;
}

}  // namespace doortest
