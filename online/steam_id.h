// 64-bit user and lobby ids in the usual layout: account number in bits 0-31, instance in bits
// 32-51, account type in bits 52-55, universe in bits 56-63. A lobby of the local service is a
// listening socket; its id carries the host's IPv4 address as the account number and the port in
// the low 16 bits of the instance, beside the lobby instance flag, so an invitation id names the
// place to connect to from any machine.
#pragma once

#include <cstdint>
#include <string_view>

namespace online {

inline constexpr uint32_t kAccountTypeIndividual = 1;
inline constexpr uint32_t kAccountTypeChat = 8;
inline constexpr uint32_t kUniversePublic = 1;
inline constexpr uint32_t kLobbyInstanceFlag = 0x40000;

inline constexpr uint32_t accountOf(uint64_t id) { return static_cast<uint32_t>(id); }
inline constexpr uint32_t instanceOf(uint64_t id) { return static_cast<uint32_t>(id >> 32) & 0xFFFFF; }
inline constexpr uint32_t accountTypeOf(uint64_t id) { return static_cast<uint32_t>(id >> 52) & 0xF; }
inline constexpr uint32_t universeOf(uint64_t id) { return static_cast<uint32_t>(id >> 56); }

// The layout's validity rules: a known account type and universe; an individual account has a
// non-zero number and a desktop or web instance (at most 4); a group has a non-zero number and
// instance 0; a game server has a non-zero number.
bool isValidSteamId(uint64_t id);
// A valid id of a chat account with the lobby instance flag.
bool isValidLobbyId(uint64_t id);

// The lobby id of a socket listening on `ipv4` (host byte order) and `port`.
uint64_t makeLobbyId(uint32_t ipv4, uint16_t port);
// The address and port a lobby id names; false for an id that is no valid lobby id or names port
// 0.
bool lobbyEndpoint(uint64_t lobby, uint32_t& ipv4, uint16_t& port);

// A decimal id as typed after "+connect_lobby": 1 to 20 digits and nothing else, within 64 bits.
// 0 (which is no valid id) for anything else.
uint64_t parseUInt64(std::string_view text);

}  // namespace online
