// The two ends of an invitation to an online game as the window shows them: the host's dialog,
// raised by the network's invitation overlay, and the dialog where the friend pastes the id, which
// asks for the join as an invitation accepted in the service's own overlay would.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "online/invitation_text.h"

namespace app {

// What the text pasted into the accept dialog names: a lobby and its secret (`lobby` not 0), or
// why it names none (`problem`, which quotes the text before its dash, and never what follows:
// the secret's length and first wrong character are said instead).
struct PastedInvitation {
    uint64_t lobby = 0;
    online::LobbySecret secret{};
    std::string problem;
};

// Blanks around the text are dropped, and so is a leading "+connect_lobby" with its separator,
// so that the whole line of the invitation may be pasted too; what is left must be an
// invitation: a lobby's id and its secret ("<id>-<secret>").
PastedInvitation readPastedInvitation(std::string_view text);
// Why a text of `length` characters is no invitation.
std::string tooLongText(size_t length);

// Why there is no online play in this run (the profile could not be used, as the start-up box
// said); empty while there is.
std::string onlinePlayOffReason();

// The accept dialog's "Join": raises the join request for the lobby the text names, which the
// front end then joins (at once from its menus, after asking during a game). Empty when raised;
// otherwise why not, for the dialog to show.
std::string acceptPastedInvitation(const std::string& text);

// Whether the invitation to `lobby` still waits for the friend: this program owns that lobby.
// Without the online services it is taken as still waiting.
bool invitationWaiting(uint64_t lobby);

}  // namespace app
