// The text window moves, the wipe and the heading slides.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/sequences_fixture.h"

namespace seqtest {
namespace {

using Sim68k::D;

// The shown picture starts 40000 bytes after this one, so five planes of 200 rows of 40 bytes fit
// exactly and a sixth would run into kShown.
constexpr uint32_t kTransitionWork = kBufferB;
constexpr uint32_t kHeadings = A5 + kHeadingTileFile;
constexpr uint32_t kTiles = A5 + kHeadingTiles;

// A column is one byte, eight pixels wide. Rows are not range-checked: row 200 of a plane is row 0
// of the next.
uint32_t cell(uint32_t base, uint32_t plane, uint32_t row, uint32_t column) {
    return base + plane * kPlaneBytes + row * 40 + column;
}
// The byte of tile t, pixel row y, plane p in the fixture's tile records.
uint8_t tileByte(uint32_t t, uint32_t y, uint32_t p) {
    // Bit 7 is set in every tile byte, so heading graphics can never pass for a blank column (0)
    // or for the 0x33 background. Tile 20, row 0, plane 0 gives 0x80 | 60 = 0xBC.
    return static_cast<uint8_t>(0x80 | (t * 3 + y * 11 + p));
}

class Transitions : public SequencesTest {
protected:
    void SetUp() override {
        SequencesTest::SetUp();
        pokeLong(at(kPictureWorkScreen), kTransitionWork);
        pokeLong(at(kPictureScreen), kShown);
        fake(entry::kClearScratchBuffer, "clearScratchBuffer", [this] { fill(kDrawScratch, 1024, 0); });
        // Starting from non-zero bytes means a step that drew from this buffer before clearing it
        // could not produce the zero columns expectHeadingStep asks for.
        fill(kDrawScratch, 1024, 0xEE);
        // Heading 2: tile number 20 + column + 16 x tile row.
        for (uint32_t k = 0; k < 4; ++k) {
            // A heading is 4 x 16 tile numbers, 64 bytes, so heading 2 begins at 128. Its numbers
            // run from 20 to 83, within the 117 tiles written below.
            for (uint32_t c = 0; c < 16; ++c)
                pokeByte(kHeadings + 128 + 16 * k + c, static_cast<uint8_t>(20 + c + 16 * k));
        }
        // Records are 48 bytes apart, but only the first 24 are filled: eight rows of three
        // interleaved plane bytes.
        for (uint32_t t = 0; t < 117; ++t) {
            for (uint32_t y = 0; y < 8; ++y) {
                for (uint32_t p = 0; p < 3; ++p) pokeByte(kTiles + 48 * t + 3 * y + p, tileByte(t, y, p));
            }
        }
    }
    // The heading window of a picture shows step s of heading 2.
    void expectHeadingStep(uint32_t base, uint32_t s) {
        // The window is 16 columns from column 21 and 32 rows from row 12. Step s shows the
        // heading's first s columns at the right edge: with s = 5, columns 0 to 10 are blank and
        // column 11 holds tile 20. s must not exceed 16, or the unsigned 16 - s wraps.
        for (uint32_t w = 0; w < 16; ++w) {
            for (uint32_t r = 0; r < 32; ++r) {
                for (uint32_t p = 0; p < 3; ++p) {
                    uint8_t want = 0;
                    if (w >= 16 - s) want = tileByte(20 + (w - (16 - s)) + 16 * (r / 8), r % 8, p);
                    ASSERT_EQ(peekByte(cell(base, p, 12 + r, 21 + w)), want)
                        << "column " << w << " row " << r << " plane " << p;
                }
            }
        }
    }
};

TEST_F(Transitions, HeadingStepsPutBlankColumnsLeftAndHeadingColumnsRight) {
    // 0 and 16 are the two ends, a fully blank window and the complete heading.
    for (uint32_t s : {0u, 5u, 16u}) {
        SCOPED_TRACE(s);
        fill(kTransitionWork, 3 * kPlaneBytes, 0x33);
        D(0).value = 2;
        D(1).value = static_cast<int32_t>(s);
        call(entry::kDrawHeadingStep);
        expectHeadingStep(kTransitionWork, s);
        // Nothing outside the window, nor plane 3.
        EXPECT_EQ(peekByte(cell(kTransitionWork, 0, 11, 21)), 0x33);
        // Row 44 and column 37 are the first past the window, as 12 + 32 and 21 + 16.
        EXPECT_EQ(peekByte(cell(kTransitionWork, 0, 44, 21)), 0x33);
        EXPECT_EQ(peekByte(cell(kTransitionWork, 0, 12, 20)), 0x33);
        EXPECT_EQ(peekByte(cell(kTransitionWork, 0, 12, 37)), 0x33);
    }
}

TEST_F(Transitions, SlideInEndsWithFifteenColumnsAndBothPicturesAlike) {
    pokeWord(at(kShakeScrollX), 2);
    fill(kTransitionWork, 40000, 0x33);
    fill(kShown, 40000, 0x33);
    call(entry::kSlideInHeading);
    // The pointers are read again after the call because a flip exchanges the two pictures.
    const uint32_t shown = peekLong(at(kPictureScreen));
    expectHeadingStep(shown, 15);
    expectHeadingStep(peekLong(at(kPictureWorkScreen)), 15);
    // One clear for each of steps 0 to 15; D1 is left at 16, a step that is not drawn.
    EXPECT_EQ(count("clearScratchBuffer"), 16u);
    EXPECT_EQ(D(1).getWord(), 16);
    EXPECT_EQ(D(0).getWord(), 2);
}

TEST_F(Transitions, SlideOutEndsBlank) {
    pokeWord(at(kShakeScrollX), 2);
    call(entry::kSlideOutHeading);
    expectHeadingStep(peekLong(at(kPictureScreen)), 0);
    // D1 has counted down past step 0 to -1 as a word.
    EXPECT_EQ(D(1).getWord(), 0xFFFF);
}

TEST_F(Transitions, WipeRepeatsTheTopTenRowsDownTheWindow) {
    fake(entry::kSlideOutHeading, "slideOutHeading");
    // Each byte holds its own row number, so a copied byte tells which row it came from; 200 rows
    // fit in a byte without repeating.
    for (uint32_t p = 0; p < 5; ++p) {
        for (uint32_t r = 0; r < 200; ++r) {
            for (uint32_t x = 0; x < 40; ++x) {
                pokeByte(cell(kShown, p, r, x), static_cast<uint8_t>(r));
                pokeByte(cell(kTransitionWork, p, r, x), static_cast<uint8_t>(r));
            }
        }
    }
    call(entry::kWipeTextWindowDown);
    EXPECT_EQ(count("slideOutHeading"), 1u);
    const uint32_t shown = peekLong(at(kPictureScreen));
    for (uint32_t p = 0; p < 3; ++p) {
        for (uint32_t r = 47; r < 200; ++r) {
            // Rows 47 to 56 are the pattern: row 57 shows 47 again, and row 199 shows 47 + 152 %
            // 10 = 49.
            ASSERT_EQ(peekByte(cell(shown, p, r, 20)), 47 + (r - 47) % 10) << r;
            ASSERT_EQ(peekByte(cell(shown, p, r, 39)), 47 + (r - 47) % 10) << r;
            ASSERT_EQ(peekByte(cell(shown, p, r, 19)), r);  // the left half stays
        }
        EXPECT_EQ(peekByte(cell(shown, p, 199, 30)), 49);
    }
    EXPECT_EQ(peekByte(cell(shown, 3, 100, 30)), 100);  // plane 3 untouched
}

TEST_F(Transitions, UpwardScrollTakesTenRowsFurtherDownIntoTheShownPicture) {
    // The pattern repeats every 251 rows, not every 200, so the same row of a neighbouring plane
    // holds a different value.
    for (uint32_t i = 0; i < 5 * kPlaneBytes; ++i) pokeByte(kTransitionWork + i, static_cast<uint8_t>(i / 40 % 251));
    fill(kShown, 40000, 0x77);
    D(1).value = 0x1234;
    D(7).value = 0x5678;
    call(entry::kScrollTextWindowUp);
    // Takes a row counted through all planes: plane 1, row 48 expects source row 200 + 48 + 10 =
    // 258, which is byte 7.
    auto workRowByte = [](uint32_t linearRow) { return static_cast<uint8_t>(linearRow % 251); };
    for (uint32_t p = 0; p < 3; ++p) {
        for (uint32_t r = 48; r <= 200; ++r) {
            // Destination row 200 of plane p is row 0 of plane p + 1; source rows run on likewise.
            ASSERT_EQ(peekByte(kShown + p * kPlaneBytes + r * 40 + 25), workRowByte(p * 200 + r + 10))
                << p << " " << r;
        }
        EXPECT_EQ(peekByte(cell(kShown, p, 47, 25)), 0x77);
        EXPECT_EQ(peekByte(cell(kShown, p, 100, 19)), 0x77);
    }
    EXPECT_EQ(D(1).getLong(), 0x1234u);
    EXPECT_EQ(D(7).getLong(), 0x5678u);
    EXPECT_EQ(Sim68k::A(3).getLong(), kCustom);
}

TEST_F(Transitions, LineStripClearsThreeRowsOfPlaneZeroOnly) {
    fill(kTransitionWork, 40000, 0x99);
    D(0).value = 0x42;
    call(entry::kClearTextLineStrip);
    // The scan starts two rows above and two columns left of the strip, so a clear that begins too
    // early is caught too.
    for (uint32_t r = 188; r < 200; ++r) {
        for (uint32_t x = 18; x < 40; ++x) {
            const bool cleared = r >= 190 && r <= 192 && x >= 20;
            ASSERT_EQ(peekByte(cell(kTransitionWork, 0, r, x)), cleared ? 0 : 0x99) << r << " " << x;
            ASSERT_EQ(peekByte(cell(kTransitionWork, 1, r, x)), 0x99);
        }
    }
    EXPECT_EQ(D(0).getLong(), 0x42u);
}

}  // namespace
}  // namespace seqtest
