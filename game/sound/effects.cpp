// The game's sound effects: playSound looks an effect up in the effect table and plays it on the
// effect voice of channel 3 or 2 (by busy state and priority), on both at once (exclusive), as a
// random variant or as a sequence of patterns stepped by the audio tick; stopSound silences the
// last effect of a channel; the variant generator, the reset of the effect state and the boot
// loading of the sample banks.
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

// D0-D4/A0-A3: playSound's save; D0/D1/A0: stopSound's; D1-D3/A0: randomInRange's.
RegisterList d0d4a0a3() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(4)), makeRegisterRange(A(0), A(3))));
}
RegisterList d0d1a0() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(1)), makeSingleRegister(A(0))));
}
RegisterList d1d3a0() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(1), D(3)), makeSingleRegister(A(0))));
}

// One step of a channel's sequence: the next pair's effect and volume, or, on the end word, the
// channel's full volume back (unless a music fade runs); the position stays on the end word.
template <uint32_t e>
void soundSequenceStep(uint32_t entryAddress, int32_t position, int channel, int statusBit) {
    VX_BEGIN(entryAddress);
    VX_STEP(e) { moveaL(var(position), A(0)); }
    VX_STEP(e + 3) { moveWEa(eaPostIncW(A(0)), D(1)); }
    VX_STEP(e + 5) { if (branchTaken(kPL)) VX_JUMP(e + 19); }
    VX_STEP(e + 7) { tstW(var(kMusicFade)); }
    VX_STEP(e + 9) { if (branchTaken(kNE)) VX_JUMP(e + 17); }
    VX_STEP(e + 11) { moveq(static_cast<uint32_t>(channel), D(0)); }
    VX_STEP(e + 13) { moveq(64, D(1)); }
    VX_STEP(e + 15) { VX_CALL(entry::kSetChannelVolume); }
    VX_STEP(e + 17) { VX_RETURN; }
    VX_STEP(e + 19) { bsetB(static_cast<uint32_t>(statusBit), var(kSoundDriverStatus)); }
    VX_STEP(e + 21) { moveq(static_cast<uint32_t>(channel), D(0)); }
    VX_STEP(e + 23) { VX_CALL(entry::kPlayChannelEffect); }
    VX_STEP(e + 25) { moveWEa(eaPostIncW(A(0)), D(1)); }
    VX_STEP(e + 27) { VX_CALL(entry::kSetChannelVolume); }
    VX_STEP(e + 29) { moveL(A(0).getLong(), var(position)); }
    VX_STEP(e + 31) { VX_RETURN; }
    VX_END;
}

}  // namespace

void runSoundSequenceA(uint32_t e) { soundSequenceStep<entry::kRunSoundSequenceA>(e, kSfxSequencePtrs, 2, 6); }
void runSoundSequenceB(uint32_t e) { soundSequenceStep<entry::kRunSoundSequenceB>(e, kSfxSequencePtrs + 4, 3, 7); }

// D1.w = effect number from 1. Every register comes back as it was.
void playSound(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83B46) { movemLPredec(d0d4a0a3(), sp()); }
    VX_STEP(0x83B4B) { movemLPredec(only(A(4)), sp()); }
    VX_STEP(0x83B4D) { moveaL(eaAbsLong(kServiceBase3), A(4)); }
    VX_STEP(0x83B4F) { jsrEa(eaDisp16(A(4), serviceDisplacement(kSvcSampleSubtitle))); }
    VX_STEP(0x83B51) { jsrEa(eaDisp16(A(4), serviceDisplacement(kSvcLockMusicVolume))); }
    VX_STEP(0x83B53) { movemLPostinc(sp(), only(A(4))); }
    VX_STEP(0x83B55) { subqW(1, D(1)); }
    VX_STEP(0x83B57) { if (branchTaken(kMI)) VX_JUMP(0x83CF1); }
    VX_STEP(0x83B59) { moveaL(var(kSoundEffectTable), A(0)); }
    VX_STEP(0x83B5B) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x83B5D) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x83B5F) { addaWEa(D(1), A(0)); }
    VX_STEP(0x83B61) { moveq(0, D(1)); }
    VX_STEP(0x83B63) { moveBEa(eaDisp16(A(0), 1), D(1)); }
    VX_STEP(0x83B65) { cmpBImm(0xFF, D(1)); }
    VX_STEP(0x83B67) { if (branchTaken(kEQ)) VX_JUMP(0x83CF1); }
    // The world mask: 0 plays everywhere.
    VX_STEP(0x83B69) { moveq(0x0F, D(2)); }
    VX_STEP(0x83B6B) { andBEa(eaIndirect(A(0)), D(2)); }
    VX_STEP(0x83B6D) { if (branchTaken(kEQ)) VX_JUMP(0x83B77); }
    VX_STEP(0x83B6F) { moveWEa(var(kLevelIndex), D(3)); }
    VX_STEP(0x83B71) { lsrW(2, D(3)); }
    VX_STEP(0x83B73) { btstL(D(3).getLong(), D(2)); }
    VX_STEP(0x83B75) { if (branchTaken(kEQ)) VX_JUMP(0x83CF1); }
    VX_STEP(0x83B77) { btstB(7, eaDisp16(A(0), 3)); }
    VX_STEP(0x83B79) { if (branchTaken(kEQ)) VX_JUMP(0x83BC1); }
    // Exclusive: both effect channels, the sequences idle, every priority at 0x7F.
    VX_STEP(0x83B7B) { moveFromSr(pushW(), statusRegister & 0xFFFF); }
    VX_STEP(0x83B7D) { moveToSr(0x2700); }
    VX_STEP(0x83B7F) { moveLImm(kIdleSoundSequence, var(kSfxSequencePtrs + 4)); }
    VX_STEP(0x83B81) { moveLImm(kIdleSoundSequence, var(kSfxSequencePtrs)); }
    VX_STEP(0x83B83) { moveLImm(0x7F7F7F7F, var(kSfxChannelPriorities)); }
    VX_STEP(0x83B85) { orBImm(0x0F, var(kBusySfxChannels)); }
    VX_STEP(0x83B87) { moveq(2, D(0)); }
    VX_STEP(0x83B89) { moveq(0, D(1)); }
    VX_STEP(0x83B8B) { VX_CALL(entry::kSetChannelVolume); }
    VX_STEP(0x83B8D) { moveq(3, D(0)); }
    VX_STEP(0x83B8F) { moveBEa(eaDisp16(A(0), 2), D(1)); }
    VX_STEP(0x83B91) { VX_CALL(entry::kSetChannelVolume); }
    VX_STEP(0x83B93) { lea(var(kSfxSequencePtrs), A(1)); }
    VX_STEP(0x83B95) { lea(eaAbsLong(entry::kRunSoundSequenceA), A(2)); }
    VX_STEP(0x83B97) { moveq(0, D(1)); }
    VX_STEP(0x83B99) { moveBEa(eaDisp16(A(0), 1), D(1)); }
    VX_STEP(0x83B9B) { btstB(6, eaIndirect(A(0))); }
    VX_STEP(0x83B9D) { if (branchTaken(kNE)) VX_JUMP(0x83C07); }
    VX_STEP(0x83B9F) { moveq(3, D(0)); }
    VX_STEP(0x83BA1) { VX_CALL(entry::kPlayChannelEffect); }
    VX_STEP(0x83BA3) { moveq(2, D(0)); }
    VX_STEP(0x83BA5) { VX_CALL(entry::kPlayChannelEffect); }
    VX_STEP(0x83BA7) { moveToSr(getWordRaw(popW())); }
    VX_STEP(0x83BA9) { VX_JUMP(0x83CF1); }
    // Shared: channel 3 if free, else 2 if free, else by a strictly higher priority.
    VX_STEP(0x83BC1) { moveBEa(var(kBusySfxChannels), D(2)); }
    VX_STEP(0x83BC3) { btstL(3, D(2)); }
    VX_STEP(0x83BC5) { if (branchTaken(kEQ)) VX_JUMP(0x83BDB); }
    VX_STEP(0x83BC7) { btstL(2, D(2)); }
    VX_STEP(0x83BC9) { if (branchTaken(kEQ)) VX_JUMP(0x83BDF); }
    VX_STEP(0x83BCB) { moveBEa(eaDisp16(A(0), 3), D(3)); }
    VX_STEP(0x83BCD) { cmpBEa(var(kSfxChannelPriorities + 3), D(3)); }
    VX_STEP(0x83BCF) { if (branchTaken(kHI)) VX_JUMP(0x83BDB); }
    VX_STEP(0x83BD1) { cmpBEa(var(kSfxChannelPriorities + 2), D(3)); }
    VX_STEP(0x83BD3) { if (branchTaken(kHI)) VX_JUMP(0x83BDF); }
    VX_STEP(0x83BD5) { VX_JUMP(0x83CF1); }
    VX_STEP(0x83BDB) { moveq(3, D(0)); }
    VX_STEP(0x83BDD) { VX_JUMP(0x83BE1); }
    VX_STEP(0x83BDF) { moveq(2, D(0)); }
    // The same sound starts at most once per audio tick, on either channel.
    VX_STEP(0x83BE1) { cmpBEa(var(kSfxTickSounds), D(1)); }
    VX_STEP(0x83BE3) { if (branchTaken(kEQ)) VX_JUMP(0x83CF1); }
    VX_STEP(0x83BE5) { cmpBEa(var(kSfxTickSounds + 1), D(1)); }
    VX_STEP(0x83BE7) { if (branchTaken(kEQ)) VX_JUMP(0x83CF1); }
    VX_STEP(0x83BE9) { moveFromSr(pushW(), statusRegister & 0xFFFF); }
    VX_STEP(0x83BEB) { moveToSr(0x2700); }
    VX_STEP(0x83BED) { bsetL(D(0).getLong(), D(2)); }
    VX_STEP(0x83BEF) { moveBEa(eaDisp16(A(0), 3), eaIndexWord(A(5), kSfxChannelPriorities, D(0).getLong())); }
    VX_STEP(0x83BF1) { moveB(D(1).getByte(), eaIndexWord(A(5), kSfxChannelSounds - 2, D(0).getLong())); }
    VX_STEP(0x83BF3) { moveB(D(1).getByte(), eaIndexWord(A(5), kSfxTickSounds - 2, D(0).getLong())); }
    VX_STEP(0x83BF5) { moveB(D(2).getByte(), var(kBusySfxChannels)); }
    VX_STEP(0x83BF7) { cmpWImm(2, D(0)); }
    VX_STEP(0x83BF9) { if (branchTaken(kNE)) VX_JUMP(0x83C03); }
    VX_STEP(0x83BFB) { lea(var(kSfxSequencePtrs), A(1)); }
    VX_STEP(0x83BFD) { lea(eaAbsLong(entry::kRunSoundSequenceA), A(2)); }
    VX_STEP(0x83BFF) { VX_JUMP(0x83C07); }
    VX_STEP(0x83C03) { lea(var(kSfxSequencePtrs + 4), A(1)); }
    VX_STEP(0x83C05) { lea(eaAbsLong(entry::kRunSoundSequenceB), A(2)); }
    // The channel's sequence is cancelled; a sequence effect installs its own and plays its
    // first pair at once.
    VX_STEP(0x83C07) { moveLImm(kIdleSoundSequence, eaIndirect(A(1))); }
    VX_STEP(0x83C09) { btstB(6, eaIndirect(A(0))); }
    VX_STEP(0x83C0B) { if (branchTaken(kEQ)) VX_JUMP(0x83C51); }
    VX_STEP(0x83C41) { moveaL(var(kSoundSequenceTablePtr), A(3)); }
    VX_STEP(0x83C43) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x83C45) { addaWEa(eaIndexWord(A(3), 0, D(1).getLong()), A(3)); }
    VX_STEP(0x83C47) { moveL(A(3).getLong(), eaIndirect(A(1))); }
    VX_STEP(0x83C49) { moveToSr(getWordRaw(popW())); }
    VX_STEP(0x83C4B) { jsrEa(eaIndirect(A(2))); }
    VX_STEP(0x83C4D) { VX_JUMP(0x83CF1); }
    VX_STEP(0x83C51) { btstB(5, eaIndirect(A(0))); }
    VX_STEP(0x83C53) { if (branchTaken(kEQ)) VX_JUMP(0x83C8F); }
    // A random variant: one pair of the list, by the generator.
    VX_STEP(0x83C55) { moveaL(var(kSoundSequenceTablePtr), A(3)); }
    VX_STEP(0x83C57) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x83C59) { addaWEa(eaIndexWord(A(3), 0, D(1).getLong()), A(3)); }
    VX_STEP(0x83C5B) { moveaL(A(3), A(0)); }
    VX_STEP(0x83C5D) { moveWEa(eaPostIncW(A(0)), D(2)); }
    VX_STEP(0x83C5F) { subqW(1, D(2)); }
    VX_STEP(0x83C61) { moveq(0, D(1)); }
    VX_STEP(0x83C63) { moveL(D(0).getLong(), pushL()); }
    VX_STEP(0x83C65) { VX_CALL(entry::kRandomInRange); }
    VX_STEP(0x83C67) { lslW(2, D(0)); }
    VX_STEP(0x83C69) { moveWEa(eaIndexWord(A(0), 0, D(0).getLong()), D(1)); }
    VX_STEP(0x83C6B) { moveWEa(eaIndexWord(A(0), 2, D(0).getLong()), D(2)); }
    VX_STEP(0x83C6D) { moveLEa(popL(), D(0)); }
    VX_STEP(0x83C6F) { VX_JUMP(0x83C95); }
    VX_STEP(0x83C8F) { moveq(0, D(2)); }
    VX_STEP(0x83C91) { moveBEa(eaDisp16(A(0), 2), D(2)); }
    VX_STEP(0x83C95) { VX_CALL(entry::kPlayChannelEffect); }
    VX_STEP(0x83C97) { moveW(D(2).getWord(), D(1)); }
    VX_STEP(0x83C99) { VX_CALL(entry::kSetChannelVolume); }
    VX_STEP(0x83C9B) { moveToSr(getWordRaw(popW())); }
    VX_STEP(0x83CF1) { movemLPostinc(sp(), d0d4a0a3()); }
    VX_STEP(0x83CF3) { movemLPredec(only(A(4)), sp()); }
    VX_STEP(0x83CF5) { moveaL(eaAbsLong(kServiceBase3), A(4)); }
    VX_STEP(0x83CF7) { jsrEa(eaDisp16(A(4), serviceDisplacement(kSvcUnlockMusicVolume))); }
    VX_STEP(0x83CF9) { movemLPostinc(sp(), only(A(4))); }
    VX_STEP(0x83CFB) { VX_RETURN; }
    VX_END;
}

// D1.w = effect number: silences the effect voice of channel 2 (tested first) or 3 whose last
// shared effect was this one, with driver effect 37.
void stopSound(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83D08) { movemLPredec(d0d1a0(), sp()); }
    VX_STEP(0x83D0B) { subqW(1, D(1)); }
    VX_STEP(0x83D0D) { if (branchTaken(kMI)) VX_JUMP(0x83D31); }
    VX_STEP(0x83D0F) { moveaL(var(kSoundEffectTable), A(0)); }
    VX_STEP(0x83D11) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x83D13) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x83D15) { addaWEa(D(1), A(0)); }
    VX_STEP(0x83D17) { moveBEa(eaDisp16(A(0), 1), D(1)); }
    VX_STEP(0x83D19) { cmpBEa(var(kSfxChannelSounds), D(1)); }
    VX_STEP(0x83D1B) { if (branchTaken(kNE)) VX_JUMP(0x83D21); }
    VX_STEP(0x83D1D) { moveq(2, D(0)); }
    VX_STEP(0x83D1F) { VX_JUMP(0x83D29); }
    VX_STEP(0x83D21) { cmpBEa(var(kSfxChannelSounds + 1), D(1)); }
    VX_STEP(0x83D23) { if (branchTaken(kNE)) VX_JUMP(0x83D31); }
    VX_STEP(0x83D25) { moveq(3, D(0)); }
    VX_STEP(0x83D29) { moveq(37, D(1)); }
    VX_STEP(0x83D2B) { VX_CALL(entry::kPlayChannelEffect); }
    VX_STEP(0x83D31) { movemLPostinc(sp(), d0d1a0()); }
    VX_STEP(0x83D33) { VX_RETURN; }
    VX_END;
}

// D1.w..D2.w inclusive (unsigned): x' = 1021 x + 41 on the state, seeded from the word at 0x468
// while the state is 0, mapped onto the range by a division. A one-value range gives its value
// without dividing (its divisor, 65536, has no 16-bit form).
void randomInRange(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83D3E) { movemLPredec(d1d3a0(), sp()); }
    VX_STEP(0x83D41) { tstW(var(kSoundRandomState)); }
    VX_STEP(0x83D43) { if (branchTaken(kNE)) VX_JUMP(0x83D47); }
    VX_STEP(0x83D45) { moveWEa(eaAbsWord(0x468), var(kSoundRandomState)); }
    VX_STEP(0x83D47) { moveWEa(var(kSoundRandomState), D(0)); }
    VX_STEP(0x83D49) { moveW(D(0).getWord(), D(3)); }
    VX_STEP(0x83D4B) { lslW(8, D(0)); }
    VX_STEP(0x83D4D) { moveBImm(10, D(0)); }
    VX_STEP(0x83D4F) { subW(D(3).getWord(), D(0)); }
    VX_STEP(0x83D51) { lslW(2, D(0)); }
    VX_STEP(0x83D53) { addW(D(3).getWord(), D(0)); }
    VX_STEP(0x83D55) { addqW(1, D(0)); }
    VX_STEP(0x83D57) { moveW(D(0).getWord(), var(kSoundRandomState)); }
    VX_STEP(0x83D59) { if (branchTaken(kNE)) VX_JUMP(0x83D5D); }
    VX_STEP(0x83D5B) { moveq(1, D(0)); }
    VX_STEP(0x83D5D) { andLImm(0xFFFF, D(0)); }
    VX_STEP(0x83D5F) { moveW(D(2).getWord(), D(3)); }
    VX_STEP(0x83D61) { subW(D(1).getWord(), D(3)); }
    VX_STEP(0x83D63) { addqW(1, D(3)); }
    VX_STEP(0x83D65) { moveq(0, D(2)); }
    VX_STEP(0x83D67) { notW(D(2)); }
    VX_STEP(0x83D69) { divuW(D(3).getWord(), D(2)); }
    VX_STEP(0x83D6B) { addqW(1, D(2)); }
    VX_STEP(0x83D6D) { if (branchTaken(kEQ)) VX_JUMP(0x83D73); }
    VX_STEP(0x83D6F) { divuW(D(2).getWord(), D(0)); }
    VX_STEP(0x83D71) { VX_JUMP(0x83D75); }
    VX_STEP(0x83D73) { swap(D(0)); }
    VX_STEP(0x83D75) { addW(D(1).getWord(), D(0)); }
    VX_STEP(0x83D77) { movemLPostinc(sp(), d1d3a0()); }
    VX_STEP(0x83D79) { VX_RETURN; }
    VX_END;
}

void resetSoundChannels(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83D8E) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x83D91) { lea(eaAbsLong(kIdleSoundSequence), A(0)); }
    VX_STEP(0x83D93) { moveL(A(0).getLong(), var(kSfxSequencePtrs + 4)); }
    VX_STEP(0x83D95) { moveL(A(0).getLong(), var(kSfxSequencePtrs)); }
    VX_STEP(0x83D97) { clrL(var(kSfxChannelPriorities)); }
    VX_STEP(0x83D99) { clrB(var(kBusySfxChannels)); }
    VX_STEP(0x83D9B) { moveaL(popL(), A(0)); }
    VX_STEP(0x83D9D) { VX_RETURN; }
    VX_END;
}

// Sample files 0x604 (the front-end block's buffer) and 0x606 (the sample area, on the heap); the
// heap grows by the area's fixed size whatever the file's length, and D1 leaves holding that size
// (the next loader's caller uses it as its limit).
void loadSoundBanks(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x83DAA) { VX_CALL(entry::kResetSoundChannels); }
    VX_STEP(0x83DAD) { moveWImm(0x604, D(0)); }
    VX_STEP(0x83DAF) { lea(var(kSampleBankBuffer), A(0)); }
    VX_STEP(0x83DB1) { moveLImm(0x1721E, D(1)); }
    VX_STEP(0x83DB3) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x83DB5) { moveaL(var(kHeapFreePtr), A(0)); }
    VX_STEP(0x83DB7) { moveL(A(0).getLong(), var(kSampleAreaBase)); }
    VX_STEP(0x83DB9) { moveLImm(0x36F16, pushL()); }
    VX_STEP(0x83DBB) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x83DBD) { moveWImm(0x606, D(0)); }
    VX_STEP(0x83DBF) { moveLImm(0x36F16, D(1)); }
    VX_STEP(0x83DC1) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x83DC3) { moveaL(eaIndirect(sp()), A(1)); }
    VX_STEP(0x83DC5) { addaLEa(D(1), A(1)); }
    VX_STEP(0x83DC7) { moveL(A(1).getLong(), var(kWorldBankBase)); }
    VX_STEP(0x83DC9) { moveLImm(0x36F16, D(1)); }
    VX_STEP(0x83DCB) { moveaL(popL(), A(0)); }
    VX_STEP(0x83DCD) { moveBImm(0x31, eaDisp16(A(0), 3)); }
    VX_STEP(0x83DCF) { moveBImm(0x39, var(kLoadedWorldDigit)); }
    VX_STEP(0x83DD1) { moveLEa(popL(), D(0)); }
    VX_STEP(0x83DD3) { addLEa(var(kSampleAreaBase), D(0)); }
    VX_STEP(0x83DD5) { moveL(D(0).getLong(), var(kHeapFreePtr)); }
    VX_STEP(0x83DD7) { bsetB(1, eaAbsLong(kCiaAPortA)); }
    VX_STEP(0x83DD9) { moveL(A(5).getLong(), D(0)); }
    VX_STEP(0x83DDB) { addLImm(kMusicModuleBuffer, D(0)); }
    VX_STEP(0x83DDD) { moveL(D(0).getLong(), var(kMusicModulePtr)); }
    VX_STEP(0x83DDF) { VX_RETURN; }
    VX_END;
}

}  // namespace game::sound
