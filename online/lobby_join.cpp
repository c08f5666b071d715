// The join, at both ends: the joiner names the lobby and proves its secret in its first step, the
// owner answers with its nonce, the joiner says, sealed, who it is, and the owner welcomes it or
// says why not. A joiner whose connection ends before the welcome tries again.

#include <sys/socket.h>

#include <cstring>

#include "online/lobby_ports.h"
#include "online/lobby_registry.h"
#include "online/lobby_wire.h"
#include "online/local_network_impl.h"
#include "online/steam_id.h"
#include "runtime/log.h"

namespace online {

// The owner's end of a first step, as far as it came; false when the connection ended. Only a
// join that proves the lobby's secret with a nonce never taken before is answered; nothing of
// the lobby or the game goes to it before that, and nothing of who it is comes with it.
bool LocalNetwork::Impl::onFirstStep(const std::shared_ptr<Link>& link, size_t& used) {
    Link& l = *link;
    JoinStep join;
    switch (readFirstStep(l.in.data(), l.in.size(), join)) {
        case FirstStep::Partial:
            return true;
        case FirstStep::NotAJoin:
        case FirstStep::WrongLength:
            rejected.fetch_add(1);
            turnAway(link, DoorRefusal::NotAJoin);
            return false;
        case FirstStep::OtherVersion:
            // Whatever follows its version may be laid out otherwise, so nothing more is read.
            // The refusal frame is one every version reads.
            writeFrame(l, {kRefuse, static_cast<uint8_t>(kEnterDifferentVersion)});
            turnAway(link, DoorRefusal::OtherVersion);
            return false;
        case FirstStep::Whole:
            break;
    }
    used = kFirstStepStreamBytes;
    return onJoin(link, join);
}

bool LocalNetwork::Impl::onJoin(const std::shared_ptr<Link>& link, const JoinStep& join) {
    Link& l = *link;
    if (ownedLobby == 0 || !sameProof(join.proof.data(), joinProof(ownedSecret, join.nonce))) {
        rejected.fetch_add(1);
        // A recording of a join an earlier lobby took: nothing to say to it either.
        if (earlierJoins.count(join.nonce) != 0) {
            turnAway(link, DoorRefusal::SeenBefore);
            return false;
        }
        writeFrame(l, {kRefuse, static_cast<uint8_t>(kEnterNotAllowed)});
        turnAway(link, DoorRefusal::WrongProof);
        return false;
    }
    // A recording of a join taken before gets nothing, not even a refusal: the guest it was
    // taken from, if it is still trying, tries again with a nonce of its own.
    if (joinsTaken.count(join.nonce) != 0) {
        rejected.fetch_add(1);
        turnAway(link, DoorRefusal::SeenBefore);
        return false;
    }
    const bool roomForIt = joinsTaken.size() < kJoinsKept;
    if (roomForIt) {
        joinsTaken.insert(join.nonce);
    } else if (!saidJoinsFull) {
        saidJoinsFull = true;
        Sim68k::logMessage("lobby %llu: it took %zu joins and takes no more; a new lobby takes them",
                           static_cast<unsigned long long>(ownedLobby), kJoinsKept);
    }
    l.joinerNonce = join.nonce;
    l.ownerNonce = newJoinNonce();
    std::vector<uint8_t> answer{kAnswer};
    answer.insert(answer.end(), l.ownerNonce.begin(), l.ownerNonce.end());
    if (!writeFrame(l, std::move(answer))) {
        removeLink(link);
        return false;
    }
    {
        std::lock_guard<std::mutex> send(l.sendLock);
        keySession(ownedSecret, l.joinerNonce, l.ownerNonce, true, l.sendSeal, l.receiveSeal);
    }
    // The refusals that follow the answer are sealed: nobody on the way can make them up.
    const int32_t refusal = !roomForIt ? kEnterFull : join.lobby != ownedLobby ? kEnterDoesntExist : 0;
    if (refusal != 0) {
        writeFrame(l, {kRefuse, static_cast<uint8_t>(refusal)});
        removeLink(link);
        return false;
    }
    l.phase = Link::Phase::AwaitMember;
    l.deadline = Clock::now() + std::chrono::milliseconds(config.joinStepMilliseconds);
    return true;
}

// Who the proven joiner is, sealed: it is let in, or told (sealed) why not. A copy of a guest's
// first step, which someone on the way sent ahead of the guest's own, gets no further than the
// step before: it cannot seal this.
void LocalNetwork::Impl::onMember(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n) {
    Link& l = *link;
    auto refuse = [&](int32_t response) {
        writeFrame(l, {kRefuse, static_cast<uint8_t>(response)});
        removeLink(link);
    };
    std::string name;
    size_t used = 0;
    if (n < 8 || !getName(p + 8, n - 8, name, used) || 8 + used != n) {
        rejected.fetch_add(1);
        return removeLink(link);
    }
    const uint64_t user = getU64(p);
    if (l.lobby != ownedLobby || ownedLobby == 0) return refuse(kEnterDoesntExist);
    if (!isValidSteamId(user) || user == config.userId) return refuse(kEnterError);
    for (const auto& other : links) {
        if (other->ownerSide && other->inLobby) return refuse(kEnterFull);
    }
    std::vector<uint8_t> welcome{kWelcome};
    putU64(welcome, config.userId);
    putName(welcome, config.userName);
    // A welcome that cannot go out lets nobody in: the lobby never hears of the member, and no
    // later end of this connection tells it of one.
    if (!writeFrame(l, std::move(welcome))) return removeLink(link);
    l.phase = Link::Phase::Joined;
    l.remote = user;
    l.remoteName = name;
    lostSessions.erase(l.remote);
    l.inLobby = true;
    l.lastHeard = l.lastBeat = Clock::now();
    const uint64_t lobby = l.lobby;
    if (ownedType == kLobbyPublic) changeRegistry(config.registry, lobby, ownedSecret, false);  // full now
    postLobby([lobby, user](ILobbyEvents& e) { e.onChatUpdate(lobby, user, user, kMemberEntered); });
}

// The joiner's connection is made: its first step names the lobby and proves the secret.
void LocalNetwork::Impl::connected(const std::shared_ptr<Link>& link) {
    Link& l = *link;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(l.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return linkLost(link);
    l.joinerNonce = newJoinNonce();
    l.phase = Link::Phase::AwaitAnswer;
    if (!writeFrame(l, joinFrame(l.lobby, l.secret, l.joinerNonce))) linkLost(link);
}

// The owner's nonce: from here on both seal, and the joiner says who it is, which only one that
// knows the secret can read. The secret stays until the welcome opens: another try needs it.
void LocalNetwork::Impl::onAnswer(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n) {
    Link& l = *link;
    if (n != kJoinNonceBytes) return linkLost(link);
    std::memcpy(l.ownerNonce.data(), p, kJoinNonceBytes);
    {
        std::lock_guard<std::mutex> send(l.sendLock);
        keySession(l.secret, l.joinerNonce, l.ownerNonce, false, l.sendSeal, l.receiveSeal);
    }
    std::vector<uint8_t> member{kMember};
    putU64(member, config.userId);
    putName(member, config.userName);
    if (!writeFrame(l, std::move(member))) return linkLost(link);
    l.phase = Link::Phase::AwaitWelcome;
}

void LocalNetwork::Impl::onWelcome(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n) {
    Link& l = *link;
    std::string name;
    size_t used = 0;
    if (n < 8 || !getName(p + 8, n - 8, name, used) || 8 + used != n || !isValidSteamId(getU64(p))) {
        return linkLost(link);
    }
    wipeSecret(l.secret);
    l.phase = Link::Phase::Joined;
    l.remote = getU64(p);
    lostSessions.erase(l.remote);
    l.remoteName = name;
    l.inLobby = true;
    l.lastHeard = l.lastBeat = Clock::now();
    lobbyOwners[l.lobby] = l.remote;
    const uint64_t lobby = l.lobby;
    postLobby([lobby](ILobbyEvents& e) { e.onLobbyEnter(lobby, kEnterSuccess); });
}

// A refusal from the owner; false when the frame is none. In the clear, before the answer, only
// the two an owner says there: another version, or a join that did not prove the secret.
bool LocalNetwork::Impl::onRefusal(const std::shared_ptr<Link>& link, uint8_t kind, const uint8_t* p, size_t n,
                                   bool sealed) {
    if (kind != kRefuse || n != 1) return false;
    if (!sealed && p[0] != kEnterDifferentVersion && p[0] != kEnterNotAllowed) return false;
    const uint64_t lobby = link->lobby;
    const bool known = (p[0] >= kEnterDoesntExist && p[0] <= kEnterError) || p[0] == kEnterDifferentVersion;
    const int32_t response = known ? p[0] : kEnterError;
    if (response == kEnterDifferentVersion) {
        Sim68k::logMessage("cannot join lobby %llu: %s", static_cast<unsigned long long>(lobby),
                           kDifferentVersionText);
    } else if (response == kEnterNotAllowed) {
        Sim68k::logMessage("cannot join lobby %llu: its owner did not take the invitation's secret (an "
                           "invitation is good for one game only)",
                           static_cast<unsigned long long>(lobby));
    } else {
        const char* why = response == kEnterFull         ? "its lobby is full"
                          : response == kEnterDoesntExist ? "its lobby is no longer open"
                                                          : "it gave no reason";
        Sim68k::logMessage("cannot join lobby %llu: its owner refused the join: %s",
                           static_cast<unsigned long long>(lobby), why);
    }
    postLobby([lobby, response](ILobbyEvents& e) { e.onLobbyEnter(lobby, response); });
    removeLink(link);
    return true;
}

bool LocalNetwork::Impl::knockAgain(const std::shared_ptr<Link>& link) {
    Link& l = *link;
    const bool made = l.phase == Link::Phase::AwaitAnswer || l.phase == Link::Phase::AwaitWelcome;
    const auto at = Clock::now() + kKnockPause;
    if (!made || at >= l.deadline) {
        // The join is over without a refusal (a refusal says why where it is read): its time
        // spent, or no owner to connect to.
        if (made || l.phase == Link::Phase::Connecting) {
            const char* why = l.knocked ? "its connections were ended before the welcome each time (turned away at "
                                          "a busy door, or cut on the way)"
                                        : "no answer from its owner (not there, or not reached in time)";
            Sim68k::logMessage("cannot join lobby %llu: %s", static_cast<unsigned long long>(l.lobby), why);
        }
        return false;
    }
    // A connection that was made and ended before the welcome without a refusal: turned away at
    // a busy door, beaten to its answer by a copy of its own first step, or cut on the way.
    if (!l.knocked) {
        Sim68k::logMessage("joining lobby %llu: the connection ended before the welcome; trying again while the "
                           "join's time lasts",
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
