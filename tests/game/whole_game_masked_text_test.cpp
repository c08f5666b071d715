// The loading screen's masked text in the whole game: glyphs of the sets it switches between drawn
// through their masks onto the loading picture, the remapped punctuation, a space that leaves the
// picture and a '%' that erases its cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/flow/flow_calls.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend.h"
#include "game/frontend/frontend_vars.h"
#include "game/game_vars.h"
#include "game/sequences/sequences.h"
#include "game/sequences/sequences_vars.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "tests/game/whole_game_fixture.h"

namespace {

using namespace Sim68k;
namespace seq = game::sequences;

using vxtest::whole_game::var;

// The loading screen's text in the image: the first line's row, then each line's column (in
// bytes) and characters; 0xFF and 0xFE end a line and choose the next one's glyph set, the next
// line 10 rows down; 0 ends the text.
constexpr uint32_t kLoadingMaskedText = 0x8AE18;
constexpr uint8_t kRow = 170, kColumn = 4;
const std::vector<uint8_t> kText = {kRow, kColumn, 'C', 0xFF, kColumn, 'A', '&', '(', ')', '-', '.', ' ', '%', 0xFE, kColumn, 'B', 0};

void maskedLoadingText(vxtest::SyntheticGame& g) {
    g.image.put(kLoadingMaskedText, kText);
    g.finish();
}

using WholeGameMaskedText = vxtest::WholeGameOf<maskedLoadingText>;

// The cells the text covers, each plane's rows, around the loading screen's print: the loading
// goes on at once (its files come without delay), so the picture is looked at as the print returns.
constexpr int kTextCells = 8, kRows = 30, kPlanes = 5;
struct Cells {
    uint8_t at[kRows][kTextCells][kPlanes];  // from kRow down, from kColumn on
};
Cells beforePrint, afterPrint;
int prints = 0;
Routine printMaskedText = nullptr;

void lookAt(Cells& cells) {
    const uint32_t work = readLong(var(game::vars::kPictureWorkScreen));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kTextCells; ++c) {
            for (int p = 0; p < kPlanes; ++p) {
                cells.at[r][c][p] = readByte(work + p * seq::kPlaneBytes + (kRow + r) * 40 + kColumn + c);
            }
        }
    }
}

void printAndLook(uint32_t entry) {
    if (static_cast<uint32_t>(A(0).getLong()) == kLoadingMaskedText) {
        lookAt(beforePrint);
        printMaskedText(entry);
        lookAt(afterPrint);
        ++prints;
    } else {
        printMaskedText(entry);
    }
}

// Into level 1 through the front end: the level's loading screen prints the text. Its first line
// draws a glyph of the set the screen chose; the second, of the masked set, draws each glyph
// where its mask says and leaves the picture elsewhere, takes glyphs 26 to 30 for '&', '(', ')',
// '-' and '.', leaves the picture under the space and clears ten rows of the '%' cell in all
// five planes; the third draws from the loading set.
TEST_F(WholeGameMaskedText, TheLoadingScreensTextIsDrawnThroughItsGlyphsMasks) {
    run_.script = vxtest::kFireThroughTheFrontEnd;
    run_.stopAtFrame = 700;
    prints = 0;
    printMaskedText = replaceRoutine(seq::entry::kPrintMaskedText, &printAndLook);
    const bool entered = run_.enter(game::flow::entry::kGameMain).empty();
    replaceRoutine(seq::entry::kPrintMaskedText, printMaskedText);
    ASSERT_TRUE(entered);
    ASSERT_EQ(prints, 1) << "the level's loading screen printed the text once";
    struct Glyph {
        int line, cell;
        uint32_t font;
        int index;
    };
    const uint32_t first = var(game::frontend::kTextFontFile + game::frontend::kTimedScreenFontOffset);
    const uint32_t masked = var(seq::kTextFontFile + seq::kFontSetMasked);
    const uint32_t loading = var(seq::kTextFontFile + seq::kFontSetLoading);
    const Glyph glyphs[] = {{0, 0, first, 'C' - 'A'}, {1, 0, masked, 0},  {1, 1, masked, 26}, {1, 2, masked, 27},
                            {1, 3, masked, 28},       {1, 4, masked, 29}, {1, 5, masked, 30}, {2, 0, loading, 1}};
    int pictureKept = 0;  // picture bits a glyph's mask left showing
    for (const Glyph& g : glyphs) {
        for (int r = 0; r < 8; ++r) {
            const uint32_t row = g.font + 40u * static_cast<uint32_t>(g.index) + 5u * static_cast<uint32_t>(r);
            uint8_t mask = 0;
            for (int p = 0; p < kPlanes; ++p) mask |= readByte(row + p);
            for (int p = 0; p < kPlanes; ++p) {
                const uint8_t was = beforePrint.at[10 * g.line + r][g.cell][p];
                pictureKept += (was & ~mask) != 0;
                EXPECT_EQ(afterPrint.at[10 * g.line + r][g.cell][p], static_cast<uint8_t>((was & ~mask) | readByte(row + p)))
                    << "line " << g.line << " cell " << g.cell << " row " << r << " plane " << p;
            }
        }
    }
    for (int r = 0; r < 10; ++r) {
        for (int p = 0; p < kPlanes; ++p) {
            if (r < 8) {
                EXPECT_EQ(afterPrint.at[10 + r][6][p], beforePrint.at[10 + r][6][p]) << "the space, row " << r << " plane " << p;
            }
            EXPECT_EQ(afterPrint.at[10 + r][7][p], 0) << "the erased cell, row " << r << " plane " << p;
        }
    }
    EXPECT_GT(pictureKept, 0) << "somewhere a glyph's mask left the picture showing";
}

}  // namespace
