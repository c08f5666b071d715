/*
 * Checks how menu text lands in the 320 by 200 overlay and how held controls turn into single menu
 * actions. The drawing tests draw into a prepared overlay and read it back through textAt,
 * firstCellX or overlayAt. The key test passes one MenuKeys object to successive reads, because
 * that object carries what was down at the previous read.
 */
#include <gtest/gtest.h>

#include "front_end_fixture.h"
#include "states/menu_font.h"

namespace statestest {
namespace {

using MenuFont = FrontEndTest;

// Characters without a picture fall back to cell 26, the one for space. Several cases sit just
// outside a range, such as '@' and '[' around 'A' to 'Z'; 0xC1 would turn into 'A' if its top bit
// were dropped.
TEST_F(MenuFont, GlyphCellsFollowTheSheetLayout) {
    const struct {
        char c;
        int32_t cell;
    } cases[] = {{'A', 0},  {'Z', 25}, {'a', 0},  {'z', 25}, {' ', 26}, {',', 26}, {'-', 26},
                 {'0', 27}, {'9', 36}, {'&', 37}, {'#', 38}, {'<', 39}, {'*', 40}, {'>', 41},
                 {'.', 42}, {'@', 26}, {'[', 26}, {'`', 26}, {'{', 26}, {'/', 26}, {':', 26},
                 {static_cast<char>(0xC1), 26}, {static_cast<char>(0x80), 26}};
    for (const auto& c : cases) {
        EXPECT_EQ(menuGlyphCell(c.c), 16 * c.cell) << "character " << static_cast<int>(c.c);
    }
}

// Glyphs advance 16 pixels, so PLAY is 64 wide and starts at 160 - 32 = 128. The frame adds a cell
// on both sides: the start moves to 112 and the word itself stays at 128.
TEST_F(MenuFont, SelectedItemIsFramedAndCentredEightPixelsFurtherLeft) {
    drawMenuTextCentred(0, 45, markedItem("PLAY", true));
    EXPECT_EQ(firstCellX(45), 112);
    EXPECT_EQ(textAt(112, 45), ">PLAY<");
    drawMenuTextCentred(0, 71, markedItem("PLAY", false));
    EXPECT_EQ(firstCellX(71), 128);
    EXPECT_EQ(textAt(128, 71), "PLAY");
}

TEST_F(MenuFont, LowerCaseDrawsTheSamePictureAsUpperCase) {
    drawMenuText(0, 0, 0, "play");
    const std::vector<uint32_t> lower = display.overlayPixels;
    display.overlayPixels.assign(320 * 200, 0);
    drawMenuText(0, 0, 0, "PLAY");
    EXPECT_EQ(display.overlayPixels, lower);
}

// Style -1 must give row 2, although -1 % 3 is -1 in C++, so a plain remainder is not enough.
TEST_F(MenuFont, StyleIsTakenModuloThree) {
    const struct {
        int32_t style;
        int row;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 1}, {-1, 2}};
    for (const auto& c : cases) {
        display.overlayPixels.assign(320 * 200, 0);
        drawMenuText(c.style, 32, 20, "AB");
        EXPECT_EQ(textAt(32, 20, c.row), "AB") << "style " << c.style;
    }
}

TEST_F(MenuFont, TransparentPixelsKeepTheOverlayAndCellsClipAtTheEdges) {
    display.overlayPixels.assign(320 * 200, 0xAA000000u);
    // Starts left of the picture and runs off its right edge.
    drawMenuText(0, -8, 184, std::string(22, 'B'));
    // The first cell starts at x = -8, so x = 7 is its column 15, and x = 23 is the same column of
    // the second cell.
    EXPECT_EQ(overlayAt(7, 199), 0xAA000000u) << "a cell's transparent pixel";
    EXPECT_EQ(overlayAt(23, 199), 0xAA000000u);
    EXPECT_EQ(overlayAt(0, 184), sheetPixel(0, 1)) << "the clipped first cell's right half";
    EXPECT_EQ(overlayAt(319, 199), sheetPixel(0, 1));
    EXPECT_EQ(overlayAt(0, 183), 0xAA000000u);
    drawMenuText(0, 0, 0, "");
    EXPECT_EQ(overlayAt(0, 0), 0xAA000000u);
}

TEST_F(MenuFont, MenuKeysActOncePerPressInPriorityOrder) {
    MenuKeys keys;
    keys.holdAll();
    press(kActionFire);
    EXPECT_EQ(readMenuPress(keys), MenuPress::None) << "held on entry";
    releaseAll();
    EXPECT_EQ(readMenuPress(keys), MenuPress::None);
    for (int32_t a : {kActionBack, kActionFire, kActionUp, kActionDown}) press(a);
    EXPECT_EQ(readMenuPress(keys), MenuPress::Down);
    EXPECT_EQ(readMenuPress(keys), MenuPress::None) << "held, not repeated";
    release(kActionUp);
    release(kActionFire);
    // The result is dropped on purpose: this read records the releases, without which the next
    // presses would still count as held.
    readMenuPress(keys);
    press(kActionUp);
    press(kActionFire);
    EXPECT_EQ(readMenuPress(keys), MenuPress::Up);
    release(kActionFire);
    readMenuPress(keys);
    press(kActionFire);
    held1.insert(kActionBack);
    EXPECT_EQ(readMenuPress(keys), MenuPress::Fire);
    releaseAll();
    readMenuPress(keys);
    held1.insert(kActionBack);
    EXPECT_EQ(readMenuPress(keys), MenuPress::Back) << "either player's controls count";
}

}  // namespace
}  // namespace statestest
