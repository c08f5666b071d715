// Party management: the shop between levels, the player profiles and their caps.
#pragma once

#include <cstdint>

namespace game::party {

// Player profiles, character stats and upgrade caps.
void resetCharacterStats(uint32_t entry);  // 0x883CA, second entry 0x883DE (one player)
void initCharacterStats(uint32_t entry);   // 0x88406
void setUpgradeCaps(uint32_t entry);       // 0x884BC

}  // namespace game::party
