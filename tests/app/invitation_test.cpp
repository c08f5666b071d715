// What the accept dialog makes of a pasted invitation: the lobby's id alone or the whole line the
// host's dialog shows, with the blanks a copy brings along; anything else is named back to the
// person who pasted it.
#include <gtest/gtest.h>

#include <string>

#include "app/invitation.h"
#include "online/local_service.h"
#include "online/steam_id.h"

namespace {

TEST(PastedInvitation, TakesTheIdOrTheWholeLineAndNamesWhatNamesNoLobby) {
    const uint64_t lobby = online::makeLobbyId(0x7F000001, 47630);
    const std::string id = std::to_string(lobby);
    const uint64_t player = online::kIndividualAccountBase | 0x2468ACEu;
    const struct {
        std::string text;
        uint64_t lobby;          // 0: refused
        const char* named;       // what the refusal quotes
        const char* reason;      // and a part of why
    } cases[] = {
        {id, lobby, nullptr, nullptr},
        {"  " + id + "\n", lobby, nullptr, nullptr},
        {"\t+connect_lobby " + id + "\r\n", lobby, nullptr, nullptr},
        {"+connect_lobby=" + id, lobby, nullptr, nullptr},
        {std::to_string(player), 0, "\"76561197998443214\"", "player's id"},
        {"+connect_lobby " + std::to_string(player), 0, "\"76561197998443214\"", "player's id"},
        {id + "7", 0, nullptr, "not a lobby id"},  // 21 digits
        {id.substr(1), 0, nullptr, "not a lobby id"},
        {"lobby " + id, 0, "\"lobby ", "not a lobby id"},
        {"12345", 0, "\"12345\"", "not a lobby id"},
        {"", 0, nullptr, "Paste the lobby id"},
        {"   ", 0, nullptr, "Paste the lobby id"},
        {"+connect_lobby", 0, "\"+connect_lobby\"", "not a lobby id"},
        {std::string("12\x01" "3"), 0, "\"12?3\"", "not a lobby id"},
    };
    ASSERT_EQ(std::to_string(player), "76561197998443214") << "the table's quoted player id";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const app::PastedInvitation read = app::readPastedInvitation(c.text);
        EXPECT_EQ(read.lobby, c.lobby);
        if (c.lobby != 0) {
            EXPECT_TRUE(read.problem.empty()) << read.problem;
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

TEST(PastedInvitation, ALongTextIsQuotedOnlyInPart) {
    const std::string text(5000, '7');
    const app::PastedInvitation read = app::readPastedInvitation(text);
    EXPECT_EQ(read.lobby, 0u);
    EXPECT_LT(read.problem.size(), 200u);
    EXPECT_NE(read.problem.find("...\""), std::string::npos) << read.problem;
}

}  // namespace
