#include "online/local_network.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>

#include "online/file_lock.h"
#include "online/invitation_text.h"
#include "online/lobby_ports.h"
#include "online/lobby_registry.h"
#include "online/lobby_wire.h"
#include "online/local_network_impl.h"
#include "online/local_service.h"
#include "online/steam_id.h"
#include "platform/thread.h"
#include "platform/wiped.h"
#include "runtime/log.h"

namespace online {
namespace {

uint64_t randomUserId() {
    uint32_t account = 0;
    std::random_device source;
    while (account == 0) account = static_cast<uint32_t>(source());
    return kIndividualAccountBase | account;
}

std::mutex inviteLock;
InviteDialog inviteDialog;

}  // namespace

void setInviteDialog(InviteDialog dialog) {
    std::lock_guard<std::mutex> guard(inviteLock);
    inviteDialog = std::move(dialog);
}


std::shared_ptr<Link> LocalNetwork::Impl::joinedLink(uint64_t remote) const {
    for (const auto& l : links) {
        if (l->phase == Link::Phase::Joined && l->remote == remote && remote != 0) return l;
    }
    return nullptr;
}

// The packets of `remote` that wait to be read, dropped: its session is over.
void LocalNetwork::Impl::dropIncomingFrom(uint64_t remote) {
    for (auto it = incoming.begin(); it != incoming.end();) {
        if (it->remote == remote) {
            incomingBytes -= it->bytes.size();
            it = incoming.erase(it);
        } else {
            ++it;
        }
    }
}

void LocalNetwork::Impl::removeLink(const std::shared_ptr<Link>& link) {
    ::shutdown(link->fd, SHUT_RDWR);
    std::erase(links, link);
}

void LocalNetwork::Impl::closeOwnedLobby() {
    if (listenFd >= 0) ::close(listenFd);
    listenFd = -1;
    if (ownedLobby != 0) {
        if (ownedType == kLobbyPublic) changeRegistry(config.registry, ownedLobby, ownedSecret, false);
        // A join still on its way in was proven with this lobby's secret, and the next lobby on
        // the port has the same id: it ends with the lobby.
        for (size_t i = links.size(); i-- > 0;) {
            if (i < links.size() && links[i]->ownerSide && links[i]->phase != Link::Phase::Joined) {
                removeLink(links[i]);
            }
        }
        // An old invitation joins no later lobby: each has a secret of its own.
        forgetSecret(ownedLobby);
        lobbyOwners.erase(ownedLobby);
    }
    wipeSecret(ownedSecret);
    ownedLobby = 0;
    keepEarlierJoins();
    saidJoinsFull = false;
}

void LocalNetwork::Impl::keepEarlierJoins() {
    for (const JoinNonce& nonce : joinsTaken) {
        if (!earlierJoins.insert(nonce).second) continue;
        earlierJoinsInOrder.push_back(nonce);
        if (earlierJoinsInOrder.size() > kEarlierJoinsKept) {
            earlierJoins.erase(earlierJoinsInOrder.front());
            earlierJoinsInOrder.pop_front();
        }
    }
    joinsTaken.clear();
}

void LocalNetwork::Impl::forgetSecret(uint64_t lobby) {
    const auto known = secrets.find(lobby);
    if (known == secrets.end()) return;
    wipeSecret(known->second);
    secrets.erase(known);
}

bool LocalNetwork::Impl::lostIfBroken(const std::shared_ptr<Link>& link) {
    if (!link->broken.load()) return false;
    linkLost(link);
    return true;
}

// The remote is no longer a member: its lobby goes on without it. Once the two have a peer
// session, leaving the lobby is the hand-over to the game, not a departure, and raises nothing
// (a lost connection raises the session's failure instead).
void LocalNetwork::Impl::memberGone(Link& l, int32_t change) {
    if (!l.inLobby) return;
    l.inLobby = false;
    const bool handedOver = sessionInUse(l);
    const uint64_t lobby = l.lobby;
    const uint64_t remote = l.remote;
    if (l.ownerSide) {
        if (ownedLobby == lobby && ownedType == kLobbyPublic) changeRegistry(config.registry, lobby, ownedSecret, true);
    } else {
        // The owner left: the member is the lobby's owner now, as the lobby outlives its creator.
        auto it = lobbyOwners.find(lobby);
        if (it != lobbyOwners.end()) it->second = config.userId;
    }
    if (handedOver) return;
    if (l.ownerSide && change == kMemberDisconnected) {
        // The host only waits on for another, and the one who joined ends on an error: said, so
        // that the host's side of it is known.
        Sim68k::logMessage("lobby %llu: the connection of the player who joined was lost before the game began; the "
                           "seat is free for the next guest",
                           static_cast<unsigned long long>(lobby));
    }
    postLobby([lobby, remote, change](ILobbyEvents& e) { e.onChatUpdate(lobby, remote, remote, change); });
}

// The connection ended: every state that lived on it goes, with the events the other side's
// going raises.
void LocalNetwork::Impl::linkLost(const std::shared_ptr<Link>& link) {
    Link& l = *link;
    if (knockAgain(link)) return;  // ended before the welcome: the joiner tries again
    if (l.phase == Link::Phase::Connecting || l.phase == Link::Phase::AwaitAnswer ||
        l.phase == Link::Phase::AwaitWelcome) {
        const uint64_t lobby = l.lobby;
        postLobby([lobby](ILobbyEvents& e) { e.onLobbyEnter(lobby, kEnterError); });
    } else if (l.phase == Link::Phase::Joined) {
        memberGone(l, kMemberDisconnected);
        if (sessionInUse(l)) {
            const uint64_t remote = l.remote;
            lostSessions.insert(remote);
            postSession([remote](ISessionEvents& e) { e.onSessionConnectFail(remote, kSessionErrorTimeout); });
        }
    }
    removeLink(link);
}

// Ends the connection once neither the lobby nor a session needs it.
void LocalNetwork::Impl::dropIfUnused(const std::shared_ptr<Link>& link) {
    if (!link->inLobby && !sessionInUse(*link)) removeLink(link);
}

LocalNetwork::LocalNetwork(NetworkConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {
    Impl& d = *impl_;
    if (d.config.address == 0) d.config.address = chooseAddress();
    if (d.config.port == 0) d.config.port = firstLobbyPort();
    if (d.config.userId == 0) d.config.userId = randomUserId();
    if (d.config.userName.empty()) d.config.userName = "Player";
    if (d.config.userName.size() > kMaxName) d.config.userName.resize(kMaxName);
    d.wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    d.thread = std::thread([&d] {
        nameThisThread("local network");
        d.run();
    });
}

LocalNetwork::~LocalNetwork() {
    Impl& d = *impl_;
    d.stop.store(true);
    d.wake();
    d.thread.join();
    std::lock_guard<std::mutex> guard(d.lock);
    for (const auto& l : d.links) {
        if (l->phase == Link::Phase::Joined) {
            if (l->inLobby) d.writeFrame(*l, {kLeave});
            if (l->sessionOpen && !l->remoteClosed) d.writeFrame(*l, {kClose});
        }
    }
    d.flushBeforeClosing();
    for (const auto& l : d.links) ::shutdown(l->fd, SHUT_RDWR);
    d.links.clear();
    d.closeOwnedLobby();
    if (d.wakeFd >= 0) ::close(d.wakeFd);
}

uint64_t LocalNetwork::userId() const { return impl_->config.userId; }
const std::string& LocalNetwork::userName() const { return impl_->config.userName; }
uint32_t LocalNetwork::address() const { return impl_->config.address; }
uint64_t LocalNetwork::rejectedFrames() const { return impl_->rejected.load(); }

void LocalNetwork::setLobbyEvents(ILobbyEvents* events) { impl_->lobbyEvents = events; }
void LocalNetwork::setSessionEvents(ISessionEvents* events) { impl_->sessionEvents = events; }

void LocalNetwork::requestLobbyList() {
    Impl& d = *impl_;
    std::vector<uint64_t> found;
    platform::SecretVector<LobbySecret> secrets;
    if (!d.config.registry.empty()) {
        std::filesystem::path lockPath = d.config.registry;
        lockPath += ".lock";
        FileLock lock(lockPath);
        for (const RegistryEntry& e : readRegistry(d.config.registry)) {
            if (!processAlive(e.pid)) continue;
            found.push_back(e.lobby);
            secrets.push_back(e.secret);
        }
    }
    std::lock_guard<std::mutex> guard(d.lock);
    // A lobby listed before and not now is closed, or full: its secret is of no more use, unless a
    // join into it is under way.
    for (const uint64_t before : d.matchList) {
        const bool joining =
            std::any_of(d.links.begin(), d.links.end(), [&](const auto& l) { return l->lobby == before; });
        if (!joining && std::find(found.begin(), found.end(), before) == found.end()) d.forgetSecret(before);
    }
    for (size_t i = 0; i < found.size(); ++i) d.secrets[found[i]] = secrets[i];
    std::erase_if(found, [&](uint64_t lobby) { return lobby == d.ownedLobby; });
    d.matchList = found;
    const auto count = static_cast<int32_t>(found.size());
    d.postLobby([count](ILobbyEvents& e) { e.onMatchList(count); });
}

uint64_t LocalNetwork::getLobbyByIndex(int32_t index) const {
    std::lock_guard<std::mutex> guard(impl_->lock);
    if (index < 0 || static_cast<size_t>(index) >= impl_->matchList.size()) return 0;
    return impl_->matchList[static_cast<size_t>(index)];
}

void LocalNetwork::createLobby(int32_t type, int32_t) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> guard(d.lock);
    d.closeOwnedLobby();
    uint16_t port = 0;
    bool limitReached = false;
    const int fd = listenOnLobbyPort(d.config.port, port, limitReached);
    if (fd < 0) {
        const int32_t result = limitReached ? kResultLimitExceeded : kResultNoConnection;
        d.postLobby([result](ILobbyEvents& e) { e.onLobbyCreated(result, 0); });
        return;
    }
    d.listenFd = fd;
    d.ownedLobby = makeLobbyId(d.config.address, port);
    d.ownedType = type;
    d.ownedSecret = newLobbySecret();
    d.secrets[d.ownedLobby] = d.ownedSecret;
    d.lobbyOwners[d.ownedLobby] = d.config.userId;
    if (type == kLobbyPublic && !changeRegistry(d.config.registry, d.ownedLobby, d.ownedSecret, true)) {
        // Nobody could find a public lobby that is not listed: it is not created.
        d.closeOwnedLobby();
        d.postLobby([](ILobbyEvents& e) { e.onLobbyCreated(kResultFail, 0); });
        return;
    }
    const uint64_t lobby = d.ownedLobby;
    d.postLobby([lobby](ILobbyEvents& e) {
        e.onLobbyCreated(kResultOK, lobby);
        e.onLobbyEnter(lobby, kEnterSuccess);
    });
    d.wake();
}

void LocalNetwork::joinLobby(uint64_t lobby) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> guard(d.lock);
    uint32_t ipv4 = 0;
    uint16_t port = 0;
    if (lobby == d.ownedLobby && lobby != 0) {
        d.postLobby([lobby](ILobbyEvents& e) { e.onLobbyEnter(lobby, kEnterSuccess); });
        return;
    }
    if (!lobbyEndpoint(lobby, ipv4, port)) {
        d.postLobby([lobby](ILobbyEvents& e) { e.onLobbyEnter(lobby, kEnterDoesntExist); });
        return;
    }
    const auto known = d.secrets.find(lobby);
    if (known == d.secrets.end()) {
        // Without the secret the owner would only refuse: nothing is sent.
        Sim68k::logMessage("cannot join lobby %llu: its secret is not known (it comes with the invitation)",
                           static_cast<unsigned long long>(lobby));
        d.postLobby([lobby](ILobbyEvents& e) { e.onLobbyEnter(lobby, kEnterNotAllowed); });
        return;
    }
    const int fd = connectToLobby(ipv4, port);
    if (fd < 0) {
        d.postLobby([lobby](ILobbyEvents& e) { e.onLobbyEnter(lobby, kEnterError); });
        return;
    }
    auto link = std::make_shared<Link>(fd);
    link->phase = Link::Phase::Connecting;
    link->lobby = lobby;
    link->secret = known->second;
    // The join carries its own copy, wiped at its welcome or its end; another try comes with the
    // invitation again.
    d.forgetSecret(lobby);
    link->deadline = Clock::now() + std::chrono::milliseconds(d.config.joinTimeoutMilliseconds);
    d.links.push_back(std::move(link));
    d.wake();
}

void LocalNetwork::leaveLobby(uint64_t lobby) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> guard(d.lock);
    if (lobby == 0) return;
    const bool owned = lobby == d.ownedLobby;
    for (size_t i = d.links.size(); i-- > 0;) {
        if (i >= d.links.size()) continue;
        const std::shared_ptr<Link> link = d.links[i];
        if (link->lobby != lobby) continue;
        if (link->phase != Link::Phase::Joined) {
            d.removeLink(link);  // a join under way, or a caller that never said who it is
            continue;
        }
        if (link->inLobby) {
            link->inLobby = false;
            d.writeFrame(*link, {kLeave});
        }
        d.dropIfUnused(link);
    }
    if (owned) d.closeOwnedLobby();
    // Whatever of the lobby goes on (a peer session) is keyed already.
    d.forgetSecret(lobby);
    d.lobbyOwners.erase(lobby);
    d.wake();
}

void LocalNetwork::removeLobbyMember(uint64_t lobby, uint64_t user) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> guard(d.lock);
    if (lobby == 0 || lobby != d.ownedLobby) return;
    for (size_t i = d.links.size(); i-- > 0;) {
        if (i >= d.links.size()) continue;
        const std::shared_ptr<Link> link = d.links[i];
        if (!link->ownerSide || link->lobby != lobby || link->remote != user) continue;
        d.dropIncomingFrom(user);
        d.removeLink(link);
        if (d.ownedType == kLobbyPublic) changeRegistry(d.config.registry, lobby, d.ownedSecret, true);  // open again
    }
    d.wake();
}

uint64_t LocalNetwork::getLobbyOwner(uint64_t lobby) const {
    std::lock_guard<std::mutex> guard(impl_->lock);
    auto it = impl_->lobbyOwners.find(lobby);
    return it == impl_->lobbyOwners.end() ? 0 : it->second;
}

std::string LocalNetwork::personaName(uint64_t user) const {
    std::lock_guard<std::mutex> guard(impl_->lock);
    if (user == impl_->config.userId) return impl_->config.userName;
    for (const auto& l : impl_->links) {
        if (l->remote == user && l->phase == Link::Phase::Joined) return l->remoteName;
    }
    return {};
}

std::string LocalNetwork::invitationText(uint64_t lobby) const {
    std::lock_guard<std::mutex> guard(impl_->lock);
    const auto known = impl_->secrets.find(lobby);
    return known == impl_->secrets.end() ? std::string() : online::invitationText(lobby, known->second);
}

void LocalNetwork::rememberInvitation(uint64_t lobby, const LobbySecret& secret) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    impl_->secrets[lobby] = secret;
}

void LocalNetwork::forgetInvitation(uint64_t lobby) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> guard(d.lock);
    if (lobby == 0 || lobby == d.ownedLobby) return;
    // A listed lobby's secret goes when the list no longer has it.
    if (std::find(d.matchList.begin(), d.matchList.end(), lobby) != d.matchList.end()) return;
    d.forgetSecret(lobby);
}

void LocalNetwork::activateInviteDialog(uint64_t lobby) {
    std::string invitation = invitationText(lobby);
    static constexpr std::string_view kSaid = "To invite a friend, start the game on their machine with: ";
    static constexpr std::string_view kOption = "+connect_lobby ";
    std::string said;
    said.reserve(kSaid.size() + kOption.size() + invitation.size() + 1);  // one buffer, wiped below
    said.append(kSaid).append(kOption).append(invitation).push_back('\n');
    // Past the standard output's buffer, which would keep the line after it went out.
    std::fflush(stdout);
    for (size_t done = 0; done < said.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, said.data() + done, said.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    std::string line(said, kSaid.size(), said.size() - kSaid.size() - 1);
    platform::wipeText(said);
    InviteDialog dialog;
    {
        std::lock_guard<std::mutex> guard(inviteLock);
        dialog = inviteDialog;
    }
    if (dialog) dialog(lobby, invitation, line);
    platform::wipeText(invitation);
    platform::wipeText(line);
}

void LocalNetwork::raiseJoinRequest(uint64_t lobby, uint64_t friendId) {
    impl_->postLobby([lobby, friendId](ILobbyEvents& e) { e.onJoinRequested(lobby, friendId); });
}

bool LocalNetwork::sendP2PPacket(uint64_t remote, const void* data, size_t size) {
    Impl& d = *impl_;
    if (data == nullptr || size == 0 || size > kMaxPeerPacket) return false;
    std::shared_ptr<Link> link;
    {
        std::lock_guard<std::mutex> guard(d.lock);
        link = d.joinedLink(remote);
        if (!link || link->broken.load()) return false;
        link->sessionOpen = true;
        link->remoteClosed = false;
        if (!link->held.empty()) {
            for (auto& packet : link->held) {
                d.incomingBytes += packet.size();
                d.incoming.push_back({remote, std::move(packet)});
            }
            link->held.clear();
        }
    }
    std::vector<uint8_t> body(1 + size);
    body[0] = kData;
    std::memcpy(body.data() + 1, data, size);
    return d.writeFrame(*link, std::move(body));
}

bool LocalNetwork::isP2PPacketAvailable(uint32_t& size) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    if (impl_->incoming.empty()) return false;
    size = static_cast<uint32_t>(impl_->incoming.front().bytes.size());
    return true;
}

bool LocalNetwork::readP2PPacket(void* buffer, size_t capacity, uint32_t& size, uint64_t& remote) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> guard(d.lock);
    if (d.incoming.empty()) return false;
    Incoming packet = std::move(d.incoming.front());
    d.incoming.pop_front();
    const bool wasFull = d.incomingBytes >= kMaxQueuedBytes;
    d.incomingBytes -= packet.bytes.size();
    if (wasFull && d.incomingBytes < kMaxQueuedBytes) d.wake();
    if (buffer == nullptr || packet.bytes.size() > capacity) return false;
    std::memcpy(buffer, packet.bytes.data(), packet.bytes.size());
    size = static_cast<uint32_t>(packet.bytes.size());
    remote = packet.remote;
    return true;
}

bool LocalNetwork::acceptP2PSessionWithUser(uint64_t remote) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> guard(d.lock);
    const auto link = d.joinedLink(remote);
    if (!link) return false;
    link->sessionOpen = true;
    for (auto& packet : link->held) {
        d.incomingBytes += packet.size();
        d.incoming.push_back({remote, std::move(packet)});
    }
    link->held.clear();
    return true;
}

bool LocalNetwork::closeP2PSessionWithUser(uint64_t remote) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> guard(d.lock);
    const auto link = d.joinedLink(remote);
    if (!link) return false;
    // A connection a failed send broke ends as a lost one, whoever comes to it first.
    if (d.lostIfBroken(link)) {
        d.wake();
        return true;
    }
    if (link->sessionOpen && !link->remoteClosed) d.writeFrame(*link, {kClose});
    link->sessionOpen = false;
    link->sessionRequested = false;
    link->remoteClosed = true;  // this side is done with it too
    link->held.clear();
    d.dropIncomingFrom(remote);
    d.dropIfUnused(link);
    d.wake();
    return true;
}

bool LocalNetwork::sessionRequestPending(uint64_t remote) const {
    std::lock_guard<std::mutex> guard(impl_->lock);
    const auto link = impl_->joinedLink(remote);
    return link && link->sessionRequested && !link->sessionOpen;
}

bool LocalNetwork::takeSessionLoss(uint64_t remote) {
    Impl& d = *impl_;
    std::lock_guard<std::mutex> guard(d.lock);
    // A send that failed (on a sending thread, or the socket thread's own outside the lock) broke
    // the connection before the socket thread ended it: it is lost now, with its failure event.
    if (const auto link = d.joinedLink(remote); link && d.lostIfBroken(link)) d.wake();
    return d.lostSessions.erase(remote) > 0;
}

bool LocalNetwork::getP2PSessionState(uint64_t remote, bool& active) {
    std::lock_guard<std::mutex> guard(impl_->lock);
    const auto link = impl_->joinedLink(remote);
    if (!link) return false;
    active = !link->broken.load() && !link->remoteClosed;
    return true;
}

}  // namespace online
