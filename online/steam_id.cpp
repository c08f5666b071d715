/*
 * Packs an IPv4 address and port into a 64-bit lobby id, takes them out again, and checks ids and
 * their decimal text. Unpacking passes through the lobby check, which builds on the general id
 * check.
 */
#include "online/steam_id.h"

namespace online {
namespace {

// Exclusive bound, as is kUniverseMax: types 1 to 10 and universes 1 to 4 pass.
constexpr uint32_t kAccountTypeMax = 11;
constexpr uint32_t kAccountTypeGameServer = 3;
constexpr uint32_t kAccountTypeClan = 7;
constexpr uint32_t kUniverseMax = 5;
constexpr uint32_t kWebInstance = 4;

}  // namespace

bool isValidSteamId(uint64_t id) {
    const uint32_t type = accountTypeOf(id);
    const uint32_t universe = universeOf(id);
    const uint32_t account = accountOf(id);
    const uint32_t instance = instanceOf(id);
    if (type == 0 || type >= kAccountTypeMax) return false;
    if (universe == 0 || universe >= kUniverseMax) return false;
    if (type == kAccountTypeIndividual && (account == 0 || instance > kWebInstance)) return false;
    if (type == kAccountTypeClan && (account == 0 || instance != 0)) return false;
    if (type == kAccountTypeGameServer && account == 0) return false;
    return true;
}

bool isValidLobbyId(uint64_t id) {
    return isValidSteamId(id) && accountTypeOf(id) == kAccountTypeChat &&
           (instanceOf(id) & kLobbyInstanceFlag) != 0;
}

uint64_t makeLobbyId(uint32_t ipv4, uint16_t port) {
    const uint64_t instance = kLobbyInstanceFlag | port;
    return (uint64_t{kUniversePublic} << 56) | (uint64_t{kAccountTypeChat} << 52) | (instance << 32) | ipv4;
}

bool lobbyEndpoint(uint64_t lobby, uint32_t& ipv4, uint16_t& port) {
    if (!isValidLobbyId(lobby)) return false;
    const uint32_t instance = instanceOf(lobby);
    // Bits beside the flag and the port belong to no lobby this service makes.
    if ((instance & ~(kLobbyInstanceFlag | 0xFFFFu)) != 0 || (instance & 0xFFFF) == 0) return false;
    // The outputs are written only after every check, so a refused id leaves them untouched.
    ipv4 = accountOf(lobby);
    port = static_cast<uint16_t>(instance & 0xFFFF);
    return true;
}

uint64_t parseUInt64(std::string_view text) {
    if (text.empty() || text.size() > 20) return 0;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, since unsigned overflow would wrap unnoticed. After
        // 1844674407370955161 a last digit 5 gives exactly UINT64_MAX and passes; a 6 lowers the
        // limit to ...160 and is refused.
        if (v > (UINT64_MAX - digit) / 10) return 0;
        v = v * 10 + digit;
    }
    return v;
}

}  // namespace online
