// The dormant developer sound test: four slots of an effect number and that number's stored
// volume, edited and played from the keyboard, drawn with a small-text printer of 16 by 8 bobs.
// Nothing in the game enters it.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/sound/sound.h"
#include "game/sound/sound_ops.h"
#include "game/sound/sound_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::sound {

using namespace Sim68k;

namespace {

// The keys: a match first waits until keyChar no longer holds it, then acts.
#define VX_KEY_WAIT(pc, key, next)                                           \
    VX_STEP(pc) { cmpBImm(key, var(kKeyChar)); }                             \
    VX_STEP((pc) + 2) { if (branchTaken(kNE)) VX_JUMP(next); }               \
    VX_STEP((pc) + 4) { cmpBImm(key, var(kKeyChar)); }                       \
    VX_STEP((pc) + 6) { if (branchTaken(kEQ)) VX_WAIT_LOOP((pc) + 4); }

// An edit, then the redraw; 6 steps.
#define VX_KEY_EDIT(pc, key, routine)                                        \
    VX_KEY_WAIT(pc, key, (pc) + 12)                                          \
    VX_STEP((pc) + 8) { VX_CALL(routine); }                                  \
    VX_STEP((pc) + 10) { VX_JUMP(entry::kSoundTestRedraw); }

// Slot i on channel i, at the volume stored for its effect number; no redraw. 12 steps.
#define VX_KEY_PLAY(pc, key, slot)                                                                  \
    VX_KEY_WAIT(pc, key, (pc) + 24)                                                                 \
    VX_STEP((pc) + 8) { moveq(slot, D(0)); }                                                        \
    VX_STEP((pc) + 10) { moveLEa(eaAbsLong(kTestSlots + 8 * (slot)), D(1)); }                       \
    VX_STEP((pc) + 12) { lslW(2, D(1)); }                                                           \
    VX_STEP((pc) + 14) { lea(eaAbsLong(kTestEffectVolumes), A(0)); }                                \
    VX_STEP((pc) + 16) { moveLEa(eaIndexWord(A(0), 0, D(1).getLong()), D(1)); }                     \
    VX_STEP((pc) + 18) { VX_CALL(entry::kSetChannelVolume); }                                       \
    VX_STEP((pc) + 20) { moveLEa(eaAbsLong(kTestSlots + 8 * (slot)), D(1)); }                       \
    VX_STEP((pc) + 22) { VX_CALL(entry::kPlayChannelEffect); }

// Bit 0 of the screen-faded flag set, and a fade-out started only when it was clear.
#define VX_FADE_OUT_ONCE(pc)                                                 \
    VX_STEP(pc) { bsetB(0, var(kScreenFadedOut)); }                          \
    VX_STEP((pc) + 2) { if (branchTaken(kNE)) VX_JUMP((pc) + 6); }           \
    VX_STEP((pc) + 4) { VX_CALL(entry::kStartFadeOut); }

}  // namespace

// printSmallText, A0 = text, D6/D7 = x/y, and behind its return the sound-test screen.
void printSmallText(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x99564) { /* an instruction without effect */ }
    VX_STEP(0x99566) { moveq(0, D(0)); }
    VX_STEP(0x99569) { moveBEa(eaPostIncB(A(0)), D(0)); }
    VX_STEP(0x9956B) { if (branchTaken(kEQ)) VX_JUMP(0x9959A); }
    // A blank is drawn as the digit zero.
    VX_STEP(0x9956D) { cmpBImm(0x20, D(0)); }
    VX_STEP(0x9956F) { if (branchTaken(kNE)) VX_JUMP(0x99573); }
    VX_STEP(0x99571) { moveq(0x30, D(0)); }
    VX_STEP(0x99573) { moveW(D(6).getWord(), pushW()); }
    VX_STEP(0x99575) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(0x99577) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x99579) { moveaL(var(kSmallFontGraphics), A(2)); }
    VX_STEP(0x9957B) { subWImm(30, D(0)); }
    VX_STEP(0x9957D) { VX_CALL(entry::kDrawBob16x8); }
    VX_STEP(0x9957F) { moveaL(popL(), A(0)); }
    VX_STEP(0x99581) { moveWEa(popW(), D(7)); }
    VX_STEP(0x99583) { moveWEa(popW(), D(6)); }
    VX_STEP(0x99585) { addqW(5, D(6)); }
    VX_STEP(0x99587) { VX_JUMP(0x99566); }
    VX_STEP(0x9959A) { VX_RETURN; }

    // The sound test: fade out, clear, draw straight into the shown buffer.
    VX_STEP(0x9959C) { clrB(var(kClockRunning)); }
    VX_STEP(0x9959F) { VX_CALL(entry::kStartFadeOutAlt); }
    VX_STEP(0x995A1) { clrB(var(kFadeRate)); }
    VX_FADE_OUT_ONCE(0x995A3)
    VX_STEP(0x995A9) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x995AB) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x995A9); }
    VX_STEP(0x995AD) { clrB(var(kFadeRate)); }
    VX_STEP(0x995AF) { tstW(var(kPaletteFadeOut + 2)); }
    VX_STEP(0x995B1) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x995AF); }
    VX_STEP(0x995B3) { moveaL(var(kDrawScreen), A(0)); }
    VX_STEP(0x995B5) { VX_CALL(entry::kBlitClearPlayfield); }
    VX_STEP(0x995B7) { VX_CALL(entry::kResetScrollState); }
    VX_STEP(0x995B9) { VX_CALL(entry::kFlipScreens); }
    VX_STEP(0x995BB) { moveLEa(var(kDrawScreen), pushL()); }
    VX_STEP(0x995BD) { moveLEa(var(kShownScreen), var(kDrawScreen)); }
    VX_STEP(0x995BF) { clrB(var(kFadeRate)); }
    VX_STEP(0x995C1) { sccWrite(var(kLoadingScreenArmed), 0xFF); }
    VX_STEP(0x995C3) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x995C5) { moveq(2, D(0)); }
    VX_STEP(0x995C7) { VX_CALL(entry::kStartFadeIn); }

    // Redraw: captions, each slot's effect number and volume, the selection markers.
    VX_STEP(0x99606) { moveaL(var(kDrawScreen), A(0)); }
    VX_STEP(0x99609) { VX_CALL(entry::kBlitClearPlayfield); }
    VX_STEP(0x9960B) { lea(eaAbsLong(kSoundTestLabels), A(0)); }
    VX_STEP(0x9960D) { VX_CALL(entry::kPrintTextListSmall); }
    VX_STEP(0x9960F) { lea(eaAbsLong(kTestSlots), A(1)); }
    VX_STEP(0x99611) { moveLEa(eaIndirect(A(1)), D(0)); }
    VX_STEP(0x99613) { if (branchTaken(kMI)) VX_JUMP(0x99633); }
    VX_STEP(0x99615) { moveWEa(eaDisp16(A(1), kTestSlotX), D(6)); }
    VX_STEP(0x99617) { moveWEa(eaDisp16(A(1), kTestSlotY), D(7)); }
    VX_STEP(0x99619) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x9961B) { VX_CALL(entry::kPrintThreeDigits); }
    VX_STEP(0x9961D) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x9961F) { lslW(2, D(0)); }
    VX_STEP(0x99621) { lea(eaAbsLong(kTestEffectVolumes), A(0)); }
    VX_STEP(0x99623) { moveLEa(eaIndexWord(A(0), 0, D(0).getLong()), D(0)); }
    VX_STEP(0x99625) { addWImm(40, D(6)); }
    VX_STEP(0x99627) { VX_CALL(entry::kPrintThreeDigits); }
    VX_STEP(0x99629) { addqL(8, A(1)); }
    VX_STEP(0x9962B) { VX_JUMP(0x99611); }
    VX_STEP(0x99633) { lea(eaAbsLong(kTestSlotRing), A(1)); }
    VX_STEP(0x99635) { moveWImm(145, D(6)); }
    VX_STEP(0x99637) { moveq(1, D(0)); }
    VX_STEP(0x99639) { moveq(3, D(2)); }
    VX_STEP(0x9963B) { bclrB(0, var(kZeroPadFlag)); }
    VX_STEP(0x9963D) { moveWEa(eaDisp16(A(1), kRingMarkerY), D(7)); }
    VX_STEP(0x9963F) { VX_CALL(entry::kPrintOneDigit); }
    VX_STEP(0x99641) { addqL(8, A(1)); }
    VX_STEP(0x99643) { moveq(0, D(0)); }
    VX_STEP(0x99645) { if (dbcc(kF, D(2))) VX_JUMP(0x9963B); }

    // One polling pass over the keys; only Enter leaves.
    VX_STEP(0x99682) { cmpBImm('U', var(kKeyChar)); }
    VX_STEP(0x99685) { if (branchTaken(kNE)) VX_JUMP(0x99691); }
    VX_STEP(0x99687) { cmpBImm('U', var(kKeyChar)); }
    VX_STEP(0x99689) { if (branchTaken(kEQ)) VX_WAIT_LOOP(0x99687); }
    VX_STEP(0x9968B) { VX_CALL(entry::kSelectNextTestSlot); }
    VX_STEP(0x9968D) { VX_JUMP(entry::kSoundTestRedraw); }
    VX_KEY_EDIT(0x99691, 'I', entry::kNextTestEffect)
    VX_KEY_EDIT(0x9969D, 'O', entry::kPreviousTestEffect)
    VX_KEY_PLAY(0x996A9, '1', 0)
    VX_KEY_PLAY(0x996C1, '2', 1)
    VX_KEY_PLAY(0x996D9, '3', 2)
    VX_KEY_PLAY(0x996F1, '4', 3)
    VX_KEY_EDIT(0x99709, 'V', entry::kIncreaseTestVolume)
    VX_KEY_EDIT(0x99715, 'B', entry::kDecreaseTestVolume)
    VX_KEY_WAIT(0x99721, 'Q', 0x9972B)
    VX_STEP(0x99729) { VX_CALL(entry::kSoundTestQKeyHook); }
    VX_KEY_WAIT(0x9972B, 0x0D, entry::kSoundTestKeys)

    // Leave: the drawing target back, fade into the level's palette, the clock running again.
    VX_STEP(0x99733) { moveLEa(popL(), var(kDrawScreen)); }
    VX_STEP(0x99735) { clrB(var(kFadeRate)); }
    VX_FADE_OUT_ONCE(0x99737)
    VX_STEP(0x9973D) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x9973F) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x9973D); }
    VX_STEP(0x99741) { clrB(var(kFadeRate)); }
    VX_STEP(0x99743) { VX_CALL(entry::kResetScrollState); }
    VX_STEP(0x99745) { moveWEa(var(kLevelPalette), D(0)); }
    VX_STEP(0x99747) { clrB(var(kFadeRate)); }
    VX_STEP(0x99749) { sccWrite(var(kLoadingScreenArmed), 0xFF); }
    VX_STEP(0x9974B) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x9974D) { VX_CALL(entry::kStartFadeIn); }
    VX_STEP(0x9974F) { VX_CALL(entry::kStartFadeInAlt); }
    VX_STEP(0x99751) { sccWrite(var(kClockRunning), 0xFF); }
    VX_STEP(0x9985A) { VX_RETURN; }
    VX_END;
}

namespace {

// MOVE.L 8(A0),(A0)+: the source's address is taken before A0 moves.
void moveDownOneEntry() {
    MemoryLocation& source = eaDisp16(A(0), 8);
    moveLEa(source, eaPostIncL(A(0)));
}

}  // namespace

// The ring [r0, r1, r2, r3] becomes [r1, r2, r3, r0]: the next slot is selected.
void selectNextTestSlot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9985C) { lea(eaAbsLong(kTestSlotRing), A(0)); }
    VX_STEP(0x9985F) { moveLEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x99861) { moveLEa(eaDisp16(A(0), 4), D(1)); }
    VX_STEP(0x99863) { moveDownOneEntry(); }
    VX_STEP(0x99865) { moveDownOneEntry(); }
    VX_STEP(0x99867) { moveDownOneEntry(); }
    VX_STEP(0x99869) { moveDownOneEntry(); }
    VX_STEP(0x9986B) { moveDownOneEntry(); }
    VX_STEP(0x9986D) { moveDownOneEntry(); }
    VX_STEP(0x9986F) { moveL(D(0).getLong(), eaPostIncL(A(0))); }
    VX_STEP(0x99871) { moveL(D(1).getLong(), eaIndirect(A(0))); }
    VX_STEP(0x99873) { VX_RETURN; }
    VX_END;
}

namespace {

// The selected slot's effect number, or the volume stored for it, stepped by `step` and masked.
template <uint32_t e>
void editTestSlot(uint32_t entryAddress, bool volume, int step) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveaL(eaAbsLong(kTestSlotRing), A(0)); }
    VX_STEP(e + 3) {
        if (volume) moveLEa(eaIndirect(A(0)), D(0));
    }
    VX_STEP(e + 5) {
        if (volume) lslW(2, D(0));
    }
    VX_STEP(e + 7) {
        if (volume) lea(eaAbsLong(kTestEffectVolumes), A(0));
    }
    VX_STEP(e + 9) {
        if (volume) addaWEa(D(0), A(0));
    }
    VX_STEP(e + 11) { moveLEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(e + 13) {
        if (step > 0) {
            addqL(1, D(0));
        } else {
            subqL(1, D(0));
        }
    }
    VX_STEP(e + 15) { andLImm(volume ? 0x3F : 0x7F, D(0)); }
    VX_STEP(e + 17) { moveL(D(0).getLong(), eaIndirect(A(0))); }
    VX_STEP(e + 19) { VX_RETURN; }
    VX_END;
}

// Three characters or one, then drawn; every register comes back.
template <uint32_t e>
void printDigits(uint32_t entryAddress, uint32_t formatter, int32_t terminator) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) { movemLPredec(allButSp(), sp()); }
    VX_STEP(e + 3) { moveW(D(7).getWord(), pushW()); }
    VX_STEP(e + 5) { moveW(D(6).getWord(), pushW()); }
    VX_STEP(e + 7) { lea(var(kSoundTestDigitBuffer), A(0)); }
    VX_STEP(e + 9) { clrB(eaDisp16(A(0), terminator)); }
    VX_STEP(e + 11) { VX_CALL(formatter); }
    VX_STEP(e + 13) { moveWEa(popW(), D(6)); }
    VX_STEP(e + 15) { moveWEa(popW(), D(7)); }
    VX_STEP(e + 17) { lea(var(kSoundTestDigitBuffer), A(0)); }
    VX_STEP(e + 19) { VX_CALL(entry::kPrintSmallText); }
    VX_STEP(e + 21) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(e + 23) { VX_RETURN; }
    VX_END;
}

}  // namespace

void decreaseTestVolume(uint32_t e) { editTestSlot<entry::kDecreaseTestVolume>(e, true, -1); }
void increaseTestVolume(uint32_t e) { editTestSlot<entry::kIncreaseTestVolume>(e, true, 1); }
void nextTestEffect(uint32_t e) { editTestSlot<entry::kNextTestEffect>(e, false, 1); }
void previousTestEffect(uint32_t e) { editTestSlot<entry::kPreviousTestEffect>(e, false, -1); }
void printThreeDigits(uint32_t e) { printDigits<entry::kPrintThreeDigits>(e, entry::kFormatDecimal3, 3); }
void printOneDigit(uint32_t e) { printDigits<entry::kPrintOneDigit>(e, entry::kFormatDecimal1, 1); }

void soundTestQKeyHook(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x99BC0) { VX_RETURN; }
    VX_END;
}

}  // namespace game::sound
