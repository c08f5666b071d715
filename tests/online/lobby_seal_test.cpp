// The sealing of a lobby connection's frames and the secret's text, alone: the slips that would
// let a recorded frame open where it does not belong, a longer text pass for a secret, or a short
// frame end the program.
#include "online/lobby_seal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/invitation_text.h"
#include "online/steam_id.h"
#include "tests/online/online_fixture.h"

namespace {

namespace fs = std::filesystem;
using online::JoinNonce;
using online::LobbySecret;
using online::SealedStream;

JoinNonce nonceOf(uint8_t first) {
    JoinNonce n{};
    for (size_t i = 0; i < n.size(); ++i) n[i] = static_cast<uint8_t>(first + i);
    return n;
}

std::vector<uint8_t> sealText(SealedStream& send, const std::string& text) {
    return send.seal(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Each frame has a nonce of its own through the counter's whole width: frame 256 is no frame 0,
// so neither opens in the other's place, in a stream that has read nothing or one that has read
// the first 256.
TEST(LobbySeal, FramesAFullTurnOfTheCountersLowByteApartDoNotOpenInEachOthersPlace) {
    const LobbySecret secret{1, 2, 3};
    SealedStream send, unused;
    online::keySession(secret, nonceOf(0x10), nonceOf(0x50), false, send, unused);
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i <= 256; ++i) frames.push_back(sealText(send, "frame"));
    std::vector<uint8_t> plain;
    {
        SealedStream owner, receive;
        online::keySession(secret, nonceOf(0x10), nonceOf(0x50), true, owner, receive);
        EXPECT_FALSE(receive.open(frames[256].data(), frames[256].size(), plain)) << "frame 256 as frame 0";
    }
    SealedStream owner, receive;
    online::keySession(secret, nonceOf(0x10), nonceOf(0x50), true, owner, receive);
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(receive.open(frames[i].data(), frames[i].size(), plain)) << i;
    EXPECT_FALSE(receive.open(frames[0].data(), frames[0].size(), plain)) << "frame 0 sent again as frame 256";
}

// The session keys come from the secret and both nonces: a frame recorded on an earlier
// connection of the lobby (another game, another try) does not open on a later one, whichever
// nonce differs; under the same three it does.
TEST(LobbySeal, AFrameOfAnotherConnectionDoesNotOpen) {
    const LobbySecret secret{9, 8, 7};
    const LobbySecret other{9, 8, 6};
    const struct {
        const char* what;
        LobbySecret secret;
        JoinNonce joiner;
        JoinNonce owner;
        bool opens;
    } cases[] = {
        {"the same connection", secret, nonceOf(0x10), nonceOf(0x50), true},
        {"another joiner's nonce", secret, nonceOf(0x11), nonceOf(0x50), false},
        {"another owner's nonce", secret, nonceOf(0x10), nonceOf(0x51), false},
        {"the nonces swapped", secret, nonceOf(0x50), nonceOf(0x10), false},
        {"another lobby's secret", other, nonceOf(0x10), nonceOf(0x50), false},
    };
    SealedStream send, unused;
    online::keySession(secret, nonceOf(0x10), nonceOf(0x50), false, send, unused);
    const std::vector<uint8_t> recorded = sealText(send, "who joins");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SealedStream owner, receive;
        online::keySession(c.secret, c.joiner, c.owner, true, owner, receive);
        std::vector<uint8_t> plain;
        EXPECT_EQ(receive.open(recorded.data(), recorded.size(), plain), c.opens);
    }
}

// A frame shorter than its tag does not open, and ends nothing but the stream: what comes with
// it is no size to take the tag from. One of just the tag, an empty frame, opens.
TEST(LobbySeal, AFrameShorterThanItsTagDoesNotOpen) {
    const LobbySecret secret{4, 4, 4};
    for (size_t size = 0; size < online::kSealBytes; ++size) {
        SCOPED_TRACE(size);
        SealedStream send, receive;
        online::keySession(secret, nonceOf(1), nonceOf(2), true, send, receive);
        const std::vector<uint8_t> bytes(size, 0xAB);
        std::vector<uint8_t> plain{1};
        EXPECT_FALSE(receive.open(bytes.data(), bytes.size(), plain));
        EXPECT_TRUE(plain.empty());
    }
    SealedStream send, unused, owner, receive;
    online::keySession(secret, nonceOf(1), nonceOf(2), false, send, unused);
    online::keySession(secret, nonceOf(1), nonceOf(2), true, owner, receive);
    const std::vector<uint8_t> empty = send.seal(nullptr, 0);
    ASSERT_EQ(empty.size(), online::kSealBytes);
    std::vector<uint8_t> plain;
    EXPECT_TRUE(receive.open(empty.data(), empty.size(), plain));
    EXPECT_TRUE(plain.empty());
}

// The secret's text is exactly its 32 hexadecimal digits: one with anything after them is no
// secret, not the first 32 of it; nor is one short of them.
TEST(LobbySeal, ASecretTextIsItsDigitsAndNothingMore) {
    const std::string digits = "00112233445566778899aabbccddeeff";
    const struct {
        std::string text;
        bool read;
    } cases[] = {
        {digits, true},
        {"00112233445566778899AABBCCDDEEFF", true},
        {digits + "0", false},
        {digits + "00", false},
        {digits + " ", false},
        {digits + digits, false},
        {digits.substr(1), false},
        {digits.substr(0, 31) + "g", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LobbySecret secret{7};
        EXPECT_EQ(online::readSecretText(c.text, secret), c.read);
        if (c.read) {
            EXPECT_EQ(online::secretText(secret), digits);
        } else {
            EXPECT_EQ(secret, LobbySecret{7}) << "left as it was";
        }
    }
}

// Where an invitation meets the program: one given on the command line with a digit after its
// secret names the lobby, but brings no secret to join it with.
TEST(LobbySeal, AnInvitationWithMoreThanItsSecretBringsNoSecret) {
    const fs::path folder = onlinetest::freshFolder("longer");
    onlinetest::Machine m(folder, {}, "m");
    const uint64_t id = online::makeLobbyId(0x7F000001, 5000);
    const std::string secret = "00112233445566778899aabbccddeeff";
    m.lobbies->setCommandLineLobby(std::to_string(id) + "-" + secret + "0");
    EXPECT_EQ(m.lobbies->pendingJoin, id);
    EXPECT_EQ(m.network->invitationText(id), "") << "no secret known";
    m.lobbies->setCommandLineLobby(std::to_string(id) + "-" + secret);
    EXPECT_EQ(m.network->invitationText(id), std::to_string(id) + "-" + secret);
    fs::remove_all(folder);
}

}  // namespace
