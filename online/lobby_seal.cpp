/*
 * Draws a lobby's random secret and nonces, hashes them with libsodium into join proofs and
 * session keys, and encrypts frames with those keys. The secret and the joiner's nonce give the
 * proof; with the owner's nonce as well, keySession derives a master key, splits it into one key
 * per direction and loads two SealedStream objects. Each stream counts its frames, so both ends
 * stay matched only while frames are opened in the order they were sealed.
 */
#include "online/lobby_seal.h"

#include <sodium.h>

#include <cstdlib>
#include <cstring>

namespace online {
namespace {

static_assert(kSealBytes == crypto_aead_chacha20poly1305_ietf_ABYTES);
static_assert(crypto_aead_chacha20poly1305_ietf_KEYBYTES == 32);
static_assert(kLobbySecretBytes >= crypto_generichash_KEYBYTES_MIN);
static_assert(kJoinProofBytes == 32);

// Both hashes are keyed with the same secret, so the labels keep them apart: the proof, which
// travels in the clear, must not come from the same input as the master key.
constexpr char kProofLabel[] = "vexmoor lobby join proof 5";
constexpr char kSessionLabel[] = "vexmoor lobby session keys";
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES] = {'v', 'x', 'l', 'o', 'b', 'b', 'y', '1'};
constexpr uint64_t kJoinerToOwner = 1;
constexpr uint64_t kOwnerToJoiner = 2;

// The static runs sodium_init once, even when several threads call; a result of 1 means the
// library was already set up and counts as success.
void ready() {
    // Without a working generator no secret can be made: nothing of the lobbies would be safe.
    static const bool ok = sodium_init() >= 0;
    if (!ok) std::abort();
}

// A keyed hash of the label and both nonces.
void sessionHash(uint8_t* out, const char* label, const LobbySecret& secret, const JoinNonce& joiner,
               const JoinNonce& owner) {
    ready();
    crypto_generichash_state state;
    crypto_generichash_init(&state, secret.data(), secret.size(), 32);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(label), std::strlen(label) + 1);
    crypto_generichash_update(&state, joiner.data(), joiner.size());
    crypto_generichash_update(&state, owner.data(), owner.size());
    crypto_generichash_final(&state, out, 32);
    sodium_memzero(&state, sizeof state);
}

// Writes the counter lowest byte first and leaves the last four of the 12 bytes zero: counter 258
// gives 2, 1, then ten zeros.
void counterNonce(uint64_t counter, uint8_t (&nonce)[crypto_aead_chacha20poly1305_ietf_NPUBBYTES]) {
    std::memset(nonce, 0, sizeof nonce);
    for (int i = 0; i < 8; ++i) nonce[i] = static_cast<uint8_t>(counter >> (8 * i));
}

}  // namespace

LobbySecret newLobbySecret() {
    ready();
    LobbySecret secret;
    randombytes_buf(secret.data(), secret.size());
    return secret;
}

JoinNonce newJoinNonce() {
    ready();
    JoinNonce nonce;
    randombytes_buf(nonce.data(), nonce.size());
    return nonce;
}

void wipeSecret(LobbySecret& secret) { sodium_memzero(secret.data(), secret.size()); }

JoinProof joinProof(const LobbySecret& secret, const JoinNonce& joiner) {
    ready();
    JoinProof proof;
    crypto_generichash_state state;
    crypto_generichash_init(&state, secret.data(), secret.size(), proof.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(kProofLabel), sizeof kProofLabel);
    crypto_generichash_update(&state, joiner.data(), joiner.size());
    crypto_generichash_final(&state, proof.data(), proof.size());
    sodium_memzero(&state, sizeof state);
    return proof;
}

bool sameProof(const uint8_t* proof, const JoinProof& expected) {
    return crypto_verify_32(proof, expected.data()) == 0;
}

SealedStream::SealedStream() = default;
SealedStream::~SealedStream() { sodium_memzero(key_.data(), key_.size()); }

// Restarts the count at zero, so each call needs a fresh key: an old key would meet the same
// nonces again, which breaks this cipher. It also clears an earlier failure.
void SealedStream::setKey(const uint8_t* key) {
    std::memcpy(key_.data(), key, key_.size());
    counter_ = 0;
    keyed_ = true;
    failed_ = false;
}

std::vector<uint8_t> SealedStream::seal(const uint8_t* plain, size_t size) {
    std::vector<uint8_t> sealed(size + kSealBytes);
    uint8_t nonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES];
    // The counter moves on with each call, so a frame sealed but never sent makes the peer's next
    // open fail.
    counterNonce(counter_++, nonce);
    unsigned long long length = 0;
    crypto_aead_chacha20poly1305_ietf_encrypt(sealed.data(), &length, plain, size, nullptr, 0, nullptr, nonce,
                                              key_.data());
    sealed.resize(static_cast<size_t>(length));
    return sealed;
}

bool SealedStream::open(const uint8_t* sealed, size_t size, std::vector<uint8_t>& plain) {
    plain.clear();
    // The size check also keeps the subtraction below from wrapping. A frame of exactly 16 bytes
    // is only a tag and can open to an empty text.
    if (!keyed_ || failed_ || size < kSealBytes) {
        failed_ = true;
        return false;
    }
    plain.resize(size - kSealBytes);
    uint8_t nonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES];
    counterNonce(counter_, nonce);
    unsigned long long length = 0;
    if (crypto_aead_chacha20poly1305_ietf_decrypt(plain.data(), &length, nullptr, sealed, size, nullptr, 0, nonce,
                                                  key_.data()) != 0) {
        plain.clear();
        failed_ = true;
        return false;
    }
    plain.resize(static_cast<size_t>(length));
    ++counter_;
    return true;
}

void keySession(const LobbySecret& secret, const JoinNonce& joiner, const JoinNonce& owner, bool ownerSide,
                SealedStream& send, SealedStream& receive) {
    uint8_t master[crypto_kdf_KEYBYTES];
    sessionHash(master, kSessionLabel, secret, joiner, owner);
    uint8_t toOwner[32];
    uint8_t toJoiner[32];
    crypto_kdf_derive_from_key(toOwner, sizeof toOwner, kJoinerToOwner, kKdfContext, master);
    crypto_kdf_derive_from_key(toJoiner, sizeof toJoiner, kOwnerToJoiner, kKdfContext, master);
    // The two sides must choose crosswise: the owner sends with toJoiner, the key the joiner
    // receives with.
    send.setKey(ownerSide ? toJoiner : toOwner);
    receive.setKey(ownerSide ? toOwner : toJoiner);
    sodium_memzero(master, sizeof master);
    sodium_memzero(toOwner, sizeof toOwner);
    sodium_memzero(toJoiner, sizeof toJoiner);
}

}  // namespace online
