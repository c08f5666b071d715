// The inside of LocalNetwork, shared by the files that make it up: online/local_network.cpp (the
// calls of the game, and what a connection's end means for the lobby and the session),
// online/lobby_door.cpp (who may connect), online/lobby_join.cpp (the join, either end),
// online/lobby_frames.cpp (frames as they arrive), online/lobby_output.cpp (frames going out) and
// online/local_network_thread.cpp (the socket thread).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "online/callback_anchor.h"
#include "online/lobby_door.h"
#include "online/lobby_link.h"
#include "online/lobby_seal.h"
#include "online/lobby_wire.h"
#include "online/local_network.h"

namespace online {

inline constexpr size_t kMaxQueuedBytes = 16u << 20;   // received, not yet read: reading pauses beyond
inline constexpr int kMaxPollMilliseconds = 250;
inline constexpr size_t kMaxHeldPackets = 256;         // before the session is accepted

struct Incoming {
    uint64_t remote;
    std::vector<uint8_t> bytes;
};

struct LocalNetwork::Impl {
    explicit Impl(NetworkConfig c) : config(std::move(c)), anchor(config.callbacks) {}
    ~Impl() {
        for (auto& known : secrets) wipeSecret(known.second);
        wipeSecret(ownedSecret);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    NetworkConfig config;
    CallbackAnchor anchor;
    mutable std::mutex lock;
    ILobbyEvents* lobbyEvents = nullptr;      // main thread only
    ISessionEvents* sessionEvents = nullptr;  // main thread only

    int wakeFd = -1;
    int listenFd = -1;
    uint64_t ownedLobby = 0;
    int32_t ownedType = 0;
    LobbySecret ownedSecret{};                // wiped when the lobby closes
    // The nonces of the joins the owned lobby took (online/lobby_door.h), forgotten with it.
    std::set<JoinNonce> joinsTaken;
    bool saidJoinsFull = false;
    // Those of the lobbies this process owned before, the oldest first (online/lobby_door.h).
    std::deque<JoinNonce> earlierJoinsInOrder;
    std::set<JoinNonce> earlierJoins;
    // The joins the owned lobby took go with it into `earlierJoins`.
    void keepEarlierJoins();
    // Of the lobbies this process knows: its own, invited to, listed. Each is wiped when its lobby
    // is left or closed, drops out of the list, its invitation is declined or replaced, or a join
    // takes it (the link holds its own copy).
    std::map<uint64_t, LobbySecret> secrets;
    std::vector<std::shared_ptr<Link>> links;
    std::map<uint64_t, uint64_t> lobbyOwners;  // lobbies this process is in
    std::set<uint64_t> lostSessions;            // users whose session a lost connection ended
    std::vector<uint64_t> matchList;
    std::deque<Incoming> incoming;
    size_t incomingBytes = 0;
    std::atomic<uint64_t> rejected{0};
    DoorTally doorTally;  // socket thread
    std::vector<uint8_t> opened;  // the last sealed frame opened; socket thread
    std::atomic<bool> stop{false};
    std::thread thread;

    // ---- Event delivery: queued now, handed to the handler registered when they run ----
    void postLobby(std::function<void(ILobbyEvents&)> f) {
        anchor.post([this, f = std::move(f)] {
            if (lobbyEvents != nullptr) f(*lobbyEvents);
        });
    }
    void postSession(std::function<void(ISessionEvents&)> f) {
        anchor.post([this, f = std::move(f)] {
            if (sessionEvents != nullptr) f(*sessionEvents);
        });
    }

    void wake() const {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
    }

    // ---- Frames going out (online/lobby_output.cpp) ----
    // Hands the socket what it takes now of the link's output, many frames a call. False on a
    // failed send; the caller marks the link broken. `link.sendLock` held.
    static bool flushLocked(Link& link);
    // Queues one whole frame and sends what the socket takes at once; never waits. False (and
    // the connection marked broken, for the socket thread to end) when a send failed or the
    // queue would outgrow its bound. Any thread; `lock` need not be held.
    bool writeFrame(Link& link, std::vector<uint8_t> body);
    static bool outputWaiting(Link& link);
    // Gives the output still waiting a short while to go out before the connections close.
    void flushBeforeClosing();

    // ---- The links and what their end means (online/local_network.cpp); `lock` held ----
    std::shared_ptr<Link> joinedLink(uint64_t remote) const;
    bool sessionInUse(const Link& l) const {
        return (l.sessionOpen || l.sessionRequested) && !l.remoteClosed;
    }
    // The packets of `remote` that wait to be read, dropped: its session is over.
    void dropIncomingFrom(uint64_t remote);
    void removeLink(const std::shared_ptr<Link>& link);
    void closeOwnedLobby();
    // The lobby's secret, wiped and forgotten.
    void forgetSecret(uint64_t lobby);
    // Ends a joined link that a failed send broke as lost; false when it is not broken.
    bool lostIfBroken(const std::shared_ptr<Link>& link);
    // The remote is no longer a member: its lobby goes on without it.
    void memberGone(Link& l, int32_t change);
    // The connection ended: every state that lived on it goes, with the events the other side's
    // going raises.
    void linkLost(const std::shared_ptr<Link>& link);
    // Ends the connection once neither the lobby nor a session needs it.
    void dropIfUnused(const std::shared_ptr<Link>& link);

    // ---- The join (online/lobby_join.cpp) ----
    // The owner's end of a connection's first step, as far as it came: settled once it is
    // whole, and `used` then says how many bytes of the stream it took. False when the
    // connection ended.
    bool onFirstStep(const std::shared_ptr<Link>& link, size_t& used);
    bool onJoin(const std::shared_ptr<Link>& link, const JoinStep& join);
    void onMember(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n);
    // The joiner's connection is made: its first step names the lobby and proves the secret.
    void connected(const std::shared_ptr<Link>& link);
    void onAnswer(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n);
    void onWelcome(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n);
    // A refusal from the owner, opened or (`sealed` false) in the clear; false when the frame is
    // none, or one the owner never sends in the clear.
    bool onRefusal(const std::shared_ptr<Link>& link, uint8_t kind, const uint8_t* p, size_t n, bool sealed);
    // A joiner whose connection was made and ended before the welcome, without a refusal, waits
    // to connect again while its join's time lasts: false when it gives up (its end is then the
    // join's failure, and its log says once why).
    bool knockAgain(const std::shared_ptr<Link>& link);
    // The wait is over: a new connection in its place, with a nonce of its own.
    void knock(const std::shared_ptr<Link>& waitingToKnock);

    // ---- Frames as they arrive (online/lobby_frames.cpp) ----
    void onData(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n);
    // One whole frame of `link` as it came, past its first step; false when the connection ended.
    bool onFrame(const std::shared_ptr<Link>& link, const uint8_t* p, size_t n);
    bool onSealedFrame(const std::shared_ptr<Link>& link, const uint8_t* sealed, size_t size);
    // Reads what arrived; false when the connection ended.
    bool readLink(const std::shared_ptr<Link>& link);

    // ---- Who may wait at the door (online/lobby_door.cpp); `lock` held ----
    // Takes the connections the kernel queued; each is read at once, and one whose first step is
    // not all there yet takes a place at the door.
    void acceptConnections();
    // A place at the door for `newcomer`, another connection giving way when there is none.
    void makeRoomFor(const std::shared_ptr<Link>& newcomer);
    // Ends a connection that was not let in, counting why.
    void turnAway(const std::shared_ptr<Link>& link, DoorRefusal why);
    // Logs the joins turned away, at most once every few seconds.
    void sayRefusals(Clock::time_point now);

    // ---- The socket thread (online/local_network_thread.cpp) ----
    int beatMilliseconds() const { return std::max(1, config.silenceMilliseconds / 6); }
    // What time alone ends or keeps up, for a link the poll did not end. `lock` held.
    void keepTime(const std::shared_ptr<Link>& link, Clock::time_point now, bool reading);
    void run();
};

}  // namespace online
