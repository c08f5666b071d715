// The way between a guest and a host that are not on one machine, played on loopback: the guest
// joins the relay (its invitation names the relay's address and port, with the host's secret), and
// the relay carries each of its connections to the host's lobby from an address of its own, as a
// router in front of the guest's machine would. Each direction is late by the same delay. The
// connection to the host is made when the guest's first bytes are due there, right before them;
// or, handed over early, when they leave the guest, so that the host has the connection one way
// before its first bytes, as a network that delivers the handshake's last packet apart from the
// data does. Nothing keeps another connection from the guest's address from coming between the
// two. It carries any number of connections, one after another or at once, and says for each when
// its first bytes reached the host and when the host's first frames came back.
//
// It keeps the guest's first step as the host got it, for a stranger to send again, and as it
// left the guest, and can send a copy of the guest's next first step ahead of it, on a connection
// of its own, as someone on the way with a faster route would.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "online/steam_id.h"
#include "tests/harness/loopback_listener.h"

namespace doortest {

using RelayClock = std::chrono::steady_clock;

// A frame as it goes on a lobby connection: its length (4 bytes, little-endian), then the body.
inline std::vector<uint8_t> framed(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> frame(4);
    for (size_t i = 0; i < 4; ++i) frame[i] = static_cast<uint8_t>(body.size() >> (8 * i));
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

// A connection to the host's lobby from `from` (host byte order) on its way: non-blocking, the
// port chosen at the connect. -1 when it failed at once.
inline int connectFrom(uint32_t from, uint64_t lobby) {
    uint32_t ip = 0;
    uint16_t port = 0;
    if (!online::lobbyEndpoint(lobby, ip, port)) return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Thousands of connections a second from one address need the port chosen at the connect,
    // which may take one still closing from a connection to another place.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
    ::setsockopt(fd, IPPROTO_TCP, 1 /* TCP_NODELAY */, &one, sizeof one);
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
    return fd;
}

// What one connection the relay carried to the host saw.
struct Carried {
    bool copy = false;                       // a copy of the guest's first step sent ahead, not the guest's
    bool reachedHost = false;
    RelayClock::time_point firstByteAtHost;  // when its first bytes went to the host
    // The host's first frames, each when the relay had it whole, with its length (the body's).
    std::vector<std::pair<RelayClock::time_point, uint32_t>> hostFrames;
    uint64_t hostBytes = 0;
    bool hostEnded = false;                  // the host ended it (or it could not be made)
};

class DelayedRelay {
public:
    // Connections to the host go from `from` (host byte order), each direction `delay` late; with
    // `connectionAhead`, each is made as its first bytes leave the guest, `delay` before they come.
    DelayedRelay(uint32_t from, std::chrono::milliseconds delay, bool connectionAhead = false)
        : from_(from), delay_(delay), connectionAhead_(connectionAhead) {
        if (listen_.ok()) id_ = online::makeLobbyId(INADDR_LOOPBACK, listen_.port());
        thread_ = std::thread([this] { run(); });
    }
    ~DelayedRelay() {
        stop_.store(true);
        thread_.join();
        for (auto& pipe : pipes_) closePipe(*pipe);
    }
    DelayedRelay(const DelayedRelay&) = delete;
    DelayedRelay& operator=(const DelayedRelay&) = delete;

    // The id to invite the guest to: the relay's own address and port.
    uint64_t lobbyId() const { return id_; }

    // The host's lobby that the next connections go to. What was carried so far is forgotten; the
    // recorded first step is kept until the guest sends another.
    void goTo(uint64_t lobby) {
        std::lock_guard<std::mutex> guard(lock_);
        lobby_ = lobby;
        ++generation_;
        carried_.clear();
    }
    // A copy of the guest's next first step goes to the host at once, on a connection of its own,
    // ahead of the guest's own, which keeps its delay.
    void raceTheNextFirstStep() { race_.store(true); }

    // The connections carried since the last goTo, in the order they were made.
    std::vector<Carried> carried() const {
        std::lock_guard<std::mutex> guard(lock_);
        return carried_;
    }
    // The guest's last first step as the host got it (its length first); empty before any.
    std::vector<uint8_t> recordedFirstStep() const {
        std::lock_guard<std::mutex> guard(lock_);
        return recorded_;
    }
    // The guest's last first step as it came to the relay, whole and naming the host's lobby,
    // before the host has it; empty before any.
    std::vector<uint8_t> firstStepOnItsWay() const {
        std::lock_guard<std::mutex> guard(lock_);
        return onItsWay_;
    }
    // The guest's connections carried since the last goTo (copies sent ahead not counted).
    size_t guestConnections() const {
        std::lock_guard<std::mutex> guard(lock_);
        return static_cast<size_t>(std::count_if(carried_.begin(), carried_.end(), [](const Carried& c) { return !c.copy; }));
    }

private:
    struct Piece {
        RelayClock::time_point due;
        std::vector<uint8_t> bytes;
        size_t done = 0;
    };
    struct Pipe {
        int guest = -1;  // -1 for a copy sent ahead
        int host = -1;
        bool hostConnected = false;
        uint64_t lobby = 0;
        uint64_t generation = 0;
        size_t index = 0;  // into carried_
        std::deque<Piece> toHost, toGuest;
        std::vector<uint8_t> head;  // the guest's first bytes, until its join names a lobby
        bool headPassed = false;
        std::vector<uint8_t> firstStep;  // the guest's first frame, whole once its length is read
        uint64_t sentToHost = 0;
        bool published = false;
        std::vector<uint8_t> hostIn;  // the host's first frames, until four are read
        size_t hostParsed = 0;
        size_t hostFrames = 0;
        bool guestEnded = false, hostEnded = false;
        bool done = false;
        // A copy of this guest's first step sent ahead of it (into carried_): this one's bytes go
        // to the host only in a later round than the copy's, which a starved relay might
        // otherwise send after this one in the same round.
        std::optional<size_t> copyAhead;
    };

    bool copyHasGoneAhead(const Pipe& pipe, RelayClock::time_point now) {
        if (!pipe.copyAhead) return true;
        std::lock_guard<std::mutex> guard(lock_);
        if (pipe.generation != generation_ || *pipe.copyAhead >= carried_.size()) return true;
        const Carried& copy = carried_[*pipe.copyAhead];
        return copy.hostEnded || (copy.reachedHost && copy.firstByteAtHost < now);
    }

    template <typename F>
    void record(const Pipe& pipe, F&& change) {
        std::lock_guard<std::mutex> guard(lock_);
        if (pipe.generation == generation_ && pipe.index < carried_.size()) change(carried_[pipe.index]);
    }

    std::unique_ptr<Pipe> newPipe(bool copy) {
        auto pipe = std::make_unique<Pipe>();
        std::lock_guard<std::mutex> guard(lock_);
        pipe->lobby = lobby_;
        pipe->generation = generation_;
        pipe->index = carried_.size();
        carried_.push_back(Carried{});
        carried_.back().copy = copy;
        return pipe;
    }

    void closePipe(Pipe& pipe) {
        for (int* fd : {&pipe.guest, &pipe.host}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
        pipe.done = true;
    }

    // What the guest sent: its join names the relay's lobby, which becomes the host's.
    void fromGuest(Pipe& pipe, const uint8_t* p, size_t n, RelayClock::time_point now) {
        std::vector<uint8_t> bytes(p, p + n);
        if (!pipe.headPassed) {
            pipe.head.insert(pipe.head.end(), bytes.begin(), bytes.end());
            // Length, kind, four opening bytes and the version, then the lobby.
            if (pipe.head.size() < 18 && !pipe.guestEnded) return;
            if (pipe.head.size() >= 18) {
                uint64_t named = 0;
                for (int i = 7; i >= 0; --i) named = named << 8 | pipe.head[10 + static_cast<size_t>(i)];
                if (named == id_) {
                    for (size_t i = 0; i < 8; ++i) pipe.head[10 + i] = static_cast<uint8_t>(pipe.lobby >> (8 * i));
                }
            }
            bytes = std::move(pipe.head);
            pipe.headPassed = true;
        }
        if (bytes.empty()) return;
        if (!wholeFirstStep(pipe)) {
            for (size_t i = 0; i < bytes.size() && !wholeFirstStep(pipe) && pipe.firstStep.size() < 4 + 4096; ++i) {
                pipe.firstStep.push_back(bytes[i]);
            }
            if (wholeFirstStep(pipe) && pipe.guest >= 0) {
                {
                    std::lock_guard<std::mutex> guard(lock_);
                    onItsWay_ = pipe.firstStep;
                }
                if (race_.exchange(false)) sendAhead(pipe, now);
            }
        }
        pipe.toHost.push_back({now + delay_, std::move(bytes), 0});
    }

    static size_t frameLength(const uint8_t* b) {
        return static_cast<size_t>(b[0]) | static_cast<size_t>(b[1]) << 8 | static_cast<size_t>(b[2]) << 16 |
               static_cast<size_t>(b[3]) << 24;
    }
    static bool wholeFirstStep(const Pipe& pipe) {
        return pipe.firstStep.size() >= 4 && pipe.firstStep.size() == 4 + frameLength(pipe.firstStep.data());
    }

    void sendAhead(Pipe& original, RelayClock::time_point now) {
        auto copy = newPipe(true);
        copy->guestEnded = true;  // nobody behind it: the host's answer goes nowhere
        copy->toHost.push_back({now, original.firstStep, 0});
        if (copy->generation == original.generation) original.copyAhead = copy->index;
        pipes_.push_back(std::move(copy));
    }

    void fromHost(Pipe& pipe, const uint8_t* p, size_t n, RelayClock::time_point now) {
        record(pipe, [&](Carried& c) { c.hostBytes += n; });
        // The host's first few frames, told apart by their lengths.
        if (pipe.hostFrames < 4 && pipe.hostIn.size() < (1u << 20)) {
            pipe.hostIn.insert(pipe.hostIn.end(), p, p + n);
            while (pipe.hostFrames < 4 && pipe.hostIn.size() - pipe.hostParsed >= 4) {
                const size_t body = frameLength(pipe.hostIn.data() + pipe.hostParsed);
                if (pipe.hostIn.size() - pipe.hostParsed - 4 < body) break;
                record(pipe, [&](Carried& c) { c.hostFrames.emplace_back(now, static_cast<uint32_t>(body)); });
                ++pipe.hostFrames;
                pipe.hostParsed += 4 + body;
            }
        }
        if (pipe.guest >= 0) pipe.toGuest.push_back({now + delay_, std::vector<uint8_t>(p, p + n), 0});
    }

    // Sends what is due of `queue` on `fd`; false when the connection failed.
    static bool sendDue(int fd, std::deque<Piece>& queue, RelayClock::time_point now, uint64_t* counted = nullptr) {
        while (!queue.empty() && queue.front().due <= now) {
            Piece& piece = queue.front();
            const ssize_t w = ::send(fd, piece.bytes.data() + piece.done, piece.bytes.size() - piece.done,
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (w < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            piece.done += static_cast<size_t>(w);
            if (counted != nullptr) *counted += static_cast<uint64_t>(w);
            if (piece.done < piece.bytes.size()) return true;
            queue.pop_front();
        }
        return true;
    }

    void run() {
        std::vector<pollfd> fds;
        while (!stop_.load()) {
            auto now = RelayClock::now();
            fds.clear();
            fds.push_back({listen_.fd(), POLLIN, 0});
            auto next = now + std::chrono::milliseconds(10);
            for (const auto& pipe : pipes_) {
                const bool hostDue = !pipe->toHost.empty() && pipe->toHost.front().due <= now;
                const bool guestDue = !pipe->toGuest.empty() && pipe->toGuest.front().due <= now;
                if (!pipe->toHost.empty() && !hostDue) next = std::min(next, pipe->toHost.front().due);
                if (!pipe->toGuest.empty() && !guestDue) next = std::min(next, pipe->toGuest.front().due);
                short g = 0;
                if (pipe->guest >= 0 && !pipe->guestEnded) g |= POLLIN;
                if (pipe->guest >= 0 && guestDue) g |= POLLOUT;
                fds.push_back({pipe->guest, g, 0});
                short h = 0;
                if (pipe->host >= 0 && pipe->hostConnected && !pipe->hostEnded) h |= POLLIN;
                if (pipe->host >= 0 && (!pipe->hostConnected || hostDue)) h |= POLLOUT;
                fds.push_back({pipe->host, h, 0});
            }
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
            ::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(0, wait + 1)));
            now = RelayClock::now();
            const size_t polled = pipes_.size();
            for (size_t i = 0; i < polled; ++i) step(*pipes_[i], fds[1 + 2 * i].revents, fds[2 + 2 * i].revents, now);
            if ((fds[0].revents & POLLIN) != 0) {
                while (true) {
                    const int fd = ::accept4(listen_.fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                    if (fd < 0) break;
                    auto pipe = newPipe(false);
                    pipe->guest = fd;
                    pipes_.push_back(std::move(pipe));
                }
            }
            std::erase_if(pipes_, [](const std::unique_ptr<Pipe>& p) { return p->done; });
        }
    }

    void step(Pipe& pipe, short guestEvents, short hostEvents, RelayClock::time_point now) {
        uint8_t chunk[65536];
        if (pipe.guest >= 0 && !pipe.guestEnded && (guestEvents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t r = ::recv(pipe.guest, chunk, sizeof chunk, MSG_DONTWAIT);
            if (r > 0) {
                fromGuest(pipe, chunk, static_cast<size_t>(r), now);
            } else if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                pipe.guestEnded = true;
                fromGuest(pipe, chunk, 0, now);  // a head shorter than a join goes as it is
            }
        }
        if (pipe.host >= 0 && !pipe.hostConnected && hostEvents != 0) {
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(pipe.host, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
                return hostGone(pipe);
            }
            pipe.hostConnected = true;
        }
        if (pipe.host >= 0 && pipe.hostConnected && !pipe.hostEnded && (hostEvents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t r = ::recv(pipe.host, chunk, sizeof chunk, MSG_DONTWAIT);
            if (r > 0) {
                fromHost(pipe, chunk, static_cast<size_t>(r), now);
            } else if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                return hostGone(pipe);
            }
        }
        // The connection to the host is made when its first bytes are due there, or early as they
        // leave the guest (a copy sent ahead goes at once either way).
        if (pipe.host < 0 && !pipe.hostEnded && !pipe.toHost.empty() &&
            (pipe.toHost.front().due <= now || (connectionAhead_ && pipe.guest >= 0))) {
            pipe.host = connectFrom(from_, pipe.lobby);
            if (pipe.host < 0) return hostGone(pipe);
            // On loopback the handshake is over at once: the first bytes go in this same step, as
            // a real guest's follow its handshake, not a turn of a busy relay's loop later.
            pollfd made{pipe.host, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof error;
            if (::poll(&made, 1, 0) == 1 && (made.revents & POLLOUT) != 0 &&
                ::getsockopt(pipe.host, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
                pipe.hostConnected = true;
            }
        }
        if (pipe.host >= 0 && pipe.hostConnected && copyHasGoneAhead(pipe, now)) {
            const uint64_t before = pipe.sentToHost;
            if (!sendDue(pipe.host, pipe.toHost, now, &pipe.sentToHost)) return hostGone(pipe);
            if (before == 0 && pipe.sentToHost > 0) {
                record(pipe, [&](Carried& c) {
                    c.reachedHost = true;
                    c.firstByteAtHost = now;
                });
            }
            if (!pipe.published && pipe.guest >= 0 && wholeFirstStep(pipe) && pipe.sentToHost >= pipe.firstStep.size()) {
                pipe.published = true;
                std::lock_guard<std::mutex> guard(lock_);
                recorded_ = pipe.firstStep;
            }
        }
        if (pipe.guest >= 0 && !sendDue(pipe.guest, pipe.toGuest, now)) pipe.guestEnded = true;
        // Either end's going reaches the other once what it sent before has.
        if (pipe.guestEnded && pipe.toHost.empty()) {
            if (pipe.guest < 0 && pipe.host >= 0 && !pipe.hostEnded) return;  // a copy waits for the host's end
            closePipe(pipe);
        } else if (pipe.hostEnded && pipe.toGuest.empty()) {
            closePipe(pipe);
        }
    }

    void hostGone(Pipe& pipe) {
        if (!pipe.hostEnded) record(pipe, [](Carried& c) { c.hostEnded = true; });
        pipe.hostEnded = true;
        pipe.toHost.clear();
        if (pipe.host >= 0) ::close(pipe.host);
        pipe.host = -1;
        if (pipe.toGuest.empty() || pipe.guest < 0) closePipe(pipe);
    }

    const uint32_t from_;
    const std::chrono::milliseconds delay_;
    const bool connectionAhead_;
    uint64_t id_ = 0;
    vxtest::LoopbackListener listen_{64, SOCK_NONBLOCK | SOCK_CLOEXEC};
    std::vector<std::unique_ptr<Pipe>> pipes_;  // relay thread only
    std::atomic<bool> race_{false};
    mutable std::mutex lock_;
    uint64_t lobby_ = 0;
    uint64_t generation_ = 0;
    std::vector<Carried> carried_;
    std::vector<uint8_t> recorded_;
    std::vector<uint8_t> onItsWay_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace doortest
