// Shot flight: the behaviours that move a shot by its step, its script or a line, home in on a
// target, linger, split and cycle their frames, count the range down and end in the impact.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order. The members without the off-screen test keep its step addresses
// unused, so that every member lays its steps out alike.
#include <cstdint>

#include "game/behaviours/behaviours.h"
#include "game/behaviours/behaviours_vars.h"
#include "game/behaviours/shot_ops.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::behaviours {

using namespace Sim68k;
using namespace shot_ops;

namespace {

// A shot that was not drawn in the last frame is freed without an effect.
#define VX_OFFSCREEN_TEST(e, checked)                                             \
    VX_STEP(e) {                                                                  \
        if (checked) btstB(kShotDrawnBit, own(kEntityStateFlags));                \
    }                                                                             \
    VX_STEP((e) + 3) {                                                            \
        if (!(checked) || branchTaken(kNE)) VX_JUMP((e) + 9);                     \
    }                                                                             \
    VX_STEP((e) + 5) { bclrB(kActiveBit, own(kEntityStateFlags)); }               \
    VX_STEP((e) + 7) { VX_RETURN; }

// x += stepX, y += stepY.
#define VX_OWN_STEP(m)                                                            \
    VX_STEP(m) { moveWEa(own(kEntityStepX), D(0)); }                              \
    VX_STEP((m) + 2) { addW(D(0).getWord(), own(kEntityX)); }                     \
    VX_STEP((m) + 4) { moveWEa(own(kEntityStepY), D(0)); }                        \
    VX_STEP((m) + 6) { addW(D(0).getWord(), own(kEntityY)); }

// range -= n; a negative range frees the shot and leaves through the impact.
#define VX_RANGE_TAIL(r, n)                                                       \
    VX_STEP(r) { subqW((n), own(kEntityRange)); }                                 \
    VX_STEP((r) + 2) { if (branchTaken(kMI)) VX_JUMP((r) + 6); }                  \
    VX_STEP((r) + 4) { VX_RETURN; }                                               \
    VX_STEP((r) + 6) { bclrB(kActiveBit, own(kEntityStateFlags)); }               \
    VX_STEP((r) + 8) { VX_JUMP(entry::kShotImpactDispatch); }

// Moved by its animation script: only the test and the range.
template <uint32_t e, uint32_t step>
void scriptMovedShot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_OFFSCREEN_TEST(e, true)
    VX_RANGE_TAIL(e + 9, step)
    VX_END;
}

template <uint32_t e, bool checked>
void straightFlight(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_OFFSCREEN_TEST(e, checked)
    VX_OWN_STEP(e + 9)
    VX_RANGE_TAIL(e + 17, 1)
    VX_END;
}

// The frame counts up and wraps from `limit` to `first`; equality only.
template <uint32_t e, bool checked, uint16_t limit, uint16_t first>
void fixedCycleFlight(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_OFFSCREEN_TEST(e, checked)
    VX_OWN_STEP(e + 9)
    VX_STEP(e + 17) { addqW(1, own(kEntityFrame)); }
    VX_STEP(e + 19) { cmpWImm(limit, own(kEntityFrame)); }
    VX_STEP(e + 21) { if (branchTaken(kNE)) VX_JUMP(e + 25); }
    VX_STEP(e + 23) { moveWImm(first, own(kEntityFrame)); }
    VX_RANGE_TAIL(e + 25, 1)
    VX_END;
}

// Re-aims its step at the target each frame and shows the frame of that direction; its script
// moves it. `end` is the code that frees it and leaves through the impact.
template <uint32_t e, bool checked, uint32_t directionOctants, uint32_t octantFrames, uint32_t end>
void homingFlight(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_OFFSCREEN_TEST(e, checked)
    VX_STEP(e + 9) { subqW(2, own(kEntityRange)); }
    VX_STEP(e + 11) { if (branchTaken(kMI)) VX_JUMP(end); }
    VX_STEP(e + 13) { VX_CALL(entry::kChooseEnemyTarget); }
    VX_STEP(e + 15) { tstW(D(0)); }
    VX_STEP(e + 17) { if (branchTaken(kMI)) VX_JUMP(e + 29); }
    VX_STEP(e + 19) { moveW(D(0).getWord(), own(kEntityFacing)); }
    VX_STEP(e + 21) { moveBEa(eaPcIndex(D(0).getWord(), directionOctants), D(0)); }
    VX_STEP(e + 23) { moveBEa(eaPcIndex(D(0).getWord(), octantFrames), D(0)); }
    VX_STEP(e + 25) { addqW(1, D(0)); }
    VX_STEP(e + 27) { moveW(D(0).getWord(), own(kEntityFrame)); }
    VX_STEP(e + 29) { moveWEa(own(kEntitySpeed), D(0)); }
    VX_STEP(e + 31) { moveWEa(own(kEntityFacing), D(1)); }
    VX_STEP(e + 33) { VX_CALL(entry::kVelocityFromDirection); }
    VX_STEP(e + 35) { moveW(D(0).getWord(), own(kEntityStepX)); }
    VX_STEP(e + 37) { moveW(D(1).getWord(), own(kEntityStepY)); }
    VX_STEP(e + 39) { VX_RETURN; }
    VX_END;
}

// The off-screen test, then on into the member without it.
template <uint32_t e, uint32_t unchecked>
void offscreenTestThen(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_OFFSCREEN_TEST(e, true)
    VX_STEP(e + 9) { VX_JUMP(unchecked); }
    VX_END;
}

}  // namespace

void rangedShotBehaviour(uint32_t e) { scriptMovedShot<entry::kRangedShotBehaviour, 2>(e); }
void slowRangedShotBehaviour(uint32_t e) { scriptMovedShot<entry::kSlowRangedShotBehaviour, 1>(e); }

void homingShotBehaviour(uint32_t e) {
    homingFlight<entry::kHomingShotBehaviour, true, kHomingDirectionOctants, kHomingOctantFrames,
                 entry::kHomingShotEnd>(e);
}
void uncheckedHomingShotBehaviour(uint32_t e) {
    homingFlight<entry::kUncheckedHomingShotBehaviour, false, kUncheckedHomingDirectionOctants,
                 kUncheckedHomingOctantFrames, entry::kUncheckedHomingShotEnd>(e);
}

void straightShotBehaviour(uint32_t e) {
    offscreenTestThen<entry::kStraightShotBehaviour, entry::kUncheckedStraightShotBehaviour>(e);
}
void uncheckedStraightShotBehaviour(uint32_t e) {
    straightFlight<entry::kUncheckedStraightShotBehaviour, false>(e);
}
// The second copy of the code above, installed by its own address.
void uncheckedStraightShotBehaviourAlt(uint32_t e) {
    straightFlight<entry::kUncheckedStraightShotBehaviourAlt, false>(e);
}

void cyclingFrameShotBehaviour(uint32_t e) {
    fixedCycleFlight<entry::kCyclingFrameShotBehaviour, true, 147, 143>(e);
}
void uncheckedCyclingFrameShotBehaviour(uint32_t e) {
    fixedCycleFlight<entry::kUncheckedCyclingFrameShotBehaviour, false, 52, 44>(e);
}

// Four frames from cycleStartFrame; a frame already past them never wraps.
void animatedShotBehaviour(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kAnimatedShotBehaviour;
    VX_BEGIN(entryAddress);
    VX_OFFSCREEN_TEST(e, true)
    VX_OWN_STEP(e + 9)
    VX_STEP(e + 17) { addqW(1, own(kEntityFrame)); }
    VX_STEP(e + 19) { moveWEa(own(kEntityCycleStartFrame), D(0)); }
    VX_STEP(e + 21) { addqW(4, D(0)); }
    VX_STEP(e + 23) { cmpWEa(own(kEntityFrame), D(0)); }
    VX_STEP(e + 25) { if (branchTaken(kNE)) VX_JUMP(e + 29); }
    VX_STEP(e + 27) { moveWEa(own(kEntityCycleStartFrame), own(kEntityFrame)); }
    VX_RANGE_TAIL(e + 29, 1)
    VX_END;
}

// Flies while its range lasts; where its range runs out over its own level it stays for
// lingerFrames more frames (over another level it ends at once). Frames 69-72, then 73-76.
void lingeringShotBehaviour(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kLingeringShotBehaviour;
    VX_BEGIN(entryAddress);
    VX_OFFSCREEN_TEST(e, true)
    VX_STEP(e + 9) { subqW(1, own(kEntityRange)); }
    VX_STEP(e + 11) { if (branchTaken(kMI)) VX_JUMP(e + 33); }
    VX_STEP(e + 13) { if (branchTaken(kNE)) VX_JUMP(e + 23); }
    VX_STEP(e + 15) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(e + 17) { cmpWEa(own(kEntityLayer), D(0)); }
    VX_STEP(e + 19) { if (branchTaken(kEQ)) VX_JUMP(e + 33); }
    VX_STEP(e + 21) { VX_JUMP(e + 41); }
    VX_OWN_STEP(e + 23)
    VX_STEP(e + 31) { VX_JUMP(e + 47); }
    VX_STEP(e + 33) { moveWEa(own(kShotLingerFrames), D(0)); }
    VX_STEP(e + 35) { negW(D(0)); }
    VX_STEP(e + 37) { cmpWEa(own(kEntityRange), D(0)); }
    VX_STEP(e + 39) { if (branchTaken(kNE)) VX_JUMP(e + 47); }
    VX_STEP(e + 41) { bclrB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(e + 43) { VX_JUMP(entry::kShotImpactDispatch); }
    VX_STEP(e + 47) { addqW(1, own(kEntityFrame)); }
    VX_STEP(e + 49) { cmpWImm(77, own(kEntityFrame)); }
    VX_STEP(e + 51) { if (branchTaken(kNE)) VX_JUMP(e + 55); }
    VX_STEP(e + 53) { moveWImm(73, own(kEntityFrame)); }
    VX_STEP(e + 55) { VX_RETURN; }
    VX_END;
}

// At the end of its range it fires four shots from where it is, then leaves its own impact.
void splittingShotBehaviour(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kSplittingShotBehaviour;
    VX_BEGIN(entryAddress);
    VX_OFFSCREEN_TEST(e, true)
    VX_OWN_STEP(e + 9)
    VX_STEP(e + 17) { subqW(1, own(kEntityRange)); }
    VX_STEP(e + 19) { if (branchTaken(kMI)) VX_JUMP(e + 23); }
    VX_STEP(e + 21) { VX_RETURN; }
    VX_STEP(e + 23) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(e + 25) { VX_CALL(entry::kFireFourWayShots); }
    VX_STEP(e + 27) { moveaL(popL(), A(6)); }
    VX_STEP(e + 29) { bclrB(kActiveBit, own(kEntityStateFlags)); }
    VX_STEP(e + 31) { VX_JUMP(entry::kShotImpactDispatch); }
    VX_END;
}

void lineShotBehaviour(uint32_t e) {
    offscreenTestThen<entry::kLineShotBehaviour, entry::kUncheckedLineShotBehaviour>(e);
}

// x and y travel packed in one long, (x << 16) | y, masked to 12 bits each before every
// sub-step: one addition moves both and the mask drops the carries, so both wrap at 4096.
void uncheckedLineShotBehaviour(uint32_t entryAddress) {
    constexpr uint32_t e = entry::kUncheckedLineShotBehaviour;
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveWEa(own(kEntityX), D(0)); }
    VX_STEP(e + 3) { swap(D(0)); }
    VX_STEP(e + 5) { moveWEa(own(kEntityY), D(0)); }
    VX_STEP(e + 7) { moveWEa(own(kShotLineMajor), D(2)); }
    VX_STEP(e + 9) { moveLEa(own(kShotLineMinor), D(3)); }
    VX_STEP(e + 11) { moveLEa(own(kShotLineMinorStep), D(4)); }
    VX_STEP(e + 13) { moveLEa(own(kShotLineMajorStep), D(5)); }
    VX_STEP(e + 15) { moveLEa(own(kShotLineError), D(6)); }
    VX_STEP(e + 17) { moveWEa(own(kEntitySpeed), D(7)); }
    VX_STEP(e + 19) { andLImm(kLineLaneMask, D(0)); }
    VX_STEP(e + 21) { addL(D(5).getLong(), D(0)); }
    VX_STEP(e + 23) { addL(D(3).getLong(), D(6)); }
    VX_STEP(e + 25) { cmpW(D(2).getWord(), D(6)); }
    VX_STEP(e + 27) { if (branchTaken(kLE)) VX_JUMP(e + 33); }
    VX_STEP(e + 29) { subW(D(2).getWord(), D(6)); }
    VX_STEP(e + 31) { addL(D(4).getLong(), D(0)); }
    VX_STEP(e + 33) { if (dbcc(kF, D(7))) VX_JUMP(e + 19); }
    VX_STEP(e + 35) { andLImm(kLineLaneMask, D(0)); }
    VX_STEP(e + 37) { moveL(D(6).getLong(), own(kShotLineError)); }
    VX_STEP(e + 39) { moveW(D(0).getWord(), own(kEntityY)); }
    VX_STEP(e + 41) { swap(D(0)); }
    VX_STEP(e + 43) { moveW(D(0).getWord(), own(kEntityX)); }
    VX_RANGE_TAIL(e + 45, 1)
    VX_END;
}

#undef VX_OFFSCREEN_TEST
#undef VX_OWN_STEP
#undef VX_RANGE_TAIL

}  // namespace game::behaviours
