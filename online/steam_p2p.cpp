#include "online/steam_p2p.h"

#include <algorithm>

#include "online/packets.h"
#include "runtime/log.h"

namespace {

// A peer sending without pause could otherwise keep one tick reading for ever.
constexpr int kMaxPacketsPerUpdate = 4096;

}  // namespace

SteamP2P::SteamP2P(online::LocalNetwork& network) : network_(network), receiveBuffer_(online::kMaxPeerPacket) {
    network_.setSessionEvents(this);
}

SteamP2P::~SteamP2P() {
    if (connected.load()) closeSession();
    network_.setSessionEvents(nullptr);
    std::lock_guard<std::mutex> guard(listenerLock_);
    listeners_.clear();
}

void SteamP2P::addListener(INetworkListener* listener) {
    if (listener == nullptr) return;
    std::lock_guard<std::mutex> guard(listenerLock_);
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void SteamP2P::removeListener(INetworkListener* listener) {
    std::lock_guard<std::mutex> guard(listenerLock_);
    std::erase(listeners_, listener);
}

bool SteamP2P::hasListener(INetworkListener* listener) const {
    std::lock_guard<std::mutex> guard(listenerLock_);
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void SteamP2P::startHandshake(uint64_t peerId, bool host) {
    lostPeer_.store(0);
    stepStarted_ = std::chrono::steady_clock::now();
    peer.store(peerId);
    isHost.store(host);
    connected.store(false);
    handshakeStarted.store(true);
    if (host) {
        const uint8_t hello = online::kHelloPacket;
        send(&hello, 1);
    }
}

void SteamP2P::update() {
    // The host's hello may have come before the front end named the peer, when its request found
    // nobody to answer; it is answered now.
    if (!isHost.load() && handshakeStarted.load() && !connected.load() &&
        network_.sessionRequestPending(peer.load())) {
        onSessionRequest(peer.load());
    }
    uint32_t size = 0;
    for (int n = 0; n < kMaxPacketsPerUpdate && network_.isP2PPacketAvailable(size); ++n) {
        uint64_t sender = 0;
        if (!network_.readP2PPacket(receiveBuffer_.data(), receiveBuffer_.size(), size, sender)) continue;
        if (sender == peer.load() && sender != 0) dispatchPacket(receiveBuffer_.data(), static_cast<int>(size));
    }
    if (handshakeStarted.load() && !connected.load()) {
        // A member that went, or a step that took too long, ends the handshake: without this
        // the seat, and the waiting screen, would be held for ever.
        const uint64_t p = peer.load();
        bool active = false;
        const bool gone = p != 0 && (!network_.getP2PSessionState(p, active) || !active);
        const bool late = !gone && std::chrono::steady_clock::now() - stepStarted_ > handshakeStepLimit;
        if (late && isHost.load() && p != 0) {
            // Said, since the one who joined sees only a time-out, and the host only waits on.
            Sim68k::logMessage("the player who joined did not answer the game's hello within %g s; the seat is "
                               "free for the next guest",
                               std::chrono::duration<double>(handshakeStepLimit).count());
        }
        if (gone || late) failHandshake();
    } else if (connected.load()) {
        const uint64_t p = peer.load();
        bool active = false;
        if ((!network_.getP2PSessionState(p, active) || !active) && p != 0) {
            // A connection lost says so now: the front end acts on this tick's state, and the
            // failure event may come only with the next callbacks, after it took the end of the
            // session for the peer's own leaving.
            const bool lost = network_.takeSessionLoss(p);
            network_.closeP2PSessionWithUser(p);
            if (lost) connectError.store(online::kSessionErrorTimeout);
            // The failure, said already, is not said again by its event.
            lostPeer_.store(lost ? 0 : p);
            peer.store(0);
            connected.store(false);
            handshakeStarted.store(false);
        }
    }
}

bool SteamP2P::send(const void* data, size_t size) {
    const bool taken = network_.sendP2PPacket(peer.load(), data, size);
    if (sentPacketObserver != nullptr) sentPacketObserver(static_cast<const uint8_t*>(data), size, taken);
    return taken;
}

void SteamP2P::closeSession() {
    const uint64_t p = peer.load();
    if (!connected.load() && handshakeStarted.load()) {
        // The peer is kept: the handshake may be started with it again.
        if (p != 0) network_.closeP2PSessionWithUser(p);
        handshakeStarted.store(false);
        return;
    }
    if (!connected.load() || p == 0) return;
    network_.closeP2PSessionWithUser(p);
    peer.store(0);
    connected.store(false);
    handshakeStarted.store(false);
}

void SteamP2P::dispatchPacket(const uint8_t* data, int size) {
    if (size <= 0 || !online::isAcceptablePacket(data, static_cast<size_t>(size), isHost.load())) {
        refused_.fetch_add(1);
        return;
    }
    if (data[0] == online::kHelloPacket && isHost.load()) {
        const uint8_t reply = online::kHelloReplyPacket;
        send(&reply, 1);
        connected.store(true);
        handshakeStarted.store(false);
    } else if (data[0] == online::kHelloReplyPacket && !isHost.load()) {
        connected.store(true);
        handshakeStarted.store(false);
    }
    std::vector<INetworkListener*> snapshot;
    {
        std::lock_guard<std::mutex> guard(listenerLock_);
        snapshot = listeners_;
    }
    for (INetworkListener* listener : snapshot) {
        if (hasListener(listener)) listener->onPacket(data, size);
    }
}

void SteamP2P::onSessionRequest(uint64_t remote) {
    if (remote == 0 || remote != peer.load()) return;
    // Answered already (the update answers a request that came before the peer was named).
    if (!network_.sessionRequestPending(remote)) return;
    network_.acceptP2PSessionWithUser(remote);
    const uint8_t hello = online::kHelloPacket;
    send(&hello, 1);
    // The member's answer is out: the host's reply is the next step.
    stepStarted_ = std::chrono::steady_clock::now();
}

void SteamP2P::onSessionConnectFail(uint64_t remote, uint8_t error) {
    // A failure of some earlier peer's session says nothing about this one; the session lost
    // last is no earlier peer's, however long its failure took to come.
    if (remote == 0 || (remote != peer.load() && remote != lostPeer_.load())) return;
    if (handshakeStarted.load() && !connected.load() && remote == peer.load()) {
        failHandshake();
        return;
    }
    if (error >= 1 && error <= 4) connectError.store(error);
    connected.store(false);
    // A failed session is no handshake under way: the next one starts afresh.
    handshakeStarted.store(false);
}

void SteamP2P::failHandshake() {
    const uint64_t p = peer.load();
    if (p != 0) network_.closeP2PSessionWithUser(p);
    handshakeStarted.store(false);
    connected.store(false);
    // Its session's late failure, should one still come, is about nobody now.
    peer.store(0);
    if (isHost.load()) {
        // Somebody who joins and then does not play is no failure of the host's game: the seat
        // is freed for the next guest.
        abandonedPeer.store(p);
    } else {
        connectError.store(online::kSessionErrorTimeout);
    }
}
