/*
 * Runs the entity and map-marker drawing routines against faked bob routines and checks which
 * records reach them, in what order and with which registers. The fixtures build on one another:
 * Drawing fills the tables, camera and clock, Dither adds masks and solid graphics, and Markers
 * adds an empty marker list and a show table. The fake bob routine logs its calls into the
 * fixture's vectors, which tests compare with lists of slots. The base SetUp has to run first,
 * since Markers replaces the clock value that Drawing sets.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "tests/game/entities_fixture.h"

namespace game::entities::test {
namespace {

// Every size class draws through the routine entered at 0x814EA, faked; the marker bob entry
// 0x814F4 lies inside it too.
constexpr uint32_t kBobRoutine = 0x814EA;
constexpr uint32_t kMarkerBob = 0x814F4;
constexpr uint32_t kMasks = 0x170000;
constexpr uint32_t kGraphics = 0x171000;

class Drawing : public EntitiesTest {
protected:
    void SetUp() override {
        EntitiesTest::SetUp();
        for (uint32_t c = 0; c < 9; ++c) pokeLong(kSizeClassDrawTable + 4 * c, kBobRoutine);
        // A hotspot entry is four bytes with the vertical offset in its second word. entity() has
        // this 8 built in, so the two must change together.
        for (uint32_t c = 0; c < 9; ++c) pokeWord(kHotspotOffsets + 4 * c + 2, 8);
        // 1003 has 11 in its low four bits, so a draw that left those bits out of X would give a
        // different result.
        pokeWord(var(kCameraX), 1003);
        pokeWord(var(kCameraY), 1000);
        pokeByte(var(kClockFrame), 40);  // no markers unless a test asks
        // The flash and restore bytes are copied during the call because they are back to 0 once
        // drawing has returned. D0 answers 0 for drawn and -1 for clipped.
        fakeRoutine(kBobRoutine, [this] {
            const uint32_t entity = a(6);
            drawn.push_back(entity);
            flashes.push_back(peekByte(var(kHitFlashDraw)));
            restore.push_back(peekByte(var(kBobRestoreFlag)));
            setD(0, clipped.count(entity) != 0 ? 0xFFFFFFFFu : 0);
        });
        fakeRoutine(entry::kDrawBob32x32, [] { setD(0, 0); });
        fakeRoutine(entry::kPostDrawHook);
        fakeHostService(6);
        fakeHostService(7);
    }

    // A drawable entity whose hotspot lies on screen row `row` of the buckets.
    void entity(int n, int row, uint16_t layer = 0) {
        fillRecord(n, 0);
        setState(n, 0xC0);
        // The bucket row is Y - camera Y + hotspot 8 + 16, solved here for Y. Row 100 gives Y
        // 1076, which is 76 lines below the camera.
        pokeWord(field(n, kEntityY), static_cast<uint16_t>(1000 - 16 - 8 + row));
        pokeWord(field(n, kEntityLayer), layer);
    }
    std::vector<uint32_t> expected(std::initializer_list<int> slots) {
        std::vector<uint32_t> v;
        for (int s : slots) v.push_back(record(s));
        return v;
    }

    std::vector<uint32_t> drawn;
    std::vector<uint8_t> flashes, restore;
    std::map<uint32_t, bool> clipped;
};

TEST_F(Drawing, RowsAreDrawnTopDownAndOverflowGoesToTheNextRow) {
    // A row takes eight entities. Slot 9 is the ninth in row 100 and moves to row 101, where it
    // lands between slots 2 and 10 because records are filed in slot order.
    for (int s : {0, 1, 3, 4, 5, 6, 7, 8, 9}) entity(s, 100);
    entity(2, 101);
    entity(10, 101);
    entity(11, 50);
    call(entry::kDrawEntitiesByLayer);
    EXPECT_EQ(drawn, expected({11, 0, 1, 3, 4, 5, 6, 7, 8, 2, 9, 10}));
    EXPECT_EQ(peekByte(var(kBobRestoreFlag)), 0);
    EXPECT_EQ(restore.front(), 0xFF);
    // Bit 0 of the state records that the entity was drawn.
    for (int s = 0; s <= 11; ++s) EXPECT_EQ(state(s) & 1, 1) << s;
}

TEST_F(Drawing, RowsBeyondTheBucketsAreNotDrawn) {
    for (int s = 0; s < 9; ++s) entity(s, 239);  // the ninth would need row 240
    entity(10, 0);                               // hotspot 16 lines above the view
    entity(11, -1);                              // 17 lines above
    entity(12, 100);
    setState(12, 0x80);                          // not drawable this frame
    entity(100, 100);                            // the last shot record is never scanned
    call(entry::kDrawEntitiesByLayer);
    // Slot 10 leads because row 0 is above row 239. Slot 8 has no further row to overflow into, so
    // it is dropped and its drawn bit stays clear.
    EXPECT_EQ(drawn, expected({10, 0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(state(8) & 1, 0);
    EXPECT_EQ(state(11) & 1, 0);
}

TEST_F(Drawing, TheFirstPassClassGoesUnderEveryLayer) {
    // Slots 1, 2, 4 and 5 share row 10, so the layer alone decides their order. Slot 3 is lower,
    // in row 200, and would follow slot 2 if its class did not bring it forward.
    entity(1, 10, 0);
    entity(2, 10, 2);
    entity(3, 200, 2);
    pokeByte(field(3, kEntityClass), 0x40);  // drawn first, still marks layer 2
    entity(4, 10, 5);                        // a layer without a pass: never drawn
    entity(5, 10, 3);
    // A clipped entity still reaches the bob routine, so it appears in `drawn`; the -1 it gets
    // back keeps its drawn bit clear.
    clipped[record(5)] = true;
    call(entry::kDrawEntitiesByLayer);
    EXPECT_EQ(drawn, expected({3, 1, 2, 5}));
    // 0x0D is bits 0, 2 and 3 for the layers drawn, 0x20 is layer 5, marked although no pass draws
    // it, and 0x80 belongs to the first pass.
    EXPECT_EQ(peekByte(var(kDrawLayerMask)), 0x80 | 0x20 | 0x0D);
    EXPECT_EQ(peekWord(var(kDrawLayer)), 3);
    EXPECT_EQ(peekByte(field(4, kEntityDrawFlags)) & 0x40, 0x40);
    EXPECT_EQ(state(5) & 1, 0);  // clipped away
    EXPECT_EQ(state(4) & 1, 0);
}

TEST_F(Drawing, DrawEntityPassesThePositionFillAndFlash) {
    entity(7, 100);
    pokeWord(field(7, kEntityX), 1200);
    pokeWord(field(7, kEntityFrame), 6);
    pokeLong(field(7, kEntityGraphicsPtr), kGraphics);
    pokeByte(field(7, kEntityColour), 0x0C);
    pokeByte(field(7, kEntityRefreshFlags), 0x81);
    setA(6, record(7));
    setA(4, 0x00444444);
    // D6 carries X to the bob routine, so the caller's value has to be saved before the draw and
    // put back after it.
    setD(6, 0x66660000);
    call(entry::kDrawEntity);
    ASSERT_FALSE(callsOf(kBobRoutine).empty());
    const vxtest::RecordedCall& c = callsOf(kBobRoutine).back();
    EXPECT_EQ(c.d[6] & 0xFFFF, 1200u + 11 - 1003);  // 1003 AND 15 = 11
    // Y is plainly relative to the camera, 1076 - 1000 = 76; the hotspot plays no part here, only
    // in the row sorting.
    EXPECT_EQ(c.d[7] & 0xFFFF, 1000u - 24 + 100 - 1000);
    EXPECT_EQ(c.d[0] & 0xFFFF, 6u);
    EXPECT_EQ(c.a[2], kGraphics);
    // Bit 7 of the refresh flags asks for one flash. It is used up by this draw, taking 0x81 to
    // 0x01, and the flash byte is set only while the bob routine runs.
    EXPECT_EQ(flashes.back(), 0xFF);
    EXPECT_EQ(peekByte(var(kHitFlashDraw)), 0);
    EXPECT_EQ(peekByte(field(7, kEntityRefreshFlags)), 0x01);
    EXPECT_EQ(peekByte(var(kBobFillRequest)), 0xFF);  // the fake bob routine leaves it
    EXPECT_EQ(peekByte(var(kBobFillColour)), 0x0C);
    EXPECT_EQ(state(7) & 1, 1);
    ASSERT_EQ(serviceCalls(6).size(), 1u);
    ASSERT_EQ(serviceCalls(7).size(), 1u);
    EXPECT_EQ(serviceCalls(6)[0].a[6], record(7));
    EXPECT_EQ(a(4), 0x00444444u);
    EXPECT_EQ(d(6), 0x66660000u);
    EXPECT_EQ(d(5), 11u);
}

TEST_F(Drawing, ASizeClassBeyondTheTableIsNotDrawnAndDropsItsFill) {
    entity(4, 100);
    // The table has entries 0 to 8, so 9 is the first class past its end.
    pokeWord(field(4, kEntitySizeClass), 9);
    setA(6, record(4));
    call(entry::kDrawEntity);
    EXPECT_TRUE(drawn.empty());
    // Read as a word, so the request byte and the byte after it must both be 0.
    EXPECT_EQ(peekWord(var(kBobFillRequest)), 0);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_EQ(state(4) & 1, 0);
}

// --- Dithered drawing and the freeze ------------------------------------------------------------

class Dither : public Drawing {
protected:
    void SetUp() override {
        Drawing::SetUp();
        pokeLong(var(kDitherMasksPtr), kMasks);
        // Row r of mask n removes pixel r + n of each line.
        for (uint32_t n = 0; n < 8; ++n) {
            // A mask is 16 rows of 8 bytes, hence 128 bytes per pattern. r + n is at most 22, so
            // the bit stays within the row's first long.
            for (uint32_t r = 0; r < 16; ++r) pokeLong(kMasks + 128 * n + 8 * r, 0x80000000u >> (r + n));
        }
        // With solid graphics, a zero bit in the scratch buffer can only come from a mask. The
        // size covers two frames of 48 lines at 16 bytes a line.
        for (uint32_t i = 0; i < 48 * 16 * 2; i += 4) pokeLong(kGraphics + i, 0xFFFFFFFF);
    }
    // The pattern row applied to scratch line k.
    uint32_t scratchLine(int k) const { return peekLong(kDrawScratch + 16u * static_cast<uint32_t>(k)); }
};

TEST_F(Dither, AFreezeDrawsPatternsSevenDownToZeroThenPlainly) {
    fakeRoutine(entry::kPlaySound);
    entity(20, 100);
    pokeWord(field(20, kEntitySizeClass), 4);
    pokeLong(field(20, kEntityGraphicsPtr), kGraphics);
    setA(6, record(20));
    setD(1, 0x12345678);
    call(entry::kStartDitherFreeze);
    EXPECT_EQ(d(1), 0x12345678u);
    ASSERT_FALSE(callsOf(entry::kPlaySound).empty());
    EXPECT_EQ(callsOf(entry::kPlaySound).back().d[1], 0x77u);
    EXPECT_EQ(peekByte(field(20, kEntityDrawFlags)), 0x84);
    // Each frame the update counts down before the draw.
    for (int pattern = 7; pattern >= 0; --pattern) {
        pokeByte(field(20, kEntityDitherLevel), static_cast<uint8_t>(pattern));
        setA(6, record(20));
        call(entry::kDrawEntity);
        EXPECT_EQ(scratchLine(0), ~(0x80000000u >> pattern)) << pattern;
        ASSERT_FALSE(callsOf(entry::kDrawBob32x32).empty());
        EXPECT_EQ(callsOf(entry::kDrawBob32x32).back().a[2], kDrawScratch);
    }
    EXPECT_TRUE(drawn.empty());
    // With the draw flags clear, drawing goes through the size class table again. A6 is not set
    // anew, so this also relies on the previous draw having kept it.
    pokeByte(field(20, kEntityDrawFlags), 0);
    call(entry::kDrawEntity);
    EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(Dither, PatternBitsAboveTwoAndTallFramesRepeat) {
    entity(20, 100);
    pokeWord(field(20, kEntitySizeClass), 8);
    pokeWord(field(20, kEntityFrame), 1);
    pokeLong(field(20, kEntityGraphicsPtr), kGraphics - 16 * 48);  // frame 1 is at kGraphics
    fakeRoutine(entry::kDrawBob32x32);
    setA(6, record(20));
    setD(7, 8 + 3);  // pattern 3
    setD(0, 0x99);
    call(entry::kDrawEntityDithered);
    ASSERT_FALSE(callsOf(entry::kDrawBob32x32).empty());
    // The 32x48 entry lies inside the routine faked from kDrawBob32x32, so its calls are filed
    // under that name and only `address` tells the two apart.
    ASSERT_EQ(callsOf(entry::kDrawBob32x32).back().address, entry::kDrawBob32x48);
    for (int k : {0, 5, 16, 21, 32, 47}) EXPECT_EQ(scratchLine(k), ~(0x80000000u >> ((k % 16) + 3))) << k;
    EXPECT_EQ(peekLong(kDrawScratch + 16 * 47 + 12), ~(0x80000000u >> 18));  // plane 3 alike
    EXPECT_EQ(a(6), record(20));
    EXPECT_EQ(callsOf(entry::kPostDrawHook).size(), 1u);
}

TEST_F(Dither, NothingIsDrawnForInactiveOrNarrowEntities) {
    entity(20, 100);
    pokeWord(field(20, kEntitySizeClass), 4);
    setState(20, 0x40);
    // A pending fill request has to be cleared even when nothing is drawn, or the next draw would
    // find it set.
    pokeWord(var(kBobFillRequest), 0xFF00);
    setA(6, record(20));
    setD(0, 0x1234);
    call(entry::kDrawEntityDithered);
    EXPECT_EQ(d(0), 0x1234u);
    EXPECT_EQ(peekWord(var(kBobFillRequest)), 0);
    // A frozen 16-pixel entity is not drawn, and drawEntity's fill request goes with it.
    setState(20, 0xC0);
    pokeWord(field(20, kEntitySizeClass), 1);
    pokeWord(field(20, kEntityFrame), 5);  // D0 keeps the frame: not 0, so not counted drawn
    pokeByte(field(20, kEntityDrawFlags), 0x84);
    pokeByte(field(20, kEntityRefreshFlags), 0x80);
    call(entry::kDrawEntity);
    EXPECT_EQ(d(6) & 0xFFFF, 0u);
    EXPECT_EQ(peekWord(var(kBobFillRequest)), 0);
    EXPECT_TRUE(callsOf(entry::kDrawBob32x32).empty());
    EXPECT_EQ(peekByte(field(20, kEntityRefreshFlags)), 0);  // the flash is lost
    EXPECT_EQ(state(20) & 1, 0);
}

TEST_F(Dither, ACopyFadesInPlaceOfTheEntity) {
    pokeLong(var(kEffectPoolCursor), var(kEffectPool));
    pokeWord(var(kEffectPoolLeft), kEffectPoolSize);
    entity(21, 100, 3);
    pokeWord(field(21, kEntityX), 300);
    pokeWord(field(21, kEntityFrame), 9);
    pokeWord(field(21, kEntitySizeClass), 4);
    pokeLong(field(21, kEntityGraphicsPtr), kGraphics);
    pokeByte(field(21, kEntityColour), 7);
    pokeByte(field(21, kEntitySide), 0x81);
    setState(21, 0xB0);
    setA(6, record(21));
    call(entry::kReplaceWithDitheredCopy);
    ASSERT_EQ(a(4), record(22));
    EXPECT_EQ(peekWord(field(22, kEntityPrevX)), 300);
    // The copy takes over position, frame, graphics and colour, but not layer 3 or side 0x81,
    // which both become 0.
    EXPECT_EQ(peekWord(field(22, kEntityLayer)), 0);
    EXPECT_EQ(peekWord(field(22, kEntityFrame)), 9);
    EXPECT_EQ(peekLong(field(22, kEntityGraphicsPtr)), kGraphics);
    EXPECT_EQ(peekByte(field(22, kEntityColour)), 7);
    EXPECT_EQ(peekByte(field(22, kEntitySide)), 0);
    EXPECT_EQ(peekLong(field(22, kEntityBehaviourPtr)), entry::kDitherFadeOutBehaviour);
    EXPECT_EQ(peekByte(field(22, kEntityBehaviourFlags)), 1);
    EXPECT_EQ(state(22), 0x80);
    EXPECT_EQ(peekByte(field(22, kEntityDrawFlags)), 4);
    EXPECT_EQ(peekLong(field(22, kEntityLinkedEntity)), record(21));
    // Only bit 7 goes, 0xB0 to 0x30, so the original stops being active and its other state bits
    // survive.
    EXPECT_EQ(state(21), 0x30);
    // With the effect pool full nothing changes.
    for (int i = 22; i <= 46; ++i) setState(i, 0x80);
    // The first call cleared bit 7. It is set again so that a change made by the failing call
    // would show.
    setState(21, 0xB0);
    call(entry::kReplaceWithDitheredCopy);
    EXPECT_EQ(a(4), var(kNullEntity));
    EXPECT_TRUE(flagN());
    EXPECT_EQ(state(21), 0xB0);
}

// --- Map overlay markers ---------------------------------------------------------------------------

class Markers : public Drawing {
protected:
    void SetUp() override {
        Drawing::SetUp();
        // A free slot is filled with 0xFF; 80 bytes make ten slots of eight.
        for (uint32_t i = 0; i < 80; ++i) pokeByte(var(kMapObjects) + i, 0xFF);
        poke(kExitMarkerShowTable, {1, 1, 0, 1, 1, 1, 1, 1});
        // The instructions behind the table, which openExitBits of 8 and up read.
        poke(0x8CB0A, {0x41, 0xED, 0x3E, 0xE8, 0x7E, 0x09, 0x7C, 0xFF});
        pokeByte(var(kClockFrame), 0);
    }
    void marker(int slot, uint16_t x, uint16_t y) {
        const uint32_t at = var(kMapObjects) + static_cast<uint32_t>(slot * kMapObjectSize);
        pokeWord(at + kMapObjectX, x);
        pokeWord(at + kMapObjectY, y);
        // The slot number is added to the graphics address so that A2 in a recorded call tells
        // which marker was drawn.
        pokeLong(at + kMapObjectGraphics, kGraphics + static_cast<uint32_t>(slot));
    }
    // The marker entry is part of the faked routine, so its calls are filed under kBobRoutine. The
    // count keeps growing within a test, which is why the loop below compares differences.
    size_t markersDrawn() { return callsOf(kBobRoutine).size(); }
};

TEST_F(Markers, MarkersBlinkWithTheClockAndFollowTheShowTable) {
    marker(3, 1100, 1050);
    struct Case {
        uint8_t clock;
        uint16_t level;
        uint8_t exits;
        bool shown;
    };
    // The clock shows markers up to 29 and hides them from 30. On level 5 the exit bits index the
    // show table: 2 finds the 0, while 0x0B and 0x0F read the nonzero bytes behind its eight
    // entries. Level 4 hides the marker although value 1 shows it on level 0.
    for (const Case& c : {Case{29, 0, 1, true}, Case{30, 0, 1, false}, Case{0, 4, 1, false},
                          Case{0, 5, 2, false}, Case{0, 5, 0x0B, true}, Case{0, 5, 0x0F, true}}) {
        pokeByte(var(kClockFrame), c.clock);
        pokeWord(var(kLevelIndex), c.level);
        pokeByte(var(kOpenExitBits), c.exits);
        const size_t before = markersDrawn();
        call(entry::kDrawMapObjects);
        EXPECT_EQ(markersDrawn() - before, c.shown ? 1u : 0u) << int(c.clock) << " " << c.level;
    }
    ASSERT_FALSE(callsOf(kBobRoutine).empty());
    const vxtest::RecordedCall& c = callsOf(kBobRoutine).back();
    EXPECT_EQ(c.address, kMarkerBob);
    EXPECT_EQ(c.d[6] & 0xFFFF, 1100u + 11 - 1003);
    EXPECT_EQ(c.d[7] & 0xFFFF, 50u);
    EXPECT_EQ(c.d[0], 0u);
    EXPECT_EQ(c.a[2], kGraphics + 3);
    EXPECT_EQ(peekByte(var(kBobFillColour)), kMarkerColour);
}

TEST_F(Markers, OnlyMarkersInTheNearWindowAreDrawn) {
    pokeByte(var(kOpenExitBits), 1);
    // The window runs from 48 left to 352 right of the camera and from 64 above to 208 below,
    // edges included. Slots 1 and 3 miss it by one pixel each.
    marker(0, 1003 - 48, 1000);
    marker(1, 1003 - 49, 1000);
    marker(2, 1003, 1000 - 64);
    marker(3, 1003, 1000 - 65);
    marker(4, 1003 + 352, 1000 + 208);
    call(entry::kDrawMapObjects);
    ASSERT_EQ(markersDrawn(), 3u);
    EXPECT_EQ(callsOf(kBobRoutine)[0].a[2], kGraphics + 0);
    EXPECT_EQ(callsOf(kBobRoutine)[1].a[2], kGraphics + 2);
    EXPECT_EQ(callsOf(kBobRoutine)[2].a[2], kGraphics + 4);
}

TEST_F(Markers, TheFreeSlotSearchFallsBackToTheFirstSlot) {
    setD(7, 0xABCD1234);
    marker(0, 10, 10);
    call(entry::kFindFreeMapObject);
    EXPECT_EQ(a(0), var(kMapObjects) + 8);
    // The search leaves the high word of D7 cleared and its low word intact.
    EXPECT_EQ(d(7), 0x00001234u);
    // With all ten slots used, the result is the first slot although it is occupied, so a caller
    // cannot tell from A0 that the list was full.
    for (int s = 0; s < 10; ++s) marker(s, 10, 10);
    call(entry::kFindFreeMapObject);
    EXPECT_EQ(a(0), var(kMapObjects));
    // With every slot used, layer passes still end with the markers.
    entity(0, 10);
    pokeByte(var(kOpenExitBits), 1);
    call(entry::kDrawEntitiesByLayer);
    EXPECT_EQ(drawn.front(), record(0));
}

}  // namespace
}  // namespace game::entities::test
