// The audio tick, run by the game's 50 Hz timer tick: the channels' DMA on, then either the
// intro's module tick, or the music mailbox, the music fade, the driver's tick and the effect
// sequencers of channels 2 and 3.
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

// A3 = the custom chips, A5 = the game variables.
void audioTick(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x84402) { moveWImm(0x800F, chip(kDmaconOffset)); }
    VX_STEP(0x84405) { tstL(eaAbsLong(kModulePointer)); }
    VX_STEP(0x84407) { if (branchTaken(kNE)) VX_JUMP(0x84501); }
    VX_STEP(0x84409) { tstL(var(kMusicModulePtr)); }
    VX_STEP(0x8440B) { if (branchTaken(kEQ)) VX_JUMP(0x84501); }
    VX_STEP(0x8440D) { moveWImm(0xFFFF, var(kSfxTickSounds)); }
    // The mailbox: looked at whenever the delay count reaches 0, which leaves it at 1.
    VX_STEP(0x8440F) { subqW(1, eaAbsLong(kMusicRequestDelay)); }
    VX_STEP(0x84411) { if (branchTaken(kNE)) VX_JUMP(0x84429); }
    VX_STEP(0x84413) { moveWImm(1, eaAbsLong(kMusicRequestDelay)); }
    VX_STEP(0x84415) { moveWEa(eaAbsLong(kMusicTrackRequest), D(0)); }
    VX_STEP(0x84417) { if (branchTaken(kMI)) VX_JUMP(0x84429); }
    VX_STEP(0x84419) { moveWImm(0xFFFF, eaAbsLong(kMusicTrackRequest)); }
    VX_SOUND_SERVICE(0x8441B, kSvcPlayTrack)
    // The fade: in, the volume rising to 63; out, falling to 1 and then everything stopped.
    VX_STEP(0x84429) { tstW(var(kMusicFade)); }
    VX_STEP(0x8442B) { if (branchTaken(kEQ)) VX_JUMP(0x84475); }
    VX_STEP(0x8442D) { if (branchTaken(kMI)) VX_JUMP(0x8443B); }
    VX_STEP(0x8442F) { subqW(1, var(kMusicFade)); }
    VX_STEP(0x84431) { moveq(63, D(1)); }
    VX_STEP(0x84433) { subWEa(var(kMusicFade), D(1)); }
    VX_STEP(0x84435) { VX_JUMP(0x84461); }
    VX_STEP(0x8443B) { addqW(1, var(kMusicFade)); }
    VX_STEP(0x8443D) { moveWEa(var(kMusicFade), D(1)); }
    VX_STEP(0x8443F) { negW(D(1)); }
    VX_STEP(0x84441) { if (branchTaken(kNE)) VX_JUMP(0x84461); }
    VX_STEP(0x84443) { VX_CALL(entry::kStopAllSound); }
    VX_STEP(0x84445) { moveWImm(0xFFFF, eaAbsLong(kMusicTrackRequest)); }
    VX_STEP(0x84447) { moveq(0, D(0)); }
    VX_SOUND_SERVICE(0x84449, kSvcPlayTrack)
    VX_STEP(0x84451) { VX_JUMP(0x84475); }
    VX_STEP(0x84461) { moveq(-1, D(0)); }
    VX_SOUND_SERVICE(0x84463, kSvcSetMusicVolume)
    VX_STEP(0x8446B) { VX_CALL(entry::kSoundSetVolume); }
    // The driver's tick and the effect channels' state from its report.
    VX_STEP(0x84475) { VX_CALL(entry::kSoundTick); }
    VX_STEP(0x84477) { moveB(D(0).getByte(), var(kSoundDriverStatus)); }
    VX_STEP(0x84479) { lsrB(4, D(0)); }
    VX_STEP(0x8447B) { moveB(D(0).getByte(), var(kBusySfxChannels)); }
    VX_STEP(0x8447D) { btstB(6, var(kSoundDriverStatus)); }
    VX_STEP(0x8447F) { if (branchTaken(kNE)) VX_JUMP(0x84483); }
    VX_STEP(0x84481) { VX_CALL(entry::kRunSoundSequenceA); }
    VX_STEP(0x84483) { btstB(7, var(kSoundDriverStatus)); }
    VX_STEP(0x84485) { if (branchTaken(kNE)) VX_JUMP(0x84501); }
    VX_STEP(0x84487) { VX_CALL(entry::kRunSoundSequenceB); }
    VX_STEP(0x84501) { tstL(eaAbsLong(kModulePointer)); }
    VX_STEP(0x84503) { if (branchTaken(kEQ)) VX_JUMP(0x8450E); }
    VX_STEP(0x84505) { VX_CALL(entry::kModuleTick); }
    VX_STEP(0x8450E) { VX_RETURN; }
    VX_END;
}

}  // namespace game::sound
