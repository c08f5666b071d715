// Tile reactions: the answer of a map cell to a player or another entity moving into it (0 pass,
// -1 block, in D0 and the N and Z flags). The player's reaction also moves it between layers,
// takes it out through an opened exit, collects items into their handlers and meets hidden
// trigger cells.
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

// The labels below are branch targets inside playerTileCallback, written as step addresses
// relative to its entry. VX_JUMP finds its destination by this number, so a label has to equal the
// address of an existing step; moving a step means moving its label with it.
constexpr uint32_t kPlayer = entry::kPlayerTileCallback;
constexpr uint32_t kFloor = kPlayer + 41;
constexpr uint32_t kRamp = kPlayer + 61;
constexpr uint32_t kPass = kPlayer + 73;
constexpr uint32_t kBlock = kPlayer + 77;
constexpr uint32_t kGate = kPlayer + 81;
constexpr uint32_t kGateLeft = kPlayer + 97;
constexpr uint32_t kGateUp = kPlayer + 115;
constexpr uint32_t kGateFound = kPlayer + 135;
constexpr uint32_t kLeaveLevel = kPlayer + 191;
constexpr uint32_t kVanish = kPlayer + 231;
constexpr uint32_t kGateEnd = kPlayer + 251;
constexpr uint32_t kSpecial = kPlayer + 301;
constexpr uint32_t kLookUpItem = kPlayer + 325;
constexpr uint32_t kHiddenCheck = 0x9A9C7;
constexpr uint32_t kDone = kHiddenCheck + 12;
constexpr uint32_t kCollect = 0x9AA3F;
constexpr uint32_t kScore = kCollect + 40;
// An entry address in its own right: collecting pushes it as the return address of an item
// handler, so control arrives here from the stack and not by a jump.
constexpr uint32_t kFinish = entry::kFinishTilePickup;

constexpr uint32_t kEntity = entry::kEntityTileCallback;
constexpr uint32_t kEntityFloor = kEntity + 31;
constexpr uint32_t kEntityBlock = kEntity + 51;
constexpr uint32_t kEntityRamp = kEntity + 55;
constexpr uint32_t kEntityPass = kEntity + 69;

// The push at the player's entry and the pop at kDone must name the same set, or the return
// address is misread. D0 is left out because it carries the answer.
RegisterList d1d7a4() { return ranges(D(1), D(7), A(4), A(4)); }

// The cell at A0 + D4.w.
MemoryLocation& probedCell() { return eaIndexWord(A(0), 0, D(4).getWord()); }
// The index word is sign-extended, as in the indexed addressing of probedCell: D4.w = 0xFFFE means
// two bytes before A0, not 65534 after it. The two writes to the map ask this first.
bool probedCellInMap() { return cellInMap(A(0).getLong() + static_cast<uint32_t>(static_cast<int16_t>(D(4).getWord()))); }

}  // namespace

// D2.w := the layer of the cell whose high byte is in D1. Four steps.
#define TILES_CELL_LAYER(pc)                                                                \
    VX_STEP(pc) { moveq(0, D(2)); }                                                         \
    VX_STEP((pc) + 2) { moveB(D(1).getByte(), D(2)); }                                      \
    VX_STEP((pc) + 4) { lsrW(1, D(2)); }                                                    \
    VX_STEP((pc) + 6) { andWImm(3, D(2)); }

// The class of the cell at A0 + D4.w against 0x28, for the walk to a gate's top-left cell: A1 is
// the next cell; one before the map's first cell ends the walk. Six steps from `pc`.
#define TILES_GATE_STEP(pc, done)                                                           \
    VX_STEP(pc) { cmpaLEa(var(kTileMapPtr), A(1)); }                                        \
    VX_STEP((pc) + 2) { if (branchTaken(kCS)) VX_JUMP(done); }                              \
    VX_STEP((pc) + 4) { moveBEa(eaIndirect(A(1)), D(2)); }                                  \
    VX_STEP((pc) + 6) { andBImm(kTileClassMask, D(2)); }                                    \
    VX_STEP((pc) + 8) { cmpBImm(kGateClass, D(2)); }                                        \
    VX_STEP((pc) + 10) { if (branchTaken(kNE)) VX_JUMP(done); }

// The reaction of a player (A6) to the cell at A0 + D4.w. Keeps D1-D7 and A4; A1 and A2 change.
void playerTileCallback(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // This frame stays on the stack through all branches, even across an item handler, so each way
    // out of the reaction has to pass kDone.
    VX_STEP(kPlayer) { movemLPredec(d1d7a4(), sp()); }
    // A cell is a big-endian word, so the byte read here is its high one, with class, layer and
    // trigger bit. D1 keeps it whole while D2 is cut down to the class, because later branches
    // take the layer and the trigger bit from D1.
    VX_STEP(kPlayer + 3) { moveBEa(probedCell(), D(1)); }
    VX_STEP(kPlayer + 5) { moveB(D(1).getByte(), D(2)); }
    VX_STEP(kPlayer + 7) { andBImm(kTileClassMask, D(2)); }
    // The mask itself sets Z, so class 0 is floor without a compare.
    VX_STEP(kPlayer + 9) { if (branchTaken(kEQ)) VX_JUMP(kFloor); }
    VX_STEP(kPlayer + 11) { cmpBImm(kWallClass, D(2)); }
    VX_STEP(kPlayer + 13) { if (branchTaken(kEQ)) VX_JUMP(kBlock); }
    VX_STEP(kPlayer + 15) { cmpBImm(kRampClass, D(2)); }
    VX_STEP(kPlayer + 17) { if (branchTaken(kEQ)) VX_JUMP(kRamp); }
    VX_STEP(kPlayer + 19) { cmpBImm(kHazardClass, D(2)); }
    VX_STEP(kPlayer + 21) { if (branchTaken(kEQ)) VX_JUMP(kBlock); }
    VX_STEP(kPlayer + 23) { cmpBImm(kGateClass, D(2)); }
    VX_STEP(kPlayer + 25) { if (branchTaken(kEQ)) VX_JUMP(kGate); }
    VX_STEP(kPlayer + 27) { cmpBImm(kSpecialClass, D(2)); }
    VX_STEP(kPlayer + 29) { if (branchTaken(kEQ)) VX_JUMP(kSpecial); }
    // A class that matched none of the tests passes whatever its layer, but its hidden trigger is
    // still looked at.
    VX_STEP(kPlayer + 31) { moveq(0, D(0)); }
    VX_STEP(kPlayer + 33) { VX_JUMP(kHiddenCheck); }
    // Floor: the own layer passes; another layer passes only after a ramp in this pass.
    TILES_CELL_LAYER(kFloor)
    VX_STEP(kFloor + 8) { cmpWEa(eaDisp16(A(6), kEntityLayer), D(2)); }
    // The layer sits in bits 1 and 2 of the high byte: 0x06 shifts to 3 and gives layer 3, 0x05
    // shifts to 2 and gives layer 2.
    VX_STEP(kFloor + 10) { if (branchTaken(kEQ)) VX_JUMP(kPass); }
    VX_STEP(kFloor + 12) { btstB(game::entities::kRampBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(kFloor + 14) { if (branchTaken(kEQ)) VX_JUMP(kBlock); }
    // The player adopts the floor's layer, so the next floor cell of that layer passes on the
    // plain compare, without needing the ramp bit.
    VX_STEP(kFloor + 16) { moveW(D(2).getWord(), eaDisp16(A(6), kEntityLayer)); }
    VX_STEP(kFloor + 18) { VX_JUMP(kPass); }
    // Ramp: the player takes its layer.
    TILES_CELL_LAYER(kRamp)
    VX_STEP(kRamp + 8) { moveW(D(2).getWord(), eaDisp16(A(6), kEntityLayer)); }
    // This bit is what lets the floor branch accept a cell of a different layer. The code then
    // falls through into kPass.
    VX_STEP(kRamp + 10) { bsetB(game::entities::kRampBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(kPass) { moveq(0, D(0)); }
    VX_STEP(kPass + 2) { VX_JUMP(kHiddenCheck); }
    VX_STEP(kBlock) { moveq(0xFFFFFFFFu, D(0)); }
    // Going to kDone skips kHiddenCheck, so a cell that blocks does not fire its hidden trigger.
    VX_STEP(kBlock + 2) { VX_JUMP(kDone); }
    // Gate or exit: always a block; an opened exit (or any gate once an exit is taken) takes the
    // player out of the level.
    VX_STEP(kGate) { moveL(A(0).getLong(), pushL()); }
    // A0 and D4 are saved because the walk and the lookup overwrite both. kGateEnd pops them in
    // reverse order, so all gate paths must finish there.
    VX_STEP(kGate + 2) { moveW(D(4).getWord(), pushW()); }
    // A0 becomes the address of the touched cell itself, which the walk then moves from cell to
    // cell.
    VX_STEP(kGate + 4) { addaWEa(D(4), A(0)); }
    VX_STEP(kGate + 6) { tstW(var(kPendingExit)); }
    // A negative kPendingExit means no exit is taken yet. Once one is, any gate cell lets the
    // player out. This test comes before the one for computer control, so the partner can follow
    // through a gate it could not open itself.
    VX_STEP(kGate + 8) { if (branchTaken(kPL)) VX_JUMP(kLeaveLevel); }
    VX_STEP(kGate + 10) { btstB(kComputerControlledBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    // With no exit pending, a computer-controlled player is just blocked and cannot choose the
    // exit.
    VX_STEP(kGate + 12) { if (branchTaken(kNE)) VX_JUMP(kGateEnd); }
    VX_STEP(kGate + 14) { moveWEa(var(kMapRowBytes), D(3)); }
    // Cells are two bytes wide, so this is the left neighbour. The walk goes left as far as the
    // gate class lasts, then up: touching the lower right cell of a 2 x 2 gate takes one step left
    // and one step up to its top-left cell, the one used for the lookup.
    VX_STEP(kGateLeft) { lea(eaDisp16(A(0), -2), A(1)); }
    TILES_GATE_STEP(kGateLeft + 2, kGateUp)
    VX_STEP(kGateLeft + 14) { moveaL(A(1), A(0)); }
    VX_STEP(kGateLeft + 16) { VX_JUMP(kGateLeft); }
    VX_STEP(kGateUp) { moveaL(A(0), A(1)); }
    // One row up is kMapRowBytes back, held in D3 since before the walk.
    VX_STEP(kGateUp + 2) { subaWEa(D(3), A(1)); }
    TILES_GATE_STEP(kGateUp + 4, kGateFound)
    VX_STEP(kGateUp + 16) { moveaL(A(1), A(0)); }
    VX_STEP(kGateUp + 18) { VX_JUMP(kGateUp); }
    VX_STEP(kGateFound) { moveq(kGateClass, D(0)); }
    // A0 now points at the top-left cell itself, so the offset that goes with it has to be 0.
    VX_STEP(kGateFound + 2) { moveq(0, D(4)); }
    VX_STEP(kGateFound + 4) { VX_CALL(entry::kFindMapObjectAt); }
    VX_STEP(kGateFound + 6) { tstL(eaIndirect(A(1))); }
    // A record whose first long is 0 counts as no object, the same mark that collecting an item
    // leaves behind. The gate then only blocks.
    VX_STEP(kGateFound + 8) { if (branchTaken(kEQ)) VX_JUMP(kGateEnd); }
    VX_STEP(kGateFound + 10) { moveWEa(eaDisp16(A(1), kGateFlags), D(2)); }
    VX_STEP(kGateFound + 12) { andWImm(kOpenExitFlags, D(2)); }
    // All bits of kOpenExitFlags must be set; comparing with the full mask rejects a gate that has
    // only some of them.
    VX_STEP(kGateFound + 14) { cmpWImm(kOpenExitFlags, D(2)); }
    VX_STEP(kGateFound + 16) { if (branchTaken(kNE)) VX_JUMP(kGateEnd); }
    // The flags are read again because the mask destroyed them in D2. The exit index is in the
    // high byte: 0x0312 shifts to 3 before kExitIndexMask is applied.
    VX_STEP(kGateFound + 18) { moveWEa(eaDisp16(A(1), kGateFlags), D(2)); }
    VX_STEP(kGateFound + 20) { lsrW(8, D(2)); }
    VX_STEP(kGateFound + 22) { andWImm(kExitIndexMask, D(2)); }
    // After the shift by 8 the value is at most 255, so it is not negative and later gate contacts
    // see an exit as taken.
    VX_STEP(kGateFound + 24) { moveW(D(2).getWord(), var(kPendingExit)); }
    VX_STEP(kGateFound + 26) { muluW(kExitEntrySize, D(2)); }
    VX_STEP(kGateFound + 28) { moveaL(var(kExitTablePtr), A(1)); }
    VX_STEP(kGateFound + 30) { moveWEa(eaIndexWord(A(1), 0, D(2).getWord()), D(2)); }
    // The entry's first word is masked and counted from kLetterA to give a level number. If that
    // is the level already loaded, the bonus is skipped.
    VX_STEP(kGateFound + 32) { andWImm(kLetterCaseBit, D(2)); }
    VX_STEP(kGateFound + 34) { subWImm(kLetterA, D(2)); }
    VX_STEP(kGateFound + 36) { cmpWEa(var(kLoadedLevel), D(2)); }
    VX_STEP(kGateFound + 38) { if (branchTaken(kEQ)) VX_JUMP(kLeaveLevel); }
    // Clearing the whole register first makes the word bonus a valid unsigned long for the
    // addition.
    VX_STEP(kGateFound + 40) { moveq(0, D(2)); }
    VX_STEP(kGateFound + 42) { moveWEa(var(kExitBonusScore), D(2)); }
    VX_STEP(kGateFound + 44) { moveq(0, D(3)); }
    VX_STEP(kGateFound + 46) { moveBEa(eaDisp16(A(6), kEntitySide), D(3)); }
    VX_STEP(kGateFound + 48) { andWImm(1, D(3)); }
    // Scores are longs side by side, so side 0 uses offset 0 and side 1 offset 4. The bonus is
    // paid once: a player who arrives with the exit already pending jumps past this part.
    VX_STEP(kGateFound + 50) { lslW(2, D(3)); }
    VX_STEP(kGateFound + 52) { addL(D(2).getLong(), eaIndexWord(A(5), kPlayerScore, D(3).getWord())); }
    // The byte at the score's address is its top byte, so this sets bit 31 of the long. Code that
    // reads the score has to allow for that bit; further additions keep it as long as the lower 31
    // bits do not carry into it.
    VX_STEP(kGateFound + 54) { bsetB(7, eaIndexWord(A(5), kPlayerScore, D(3).getWord())); }
    VX_STEP(kLeaveLevel) { bclrB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }
    // bclr reports the bit's old state. A player who was already inactive goes straight to the
    // end, so kLevelState is not raised twice for the same player.
    VX_STEP(kLeaveLevel + 2) { if (branchTaken(kEQ)) VX_JUMP(kGateEnd); }
    // Bit 4 of a player's stateFlags: it has left the level.
    VX_STEP(kLeaveLevel + 4) { bsetB(game::entities::kWaitingToEnterBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(kLeaveLevel + 6) { addqB(1, var(kLevelState)); }
    VX_STEP(kLeaveLevel + 8) { clrW(var(kExitCountdown)); }
    // The index is loaded again because a player coming straight from the pending-exit test has no
    // exit index in D2.
    VX_STEP(kLeaveLevel + 10) { moveWEa(var(kPendingExit), D(2)); }
    VX_STEP(kLeaveLevel + 12) { muluW(kExitEntrySize, D(2)); }
    VX_STEP(kLeaveLevel + 14) { moveaL(var(kExitTablePtr), A(1)); }
    VX_STEP(kLeaveLevel + 16) { tstW(eaIndexWord(A(1), kExitStyle, D(2).getWord())); }
    // Exit style 0 removes the player with an effect; any other value leaves a dithered copy in
    // its place.
    VX_STEP(kLeaveLevel + 18) { if (branchTaken(kEQ)) VX_JUMP(kVanish); }
    // D1 carries the sound number into the call, so its word is kept on the stack meanwhile.
    VX_STEP(kLeaveLevel + 20) { moveW(D(1).getWord(), pushW()); }
    VX_STEP(kLeaveLevel + 22) { moveWImm(kSoundExitFade, D(1)); }
    VX_STEP(kLeaveLevel + 24) { VX_CALL(entry::kPlaySound); }
    VX_STEP(kLeaveLevel + 26) { moveWEa(popW(), D(1)); }
    VX_STEP(kLeaveLevel + 28) { VX_CALL(entry::kReplaceWithDitheredCopy); }
    VX_STEP(kLeaveLevel + 30) { subWImm(16, eaDisp16(A(4), kEntityY)); }
    // Y and previous Y move by the same 16, so the lift does not look like movement between two
    // frames. A4 is used as the entity here; the caller's A4 comes back at kDone.
    VX_STEP(kLeaveLevel + 32) { subWImm(16, eaDisp16(A(4), kEntityPrevY)); }
    VX_STEP(kLeaveLevel + 34) { VX_JUMP(kGateEnd); }
    VX_STEP(kVanish) { VX_CALL(entry::kSpawnEffectD); }
    // A4 is used as the effect's entity only after the sound call, so that call has to leave A4
    // unchanged.
    VX_STEP(kVanish + 2) { moveW(D(1).getWord(), pushW()); }
    VX_STEP(kVanish + 4) { moveWImm(kSoundExitVanish, D(1)); }
    VX_STEP(kVanish + 6) { VX_CALL(entry::kPlaySound); }
    VX_STEP(kVanish + 8) { moveWEa(popW(), D(1)); }
    VX_STEP(kVanish + 10) { subWImm(16, eaDisp16(A(4), kEntityY)); }
    VX_STEP(kVanish + 12) { subWImm(16, eaDisp16(A(4), kEntityPrevY)); }
    VX_STEP(kGateEnd) { moveWEa(popW(), D(4)); }
    VX_STEP(kGateEnd + 2) { moveaL(popL(), A(0)); }
    // Set after the pops, because the lookup and the calls above may have used D0. Leaving through
    // a gate still answers block.
    VX_STEP(kGateEnd + 4) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(kGateEnd + 6) { VX_JUMP(kDone); }
    // Special tile: on the own layer it is collected, or left lying for the partner.
    TILES_CELL_LAYER(kSpecial)
    VX_STEP(kSpecial + 8) { cmpWEa(eaDisp16(A(6), kEntityLayer), D(2)); }
    VX_STEP(kSpecial + 10) { if (branchTaken(kNE)) VX_JUMP(kBlock); }
    VX_STEP(kSpecial + 12) { btstL(kHiddenTriggerBit, D(1)); }
    VX_STEP(kSpecial + 14) { if (branchTaken(kEQ)) VX_JUMP(kLookUpItem); }
    VX_STEP(kSpecial + 16) { btstB(kComputerControlledBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    // Only a computer-controlled player on a special cell with the hidden trigger bit gets past
    // here. It walks over the cell with nothing looked up, collected or triggered.
    VX_STEP(kSpecial + 18) { if (branchTaken(kEQ)) VX_JUMP(kLookUpItem); }
    VX_STEP(kSpecial + 20) { moveq(0, D(0)); }
    VX_STEP(kSpecial + 22) { VX_JUMP(kDone); }
    // The lookup gets the cell's full high byte, not just its class, with A0 and D4 still naming
    // the touched cell.
    VX_STEP(kLookUpItem) { moveB(D(1).getByte(), D(0)); }
    VX_STEP(kLookUpItem + 2) { VX_CALL(entry::kFindMapObjectAt); }
    VX_STEP(kLookUpItem + 4) { tstL(eaIndirect(A(1))); }
    // A special cell without a record blocks, like a wall.
    VX_STEP(kLookUpItem + 6) { if (branchTaken(kEQ)) VX_JUMP(kBlock); }
    VX_STEP(kLookUpItem + 8) {
        // The cell under the item goes back into the map before scoring and the handler. The
        // hidden check after collecting reads the map again, so it sees this restored cell.
        if (probedCellInMap()) moveWEa(eaDisp16(A(1), kSpecialOriginalCell), probedCell());
    }
    // The record's first long is cleared during collecting, so its two position words have to be
    // copied out before that.
    VX_STEP(kLookUpItem + 10) { moveWEa(eaIndirect(A(1)), var(kPickupCellX)); }
    VX_STEP(kLookUpItem + 12) { moveWEa(eaDisp16(A(1), 2), var(kPickupCellY)); }
    VX_STEP(kLookUpItem + 14) { moveWEa(eaDisp16(A(1), kSpecialCell), D(2)); }
    VX_STEP(kLookUpItem + 16) { andWImm(kTileNumberMask, D(2)); }
    // D2 becomes the index for all the item tables. For kFirstSpecialTile + 2 it is 2: byte 2 of
    // the kinds and scores, offset 4 in the sounds, offset 8 in the handlers.
    VX_STEP(kLookUpItem + 18) { subWImm(kFirstSpecialTile, D(2)); }
    VX_STEP(kLookUpItem + 20) { btstB(kComputerControlledBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    // A human player collects any item; the partner only those with a nonzero byte in
    // kSpecialTilePartnerFlags.
    VX_STEP(kLookUpItem + 22) { if (branchTaken(kEQ)) VX_JUMP(kCollect); }
    VX_STEP(kLookUpItem + 24) { moveaL(var(kSpecialTilePartnerFlags), A(2)); }
    VX_STEP(kLookUpItem + 26) { tstB(eaIndexWord(A(2), 0, D(2).getWord())); }
    VX_STEP(kLookUpItem + 28) { if (branchTaken(kNE)) VX_JUMP(kCollect); }
    VX_STEP(kLookUpItem + 30) {
        // Undoes the restore above: the item stays visible, its record stays intact, and the
        // partner passes over it.
        if (probedCellInMap()) moveWEa(eaDisp16(A(1), kSpecialCell), probedCell());
    }
    VX_STEP(kLookUpItem + 32) { moveq(0, D(0)); }
    VX_STEP(kLookUpItem + 34) { VX_JUMP(kDone); }
    // Hidden trigger of a cell the player may enter (not for the partner), then the answer.
    VX_STEP(0x9A9C4) { VX_RETURN; }
    // Tests the cell in the map, not the copy in D1, which collecting has overwritten by the time
    // it comes here.
    VX_STEP(kHiddenCheck) { btstB(kHiddenTriggerBit, probedCell()); }
    VX_STEP(kHiddenCheck + 2) { if (branchTaken(kEQ)) VX_JUMP(kDone); }
    VX_STEP(kHiddenCheck + 4) { btstB(kComputerControlledBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(kHiddenCheck + 6) { if (branchTaken(kNE)) VX_JUMP(kDone); }
    // D0 is tested right after this, so whatever it holds on return from the trigger becomes the
    // reaction's answer.
    VX_STEP(kHiddenCheck + 8) { VX_CALL(entry::kTriggerHiddenCell); }
    VX_STEP(kDone) { movemLPostinc(sp(), d1d7a4()); }
    // The calls and pops leave no dependable flags, so they are set from D0 last: Z for pass, N
    // for block. Callers can branch on them at once.
    VX_STEP(kDone + 2) { tstW(D(0)); }
    VX_STEP(kDone + 4) { VX_RETURN; }
    VX_STEP(0x9A9EE) { VX_RETURN; }
    VX_STEP(0x9AA3C) { VX_RETURN; }
    // Collecting: tally and host notice (kind not 0), score, the record gone, the sound, then the
    // handler entered by a return with finishTilePickup as its own return address.
    VX_STEP(kCollect) { moveq(0, D(7)); }
    VX_STEP(kCollect + 2) { moveBEa(eaDisp16(A(6), kEntitySide), D(7)); }
    VX_STEP(kCollect + 4) { andWImm(1, D(7)); }
    VX_STEP(kCollect + 6) { moveaL(var(kSpecialTileKinds), A(2)); }
    VX_STEP(kCollect + 8) { moveq(0, D(3)); }
    VX_STEP(kCollect + 10) { moveBEa(eaIndexWord(A(2), 0, D(2).getWord()), D(3)); }
    // Kind 0 items skip both the tally and the host notice but still score, sound and run their
    // handler.
    VX_STEP(kCollect + 12) { if (branchTaken(kEQ)) VX_JUMP(kScore); }
    VX_STEP(kCollect + 14) { moveaL(var(kSpecialTileCounts), A(2)); }
    VX_STEP(kCollect + 16) { moveq(0, D(5)); }
    VX_STEP(kCollect + 18) { moveBEa(eaIndexWord(A(2), 0, D(2).getWord()), D(5)); }
    VX_STEP(kCollect + 20) { moveW(D(7).getWord(), D(6)); }
    VX_STEP(kCollect + 22) { addW(D(6).getWord(), D(6)); }
    VX_STEP(kCollect + 24) { addW(D(3).getWord(), D(6)); }
    // The kind is itself a byte offset from A5, with one word per side: kind 40 gives offset 40
    // for side 0 and 42 for side 1. The amount added comes from the counts table.
    VX_STEP(kCollect + 26) { addW(D(5).getWord(), eaIndexWord(A(5), 0, D(6).getWord())); }
    VX_STEP(kCollect + 28) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(kCollect + 30) { moveW(D(2).getWord(), D(0)); }
    VX_STEP(kCollect + 32) { moveaL(eaAbsLong(kServiceBase3), A(4)); }
    // D2, D7 and A1 are needed again below, so the service has to return them unchanged. A4 is
    // only borrowed for its base and is put back from the stack.
    VX_STEP(kCollect + 34) { jsrEa(eaDisp16(A(4), kSvcTilePickupCollected)); }
    VX_STEP(kCollect + 36) { moveaL(popL(), A(4)); }
    VX_STEP(kScore) { lslW(2, D(7)); }
    VX_STEP(kScore + 2) { moveaL(var(kSpecialTileScores), A(2)); }
    VX_STEP(kScore + 4) { moveq(0, D(1)); }
    // A score entry is one unsigned byte, so an item adds 0 to 255 to the stored long.
    VX_STEP(kScore + 6) { moveBEa(eaIndexWord(A(2), 0, D(2).getWord()), D(1)); }
    VX_STEP(kScore + 8) { addL(D(1).getLong(), eaIndexWord(A(5), kPlayerScore, D(7).getWord())); }
    VX_STEP(kScore + 10) { bsetB(7, eaIndexWord(A(5), kPlayerScore, D(7).getWord())); }
    // Marks the record as gone: later lookups that meet a zero first long treat it as no object.
    // The index in D2 and the pickup position were taken out earlier.
    VX_STEP(kScore + 12) { clrL(eaIndirect(A(1))); }
    VX_STEP(kScore + 14) { moveaL(var(kSpecialTileSounds), A(2)); }
    VX_STEP(kScore + 16) { moveW(D(2).getWord(), D(3)); }
    VX_STEP(kScore + 18) { addW(D(3).getWord(), D(3)); }
    VX_STEP(kScore + 20) { moveW(D(1).getWord(), pushW()); }
    // Sound numbers are words, hence the doubled index.
    VX_STEP(kScore + 22) { moveWEa(eaIndexWord(A(2), 0, D(3).getWord()), D(1)); }
    VX_STEP(kScore + 24) { VX_CALL(entry::kPlaySound); }
    VX_STEP(kScore + 26) { moveWEa(popW(), D(1)); }
    VX_STEP(kScore + 28) { moveaL(var(kSpecialTileHandlers), A(2)); }
    VX_STEP(kScore + 30) { moveW(D(2).getWord(), D(3)); }
    VX_STEP(kScore + 32) { lslW(2, D(3)); }
    VX_STEP(kScore + 34) { moveLEa(eaIndexWord(A(2), 0, D(3).getWord()), D(3)); }
    // Pushed from the bottom up: D4, A0, kFinish, handler. The return below pops the handler's
    // address, the handler's own return pops kFinish, and the step there finds A0 and D4. A
    // handler must therefore leave the stack balanced, but may change both registers.
    VX_STEP(kScore + 36) { moveW(D(4).getWord(), pushW()); }
    VX_STEP(kScore + 38) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(kScore + 40) { peaValue(kFinish); }
    VX_STEP(kScore + 42) { moveL(D(3).getLong(), pushL()); }
    VX_STEP(kScore + 44) { VX_RETURN; }
    // finishTilePickup: effect F at the centre of the collected cell, then its hidden trigger.
    VX_STEP(kFinish) { moveaL(popL(), A(0)); }
    VX_STEP(kFinish + 3) { moveWEa(popW(), D(4)); }
    // The pair is saved again, now with D5, because the position is worked out in D0 and D1 and
    // the effect call may use the rest.
    VX_STEP(kFinish + 5) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(kFinish + 7) { moveW(D(4).getWord(), pushW()); }
    VX_STEP(kFinish + 9) { moveW(D(5).getWord(), pushW()); }
    VX_STEP(kFinish + 11) { moveL(A(0).getLong(), D(0)); }
    VX_STEP(kFinish + 13) { moveW(D(4).getWord(), D(1)); }
    VX_STEP(kFinish + 15) { extL(D(1)); }
    VX_STEP(kFinish + 17) { addL(D(1).getLong(), D(0)); }
    VX_STEP(kFinish + 19) { subLEa(var(kTileMapPtr), D(0)); }
    // The byte offset in the map divided by the row size leaves the row in the low word and the
    // byte column in the high word. With 128-byte rows, offset 646 gives row 5 and remainder 6.
    VX_STEP(kFinish + 21) { divuWEa(var(kMapRowBytes), D(0)); }
    VX_STEP(kFinish + 23) { moveL(D(0).getLong(), D(1)); }
    VX_STEP(kFinish + 25) { swap(D(1)); }
    // Two bytes per cell: remainder 6 is column 3. Times 16 plus 8 makes x = 56, the middle of a
    // 16-pixel cell, and row 5 makes y = 88.
    VX_STEP(kFinish + 27) { lsrW(1, D(1)); }
    VX_STEP(kFinish + 29) { lslW(4, D(1)); }
    VX_STEP(kFinish + 31) { addqW(8, D(1)); }
    VX_STEP(kFinish + 33) { lslW(4, D(0)); }
    VX_STEP(kFinish + 35) { addqW(8, D(0)); }
    // Up to here y is in D0 and x in D1; the effect is called with x in D0 and y in D1.
    VX_STEP(kFinish + 37) { exg(D(0), D(1)); }
    VX_STEP(kFinish + 39) { VX_CALL(entry::kSpawnEffectF); }
    VX_STEP(kFinish + 41) { moveWEa(popW(), D(5)); }
    VX_STEP(kFinish + 43) { moveWEa(popW(), D(4)); }
    VX_STEP(kFinish + 45) { moveaL(popL(), A(0)); }
    // D0 held a coordinate, so the pass answer is set afresh before the hidden check of the
    // restored cell.
    VX_STEP(kFinish + 47) { moveq(0, D(0)); }
    VX_STEP(kFinish + 49) { VX_JUMP(kHiddenCheck); }
    VX_STEP(0x9AB04) { VX_RETURN; }
    VX_END;
}

// The reaction of any other entity (A6): floor and items pass on the own layer, walls, hazard
// objects and gates block, ramps pass and change the layer. Only D0 changes.
void entityTileCallback(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(kEntity) { moveq(0, D(0)); }
    VX_STEP(kEntity + 3) { moveBEa(probedCell(), D(0)); }
    VX_STEP(kEntity + 5) { andBImm(kTileClassMask, D(0)); }
    VX_STEP(kEntity + 7) { if (branchTaken(kEQ)) VX_JUMP(kEntityFloor); }
    VX_STEP(kEntity + 9) { cmpBImm(kSpecialClass, D(0)); }
    // Items count as floor for these entities: the layer decides, and nothing is collected.
    VX_STEP(kEntity + 11) { if (branchTaken(kEQ)) VX_JUMP(kEntityFloor); }
    VX_STEP(kEntity + 13) { cmpBImm(kWallClass, D(0)); }
    VX_STEP(kEntity + 15) { if (branchTaken(kEQ)) VX_JUMP(kEntityBlock); }
    VX_STEP(kEntity + 17) { cmpBImm(kHazardClass, D(0)); }
    VX_STEP(kEntity + 19) { if (branchTaken(kEQ)) VX_JUMP(kEntityBlock); }
    VX_STEP(kEntity + 21) { cmpBImm(kGateClass, D(0)); }
    VX_STEP(kEntity + 23) { if (branchTaken(kEQ)) VX_JUMP(kEntityBlock); }
    VX_STEP(kEntity + 25) { cmpBImm(kRampClass, D(0)); }
    VX_STEP(kEntity + 27) { if (branchTaken(kEQ)) VX_JUMP(kEntityRamp); }
    // A class not listed above passes without a layer test.
    VX_STEP(kEntity + 29) { VX_JUMP(kEntityPass); }
    // The class mask removed the layer bits from D0, so the byte is read from the map again.
    VX_STEP(kEntityFloor) { moveBEa(probedCell(), D(0)); }
    VX_STEP(kEntityFloor + 2) { lsrB(1, D(0)); }
    VX_STEP(kEntityFloor + 4) { andWImm(3, D(0)); }
    VX_STEP(kEntityFloor + 6) { movemLPredec(only(D(1)), sp()); }
    VX_STEP(kEntityFloor + 8) { moveWEa(eaDisp16(A(6), kEntityLayer), D(1)); }
    VX_STEP(kEntityFloor + 10) { cmpW(D(0).getWord(), D(1)); }
    // movem leaves the flags alone, so D1 can be restored between the compare and the branch that
    // uses its result.
    VX_STEP(kEntityFloor + 12) { movemLPostinc(sp(), only(D(1))); }
    VX_STEP(kEntityFloor + 14) { if (branchTaken(kEQ)) VX_JUMP(kEntityPass); }
    VX_STEP(kEntityFloor + 16) { VX_JUMP(kEntityBlock); }
    // moveq sets N here, and Z in the pass case, so this routine returns the flags without a
    // separate test.
    VX_STEP(kEntityBlock) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(kEntityBlock + 2) { VX_RETURN; }
    VX_STEP(kEntityRamp) { moveBEa(probedCell(), D(0)); }
    VX_STEP(kEntityRamp + 2) { lsrB(1, D(0)); }
    VX_STEP(kEntityRamp + 4) { andWImm(3, D(0)); }
    VX_STEP(kEntityRamp + 6) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityLayer)); }
    // The floor branch above does not look at this bit: unlike a player, such an entity needs an
    // equal layer even after a ramp.
    VX_STEP(kEntityRamp + 8) { bsetB(game::entities::kRampBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(kEntityPass) { moveq(0, D(0)); }
    VX_STEP(kEntityPass + 2) { VX_RETURN; }
    VX_END;
}

// Nothing refers to it: a reaction that lets everything pass.
void alwaysPassTile(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // Sets Z along with D0, so a caller that branches on the flags sees a pass as well.
    VX_STEP(entry::kAlwaysPassTile) { moveq(0, D(0)); }
    VX_STEP(entry::kAlwaysPassTile + 2) { VX_RETURN; }
    VX_END;
}

}  // namespace game::map
