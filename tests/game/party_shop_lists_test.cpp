/*
 * Runs the simulated 68k routines that draw the shop's item lists and checks what they hand to the
 * blitter. A test writes 12-byte entries into memory, points A3 at them and calls the drawer. The
 * faked setup routines note which of them ran last, and the faked blit turns registers and blitter
 * variables into one ListBlit. A3 walks the item list while A2 walks a parallel list, so the final
 * values of both registers are checked as well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/party_fixture.h"

namespace partytest {
namespace {

constexpr uint32_t kList = 0x1A0000;

struct ListBlit {
    uint32_t setup;
    uint32_t dest, source, rows, words, shift;
    uint16_t modulo;
    uint8_t fillColour;
    bool fill;
};

class ItemLists : public PartyTest {
protected:
    void SetUp() override {
        PartyTest::SetUp();
        pokeLong(var(kShopPictureBuffer), kPicture);
        pokeLong(var(kDeepPictureWorkScreen), kWorkScreen);
        // Each setup fake stores its own entry address, which lets the blit that follows be
        // matched to the setup chosen for it.
        for (uint32_t setup : {entry::kSetupBlit4Planes16, entry::kSetupBlit4Planes32, entry::kSetupBlit4Planes48,
                               entry::kSetupBlit4Planes64, entry::kSetupBlit4Planes80, entry::kSetupBlit5Planes16,
                               entry::kSetupBlit5Planes32, entry::kSetupBlit5Planes48, entry::kSetupBlit5Planes64}) {
            fakeRoutine(setup, [this, setup] { lastSetup_ = setup; });
        }
        // The blitter's contract as the item routines see it: the fill is used and cleared, A2 is
        // left at the blit scratch.
        fakeRoutine(entry::kBlitMaskedPlanes, [this] {
            // The request has to be read before the next statement clears it, or the record would
            // show no fill for a blit that had one.
            blits.push_back({lastSetup_, a(0), a(1), d(7), d(6), d(2), peekWord(kBlitSourceModulo),
                             peekByte(var(kBobFillColour)), peekByte(var(kBobFillRequest)) == 0xFF});
            pokeWord(var(kBobFillRequest), 0);
            // Destroying A2 here exposes the item routines that do not save it around the blit.
            setA(2, kBlitScratch);
        });
    }
    // One list entry; `end` puts the end word behind it.
    void pokeEntry(uint32_t at, uint16_t x, uint16_t y, uint32_t routine, uint16_t sheetOffset, uint16_t frame) {
        // An entry takes 12 bytes, so the next entry or the end word belongs at `at` + 12; the
        // tests write the end word themselves.
        pokeWord(at, x);
        pokeWord(at + 2, y);
        pokeLong(at + 4, routine);
        pokeWord(at + 8, sheetOffset);
        pokeWord(at + 10, frame);
    }
    std::vector<ListBlit> blits;

private:
    uint32_t lastSetup_ = 0;
};

TEST_F(ItemLists, SetupShopBlitAddressesTheWorkScreen) {
    struct Case {
        uint16_t x, y;
        uint32_t offset, shift;
    };
    // The offset is y * 40 + (x >> 4) * 2 and the shift is x & 15. For (319, 199) that is 7960 +
    // 38 with shift 15.
    const Case cases[] = {{319, 199, 7960 + 38, 15}, {96, 10, 400 + 12, 0}, {97, 10, 400 + 12, 1}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        pokeWord(kBlitShiftMask, 0x8000);
        setD(0, c.x);
        setD(1, c.y);
        setD(2, 0xABCD0000);
        setD(4, 0x44444444);
        call(entry::kSetupShopBlit);
        EXPECT_EQ(a(0), kWorkScreen + c.offset) << c.x;
        EXPECT_EQ(d(2), c.shift);
        EXPECT_EQ(d(3), 0x0000FFFFu);
        EXPECT_EQ(d(0), (c.x >> 4) * 2u);
        EXPECT_EQ(d(1), c.y * 40u);
        EXPECT_EQ(d(4), 0x44444444u);
        EXPECT_EQ(peekWord(kBlitShiftMask), 0);
    }
}

TEST_F(ItemLists, AnEmptyListDrawsNothing) {
    pokeWord(kList, 0x8000);
    setA(3, kList);
    call(entry::kDrawItemList);
    EXPECT_TRUE(blits.empty());
    EXPECT_EQ(a(3), kList + 2);
}

TEST_F(ItemLists, ItemRoutinesCutTheirFrameAndFill) {
    struct Case {
        uint32_t routine;
        uint16_t frame;
        int index;        // -1: nothing drawn
        uint32_t frameBytes, rows, words, modulo, setup;
        int fill;         // -1: none requested
    };
    // A frame is rows * words * 2 bytes per plane, and the modulo skips the other planes of a row:
    // 24 rows of 5 words in 4 planes give 24 * 5 * 2 * 4 = 960 bytes and a modulo of 5 * 2 * 3 =
    // 30. Frame numbers from 1 up select index frame - 1, while 0x87962 and 0x87AEA draw index 0
    // for frame 0.
    const Case cases[] = {
        {0x8792A, 0, -1, 960, 24, 5, 30, entry::kSetupBlit4Planes80, -1},
        {0x8792A, 2, 1, 960, 24, 5, 30, entry::kSetupBlit4Planes80, 10},
        {0x87962, 0, 0, 360, 9, 4, 32, entry::kSetupBlit5Planes64, -1},
        {0x8798C, 3, 2, 240, 8, 3, 24, entry::kSetupBlit5Planes48, -1},
        {0x879B8, 1, 0, 384, 12, 4, 24, entry::kSetupBlit4Planes64, 8},
        {0x879EE, 2, 1, 192, 8, 3, 18, entry::kSetupBlit4Planes48, 8},
        {0x87A06, 0, 6, 1152, 48, 3, 18, entry::kSetupBlit4Planes48, 8},  // frame 0 is frame 7
        {0x87A06, 1, 0, 1152, 48, 3, 18, entry::kSetupBlit4Planes48, 2},
        {0x87A40, 4, 3, 64, 8, 1, 6, entry::kSetupBlit4Planes16, 8},
        {0x87A78, 7, 6, 512, 32, 2, 12, entry::kSetupBlit4Planes32, 5},
        {0x87A78, 6, 5, 512, 32, 2, 12, entry::kSetupBlit4Planes32, 7},
        {0x87ABC, 1, 0, 640, 32, 2, 16, entry::kSetupBlit5Planes32, -1},
        {0x87AEA, 0, 0, 190, 19, 1, 8, entry::kSetupBlit5Planes16, -1},
        {0x87AFA, 2, 1, 80, 8, 1, 8, entry::kSetupBlit5Planes16, -1},
        {0x87B0E, 2, 1, 180, 18, 1, 8, entry::kSetupBlit5Planes16, 0xFF},
        {0x87B4A, 2, 1, 180, 18, 1, 8, entry::kSetupBlit5Planes16, 0xFF},  // parallel word 0
        {0x87B92, 3, 2, 160, 16, 1, 8, entry::kSetupBlit5Planes16, 0xFF},
    };
    for (const Case& c : cases) {
        blits.clear();
        pokeEntry(kList, 97, 20, c.routine, 500, c.frame);
        pokeWord(kList + 12, 0xFFFF);
        pokeByte(var(kBobFillColour), 0x33);
        pokeWord(var(kBobFillRequest), 0);
        setA(2, kList + 0x100);
        // A zero at +10 of the parallel entry makes 0x87B4A use the frame of the list entry; the
        // special-list test covers the lit case.
        pokeWord(kList + 0x10A, 0);
        setA(3, kList);
        call(entry::kDrawItemList);
        EXPECT_EQ(a(3), kList + 14);
        if (c.index < 0) {
            EXPECT_TRUE(blits.empty()) << std::hex << c.routine;
            EXPECT_EQ(peekByte(var(kBobFillColour)), 0x33);
            continue;
        }
        ASSERT_EQ(blits.size(), 1u) << std::hex << c.routine;
        const ListBlit& b = blits[0];
        EXPECT_EQ(b.source, kSheet + 500 + c.frameBytes * static_cast<uint32_t>(c.index)) << std::hex << c.routine;
        EXPECT_EQ(b.dest, kWorkScreen + 20 * 40 + 12);
        EXPECT_EQ(b.shift, 1u);
        EXPECT_EQ(b.rows & 0xFFFF, c.rows);
        EXPECT_EQ(b.words & 0xFFFF, c.words);
        EXPECT_EQ(b.modulo, c.modulo);
        EXPECT_EQ(b.setup, c.setup);
        EXPECT_EQ(b.fill, c.fill >= 0) << std::hex << c.routine;
        if (c.fill >= 0) {
            EXPECT_EQ(b.fillColour, c.fill) << std::hex << c.routine;
        }
    }
}

// 0x87B92 sets the fill colour and the request before it finds frame 0 and draws nothing. The
// request is cleared by the blit, so without one it stays set for whatever is drawn next.
TEST_F(ItemLists, FrameZeroOfTheLastRoutineLeavesItsFillRequested) {
    pokeEntry(kList, 0, 0, 0x87B92, 0, 0);
    pokeWord(kList + 12, 0x8000);
    setA(3, kList);
    call(entry::kDrawItemList);
    EXPECT_TRUE(blits.empty());
    EXPECT_EQ(peekByte(var(kBobFillRequest)), 0xFF);
    EXPECT_EQ(peekByte(var(kBobFillColour)), 0xFF);
}

TEST_F(ItemLists, SpecialListsPairLitItemsWithTheMenuCursor) {
    // Eight lit entries over both special lists; the cursor highlight on menu entry 13.
    for (uint32_t k = 0; k < 8; ++k) {
        pokeEntry(kShopSpecialOfferList + 12 * k, static_cast<uint16_t>(16 * k), 0, 0x87B4A, 0, 3);
    }
    pokeWord(kShopSpecialOfferList + 12 * 8, 0x8000);  // 0x87D7A
    // The word at +10 of each parallel entry lights its item: entry 2 then cuts index 16 instead
    // of the index 2 that frame 3 gives.
    for (uint32_t k = 0; k < 8; ++k) pokeWord(kShopSpecialParallel + 10 + 12 * k, k == 2 ? 1 : 0);
    call(entry::kDrawShopSpecialLists);
    ASSERT_EQ(blits.size(), 8u);
    for (uint32_t k = 0; k < 8; ++k) {
        EXPECT_EQ(blits[k].source, kSheet + 180u * (k == 2 ? 16 : 2)) << k;
    }
    // Eight entries and one end word bring A3 to 0x87D7A + 2. A2 moved 12 bytes per entry although
    // the blit fake overwrote it, so 0x87B4A restores it first.
    EXPECT_EQ(a(3), 0x87D7Cu);
    EXPECT_EQ(a(2), kShopSpecialParallel + 8 * 12);
}

TEST_F(ItemLists, RoutinesThatDoNotKeepA2LeaveItAtTheBlitScratch) {
    pokeEntry(kList, 0, 0, 0x8792A, 0, 1);       // A: A2 left at the scratch
    pokeEntry(kList + 12, 0, 0, 0x87B0E, 0, 1);  // L steps on from there
    pokeWord(kList + 24, 0x8000);
    setA(2, kList + 0x100);
    setA(3, kList);
    call(entry::kDrawItemList);
    // Two entries but one step of 12: 0x8792A leaves the scratch address in A2 and 0x87B0E adds
    // its step to that.
    EXPECT_EQ(a(2), kBlitScratch + 12);
    // This replaces the first entry alone; 0x87B0E and the end word still follow. The 12 expected
    // below is therefore the step of 0x87B0E, and 0x87A40 leaves A2 as it found it.
    pokeEntry(kList, 0, 0, 0x87A40, 0, 1);  // G keeps it
    setA(2, kList + 0x100);
    setA(3, kList);
    call(entry::kDrawItemList);
    EXPECT_EQ(a(2), kList + 0x100 + 12);
}

}  // namespace
}  // namespace partytest
