// Who may wait at the door of the lobby this process owns, and who gives way to whom
// (online/lobby_door.h).

#include "online/lobby_door.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "online/lobby_ports.h"
#include "online/local_network_impl.h"
#include "runtime/log.h"

namespace online {
namespace {

// Connections taken from the kernel's queue in one round of the socket thread: enough that the
// queue keeps room for the guest while a stranger opens connections as fast as it can, few
// enough that one round stays short.
constexpr int kAcceptsPerRound = 64;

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
        if (held[i] == most && (pick == none || waiting[i].arrived < waiting[pick].arrived)) pick = i;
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
        "sent something other than a join",
        "did not prove the lobby's secret",
        "came from another version of the program",
        "repeated a join taken before",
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
    for (int i = 0; i < kAcceptsPerRound; ++i) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const int fd =
            ::accept4(listenFd, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        setSocketOptions(fd);
        const auto now = Clock::now();
        auto link = std::make_shared<Link>(fd);
        link->phase = Link::Phase::AwaitJoin;
        link->ownerSide = true;
        link->lobby = ownedLobby;
        link->from = from.sin_family == AF_INET ? ntohl(from.sin_addr.s_addr) : 0;
        link->arrived = now;
        link->deadline = now + std::chrono::milliseconds(config.joinFirstStepMilliseconds);
        links.push_back(link);
        // What it sent already: a whole first step is settled now and takes no place.
        if (readLink(link) && link->phase == Link::Phase::AwaitJoin) makeRoomFor(link);
    }
}

void LocalNetwork::Impl::makeRoomFor(const std::shared_ptr<Link>& newcomer) {
    // What the newcomer's address sent meanwhile, first: one that sent a whole first step is
    // settled and leaves the door, rather than giving way.
    std::vector<std::shared_ptr<Link>> whose;
    for (const auto& l : links) {
        if (l != newcomer && l->phase == Link::Phase::AwaitJoin && l->from == newcomer->from) whose.push_back(l);
    }
    for (const auto& l : whose) {
        if (std::find(links.begin(), links.end(), l) != links.end()) readLink(l);
    }
    std::vector<Waiting> waiting;
    for (;;) {
        waiting.clear();
        whose.clear();
        for (const auto& l : links) {
            if (l == newcomer || l->phase != Link::Phase::AwaitJoin) continue;
            waiting.push_back({l->from, l->arrived});
            whose.push_back(l);
        }
        DoorRefusal why{};
        const size_t gives = whoGivesWay(waiting, newcomer->from, DoorLimits{}, why);
        if (gives >= whose.size()) return;
        // The one to give way is read before it goes; if that settled it, the door looks again.
        const std::shared_ptr<Link> leaving = whose[gives];
        if (readLink(leaving) && leaving->phase == Link::Phase::AwaitJoin) return turnAway(leaving, why);
    }
}

void LocalNetwork::Impl::turnAway(const std::shared_ptr<Link>& link, DoorRefusal why) {
    doorTally.count(why, ownedLobby);
    removeLink(link);
}

void LocalNetwork::Impl::sayRefusals(Clock::time_point now) {
    const std::string line = doorTally.reportIfDue(now);
    if (!line.empty()) Sim68k::logMessage("%s", line.c_str());
}

}  // namespace online
