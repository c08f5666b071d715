// The local stand-in for matchmaking and peer-to-peer networking. A lobby is a TCP socket that
// listens on every address of this machine, on a fixed port that a person can open or forward;
// its id (online/steam_id.h) carries the one address it is reached at and the port, so another
// process, here or on another machine, finds it by id. Only one that also knows the lobby's
// secret gets in: the invitation carries it beside the id ("<id>-<secret>"), and the registry of
// public lobbies keeps it for FIND GAME. The member's connection then carries the lobby's
// messages and the peer channel: length-prefixed frames, reliable and ordered, each sealed with
// keys of that connection alone (online/lobby_seal.h). A connection that has not proven the
// secret, or a frame that does not open, never reaches the packet queue.
//
// Sending never waits for the network: what the socket cannot take at once waits in the
// connection's own outgoing queue, which the socket thread empties. A queue that outgrows its
// bound, or makes no progress, ends the connection, as does a peer gone silent.
//
// Results arrive as the SDK's would: queued on the online service and delivered to the registered
// ILobbyEvents and ISessionEvents inside runCallbacks, on the thread that runs them. A socket
// thread of its own reads the connections, so a slow tick never stalls the peer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "online/lobby_seal.h"
#include "online/service.h"

namespace online {

// Results, responses and changes, in the values the lobby and session code expects.
inline constexpr int32_t kResultOK = 1;
inline constexpr int32_t kResultFail = 2;
inline constexpr int32_t kResultNoConnection = 3;
inline constexpr int32_t kResultInvalidParam = 8;
inline constexpr int32_t kResultAccessDenied = 15;
inline constexpr int32_t kResultTimeout = 16;
inline constexpr int32_t kResultLimitExceeded = 25;

inline constexpr int32_t kEnterSuccess = 1;
inline constexpr int32_t kEnterDoesntExist = 2;
inline constexpr int32_t kEnterNotAllowed = 3;
inline constexpr int32_t kEnterFull = 4;
inline constexpr int32_t kEnterError = 5;
// This network's own: the lobby's owner runs a program that speaks another protocol.
inline constexpr int32_t kEnterDifferentVersion = 6;
inline constexpr const char* kDifferentVersionText = "the other player runs a different version";

inline constexpr int32_t kMemberEntered = 1;
inline constexpr int32_t kMemberLeft = 2;
inline constexpr int32_t kMemberDisconnected = 4;

inline constexpr uint8_t kSessionErrorNotRunningApp = 1;
inline constexpr uint8_t kSessionErrorNoRightsToApp = 2;
inline constexpr uint8_t kSessionErrorNotLoggedIn = 3;
inline constexpr uint8_t kSessionErrorTimeout = 4;

inline constexpr int32_t kLobbyPrivate = 0;
inline constexpr int32_t kLobbyFriendsOnly = 1;
inline constexpr int32_t kLobbyPublic = 2;

// The largest peer packet: the receive buffer's size.
inline constexpr size_t kMaxPeerPacket = 65536;

class ILobbyEvents {
public:
    virtual ~ILobbyEvents() = default;
    virtual void onLobbyCreated(int32_t result, uint64_t lobby) = 0;
    virtual void onLobbyEnter(uint64_t lobby, int32_t response) = 0;
    virtual void onChatUpdate(uint64_t lobby, uint64_t changedUser, uint64_t makingUser, int32_t change) = 0;
    virtual void onMatchList(int32_t count) = 0;
    virtual void onJoinRequested(uint64_t lobby, uint64_t friendId) = 0;
};

class ISessionEvents {
public:
    virtual ~ISessionEvents() = default;
    virtual void onSessionRequest(uint64_t remote) = 0;
    virtual void onSessionConnectFail(uint64_t remote, uint8_t error) = 0;
};

// The lobbies a machine holds at once take the ports from the first one on, one each: a port
// another socket holds is passed over, and a lobby that finds all of them in use is not created.
inline constexpr uint16_t kDefaultLobbyPort = 47630;
inline constexpr unsigned kLobbyPortCount = 16;

struct NetworkConfig {
    // IPv4 address (host byte order) that lobby ids name; lobbies listen on every address. 0: the
    // address in $VX_LOBBY_ADDRESS, else this machine's first non-loopback address, else
    // 127.0.0.1.
    uint32_t address = 0;
    // The first lobby port. 0: $VX_LOBBY_PORT, else kDefaultLobbyPort.
    uint16_t port = 0;
    // The list of open public lobbies of this machine; empty: none is listed or found.
    std::filesystem::path registry;
    // This process's user on the network; 0: a new random individual id. Two processes of one
    // profile play each other, so the id belongs to the process, not the profile.
    uint64_t userId = 0;
    std::string userName;
    // Where results are queued; null: the service in use at construction.
    IOnlineService* callbacks = nullptr;
    // The joiner's bound on the whole join.
    int joinTimeoutMilliseconds = 5000;
    // The owner's bounds on each step a joiner takes: its first step (the join, with its proof
    // of the secret), which a real joiner sends as soon as it is connected, and saying who it is,
    // which a real joiner does as soon as its join is answered. One that does not take the step
    // in time is dropped, and a place at the door goes to the next (online/lobby_door.h).
    int joinFirstStepMilliseconds = 1000;
    int joinStepMilliseconds = 2000;
    // Output that waits this long without any of it going out ends the connection.
    int sendTimeoutMilliseconds = 10000;
    // A joined connection that brings nothing for this long, not even the heartbeat the other
    // side's socket thread sends every sixth of it, is lost: its peer has stopped or the way
    // between the two is cut. The heartbeats do not depend on the game's packets, so a game that
    // sends nothing for a while (paused, or a slow tick) is not taken for a lost peer.
    int silenceMilliseconds = 3000;
};

class LocalNetwork {
public:
    explicit LocalNetwork(NetworkConfig config);
    ~LocalNetwork();
    LocalNetwork(const LocalNetwork&) = delete;
    LocalNetwork& operator=(const LocalNetwork&) = delete;

    uint64_t userId() const;
    const std::string& userName() const;
    uint32_t address() const;

    // Main thread. Events are delivered to the handler registered when they run; none: dropped.
    void setLobbyEvents(ILobbyEvents* events);
    void setSessionEvents(ISessionEvents* events);

    // ---- Matchmaking (main thread) ----
    // Reads the registry: onMatchList with the open public lobbies of other processes.
    void requestLobbyList();
    uint64_t getLobbyByIndex(int32_t index) const;
    // A lobby for two: onLobbyCreated, then onLobbyEnter for the creator. Public lobbies are
    // entered in the registry while they wait for their member.
    void createLobby(int32_t type, int32_t maxMembers);
    // Connects to the lobby the id names, proving the secret this process knows of it, which the
    // join then holds alone:
    // onLobbyEnter with the response (kEnterNotAllowed at once when no secret is known, and from
    // the owner for a wrong one).
    void joinLobby(uint64_t lobby);
    // Leaves an owned or joined lobby, or abandons a join under way. A peer session with the
    // other member stays open.
    void leaveLobby(uint64_t lobby);
    // The owner of `lobby` puts a member out of it: its connection ends, its seat is free.
    void removeLobbyMember(uint64_t lobby, uint64_t user);
    uint64_t getLobbyOwner(uint64_t lobby) const;
    std::string personaName(uint64_t user) const;
    // The invitation overlay: prints "+connect_lobby <invitation>" on standard output and hands
    // the invitation and the line to the dialog set with setInviteDialog.
    void activateInviteDialog(uint64_t lobby);
    // The invitation to a lobby this process knows the secret of ("<id>-<secret>"); empty for
    // another.
    std::string invitationText(uint64_t lobby) const;
    // What an invitation brought: joinLobby(lobby) proves this secret. The join takes it along,
    // and this process forgets it then.
    void rememberInvitation(uint64_t lobby, const LobbySecret& secret);
    // The invitation to `lobby` will not be joined (declined, or another took its place): its
    // secret is wiped, unless this process owns the lobby or lists it among this machine's.
    void forgetInvitation(uint64_t lobby);
    // What the program was given to join, as an accepted invitation: onJoinRequested.
    void raiseJoinRequest(uint64_t lobby, uint64_t friendId);

    // ---- Peer channel (any thread) ----
    // Reliable, ordered; 1 to kMaxPeerPacket bytes to a user joined with this process through a
    // lobby. Sending opens the session with that user.
    bool sendP2PPacket(uint64_t remote, const void* data, size_t size);
    bool isP2PPacketAvailable(uint32_t& size);
    // False when nothing waits or `capacity` is too small (that packet is dropped).
    bool readP2PPacket(void* buffer, size_t capacity, uint32_t& size, uint64_t& remote);
    // Lets the user's held packets through, after onSessionRequest.
    bool acceptP2PSessionWithUser(uint64_t remote);
    bool closeP2PSessionWithUser(uint64_t remote);
    // False when no connection with the user exists; `active` false once it was lost or the
    // user closed the session.
    bool getP2PSessionState(uint64_t remote, bool& active);
    // Whether the session with the user ended because the connection was lost (its failure event
    // posted) rather than closed by either side; true once per loss. A connection that a failed
    // send broke, and that the socket thread has not ended yet, is ended here as a lost one, as
    // closeP2PSessionWithUser ends it.
    bool takeSessionLoss(uint64_t remote);
    // The user sent packets that wait for the session to be accepted.
    bool sessionRequestPending(uint64_t remote) const;

    // Tests: frames dropped because they came before or without a proven join, or did not open.
    uint64_t rejectedFrames() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The invitation dialog the application draws; null: only the printed line.
using InviteDialog =
    std::function<void(uint64_t lobby, const std::string& invitation, const std::string& connectLine)>;
void setInviteDialog(InviteDialog dialog);

}  // namespace online
