#include "online/lobby_wire.h"

#include <algorithm>

namespace online {

std::vector<uint8_t> joinFrame(uint64_t lobby, const JoinNonce& joinerNonce) {
    std::vector<uint8_t> join{kJoin, kMagic[0], kMagic[1], kMagic[2], kMagic[3], kProtocolVersion};
    putU64(join, lobby);
    join.insert(join.end(), joinerNonce.begin(), joinerNonce.end());
    return join;
}

void putU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint64_t getU64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

void putName(std::vector<uint8_t>& out, const std::string& name) {
    const size_t n = std::min(name.size(), kMaxName);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n));
}

// A name from the wire: printable ASCII only.
bool getName(const uint8_t* p, size_t room, std::string& name, size_t& used) {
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
