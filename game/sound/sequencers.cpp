// The two pattern sequencers of the sound driver. Each pass counts a row down, then the rows of
// the current event, and when both have run out reads the pattern's next bytes: notes start, and
// commands go through the sequencer's table of branches, whose handlers lie in gameMain's text
// and come back to the read point or to the end of the event.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/sound/sound.h"
#include "game/sound/sound_ops.h"
#include "game/sound/sound_vars.h"
#include "runtime/log.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::sound {

using namespace Sim68k;

namespace {

constexpr int kMusicTrackTurns = 64;
// Only the game thread runs the sound driver; the count lives for one read of a pattern.
thread_local int musicTrackTurnsLeft = kMusicTrackTurns;

}  // namespace

bool takeMusicTrackTurn() {
    if (musicTrackTurnsLeft > 0) {
        --musicTrackTurnsLeft;
        return true;
    }
    static LogOnce said;
    if (said.first()) logMessage("music: a track goes round in a circle without a note; the song ends there");
    return false;
}

// D7 + 1 passes for the music voice; its notes wait while the channel's effect voice plays.
void stepMusicSequence(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0xA2AB6) { tstL(ch(kPatternPos)); }
    VX_STEP(0xA2AB9) { if (branchTaken(kEQ)) VX_JUMP(0xA2AFF); }
    VX_STEP(0xA2ABB) { tstB(drv(kDriverHalfSpeedSkip)); }
    VX_STEP(0xA2ABD) { if (branchTaken(kNE)) VX_JUMP(0xA2AFF); }
    VX_STEP(0xA2ABF) { subqB(1, ch(kRowCounter)); }
    VX_STEP(0xA2AC1) { if (branchTaken(kNE)) VX_JUMP(0xA2AFF); }
    VX_STEP(0xA2AC3) { subqB(1, ch(kDurationCounter)); }
    VX_STEP(0xA2AC5) { if (branchTaken(kEQ)) VX_JUMP(0xA2ACB); }
    VX_STEP(0xA2AC7) { moveBEa(ch(kRowSpeed), ch(kRowCounter)); }
    VX_STEP(0xA2AC9) { VX_JUMP(0xA2AFF); }
    VX_STEP(0xA2ACB) {
        musicTrackTurnsLeft = kMusicTrackTurns;
        moveaL(ch(kPatternPos), A(1));
    }
    VX_STEP(0xA2AD8) { moveq(0, D(0)); }
    VX_STEP(0xA2ADB) { moveBEa(eaPostIncB(A(1)), D(0)); }
    VX_STEP(0xA2ADD) { if (branchTaken(kMI)) VX_JUMP(0xA2AEB); }
    VX_STEP(0xA2ADF) { tstL(ch(kPatternPos + kEffectSequencer)); }
    VX_STEP(0xA2AE1) { if (branchTaken(kNE)) VX_JUMP(entry::kMusicSequenceDone); }
    VX_STEP(0xA2AE3) { lea(eaAbsLong(kSoundPeriodTable), A(2)); }
    VX_STEP(0xA2AE5) { moveWEa(eaIndexWord(A(2), 0, D(0).getLong()), D(1)); }
    VX_STEP(0xA2AE7) { VX_CALL(entry::kStartMusicVoiceNote); }
    VX_STEP(0xA2AE9) { VX_JUMP(entry::kMusicSequenceDone); }
    // Command 0x80 + k: entry k of the table of two-byte branches.
    VX_STEP(0xA2AEB) { addB(D(0).getByte(), D(0)); }
    VX_STEP(0xA2AED) { VX_JUMP(addressOf(eaPcIndex(D(0).getLong(), entry::kMusicCommandTable))); }
    VX_STEP(0xA2AF0) { moveL(A(1).getLong(), ch(kPatternPos)); }
    VX_STEP(0xA2AF3) { moveBEa(ch(kNoteDuration), ch(kDurationCounter)); }
    VX_STEP(0xA2AF5) { moveBEa(ch(kRowSpeed), ch(kRowCounter)); }
    VX_STEP(0xA2AFF) { if (dbcc(kF, D(7))) VX_JUMP(0xA2AB6); }
    VX_STEP(0xA2B03) { VX_RETURN; }
    VX_END;
}

// One pass for the effect voice, while effects are on.
void stepEffectSequence(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0xA2E3C) { btstB(2, drv(kDriverMode + 1)); }
    VX_STEP(0xA2E3F) { if (branchTaken(kEQ)) VX_JUMP(0xA2E8B); }
    VX_STEP(0xA2E41) { tstL(ch(kPatternPos + kEffectSequencer)); }
    VX_STEP(0xA2E43) { if (branchTaken(kEQ)) VX_JUMP(0xA2E8B); }
    VX_STEP(0xA2E45) { tstB(drv(kDriverHalfSpeedSkip)); }
    VX_STEP(0xA2E47) { if (branchTaken(kNE)) VX_JUMP(0xA2E8B); }
    VX_STEP(0xA2E49) { subqB(1, ch(kRowCounter + kEffectSequencer)); }
    VX_STEP(0xA2E4B) { if (branchTaken(kNE)) VX_JUMP(0xA2E8B); }
    VX_STEP(0xA2E4D) { subqB(1, ch(kDurationCounter + kEffectSequencer)); }
    VX_STEP(0xA2E4F) { if (branchTaken(kEQ)) VX_JUMP(0xA2E55); }
    VX_STEP(0xA2E51) { moveBEa(ch(kRowSpeed + kEffectSequencer), ch(kRowCounter + kEffectSequencer)); }
    VX_STEP(0xA2E53) { VX_JUMP(0xA2E8B); }
    VX_STEP(0xA2E55) { moveaL(ch(kPatternPos + kEffectSequencer), A(1)); }
    VX_STEP(0xA2E66) { moveq(0, D(0)); }
    VX_STEP(0xA2E69) { moveBEa(eaPostIncB(A(1)), D(0)); }
    VX_STEP(0xA2E6B) { if (branchTaken(kMI)) VX_JUMP(0xA2E77); }
    VX_STEP(0xA2E6D) { lea(eaAbsLong(kSoundPeriodTable), A(2)); }
    VX_STEP(0xA2E6F) { moveWEa(eaIndexWord(A(2), 0, D(0).getLong()), D(1)); }
    VX_STEP(0xA2E71) { VX_CALL(entry::kStartEffectVoiceNote); }
    VX_STEP(0xA2E73) { VX_JUMP(entry::kEffectSequenceDone); }
    VX_STEP(0xA2E77) { addB(D(0).getByte(), D(0)); }
    VX_STEP(0xA2E79) { VX_JUMP(addressOf(eaPcIndex(D(0).getLong(), entry::kEffectCommandTable))); }
    VX_STEP(0xA2E7C) { moveL(A(1).getLong(), ch(kPatternPos + kEffectSequencer)); }
    VX_STEP(0xA2E7F) { moveBEa(ch(kNoteDuration + kEffectSequencer), ch(kDurationCounter + kEffectSequencer)); }
    VX_STEP(0xA2E81) { moveBEa(ch(kRowSpeed + kEffectSequencer), ch(kRowCounter + kEffectSequencer)); }
    VX_STEP(0xA2E8B) { VX_RETURN; }
    VX_END;
}

}  // namespace game::sound
