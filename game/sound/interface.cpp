// The game's sound interface: music requests through the mailbox the audio tick empties, the
// start-up silence, the channel commands that tell the host and then the driver, and the
// all-channel commands.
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

// D0.w = track: after any fade-out, reload the front-end module, post the track, wait for the
// tick to take it, fade in.
void playMusicTrack(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83508) { tstW(var(kMusicFade)); }
    VX_STEP(0x8350B) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x83508); }
    VX_STEP(0x8350D) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x8350F) { VX_CALL(entry::kLoadFrontEndMusic); }
    VX_STEP(0x83511) { moveWEa(popW(), D(0)); }
    VX_STEP(0x83513) { moveFromSr(pushW(), statusRegister & 0xFFFF); }
    VX_STEP(0x83515) { moveToSr(0x2700); }
    VX_STEP(0x83517) { moveWImm(1, eaAbsLong(kMusicRequestDelay)); }
    VX_STEP(0x83519) { moveW(D(0).getWord(), eaAbsLong(kMusicTrackRequest)); }
    VX_STEP(0x8351B) { moveToSr(getWordRaw(popW())); }
    VX_STEP(0x8351D) { tstW(eaAbsLong(kMusicTrackRequest)); }
    VX_STEP(0x8351F) { if (branchTaken(kPL)) VX_WAIT_LOOP(0x8351D); }
    VX_STEP(0x83521) { moveWImm(64, var(kMusicFade)); }
    VX_STEP(0x83523) { moveL(D(0).getLong(), pushL()); }
    VX_STEP(0x83525) { moveWImm(10, D(0)); }
    VX_STEP(0x83527) { VX_CALL(entry::kWaitFrames); }
    VX_STEP(0x83529) { moveLEa(popL(), D(0)); }
    VX_STEP(0x8352B) { VX_RETURN; }
    VX_END;
}

// Channels 0-3 on a silent one-word sample; DMA, period and volume are left alone.
void silenceAudio(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8354C) { clrL(eaAbsWord(0x100)); }
    VX_STEP(0x8354F) { clrL(eaAbsWord(0x104)); }
    VX_STEP(0x83551) { moveLImm(0x100, D(0)); }
    VX_STEP(0x83553) { moveq(1, D(1)); }
    VX_STEP(0x83555) { moveL(D(0).getLong(), eaAbsLong(kAudioRegisters)); }
    VX_STEP(0x83557) { moveW(D(1).getWord(), eaAbsLong(kAudioRegisters + kAudioLength)); }
    VX_STEP(0x83559) { moveL(D(0).getLong(), eaAbsLong(kAudioRegisters + 0x10)); }
    VX_STEP(0x8355B) { moveW(D(1).getWord(), eaAbsLong(kAudioRegisters + 0x10 + kAudioLength)); }
    VX_STEP(0x8355D) { moveL(D(0).getLong(), eaAbsLong(kAudioRegisters + 0x20)); }
    VX_STEP(0x8355F) { moveW(D(1).getWord(), eaAbsLong(kAudioRegisters + 0x20 + kAudioLength)); }
    VX_STEP(0x83561) { moveL(D(0).getLong(), eaAbsLong(kAudioRegisters + 0x30)); }
    VX_STEP(0x83563) { moveW(D(1).getWord(), eaAbsLong(kAudioRegisters + 0x30 + kAudioLength)); }
    VX_STEP(0x83565) { VX_RETURN; }
    VX_END;
}

// Until the mailbox is empty, then at most 65 frames until a fade has started.
void waitMusicStart(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83592) { moveL(D(0).getLong(), pushL()); }
    VX_STEP(0x83595) { tstW(eaAbsLong(kMusicTrackRequest)); }
    VX_STEP(0x83597) { if (branchTaken(kPL)) VX_WAIT_LOOP(0x83595); }
    VX_STEP(0x83599) { moveq(64, D(0)); }
    VX_STEP(0x8359B) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x8359D) { tstW(var(kMusicFade)); }
    VX_STEP(0x8359F) { if (dbcc(kNE, D(0))) VX_JUMP(0x8359B); }
    VX_STEP(0x835A1) { moveLEa(popL(), D(0)); }
    VX_STEP(0x835A3) { VX_RETURN; }
    VX_END;
}

// The channel wrappers: nothing at all while their guard fails, else the host notice and then
// the driver's entry, each with the caller's registers.
void playChannelEffect(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83608) { tstL(var(kMusicModulePtr)); }
    VX_STEP(0x8360B) { if (branchTaken(kEQ)) VX_JUMP(0x83617); }
    VX_SOUND_SERVICE(0x8360D, kSvcForwardSample)
    VX_STEP(0x83615) { VX_CALL(entry::kSoundPlayEffect); }
    VX_STEP(0x83617) { VX_RETURN; }
    VX_END;
}

void setChannelVolume(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8362A) { tstB(var(kNonLevelMusicLoaded)); }
    VX_STEP(0x8362D) { if (branchTaken(kNE)) VX_JUMP(0x83639); }
    VX_SOUND_SERVICE(0x8362F, kSvcSetMusicVolume)
    VX_STEP(0x83637) { VX_CALL(entry::kSoundSetVolume); }
    VX_STEP(0x83639) { VX_RETURN; }
    VX_END;
}

void playReplacementMusic(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8364C) { tstL(var(kMusicModulePtr)); }
    VX_STEP(0x8364F) { if (branchTaken(kEQ)) VX_JUMP(0x83659); }
    VX_SOUND_SERVICE(0x83651, kSvcPlayTrack)
    VX_STEP(0x83659) { VX_RETURN; }
    VX_END;
}

void playChannelTrack(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83668) { tstL(var(kMusicModulePtr)); }
    VX_STEP(0x8366B) { if (branchTaken(kEQ)) VX_JUMP(0x83677); }
    VX_SOUND_SERVICE(0x8366D, kSvcNoOp37)
    VX_STEP(0x83675) { VX_CALL(entry::kSoundStartTrack); }
    VX_STEP(0x83677) { VX_RETURN; }
    VX_END;
}

void playEffect37AllChannels(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83A3C) { movemLPredec(d0d1(), sp()); }
    VX_STEP(0x83A3F) { VX_CALL(entry::kResetSoundChannels); }
    VX_STEP(0x83A41) { moveq(3, D(0)); }
    VX_STEP(0x83A43) { moveq(37, D(1)); }
    VX_STEP(0x83A45) { VX_CALL(entry::kPlayChannelEffect); }
    VX_STEP(0x83A47) { if (dbcc(kF, D(0))) VX_JUMP(0x83A43); }
    VX_STEP(0x83A49) { movemLPostinc(sp(), d0d1()); }
    VX_STEP(0x83A4B) { VX_RETURN; }
    VX_END;
}

void playTrack37AllChannels(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83A54) { movemLPredec(d0d1(), sp()); }
    VX_STEP(0x83A57) { moveq(3, D(0)); }
    VX_STEP(0x83A59) { moveq(37, D(1)); }
    VX_SOUND_SERVICE(0x83A5B, kSvcNoOp37)
    VX_STEP(0x83A63) { VX_CALL(entry::kPlayChannelTrack); }
    VX_STEP(0x83A65) { if (dbcc(kF, D(0))) VX_JUMP(0x83A59); }
    VX_STEP(0x83A67) { movemLPostinc(sp(), d0d1()); }
    VX_STEP(0x83A69) { VX_RETURN; }
    VX_END;
}

// Track 37, effect 37 and volume 0 on channels 3 down to 0, after the effect state is reset.
void stopAllSound(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83A7A) { movemLPredec(d0d1(), sp()); }
    VX_STEP(0x83A7D) { VX_CALL(entry::kResetSoundChannels); }
    VX_STEP(0x83A7F) { moveq(3, D(0)); }
    VX_STEP(0x83A81) { moveq(37, D(1)); }
    VX_SOUND_SERVICE(0x83A83, kSvcNoOp37)
    VX_STEP(0x83A8B) { VX_CALL(entry::kPlayChannelTrack); }
    VX_STEP(0x83A8D) { VX_CALL(entry::kPlayChannelEffect); }
    VX_STEP(0x83A8F) { moveq(0, D(1)); }
    VX_STEP(0x83A91) { VX_CALL(entry::kSetChannelVolume); }
    VX_STEP(0x83A93) { if (dbcc(kF, D(0))) VX_JUMP(0x83A81); }
    VX_STEP(0x83A95) { movemLPostinc(sp(), d0d1()); }
    VX_STEP(0x83A97) { VX_RETURN; }
    VX_END;
}

void setFullVolumeAllChannels(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83AAE) { movemLPredec(d0d1(), sp()); }
    VX_STEP(0x83AB1) { moveq(-1, D(0)); }
    VX_STEP(0x83AB3) { moveq(64, D(1)); }
    VX_STEP(0x83AB5) { VX_CALL(entry::kSetChannelVolume); }
    VX_STEP(0x83AB7) { movemLPostinc(sp(), d0d1()); }
    VX_STEP(0x83AB9) { VX_RETURN; }
    VX_END;
}

void muteMusic(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83AC0) { movemLPredec(d0d1(), sp()); }
    VX_STEP(0x83AC3) { moveq(-1, D(0)); }
    VX_STEP(0x83AC5) { moveq(0, D(1)); }
    VX_STEP(0x83AC7) { VX_CALL(entry::kSetChannelVolume); }
    VX_STEP(0x83AC9) { movemLPostinc(sp(), d0d1()); }
    VX_STEP(0x83ACB) { VX_RETURN; }
    VX_END;
}

}  // namespace game::sound
