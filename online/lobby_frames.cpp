// Frames as they arrive on a lobby connection, read and handed on by the socket thread.

#include <sys/socket.h>

#include <cerrno>

#include "online/lobby_wire.h"
#include "online/local_network_impl.h"
#include "runtime/log.h"

namespace online {

void LocalNetwork::Impl::onData(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n) {
    Link& l = *link;
    std::vector<uint8_t> packet(p, p + n);
    if (l.sessionOpen) {
        incomingBytes += packet.size();
        incoming.push_back({l.remote, std::move(packet)});
        return;
    }
    if (l.held.size() < kMaxHeldPackets) l.held.push_back(std::move(packet));
    if (!l.sessionRequested) {
        l.sessionRequested = true;
        l.remoteClosed = false;
        const uint64_t remote = l.remote;
        postSession([remote](ISessionEvents& e) { e.onSessionRequest(remote); });
    }
}

// One whole frame of `link` as it came, past its first step; false when the connection ended.
bool LocalNetwork::Impl::onFrame(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n) {
    Link& l = *link;
    switch (l.phase) {
        case Link::Phase::AwaitAnswer:
            if (onRefusal(link, p[0], p + 1, n - 1, false)) return false;
            if (p[0] != kAnswer) break;
            onAnswer(link, p + 1, n - 1);
            return l.phase == Link::Phase::AwaitWelcome;
        case Link::Phase::AwaitMember:
        case Link::Phase::AwaitWelcome:
        case Link::Phase::Joined:
            return onSealedFrame(link, p, n);
        case Link::Phase::AwaitJoin:  // read by onFirstStep
        case Link::Phase::Connecting:
            break;
    }
    rejected.fetch_add(1);
    linkLost(link);
    return false;
}

// A sealed frame: one that does not open (changed on the way, sent twice, out of order, sealed
// with another key, or sent back to the side that sealed it) ends the connection as a lost one,
// and a join whose part after the proof does not open lets nobody in.
bool LocalNetwork::Impl::onSealedFrame(const std::shared_ptr<Link>& link, const uint8_t* sealed, size_t size) {
    Link& l = *link;
    if (!l.receiveSeal.open(sealed, size, opened) || opened.empty()) {
        rejected.fetch_add(1);
        if (l.phase == Link::Phase::AwaitMember) {
            Sim68k::logMessage("lobby %llu: a join was refused: who joins did not arrive as it was sent",
                               static_cast<unsigned long long>(l.lobby));
        } else {
            Sim68k::logMessage("lobby %llu: a frame from the other player did not open: the connection is ended",
                               static_cast<unsigned long long>(l.lobby));
        }
        linkLost(link);
        return false;
    }
    const uint8_t kind = opened[0];
    const uint8_t* p = opened.data() + 1;
    const size_t n = opened.size() - 1;
    if (l.phase == Link::Phase::AwaitMember) {
        if (kind != kMember) {
            rejected.fetch_add(1);
            removeLink(link);
            return false;
        }
        onMember(link, p, n);
        return l.phase == Link::Phase::Joined;
    }
    if (l.phase == Link::Phase::AwaitWelcome) {
        if (onRefusal(link, kind, p, n, true)) return false;
        if (kind != kWelcome) {
            linkLost(link);
            return false;
        }
        onWelcome(link, p, n);
        return l.phase == Link::Phase::Joined;
    }
    if (kind == kData && n > 0) {
        onData(link, p, n);
        return true;
    }
    if (kind == kBeat && n == 0) return true;
    if (kind == kLeave && n == 0) {
        memberGone(l, kMemberLeft);
        if (!sessionInUse(l)) {
            removeLink(link);
            return false;
        }
        return true;
    }
    if (kind == kClose && n == 0) {
        l.remoteClosed = true;
        l.sessionRequested = false;
        l.held.clear();
        if (!l.inLobby) {
            removeLink(link);
            return false;
        }
        return true;
    }
    rejected.fetch_add(1);
    linkLost(link);
    return false;
}

// Reads what arrived; false when the connection ended.
bool LocalNetwork::Impl::readLink(const std::shared_ptr<Link>& link) {
    Link& l = *link;
    uint8_t chunk[65536];
    const ssize_t r = ::recv(l.fd, chunk, sizeof chunk, 0);
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    if (r <= 0) {
        linkLost(link);
        return false;
    }
    l.lastHeard = Clock::now();
    l.in.insert(l.in.end(), chunk, chunk + r);
    size_t at = 0;
    if (l.phase == Link::Phase::AwaitJoin) {
        if (!onFirstStep(link, at)) return false;
        if (l.phase == Link::Phase::AwaitJoin) return true;  // not all of it came yet
    }
    while (l.in.size() - at >= 4) {
        const uint32_t n = static_cast<uint32_t>(l.in[at]) | static_cast<uint32_t>(l.in[at + 1]) << 8 |
                           static_cast<uint32_t>(l.in[at + 2]) << 16 | static_cast<uint32_t>(l.in[at + 3]) << 24;
        if (n == 0 || n > kMaxFrame) {
            // No frame of the protocol is this long: the stream cannot be followed further.
            rejected.fetch_add(1);
            linkLost(link);
            return false;
        }
        if (l.in.size() - at - 4 < n) break;
        if (!onFrame(link, l.in.data() + at + 4, n)) return false;
        at += 4 + n;
    }
    l.in.erase(l.in.begin(), l.in.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

}  // namespace online
