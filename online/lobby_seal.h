// What keeps a lobby to the people invited to it. Each lobby has a secret of its own, drawn from
// the system's generator when the lobby is made and handed out only inside the invitation text
// ("<id>-<secret>"). A joiner proves that it knows the secret without sending it: both sides
// bring a fresh random nonce, and the joiner answers with a keyed hash of the two, which a
// recording of an earlier join cannot give for the owner's new nonce. From the same secret and
// nonces both derive a key for each direction, and every frame after the proof is sealed with it
// (authenticated encryption, a counter as nonce): a frame changed on the way, sent twice, out
// of order or sent back to the side that sealed it does not open. Who the joiner is (its user
// id and name) travels only in such a frame, so a relay can neither read nor change it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace online {

inline constexpr size_t kLobbySecretBytes = 16;
using LobbySecret = std::array<uint8_t, kLobbySecretBytes>;
inline constexpr size_t kJoinNonceBytes = 32;
using JoinNonce = std::array<uint8_t, kJoinNonceBytes>;
inline constexpr size_t kJoinProofBytes = 32;
using JoinProof = std::array<uint8_t, kJoinProofBytes>;
// What sealing adds to a frame: its authentication tag.
inline constexpr size_t kSealBytes = 16;
// The secret as the invitation text writes it: lower-case hexadecimal.
inline constexpr size_t kSecretTextLength = 2 * kLobbySecretBytes;

// Random bytes from the system's generator.
LobbySecret newLobbySecret();
JoinNonce newJoinNonce();
// Overwrites the secret with zeros, in a way the compiler does not leave out as a store nothing
// reads: a lobby's secret is wiped once nothing needs it.
void wipeSecret(LobbySecret& secret);

std::string secretText(const LobbySecret& secret);
// Exactly kSecretTextLength hexadecimal digits (either case); false for anything else.
bool readSecretText(std::string_view text, LobbySecret& secret);

// The joiner's answer to the owner's nonce: a hash of both nonces, keyed with the secret.
JoinProof joinProof(const LobbySecret& secret, const JoinNonce& joiner, const JoinNonce& owner);
// Compared in constant time.
bool sameProof(const uint8_t* proof, const JoinProof& expected);

// One direction of a sealed connection: its key and the counter of the next frame.
class SealedStream {
public:
    SealedStream();
    ~SealedStream();
    SealedStream(const SealedStream&) = delete;
    SealedStream& operator=(const SealedStream&) = delete;

    void setKey(const uint8_t* key);
    bool keyed() const { return keyed_; }
    // `plain` sealed as the next frame: plain.size() + kSealBytes bytes.
    std::vector<uint8_t> seal(const uint8_t* plain, size_t size);
    // The next frame opened into `plain`; false (and `plain` empty) when it does not open: made
    // with another key, changed, or not the next one. The stream cannot go on after that.
    bool open(const uint8_t* sealed, size_t size, std::vector<uint8_t>& plain);

private:
    std::array<uint8_t, 32> key_{};
    uint64_t counter_ = 0;
    bool keyed_ = false;
    bool failed_ = false;
};

// Keys both directions of a joined connection: `send` for this side's frames, `receive` for the
// other's.
void keySession(const LobbySecret& secret, const JoinNonce& joiner, const JoinNonce& owner, bool ownerSide,
                SealedStream& send, SealedStream& receive);

}  // namespace online

namespace online {

// The invitation as people pass it on: "<lobby id>-<secret>", the id in decimal.
inline constexpr char kInvitationSeparator = '-';
// The longest invitation text: a 20-digit id, the separator and the secret.
inline constexpr size_t kInvitationTextMax = 20 + 1 + kSecretTextLength;
std::string invitationText(uint64_t lobby, const LobbySecret& secret);
// The parts of an invitation text: `id` before the separator (the whole text without one), and
// `secret` after it; `hasSecret` says whether a separator was there.
void splitInvitationText(std::string_view text, std::string_view& id, std::string_view& secret, bool& hasSecret);

}  // namespace online
