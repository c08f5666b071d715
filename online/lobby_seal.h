// What keeps a lobby to the people invited to it. Each lobby has a secret of its own, drawn from
// the system's generator when the lobby is made and handed out only inside the invitation text
// (online/invitation_text.h). A joiner proves that it knows the secret without sending it: its
// first step brings a fresh random nonce and a keyed hash of it, which the owner checks the moment
// it arrives. The owner keeps the nonces of the joins it took for as long as the lobby lives, so a
// recording of an earlier first step is taken once at most. It answers with a nonce of its own;
// from the secret and both nonces both sides derive a key for each direction, and every frame
// after the answer is sealed with it (authenticated encryption, a counter as nonce): a frame
// changed on the way, sent twice, out of order, recorded on another connection or sent back to
// the side that sealed it does not open. Who the joiner is (its user id and name) travels only in
// such a frame, so a relay can neither read nor change it, and a copy of a first step that
// raced the joiner's own gets nobody in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

// Random bytes from the system's generator.
LobbySecret newLobbySecret();
JoinNonce newJoinNonce();
// Overwrites the secret with zeros, in a way the compiler does not leave out as a store nothing
// reads: a lobby's secret is wiped once nothing needs it.
void wipeSecret(LobbySecret& secret);

// What the joiner's first step proves the secret with: a hash of its nonce, keyed with the secret.
JoinProof joinProof(const LobbySecret& secret, const JoinNonce& joiner);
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
