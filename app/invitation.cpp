#include "app/invitation.h"

#include "online/local_network.h"
#include "online/steam_id.h"
#include "online/steam_lobby_manager.h"
#include "online/steam_manager.h"

namespace app {

namespace {

constexpr std::string_view kOption = "+connect_lobby";
// Longer than any id or invitation line: the rest of a longer text is not quoted back.
constexpr size_t kQuotedMax = 40;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The text as the dialog shows it: printable ASCII, bounded.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < kQuotedMax; ++i) {
        const char c = text[i];
        out.push_back(c >= 0x20 && c < 0x7F ? c : '?');
    }
    if (text.size() > kQuotedMax) out += "...";
    return out + "\"";
}

}  // namespace

PastedInvitation readPastedInvitation(std::string_view text) {
    PastedInvitation result;
    std::string_view id = trimmed(text);
    if (id.starts_with(kOption) && id.size() > kOption.size()) id = trimmed(id.substr(kOption.size() + 1));
    if (id.empty()) {
        result.problem = "Paste the lobby id your friend's invitation shows.";
        return result;
    }
    const uint64_t value = online::parseUInt64(id);
    if (online::isValidLobbyId(value)) {
        result.lobby = value;
    } else if (online::isValidSteamId(value) && online::accountTypeOf(value) == online::kAccountTypeIndividual) {
        result.problem = quoted(id) + " is a player's id, not a lobby id: paste the id your friend's invitation shows.";
    } else {
        result.problem = quoted(id) + " is not a lobby id: paste the id your friend's invitation shows.";
    }
    return result;
}

std::string acceptPastedInvitation(const std::string& text) {
    const PastedInvitation invitation = readPastedInvitation(text);
    if (invitation.lobby == 0) return invitation.problem;
    online::LocalNetwork* network = steamManager != nullptr ? steamManager->network() : nullptr;
    if (network == nullptr) return "Online play is not available: the online service did not start.";
    network->raiseJoinRequest(invitation.lobby, 0);
    return {};
}

bool invitationWaiting(uint64_t lobby) {
    const SteamLobbyManager* lobbies = steamManager != nullptr ? steamManager->lobbyManager : nullptr;
    if (lobbies == nullptr) return true;
    return lobbies->state == LobbyState::Owner && lobbies->lobbyId == lobby;
}

}  // namespace app
