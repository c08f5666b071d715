// The socket thread: waits on every lobby connection at once, reads what comes, sends what
// waits, and ends what time has run out for.

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "online/lobby_wire.h"
#include "online/local_network_impl.h"

namespace online {

// What time alone ends or keeps up, for a link the poll did not end: a join that took too
// long, output stuck, a joined peer gone silent, a heartbeat due. `lock` held.
void LocalNetwork::Impl::keepTime(const std::shared_ptr<Link>& link, Clock::time_point now, bool reading) {
    Link& l = *link;
    if (l.phase != Link::Phase::Joined) {
        if (now < l.deadline) {
            if (l.fd < 0 && now >= l.knockAt) knock(link);
            return;
        }
        // A step of the join not taken in time: the one who did not take it is dropped, and
        // the way is free for the next. One whose join was answered and that did not say who
        // it is was no guest that knows the secret, but a copy of such a guest's first step.
        if (l.phase == Link::Phase::AwaitJoin) return turnAway(link, DoorRefusal::SaidNothing);
        if (l.phase == Link::Phase::AwaitMember) rejected.fetch_add(1);
        return linkLost(link);
    }
    {
        std::lock_guard<std::mutex> guard(l.sendLock);
        if (!l.out.empty() &&
            now - l.lastProgress >= std::chrono::milliseconds(config.sendTimeoutMilliseconds)) {
            l.broken.store(true);
        }
    }
    // While reading waits for the game to take its packets, silence says nothing.
    if (!reading) l.lastHeard = now;
    if (l.broken.load() || now - l.lastHeard >= std::chrono::milliseconds(config.silenceMilliseconds)) {
        return linkLost(link);
    }
    if (now - l.lastBeat >= std::chrono::milliseconds(beatMilliseconds())) {
        l.lastBeat = now;
        writeFrame(l, {kBeat});
    }
}

void LocalNetwork::Impl::run() {
    std::vector<pollfd> fds;
    std::vector<std::shared_ptr<Link>> polled;
    std::vector<bool> flushing;  // polled for room for its output (not for its connection)
    int polledListen = -1;
    while (!stop.load()) {
        fds.clear();
        polled.clear();
        flushing.clear();
        int timeout = std::min(kMaxPollMilliseconds, beatMilliseconds());
        {
            std::lock_guard<std::mutex> guard(lock);
            fds.push_back({wakeFd, POLLIN, 0});
            polledListen = listenFd;
            if (listenFd >= 0) fds.push_back({listenFd, POLLIN, 0});
            const auto now = Clock::now();
            for (const auto& l : links) {
                short events = 0;
                if (l->phase == Link::Phase::Connecting) {
                    events = POLLOUT;
                } else {
                    if (l->phase != Link::Phase::Joined || incomingBytes < kMaxQueuedBytes) events = POLLIN;
                    if (outputWaiting(*l)) events |= POLLOUT;
                }
                fds.push_back({l->fd, events, 0});
                polled.push_back(l);
                flushing.push_back(l->phase != Link::Phase::Connecting && (events & POLLOUT) != 0);
                if (l->phase != Link::Phase::Joined) {
                    const auto due = l->fd < 0 ? std::min(l->deadline, l->knockAt) : l->deadline;
                    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
                    timeout = static_cast<int>(std::clamp<long long>(left + 1, 0, timeout));
                }
            }
        }
        const int ready = ::poll(fds.data(), fds.size(), timeout);
        if (ready < 0 && errno != EINTR) break;
        // Output goes out before `lock` is taken: a sender never waits for the kernel's work.
        const size_t first = polledListen >= 0 ? 2 : 1;
        for (size_t i = 0; i < polled.size(); ++i) {
            if (!flushing[i] || (fds[first + i].revents & POLLOUT) == 0) continue;
            std::lock_guard<std::mutex> send(polled[i]->sendLock);
            if (!flushLocked(*polled[i])) polled[i]->broken.store(true);
        }
        std::lock_guard<std::mutex> guard(lock);
        size_t at = 0;
        if (fds[at++].revents != 0) {
            uint64_t count = 0;
            [[maybe_unused]] ssize_t n = ::read(wakeFd, &count, sizeof count);
        }
        if (polledListen >= 0) {
            if (fds[at].revents != 0 && listenFd == polledListen) acceptConnections();
            ++at;
        }
        const auto now = Clock::now();
        for (size_t i = 0; i < polled.size(); ++i) {
            const auto& link = polled[i];
            const short revents = fds[at + i].revents;
            if (std::find(links.begin(), links.end(), link) == links.end()) continue;  // gone meanwhile
            if (link->broken.load()) {
                linkLost(link);
                continue;
            }
            if (link->phase == Link::Phase::Connecting) {
                if (revents != 0) {
                    connected(link);
                    continue;
                }
            } else if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !readLink(link)) {
                continue;
            }
            keepTime(link, now, (fds[at + i].events & POLLIN) != 0);
        }
        // A send that failed on another thread ends its connection even while nothing arrives.
        for (size_t i = links.size(); i-- > 0;) {
            if (i < links.size() && links[i]->broken.load()) linkLost(links[i]);
        }
        sayRefusals(now);
    }
}

}  // namespace online
