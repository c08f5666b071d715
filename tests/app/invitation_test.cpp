// What the accept dialog makes of a pasted invitation: the lobby's id and secret alone or the
// whole line the host's dialog shows, with the blanks a copy brings along; anything else is named back to the
// person who pasted it.
#include <gtest/gtest.h>

#include <cctype>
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
        // What is wrong with the secret is said, and none of its digits: see the test below.
        {id + "-", 0, "lobby 109416862386749441", "nothing follows the dash where the secret belongs"},
        {invitation.substr(0, invitation.size() - 1), 0, "lobby 109416862386749441",
         "its secret has 31 characters where an invitation has 32."},
        {id + "-0011223344556677889gaabbccddeeff", 0, "lobby 109416862386749441",
         "its secret has \"g\" where a hexadecimal digit belongs (its character 20)"},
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

// The reason the accept dialog draws each frame for an invitation it cannot take names the lobby
// and what is wrong with the rest, and repeats no run of 8 or more of the secret's digits: a text
// copied from a chat line with a full stop or a quote after it, a digit too few or too many, a
// character that is no digit.
TEST(PastedInvitation, WhatIsWrongWithTheSecretIsSaidWithoutRepeatingIt) {
    const std::string id = std::to_string(online::makeLobbyId(0x7F000001, 47630));
    const std::string secret = "5e1f0c7a93b2d8460fa1c3e5b7d9f024";
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {id + "-" + secret + ".", "its secret has 33 characters where an invitation has 32, with \".\" where a "
                                  "hexadecimal digit belongs (its character 33)."},
        {id + "-" + secret + "\"", "33 characters where an invitation has 32, with a double quote where"},
        {"+connect_lobby " + id + "-" + secret + "\".", "34 characters where an invitation has 32, with a double quote"},
        {id + "-" + secret.substr(0, 31), "its secret has 31 characters where an invitation has 32."},
        {id + "-" + secret + "e", "its secret has 33 characters where an invitation has 32."},
        {id + "-" + secret.substr(0, 8) + " " + secret.substr(8), "with a space where a hexadecimal digit belongs"},
        {id + "-" + secret.substr(0, 20) + "\xE2\x80\x9D", "with a character that is not ASCII where"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const app::PastedInvitation read = app::readPastedInvitation(c.text);
        EXPECT_EQ(read.lobby, 0u);
        EXPECT_NE(read.problem.find("The invitation to lobby " + id + " does not end in its secret: "), std::string::npos)
            << read.problem;
        EXPECT_NE(read.problem.find(c.reason), std::string::npos) << read.problem;
        std::string lower = read.problem;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        for (size_t at = 0; at + 8 <= secret.size(); ++at) {
            EXPECT_EQ(lower.find(secret.substr(at, 8)), std::string::npos) << "digits " << at << " on: " << read.problem;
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
