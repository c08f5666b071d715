// One lobby connection, either end: where it is in the join, what it knows of the other side,
// and the frames that wait for its socket to take them (online/lobby_output.cpp sends them).
#pragma once

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "online/lobby_clock.h"
#include "online/lobby_seal.h"

namespace online {

inline constexpr size_t kMaxOutgoingBytes = 16u << 20; // not yet taken by the socket: the connection ends beyond
inline constexpr size_t kMaxFlushBytes = 256u << 10;   // handed to the socket in one go at most

struct Link {
    // Joiner: Connecting, AwaitAnswer (its join sent), AwaitWelcome (who it is sent, sealed).
    // Owner: AwaitJoin (at the door, online/lobby_door.h), AwaitMember (the join's proof taken and
    // answered; who the joiner is comes sealed). Both: Joined.
    enum class Phase { Connecting, AwaitAnswer, AwaitWelcome, AwaitJoin, AwaitMember, Joined };

    explicit Link(int socket) : fd(socket) {}
    ~Link() {
        wipeSecret(secret);
        if (fd >= 0) ::close(fd);
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    const int fd;
    Phase phase = Phase::AwaitJoin;
    uint64_t lobby = 0;  // the lobby this connection joined or is joining
    uint64_t remote = 0;
    std::string remoteName;
    // Joiner: the lobby's, which the join proves; kept for another try until the welcome opens.
    LobbySecret secret{};
    JoinNonce joinerNonce{};
    JoinNonce ownerNonce{};
    SealedStream receiveSeal;  // the other side's frames once joined; socket thread
    bool ownerSide = false;  // this process owns the lobby; the remote is (or would be) the member
    bool inLobby = false;    // the remote is (still) in the lobby with this process
    bool sessionOpen = false;
    bool sessionRequested = false;
    bool remoteClosed = false;
    std::atomic<bool> broken{false};  // a send failed; the socket thread ends the connection
    std::deque<std::vector<uint8_t>> held;  // packets before the session was accepted
    std::vector<uint8_t> in;
    Clock::time_point deadline{};
    // Owner: where the joiner comes from (IPv4, host byte order) and when; online/lobby_door.h.
    uint32_t from = 0;
    Clock::time_point arrived{};
    // Joiner whose connection ended before the welcome: it has no socket (fd -1) until it knocks
    // again at this time.
    Clock::time_point knockAt{};
    bool knocked = false;  // it knocks again, or did
    Clock::time_point lastHeard{};  // joined: when bytes last came
    Clock::time_point lastBeat{};   // joined: when the last heartbeat was queued

    // Whole frames the socket has not taken yet; all under sendLock.
    struct OutFrame {
        std::array<uint8_t, 4> length;
        std::vector<uint8_t> body;
    };
    std::mutex sendLock;
    SealedStream sendSeal;  // keyed at the join: every frame after it is sealed
    std::deque<OutFrame> out;
    size_t outSent = 0;   // bytes of the first frame already taken, its length included
    size_t outBytes = 0;  // bytes waiting in all
    Clock::time_point lastProgress{};  // when output last went out, or began to wait
};

}  // namespace online
