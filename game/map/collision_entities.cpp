// Entities against the map: the choice of the map test by class and size class, the 16 by 16
// box test of its edges through the entity's tile callback, and the slide along a blocked edge
// and snap to the cell grid that every box test ends with.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order. Every probe goes through guardedProbe, which judges a cell off the map
// as a wall without handing it to the tile callback.
#include <cstdint>

#include "game/map/collision_steps.h"
#include "game/map/map.h"
#include "game/map/map_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::map {

using namespace Sim68k;

namespace {

// MOVEA.W: the word sign-extended into the whole address register, flags untouched.
void moveaW(const EffectiveAddress& source, Register& destination) {
    destination.setLong(static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(source.getWord()))));
}

}  // namespace

// A6 = an active entity of a map-colliding class: picks its tile callback (A3) and its map test.
// An entity whose x or y lies beyond the map's size in pixels (unsigned) is not tested at all.
void collideWithMap(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x912F8) { moveWEa(var(kMapWidth), D(0)); }
    VX_STEP(0x912FB) { lslW(4, D(0)); }
    VX_STEP(0x912FD) { cmpWEa(eaDisp16(A(6), kEntityX), D(0)); }
    VX_STEP(0x912FF) { if (branchTaken(kCS)) VX_JUMP(0x9133F); }
    VX_STEP(0x91301) { moveWEa(var(kMapHeight), D(0)); }
    VX_STEP(0x91303) { lslW(4, D(0)); }
    VX_STEP(0x91305) { cmpWEa(eaDisp16(A(6), kEntityY), D(0)); }
    VX_STEP(0x91307) { if (branchTaken(kCS)) VX_JUMP(0x9133F); }
    VX_STEP(0x91309) { moveaLImm(entry::kEntityTileCallback, A(3)); }
    VX_STEP(0x9130B) { btstB(kPlayerClassBit, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x9130D) { if (branchTaken(kEQ)) VX_JUMP(0x91311); }
    VX_STEP(0x9130F) { moveaLImm(entry::kPlayerTileCallback, A(3)); }
    VX_STEP(0x91311) { bclrB(kOnRampBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x91313) { cmpBImm(kShotClass, eaDisp16(A(6), kEntityClass)); }
    VX_STEP(0x91315) { if (branchTaken(kNE)) VX_JUMP(0x91329); }
    // A shot moving straight right is judged 8 pixels lower.
    VX_STEP(0x91317) { cmpBImm(kDirRight, eaDisp16(A(6), kEntityMotionBits)); }
    VX_STEP(0x91319) { if (branchTaken(kNE)) VX_JUMP(0x91327); }
    VX_STEP(0x9131B) { addqW(8, eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x9131D) { addqW(8, eaDisp16(A(6), kEntityPrevY)); }
    VX_STEP(0x9131F) { VX_CALL(entry::kCollideShotWithMap); }
    VX_STEP(0x91321) { subqW(8, eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x91323) { subqW(8, eaDisp16(A(6), kEntityPrevY)); }
    VX_STEP(0x91325) { VX_RETURN; }
    VX_STEP(0x91327) { VX_JUMP(entry::kCollideShotWithMap); }
    VX_STEP(0x91329) { moveWEa(eaDisp16(A(6), kEntitySizeClass), D(0)); }
    VX_STEP(0x9132B) { subqW(1, D(0)); }
    VX_STEP(0x9132D) { if (branchTaken(kEQ)) VX_JUMP(0x91341); }
    VX_STEP(0x9132F) { subqW(1, D(0)); }
    VX_STEP(0x91331) { if (branchTaken(kEQ)) VX_JUMP(0x91327); }
    VX_STEP(0x91333) { subqW(1, D(0)); }
    VX_STEP(0x91335) { if (branchTaken(kEQ)) VX_JUMP(0x91343); }
    VX_STEP(0x91337) { subqW(1, D(0)); }
    VX_STEP(0x91339) { if (branchTaken(kEQ)) VX_JUMP(0x91345); }
    VX_STEP(0x9133B) { subqW(1, D(0)); }
    VX_STEP(0x9133D) { if (branchTaken(kEQ)) VX_JUMP(0x91347); }
    VX_STEP(0x9133F) { VX_RETURN; }
    VX_STEP(0x91341) { VX_JUMP(entry::kCollideSizeClass1WithMap); }
    VX_STEP(0x91343) { VX_JUMP(entry::kProbeMapEdges); }
    VX_STEP(0x91345) { VX_JUMP(entry::kCollideSizeClass4WithMap); }
    VX_STEP(0x91347) { VX_JUMP(entry::kCollideSizeClass5WithMap); }
    VX_END;
}

// One probe of the cell (D6, D7) = A0 + D4; when it blocks, D1 (the side's contact bit) and the
// corner bit go into the collision word. Six steps.
#define MAP_EDGE_PROBE(pc, corner, passLabel)                                           \
    VX_STEP(pc) { VX_CALL(entry::kGuardedProbe); }                                      \
    VX_STEP((pc) + 2) { tstW(D(0)); }                                                   \
    VX_STEP((pc) + 4) { if (branchTaken(kPL)) VX_JUMP(passLabel); }                     \
    VX_STEP((pc) + 6) { orL(D(1).getLong(), D(5)); }                                    \
    VX_STEP((pc) + 8) { orBImm(corner, D(5)); }

// A6 = entity, A3 = tile callback: the 16 by 16 box at (x, y) against the map. The side moved
// toward is probed with the other axis's old position: the horizontal side at the new x and old
// y, then the vertical side at the old x and new y; then the box slides and snaps. D2 = the
// motion code, D6/D7 = the probed cell's column and row, D1 = the side's contact bit.
void probeMapEdges(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x914F2) { moveq(0, D(5)); }
    VX_STEP(0x914F5) { moveq(0, D(2)); }
    VX_STEP(0x914F7) { moveBEa(eaDisp16(A(6), kEntityMotionBits), D(2)); }
    VX_STEP(0x914F9) { if (branchTaken(kNE)) VX_JUMP(0x914FD); }
    VX_STEP(0x914FB) { VX_RETURN; }
    // Horizontal side, only when x is not on the cell grid.
    VX_STEP(0x914FD) { moveq(kDirLeft | kDirRight, D(0)); }
    VX_STEP(0x914FF) { andB(D(2).getByte(), D(0)); }
    VX_STEP(0x91501) { if (branchTaken(kEQ)) VX_JUMP(0x9154B); }
    VX_STEP(0x91503) { moveWEa(eaDisp16(A(6), kEntityX), D(0)); }
    VX_STEP(0x91505) { andWImm(15, D(0)); }
    VX_STEP(0x91507) { if (branchTaken(kEQ)) VX_JUMP(0x9154B); }
    VX_STEP(0x91509) { moveWEa(eaDisp16(A(6), kEntityX), D(6)); }
    VX_STEP(0x9150B) { lsrW(4, D(6)); }
    VX_STEP(0x9150D) { moveLImm(contactWord(kDirLeft, 0), D(1)); }
    VX_STEP(0x9150F) { btstL(2, D(2)); }
    VX_STEP(0x91511) { if (branchTaken(kNE)) VX_JUMP(0x91517); }
    VX_STEP(0x91513) { addqW(1, D(6)); }
    VX_STEP(0x91515) { moveLImm(contactWord(kDirRight, 0), D(1)); }
    VX_STEP(0x91517) { moveWEa(eaDisp16(A(6), kEntityPrevY), D(7)); }
    VX_STEP(0x91519) { lsrW(4, D(7)); }
    MAP_BASE_CELL(0x9151B)
    VX_STEP(0x91527) { moveq(0, D(4)); }
    MAP_EDGE_PROBE(0x91529, kDirDown, 0x91533)
    VX_STEP(0x91533) { moveWEa(eaDisp16(A(6), kEntityPrevY), D(0)); }
    VX_STEP(0x91535) { andWImm(15, D(0)); }
    VX_STEP(0x91537) { if (branchTaken(kNE)) VX_JUMP(0x9153D); }
    VX_STEP(0x91539) { andBImm(static_cast<uint8_t>(~kDirDown), D(5)); }
    VX_STEP(0x9153B) { VX_JUMP(0x9154B); }
    VX_STEP(0x9153D) { moveWEa(var(kMapRowBytes), D(4)); }
    VX_STEP(0x9153F) { addqW(1, D(7)); }
    MAP_EDGE_PROBE(0x91541, kDirUp, 0x9154B)
    // Vertical side, whatever the alignment of y.
    VX_STEP(0x9154B) { moveq(kDirUp | kDirDown, D(0)); }
    VX_STEP(0x9154D) { andB(D(2).getByte(), D(0)); }
    VX_STEP(0x9154F) { if (branchTaken(kEQ)) VX_JUMP(0x91597); }
    VX_STEP(0x91551) { moveWEa(eaDisp16(A(6), kEntityY), D(7)); }
    VX_STEP(0x91553) { lsrW(4, D(7)); }
    VX_STEP(0x91555) { moveLImm(contactWord(kDirUp, 0), D(1)); }
    VX_STEP(0x91557) { btstL(0, D(2)); }
    VX_STEP(0x91559) { if (branchTaken(kNE)) VX_JUMP(0x9155F); }
    VX_STEP(0x9155B) { addqW(1, D(7)); }
    VX_STEP(0x9155D) { moveLImm(contactWord(kDirDown, 0), D(1)); }
    VX_STEP(0x9155F) { moveWEa(eaDisp16(A(6), kEntityPrevX), D(6)); }
    VX_STEP(0x91561) { lsrW(4, D(6)); }
    MAP_BASE_CELL(0x91563)
    VX_STEP(0x9156F) { moveq(0, D(4)); }
    MAP_EDGE_PROBE(0x91571, kDirRight, 0x9157B)
    VX_STEP(0x9157B) { moveWEa(eaDisp16(A(6), kEntityPrevX), D(0)); }
    VX_STEP(0x9157D) { andWImm(15, D(0)); }
    VX_STEP(0x9157F) { if (branchTaken(kNE)) VX_JUMP(0x91585); }
    VX_STEP(0x91581) { andBImm(static_cast<uint8_t>(~kDirRight), D(5)); }
    VX_STEP(0x91583) { VX_JUMP(0x91597); }
    VX_STEP(0x91585) { moveq(2, D(4)); }
    VX_STEP(0x91587) { addqW(1, D(6)); }
    MAP_EDGE_PROBE(0x91589, kDirLeft, 0x91597)
    VX_STEP(0x91597) { clrB(eaDisp16(A(6), kEntityWallProbeBits)); }
    VX_STEP(0x91599) { VX_JUMP(entry::kSlideAlongBlockedEdges); }
    // guardedProbe: the tile callback's answer for the cell (D6, D7) = A0 + D4, or -1 (a wall)
    // for a cell off the map, which the callback never sees.
    VX_STEP(0x91651) { cmpWEa(var(kMapWidth), D(6)); }
    VX_STEP(0x91653) { if (branchTaken(kCC)) VX_JUMP(0x9165D); }
    VX_STEP(0x91655) { cmpWEa(var(kMapHeight), D(7)); }
    VX_STEP(0x91657) { if (branchTaken(kCC)) VX_JUMP(0x9165D); }
    VX_STEP(0x91659) { VX_CALL(A(3).getLong()); }
    VX_STEP(0x9165B) { VX_RETURN; }
    VX_STEP(0x9165D) { moveq(0xFFFFFFFFu, D(0)); }
    VX_STEP(0x9165F) { VX_RETURN; }
    VX_END;
}

#undef MAP_EDGE_PROBE

// The box of these size classes lies `shift` pixels below y: shift y and prevY around the test.
#define MAP_SHIFTED_BOX_TEST(pc, shift)                                                 \
    VX_STEP(pc) { addWImm(shift, eaDisp16(A(6), kEntityY)); }                           \
    VX_STEP((pc) + 3) { addWImm(shift, eaDisp16(A(6), kEntityPrevY)); }                 \
    VX_STEP((pc) + 5) { VX_CALL(entry::kProbeMapEdges); }                               \
    VX_STEP((pc) + 7) { subWImm(shift, eaDisp16(A(6), kEntityY)); }                     \
    VX_STEP((pc) + 9) { subWImm(shift, eaDisp16(A(6), kEntityPrevY)); }                 \
    VX_STEP((pc) + 11) { VX_RETURN; }

void collideSizeClass1WithMap(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    MAP_SHIFTED_BOX_TEST(0x9166E, 8)
    VX_END;
}

void collideSizeClass5WithMap(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    MAP_SHIFTED_BOX_TEST(0x91684, 16)
    VX_END;
}

#undef MAP_SHIFTED_BOX_TEST

// A6 = entity, D5 = collision word: records both codes, slides the box along a side caught at
// one corner and snaps each blocked side to the cell grid, then adds the correction of the
// contact code. D4 = contact code, D6/D7 = X/Y, D0 = slide code, D1 = slide step, A4 = the cell
// X started in; D5 is kept.
void slideAlongBlockedEdges(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x91ADE) { moveL(D(5).getLong(), pushL()); }
    VX_STEP(0x91AE1) { orB(D(5).getByte(), eaDisp16(A(6), kEntityWallProbeBits)); }
    VX_STEP(0x91AE3) { moveL(D(5).getLong(), D(4)); }
    VX_STEP(0x91AE5) { swap(D(4)); }
    VX_STEP(0x91AE7) { orB(D(4).getByte(), eaDisp16(A(6), kEntityContactBits)); }
    VX_STEP(0x91AE9) { moveWEa(eaDisp16(A(6), kEntityX), D(6)); }
    VX_STEP(0x91AEB) { moveWEa(eaDisp16(A(6), kEntityY), D(7)); }
    VX_STEP(0x91AED) { moveq(0, D(0)); }
    VX_STEP(0x91AEF) { moveB(D(5).getByte(), D(0)); }
    VX_STEP(0x91AF1) { moveBEa(eaPcIndex(D(0).getWord(), kSlideCodeTable), D(0)); }
    VX_STEP(0x91AF3) { if (branchTaken(kEQ)) VX_JUMP(0x91B75); }
    // Never toward a blocked side.
    VX_STEP(0x91AF5) { moveB(D(4).getByte(), D(1)); }
    VX_STEP(0x91AF7) { notB(D(1)); }
    VX_STEP(0x91AF9) { andB(D(1).getByte(), D(0)); }
    VX_STEP(0x91AFB) { moveBEa(eaPcIndex(D(0).getWord(), kSlideVetoTable), D(1)); }
    VX_STEP(0x91AFD) { if (branchTaken(kMI)) VX_JUMP(0x91B75); }
    VX_STEP(0x91AFF) { moveWEa(eaDisp16(A(6), kEntitySpeed), D(1)); }
    VX_STEP(0x91B01) { lsrW(1, D(1)); }
    VX_STEP(0x91B03) { orWImm(1, D(1)); }
    VX_STEP(0x91B05) { moveW(D(6).getWord(), D(5)); }
    VX_STEP(0x91B07) { andWImm(0xFFF0, D(5)); }
    VX_STEP(0x91B09) { moveaW(D(5), A(4)); }
    VX_STEP(0x91B0B) { btstL(0, D(0)); }
    VX_STEP(0x91B0D) { if (branchTaken(kEQ)) VX_JUMP(0x91B11); }
    VX_STEP(0x91B0F) { subW(D(1).getWord(), D(7)); }
    VX_STEP(0x91B11) { VX_JUMP(0x91B35); }
    VX_STEP(0x91B35) { btstL(1, D(0)); }
    VX_STEP(0x91B37) { if (branchTaken(kEQ)) VX_JUMP(0x91B3B); }
    VX_STEP(0x91B39) { addW(D(1).getWord(), D(7)); }
    // A horizontal slide that crosses into the next cell stops on its first or last pixel.
    VX_STEP(0x91B3B) { btstL(2, D(0)); }
    VX_STEP(0x91B3D) { if (branchTaken(kEQ)) VX_JUMP(0x91B51); }
    VX_STEP(0x91B3F) { subW(D(1).getWord(), D(6)); }
    VX_STEP(0x91B41) { moveW(D(6).getWord(), D(5)); }
    VX_STEP(0x91B43) { andWImm(0xFFF0, D(5)); }
    VX_STEP(0x91B45) { cmpaWEa(D(5), A(4)); }
    VX_STEP(0x91B47) { if (branchTaken(kEQ)) VX_JUMP(0x91B51); }
    VX_STEP(0x91B49) { orWImm(15, D(5)); }
    VX_STEP(0x91B4B) { moveW(D(5).getWord(), D(6)); }
    VX_STEP(0x91B51) { btstL(3, D(0)); }
    VX_STEP(0x91B53) { if (branchTaken(kEQ)) VX_JUMP(0x91B75); }
    VX_STEP(0x91B55) { addW(D(1).getWord(), D(6)); }
    VX_STEP(0x91B57) { moveW(D(6).getWord(), D(5)); }
    VX_STEP(0x91B59) { andWImm(0xFFF0, D(5)); }
    VX_STEP(0x91B5B) { cmpaWEa(D(5), A(4)); }
    VX_STEP(0x91B5D) { if (branchTaken(kEQ)) VX_JUMP(0x91B75); }
    VX_STEP(0x91B5F) { moveW(D(5).getWord(), D(6)); }
    // Snap each blocked side to the grid.
    VX_STEP(0x91B75) { btstL(0, D(4)); }
    VX_STEP(0x91B77) { if (branchTaken(kEQ)) VX_JUMP(0x91B7D); }
    VX_STEP(0x91B79) { addWImm(15, D(7)); }
    VX_STEP(0x91B7B) { andWImm(0xFFF0, D(7)); }
    VX_STEP(0x91B7D) { btstL(1, D(4)); }
    VX_STEP(0x91B7F) { if (branchTaken(kEQ)) VX_JUMP(0x91B83); }
    VX_STEP(0x91B81) { andWImm(0xFFF0, D(7)); }
    VX_STEP(0x91B83) { btstL(2, D(4)); }
    VX_STEP(0x91B85) { if (branchTaken(kEQ)) VX_JUMP(0x91B8B); }
    VX_STEP(0x91B87) { addWImm(15, D(6)); }
    VX_STEP(0x91B89) { andWImm(0xFFF0, D(6)); }
    VX_STEP(0x91B8B) { btstL(3, D(4)); }
    VX_STEP(0x91B8D) { if (branchTaken(kEQ)) VX_JUMP(0x91B91); }
    VX_STEP(0x91B8F) { andWImm(0xFFF0, D(6)); }
    VX_STEP(0x91B91) { moveq(0, D(0)); }
    VX_STEP(0x91B93) { moveB(D(4).getByte(), D(0)); }
    VX_STEP(0x91B95) { addWEa(D(0), D(0)); }
    VX_STEP(0x91B97) { addWEa(D(0), D(0)); }
    VX_STEP(0x91B99) { lea(eaAbsLong(kSnapCorrectionTable), A(4)); }
    VX_STEP(0x91B9B) { addWEa(eaIndexWord(A(4), 0, D(0).getWord()), D(6)); }
    VX_STEP(0x91B9D) { addWEa(eaIndexWord(A(4), 2, D(0).getWord()), D(7)); }
    VX_STEP(0x91B9F) { moveW(D(6).getWord(), eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x91BA1) { moveW(D(7).getWord(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x91BA3) { moveLEa(popL(), D(5)); }
    VX_STEP(0x91BA5) { VX_RETURN; }
    VX_END;
}

}  // namespace game::map
