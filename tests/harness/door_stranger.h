// A stranger at a lobby's door who knows its address and port, as anyone on the network may, and
// perhaps what a guest sent on the way there: threads on loopback addresses, each doing one thing
// over and over, as fast as it can, until stopped. And the share of a core a thread of another
// process takes, read from /proc.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "online/lobby_seal.h"
#include "online/lobby_wire.h"
#include "online/local_service.h"
#include "online/steam_id.h"
#include "tests/harness/delayed_relay.h"

namespace doortest {

// A first step as the program sends it, framed, with a secret of the stranger's own: whatever it
// proves, it is not the lobby's secret.
inline std::vector<uint8_t> strangersFirstStep(uint64_t lobby) {
    return framed(online::joinFrame(lobby, online::newLobbySecret(), online::newJoinNonce()));
}

class DoorStranger {
public:
    enum class Way {
        HoldsSilent,        // connects and says nothing, and connects again the moment it is ended (or plainly dead)
        SaysWhoThenSilent,  // sends a whole first step and says nothing more; again when ended
        ConnectsAndCloses,  // connects and closes at once
        AllButTheLastByte,  // sends a first step but its last byte; again when ended
        SendsRecorded,      // sends a first step someone else sent, recorded; again when ended
    };

    struct Options {
        int threads = 8;
        int addresses = 0;  // the threads share this many addresses, one after another; 0: one each
        // The least time between two connections of one thread: a stranger that the host ends at
        // once would otherwise take a core of its own, which the test's machine may not have.
        std::chrono::microseconds pace{0};
        // For SendsRecorded: what to send; nothing while it is empty.
        std::function<std::vector<uint8_t>()> recorded;
    };

    // Thread i on address `first` + i (host byte order), or on `first` + i % addresses. Each
    // address is good for some thirty thousand connections a minute to one place: the ports of
    // closed ones wait a minute before another connection may have them, so each stranger takes
    // addresses of its own.
    DoorStranger(Way way, uint64_t lobby, uint32_t first, int threads = 8)
        : DoorStranger(way, lobby, first, Options{threads, 0, {}, {}}) {}
    DoorStranger(Way way, uint64_t lobby, uint32_t first, Options options)
        : way_(way), lobby_(lobby), first_(first), options_(std::move(options)) {
        ended_.resize(static_cast<size_t>(options_.threads));
        for (int i = 0; i < options_.threads; ++i) threads_.emplace_back([this, i] { run(i); });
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
    uint64_t lobby() const { return lobby_; }
    // Connections made; of those that sent a join, the ones the host answered with its refusal
    // (so the join was well-formed); the ones the host answered with anything; and the ones it
    // ended (the stranger did not).
    uint64_t connections() const { return connections_.load(); }
    uint64_t refusals() const { return refusals_.load(); }
    uint64_t answered() const { return answered_.load(); }
    // Of those answered, the ones that heard anything but "not allowed", the refusal of a join
    // without the lobby's secret.
    uint64_t answeredMore() const { return answeredMore_.load(); }
    uint64_t endedByHost() const { return endedByHost_.load(); }
    // Connections that could not be made: nothing listened there, or not in time.
    uint64_t notMade() const { return notMade_.load(); }
    // How long after the stranger had sent its bytes the host ended each connection, in seconds.
    std::vector<double> lifetimes() const {
        std::lock_guard<std::mutex> guard(endedLock_);
        return lifetimes_;
    }
    // Of those the host ended, the ones it ended between `from` and `to`.
    size_t endedBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) const {
        std::lock_guard<std::mutex> guard(endedLock_);
        size_t n = 0;
        for (const auto& times : ended_) {
            n += static_cast<size_t>(std::count_if(times.begin(), times.end(), [&](auto t) { return t >= from && t <= to; }));
        }
        return n;
    }

    // Its connections open now.
    size_t openNow() const { return heldAt(std::chrono::steady_clock::now()); }
    // Of its connections, the ones the host held open at `at`: made before it, ended after it.
    size_t heldAt(std::chrono::steady_clock::time_point at) const {
        std::lock_guard<std::mutex> guard(endedLock_);
        return static_cast<size_t>(std::count_if(held_.begin(), held_.end(), [&](const auto& h) {
            return h.first <= at && h.second > at;
        }));
    }

private:
    // A connection from `from` (host byte order) to the lobby, made within a second; -1 when not.
    int open(uint32_t from) const {
        const int fd = connectFrom(from, lobby_);
        if (fd < 0) return -1;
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
        const int addresses = options_.addresses > 0 ? options_.addresses : options_.threads;
        const uint32_t from = first_ + static_cast<uint32_t>(index % addresses);
        auto next = std::chrono::steady_clock::now();
        while (!stop_.load()) {
            std::this_thread::sleep_until(next);
            next = std::chrono::steady_clock::now() + options_.pace;
            std::vector<uint8_t> says;
            if (way_ == Way::SaysWhoThenSilent || way_ == Way::AllButTheLastByte) says = strangersFirstStep(lobby_);
            if (way_ == Way::AllButTheLastByte) says.pop_back();
            if (way_ == Way::SendsRecorded) {
                says = options_.recorded();
                if (says.empty()) {
                    next += std::chrono::milliseconds(5);
                    continue;
                }
            }
            const int fd = open(from);
            if (fd < 0) {
                notMade_.fetch_add(1);
                // No lobby there now (the host plays, or is between two): tried again a little later.
                next += std::chrono::milliseconds(10);
                continue;
            }
            connections_.fetch_add(1);
            size_t heldIndex = 0;
            {
                std::lock_guard<std::mutex> guard(endedLock_);
                heldIndex = held_.size();
                held_.emplace_back(std::chrono::steady_clock::now(), std::chrono::steady_clock::time_point::max());
            }
            if (way_ == Way::ConnectsAndCloses) {
                ::close(fd);
                std::lock_guard<std::mutex> guard(endedLock_);
                held_[heldIndex].second = std::chrono::steady_clock::now();
                continue;
            }
            if (!says.empty()) {
                [[maybe_unused]] ssize_t sent = ::send(fd, says.data(), says.size(), MSG_NOSIGNAL);
            }
            const auto sentAt = std::chrono::steady_clock::now();
            // Silent until the host ends the connection, or until it is plainly dead: a host that
            // closed its lobby before it took a connection that said nothing never answers it.
            const auto givesUp = sentAt + kDeadAfter;
            std::vector<uint8_t> heard;
            bool ended = false;
            while (!stop_.load() && std::chrono::steady_clock::now() < givesUp) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 100) != 1) continue;
                uint8_t chunk[256];
                const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
                if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
                if (n <= 0) {
                    ended = true;
                    break;
                }
                if (heard.empty()) answered_.fetch_add(1);
                const bool before = heard.size() > 4;
                heard.insert(heard.end(), chunk, chunk + n);
                if (!before && heard.size() > 4 && heard[4] == online::kRefuse) refusals_.fetch_add(1);
            }
            if (!heard.empty() && heard != framed({online::kRefuse, static_cast<uint8_t>(online::kEnterNotAllowed)})) {
                answeredMore_.fetch_add(1);
            }
            if (ended) {
                endedByHost_.fetch_add(1);
                std::lock_guard<std::mutex> guard(endedLock_);
                const auto now = std::chrono::steady_clock::now();
                ended_[static_cast<size_t>(index)].push_back(now);
                held_[heldIndex].second = now;
                if (lifetimes_.size() < 100000) lifetimes_.push_back(std::chrono::duration<double>(now - sentAt).count());
            }
            if (!ended) {
                std::lock_guard<std::mutex> guard(endedLock_);
                held_[heldIndex].second = std::chrono::steady_clock::now();
            }
            ::close(fd);
            std::this_thread::yield();
        }
    }

    // Longer than the host keeps any connection that has not sent a whole first step.
    static constexpr std::chrono::seconds kDeadAfter{5};

    const Way way_;
    const uint64_t lobby_;
    const uint32_t first_;
    const Options options_;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> connections_{0};
    std::atomic<uint64_t> refusals_{0};
    std::atomic<uint64_t> answered_{0};
    std::atomic<uint64_t> answeredMore_{0};
    std::atomic<uint64_t> endedByHost_{0};
    std::atomic<uint64_t> notMade_{0};
    mutable std::mutex endedLock_;
    std::vector<std::vector<std::chrono::steady_clock::time_point>> ended_;
    std::vector<double> lifetimes_;
    // Each connection's time at the door: when it was made and when it ended.
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::chrono::steady_clock::time_point>> held_;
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
