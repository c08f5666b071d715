// The animation script interpreter: each frame an entity's script runs from scriptPtr until a
// frame step or a frame-ending command. Commands go through the game image's table of handler
// offsets with scriptNextWord pushed as their return address, so a continuing handler's RTS reads
// the next word and a frame-ending one pops that address first.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/update/update.h"
#include "game/update/update_ops.h"
#include "game/update/update_vars.h"
#include "runtime/log.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::update {

using namespace Sim68k;

namespace {

// A script whose frame never ends would hold the game thread for good. Valid scripts end a frame
// within a few dozen words; past this many in one run the run ends as if a frame ended there.
constexpr uint32_t kScriptWordsPerRun = 100000;
uint32_t scriptWordsThisRun = 0;  // game thread only

bool scriptRunTooLong() {
    if (++scriptWordsThisRun <= kScriptWordsPerRun) return false;
    static LogOnce said;
    if (said.first()) {
        logMessage("runEntityScript: script at 0x%06X of entity 0x%06X never ends its frame",
                   readLong(A(6).getLong() + kEntityScriptPtr) & 0xFFFFFF, A(6).getLong() & 0xFFFFFF);
    }
    return true;
}

// The instructions of this routine a command can be sent to: its labels at known addresses.
constexpr uint32_t kCommandTargets[] = {
    0x8D77C, 0x8D78E, 0x8D7B8, 0x8D806, 0x8D808, 0x8D816, 0x8D846, 0x8D866, 0x8D876, 0x8D878,
    0x8D87E, 0x8D88E, 0x8D8A2, 0x8D8AC, 0x8D8B4, 0x8D8D8, 0x8D912, 0x8D924, 0x8D942, 0x8D97E,
    0x8D994, 0x8D99C, 0x8D9AA, 0x8DA02, 0x8DA10,
};

// A table entry that leads to no instruction of this routine would leave the pushed return
// address behind, and scriptNextWord would read the same command for ever: the run ends instead.
bool handlerIsNoLabel(uint32_t target) {
    if (!inCurrentRoutine(static_cast<int32_t>(target))) return false;
    for (uint32_t t : kCommandTargets) {
        if (t == target) return false;
    }
    return true;
}

}  // namespace

// The end of a frame: `pc` drops the return address into D0 and returns to the script's caller.
#define UPDATE_END_FRAME(pc)                           \
    VX_STEP(pc) { moveLEa(popL(), D(0)); }             \
    VX_STEP((pc) + 2) { VX_RETURN; }

// x += D6.W and y += D7.W, each held at 0 when the sum is negative; on at `next`. Steps pc to
// pc + 10.
#define UPDATE_MOVE_CLAMPED(pc, next)                                             \
    VX_STEP(pc) { addW(D(6).getWord(), eaDisp16(A(6), kEntityX)); }               \
    VX_STEP((pc) + 2) { if (branchTaken(kPL)) VX_JUMP((pc) + 6); }                \
    VX_STEP((pc) + 4) { clrW(eaDisp16(A(6), kEntityX)); }                         \
    VX_STEP((pc) + 6) { addW(D(7).getWord(), eaDisp16(A(6), kEntityY)); }         \
    VX_STEP((pc) + 8) { if (branchTaken(kPL)) VX_JUMP(next); }                    \
    VX_STEP((pc) + 10) { clrW(eaDisp16(A(6), kEntityY)); }

void runEntityScript(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8D77C) { scriptWordsThisRun = 0; btstB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8D77F) { if (branchTaken(kEQ)) VX_JUMP(0x8D785); }
    VX_STEP(0x8D781) { tstL(eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D783) { if (branchTaken(kNE)) VX_JUMP(0x8D78E); }
    VX_STEP(0x8D785) { VX_RETURN; }
    // scriptNextWord.
    VX_STEP(0x8D78E) {
        if (scriptRunTooLong()) VX_RETURN;
        moveaL(eaDisp16(A(6), kEntityScriptPtr), A(0));
    }
    VX_STEP(0x8D791) { moveWEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x8D793) { cmpWImm(0xFFFF, D(0)); }
    VX_STEP(0x8D795) { if (branchTaken(kEQ)) VX_JUMP(entry::kScriptFrameStep); }
    VX_STEP(0x8D797) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x8D799) { addqW(1, D(1)); }
    VX_STEP(0x8D79B) { if (branchTaken(kMI)) VX_JUMP(0x8D7A1); }
    VX_STEP(0x8D79D) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x8D79F) { VX_JUMP(entry::kScriptFrameStep); }
    VX_STEP(0x8D7A1) { peaValue(entry::kScriptNextWord); }
    VX_STEP(0x8D7A3) { asrW(8, D(0)); }
    VX_STEP(0x8D7A5) { negW(D(0)); }
    VX_STEP(0x8D7A7) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x8D7A9) { moveWEa(eaPcIndex(D(0).getWord(), kScriptCommandTable), D(1)); }
    VX_STEP(0x8D7AB) {
        const uint32_t handler = kScriptCommandBase + static_cast<uint32_t>(static_cast<int16_t>(D(1).getWord()));
        // The jump to no label is logged and returns: without the pushed address, to the caller.
        if (handlerIsNoLabel(handler)) sp().setLong(sp().getLong() + 4);
        VX_JUMP(handler);
    }
    // The frame step: move by the step that follows the frame word.
    VX_STEP(0x8D7B8) { moveq(0, D(5)); }
    VX_STEP(0x8D7BB) { moveWEa(eaDisp16(A(0), 2), D(6)); }
    VX_STEP(0x8D7BD) { moveW(D(6).getWord(), eaDisp16(A(6), kEntityStepX)); }
    VX_STEP(0x8D7BF) { addW(D(6).getWord(), eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x8D7C1) { moveWEa(eaDisp16(A(0), 4), D(7)); }
    VX_STEP(0x8D7C3) { moveW(D(7).getWord(), eaDisp16(A(6), kEntityStepY)); }
    VX_STEP(0x8D7C5) { addW(D(7).getWord(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x8D7C7) { moveB(D(5).getLong(), eaDisp16(A(6), kEntityMotionBits)); }
    VX_STEP(0x8D7C9) { addqL(6, eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D7CB) { VX_RETURN; }
    // scriptCommandTable lies at 0x8D7DC-0x8D805; the handlers follow.
    // scriptStall.
    VX_STEP(0x8D806) { VX_RETURN; }
    // scriptGoto.
    VX_STEP(0x8D808) { lea(eaDisp16(A(0), 2), A(0)); }
    VX_STEP(0x8D80B) { addaWEa(eaIndirect(A(0)), A(0)); }
    VX_STEP(0x8D80D) { moveL(A(0).getLong(), eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D80F) { VX_RETURN; }
    // scriptSetAnimation.
    VX_STEP(0x8D816) { moveWEa(eaDisp16(A(0), 2), D(0)); }
    UPDATE_SET_ANIMATION(0x8D819, A(6))
    VX_STEP(0x8D837) { VX_RETURN; }
    // scriptBehaviourSwitch: low byte 0 clears the run bit, 1-0x7F sets it, 0x80 up calls.
    VX_STEP(0x8D846) { moveBEa(eaDisp16(A(0), 1), D(0)); }
    VX_STEP(0x8D849) { if (branchTaken(kMI)) VX_JUMP(0x8D866); }
    VX_STEP(0x8D84B) { bsetB(kRunBehaviourBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x8D84D) { tstB(D(0)); }
    VX_STEP(0x8D84F) { if (branchTaken(kNE)) VX_JUMP(0x8D853); }
    VX_STEP(0x8D851) { bclrB(kRunBehaviourBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x8D853) { addqL(2, eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D855) { VX_RETURN; }
    // scriptCallBehaviour: the behaviour returns to scriptNextWord.
    VX_STEP(0x8D866) { moveLEa(eaDisp16(A(6), kEntityBehaviourPtr), D(0)); }
    VX_STEP(0x8D869) { if (branchTaken(kNE)) VX_JUMP(0x8D86F); }
    VX_STEP(0x8D86B) { addqL(2, eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D86D) { VX_RETURN; }
    VX_STEP(0x8D86F) { moveaL(D(0), A(0)); }
    VX_STEP(0x8D871) { addqL(2, eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D873) { VX_JUMP(A(0).getLong()); }
    // scriptSkipWord, also entered at the NOP in front of it.
    VX_STEP(0x8D876) { /* NOP */ }
    VX_STEP(0x8D878) { addqL(4, eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D87B) { VX_RETURN; }
    // scriptEndAndDeactivate: scriptPtr stays on this command.
    VX_STEP(0x8D87E) { bclrB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8D881) { bsetB(kDyingBit, eaDisp16(A(6), kEntityStateFlags)); }
    UPDATE_END_FRAME(0x8D883)
    // scriptCallRoutine: the routine sees scriptPtr already behind the command.
    VX_STEP(0x8D88E) { addqL(6, eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D891) { movemLPredec(allButSp(), activeStackPointer()); }
    VX_STEP(0x8D893) { moveaL(eaDisp16(A(0), 2), A(1)); }
    VX_STEP(0x8D895) { jsrEa(eaIndirect(A(1))); }
    VX_STEP(0x8D897) { movemLPostinc(activeStackPointer(), allButSp()); }
    VX_STEP(0x8D899) { VX_RETURN; }
    // scriptInlineCode: the code hands back the next script word in A0.
    VX_STEP(0x8D8A2) { jsrEa(eaDisp16(A(0), 2)); }
    VX_STEP(0x8D8A5) { moveL(A(0).getLong(), eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D8A7) { VX_RETURN; }
    // scriptEndFrame.
    VX_STEP(0x8D8AC) { addqL(2, eaDisp16(A(6), kEntityScriptPtr)); }
    UPDATE_END_FRAME(0x8D8AF)
    // scriptLoopSetup: a negative limit word keeps the limit there is.
    VX_STEP(0x8D8B4) { moveWEa(eaDisp16(A(0), 2), eaDisp16(A(6), kLoopCounter)); }
    VX_STEP(0x8D8B7) { moveWEa(eaDisp16(A(0), 4), D(0)); }
    VX_STEP(0x8D8B9) { if (branchTaken(kMI)) VX_JUMP(0x8D8BD); }
    VX_STEP(0x8D8BB) { moveW(D(0).getWord(), eaDisp16(A(6), kLoopLimit)); }
    VX_STEP(0x8D8BD) { moveWEa(eaDisp16(A(0), 6), eaDisp16(A(6), kLoopStep)); }
    VX_STEP(0x8D8BF) { lea(eaDisp16(A(0), 8), A(0)); }
    VX_STEP(0x8D8C1) { moveL(A(0).getLong(), eaDisp16(A(6), kLoopStart)); }
    VX_STEP(0x8D8C3) { moveL(A(0).getLong(), eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D8C5) { VX_RETURN; }
    // scriptLoopStep: the sum is stored only when the loop goes on.
    VX_STEP(0x8D8D8) { moveWEa(eaDisp16(A(6), kLoopCounter), D(0)); }
    VX_STEP(0x8D8DB) { addWEa(eaDisp16(A(6), kLoopStep), D(0)); }
    VX_STEP(0x8D8DD) { moveWEa(eaDisp16(A(6), kLoopLimit), D(1)); }
    VX_STEP(0x8D8DF) { tstW(eaDisp16(A(6), kLoopStep)); }
    VX_STEP(0x8D8E1) { if (branchTaken(kMI)) VX_JUMP(0x8D8F1); }
    VX_STEP(0x8D8E3) { cmpW(D(1).getWord(), D(0)); }
    VX_STEP(0x8D8E5) { if (branchTaken(kGT)) VX_JUMP(0x8D8F7); }
    VX_STEP(0x8D8E7) { moveW(D(0).getWord(), eaDisp16(A(6), kLoopCounter)); }
    VX_STEP(0x8D8E9) { moveLEa(eaDisp16(A(6), kLoopStart), eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D8EB) { VX_RETURN; }
    VX_STEP(0x8D8F1) { cmpW(D(1).getWord(), D(0)); }
    VX_STEP(0x8D8F3) { if (branchTaken(kGE)) VX_JUMP(0x8D8E7); }
    VX_STEP(0x8D8F7) { addqL(2, eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D8F9) { VX_RETURN; }
    // scriptSetPosition.
    VX_STEP(0x8D912) { moveWEa(eaDisp16(A(0), 2), eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x8D915) { moveWEa(eaDisp16(A(0), 4), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x8D917) { addqL(6, eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D919) { VX_RETURN; }
    // scriptSetViewPosition.
    VX_STEP(0x8D924) { moveWEa(var(kCameraX), D(0)); }
    VX_STEP(0x8D927) { addWEa(eaDisp16(A(0), 2), D(0)); }
    VX_STEP(0x8D929) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x8D92B) { moveWEa(var(kCameraY), D(0)); }
    VX_STEP(0x8D92D) { addWEa(eaDisp16(A(0), 4), D(0)); }
    VX_STEP(0x8D92F) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x8D931) { addqL(6, eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D933) { VX_RETURN; }
    // scriptReducedStep: the stored step is kept; only the move is two thirds of it.
    VX_STEP(0x8D942) { addqL(2, eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D945) { moveq(0, D(0)); }
    VX_STEP(0x8D947) { moveBEa(eaDisp16(A(0), 1), D(0)); }
    VX_STEP(0x8D949) { if (branchTaken(kMI)) VX_JUMP(0x8D94D); }
    VX_STEP(0x8D94B) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x8D94D) { moveWEa(eaDisp16(A(6), kEntityStepX), D(6)); }
    VX_STEP(0x8D94F) { moveWEa(eaDisp16(A(6), kEntityStepY), D(7)); }
    VX_STEP(0x8D951) { VX_CALL(entry::kReduceStepsByThird); }
    UPDATE_MOVE_CLAMPED(0x8D953, 0x8D95F)
    UPDATE_END_FRAME(0x8D95F)
    // scriptCallSub: one level; a call inside a subroutine replaces the return.
    VX_STEP(0x8D97E) { moveL(A(0).getLong(), D(0)); }
    VX_STEP(0x8D981) { addqL(4, D(0)); }
    VX_STEP(0x8D983) { moveL(D(0).getLong(), eaDisp16(A(6), kScriptReturn)); }
    VX_STEP(0x8D985) { lea(eaDisp16(A(0), 2), A(0)); }
    VX_STEP(0x8D987) { addaWEa(eaIndirect(A(0)), A(0)); }
    VX_STEP(0x8D989) { moveL(A(0).getLong(), eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D98B) { VX_RETURN; }
    // scriptReturnSub.
    VX_STEP(0x8D994) { moveLEa(eaDisp16(A(6), kScriptReturn), eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D997) { VX_RETURN; }
    // scriptHideFrame.
    VX_STEP(0x8D99C) { bclrB(kDrawableBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8D99F) { addqL(2, eaDisp16(A(6), kEntityScriptPtr)); }
    UPDATE_END_FRAME(0x8D9A1)
    // scriptWalk: route followers walk at routeSpeed, others at two thirds of their speed.
    VX_STEP(0x8D9AA) { addqL(4, eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8D9AD) { moveWEa(eaDisp16(A(0), 2), eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x8D9AF) { moveq(0, D(1)); }
    VX_STEP(0x8D9B1) { moveBEa(eaDisp16(A(0), 1), D(1)); }
    VX_STEP(0x8D9B3) { moveWEa(eaDisp16(A(6), kEntitySpeed), D(0)); }
    VX_STEP(0x8D9B5) { btstB(kOnRouteBit, eaDisp16(A(6), kEntityBehaviourFlags)); }
    VX_STEP(0x8D9B7) { if (branchTaken(kEQ)) VX_JUMP(0x8D9BD); }
    VX_STEP(0x8D9B9) { moveWEa(var(kRouteSpeed), D(0)); }
    VX_STEP(0x8D9BB) { VX_JUMP(0x8D9BF); }
    VX_STEP(0x8D9BD) { VX_CALL(entry::kTwoThirds); }
    VX_STEP(0x8D9BF) { VX_CALL(entry::kVelocityFromDirection); }
    VX_STEP(0x8D9C1) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityStepX)); }
    VX_STEP(0x8D9C3) { moveW(D(1).getWord(), eaDisp16(A(6), kEntityStepY)); }
    VX_STEP(0x8D9C5) { moveW(D(0).getWord(), D(6)); }
    VX_STEP(0x8D9C7) { moveW(D(1).getWord(), D(7)); }
    UPDATE_MOVE_CLAMPED(0x8D9C9, 0x8D9D5)
    VX_STEP(0x8D9D5) { clrB(eaDisp16(A(6), kEntityMotionBits)); }
    UPDATE_END_FRAME(0x8D9D7)
    // scriptAddFrame.
    VX_STEP(0x8DA02) { moveWEa(eaDisp16(A(0), 2), D(0)); }
    VX_STEP(0x8DA05) { addW(D(0).getWord(), eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x8DA07) { addqL(4, eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8DA09) { VX_RETURN; }
    // scriptSurfaceSound: the sound of the surface class of the tile under the hotspot.
    VX_STEP(0x8DA10) { addqL(2, eaDisp16(A(6), kEntityScriptPtr)); }
    VX_STEP(0x8DA13) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(0x8DA15) { swap(D(0)); }
    VX_STEP(0x8DA17) { andWImm(0x1FF, D(0)); }
    VX_STEP(0x8DA19) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x8DA1B) { moveaL(var(kTileInfoTablePtr), A(0)); }
    VX_STEP(0x8DA1D) { moveBEa(eaIndexWord(A(0), 0, D(0).getLong()), D(0)); }
    VX_STEP(0x8DA1F) { andWImm(15, D(0)); }
    VX_STEP(0x8DA21) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x8DA23) { moveaL(var(kSurfaceSoundTablePtr), A(0)); }
    VX_STEP(0x8DA25) { moveWEa(eaIndexWord(A(0), 0, D(0).getLong()), D(0)); }
    VX_STEP(0x8DA27) { if (branchTaken(kEQ)) VX_JUMP(0x8DA33); }
    VX_STEP(0x8DA29) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(0x8DA2B) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x8DA2D) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x8DA2F) { moveLEa(popL(), D(1)); }
    VX_STEP(0x8DA33) { moveaL(popL(), A(0)); }
    VX_STEP(0x8DA35) { VX_RETURN; }
    VX_END;
}

#undef UPDATE_MOVE_CLAMPED
#undef UPDATE_END_FRAME

}  // namespace game::update
