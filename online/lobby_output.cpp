// Frames going out on a lobby connection: queued whole, handed to the socket as it takes them.

#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>

#include "online/local_network_impl.h"

namespace online {

// Hands the socket what it takes now of the link's output, many frames a call. False on a
// failed send; the caller marks the link broken. `link.sendLock` held.
bool LocalNetwork::Impl::flushLocked(Link& link) {
    constexpr size_t kMaxPieces = 64;
    // A bounded share a call, so that a sender waiting for the link's lock waits little.
    for (size_t handed = 0; !link.out.empty() && handed < kMaxFlushBytes;) {
        iovec pieces[kMaxPieces];
        size_t count = 0;
        size_t skip = link.outSent;
        for (auto it = link.out.begin(); it != link.out.end() && count + 2 <= kMaxPieces; ++it) {
            if (skip < 4) pieces[count++] = {it->length.data() + skip, 4 - skip};
            const size_t bodySkip = skip > 4 ? skip - 4 : 0;
            if (bodySkip < it->body.size()) pieces[count++] = {it->body.data() + bodySkip, it->body.size() - bodySkip};
            skip = 0;
        }
        msghdr message{};
        message.msg_iov = pieces;
        message.msg_iovlen = count;
        const ssize_t w = ::sendmsg(link.fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (w <= 0) return false;
        link.lastProgress = Clock::now();
        link.outBytes -= static_cast<size_t>(w);
        handed += static_cast<size_t>(w);
        for (size_t taken = static_cast<size_t>(w); taken > 0;) {
            const size_t left = 4 + link.out.front().body.size() - link.outSent;
            if (taken < left) {
                link.outSent += taken;
                break;
            }
            taken -= left;
            link.out.pop_front();
            link.outSent = 0;
        }
    }
    return true;
}

// Queues one whole frame and sends what the socket takes at once; never waits. False (and
// the connection marked broken, for the socket thread to end) when a send failed or the
// queue would outgrow its bound. Any thread; `lock` need not be held.
bool LocalNetwork::Impl::writeFrame(Link& link, std::vector<uint8_t> body) {
    std::lock_guard<std::mutex> guard(link.sendLock);
    if (link.broken.load()) return false;
    // Sealed here, under the lock, so that the frames go out in the order of their counters.
    if (link.sendSeal.keyed()) body = link.sendSeal.seal(body.data(), body.size());
    const bool waiting = !link.out.empty();
    if (link.outBytes + 4 + body.size() > kMaxOutgoingBytes) {
        link.broken.store(true);
        wake();
        return false;
    }
    Link::OutFrame frame;
    const uint32_t n = static_cast<uint32_t>(body.size());
    for (size_t i = 0; i < 4; ++i) frame.length[i] = static_cast<uint8_t>(n >> (8 * i));
    frame.body = std::move(body);
    link.outBytes += 4 + frame.body.size();
    link.out.push_back(std::move(frame));
    // Behind waiting output the frame only queues: the socket thread sends it when the socket
    // has room, and the kernel's work for a peer that does not keep up stays off this thread.
    if (waiting) return true;
    link.lastProgress = Clock::now();
    if (!flushLocked(link)) {
        link.broken.store(true);
        wake();
        return false;
    }
    if (!link.out.empty()) wake();
    return true;
}

bool LocalNetwork::Impl::outputWaiting(Link& link) {
    std::lock_guard<std::mutex> guard(link.sendLock);
    return !link.out.empty();
}

// Gives the output still waiting a short while to go out before the connections close.
void LocalNetwork::Impl::flushBeforeClosing() {
    const auto end = Clock::now() + std::chrono::milliseconds(500);
    for (const auto& l : links) {
        for (;;) {
            {
                std::lock_guard<std::mutex> guard(l->sendLock);
                if (l->broken.load() || !flushLocked(*l) || l->out.empty()) break;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0) return;
            pollfd p{l->fd, POLLOUT, 0};
            ::poll(&p, 1, static_cast<int>(left));
        }
    }
}

}  // namespace online
