// How a lobby connection writes its frames: each a 4-byte little-endian length, then the body,
// whose first byte is its kind. The join, the challenge, the proof and a refusal before the proof
// go in the clear, and say nothing of who joins; every frame after the proof is sealed
// (online/lobby_seal.h): the joiner's first says who it is, the owner's first welcomes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "online/lobby_seal.h"
#include "online/local_network.h"

namespace online {

enum FrameKind : uint8_t {
    kJoin = 1,       // joiner to owner: magic, version, lobby, joiner's nonce
    kWelcome = 2,    // owner to joiner, sealed: owner, name
    kRefuse = 3,     // owner to joiner, sealed once the proof was taken: enter response
    kLeave = 4,      // either, sealed: leaves the lobby
    kData = 5,       // either, sealed: packet
    kClose = 6,      // either, sealed: closes the peer session
    kBeat = 7,       // either, sealed: a sign of life, nothing else
    kChallenge = 8,  // owner to joiner: owner's nonce
    kProof = 9,      // joiner to owner: the proof that it knows the lobby's secret
    kMember = 10,    // joiner to owner, sealed, right behind the proof: user, name
};

inline constexpr uint8_t kMagic[4] = {'V', 'X', 'L', 'B'};
// 2: heartbeats, which a program of version 1 would take for a broken stream. 3: the lobby's
// secret proven and every frame after it sealed. 4: who joins (its user id and name) said only
// sealed, behind the proof, where version 3 said it in the clear before anything was proven.
inline constexpr uint8_t kProtocolVersion = 4;
inline constexpr size_t kMaxName = 32;
inline constexpr size_t kJoinBytes = 4 + 1 + 8 + kJoinNonceBytes;  // the join after its kind
inline constexpr size_t kMaxFrame = 1 + kMaxPeerPacket + kSealBytes;

// The join a joiner opens its connection with, its kind first.
std::vector<uint8_t> joinFrame(uint64_t lobby, const JoinNonce& joinerNonce);

void putU64(std::vector<uint8_t>& out, uint64_t v);
uint64_t getU64(const uint8_t* p);

void putName(std::vector<uint8_t>& out, const std::string& name);
// A name from the wire: printable ASCII only.
bool getName(const uint8_t* p, size_t room, std::string& name, size_t& used);

}  // namespace online
