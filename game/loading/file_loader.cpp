// File loading by id: names from the image's tables and templates, the packed archive in memory,
// the attract-demo file, the file cache in high memory, the four drive tries, the retry cycle and
// the fatal colour flash.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
//
// Every file the loader accepts is a packed file that fits the room its caller gave: a header, a
// stream no longer than what was loaded, an unpacked length within the room. A file that fails
// goes round the retry cycle like a missing one, and is named in the log once per cycle; the
// cache records a file only once it has unpacked. An archive entry that does not fit its room
// stops the game like one that does not unpack.
#include <cstdint>
#include <string>

#include "game/loading/loading.h"
#include "game/loading/loading_ops.h"
#include "game/loading/loading_vars.h"
#include "runtime/log.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::loading {

using namespace Sim68k;

namespace {

// A zero-terminated name of the image, for the log: at most 79 characters, others as '?'.
std::string nameAt(uint32_t address) {
    std::string name;
    for (uint32_t i = 0; i < 79; ++i) {
        const uint8_t c = readByte(address + i);
        if (c == 0) break;
        name.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    }
    return name;
}

void logMissingFile() {
    logMessage("loader: data file \"%s\" (id 0x%04X) cannot be found; showing the retry screen",
               nameAt(A(4).getLong()).c_str(), readWord(kVariables + kCurrentFileId));
}

void logUnusableFile() {
    logMessage("loader: data file \"%s\" (id 0x%04X) is no packed file that fits its %u-byte "
               "buffer; showing the retry screen",
               nameAt(A(4).getLong()).c_str(), readWord(kVariables + kCurrentFileId),
               D(3).getLong());
}

void logUnusableArchiveEntry() {
    logMessage("loader: archive entry of file 0x%04X does not fit its %u-byte buffer",
               readWord(kVariables + kCurrentFileId), D(1).getLong());
}

}  // namespace

// D0.w = file id, A0 = destination, D1 = the most bytes the host may copy. Returns D1 = the
// loaded length made even; D0, D2 and A1 are kept.
void loadFileById(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9298C) { movemLPredec(d0d2a1(), sp()); }
    VX_STEP(0x9298F) { moveW(D(0).getWord(), var(kCurrentFileId)); }
    VX_STEP(0x92991) { moveq(0, D(2)); }
    VX_STEP(0x92993) { moveB(D(0).getByte(), D(2)); }
    VX_STEP(0x92995) { andWImm(0x7F00, D(0)); }
    VX_STEP(0x92997) { cmpWImm(0x100, D(0)); }
    VX_STEP(0x92999) { if (branchTaken(kEQ)) VX_JUMP(0x929BD); }
    VX_STEP(0x9299B) { cmpWImm(0x200, D(0)); }
    VX_STEP(0x9299D) { if (branchTaken(kEQ)) VX_JUMP(0x929EB); }
    VX_STEP(0x9299F) { cmpWImm(0x300, D(0)); }
    VX_STEP(0x929A1) { if (branchTaken(kEQ)) VX_JUMP(0x929F7); }
    VX_STEP(0x929A3) { cmpWImm(0x400, D(0)); }
    VX_STEP(0x929A5) { if (branchTaken(kEQ)) VX_JUMP(0x92A03); }
    VX_STEP(0x929A7) { cmpWImm(0x500, D(0)); }
    VX_STEP(0x929A9) { if (branchTaken(kEQ)) VX_JUMP(0x92A0F); }
    VX_STEP(0x929AB) { cmpWImm(0x600, D(0)); }
    VX_STEP(0x929AD) { if (branchTaken(kEQ)) VX_JUMP(0x92A21); }
    VX_STEP(0x929AF) { cmpWImm(0x700, D(0)); }
    VX_STEP(0x929B1) { if (branchTaken(kEQ)) VX_JUMP(0x92A25); }
    VX_STEP(0x929B3) { cmpWImm(0x800, D(0)); }
    VX_STEP(0x929B5) { if (branchTaken(kEQ)) VX_JUMP(0x92A43); }
    VX_STEP(0x929B7) { cmpWImm(0x900, D(0)); }
    VX_STEP(0x929B9) { if (branchTaken(kEQ)) VX_JUMP(0x92A4F); }
    VX_STEP(0x929BB) { VX_JUMP(0x92A8F); }
    // Sprite files: entries of an 8-byte head, the name and a pad to an even address; head byte
    // +6 picks the bob colour.
    VX_STEP(0x929BD) { lea(eaAbsLong(kSpriteNameTable), A(1)); }
    VX_STEP(0x929BF) { subqW(1, D(2)); }
    VX_STEP(0x929C1) { if (branchTaken(kMI)) VX_JUMP(0x929D5); }
    VX_STEP(0x929C3) { addqL(8, A(1)); }
    VX_STEP(0x929C5) { moveBEa(eaPostIncB(A(1)), D(0)); }
    VX_STEP(0x929C7) { if (branchTaken(kMI)) VX_JUMP(0x92A8F); }
    VX_STEP(0x929C9) { if (branchTaken(kNE)) VX_JUMP(0x929C5); }
    VX_STEP(0x929CB) { moveL(A(1).getLong(), D(0)); }
    VX_STEP(0x929CD) { addqL(1, D(0)); }
    VX_STEP(0x929CF) { andWImm(0xFFFE, D(0)); }
    VX_STEP(0x929D1) { moveaL(D(0), A(1)); }
    VX_STEP(0x929D3) { VX_JUMP(0x929BF); }
    VX_STEP(0x929D5) { moveBEa(eaDisp16(A(1), 6), D(0)); }
    VX_STEP(0x929D7) { if (branchTaken(kPL)) VX_JUMP(0x929E3); }
    VX_STEP(0x929D9) { moveq(0x0F, D(0)); }
    VX_STEP(0x929DB) { moveWEa(var(kLevelIndex), D(2)); }
    VX_STEP(0x929DD) { andWImm(0x0C, D(2)); }
    VX_STEP(0x929DF) { if (branchTaken(kEQ)) VX_JUMP(0x929E3); }
    VX_STEP(0x929E1) { moveq(0x0B, D(0)); }
    VX_STEP(0x929E3) { moveB(D(0).getByte(), var(kBobFillColour)); }
    VX_STEP(0x929E5) { addqL(8, A(1)); }
    VX_STEP(0x929E7) { VX_CALL(entry::kLoadFileCached); }
    VX_STEP(0x929E9) { VX_JUMP(0x92A8F); }
    VX_STEP(0x929EB) { moveB(D(2).getByte(), D(0)); }
    VX_STEP(0x929ED) { addBImm('1', D(0)); }
    VX_STEP(0x929EF) { moveB(D(0).getByte(), eaAbsLong(kTileSetTemplate + 3)); }
    VX_STEP(0x929F1) { lea(eaAbsLong(kTileSetTemplate), A(1)); }
    VX_STEP(0x929F3) { VX_CALL(entry::kLoadFileCached); }
    VX_STEP(0x929F5) { VX_JUMP(0x92A8F); }
    VX_STEP(0x929F7) { moveB(D(2).getByte(), D(0)); }
    VX_STEP(0x929F9) { addBImm('a', D(0)); }
    VX_STEP(0x929FB) { moveB(D(0).getByte(), eaAbsLong(kLevelTemplate)); }
    VX_STEP(0x929FD) { lea(eaAbsLong(kLevelTemplate), A(1)); }
    VX_STEP(0x929FF) { VX_CALL(entry::kLoadFileCached); }
    VX_STEP(0x92A01) { VX_JUMP(0x92A8F); }
    VX_STEP(0x92A03) { moveB(D(2).getByte(), D(0)); }
    VX_STEP(0x92A05) { addBImm('a', D(0)); }
    VX_STEP(0x92A07) { moveB(D(0).getByte(), eaAbsLong(kSubTemplate4)); }
    VX_STEP(0x92A09) { lea(eaAbsLong(kSubTemplate4), A(1)); }
    VX_STEP(0x92A0B) { VX_CALL(entry::kLoadFileCached); }
    VX_STEP(0x92A0D) { VX_JUMP(0x92A8F); }
    // Names back to back; a byte with bit 7 set ends the table.
    VX_STEP(0x92A0F) { lea(eaAbsLong(kDataNameTable), A(1)); }
    VX_STEP(0x92A11) { subqW(1, D(2)); }
    VX_STEP(0x92A13) { if (branchTaken(kMI)) VX_JUMP(0x92A1D); }
    VX_STEP(0x92A15) { moveBEa(eaPostIncB(A(1)), D(0)); }
    VX_STEP(0x92A17) { if (branchTaken(kMI)) VX_JUMP(0x92A8F); }
    VX_STEP(0x92A19) { if (branchTaken(kNE)) VX_JUMP(0x92A15); }
    VX_STEP(0x92A1B) { VX_JUMP(0x92A11); }
    VX_STEP(0x92A1D) { VX_CALL(entry::kLoadFileCached); }
    VX_STEP(0x92A1F) { VX_JUMP(0x92A8F); }
    VX_STEP(0x92A21) { lea(eaAbsLong(kSoundNameTable), A(1)); }
    VX_STEP(0x92A23) { VX_JUMP(0x92A11); }
    // The demo file, staged whole; the wanted demo is copied out and gives the level.
    VX_STEP(0x92A25) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x92A27) { lea(var(kDemoStaging), A(0)); }
    VX_STEP(0x92A29) { lea(eaAbsLong(kDemoFileName), A(1)); }
    VX_STEP(0x92A2B) { moveLImm(kDemoFileRoom, D(1)); }
    VX_STEP(0x92A2D) { VX_CALL(entry::kLoadFileCached); }
    VX_STEP(0x92A2F) { addWEa(D(2), D(2)); }
    VX_STEP(0x92A31) { moveWEa(eaIndexWord(A(0), 0, D(2).getLong()), D(0)); }
    VX_STEP(0x92A33) { lea(eaIndexWord(A(0), 0, D(0).getLong()), A(1)); }
    VX_STEP(0x92A35) { moveWEa(eaDisp16(A(1), 4), var(kLevelIndex)); }
    VX_STEP(0x92A37) { moveLImm(kDemoSize, var(kLoadedLength)); }
    VX_STEP(0x92A39) { moveaL(popL(), A(0)); }
    VX_STEP(0x92A3B) { moveWImm(kDemoSize - 1, D(0)); }
    VX_STEP(0x92A3D) { moveBEa(eaPostIncB(A(1)), eaPostIncB(A(0))); }
    VX_STEP(0x92A3F) { if (dbcc(kF, D(0))) VX_JUMP(0x92A3D); }
    VX_STEP(0x92A41) { VX_JUMP(0x92A8F); }
    VX_STEP(0x92A43) { moveB(D(2).getByte(), D(0)); }
    VX_STEP(0x92A45) { addBImm('1', D(0)); }
    VX_STEP(0x92A47) { moveB(D(0).getByte(), eaAbsLong(kSubTemplate8 + 7)); }
    VX_STEP(0x92A49) { lea(eaAbsLong(kSubTemplate8), A(1)); }
    VX_STEP(0x92A4B) { VX_CALL(entry::kLoadFileCached); }
    VX_STEP(0x92A4D) { VX_JUMP(0x92A8F); }
    // The packed archive: entry i's data begin at the i-th address of its table. Packed entries
    // unpack to the destination; others are copied, as long as the distance to the next entry.
    VX_STEP(0x92A4F) { moveaL(A(0), A(1)); }
    VX_STEP(0x92A51) { moveaL(var(kPackedArchivePtr), A(0)); }
    VX_STEP(0x92A53) { addWEa(D(2), D(2)); }
    VX_STEP(0x92A55) { addWEa(D(2), D(2)); }
    VX_STEP(0x92A57) { addaWEa(D(2), A(0)); }
    VX_STEP(0x92A59) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x92A5B) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x92A5D) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcNoOp22))); }
    VX_STEP(0x92A5F) { moveaL(popL(), A(6)); }
    VX_STEP(0x92A61) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x92A63) { moveaL(eaIndirect(A(0)), A(0)); }
    VX_STEP(0x92A65) { moveLEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x92A67) { subLImm(kRncMethod1, D(0)); }
    VX_STEP(0x92A69) { cmpLImm(1, D(0)); }
    VX_STEP(0x92A6B) { if (branchTaken(kHI)) VX_JUMP(0x92A71); }
    VX_STEP(0x92A6D) { cmpLEa(eaDisp16(A(0), kRncUnpackedLength), D(1)); }
    VX_STEP(0x92A6F) { if (branchTaken(kCS)) VX_JUMP(0x92A99); }
    VX_STEP(0x92A71) { VX_CALL(entry::kRncUnpack); }
    VX_STEP(0x92A73) { moveaL(popL(), A(0)); }
    VX_STEP(0x92A75) { moveL(D(0).getLong(), var(kLoadedLength)); }
    VX_STEP(0x92A77) { if (branchTaken(kMI)) VX_JUMP(entry::kFatalErrorFlash); }
    VX_STEP(0x92A79) { if (branchTaken(kNE)) VX_JUMP(0x92A8F); }
    VX_STEP(0x92A7B) { moveLEa(eaDisp16(A(0), 4), D(0)); }
    VX_STEP(0x92A7D) { subLEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x92A7F) { cmpLEa(D(0), D(1)); }
    VX_STEP(0x92A81) { if (branchTaken(kCS)) VX_JUMP(0x92A99); }
    VX_STEP(0x92A83) { moveL(D(0).getLong(), var(kLoadedLength)); }
    VX_STEP(0x92A85) { moveaL(eaIndirect(A(0)), A(0)); }
    VX_STEP(0x92A87) { if (branchTaken(kEQ)) VX_JUMP(0x92A8F); }
    VX_STEP(0x92A89) { moveBEa(eaPostIncB(A(0)), eaPostIncB(A(1))); }
    VX_STEP(0x92A8B) { subqL(1, D(0)); }
    VX_STEP(0x92A8D) { if (branchTaken(kNE)) VX_JUMP(0x92A89); }
    // D1 = the length made even.
    VX_STEP(0x92A8F) { moveLEa(var(kLoadedLength), D(1)); }
    VX_STEP(0x92A91) { addqL(1, D(1)); }
    VX_STEP(0x92A93) { bclrL(0, D(1)); }
    VX_STEP(0x92A95) { movemLPostinc(sp(), d0d2a1()); }
    VX_STEP(0x92A97) { VX_RETURN; }
    VX_STEP(0x92A99) { logUnusableArchiveEntry(); VX_JUMP(entry::kFatalErrorFlash); }
    VX_END;
}

// A0 = destination, A1 = name, D1 = the most bytes the host may copy, currentFileId = the cache
// key. Returns once the file is loaded and unpacked; every register is kept.
void loadFileCached(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x92B7A) { moveWEa(var(kCurrentFileId), pushW()); }
    VX_STEP(0x92B7D) { moveWEa(var(kFileCacheEnabled), pushW()); }
    VX_STEP(0x92B7F) { clrW(var(kFileCacheEnabled)); }
    VX_STEP(0x92B81) { VX_CALL(entry::kShowLoadingScreen); }
    VX_STEP(0x92B83) { moveWEa(popW(), var(kFileCacheEnabled)); }
    VX_STEP(0x92B85) { moveWEa(popW(), var(kCurrentFileId)); }
    VX_STEP(0x92B87) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x92B89) { moveaL(A(0), A(3)); }
    VX_STEP(0x92B8B) { moveL(D(1).getLong(), D(3)); }
    VX_STEP(0x92B8D) { moveaL(A(1), A(4)); }
    VX_STEP(0x92B8F) { tstW(var(kFileCacheEnabled)); }
    VX_STEP(0x92B91) { if (branchTaken(kEQ)) VX_JUMP(0x92BB5); }
    VX_STEP(0x92B93) { lea(var(kFileCache), A(2)); }
    VX_STEP(0x92B95) { moveq(kCacheEntries - 1, D(2)); }
    VX_STEP(0x92B97) { moveWEa(eaIndirect(A(2)), D(0)); }
    VX_STEP(0x92B99) { if (branchTaken(kMI)) VX_JUMP(0x92BB5); }
    VX_STEP(0x92B9B) { cmpWEa(var(kCurrentFileId), D(0)); }
    VX_STEP(0x92B9D) { if (branchTaken(kEQ)) VX_JUMP(0x92BA5); }
    VX_STEP(0x92B9F) { addqL(kCacheEntrySize, A(2)); }
    VX_STEP(0x92BA1) { if (dbcc(kF, D(2))) VX_JUMP(0x92B97); }
    VX_STEP(0x92BA3) { VX_JUMP(0x92BB5); }
    VX_STEP(0x92BA5) { moveaL(eaDisp16(A(2), kCacheEntryAddress), A(0)); }
    VX_STEP(0x92BA7) { cmpLEa(eaDisp16(A(0), kRncUnpackedLength), D(3)); }
    // A cached copy too large for this room is passed over for the host's file: failing on it
    // would send every retry back to the same entry, and the host would never be asked again.
    VX_STEP(0x92BA9) { if (branchTaken(kCS)) VX_JUMP(0x92BB5); }
    VX_STEP(0x92BAB) { moveaL(A(3), A(1)); }
    VX_STEP(0x92BAD) { VX_CALL(entry::kRncUnpack); }
    VX_STEP(0x92BAF) { moveL(D(0).getLong(), var(kLoadedLength)); }
    VX_STEP(0x92BB1) { if (branchTaken(kMI)) VX_JUMP(entry::kFatalErrorFlash); }
    VX_STEP(0x92BB3) { VX_JUMP(0x92C2F); }
    VX_STEP(0x92BB5) { moveaL(A(4), A(0)); }
    VX_STEP(0x92BB7) { moveaL(A(3), A(1)); }
    VX_STEP(0x92BB9) { moveL(D(3).getLong(), D(1)); }
    VX_STEP(0x92BBB) { VX_CALL(entry::kLoadFromAnyDrive); }
    VX_STEP(0x92BBD) { if (branchTaken(kEQ)) VX_JUMP(0x92BC5); }
    VX_STEP(0x92BBF) { logMissingFile(); VX_CALL(entry::kShowLoadRetryScreen); }
    VX_STEP(0x92BC1) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x92BC3) { VX_JUMP(0x92B7A); }
    // D1 = bytes loaded: a packed header, its stream within them, its output within the room.
    VX_STEP(0x92BC5) { moveL(D(1).getLong(), D(4)); }
    VX_STEP(0x92BC7) { moveq(kRncHeaderSize, D(0)); }
    VX_STEP(0x92BC9) { cmpLEa(D(0), D(4)); }
    VX_STEP(0x92BCB) { if (branchTaken(kCS)) VX_JUMP(0x92C33); }
    VX_STEP(0x92BCD) { moveL(D(4).getLong(), D(0)); }
    VX_STEP(0x92BCF) { subLImm(kRncHeaderSize, D(0)); }
    VX_STEP(0x92BD1) { cmpLEa(eaDisp16(A(3), kRncPackedLength), D(0)); }
    VX_STEP(0x92BD3) { if (branchTaken(kCS)) VX_JUMP(0x92C33); }
    VX_STEP(0x92BD5) { cmpLEa(eaDisp16(A(3), kRncUnpackedLength), D(3)); }
    VX_STEP(0x92BD7) { if (branchTaken(kCS)) VX_JUMP(0x92C33); }
    // The packed bytes go to the cache's free memory now; the entry that names them is written
    // only once they have unpacked.
    VX_STEP(0x92BD9) { moveq(0, D(5)); }
    VX_STEP(0x92BDB) { tstB(var(kFileCacheFull)); }
    VX_STEP(0x92BDD) { if (branchTaken(kNE)) VX_JUMP(0x92C0F); }
    VX_STEP(0x92BDF) { tstW(var(kFileCacheEnabled)); }
    VX_STEP(0x92BE1) { if (branchTaken(kEQ)) VX_JUMP(0x92C0F); }
    VX_STEP(0x92BE3) { cmpWImm(kRncSignature, eaIndirect(A(3))); }
    VX_STEP(0x92BE5) { if (branchTaken(kNE)) VX_JUMP(0x92C0F); }
    VX_STEP(0x92BE7) { lea(var(kFileCache), A(2)); }
    VX_STEP(0x92BE9) { moveq(kCacheEntries - 1, D(2)); }
    VX_STEP(0x92BEB) { tstW(eaIndirect(A(2))); }
    VX_STEP(0x92BED) { if (branchTaken(kMI)) VX_JUMP(0x92BF7); }
    VX_STEP(0x92BEF) { addqL(kCacheEntrySize, A(2)); }
    VX_STEP(0x92BF1) { if (dbcc(kF, D(2))) VX_JUMP(0x92BEB); }
    VX_STEP(0x92BF3) { sccWrite(var(kFileCacheFull), 0xFF); }
    VX_STEP(0x92BF5) { VX_JUMP(0x92C0F); }
    VX_STEP(0x92BF7) { moveLEa(var(kFileCacheFreePtr), D(0)); }
    VX_STEP(0x92BF9) { addLEa(D(4), D(0)); }
    VX_STEP(0x92BFB) { cmpLEa(eaAbsLong(kMemoryTop), D(0)); }
    VX_STEP(0x92BFD) { if (branchTaken(kCC)) VX_JUMP(0x92BF3); }
    VX_STEP(0x92BFF) { moveaL(A(3), A(0)); }
    VX_STEP(0x92C01) { moveaL(var(kFileCacheFreePtr), A(1)); }
    VX_STEP(0x92C03) { moveL(D(4).getLong(), D(0)); }
    VX_STEP(0x92C05) { if (branchTaken(kEQ)) VX_JUMP(0x92C0D); }
    VX_STEP(0x92C07) { moveBEa(eaPostIncB(A(0)), eaPostIncB(A(1))); }
    VX_STEP(0x92C09) { subqL(1, D(0)); }
    VX_STEP(0x92C0B) { if (branchTaken(kNE)) VX_JUMP(0x92C07); }
    VX_STEP(0x92C0D) { moveq(1, D(5)); }
    VX_STEP(0x92C0F) { moveaL(A(3), A(0)); }
    VX_STEP(0x92C11) { moveaL(A(3), A(1)); }
    VX_STEP(0x92C13) { VX_CALL(entry::kRncUnpack); }
    VX_STEP(0x92C15) { tstL(D(0)); }
    VX_STEP(0x92C17) { if (branchTaken(kLE)) VX_JUMP(0x92C33); }
    VX_STEP(0x92C19) { moveL(D(0).getLong(), var(kLoadedLength)); }
    VX_STEP(0x92C1B) { tstB(D(5)); }
    VX_STEP(0x92C1D) { if (branchTaken(kEQ)) VX_JUMP(0x92C2F); }
    VX_STEP(0x92C1F) { moveWEa(var(kCurrentFileId), eaDisp16(A(2), kCacheEntryId)); }
    VX_STEP(0x92C21) { moveLEa(var(kFileCacheFreePtr), eaDisp16(A(2), kCacheEntryAddress)); }
    VX_STEP(0x92C23) { lea(var(kFileCache + (kCacheEntries - 1) * kCacheEntrySize), A(0)); }
    VX_STEP(0x92C25) { cmpaLEa(A(0), A(2)); }
    VX_STEP(0x92C27) { if (branchTaken(kCC)) VX_JUMP(0x92C2D); }
    VX_STEP(0x92C29) { moveq(-1, D(0)); }
    VX_STEP(0x92C2B) { moveL(D(0).getLong(), eaDisp16(A(2), kCacheEntrySize + kCacheEntryId)); }
    VX_STEP(0x92C2D) { addLEa(D(4), var(kFileCacheFreePtr)); }
    VX_STEP(0x92C2F) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x92C31) { VX_RETURN; }
    VX_STEP(0x92C33) { logUnusableFile(); VX_CALL(entry::kShowLoadRetryScreen); }
    VX_STEP(0x92C35) { VX_JUMP(0x92BC1); }
    VX_END;
}

// Z set when the retry screen's check file loads; every register is kept.
void loadRetryScreenPicture(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x92C80) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x92C83) { moveaL(var(kFileLoadBuffer), A(1)); }
    VX_STEP(0x92C85) { lea(eaAbsLong(kCheckFileName), A(0)); }
    VX_STEP(0x92C87) { cmpBImm('2', eaAbsLong(kRequestedDiskDigit)); }
    VX_STEP(0x92C89) { if (branchTaken(kNE)) VX_JUMP(0x92C8D); }
    VX_STEP(0x92C8B) { lea(eaAbsLong(kCheckFileName2), A(0)); }
    VX_STEP(0x92C8D) { VX_CALL(entry::kLoadFromAnyDrive); }
    VX_STEP(0x92C8F) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x92C91) { VX_RETURN; }
    VX_END;
}

// A0 = name, A1 = destination, D1 = the most bytes. Up to four tries, stepping the drive digit
// through '0' to '3'; D0 = 0 (Z) when loaded, -1 (N) after the fourth failure.
void loadFromAnyDrive(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x92CBC) { lea(eaAbsLong(kDrivePathName), A(2)); }
    VX_STEP(0x92CBF) { moveq(78, D(0)); }
    VX_STEP(0x92CC1) { moveBEa(eaPostIncB(A(0)), eaPostIncB(A(2))); }
    VX_STEP(0x92CC3) { if (dbcc(kEQ, D(0))) VX_JUMP(0x92CC1); }
    VX_STEP(0x92CC5) { clrB(eaIndirect(A(2))); }
    VX_STEP(0x92CC7) { moveq(3, D(7)); }
    VX_STEP(0x92CC9) { lea(eaAbsLong(kDrivePath), A(0)); }
    VX_STEP(0x92CCB) { moveq(0, D(0)); }
    VX_STEP(0x92CCD) { moveaL(var(kLoaderWorkBuffer), A(2)); }
    VX_STEP(0x92CCF) { moveWImm(0x8250, eaAbsLong(kDmacon)); }
    VX_STEP(0x92CD1) { VX_CALL(entry::kHostLoadNamedFile); }
    VX_STEP(0x92CD3) { tstW(D(0)); }
    VX_STEP(0x92CD5) { if (branchTaken(kEQ)) VX_JUMP(0x92CE3); }
    VX_STEP(0x92CD7) { moveBEa(eaAbsLong(kDriveDigit), D(0)); }
    VX_STEP(0x92CD9) { addqB(1, D(0)); }
    VX_STEP(0x92CDB) { andBImm(0xF3, D(0)); }
    VX_STEP(0x92CDD) { moveB(D(0).getByte(), eaAbsLong(kDriveDigit)); }
    VX_STEP(0x92CDF) { if (dbcc(kF, D(7))) VX_JUMP(0x92CC9); }
    VX_STEP(0x92CE1) { moveq(-1, D(0)); }
    VX_STEP(0x92CE3) { VX_RETURN; }
    VX_END;
}

// Red, blue, yellow on the background colour until the game thread is stopped.
void fatalErrorFlash(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x92D94) { moveWImm(0x0F00, eaAbsLong(kColor00)); }
    VX_STEP(0x92D97) { moveWImm(0x000F, eaAbsLong(kColor00)); }
    VX_STEP(0x92D99) { moveWImm(0x0FF0, eaAbsLong(kColor00)); }
    VX_STEP(0x92D9B) { VX_JUMP(0x92D94); }
    VX_END;
}

void routine92DB8(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x92DB8) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x92DBB) { moveq(7, D(0)); }
    VX_STEP(0x92DBD) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x92DBF) { VX_RETURN; }
    VX_END;
}

// Adds up a length in steps of 0xFFFF: loadedLength counts the steps taken and the part left.
void routine92DC8(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x92DC8) { clrL(var(kLoadedLength)); }
    VX_STEP(0x92DCB) { subLImm(0xFFFF, D(2)); }
    VX_STEP(0x92DCD) { if (branchTaken(kMI)) VX_JUMP(0x92DD9); }
    VX_STEP(0x92DCF) { addLImm(0xFFFF, var(kLoadedLength)); }
    VX_STEP(0x92DD1) { addaLImm(0xFFFF, A(0)); }
    VX_STEP(0x92DD3) { tstB(D(0)); }
    VX_STEP(0x92DD5) { if (branchTaken(kNE)) VX_JUMP(0x92DDF); }
    VX_STEP(0x92DD7) { VX_JUMP(0x92DCB); }
    VX_STEP(0x92DD9) { addLImm(0xFFFF, D(2)); }
    VX_STEP(0x92DDB) { andLImm(0xFFFF, D(2)); }
    VX_STEP(0x92DDD) { addLEa(D(2), var(kLoadedLength)); }
    VX_STEP(0x92DDF) { VX_RETURN; }
    VX_END;
}

// A0 = drive prefix and name, A1 = destination, D1 = the most bytes: host service 0, with D2-D7
// and A0-A6 kept around it.
void hostLoadNamedFile(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8571C) { movemLPredec(d2ToA6(), sp()); }
    VX_STEP(0x8571F) { moveaL(eaAbsLong(kServiceBase0), A(6)); }
    VX_STEP(0x85721) { jsrEa(eaDisp16(A(6), 0)); }
    VX_STEP(0x85723) { movemLPostinc(sp(), d2ToA6()); }
    VX_STEP(0x85725) { VX_RETURN; }
    VX_END;
}

}  // namespace game::loading
