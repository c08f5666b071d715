/*
 * Runs the game's console printing routines on simulated 68k memory and registers and checks the
 * pixels, cursor and variables they leave. The fixture points the text bitmap at a buffer and
 * installs a made-up font, so expected bytes can be computed rather than stored. Tests either pass
 * a byte string through the text printer, where low codes steer cursor and colour, or call a
 * routine directly with its registers set. Cursor, colour and buffer persist between calls within
 * a test, so consecutive prints build on each other. The number tests replace the glyph routine
 * with a recorder and compare characters instead of pixels.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/helpers_fixture.h"

namespace helperstest {
namespace {

using namespace Sim68k;

class Console : public HelpersTest {
protected:
    static constexpr uint32_t kText = 0x130000;

    void SetUp() override {
        HelpersTest::SetUp();
        pokeLong(var(kTextBitmap), kBuffer);
        pokeLong(var(kBitmapRowBytes), kRowBytes);
        pokeWord(var(kConsoleColour), 5);
        // Glyph g: row i holds g + 16 i, so every row of every glyph differs.
        for (uint32_t g = 0; g < 128; ++g) {
            // Row 2 of 'H' (0x48) becomes 0x68. The largest value, 127 + 112 = 239, still fits a
            // byte, so nothing wraps.
            for (uint32_t i = 0; i < 8; ++i) {
                pokeByte(kConsoleFont + 8 * g + i, static_cast<uint8_t>(g + 16 * i));
            }
        }
    }

    static uint32_t cell(int column, int row, int line, int plane) {
        return kBuffer + static_cast<uint32_t>(plane) * 0x2130 +
               static_cast<uint32_t>(row * 8 + line) * kRowBytes + static_cast<uint32_t>(column);
    }
    static uint8_t glyphRow(uint32_t g, int line) {
        return static_cast<uint8_t>(g + 16u * static_cast<uint32_t>(line));
    }

    // Puts a known background in all four planes, so that a test can tell a cleared pixel from one
    // left alone.
    void fillCell(int column, int row, uint8_t v) {
        for (int p = 0; p < 4; ++p) {
            for (int i = 0; i < 8; ++i) pokeByte(cell(column, row, i, p), v);
        }
    }
    // Expects the cell to hold glyph g in `colour`, opaque or over a background of `background`.
    void expectGlyph(int column, int row, uint32_t g, uint32_t colour, bool transparent,
                     uint8_t background = 0xFF) {
        // Each bit of the colour decides one plane: colour 5 puts the ink in planes 0 and 2. In
        // planes 1 and 3 an opaque glyph leaves 0, a transparent one the background with the ink's
        // pixels cut out. With ink 0xA1 over 0xAA, plane 0 holds 0xAB and plane 1 holds 0x0A.
        for (int p = 0; p < 4; ++p) {
            for (int i = 0; i < 8; ++i) {
                const uint8_t ink = glyphRow(g, i);
                const uint8_t kept = transparent ? static_cast<uint8_t>(background & ~ink) : 0;
                const uint8_t want = static_cast<uint8_t>(kept | ((colour >> p) & 1 ? ink : 0));
                ASSERT_EQ(peekByte(cell(column, row, i, p)), want)
                    << "cell " << column << "," << row << " line " << i << " plane " << p;
            }
        }
    }
    void cursor(uint16_t x, uint16_t y) {
        pokeWord(var(kConsoleCursorX), x);
        pokeWord(var(kConsoleCursorY), y);
    }
    uint16_t cursorX() const { return peekWord(var(kConsoleCursorX)); }
    uint16_t cursorY() const { return peekWord(var(kConsoleCursorY)); }

    // Takes the bytes by value to append the terminating 0 to its own copy. The cursor is not
    // reset, so printing goes on from where the last call or cursor() left it.
    void print(std::vector<uint8_t> bytes) {
        bytes.push_back(0);
        pokeBytes(kText, bytes);
        setA(3, kText);
        call(entry::kPrintConsoleText);
    }
};

TEST_F(Console, PositionCodeThenCharacters) {
    // Code 22 takes two operands, column then row.
    fillCell(5, 3, 0xFF);
    print({22, 5, 3, 'H', 'I'});
    expectGlyph(5, 3, 'H', 5, false);
    expectGlyph(6, 3, 'I', 5, false);
    EXPECT_EQ(cursorX(), 7);
    EXPECT_EQ(cursorY(), 3);
    EXPECT_EQ(peekWord(var(kConsoleLastChar)), 'I');
}

TEST_F(Console, PrintingKeepsEveryRegister) {
    for (int n = 0; n < 8; ++n) setD(n, 0x10101010u * static_cast<uint32_t>(n + 1));
    // A5 keeps the fixture's value, and A7 is left out because it is the stack pointer. A3 gets a
    // pattern here too, but the text address replaces it below.
    for (int n = 0; n < 7; ++n) setA(n, n == 5 ? A5 : 0x01000000u * static_cast<uint32_t>(n + 1));
    const uint32_t stack = a(7);
    pokeBytes(kText, std::array<uint8_t, 6>{'A', 13, 23, 3, 'B', 0});
    setA(3, kText);
    call(entry::kPrintConsoleText);
    for (int n = 0; n < 8; ++n) EXPECT_EQ(d(n), 0x10101010u * static_cast<uint32_t>(n + 1));
    for (int n = 0; n < 7; ++n) {
        if (n != 3) {
            EXPECT_EQ(a(n), n == 5 ? A5 : 0x01000000u * static_cast<uint32_t>(n + 1));
        }
    }
    EXPECT_EQ(a(3), kText);
    EXPECT_EQ(a(7), stack);
}

TEST_F(Console, CursorWrapsAtTheEndOfRowAndGrid) {
    struct Case {
        uint16_t x, y;
        uint8_t byte;
        uint16_t nextX, nextY;
    };
    // The grid has 40 columns and 25 rows: a character in column 39 moves on to column 0 of the
    // next row, and row 24 is followed by row 0. Code 13 makes the same move from any column.
    const Case cases[] = {
        {39, 24, 'Z', 0, 0}, {39, 5, 'Z', 0, 6}, {10, 24, 13, 0, 0}, {10, 7, 13, 0, 8},
        {0, 0, 17, 1, 0xFFFF},  // 17 on row 0 leaves the grid above
    };
    for (const Case& c : cases) {
        cursor(c.x, c.y);
        print({c.byte});
        EXPECT_EQ(cursorX(), c.nextX) << c.x << "," << c.y << " " << int{c.byte};
        EXPECT_EQ(cursorY(), c.nextY) << c.x << "," << c.y << " " << int{c.byte};
    }
}

TEST_F(Console, ColourCodesAndTheSavedColour) {
    pokeWord(var(kConsoleColour), 0x1205);
    print({23, 0x0A});
    // Code 23 replaces only the low byte of the colour word; the 0x12 above it stays.
    EXPECT_EQ(peekWord(var(kConsoleColour)), 0x120A);
    // Code 24 saves 0x120A before 23 changes the colour. The 0 after 23 is an operand, so it must
    // not end the text.
    print({24, 23, 0, 'X'});
    EXPECT_EQ(peekWord(var(kConsoleColour)), 0x1200);  // an operand of 0 is taken as it is
    // Operand 0x93 brings back the saved word instead of becoming the colour's low byte.
    print({23, 0x93});
    EXPECT_EQ(peekWord(var(kConsoleColour)), 0x120A);
    EXPECT_EQ(peekWord(var(kConsoleSavedColour)), 0x120A);
}

TEST_F(Console, SavedCursorComesBack) {
    cursor(4, 9);
    // 25 saves the cursor at 4,9 and 26 returns to it, although 13 has moved to row 10 meanwhile.
    // 'D' thus replaces 'A', and the cursor ends at column 5.
    print({25, 'A', 'B', 13, 'C', 26, 'D'});
    EXPECT_EQ(cursorX(), 5);
    EXPECT_EQ(cursorY(), 9);
    expectGlyph(4, 9, 'D', 5, false);
    print({22, 0, 0, 'Q'});
    expectGlyph(0, 0, 'Q', 5, false);
    EXPECT_EQ(cursorX(), 1);
}

TEST_F(Console, HighCharactersAreDrawnTransparently) {
    fillCell(0, 0, 0xAA);
    fillCell(1, 0, 0xAA);
    // The top bit selects transparent drawing and is dropped from the glyph number: 0xC1 draws
    // glyph 0x41, as the plain byte after it does opaquely.
    print({0xC1, 0x41});
    expectGlyph(0, 0, 0x41, 5, true, 0xAA);
    expectGlyph(1, 0, 0x41, 5, false);
    // 0xA0 from a text is a transparent blank; only D5 = 0x00A0 itself draws nothing at all.
    fillCell(2, 0, 0xAA);
    print({0xA0});
    expectGlyph(2, 0, 0x20, 5, true, 0xAA);
}

TEST_F(Console, GlyphA0DrawsNothingButAdvances) {
    fillCell(8, 2, 0x5A);
    cursor(8, 2);
    pokeWord(var(kConsoleLastChar), 0x1234);
    // Calls the glyph routine directly, since the text printer would turn a 0xA0 byte into a
    // transparent 0x20. The last character must stay 0x1234 while the cursor still advances.
    setD(5, 0x000000A0);
    call(entry::kDrawConsoleGlyph);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(peekByte(cell(8, 2, 0, p)), 0x5A);
    EXPECT_EQ(cursorX(), 9);
    EXPECT_EQ(peekWord(var(kConsoleLastChar)), 0x1234);
}

TEST_F(Console, CursorOffTheGridDrawsNothing) {
    // Column 45 of row 0 would be a byte of row 0 of the next cells' lines; row -1 lies before
    // the buffer.
    pokeByte(cell(45, 0, 0, 0), 0x77);
    // The first byte of row -1: eight lines before the buffer.
    pokeByte(kBuffer - kRowBytes * 8, 0x77);
    print({22, 45, 0, 'M'});
    EXPECT_EQ(peekByte(cell(45, 0, 0, 0)), 0x77);
    // The cursor still advances off the grid, and from column 45 it goes to 46 without wrapping.
    EXPECT_EQ(cursorX(), 46);
    cursor(0, 0);
    print({17});
    EXPECT_EQ(peekByte(kBuffer - kRowBytes * 8), 0x77);
}

TEST_F(Console, FormFeedHomesAndClearsTheBufferKeepingRegisters) {
    fakeRoutine(entry::kBlitClearPlayfield, [] {
        A(0).value = 0;
        A(3).value = 0;
        D(0).value = 0;
        D(5).value = 0;
    });
    cursor(12, 12);
    setD(0, 0x12345678);
    print({12, 'K'});
    ASSERT_EQ(callsOf(entry::kBlitClearPlayfield).size(), 1u);
    EXPECT_EQ(callsOf(entry::kBlitClearPlayfield).back().a[0], kBuffer);
    expectGlyph(0, 0, 'K', 5, false);
    EXPECT_EQ(cursorX(), 1);
    EXPECT_EQ(d(0), 0x12345678u);
}

TEST_F(Console, ListedTextFindsTheNthText) {
    // Each text ends with 0 and 0xFF, and 0xFE closes the list. Index 1 skips past the first 0xFF
    // to "CD"; index 3 lies beyond the two texts, so it prints nothing and the cursor stays.
    const std::vector<uint8_t> list = {'A', 'B', 0, 0xFF, 'C', 'D', 0, 0xFF, 0xFE};
    struct Case {
        uint16_t n;
        uint16_t advanced;
        char first;
    };
    for (const Case& c : {Case{0, 2, 'A'}, Case{1, 2, 'C'}, Case{3, 0, 0}}) {
        pokeBytes(kText, list);
        cursor(0, 10);
        setA(3, kText);
        setD(0, c.n);
        call(entry::kPrintListedText);
        EXPECT_EQ(cursorX(), c.advanced) << c.n;
        if (c.first != 0) expectGlyph(0, 10, static_cast<uint32_t>(c.first), 5, false);
        EXPECT_EQ(a(3), kText);
        EXPECT_EQ(d(0), c.n);
    }
}

TEST_F(Console, HexPrintersDrawTheirDigitsAndKeepD0D5D7) {
    std::string drawn;
    // Records the low word of D5 as a character instead of drawing it, so the digits can be
    // compared as a string.
    fakeRoutine(entry::kDrawConsoleGlyph,
                [&drawn] { drawn.push_back(static_cast<char>(D(5).getWord())); });
    struct Case {
        uint32_t routine;
        uint32_t value;
        std::string digits;
    };
    const Case cases[] = {
        {entry::kPrintConsoleHex8, 0x12AB09EF, "12AB09EF"},
        {entry::kPrintConsoleHex6, 0x12345678, "345678"},
        {entry::kPrintConsoleHex4, 0xABCDFFEE, "FFEE"},
    };
    for (const Case& c : cases) {
        drawn.clear();
        setD(0, c.value);
        setD(5, 0x55555555);
        setD(7, 0x7777ABCD);
        call(c.routine);
        EXPECT_EQ(drawn, c.digits);
        EXPECT_EQ(d(0), c.value);
        EXPECT_EQ(d(5), 0x55555555u);
        // Only the low word of D7 survives; its high word comes back as 0.
        EXPECT_EQ(d(7), 0x0000ABCDu);
    }
}

// The number printers are code pieces of gameMain's text; with the formatter and the console
// behind them they print fixed-width fields.
TEST_F(Console, NumberPrintersPrintFixedWidthFields) {
    std::string drawn;
    fakeRoutine(entry::kDrawConsoleGlyph,
                [&drawn] { drawn.push_back(static_cast<char>(D(5).getWord())); });
    struct Case {
        uint32_t routine;
        uint32_t value;
        std::string printed;
    };
    const Case cases[] = {
        {0x9CB46, 0x0000FFFB, "-  5"}, {0x9CB46, 42, " 42"}, {0x9CB74, 0xFF012345, " 74565"},
        {0x9CB96, 7, " 7"},            {0x9CBC4, 0, "0"},
    };
    for (const Case& c : cases) {
        drawn.clear();
        setD(0, c.value);
        call(c.routine);
        EXPECT_EQ(drawn, c.printed) << std::hex << c.routine;
        EXPECT_EQ(d(0), c.value);
        // Bit 0 must be clear after each call, in keeping with fields padded by spaces rather than
        // zeros.
        EXPECT_EQ(peekByte(var(kZeroPadFlag)) & 1, 0);
    }
}

}  // namespace
}  // namespace helperstest
