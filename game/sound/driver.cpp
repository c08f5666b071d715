// The game's four-channel sound driver: its entry table, the entry routines that load a module,
// start tracks, songs and effects, set volumes and modes and silence everything, and the tick
// that steps each channel's music or effect voice.
//
// Inside the driver A5 holds the driver's own state record, not the game variables: each entry
// saves the caller's A5 and loads its own. Steps at odd addresses stand for instructions whose
// own address is not known; they keep the routine's address order.
#include <cstdint>

#include "game/sound/sound.h"
#include "game/sound/sound_ops.h"
#include "game/sound/sound_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::sound {

using namespace Sim68k;

// The entry table: one branch per slot, into the slot's body.
#define VX_SOUND_SLOT(name, slot, body)   \
    void name(uint32_t entryAddress) {    \
        VX_BEGIN(entryAddress);           \
        VX_STEP(slot) { VX_JUMP(body); }  \
        VX_END;                           \
    }
VX_SOUND_SLOT(soundTick, entry::kSoundTick, entry::kSoundTickBody)
VX_SOUND_SLOT(soundInit, entry::kSoundInit, entry::kSoundInitBody)
VX_SOUND_SLOT(soundPlayEffect, entry::kSoundPlayEffect, entry::kSoundPlayEffectBody)
VX_SOUND_SLOT(soundStartSong, entry::kSoundStartSong, entry::kSoundStartSongBody)
VX_SOUND_SLOT(soundStartTrack, entry::kSoundStartTrack, entry::kStartTrackOnChannel)
VX_SOUND_SLOT(soundSetVolume, entry::kSoundSetVolume, entry::kSoundSetVolumeBody)
VX_SOUND_SLOT(soundStopAll, entry::kSoundStopAll, entry::kSoundStopAllBody)
VX_SOUND_SLOT(soundSetMode, entry::kSoundSetMode, entry::kSoundSetModeBody)
#undef VX_SOUND_SLOT

// A0 = module, A1 = sample data. The relocation count comes from the module: a chunk length that
// is no multiple of 32 would never bring it to 0, so D7 (saved and restored like every other
// register) bounds the pass at the most entries a valid chunk holds.
void soundInitBody(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0xA2732) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0xA2735) { lea(eaAbsLong(kSoundDriverState), A(5)); }
    VX_STEP(0xA2737) { lea(eaDisp16(A(1), 4), A(2)); }
    VX_STEP(0xA2739) { moveL(A(2).getLong(), drv(kDriverSampleBase)); }
    VX_STEP(0xA273B) { addqL(8, A(0)); }
    VX_STEP(0xA273D) { lea(drv(kDriverInstrumentTable), A(2)); }
    VX_STEP(0xA273F) { moveq(6, D(1)); }
    // Each chunk: its length, then its data; the data's address is kept.
    VX_STEP(0xA2741) { moveLEa(eaPostIncL(A(0)), D(0)); }
    VX_STEP(0xA2743) { moveL(A(0).getLong(), eaPostIncL(A(2))); }
    VX_STEP(0xA2745) { addaLEa(D(0), A(0)); }
    VX_STEP(0xA2747) { if (dbcc(kF, D(1))) VX_JUMP(0xA2741); }
    VX_STEP(0xA2749) { moveWImm(64, drv(kDriverChannelVolume)); }
    VX_STEP(0xA274B) { moveLImm(0x40404040, drv(kDriverVolumeByChannel)); }
    VX_STEP(0xA274D) { moveWImm(13, drv(kDriverMode)); }
    VX_STEP(0xA274F) { clrB(drv(kDriverExtraSteps)); }
    VX_STEP(0xA2751) { clrB(drv(kDriverHalfSpeedSkip)); }
    VX_STEP(0xA2753) { sccWrite(drv(kDriverMusicEnabled), 0xFF); }
    VX_STEP(0xA2755) { sccWrite(drv(kDriverEffectsEnabled), 0xFF); }
    // Instrument relocation, in place.
    VX_STEP(0xA2757) { moveaL(drv(kDriverInstrumentTable), A(0)); }
    VX_STEP(0xA2759) { moveLEa(eaDisp16(A(0), -4), D(1)); }
    VX_STEP(0xA275B) { moveLEa(drv(kDriverSampleBase), D(0)); }
    VX_STEP(0xA275D) { moveWImm(0xFFFF / kInstrumentSize, D(7)); }
    VX_STEP(0xA275F) { addL(D(0).getLong(), eaIndirect(A(0))); }
    VX_STEP(0xA2761) { tstL(eaDisp16(A(0), kInstVibratoTable)); }
    VX_STEP(0xA2763) { if (branchTaken(kEQ)) VX_JUMP(0xA2767); }
    VX_STEP(0xA2765) { addL(D(0).getLong(), eaDisp16(A(0), kInstVibratoTable)); }
    VX_STEP(0xA2767) { tstL(eaDisp16(A(0), kInstTremoloTable)); }
    VX_STEP(0xA2769) { if (branchTaken(kEQ)) VX_JUMP(0xA276D); }
    VX_STEP(0xA276B) { addL(D(0).getLong(), eaDisp16(A(0), kInstTremoloTable)); }
    VX_STEP(0xA276D) { moveWEa(eaDisp16(A(0), kInstNoteStartOffset), D(2)); }
    VX_STEP(0xA276F) { addW(D(2).getWord(), eaDisp16(A(0), kInstNoteStartOffset)); }
    VX_STEP(0xA2771) { lea(eaDisp16(A(0), kInstrumentSize), A(0)); }
    VX_STEP(0xA2773) { subWImm(kInstrumentSize, D(1)); }
    VX_STEP(0xA2775) { if (branchTaken(kEQ)) VX_JUMP(0xA277B); }
    VX_STEP(0xA2777) { if (dbcc(kF, D(7))) VX_JUMP(0xA275F); }
    // The four channels: cleared, their registers and DMA bits.
    VX_STEP(0xA277B) { lea(eaAbsLong(kSoundChannels), A(0)); }
    VX_STEP(0xA277D) { moveLImm(kAudioRegisters, D(2)); }
    VX_STEP(0xA277F) { moveq(1, D(3)); }
    VX_STEP(0xA2781) { moveq(3, D(4)); }
    VX_STEP(0xA2783) { VX_CALL(entry::kClearSoundChannel); }
    VX_STEP(0xA2785) { moveL(D(2).getLong(), ch(kAudioRegisterBase)); }
    VX_STEP(0xA2787) { moveW(D(3).getWord(), ch(kDmaBit)); }
    VX_STEP(0xA2789) { moveW(D(3).getWord(), ch(kDmaBit + kEffectVoice)); }
    VX_STEP(0xA278B) { addLImm(0x10, D(2)); }
    VX_STEP(0xA278D) { addW(D(3).getWord(), D(3)); }
    VX_STEP(0xA278F) { lea(ch(kSoundChannelSize), A(0)); }
    VX_STEP(0xA2791) { if (dbcc(kF, D(4))) VX_JUMP(0xA2783); }
    VX_STEP(0xA2793) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0xA2795) { VX_RETURN; }
    VX_END;
}

// A0 = a SoundChannel record: all 176 bytes zero.
void clearSoundChannel(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0xA2826) { moveaL(A(0), A(1)); }
    VX_STEP(0xA2829) { moveq(kSoundChannelSize / 2 - 1, D(0)); }
    VX_STEP(0xA282B) { moveq(0, D(1)); }
    VX_STEP(0xA282D) { moveW(D(1).getWord(), eaPostIncW(A(1))); }
    VX_STEP(0xA282F) { if (dbcc(kF, D(0))) VX_JUMP(0xA282D); }
    VX_STEP(0xA2831) { VX_RETURN; }
    VX_END;
}

// DMA of the four channels off and their volumes 0; the records stay as they are.
void soundStopAllBody(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0xA2834) { movemLPredec(d0a5a6(), sp()); }
    VX_STEP(0xA2837) { lea(eaAbsLong(kSoundDriverState), A(5)); }
    VX_STEP(0xA2839) { lea(eaAbsLong(kCustom), A(6)); }
    VX_STEP(0xA283B) { clrW(drv(kDriverChannelVolume)); }
    VX_STEP(0xA283D) { clrW(drv(kDriverMode)); }
    VX_STEP(0xA283F) { moveWImm(0x000F, eaDisp16(A(6), kDmaconOffset)); }
    VX_STEP(0xA2841) { moveq(0, D(0)); }
    VX_STEP(0xA2843) { moveW(D(0).getWord(), eaDisp16(A(6), 0xA8)); }
    VX_STEP(0xA2845) { moveW(D(0).getWord(), eaDisp16(A(6), 0xB8)); }
    VX_STEP(0xA2847) { moveW(D(0).getWord(), eaDisp16(A(6), 0xC8)); }
    VX_STEP(0xA2849) { moveW(D(0).getWord(), eaDisp16(A(6), 0xD8)); }
    VX_STEP(0xA284B) { movemLPostinc(sp(), d0a5a6()); }
    VX_STEP(0xA284D) { VX_RETURN; }
    VX_END;
}

// D0 = channel (a negative low byte: all four), D1 = volume; 64 stays 64, anything else keeps
// its low six bits.
void soundSetVolumeBody(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0xA2868) { movemLPredec(d0d1a0a5(), sp()); }
    VX_STEP(0xA286B) { lea(eaAbsLong(kSoundDriverState), A(5)); }
    VX_STEP(0xA286D) { cmpWImm(64, D(1)); }
    VX_STEP(0xA286F) { if (branchTaken(kEQ)) VX_JUMP(0xA2873); }
    VX_STEP(0xA2871) { andWImm(63, D(1)); }
    VX_STEP(0xA2873) { tstB(D(0)); }
    VX_STEP(0xA2875) { if (branchTaken(kMI)) VX_JUMP(0xA287D); }
    VX_STEP(0xA2877) { andWImm(3, D(0)); }
    VX_STEP(0xA2879) { moveB(D(1).getByte(), eaIndexWord(A(5), kDriverVolumeByChannel, D(0).getLong())); }
    VX_STEP(0xA287B) { VX_JUMP(0xA2887); }
    VX_STEP(0xA287D) { lea(drv(kDriverVolumeByChannel), A(0)); }
    VX_STEP(0xA287F) { moveB(D(1).getByte(), eaPostIncB(A(0))); }
    VX_STEP(0xA2881) { moveB(D(1).getByte(), eaPostIncB(A(0))); }
    VX_STEP(0xA2883) { moveB(D(1).getByte(), eaPostIncB(A(0))); }
    VX_STEP(0xA2885) { moveB(D(1).getByte(), eaPostIncB(A(0))); }
    VX_STEP(0xA2887) { movemLPostinc(sp(), d0d1a0a5()); }
    VX_STEP(0xA2889) { VX_RETURN; }
    VX_END;
}

// D0 = mode: bit 3 music, bit 2 effects, bits 0-1 the sequencer rate. Nothing is silenced.
void soundSetModeBody(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0xA289E) { movemLPredec(d0a5(), sp()); }
    VX_STEP(0xA28A1) { lea(eaAbsLong(kSoundDriverState), A(5)); }
    VX_STEP(0xA28A3) { andWImm(15, D(0)); }
    VX_STEP(0xA28A5) { moveW(D(0).getWord(), drv(kDriverMode)); }
    VX_STEP(0xA28A7) { clrB(drv(kDriverHalfSpeedSkip)); }
    VX_STEP(0xA28A9) { btstL(3, D(0)); }
    VX_STEP(0xA28AB) { sccWrite(drv(kDriverMusicEnabled), testCondition(kNE) ? 0xFF : 0); }
    VX_STEP(0xA28AD) { btstL(2, D(0)); }
    VX_STEP(0xA28AF) { sccWrite(drv(kDriverEffectsEnabled), testCondition(kNE) ? 0xFF : 0); }
    VX_STEP(0xA28B1) { movemLPostinc(sp(), d0a5()); }
    VX_STEP(0xA28B3) { VX_RETURN; }
    VX_END;
}

// D0 = song (low six bits): the song's track for each channel, 0 leaving the channel alone.
void soundStartSongBody(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0xA28D4) { movemLPredec(d0d1a0a5(), sp()); }
    VX_STEP(0xA28D7) { andWImm(63, D(0)); }
    VX_STEP(0xA28D9) { lea(eaAbsLong(kSoundDriverState), A(5)); }
    VX_STEP(0xA28DB) { moveaL(drv(kDriverSongTable), A(0)); }
    VX_STEP(0xA28DD) { lslW(2, D(0)); }
    VX_STEP(0xA28DF) { addaWEa(D(0), A(0)); }
    VX_STEP(0xA28E1) { moveq(0, D(0)); }
    VX_STEP(0xA28E3) { moveq(0, D(1)); }
    VX_STEP(0xA28E5) { moveBEa(eaPostIncB(A(0)), D(1)); }
    VX_STEP(0xA28E7) { if (branchTaken(kEQ)) VX_JUMP(0xA28EB); }
    VX_STEP(0xA28E9) { VX_CALL(entry::kStartTrackOnChannel); }
    VX_STEP(0xA28EB) { addqW(1, D(0)); }
    VX_STEP(0xA28ED) { cmpWImm(4, D(0)); }
    VX_STEP(0xA28EF) { if (branchTaken(kNE)) VX_JUMP(0xA28E3); }
    VX_STEP(0xA28F1) { movemLPostinc(sp(), d0d1a0a5()); }
    VX_STEP(0xA28F3) { VX_RETURN; }
    VX_END;
}

// D0 = channel, D1 = track. The track's first byte is its first pattern, 0 included; the first
// row is read on the voice's next pass.
void startTrackOnChannel(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0xA2912) { movemLPredec(d0d1a0a2a5(), sp()); }
    VX_STEP(0xA2915) { lea(eaAbsLong(kSoundDriverState), A(5)); }
    VX_STEP(0xA2917) { bsetB(D(0).getLong(), drv(kDriverPlayingBits)); }
    VX_STEP(0xA2919) { lea(eaAbsLong(kSoundChannels), A(0)); }
    VX_STEP(0xA291B) { muluW(kSoundChannelSize, D(0)); }
    VX_STEP(0xA291D) { addaLEa(D(0), A(0)); }
    VX_STEP(0xA291F) { moveaL(drv(kDriverTrackTable), A(1)); }
    VX_STEP(0xA2921) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0xA2923) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0xA2925) { moveaL(eaIndexWord(A(1), 0, D(1).getLong()), A(1)); }
    VX_STEP(0xA2927) { addaLEa(drv(kDriverTrackData), A(1)); }
    VX_STEP(0xA2929) { moveq(0, D(1)); }
    VX_STEP(0xA292B) { moveBEa(eaPostIncB(A(1)), D(1)); }
    VX_STEP(0xA292D) { moveL(A(1).getLong(), ch(kTrackPos)); }
    VX_STEP(0xA292F) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0xA2931) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0xA2933) { moveaL(drv(kDriverPatternTable), A(2)); }
    VX_STEP(0xA2935) { moveaL(eaIndexWord(A(2), 0, D(1).getLong()), A(2)); }
    VX_STEP(0xA2937) { addaLEa(drv(kDriverPatternData), A(2)); }
    VX_STEP(0xA2939) { moveL(A(2).getLong(), ch(kPatternPos)); }
    VX_STEP(0xA293B) { moveBImm(6, ch(kRowSpeed)); }
    VX_STEP(0xA293D) { moveBImm(1, ch(kRowCounter)); }
    VX_STEP(0xA293F) { moveBImm(1, ch(kDurationCounter)); }
    VX_STEP(0xA2941) { sccWrite(ch(kMusicActive), 0xFF); }
    VX_STEP(0xA2943) { movemLPostinc(sp(), d0d1a0a2a5()); }
    VX_STEP(0xA2945) { VX_RETURN; }
    VX_END;
}

// D0 = channel, D1 = effect pattern; ignored while effects are off.
void soundPlayEffectBody(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0xA296E) { movemLPredec(d0d1a0a1a5(), sp()); }
    VX_STEP(0xA2971) { lea(eaAbsLong(kSoundDriverState), A(5)); }
    VX_STEP(0xA2973) { btstB(2, drv(kDriverMode + 1)); }
    VX_STEP(0xA2975) { if (branchTaken(kEQ)) VX_JUMP(0xA2999); }
    VX_STEP(0xA2977) { addqB(4, D(0)); }
    VX_STEP(0xA2979) { bsetB(D(0).getLong(), drv(kDriverPlayingBits)); }
    VX_STEP(0xA297B) { subqB(4, D(0)); }
    VX_STEP(0xA297D) { lea(eaAbsLong(kSoundChannels), A(0)); }
    VX_STEP(0xA297F) { muluW(kSoundChannelSize, D(0)); }
    VX_STEP(0xA2981) { addaLEa(D(0), A(0)); }
    VX_STEP(0xA2983) { moveaL(drv(kDriverPatternTable), A(1)); }
    VX_STEP(0xA2985) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0xA2987) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0xA2989) { moveaL(eaIndexWord(A(1), 0, D(1).getLong()), A(1)); }
    VX_STEP(0xA298B) { addaLEa(drv(kDriverPatternData), A(1)); }
    VX_STEP(0xA298D) { moveL(A(1).getLong(), ch(kPatternPos + kEffectSequencer)); }
    VX_STEP(0xA298F) { moveBImm(6, ch(kRowSpeed + kEffectSequencer)); }
    VX_STEP(0xA2991) { moveBImm(1, ch(kRowCounter + kEffectSequencer)); }
    VX_STEP(0xA2993) { moveBImm(1, ch(kDurationCounter + kEffectSequencer)); }
    VX_STEP(0xA2999) { movemLPostinc(sp(), d0d1a0a1a5()); }
    VX_STEP(0xA299B) { VX_RETURN; }
    VX_END;
}

// One tick: the rate, then each channel with its volume; the low byte of D0 returns the playing
// bits (its upper bytes keep what the channel steps left there).
void soundTickBody(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0xA29BA) { movemLPredec(d1d7a0a6(), sp()); }
    VX_STEP(0xA29BD) { lea(eaAbsLong(kCustom), A(6)); }
    VX_STEP(0xA29BF) { lea(eaAbsLong(kSoundDriverState), A(5)); }
    VX_STEP(0xA29C1) { moveWEa(drv(kDriverMode), D(0)); }
    VX_STEP(0xA29C3) { andWImm(3, D(0)); }
    VX_STEP(0xA29C5) { if (branchTaken(kNE)) VX_JUMP(0xA29CB); }
    // Rate 0: one pass on every second tick.
    VX_STEP(0xA29C7) { eorBImm(1, drv(kDriverHalfSpeedSkip)); }
    VX_STEP(0xA29C9) { moveq(1, D(0)); }
    VX_STEP(0xA29CB) { subqW(1, D(0)); }
    VX_STEP(0xA29CD) { moveB(D(0).getByte(), drv(kDriverExtraSteps)); }
    VX_STEP(0xA29CF) { lea(eaAbsLong(kSoundChannels), A(0)); }
    VX_STEP(0xA29D1) { moveq(0, D(6)); }
    VX_STEP(0xA29D3) { moveBEa(eaIndexWord(A(5), kDriverVolumeByChannel, D(6).getLong()), drv(kDriverChannelVolume + 1)); }
    VX_STEP(0xA29D5) { moveB(D(6).getByte(), drv(kDriverCurrentChannel)); }
    VX_STEP(0xA29D7) { VX_CALL(entry::kStepSoundChannel); }
    VX_STEP(0xA29D9) { lea(ch(kSoundChannelSize), A(0)); }
    VX_STEP(0xA29DB) { addqW(1, D(6)); }
    VX_STEP(0xA29DD) { cmpWImm(4, D(6)); }
    VX_STEP(0xA29DF) { if (branchTaken(kNE)) VX_JUMP(0xA29D3); }
    VX_STEP(0xA29E1) { moveBEa(drv(kDriverPlayingBits), D(0)); }
    VX_STEP(0xA29E3) { movemLPostinc(sp(), d1d7a0a6()); }
    VX_STEP(0xA29E5) { VX_RETURN; }
    VX_END;
}

// A0 = the channel: its effect voice while one plays (the music sequencer still keeps time),
// else its music voice while a track plays.
void stepSoundChannel(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0xA2A32) { tstL(ch(kPatternPos + kEffectSequencer)); }
    VX_STEP(0xA2A35) { if (branchTaken(kEQ)) VX_JUMP(0xA2A51); }
    VX_STEP(0xA2A37) { tstB(drv(kDriverEffectsEnabled)); }
    VX_STEP(0xA2A39) { if (branchTaken(kEQ)) VX_JUMP(0xA2A51); }
    VX_STEP(0xA2A3B) { VX_CALL(entry::kSetEffectVoiceLoop); }
    VX_STEP(0xA2A3D) { VX_CALL(entry::kStartEffectVoiceDma); }
    VX_STEP(0xA2A3F) { VX_CALL(entry::kStepMusicSequence); }
    VX_STEP(0xA2A41) { VX_CALL(entry::kStepEffectSequence); }
    VX_STEP(0xA2A43) { VX_CALL(entry::kUpdateEffectVoiceVolume); }
    VX_STEP(0xA2A45) { VX_CALL(entry::kUpdateEffectVoicePeriod); }
    VX_STEP(0xA2A47) { VX_RETURN; }
    VX_STEP(0xA2A51) { tstB(drv(kDriverMusicEnabled)); }
    VX_STEP(0xA2A53) { if (branchTaken(kEQ)) VX_JUMP(0xA2A67); }
    VX_STEP(0xA2A55) { tstB(ch(kMusicActive)); }
    VX_STEP(0xA2A57) { if (branchTaken(kEQ)) VX_JUMP(0xA2A67); }
    VX_STEP(0xA2A59) { VX_CALL(entry::kSetMusicVoiceLoop); }
    VX_STEP(0xA2A5B) { VX_CALL(entry::kStartMusicVoiceDma); }
    VX_STEP(0xA2A5D) { VX_CALL(entry::kStepMusicSequence); }
    VX_STEP(0xA2A5F) { VX_CALL(entry::kUpdateMusicVoiceVolume); }
    VX_STEP(0xA2A61) { VX_CALL(entry::kUpdateMusicVoicePeriod); }
    VX_STEP(0xA2A67) { VX_RETURN; }
    VX_END;
}

}  // namespace game::sound
