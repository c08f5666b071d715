// The computer partner's steering: the way to a pickup on the floor or a special tile its goal
// mask wants, by a route to its current goal cell when that still holds something wanted, else by
// tile rays from its hotspot. Pickups are marked in the tile map (class 0x38) for the time of one
// call, and the map is put back before the return.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/navigation/navigation.h"
#include "game/navigation/navigation_ops.h"
#include "game/navigation/navigation_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::navigation {

using namespace Sim68k;

namespace {
// The class is bits 3-5 of the high byte, tile bits 11-13. Bits 1-2 of the same byte are the
// layer, so changing a cell's class must leave its other bits alone.
constexpr uint8_t kClassMask = 0x38;  // tileClass in a tile word's high byte
constexpr uint8_t kPickupClass = 0x38;
constexpr uint8_t kSpecialClass = 0x30;
constexpr int kHiddenTriggerBit = 6;  // of the high byte (tile bit 14)
// Special tiles are numbered from here in the low nine bits of the tile word, so the goal mask
// table is indexed by tile number less 380: tile 383 reads byte 3, and the highest possible
// number, 511, reads byte 131.
constexpr int32_t kFirstSpecialTile = 380;
}  // namespace

// A6 = the entity, D3.w = goal mask (1-31). D0.w = direction code to walk, -1 when nothing wanted
// was found (D0.l = -1 for a refused mask); D1.w = distance in cells. The hotspot's tile cell is
// kept on the stack from step 4 on and comes back in A0.
void chooseSteeringDirection(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9415A) { tstW(D(3)); }
    VX_STEP(0x9415D) { if (branchTaken(kEQ)) VX_JUMP(0x94347); }
    VX_STEP(0x9415F) { cmpWImm(32, D(3)); }
    // The compare is unsigned, so a negative mask word is refused along with 32 and above. This
    // test comes before any pickup mark or stack push, which is why the refusal can return
    // directly.
    VX_STEP(0x94161) { if (branchTaken(kCC)) VX_JUMP(0x94347); }
    VX_STEP(0x94163) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x94165) { VX_CALL(entry::kDirectionToOctant); }
    VX_STEP(0x94167) { moveW(D(0).getWord(), var(kSteerFacingOctant)); }
    // The list table holds one long per octant, hence the shift by two: octant 3 reads the pointer
    // at offset 12.
    VX_STEP(0x94169) { lslW(2, D(0)); }
    VX_STEP(0x9416B) { lea(eaAbsLong(kRayOffsetLists), A(0)); }
    VX_STEP(0x9416D) { moveLEa(eaIndexWord(A(0), 0, D(0).getLong()), var(kRayDirectionList)); }
    // Pickup marks: every active pickup among records 0-19 turns its cell into class 0x38.
    VX_STEP(0x9416F) { lea(var(kPickupMarkList), A(2)); }
    // Bit 0 of the goal mask asks for pickups. Without it no cell is marked, but the list still
    // gets its end marker at 0x941B9, so the later walks over it stop at once.
    VX_STEP(0x94171) { btstB(0, D(3)); }
    VX_STEP(0x94173) { if (branchTaken(kEQ)) VX_JUMP(0x941B9); }
    VX_STEP(0x94175) { lea(var(kEntityTable), A(3)); }
    VX_STEP(0x94177) { moveq(19, D(7)); }
    // This 0x30 is the entity class of a pickup record and has nothing to do with tile class 0x30,
    // which stands for special tiles.
    VX_STEP(0x94179) { cmpBImm(0x30, eaDisp16(A(3), kEntityClass)); }
    VX_STEP(0x9417B) { if (branchTaken(kNE)) VX_JUMP(0x941B5); }
    VX_STEP(0x9417D) { btstB(7, eaDisp16(A(3), kEntityStateFlags)); }
    VX_STEP(0x9417F) { if (branchTaken(kEQ)) VX_JUMP(0x941B5); }
    VX_STEP(0x94181) { moveWEa(eaDisp16(A(3), kEntityX), D(0)); }
    // The cell is looked up at a point 4 px right of and below the record's position, and that
    // same point goes into the mark as the spot to aim at. The offset can change the cell: x = 108
    // lies in column 6, but 112 lies in column 7.
    VX_STEP(0x94183) { addqW(4, D(0)); }
    VX_STEP(0x94185) { moveWEa(eaDisp16(A(3), kEntityY), D(1)); }
    VX_STEP(0x94187) { addqW(4, D(1)); }
    VX_STEP(0x94189) { moveW(D(1).getWord(), D(3)); }
    VX_STEP(0x9418B) { moveW(D(1).getWord(), D(4)); }
    VX_STEP(0x9418D) { lsrW(4, D(4)); }
    VX_STEP(0x9418F) { muluWEa(var(kMapRowBytes), D(4)); }
    VX_STEP(0x94191) { moveW(D(0).getWord(), D(5)); }
    // A shift by three with bit 0 cleared is the column times two, the byte offset of its tile
    // word: x = 104 gives 13, then 12, which is column 6.
    VX_STEP(0x94193) { lsrW(3, D(5)); }
    VX_STEP(0x94195) { andWImm(0xFFFE, D(5)); }
    VX_STEP(0x94197) { addW(D(5).getWord(), D(4)); }
    VX_STEP(0x94199) { moveaL(var(kTileMapPtr), A(1)); }
    VX_STEP(0x9419B) { addaWImm(D(4).getWord(), A(1)); }
    VX_STEP(0x9419D) { moveBEa(eaIndirect(A(1)), D(5)); }
    VX_STEP(0x9419F) { andBImm(kClassMask, D(5)); }
    VX_STEP(0x941A1) { cmpBImm(kPickupClass, D(5)); }
    // A cell that already has the pickup class gets no record. With two pickups in one cell, a
    // second record would save the already marked word, and the restore, which runs front to back,
    // would leave the mark in the map.
    VX_STEP(0x941A3) { if (branchTaken(kEQ)) VX_JUMP(0x941B5); }
    // A record is the cell address, the untouched tile word and the point to aim at, 4 + 2 + 2 + 2
    // = 10 bytes. The word has to be saved before the class bits are changed below.
    VX_STEP(0x941A5) { moveL(A(1).getLong(), eaPostIncL(A(2))); }
    VX_STEP(0x941A7) { moveWEa(eaIndirect(A(1)), eaPostIncW(A(2))); }
    VX_STEP(0x941A9) { moveW(D(0).getWord(), eaPostIncW(A(2))); }
    VX_STEP(0x941AB) { moveW(D(1).getWord(), eaPostIncW(A(2))); }
    VX_STEP(0x941AD) { moveBEa(eaIndirect(A(1)), D(5)); }
    // 0xC7 clears only the three class bits. The layer bits survive, so the goal route and the
    // rays can still read the layer from a marked cell.
    VX_STEP(0x941AF) { andBImm(0xC7, D(5)); }
    VX_STEP(0x941B1) { orBImm(kPickupClass, D(5)); }
    VX_STEP(0x941B3) { moveB(D(5).getByte(), eaIndirect(A(1))); }
    VX_STEP(0x941B5) { lea(eaDisp16(A(3), kEntityRecordSize), A(3)); }
    VX_STEP(0x941B7) { if (dbcc(kF, D(7))) VX_JUMP(0x94179); }
    // The marker must be written even when nothing was marked, because both the search for a found
    // pickup and the final restore run until they meet it.
    VX_STEP(0x941B9) { moveLImm(0xFFFFFFFF, eaIndirect(A(2))); }
    // The hotspot, the view edges by octant, and the hotspot's tile cell (kept on the stack).
    VX_STEP(0x941BB) { moveWEa(eaDisp16(A(6), kEntitySizeClass), D(0)); }
    // Each size class has an x and a y word, four bytes in all, added to the entity's position to
    // give the hotspot.
    VX_STEP(0x941BD) { lslW(2, D(0)); }
    VX_STEP(0x941BF) { lea(eaAbsLong(kHotspotOffsets), A(0)); }
    VX_STEP(0x941C1) { moveWEa(eaDisp16(A(6), kEntityX), D(4)); }
    VX_STEP(0x941C3) { addWEa(eaIndexWord(A(0), 0, D(0).getLong()), D(4)); }
    VX_STEP(0x941C5) { moveWEa(eaDisp16(A(6), kEntityY), D(5)); }
    VX_STEP(0x941C7) { addWEa(eaIndexWord(A(0), 2, D(0).getLong()), D(5)); }
    VX_STEP(0x941C9) { moveW(D(4).getWord(), var(kSteerHotspotX)); }
    VX_STEP(0x941CB) { moveW(D(5).getWord(), var(kSteerHotspotY)); }
    VX_STEP(0x941CD) { moveW(D(4).getWord(), D(6)); }
    VX_STEP(0x941CF) { lsrW(4, D(6)); }
    VX_STEP(0x941D1) { moveW(D(5).getWord(), D(7)); }
    VX_STEP(0x941D3) { lsrW(4, D(7)); }
    VX_STEP(0x941D5) { moveWEa(var(kCameraX), D(0)); }
    VX_STEP(0x941D7) { lsrW(4, D(0)); }
    VX_STEP(0x941D9) { moveWEa(var(kCameraY), D(1)); }
    VX_STEP(0x941DB) { lsrW(4, D(1)); }
    VX_STEP(0x941DD) { moveW(D(7).getWord(), D(2)); }
    VX_STEP(0x941DF) { subW(D(1).getWord(), D(2)); }
    // The edge table has one word per octant, so up, right, down and left sit at offsets 0, 4, 8
    // and 12. With camera column 10 and hotspot column 12, right is 10 + 20 - 12 = 18 and left is
    // 12 - 10 = 2.
    VX_STEP(0x941E1) { moveW(D(2).getWord(), var(kScreenEdgeDistances)); }
    VX_STEP(0x941E3) { moveW(D(0).getWord(), D(2)); }
    VX_STEP(0x941E5) { addWImm(20, D(2)); }
    VX_STEP(0x941E7) { subW(D(6).getWord(), D(2)); }
    VX_STEP(0x941E9) { moveW(D(2).getWord(), var(kScreenEdgeDistances + 4)); }
    VX_STEP(0x941EB) { moveW(D(1).getWord(), D(2)); }
    VX_STEP(0x941ED) { addWImm(11, D(2)); }
    VX_STEP(0x941EF) { subW(D(7).getWord(), D(2)); }
    VX_STEP(0x941F1) { moveW(D(2).getWord(), var(kScreenEdgeDistances + 8)); }
    VX_STEP(0x941F3) { moveW(D(6).getWord(), D(2)); }
    VX_STEP(0x941F5) { subW(D(0).getWord(), D(2)); }
    VX_STEP(0x941F7) { moveW(D(2).getWord(), var(kScreenEdgeDistances + 12)); }
    // The diagonals: the nearer of their two sides, a negative distance counting as far.
    VX_STEP(0x941F9) { moveWEa(var(kScreenEdgeDistances), D(2)); }
    VX_STEP(0x941FB) { cmpWEa(var(kScreenEdgeDistances + 4), D(2)); }
    // The compare is unsigned: with up = 2 and right = 18 the diagonal gets 2, but with up = -1,
    // which reads as 0xFFFF, it gets 18.
    VX_STEP(0x941FD) { if (branchTaken(kLS)) VX_JUMP(0x94201); }
    VX_STEP(0x941FF) { moveWEa(var(kScreenEdgeDistances + 4), D(2)); }
    VX_STEP(0x94201) { moveW(D(2).getWord(), var(kScreenEdgeDistances + 2)); }
    VX_STEP(0x94203) { moveWEa(var(kScreenEdgeDistances + 8), D(2)); }
    VX_STEP(0x94205) { cmpWEa(var(kScreenEdgeDistances + 4), D(2)); }
    VX_STEP(0x94207) { if (branchTaken(kLS)) VX_JUMP(0x9420B); }
    VX_STEP(0x94209) { moveWEa(var(kScreenEdgeDistances + 4), D(2)); }
    VX_STEP(0x9420B) { moveW(D(2).getWord(), var(kScreenEdgeDistances + 6)); }
    VX_STEP(0x9420D) { moveWEa(var(kScreenEdgeDistances + 8), D(2)); }
    VX_STEP(0x9420F) { cmpWEa(var(kScreenEdgeDistances + 12), D(2)); }
    VX_STEP(0x94211) { if (branchTaken(kLS)) VX_JUMP(0x94215); }
    VX_STEP(0x94213) { moveWEa(var(kScreenEdgeDistances + 12), D(2)); }
    VX_STEP(0x94215) { moveW(D(2).getWord(), var(kScreenEdgeDistances + 10)); }
    VX_STEP(0x94217) { moveWEa(var(kScreenEdgeDistances), D(2)); }
    VX_STEP(0x94219) { cmpWEa(var(kScreenEdgeDistances + 12), D(2)); }
    VX_STEP(0x9421B) { if (branchTaken(kLS)) VX_JUMP(0x9421F); }
    VX_STEP(0x9421D) { moveWEa(var(kScreenEdgeDistances + 12), D(2)); }
    VX_STEP(0x9421F) { moveW(D(2).getWord(), var(kScreenEdgeDistances + 14)); }
    VX_STEP(0x94221) { moveW(D(5).getWord(), D(0)); }
    VX_STEP(0x94223) { lsrW(4, D(0)); }
    VX_STEP(0x94225) { muluWEa(var(kMapRowBytes), D(0)); }
    // D4 and D5 have served as hotspot coordinates until now; from here D4 becomes a column
    // offset, so the aiming step further down reads the hotspot back from its variables.
    VX_STEP(0x94227) { lsrW(3, D(4)); }
    VX_STEP(0x94229) { andWImm(0xFFFE, D(4)); }
    VX_STEP(0x9422B) { addW(D(4).getWord(), D(0)); }
    VX_STEP(0x9422D) { moveaL(var(kTileMapPtr), A(0)); }
    VX_STEP(0x9422F) { addaWImm(D(0).getWord(), A(0)); }
    // From this push on, each way out must pass through 0x94335, which restores the map and then
    // pops this long. Anything pushed later has to be gone by then, since the ray scans also
    // reload the cell from the stack top.
    VX_STEP(0x94231) { moveL(A(0).getLong(), pushL()); }
    // The current goal cell, while it still holds something wanted.
    VX_STEP(0x94233) { tstW(var(kPartnerGoalCellX)); }
    VX_STEP(0x94235) { if (branchTaken(kMI)) VX_JUMP(0x942AB); }
    VX_STEP(0x94237) { moveWEa(var(kPartnerGoalCellY), D(0)); }
    VX_STEP(0x94239) { muluWEa(var(kMapRowBytes), D(0)); }
    VX_STEP(0x9423B) { moveWEa(var(kPartnerGoalCellX), D(1)); }
    VX_STEP(0x9423D) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x9423F) { addW(D(1).getWord(), D(0)); }
    VX_STEP(0x94241) { moveaL(var(kTileMapPtr), A(1)); }
    VX_STEP(0x94243) { addaWImm(D(0).getWord(), A(1)); }
    VX_STEP(0x94245) { moveBEa(eaIndirect(A(1)), D(0)); }
    VX_STEP(0x94247) { andBImm(kClassMask, D(0)); }
    // The marks are already in the map, so with pickups wanted, a goal cell whose pickup is still
    // active shows the pickup class here and skips the special tile tests.
    VX_STEP(0x94249) { cmpBImm(kPickupClass, D(0)); }
    VX_STEP(0x9424B) { if (branchTaken(kEQ)) VX_JUMP(0x94263); }
    VX_STEP(0x9424D) { cmpBImm(kSpecialClass, D(0)); }
    VX_STEP(0x9424F) { if (branchTaken(kNE)) VX_JUMP(0x942AB); }
    VX_STEP(0x94251) { btstB(kHiddenTriggerBit, eaIndirect(A(1))); }
    // A special tile with this bit set does not count as a goal, and the search falls back to the
    // tile rays.
    VX_STEP(0x94253) { if (branchTaken(kNE)) VX_JUMP(0x942AB); }
    VX_STEP(0x94255) { moveWEa(eaIndirect(A(1)), D(0)); }
    VX_STEP(0x94257) { andWImm(0x1FF, D(0)); }
    VX_STEP(0x94259) { subWImm(kFirstSpecialTile, D(0)); }
    VX_STEP(0x9425B) { moveaL(var(kSpecialTileGoalMasks), A(0)); }
    VX_STEP(0x9425D) { moveBEa(eaIndexWord(A(0), 0, D(0).getLong()), D(1)); }
    VX_STEP(0x9425F) { andB(D(3).getByte(), D(1)); }
    VX_STEP(0x94261) { if (branchTaken(kEQ)) VX_JUMP(0x942AB); }
    // The route: a path request to the goal cell, searched with a budget of its own.
    VX_STEP(0x94263) { moveWEa(eaIndirect(A(1)), D(0)); }
    // The two shifts bring tile bits 9-10 down to bits 0-1, giving the layer 0-3: a word with
    // 0x0400 set and 0x0200 clear is layer 2.
    VX_STEP(0x94265) { lsrW(8, D(0)); }
    VX_STEP(0x94267) { lsrW(1, D(0)); }
    VX_STEP(0x94269) { andWImm(3, D(0)); }
    VX_STEP(0x9426B) { moveW(D(0).getWord(), var(kPathTargetLayer)); }
    VX_STEP(0x9426D) { moveWImm(3, var(kPathTargetSize)); }
    VX_STEP(0x9426F) { moveWEa(var(kPartnerGoalCellX), D(0)); }
    // Goal cells are counted in 16 px tiles while the path request takes pixels: column 7 becomes
    // x = 112.
    VX_STEP(0x94271) { lslW(4, D(0)); }
    VX_STEP(0x94273) { moveW(D(0).getWord(), var(kPathTargetX)); }
    VX_STEP(0x94275) { moveWEa(var(kPartnerGoalCellY), D(0)); }
    VX_STEP(0x94277) { lslW(4, D(0)); }
    VX_STEP(0x94279) { moveBEa(eaIndirect(A(1)), D(1)); }
    VX_STEP(0x9427B) { andBImm(kClassMask, D(1)); }
    VX_STEP(0x9427D) { cmpBImm(kPickupClass, D(1)); }
    VX_STEP(0x9427F) { if (branchTaken(kNE)) VX_JUMP(0x94283); }
    // A pickup goal is aimed 8 px further down than a special tile: row 5 gives y = 88 instead of
    // 80.
    VX_STEP(0x94281) { addqW(8, D(0)); }
    VX_STEP(0x94283) { moveW(D(0).getWord(), var(kPathTargetY)); }
    // The route starts from the entity's own position and size class, not from the hotspot that
    // the tile rays use.
    VX_STEP(0x94285) { moveWEa(eaDisp16(A(6), kEntityX), var(kPathStartX)); }
    VX_STEP(0x94287) { moveWEa(eaDisp16(A(6), kEntityY), var(kPathStartY)); }
    VX_STEP(0x94289) { moveWEa(eaDisp16(A(6), kEntitySizeClass), var(kPathStartSize)); }
    VX_STEP(0x9428B) { moveWEa(eaDisp16(A(6), kEntityLayer), var(kPathStartLayer)); }
    VX_STEP(0x9428D) { movemLPredec(d2d7a0a4a6(), sp()); }
    VX_STEP(0x9428F) { VX_CALL(entry::kPathAcrossHeights); }
    VX_STEP(0x94291) { movemLPostinc(sp(), d2d7a0a4a6()); }
    VX_STEP(0x94293) { tstW(D(0)); }
    // Only a negative result leads on to the flood search; zero or above drops the goal route and
    // tries the tile rays.
    VX_STEP(0x94295) { if (branchTaken(kPL)) VX_JUMP(0x942AB); }
    VX_STEP(0x94297) { moveWImm(1, var(kPathTargetsWanted)); }
    VX_STEP(0x94299) { cmpWImm(3, var(kPartnerGoalTimer)); }
    // One target is wanted while the goal timer is 3 or more, two once it is down to 0-2. Being
    // unsigned, the compare treats a negative timer as large, which leaves one.
    VX_STEP(0x9429B) { if (branchTaken(kCC)) VX_JUMP(0x9429F); }
    VX_STEP(0x9429D) { moveWImm(2, var(kPathTargetsWanted)); }
    // The caller's budget waits on the stack while the search runs on 500 units, so whatever this
    // search uses up is not charged to the caller.
    VX_STEP(0x9429F) { moveWEa(var(kPathBudget), pushW()); }
    VX_STEP(0x942A1) { moveWImm(500, var(kPathBudget)); }
    VX_STEP(0x942A3) { VX_CALL(entry::kFloodPathSearch); }
    VX_STEP(0x942A5) { moveWEa(popW(), var(kPathBudget)); }
    // The budget restore comes between the call and this test, so D0 is tested afresh. A non-zero
    // result is returned as it stands, without the closer aiming done for ray finds; zero means no
    // route, and the rays take over.
    VX_STEP(0x942A7) { tstW(D(0)); }
    VX_STEP(0x942A9) { if (branchTaken(kNE)) VX_JUMP(0x94335); }
    // Tile rays from the hotspot's cell, then from its down-right and up-left neighbours.
    VX_STEP(0x942AB) { moveaL(eaIndirect(sp()), A(0)); }
    VX_STEP(0x942AD) { moveBEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x942AF) { andBImm(kClassMask, D(0)); }
    VX_STEP(0x942B1) { cmpBImm(kPickupClass, D(0)); }
    VX_STEP(0x942B3) { if (branchTaken(kNE)) VX_JUMP(0x942BD); }
    // The hotspot is already on a pickup cell, so the entity keeps its facing and reports a
    // distance of 1. Clearing D0 first leaves no old bits in its upper word.
    VX_STEP(0x942B5) { moveq(0, D(0)); }
    VX_STEP(0x942B7) { moveWEa(eaDisp16(A(6), kEntityFacing), D(0)); }
    VX_STEP(0x942B9) { moveq(1, D(1)); }
    VX_STEP(0x942BB) { VX_JUMP(0x94335); }
    VX_STEP(0x942BD) { moveWEa(eaIndirect(A(0)), D(5)); }
    // 0x600 keeps the layer bits of the hotspot's own cell in D5 for the ray scans.
    VX_STEP(0x942BF) { andWImm(0x600, D(5)); }
    VX_STEP(0x942C1) { moveaL(var(kSpecialTileGoalMasks), A(1)); }
    VX_STEP(0x942C3) { VX_CALL(entry::kScanRaysForTileKind); }
    VX_STEP(0x942C5) { tstW(D(0)); }
    // A hit gives the direction in D0 and the found cell's address in D2, which the pickup check
    // at 0x942F7 relies on.
    VX_STEP(0x942C7) { if (branchTaken(kPL)) VX_JUMP(0x942F7); }
    VX_STEP(0x942C9) { moveaL(eaIndirect(sp()), A(0)); }
    VX_STEP(0x942CB) { addaWEa(var(kMapRowBytes), A(0)); }
    // One map row plus one tile word further on is the down-right neighbour.
    VX_STEP(0x942CD) { addqL(2, A(0)); }
    VX_STEP(0x942CF) { moveaL(var(kSpecialTileGoalMasks), A(1)); }
    VX_STEP(0x942D1) { VX_CALL(entry::kScanRaysForTileKind); }
    VX_STEP(0x942D3) { tstW(D(0)); }
    VX_STEP(0x942D5) { if (branchTaken(kMI)) VX_JUMP(0x942DD); }
    // The ray was cast from the neighbour, so its own direction would not fit the entity's place.
    // The answer is instead the step towards that neighbour, code 10, at distance 1, while D2
    // still names the cell that was found.
    VX_STEP(0x942D7) { moveq(10, D(0)); }
    VX_STEP(0x942D9) { moveq(1, D(1)); }
    VX_STEP(0x942DB) { VX_JUMP(0x942F7); }
    VX_STEP(0x942DD) { moveaL(eaIndirect(sp()), A(0)); }
    VX_STEP(0x942DF) { subaWEa(var(kMapRowBytes), A(0)); }
    VX_STEP(0x942E1) { subqL(2, A(0)); }
    VX_STEP(0x942E3) { moveaL(var(kSpecialTileGoalMasks), A(1)); }
    VX_STEP(0x942E5) { VX_CALL(entry::kScanRaysForTileKind); }
    VX_STEP(0x942E7) { tstW(D(0)); }
    VX_STEP(0x942E9) { if (branchTaken(kMI)) VX_JUMP(0x942F1); }
    // As with the other neighbour, the answer is one step towards it: code 5 for up-left.
    VX_STEP(0x942EB) { moveq(5, D(0)); }
    VX_STEP(0x942ED) { moveq(1, D(1)); }
    VX_STEP(0x942EF) { VX_JUMP(0x942F7); }
    VX_STEP(0x942F1) { moveq(-1, D(0)); }
    VX_STEP(0x942F3) { moveq(-1, D(1)); }
    // Even with nothing found, the exit goes through the restore, because pickup marks may still
    // be in the map.
    VX_STEP(0x942F5) { VX_JUMP(0x94335); }
    // A found pickup cell: aim straight at the pickup's point when it lies within 15 px.
    VX_STEP(0x942F7) { moveaL(D(2), A(0)); }
    VX_STEP(0x942F9) { moveBEa(eaIndirect(A(0)), D(4)); }
    VX_STEP(0x942FB) { andBImm(kClassMask, D(4)); }
    VX_STEP(0x942FD) { cmpBImm(kPickupClass, D(4)); }
    VX_STEP(0x942FF) { if (branchTaken(kNE)) VX_JUMP(0x94335); }
    VX_STEP(0x94301) { lea(var(kPickupMarkList), A(1)); }
    VX_STEP(0x94303) { cmpLImm(0xFFFFFFFF, eaIndirect(A(1))); }
    // A cell can have the pickup class in the map itself and so have no record. The ray's
    // direction then stands.
    VX_STEP(0x94305) { if (branchTaken(kEQ)) VX_JUMP(0x94335); }
    VX_STEP(0x94307) { cmpLEa(eaIndirect(A(1)), D(2)); }
    VX_STEP(0x94309) { if (branchTaken(kEQ)) VX_JUMP(0x9430F); }
    VX_STEP(0x9430B) { lea(eaDisp16(A(1), kPickupMarkSize), A(1)); }
    VX_STEP(0x9430D) { VX_JUMP(0x94303); }
    // The distance and angle calls use D0 and D1, so the ray's answer is put aside until it is
    // known which direction wins.
    VX_STEP(0x9430F) { movemLPredec(d0d1(), sp()); }
    VX_STEP(0x94311) { moveWEa(var(kSteerHotspotX), D(0)); }
    VX_STEP(0x94313) { moveWEa(var(kSteerHotspotY), D(1)); }
    VX_STEP(0x94315) { moveWEa(eaDisp16(A(1), kMarkX), D(6)); }
    VX_STEP(0x94317) { moveWEa(eaDisp16(A(1), kMarkY), D(7)); }
    VX_STEP(0x94319) { VX_CALL(entry::kChebyshevDistance); }
    VX_STEP(0x9431B) { cmpWImm(16, D(0)); }
    // The larger of the two axis distances decides: from (100, 80) a mark at (112, 90) is 12 away
    // and is aimed at directly, while one at (120, 80) is 20 away and keeps the ray's direction.
    VX_STEP(0x9431D) { if (branchTaken(kCC)) VX_JUMP(0x94333); }
    // D0 now holds the distance, so the hotspot is loaded again as the start point, with the
    // mark's point in D2 and D3 as the end. The found cell's address in D2 is no longer needed.
    VX_STEP(0x9431F) { moveWEa(var(kSteerHotspotX), D(0)); }
    VX_STEP(0x94321) { moveWEa(var(kSteerHotspotY), D(1)); }
    VX_STEP(0x94323) { moveWEa(eaDisp16(A(1), kMarkX), D(2)); }
    VX_STEP(0x94325) { moveWEa(eaDisp16(A(1), kMarkY), D(3)); }
    VX_STEP(0x94327) { VX_CALL(entry::kVectorToAngle); }
    VX_STEP(0x94329) { VX_CALL(entry::kAngleToOctant); }
    VX_STEP(0x9432B) { VX_CALL(entry::kOctantToDirection); }
    // The saved D0 and D1 are dropped, two longs or 8 bytes, rather than popped over the new
    // direction. Without this the final pop would take the old D0 for the tile cell.
    VX_STEP(0x9432D) { addqL(8, sp()); }
    VX_STEP(0x9432F) { moveq(1, D(1)); }
    VX_STEP(0x94331) { VX_JUMP(0x94335); }
    VX_STEP(0x94333) { movemLPostinc(sp(), d0d1()); }
    // The tile map as it was: every marked cell gets its saved word back.
    VX_STEP(0x94335) { lea(var(kPickupMarkList), A(1)); }
    VX_STEP(0x94337) { cmpLImm(0xFFFFFFFF, eaIndirect(A(1))); }
    VX_STEP(0x94339) { if (branchTaken(kEQ)) VX_JUMP(0x94343); }
    VX_STEP(0x9433B) { moveaL(eaIndirect(A(1)), A(0)); }
    // The whole word goes back, not just the class bits. Since no cell has two records, the order
    // of the restore does not matter.
    VX_STEP(0x9433D) { moveWEa(eaDisp16(A(1), kMarkSavedTile), eaIndirect(A(0))); }
    VX_STEP(0x9433F) { lea(eaDisp16(A(1), kPickupMarkSize), A(1)); }
    VX_STEP(0x94341) { VX_JUMP(0x94337); }
    VX_STEP(0x94343) { moveaL(popL(), A(0)); }
    VX_STEP(0x94345) { VX_RETURN; }
    // Nothing has been pushed or marked on this path, so it returns without the restore. It sets
    // D0 alone and leaves D1 as it was on entry.
    VX_STEP(0x94347) { moveq(-1, D(0)); }
    VX_STEP(0x94349) { VX_RETURN; }
    VX_END;
}

}  // namespace game::navigation
