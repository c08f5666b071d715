// The intro's module-music entries: each hands its work to a host service (the host streams the
// title track in the module's place). The module replay behind their returns is never entered;
// of it, the set-up, the stop and the tick are here (its routines are in module_replay.cpp).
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

constexpr int32_t kFirstSampleLength = 42;  // header 1 (from 20) + 22; finetune 2 further

}  // namespace

// MOVEM, MOVEA, JSR, MOVEM and RTS: no condition code changes, every register comes back.
#define VX_MODULE_ENTRY(e, slot)                                                      \
    VX_STEP(e) { movemLPredec(only(A(3)), sp()); }                                    \
    VX_STEP((e) + 4) { moveaL(eaAbsLong(kServiceBase3), A(3)); }                      \
    VX_STEP((e) + 10) { jsrEa(eaDisp16(A(3), serviceDisplacement(slot))); }           \
    VX_STEP((e) + 14) { movemLPostinc(sp(), only(A(3))); }                            \
    VX_STEP((e) + 18) { VX_RETURN; }

// Behind the return, never entered: the replay's set-up of the module in A0 (the sample starts
// behind the highest pattern, each sample's first long silenced, the finetunes cleared), the
// audio filter bit, speed 6, silent channels and the song from its start.
void moduleInit(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_MODULE_ENTRY(0x84B6C, kSvcModuleInit)
    VX_STEP(0x84B80) { lea(eaDisp16(A(0), kModulePositions), A(1)); }
    VX_STEP(0x84B83) { moveq(127, D(0)); }
    VX_STEP(0x84B85) { moveq(0, D(1)); }
    VX_STEP(0x84B87) { moveBEa(eaPostIncB(A(1)), D(2)); }
    VX_STEP(0x84B89) { cmpB(D(1).getByte(), D(2)); }
    VX_STEP(0x84B8B) { if (branchTaken(kLE)) VX_JUMP(0x84B8F); }
    VX_STEP(0x84B8D) { moveB(D(2).getByte(), D(1)); }
    VX_STEP(0x84B8F) { if (dbcc(kF, D(0))) VX_JUMP(0x84B87); }
    VX_STEP(0x84B91) { addqL(1, D(1)); }
    VX_STEP(0x84B93) { moveq(10, D(0)); }
    VX_STEP(0x84B95) { lslLReg(D(0), D(1)); }
    VX_STEP(0x84B97) { lea(eaDisp16(A(0), kModulePatterns), A(2)); }
    VX_STEP(0x84B99) { addaLEa(D(1), A(2)); }
    VX_STEP(0x84B9B) { lea(eaAbsLong(kModuleSampleStarts), A(1)); }
    VX_STEP(0x84B9D) { lea(eaDisp16(A(0), kFirstSampleLength), A(3)); }
    VX_STEP(0x84B9F) { moveq(30, D(0)); }
    VX_STEP(0x84BA1) { clrL(eaIndirect(A(2))); }
    VX_STEP(0x84BA3) { moveL(A(2).getLong(), eaPostIncL(A(1))); }
    VX_STEP(0x84BA5) { clrB(eaDisp16(A(3), 2)); }
    VX_STEP(0x84BA7) { moveq(0, D(1)); }
    VX_STEP(0x84BA9) { moveWEa(eaIndirect(A(3)), D(1)); }
    VX_STEP(0x84BAB) { addL(D(1).getLong(), D(1)); }
    VX_STEP(0x84BAD) { addaLEa(D(1), A(2)); }
    VX_STEP(0x84BAF) { lea(eaDisp16(A(3), 30), A(3)); }
    VX_STEP(0x84BB1) { if (dbcc(kF, D(0))) VX_JUMP(0x84BA1); }
    VX_STEP(0x84BB3) { bsetB(1, eaAbsLong(kCiaAPortA)); }
    VX_STEP(0x84BB5) { moveBImm(6, eaAbsLong(kModuleSpeed)); }
    VX_STEP(0x84BB7) { clrW(eaAbsLong(kAudioRegisters + kAudioVolume)); }
    VX_STEP(0x84BB9) { clrW(eaAbsLong(kAudioRegisters + 0x10 + kAudioVolume)); }
    VX_STEP(0x84BBB) { clrW(eaAbsLong(kAudioRegisters + 0x20 + kAudioVolume)); }
    VX_STEP(0x84BBD) { clrW(eaAbsLong(kAudioRegisters + 0x30 + kAudioVolume)); }
    VX_STEP(0x84BBF) { clrB(eaAbsLong(kModuleSongPosition)); }
    VX_STEP(0x84BC1) { clrB(eaAbsLong(kModuleTickCounter)); }
    VX_STEP(0x84BC3) { clrW(eaAbsLong(kModulePatternPosition)); }
    VX_STEP(0x84BC5) { VX_RETURN; }
    VX_END;
}

// Behind the return, never entered: the four channels silent and their DMA off.
void moduleStop(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_MODULE_ENTRY(0x84C00, kSvcModuleStop)
    VX_STEP(0x84C14) { clrW(eaAbsLong(kAudioRegisters + kAudioVolume)); }
    VX_STEP(0x84C17) { clrW(eaAbsLong(kAudioRegisters + 0x10 + kAudioVolume)); }
    VX_STEP(0x84C19) { clrW(eaAbsLong(kAudioRegisters + 0x20 + kAudioVolume)); }
    VX_STEP(0x84C1B) { clrW(eaAbsLong(kAudioRegisters + 0x30 + kAudioVolume)); }
    VX_STEP(0x84C1D) { moveWImm(0x000F, eaAbsLong(kCustom + kDmaconOffset)); }
    VX_STEP(0x84C1F) { VX_RETURN; }
    VX_END;
}

// Behind the return, never entered: one tick of the replay. A row tick plays the next row on the
// four channels, starts their DMA between two channel updates and follows titleMusicState (loop
// registers and volumes, faded while it is positive); every tick then moves the song position.
void moduleTick(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_MODULE_ENTRY(0x84C3E, kSvcModuleTick)
    VX_STEP(0x84C52) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x84C55) { moveLEa(eaAbsLong(kModulePointer), eaAbsLong(kReplayModule)); }
    VX_STEP(0x84C57) { addqB(1, eaAbsLong(kModuleTickCounter)); }
    VX_STEP(0x84C59) { moveBEa(eaAbsLong(kModuleTickCounter), D(0)); }
    VX_STEP(0x84C5B) { cmpBEa(eaAbsLong(kModuleSpeed), D(0)); }
    VX_STEP(0x84C5D) { if (branchTaken(kCS)) VX_JUMP(0x84CE5); }
    VX_STEP(0x84C5F) { clrB(eaAbsLong(kModuleTickCounter)); }
    VX_STEP(0x84C61) { moveaL(eaAbsLong(kReplayModule), A(0)); }
    VX_STEP(0x84C63) { lea(eaDisp16(A(0), kModuleHeaderBase), A(3)); }
    VX_STEP(0x84C65) { lea(eaDisp16(A(0), kModulePositions), A(2)); }
    VX_STEP(0x84C67) { moveq(0, D(0)); }
    VX_STEP(0x84C69) { moveBEa(eaAbsLong(kModuleSongPosition), D(0)); }
    VX_STEP(0x84C6B) { moveq(0, D(1)); }
    VX_STEP(0x84C6D) { moveBEa(eaIndexWord(A(2), 0, D(0).getLong()), D(1)); }
    VX_STEP(0x84C6F) { lslL(8, D(1)); }
    VX_STEP(0x84C71) { lslL(2, D(1)); }
    VX_STEP(0x84C73) { moveq(0, D(2)); }
    VX_STEP(0x84C75) { moveWEa(eaAbsLong(kModulePatternPosition), D(2)); }
    VX_STEP(0x84C77) { addL(D(2).getLong(), D(1)); }
    VX_STEP(0x84C79) { lea(eaDisp16(A(0), kModulePatterns), A(0)); }
    VX_STEP(0x84C7B) { clrW(eaAbsLong(kModuleDmaStartBits)); }
    VX_STEP(0x84C7D) { lea(eaAbsLong(kModuleChannels), A(4)); }
    VX_STEP(0x84C7F) { lea(eaAbsLong(kAudioRegisters), A(5)); }
    VX_STEP(0x84C81) { VX_CALL(entry::kPlayModuleRowNote); }
    VX_STEP(0x84C83) { addqL(4, D(1)); }
    VX_STEP(0x84C85) { lea(eaDisp16(A(4), kModuleChannelSize), A(4)); }
    VX_STEP(0x84C87) { lea(eaDisp16(A(5), 0x10), A(5)); }
    VX_STEP(0x84C89) { VX_CALL(entry::kPlayModuleRowNote); }
    VX_STEP(0x84C8B) { addqL(4, D(1)); }
    VX_STEP(0x84C8D) { lea(eaDisp16(A(4), kModuleChannelSize), A(4)); }
    VX_STEP(0x84C8F) { lea(eaDisp16(A(5), 0x10), A(5)); }
    VX_STEP(0x84C91) { VX_CALL(entry::kPlayModuleRowNote); }
    VX_STEP(0x84C93) { addqL(4, D(1)); }
    VX_STEP(0x84C95) { lea(eaDisp16(A(4), kModuleChannelSize), A(4)); }
    VX_STEP(0x84C97) { lea(eaDisp16(A(5), 0x10), A(5)); }
    VX_STEP(0x84C99) { VX_CALL(entry::kPlayModuleRowNote); }
    VX_STEP(0x84C9B) { VX_CALL(entry::kUpdateModuleChannelsAndPosition); }
    VX_STEP(0x84C9D) { moveWEa(eaAbsLong(kModuleDmaStartBits), D(0)); }
    VX_STEP(0x84C9F) { orWImm(0x8000, D(0)); }
    VX_STEP(0x84CA1) { moveW(D(0).getWord(), eaAbsLong(kCustom + kDmaconOffset)); }
    VX_STEP(0x84CA3) { VX_CALL(entry::kUpdateModuleChannelsAndPosition); }
    // The title music's state: 0 leaves the channels alone.
    VX_STEP(0x84CA5) { moveq(0, D(0)); }
    VX_STEP(0x84CA7) { moveBEa(eaAbsLong(kTitleMusicState), D(0)); }
    VX_STEP(0x84CA9) { if (branchTaken(kEQ)) VX_JUMP(0x84CFD); }
    VX_STEP(0x84CAB) { lea(eaAbsLong(kModuleChannels), A(4)); }
    VX_STEP(0x84CAD) { lea(eaAbsLong(kAudioRegisters), A(5)); }
    VX_STEP(0x84CAF) { moveq(3, D(2)); }
    VX_STEP(0x84CB1) { tstB(D(0)); }
    VX_STEP(0x84CB3) { if (branchTaken(kMI)) VX_JUMP(0x84CD7); }
    // Fading: v - (v >> 5) x (32 - state), not below 0.
    VX_STEP(0x84CB5) { moveLEa(eaDisp16(A(4), kMcLoopStart), eaIndirect(A(5))); }
    VX_STEP(0x84CB7) { moveWEa(eaDisp16(A(4), kMcLoopLength), eaDisp16(A(5), kAudioLength)); }
    VX_STEP(0x84CB9) { moveWEa(eaDisp16(A(4), kMcFinetune), D(3)); }
    VX_STEP(0x84CBB) { moveW(D(3).getWord(), D(4)); }
    VX_STEP(0x84CBD) { lsrW(5, D(4)); }
    VX_STEP(0x84CBF) { moveq(32, D(5)); }
    VX_STEP(0x84CC1) { subW(D(0).getWord(), D(5)); }
    VX_STEP(0x84CC3) { mulsW(D(5).getWord(), D(4)); }
    VX_STEP(0x84CC5) { subW(D(4).getWord(), D(3)); }
    VX_STEP(0x84CC7) { if (branchTaken(kPL)) VX_JUMP(0x84CCB); }
    VX_STEP(0x84CC9) { moveq(0, D(3)); }
    VX_STEP(0x84CCB) { moveW(D(3).getWord(), eaDisp16(A(5), kAudioVolume)); }
    VX_STEP(0x84CCD) { lea(eaDisp16(A(4), kModuleChannelSize), A(4)); }
    VX_STEP(0x84CCF) { lea(eaDisp16(A(5), 0x10), A(5)); }
    VX_STEP(0x84CD1) { if (dbcc(kF, D(2))) VX_JUMP(0x84CB5); }
    VX_STEP(0x84CD3) { subqB(1, eaAbsLong(kTitleMusicState)); }
    VX_STEP(0x84CD5) { VX_JUMP(0x84CFD); }
    // Playing: the loop registers and the channel's own volume.
    VX_STEP(0x84CD7) { moveLEa(eaDisp16(A(4), kMcLoopStart), eaIndirect(A(5))); }
    VX_STEP(0x84CD9) { moveWEa(eaDisp16(A(4), kMcLoopLength), eaDisp16(A(5), kAudioLength)); }
    VX_STEP(0x84CDB) { moveWEa(eaDisp16(A(4), kMcFinetune), eaDisp16(A(5), kAudioVolume)); }
    VX_STEP(0x84CDD) { lea(eaDisp16(A(4), kModuleChannelSize), A(4)); }
    VX_STEP(0x84CDF) { lea(eaDisp16(A(5), 0x10), A(5)); }
    VX_STEP(0x84CE1) { if (dbcc(kF, D(2))) VX_JUMP(0x84CD7); }
    VX_STEP(0x84CE3) { VX_JUMP(0x84CFD); }
    // Between rows: the tick effects of the four channels.
    VX_STEP(0x84CE5) { lea(eaAbsLong(kModuleChannels), A(4)); }
    VX_STEP(0x84CE7) { lea(eaAbsLong(kAudioRegisters), A(5)); }
    VX_STEP(0x84CE9) { VX_CALL(entry::kApplyModuleTickEffects); }
    VX_STEP(0x84CEB) { lea(eaDisp16(A(4), kModuleChannelSize), A(4)); }
    VX_STEP(0x84CED) { lea(eaDisp16(A(5), 0x10), A(5)); }
    VX_STEP(0x84CEF) { VX_CALL(entry::kApplyModuleTickEffects); }
    VX_STEP(0x84CF1) { lea(eaDisp16(A(4), kModuleChannelSize), A(4)); }
    VX_STEP(0x84CF3) { lea(eaDisp16(A(5), 0x10), A(5)); }
    VX_STEP(0x84CF5) { VX_CALL(entry::kApplyModuleTickEffects); }
    VX_STEP(0x84CF7) { lea(eaDisp16(A(4), kModuleChannelSize), A(4)); }
    VX_STEP(0x84CF9) { lea(eaDisp16(A(5), 0x10), A(5)); }
    VX_STEP(0x84CFB) { VX_CALL(entry::kApplyModuleTickEffects); }
    // The song position: a row tick moves to the next row, the end of a pattern or a break to the
    // next position.
    VX_STEP(0x84CFD) { tstB(eaAbsLong(kModuleTickCounter)); }
    VX_STEP(0x84CFF) { if (branchTaken(kNE)) VX_JUMP(0x84D09); }
    VX_STEP(0x84D01) { addWImm(16, eaAbsLong(kModulePatternPosition)); }
    VX_STEP(0x84D03) { cmpWImm(1024, eaAbsLong(kModulePatternPosition)); }
    VX_STEP(0x84D05) { if (branchTaken(kNE)) VX_JUMP(0x84D09); }
    VX_STEP(0x84D07) { VX_JUMP(0x84D0D); }
    VX_STEP(0x84D09) { tstB(eaAbsLong(kModulePositionBreak)); }
    VX_STEP(0x84D0B) { if (branchTaken(kEQ)) VX_JUMP(0x84D23); }
    VX_STEP(0x84D0D) { clrW(eaAbsLong(kModulePatternPosition)); }
    VX_STEP(0x84D0F) { clrB(eaAbsLong(kModulePositionBreak)); }
    VX_STEP(0x84D11) { moveq(0, D(0)); }
    VX_STEP(0x84D13) { moveBEa(eaAbsLong(kModuleSongPosition), D(0)); }
    VX_STEP(0x84D15) { addqB(1, D(0)); }
    VX_STEP(0x84D17) { andBImm(0x7F, D(0)); }
    VX_STEP(0x84D19) { moveaL(eaAbsLong(kReplayModule), A(0)); }
    VX_STEP(0x84D1B) { cmpBEa(eaDisp16(A(0), kModuleSongLength), D(0)); }
    VX_STEP(0x84D1D) { if (branchTaken(kNE)) VX_JUMP(0x84D21); }
    VX_STEP(0x84D1F) { moveBEa(eaDisp16(A(0), kModuleRestart), D(0)); }
    VX_STEP(0x84D21) { moveB(D(0).getByte(), eaAbsLong(kModuleSongPosition)); }
    VX_STEP(0x84D23) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x84D25) { VX_RETURN; }
    VX_END;
}

}  // namespace game::sound
