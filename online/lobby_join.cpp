// The join, at both ends: the joiner names the lobby, the owner challenges it, the joiner proves
// the lobby's secret and says, sealed, who it is, and the owner welcomes it or says why not.

#include <sys/socket.h>

#include <cstring>

#include "online/lobby_registry.h"
#include "online/lobby_wire.h"
#include "online/local_network_impl.h"
#include "online/steam_id.h"
#include "runtime/log.h"

namespace online {

// The owner's end of a join: the joiner names the lobby and brings its nonce; it is sent the
// owner's nonce to answer. Nothing of the lobby or the game goes to it before the answer, and
// nothing of who it is comes before it.
void LocalNetwork::Impl::onJoin(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n) {
    Link& l = *link;
    auto refuse = [&](int32_t response) {
        writeFrame(l, {kRefuse, static_cast<uint8_t>(response)});
        removeLink(link);
    };
    // Another version of the program: whatever follows its version may be laid out otherwise,
    // so nothing more is read. The refusal frame is one every version reads.
    if (n >= 4 + 1 && std::memcmp(p, kMagic, 4) == 0 && p[4] != kProtocolVersion) {
        Sim68k::logMessage("lobby %llu: a player was refused: %s (its protocol %u, this program's %u)",
                           static_cast<unsigned long long>(ownedLobby), kDifferentVersionText,
                           static_cast<unsigned>(p[4]), static_cast<unsigned>(kProtocolVersion));
        return refuse(kEnterDifferentVersion);
    }
    if (n != kJoinBytes || std::memcmp(p, kMagic, 4) != 0) {
        rejected.fetch_add(1);
        removeLink(link);
        return;
    }
    const uint64_t lobby = getU64(p + 5);
    if (lobby != ownedLobby || ownedLobby == 0) return refuse(kEnterDoesntExist);
    l.lobby = lobby;
    l.secret = ownedSecret;
    std::memcpy(l.joinerNonce.data(), p + 13, kJoinNonceBytes);
    l.ownerNonce = newJoinNonce();
    l.phase = Link::Phase::AwaitProof;
    l.deadline = Clock::now() + std::chrono::milliseconds(config.joinStepMilliseconds);
    std::vector<uint8_t> challenge{kChallenge};
    challenge.insert(challenge.end(), l.ownerNonce.begin(), l.ownerNonce.end());
    if (!writeFrame(l, std::move(challenge))) removeLink(link);
}

// The joiner's answer: only one that knows the lobby's secret gets further. From here on both
// seal, and the secret has done its part on this connection.
void LocalNetwork::Impl::onProof(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n) {
    Link& l = *link;
    if (n != kJoinProofBytes || !sameProof(p, joinProof(l.secret, l.joinerNonce, l.ownerNonce))) {
        rejected.fetch_add(1);
        Sim68k::logMessage("lobby %llu: a join without the lobby's secret was refused",
                           static_cast<unsigned long long>(l.lobby));
        writeFrame(l, {kRefuse, static_cast<uint8_t>(kEnterNotAllowed)});
        removeLink(link);
        return;
    }
    {
        std::lock_guard<std::mutex> send(l.sendLock);
        keySession(l.secret, l.joinerNonce, l.ownerNonce, true, l.sendSeal, l.receiveSeal);
    }
    wipeSecret(l.secret);
    l.phase = Link::Phase::AwaitMember;
    l.deadline = Clock::now() + std::chrono::milliseconds(config.joinStepMilliseconds);
}

// Who the proven joiner is, sealed: it is let in, or told (sealed) why not.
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
    l.phase = Link::Phase::Joined;
    l.remote = user;
    l.remoteName = name;
    lostSessions.erase(l.remote);
    l.ownerSide = true;
    l.inLobby = true;
    l.lastHeard = l.lastBeat = Clock::now();
    std::vector<uint8_t> welcome{kWelcome};
    putU64(welcome, config.userId);
    putName(welcome, config.userName);
    if (!writeFrame(l, welcome)) return;
    const uint64_t lobby = l.lobby;
    if (ownedType == kLobbyPublic) changeRegistry(config.registry, lobby, ownedSecret, false);  // full now
    postLobby([lobby, user](ILobbyEvents& e) { e.onChatUpdate(lobby, user, user, kMemberEntered); });
}

// The joiner's end: the owner's nonce, answered with the proof; from here on both seal, and the
// joiner says who it is, which only one that knows the secret can read.
void LocalNetwork::Impl::onChallenge(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n) {
    Link& l = *link;
    if (n != kJoinNonceBytes) return linkLost(link);
    std::memcpy(l.ownerNonce.data(), p, kJoinNonceBytes);
    const JoinProof proof = joinProof(l.secret, l.joinerNonce, l.ownerNonce);
    std::vector<uint8_t> answer{kProof};
    answer.insert(answer.end(), proof.begin(), proof.end());
    if (!writeFrame(l, std::move(answer))) return linkLost(link);
    {
        std::lock_guard<std::mutex> send(l.sendLock);
        keySession(l.secret, l.joinerNonce, l.ownerNonce, false, l.sendSeal, l.receiveSeal);
    }
    wipeSecret(l.secret);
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

// A refusal from the owner, in the clear or opened; false when the frame is none.
bool LocalNetwork::Impl::onRefusal(const std::shared_ptr<Link>& link, uint8_t kind, const uint8_t* p, size_t n) {
    if (kind != kRefuse || n != 1) return false;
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
    }
    postLobby([lobby, response](ILobbyEvents& e) { e.onLobbyEnter(lobby, response); });
    removeLink(link);
    return true;
}

void LocalNetwork::Impl::connected(const std::shared_ptr<Link>& link) {
    Link& l = *link;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(l.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return linkLost(link);
    l.joinerNonce = newJoinNonce();
    l.phase = Link::Phase::AwaitChallenge;
    if (!writeFrame(l, joinFrame(l.lobby, l.joinerNonce))) linkLost(link);
}

}  // namespace online
