// Player spawning: the default characters and control modes, both player records built at a new
// game with their graphics loaded behind the permanent data, and the placement and revival of the
// players at a checkpoint at every level set-up.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/entities/entities.h"
#include "game/entities/entities_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::entities {

using namespace Sim68k;

// Books the checkpoint, puts the camera and the respawn point on it, and places player 1 16
// pixels left and player 2 16 pixels right of it (less the size-class-4 hotspot offset).
void respawnPlayersAtCheckpoint(uint32_t entryAddress) {
    // Two routines share this function. The first returns at step 0x8D487, so it never runs on
    // into placePlayerAtCheckpoint, which it calls once for each player.
    VX_BEGIN(entryAddress);
    VX_STEP(0x8D44C) { moveWEa(var(kCheckpointIndex), D(0)); }
    VX_STEP(0x8D44F) { moveLEa(var(kCheckpointsReachedMask), D(1)); }
    // On a data register the bit number counts modulo 32, so the mask can tell 32 checkpoints
    // apart. For index 3 this sets mask value 8. The same index is then doubled to 6 for the word
    // counter and multiplied by four to 12 for the table, whose entries are an x word followed by
    // a y word.
    VX_STEP(0x8D451) { bsetL(D(0).getLong(), D(1)); }
    VX_STEP(0x8D453) { moveL(D(1).getLong(), var(kCheckpointsReachedMask)); }
    VX_STEP(0x8D455) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x8D457) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x8D459) { lea(var(kCheckpointEntryCounts), A(0)); }
    VX_STEP(0x8D45B) { addqW(1, eaIndexWord(A(0), 0, D(1).getLong())); }
    VX_STEP(0x8D45D) { moveaL(var(kCheckpointTablePtr), A(0)); }
    VX_STEP(0x8D45F) { lslW(2, D(0)); }
    VX_STEP(0x8D461) { addaWImm(D(0).getWord(), A(0)); }
    VX_STEP(0x8D463) { moveWEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x8D465) { moveWEa(eaDisp16(A(0), 2), D(1)); }
    // Camera and respawn point take the table's raw coordinates. They must be stored before the
    // hotspot call below, which changes D0 and D1 for the placement of the sprites only.
    VX_STEP(0x8D467) { moveW(D(0).getWord(), var(kCameraX)); }
    VX_STEP(0x8D469) { moveW(D(1).getWord(), var(kCameraY)); }
    VX_STEP(0x8D46B) { moveW(D(0).getWord(), var(kRespawnPointX)); }
    VX_STEP(0x8D46D) { moveW(D(1).getWord(), var(kRespawnPointY)); }
    VX_STEP(0x8D46F) { moveq(kPlacementSizeClass, D(4)); }
    VX_STEP(0x8D471) { VX_CALL(entry::kSubtractHotspotOffset); }
    VX_STEP(0x8D473) { moveW(D(0).getWord(), D(6)); }
    VX_STEP(0x8D475) { subWImm(16, D(6)); }
    VX_STEP(0x8D477) { moveW(D(1).getWord(), D(7)); }
    VX_STEP(0x8D479) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x8D47B) { VX_CALL(entry::kPlacePlayerAtCheckpoint); }
    // D6 must still hold player 1's x here, because player 2's place is derived from it and not
    // from the checkpoint. With x at 300 after the hotspot step, player 1 gets 284 and player 2
    // gets 316. D7 is shared, so both stand at the same height.
    VX_STEP(0x8D47D) { addWImm(32, D(6)); }
    VX_STEP(0x8D47F) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x8D481) { VX_CALL(entry::kPlacePlayerAtCheckpoint); }
    VX_STEP(0x8D483) { clrL(var(kPartnerTarget)); }
    VX_STEP(0x8D485) { moveWImm(0xFFFF, var(kPartnerTargetFrames)); }
    VX_STEP(0x8D487) { VX_RETURN; }
    // placePlayerAtCheckpoint: A6 = the player, (D6, D7) its place. A player down is revived at
    // the respawn point first; only one waiting to enter is then moved to its place.
    VX_STEP(0x8D4B8) { moveW(D(6).getWord(), pushW()); }
    // The place is kept on the stack across the respawn call and popped in reverse order. Words
    // are enough, since only the low halves of D6 and D7 are used as coordinates.
    VX_STEP(0x8D4BB) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x8D4BD) { VX_CALL(entry::kRespawnPlayer); }
    VX_STEP(0x8D4BF) { moveWEa(popW(), D(7)); }
    VX_STEP(0x8D4C1) { moveWEa(popW(), D(6)); }
    // The bit test and its clearing are one step: Z reflects the bit before it was cleared. A
    // player who was not waiting therefore leaves with position, animation and layer untouched,
    // and a waiting one is placed only once.
    VX_STEP(0x8D4C3) { bclrB(kWaitingToEnterBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8D4C5) { if (branchTaken(kEQ)) VX_JUMP(0x8D4F1); }
    VX_STEP(0x8D4C7) { bclrB(kDownBit, eaDisp16(A(6), kEntityDrawFlags)); }
    // Bit 7 is the active bit that the table walks read as the sign of the state word. A freshly
    // spawned player has 0xB0; deactivateEnemyPool turns that into 0x30, the test above into 0x20,
    // and this step into 0xA0, active and no longer waiting.
    VX_STEP(0x8D4C9) { orBImm(0xA0, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8D4CB) { moveBImm(0x4F, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x8D4CD) { moveW(D(6).getWord(), eaDisp16(A(6), kEntityX)); }
    // The previous position gets the same value as the current one, so the jump to the checkpoint
    // does not look like a movement.
    VX_STEP(0x8D4CF) { moveW(D(6).getWord(), eaDisp16(A(6), kEntityPrevX)); }
    VX_STEP(0x8D4D1) { moveW(D(7).getWord(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x8D4D3) { moveW(D(7).getWord(), eaDisp16(A(6), kEntityPrevY)); }
    VX_STEP(0x8D4D5) { moveq(0, D(0)); }
    GAME_SET_ANIMATION(0x8D4D7)
    VX_STEP(0x8D4EB) { moveWImm(1, eaDisp16(A(6), kEntityFacing)); }
    // The layer comes from the map here and replaces the fixed 4 given at spawn. The new position
    // is already in the record when the call is made.
    VX_STEP(0x8D4ED) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(0x8D4EF) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityLayer)); }
    VX_STEP(0x8D4F1) { VX_RETURN; }
    VX_END;
}

// Both players' characters and control modes from the four words at playerSetupPtr.
void loadPlayerSetup(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The words are ordered character 1, mode 1, character 2, mode 2. They have to be in place
    // before spawnPlayersForLevel runs: it reads the characters from here, and spawnOnePlayer
    // tests the control mode already in the record without setting it. A character word of 0 means
    // that player does not take part.
    VX_STEP(0x8D538) { moveaL(var(kPlayerSetupPtr), A(0)); }
    VX_STEP(0x8D53B) { moveWEa(eaIndirect(A(0)), var(kPlayerCharacter)); }
    VX_STEP(0x8D53D) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x8D53F) { moveWEa(eaDisp16(A(0), 2), eaDisp16(A(6), kEntityControlMode)); }
    VX_STEP(0x8D541) { moveWEa(eaDisp16(A(0), 4), var(kPlayerCharacter + 2)); }
    VX_STEP(0x8D543) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x8D545) { moveWEa(eaDisp16(A(0), 6), eaDisp16(A(6), kEntityControlMode)); }
    VX_STEP(0x8D547) { VX_RETURN; }
    VX_END;
}

// A new game's player records at (528, 1536) and (560, 1536), their graphics loaded from the
// start of game memory; the per-level data then begins behind them.
void spawnPlayersForLevel(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8D55E) { sccWrite(var(kLevelSetupMark), 0xFF); }
    VX_STEP(0x8D561) { moveWImm(kSpawnX, D(6)); }
    VX_STEP(0x8D563) { moveWImm(kSpawnY, D(7)); }
    VX_STEP(0x8D565) { moveW(D(6).getWord(), var(kCameraX)); }
    VX_STEP(0x8D567) { moveW(D(7).getWord(), var(kCameraY)); }
    // A4 is the load position for both players. It is set once and carried from the first spawn
    // into the second, so the second player's graphics follow the first's.
    VX_STEP(0x8D569) { moveaL(var(kGameHeapBase), A(4)); }
    VX_STEP(0x8D56B) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x8D56D) { lea(var(kPlayer1Profile), A(3)); }
    VX_STEP(0x8D56F) { moveWEa(var(kPlayerCharacter), D(5)); }
    VX_STEP(0x8D571) { moveWImm(kPlayer1SpriteGraphics, D(4)); }
    VX_STEP(0x8D573) { moveBImm(kPlayerClass, eaDisp16(A(6), kEntityClass)); }
    // The side has to be written before the call, because spawnOnePlayer picks the player's lives
    // counter by it.
    VX_STEP(0x8D575) { moveBImm(kPlayer1Side, eaDisp16(A(6), kEntitySide)); }
    VX_STEP(0x8D577) { VX_CALL(entry::kSpawnOnePlayer); }
    VX_STEP(0x8D579) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x8D57B) { lea(var(kPlayer2Profile), A(3)); }
    VX_STEP(0x8D57D) { moveWEa(var(kPlayerCharacter + 2), D(5)); }
    // D4 is loaded afresh for player 2, since spawnOnePlayer overwrites it with weapon data. D6
    // and D7 do come back intact, which the addition below relies on.
    VX_STEP(0x8D57F) { moveWImm(kPlayer2SpriteGraphics, D(4)); }
    VX_STEP(0x8D581) { addWImm(kPlayerSpacing, D(6)); }
    VX_STEP(0x8D583) { moveBImm(kPlayerClass, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x8D585) { moveBImm(kPlayer2Side, eaDisp16(A(6), kEntitySide)); }
    VX_STEP(0x8D587) { VX_CALL(entry::kSpawnOnePlayer); }
    // A4 now marks the end of the player graphics, and both the heap top and the base for level
    // data start there. If both characters are 0, A4 has not moved and the graphics size comes out
    // as 0.
    VX_STEP(0x8D589) { moveL(A(4).getLong(), var(kHeapTop)); }
    VX_STEP(0x8D58B) { moveL(A(4).getLong(), var(kLevelHeapBase)); }
    VX_STEP(0x8D58D) { moveL(A(4).getLong(), D(0)); }
    VX_STEP(0x8D58F) { subLEa(var(kGameHeapBase), D(0)); }
    VX_STEP(0x8D591) { moveL(D(0).getLong(), var(kPlayerGraphicsSize)); }
    VX_STEP(0x8D593) { clrB(var(kControlByteP1)); }
    VX_STEP(0x8D595) { clrB(var(kControlByteP2)); }
    VX_STEP(0x8D597) { clrB(var(kControlByteAlt)); }
    VX_STEP(0x8D599) { clrB(var(kJoystickPort0)); }
    VX_STEP(0x8D59B) { clrB(var(kJoystickPort1)); }
    VX_STEP(0x8D59D) { clrB(var(kKeyboardJoystick)); }
    VX_STEP(0x8D59F) { VX_CALL(entry::kInitCharacterStats); }
    VX_STEP(0x8D5A1) { VX_RETURN; }
    // spawnOnePlayer: A6 = the record, D5 = character (0 none), (D6, D7) the place, D4 = the A5
    // offset of its sprite slot, A4 = where graphics load. Character 0 leaves the record inactive
    // and steps A6 on by one record.
    VX_STEP(0x8D5E8) { tstW(D(5)); }
    VX_STEP(0x8D5EB) { if (branchTaken(kNE)) VX_JUMP(0x8D5F3); }
    VX_STEP(0x8D5ED) { clrB(eaDisp16(A(6), kEntityStateFlags)); }
    // The advance of A6 has no effect on spawnPlayersForLevel, which loads A6 again before the
    // second call. On the other paths A6 returns unchanged.
    VX_STEP(0x8D5EF) { lea(eaDisp16(A(6), kEntityRecordSize), A(6)); }
    VX_STEP(0x8D5F1) { VX_RETURN; }
    VX_STEP(0x8D5F3) { moveW(D(6).getWord(), eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x8D5F5) { moveW(D(6).getWord(), eaDisp16(A(6), kEntityPrevX)); }
    VX_STEP(0x8D5F7) { moveW(D(7).getWord(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x8D5F9) { moveW(D(7).getWord(), eaDisp16(A(6), kEntityPrevY)); }
    VX_STEP(0x8D5FB) { moveWImm(4, eaDisp16(A(6), kEntityLayer)); }
    VX_STEP(0x8D5FD) { clrB(eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x8D5FF) { clrW(eaDisp16(A(6), kEntityRequestedDir)); }
    VX_STEP(0x8D601) { moveWImm(1, eaDisp16(A(6), kEntityFacing)); }
    VX_STEP(0x8D603) { clrW(eaDisp16(A(6), kEntityOffscreenFrames)); }
    VX_STEP(0x8D605) { moveaL(var(kCharacterDefsPtr), A(0)); }
    // Characters count from 1 and the table holds long pointers, so character 3 reads the pointer
    // at offset 8. Character 0 was turned away above and never reaches this subtraction.
    VX_STEP(0x8D607) { moveW(D(5).getWord(), D(0)); }
    VX_STEP(0x8D609) { subqW(1, D(0)); }
    VX_STEP(0x8D60B) { lslW(2, D(0)); }
    VX_STEP(0x8D60D) { moveaL(eaIndexWord(A(0), 0, D(0).getLong()), A(0)); }
    // The table pointer goes in before animation 0 is started. As killGroupMembers shows for the
    // death animation, a script is found by adding the word at twice the animation number to the
    // table's address.
    VX_STEP(0x8D60F) { moveLEa(eaDisp16(A(0), kCharacterAnimTable), eaDisp16(A(6), kEntityAnimTablePtr)); }
    VX_STEP(0x8D611) { moveq(0, D(0)); }
    GAME_SET_ANIMATION(0x8D613)
    VX_STEP(0x8D627) { moveLImm(entry::kPlayerBehaviour, eaDisp16(A(6), kEntityBehaviourPtr)); }
    VX_STEP(0x8D629) { moveWEa(eaDisp16(A(0), kCharacterWeaponKind), D(0)); }
    VX_STEP(0x8D62B) { moveB(D(0).getLong(), eaDisp16(A(6), kEntityWeaponKind)); }
    // The words at +6 and +8 and the bytes at +0xA and +0xB are read and not used.
    VX_STEP(0x8D62D) { moveWEa(eaDisp16(A(0), 6), D(0)); }
    VX_STEP(0x8D62F) { moveWEa(eaDisp16(A(0), 8), D(0)); }
    VX_STEP(0x8D631) { moveBEa(eaDisp16(A(0), 0xA), D(0)); }
    VX_STEP(0x8D633) { moveBEa(eaDisp16(A(0), 0xB), D(0)); }
    VX_STEP(0x8D635) { sccWrite(eaDisp16(A(6), kEntitySpecialChargeTime), 0xFF); }
    VX_STEP(0x8D637) { moveWImm(1, eaDisp16(A(6), kEntityRethinkTimer)); }
    VX_STEP(0x8D639) { clrB(eaDisp16(A(6), kEntitySpecialCharges)); }
    VX_STEP(0x8D63B) { moveLEa(eaDisp16(A(0), kCharacterMuzzleOffsets), eaDisp16(A(6), kEntityMuzzleOffsets)); }
    VX_STEP(0x8D63D) { moveWEa(eaDisp16(A(0), 0x10), D(0)); }
    VX_STEP(0x8D63F) { moveWEa(eaDisp16(A(0), kCharacterPartnerParams), D(2)); }
    // Only a player in partner mode fills the shared goal options; any other mode leaves them as
    // they were. The parameter number counts from 0 and each entry is three words, so number 2
    // starts at offset 12.
    VX_STEP(0x8D641) { cmpWImm(kPartnerControl, eaDisp16(A(6), kEntityControlMode)); }
    VX_STEP(0x8D643) { if (branchTaken(kNE)) VX_JUMP(0x8D653); }
    VX_STEP(0x8D645) { clrW(var(kPartnerGoalOptionIndex)); }
    VX_STEP(0x8D647) { moveaL(var(kPartnerParamsPtr), A(1)); }
    VX_STEP(0x8D649) { muluW(6, D(2)); }
    VX_STEP(0x8D64B) { addaLImm(D(2).getLong(), A(1)); }
    VX_STEP(0x8D64D) { moveWEa(eaIndirect(A(1)), var(kPartnerGoalOptions)); }
    VX_STEP(0x8D64F) { moveWEa(eaDisp16(A(1), 2), var(kPartnerGoalOptions + 2)); }
    VX_STEP(0x8D651) { moveWEa(eaDisp16(A(1), 4), var(kPartnerGoalOptions + 4)); }
    VX_STEP(0x8D653) {
        moveWEa(eaDisp16(A(0), kCharacterReloadPeriod), eaDisp16(A(6), kEntityReloadPeriod));
    }
    VX_STEP(0x8D655) { clrW(eaDisp16(A(6), kEntityReloadTimer)); }
    // This is the last read from the definition, as A0 is replaced by the sprite file and later by
    // the loaded graphics.
    VX_STEP(0x8D657) { moveaL(eaDisp16(A(0), kCharacterSpriteFile), A(0)); }
    // A nonzero pointer in the slot skips the load. The record's graphics pointer, size class and
    // colour then keep their values.
    VX_STEP(0x8D659) { tstL(eaIndexWord(A(5), 0, D(4).getLong())); }
    VX_STEP(0x8D65B) { if (branchTaken(kNE)) VX_JUMP(0x8D67B); }
    VX_STEP(0x8D65D) { moveW(D(4).getWord(), pushW()); }
    VX_STEP(0x8D65F) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x8D661) { moveW(D(6).getWord(), pushW()); }
    VX_STEP(0x8D663) { VX_CALL(entry::kLoadSpriteBank); }
    VX_STEP(0x8D665) { moveBEa(var(kBobFillColour), eaDisp16(A(6), kEntityColour)); }
    // The loader returns the graphics in A0 and the size class in D7. Both are stored before the
    // pops, which put the player's y back into D7.
    VX_STEP(0x8D667) { moveL(A(0).getLong(), eaDisp16(A(6), kEntityGraphicsPtr)); }
    VX_STEP(0x8D669) { moveW(D(7).getWord(), eaDisp16(A(6), kEntitySizeClass)); }
    VX_STEP(0x8D66B) { moveWEa(popW(), D(6)); }
    VX_STEP(0x8D66D) { moveWEa(popW(), D(7)); }
    VX_STEP(0x8D66F) { moveWEa(popW(), D(4)); }
    VX_STEP(0x8D671) { lea(eaIndexWord(A(5), 0, D(4).getLong()), A(1)); }
    // Filling the slot's first long is what makes the test above skip the load the next time this
    // slot is used.
    VX_STEP(0x8D673) { moveLEa(eaDisp16(A(6), kEntityGraphicsPtr), eaIndirect(A(1))); }
    VX_STEP(0x8D675) { moveWEa(eaDisp16(A(6), kEntitySizeClass), eaDisp16(A(1), kSpriteSlotSizeClass)); }
    VX_STEP(0x8D677) { moveBEa(eaDisp16(A(6), kEntityColour), eaDisp16(A(1), kSpriteSlotColour)); }
    VX_STEP(0x8D679) { moveBEa(eaDisp16(A(6), kEntityColour), eaDisp16(A(1), kSpriteSlotColour + 1)); }
    VX_STEP(0x8D67B) { moveq(0, D(0)); }
    VX_STEP(0x8D67D) { moveBEa(eaDisp16(A(6), kEntityWeaponKind), D(0)); }
    // Bit 7 of the weapon kind is not part of the number: 1 and 0x81 both select the first weapon
    // record. The low seven bits must not be zero, because numbers count from 1 and the
    // multiplication is unsigned.
    VX_STEP(0x8D67F) { andBImm(0x7F, D(0)); }
    VX_STEP(0x8D681) { subqW(1, D(0)); }
    VX_STEP(0x8D683) { moveaL(var(kWeaponDefsPtr), A(1)); }
    VX_STEP(0x8D685) { muluW(kWeaponRecordSize, D(0)); }
    VX_STEP(0x8D687) { addaLImm(D(0).getLong(), A(1)); }
    // Five words go into D0 to D4, of which only the first and third are used. This destroys the
    // slot offset in D4, so it has to come after the slot is filled.
    VX_STEP(0x8D689) { movemWFromEa(eaIndirect(A(1)), range(D(0), D(4))); }
    VX_STEP(0x8D68B) { moveB(D(0).getLong(), eaDisp16(A(6), kEntityShotSpeed)); }
    VX_STEP(0x8D68D) { moveB(D(2).getLong(), eaDisp16(A(6), kEntityShotRange)); }
    VX_STEP(0x8D68F) { moveWImm(0xFFFF, eaDisp16(A(6), kEntitySpeed)); }
    VX_STEP(0x8D691) { moveWImm(0xFFFF, eaDisp16(A(6), kEntityAiLevel)); }
    VX_STEP(0x8D693) { sccWrite(eaDisp16(A(6), kEntityEnergy), 0xFF); }
    VX_STEP(0x8D695) { moveBImm(0xB0, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8D697) { moveBImm(0x02, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x8D699) { moveq(0, D(0)); }
    VX_STEP(0x8D69B) { moveBEa(eaDisp16(A(6), kEntitySide), D(0)); }
    VX_STEP(0x8D69D) { andWImm(3, D(0)); }
    VX_STEP(0x8D69F) { addW(D(0).getWord(), D(0)); }
    // Lives are words indexed by the low two bits of the side, and the test looks at the low byte
    // only. Side 1 reads the byte at offset 3 from the start of the counters.
    VX_STEP(0x8D6A1) { tstB(eaIndexWord(A(5), kPlayerLives + 1, D(0).getLong())); }
    VX_STEP(0x8D6A3) { if (branchTaken(kNE)) VX_JUMP(0x8D6AB); }
    // A player without lives loses the state just set, including the active and waiting bits, but
    // the rest of the record stays filled in.
    VX_STEP(0x8D6A5) { bsetB(5, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x8D6A7) { clrB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8D6A9) { clrB(eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x8D6AB) { VX_RETURN; }
    VX_END;
}


}  // namespace game::entities
