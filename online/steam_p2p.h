// The peer channel of an online game: the one peer, the two-packet hello handshake, the packets
// read once per tick and handed to every registered listener. The lobby owner's machine runs the
// game (the host); the other views it (the viewer).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "online/local_network.h"

class INetworkListener {
public:
    virtual ~INetworkListener() = default;
    // Every packet from the peer that fits its type; each listener picks its own types.
    virtual void onPacket(const uint8_t* data, int size) = 0;
};

class SteamP2P final : public online::ISessionEvents {
public:
    explicit SteamP2P(online::LocalNetwork& network);
    // Closes an open session first.
    ~SteamP2P() override;
    SteamP2P(const SteamP2P&) = delete;
    SteamP2P& operator=(const SteamP2P&) = delete;

    // 0 none, else the last connect failure 1 to 4; the front end shows and clears it.
    std::atomic<int32_t> connectError{0};
    std::atomic<uint64_t> peer{0};
    std::atomic<bool> isHost{false};
    std::atomic<bool> connected{false};
    std::atomic<bool> handshakeStarted{false};
    // On the host: the member whose handshake failed (it went, or missed a step's bound). Its
    // session is closed; the front end takes the id, frees the member's seat in the lobby and
    // waits on for another. 0 none.
    std::atomic<uint64_t> abandonedPeer{0};
    // How long each step of the handshake may take: the host's hello answered, the member's
    // answer replied to. A guest welcomed while its program is still starting answers only once
    // its front end runs, which on a busy machine came nearly 5 s after the host's hello: the
    // bound frees the seat of a member that never plays, not of one that is slow to begin.
    // Main thread; tests shorten it.
    std::chrono::milliseconds handshakeStepLimit{15000};

    // Each listener is present at most once. A listener may add or remove listeners, itself
    // included, from inside its onPacket: one removed meanwhile is not called.
    void addListener(INetworkListener* listener);
    void removeListener(INetworkListener* listener);
    bool hasListener(INetworkListener* listener) const;

    // The front end's first handshake step: the peer, the role, and on the host the opening hello.
    void startHandshake(uint64_t peerId, bool host);

    // Once per fixed tick, after the callbacks: reads and dispatches the peer's packets, then
    // closes a session whose connection is gone.
    void update();
    // Reliable, in order, to `peer`; any thread. Neither the peer nor the session is checked.
    bool send(const void* data, size_t size);
    // Ends a connected session, or gives up a handshake under way (the peer is kept).
    void closeSession();
    // The handshake step and the fan-out of one packet. A packet whose size or direction does not
    // fit its type reaches no listener.
    void dispatchPacket(const uint8_t* data, int size);

    void onSessionRequest(uint64_t remote) override;
    void onSessionConnectFail(uint64_t remote, uint8_t error) override;

    online::LocalNetwork& network() const { return network_; }
    // Tests: packets that were dropped for their size or direction.
    uint64_t refusedPackets() const { return refused_.load(); }
    // Tests: told of every packet given to `send`, on the sending thread, with whether the network
    // took it. Set before any thread sends; unset in the program.
    void (*sentPacketObserver)(const uint8_t* data, size_t size, bool taken) = nullptr;

private:
    online::LocalNetwork& network_;
    std::vector<uint8_t> receiveBuffer_;
    mutable std::mutex listenerLock_;
    std::vector<INetworkListener*> listeners_;
    std::atomic<uint64_t> refused_{0};
    // The peer whose session the update found gone. Its failure may still wait in the callback
    // queue, delivered in a later tick than the one that dropped the peer, and still counts.
    std::atomic<uint64_t> lostPeer_{0};
    // When the handshake's current step began; main thread.
    std::chrono::steady_clock::time_point stepStarted_{};

    // The handshake did not complete: the session with the peer is closed. The host lets the
    // member go and waits on; the member has lost its way in and says so.
    void failHandshake();
};
