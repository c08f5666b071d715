// A TCP relay on 127.0.0.1 between a joiner and a lobby, to break the way between two machines in
// one test process: the joiner is given the relay's lobby id, and the relay passes the bytes both
// ways until the test freezes it (it stops reading either side, as a stopped machine or a dead
// route would) or cuts it (both ends are reset, as when the connection is killed). Given another
// address of the owner's machine, it reaches the lobby there, as a router that forwards the
// lobby's port to the machine does. It keeps what the joiner sent, for a test to send again, and
// can change, repeat or send back the next large piece the owner sends, or change a byte of what
// the joiner sends, as a meddler on the way would. (The way to a machine a network's delay away is
// tests/harness/delayed_relay.h.)
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "online/steam_id.h"
#include "tests/harness/loopback_listener.h"

namespace onlinetest {

class Relay {
public:
    explicit Relay(uint64_t lobby, uint32_t ownerAddress = 0) : lobby_(lobby), ownerAddress_(ownerAddress) {
        if (listen_.ok()) id_ = online::makeLobbyId(INADDR_LOOPBACK, listen_.port());
        thread_ = std::thread([this] { run(); });
    }
    ~Relay() {
        stop_.store(true);
        thread_.join();
        for (int fd : {joiner_, owner_}) {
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
    // The first bytes the joiner sent, as the owner got them.
    std::vector<uint8_t> joinerBytes() const {
        std::lock_guard<std::mutex> guard(recordLock_);
        return recorded_;
    }

private:
    enum Mode { kPassing, kFrozen, kCut };
    enum Meddle { kNone, kFlip, kRepeat, kReflect, kDone };

    void run() {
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
                pollfd p{listen_.fd(), POLLIN, 0};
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
        joiner_ = ::accept4(listen_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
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
    uint64_t id_ = 0;
    vxtest::LoopbackListener listen_{16};
    int joiner_ = -1;
    int owner_ = -1;
    uint64_t forwarded_ = 0;
    std::atomic<int> mode_{kPassing};
    std::atomic<int> meddle_{kNone};
    std::atomic<uint64_t> joinerFlip_{0};
    mutable std::mutex recordLock_;
    std::vector<uint8_t> recorded_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace onlinetest
