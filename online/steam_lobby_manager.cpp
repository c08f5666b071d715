#include "online/steam_lobby_manager.h"

#include "online/invitation_text.h"
#include "online/steam_id.h"

SteamLobbyManager::SteamLobbyManager(online::LocalNetwork& network) : network_(network) {
    network_.setLobbyEvents(this);
}

SteamLobbyManager::~SteamLobbyManager() {
    leaveLobby();
    network_.setLobbyEvents(nullptr);
}

void SteamLobbyManager::findLobby() {
    if (state == LobbyState::Creating || state == LobbyState::Joining) return;
    if (state == LobbyState::Owner || state == LobbyState::Member) leaveLobby();
    network_.requestLobbyList();
    state = LobbyState::Searching;
}

void SteamLobbyManager::createLobby(int32_t type) {
    if (state == LobbyState::Creating || state == LobbyState::Joining) return;
    if (state == LobbyState::Owner || state == LobbyState::Member) leaveLobby();
    expected_ = 0;  // known once created
    network_.createLobby(type, 2);
    state = LobbyState::Creating;
    lobbyType = type;
}

void SteamLobbyManager::joinLobby(uint64_t id) {
    // 0 asks for nothing. Any other id is tried: one that names no lobby (a player's own id, a
    // mistyped one) is refused by the network as a lobby that does not exist, so the join ends in
    // an error for the one waiting on it instead of never starting.
    if (id == 0) return;
    // Joining another lobby from inside one would leave this one open with nobody minding it.
    if ((state == LobbyState::Owner || state == LobbyState::Member) && id != lobbyId) leaveLobby();
    if (online::isValidSteamId(pendingJoin)) searchIndex = -1;
    expected_ = id;
    network_.joinLobby(id);
    state = LobbyState::Joining;
}

void SteamLobbyManager::leaveLobby() {
    if (state == LobbyState::Owner || state == LobbyState::Member) {
        network_.leaveLobby(lobbyId);
    } else if ((state == LobbyState::Joining || state == LobbyState::Creating) && expected_ != 0) {
        network_.leaveLobby(expected_);  // abandons the join or the new lobby
    }
    lobbyId = 0;
    peer = 0;
    state = LobbyState::None;
    peerFound = false;
    expected_ = 0;
}

bool SteamLobbyManager::isLobbyOwner() const {
    return lobbyId != 0 && network_.getLobbyOwner(lobbyId) == network_.userId();
}

void SteamLobbyManager::dropMember(uint64_t user) {
    if (state != LobbyState::Owner || user == 0) return;
    network_.removeLobbyMember(lobbyId, user);
    if (peer == user) {
        peer = 0;
        peerFound = false;
    }
}

void SteamLobbyManager::setCommandLineLobby(std::string_view text) {
    std::string_view idText;
    std::string_view secretText;
    bool hasSecret = false;
    online::splitInvitationText(text, idText, secretText, hasSecret);
    const uint64_t id = online::parseUInt64(idText);
    if (!online::isValidSteamId(id)) return;
    online::LobbySecret secret{};
    if (hasSecret && online::readSecretText(secretText, secret)) network_.rememberInvitation(id, secret);
    online::wipeSecret(secret);
    if (pendingJoin != id) dropPendingJoin();
    pendingJoin = id;
}

void SteamLobbyManager::dropPendingJoin() {
    // After its join the network holds no copy of it: forgetting it again is harmless.
    if (pendingJoin != 0) network_.forgetInvitation(pendingJoin);
    pendingJoin = 0;
}

void SteamLobbyManager::onLobbyCreated(int32_t result, uint64_t lobby) {
    if (state != LobbyState::Creating) {
        // Created after the user gave up on it: nobody waits in it.
        if (result == online::kResultOK && lobby != 0) network_.leaveLobby(lobby);
        return;
    }
    if (result == online::kResultOK) {
        state = LobbyState::Owner;
        expected_ = lobby;
        if (lobbyType == online::kLobbyPrivate) network_.activateInviteDialog(lobby);
        return;
    }
    switch (result) {
        case online::kResultFail: errorCode = kLobbyErrorCreationFailed; break;
        case online::kResultNoConnection: errorCode = kLobbyErrorNoConnection; break;
        case online::kResultAccessDenied: errorCode = kLobbyErrorAccessDenied; break;
        case online::kResultTimeout: errorCode = kLobbyErrorTimeout; break;
        case online::kResultLimitExceeded: errorCode = kLobbyErrorLimitExceeded; break;
        default: break;
    }
    leaveLobby();
}

void SteamLobbyManager::onLobbyEnter(uint64_t lobby, int32_t response) {
    const bool current = lobby != 0 && lobby == expected_ &&
                         (state == LobbyState::Joining || state == LobbyState::Owner);
    if (!current) {
        // An entry this manager no longer waits for: do not stay in that lobby unseen.
        if (response == online::kEnterSuccess && lobby != 0 && lobby != lobbyId) network_.leaveLobby(lobby);
        return;
    }
    if (response == online::kEnterSuccess) {
        lobbyId = lobby;
        if (state != LobbyState::Joining) return;
        state = LobbyState::Member;
        if (!online::isValidLobbyId(lobbyId)) return;
        const uint64_t owner = network_.getLobbyOwner(lobbyId);
        if (owner != network_.userId()) {
            peer = owner;
            peerFound = true;
            return;
        }
        leaveLobby();
        errorCode = kLobbyErrorPeerLeft;
        return;
    }
    if (state != LobbyState::Joining) return;
    if (searchIndex != -1) {
        for (int32_t i = searchIndex + 1; i < matchCount; ++i) {
            searchIndex = i;
            const uint64_t next = network_.getLobbyByIndex(i);
            if (online::isValidLobbyId(next)) {
                joinLobby(next);
                return;
            }
        }
        searchIndex = -1;
        state = LobbyState::Searching;  // so that the creation below is not refused
        createLobby(online::kLobbyPublic);
        return;
    }
    leaveLobby();
    errorCode = response == online::kEnterDifferentVersion ? kLobbyErrorDifferentVersion : kLobbyErrorPeerLeft;
}

void SteamLobbyManager::onChatUpdate(uint64_t lobby, uint64_t changedUser, uint64_t, int32_t change) {
    if (state != LobbyState::Owner && state != LobbyState::Member) return;
    if (lobby != lobbyId || lobby == 0) return;
    if (change == online::kMemberEntered) {
        if (changedUser == network_.userId()) return;
        peer = changedUser;
        if (isLobbyOwner()) peerFound = true;
    } else if (change == online::kMemberLeft || change == online::kMemberDisconnected) {
        if (isLobbyOwner() && state != LobbyState::Owner) errorCode = kLobbyErrorPeerLeft;
        // The owner waits on for another member: the one that went is nobody to play with.
        if (state == LobbyState::Owner && changedUser == peer) {
            peer = 0;
            peerFound = false;
        }
    }
}

void SteamLobbyManager::onMatchList(int32_t count) {
    if (state != LobbyState::Searching) return;  // a list nobody asked for any more
    matchCount = count;
    if (count > 0) {
        dropPendingJoin();
        searchIndex = 0;
        const uint64_t first = network_.getLobbyByIndex(0);
        joinLobby(first);
        return;
    }
    searchIndex = -1;
    createLobby(online::kLobbyPublic);
}

void SteamLobbyManager::onJoinRequested(uint64_t lobby, uint64_t) {
    // A second invitation in place of the first: only the last is asked about and joined.
    if (pendingJoin != lobby) dropPendingJoin();
    pendingJoin = lobby;
}
