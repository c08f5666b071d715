// Lobbies of two: searching for one to join (creating a public one when none can be joined),
// creating a private one to invite a friend, joining one the user was invited to, and reporting
// the other member and any failure to the front end, which hands the peer to the peer channel.
#pragma once

#include <cstdint>
#include <string_view>

#include "online/local_network.h"

enum class LobbyState : int32_t { None = 0, Creating = 1, Owner = 2, Joining = 3, Member = 4, Searching = 5 };

// What the front end shows: "NO CONNECTION", "TIMEOUT", "CREATION FAILED", "ACCESS DENIED",
// "LIMIT EXCEEDED", "PEER LEFT", "DIFFERENT VERSION".
enum LobbyError : int32_t {
    kLobbyErrorNone = 0,
    kLobbyErrorNoConnection = 1,
    kLobbyErrorTimeout = 2,
    kLobbyErrorCreationFailed = 3,
    kLobbyErrorAccessDenied = 4,
    kLobbyErrorLimitExceeded = 5,
    kLobbyErrorPeerLeft = 6,
    kLobbyErrorDifferentVersion = 7,  // the lobby's owner runs another version of the program
};

class SteamLobbyManager final : public online::ILobbyEvents {
public:
    explicit SteamLobbyManager(online::LocalNetwork& network);
    ~SteamLobbyManager() override;
    SteamLobbyManager(const SteamLobbyManager&) = delete;
    SteamLobbyManager& operator=(const SteamLobbyManager&) = delete;

    int32_t errorCode = kLobbyErrorNone;
    LobbyState state = LobbyState::None;
    int32_t lobbyType = 0;
    uint64_t lobbyId = 0;
    // The lobby of an invitation the front end has yet to join (or ask about during a game).
    uint64_t pendingJoin = 0;
    uint64_t peer = 0;
    int32_t searchIndex = -1;
    int32_t matchCount = 0;
    bool peerFound = false;

    void findLobby();
    void createLobby(int32_t type);
    void joinLobby(uint64_t id);
    void leaveLobby();
    bool isLobbyOwner() const;
    // The owner lets a member go that did not complete the way into the game: it leaves the
    // lobby, whose seat is free for the next one.
    void dropMember(uint64_t user);
    // The invitation typed after "+connect_lobby" ("<id>-<secret>"): the id becomes `pendingJoin`
    // when it is a valid id, and the secret is what the join proves.
    void setCommandLineLobby(std::string_view text);
    // The invitation waiting in `pendingJoin` will not be joined (declined, or the front end went
    // its own way): its secret is forgotten with it.
    void dropPendingJoin();

    void onLobbyCreated(int32_t result, uint64_t lobby) override;
    void onLobbyEnter(uint64_t lobby, int32_t response) override;
    void onChatUpdate(uint64_t lobby, uint64_t changedUser, uint64_t makingUser, int32_t change) override;
    void onMatchList(int32_t count) override;
    void onJoinRequested(uint64_t lobby, uint64_t friendId) override;

private:
    online::LocalNetwork& network_;
    // The lobby whose creation or entry this manager waits for; answers about others are stale.
    uint64_t expected_ = 0;
};
