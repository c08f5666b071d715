// Entry addresses of the named folder's routines, and of the labels inside them that other code
// enters: the one place each is named. Constants only and nothing of game/ included, so any
// folder reaches them (through game/entries.h) without depending on that folder's routines.
#pragma once

#include <cstdint>

namespace game::map::entry {
// Names addresses in two blocks: 0x912F8 to 0x91D44 for collision and tile probing, and 0x99BC2 to
// 0x9B364 for hazard scripts, triggers, gates, tile pickups and dissolves. Many of the names are
// targets reached from inside a larger routine, such as the script operations and the wide probes,
// and these expect the state their dispatcher has set up. The short pickup entries lie directly in
// front of the shared code for their kind.
inline constexpr uint32_t kCollideWithMap = 0x912F8;
inline constexpr uint32_t kCollideShotWithMap = 0x9137C;
inline constexpr uint32_t kProbeMapEdges = 0x914F2;
// An odd value between even neighbours, so it is not where a 68000 instruction can start; it has
// to be matched exactly as written.
inline constexpr uint32_t kGuardedProbe = 0x91651;
// The size classes stand in the order 1, 5, 4, so neither the address nor the position in the list
// gives the class number.
inline constexpr uint32_t kCollideSizeClass1WithMap = 0x9166E;
inline constexpr uint32_t kCollideSizeClass5WithMap = 0x91684;
inline constexpr uint32_t kCollideSizeClass4WithMap = 0x916A2;
// The wide probes wideProbeRoutes leads to: the code behind each table.
inline constexpr uint32_t kWideProbeUp = 0x91852;
inline constexpr uint32_t kWideProbeDown = 0x9192A;
inline constexpr uint32_t kWideProbeLeft = 0x919D0;
inline constexpr uint32_t kWideProbeRight = 0x91A24;
inline constexpr uint32_t kTouchCellsUnderWideBox = 0x91A88;
inline constexpr uint32_t kSlideAlongBlockedEdges = 0x91ADE;
inline constexpr uint32_t kTileAttrAtHotspot = 0x91C22;
inline constexpr uint32_t kTriggerTileAtHotspot = 0x91C70;
inline constexpr uint32_t kScanTileRunUp = 0x91CBA;
inline constexpr uint32_t kScanTileRunDown = 0x91CC6;
inline constexpr uint32_t kScanTileRun = 0x91CD0;
inline constexpr uint32_t kFindMarkerNear = 0x91D44;
inline constexpr uint32_t kRunHazardScripts = 0x99BC2;
// The script operations lie between this label and kHazardEndTurn. They are pieces of one
// interpreter and not separate routines, so entering one from elsewhere would lack the script
// position and the object being worked on.
inline constexpr uint32_t kHazardNextOp = 0x99C44;
inline constexpr uint32_t kHazardOpUseActivationTarget = 0x99C74;
inline constexpr uint32_t kHazardOpSound = 0x99CDA;
inline constexpr uint32_t kHazardOpCellEffect = 0x99CF4;
inline constexpr uint32_t kHazardOpAppearEffect = 0x99D7A;
inline constexpr uint32_t kHazardOpFirePendingTrigger = 0x99E1C;
inline constexpr uint32_t kHazardOpSpawnGate = 0x99E44;
inline constexpr uint32_t kHazardOpRemove = 0x99E7A;
inline constexpr uint32_t kHazardOpDelay = 0x99E9A;
inline constexpr uint32_t kHazardOpSpawnEnemy = 0x99EAA;
inline constexpr uint32_t kHazardOpBackToStart = 0x99F32;
inline constexpr uint32_t kHazardOpRestartBlock = 0x99F48;
inline constexpr uint32_t kHazardOpStampDissolve = 0x99F4E;
inline constexpr uint32_t kHazardOpStamp = 0x99FC0;
inline constexpr uint32_t kHazardEndTurn = 0x9A028;
inline constexpr uint32_t kFireMapTrigger = 0x9A032;
inline constexpr uint32_t kBreakGate = 0x9A154;
inline constexpr uint32_t kRestoreTileStamp = 0x9A1F8;
inline constexpr uint32_t kApplyTileStamp = 0x9A25E;
inline constexpr uint32_t kInitMapObjects = 0x9A2C8;
inline constexpr uint32_t kFindMapObjectAt = 0x9A618;
inline constexpr uint32_t kOpenReachedGates = 0x9A67C;
inline constexpr uint32_t kUpdateGateDistance = 0x9A796;
inline constexpr uint32_t kPlayerTileCallback = 0x9A81A;
inline constexpr uint32_t kFinishTilePickup = 0x9AACA;
inline constexpr uint32_t kRefillPlayersEnergy = 0x9AB06;
inline constexpr uint32_t kBlastEightWays = 0x9AB4C;
inline constexpr uint32_t kSummonOtherPlayer = 0x9AB54;
inline constexpr uint32_t kBoostPlayers = 0x9AB9A;
inline constexpr uint32_t kOpenOverviewMap = 0x9ABA2;
inline constexpr uint32_t kLaunchTargetSeeker = 0x9ABAA;
inline constexpr uint32_t kFireAllEightWays = 0x9ABB2;
inline constexpr uint32_t kBurstEightWayFire = 0x9ABBA;
inline constexpr uint32_t kDestroyEnemiesWithFlash = 0x9ABC8;
inline constexpr uint32_t kDropBurstBombAtCell = 0x9ABD6;
inline constexpr uint32_t kPlaceStationarySpecialAtCell = 0x9ABF2;
inline constexpr uint32_t kPlaceTimedObjectAtCell = 0x9AC0E;
inline constexpr uint32_t kAddPlayerLife = 0x9AC2A;
// This entry and kIgnoreItem2 are two bytes long, the size of a lone return. They remain separate
// addresses, so a lookup by address has to know both.
inline constexpr uint32_t kIgnoreItem = 0x9AC4A;
inline constexpr uint32_t kIgnoreItem2 = 0x9AC4C;
inline constexpr uint32_t kSetCheckpointAndRevive = 0x9AC4E;
// The nine fixed amounts are six bytes apart, ending right before kCollectGold: 0x9ACA0 + 9 * 6 =
// 0x9ACD6. The amounts themselves are uneven (20, 30, 40, 60, 100), so the position in the list
// selects the entry, not the amount: 40 is the sixth, at 0x9ACA0 + 5 * 6 = 0x9ACBE.
inline constexpr uint32_t kCollectGold5 = 0x9ACA0;
inline constexpr uint32_t kCollectGold10 = 0x9ACA6;
inline constexpr uint32_t kCollectGold15 = 0x9ACAC;
inline constexpr uint32_t kCollectGold20 = 0x9ACB2;
inline constexpr uint32_t kCollectGold30 = 0x9ACB8;
inline constexpr uint32_t kCollectGold40 = 0x9ACBE;
inline constexpr uint32_t kCollectGold60 = 0x9ACC4;
inline constexpr uint32_t kCollectGold100 = 0x9ACCA;
inline constexpr uint32_t kCollectGold200 = 0x9ACD0;
inline constexpr uint32_t kCollectGold = 0x9ACD6;
inline constexpr uint32_t kCollectEnergy5 = 0x9ACF4;
// Just one instruction word precedes kAddEnergyCapped, enough to load a small amount before
// running on into it. kCollectEnergy5 has six bytes, because it must also get past this entry.
inline constexpr uint32_t kCollectEnergy15 = 0x9ACFA;
inline constexpr uint32_t kAddEnergyCapped = 0x9ACFC;
inline constexpr uint32_t kAddSpecialCharge = 0x9AD30;
inline constexpr uint32_t kRaiseWeaponPower = 0x9AD7C;
inline constexpr uint32_t kEntityTileCallback = 0x9ADB2;
// Four bytes long, so it has no room to look at the tile or the entity in any detail.
inline constexpr uint32_t kAlwaysPassTile = 0x9AE2C;
inline constexpr uint32_t kDrawTileDissolves = 0x9AE30;
inline constexpr uint32_t kDitherTileGraphics = 0x9AEB8;
inline constexpr uint32_t kDissolveTileStamp = 0x9AF1E;
inline constexpr uint32_t kStartTileDissolve = 0x9AFD0;
inline constexpr uint32_t kClearTileDissolves = 0x9B038;
inline constexpr uint32_t kFindFreeDissolveSlot = 0x9B04A;
inline constexpr uint32_t kIsPlayerInBox = 0x9B230;
inline constexpr uint32_t kKillEnemiesInBox = 0x9B2A4;
inline constexpr uint32_t kTriggerHiddenCell = 0x9B364;
}  // namespace game::map::entry
