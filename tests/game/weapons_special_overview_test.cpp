/*
 * Exercises the overview map: choosing the window around player 1, drawing a border and one dot
 * per map cell, blinking markers over it, and waiting until fire or the demo's time limit closes
 * it. SetUp points the game's variables at separate areas of emulated memory and fakes the sprite
 * drawing, which records its arguments, and the frame wait, which counts and can press fire. Some
 * tests go through show and the whole routine. Others set the window themselves with window and
 * call only the tile or marker drawing, which read the kOverview variables that the full routine
 * would have filled.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/weapons_special_fixture.h"

namespace game::weapons::test {
namespace {

// The addresses up to kDefs are areas chosen for the tests; SetUp stores them in the game's
// pointers.
inline constexpr uint32_t kTileMap = 0x140000;
inline constexpr uint32_t kTileInfo = 0x13F000;
inline constexpr uint32_t kDrawn = 0x160000;   // the buffer being drawn
inline constexpr uint32_t kShown = 0x180000;   // the buffer on show
inline constexpr uint32_t kBank = 0x1A0000;
inline constexpr uint32_t kHazards = 0x1A8000;
inline constexpr uint32_t kGates = 0x1A9000;
inline constexpr uint32_t kExits = 0x1AA000;
inline constexpr uint32_t kParked = 0x1B0000;
inline constexpr uint32_t kDefs = 0x1AB000;
inline constexpr uint32_t kRowBytes = 48;
inline constexpr int32_t kTileMasks = 0xFC8;  // the three buffers' tile-up-to-date bits

// One recorded sprite draw, with the fill request and colour as they stood at the moment of the
// call.
struct Bob {
    uint16_t frame, column, line;
    uint32_t bank;
    uint8_t fill, colour;
};

class OverviewMap : public SpecialsTest {
protected:
    void SetUp() override {
        SpecialsTest::SetUp();
        fakeRoutine(entry::kDrawBob16x8, [this] {
            using namespace Sim68k;
            bobs_.push_back({D(0).getWord(), D(6).getWord(), D(7).getWord(), static_cast<uint32_t>(A(2).value),
                             readByte(var(kBobFillRequest)), readByte(var(kBobFillColour))});
            // The request is used up by the draw, so the code under test has to set it again
            // before the next sprite. The check for fill 0xFF on each recorded sprite relies on
            // this.
            writeWord(var(kBobFillRequest), 0);
            D(0).value = 0;
        });
        fakeRoutine(entry::kWaitFrame, [this] {
            ++waits_;
            // The count is raised first, so fireAt_ = 0 matches no wait and fire is not pressed
            // from here.
            if (waits_ == fireAt_) Sim68k::writeByte(var(kMenuInput), 0x80);
        });
        pokeLong(var(kSpriteSlot4), kBank);
        pokeLong(var(kTileMapPtr), kTileMap);
        pokeLong(var(kTileInfoTablePtr), kTileInfo);
        pokeLong(var(kDrawScreen), kDrawn);
        pokeLong(var(kShownScreen), kShown);
        pokeLong(var(kBitmapRowBytes), kRowBytes);
        pokeWord(var(kBufferRowOffset), 0);
        pokeWord(var(kSplitOffset), 0);
        pokeByte(var(kSplitLineWord), 200);  // no wrap inside the playfield
        pokeLong(var(kHazardListPtr), kHazards);
        pokeLong(var(kGateList), kGates);
        pokeLong(var(kExitTablePtr), kExits);
        pokeLong(var(kParkedListPtr), kParked);
        pokeLong(var(kEnemyDefsPtr), kDefs);
        pokeWord(kHazards, 0);
        pokeWord(kGates, 0);
        // Entry x is the mask of two neighbouring pixels starting at pixel x of a 16-pixel word: x
        // = 2 gives 0x3000. Dots start on even pixels, so only even entries are filled.
        for (uint32_t x = 0; x < 16; x += 2) pokeWord(kOverviewDotMasks + 2 * x, static_cast<uint16_t>(0xC000 >> x));
        pokeByte(field(kPlayer1, kEntityStateFlags), 0x80);
        pokeWord(var(kLevelIndex), 3);
        map(200, 150);
    }
    void map(uint16_t width, uint16_t height) {
        pokeWord(var(kMapWidth), width);
        pokeWord(var(kMapHeight), height);
        // The tile map has one 2-byte word per cell.
        pokeWord(var(kMapRowBytes), static_cast<uint16_t>(2 * width));
    }
    void player1At(uint16_t x, uint16_t y) {
        pokeWord(field(kPlayer1, kEntityX), x);
        pokeWord(field(kPlayer1, kEntityY), y);
    }
    // The map shown with fire held from the start, or closed by fire after `fireAt` waits.
    void show(uint32_t fireAt = 1) {
        fireAt_ = fireAt;
        waits_ = 0;
        bobs_.clear();
        pokeByte(var(kMenuInput), fireAt == 1 ? 0x80 : 0);
        // Fire is already down in this case, so the wait fake has nothing left to press.
        if (fireAt == 1) fireAt_ = 0;
        call(entry::kShowOverviewMap);
    }
    size_t framesDrawn(uint16_t frame) const {
        size_t n = 0;
        for (const Bob& b : bobs_) n += b.frame == frame;
        return n;
    }
    // Returns the first match in drawing order. The pointer goes into bobs_ and is invalid after
    // the next show or markers call.
    const Bob* find(uint16_t frame) const {
        for (const Bob& b : bobs_) {
            if (b.frame == frame) return &b;
        }
        return nullptr;
    }
    // Left, top, right and bottom are in map pixels, 16 to a cell, while the screen position is in
    // screen pixels, where a cell takes 2.
    void window(uint16_t left, uint16_t top, uint16_t columns, uint16_t rows) {
        pokeWord(var(kOverviewLeft), left);
        pokeWord(var(kOverviewTop), top);
        pokeWord(var(kOverviewRight), static_cast<uint16_t>(left + 16 * columns));
        pokeWord(var(kOverviewBottom), static_cast<uint16_t>(top + 16 * rows));
        pokeWord(var(kOverviewColumns), columns);
        pokeWord(var(kOverviewRows), rows);
        pokeWord(var(kOverviewScreenX), 64);
        pokeWord(var(kOverviewScreenY), 24);
    }

    std::vector<Bob> bobs_;
    uint32_t waits_ = 0;
    uint32_t fireAt_ = 0;
};

// The size is the map's, rounded down to a multiple of 8 cells and limited to 96 by 64: 45 by 30
// becomes 40 by 24. The left edge is x minus half the width, 1600 - 768 = 832, then moved so the
// window stays on the map: x = 3150 would give 2382, but 3200 - 1536 = 1664 is the limit.
TEST_F(OverviewMap, TheWindowIsCentredOnPlayerOneAndKeptInsideTheMap) {
    struct Case {
        uint16_t width, height, x, y, cameraX;
        uint8_t splitLine;
        uint16_t columns, rows, left, right, top, bottom, screenX, screenY;
    };
    const Case cases[] = {
        {200, 150, 1600, 1200, 0x0103, 200, 96, 64, 832, 2368, 688, 1712, 66, 24},
        {200, 150, 1600, 1200, 0x010F, 101, 96, 64, 832, 2368, 688, 1712, 78, 25},
        {200, 150, 100, 30, 0, 200, 96, 64, 0, 1536, 0, 1024, 64, 24},
        {200, 150, 3150, 2390, 0, 200, 96, 64, 1664, 3200, 1376, 2400, 64, 24},
        {45, 30, 300, 200, 6, 199, 40, 24, 0, 640, 8, 392, 126, 65},
        {96, 64, 700, 500, 0, 200, 96, 64, 0, 1536, 0, 1024, 64, 24},
        {95, 63, 700, 500, 0, 200, 88, 56, 0, 1408, 52, 948, 72, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        map(c.width, c.height);
        player1At(c.x, c.y);
        pokeWord(var(kCameraX), c.cameraX);
        pokeByte(var(kSplitLineWord), c.splitLine);
        show();
        EXPECT_EQ(peekWord(var(kOverviewColumns)), c.columns);
        EXPECT_EQ(peekWord(var(kOverviewRows)), c.rows);
        EXPECT_EQ(peekWord(var(kOverviewLeft)), c.left);
        EXPECT_EQ(peekWord(var(kOverviewRight)), c.right);
        EXPECT_EQ(peekWord(var(kOverviewTop)), c.top);
        EXPECT_EQ(peekWord(var(kOverviewBottom)), c.bottom);
        EXPECT_EQ(peekWord(var(kOverviewScreenX)), c.screenX);
        EXPECT_EQ(peekWord(var(kOverviewScreenY)), c.screenY);
    }
}

// Fire held: the markers once, one vertical blank, and the screen is given back.
TEST_F(OverviewMap, FireClosesTheMapAndTheGameGoesOn) {
    player1At(1600, 1200);
    pokeByte(var(kClockRunning), 0);
    pokeByte(var(kOverviewBlinkPhase), 0);
    for (int n = 0; n < 8; ++n) setD(n, 0x1000u + static_cast<uint32_t>(n));
    for (int n = 0; n < 7; ++n) setA(n, 0x2000u + static_cast<uint32_t>(n));
    // The loop above also overwrote A5, which has to point at the game variables again before the
    // call.
    setA(5, A5);
    // Sets the up-to-date bits so that the zeros expected after closing prove that they were
    // cleared; without that the game would keep tiles the map has covered.
    for (uint32_t i = 0; i < 51; ++i) pokeLong(var(kTileMasks) + 4 * i, 0xFFFFFFFF);
    show();
    EXPECT_EQ(waits_, 1u);
    EXPECT_EQ(framesDrawn(72), 1u);
    EXPECT_EQ(peekByte(var(kOverviewBlinkPhase)), 0);
    EXPECT_EQ(peekLong(var(kDrawScreen)), kDrawn);
    EXPECT_EQ(peekByte(var(kClockRunning)), 0xFF);
    EXPECT_EQ(peekByte(var(kBobRestoreFlag)), 0);
    for (uint32_t i = 0; i < 51; ++i) EXPECT_EQ(peekLong(var(kTileMasks) + 4 * i), 0u) << i;  // all redrawn
    for (int n = 0; n < 8; ++n) EXPECT_EQ(d(n), 0x1000u + static_cast<uint32_t>(n));
    for (int n = 0; n < 5; ++n) EXPECT_EQ(a(n), 0x2000u + static_cast<uint32_t>(n));
    EXPECT_EQ(a(6), 0x2006u);
    EXPECT_EQ(sp(), vxtest::kTestStackTop);
    // Everything was drawn into the buffer on show, over the circular buffer.
    for (const Bob& b : bobs_) {
        EXPECT_EQ(b.bank, kBank);
        EXPECT_EQ(b.fill, 0xFF);
        EXPECT_EQ(b.colour, 10);
    }
}

// The limit of 121 waits is 11 blink periods of 11. Fire at wait 1000 is out of reach, so the demo
// has to end by itself.
TEST_F(OverviewMap, TheDemoClosesTheMapAfter121VerticalBlanks) {
    player1At(1600, 1200);
    pokeWord(var(kGameMode), 2);
    pokeByte(var(kOverviewBlinkPhase), 0);
    show(1000);
    EXPECT_EQ(waits_, 121u);
    EXPECT_EQ(peekByte(var(kOverviewBlinkPhase)), 1);  // 11 toggles
    // The phase starts at 0 and alternates, so the 11 draws of player 1's marker split into six of
    // frame 72 and five of frame 73.
    EXPECT_EQ(framesDrawn(72) + framesDrawn(73), 11u);
    EXPECT_EQ(framesDrawn(73), 5u);

    // In play the map stays up until fire, however long that takes.
    pokeWord(var(kGameMode), 0);
    show(300);
    EXPECT_EQ(waits_, 300u);
}

TEST_F(OverviewMap, TheBorderSurroundsTheDots) {
    map(45, 30);
    player1At(300, 200);
    pokeByte(var(kSplitLineWord), 200);
    show();
    const uint16_t x0 = 120, y0 = 64;
    // Counts for frames 80 to 87, in the order corner, top, corner, left, right, corner, bottom,
    // corner. Pieces sit 8 apart, so an 80-pixel side takes 10 and a 48-line side takes 6.
    const uint16_t counts[] = {1, 10, 1, 6, 6, 1, 10, 1};
    for (uint16_t f = 80; f <= 87; ++f) EXPECT_EQ(framesDrawn(f), counts[f - 80]) << f;
    struct Corner {
        uint16_t frame, column, line;
    };
    // The corners lie one step of 8 outside the dots at the left and top, and directly after the
    // last dot at the right and bottom.
    for (const Corner& c : {Corner{80, x0 - 8, y0 - 8}, Corner{82, x0 + 80, y0 - 8},
                            Corner{85, x0 - 8, y0 + 48}, Corner{87, x0 + 80, y0 + 48}}) {
        const Bob* b = find(c.frame);
        ASSERT_NE(b, nullptr) << c.frame;
        EXPECT_EQ(b->column, c.column) << c.frame;
        EXPECT_EQ(b->line, c.line) << c.frame;
    }
    std::vector<uint16_t> top, right;
    for (const Bob& b : bobs_) {
        if (b.frame == 81) top.push_back(b.column);
        if (b.frame == 84) {
            right.push_back(b.line);
            EXPECT_EQ(b.column, x0 + 80);
        }
    }
    EXPECT_EQ(top.front(), x0);
    EXPECT_EQ(top.back(), x0 + 72);
    EXPECT_EQ(right.front(), y0);
    EXPECT_EQ(right.back(), y0 + 40);
}

// A map too small for a window of eight cells: nothing is drawn and nothing waits.
TEST_F(OverviewMap, AMapBelowEightCellsShowsNothing) {
    // 7 rounds down to 0 cells in one direction while the other has plenty. The clock still has to
    // be started again and the draw buffer kept on this early way out.
    for (auto [w, h] : {std::pair<uint16_t, uint16_t>{7, 40}, {40, 7}}) {
        map(w, h);
        pokeByte(var(kClockRunning), 0);
        show(1000);
        EXPECT_TRUE(bobs_.empty());
        EXPECT_EQ(waits_, 0u);
        EXPECT_EQ(peekByte(var(kClockRunning)), 0xFF);
        EXPECT_EQ(peekLong(var(kDrawScreen)), kDrawn);
        EXPECT_EQ(sp(), vxtest::kTestStackTop);
    }
}

// One dot per cell, 2 pixels by 2 lines, in the tile's colour in the low planes and 0 in the high
// ones; the rows wrap to the split offset at the split line.
TEST_F(OverviewMap, DotsTakeTheirTilesColoursAcrossTheWrapLine) {
    map(16, 8);
    // The high seven bits are set so that the test fails if they are not masked off before the
    // tile number is used; the number itself is the cell's column.
    for (uint32_t i = 0; i < 16 * 8; ++i) pokeWord(kTileMap + 2 * i, static_cast<uint16_t>(0xFE00 | (i % 16)));
    // The colour is the low four bits, so the 0xF0 must not reach the high planes.
    for (uint32_t t = 0; t < 16; ++t) pokeByte(kTileInfo + t, static_cast<uint8_t>(0xF0 | t));
    for (uint32_t p = 4; p < 8; ++p) {
        // The high four planes start full, which makes a cleared dot there visible. One plane is
        // 0x2130 bytes, 177 lines of 48.
        for (uint32_t i = 0; i < 0x2130; i += 2) pokeWord(kShown + p * 0x2130 + i, 0xFFFF);
    }
    pokeByte(var(kSplitLineWord), 85);
    pokeWord(var(kSplitOffset), 0x600);
    pokeWord(var(kBufferRowOffset), 0x900);
    window(0, 0, 16, 8);
    pokeWord(var(kOverviewScreenY), 81);
    pokeWord(var(kOverviewScreenX), 144);
    // The tile routine draws into kDrawScreen, which the full map routine would have aimed at the
    // shown buffer; called alone, it needs this set here.
    pokeLong(var(kDrawScreen), kShown);
    call(entry::kDrawOverviewTiles);
    auto rowOf = [](uint32_t line) { return line < 85 ? 0x900 + line * kRowBytes : 0x600 + (line - 85) * kRowBytes; };
    // Puts a pixel's colour together from four planes, plane p giving bit p. Bit 15 of a word is
    // its leftmost pixel: column 146 is in word 9 under mask 0x2000.
    auto colour = [&](uint32_t column, uint32_t line, uint32_t firstPlane) {
        uint32_t c = 0;
        const uint32_t at = kShown + rowOf(line) + (column / 16) * 2;
        for (uint32_t p = 0; p < 4; ++p) {
            if (peekWord(at + (firstPlane + p) * 0x2130) & (0x8000u >> (column % 16))) c |= 1u << p;
        }
        return c;
    };
    for (uint32_t r = 0; r < 8; ++r) {
        for (uint32_t cell = 0; cell < 16; ++cell) {
            for (uint32_t dy = 0; dy < 2; ++dy) {
                for (uint32_t dx = 0; dx < 2; ++dx) {
                    const uint32_t column = 144 + 2 * cell + dx, line = 81 + 2 * r + dy;
                    EXPECT_EQ(colour(column, line, 0), cell) << cell << "," << r;
                    EXPECT_EQ(colour(column, line, 4), 0u) << cell << "," << r;
                }
            }
        }
    }
    // Outside the window the high planes are untouched.
    EXPECT_EQ(colour(143, 81, 4), 15u);
    // The 16 dots end at column 175, so 176 is the first pixel to the right that must keep its old
    // planes.
    EXPECT_EQ(colour(176, 81, 4), 15u);
}

class OverviewMarkers : public OverviewMap {
protected:
    void SetUp() override {
        OverviewMap::SetUp();
        // The same window that player 1 at 1600, 1200 gives on the 200 by 150 map: it ends at 2368
        // and 1712.
        window(832, 688, 96, 64);
        pokeByte(var(kOverviewBlinkPhase), 0);
    }
    void live(uint32_t rec, uint16_t x, uint16_t y, uint8_t state = 0x80) {
        pokeByte(field(rec, kEntityStateFlags), state);
        pokeWord(field(rec, kEntityX), x);
        pokeWord(field(rec, kEntityY), y);
    }
    void markers() {
        bobs_.clear();
        call(entry::kDrawOverviewMarkers);
    }
};

// A marker's column is the screen position plus the distance from the window's left edge over 8,
// less 4 to centre it on the dot. The left and top edges belong to the window, the right edge does
// not.
TEST_F(OverviewMarkers, PlayersAndTargetsInsideTheWindowAreMarked) {
    live(kPlayer1, 832, 688);   // the window's corner: column 64 - 4
    live(kPlayer2, 2368, 700);  // at the right edge: outside
    live(record(2), 1000, 1000);
    pokeByte(field(record(2), kEntityClass), 0x14);
    live(record(3), 1100, 1000, 0x88);  // dying
    pokeByte(field(record(3), kEntityClass), 0x14);
    live(record(4), 1200, 1000);
    pokeByte(field(record(4), kEntityClass), 0x13);
    // Parked: a target, a target with no energy, a non-target.
    pokeWord(kDefs + 20 * 2, 7);
    pokeWord(kDefs + 20 * 3, 8);
    pokeWord(kEnemyTypeTable + 30 * 7 + 0x0E, 0x0014);
    pokeWord(kEnemyTypeTable + 30 * 8 + 0x0E, 0x0013);
    const uint8_t slots[][3] = {{2, 5, 0}, {2, 0, 1}, {3, 5, 2}};
    for (uint32_t i = 0; i < 3; ++i) {
        // The slots used are 10, 110 and 210, with gaps between them, so the search must not stop
        // at an unused slot.
        const uint32_t s = kParked + 20 * (10 + i * 100);
        pokeWord(s + kParkedX, static_cast<uint16_t>(1600 + 8 * i));
        pokeWord(s + kParkedY, 1200);
        pokeByte(s + kParkedDefinition, slots[i][0]);
        pokeByte(s + kParkedEnergy, slots[i][1]);
    }
    // Only the low bit of the phase picks the frame, so 0xFE still gives the even frames 72 and
    // 74.
    pokeByte(var(kOverviewBlinkPhase), 0xFE);
    markers();
    ASSERT_EQ(bobs_.size(), 3u);
    EXPECT_EQ(bobs_[0].frame, 72);
    EXPECT_EQ(bobs_[0].column, 60);
    EXPECT_EQ(bobs_[0].line, 24);
    EXPECT_EQ(bobs_[1].frame, 74);
    EXPECT_EQ(bobs_[1].column, 64 + (1000 - 832) / 8 - 4);
    EXPECT_EQ(bobs_[1].line, 24 + (1000 - 688) / 8);
    EXPECT_EQ(bobs_[2].frame, 74);
    EXPECT_EQ(bobs_[2].column, 64 + (1600 - 832) / 8 - 4);
    EXPECT_EQ(d(4) & 0xFFFF, 74u);

    // An odd phase adds 1 to the frame. With player 1 out, the first marker is the live target,
    // with 75.
    pokeByte(var(kOverviewBlinkPhase), 1);
    pokeByte(field(kPlayer1, kEntityStateFlags), 0);
    markers();
    ASSERT_EQ(bobs_.size(), 2u);
    EXPECT_EQ(bobs_[0].frame, 75);
}

// An exit entry takes 6 bytes and starts with a letter for the level, counted from a = 0 in either
// case: c is 2 and D is 3, the level SetUp chose.
TEST_F(OverviewMarkers, GatesLeadingElsewhereAndLastLevelScriptsAreMarked) {
    pokeWord(kExits + 6 * 2, 'c');  // level 2
    pokeWord(kExits + 6 * 5, 'D');  // level 3, this one
    struct Gate {
        uint16_t x, y, flags;
    };
    // Bit 15 must be set for a gate to be marked, and the low bits of the high byte are the exit
    // number. With bit 14 also set the frame is 78 instead of 76. So the first, second and last
    // gates are marked; 0x8500 uses exit 5, which leads to this level.
    const Gate gates[] = {{60, 50, 0x8200}, {61, 50, 0xC200}, {62, 50, 0x0200}, {63, 50, 0x8500}, {0, 0, 0}, {64, 51, 0xC200}};
    // Both lists begin with a count and an entry size in bytes, and the entries start 4 bytes in.
    // Their positions are in cells, not pixels.
    pokeWord(kGates, 6);
    pokeWord(kGates + 2, 0x20);
    for (uint32_t i = 0; i < 6; ++i) {
        const uint32_t g = kGates + 4 + 0x20 * i;
        pokeWord(g, gates[i].x);
        pokeWord(g + 2, gates[i].y);
        pokeWord(g + kGateFlags, gates[i].flags);
    }
    live(record(2), 1000, 1000);
    pokeByte(field(record(2), kEntityClass), 0x14);
    // Script-48 objects, read only on the last level; one in cell row 0 lies outside.
    pokeWord(kHazards, 3);
    pokeWord(kHazards + 2, 0x10);
    const uint16_t hazards[][3] = {{70, 60, 48}, {71, 60, 47}, {72, 0, 48}};
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t h = kHazards + 4 + 0x10 * i;
        pokeWord(h, hazards[i][0]);
        pokeWord(h + 2, hazards[i][1]);
        pokeWord(h + kHazardScriptNumber, hazards[i][2]);
    }
    markers();
    ASSERT_EQ(bobs_.size(), 4u);
    EXPECT_EQ(bobs_[0].frame, 74);
    EXPECT_EQ(bobs_[1].frame, 76);
    EXPECT_EQ(bobs_[1].column, 64 + (60 * 16 - 832) / 8 - 4);
    EXPECT_EQ(bobs_[1].line, 24 + (50 * 16 - 688) / 8);
    EXPECT_EQ(bobs_[2].frame, 78);
    EXPECT_EQ(bobs_[3].frame, 78);
    EXPECT_EQ(bobs_[3].line, 24 + (51 * 16 - 688) / 8);

    pokeWord(var(kLevelIndex), 15);
    pokeByte(var(kOverviewBlinkPhase), 1);
    // Exit 2 now leads to the current level, which drops the three gates marked before, while exit
    // 5 leads to level 3 and so elsewhere.
    pokeWord(kExits + 6 * 2, 'p');  // level 15 now: that gate leads back
    markers();
    // The two markers are the script-48 object and the gate through exit 5. The class 0x14 enemy,
    // still live, is not marked on this level.
    ASSERT_EQ(bobs_.size(), 2u);
    EXPECT_EQ(bobs_[0].frame, 75);
    EXPECT_EQ(bobs_[0].column, 64 + (72 * 16 - 832) / 8 - 4);
    EXPECT_EQ(bobs_[0].line, 24 + (60 * 16 - 3 - 688) / 8);
    EXPECT_EQ(bobs_[1].frame, 77);
}

}  // namespace
}  // namespace game::weapons::test
