// The game's reports of the events that count for statistics, achievements and scores. Each
// service decides whose event it is: player 1's are recorded on this machine, player 2's are
// sent to the online peer (the statistics manager sends only while this machine runs an online
// game). Apart from 43 and 44, nothing is counted outside live play.
#pragma once

#include <cstdint>

#include "services/service_state.h"

namespace services {

// Fields of the game's records that the services read.
inline constexpr uint32_t kEntitySpeed = 0x0E;       // word
inline constexpr uint32_t kEntityType = 0x42;        // byte
inline constexpr uint32_t kEntityEnergy = 0x48;      // byte, then the byte refreshFlags
inline constexpr uint32_t kEntityWeaponKind = 0x4A;  // word; a shot copies its shooter's
inline constexpr uint32_t kProfileMaxEnergy = 0x04;  // word
inline constexpr uint32_t kProfileMaxSpeed = 0x0C;   // word
inline constexpr uint32_t kProfileUnlockedLevel = 0x12;  // word
inline constexpr uint32_t kProfileLevel = 0x14;          // word
inline constexpr uint32_t kProfileSelectedSpecial = 0x18;  // word
// The two players' profiles (40 bytes each) and scores (signed longs).
inline constexpr uint32_t kPlayer1Profile = kGameVariables + 0x111E;
inline constexpr uint32_t kPlayer2Profile = kGameVariables + 0x1146;
inline constexpr uint32_t kPlayerScores = kGameVariables + 0x48;

// The tile pickup kind that counts.
inline constexpr uint16_t kCountedTilePickup = 6;

void svcSpecialPowerBegin(uint32_t entry);    // 8: A6 the player
void svcCountDeath(uint32_t entry);           // 31: A6 the player
void svcRecordWorldEvent(uint32_t entry);     // 42: the level just completed
void svcMarkPasswordStart(uint32_t entry);    // 43
void svcResetSessionStats(uint32_t entry);    // 44
void svcGoldCollected(uint32_t entry);        // 45: A6 the player, D0.l the gold
void svcShotKill(uint32_t entry);             // 48: A4 the shot, A3 the victim
void svcContactKill(uint32_t entry);          // 49: A4 the player, A6 the victim
void svcLevelCapGoal(uint32_t entry);         // 50: A4 the profile, A6 the player
void svcEnergyCapGoal(uint32_t entry);        // 51: A4 the profile, A6 the player
void svcSpeedCapGoal(uint32_t entry);         // 52: A4 the profile, A6 the player
void svcPlayerDamaged(uint32_t entry);        // 53: A4 the player
void svcSubmitScore(uint32_t entry);          // 54: both players' scores
void svcTilePickupCollected(uint32_t entry);  // 55: A6 the player, D0.w the tile kind
void svcPlayerRevived(uint32_t entry);        // 56: A6 the revived player

}  // namespace services
