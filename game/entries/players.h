// Entry addresses of the named folder's routines, and of the labels inside them that other code
// enters: the one place each is named. Constants only and nothing of game/ included, so any
// folder reaches them (through game/entries.h) without depending on that folder's routines.
#pragma once

#include <cstdint>

namespace game::players::entry {
// Gives fixed addresses to the player control, partner and ray-scan code between 0x944B2 and
// 0x9595A. This block falls in a gap of navigation.h, whose values stop at 0x9415A and resume at
// 0x9B064, so some helpers named for nav cells and grids are listed here and not there. Values
// rise down the list, and some neighbours are only a few bytes apart.
inline constexpr uint32_t kScanRaysForTileKind = 0x944B2;
inline constexpr uint32_t kFindNearestLivePlayer = 0x94584;
inline constexpr uint32_t kNavCellOfEntity = 0x945F0;
inline constexpr uint32_t kNavCellOfPoint = 0x94646;
inline constexpr uint32_t kNavGridOriginFromCamera = 0x9468C;
inline constexpr uint32_t kFillNavGridGaps = 0x946B6;
inline constexpr uint32_t kPlayerBehaviour = 0x946EA;
// The six handler entries are 0xC bytes apart: handler n is at 0x94798 + 12 * (n - 1), so handler
// 6 is 0x94798 + 0x3C = 0x947D4. Numbering starts at 1, and the entry after them, 0x94976, is off
// this spacing.
inline constexpr uint32_t kControlModeHandler1 = 0x94798;
inline constexpr uint32_t kControlModeHandler2 = 0x947A4;
inline constexpr uint32_t kControlModeHandler3 = 0x947B0;
inline constexpr uint32_t kControlModeHandler4 = 0x947BC;
inline constexpr uint32_t kControlModeHandler5 = 0x947C8;
inline constexpr uint32_t kControlModeHandler6 = 0x947D4;
inline constexpr uint32_t kPartnerStandStill = 0x94976;
inline constexpr uint32_t kPartnerApply = 0x949E2;
// Six bytes past kPartnerApply. Entering here leaves those six bytes unexecuted, so swapping the
// two names changes what runs without any compile error.
inline constexpr uint32_t kPartnerApplyKeepSpeed = 0x949E8;
inline constexpr uint32_t kPartnerKeepCourse = 0x94A2A;
inline constexpr uint32_t kApplyControlByte = 0x94A48;
inline constexpr uint32_t kApplyControlByteDirect = 0x94A98;
inline constexpr uint32_t kApplyControlFinish = 0x94C7E;
inline constexpr uint32_t kSetFacingAnimation = 0x94CC0;
inline constexpr uint32_t kFindNearestEnemyForPartner = 0x94D1E;
inline constexpr uint32_t kPartnerChooseShootTarget = 0x94DB4;
inline constexpr uint32_t kPlaceLinkedEntityAtEffect = 0x95076;
inline constexpr uint32_t kRespawnPlayer = 0x9510A;
inline constexpr uint32_t kPartnerEvadeEnemy = 0x95210;
inline constexpr uint32_t kPartnerDodgeShots = 0x9525C;
inline constexpr uint32_t kFindThreateningShot = 0x952B8;
inline constexpr uint32_t kPartnerChaseTarget = 0x9537A;
inline constexpr uint32_t kPartnerSeekGoals = 0x95420;
inline constexpr uint32_t kDitherFadeOutBehaviour = 0x9551A;
inline constexpr uint32_t kDirectionToOtherPlayer = 0x95532;
inline constexpr uint32_t kPartnerFollowPlayer1 = 0x9555E;
inline constexpr uint32_t kIsWalkableAhead = 0x95694;
inline constexpr uint32_t kPartnerAvoidHazard = 0x956D0;
inline constexpr uint32_t kFindNearbyHazard = 0x95716;
inline constexpr uint32_t kPassSpecialToPlayer1 = 0x957E2;
inline constexpr uint32_t kCheckExtraLives = 0x95826;
inline constexpr uint32_t kPartnerAttackBossPoint = 0x958AC;
inline constexpr uint32_t kPartnerUnstick = 0x958F2;
inline constexpr uint32_t kPartnerFollowLeader = 0x9595A;
}  // namespace game::players::entry
