// Level set-up: the view and buffers, the level's descriptor and world tables, the level file,
// the tile set compacted to the tiles in use, the sprite banks, the enemy placements and the map
// objects.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
//
// Counted loops over the map, the stamps, the special tiles and the tile set are skipped when
// their count is 0. A placement file whose length word is more than the 500 records of the list
// or no whole number of records stops the game like an archive entry that does not unpack.
#include <cstdint>

#include "game/loading/loading.h"
#include "game/loading/loading_ops.h"
#include "game/loading/loading_vars.h"
#include "runtime/log.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::loading {

using namespace Sim68k;

namespace {

// Runs on the failure path of setupLevel. D1 must still hold the placement file's length word,
// because the byte count printed is read from that register and not from memory.
void logBadPlacements() {
    logMessage("level set-up: the placement file of level %u holds %u bytes, not whole records "
               "within the list's %d",
               readWord(kVariables + kLevelIndex), D(1).getWord(), kParkedCapacity * kParkedSize);
}

}  // namespace

// Each stage leaves pointers and counts in variables for the later ones, so the order is fixed:
// descriptor, level file, tile set, compaction, sprite banks, placements. The numeric VX_JUMP
// targets are addresses of steps in this routine, so a step's address and the jumps to it have to
// change together.
void setupLevel(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The camera at the map's corner; the first buffer shown and drawn, no flip pending.
    VX_STEP(0x92498) { sccWrite(var(kLevelSetupMark), 0xFF); }
    VX_STEP(0x9249B) { clrW(var(kCameraX)); }
    VX_STEP(0x9249D) { clrW(var(kCameraY)); }
    VX_STEP(0x9249F) { clrB(var(kFlipRequest)); }
    // The three variables and the first buffer's two users are set from the pointer list at
    // screenBuffers: display and draw get pointer 0, shown gets pointer 1, spare gets pointer 2.
    // The end of the routine deals them out again for the first frame.
    VX_STEP(0x924A1) { moveLEa(var(kScreenBuffers), D(0)); }
    VX_STEP(0x924A3) { moveL(D(0).getLong(), var(kDisplayScreen)); }
    VX_STEP(0x924A5) { moveL(D(0).getLong(), var(kDrawScreen)); }
    VX_STEP(0x924A7) { moveLEa(var(kScreenBuffers + 4), var(kShownScreen)); }
    VX_STEP(0x924A9) { moveLEa(var(kScreenBuffers + 8), var(kSpareScreen)); }
    VX_STEP(0x924AB) { VX_CALL(entry::kResetScrollState); }
    // The level's descriptor in the game data file.
    VX_STEP(0x924AD) { moveWEa(var(kLevelIndex), D(0)); }
    // The level file further down is chosen from this copy, while the world tables and the
    // placement file go by levelIndex itself.
    VX_STEP(0x924AF) { moveW(D(0).getWord(), var(kLoadedLevel)); }
    VX_STEP(0x924B1) { moveaL(var(kGameDataPtr), A(0)); }
    VX_STEP(0x924B3) { moveaL(A(0), A(1)); }
    // The first long of the game data is the offset of a directory with one long per level. Level
    // 3 gives D0 = 12, so the long at directory + 12 is read, and that is again an offset from the
    // start of the game data.
    VX_STEP(0x924B5) { addaLEa(eaIndirect(A(0)), A(1)); }
    VX_STEP(0x924B7) { addWEa(D(0), D(0)); }
    VX_STEP(0x924B9) { addWEa(D(0), D(0)); }
    VX_STEP(0x924BB) { moveLEa(eaIndexWord(A(1), 0, D(0).getLong()), D(0)); }
    VX_STEP(0x924BD) { lea(eaIndexLong(A(0), 0, D(0).getLong()), A(1)); }
    // The offsets in the descriptor count from the start of the game data (A0), not from the
    // descriptor (A1), so A0 is added to each before it is stored as a pointer.
    VX_STEP(0x924BF) { moveLEa(eaDisp16(A(1), kDescriptorEnemyDefs), D(0)); }
    VX_STEP(0x924C1) { addLEa(A(0), D(0)); }
    VX_STEP(0x924C3) { moveL(D(0).getLong(), var(kEnemyDefsPtr)); }
    VX_STEP(0x924C5) { moveLEa(eaDisp16(A(1), kDescriptorCheckpoints), D(0)); }
    VX_STEP(0x924C7) { addLEa(A(0), D(0)); }
    VX_STEP(0x924C9) { moveL(D(0).getLong(), var(kCheckpointTablePtr)); }
    VX_STEP(0x924CB) { moveLEa(eaDisp16(A(1), kDescriptorExits), D(0)); }
    VX_STEP(0x924CD) { addLEa(A(0), D(0)); }
    VX_STEP(0x924CF) { moveL(D(0).getLong(), var(kExitTablePtr)); }
    VX_STEP(0x924D1) { moveLEa(eaDisp16(A(1), kDescriptorKillScores), D(0)); }
    VX_STEP(0x924D3) { addLEa(A(0), D(0)); }
    VX_STEP(0x924D5) { moveL(D(0).getLong(), var(kKillScoreTablePtr)); }
    VX_STEP(0x924D7) { clrL(var(kCheckpointsReachedMask)); }
    // Stored as a word and used three times below: for the special-tile row, for the tile set's
    // files and for the special tiles' file.
    VX_STEP(0x924D9) { moveWEa(eaDisp16(A(1), kDescriptorTileSet), var(kLevelTileSet)); }
    // The world's rows: surface sounds, zone music, tile info (levels 14 and 15 have their own).
    VX_STEP(0x924DB) { moveWEa(var(kLevelIndex), D(0)); }
    // Four levels share a row of 32 bytes. Level 6 gives 6 * 8 = 48, and the mask cuts that to 32,
    // which is row 1.
    VX_STEP(0x924DD) { lslW(3, D(0)); }
    VX_STEP(0x924DF) { andWImm(0xFFE0, D(0)); }
    VX_STEP(0x924E1) { moveaL(var(kSurfaceSoundTablesPtr), A(0)); }
    VX_STEP(0x924E3) { addaWEa(D(0), A(0)); }
    VX_STEP(0x924E5) { moveL(A(0).getLong(), var(kSurfaceSoundTablePtr)); }
    VX_STEP(0x924E7) { moveWEa(var(kLevelIndex), D(0)); }
    // Bits 2 and 3 of the level pick one of four 16-byte rows. Level 6 gives 4, doubled twice to
    // 16, which is row 1.
    VX_STEP(0x924E9) { andWImm(0x0C, D(0)); }
    VX_STEP(0x924EB) { addWEa(D(0), D(0)); }
    VX_STEP(0x924ED) { addWEa(D(0), D(0)); }
    VX_STEP(0x924EF) { moveaL(var(kZoneMusicTablePtr), A(0)); }
    VX_STEP(0x924F1) { addaWEa(D(0), A(0)); }
    VX_STEP(0x924F3) { moveL(A(0).getLong(), var(kWorldZoneMusicPtr)); }
    VX_STEP(0x924F5) { moveWEa(var(kLevelIndex), D(0)); }
    // The result is a byte offset into a list of longs. Levels 0 to 3 give 0, 4 to 7 give 4, 8 to
    // 11 give 8, 12 and 13 give 12. Levels 14 and 15 both mask to 14 and are sent to 16, a fifth
    // entry.
    VX_STEP(0x924F7) { andWImm(0x0E, D(0)); }
    VX_STEP(0x924F9) { cmpWImm(0x0E, D(0)); }
    VX_STEP(0x924FB) { if (branchTaken(kNE)) VX_JUMP(0x924FF); }
    VX_STEP(0x924FD) { moveq(0x10, D(0)); }
    VX_STEP(0x924FF) { andWImm(0x1C, D(0)); }
    VX_STEP(0x92501) { moveaL(var(kTileInfoTablesPtr), A(0)); }
    VX_STEP(0x92503) { moveLEa(eaIndexWord(A(0), 0, D(0).getLong()), D(1)); }
    // The entry is an offset from the start of the list itself, so the list's address is added to
    // make the pointer.
    VX_STEP(0x92505) { addLEa(A(0), D(1)); }
    VX_STEP(0x92507) { moveL(D(1).getLong(), var(kTileInfoTablePtr)); }
    // The tile set's special-tile row; tile set 5 shares row 4.
    VX_STEP(0x92509) { moveWEa(var(kLevelTileSet), D(0)); }
    VX_STEP(0x9250B) { cmpWImm(5, D(0)); }
    VX_STEP(0x9250D) { if (branchTaken(kNE)) VX_JUMP(0x92511); }
    VX_STEP(0x9250F) { moveq(4, D(0)); }
    // Tile sets are numbered from 1 and rows from 0. Set 3 gives row 2, at byte 56.
    VX_STEP(0x92511) { subqW(1, D(0)); }
    VX_STEP(0x92513) { muluW(28, D(0)); }
    VX_STEP(0x92515) { lea(eaAbsLong(kSpecialTileTableRows), A(0)); }
    VX_STEP(0x92517) { addaLEa(D(0), A(0)); }
    VX_STEP(0x92519) { lea(var(kSpecialTileKinds), A(1)); }
    // dbcc runs the loop once more than its counter says, so 6 copies seven longs, the 28 bytes of
    // one row.
    VX_STEP(0x9251B) { moveq(6, D(1)); }
    VX_STEP(0x9251D) { moveLEa(eaPostIncL(A(0)), eaPostIncL(A(1))); }
    VX_STEP(0x9251F) { if (dbcc(kF, D(1))) VX_JUMP(0x9251D); }
    // The level file, behind the game data file; A4 = F.
    VX_STEP(0x92521) { moveLEa(var(kLevelHeapBase), var(kLevelHeapCursor)); }
    // The level file's place depends on the length of the game data, which therefore has to be
    // known before this point.
    VX_STEP(0x92523) { moveLEa(var(kGameDataLength), D(0)); }
    VX_STEP(0x92525) { addLImm(kGameDataOffset, D(0)); }
    VX_STEP(0x92527) { addLEa(A(5), D(0)); }
    VX_STEP(0x92529) { moveaL(D(0), A(4)); }
    VX_STEP(0x9252B) { moveL(A(4).getLong(), var(kLevelFileBuffer)); }
    // The loader takes the file number in D0, the destination in A0 and the room in D1. Level 5
    // loads file 0x305. A4 must survive the call, since the header is read through it straight
    // afterwards.
    VX_STEP(0x9252D) { moveWEa(var(kLoadedLevel), D(0)); }
    VX_STEP(0x9252F) { andWImm(0xFF, D(0)); }
    VX_STEP(0x92531) { orWImm(0x300, D(0)); }
    VX_STEP(0x92533) { moveaL(A(4), A(0)); }
    VX_STEP(0x92535) { moveLImm(kLevelFileRoom, D(1)); }
    VX_STEP(0x92537) { VX_CALL(entry::kLoadFileById); }
    // The upper half of D0 is cleared first because only a word is loaded and the sum is used as a
    // long.
    VX_STEP(0x92539) { moveq(0, D(0)); }
    VX_STEP(0x9253B) { moveWEa(eaDisp16(A(4), kLevelDataLength), D(0)); }
    // Rounds the length up to an even number, so that the words and longs placed behind the data
    // lie at even addresses, as the 68000 requires. 0x1235 becomes 0x1236, and 0x1234 stays as it
    // is.
    VX_STEP(0x9253D) { addqL(1, D(0)); }
    VX_STEP(0x9253F) { bclrL(0, D(0)); }
    VX_STEP(0x92541) { moveL(D(0).getLong(), var(kMemoryUsage + 0x14)); }
    VX_STEP(0x92543) { lea(eaIndexLong(A(4), 0, D(0).getLong()), A(0)); }
    VX_STEP(0x92545) { moveL(A(0).getLong(), var(kParkedListPtr)); }
    VX_STEP(0x92547) { moveaL(A(4), A(0)); }
    // The header holds long offsets from the start of the file. The map block is width, height and
    // a palette word, then the cells; A0 steps through the three words and must stay untouched
    // until it is stored as tileMapPtr.
    VX_STEP(0x92549) { addaLEa(eaDisp16(A(4), kLevelMapBlock), A(0)); }
    VX_STEP(0x9254B) { moveWEa(eaPostIncW(A(0)), var(kMapWidth)); }
    VX_STEP(0x9254D) { moveWEa(eaPostIncW(A(0)), var(kMapHeight)); }
    VX_STEP(0x9254F) { moveWEa(eaPostIncW(A(0)), D(0)); }
    VX_STEP(0x92551) { andWImm(0xFF, D(0)); }
    VX_STEP(0x92553) { moveWEa(var(kLevelIndex), D(1)); }
    // A level whose low four bits are 15 takes palette 0x29 in place of the one in its file.
    VX_STEP(0x92555) { andWImm(0x0F, D(1)); }
    VX_STEP(0x92557) { cmpWImm(0x0F, D(1)); }
    VX_STEP(0x92559) { if (branchTaken(kNE)) VX_JUMP(0x9255D); }
    VX_STEP(0x9255B) { moveq(0x29, D(0)); }
    VX_STEP(0x9255D) { moveW(D(0).getWord(), var(kLevelPalette)); }
    VX_STEP(0x9255F) { moveWEa(var(kMapWidth), D(0)); }
    // A map cell is one word, so a row takes twice the width in bytes: 100 cells make 200.
    VX_STEP(0x92561) { addWEa(D(0), D(0)); }
    VX_STEP(0x92563) { moveW(D(0).getWord(), var(kMapRowBytes)); }
    VX_STEP(0x92565) { moveL(A(0).getLong(), var(kTileMapPtr)); }
    VX_STEP(0x92567) { moveaL(A(4), A(0)); }
    VX_STEP(0x92569) { addaLEa(eaDisp16(A(4), kLevelStamps), A(0)); }
    // The pointer is set behind the stamp count. The tile-use count below fetches that count from
    // two bytes before the table.
    VX_STEP(0x9256B) { addqL(2, A(0)); }
    VX_STEP(0x9256D) { moveL(A(0).getLong(), var(kTileStampTable)); }
    // This offset and the four after it become pointers by adding the file's address in A4. No
    // list is copied, so the level file must stay in memory for as long as they are used.
    VX_STEP(0x9256F) { moveLEa(eaDisp16(A(4), kLevelHazards), D(0)); }
    VX_STEP(0x92571) { addLEa(A(4), D(0)); }
    VX_STEP(0x92573) { moveL(D(0).getLong(), var(kHazardListPtr)); }
    VX_STEP(0x92575) { moveLEa(eaDisp16(A(4), kLevelHiddenTriggers), D(0)); }
    VX_STEP(0x92577) { addLEa(A(4), D(0)); }
    VX_STEP(0x92579) { moveL(D(0).getLong(), var(kHiddenTriggerList)); }
    VX_STEP(0x9257B) { moveLEa(eaDisp16(A(4), kLevelGates), D(0)); }
    VX_STEP(0x9257D) { addLEa(A(4), D(0)); }
    VX_STEP(0x9257F) { moveL(D(0).getLong(), var(kGateList)); }
    VX_STEP(0x92581) { moveLEa(eaDisp16(A(4), kLevelSpecialTiles), D(0)); }
    VX_STEP(0x92583) { addLEa(A(4), D(0)); }
    VX_STEP(0x92585) { moveL(D(0).getLong(), var(kSpecialTileList)); }
    VX_STEP(0x92587) { moveLEa(eaDisp16(A(4), kLevelZoneMap), D(0)); }
    VX_STEP(0x92589) { addLEa(A(4), D(0)); }
    VX_STEP(0x9258B) { moveL(D(0).getLong(), var(kZoneMapPtr)); }
    // The tile set at C = levelHeapCursor (A3): one file, or for sets 4 and 5 file 0x203 and the
    // set's own behind it.
    VX_STEP(0x9258D) { moveaL(var(kLevelHeapCursor), A(3)); }
    // heapTop keeps the start of the tile set, so that the bytes left after compaction can be
    // worked out later.
    VX_STEP(0x9258F) { moveL(A(3).getLong(), var(kHeapTop)); }
    VX_STEP(0x92591) { moveL(A(3).getLong(), var(kTileGraphicsBase)); }
    VX_STEP(0x92593) { moveWEa(var(kLevelTileSet), D(0)); }
    // The carry branch is an unsigned less-than, so sets 1 to 3 take the single-file path with
    // files 0x200 to 0x202. Set 4 loads 0x203 and 0x204, set 5 loads 0x203 and 0x205.
    VX_STEP(0x92595) { cmpWImm(4, D(0)); }
    VX_STEP(0x92597) { if (branchTaken(kCS)) VX_JUMP(0x925AD); }
    VX_STEP(0x92599) { moveWImm(0x203, D(0)); }
    VX_STEP(0x9259B) { moveaL(A(3), A(0)); }
    VX_STEP(0x9259D) { moveLImm(0x7800, D(1)); }
    VX_STEP(0x9259F) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x925A1) { moveWEa(var(kLevelTileSet), D(0)); }
    VX_STEP(0x925A3) { addWImm(0x200, D(0)); }
    // The two parts fill the same room as a single file: 0x7800 + 0x4600 = 0xBE00.
    VX_STEP(0x925A5) { lea(eaDisp16(A(3), 0x7800), A(0)); }
    VX_STEP(0x925A7) { moveLImm(0x4600, D(1)); }
    VX_STEP(0x925A9) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x925AB) { VX_JUMP(0x925B9); }
    VX_STEP(0x925AD) { subqW(1, D(0)); }
    VX_STEP(0x925AF) { andWImm(0xFF, D(0)); }
    VX_STEP(0x925B1) { orWImm(0x200, D(0)); }
    VX_STEP(0x925B3) { moveaL(A(3), A(0)); }
    VX_STEP(0x925B5) { moveLImm(0xBE00, D(1)); }
    VX_STEP(0x925B7) { VX_CALL(entry::kLoadFileById); }
    // From the set's end (A2 = E) back over tiles that are all zero.
    VX_STEP(0x925B9) { moveL(A(3).getLong(), D(0)); }
    VX_STEP(0x925BB) { addLImm(0xBE00, D(0)); }
    VX_STEP(0x925BD) { moveaL(D(0), A(2)); }
    VX_STEP(0x925BF) { moveaL(A(2), A(0)); }
    // D7 counts tiles and D6 the longs of one tile. A2 moves down only after a whole tile has
    // proved to be zero, because A0 may stop in the middle of a tile that has data.
    VX_STEP(0x925C1) { moveWImm(kSetTiles - 1, D(7)); }
    VX_STEP(0x925C3) { moveq(kTileBytes / 4 - 1, D(6)); }
    VX_STEP(0x925C5) { tstL(eaPreDecL(A(0))); }
    VX_STEP(0x925C7) { if (branchTaken(kNE)) VX_JUMP(0x925CF); }
    VX_STEP(0x925C9) { if (dbcc(kF, D(6))) VX_JUMP(0x925C5); }
    VX_STEP(0x925CB) { moveaL(A(0), A(2)); }
    VX_STEP(0x925CD) { if (dbcc(kF, D(7))) VX_JUMP(0x925C3); }
    // On leaving at a tile with data, D7 is that tile's index, so adding 1 gives the count. With
    // the last two of 380 tiles empty, D7 stops at 377 and the count is 378. If every tile is
    // zero, D7 runs out at -1 and the count is 0.
    VX_STEP(0x925CF) { addqW(1, D(7)); }
    VX_STEP(0x925D1) { moveW(D(7).getWord(), var(kTileCount)); }
    VX_STEP(0x925D3) { moveL(A(2).getLong(), var(kSpecialTileGraphics)); }
    // The special tiles straight behind the last tile in use.
    VX_STEP(0x925D5) { moveWEa(var(kLevelTileSet), D(0)); }
    VX_STEP(0x925D7) { cmpWImm(5, D(0)); }
    VX_STEP(0x925D9) { if (branchTaken(kNE)) VX_JUMP(0x925DD); }
    VX_STEP(0x925DB) { moveq(4, D(0)); }
    // Set 1 gives file 0x917, set 3 gives 0x919, and sets 4 and 5 both give 0x91A.
    VX_STEP(0x925DD) { subqW(1, D(0)); }
    VX_STEP(0x925DF) { andWImm(0xFF, D(0)); }
    VX_STEP(0x925E1) { orWImm(0x900, D(0)); }
    VX_STEP(0x925E3) { addWImm(0x17, D(0)); }
    VX_STEP(0x925E5) { moveaL(A(2), A(0)); }
    VX_STEP(0x925E7) { moveLImm(kSpecialTiles * kTileBytes, D(1)); }
    VX_STEP(0x925E9) { VX_CALL(entry::kLoadFileById); }
    // The pointer tables need tileCount and specialTileGraphics, both just set, and must be full
    // before the compaction, which takes each tile's old address from them.
    VX_STEP(0x925EB) { VX_CALL(entry::kBuildTilePointerTables); }
    // Tile-use counts (A1) over the map, the stamps and the special tiles' cells.
    VX_STEP(0x925ED) { lea(var(kScratchArea), A(1)); }
    VX_STEP(0x925EF) { moveaL(A(1), A(0)); }
    // 512 counters cover every value the 9-bit tile number in a cell can take, although the
    // pointer table ends at entry 419.
    VX_STEP(0x925F1) { moveWImm(511, D(0)); }
    VX_STEP(0x925F3) { clrW(eaPostIncW(A(0))); }
    VX_STEP(0x925F5) { if (dbcc(kF, D(0))) VX_JUMP(0x925F3); }
    VX_STEP(0x925F7) { moveaL(var(kTileMapPtr), A(0)); }
    VX_STEP(0x925F9) { moveWEa(var(kMapWidth), D(0)); }
    // The product is 32 bits wide and the loop counts it down with a long subtraction, because a
    // large map exceeds dbcc's 16-bit counter: 300 by 300 cells are 90000.
    VX_STEP(0x925FB) { muluWEa(var(kMapHeight), D(0)); }
    VX_STEP(0x925FD) { if (branchTaken(kEQ)) VX_JUMP(0x9260B); }
    VX_STEP(0x925FF) { moveWEa(eaPostIncW(A(0)), D(1)); }
    // The low nine bits of a cell are the tile number; the upper bits are dropped before it is
    // doubled into a word index.
    VX_STEP(0x92601) { andWImm(0x1FF, D(1)); }
    VX_STEP(0x92603) { addWEa(D(1), D(1)); }
    VX_STEP(0x92605) { addqW(1, eaIndexWord(A(1), 0, D(1).getLong())); }
    VX_STEP(0x92607) { subqL(1, D(0)); }
    VX_STEP(0x92609) { if (branchTaken(kNE)) VX_JUMP(0x925FF); }
    VX_STEP(0x9260B) { moveaL(var(kTileStampTable), A(0)); }
    VX_STEP(0x9260D) { moveWEa(eaDisp16(A(0), -2), D(0)); }
    // A stamp is nine cells, so the count times nine gives the words to go through.
    VX_STEP(0x9260F) { muluW(9, D(0)); }
    VX_STEP(0x92611) { if (branchTaken(kEQ)) VX_JUMP(0x92623); }
    VX_STEP(0x92613) { moveWEa(eaPostIncW(A(0)), D(1)); }
    // 0xFFFE stands for no tile and is not counted. The test must come before the mask, which
    // would turn it into tile number 510.
    VX_STEP(0x92615) { cmpWImm(0xFFFE, D(1)); }
    VX_STEP(0x92617) { if (branchTaken(kEQ)) VX_JUMP(0x9261F); }
    VX_STEP(0x92619) { andWImm(0x1FF, D(1)); }
    VX_STEP(0x9261B) { addWEa(D(1), D(1)); }
    VX_STEP(0x9261D) { addqW(1, eaIndexWord(A(1), 0, D(1).getLong())); }
    VX_STEP(0x9261F) { subqL(1, D(0)); }
    VX_STEP(0x92621) { if (branchTaken(kNE)) VX_JUMP(0x92613); }
    VX_STEP(0x92623) { moveaL(var(kSpecialTileList), A(0)); }
    VX_STEP(0x92625) { moveWEa(eaPostIncW(A(0)), D(0)); }
    VX_STEP(0x92627) { if (branchTaken(kEQ)) VX_JUMP(0x9263D); }
    // The list opens with a record count and then the size of a record in bytes. D2 keeps that
    // size as the step from one record to the next.
    VX_STEP(0x92629) { moveWEa(eaPostIncW(A(0)), D(2)); }
    VX_STEP(0x9262B) { moveWEa(eaDisp16(A(0), kSpecialTileCell), D(1)); }
    VX_STEP(0x9262D) { cmpWImm(0xFFFE, D(1)); }
    VX_STEP(0x9262F) { if (branchTaken(kEQ)) VX_JUMP(0x92637); }
    VX_STEP(0x92631) { andWImm(0x1FF, D(1)); }
    VX_STEP(0x92633) { addWEa(D(1), D(1)); }
    VX_STEP(0x92635) { addqW(1, eaIndexWord(A(1), 0, D(1).getLong())); }
    VX_STEP(0x92637) { addaWEa(D(2), A(0)); }
    VX_STEP(0x92639) { subqW(1, D(0)); }
    VX_STEP(0x9263B) { if (branchTaken(kNE)) VX_JUMP(0x9262B); }
    // Tiles in use move down, in place, to lie one after another from tileGraphicsBase (A3 = P,
    // taken from the variable, which entry 0 equals unless the set has no tiles); the others
    // keep entries whose graphics later loads overwrite.
    VX_STEP(0x9263D) { lea(var(kTileGraphicsTable), A(2)); }
    VX_STEP(0x9263F) { moveaL(var(kTileGraphicsBase), A(3)); }
    VX_STEP(0x92641) { moveWEa(var(kTileCount), D(7)); }
    VX_STEP(0x92643) { subqW(1, D(7)); }
    VX_STEP(0x92645) { if (branchTaken(kMI)) VX_JUMP(0x92659); }
    // A1 moves on for used and unused tiles alike, keeping the counters in step with the table
    // entries in A2.
    VX_STEP(0x92647) { tstW(eaPostIncW(A(1))); }
    VX_STEP(0x92649) { if (branchTaken(kEQ)) VX_JUMP(0x92655); }
    // The old address is fetched before the entry is overwritten with the new one. Copying upwards
    // in place works because A3 cannot be ahead of A0: no more tiles have been kept than passed.
    // With tile 1 of 0 to 2 unused, tile 2 moves down one tile and its entry then equals the old
    // entry of tile 1.
    VX_STEP(0x9264B) { moveaL(eaIndirect(A(2)), A(0)); }
    VX_STEP(0x9264D) { moveL(A(3).getLong(), eaIndirect(A(2))); }
    VX_STEP(0x9264F) { moveq(kTileBytes / 4 - 1, D(6)); }
    VX_STEP(0x92651) { moveLEa(eaPostIncL(A(0)), eaPostIncL(A(3))); }
    VX_STEP(0x92653) { if (dbcc(kF, D(6))) VX_JUMP(0x92651); }
    VX_STEP(0x92655) { addqL(4, A(2)); }
    VX_STEP(0x92657) { if (dbcc(kF, D(7))) VX_JUMP(0x92647); }
    // The first loop stopped after tileCount counters, so A1 is set anew to counter 380, the first
    // special tile. A3 carries on, which puts the special tiles in use directly behind the kept
    // tiles of the set.
    VX_STEP(0x92659) { lea(var(kScratchArea + kSetTiles * 2), A(1)); }
    VX_STEP(0x9265B) { lea(var(kSpecialTileEntries), A(2)); }
    VX_STEP(0x9265D) { moveq(kSpecialTiles - 1, D(7)); }
    VX_STEP(0x9265F) { tstW(eaPostIncW(A(1))); }
    VX_STEP(0x92661) { if (branchTaken(kEQ)) VX_JUMP(0x9266D); }
    VX_STEP(0x92663) { moveaL(eaIndirect(A(2)), A(0)); }
    VX_STEP(0x92665) { moveL(A(3).getLong(), eaIndirect(A(2))); }
    VX_STEP(0x92667) { moveq(kTileBytes / 4 - 1, D(6)); }
    VX_STEP(0x92669) { moveLEa(eaPostIncL(A(0)), eaPostIncL(A(3))); }
    VX_STEP(0x9266B) { if (dbcc(kF, D(6))) VX_JUMP(0x92669); }
    VX_STEP(0x9266D) { addqL(4, A(2)); }
    VX_STEP(0x9266F) { if (dbcc(kF, D(7))) VX_JUMP(0x9265F); }
    // The level's sprite banks behind the tiles kept.
    VX_STEP(0x92671) { moveL(A(3).getLong(), var(kLevelSpriteBase)); }
    // The distance from heapTop to A3 is the number of bytes the kept tiles take up.
    VX_STEP(0x92673) { moveL(A(3).getLong(), D(0)); }
    VX_STEP(0x92675) { subLEa(var(kHeapTop), D(0)); }
    VX_STEP(0x92677) { moveL(D(0).getLong(), var(kMemoryUsage + 0x10)); }
    VX_STEP(0x92679) { moveaL(var(kEnemyDefsPtr), A(6)); }
    // A4 stops pointing at the level file here. It goes into the call as the load address and is
    // taken afterwards as the end of the banks, where the heap continues.
    VX_STEP(0x9267B) { moveaL(A(3), A(4)); }
    VX_STEP(0x9267D) { VX_CALL(entry::kLoadLevelSpriteBanks); }
    VX_STEP(0x9267F) { moveL(A(4).getLong(), var(kLevelHeapCursor)); }
    // The placement file, eight bytes behind the level data: a length word, then the records,
    // the rest of the 500 cleared.
    VX_STEP(0x92681) { addqL(8, var(kParkedListPtr)); }
    VX_STEP(0x92683) { moveWEa(var(kLevelIndex), D(0)); }
    // Level 5 gives file 0x90C and level 15 gives 0x916, the last number before the special tiles'
    // files at 0x917.
    VX_STEP(0x92685) { andWImm(0xFF, D(0)); }
    VX_STEP(0x92687) { orWImm(0x900, D(0)); }
    VX_STEP(0x92689) { addqW(7, D(0)); }
    VX_STEP(0x9268B) { moveaL(var(kParkedListPtr), A(0)); }
    VX_STEP(0x9268D) { moveLImm(kPlacementRoom, D(1)); }
    VX_STEP(0x9268F) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x92691) { moveaL(var(kParkedListPtr), A(0)); }
    VX_STEP(0x92693) { moveq(0, D(1)); }
    VX_STEP(0x92695) { moveWEa(eaPostIncW(A(0)), D(1)); }
    // From here on the list pointer means the first record, behind the length word.
    VX_STEP(0x92697) { moveL(A(0).getLong(), var(kParkedListPtr)); }
    // The unsigned comparison accepts exactly 500 records. It has to come before the clearing and
    // the loops below, which rely on the records fitting the list.
    VX_STEP(0x92699) { cmpWImm(kParkedCapacity * kParkedSize, D(1)); }
    VX_STEP(0x9269B) { if (branchTaken(kHI)) VX_JUMP(0x92741); }
    VX_STEP(0x9269D) { moveL(D(1).getLong(), D(0)); }
    // The division leaves the quotient in the low word and the remainder in the high word. The
    // swap brings the remainder down for the test, and the second swap brings back the record
    // count.
    VX_STEP(0x9269F) { divuW(kParkedSize, D(0)); }
    VX_STEP(0x926A1) { swap(D(0)); }
    VX_STEP(0x926A3) { tstW(D(0)); }
    VX_STEP(0x926A5) { if (branchTaken(kNE)) VX_JUMP(0x92741); }
    VX_STEP(0x926A7) { swap(D(0)); }
    VX_STEP(0x926A9) { moveW(D(0).getWord(), var(kParkedListCount)); }
    VX_STEP(0x926AB) { lea(eaIndexLong(A(0), 0, D(1).getLong()), A(1)); }
    // With 100 records in the file, 400 are left to clear, one long at a time. A full list has
    // nothing to clear and skips the loop, which would otherwise begin with a count of 0.
    VX_STEP(0x926AD) { moveWImm(kParkedCapacity, D(2)); }
    VX_STEP(0x926AF) { subWEa(D(0), D(2)); }
    VX_STEP(0x926B1) { if (branchTaken(kLE)) VX_JUMP(0x926BB); }
    VX_STEP(0x926B3) { muluW(kParkedSize / 4, D(2)); }
    VX_STEP(0x926B5) { clrL(eaPostIncL(A(1))); }
    VX_STEP(0x926B7) { subqL(1, D(2)); }
    VX_STEP(0x926B9) { if (branchTaken(kNE)) VX_JUMP(0x926B5); }
    // A1 is now 500 records past the start, however many the file held, so the end and the size
    // taken from it describe the whole list.
    VX_STEP(0x926BB) { moveL(A(1).getLong(), var(kParkedListEnd)); }
    VX_STEP(0x926BD) { moveL(A(1).getLong(), D(0)); }
    VX_STEP(0x926BF) { subLEa(var(kParkedListPtr), D(0)); }
    VX_STEP(0x926C1) { moveL(D(0).getLong(), var(kMemoryUsage + 0x18)); }
    // Reload periods in frames of 25/17 the file's; a scaled value whose low byte is 0 becomes 1.
    VX_STEP(0x926C3) { moveaL(var(kParkedListPtr), A(0)); }
    VX_STEP(0x926C5) { moveWEa(var(kParkedListCount), D(7)); }
    VX_STEP(0x926C7) { if (branchTaken(kEQ)) VX_JUMP(0x926E1); }
    VX_STEP(0x926C9) { subqW(1, D(7)); }
    // The byte load leaves the rest of D0 as it was, and the multiplication uses the low word, so
    // D0 is cleared for each record.
    VX_STEP(0x926CB) { moveq(0, D(0)); }
    VX_STEP(0x926CD) { moveBEa(eaDisp16(A(0), kParkedReloadPeriod), D(0)); }
    // A period of 0 stays 0. Others are scaled and rounded down: 34 becomes 850 / 17 = 50, and 10
    // becomes 250 / 17 = 14.
    VX_STEP(0x926CF) { if (branchTaken(kEQ)) VX_JUMP(0x926DD); }
    VX_STEP(0x926D1) { muluW(25, D(0)); }
    VX_STEP(0x926D3) { divuW(17, D(0)); }
    VX_STEP(0x926D5) { tstB(D(0)); }
    VX_STEP(0x926D7) { if (branchTaken(kNE)) VX_JUMP(0x926DB); }
    VX_STEP(0x926D9) { moveq(1, D(0)); }
    VX_STEP(0x926DB) { moveB(D(0).getByte(), eaDisp16(A(0), kParkedReloadPeriod)); }
    VX_STEP(0x926DD) { lea(eaDisp16(A(0), kParkedSize), A(0)); }
    VX_STEP(0x926DF) { if (dbcc(kF, D(7))) VX_JUMP(0x926CB); }
    // Activation targets: used records whose definition has type 7, over the whole list.
    VX_STEP(0x926E1) { moveaL(var(kParkedListPtr), A(0)); }
    VX_STEP(0x926E3) { moveaL(var(kEnemyDefsPtr), A(1)); }
    VX_STEP(0x926E5) { moveq(0, D(1)); }
    VX_STEP(0x926E7) { moveWImm(kParkedCapacity - 1, D(7)); }
    // A record whose first long is 0 counts as unused. This is why the part of the list behind the
    // file's records had to be cleared: the loop visits all 500.
    VX_STEP(0x926E9) { tstL(eaIndirect(A(0))); }
    VX_STEP(0x926EB) { if (branchTaken(kEQ)) VX_JUMP(0x926F9); }
    VX_STEP(0x926ED) { moveq(0, D(0)); }
    VX_STEP(0x926EF) { moveBEa(eaDisp16(A(0), kParkedDefinition), D(0)); }
    // The record's definition byte times the definition size gives the offset into the enemy
    // definitions, whose first word is the type.
    VX_STEP(0x926F1) { muluW(kEnemyDefinitionSize, D(0)); }
    VX_STEP(0x926F3) { cmpWImm(kActivationTargetType, eaIndexWord(A(1), 0, D(0).getLong())); }
    VX_STEP(0x926F5) { if (branchTaken(kNE)) VX_JUMP(0x926F9); }
    VX_STEP(0x926F7) { addqW(1, D(1)); }
    VX_STEP(0x926F9) { lea(eaDisp16(A(0), kParkedSize), A(0)); }
    VX_STEP(0x926FB) { if (dbcc(kF, D(7))) VX_JUMP(0x926E9); }
    // The same count goes into the running number of activations and into the level's totals,
    // while the number done starts at 0.
    VX_STEP(0x926FD) { moveW(D(1).getWord(), var(kActivationsRemaining)); }
    VX_STEP(0x926FF) { moveW(D(1).getWord(), var(kLevelTotals + 0x10)); }
    VX_STEP(0x92701) { clrW(var(kActivationsDone)); }
    VX_STEP(0x92703) { clrW(var(kPlayer1TallyKind24)); }
    VX_STEP(0x92705) { clrW(var(kPlayer2TallyKind24)); }
    // These calls come after the gate list, the placement list and the activation counts have been
    // stored.
    VX_STEP(0x92707) { VX_CALL(entry::kUpdateGateDistance); }
    VX_STEP(0x92709) { VX_CALL(entry::kInitMapObjects); }
    VX_STEP(0x9270B) { VX_CALL(entry::kOpenReachedGates); }
    // Offsets of the eight neighbouring cells: up, then clockwise.
    VX_STEP(0x9270D) { moveWEa(var(kMapRowBytes), D(0)); }
    // The offsets are in bytes from a cell of the map. With rows of 200 bytes the table reads
    // -200, -198, 2, 202, 200, 198, -2, -202.
    VX_STEP(0x9270F) { lea(var(kNeighbourOffsets), A(0)); }
    VX_STEP(0x92711) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x92713) { negW(D(1)); }
    VX_STEP(0x92715) { moveW(D(1).getWord(), eaPostIncW(A(0))); }
    VX_STEP(0x92717) { addqW(2, D(1)); }
    VX_STEP(0x92719) { moveW(D(1).getWord(), eaPostIncW(A(0))); }
    VX_STEP(0x9271B) { moveWImm(2, eaPostIncW(A(0))); }
    VX_STEP(0x9271D) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x9271F) { addqW(2, D(1)); }
    VX_STEP(0x92721) { moveW(D(1).getWord(), eaPostIncW(A(0))); }
    VX_STEP(0x92723) { moveW(D(0).getWord(), eaPostIncW(A(0))); }
    // D1 still holds the row size plus 2 from the cell down to the right, so taking off 4 gives
    // the row size minus 2, the cell down to the left.
    VX_STEP(0x92725) { subqW(4, D(1)); }
    VX_STEP(0x92727) { moveW(D(1).getWord(), eaPostIncW(A(0))); }
    VX_STEP(0x92729) { moveWImm(0xFFFE, eaPostIncW(A(0))); }
    VX_STEP(0x9272B) { negW(D(0)); }
    VX_STEP(0x9272D) { subqW(2, D(0)); }
    VX_STEP(0x9272F) { moveW(D(0).getWord(), eaPostIncW(A(0))); }
    // The first frame draws into the second buffer while the first stays shown, and redraws all.
    VX_STEP(0x92731) { clrB(var(kFlipRequest)); }
    // The three pointers are dealt out anew: the first to spare, the second to draw and text, the
    // third to shown. displayScreen keeps the first from the start of the routine.
    VX_STEP(0x92733) { moveLEa(var(kScreenBuffers), var(kSpareScreen)); }
    VX_STEP(0x92735) { moveLEa(var(kScreenBuffers + 4), D(0)); }
    VX_STEP(0x92737) { moveL(D(0).getLong(), var(kDrawScreen)); }
    VX_STEP(0x92739) { moveL(D(0).getLong(), var(kTextBitmap)); }
    VX_STEP(0x9273B) { moveLEa(var(kScreenBuffers + 8), var(kShownScreen)); }
    VX_STEP(0x9273D) { sccWrite(var(kFullRedrawRequest), 0xFF); }
    VX_STEP(0x9273F) { VX_RETURN; }
    // Reached from the two checks on the placement length and not from the step above, which
    // returns. The message comes first because the jump leaves the routine.
    VX_STEP(0x92741) { logBadPlacements(); VX_JUMP(entry::kFatalErrorFlash); }
    VX_END;
}

// tileGraphicsTable: tiles 0 to tileCount - 1 from tileGraphicsBase, the 40 special tiles from
// specialTileGraphics into entries 380 to 419.
void buildTilePointerTables(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x92958) { moveL(A(4).getLong(), pushL()); }
    VX_STEP(0x9295B) { lea(var(kTileGraphicsTable), A(0)); }
    VX_STEP(0x9295D) { moveL(A(0).getLong(), var(kTileGraphicsTableRef)); }
    VX_STEP(0x9295F) { moveaL(var(kTileGraphicsBase), A(1)); }
    VX_STEP(0x92961) { moveWEa(var(kTileCount), D(7)); }
    VX_STEP(0x92963) { subqW(1, D(7)); }
    // A tile count of 0 turns negative here and skips the loop, which would otherwise run 65536
    // times.
    VX_STEP(0x92965) { if (branchTaken(kMI)) VX_JUMP(0x9296D); }
    VX_STEP(0x92967) { moveL(A(1).getLong(), eaPostIncL(A(0))); }
    VX_STEP(0x92969) { lea(eaDisp16(A(1), kTileBytes), A(1)); }
    VX_STEP(0x9296B) { if (dbcc(kF, D(7))) VX_JUMP(0x92967); }
    // A0 is set anew because the first loop ends at entry tileCount, while the special tiles have
    // a fixed place in the table.
    VX_STEP(0x9296D) { lea(var(kSpecialTileEntries), A(0)); }
    VX_STEP(0x9296F) { moveaL(var(kSpecialTileGraphics), A(1)); }
    VX_STEP(0x92971) { moveq(kSpecialTiles - 1, D(7)); }
    VX_STEP(0x92973) { moveL(A(1).getLong(), eaPostIncL(A(0))); }
    VX_STEP(0x92975) { lea(eaDisp16(A(1), kTileBytes), A(1)); }
    VX_STEP(0x92977) { if (dbcc(kF, D(7))) VX_JUMP(0x92973); }
    VX_STEP(0x92979) { moveaL(popL(), A(4)); }
    VX_STEP(0x9297B) { VX_RETURN; }
    VX_END;
}

}  // namespace game::loading
