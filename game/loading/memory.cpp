// The game's permanent memory behind the screens and sound banks, laid out once at start-up, and
// the loading of sprite files into the sprite slots.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/loading/loading.h"
#include "game/loading/loading_ops.h"
#include "game/loading/loading_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::loading {

using namespace Sim68k;

// From heapFreePtr: the start-up sprite blocks, dither masks and panel graphics of file 0x504
// (room D1 as the caller leaves it), mask rows and bar patterns; then the game data file with its
// sections, tuning words, computer-control tables and character definitions. gameHeapBase ends it.
void setupGameMemory(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // A4 is the running allocation cursor for the whole routine. Each block is placed at A4 and A4
    // then moves past it, so the order of the steps is the memory layout.
    VX_STEP(0x91FA6) { moveaL(var(kHeapFreePtr), A(4)); }
    VX_STEP(0x91FA9) { moveWImm(0x504, D(0)); }
    // File 0x504 arrives as one piece at A4 and holds all the start-up blocks back to back. The
    // steps below walk through it and convert each block where it lies, so their order (slots 0,
    // 1, 3, 2, dither masks, panel, then 4 and 5) has to match the order of the blocks in the
    // file.
    VX_STEP(0x91FAB) { moveaL(A(4), A(0)); }
    VX_STEP(0x91FAD) { VX_CALL(entry::kLoadFileById); }
    // The descriptor takes A4 before the conversion call, because the call leaves A4 at the next
    // block. The word written at kSpriteColour fills the colour byte and its copy at +7 together.
    VX_STEP(0x91FAF) { moveL(A(4).getLong(), var(kSpriteSlot0 + kSpriteGraphics)); }
    VX_STEP(0x91FB1) { moveWImm(8, var(kSpriteSlot0 + kSpriteSizeClass)); }
    VX_STEP(0x91FB3) { moveWImm(0x0909, var(kSpriteSlot0 + kSpriteColour)); }
    VX_STEP(0x91FB5) { lea(eaAbsLong(kSlot0Record), A(0)); }
    VX_STEP(0x91FB7) { VX_CALL(entry::kConvertStartupBlock); }
    VX_STEP(0x91FB9) { moveL(A(4).getLong(), var(kSpriteSlot1 + kSpriteGraphics)); }
    VX_STEP(0x91FBB) { moveWImm(3, var(kSpriteSlot1 + kSpriteSizeClass)); }
    VX_STEP(0x91FBD) { moveWImm(0x0A0A, var(kSpriteSlot1 + kSpriteColour)); }
    VX_STEP(0x91FBF) { lea(eaAbsLong(kSlot1Record), A(0)); }
    VX_STEP(0x91FC1) { VX_CALL(entry::kConvertStartupBlock); }
    VX_STEP(0x91FC3) { moveL(A(4).getLong(), var(kSpriteSlot3 + kSpriteGraphics)); }
    VX_STEP(0x91FC5) { moveWImm(6, var(kSpriteSlot3 + kSpriteSizeClass)); }
    VX_STEP(0x91FC7) { moveWImm(0x0A0A, var(kSpriteSlot3 + kSpriteColour)); }
    VX_STEP(0x91FC9) { lea(eaAbsLong(kSlot3Record), A(0)); }
    VX_STEP(0x91FCB) { VX_CALL(entry::kConvertStartupBlock); }
    VX_STEP(0x91FCD) { moveL(A(4).getLong(), var(kSpriteSlot2 + kSpriteGraphics)); }
    VX_STEP(0x91FCF) { moveWImm(4, var(kSpriteSlot2 + kSpriteSizeClass)); }
    VX_STEP(0x91FD1) { moveWImm(0x0A0A, var(kSpriteSlot2 + kSpriteColour)); }
    VX_STEP(0x91FD3) { lea(eaAbsLong(kSlot2Record), A(0)); }
    VX_STEP(0x91FD5) { VX_CALL(entry::kConvertStartupBlock); }
    VX_STEP(0x91FD7) { moveL(A(4).getLong(), var(kDitherMasksPtr)); }
    VX_STEP(0x91FD9) { lea(eaAbsLong(kDitherMasksRecord), A(0)); }
    VX_STEP(0x91FDB) { VX_CALL(entry::kConvertStartupBlock); }
    // The panel graphics keep their fixed size whatever their conversion leaves.
    VX_STEP(0x91FDD) { moveL(A(4).getLong(), var(kPanelGraphicsPtr)); }
    VX_STEP(0x91FDF) { lea(eaAbsLong(kPanelRecord), A(0)); }
    VX_STEP(0x91FE1) { VX_CALL(entry::kConvertStartupBlock); }
    // A4 is set again from the saved panel address, dropping the advance convertStartupBlock made.
    // The block for slots 4 and 5 must therefore start exactly 0x1838 (6200) bytes after the panel
    // graphics in the file.
    VX_STEP(0x91FE3) { moveaL(var(kPanelGraphicsPtr), A(4)); }
    VX_STEP(0x91FE5) { lea(eaDisp16(A(4), kPanelGraphicsSize), A(4)); }
    // Slots 4 and 5 share one block.
    VX_STEP(0x91FE7) { moveL(A(4).getLong(), var(kSpriteSlot5 + kSpriteGraphics)); }
    VX_STEP(0x91FE9) { moveWImm(7, var(kSpriteSlot5 + kSpriteSizeClass)); }
    VX_STEP(0x91FEB) { moveWImm(0x0909, var(kSpriteSlot5 + kSpriteColour)); }
    VX_STEP(0x91FED) { moveL(A(4).getLong(), var(kSpriteSlot4 + kSpriteGraphics)); }
    VX_STEP(0x91FEF) { moveWImm(2, var(kSpriteSlot4 + kSpriteSizeClass)); }
    VX_STEP(0x91FF1) { moveWImm(0x0909, var(kSpriteSlot4 + kSpriteColour)); }
    VX_STEP(0x91FF3) { lea(eaAbsLong(kSlot45Record), A(0)); }
    VX_STEP(0x91FF5) { VX_CALL(entry::kConvertStartupBlock); }
    // From here on nothing comes from the file: the masks are written by hand at A4. This first
    // group is 10 bytes, FFFF0000, FFFFFFFF and a zero word, with kFullLongMask pointing at its
    // second long.
    VX_STEP(0x91FF7) { moveL(A(4).getLong(), var(kHighWordMask)); }
    VX_STEP(0x91FF9) { moveLImm(0xFFFF0000u, eaPostIncL(A(4))); }
    VX_STEP(0x91FFB) { moveL(A(4).getLong(), var(kFullLongMask)); }
    VX_STEP(0x91FFD) { moveq(-1, D(0)); }
    VX_STEP(0x91FFF) { moveL(D(0).getLong(), eaPostIncL(A(4))); }
    VX_STEP(0x92001) { clrW(eaPostIncW(A(4))); }
    VX_STEP(0x92003) { moveL(A(4).getLong(), var(kShiftedMaskTable)); }
    // The first long, FFFFFFFF, stands without a zero word behind it. The loop then adds 32
    // six-byte entries, each a long shifted one more place left plus a zero word: FFFFFFFE 0000,
    // FFFFFFFC 0000, down to 00000000 0000. The table takes 4 + 32 * 6 = 196 bytes.
    VX_STEP(0x92005) { moveL(D(0).getLong(), eaPostIncL(A(4))); }
    VX_STEP(0x92007) { lslL(1, D(0)); }
    VX_STEP(0x92009) { moveL(D(0).getLong(), eaPostIncL(A(4))); }
    VX_STEP(0x9200B) { clrW(eaPostIncW(A(4))); }
    // Clearing the word has just set the zero flag, so D0 must be tested again; without this the
    // loop would end after one pass. The all-zero entry is stored before the test and so belongs
    // to the table.
    VX_STEP(0x9200D) { tstL(D(0)); }
    VX_STEP(0x9200F) { if (branchTaken(kNE)) VX_JUMP(0x92007); }
    // Five longs make a 160-bit row with the outer 8 bits clear at each end. The clear mask that
    // follows is four zero longs.
    VX_STEP(0x92011) { moveL(A(4).getLong(), var(kPanelHighlightMask)); }
    VX_STEP(0x92013) { moveLImm(0x00FFFFFF, eaPostIncL(A(4))); }
    VX_STEP(0x92015) { moveq(-1, D(0)); }
    VX_STEP(0x92017) { moveL(D(0).getLong(), eaPostIncL(A(4))); }
    VX_STEP(0x92019) { moveL(D(0).getLong(), eaPostIncL(A(4))); }
    VX_STEP(0x9201B) { moveL(D(0).getLong(), eaPostIncL(A(4))); }
    VX_STEP(0x9201D) { moveLImm(0xFFFFFF00u, eaPostIncL(A(4))); }
    VX_STEP(0x9201F) { moveL(A(4).getLong(), var(kPanelClearMask)); }
    VX_STEP(0x92021) { clrL(eaPostIncL(A(4))); }
    VX_STEP(0x92023) { clrL(eaPostIncL(A(4))); }
    VX_STEP(0x92025) { clrL(eaPostIncL(A(4))); }
    VX_STEP(0x92027) { clrL(eaPostIncL(A(4))); }
    // Bar patterns 0 to 64: a one bit shifted in from the left through a 64-bit pair.
    VX_STEP(0x92029) { moveL(A(4).getLong(), var(kBarPatternTable)); }
    // Pattern 0 is written apart, as the loop starts with one bit set. Each pattern is 8 bytes, so
    // pattern n lies at table + 8 * n; pattern 3, at +24, is E0000000 00000000.
    VX_STEP(0x9202B) { clrL(eaPostIncL(A(4))); }
    VX_STEP(0x9202D) { clrL(eaPostIncL(A(4))); }
    VX_STEP(0x9202F) { moveLImm(0x80000000u, D(0)); }
    VX_STEP(0x92031) { moveq(0, D(1)); }
    VX_STEP(0x92033) { moveL(D(0).getLong(), eaPostIncL(A(4))); }
    VX_STEP(0x92035) { moveL(D(1).getLong(), eaPostIncL(A(4))); }
    // The arithmetic shift keeps the top bit set, so D0 fills with ones from the left, and the bit
    // it drops goes through the extend flag into the top of D1. After pattern 32 (FFFFFFFF
    // 00000000) D0 stays full and D1 becomes 80000000. The stores between the shifts leave the
    // extend flag alone.
    VX_STEP(0x92037) { asrL(1, D(0)); }
    VX_STEP(0x92039) { roxrL(1, D(1)); }
    // Carry is the bit that fell out of D1. It is first set after pattern 64, when both longs are
    // full, which ends the loop with 65 patterns, or 520 bytes, written.
    VX_STEP(0x9203B) { if (branchTaken(kCC)) VX_JUMP(0x92033); }
    // The subroutine below sits in the middle of the set-up, so the main path has to jump over it.
    VX_STEP(0x9203D) { VX_JUMP(0x92077); }
    // convertStartupBlock: A0 = sprite file record, A4 = the block; A4 moves past it.
    VX_STEP(0x92064) { moveWEa(eaIndirect(A(0)), D(7)); }
    VX_STEP(0x92067) { moveW(D(7).getWord(), D(6)); }
    VX_STEP(0x92069) { addWEa(D(6), D(6)); }
    VX_STEP(0x9206B) { lea(eaAbsLong(kFrameSizeTable), A(1)); }
    VX_STEP(0x9206D) { moveWEa(eaIndexWord(A(1), 0, D(6).getLong()), D(6)); }
    VX_STEP(0x9206F) { muluWEa(eaDisp16(A(0), kSpriteFileFrames), D(6)); }
    VX_STEP(0x92071) { moveaL(A(4), A(0)); }
    // The word add sign-extends D6, so a start-up block must stay below 0x8000 bytes; from there
    // on A4 would move backwards. loadSpriteBank widens its size without sign and has twice that
    // range.
    VX_STEP(0x92073) { addaWEa(D(6), A(4)); }
    // A jump rather than a call: the conversion returns straight to the set-up code. It gets A0 =
    // the block, D6 = its size and D7 = its kind, the same registers loadSpriteBank passes.
    VX_STEP(0x92075) { VX_JUMP(entry::kConvertGraphicsBlock); }
    // The game data file, its section addresses and tuning words.
    VX_STEP(0x92077) { moveaL(A(5), A(0)); }
    // The game data file has a fixed place relative to A5, so loading it leaves the A4 cursor
    // where the bar patterns ended.
    VX_STEP(0x92079) { addaLImm(kGameDataOffset, A(0)); }
    VX_STEP(0x9207B) { moveL(A(0).getLong(), var(kGameDataPtr)); }
    VX_STEP(0x9207D) { moveWImm(0x503, D(0)); }
    VX_STEP(0x9207F) { moveLImm(kGameDataRoom, D(1)); }
    VX_STEP(0x92081) { VX_CALL(entry::kLoadFileById); }
    // The loader takes the room in D1 and hands back the loaded length in the same register. It
    // goes into the first of the memory usage longs as well.
    VX_STEP(0x92083) { moveL(D(1).getLong(), var(kGameDataLength)); }
    VX_STEP(0x92085) { moveL(D(1).getLong(), var(kMemoryUsage)); }
    // The file opens with a table of longs, each the offset of a section from the start of the
    // file. Adding A0 turns it into an address: an offset of 0x200 becomes A0 + 0x200. This relies
    // on A0 still being the file's address after the load. The long at +0 is not used here, and
    // the offsets in the file stay unchanged.
    VX_STEP(0x92087) { moveLEa(eaDisp16(A(0), 0x04), D(0)); }
    VX_STEP(0x92089) { addLEa(A(0), D(0)); }
    VX_STEP(0x9208B) { moveL(D(0).getLong(), var(kWeaponDefsPtr)); }
    VX_STEP(0x9208D) { moveLEa(eaDisp16(A(0), 0x08), D(0)); }
    VX_STEP(0x9208F) { addLEa(A(0), D(0)); }
    VX_STEP(0x92091) { moveL(D(0).getLong(), var(kCharacterDataPtr)); }
    VX_STEP(0x92093) { moveLEa(eaDisp16(A(0), 0x0C), D(0)); }
    VX_STEP(0x92095) { addLEa(A(0), D(0)); }
    VX_STEP(0x92097) { moveL(D(0).getLong(), var(kPlayerSetupPtr)); }
    VX_STEP(0x92099) { moveLEa(eaDisp16(A(0), 0x10), D(0)); }
    VX_STEP(0x9209B) { addLEa(A(0), D(0)); }
    VX_STEP(0x9209D) { moveL(D(0).getLong(), var(kEnemyRouteTablePtr)); }
    VX_STEP(0x9209F) { moveLEa(eaDisp16(A(0), 0x14), D(0)); }
    VX_STEP(0x920A1) { addLEa(A(0), D(0)); }
    VX_STEP(0x920A3) { moveL(D(0).getLong(), var(kAiLevelRowsPtr)); }
    VX_STEP(0x920A5) { moveLEa(eaDisp16(A(0), 0x18), D(0)); }
    VX_STEP(0x920A7) { addLEa(A(0), D(0)); }
    VX_STEP(0x920A9) { moveL(D(0).getLong(), var(kPartnerParamsPtr)); }
    VX_STEP(0x920AB) { moveLEa(eaDisp16(A(0), 0x1C), D(0)); }
    VX_STEP(0x920AD) { addLEa(A(0), D(0)); }
    VX_STEP(0x920AF) { moveL(D(0).getLong(), var(kCharacterTables)); }
    VX_STEP(0x920B1) { moveLEa(eaDisp16(A(0), 0x20), D(0)); }
    VX_STEP(0x920B3) { addLEa(A(0), D(0)); }
    VX_STEP(0x920B5) { moveL(D(0).getLong(), var(kSoundEffectTable)); }
    VX_STEP(0x920B7) { moveLEa(eaDisp16(A(0), 0x24), D(0)); }
    VX_STEP(0x920B9) { addLEa(A(0), D(0)); }
    VX_STEP(0x920BB) { moveL(D(0).getLong(), var(kSoundSequenceTablePtr)); }
    VX_STEP(0x920BD) { moveLEa(eaDisp16(A(0), 0x28), D(0)); }
    VX_STEP(0x920BF) { addLEa(A(0), D(0)); }
    VX_STEP(0x920C1) { moveL(D(0).getLong(), var(kSurfaceSoundTablesPtr)); }
    VX_STEP(0x920C3) { moveLEa(eaDisp16(A(0), 0x2C), D(0)); }
    VX_STEP(0x920C5) { addLEa(A(0), D(0)); }
    VX_STEP(0x920C7) { moveL(D(0).getLong(), var(kTileInfoTablesPtr)); }
    VX_STEP(0x920C9) { moveLEa(eaDisp16(A(0), 0x30), D(0)); }
    VX_STEP(0x920CB) { addLEa(A(0), D(0)); }
    VX_STEP(0x920CD) { moveL(D(0).getLong(), var(kPriceAndTitleDataPtr)); }
    VX_STEP(0x920CF) { moveLEa(eaDisp16(A(0), 0x34), D(0)); }
    VX_STEP(0x920D1) { addLEa(A(0), D(0)); }
    VX_STEP(0x920D3) { moveL(D(0).getLong(), var(kZoneMusicTablePtr)); }
    VX_STEP(0x920D5) { moveLEa(eaDisp16(A(0), 0x38), D(0)); }
    VX_STEP(0x920D7) { addLEa(A(0), D(0)); }
    VX_STEP(0x920D9) { moveL(D(0).getLong(), var(kBossWeaponSetsPtr)); }
    VX_STEP(0x920DB) { moveLEa(eaDisp16(A(0), 0x3C), D(0)); }
    VX_STEP(0x920DD) { addLEa(A(0), D(0)); }
    VX_STEP(0x920DF) { moveL(D(0).getLong(), var(kExtraLifeTablePtr)); }
    VX_STEP(0x920E1) { moveLEa(eaDisp16(A(0), 0x40), D(0)); }
    VX_STEP(0x920E3) { addLEa(A(0), D(0)); }
    VX_STEP(0x920E5) { moveL(D(0).getLong(), var(kHazardScriptTablePtr)); }
    VX_STEP(0x920E7) { moveLEa(eaDisp16(A(0), 0x44), D(0)); }
    VX_STEP(0x920E9) { addLEa(A(0), D(0)); }
    VX_STEP(0x920EB) { moveL(D(0).getLong(), var(kSpareSectionPtr)); }
    VX_STEP(0x920ED) { moveLEa(eaDisp16(A(0), 0x48), D(0)); }
    VX_STEP(0x920EF) { addLEa(A(0), D(0)); }
    VX_STEP(0x920F1) { moveL(D(0).getLong(), var(kDropTablePtr)); }
    // The tuning words lie in the player set-up section from +0x0A to +0x2A, so its pointer must
    // have been stored above. They are copied one at a time because the section's order differs
    // from that of the variables: +0x18 goes to 0xDB0, while +0x1A goes back to 0xDAA.
    VX_STEP(0x920F3) { moveaL(var(kPlayerSetupPtr), A(1)); }
    VX_STEP(0x920F5) { moveWEa(eaDisp16(A(1), 0x0A), var(kContactDamageAlt)); }
    VX_STEP(0x920F7) { moveWEa(eaDisp16(A(1), 0x0C), var(kContactDamage)); }
    VX_STEP(0x920F9) { moveWEa(eaDisp16(A(1), 0x0E), var(kRouteSpeed)); }
    VX_STEP(0x920FB) { moveWEa(eaDisp16(A(1), 0x10), var(kStartingLives)); }
    VX_STEP(0x920FD) { moveWEa(eaDisp16(A(1), 0x12), var(kPickupLifetime)); }
    VX_STEP(0x920FF) { moveWEa(eaDisp16(A(1), 0x14), var(kTimedObjectDuration)); }
    VX_STEP(0x92101) { moveWEa(eaDisp16(A(1), 0x16), var(kInvulnerabilityDuration)); }
    VX_STEP(0x92103) { moveWEa(eaDisp16(A(1), 0x18), var(kRespawnInvulnerabilityDuration)); }
    VX_STEP(0x92105) { moveWEa(eaDisp16(A(1), 0x1A), var(kCeaseFireDuration)); }
    VX_STEP(0x92107) { moveWEa(eaDisp16(A(1), 0x1C), var(kFreezeDuration)); }
    VX_STEP(0x92109) { moveWEa(eaDisp16(A(1), 0x1E), var(kBoostDuration)); }
    VX_STEP(0x9210B) { moveWEa(eaDisp16(A(1), 0x20), var(kStaticSpecialLifetime)); }
    VX_STEP(0x9210D) { moveWEa(eaDisp16(A(1), 0x22), var(kSpecialArmDelay)); }
    VX_STEP(0x9210F) { moveWEa(eaDisp16(A(1), 0x24), var(kPartnerDamagePercent)); }
    VX_STEP(0x92111) { moveWEa(eaDisp16(A(1), 0x26), var(kEightWayRefirePower)); }
    VX_STEP(0x92113) { moveWEa(eaDisp16(A(1), 0x28), var(kBossPhase2Energy)); }
    VX_STEP(0x92115) { moveWEa(eaDisp16(A(1), 0x2A), var(kExitBonusScore)); }
    // Computer-control tables: depth and range as given, think delay scaled by 25/17.
    VX_STEP(0x92117) { moveaL(var(kAiLevelRowsPtr), A(1)); }
    VX_STEP(0x92119) { lea(var(kAiDepthTable), A(2)); }
    // Eleven rows of three bytes are split into three 11-byte tables. The tables follow one
    // another, so A2 walks the first and fixed displacements of 11 and 22 reach the other two.
    VX_STEP(0x9211B) { moveq(10, D(7)); }
    VX_STEP(0x9211D) { moveBEa(eaPostIncB(A(1)), eaIndirect(A(2))); }
    VX_STEP(0x9211F) { moveBEa(eaPostIncB(A(1)), eaDisp16(A(2), kAiRangeTable - kAiDepthTable)); }
    VX_STEP(0x92121) { moveq(0, D(0)); }
    VX_STEP(0x92123) { moveBEa(eaPostIncB(A(1)), D(0)); }
    // The division drops the fraction: 10 gives 250 / 17 = 14. One byte of the quotient is kept,
    // so the source value may be at most 174, which gives 255; 175 would give 257 and be stored as
    // 1.
    VX_STEP(0x92125) { muluW(25, D(0)); }
    VX_STEP(0x92127) { divuW(17, D(0)); }
    VX_STEP(0x92129) { moveB(D(0).getByte(), eaDisp16(A(2), kAiThinkDelayTable - kAiDepthTable)); }
    VX_STEP(0x9212B) { addqL(1, A(2)); }
    VX_STEP(0x9212D) { if (dbcc(kF, D(7))) VX_JUMP(0x9211D); }
    // Six pointers, then the six character definitions.
    VX_STEP(0x9212F) { moveL(A(4).getLong(), var(kCharacterDefsPtr)); }
    // A4 fills the six pointers while A0 fills the definitions behind them, starting 24 bytes on.
    // The pointer for character 2, at +8, thus holds the block's address + 24 + 2 * 26 = +76.
    VX_STEP(0x92131) { lea(eaDisp16(A(4), 24), A(0)); }
    VX_STEP(0x92133) { lea(eaAbsLong(kCharacterLinkTable), A(1)); }
    VX_STEP(0x92135) { moveaL(var(kCharacterDataPtr), A(2)); }
    VX_STEP(0x92137) { lea(eaDisp16(A(2), 0x18), A(2)); }
    VX_STEP(0x92139) { moveq(5, D(7)); }
    VX_STEP(0x9213B) { moveL(A(0).getLong(), eaPostIncL(A(4))); }
    // Each 26-byte definition is woven from two sources: three longs from the link table in the
    // game image and seven words from the character data. The sequence is long, four words, long,
    // three words, long, and both source pointers run on from one character to the next.
    VX_STEP(0x9213D) { moveLEa(eaPostIncL(A(1)), eaPostIncL(A(0))); }
    VX_STEP(0x9213F) { moveWEa(eaPostIncW(A(2)), eaPostIncW(A(0))); }
    VX_STEP(0x92141) { moveWEa(eaPostIncW(A(2)), eaPostIncW(A(0))); }
    VX_STEP(0x92143) { moveWEa(eaPostIncW(A(2)), eaPostIncW(A(0))); }
    VX_STEP(0x92145) { moveWEa(eaPostIncW(A(2)), eaPostIncW(A(0))); }
    VX_STEP(0x92147) { moveLEa(eaPostIncL(A(1)), eaPostIncL(A(0))); }
    VX_STEP(0x92149) { moveWEa(eaPostIncW(A(2)), eaPostIncW(A(0))); }
    VX_STEP(0x9214B) { moveWEa(eaPostIncW(A(2)), eaPostIncW(A(0))); }
    VX_STEP(0x9214D) { moveWEa(eaPostIncW(A(2)), eaPostIncW(A(0))); }
    VX_STEP(0x9214F) { moveLEa(eaPostIncL(A(1)), eaPostIncL(A(0))); }
    VX_STEP(0x92151) { if (dbcc(kF, D(7))) VX_JUMP(0x9213B); }
    // After the loop A4 stands at the end of the pointers, which is the first definition. The true
    // end of the block is in A0.
    VX_STEP(0x92153) { moveaL(A(0), A(4)); }
    VX_STEP(0x92155) { moveL(A(4).getLong(), var(kGameHeapBase)); }
    VX_STEP(0x92157) { moveL(A(4).getLong(), var(kHeapTop)); }
    VX_STEP(0x92159) { moveL(A(4).getLong(), var(kFileLoadBuffer)); }
    // The file load buffer starts 0xC400 (50176) bytes above the heap base, so what grows from the
    // base has that much space before it reaches the buffer.
    VX_STEP(0x9215B) { addLImm(0xC400, var(kFileLoadBuffer)); }
    VX_STEP(0x9215D) { moveL(A(4).getLong(), D(0)); }
    // heapFreePtr still holds the address the set-up started from, so the difference is the size
    // of everything laid out at A4. The game data file is not part of it.
    VX_STEP(0x9215F) { subLEa(var(kHeapFreePtr), D(0)); }
    VX_STEP(0x92161) { moveL(D(0).getLong(), var(kMemoryUsage + 4)); }
    VX_STEP(0x92163) { VX_RETURN; }
    VX_END;
}

// A6 = the level's enemy definitions, A4 = where the first sprite file goes. Empties slots 8 to
// 42, then loads each slot named by the definitions' types once, in list order.
void loadLevelSpriteBanks(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x922EC) { moveL(A(0).getLong(), pushL()); }
    VX_STEP(0x922EF) { lea(var(kSpriteSlot8), A(0)); }
    VX_STEP(0x922F1) { moveq(kLevelSpriteSlots - 1, D(0)); }
    // A zero graphics address marks a slot as empty, and loadSpriteIntoSlot relies on that. Size
    // class and colour keep their old values until the slot is loaded again. Without this pass,
    // slots used by the previous level would count as loaded.
    VX_STEP(0x922F3) { clrL(eaIndirect(A(0))); }
    VX_STEP(0x922F5) { addqL(8, A(0)); }
    VX_STEP(0x922F7) { if (dbcc(kF, D(0))) VX_JUMP(0x922F3); }
    // The first word of a definition is its type, and a negative one ends the list. A list that
    // starts with a negative word loads nothing.
    VX_STEP(0x922F9) { moveWEa(eaIndirect(A(6)), D(0)); }
    VX_STEP(0x922FB) { if (branchTaken(kMI)) VX_JUMP(0x9232B); }
    VX_STEP(0x922FD) { muluW(kEnemyTypeSize, D(0)); }
    VX_STEP(0x922FF) { lea(eaAbsLong(kEnemyTypeTable), A(1)); }
    // The table offset is added as a signed word, so the type number must stay at or below 1092
    // (1092 * 30 = 32760).
    VX_STEP(0x92301) { addaWEa(D(0), A(1)); }
    VX_STEP(0x92303) { moveLEa(eaDisp16(A(1), kEnemyTypeSpriteFile), D(1)); }
    // A type without a sprite file is passed over entirely, its extra sprites included.
    VX_STEP(0x92305) { if (branchTaken(kEQ)) VX_JUMP(0x92327); }
    // loadSpriteIntoSlot uses A1 for the slot, so the type record is kept on the stack across the
    // call. The loop over the extra sprites does the same with its list position.
    VX_STEP(0x92307) { moveL(A(1).getLong(), pushL()); }
    VX_STEP(0x92309) { moveaL(D(1), A(0)); }
    VX_STEP(0x9230B) { moveWEa(eaDisp16(A(1), kEnemyTypeSpriteSlot), D(0)); }
    VX_STEP(0x9230D) { VX_CALL(entry::kLoadSpriteIntoSlot); }
    VX_STEP(0x9230F) { moveaL(popL(), A(1)); }
    VX_STEP(0x92311) { moveLEa(eaDisp16(A(1), kEnemyTypeExtraSprites), D(1)); }
    VX_STEP(0x92313) { if (branchTaken(kEQ)) VX_JUMP(0x92327); }
    VX_STEP(0x92315) { moveaL(D(1), A(1)); }
    // Extra sprites are 6-byte entries, a slot offset and then a record address, ended by a
    // negative slot word.
    VX_STEP(0x92317) { moveWEa(eaIndirect(A(1)), D(0)); }
    VX_STEP(0x92319) { if (branchTaken(kMI)) VX_JUMP(0x92327); }
    VX_STEP(0x9231B) { moveaL(eaDisp16(A(1), 2), A(0)); }
    VX_STEP(0x9231D) { moveL(A(1).getLong(), pushL()); }
    VX_STEP(0x9231F) { VX_CALL(entry::kLoadSpriteIntoSlot); }
    VX_STEP(0x92321) { moveaL(popL(), A(1)); }
    VX_STEP(0x92323) { addqL(6, A(1)); }
    VX_STEP(0x92325) { VX_JUMP(0x92317); }
    VX_STEP(0x92327) { lea(eaDisp16(A(6), kEnemyDefinitionSize), A(6)); }
    VX_STEP(0x92329) { VX_JUMP(0x922F9); }
    VX_STEP(0x9232B) { moveL(A(4).getLong(), D(0)); }
    // Usage is counted from kLevelSpriteBase and not from A4 at entry, so the caller must have set
    // that variable. A4 is left just past the last sprite file, and A6 at the end mark of the
    // list.
    VX_STEP(0x9232D) { subLEa(var(kLevelSpriteBase), D(0)); }
    VX_STEP(0x9232F) { moveL(D(0).getLong(), var(kMemoryUsage + 8)); }
    VX_STEP(0x92331) { moveaL(popL(), A(0)); }
    VX_STEP(0x92333) { VX_RETURN; }
    // loadSpriteIntoSlot: D0.w = the slot's A5 offset, A0 = sprite file record, A4 = where it
    // goes. A slot that holds graphics already is left alone.
    VX_STEP(0x923E6) { lea(eaIndexWord(A(5), 0, D(0).getLong()), A(1)); }
    // The first type to name a slot decides its graphics; a later one naming it loads nothing and
    // does not move A4. Slots below 8 are not emptied by the caller, so a type naming 0xB26 (slot
    // 3) keeps the start-up graphics.
    VX_STEP(0x923E9) { tstL(eaIndirect(A(1))); }
    VX_STEP(0x923EB) { if (branchTaken(kNE)) VX_JUMP(0x923FB); }
    // The address is stored before the load, since loadSpriteBank moves A4 past the graphics. A1
    // is saved for the same reason: that routine uses it for the sprite file record.
    VX_STEP(0x923ED) { moveL(A(4).getLong(), eaIndirect(A(1))); }
    VX_STEP(0x923EF) { moveL(A(1).getLong(), pushL()); }
    VX_STEP(0x923F1) { VX_CALL(entry::kLoadSpriteBank); }
    VX_STEP(0x923F3) { moveaL(popL(), A(1)); }
    // D7 is the record's kind as loadSpriteBank returns it, so for these slots the size class
    // comes from the sprite file record and not from a constant as at start-up.
    VX_STEP(0x923F5) { moveW(D(7).getWord(), eaDisp16(A(1), kSpriteSizeClass)); }
    VX_STEP(0x923F7) { moveBEa(var(kBobFillColour), eaDisp16(A(1), kSpriteColour)); }
    VX_STEP(0x923F9) { moveBEa(var(kBobFillColour), eaDisp16(A(1), kSpriteColour + 1)); }
    VX_STEP(0x923FB) { VX_RETURN; }
    VX_END;
}

// A0 = sprite file record, A4 = load address: loads file 0x100 + its number there, converts it
// for its kind and moves A4 past it. Returns A0 = the load address, D0 = the size, D7 = the kind.
// The second entry loads without converting.
void loadSpriteBank(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x9240C) { moveaL(A(0), A(1)); }
    VX_STEP(0x9240F) { moveWEa(eaIndirect(A(1)), D(7)); }
    VX_STEP(0x92411) { moveW(D(7).getWord(), D(0)); }
    VX_STEP(0x92413) { addWEa(D(0), D(0)); }
    VX_STEP(0x92415) { lea(eaAbsLong(kFrameSizeTable), A(0)); }
    VX_STEP(0x92417) { moveWEa(eaIndexWord(A(0), 0, D(0).getLong()), D(0)); }
    VX_STEP(0x92419) { muluWEa(eaDisp16(A(1), kSpriteFileFrames), D(0)); }
    VX_STEP(0x9241B) { moveaL(A(4), A(0)); }
    // The size is widened without sign, so a bank may take up to 65535 bytes. A4 moves by this
    // computed size before the load, so the next bank's place depends on the record and not on the
    // length of the file.
    VX_STEP(0x9241D) { moveq(0, D(6)); }
    VX_STEP(0x9241F) { moveW(D(0).getWord(), D(6)); }
    VX_STEP(0x92421) { addaLEa(D(6), A(4)); }
    // D0 is needed for the file number, so the size waits on the stack until it is returned.
    VX_STEP(0x92423) { moveL(D(0).getLong(), pushL()); }
    VX_STEP(0x92425) { moveWEa(eaDisp16(A(1), kSpriteFileNumber), D(0)); }
    // The low byte of the number is joined to category 0x100: a number of 0x23 asks for file
    // 0x123.
    VX_STEP(0x92427) { andWImm(0xFF, D(0)); }
    VX_STEP(0x92429) { orWImm(0x100, D(0)); }
    // The computed size is also the room given to the loader. It stays in D6 for the conversion,
    // because the loader returns its own value in D1.
    VX_STEP(0x9242B) { moveL(D(6).getLong(), D(1)); }
    VX_STEP(0x9242D) { VX_CALL(entry::kLoadFileById); }
    VX_STEP(0x9242F) { VX_CALL(entry::kConvertGraphicsBlock); }
    VX_STEP(0x92431) { moveLEa(popL(), D(0)); }
    VX_STEP(0x92433) { VX_RETURN; }
    // loadSpriteBankRaw.
    VX_STEP(0x92458) { moveaL(A(0), A(1)); }
    VX_STEP(0x9245B) { moveWEa(eaIndirect(A(1)), D(7)); }
    VX_STEP(0x9245D) { moveW(D(7).getWord(), D(0)); }
    VX_STEP(0x9245F) { addWEa(D(0), D(0)); }
    VX_STEP(0x92461) { lea(eaAbsLong(kFrameSizeTable), A(0)); }
    VX_STEP(0x92463) { moveWEa(eaIndexWord(A(0), 0, D(0).getLong()), D(0)); }
    VX_STEP(0x92465) { muluWEa(eaDisp16(A(1), kSpriteFileFrames), D(0)); }
    VX_STEP(0x92467) { moveaL(A(4), A(0)); }
    VX_STEP(0x92469) { moveL(D(0).getLong(), pushL()); }
    // Here D1 serves both as the step for A4 and as the room for the loader. D6 is left alone, as
    // no conversion follows that would need the size.
    VX_STEP(0x9246B) { moveq(0, D(1)); }
    VX_STEP(0x9246D) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x9246F) { addaLEa(D(1), A(4)); }
    VX_STEP(0x92471) { moveWEa(eaDisp16(A(1), kSpriteFileNumber), D(0)); }
    VX_STEP(0x92473) { andWImm(0xFF, D(0)); }
    VX_STEP(0x92475) { orWImm(0x100, D(0)); }
    VX_STEP(0x92477) { VX_CALL(entry::kLoadFileById); }
    // The raw entry returns the same values as the converting one: the computed size in D0 and the
    // kind in D7, with A4 past the bank.
    VX_STEP(0x92479) { moveLEa(popL(), D(0)); }
    VX_STEP(0x9247B) { VX_RETURN; }
    VX_END;
}

}  // namespace game::loading
