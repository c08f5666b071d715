// Who may connect to the lobby this process owns, who gives way to whom, and a turned-away
// guest's knocking again (online/lobby_door.h).

#include "online/lobby_door.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "online/lobby_ports.h"
#include "online/local_network_impl.h"
#include "online/steam_id.h"
#include "runtime/log.h"

namespace online {
namespace {

// Connections taken from the kernel's queue in one round of the socket thread: enough that the
// queue keeps room for the guest while a stranger opens connections as fast as it can, few
// enough that one round stays short.
constexpr int kAcceptsPerRound = 64;

bool waitingAtTheDoor(const Link& l) {
    return l.phase == Link::Phase::AwaitJoin || l.phase == Link::Phase::AwaitProof;
}

}  // namespace

size_t whoGivesWay(const std::vector<Waiting>& waiting, uint32_t address, const DoorLimits& limits,
                   DoorRefusal& why) {
    const size_t none = waiting.size();
    auto heldBy = [&](uint32_t a) {
        return static_cast<size_t>(
            std::count_if(waiting.begin(), waiting.end(), [a](const Waiting& w) { return w.address == a; }));
    };
    if (heldBy(address) >= limits.perAddress) {
        size_t oldest = none;
        for (size_t i = 0; i < waiting.size(); ++i) {
            if (waiting[i].address != address) continue;
            if (oldest == none || waiting[i].arrived < waiting[oldest].arrived) oldest = i;
        }
        why = DoorRefusal::SameAddress;
        return oldest;
    }
    if (waiting.size() < limits.places) return none;
    std::vector<size_t> held(waiting.size());
    size_t most = 0;
    for (size_t i = 0; i < waiting.size(); ++i) {
        held[i] = heldBy(waiting[i].address);
        most = std::max(most, held[i]);
    }
    size_t pick = none;
    for (size_t i = 0; i < waiting.size(); ++i) {
        if (held[i] != most) continue;
        if (pick == none) {
            pick = i;
            continue;
        }
        const Waiting& a = waiting[i];
        const Waiting& b = waiting[pick];
        // A real guest sends its join as soon as it connects: one that has not is the likelier
        // stranger.
        if (a.sentJoin != b.sentJoin) {
            if (!a.sentJoin) pick = i;
        } else if (a.arrived < b.arrived) {
            pick = i;
        }
    }
    why = DoorRefusal::Full;
    return pick;
}

std::string DoorTally::reportIfDue(Clock::time_point now) {
    size_t total = 0;
    for (size_t n : counts_) total += n;
    if (total == 0 || (reported_ && now - lastReport_ < kDoorReportEvery)) return {};
    static const char* const kWhy[kDoorRefusalKinds] = {
        "gave way to a newer connection from their address",
        "gave way when every place was taken",
        "said nothing in time",
        "did not prove the lobby's secret in time",
    };
    std::string line = "lobby " + std::to_string(lobby_) + ": ";
    if (reported_) {
        line += "in the last " +
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now - lastReport_).count()) + " s, ";
    }
    line += std::to_string(total) + (total == 1 ? " join was" : " joins were") + " turned away";
    const char* separator = ": ";
    for (size_t i = 0; i < kDoorRefusalKinds; ++i) {
        if (counts_[i] == 0) continue;
        line += separator + std::to_string(counts_[i]) + " " + kWhy[i];
        separator = ", ";
    }
    std::fill(std::begin(counts_), std::end(counts_), 0);
    reported_ = true;
    lastReport_ = now;
    return line;
}

void LocalNetwork::Impl::acceptConnections() {
    std::vector<Waiting> waiting;
    std::vector<std::shared_ptr<Link>> whose;
    for (int i = 0; i < kAcceptsPerRound; ++i) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const int fd =
            ::accept4(listenFd, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        const uint32_t address = from.sin_family == AF_INET ? ntohl(from.sin_addr.s_addr) : 0;
        const auto now = Clock::now();
        waiting.clear();
        whose.clear();
        for (const auto& l : links) {
            if (!waitingAtTheDoor(*l)) continue;
            waiting.push_back({l->from, l->arrived, l->phase == Link::Phase::AwaitProof});
            whose.push_back(l);
        }
        DoorRefusal why{};
        const size_t gives = whoGivesWay(waiting, address, DoorLimits{}, why);
        if (gives < whose.size()) turnAway(whose[gives], why);
        setSocketOptions(fd);
        auto link = std::make_shared<Link>(fd);
        link->phase = Link::Phase::AwaitJoin;
        link->lobby = ownedLobby;
        link->from = address;
        link->arrived = now;
        link->deadline = now + std::chrono::milliseconds(config.joinFirstStepMilliseconds);
        links.push_back(std::move(link));
    }
}

void LocalNetwork::Impl::turnAway(const std::shared_ptr<Link>& link, DoorRefusal why) {
    doorTally.count(why, link->lobby);
    removeLink(link);
}

void LocalNetwork::Impl::sayRefusals(Clock::time_point now) {
    const std::string line = doorTally.reportIfDue(now);
    if (!line.empty()) Sim68k::logMessage("%s", line.c_str());
}

bool LocalNetwork::Impl::knockAgain(const std::shared_ptr<Link>& link) {
    Link& l = *link;
    // Only a connection that heard nothing at all: a refusal, a challenge, even a part of a
    // frame, says the owner read the join.
    if (l.phase != Link::Phase::AwaitChallenge || !l.in.empty()) return false;
    const auto at = Clock::now() + kKnockPause;
    if (at >= l.deadline) return false;
    if (!l.knocked) {
        Sim68k::logMessage("joining lobby %llu: its owner ended the connection before answering; trying again "
                           "while the join's time lasts",
                           static_cast<unsigned long long>(l.lobby));
    }
    auto next = std::make_shared<Link>(-1);
    next->phase = Link::Phase::Connecting;
    next->lobby = l.lobby;
    next->secret = l.secret;
    next->deadline = l.deadline;
    next->knockAt = at;
    next->knocked = true;
    removeLink(link);
    links.push_back(std::move(next));
    return true;
}

void LocalNetwork::Impl::knock(const std::shared_ptr<Link>& waitingToKnock) {
    uint32_t ipv4 = 0;
    uint16_t port = 0;
    const int fd = lobbyEndpoint(waitingToKnock->lobby, ipv4, port) ? connectToLobby(ipv4, port) : -1;
    if (fd < 0) return linkLost(waitingToKnock);
    auto link = std::make_shared<Link>(fd);
    link->phase = Link::Phase::Connecting;
    link->lobby = waitingToKnock->lobby;
    link->secret = waitingToKnock->secret;
    link->deadline = waitingToKnock->deadline;
    link->knocked = true;
    removeLink(waitingToKnock);
    links.push_back(std::move(link));
}

}  // namespace online
