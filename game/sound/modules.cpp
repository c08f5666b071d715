// The intro's module-music entries: each hands its work to a host service (the host streams the
// title track in the module's place). The module replay behind their returns is never entered;
// of it, the set-up and the stop are here.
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

// The replay's variables in the game image.
constexpr uint32_t kModuleSpeed = 0x853B2;           // byte, ticks per row
constexpr uint32_t kModuleTickCounter = 0x853B3;     // byte
constexpr uint32_t kModulePatternPosition = 0x853B4; // word
constexpr uint32_t kModuleSongPosition = 0x853B6;    // byte
constexpr uint32_t kModuleSampleStarts = 0x853BA;    // 31 longs
constexpr int32_t kModulePositions = 952;            // 128 pattern numbers
constexpr int32_t kModulePatterns = 1084;            // 1024 bytes each
constexpr int32_t kFirstSampleLength = 42;           // header 1 (from 20) + 22; finetune 2 further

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

void moduleTick(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_MODULE_ENTRY(0x84C3E, kSvcModuleTick)
    VX_END;
}

}  // namespace game::sound
