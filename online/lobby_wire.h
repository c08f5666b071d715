// How a lobby connection writes its frames: each a 4-byte little-endian length, then the body,
// whose first byte is its kind. The joiner's first step (the join, with its proof of the lobby's
// secret), the owner's answer to it and a refusal before that answer go in the clear and say
// nothing of who joins; every frame after the answer is sealed (online/lobby_seal.h): the
// joiner's first says who it is, the owner's first welcomes it or says why not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "online/lobby_seal.h"
#include "online/local_network.h"

namespace online {

enum FrameKind : uint8_t {
    kJoin = 1,     // joiner to owner, its first: magic, version, lobby, joiner's nonce, proof
    kWelcome = 2,  // owner to joiner, sealed: owner, name
    kRefuse = 3,   // owner to joiner: enter response; in the clear only before the answer
    kLeave = 4,    // either, sealed: leaves the lobby
    kData = 5,     // either, sealed: packet
    kClose = 6,    // either, sealed: closes the peer session
    kBeat = 7,     // either, sealed: a sign of life, nothing else
    kAnswer = 8,   // owner to joiner, the join's proof taken: owner's nonce
    // 9 was version 4's proof, sent after the owner's nonce.
    kMember = 10,  // joiner to owner, sealed, right behind the answer: user, name
};

inline constexpr uint8_t kMagic[4] = {'V', 'X', 'L', 'B'};
// 2: heartbeats, which a program of version 1 would take for a broken stream. 3: the lobby's
// secret proven and every frame after it sealed. 4: who joins (its user id and name) said only
// sealed, behind the proof, where version 3 said it in the clear before anything was proven.
// 5: the proof in the join itself, over the joiner's nonce alone, so that the owner settles a
// join the moment it arrives and a guest never waits at the door for a round trip.
inline constexpr uint8_t kProtocolVersion = 5;
inline constexpr size_t kMaxName = 32;
// Every version's join opens with its kind, the magic and the version; this version's is
// of a fixed length.
inline constexpr size_t kJoinHeadBytes = 1 + 4 + 1;
inline constexpr size_t kJoinBytes = kJoinHeadBytes + 8 + kJoinNonceBytes + kJoinProofBytes;
inline constexpr size_t kMaxFrame = 1 + kMaxPeerPacket + kSealBytes;

// The join a joiner opens its connection with, its kind first: it names the lobby and proves its
// secret over the joiner's nonce.
std::vector<uint8_t> joinFrame(uint64_t lobby, const LobbySecret& secret, const JoinNonce& joinerNonce);

// A join as it came.
struct JoinStep {
    uint8_t version = 0;
    uint64_t lobby = 0;
    JoinNonce nonce{};
    JoinProof proof{};
};
enum class FirstStep {
    Partial,       // not all of it came yet; nothing in it says it is none
    NotAJoin,      // no join of any version
    OtherVersion,  // a join of another version: `version` says which
    WrongLength,   // a join of this version that does not have its length
    Whole,         // `join` holds it
};
// What the first bytes a connection sent (its stream, length prefix included) say of its first
// step, as far as they came. The magic and the version are read before the length, so that a
// program of another version, older or newer, is told so whatever its join holds.
FirstStep readFirstStep(const uint8_t* stream, size_t size, JoinStep& join);
// The bytes of the stream the first step takes, its length prefix included.
inline constexpr size_t kFirstStepStreamBytes = 4 + kJoinBytes;

void putU64(std::vector<uint8_t>& out, uint64_t v);
uint64_t getU64(const uint8_t* p);

void putName(std::vector<uint8_t>& out, const std::string& name);
// A name from the wire: printable ASCII only.
bool getName(const uint8_t* p, size_t room, std::string& name, size_t& used);

}  // namespace online
