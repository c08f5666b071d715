/*
 * Turns text a player pastes into a request to join a lobby, or into a sentence saying why it
 * cannot be used. readPastedInvitation only parses: it trims, splits and checks the text, and
 * touches no network. acceptPastedInvitation looks for a network first, then parses, and passes a
 * good lobby and secret on before wiping its own copy of the secret. Its empty return means the
 * request was raised, not that the join succeeded.
 */
#include "app/invitation.h"

#include "app/command_line.h"
#include "online/invitation_text.h"
#include "online/lobby_seal.h"
#include "online/service.h"
#include "online/local_network.h"
#include "online/steam_id.h"
#include "online/steam_lobby_manager.h"
#include "online/steam_manager.h"

namespace app {

namespace {

// As long as an invitation: the rest of a longer text is not quoted back.
constexpr size_t kQuotedMax = 56;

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

std::string tooLongText(size_t length) {
    return "The text (" + std::to_string(length) + " characters) is too long to be an invitation, which has at most " +
           std::to_string(online::kInvitationTextMax) + ": paste the invitation your friend's game shows.";
}

PastedInvitation readPastedInvitation(std::string_view text) {
    PastedInvitation result;
    std::string_view invitation = trimmed(text);
    // The size test keeps substr in range: for the bare option, size() + 1 would lie past the end
    // and throw. One character after the option is dropped with it, and the second trim removes
    // any blanks that follow.
    if (invitation.starts_with(kLobbyOption) && invitation.size() > kLobbyOption.size()) {
        invitation = trimmed(invitation.substr(kLobbyOption.size() + 1));
    }
    if (invitation.empty()) {
        result.problem = "Paste the invitation your friend's game shows: its lobby id and secret.";
        return result;
    }
    // Measured after trimming, so neither surrounding blanks nor the option count towards the
    // limit.
    if (invitation.size() > online::kInvitationTextMax) {
        result.problem = tooLongText(invitation.size());
        return result;
    }
    std::string_view id;
    std::string_view secret;
    bool hasSecret = false;
    online::splitInvitationText(invitation, id, secret, hasSecret);
    const uint64_t value = online::parseUInt64(id);
    if (online::isValidLobbyId(value)) {
        if (!hasSecret) {
            result.problem = quoted(id) + " is a lobby id without its secret: paste the whole invitation your "
                             "friend's game shows.";
        } else if (!online::readSecretText(secret, result.secret)) {
            // The dialog draws its reason each frame: it names the id and what is wrong with the
            // rest, and never quotes the secret's digits.
            const std::string wrong = online::secretTextProblem(secret);
            result.problem = "The invitation to lobby " + std::to_string(value) + " does not end in its secret: " +
                             wrong + ". Paste the whole invitation your friend's game shows.";
        } else {
            // Assigned only once both the id and the secret have passed; acceptPastedInvitation
            // tells success from failure by the lobby alone.
            result.lobby = value;
        }
    } else if (online::isValidSteamId(value) && online::accountTypeOf(value) == online::kAccountTypeIndividual) {
        // Only an individual's account gets this wording; a valid id of another account type falls
        // to the general message below.
        result.problem = quoted(id) + " is a player's id, not a lobby id: paste the invitation your friend's game shows.";
    } else {
        result.problem = quoted(id) + " is not a lobby id: paste the invitation your friend's game shows.";
    }
    return result;
}

std::string onlinePlayOffReason() {
    const std::string& failure = online::startFailure();
    // Empty means no failure was recorded, and acceptPastedInvitation then falls back to its
    // general sentence.
    if (failure.empty()) return {};
    return "Online play is off in this run: your profile cannot be used: " + failure + ".";
}

std::string acceptPastedInvitation(const std::string& text) {
    // Without the service no text joins: what would be wrong with this one is beside the point.
    online::LocalNetwork* network = steamManager != nullptr ? steamManager->network() : nullptr;
    if (network == nullptr) {
        const std::string why = onlinePlayOffReason();
        return why.empty() ? "Online play is not available: the online service did not start." : why;
    }
    PastedInvitation invitation = readPastedInvitation(text);
    if (invitation.lobby == 0) return invitation.problem;
    // The secret goes in before the request is raised, so that whatever answers the request can
    // already find it.
    network->rememberInvitation(invitation.lobby, invitation.secret);
    network->raiseJoinRequest(invitation.lobby, 0);
    // The network holds the one copy the join needs.
    online::wipeSecret(invitation.secret);
    return {};
}

// With no lobby manager the answer is true, so false means that a manager exists and does not own
// this very lobby: owning a different one is also false.
bool invitationWaiting(uint64_t lobby) {
    const SteamLobbyManager* lobbies = steamManager != nullptr ? steamManager->lobbyManager : nullptr;
    if (lobbies == nullptr) return true;
    return lobbies->state == LobbyState::Owner && lobbies->lobbyId == lobby;
}

}  // namespace app
