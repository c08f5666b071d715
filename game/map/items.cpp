// Item handlers of the special tiles: entered by a return from the player's tile reaction with
// finishTilePickup as their own return address; A6 is the collector and pickupCellX/Y the cell.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/map/map.h"
#include "game/map/map_vars.h"
#include "game/map/tiles_ops.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::map {

using namespace Sim68k;

namespace {

RegisterList a4a6() { return ranges(A(4), A(4), A(6), A(6)); }

// A handler that calls one routine with A6 = the collector and returns.
template <uint32_t e, uint32_t target>
void forwardingHandler(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) { VX_CALL(target); }
    VX_STEP(e + 6) { VX_RETURN; }
    VX_END;
}

// A handler that makes a shot at the collector, then moves it (A4) to the cell's top-left pixel.
template <uint32_t e, uint32_t spawner>
void placingHandler(uint32_t entryAddress);

// A gold handler: its amount into D0, then the shared tail.
template <uint32_t e, uint32_t amount>
void goldHandler(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveq(amount, D(0)); }
    VX_STEP(e + 2) { VX_JUMP(entry::kCollectGold); }
    VX_END;
}

}  // namespace

// The record at A4 to the top-left pixel of the collected cell. Six steps.
#define ITEMS_MOVE_TO_CELL(pc)                                                              \
    VX_STEP(pc) { moveWEa(var(kPickupCellX), D(0)); }                                       \
    VX_STEP((pc) + 2) { lslW(4, D(0)); }                                                    \
    VX_STEP((pc) + 4) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityX)); }                  \
    VX_STEP((pc) + 6) { moveWEa(var(kPickupCellY), D(0)); }                                 \
    VX_STEP((pc) + 8) { lslW(4, D(0)); }                                                    \
    VX_STEP((pc) + 10) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityY)); }

// One player of the refill: A6 the record, A4 its profile; only an active player. Four steps.
#define ITEMS_REFILL_ONE(pc)                                                                \
    VX_STEP(pc) { btstB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }                   \
    VX_STEP((pc) + 2) { if (branchTaken(kEQ)) VX_JUMP((pc) + 8); }                          \
    VX_STEP((pc) + 4) { moveBEa(eaDisp16(A(4), kProfileMaxEnergyLow), eaDisp16(A(6), kEntityEnergy)); } \
    VX_STEP((pc) + 6) { bsetB(0, eaDisp16(A(6), kEntityRefreshFlags)); }

// One player of the revival: a down player comes back at the respawn point. Four steps.
#define ITEMS_REVIVE_ONE(pc)                                                                \
    VX_STEP(pc) { btstB(game::entities::kDownBit, eaDisp16(A(6), kEntityDrawFlags)); }      \
    VX_STEP((pc) + 2) { if (branchTaken(kEQ)) VX_JUMP((pc) + 8); }                          \
    VX_STEP((pc) + 4) { VX_CALL(entry::kRespawnPlayer); }                                   \
    VX_STEP((pc) + 6) { VX_CALL(entry::kStartDitherFreeze); }

namespace {

template <uint32_t e, uint32_t spawner>
void placingHandler(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) { VX_CALL(spawner); }
    ITEMS_MOVE_TO_CELL(e + 7)
    VX_STEP(e + 19) { VX_RETURN; }
    VX_END;
}

}  // namespace

// Every active player's energy up to its profile's cap, not only the collector's.
void refillPlayersEnergy(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kRefillPlayersEnergy;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { movemLPredec(a4a6(), sp()); }
    VX_STEP(e + 3) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(e + 5) { lea(var(kPlayer1Profile), A(4)); }
    ITEMS_REFILL_ONE(e + 7)
    VX_STEP(e + 15) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(e + 17) { lea(var(kPlayer2Profile), A(4)); }
    ITEMS_REFILL_ONE(e + 19)
    VX_STEP(e + 27) { movemLPostinc(sp(), a4a6()); }
    VX_STEP(e + 29) { VX_RETURN; }
    VX_END;
}

void blastEightWays(uint32_t e) { forwardingHandler<entry::kBlastEightWays, entry::kSpecialEightWayBlast>(e); }

// The other player, when active, is brought onto the collector and drawn in dithered.
void summonOtherPlayer(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kSummonOtherPlayer;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { movemLPredec(a4a6(), sp()); }
    VX_STEP(e + 3) { VX_CALL(entry::kOtherPlayer); }
    VX_STEP(e + 5) { tstB(eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(e + 7) { if (branchTaken(kPL)) VX_JUMP(e + 27); }
    VX_STEP(e + 9) { moveWEa(eaDisp16(A(6), kEntityX), eaDisp16(A(4), kEntityX)); }
    VX_STEP(e + 11) { moveWEa(eaDisp16(A(6), kEntityY), eaDisp16(A(4), kEntityY)); }
    VX_STEP(e + 13) { moveWEa(eaDisp16(A(6), kEntityPrevX), eaDisp16(A(4), kEntityPrevX)); }
    VX_STEP(e + 15) { moveWEa(eaDisp16(A(6), kEntityPrevY), eaDisp16(A(4), kEntityPrevY)); }
    VX_STEP(e + 17) { bclrB(game::entities::kRampBit, eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(e + 19) { moveWEa(eaDisp16(A(6), kEntityLayer), eaDisp16(A(4), kEntityLayer)); }
    VX_STEP(e + 21) { moveaL(A(4), A(6)); }
    VX_STEP(e + 23) { VX_CALL(entry::kStartDitherFreeze); }
    VX_STEP(e + 27) { movemLPostinc(sp(), a4a6()); }
    VX_STEP(e + 29) { VX_RETURN; }
    VX_END;
}

void boostPlayers(uint32_t e) { forwardingHandler<entry::kBoostPlayers, entry::kStartPlayersBoost>(e); }
void openOverviewMap(uint32_t e) { forwardingHandler<entry::kOpenOverviewMap, entry::kShowOverviewMap>(e); }
void launchTargetSeeker(uint32_t e) { forwardingHandler<entry::kLaunchTargetSeeker, entry::kSpawnTargetSeeker>(e); }
void fireAllEightWays(uint32_t e) { forwardingHandler<entry::kFireAllEightWays, entry::kFireWeaponEightWays>(e); }

void burstEightWayFire(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kBurstEightWayFire;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { VX_CALL(entry::kSpawnEffectC); }
    VX_STEP(e + 6) { VX_CALL(entry::kSpecialEightWayFire); }
    VX_STEP(e + 12) { VX_RETURN; }
    VX_END;
}

void destroyEnemiesWithFlash(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kDestroyEnemiesWithFlash;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { VX_CALL(entry::kDestroyAllEnemies); }
    VX_STEP(e + 6) { moveBImm(kScreenFlashFrames, var(kScreenFlashTimer)); }
    VX_STEP(e + 12) { VX_RETURN; }
    VX_END;
}

void dropBurstBombAtCell(uint32_t e) { placingHandler<entry::kDropBurstBombAtCell, entry::kSpawnBurstBomb>(e); }
void placeStationarySpecialAtCell(uint32_t e) {
    placingHandler<entry::kPlaceStationarySpecialAtCell, entry::kSpawnStationarySpecial>(e);
}

// A running timed object only has its time lengthened; a new one is moved onto the cell.
void placeTimedObjectAtCell(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kPlaceTimedObjectAtCell;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { tstW(var(kTimedObjectTimer)); }
    VX_STEP(e + 3) { if (branchTaken(kPL)) VX_JUMP(e + 23); }
    VX_STEP(e + 5) { VX_CALL(entry::kStartTimedObject); }
    ITEMS_MOVE_TO_CELL(e + 7)
    VX_STEP(e + 19) { VX_RETURN; }
    VX_STEP(e + 23) { VX_JUMP(entry::kStartTimedObject); }
    VX_END;
}

// One life more, up to 31; also called for each extra-life threshold a score passes.
void addPlayerLife(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kAddPlayerLife;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveq(0, D(3)); }
    VX_STEP(e + 3) { moveBEa(eaDisp16(A(6), kEntitySide), D(3)); }
    VX_STEP(e + 5) { andWImm(3, D(3)); }
    VX_STEP(e + 7) { addW(D(3).getWord(), D(3)); }
    VX_STEP(e + 9) { cmpBImm(kLivesCap, eaIndexWord(A(5), kPlayerLives + 1, D(3).getWord())); }
    VX_STEP(e + 11) { if (branchTaken(kEQ)) VX_JUMP(0x9AC48); }
    VX_STEP(e + 13) { bsetB(7, eaIndexWord(A(5), kPlayerLives, D(3).getWord())); }
    VX_STEP(e + 15) { addqB(1, eaIndexWord(A(5), kPlayerLives + 1, D(3).getWord())); }
    VX_STEP(0x9AC48) { VX_RETURN; }
    VX_END;
}

void ignoreItem(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(entry::kIgnoreItem) { VX_RETURN; }
    VX_END;
}

void ignoreItem2(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(entry::kIgnoreItem2) { VX_RETURN; }
    VX_END;
}

// The respawn point moves to the cell's centre, and every down player comes back there.
void setCheckpointAndRevive(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kSetCheckpointAndRevive;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveWEa(var(kPickupCellX), D(0)); }
    VX_STEP(e + 3) { lslW(4, D(0)); }
    VX_STEP(e + 5) { addqW(8, D(0)); }
    VX_STEP(e + 7) { moveW(D(0).getWord(), var(kRespawnPointX)); }
    VX_STEP(e + 9) { moveWEa(var(kPickupCellY), D(0)); }
    VX_STEP(e + 11) { lslW(4, D(0)); }
    VX_STEP(e + 13) { addqW(8, D(0)); }
    VX_STEP(e + 15) { moveW(D(0).getWord(), var(kRespawnPointY)); }
    VX_STEP(e + 17) { movemLPredec(everythingButA5(), sp()); }
    VX_STEP(e + 19) { lea(var(kPlayer1Entity), A(6)); }
    ITEMS_REVIVE_ONE(e + 21)
    VX_STEP(e + 29) { lea(var(kPlayer2Entity), A(6)); }
    ITEMS_REVIVE_ONE(e + 31)
    VX_STEP(e + 39) { movemLPostinc(sp(), everythingButA5()); }
    VX_STEP(e + 41) { VX_RETURN; }
    VX_END;
}

void collectGold5(uint32_t e) { goldHandler<entry::kCollectGold5, 5>(e); }
void collectGold10(uint32_t e) { goldHandler<entry::kCollectGold10, 10>(e); }
void collectGold15(uint32_t e) { goldHandler<entry::kCollectGold15, 15>(e); }
void collectGold20(uint32_t e) { goldHandler<entry::kCollectGold20, 20>(e); }
void collectGold30(uint32_t e) { goldHandler<entry::kCollectGold30, 30>(e); }
void collectGold40(uint32_t e) { goldHandler<entry::kCollectGold40, 40>(e); }
void collectGold60(uint32_t e) { goldHandler<entry::kCollectGold60, 60>(e); }
void collectGold100(uint32_t e) { goldHandler<entry::kCollectGold100, 100>(e); }

// 200 does not fit a MOVEQ; this entry runs into the shared tail collectGold: the host learns of
// the gold (service 45), and it goes to the party's funds whoever collects it.
void collectGold200(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kCollectGold200;
    constexpr uint32_t tail = entry::kCollectGold;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveLImm(200, D(0)); }
    VX_STEP(tail) { moveL(A(3).getLong(), pushL()); }
    VX_STEP(tail + 3) { moveaL(eaAbsLong(kServiceBase3), A(3)); }
    VX_STEP(tail + 5) { jsrEa(eaDisp16(A(3), kSvcGoldCollected)); }
    VX_STEP(tail + 7) { moveaL(popL(), A(3)); }
    VX_STEP(tail + 9) { addL(D(0).getLong(), var(kPartyFunds)); }
    VX_STEP(tail + 11) { bsetB(kPanelFundsBit, var(kPanelDirty)); }
    VX_STEP(tail + 13) { VX_RETURN; }
    VX_END;
}

void collectEnergy5(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kCollectEnergy5;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveq(5, D(0)); }
    VX_STEP(e + 2) { VX_JUMP(entry::kAddEnergyCapped); }
    VX_END;
}

// The amount is added in 8 bits before the cap is applied, so a cap byte above 240 can leave
// energy lower than before: kept, as the game does.
void collectEnergy15(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kCollectEnergy15;
    constexpr uint32_t tail = entry::kAddEnergyCapped;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveq(15, D(0)); }
    VX_STEP(tail) { addB(D(0).getByte(), eaDisp16(A(6), kEntityEnergy)); }
    VX_STEP(tail + 3) { bsetB(0, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(tail + 5) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(tail + 7) { lea(var(kPlayer1Profile), A(4)); }
    VX_STEP(tail + 9) { btstB(0, eaDisp16(A(6), kEntitySide)); }
    VX_STEP(tail + 11) { if (branchTaken(kEQ)) VX_JUMP(tail + 15); }
    VX_STEP(tail + 13) { lea(var(kPlayer2Profile), A(4)); }
    VX_STEP(tail + 15) { moveWEa(eaDisp16(A(4), kProfileMaxEnergy), D(0)); }
    VX_STEP(tail + 17) { moveaL(popL(), A(4)); }
    VX_STEP(tail + 19) { cmpBEa(eaDisp16(A(6), kEntityEnergy), D(0)); }
    VX_STEP(tail + 21) { if (branchTaken(kCC)) VX_JUMP(tail + 25); }
    VX_STEP(tail + 23) { moveB(D(0).getByte(), eaDisp16(A(6), kEntityEnergy)); }
    VX_STEP(tail + 25) { VX_RETURN; }
    VX_END;
}

// One special charge more, up to 6; player 1's surplus goes to a computer-controlled player 2.
void addSpecialCharge(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kAddSpecialCharge;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { bsetB(1, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(e + 3) { moveBEa(eaDisp16(A(6), kEntitySpecialCharges), D(0)); }
    VX_STEP(e + 5) { addqB(1, D(0)); }
    VX_STEP(e + 7) { cmpBImm(kChargesCap + 1u, D(0)); }
    VX_STEP(e + 9) { if (branchTaken(kGE)) VX_JUMP(e + 15); }
    VX_STEP(e + 11) { moveB(D(0).getByte(), eaDisp16(A(6), kEntitySpecialCharges)); }
    VX_STEP(e + 13) { VX_RETURN; }
    VX_STEP(e + 15) { moveBImm(kChargesCap, eaDisp16(A(6), kEntitySpecialCharges)); }
    VX_STEP(e + 17) { lea(var(kPlayer2Entity), A(4)); }
    VX_STEP(e + 19) { btstB(0, eaDisp16(A(6), kEntitySide)); }
    VX_STEP(e + 21) { if (branchTaken(kNE)) VX_JUMP(e + 39); }
    VX_STEP(e + 23) { tstB(eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(e + 25) { if (branchTaken(kPL)) VX_JUMP(e + 39); }
    VX_STEP(e + 27) { cmpWImm(kPartnerControlMode, eaDisp16(A(4), kEntityControlMode)); }
    VX_STEP(e + 29) { if (branchTaken(kNE)) VX_JUMP(e + 39); }
    // The collector is kept on the stack around the partner's turn: a partner at its own cap
    // loads A4 there, which a plain exchange would hand back as A6.
    VX_STEP(e + 31) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(e + 33) { moveaL(A(4), A(6)); }
    VX_STEP(e + 35) { VX_CALL(entry::kAddSpecialCharge); }
    VX_STEP(e + 37) { moveaL(popL(), A(6)); }
    VX_STEP(e + 39) { VX_RETURN; }
    VX_END;
}

// weaponPower + 1 below the character's limit; otherwise limit - 1, which can lower it.
void raiseWeaponPower(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kRaiseWeaponPower;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveq(0, D(1)); }
    VX_STEP(e + 3) { btstB(0, eaDisp16(A(6), kEntitySide)); }
    VX_STEP(e + 5) { if (branchTaken(kEQ)) VX_JUMP(e + 9); }
    VX_STEP(e + 7) { moveq(2, D(1)); }
    VX_STEP(e + 9) { lea(var(kPlayerCharacter), A(0)); }
    VX_STEP(e + 11) { moveWEa(eaIndexWord(A(0), 0, D(1).getWord()), D(1)); }
    VX_STEP(e + 13) { moveq(0, D(0)); }
    VX_STEP(e + 15) { moveBEa(eaPcIndex(D(1).getWord(), kWeaponPowerLimits), D(0)); }
    VX_STEP(e + 17) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), D(1)); }
    VX_STEP(e + 19) { addqW(1, D(1)); }
    VX_STEP(e + 21) { cmpW(D(0).getWord(), D(1)); }
    VX_STEP(e + 23) { if (branchTaken(kCS)) VX_JUMP(e + 29); }
    VX_STEP(e + 25) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(e + 27) { subqW(1, D(1)); }
    VX_STEP(e + 29) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityWeaponPower)); }
    VX_STEP(e + 31) { VX_RETURN; }
    VX_END;
}

}  // namespace game::map
