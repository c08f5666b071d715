// The music loaders: each stops the driver (keeping the audio tick away from it by clearing the
// module pointer), loads a module, and where needed swaps, saves or loads sample data, then
// restarts the driver on it; and the block swap they use to exchange the front-end and level
// sample blocks.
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

constexpr uint32_t kSequenceSamples = 0x1721E;  // offset in the sample area
constexpr uint32_t kModuleLimit = 0x274C;

// The driver stopped (the first time with the interrupt mask raised), the module pointer pushed
// and held at 0: the first step at `first`, the others from `pc` on (odd, 2 apart).
#define VX_MUSIC_STOP(first, pc)                                                   \
    VX_STEP(first) { moveFromSr(pushW(), statusRegister & 0xFFFF); }               \
    VX_STEP(pc) { moveToSr(0x2700); }                                              \
    VX_SOUND_SERVICE((pc) + 2, kSvcMusicStopped)                                   \
    VX_STEP((pc) + 10) { VX_CALL(entry::kSoundStopAll); }                          \
    VX_STEP((pc) + 12) { moveToSr(getWordRaw(popW())); }                           \
    VX_STEP((pc) + 14) { moveLEa(var(kMusicModulePtr), pushL()); }                 \
    VX_STEP((pc) + 16) { clrL(var(kMusicModulePtr)); }

// A0 := the module buffer (A5 + 0x1E04E, past a 16-bit displacement).
#define VX_MODULE_BUFFER(pc)                                                       \
    VX_STEP(pc) { moveaL(A(5), A(0)); }                                            \
    VX_STEP((pc) + 2) { addaLImm(kMusicModuleBuffer, A(0)); }

// The module with file id D0 loaded: the driver stopped again, restarted on it with mode 13, the
// module pointer back, and the closing mute (which a non-level module's guard ignores).
#define VX_MUSIC_RESTART(pc, nonLevel)                                             \
    VX_MODULE_BUFFER(pc)                                                           \
    VX_STEP((pc) + 4) { moveaL(var(kSampleAreaBase), A(1)); }                      \
    VX_SOUND_SERVICE((pc) + 6, kSvcMusicStopped)                                   \
    VX_STEP((pc) + 14) { VX_CALL(entry::kSoundStopAll); }                          \
    VX_STEP((pc) + 16) { VX_CALL(entry::kResetSoundChannels); }                    \
    VX_SOUND_SERVICE((pc) + 18, kSvcMusicStarted)                                  \
    VX_STEP((pc) + 26) { VX_CALL(entry::kSoundInit); }                             \
    VX_STEP((pc) + 28) { sccWrite(var(kNonLevelMusicLoaded), (nonLevel) ? 0xFF : 0); } \
    VX_STEP((pc) + 30) { moveq(13, D(0)); }                                        \
    VX_SOUND_SERVICE((pc) + 32, kSvcNoOp34)                                        \
    VX_STEP((pc) + 40) { VX_CALL(entry::kSoundSetMode); }                          \
    VX_STEP((pc) + 42) { moveLEa(popL(), var(kMusicModulePtr)); }                  \
    VX_STEP((pc) + 44) { VX_CALL(entry::kMuteMusic); }                             \
    VX_STEP((pc) + 46) { VX_RETURN; }

// Which block starts the sample area: the front-end one carries '0' in the area's byte 3. Sets
// A0/A1 for the swap and the flags for the caller's branch; three steps from `pc`.
#define VX_BANK_MARKER_TEST(pc)                                                    \
    VX_STEP(pc) { lea(var(kSampleBankBuffer), A(0)); }                             \
    VX_STEP((pc) + 2) { moveaL(var(kSampleAreaBase), A(1)); }                      \
    VX_STEP((pc) + 4) { cmpBImm(0x30, eaDisp16(A(1), 3)); }

// (0x13B4 + 1) x 16 bytes from (A0)+ to (A1)+ or the other way.
#define VX_COPY_SEQUENCE_BLOCK(pc, from, to)                                                  \
    VX_STEP(pc) { moveaL(var(kGameHeapBase), A(0)); }                                         \
    VX_STEP((pc) + 2) { moveaL(var(kSampleAreaBase), A(1)); }                                 \
    VX_STEP((pc) + 4) { addaLImm(kSequenceSamples, A(1)); }                                   \
    VX_STEP((pc) + 6) { moveWImm(0x13B4, D(0)); }                                             \
    VX_STEP((pc) + 8) { moveLEa(eaPostIncL(A(from)), eaPostIncL(A(to))); }                    \
    VX_STEP((pc) + 10) { moveLEa(eaPostIncL(A(from)), eaPostIncL(A(to))); }                   \
    VX_STEP((pc) + 12) { moveLEa(eaPostIncL(A(from)), eaPostIncL(A(to))); }                   \
    VX_STEP((pc) + 14) { moveLEa(eaPostIncL(A(from)), eaPostIncL(A(to))); }                   \
    VX_STEP((pc) + 16) { if (dbcc(kF, D(0))) VX_JUMP((pc) + 8); }

}  // namespace

void loadFrontEndMusic(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_MUSIC_STOP(0x8368A, 0x8368D)
    VX_BANK_MARKER_TEST(0x8369F)
    VX_STEP(0x836A5) { if (branchTaken(kEQ)) VX_JUMP(0x836A9); }
    VX_STEP(0x836A7) { VX_CALL(entry::kSwapMemoryBlocks); }
    VX_STEP(0x836A9) { moveWImm(0x904, D(0)); }
    VX_MODULE_BUFFER(0x836AB)
    VX_STEP(0x836AF) { moveLImm(kModuleLimit, D(1)); }
    VX_STEP(0x836B1) { VX_CALL(entry::kLoadFileById); }
    VX_MUSIC_RESTART(0x836B3, true)
    VX_END;
}

// No marker test: the front-end block is already in place after the sequence music.
void restoreFrontEndMusic(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_MUSIC_STOP(0x83744, 0x83747)
    VX_COPY_SEQUENCE_BLOCK(0x83759, 0, 1)
    VX_STEP(0x8376B) { moveWImm(0x904, D(0)); }
    VX_MODULE_BUFFER(0x8376D)
    VX_STEP(0x83771) { moveLImm(kModuleLimit, D(1)); }
    VX_STEP(0x83773) { VX_CALL(entry::kLoadFileById); }
    VX_MUSIC_RESTART(0x83775, true)
    VX_END;
}

void loadSequenceMusic(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_MUSIC_STOP(0x83800, 0x83803)
    VX_BANK_MARKER_TEST(0x83815)
    VX_STEP(0x8381B) { if (branchTaken(kEQ)) VX_JUMP(0x8381F); }
    VX_STEP(0x8381D) { VX_CALL(entry::kSwapMemoryBlocks); }
    VX_COPY_SEQUENCE_BLOCK(0x8381F, 1, 0)
    VX_STEP(0x83831) { moveWImm(0x608, D(0)); }
    VX_STEP(0x83833) { moveaL(var(kSampleAreaBase), A(0)); }
    VX_STEP(0x83835) { addaLImm(kSequenceSamples, A(0)); }
    VX_STEP(0x83837) { moveLImm(0x13B4C, D(1)); }
    VX_STEP(0x83839) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x8383B) { moveWImm(0x609, D(0)); }
    VX_MODULE_BUFFER(0x8383D)
    VX_STEP(0x83841) { moveLImm(kModuleLimit, D(1)); }
    VX_STEP(0x83843) { VX_CALL(entry::kLoadFileById); }
    VX_MUSIC_RESTART(0x83845, true)
    VX_END;
}

// The world's sample bank first (only when the world changed), then the music and the screen
// faded out, then the world's module with the level block back in the sample area.
void loadLevelMusic(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x838F0) { moveWEa(var(kLevelIndex), D(0)); }
    VX_STEP(0x838F3) { lsrW(2, D(0)); }
    VX_STEP(0x838F5) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x838F7) { addWImm(0x31, D(1)); }
    VX_STEP(0x838F9) { cmpBEa(var(kLoadedWorldDigit), D(1)); }
    VX_STEP(0x838FB) { if (branchTaken(kEQ)) VX_JUMP(0x8390D); }
    VX_STEP(0x838FD) { moveaL(var(kWorldBankBase), A(0)); }
    VX_STEP(0x838FF) { movemLPredec(RegisterList(makeRegisterPair(makeSingleRegister(D(1)), makeSingleRegister(A(1)))), sp()); }
    VX_STEP(0x83901) { addWImm(0x600, D(0)); }
    VX_STEP(0x83903) { moveLImm(0x36F16, D(1)); }
    VX_STEP(0x83905) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x83907) { movemLPostinc(sp(), RegisterList(makeRegisterPair(makeSingleRegister(D(1)), makeSingleRegister(A(1))))); }
    VX_STEP(0x83909) { moveB(D(1).getByte(), var(kLoadedWorldDigit)); }
    VX_STEP(0x8390D) { moveWImm(0xFFC1, var(kMusicFade)); }
    VX_STEP(0x8390F) { clrB(var(kFadeRate)); }
    VX_STEP(0x83911) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x83913) { if (branchTaken(kNE)) VX_JUMP(0x83917); }
    VX_STEP(0x83915) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x83917) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x83919) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x83917); }
    VX_STEP(0x8391B) { clrB(var(kFadeRate)); }
    VX_STEP(0x8391D) { tstW(var(kMusicFade)); }
    VX_STEP(0x8391F) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8391D); }
    VX_MUSIC_STOP(0x83921, 0x83923)
    VX_BANK_MARKER_TEST(0x83935)
    VX_STEP(0x8393B) { if (branchTaken(kNE)) VX_JUMP(0x8393F); }
    VX_STEP(0x8393D) { VX_CALL(entry::kSwapMemoryBlocks); }
    VX_STEP(0x8393F) { moveWEa(var(kLevelIndex), D(1)); }
    VX_STEP(0x83941) { lsrW(2, D(1)); }
    VX_STEP(0x83943) { moveWImm(0x900, D(0)); }
    VX_STEP(0x83945) { addW(D(1).getWord(), D(0)); }
    VX_MODULE_BUFFER(0x83947)
    VX_STEP(0x8394B) { moveLImm(kModuleLimit, D(1)); }
    VX_STEP(0x8394D) { VX_CALL(entry::kLoadFileById); }
    VX_MUSIC_RESTART(0x8394F, false)
    VX_END;
}

// A0, A1: (0x1720 + 1) x 16 bytes exchanged, whatever D1 held.
void swapMemoryBlocks(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83A1C) { moveWImm(0x1720, D(1)); }
    VX_STEP(0x83A21) { moveLEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x83A23) { moveLEa(eaIndirect(A(1)), eaPostIncL(A(0))); }
    VX_STEP(0x83A25) { moveL(D(0).getLong(), eaPostIncL(A(1))); }
    VX_STEP(0x83A27) { moveLEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x83A29) { moveLEa(eaIndirect(A(1)), eaPostIncL(A(0))); }
    VX_STEP(0x83A2B) { moveL(D(0).getLong(), eaPostIncL(A(1))); }
    VX_STEP(0x83A2D) { moveLEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x83A2F) { moveLEa(eaIndirect(A(1)), eaPostIncL(A(0))); }
    VX_STEP(0x83A31) { moveL(D(0).getLong(), eaPostIncL(A(1))); }
    VX_STEP(0x83A33) { moveLEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x83A35) { moveLEa(eaIndirect(A(1)), eaPostIncL(A(0))); }
    VX_STEP(0x83A37) { moveL(D(0).getLong(), eaPostIncL(A(1))); }
    VX_STEP(0x83A39) { if (dbcc(kF, D(1))) VX_JUMP(0x83A21); }
    VX_STEP(0x83A3B) { VX_RETURN; }
    VX_END;
}

}  // namespace game::sound
