#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chips/copper.h"
#include "runtime/hook.h"
#include "tests/game/map_tiles_fixture.h"

namespace game::map::test {
namespace {

constexpr uint32_t kGraphics = 0x260000;  // 128 bytes per tile number
constexpr uint32_t kMasks = 0x270000;  // never read here: the blits are recorded
constexpr uint32_t kStampWords = 0x280000;
constexpr uint32_t kDrawBob16x8 = 0x814EA;

uint32_t slot(int n) { return var(kTileDissolveSlots) + 16u * static_cast<uint32_t>(n); }

class Dissolves : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        useMap(32, 8, 0x0001);
        pokeWord(var(kCameraX), 0xD0);  // the near-view window starts at x = 0xA0
        pokeWord(var(kCameraY), 0);
        for (uint32_t t = 0; t < 0x200; ++t) pokeLong(var(kTileGraphicsTable) + 4 * t, kGraphics + 0x80 * t);
        call(entry::kClearTileDissolves);
    }
    void dissolve(const Stamp& words, uint16_t x, uint16_t y) {
        for (uint32_t i = 0; i < 9; ++i) pokeWord(kStampWords + 2 * i, words[i]);
        setA(0, kStampWords);
        setA(1, cell(x, y));
        setA(2, 0x00A2A2A2);
        setA(3, 0x00A3A3A3);
        setD(0, 16u * x);
        setD(1, 16u * y);
        call(entry::kDissolveTileStamp);
        EXPECT_EQ(a(0), kStampWords);
        EXPECT_EQ(a(1), cell(x, y));
        EXPECT_EQ(a(2), 0x00A2A2A2u);
        EXPECT_EQ(a(3), 0x00A3A3A3u);
        EXPECT_EQ(d(0) & 0xFFFF, 16u * x + 32);
        EXPECT_EQ(d(1) & 0xFFFF, 16u * y + 32);
    }
    int slotsAt(uint16_t px, uint16_t py) const {
        int n = 0;
        for (int s = 0; s < 40; ++s) n += peekLong(slot(s)) == (uint32_t{px} << 16 | py) ? 1 : 0;
        return n;
    }
    int freeSlots() const {
        int n = 0;
        for (int s = 0; s < 40; ++s) n += peekLong(slot(s)) == 0xFFFFFFFFu ? 1 : 0;
        return n;
    }
};

TEST_F(Dissolves, AStampStartsADissolveForEachChangingCellNearTheView) {
    setCell(10, 1, 0x3180);  // a special tile
    setCell(10, 2, 0x0842);
    dissolve({0x0000, 0x0000, 0xFFFF, 0x8000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000}, 9, 1);
    // Column 9 (x = 0x90) lies left of the window; its left edge, x = 0xA0, is inside.
    struct Expect {
        uint16_t x, y;
        uint32_t graphics;
        uint8_t fill;
    };
    const Expect expected[] = {{0xA0, 0x10, kGraphics + 0x80 * 0x180, 9},
                               {0xA0, 0x20, kGraphics + 0x80 * 0x42, 0},
                               {0xB0, 0x20, kGraphics + 0x80, 0},
                               {0xA0, 0x30, kGraphics + 0x80, 0},
                               {0xB0, 0x30, kGraphics + 0x80, 0}};
    for (int s = 0; s < 5; ++s) {
        const Expect& e = expected[s];
        EXPECT_EQ(peekLong(slot(s)), uint32_t{e.x} << 16 | e.y) << s;
        EXPECT_EQ(peekWord(slot(s) + kDissolveCountdown), 8) << s;
        EXPECT_EQ(peekLong(slot(s) + kDissolveGraphics), e.graphics) << s;
        EXPECT_EQ(peekByte(slot(s) + kDissolveFill), e.fill) << s;
    }
    EXPECT_EQ(freeSlots(), 35);
    // All nine words negative: nothing starts.
    dissolve({0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 12, 1);
    EXPECT_EQ(freeSlots(), 35);
}

TEST_F(Dissolves, ACellThatDissolvesAgainKeepsOneSlotRestartedWithItsNewTile) {
    dissolve({0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 12, 2);
    pokeWord(slot(0) + kDissolveCountdown, 3);
    dissolve({0xFFFF, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 13, 2);
    setCell(12, 2, 0x0007);
    dissolve({0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 12, 2);
    EXPECT_EQ(slotsAt(0xC0, 0x20), 1);
    EXPECT_EQ(peekLong(slot(0)), 0xFFFFFFFFu);
    EXPECT_EQ(peekLong(slot(2)), 0x00C00020u);
    EXPECT_EQ(peekWord(slot(2) + kDissolveCountdown), 8);
    EXPECT_EQ(peekLong(slot(2) + kDissolveGraphics), kGraphics + 0x80 * 7);
}

TEST_F(Dissolves, AFullTableStartsNoMoreAndTheFreeSlotSearchCountsDown) {
    for (int s = 0; s < 40; ++s) pokeLong(slot(s), 0x01000000u + static_cast<uint32_t>(s));
    dissolve({0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000}, 12, 1);
    for (int s = 0; s < 40; ++s) EXPECT_EQ(peekLong(slot(s)), 0x01000000u + static_cast<uint32_t>(s));

    struct Case {
        int freed;
        uint32_t d7;
        uint32_t a0;
    };
    for (const Case& c : {Case{-1, 0xFFFF, slot(40)}, Case{39, 0, slot(39)}, Case{0, 39, slot(0)}}) {
        if (c.freed >= 0) pokeLong(slot(c.freed), 0xFFFFFFFF);
        setD(6, 0x66666666);
        setD(7, 0x77770000);
        call(entry::kFindFreeDissolveSlot);
        EXPECT_EQ(d(7), c.d7) << c.freed;  // a MOVEQ starts the count
        EXPECT_EQ(a(0), c.a0) << c.freed;
        EXPECT_EQ(d(6), 0x66666666u);
    }
    call(entry::kClearTileDissolves);
    EXPECT_EQ(freeSlots(), 40);
}

// The blits the dissolves start, as the blitter sees them when a size register is written: the
// short form (BLTSIZE) or the long one (BLTSIZV with BLTSIZH).
struct Blit {
    uint32_t a, b, d;
    uint16_t con0, con1, size, sizeV, sizeH, afwm, alwm, amod, bmod, dmod;
};
std::vector<Blit> blits;
void recordBlit() {
    const uint16_t size = Sim68k::readWord(kCustom + kBltsizeOffset);
    const uint16_t sizeH = Sim68k::readWord(kCustom + kBltsizvOffset + 2);
    if (size == 0 && sizeH == 0) return;
    blits.push_back({Sim68k::readLong(kCustom + kBltaptOffset), Sim68k::readLong(kCustom + kBltbptOffset),
                     Sim68k::readLong(kCustom + kBltdptOffset), Sim68k::readWord(kCustom + kBltcon0Offset),
                     Sim68k::readWord(kCustom + kBltcon1Offset), size, Sim68k::readWord(kCustom + kBltsizvOffset),
                     sizeH, Sim68k::readWord(kCustom + kBltafwmOffset), Sim68k::readWord(kCustom + kBltalwmOffset),
                     Sim68k::readWord(kCustom + kBltamodOffset), Sim68k::readWord(kCustom + kBltbmodOffset),
                     Sim68k::readWord(kCustom + kBltdmodOffset)});
    Sim68k::writeWord(kCustom + kBltsizeOffset, 0);
    Sim68k::writeWord(kCustom + kBltsizvOffset + 2, 0);
}

class DissolveDrawing : public Dissolves {
protected:
    struct Draw {
        uint32_t address, d0, d6, d7, a2;
        uint8_t fillRequest, fillColour, restoreFlag;
        size_t blitsBefore;
    };
    void SetUp() override {
        Dissolves::SetUp();
        savedClients_ = Sim68k::hookClients;
        blits.clear();
        Sim68k::hookClients.runBlit = &recordBlit;
        pokeLong(var(kDitherMasksPtr), kMasks);
        // The 16 x 16 drawer is an entry inside the routine of the 16 x 8 one.
        fakeRoutine(kDrawBob16x8, [this] {
            draws_.push_back({callsOf(kDrawBob16x8).back().address, d(0), d(6), d(7), a(2),
                              peekByte(var(kBobFillRequest)), peekByte(var(kBobFillColour)),
                              peekByte(var(kBobRestoreFlag)), blits.size()});
        });
    }
    void TearDown() override {
        Sim68k::hookClients = savedClients_;
        Dissolves::TearDown();
    }
    std::vector<Draw> draws_;
    Sim68k::HookClients savedClients_;
};

TEST_F(DissolveDrawing, MasksRunFromSevenToZeroAndTheSlotFreesAtTheNinthCall) {
    setCell(12, 1, 0x0005);
    dissolve({0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 12, 1);
    pokeWord(var(kCameraX), 0xD3);
    pokeWord(var(kCameraY), 0x08);
    for (int frame = 0; frame < 9; ++frame) call(entry::kDrawTileDissolves);
    ASSERT_EQ(draws_.size(), 8u);
    ASSERT_EQ(blits.size(), 8u);
    for (uint32_t i = 0; i < 8; ++i) {
        const Blit& b = blits[i];
        EXPECT_EQ(b.a, kGraphics + 0x80 * 5) << i;
        EXPECT_EQ(b.b, kMasks + 0x80 * (7 - i)) << i;
        EXPECT_EQ(b.d, kDissolveScratch);
        EXPECT_EQ(b.con0, 0x0DC0);
        EXPECT_EQ(b.con1, 0);
        // One line of 64 words, the whole tile with its mask: through the long form, since a
        // short-form width field of 0 starts no blit.
        EXPECT_EQ(b.size, 0);
        EXPECT_EQ(b.sizeV, 1);
        EXPECT_EQ(b.sizeH, 64);
        EXPECT_EQ(b.afwm & b.alwm, 0xFFFF);
        EXPECT_EQ(b.amod | b.bmod | b.dmod, 0);
        const Draw& w = draws_[i];
        EXPECT_EQ(w.address, entry::kDrawBob16x16);
        EXPECT_EQ(w.blitsBefore, i + 1);  // the tile is masked before it is drawn
        EXPECT_EQ(w.d0 & 0xFFFF, 0u);
        EXPECT_EQ(w.d6 & 0xFFFF, 0xFFF0u);  // 0xC0 + 3 - 0xD3
        EXPECT_EQ(w.d7 & 0xFFFF, 8u);
        EXPECT_EQ(w.a2, kDissolveScratch);
        EXPECT_EQ(w.fillRequest, 0xFF);
        EXPECT_EQ(w.fillColour, 0);
        EXPECT_EQ(w.restoreFlag, 0xFF);
    }
    EXPECT_EQ(peekLong(slot(0)), 0xFFFFFFFFu);
    EXPECT_EQ(peekByte(var(kBobRestoreFlag)), 0);
}

TEST_F(DissolveDrawing, TheMaskBlitWaitsForABusyBlitterThroughTheHook) {
    setCell(12, 1, 0x0005);
    dissolve({0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 12, 1);
    // Busy for a while: the wait loop must keep passing through the hook, which frees it.
    pokeByte(kCustom + kDmaconrOffset, 0x40);
    everyInstructions(50, [this] { pokeByte(kCustom + kDmaconrOffset, 0); });
    call(entry::kDrawTileDissolves);
    EXPECT_EQ(blits.size(), 1u);
    EXPECT_EQ(draws_.size(), 1u);
}

TEST_F(DissolveDrawing, ASpecialTilePaintsColourNineAndACellLeavingTheViewIsDropped) {
    setCell(12, 1, 0x3180);
    setCell(13, 1, 0x0005);
    dissolve({0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 12, 1);
    call(entry::kDrawTileDissolves);
    ASSERT_EQ(draws_.size(), 2u);
    EXPECT_EQ(draws_[0].fillColour, 9);
    EXPECT_EQ(draws_[1].fillColour, 0);
    // The view moves right: both cells fall out of the window and are dropped for good.
    pokeWord(var(kCameraX), 0x200);
    call(entry::kDrawTileDissolves);
    pokeWord(var(kCameraX), 0xD0);
    call(entry::kDrawTileDissolves);
    EXPECT_EQ(draws_.size(), 2u);
    EXPECT_EQ(freeSlots(), 40);
}

// Through the emulated blitter: what the bob drawer is handed at each frame is the old tile
// ANDed with that frame's mask, all 128 bytes of it and nothing around it.
TEST_F(Dissolves, EachFrameDrawsTheTileThroughItsOwnMaskIntoTheScratchBuffer) {
    const Sim68k::HookClients saved = Sim68k::hookClients;
    chips::installChipHooks();
    // The blitter reaches only the first 2 MB: the tile and the masks lie there.
    constexpr uint32_t kTileGraphics = 0x1C0000;
    constexpr uint32_t kMaskBase = 0x1C8000;
    constexpr uint32_t kTile = 0x1A3;  // a special tile: painted in colour 9
    pokeLong(var(kTileGraphicsTable) + 4 * kTile, kTileGraphics);
    pokeLong(var(kDitherMasksPtr), kMaskBase);
    std::vector<uint8_t> tile(128);
    for (uint32_t i = 0; i < 128; ++i) {
        tile[i] = static_cast<uint8_t>(0x5B + 37 * i);
        pokeByte(kTileGraphics + i, tile[i]);
    }
    // Each mask keeps a different set of bits, and no byte of one equals its neighbour's.
    for (uint32_t n = 0; n < 8; ++n) {
        for (uint32_t i = 0; i < 128; ++i) {
            pokeByte(kMaskBase + 0x80 * n + i, static_cast<uint8_t>((0x11u << (n & 3)) ^ (n * 29 + i * 3)));
        }
    }
    // The scratch buffer and a word on either side hold what an earlier draw left.
    for (uint32_t i = 0; i < 132; ++i) pokeByte(kDissolveScratch - 2 + i, 0xC3);

    struct Seen {
        uint32_t a2;
        uint8_t fillColour;
        std::vector<uint8_t> scratch;
    };
    std::vector<Seen> seen;
    fakeRoutine(kDrawBob16x8, [&] {
        std::vector<uint8_t> bytes(132);
        for (uint32_t i = 0; i < 132; ++i) bytes[i] = peekByte(kDissolveScratch - 2 + i);
        seen.push_back({a(2), peekByte(var(kBobFillColour)), bytes});
    });
    setCell(12, 1, static_cast<uint16_t>(0x3000 | kTile));
    dissolve({0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 12, 1);
    for (int frame = 0; frame < 9; ++frame) call(entry::kDrawTileDissolves);
    Sim68k::hookClients = saved;

    ASSERT_EQ(seen.size(), 8u);
    for (uint32_t f = 0; f < 8; ++f) {
        const uint32_t mask = kMaskBase + 0x80 * (7 - f);
        std::vector<uint8_t> expected(132, 0xC3);
        for (uint32_t i = 0; i < 128; ++i) expected[2 + i] = static_cast<uint8_t>(tile[i] & peekByte(mask + i));
        EXPECT_EQ(seen[f].a2, kDissolveScratch) << f;
        EXPECT_EQ(seen[f].fillColour, 9) << f;
        EXPECT_EQ(seen[f].scratch, expected) << "frame " << f << ", mask " << 7 - f;
    }
}

}  // namespace
}  // namespace game::map::test
