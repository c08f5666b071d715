/*
 * Builds and parses the join that opens a connection, and the integers and names inside frame
 * bodies. joinFrame returns the body without its length prefix, while readFirstStep expects the
 * prefix in front. readFirstStep keeps no state, so after Partial it is called again with the
 * longer stream from its beginning.
 */
#include "online/lobby_wire.h"

#include <algorithm>

namespace online {

std::vector<uint8_t> joinFrame(uint64_t lobby, const LobbySecret& secret, const JoinNonce& joinerNonce) {
    std::vector<uint8_t> join{kJoin, kMagic[0], kMagic[1], kMagic[2], kMagic[3], kProtocolVersion};
    putU64(join, lobby);
    join.insert(join.end(), joinerNonce.begin(), joinerNonce.end());
    const JoinProof proof = joinProof(secret, joinerNonce);
    join.insert(join.end(), proof.begin(), proof.end());
    return join;
}

FirstStep readFirstStep(const uint8_t* stream, size_t size, JoinStep& join) {
    if (size < 4) return FirstStep::Partial;
    const uint32_t n = static_cast<uint32_t>(stream[0]) | static_cast<uint32_t>(stream[1]) << 8 |
                       static_cast<uint32_t>(stream[2]) << 16 | static_cast<uint32_t>(stream[3]) << 24;
    // Shorter than any version's opening (what follows would be read from the next frame), or
    // longer than any frame.
    if (n < kJoinHeadBytes || n > kMaxFrame) return FirstStep::NotAJoin;
    const uint8_t* body = stream + 4;
    const size_t have = std::min<size_t>(size - 4, kJoinHeadBytes);
    const uint8_t head[kJoinHeadBytes - 1] = {kJoin, kMagic[0], kMagic[1], kMagic[2], kMagic[3]};
    // Compares just the bytes that have come, so a stranger is turned away early: with 5 stream
    // bytes only the kind is checked.
    for (size_t i = 0; i < have && i < sizeof head; ++i) {
        if (body[i] != head[i]) return FirstStep::NotAJoin;
    }
    if (have < kJoinHeadBytes) return FirstStep::Partial;
    join.version = body[5];
    if (join.version != kProtocolVersion) return FirstStep::OtherVersion;
    // Checked before waiting for the rest, since a wrong length is already certain here.
    if (n != kJoinBytes) return FirstStep::WrongLength;
    if (size < kFirstStepStreamBytes) return FirstStep::Partial;
    // Within the 78-byte body the lobby starts at 6, the nonce at 14 and the proof at 46.
    const uint8_t* p = body + kJoinHeadBytes;
    join.lobby = getU64(p);
    p += 8;
    std::copy(p, p + kJoinNonceBytes, join.nonce.begin());
    p += kJoinNonceBytes;
    std::copy(p, p + kJoinProofBytes, join.proof.begin());
    return FirstStep::Whole;
}

void putU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint64_t getU64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Cuts a longer name to 32 bytes, so getName's length limit accepts it.
void putName(std::vector<uint8_t>& out, const std::string& name) {
    const size_t n = std::min(name.size(), kMaxName);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n));
}

// A name from the wire: printable ASCII only.
bool getName(const uint8_t* p, size_t room, std::string& name, size_t& used) {
    // room is tested before p[0] is read. A length of 5 needs a room of 6; on failure name and
    // used stay untouched.
    if (room < 1 || p[0] > kMaxName || room < 1u + p[0]) return false;
    name.clear();
    for (size_t i = 0; i < p[0]; ++i) {
        const uint8_t c = p[1 + i];
        name.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    }
    used = 1u + p[0];
    return true;
}

}  // namespace online
