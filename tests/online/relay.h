// A TCP relay on 127.0.0.1 between a joiner and a lobby, to break the way between two machines in
// one test process: the joiner is given the relay's lobby id, and the relay passes the bytes both
// ways until the test freezes it (it stops reading either side, as a stopped machine or a dead
// route would) or cuts it (both ends are reset, as when the connection is killed). Given another
// address of the owner's machine, it reaches the lobby there, as a router that forwards the
// lobby's port to the machine does. It keeps what the joiner sent, for a test to send again, and
// can change, repeat or send back the next large piece the owner sends, or change a byte of what
// the joiner sends, as a meddler on the way would.
//
// Given a delay, it is the way to a machine that far away: each piece reaches the other side that
// long after it came, the connection to the owner is opened only when the joiner's first bytes
// are due there (as a real network's handshake comes a round trip before them, and nothing else
// from the joiner's address comes between its handshake and those bytes), an end reaches
// the other side behind what came before it, and it carries one connection after another.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "online/steam_id.h"
#include "tests/harness/connect_gate.h"

namespace onlinetest {

class Relay {
public:
    explicit Relay(uint64_t lobby, uint32_t ownerAddress = 0, std::chrono::milliseconds delay = {})
        : lobby_(lobby), ownerAddress_(ownerAddress), delay_(delay) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 && ::listen(listen_, 16) == 0 &&
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&at), &length) == 0) {
            id_ = online::makeLobbyId(INADDR_LOOPBACK, ntohs(at.sin_port));
        }
        thread_ = std::thread([this] { run(); });
    }
    ~Relay() {
        stop_.store(true);
        thread_.join();
        for (int fd : {listen_, joiner_, owner_}) {
            if (fd >= 0) ::close(fd);
        }
    }
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    // The id to join instead of the lobby's.
    uint64_t lobbyId() const { return id_; }
    void freeze() { mode_.store(kFrozen); }
    void cut() { mode_.store(kCut); }
    // The next piece of at least kMeddledSize bytes from the owner reaches the joiner with one bit
    // of its middle byte flipped, or twice, or goes back to the owner in its place.
    static constexpr size_t kMeddledSize = 256;
    void flipABit() { meddle_.store(kFlip); }
    void repeat() { meddle_.store(kRepeat); }
    void reflect() { meddle_.store(kReflect); }
    bool meddled() const { return meddle_.load() == kDone; }
    // The byte at `offset` of the joiner's stream (counted from its first byte) reaches the owner
    // with its lowest bit flipped. Before the joiner connects.
    void flipJoinerBit(uint64_t offset) { joinerFlip_.store(offset); }
    // The joiner's connections carried so far.
    int connections() const { return connections_.load(); }
    // The first bytes the joiner sent, as the owner got them.
    std::vector<uint8_t> joinerBytes() const {
        std::lock_guard<std::mutex> guard(recordLock_);
        return recorded_;
    }

private:
    enum Mode { kPassing, kFrozen, kCut };
    enum Meddle { kNone, kFlip, kRepeat, kReflect, kDone };

    using Clock = std::chrono::steady_clock;
    struct Piece {
        Clock::time_point due;
        std::vector<uint8_t> bytes;  // empty: the end of the stream
    };

    void run() {
        if (delay_.count() > 0) return runDelayed();
        while (!stop_.load()) {
            const int mode = mode_.load();
            if (mode == kCut && joiner_ >= 0) {
                const linger reset{1, 0};
                for (int* fd : {&joiner_, &owner_}) {
                    ::setsockopt(*fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                    ::close(*fd);
                    *fd = -1;
                }
            }
            if (joiner_ < 0) {
                pollfd p{listen_, POLLIN, 0};
                if (mode == kPassing && ::poll(&p, 1, 10) == 1) accept();
                if (mode != kPassing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            if (mode == kFrozen) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            pollfd p[2] = {{joiner_, POLLIN, 0}, {owner_, POLLIN, 0}};
            if (::poll(p, 2, 10) <= 0) continue;
            if (p[0].revents != 0 && !pass(joiner_, owner_, true)) stopPassing();
            if (joiner_ >= 0 && p[1].revents != 0 && !pass(owner_, joiner_, false)) stopPassing();
        }
    }

    // One connection after another, each piece `delay_` late.
    void runDelayed() {
        while (!stop_.load()) {
            if (joiner_ < 0) {
                pollfd p{listen_, POLLIN, 0};
                if (::poll(&p, 1, 10) != 1) continue;
                joiner_ = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
                forwarded_ = 0;
                joinerEnded_ = ownerEnded_ = false;
                toOwner_.clear();
                toJoiner_.clear();
                if (joiner_ >= 0) connections_.fetch_add(1);
                continue;
            }
            const auto now = Clock::now();
            if (!deliver(toOwner_, owner_, now, true) || !deliver(toJoiner_, joiner_, now, false) ||
                (joinerEnded_ && ownerEnded_ && toOwner_.empty() && toJoiner_.empty())) {
                for (int* fd : {&joiner_, &owner_}) {
                    if (*fd >= 0) ::close(*fd);
                    *fd = -1;
                }
                continue;
            }
            pollfd p[2] = {{joinerEnded_ ? -1 : joiner_, POLLIN, 0}, {ownerEnded_ ? -1 : owner_, POLLIN, 0}};
            if (::poll(p, 2, 1) <= 0) continue;
            if (p[0].revents != 0) take(joiner_, toOwner_, joinerEnded_, true);
            if (p[1].revents != 0) take(owner_, toJoiner_, ownerEnded_, false);
        }
    }

    // What came on `from`, queued to reach the other side `delay_` later.
    void take(int from, std::deque<Piece>& queue, bool& ended, bool joinerToOwner) {
        uint8_t chunk[65536];
        const ssize_t r = ::recv(from, chunk, sizeof chunk, 0);
        Piece piece{Clock::now() + delay_, {}};
        if (r <= 0) {
            ended = true;
        } else {
            if (joinerToOwner) rewriteJoin(chunk, r);
            piece.bytes.assign(chunk, chunk + r);
        }
        queue.push_back(std::move(piece));
    }

    // Hands on what is due; false when the connection is over.
    bool deliver(std::deque<Piece>& queue, int& to, Clock::time_point now, bool toOwner) {
        std::optional<vxtest::ConnectGate::Shut> firstBytes;
        while (!queue.empty() && queue.front().due <= now) {
            if (toOwner && to < 0) {
                firstBytes.emplace(vxtest::ConnectGate::ofThisProcess());
                to = connectToOwner();
            }
            if (to < 0) return false;
            const std::vector<uint8_t>& bytes = queue.front().bytes;
            if (bytes.empty()) {
                ::shutdown(to, SHUT_WR);
            } else {
                for (size_t done = 0; done < bytes.size();) {
                    const ssize_t w = ::send(to, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
                    if (w <= 0) return false;
                    done += static_cast<size_t>(w);
                }
            }
            queue.pop_front();
        }
        if (firstBytes) firstBytes->untilTaken(to);
        return true;
    }

    int connectToOwner() const {
        uint32_t ip = 0;
        uint16_t port = 0;
        online::lobbyEndpoint(lobby_, ip, port);
        if (ownerAddress_ != 0) ip = ownerAddress_;
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(ip);
        to.sin_port = htons(port);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // The join names the relay's lobby, which becomes the real one; the byte asked for is
    // changed; the first bytes are kept.
    void rewriteJoin(uint8_t* chunk, ssize_t r) {
        // The join frame's lobby id: bytes 10 to 17 of the stream (length, kind, magic, version).
        const uint64_t flip = joinerFlip_.load();
        for (ssize_t i = 0; i < r; ++i, ++forwarded_) {
            if (forwarded_ >= 10 && forwarded_ < 18) chunk[i] = static_cast<uint8_t>(lobby_ >> (8 * (forwarded_ - 10)));
            if (flip != 0 && forwarded_ == flip) chunk[i] ^= 0x01;
        }
        std::lock_guard<std::mutex> guard(recordLock_);
        if (recorded_.size() < 4096) recorded_.insert(recorded_.end(), chunk, chunk + r);
    }

    void accept() {
        joiner_ = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (joiner_ >= 0) connections_.fetch_add(1);
        uint32_t ip = 0;
        uint16_t port = 0;
        online::lobbyEndpoint(lobby_, ip, port);
        if (ownerAddress_ != 0) ip = ownerAddress_;
        owner_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(ip);
        to.sin_port = htons(port);
        if (joiner_ < 0 || ::connect(owner_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) stopPassing();
    }

    // Copies what arrived on `from`; the join names the relay's lobby, which becomes the real one.
    bool pass(int from, int to, bool joinerToOwner) {
        uint8_t chunk[65536];
        const ssize_t r = ::recv(from, chunk, sizeof chunk, 0);
        if (r <= 0) return false;
        if (joinerToOwner) rewriteJoin(chunk, r);
        int copies = 1;
        if (!joinerToOwner && static_cast<size_t>(r) >= kMeddledSize) {
            const int meddle = meddle_.load();
            if (meddle == kFlip) chunk[r / 2] ^= 0x10;
            if (meddle == kRepeat) copies = 2;
            if (meddle == kReflect) to = from;
            if (meddle == kFlip || meddle == kRepeat || meddle == kReflect) meddle_.store(kDone);
        }
        for (int copy = 0; copy < copies; ++copy) {
            for (ssize_t done = 0; done < r;) {
                const ssize_t w = ::send(to, chunk + done, static_cast<size_t>(r - done), MSG_NOSIGNAL);
                if (w <= 0) return false;
                done += w;
            }
        }
        return true;
    }

    void stopPassing() {
        for (int* fd : {&joiner_, &owner_}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
        mode_.store(kCut);
    }

    const uint64_t lobby_;
    const uint32_t ownerAddress_;
    const std::chrono::milliseconds delay_;
    uint64_t id_ = 0;
    int listen_ = -1;
    int joiner_ = -1;
    int owner_ = -1;
    uint64_t forwarded_ = 0;
    std::atomic<int> mode_{kPassing};
    std::atomic<int> meddle_{kNone};
    std::atomic<uint64_t> joinerFlip_{0};
    std::atomic<int> connections_{0};
    bool joinerEnded_ = false;
    bool ownerEnded_ = false;
    std::deque<Piece> toOwner_;
    std::deque<Piece> toJoiner_;
    mutable std::mutex recordLock_;
    std::vector<uint8_t> recorded_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace onlinetest
