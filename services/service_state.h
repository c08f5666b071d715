// The game variables the host services read, and the host state that several services share.
// Everything here is used on the game thread only.
#pragma once

#include <cstdint>

#include "runtime/machine.h"

namespace services {

// The game keeps its variables from A5 on.
inline constexpr uint32_t kGameVariables = 0xA606C;
// 0 live play, 2 attract-demo playback, 3 demo recording, 0xFFFF while the front end saves.
inline constexpr uint32_t kGameMode = kGameVariables + 0xC66;
// The two player entity records; player 2's lies at an odd address.
inline constexpr uint32_t kPlayer1Entity = kGameVariables + 0x4884;
inline constexpr uint32_t kPlayer2Entity = kGameVariables + 0x48FB;
// Words: the character (1 to 6, 0 none) of player 1, then of player 2.
inline constexpr uint32_t kPlayerCharacter = kGameVariables + 0xDDA;
inline constexpr uint32_t kLevelIndex = kGameVariables + 0xDF8;
// Player 2's `controlMode` word; 6 means the computer partner steers it.
inline constexpr uint32_t kPlayer2ControlMode = kGameVariables + 0x4929;
inline constexpr uint16_t kComputerPartner = 6;

// Statistics and analog controls are for live play only, never for the attract demo.
inline bool inPlay() { return Sim68k::readWord(kGameMode) == 0; }

// 0 when `record` is player 1's entity, 1 for player 2's, -1 for anything else.
inline int playerOf(int32_t record) {
    const uint32_t address = static_cast<uint32_t>(record);
    if (address == kPlayer1Entity) return 0;
    if (address == kPlayer2Entity) return 1;
    return -1;
}

inline uint32_t playerEntity(int player) { return player == 0 ? kPlayer1Entity : kPlayer2Entity; }
inline uint16_t playerCharacter(int player) {
    return Sim68k::readWord(kPlayerCharacter + 2u * static_cast<uint32_t>(player));
}
inline bool partnerSteersPlayer2() { return Sim68k::readWord(kPlayer2ControlMode) == kComputerPartner; }

// Set between the game's special-power start (service 8) and end (service 9); launched objects
// of one character then fly in the player's facing direction.
inline bool specialPowerActive = false;

}  // namespace services
