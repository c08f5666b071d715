// Entry addresses of the named folder's routines, and of the labels inside them that other code
// enters: the one place each is named. Constants only and nothing of game/ included, so any
// folder reaches them (through game/entries.h) without depending on that folder's routines.
#pragma once

#include <cstdint>

namespace game::weapons::entry {
// Fixes the addresses of the shot, special-power, overview-map and timer code from 0x8F1FE to
// 0x911E2. Values rise throughout, crossing 0x90000 between kFireAnimatedShotFrame65 and
// kFireStraightShotFrame60. Several names differ by a single word yet stand for distant code, so
// choose by the full name. The values are code addresses, unlike the similarly named timers in
// game/flow/flow_vars.h, which are offsets from A5.
inline constexpr uint32_t kFireWeapon = 0x8F1FE;
// Only four bytes above kFireWeapon, room for at most two 68000 instructions. Entering here leaves
// them out, so whatever they prepare must already be in place.
inline constexpr uint32_t kFireWeaponKind = 0x8F202;
inline constexpr uint32_t kFireSingleShot = 0x8F330;
inline constexpr uint32_t kFireEmitterShot = 0x8F362;
inline constexpr uint32_t kFireSpreadA = 0x8F402;
inline constexpr uint32_t kFireSpreadB = 0x8F4C0;
inline constexpr uint32_t kFireSpread = 0x8F550;
inline constexpr uint32_t kFireLineShotBurst = 0x8F6DE;
inline constexpr uint32_t kSetupShotLine = 0x8F798;
inline constexpr uint32_t kJitterShotPosition = 0x8F838;
inline constexpr uint32_t kFireChainedShot = 0x8F85E;
inline constexpr uint32_t kPlaceImpactAtOwner = 0x8F908;
inline constexpr uint32_t kFirePoweredTwinSpreadShots = 0x8F98A;
inline constexpr uint32_t kPlaceEffectAtOwner = 0x8FAA0;
inline constexpr uint32_t kFireEmitterShotWithEffect = 0x8FAFE;
inline constexpr uint32_t kFireStraightShotWithEffect = 0x8FB60;
inline constexpr uint32_t kFireSplittingShotsOddOctants = 0x8FBAC;
inline constexpr uint32_t kFireUncheckedShotsOddOctants = 0x8FC02;
inline constexpr uint32_t kFireFourWayShots = 0x8FC5C;
inline constexpr uint32_t kFireLingeringShot = 0x8FCBE;
inline constexpr uint32_t kFireRangedShot = 0x8FCF2;
inline constexpr uint32_t kFireHomingShot = 0x8FD2C;
inline constexpr uint32_t kFireStraightShotsEightWays = 0x8FD66;
inline constexpr uint32_t kThrowArcingBomb = 0x8FDB8;
inline constexpr uint32_t kThrowArcBurstShot = 0x8FE0A;
inline constexpr uint32_t kFireEightWayBurst = 0x8FE5C;
inline constexpr uint32_t kPlayAnimationForFacing = 0x8FEF4;
// The frame numbers in these names do not follow the addresses: 61, 147, 32 and 65 come in that
// order, so a sort by name would break the rising sequence.
inline constexpr uint32_t kFireAnimatedShotFrame61 = 0x8FF30;
inline constexpr uint32_t kFireAnimatedShotFrame147 = 0x8FF6C;
inline constexpr uint32_t kFireAnimatedShotFrame32 = 0x8FFAA;
inline constexpr uint32_t kFireAnimatedShotFrame65 = 0x8FFEC;
inline constexpr uint32_t kFireStraightShotFrame60 = 0x90024;
inline constexpr uint32_t kPlaceStationaryAnimatedShot = 0x90056;
inline constexpr uint32_t kFireTwinSpreadShot = 0x9008A;
inline constexpr uint32_t kFireSlowAnimatedShotFrame61 = 0x900CE;
inline constexpr uint32_t kPlaceStaticShotAtOwner = 0x9010E;
inline constexpr uint32_t kFireCyclingFrameShot = 0x90186;
inline constexpr uint32_t kSpawnShotAtOwner = 0x901B8;
inline constexpr uint32_t kFireUncheckedStraightShot = 0x90202;
inline constexpr uint32_t kFireWeaponEightWaysAtSetPower = 0x90242;
inline constexpr uint32_t kFireUncheckedCyclingFrameShot = 0x90294;
// Three similar names, three addresses: kFireEmitterShot is 0x8F362, kFireEmitterShotWithEffect is
// 0x8FAFE and this is 0x902C0.
inline constexpr uint32_t kFireUncheckedEmitterShot = 0x902C0;
inline constexpr uint32_t kFireUncheckedHomingShot = 0x90358;
inline constexpr uint32_t kFireTintedAnimatedShotFrame96 = 0x9038A;
inline constexpr uint32_t kFireTintedAnimatedShotFrame32 = 0x903CA;
inline constexpr uint32_t kFireAnimatedShotFrame151 = 0x9040A;
inline constexpr uint32_t kSetShotFlagFromD3 = 0x90444;
inline constexpr uint32_t kSpawnShot = 0x90454;
inline constexpr uint32_t kUseSpecialPower = 0x90578;
// kThrowSmartBomb starts two bytes later, which leaves room here for a single one-word
// instruction, the size of a plain return.
inline constexpr uint32_t kSpecialDoesNothing = 0x905D2;
inline constexpr uint32_t kThrowSmartBomb = 0x905D4;
inline constexpr uint32_t kThrowBlastBomb = 0x90636;
inline constexpr uint32_t kSpecialEightWayBlast = 0x9068C;
inline constexpr uint32_t kStartPlayersBoost = 0x9070A;
inline constexpr uint32_t kTickPlayersBoostIfActive = 0x90784;
// 0x14 bytes above kTickPlayersBoostIfActive (0x90784 + 0x14 = 0x90798). A caller entering here
// gets none of the work done in those bytes.
inline constexpr uint32_t kTickPlayersBoost = 0x90798;
inline constexpr uint32_t kThrowEightWayBomb = 0x9082C;
inline constexpr uint32_t kSpecialEightWayFire = 0x90882;
// Far from kFireWeaponEightWaysAtSetPower: 0x908D2 - 0x90242 = 0x690 bytes.
inline constexpr uint32_t kFireWeaponEightWays = 0x908D2;
inline constexpr uint32_t kSpawnBurstBomb = 0x908FE;
inline constexpr uint32_t kFireBurstBombShots = 0x90928;
inline constexpr uint32_t kShowOverviewMap = 0x90966;
inline constexpr uint32_t kDrawOverviewMarkers = 0x90B02;
inline constexpr uint32_t kMarkEntityOnOverview = 0x90CA2;
// 0x12 bytes above kMarkEntityOnOverview, so entering here passes over that entry's opening bytes.
inline constexpr uint32_t kMarkPointOnOverview = 0x90CB4;
inline constexpr uint32_t kDrawOverviewTiles = 0x90D02;
inline constexpr uint32_t kPlotOverviewDot = 0x90DC2;
inline constexpr uint32_t kDrawOverviewFrame = 0x90E3A;
// The one odd value in this list. 68000 instructions start on even addresses, so it cannot equal
// the address of a real instruction; rounding it to 0x90E90 would make it a different key.
inline constexpr uint32_t kDrawOverviewFrameEdge = 0x90E91;      // a label of its own range
inline constexpr uint32_t kDrawOverviewFramePiece = 0x90EC2;
inline constexpr uint32_t kSpawnTargetSeeker = 0x90EF8;
inline constexpr uint32_t kHealPlayerByThird = 0x90F36;
// Three extend and tick pairs start here. Each tick entry is 0xA bytes above its extend entry, and
// each pair is 0x1C above the last: 0x90F7A, 0x90F96, 0x90FB2.
inline constexpr uint32_t kExtendFreezeTimer = 0x90F7A;
inline constexpr uint32_t kTickFreezeTimer = 0x90F84;
inline constexpr uint32_t kExtendCeaseFireTimer = 0x90F96;
inline constexpr uint32_t kTickCeaseFireTimer = 0x90FA0;
inline constexpr uint32_t kExtendInvulnerabilityTimer = 0x90FB2;
inline constexpr uint32_t kTickInvulnerabilityTimer = 0x90FBC;
// The timer pairs' spacing does not carry on: the tick entry for this one is 0x56 bytes higher, at
// 0x91060.
inline constexpr uint32_t kStartTimedObject = 0x9100A;
inline constexpr uint32_t kTickTimedObject = 0x91060;
inline constexpr uint32_t kSpawnStationarySpecial = 0x91090;
inline constexpr uint32_t kDestroyAllEnemies = 0x910C2;
inline constexpr uint32_t kTimerCountdownSound = 0x911A4;
inline constexpr uint32_t kHandleSpecialKeys = 0x911E2;
}  // namespace game::weapons::entry
