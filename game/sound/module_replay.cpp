// The module replay behind the intro's module entries, for a four-channel tracker module of 31
// samples. The game never enters it (its entries return before reaching it); it is kept whole so
// that every code address of the game image has its routine.
//
// A4 holds the channel's ModuleChannel record, A5 the channel's audio registers.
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

// The address is worked out from A4 at each call, so once A4 moves on by a record, the same offset
// names the next channel's field. Nothing here may be kept across a change of A4.
inline MemoryLocation& mc(int32_t offset) { return eaDisp16(A(4), offset); }
// As above for A5, whose audio register blocks lie 0x10 bytes apart.
inline MemoryLocation& reg(int32_t offset) { return eaDisp16(A(5), offset); }
constexpr uint32_t kDmacon = kCustom + kDmaconOffset;

}  // namespace

// The beam is read and compared five times without waiting on it, then the tick effects of the
// four channels, then a pending break or jump takes the next song position.
void updateModuleChannelsAndPosition(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // D0 counts five passes (4 down to 0) and D2 nine turns of the inner one-step loop. The branch
    // after the compare leads to the step that follows it anyway, so the beam's value never
    // changes the path.
    VX_STEP(0x84E98) { moveq(4, D(0)); }
    VX_STEP(0x84E9B) { moveBEa(eaAbsLong(kVhposr), D(1)); }
    VX_STEP(0x84E9D) { cmpBEa(eaAbsLong(kVhposr), D(1)); }
    VX_STEP(0x84E9F) { if (branchTaken(kNE)) VX_JUMP(0x84EA1); }
    VX_STEP(0x84EA1) { moveq(8, D(2)); }
    VX_STEP(0x84EA3) { if (dbcc(kF, D(2))) VX_JUMP(0x84EA3); }
    VX_STEP(0x84EA5) { if (dbcc(kF, D(0))) VX_JUMP(0x84E9B); }
    VX_STEP(0x84EA7) { lea(eaAbsLong(kModuleChannels), A(4)); }
    VX_STEP(0x84EA9) { lea(eaAbsLong(kAudioRegisters), A(5)); }
    VX_STEP(0x84EAB) { VX_CALL(entry::kApplyModuleTickEffects); }
    // Loading the address of the field one record further on advances A4; the same trick with 0x10
    // advances A5. Both pointers must move together, and the tick effects must leave A4 and A5
    // alone, which they and the two step routines do: they use only D0-D3 and A1.
    VX_STEP(0x84EAD) { lea(mc(kModuleChannelSize), A(4)); }
    VX_STEP(0x84EAF) { lea(reg(0x10), A(5)); }
    VX_STEP(0x84EB1) { VX_CALL(entry::kApplyModuleTickEffects); }
    VX_STEP(0x84EB3) { lea(mc(kModuleChannelSize), A(4)); }
    VX_STEP(0x84EB5) { lea(reg(0x10), A(5)); }
    VX_STEP(0x84EB7) { VX_CALL(entry::kApplyModuleTickEffects); }
    VX_STEP(0x84EB9) { lea(mc(kModuleChannelSize), A(4)); }
    VX_STEP(0x84EBB) { lea(reg(0x10), A(5)); }
    VX_STEP(0x84EBD) { VX_CALL(entry::kApplyModuleTickEffects); }
    // The flag is raised by the row commands 0x0B and 0x0D and tested only after all four channels
    // have been served. It is cleared here so that one break moves the song on once, and the
    // pattern position goes to 0 so that the new position starts at its top.
    VX_STEP(0x84EBF) { tstB(eaAbsLong(kModulePositionBreak)); }
    VX_STEP(0x84EC1) { if (branchTaken(kEQ)) VX_JUMP(0x84ED9); }
    VX_STEP(0x84EC3) { clrW(eaAbsLong(kModulePatternPosition)); }
    VX_STEP(0x84EC5) { clrB(eaAbsLong(kModulePositionBreak)); }
    VX_STEP(0x84EC7) { moveq(0, D(0)); }
    VX_STEP(0x84EC9) { moveBEa(eaAbsLong(kModuleSongPosition), D(0)); }
    // The mask keeps the position in 0-127 and also absorbs the jump command's borrow: a jump to
    // position 0 stores 0 - 1 = 0xFF, which becomes 0x00 here. Reaching the song length takes the
    // module's restart position instead.
    VX_STEP(0x84ECB) { addqB(1, D(0)); }
    VX_STEP(0x84ECD) { andBImm(0x7F, D(0)); }
    VX_STEP(0x84ECF) { moveaL(eaAbsLong(kReplayModule), A(0)); }
    VX_STEP(0x84ED1) { cmpBEa(eaDisp16(A(0), kModuleSongLength), D(0)); }
    VX_STEP(0x84ED3) { if (branchTaken(kNE)) VX_JUMP(0x84ED7); }
    VX_STEP(0x84ED5) { moveBEa(eaDisp16(A(0), kModuleRestart), D(0)); }
    VX_STEP(0x84ED7) { moveB(D(0).getByte(), eaAbsLong(kModuleSongPosition)); }
    VX_STEP(0x84ED9) { VX_RETURN; }
    VX_END;
}

// One channel's cell of the row (A0 the patterns, D1 the cell's offset, A3 module + 12): a sample
// number loads the sample's start, length, finetune, volume and repeat; a period starts the note
// (or, under a tone portamento, only aims it); then the row's command.
void playModuleRowNote(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The four bytes hold the sample number in two separate nibbles, a 12-bit period, a command
    // nibble and its parameter. For example 0x10D62C20 is sample 0x12 (18), period 0x0D6 (214),
    // command 0x0C with parameter 0x20 (32). The copy in the record is what the tick effects read
    // later.
    VX_STEP(0x84F6A) { moveLEa(eaIndexLong(A(0), 0, D(1).getLong()), mc(kMcCell)); }
    VX_STEP(0x84F6D) { moveq(0, D(2)); }
    VX_STEP(0x84F6F) { moveBEa(mc(kMcCell), D(2)); }
    VX_STEP(0x84F71) { andBImm(0xF0, D(2)); }
    VX_STEP(0x84F73) { moveq(0, D(3)); }
    VX_STEP(0x84F75) { moveBEa(mc(kMcCell + 2), D(3)); }
    VX_STEP(0x84F77) { lsrB(4, D(3)); }
    VX_STEP(0x84F79) { orB(D(3).getByte(), D(2)); }
    // Sample number 0 keeps the start, length, volume and repeat already in the record, so a note
    // without a number plays the channel's last sample again.
    VX_STEP(0x84F7B) { if (branchTaken(kEQ)) VX_JUMP(0x84FAB); }
    VX_STEP(0x84F7D) { lea(eaAbsLong(kModuleSampleStarts), A(1)); }
    // The table of starts holds longs and begins with sample 1, hence (n - 1) x 4: sample 18 reads
    // at offset 68. The header offsets below are words indexed by n x 2 with no subtraction, so
    // their entry 0 is not reached from here.
    VX_STEP(0x84F7F) { moveW(D(2).getWord(), D(4)); }
    VX_STEP(0x84F81) { subqW(1, D(4)); }
    VX_STEP(0x84F83) { lslW(2, D(4)); }
    VX_STEP(0x84F85) { moveLEa(eaIndexWord(A(1), 0, D(4).getLong()), mc(kMcSampleStart)); }
    VX_STEP(0x84F87) { lea(eaAbsLong(kModuleHeaderOffsets), A(1)); }
    VX_STEP(0x84F89) { addW(D(2).getWord(), D(2)); }
    VX_STEP(0x84F8B) { moveWEa(eaIndexWord(A(1), 0, D(2).getLong()), D(4)); }
    VX_STEP(0x84F8D) { lea(eaIndexWord(A(3), 0, D(4).getLong()), A(2)); }
    VX_STEP(0x84F8F) { moveWEa(eaIndirect(A(2)), mc(kMcLength)); }
    // One word move carries two header bytes, the finetune and the volume behind it, into the
    // record.
    VX_STEP(0x84F91) { moveWEa(eaDisp16(A(2), 2), mc(kMcFinetune)); }
    // The long is cleared first because the repeat offset, a word, is added below as a long to the
    // sample's address.
    VX_STEP(0x84F93) { moveq(0, D(4)); }
    VX_STEP(0x84F95) { moveWEa(eaDisp16(A(2), 4), D(4)); }
    VX_STEP(0x84F97) { if (branchTaken(kEQ)) VX_JUMP(0x84FA7); }
    VX_STEP(0x84F99) { moveLEa(mc(kMcSampleStart), D(5)); }
    // The repeat offset counts words, so it is added twice to give bytes. The length becomes
    // offset plus repeat length, so that the first pass ends where the loop ends. With offset 100
    // and repeat length 50, the loop starts 200 bytes in and the first pass is 150 words.
    VX_STEP(0x84F9B) { addL(D(4).getLong(), D(5)); }
    VX_STEP(0x84F9D) { addL(D(4).getLong(), D(5)); }
    VX_STEP(0x84F9F) { moveL(D(5).getLong(), mc(kMcLoopStart)); }
    VX_STEP(0x84FA1) { addWEa(eaDisp16(A(2), 6), D(4)); }
    VX_STEP(0x84FA3) { moveW(D(4).getWord(), mc(kMcLength)); }
    VX_STEP(0x84FA5) { VX_JUMP(0x84FA9); }
    // With no repeat offset the loop begins at the sample's start and the length from the header
    // stands.
    VX_STEP(0x84FA7) { moveLEa(mc(kMcSampleStart), mc(kMcLoopStart)); }
    VX_STEP(0x84FA9) { moveWEa(eaDisp16(A(2), 6), mc(kMcLoopLength)); }
    VX_STEP(0x84FAB) { moveWEa(mc(kMcCell), D(2)); }
    // The mask drops the sample number's high nibble and leaves the period. Period 0 means no
    // note, and only the row's command is run.
    VX_STEP(0x84FAD) { andWImm(0x0FFF, D(2)); }
    VX_STEP(0x84FAF) { if (branchTaken(kEQ)) VX_JUMP(0x84FEF); }
    // A sample of length 0 or with a nonzero finetune byte starts no note: the channel's DMA bit
    // is written on its own, no period is stored, and the command still runs. This test comes
    // before the portamento test, so it holds for commands 3 and 5 too.
    VX_STEP(0x84FB1) { tstW(mc(kMcLength)); }
    VX_STEP(0x84FB3) { if (branchTaken(kEQ)) VX_JUMP(0x84FD9); }
    VX_STEP(0x84FB5) { tstB(mc(kMcFinetune)); }
    VX_STEP(0x84FB7) { if (branchTaken(kNE)) VX_JUMP(0x84FD9); }
    VX_STEP(0x84FB9) { moveq(0, D(3)); }
    VX_STEP(0x84FBB) { moveBEa(mc(kMcCell + 2), D(3)); }
    VX_STEP(0x84FBD) { andBImm(0x0F, D(3)); }
    VX_STEP(0x84FBF) { cmpBImm(3, D(3)); }
    VX_STEP(0x84FC1) { if (branchTaken(kEQ)) VX_JUMP(0x84FDD); }
    VX_STEP(0x84FC3) { cmpBImm(5, D(3)); }
    VX_STEP(0x84FC5) { if (branchTaken(kEQ)) VX_JUMP(0x84FDD); }
    VX_STEP(0x84FC7) { moveW(D(2).getWord(), mc(kMcPeriod)); }
    // A DMACON write with bit 15 clear switches the named bits off. The channel has to be stopped
    // before its pointer and length are replaced, because Paula takes up new values at once only
    // when its DMA starts again.
    VX_STEP(0x84FC9) { moveWEa(mc(kMcDmaBit), eaAbsLong(kDmacon)); }
    VX_STEP(0x84FCB) { clrB(mc(kMcVibratoPosition)); }
    // A long store to AUDxLC only stores; the length's word store makes it count.
    VX_STEP(0x84FCD) { moveLEa(mc(kMcSampleStart), eaIndirect(A(5))); }
    VX_STEP(0x84FCF) { moveWEa(mc(kMcLength), reg(kAudioLength)); }
    VX_STEP(0x84FD1) { moveWEa(mc(kMcPeriod), reg(kAudioPeriod)); }
    // The channel is not switched on here. Its bit is gathered in a shared word, so that the
    // channels started on one row can be enabled together.
    VX_STEP(0x84FD3) { moveWEa(mc(kMcDmaBit), D(3)); }
    VX_STEP(0x84FD5) { orW(D(3).getWord(), eaAbsLong(kModuleDmaStartBits)); }
    VX_STEP(0x84FD7) { VX_JUMP(0x84FEF); }
    VX_STEP(0x84FD9) { moveWEa(mc(kMcDmaBit), eaAbsLong(kDmacon)); }
    VX_STEP(0x84FDB) { VX_JUMP(0x84FEF); }
    // Tone portamento: the note only sets the target; nothing else happens on this row.
    VX_STEP(0x84FDD) { moveW(D(2).getWord(), mc(kMcPortaTarget)); }
    // Direction 0 means the period has to rise, 1 that it has to fall. With the period at 428 and
    // a target of 214, the compare borrows and the direction becomes 1, which raises the pitch.
    VX_STEP(0x84FDF) { clrB(mc(kMcPortaDirection)); }
    VX_STEP(0x84FE1) { cmpWEa(mc(kMcPeriod), D(2)); }
    VX_STEP(0x84FE3) { if (branchTaken(kEQ)) VX_JUMP(0x84FEB); }
    VX_STEP(0x84FE5) { if (branchTaken(kCC)) VX_JUMP(0x84FED); }
    VX_STEP(0x84FE7) { moveBImm(1, mc(kMcPortaDirection)); }
    VX_STEP(0x84FE9) { VX_RETURN; }
    // The note is already sounding at its target. Target 0 is the idle mark that makes the tick
    // step return without doing anything.
    VX_STEP(0x84FEB) { clrW(mc(kMcPortaTarget)); }
    VX_STEP(0x84FED) { VX_RETURN; }
    // The row commands: position jump, volume, pattern break, filter, speed.
    VX_STEP(0x84FEF) { moveq(0, D(3)); }
    VX_STEP(0x84FF1) { moveBEa(mc(kMcCell + 2), D(3)); }
    VX_STEP(0x84FF3) { andBImm(0x0F, D(3)); }
    // D4 is cleared as a long before the parameter byte goes in, because the volume command writes
    // it to the hardware as a word.
    VX_STEP(0x84FF5) { moveq(0, D(4)); }
    VX_STEP(0x84FF7) { moveBEa(mc(kMcCell + 3), D(4)); }
    VX_STEP(0x84FF9) { cmpBImm(0x0B, D(3)); }
    VX_STEP(0x84FFB) { if (branchTaken(kEQ)) VX_JUMP(0x8500F); }
    VX_STEP(0x84FFD) { cmpBImm(0x0C, D(3)); }
    VX_STEP(0x84FFF) { if (branchTaken(kEQ)) VX_JUMP(0x85017); }
    VX_STEP(0x85001) { cmpBImm(0x0D, D(3)); }
    VX_STEP(0x85003) { if (branchTaken(kEQ)) VX_JUMP(0x85023); }
    VX_STEP(0x85005) { cmpBImm(0x0E, D(3)); }
    VX_STEP(0x85007) { if (branchTaken(kEQ)) VX_JUMP(0x85027); }
    VX_STEP(0x85009) { cmpBImm(0x0F, D(3)); }
    VX_STEP(0x8500B) { if (branchTaken(kEQ)) VX_JUMP(0x85033); }
    VX_STEP(0x8500D) { VX_RETURN; }
    VX_STEP(0x8500F) { moveBImm(1, eaAbsLong(kModulePositionBreak)); }
    // One is taken off because the position step, which the flag sets off, adds one: parameter 5
    // is stored as 4 and played as 5.
    VX_STEP(0x85011) { subqB(1, D(4)); }
    VX_STEP(0x85013) { moveB(D(4).getByte(), eaAbsLong(kModuleSongPosition)); }
    VX_STEP(0x85015) { VX_RETURN; }
    // The compare is unsigned, so every parameter from 65 to 255 ends as 64, Paula's full volume.
    // The value goes to the record as well, since the volume slide works from there.
    VX_STEP(0x85017) { cmpBImm(64, D(4)); }
    VX_STEP(0x85019) { if (branchTaken(kLS)) VX_JUMP(0x8501D); }
    VX_STEP(0x8501B) { moveq(64, D(4)); }
    VX_STEP(0x8501D) { moveB(D(4).getByte(), mc(kMcVolume)); }
    VX_STEP(0x8501F) { moveW(D(4).getWord(), reg(kAudioVolume)); }
    VX_STEP(0x85021) { VX_RETURN; }
    // Only the flag is raised; the parameter is not read, so the next position starts at its first
    // row.
    VX_STEP(0x85023) { moveBImm(1, eaAbsLong(kModulePositionBreak)); }
    VX_STEP(0x85025) { VX_RETURN; }
    // Bit 1 of CIA-A port A drives the power LED and the audio low-pass filter with inverted
    // sense: parameter 1 sets it and turns the filter off, parameter 0 turns it on.
    VX_STEP(0x85027) { btstB(0, D(4)); }
    VX_STEP(0x85029) { if (branchTaken(kEQ)) VX_JUMP(0x8502F); }
    VX_STEP(0x8502B) { bsetB(1, eaAbsLong(kCiaAPortA)); }
    VX_STEP(0x8502D) { VX_RETURN; }
    VX_STEP(0x8502F) { bclrB(1, eaAbsLong(kCiaAPortA)); }
    VX_STEP(0x85031) { VX_RETURN; }
    // The speed is held to 1-31: 40 becomes 31, and 0 becomes 1 so that a row keeps at least one
    // tick.
    VX_STEP(0x85033) { cmpBImm(31, D(4)); }
    VX_STEP(0x85035) { if (branchTaken(kLS)) VX_JUMP(0x85039); }
    VX_STEP(0x85037) { moveq(31, D(4)); }
    VX_STEP(0x85039) { tstB(D(4)); }
    VX_STEP(0x8503B) { if (branchTaken(kNE)) VX_JUMP(0x8503F); }
    VX_STEP(0x8503D) { moveq(1, D(4)); }
    VX_STEP(0x8503F) { moveB(D(4).getByte(), eaAbsLong(kModuleSpeed)); }
    VX_STEP(0x85041) { VX_RETURN; }
    VX_END;
}

// Between rows (and twice on a row tick): the running command's effect on the channel's period
// and volume; with no command the period is written back.
void applyModuleTickEffects(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // Command and parameter are tested together because command 0 is an arpeggio only when its
    // parameter is not 0. Commands without a tick effect, such as 0x0C, fall through the chain to
    // the plain period write.
    VX_STEP(0x85118) { moveWEa(mc(kMcCell + 2), D(0)); }
    VX_STEP(0x8511B) { andWImm(0x0FFF, D(0)); }
    VX_STEP(0x8511D) { if (branchTaken(kEQ)) VX_JUMP(0x85149); }
    VX_STEP(0x8511F) { moveq(0, D(0)); }
    VX_STEP(0x85121) { moveBEa(mc(kMcCell + 2), D(0)); }
    VX_STEP(0x85123) { andBImm(0x0F, D(0)); }
    VX_STEP(0x85125) { moveq(0, D(1)); }
    VX_STEP(0x85127) { moveBEa(mc(kMcCell + 3), D(1)); }
    VX_STEP(0x85129) { tstB(D(0)); }
    VX_STEP(0x8512B) { if (branchTaken(kEQ)) VX_JUMP(0x8514D); }
    VX_STEP(0x8512D) { cmpBImm(1, D(0)); }
    VX_STEP(0x8512F) { if (branchTaken(kEQ)) VX_JUMP(0x85179); }
    VX_STEP(0x85131) { cmpBImm(2, D(0)); }
    VX_STEP(0x85133) { if (branchTaken(kEQ)) VX_JUMP(0x85185); }
    VX_STEP(0x85135) { cmpBImm(3, D(0)); }
    VX_STEP(0x85137) { if (branchTaken(kEQ)) VX_JUMP(0x8518F); }
    VX_STEP(0x85139) { cmpBImm(4, D(0)); }
    VX_STEP(0x8513B) { if (branchTaken(kEQ)) VX_JUMP(0x85199); }
    VX_STEP(0x8513D) { cmpBImm(5, D(0)); }
    VX_STEP(0x8513F) { if (branchTaken(kEQ)) VX_JUMP(0x851A1); }
    VX_STEP(0x85141) { cmpBImm(6, D(0)); }
    VX_STEP(0x85143) { if (branchTaken(kEQ)) VX_JUMP(0x851A5); }
    VX_STEP(0x85145) { cmpBImm(0x0A, D(0)); }
    VX_STEP(0x85147) { if (branchTaken(kEQ)) VX_JUMP(0x851A9); }
    VX_STEP(0x85149) { moveWEa(mc(kMcPeriod), reg(kAudioPeriod)); }
    VX_STEP(0x8514B) { VX_RETURN; }
    // Arpeggio: by the tick counter, the base period or one nibble's step up the period table.
    VX_STEP(0x8514D) { moveq(0, D(2)); }
    // The table turns the tick count into a choice: 0 plays the base period, 2 takes the
    // parameter's low nibble, and other values take the high one.
    VX_STEP(0x8514F) { moveBEa(eaAbsLong(kModuleTickCounter), D(2)); }
    VX_STEP(0x85151) { lea(eaAbsLong(kModuleArpeggioTable), A(1)); }
    VX_STEP(0x85153) { moveBEa(eaIndexWord(A(1), 0, D(2).getLong()), D(2)); }
    VX_STEP(0x85155) { if (branchTaken(kEQ)) VX_JUMP(0x85149); }
    VX_STEP(0x85157) { cmpBImm(2, D(2)); }
    VX_STEP(0x85159) { if (branchTaken(kEQ)) VX_JUMP(0x8515F); }
    VX_STEP(0x8515B) { lsrB(4, D(1)); }
    VX_STEP(0x8515D) { VX_JUMP(0x85161); }
    VX_STEP(0x8515F) { andBImm(0x0F, D(1)); }
    VX_STEP(0x85161) { moveWEa(mc(kMcPeriod), D(2)); }
    VX_STEP(0x85163) { lea(eaAbsLong(kModulePeriodTable), A(1)); }
    // The search covers up to 37 entries and stops at the first one not above the channel's
    // period. The nibble, doubled for word entries, then counts on from there: parameter 0x47
    // reads 4 entries further for its high nibble and 7 for its low one. If nothing matches, the
    // base period is written. The record's period is not changed.
    VX_STEP(0x85165) { moveq(36, D(3)); }
    VX_STEP(0x85167) { cmpWEa(eaIndirect(A(1)), D(2)); }
    VX_STEP(0x85169) { if (branchTaken(kCC)) VX_JUMP(0x85173); }
    VX_STEP(0x8516B) { addqL(2, A(1)); }
    VX_STEP(0x8516D) { if (dbcc(kF, D(3))) VX_JUMP(0x85167); }
    VX_STEP(0x8516F) { moveW(D(2).getWord(), reg(kAudioPeriod)); }
    VX_STEP(0x85171) { VX_RETURN; }
    VX_STEP(0x85173) { addW(D(1).getWord(), D(1)); }
    VX_STEP(0x85175) { moveWEa(eaIndexWord(A(1), 0, D(1).getLong()), reg(kAudioPeriod)); }
    VX_STEP(0x85177) { VX_RETURN; }
    // Sliding up in pitch lowers the period, with 113 as the floor: 120 - 16 = 104 becomes 113.
    // The compare is signed, so a result below zero is caught as well.
    VX_STEP(0x85179) { subW(D(1).getWord(), mc(kMcPeriod)); }
    VX_STEP(0x8517B) { cmpWImm(113, mc(kMcPeriod)); }
    VX_STEP(0x8517D) { if (branchTaken(kGE)) VX_JUMP(0x85181); }
    VX_STEP(0x8517F) { moveWImm(113, mc(kMcPeriod)); }
    VX_STEP(0x85181) { moveWEa(mc(kMcPeriod), reg(kAudioPeriod)); }
    VX_STEP(0x85183) { VX_RETURN; }
    // Sliding down raises the period to 856 at most: 850 + 16 = 866 becomes 856. Both slides
    // change the record, so each tick goes on from the last.
    VX_STEP(0x85185) { addW(D(1).getWord(), mc(kMcPeriod)); }
    VX_STEP(0x85187) { cmpWImm(856, mc(kMcPeriod)); }
    VX_STEP(0x85189) { if (branchTaken(kLE)) VX_JUMP(0x85181); }
    VX_STEP(0x8518B) { moveWImm(856, mc(kMcPeriod)); }
    VX_STEP(0x8518D) { VX_JUMP(0x85181); }
    // A nonzero parameter becomes the remembered speed and is then wiped from the cell. The
    // command nibble stays, so later ticks still get here and carry on with that speed.
    VX_STEP(0x8518F) { tstB(D(1)); }
    VX_STEP(0x85191) { if (branchTaken(kEQ)) VX_JUMP(0x85197); }
    VX_STEP(0x85193) { moveB(D(1).getByte(), mc(kMcPortaSpeed)); }
    VX_STEP(0x85195) { clrB(mc(kMcCell + 3)); }
    // This is a jump and not a call, so the step routine's return goes straight back to this
    // routine's caller.
    VX_STEP(0x85197) { VX_JUMP(entry::kStepModuleTonePortamento); }
    // Parameter 0 keeps the earlier speed and depth. Any other value replaces the whole byte, both
    // nibbles at once.
    VX_STEP(0x85199) { tstB(D(1)); }
    VX_STEP(0x8519B) { if (branchTaken(kEQ)) VX_JUMP(0x8519F); }
    VX_STEP(0x8519D) { moveB(D(1).getByte(), mc(kMcVibratoCommand)); }
    VX_STEP(0x8519F) { VX_JUMP(entry::kStepModuleVibrato); }
    // Commands 5 and 6 run their step and then join the volume slide past its period write. For
    // the vibrato that write would put the base period back over the shifted one.
    VX_STEP(0x851A1) { VX_CALL(entry::kStepModuleTonePortamento); }
    VX_STEP(0x851A3) { VX_JUMP(0x851AB); }
    VX_STEP(0x851A5) { VX_CALL(entry::kStepModuleVibrato); }
    VX_STEP(0x851A7) { VX_JUMP(0x851AB); }
    // Volume slide: the high nibble raises the volume (to 64 at most), else the low one lowers it.
    VX_STEP(0x851A9) { moveWEa(mc(kMcPeriod), reg(kAudioPeriod)); }
    VX_STEP(0x851AB) { moveq(0, D(1)); }
    VX_STEP(0x851AD) { moveBEa(mc(kMcCell + 3), D(1)); }
    VX_STEP(0x851AF) { moveB(D(1).getByte(), D(2)); }
    // If the high nibble is not 0, the low one is ignored: 0x35 adds 3, and a volume of 62 goes to
    // 65 and is cut to 64.
    VX_STEP(0x851B1) { lsrB(4, D(2)); }
    VX_STEP(0x851B3) { if (branchTaken(kEQ)) VX_JUMP(0x851BF); }
    VX_STEP(0x851B5) { addB(D(2).getByte(), mc(kMcVolume)); }
    VX_STEP(0x851B7) { cmpBImm(64, mc(kMcVolume)); }
    VX_STEP(0x851B9) { if (branchTaken(kLS)) VX_JUMP(0x851C7); }
    VX_STEP(0x851BB) { moveBImm(64, mc(kMcVolume)); }
    VX_STEP(0x851BD) { VX_JUMP(0x851C7); }
    VX_STEP(0x851BF) { andBImm(0x0F, D(1)); }
    // The sign of the byte result shows the underflow: volume 2 less 5 gives -3, which becomes 0.
    // This relies on the stored volume staying at or below 64.
    VX_STEP(0x851C1) { subB(D(1).getByte(), mc(kMcVolume)); }
    VX_STEP(0x851C3) { if (branchTaken(kPL)) VX_JUMP(0x851C7); }
    VX_STEP(0x851C5) { clrB(mc(kMcVolume)); }
    VX_STEP(0x851C7) { moveq(0, D(2)); }
    VX_STEP(0x851C9) { moveBEa(mc(kMcVolume), D(2)); }
    VX_STEP(0x851CB) { moveW(D(2).getWord(), reg(kAudioVolume)); }
    VX_STEP(0x851CD) { VX_RETURN; }
    VX_END;
}

// The tick step of a tone portamento: the period moves by the speed toward the target and stops
// on it.
void stepModuleTonePortamento(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // Target 0 means no slide is running, and the routine returns without touching the period
    // register.
    VX_STEP(0x854A6) { moveWEa(mc(kMcPortaTarget), D(2)); }
    VX_STEP(0x854A9) { if (branchTaken(kEQ)) VX_JUMP(0x854C7); }
    VX_STEP(0x854AB) { moveq(0, D(3)); }
    VX_STEP(0x854AD) { moveBEa(mc(kMcPortaSpeed), D(3)); }
    VX_STEP(0x854AF) { tstB(mc(kMcPortaDirection)); }
    VX_STEP(0x854B1) { if (branchTaken(kNE)) VX_JUMP(0x854BB); }
    VX_STEP(0x854B3) { addW(D(3).getWord(), mc(kMcPeriod)); }
    // The compare takes the period from the target, so the rising slide goes on while the target
    // is still greater. Reaching or passing it falls into the shared ending, which sets the exact
    // target.
    VX_STEP(0x854B5) { cmpWEa(mc(kMcPeriod), D(2)); }
    VX_STEP(0x854B7) { if (branchTaken(kGT)) VX_JUMP(0x854C5); }
    VX_STEP(0x854B9) { VX_JUMP(0x854C1); }
    VX_STEP(0x854BB) { subW(D(3).getWord(), mc(kMcPeriod)); }
    // From 428 toward 400 at speed 16, the first tick gives 412 and goes on. The second gives 396,
    // which is past the target, so the period is set to 400 and the target cleared.
    VX_STEP(0x854BD) { cmpWEa(mc(kMcPeriod), D(2)); }
    VX_STEP(0x854BF) { if (branchTaken(kLT)) VX_JUMP(0x854C5); }
    VX_STEP(0x854C1) { moveW(D(2).getWord(), mc(kMcPeriod)); }
    VX_STEP(0x854C3) { clrW(mc(kMcPortaTarget)); }
    VX_STEP(0x854C5) { moveWEa(mc(kMcPeriod), reg(kAudioPeriod)); }
    VX_STEP(0x854C7) { VX_RETURN; }
    VX_END;
}

// The tick step of a vibrato: the period plus or minus the table's amplitude times the depth,
// the position moving by four times the speed.
void stepModuleVibrato(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x85500) { moveq(0, D(0)); }
    // Bits 2-6 of the position pick one of 32 table entries and bit 7 picks the sign. Positions
    // 0x50 and 0xD0 both read entry 20, the first added to the period and the second subtracted.
    VX_STEP(0x85503) { moveBEa(mc(kMcVibratoPosition), D(0)); }
    VX_STEP(0x85505) { lsrB(2, D(0)); }
    VX_STEP(0x85507) { andBImm(0x1F, D(0)); }
    VX_STEP(0x85509) { lea(eaAbsLong(kModuleVibratoTable), A(1)); }
    VX_STEP(0x8550B) { moveq(0, D(2)); }
    VX_STEP(0x8550D) { moveBEa(eaIndexWord(A(1), 0, D(0).getLong()), D(2)); }
    VX_STEP(0x8550F) { moveq(0, D(1)); }
    VX_STEP(0x85511) { moveBEa(mc(kMcVibratoCommand), D(1)); }
    VX_STEP(0x85513) { andBImm(0x0F, D(1)); }
    // The low nibble is the depth. An amplitude of 255 at depth 4 gives 1020, and the shift by 7
    // leaves a swing of 7 period units.
    VX_STEP(0x85515) { muluW(D(1).getWord(), D(2)); }
    VX_STEP(0x85517) { lsrW(7, D(2)); }
    VX_STEP(0x85519) { moveWEa(mc(kMcPeriod), D(0)); }
    VX_STEP(0x8551B) { tstB(mc(kMcVibratoPosition)); }
    VX_STEP(0x8551D) { if (branchTaken(kMI)) VX_JUMP(0x85523); }
    VX_STEP(0x8551F) { addW(D(2).getWord(), D(0)); }
    VX_STEP(0x85521) { VX_JUMP(0x85525); }
    VX_STEP(0x85523) { subW(D(2).getWord(), D(0)); }
    // Only the hardware register gets the shifted period. The record keeps the base, so the swing
    // does not build up from tick to tick.
    VX_STEP(0x85525) { moveW(D(0).getWord(), reg(kAudioPeriod)); }
    VX_STEP(0x85527) { moveBEa(mc(kMcVibratoCommand), D(0)); }
    // Shifting by 2 and masking turns the high nibble into four times the speed in one go: 0x84
    // gives 0x20, or 32. The position byte wraps at 256, so at that speed a full swing takes 8
    // ticks.
    VX_STEP(0x85529) { lsrB(2, D(0)); }
    VX_STEP(0x8552B) { andBImm(0x3C, D(0)); }
    VX_STEP(0x8552D) { addB(D(0).getByte(), mc(kMcVibratoPosition)); }
    VX_STEP(0x8552F) { VX_RETURN; }
    VX_END;
}

}  // namespace game::sound
