// The packed-data unpacker: methods 1 (Huffman-coded literal runs and back-references, in blocks)
// and 2 (a byte-oriented code of single bits and whole bytes), with in-place unpacking.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
//
// Beyond the format, the unpacker keeps its output inside [A1, A1 + unpacked length): a literal
// run or back-reference that would pass the output end or reach before the output start, a code
// table of more than 16 lengths, or a method-1 stream read past its end ends the unpacking with
// D0 = -1, and the bytes behind the output end are put back as they were. A code is looked for
// among its table's 16 entries only; finding none counts as an error too. Well-formed data never
// meets any of these.
#include <cstdint>

#include "game/loading/loading.h"
#include "game/loading/loading_ops.h"
#include "game/loading/loading_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::loading {

using namespace Sim68k;

namespace {

// Method 1's working storage below the saved registers: three decoding tables of 128 bytes.
constexpr int32_t kTables = 384;
constexpr int32_t kDistanceTable = 128;
constexpr int32_t kLengthTable = 256;
// The saved registers, from the table base (method 1) or the frame base (method 2).
constexpr int32_t kFrameD0 = 0;
constexpr int32_t kFrameA1 = 36;
// How far past its end a method-1 stream may have been peeked at between blocks.
constexpr int32_t kStreamSlack = 4;

// Whether the packed stream, [A3, A3 + D0 = its packed length), runs past the top of memory. No
// packed file does; a header that says so would have the in-place move below step through the
// whole address space, billions of bytes.
bool streamRunsPastMemory() {
    return uint64_t{A(3).getLong()} + D(0).getLong() > Sim68k::kMemorySize;
}

}  // namespace

// A0 = packed data (its header), A1 = output; D0 = unpacked length, 0 when the data carry no RNC
// signature. Method 1 is decoded here; method 2 has a routine of its own.
void rncUnpack(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9FA06) { cmpBImm(2, eaDisp16(A(0), 3)); }
    VX_STEP(0x9FA09) { if (branchTaken(kEQ)) VX_JUMP(entry::kRncUnpackMethod2); }
    VX_STEP(0x9FA0B) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x9FA0D) { lea(eaDisp16(sp(), -kTables), sp()); }
    VX_STEP(0x9FA0F) { moveaL(sp(), A(2)); }
    VX_STEP(0x9FA11) { VX_CALL(entry::kRncReadLong); }
    VX_STEP(0x9FA13) { cmpLImm(kRncMethod1, D(0)); }
    VX_STEP(0x9FA15) { if (branchTaken(kNE)) VX_JUMP(0x9FB21); }
    VX_STEP(0x9FA17) { VX_CALL(entry::kRncReadLong); }
    VX_STEP(0x9FA19) { moveL(D(0).getLong(), eaDisp16(A(2), kTables + kFrameD0)); }
    VX_STEP(0x9FA1B) { moveaL(A(1), A(5)); }
    VX_STEP(0x9FA1D) { lea(eaIndexLong(A(5), 0, D(0).getLong()), A(6)); }
    VX_STEP(0x9FA1F) { VX_CALL(entry::kRncReadLong); }
    VX_STEP(0x9FA21) { lea(eaDisp16(A(0), 6), A(3)); }
    VX_STEP(0x9FA23) { lea(eaIndexLong(A(3), 0, D(0).getLong()), A(4)); }
    // Unpacking in place: when the output would run into the unread stream, the stream moves up
    // to end `leeway` bytes behind the output end, and the bytes it lands on there are kept on
    // the stack to be put back at the end.
    VX_STEP(0x9FA25) { cmpaLEa(A(4), A(1)); }
    VX_STEP(0x9FA27) {
        if (streamRunsPastMemory()) VX_JUMP(0x9FB25);
        if (branchTaken(kCC)) VX_JUMP(0x9FA71);
    }
    VX_STEP(0x9FA29) { moveq(0, D(0)); }
    VX_STEP(0x9FA2B) { moveBEa(eaDisp16(A(0), kRncLeeway - 12), D(0)); }
    VX_STEP(0x9FA2D) { addLEa(A(6), D(0)); }
    VX_STEP(0x9FA2F) { cmpLEa(A(4), D(0)); }
    VX_STEP(0x9FA31) { if (branchTaken(kLS)) VX_JUMP(0x9FA71); }
    VX_STEP(0x9FA33) { moveL(A(4).getLong(), D(1)); }
    VX_STEP(0x9FA35) { btstL(0, D(1)); }
    VX_STEP(0x9FA37) { if (branchTaken(kEQ)) VX_JUMP(0x9FA3D); }
    VX_STEP(0x9FA39) { addqL(1, D(1)); }
    VX_STEP(0x9FA3B) { addqL(1, D(0)); }
    VX_STEP(0x9FA3D) { btstL(0, D(0)); }
    VX_STEP(0x9FA3F) { if (branchTaken(kEQ)) VX_JUMP(0x9FA43); }
    VX_STEP(0x9FA41) { addqL(1, D(0)); }
    VX_STEP(0x9FA43) { moveaL(D(0), A(0)); }
    VX_STEP(0x9FA45) { moveL(D(0).getLong(), D(2)); }
    VX_STEP(0x9FA47) { subLEa(A(6), D(2)); }
    VX_STEP(0x9FA49) { moveW(D(2).getWord(), D(3)); }
    VX_STEP(0x9FA4B) { if (branchTaken(kEQ)) VX_JUMP(0x9FA57); }
    VX_STEP(0x9FA4D) { subqW(1, D(2)); }
    VX_STEP(0x9FA4F) { moveq(0, D(4)); }
    VX_STEP(0x9FA51) { moveBEa(eaPreDecB(A(0)), D(4)); }
    VX_STEP(0x9FA53) { moveW(D(4).getWord(), pushW()); }
    VX_STEP(0x9FA55) { if (dbcc(kF, D(2))) VX_JUMP(0x9FA51); }
    VX_STEP(0x9FA57) { moveW(D(3).getWord(), pushW()); }
    VX_STEP(0x9FA59) { moveaL(D(1), A(0)); }
    VX_STEP(0x9FA5B) { moveaL(D(0), A(1)); }
    VX_STEP(0x9FA5D) { moveL(D(1).getLong(), D(2)); }
    VX_STEP(0x9FA5F) { subLEa(A(3), D(2)); }
    VX_STEP(0x9FA61) { if (branchTaken(kEQ)) VX_JUMP(0x9FA69); }
    VX_STEP(0x9FA63) { moveBEa(eaPreDecB(A(0)), eaPreDecB(A(1))); }
    VX_STEP(0x9FA65) { subqL(1, D(2)); }
    VX_STEP(0x9FA67) { if (branchTaken(kNE)) VX_JUMP(0x9FA63); }
    VX_STEP(0x9FA69) { subLEa(D(1), D(0)); }
    VX_STEP(0x9FA6B) { addaLEa(D(0), A(3)); }
    VX_STEP(0x9FA6D) { addaLEa(D(0), A(4)); }
    VX_STEP(0x9FA6F) { VX_JUMP(0x9FA73); }
    VX_STEP(0x9FA71) { clrW(pushW()); }
    // The reader starts with no bits of a current word and the word at S as the next word; the
    // stream's first two bits carry nothing.
    VX_STEP(0x9FA73) { moveq(0, D(7)); }
    VX_STEP(0x9FA75) { moveBEa(eaDisp16(A(3), 1), D(6)); }
    VX_STEP(0x9FA77) { lslW(8, D(6)); }
    VX_STEP(0x9FA79) { moveBEa(eaIndirect(A(3)), D(6)); }
    VX_STEP(0x9FA7B) { moveq(2, D(0)); }
    VX_STEP(0x9FA7D) { moveq(2, D(1)); }
    VX_STEP(0x9FA7F) { VX_CALL(entry::kRncReadBits); }
    // A block: the literal-run, distance and length tables, then the number of subchunks.
    VX_STEP(0x9FA81) { moveaL(A(2), A(0)); }
    VX_STEP(0x9FA83) { VX_CALL(entry::kRncBuildHuffmanTable); }
    VX_STEP(0x9FA85) { if (branchTaken(kMI)) VX_JUMP(0x9FB19); }
    VX_STEP(0x9FA87) { lea(eaDisp16(A(2), kDistanceTable), A(0)); }
    VX_STEP(0x9FA89) { VX_CALL(entry::kRncBuildHuffmanTable); }
    VX_STEP(0x9FA8B) { if (branchTaken(kMI)) VX_JUMP(0x9FB19); }
    VX_STEP(0x9FA8D) { lea(eaDisp16(A(2), kLengthTable), A(0)); }
    VX_STEP(0x9FA8F) { VX_CALL(entry::kRncBuildHuffmanTable); }
    VX_STEP(0x9FA91) { if (branchTaken(kMI)) VX_JUMP(0x9FB19); }
    VX_STEP(0x9FA93) { moveq(-1, D(0)); }
    VX_STEP(0x9FA95) { moveq(16, D(1)); }
    VX_STEP(0x9FA97) { VX_CALL(entry::kRncReadBits); }
    VX_STEP(0x9FA99) { moveW(D(0).getWord(), D(5)); }
    VX_STEP(0x9FA9B) { subqW(1, D(5)); }
    VX_STEP(0x9FA9D) { VX_JUMP(0x9FACF); }
    // Back-reference: distance + 1 back, length + 2 bytes, copied forwards one at a time.
    VX_STEP(0x9FA9F) { lea(eaDisp16(A(2), kDistanceTable), A(0)); }
    VX_STEP(0x9FAA1) { VX_CALL(entry::kRncDecodeHuffmanValue); }
    VX_STEP(0x9FAA3) { moveW(D(0).getWord(), D(3)); }
    VX_STEP(0x9FAA5) { extL(D(3)); }
    VX_STEP(0x9FAA7) { addqL(1, D(3)); }
    VX_STEP(0x9FAA9) { if (branchTaken(kEQ)) VX_JUMP(0x9FB19); }
    VX_STEP(0x9FAAB) { moveL(A(5).getLong(), D(2)); }
    VX_STEP(0x9FAAD) { subLEa(eaDisp16(A(2), kTables + kFrameA1), D(2)); }
    VX_STEP(0x9FAAF) { cmpLEa(D(3), D(2)); }
    VX_STEP(0x9FAB1) { if (branchTaken(kCS)) VX_JUMP(0x9FB19); }
    VX_STEP(0x9FAB3) { moveaL(A(5), A(1)); }
    VX_STEP(0x9FAB5) { subaLEa(D(3), A(1)); }
    VX_STEP(0x9FAB7) { lea(eaDisp16(A(2), kLengthTable), A(0)); }
    VX_STEP(0x9FAB9) { VX_CALL(entry::kRncDecodeHuffmanValue); }
    VX_STEP(0x9FABB) { moveW(D(0).getWord(), D(4)); }
    VX_STEP(0x9FABD) { extL(D(4)); }
    VX_STEP(0x9FABF) { addqL(1, D(4)); }
    VX_STEP(0x9FAC1) { if (branchTaken(kEQ)) VX_JUMP(0x9FB19); }
    VX_STEP(0x9FAC3) { moveL(A(6).getLong(), D(2)); }
    VX_STEP(0x9FAC5) { subLEa(A(5), D(2)); }
    VX_STEP(0x9FAC7) { cmpLEa(D(4), D(2)); }
    VX_STEP(0x9FAC9) { if (branchTaken(kLS)) VX_JUMP(0x9FB19); }
    VX_STEP(0x9FACB) { moveBEa(eaPostIncB(A(1)), eaPostIncB(A(5))); }
    VX_STEP(0x9FACD) { if (dbcc(kF, D(4))) VX_JUMP(0x9FACB); }
    // Literal run: that many bytes straight from the stream.
    VX_STEP(0x9FACF) { moveaL(A(2), A(0)); }
    VX_STEP(0x9FAD1) { VX_CALL(entry::kRncDecodeHuffmanValue); }
    VX_STEP(0x9FAD3) { moveW(D(0).getWord(), D(4)); }
    VX_STEP(0x9FAD5) { extL(D(4)); }
    VX_STEP(0x9FAD7) { if (branchTaken(kEQ)) VX_JUMP(0x9FAFB); }
    VX_STEP(0x9FAD9) { moveL(A(6).getLong(), D(2)); }
    VX_STEP(0x9FADB) { subLEa(A(5), D(2)); }
    VX_STEP(0x9FADD) { cmpLEa(D(4), D(2)); }
    VX_STEP(0x9FADF) { if (branchTaken(kCS)) VX_JUMP(0x9FB19); }
    VX_STEP(0x9FAE1) { subqW(1, D(4)); }
    VX_STEP(0x9FAE3) { moveBEa(eaPostIncB(A(3)), eaPostIncB(A(5))); }
    VX_STEP(0x9FAE5) { if (dbcc(kF, D(4))) VX_JUMP(0x9FAE3); }
    // The word now at S becomes the next word, above the bits left of the current one.
    VX_STEP(0x9FAE7) { moveq(0, D(0)); }
    VX_STEP(0x9FAE9) { moveBEa(eaDisp16(A(3), 1), D(0)); }
    VX_STEP(0x9FAEB) { lslW(8, D(0)); }
    VX_STEP(0x9FAED) { moveBEa(eaIndirect(A(3)), D(0)); }
    VX_STEP(0x9FAEF) { lslLReg(D(7), D(0)); }
    VX_STEP(0x9FAF1) { moveq(1, D(1)); }
    VX_STEP(0x9FAF3) { lslWReg(D(7), D(1)); }
    VX_STEP(0x9FAF5) { subqW(1, D(1)); }
    VX_STEP(0x9FAF7) { andLEa(D(1), D(6)); }
    VX_STEP(0x9FAF9) { orLEa(D(0), D(6)); }
    VX_STEP(0x9FAFB) { if (dbcc(kF, D(5))) VX_JUMP(0x9FA9F); }
    // Between blocks: a stream read well past its end is no packed file; the output end alone
    // ends the blocks.
    VX_STEP(0x9FAFD) { lea(eaDisp16(A(4), kStreamSlack), A(0)); }
    VX_STEP(0x9FAFF) { cmpaLEa(A(0), A(3)); }
    VX_STEP(0x9FB01) { if (branchTaken(kHI)) VX_JUMP(0x9FB19); }
    VX_STEP(0x9FB03) { cmpaLEa(A(6), A(5)); }
    VX_STEP(0x9FB05) { if (branchTaken(kCS)) VX_JUMP(0x9FA81); }
    // The kept bytes go back from the output pointer on, then the registers, D0 the result.
    VX_STEP(0x9FB07) { moveWEa(popW(), D(0)); }
    VX_STEP(0x9FB09) { if (branchTaken(kEQ)) VX_JUMP(0x9FB13); }
    VX_STEP(0x9FB0B) { subqW(1, D(0)); }
    VX_STEP(0x9FB0D) { moveWEa(popW(), D(1)); }
    VX_STEP(0x9FB0F) { moveB(D(1).getByte(), eaPostIncB(A(5))); }
    VX_STEP(0x9FB11) { if (dbcc(kF, D(0))) VX_JUMP(0x9FB0D); }
    VX_STEP(0x9FB13) { lea(eaDisp16(sp(), kTables), sp()); }
    VX_STEP(0x9FB15) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x9FB17) { VX_RETURN; }
    VX_STEP(0x9FB19) { moveq(-1, D(0)); }
    VX_STEP(0x9FB1B) { moveL(D(0).getLong(), eaDisp16(A(2), kTables + kFrameD0)); }
    VX_STEP(0x9FB1D) { moveaL(A(6), A(5)); }
    VX_STEP(0x9FB1F) { VX_JUMP(0x9FB07); }
    VX_STEP(0x9FB21) { clrL(eaDisp16(A(2), kTables + kFrameD0)); }
    VX_STEP(0x9FB23) { VX_JUMP(0x9FB13); }
    // A stream past the top of memory: an error with no bytes kept.
    VX_STEP(0x9FB25) { clrW(pushW()); }
    VX_STEP(0x9FB27) { VX_JUMP(0x9FB19); }
    VX_END;
}

// A0 = decoding table. The first of its 16 entries whose code equals the peeked bits under its
// mask gives the symbol; symbols 2 and up take that many bits less one as extra bits. No match
// among the 16 gives 0xFFFF, which no code can produce and which the caller turns away.
void rncDecodeHuffmanValue(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9FB2C) { moveq(15, D(2)); }
    VX_STEP(0x9FB2F) { moveWEa(eaPostIncW(A(0)), D(0)); }
    VX_STEP(0x9FB31) { andWEa(D(6), D(0)); }
    VX_STEP(0x9FB33) { cmpWEa(eaPostIncW(A(0)), D(0)); }
    VX_STEP(0x9FB35) { if (dbcc(kEQ, D(2))) VX_JUMP(0x9FB2F); }
    VX_STEP(0x9FB37) { if (branchTaken(kNE)) VX_JUMP(0x9FB5B); }
    VX_STEP(0x9FB39) { moveBEa(eaDisp16(A(0), 60), D(1)); }
    VX_STEP(0x9FB3B) { subBEa(D(1), D(7)); }
    VX_STEP(0x9FB3D) { if (branchTaken(kPL)) VX_JUMP(0x9FB41); }
    VX_STEP(0x9FB3F) { VX_CALL(entry::kRncRefillBits); }
    VX_STEP(0x9FB41) { lsrLReg(D(1), D(6)); }
    VX_STEP(0x9FB43) { clrW(D(0)); }
    VX_STEP(0x9FB45) { moveBEa(eaDisp16(A(0), 61), D(0)); }
    VX_STEP(0x9FB47) { cmpBImm(2, D(0)); }
    VX_STEP(0x9FB49) { if (branchTaken(kCS)) VX_JUMP(0x9FB5F); }
    VX_STEP(0x9FB4B) { subqB(1, D(0)); }
    VX_STEP(0x9FB4D) { moveWEa(eaDisp16(A(0), 62), D(2)); }
    VX_STEP(0x9FB4F) { andWEa(D(6), D(2)); }
    VX_STEP(0x9FB51) { moveB(D(0).getByte(), D(1)); }
    VX_STEP(0x9FB53) { subBEa(D(1), D(7)); }
    VX_STEP(0x9FB55) { if (branchTaken(kPL)) VX_JUMP(0x9FB59); }
    VX_STEP(0x9FB57) { VX_CALL(entry::kRncRefillBits); }
    VX_STEP(0x9FB59) { lsrLReg(D(1), D(6)); }
    // No match leaves the walk's counter at 0xFFFF, which the value then takes whole.
    VX_STEP(0x9FB5B) { bsetL(D(0).getByte(), D(2)); }
    VX_STEP(0x9FB5D) { moveW(D(2).getWord(), D(0)); }
    VX_STEP(0x9FB5F) { VX_RETURN; }
    VX_END;
}

// D0 = mask, D1 = n: the low word of D0 becomes the peeked bits under the mask, then n bits are
// consumed.
void rncReadBits(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9FB62) { andWEa(D(6), D(0)); }
    VX_STEP(0x9FB65) { subBEa(D(1), D(7)); }
    VX_STEP(0x9FB67) { if (branchTaken(kPL)) VX_JUMP(0x9FB6B); }
    VX_STEP(0x9FB69) { VX_CALL(entry::kRncRefillBits); }
    VX_STEP(0x9FB6B) { lsrLReg(D(1), D(6)); }
    VX_STEP(0x9FB6D) { VX_RETURN; }
    VX_END;
}

// The current word is used up: the next word becomes current and the word behind it, low byte
// first, becomes the next. D1 leaves the bits still to consume, D7 the bits left after them.
void rncRefillBits(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9FB6E) { addBEa(D(1), D(7)); }
    VX_STEP(0x9FB71) { lsrLReg(D(7), D(6)); }
    VX_STEP(0x9FB73) { swap(D(6)); }
    VX_STEP(0x9FB75) { addqL(2, A(3)); }
    VX_STEP(0x9FB77) { moveBEa(eaDisp16(A(3), 1), D(6)); }
    VX_STEP(0x9FB79) { lslW(8, D(6)); }
    VX_STEP(0x9FB7B) { moveBEa(eaIndirect(A(3)), D(6)); }
    VX_STEP(0x9FB7D) { swap(D(6)); }
    VX_STEP(0x9FB7F) { subBEa(D(7), D(1)); }
    VX_STEP(0x9FB81) { moveq(16, D(7)); }
    VX_STEP(0x9FB83) { subBEa(D(1), D(7)); }
    VX_STEP(0x9FB85) { VX_RETURN; }
    VX_END;
}

void rncReadLong(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9FB86) { moveq(3, D(1)); }
    VX_STEP(0x9FB89) { lslL(8, D(0)); }
    VX_STEP(0x9FB8B) { moveBEa(eaPostIncB(A(0)), D(0)); }
    VX_STEP(0x9FB8D) { if (dbcc(kF, D(1))) VX_JUMP(0x9FB89); }
    VX_STEP(0x9FB8F) { VX_RETURN; }
    VX_END;
}

// A0 = decoding table: a 5-bit count, that many 4-bit code lengths, then the canonical codes in
// order of length and symbol. A count of 0 keeps the table as it is. Returns with N set when the
// count exceeds the 16 symbols a table holds.
void rncBuildHuffmanTable(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9FB92) { moveq(0x1F, D(0)); }
    VX_STEP(0x9FB95) { moveq(5, D(1)); }
    VX_STEP(0x9FB97) { VX_CALL(entry::kRncReadBits); }
    VX_STEP(0x9FB99) { moveL(D(0).getLong(), D(3)); }
    VX_STEP(0x9FB9B) { if (branchTaken(kEQ)) VX_JUMP(0x9FC01); }
    VX_STEP(0x9FB9D) { cmpWImm(16, D(3)); }
    VX_STEP(0x9FB9F) { if (branchTaken(kHI)) VX_JUMP(0x9FC03); }
    VX_STEP(0x9FBA1) { moveL(D(5).getLong(), pushL()); }
    VX_STEP(0x9FBA3) { lea(eaDisp16(sp(), -16), sp()); }
    VX_STEP(0x9FBA5) { moveaL(sp(), A(1)); }
    VX_STEP(0x9FBA7) { moveW(D(3).getWord(), D(2)); }
    VX_STEP(0x9FBA9) { subqW(1, D(2)); }
    VX_STEP(0x9FBAB) { moveq(0x0F, D(0)); }
    VX_STEP(0x9FBAD) { moveq(4, D(1)); }
    VX_STEP(0x9FBAF) { VX_CALL(entry::kRncReadBits); }
    VX_STEP(0x9FBB1) { moveB(D(0).getByte(), eaPostIncB(A(1))); }
    VX_STEP(0x9FBB3) { if (dbcc(kF, D(2))) VX_JUMP(0x9FBAB); }
    // D4 = the next code at the top of the long, D2 = one step of the current length.
    VX_STEP(0x9FBB5) { moveaL(D(3), A(1)); }
    VX_STEP(0x9FBB7) { moveq(0, D(4)); }
    VX_STEP(0x9FBB9) { moveLImm(0x80000000u, D(2)); }
    VX_STEP(0x9FBBB) { moveq(1, D(1)); }
    VX_STEP(0x9FBBD) { moveq(0, D(0)); }
    VX_STEP(0x9FBBF) { cmpBEa(eaIndexWord(sp(), 0, D(0).getLong()), D(1)); }
    VX_STEP(0x9FBC1) { if (branchTaken(kNE)) VX_JUMP(0x9FBED); }
    VX_STEP(0x9FBC3) { moveq(1, D(3)); }
    VX_STEP(0x9FBC5) { lslWReg(D(1), D(3)); }
    VX_STEP(0x9FBC7) { subqW(1, D(3)); }
    VX_STEP(0x9FBC9) { moveW(D(3).getWord(), eaPostIncW(A(0))); }
    // The code's bits reversed: its first bit read is its most significant.
    VX_STEP(0x9FBCB) { moveL(D(4).getLong(), D(3)); }
    VX_STEP(0x9FBCD) { rolLReg(D(1), D(3)); }
    VX_STEP(0x9FBCF) { clrW(eaIndirect(A(0))); }
    VX_STEP(0x9FBD1) { moveW(D(1).getWord(), D(5)); }
    VX_STEP(0x9FBD3) { subqW(1, D(5)); }
    VX_STEP(0x9FBD5) { lsrL(1, D(3)); }
    VX_STEP(0x9FBD7) { roxlWMem(eaIndirect(A(0))); }
    VX_STEP(0x9FBD9) { if (dbcc(kF, D(5))) VX_JUMP(0x9FBD5); }
    VX_STEP(0x9FBDB) { addqL(2, A(0)); }
    VX_STEP(0x9FBDD) { moveB(D(1).getByte(), eaDisp16(A(0), 60)); }
    VX_STEP(0x9FBDF) { moveB(D(0).getByte(), eaDisp16(A(0), 61)); }
    VX_STEP(0x9FBE1) { moveq(1, D(3)); }
    VX_STEP(0x9FBE3) { lslWReg(D(0), D(3)); }
    VX_STEP(0x9FBE5) { lsrW(1, D(3)); }
    VX_STEP(0x9FBE7) { subqW(1, D(3)); }
    VX_STEP(0x9FBE9) { moveW(D(3).getWord(), eaDisp16(A(0), 62)); }
    VX_STEP(0x9FBEB) { addLEa(D(2), D(4)); }
    VX_STEP(0x9FBED) { addqW(1, D(0)); }
    VX_STEP(0x9FBEF) { cmpWEa(A(1), D(0)); }
    VX_STEP(0x9FBF1) { if (branchTaken(kCS)) VX_JUMP(0x9FBBF); }
    VX_STEP(0x9FBF3) { lsrL(1, D(2)); }
    VX_STEP(0x9FBF5) { addqW(1, D(1)); }
    VX_STEP(0x9FBF7) { cmpWImm(16, D(1)); }
    VX_STEP(0x9FBF9) { if (branchTaken(kNE)) VX_JUMP(0x9FBBD); }
    VX_STEP(0x9FBFB) { lea(eaDisp16(sp(), 16), sp()); }
    VX_STEP(0x9FBFD) { moveLEa(popL(), D(5)); }
    VX_STEP(0x9FBFF) { moveq(0, D(0)); }
    VX_STEP(0x9FC01) { VX_RETURN; }
    VX_STEP(0x9FC03) { moveq(-1, D(0)); }
    VX_STEP(0x9FC05) { VX_RETURN; }
    VX_END;
}

// Method 2, entered from rncUnpack before anything is saved; returns to rncUnpack's caller.
void rncUnpackMethod2(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9FC1A) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x9FC1D) { moveaL(sp(), A(2)); }
    VX_STEP(0x9FC1F) { VX_CALL(entry::kRncReadLongMethod2); }
    VX_STEP(0x9FC21) { cmpLImm(kRncMethod2, D(0)); }
    VX_STEP(0x9FC23) { if (branchTaken(kNE)) VX_JUMP(0x9FD87); }
    VX_STEP(0x9FC25) { VX_CALL(entry::kRncReadLongMethod2); }
    VX_STEP(0x9FC27) { moveL(D(0).getLong(), eaDisp16(A(2), kFrameD0)); }
    VX_STEP(0x9FC29) { moveaL(A(1), A(5)); }
    VX_STEP(0x9FC2B) { lea(eaIndexLong(A(5), 0, D(0).getLong()), A(6)); }
    VX_STEP(0x9FC2D) { VX_CALL(entry::kRncReadLongMethod2); }
    VX_STEP(0x9FC2F) { lea(eaDisp16(A(0), 6), A(3)); }
    VX_STEP(0x9FC31) { lea(eaIndexLong(A(3), 0, D(0).getLong()), A(4)); }
    VX_STEP(0x9FC33) { cmpaLEa(A(4), A(1)); }
    VX_STEP(0x9FC35) {
        if (streamRunsPastMemory()) VX_JUMP(0x9FD8B);
        if (branchTaken(kCC)) VX_JUMP(0x9FC7F);
    }
    VX_STEP(0x9FC37) { moveq(0, D(0)); }
    VX_STEP(0x9FC39) { moveBEa(eaDisp16(A(0), kRncLeeway - 12), D(0)); }
    VX_STEP(0x9FC3B) { addLEa(A(6), D(0)); }
    VX_STEP(0x9FC3D) { cmpLEa(A(4), D(0)); }
    VX_STEP(0x9FC3F) { if (branchTaken(kLS)) VX_JUMP(0x9FC7F); }
    VX_STEP(0x9FC41) { moveL(A(4).getLong(), D(1)); }
    VX_STEP(0x9FC43) { btstL(0, D(1)); }
    VX_STEP(0x9FC45) { if (branchTaken(kEQ)) VX_JUMP(0x9FC4B); }
    VX_STEP(0x9FC47) { addqL(1, D(1)); }
    VX_STEP(0x9FC49) { addqL(1, D(0)); }
    VX_STEP(0x9FC4B) { btstL(0, D(0)); }
    VX_STEP(0x9FC4D) { if (branchTaken(kEQ)) VX_JUMP(0x9FC51); }
    VX_STEP(0x9FC4F) { addqL(1, D(0)); }
    VX_STEP(0x9FC51) { moveaL(D(0), A(0)); }
    VX_STEP(0x9FC53) { moveL(D(0).getLong(), D(2)); }
    VX_STEP(0x9FC55) { subLEa(A(6), D(2)); }
    VX_STEP(0x9FC57) { moveW(D(2).getWord(), D(3)); }
    VX_STEP(0x9FC59) { if (branchTaken(kEQ)) VX_JUMP(0x9FC65); }
    VX_STEP(0x9FC5B) { subqW(1, D(2)); }
    VX_STEP(0x9FC5D) { moveq(0, D(4)); }
    VX_STEP(0x9FC5F) { moveBEa(eaPreDecB(A(0)), D(4)); }
    VX_STEP(0x9FC61) { moveW(D(4).getWord(), pushW()); }
    VX_STEP(0x9FC63) { if (dbcc(kF, D(2))) VX_JUMP(0x9FC5F); }
    VX_STEP(0x9FC65) { moveW(D(3).getWord(), pushW()); }
    VX_STEP(0x9FC67) { moveaL(D(1), A(0)); }
    VX_STEP(0x9FC69) { moveaL(D(0), A(1)); }
    VX_STEP(0x9FC6B) { moveL(D(1).getLong(), D(2)); }
    VX_STEP(0x9FC6D) { subLEa(A(3), D(2)); }
    VX_STEP(0x9FC6F) { if (branchTaken(kEQ)) VX_JUMP(0x9FC77); }
    VX_STEP(0x9FC71) { moveBEa(eaPreDecB(A(0)), eaPreDecB(A(1))); }
    VX_STEP(0x9FC73) { subqL(1, D(2)); }
    VX_STEP(0x9FC75) { if (branchTaken(kNE)) VX_JUMP(0x9FC71); }
    VX_STEP(0x9FC77) { subLEa(D(1), D(0)); }
    VX_STEP(0x9FC79) { addaLEa(D(0), A(3)); }
    VX_STEP(0x9FC7B) { addaLEa(D(0), A(4)); }
    VX_STEP(0x9FC7D) { VX_JUMP(0x9FC81); }
    VX_STEP(0x9FC7F) { clrW(pushW()); }
    // D7's low byte: the bits not yet taken of the current bit byte, then a marking 1 bit. The
    // stream's first two bits carry nothing.
    VX_STEP(0x9FC81) { moveq(-128, D(7)); }
    VX_STEP(0x9FC83) { VX_CALL(0x9FD65); }
    VX_STEP(0x9FC85) { VX_CALL(0x9FD65); }
    // 0: one literal byte.
    VX_STEP(0x9FC87) { addBEa(D(7), D(7)); }
    VX_STEP(0x9FC89) { if (branchTaken(kNE)) VX_JUMP(0x9FC8F); }
    VX_STEP(0x9FC8B) { moveBEa(eaPostIncB(A(3)), D(7)); }
    VX_STEP(0x9FC8D) { addxB(D(7), D(7)); }
    VX_STEP(0x9FC8F) { if (branchTaken(kCS)) VX_JUMP(0x9FC99); }
    VX_STEP(0x9FC91) { cmpaLEa(A(6), A(5)); }
    VX_STEP(0x9FC93) { if (branchTaken(kCC)) VX_JUMP(0x9FD7F); }
    VX_STEP(0x9FC95) { moveBEa(eaPostIncB(A(3)), eaPostIncB(A(5))); }
    VX_STEP(0x9FC97) { VX_JUMP(0x9FC87); }
    // 1 0 ...: lengths 4 to 8, or a literal run.
    VX_STEP(0x9FC99) { VX_CALL(0x9FD65); }
    VX_STEP(0x9FC9B) { if (branchTaken(kCS)) VX_JUMP(0x9FCD7); }
    VX_STEP(0x9FC9D) { moveq(2, D(5)); }
    VX_STEP(0x9FC9F) { VX_CALL(0x9FD65); }
    VX_STEP(0x9FCA1) { addxW(D(5), D(5)); }
    VX_STEP(0x9FCA3) { VX_CALL(0x9FD65); }
    VX_STEP(0x9FCA5) { if (branchTaken(kCC)) VX_JUMP(0x9FD01); }
    VX_STEP(0x9FCA7) { subqW(1, D(5)); }
    VX_STEP(0x9FCA9) { VX_CALL(0x9FD65); }
    VX_STEP(0x9FCAB) { addxW(D(5), D(5)); }
    VX_STEP(0x9FCAD) { cmpWImm(9, D(5)); }
    VX_STEP(0x9FCAF) { if (branchTaken(kNE)) VX_JUMP(0x9FD01); }
    // 1 0 1 1 1 n: (n + 3) x 4 literal bytes, n most significant bit first.
    VX_STEP(0x9FCB1) { moveq(0, D(6)); }
    VX_STEP(0x9FCB3) { moveq(3, D(0)); }
    VX_STEP(0x9FCB5) { VX_CALL(0x9FD65); }
    VX_STEP(0x9FCB7) { addxW(D(6), D(6)); }
    VX_STEP(0x9FCB9) { if (dbcc(kF, D(0))) VX_JUMP(0x9FCB5); }
    VX_STEP(0x9FCBB) { addqW(3, D(6)); }
    VX_STEP(0x9FCBD) { moveL(D(6).getLong(), D(0)); }
    VX_STEP(0x9FCBF) { lslL(2, D(0)); }
    VX_STEP(0x9FCC1) { moveL(A(6).getLong(), D(1)); }
    VX_STEP(0x9FCC3) { subLEa(A(5), D(1)); }
    VX_STEP(0x9FCC5) { cmpLEa(D(0), D(1)); }
    VX_STEP(0x9FCC7) { if (branchTaken(kCS)) VX_JUMP(0x9FD7F); }
    VX_STEP(0x9FCC9) { subqW(1, D(6)); }
    VX_STEP(0x9FCCB) { moveBEa(eaPostIncB(A(3)), eaPostIncB(A(5))); }
    VX_STEP(0x9FCCD) { moveBEa(eaPostIncB(A(3)), eaPostIncB(A(5))); }
    VX_STEP(0x9FCCF) { moveBEa(eaPostIncB(A(3)), eaPostIncB(A(5))); }
    VX_STEP(0x9FCD1) { moveBEa(eaPostIncB(A(3)), eaPostIncB(A(5))); }
    VX_STEP(0x9FCD3) { if (dbcc(kF, D(6))) VX_JUMP(0x9FCCB); }
    VX_STEP(0x9FCD5) { VX_JUMP(0x9FC87); }
    // 1 1 0 b: two bytes from b + 1 back.
    VX_STEP(0x9FCD7) { VX_CALL(0x9FD65); }
    VX_STEP(0x9FCD9) { if (branchTaken(kCS)) VX_JUMP(0x9FCE5); }
    VX_STEP(0x9FCDB) { moveq(2, D(5)); }
    VX_STEP(0x9FCDD) { moveq(0, D(4)); }
    VX_STEP(0x9FCDF) { moveBEa(eaPostIncB(A(3)), D(4)); }
    VX_STEP(0x9FCE1) { addqW(1, D(4)); }
    VX_STEP(0x9FCE3) { VX_JUMP(0x9FD33); }
    // 1 1 1 0: three bytes; 1 1 1 1 x: x + 8 bytes, or for x = 0 a continue or end mark.
    VX_STEP(0x9FCE5) { VX_CALL(0x9FD65); }
    VX_STEP(0x9FCE7) { if (branchTaken(kCS)) VX_JUMP(0x9FCED); }
    VX_STEP(0x9FCE9) { moveq(3, D(5)); }
    VX_STEP(0x9FCEB) { VX_JUMP(0x9FD01); }
    VX_STEP(0x9FCED) { moveq(0, D(5)); }
    VX_STEP(0x9FCEF) { moveBEa(eaPostIncB(A(3)), D(5)); }
    VX_STEP(0x9FCF1) { if (branchTaken(kEQ)) VX_JUMP(0x9FCF7); }
    VX_STEP(0x9FCF3) { addqW(8, D(5)); }
    VX_STEP(0x9FCF5) { VX_JUMP(0x9FD01); }
    VX_STEP(0x9FCF7) { VX_CALL(0x9FD65); }
    VX_STEP(0x9FCF9) { if (branchTaken(kCC)) VX_JUMP(0x9FD6F); }
    VX_STEP(0x9FCFB) { cmpaLEa(A(4), A(3)); }
    VX_STEP(0x9FCFD) { if (branchTaken(kHI)) VX_JUMP(0x9FD7F); }
    VX_STEP(0x9FCFF) { VX_JUMP(0x9FC87); }
    // Distance: a high part of 0 to 15 coded in 1 to 6 bits, then a byte.
    VX_STEP(0x9FD01) { moveq(0, D(4)); }
    VX_STEP(0x9FD03) { VX_CALL(0x9FD65); }
    VX_STEP(0x9FD05) { if (branchTaken(kCC)) VX_JUMP(0x9FD2D); }
    VX_STEP(0x9FD07) { VX_CALL(0x9FD65); }
    VX_STEP(0x9FD09) { addxW(D(4), D(4)); }
    VX_STEP(0x9FD0B) { VX_CALL(0x9FD65); }
    VX_STEP(0x9FD0D) { if (branchTaken(kCS)) VX_JUMP(0x9FD1B); }
    VX_STEP(0x9FD0F) { tstW(D(4)); }
    VX_STEP(0x9FD11) { if (branchTaken(kNE)) VX_JUMP(0x9FD2D); }
    VX_STEP(0x9FD13) { VX_CALL(0x9FD65); }
    VX_STEP(0x9FD15) { addxW(D(4), D(4)); }
    VX_STEP(0x9FD17) { addqW(2, D(4)); }
    VX_STEP(0x9FD19) { VX_JUMP(0x9FD2D); }
    VX_STEP(0x9FD1B) { VX_CALL(0x9FD65); }
    VX_STEP(0x9FD1D) { addxW(D(4), D(4)); }
    VX_STEP(0x9FD1F) { VX_CALL(0x9FD65); }
    VX_STEP(0x9FD21) { if (branchTaken(kCC)) VX_JUMP(0x9FD27); }
    VX_STEP(0x9FD23) { addqW(4, D(4)); }
    VX_STEP(0x9FD25) { VX_JUMP(0x9FD2D); }
    VX_STEP(0x9FD27) { VX_CALL(0x9FD65); }
    VX_STEP(0x9FD29) { addxW(D(4), D(4)); }
    VX_STEP(0x9FD2B) { addqW(8, D(4)); }
    VX_STEP(0x9FD2D) { lslW(8, D(4)); }
    VX_STEP(0x9FD2F) { moveBEa(eaPostIncB(A(3)), D(4)); }
    VX_STEP(0x9FD31) { addqW(1, D(4)); }
    // D4 = distance, D5 = length: an odd byte first, then pairs.
    VX_STEP(0x9FD33) { moveL(A(5).getLong(), D(0)); }
    VX_STEP(0x9FD35) { subLEa(eaDisp16(A(2), kFrameA1), D(0)); }
    VX_STEP(0x9FD37) { cmpLEa(D(4), D(0)); }
    VX_STEP(0x9FD39) { if (branchTaken(kCS)) VX_JUMP(0x9FD7F); }
    VX_STEP(0x9FD3B) { moveL(A(6).getLong(), D(0)); }
    VX_STEP(0x9FD3D) { subLEa(A(5), D(0)); }
    VX_STEP(0x9FD3F) { cmpLEa(D(5), D(0)); }
    VX_STEP(0x9FD41) { if (branchTaken(kCS)) VX_JUMP(0x9FD7F); }
    VX_STEP(0x9FD43) { moveaL(A(5), A(0)); }
    VX_STEP(0x9FD45) { subaLEa(D(4), A(0)); }
    VX_STEP(0x9FD47) { lsrW(1, D(5)); }
    VX_STEP(0x9FD49) { if (branchTaken(kCC)) VX_JUMP(0x9FD4D); }
    VX_STEP(0x9FD4B) { moveBEa(eaPostIncB(A(0)), eaPostIncB(A(5))); }
    VX_STEP(0x9FD4D) { subqW(1, D(5)); }
    VX_STEP(0x9FD4F) { cmpWImm(1, D(4)); }
    VX_STEP(0x9FD51) { if (branchTaken(kEQ)) VX_JUMP(0x9FD5B); }
    VX_STEP(0x9FD53) { moveBEa(eaPostIncB(A(0)), eaPostIncB(A(5))); }
    VX_STEP(0x9FD55) { moveBEa(eaPostIncB(A(0)), eaPostIncB(A(5))); }
    VX_STEP(0x9FD57) { if (dbcc(kF, D(5))) VX_JUMP(0x9FD53); }
    VX_STEP(0x9FD59) { VX_JUMP(0x9FC87); }
    VX_STEP(0x9FD5B) { moveBEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x9FD5D) { moveB(D(0).getByte(), eaPostIncB(A(5))); }
    VX_STEP(0x9FD5F) { moveB(D(0).getByte(), eaPostIncB(A(5))); }
    VX_STEP(0x9FD61) { if (dbcc(kF, D(5))) VX_JUMP(0x9FD5D); }
    VX_STEP(0x9FD63) { VX_JUMP(0x9FC87); }
    // One bit into C and X; an empty bit byte fetches the next byte at S.
    VX_STEP(0x9FD65) { addBEa(D(7), D(7)); }
    VX_STEP(0x9FD67) { if (branchTaken(kNE)) VX_JUMP(0x9FD6D); }
    VX_STEP(0x9FD69) { moveBEa(eaPostIncB(A(3)), D(7)); }
    VX_STEP(0x9FD6B) { addxB(D(7), D(7)); }
    VX_STEP(0x9FD6D) { VX_RETURN; }
    VX_STEP(0x9FD6F) { moveWEa(popW(), D(0)); }
    VX_STEP(0x9FD71) { if (branchTaken(kEQ)) VX_JUMP(0x9FD7B); }
    VX_STEP(0x9FD73) { subqW(1, D(0)); }
    VX_STEP(0x9FD75) { moveWEa(popW(), D(1)); }
    VX_STEP(0x9FD77) { moveB(D(1).getByte(), eaPostIncB(A(5))); }
    VX_STEP(0x9FD79) { if (dbcc(kF, D(0))) VX_JUMP(0x9FD75); }
    VX_STEP(0x9FD7B) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x9FD7D) { VX_RETURN; }
    VX_STEP(0x9FD7F) { moveq(-1, D(0)); }
    VX_STEP(0x9FD81) { moveL(D(0).getLong(), eaDisp16(A(2), kFrameD0)); }
    VX_STEP(0x9FD83) { moveaL(A(6), A(5)); }
    VX_STEP(0x9FD85) { VX_JUMP(0x9FD6F); }
    VX_STEP(0x9FD87) { clrL(eaDisp16(A(2), kFrameD0)); }
    VX_STEP(0x9FD89) { VX_JUMP(0x9FD7B); }
    VX_STEP(0x9FD8B) { clrW(pushW()); }
    VX_STEP(0x9FD8D) { VX_JUMP(0x9FD7F); }
    VX_END;
}

void rncReadLongMethod2(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9FDE4) { moveq(3, D(1)); }
    VX_STEP(0x9FDE7) { lslL(8, D(0)); }
    VX_STEP(0x9FDE9) { moveBEa(eaPostIncB(A(0)), D(0)); }
    VX_STEP(0x9FDEB) { if (dbcc(kF, D(1))) VX_JUMP(0x9FDE7); }
    VX_STEP(0x9FDED) { VX_RETURN; }
    VX_END;
}

}  // namespace game::loading
