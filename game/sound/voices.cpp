// Voice processing of the sound driver: below the note level, for one voice of the channel in A0.
// Every routine exists twice, for the music voice and, on the fields kEffectVoice further on, for
// the effect voice; each pair shares one body here, told where its routine lies (`e`) and which
// voice it works on (`v`). The instrument number lies kEffectSequencer further on, not
// kEffectVoice.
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

constexpr int32_t kMusic = 0;
constexpr int32_t kEffect = kEffectVoice;

// The loop part of the sample once the DMA runs; D7 := the extra sequencer passes either way.
template <uint32_t e>
void voiceLoop(uint32_t entryAddress, int32_t v) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) { bclrB(0, ch(kLoopPending + v)); }
    VX_STEP(e + 3) { if (branchTaken(kEQ)) VX_JUMP(e + 23); }
    VX_STEP(e + 5) { moveaL(ch(kAudioRegisterBase), A(2)); }
    VX_STEP(e + 7) { moveq(0, D(0)); }
    VX_STEP(e + 9) { moveWEa(ch(kLoopStart + v), D(0)); }
    VX_STEP(e + 11) { addL(D(0).getLong(), D(0)); }
    VX_STEP(e + 13) { moveaL(ch(kSampleAddress + v), A(1)); }
    VX_STEP(e + 15) { addaLEa(D(0), A(1)); }
    // A long store to AUDxLC only stores; the length's word store makes both count.
    VX_STEP(e + 17) { moveL(A(1).getLong(), eaIndirect(A(2))); }
    VX_STEP(e + 19) { moveWEa(ch(kLoopLength + v), eaDisp16(A(2), kAudioLength)); }
    VX_STEP(e + 23) { moveq(0, D(7)); }
    VX_STEP(e + 25) { moveBEa(drv(kDriverExtraSteps), D(7)); }
    VX_STEP(e + 27) { VX_RETURN; }
    VX_END;
}

// The channel's DMA on, one tick after the note start.
template <uint32_t e>
void voiceDma(uint32_t entryAddress, int32_t v) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) { bclrB(0, ch(kDmaStartPending + v)); }
    VX_STEP(e + 3) { if (branchTaken(kEQ)) VX_JUMP(e + 13); }
    VX_STEP(e + 5) { sccWrite(ch(kLoopPending + v), 0xFF); }
    VX_STEP(e + 7) { moveWEa(ch(kDmaBit + v), D(0)); }
    VX_STEP(e + 9) { orWImm(0x8200, D(0)); }
    VX_STEP(e + 11) { moveW(D(0).getWord(), eaDisp16(A(6), kDmaconOffset)); }
    VX_STEP(e + 13) { VX_RETURN; }
    VX_END;
}

// A2 := the channel's registers, then envelope, tremolo and, falling through into it, the
// volume write.
template <uint32_t e>
void voiceVolume(uint32_t entryAddress, uint32_t envelope, uint32_t tremolo, uint32_t write) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveaL(ch(kAudioRegisterBase), A(2)); }
    VX_STEP(e + 3) { VX_CALL(envelope); }
    VX_STEP(e + 5) { VX_CALL(tremolo); }
    VX_STEP(e + 7) { VX_JUMP(write); }
    VX_END;
}

// The level times the instrument's and the channel's volume factors (each of 64 full), limited to
// 0..64 only at the register.
template <uint32_t e>
void writeVolume(uint32_t entryAddress, int32_t v) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveWEa(ch(kVoiceVolume + v), D(0)); }
    VX_STEP(e + 3) { mulsWEa(ch(kInstrumentVolume + v), D(0)); }
    VX_STEP(e + 5) { asrW(6, D(0)); }
    VX_STEP(e + 7) { mulsWEa(drv(kDriverChannelVolume), D(0)); }
    VX_STEP(e + 9) { asrW(6, D(0)); }
    VX_STEP(e + 11) { moveW(D(0).getWord(), ch(kVoiceVolume + v)); }
    VX_STEP(e + 13) { if (branchTaken(kPL)) VX_JUMP(e + 17); }
    VX_STEP(e + 15) { moveq(0, D(0)); }
    VX_STEP(e + 17) { cmpWImm(64, D(0)); }
    VX_STEP(e + 19) { if (branchTaken(kLE)) VX_JUMP(e + 23); }
    VX_STEP(e + 21) { moveq(64, D(0)); }
    VX_STEP(e + 23) { moveW(D(0).getWord(), eaDisp16(A(2), kAudioVolume)); }
    VX_STEP(e + 25) { VX_RETURN; }
    VX_END;
}

// The volume scaled by the next tremolo value, a signed fraction of 128.
template <uint32_t e>
void tremoloStep(uint32_t entryAddress, int32_t v) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveLEa(ch(kTremoloTable + v), D(0)); }
    VX_STEP(e + 3) { if (branchTaken(kEQ)) VX_JUMP(e + 35); }
    VX_STEP(e + 5) { moveaL(D(0), A(1)); }
    VX_STEP(e + 7) { addaLEa(ch(kTremoloPos + v), A(1)); }
    VX_STEP(e + 9) { moveBEa(eaIndirect(A(1)), D(1)); }
    VX_STEP(e + 11) { extW(D(1)); }
    VX_STEP(e + 13) { mulsWEa(ch(kVoiceVolume + v), D(1)); }
    VX_STEP(e + 15) { asrW(7, D(1)); }
    VX_STEP(e + 17) { addW(D(1).getWord(), ch(kVoiceVolume + v)); }
    VX_STEP(e + 19) { addqL(1, ch(kTremoloPos + v)); }
    VX_STEP(e + 21) { moveLEa(ch(kTremoloPos + v), D(0)); }
    VX_STEP(e + 23) { cmpLEa(ch(kTremoloEnd + v), D(0)); }
    VX_STEP(e + 25) { if (branchTaken(kNE)) VX_JUMP(e + 35); }
    VX_STEP(e + 27) { moveq(0, D(0)); }
    VX_STEP(e + 29) { moveWEa(ch(kTremoloLoopStart + v), D(0)); }
    VX_STEP(e + 31) { addL(D(0).getLong(), D(0)); }
    VX_STEP(e + 33) { moveL(D(0).getLong(), ch(kTremoloPos + v)); }
    VX_STEP(e + 35) { VX_RETURN; }
    VX_END;
}


// One envelope step: the level along the running ramp, which ends when its counter wraps below
// 0; a finished attack sets up the decay through the phase entries (two branches that the
// routine calls at phase + e + 0x52), a finished decay or release leaves no ramp. The music form
// sign-extends the delta before testing it, the effect form after; the result is the same.
template <uint32_t e>
void envelopeStep(uint32_t entryAddress, int32_t v, bool extendFirst) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) { tstB(ch(kEnvPhase + v)); }
    VX_STEP(e + 3) { if (branchTaken(kEQ)) VX_JUMP(e + 0x83); }
    VX_STEP(e + 5) { moveWImm(0x00FF, D(2)); }
    VX_STEP(e + 7) { moveq(0, D(0)); }
    VX_STEP(e + 9) { moveBEa(ch(kEnvDelta + v), D(0)); }
    VX_STEP(e + 11) {
        if (extendFirst) {
            extW(D(0));
        } else {
            tstB(D(0));
        }
    }
    VX_STEP(e + 13) { if (branchTaken(kEQ)) VX_JUMP(e + 35); }
    VX_STEP(e + 15) {
        if (!extendFirst) extW(D(0));
    }
    VX_STEP(e + 17) { moveq(0, D(1)); }
    VX_STEP(e + 19) { moveBEa(ch(kEnvCounter + v), D(1)); }
    VX_STEP(e + 21) { if (branchTaken(kEQ)) VX_JUMP(e + 33); }
    VX_STEP(e + 23) { mulsW(D(1).getWord(), D(0)); }
    VX_STEP(e + 25) { moveBEa(ch(kEnvDuration + v), D(1)); }
    VX_STEP(e + 27) { if (branchTaken(kEQ)) VX_JUMP(e + 33); }
    VX_STEP(e + 29) { divsW(D(1).getWord(), D(0)); }
    VX_STEP(e + 31) { VX_JUMP(e + 35); }
    VX_STEP(e + 33) { moveq(0, D(0)); }
    VX_STEP(e + 35) { moveBEa(ch(kEnvTarget + v), D(1)); }
    VX_STEP(e + 37) { subB(D(0).getByte(), D(1)); }
    VX_STEP(e + 39) { moveB(D(1).getByte(), ch(kEnvLevel + v)); }
    VX_STEP(e + 41) { subqB(1, ch(kEnvCounter + v)); }
    VX_STEP(e + 43) { if (branchTaken(kCC)) VX_JUMP(e + 0x83); }
    // The ramp has ended.
    VX_STEP(e + 45) { tstB(ch(kEnvPhase + v)); }
    VX_STEP(e + 47) { if (branchTaken(kMI)) VX_JUMP(e + 0x7D); }
    VX_STEP(e + 49) { moveq(0, D(0)); }
    VX_STEP(e + 51) { moveBEa(ch(kEnvPhase + v), D(0)); }
    VX_STEP(e + 53) { VX_CALL(addressOf(eaPcIndex(D(0).getLong(), e + 0x52))); }
    VX_STEP(e + 55) { VX_JUMP(e + 0x83); }
    // The phase entries: decay ended, attack ended.
    VX_STEP(e + 0x54) { VX_JUMP(e + 0x59); }
    VX_STEP(e + 0x56) { VX_JUMP(e + 0x5D); }
    VX_STEP(e + 0x59) { clrB(ch(kEnvPhase + v)); }
    VX_STEP(e + 0x5B) { VX_RETURN; }
    VX_STEP(e + 0x5D) { moveaL(ch(kEnvelopeAddress + v), A(1)); }
    VX_STEP(e + 0x5F) { moveBEa(eaDisp16(A(1), kEnvSustainLevel), ch(kEnvTarget + v)); }
    VX_STEP(e + 0x61) { moveBEa(eaDisp16(A(1), kEnvSustainLevel), D(0)); }
    VX_STEP(e + 0x63) { subBEa(eaDisp16(A(1), kEnvPeakLevel), D(0)); }
    VX_STEP(e + 0x65) { moveB(D(0).getByte(), ch(kEnvDelta + v)); }
    VX_STEP(e + 0x67) { moveBEa(eaDisp16(A(1), kEnvDecayTicks), ch(kEnvDuration + v)); }
    VX_STEP(e + 0x69) { moveBEa(eaDisp16(A(1), kEnvDecayTicks), ch(kEnvCounter + v)); }
    VX_STEP(e + 0x6B) { moveBImm(2, ch(kEnvPhase + v)); }
    VX_STEP(e + 0x6D) { VX_RETURN; }
    // A finished release: no ramp, and this tick's volume is not taken from the level.
    VX_STEP(e + 0x7D) { clrB(ch(kEnvPhase + v)); }
    VX_STEP(e + 0x7F) { VX_RETURN; }
    VX_STEP(e + 0x83) { moveq(0, D(0)); }
    VX_STEP(e + 0x85) { moveBEa(ch(kEnvLevel + v), D(0)); }
    VX_STEP(e + 0x87) { moveW(D(0).getWord(), ch(kVoiceVolume + v)); }
    VX_STEP(e + 0x89) { VX_RETURN; }
    VX_END;
}

// From the current level down to 0 over the envelope's release ticks + 1, from any phase.
template <uint32_t e>
void envelopeRelease(uint32_t entryAddress, int32_t v) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveaL(ch(kEnvelopeAddress + v), A(2)); }
    VX_STEP(e + 3) { clrB(ch(kEnvTarget + v)); }
    VX_STEP(e + 5) { moveq(0, D(0)); }
    VX_STEP(e + 7) { subBEa(ch(kEnvLevel + v), D(0)); }
    VX_STEP(e + 9) { moveB(D(0).getByte(), ch(kEnvDelta + v)); }
    VX_STEP(e + 11) { moveBEa(eaDisp16(A(2), kEnvReleaseTicks), ch(kEnvDuration + v)); }
    VX_STEP(e + 13) { moveBEa(eaDisp16(A(2), kEnvReleaseTicks), ch(kEnvCounter + v)); }
    VX_STEP(e + 15) { sccWrite(ch(kEnvPhase + v), 0xFF); }
    VX_STEP(e + 17) { VX_RETURN; }
    VX_END;
}

// The period of the tick: vibrato on the note's period (a signed fraction of 128, a rise taken at
// half), then the pitch slide, whose offset stays applied after its count has run out.
template <uint32_t e>
void periodStep(uint32_t entryAddress, int32_t v) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveLEa(ch(kVibratoTable + v), D(0)); }
    VX_STEP(e + 3) { if (branchTaken(kEQ)) VX_JUMP(e + 43); }
    VX_STEP(e + 5) { moveaL(D(0), A(1)); }
    VX_STEP(e + 7) { addaLEa(ch(kVibratoPos + v), A(1)); }
    VX_STEP(e + 9) { moveBEa(eaIndirect(A(1)), D(1)); }
    VX_STEP(e + 11) { extW(D(1)); }
    VX_STEP(e + 13) { mulsWEa(ch(kBasePeriod + v), D(1)); }
    VX_STEP(e + 15) { asrL(7, D(1)); }
    VX_STEP(e + 17) { negW(D(1)); }
    VX_STEP(e + 19) { if (branchTaken(kPL)) VX_JUMP(e + 23); }
    VX_STEP(e + 21) { asrW(1, D(1)); }
    VX_STEP(e + 23) { addWEa(ch(kBasePeriod + v), D(1)); }
    VX_STEP(e + 25) { moveW(D(1).getWord(), ch(kPeriod + v)); }
    VX_STEP(e + 27) { addqL(1, ch(kVibratoPos + v)); }
    VX_STEP(e + 29) { moveLEa(ch(kVibratoPos + v), D(0)); }
    VX_STEP(e + 31) { cmpLEa(ch(kVibratoEnd + v), D(0)); }
    VX_STEP(e + 33) { if (branchTaken(kNE)) VX_JUMP(e + 43); }
    VX_STEP(e + 35) { moveq(0, D(0)); }
    VX_STEP(e + 37) { moveWEa(ch(kVibratoLoopStart + v), D(0)); }
    VX_STEP(e + 39) { addL(D(0).getLong(), D(0)); }
    VX_STEP(e + 41) { moveL(D(0).getLong(), ch(kVibratoPos + v)); }
    VX_STEP(e + 43) { moveaL(ch(kAudioRegisterBase), A(2)); }
    VX_STEP(e + 45) { tstB(ch(kSlideCount + v)); }
    VX_STEP(e + 47) { if (branchTaken(kEQ)) VX_JUMP(e + 55); }
    VX_STEP(e + 49) { moveLEa(ch(kSlideStep + v), D(0)); }
    VX_STEP(e + 51) { addL(D(0).getLong(), ch(kSlideOffset + v)); }
    VX_STEP(e + 53) { subqB(1, ch(kSlideCount + v)); }
    VX_STEP(e + 55) { moveWEa(ch(kPeriod + v), D(0)); }
    VX_STEP(e + 57) { addWEa(ch(kSlideOffset + v), D(0)); }
    VX_STEP(e + 59) { moveW(D(0).getWord(), eaDisp16(A(2), kAudioPeriod)); }
    VX_STEP(e + 61) { VX_RETURN; }
    VX_END;
}

// D1.w = the note's period: the attack starts, the channel's DMA goes off and the note part of
// the sample goes into AUDxLC and AUDxLEN, its first word silenced in memory.
template <uint32_t e>
void noteStart(uint32_t entryAddress, int32_t v) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveaL(ch(kInstrumentAddress + v), A(2)); }
    VX_STEP(e + 3) { moveW(D(1).getWord(), ch(kBasePeriod + v)); }
    VX_STEP(e + 5) { moveW(D(1).getWord(), ch(kPeriod + v)); }
    VX_STEP(e + 7) { clrL(ch(kSlideOffset + v)); }
    VX_STEP(e + 9) { moveaL(drv(kDriverEnvelopeTable), A(3)); }
    VX_STEP(e + 11) { addaWEa(eaDisp16(A(2), kInstEnvelopeOffset), A(3)); }
    VX_STEP(e + 13) { moveL(A(3).getLong(), ch(kEnvelopeAddress + v)); }
    VX_STEP(e + 15) { moveBEa(eaDisp16(A(3), kEnvPeakLevel), ch(kEnvTarget + v)); }
    VX_STEP(e + 17) { moveBEa(eaDisp16(A(3), kEnvPeakLevel), D(0)); }
    VX_STEP(e + 19) { subBEa(eaIndirect(A(3)), D(0)); }
    VX_STEP(e + 21) { moveB(D(0).getByte(), ch(kEnvDelta + v)); }
    VX_STEP(e + 23) { moveBEa(eaDisp16(A(3), kEnvAttackTicks), ch(kEnvDuration + v)); }
    VX_STEP(e + 25) { moveBEa(eaDisp16(A(3), kEnvAttackTicks), ch(kEnvCounter + v)); }
    VX_STEP(e + 27) { moveBImm(4, ch(kEnvPhase + v)); }
    VX_STEP(e + 29) { moveWEa(ch(kDmaBit + v), eaDisp16(A(6), kDmaconOffset)); }
    VX_STEP(e + 31) { moveaL(ch(kSampleAddress + v), A(4)); }
    VX_STEP(e + 33) { moveq(0, D(0)); }
    VX_STEP(e + 35) { moveWEa(eaDisp16(A(2), kInstNoteStartOffset), D(0)); }
    VX_STEP(e + 37) { addaLEa(D(0), A(4)); }
    VX_STEP(e + 39) { clrW(eaIndirect(A(4))); }
    VX_STEP(e + 41) { moveaL(ch(kAudioRegisterBase), A(3)); }
    VX_STEP(e + 43) { moveL(A(4).getLong(), eaIndirect(A(3))); }
    VX_STEP(e + 45) { moveWEa(eaDisp16(A(2), kInstNoteLength), eaDisp16(A(3), kAudioLength)); }
    VX_STEP(e + 47) { sccWrite(ch(kDmaStartPending + v), 0xFF); }
    VX_STEP(e + 49) { VX_RETURN; }
    VX_END;
}

// D0 = instrument number: the instrument's sample, loop, volume and tables for the next note; the
// one already selected changes nothing, its tables keep their places.
template <uint32_t e>
void instrumentSelect(uint32_t entryAddress, int32_t v, int32_t number) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) { cmpBEa(ch(kInstrumentNumber + number), D(0)); }
    VX_STEP(e + 3) { if (branchTaken(kEQ)) VX_JUMP(e + 57); }
    VX_STEP(e + 5) { moveB(D(0).getByte(), ch(kInstrumentNumber + number)); }
    VX_STEP(e + 7) { moveL(A(2).getLong(), pushL()); }
    VX_STEP(e + 9) { moveaL(drv(kDriverInstrumentTable), A(2)); }
    VX_STEP(e + 11) { lslW(5, D(0)); }
    VX_STEP(e + 13) { addaWEa(D(0), A(2)); }
    VX_STEP(e + 15) { moveL(A(2).getLong(), ch(kInstrumentAddress + v)); }
    VX_STEP(e + 17) { moveWEa(eaDisp16(A(2), kInstNoteLength), ch(kNoteLength + v)); }
    VX_STEP(e + 19) { moveWEa(eaDisp16(A(2), kInstLoopStart), ch(kLoopStart + v)); }
    VX_STEP(e + 21) { moveWEa(eaDisp16(A(2), kInstLoopLength), ch(kLoopLength + v)); }
    VX_STEP(e + 23) { moveWEa(eaDisp16(A(2), kInstVolume), ch(kInstrumentVolume + v)); }
    VX_STEP(e + 25) { moveWEa(eaDisp16(A(2), kInstVibratoLoopStart), ch(kVibratoLoopStart + v)); }
    VX_STEP(e + 27) { clrL(ch(kVibratoPos + v)); }
    VX_STEP(e + 29) { moveq(0, D(0)); }
    VX_STEP(e + 31) { moveWEa(eaDisp16(A(2), kInstVibratoLength), D(0)); }
    VX_STEP(e + 33) { addL(D(0).getLong(), D(0)); }
    VX_STEP(e + 35) { moveL(D(0).getLong(), ch(kVibratoEnd + v)); }
    VX_STEP(e + 37) { moveWEa(eaDisp16(A(2), kInstTremoloLoopStart), ch(kTremoloLoopStart + v)); }
    VX_STEP(e + 39) { clrL(ch(kTremoloPos + v)); }
    VX_STEP(e + 41) { moveq(0, D(0)); }
    VX_STEP(e + 43) { moveWEa(eaDisp16(A(2), kInstTremoloLength), D(0)); }
    VX_STEP(e + 45) { addL(D(0).getLong(), D(0)); }
    VX_STEP(e + 47) { moveL(D(0).getLong(), ch(kTremoloEnd + v)); }
    VX_STEP(e + 49) { moveLEa(eaDisp16(A(2), kInstSampleAddress), ch(kSampleAddress + v)); }
    VX_STEP(e + 51) { moveLEa(eaDisp16(A(2), kInstVibratoTable), ch(kVibratoTable + v)); }
    VX_STEP(e + 53) { moveLEa(eaDisp16(A(2), kInstTremoloTable), ch(kTremoloTable + v)); }
    VX_STEP(e + 55) { moveaL(popL(), A(2)); }
    VX_STEP(e + 57) { VX_RETURN; }
    VX_END;
}

}  // namespace

void setMusicVoiceLoop(uint32_t e) { voiceLoop<entry::kSetMusicVoiceLoop>(e, kMusic); }
void setEffectVoiceLoop(uint32_t e) { voiceLoop<entry::kSetEffectVoiceLoop>(e, kEffect); }
void startMusicVoiceDma(uint32_t e) { voiceDma<entry::kStartMusicVoiceDma>(e, kMusic); }
void startEffectVoiceDma(uint32_t e) { voiceDma<entry::kStartEffectVoiceDma>(e, kEffect); }
void updateMusicVoiceVolume(uint32_t e) {
    voiceVolume<entry::kUpdateMusicVoiceVolume>(e, entry::kStepMusicVoiceEnvelope,
                entry::kApplyMusicVoiceTremolo, entry::kWriteMusicVoiceVolume);
}
void updateEffectVoiceVolume(uint32_t e) {
    voiceVolume<entry::kUpdateEffectVoiceVolume>(e, entry::kStepEffectVoiceEnvelope,
                entry::kApplyEffectVoiceTremolo, entry::kWriteEffectVoiceVolume);
}
void writeMusicVoiceVolume(uint32_t e) { writeVolume<entry::kWriteMusicVoiceVolume>(e, kMusic); }
void writeEffectVoiceVolume(uint32_t e) { writeVolume<entry::kWriteEffectVoiceVolume>(e, kEffect); }
void applyMusicVoiceTremolo(uint32_t e) { tremoloStep<entry::kApplyMusicVoiceTremolo>(e, kMusic); }
void applyEffectVoiceTremolo(uint32_t e) { tremoloStep<entry::kApplyEffectVoiceTremolo>(e, kEffect); }

void stepMusicVoiceEnvelope(uint32_t e) { envelopeStep<entry::kStepMusicVoiceEnvelope>(e, kMusic, true); }
void stepEffectVoiceEnvelope(uint32_t e) { envelopeStep<entry::kStepEffectVoiceEnvelope>(e, kEffect, false); }
void releaseMusicVoiceEnvelope(uint32_t e) { envelopeRelease<entry::kReleaseMusicVoiceEnvelope>(e, kMusic); }
void releaseEffectVoiceEnvelope(uint32_t e) { envelopeRelease<entry::kReleaseEffectVoiceEnvelope>(e, kEffect); }
void updateMusicVoicePeriod(uint32_t e) { periodStep<entry::kUpdateMusicVoicePeriod>(e, kMusic); }
void updateEffectVoicePeriod(uint32_t e) { periodStep<entry::kUpdateEffectVoicePeriod>(e, kEffect); }
void startMusicVoiceNote(uint32_t e) { noteStart<entry::kStartMusicVoiceNote>(e, kMusic); }
void startEffectVoiceNote(uint32_t e) { noteStart<entry::kStartEffectVoiceNote>(e, kEffect); }
void setMusicVoiceInstrument(uint32_t e) { instrumentSelect<entry::kSetMusicVoiceInstrument>(e, kMusic, 0); }
void setEffectVoiceInstrument(uint32_t e) {
    instrumentSelect<entry::kSetEffectVoiceInstrument>(e, kEffect, kEffectSequencer);
}

}  // namespace game::sound
