// Player control and the computer partner: the players' behaviour routine and control-byte
// application, respawn, extra lives, the partner's decision routines and the navigation-grid
// helpers they share with the enemy navigation.
#pragma once

#include <cstdint>

#include "game/entries/players.h"

namespace game::players {

void scanRaysForTileKind(uint32_t entry);       // 0x944B2
void findNearestLivePlayer(uint32_t entry);     // 0x94584
void navCellOfEntity(uint32_t entry);           // 0x945F0
void navCellOfPoint(uint32_t entry);            // 0x94646
void navGridOriginFromCamera(uint32_t entry);   // 0x9468C
void fillNavGridGaps(uint32_t entry);           // 0x946B6
// 0x946EA, with the control-mode handlers from 0x94798 and the partner's stand-still (0x94976),
// apply (0x949E2, 0x949E8) and keep-course (0x94A2A) steps.
void playerBehaviour(uint32_t entry);
// 0x94A48, with its second entry applyControlByteDirect (0x94A98) and its tail
// setFacingAnimation (0x94CC0).
void applyControlByte(uint32_t entry);
void findNearestEnemyForPartner(uint32_t entry);  // 0x94D1E
void partnerChooseShootTarget(uint32_t entry);  // 0x94DB4
void placeLinkedEntityAtEffect(uint32_t entry); // 0x95076
void respawnPlayer(uint32_t entry);             // 0x9510A
void partnerEvadeEnemy(uint32_t entry);         // 0x95210
void partnerDodgeShots(uint32_t entry);         // 0x9525C
void findThreateningShot(uint32_t entry);       // 0x952B8
void partnerChaseTarget(uint32_t entry);        // 0x9537A
void partnerSeekGoals(uint32_t entry);          // 0x95420
void ditherFadeOutBehaviour(uint32_t entry);    // 0x9551A
void directionToOtherPlayer(uint32_t entry);    // 0x95532
void partnerFollowPlayer1(uint32_t entry);      // 0x9555E
void isWalkableAhead(uint32_t entry);           // 0x95694
void partnerAvoidHazard(uint32_t entry);        // 0x956D0
void findNearbyHazard(uint32_t entry);          // 0x95716
void passSpecialToPlayer1(uint32_t entry);      // 0x957E2
void checkExtraLives(uint32_t entry);           // 0x95826
void partnerAttackBossPoint(uint32_t entry);    // 0x958AC
void partnerUnstick(uint32_t entry);            // 0x958F2
void partnerFollowLeader(uint32_t entry);       // 0x9595A

}  // namespace game::players
