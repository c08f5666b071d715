// What the accept dialog makes of a pasted invitation: the lobby's id and secret alone or the
// whole line the host's dialog shows, with the blanks a copy brings along; anything else is named back to the
// person who pasted it.
#include <gtest/gtest.h>

#include <string>

#include "app/invitation.h"
#include "online/invitation_text.h"
#include "online/local_service.h"
#include "online/steam_id.h"

namespace {

TEST(PastedInvitation, TakesTheInvitationOrTheWholeLineAndNamesWhatIsNone) {
    const uint64_t lobby = online::makeLobbyId(0x7F000001, 47630);
    const std::string id = std::to_string(lobby);
    const std::string secret = "00112233445566778899aabbccddeeff";
    const std::string invitation = id + "-" + secret;
    const uint64_t player = online::kIndividualAccountBase | 0x2468ACEu;
    const struct {
        std::string text;
        uint64_t lobby;          // 0: refused
        const char* named;       // what the refusal quotes
        const char* reason;      // and a part of why
    } cases[] = {
        {invitation, lobby, nullptr, nullptr},
        {"  " + invitation + "\n", lobby, nullptr, nullptr},
        {"\t+connect_lobby " + invitation + "\r\n", lobby, nullptr, nullptr},
        {"+connect_lobby=" + invitation, lobby, nullptr, nullptr},
        {id + "-00112233445566778899AABBCCDDEEFF", lobby, nullptr, nullptr},
        {id, 0, "\"109416862386749441\"", "lobby id without its secret"},
        {"+connect_lobby " + id, 0, "\"109416862386749441\"", "lobby id without its secret"},
        {id + "-", 0, nullptr, "does not end in the invitation's secret"},
        {invitation.substr(0, invitation.size() - 1), 0, nullptr, "does not end in the invitation's secret"},
        {id + "-0011223344556677889gaabbccddeeff", 0, nullptr, "does not end in the invitation's secret"},
        {std::to_string(player) + "-" + secret, 0, "\"76561197998443214\"", "player's id"},
        {"+connect_lobby " + std::to_string(player), 0, "\"76561197998443214\"", "player's id"},
        {id + "7-" + secret, 0, nullptr, "not a lobby id"},  // 21 digits
        {id.substr(1) + "-" + secret, 0, nullptr, "not a lobby id"},
        {"lobby " + id, 0, "\"lobby ", "not a lobby id"},
        {"12345", 0, "\"12345\"", "not a lobby id"},
        {"", 0, nullptr, "Paste the invitation"},
        {"   ", 0, nullptr, "Paste the invitation"},
        {"+connect_lobby", 0, "\"+connect_lobby\"", "not a lobby id"},
        {std::string("12\x01" "3"), 0, "\"12?3\"", "not a lobby id"},
        // One character more than the longest invitation.
        {std::string(20, '9') + "-" + secret + "0", 0, "54 characters", "too long to be an invitation"},
    };
    ASSERT_EQ(std::to_string(player), "76561197998443214") << "the table's quoted player id";
    ASSERT_EQ(id, "109416862386749441") << "the table's quoted lobby id";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const app::PastedInvitation read = app::readPastedInvitation(c.text);
        EXPECT_EQ(read.lobby, c.lobby);
        if (c.lobby != 0) {
            EXPECT_TRUE(read.problem.empty()) << read.problem;
            EXPECT_EQ(online::secretText(read.secret), secret);
            continue;
        }
        if (c.named != nullptr) {
            EXPECT_NE(read.problem.find(c.named), std::string::npos) << read.problem;
        }
        if (c.reason != nullptr) {
            EXPECT_NE(read.problem.find(c.reason), std::string::npos) << read.problem;
        }
    }
}

TEST(PastedInvitation, ALongTextIsSaidTooLongAndQuotedOnlyInPart) {
    const std::string text(5000, '7');
    const app::PastedInvitation read = app::readPastedInvitation(text);
    EXPECT_EQ(read.lobby, 0u);
    EXPECT_LT(read.problem.size(), 200u);
    EXPECT_NE(read.problem.find("The text (5000 characters) is too long to be an invitation"), std::string::npos)
        << read.problem;
    // Within the bound, a text that is no invitation is quoted, cut short.
    const app::PastedInvitation quoted = app::readPastedInvitation(std::string(53, 'x'));
    EXPECT_NE(quoted.problem.find("\"" + std::string(53, 'x') + "\""), std::string::npos) << quoted.problem;
}

}  // namespace
