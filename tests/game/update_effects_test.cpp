/*
 * Checks how the effect routines fill entity records. Each test loads the simulated registers,
 * calls a routine by its entry address, then reads back registers, record fields and requested
 * sounds. SetUp writes the sprite descriptors, hotspot offsets and pool cursor into game memory
 * and fakes the sound and ground lookups, so placement and choice can be checked alone. The cursor
 * moves on as effects are spawned, so successive effects within one test land in successive
 * records.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstddef>
#include <vector>

#include "tests/game/update_fixture.h"

namespace game::update::test {
namespace {

constexpr uint32_t kGraphicsA = 0x130000;
constexpr uint32_t kGraphicsB = 0x131000;
constexpr uint32_t kGraphicsC = 0x132000;
constexpr int kFirstEffect = 22;
// A4 points at this record when the pool has no free slot.
constexpr int kNull = 50;

class Effects : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        for (int n = 0; n < 101; ++n) clearRecord(n);
        // Hotspot offsets: size class k at (k + 1, 2k + 3).
        for (uint16_t k = 0; k < 9; ++k) {
            words(kHotspotOffsets + 4u * k, {static_cast<uint16_t>(k + 1), static_cast<uint16_t>(2 * k + 3)});
        }
        // Each descriptor is a graphics pointer followed by a long whose high word is the size
        // class and whose next byte is the colour: 0x00030A0A means size class 3, colour 0x0A. The
        // size class selects a hotspot offset written above, so changing it shifts the positions
        // the tests expect.
        pokeLong(var(kEffectSpriteA), kGraphicsA);
        pokeLong(var(kEffectSpriteA + 4), 0x00030A0A);
        pokeLong(var(kEffectSpriteB), kGraphicsB);
        pokeLong(var(kEffectSpriteB + 4), 0x00040A0A);
        pokeLong(var(kEffectSpriteC), kGraphicsC);
        pokeLong(var(kEffectSpriteC + 4), 0x00060B0B);
        pokeLong(var(kEffectPoolCursor), record(kFirstEffect));
        pokeWord(var(kEffectPoolLeft), kEffectPoolSize);
        fakeRoutine(entry::kPlaySound);
        // The ground value sits in the low word only; the 0x1234 above it would mislead a chooser
        // that compared the whole long. The lambda reads ground_ at call time, so a test can
        // change it between calls.
        fakeRoutine(entry::kTileAttrAtHotspot, [this] { setD(0, 0x12340000u | ground_); });
    }
    // State 0x80 marks the records active, which leaves the spawners no slot to take.
    void fillPool() {
        for (int n = kFirstEffect; n < kFirstEffect + kEffectPoolSize; ++n) place(n, 1, 1, 0x80);
    }
    // The sounds played since the last look.
    std::vector<uint16_t> sounds() {
        std::vector<uint16_t> out;
        const std::vector<vxtest::RecordedCall>& calls = callsOf(entry::kPlaySound);
        // The sound number is the low word of D1.
        for (size_t i = soundsSeen_; i < calls.size(); ++i) out.push_back(static_cast<uint16_t>(calls[i].d[1]));
        soundsSeen_ = calls.size();
        return out;
    }
    uint16_t ground_ = 0;
    size_t soundsSeen_ = 0;
};

TEST_F(Effects, AnEffectIsFilledFromTheRegisters) {
    setA(0, kGraphicsB);
    // The high halves of D0, D1 and D6 hold junk, so the expected 0x10, 0x20 and 0x2A show that
    // only the low words reach the record.
    setD(0, 0xAAAA0010);
    setD(1, 0xBBBB0020);
    setD(2, 0xA0000);
    setD(3, 0x95E18);
    setD(4, 0x00050C0D);
    setD(6, 0x7777002A);
    setA(6, 0x1234);
    // N is set beforehand, so finding it clear shows that the routine sets the flags itself: Z
    // reports a spawned effect, N a full pool.
    setFlags(Sim68k::kFlagN);
    call(entry::kSpawnEffect);
    EXPECT_TRUE(flagZ());
    EXPECT_FALSE(flagN());
    const int n = kFirstEffect;
    EXPECT_EQ(a(4), record(n));
    EXPECT_EQ(longOf(n, kEntityGraphicsPtr), kGraphicsB);
    EXPECT_EQ(wordOf(n, kEntityX), 0x10);
    EXPECT_EQ(wordOf(n, kEntityPrevY), 0x20);
    EXPECT_EQ(longOf(n, kEntityScriptPtr), 0xA0000u);
    EXPECT_EQ(longOf(n, kEntityBehaviourPtr), 0x95E18u);
    EXPECT_EQ(byteOf(n, kEntityBehaviourFlags), 0);  // the behaviour is stored, not run
    EXPECT_EQ(wordOf(n, kEntitySizeClass), 5);
    EXPECT_EQ(byteOf(n, kEntityColour), 0x0C);
    EXPECT_EQ(wordOf(n, kEntityFrame), 0x2A);
    EXPECT_EQ(byteOf(n, kEntityStateFlags), 0x81);
    EXPECT_EQ(wordOf(n, kEntityLayer), 4);
    EXPECT_EQ(d(4), 0x00050C0Du);
    EXPECT_EQ(d(0), 0xAAAA0010u);
}

// The expected position is the point minus the hotspot: size class 3 gives (100 - 4, 100 - 9) =
// (96, 91), class 4 gives (95, 89). kSpawnEffectAAtPoint ends one pixel lower, at y 92. A sound of
// 0 in the table means that no sound is expected.
TEST_F(Effects, EffectsPlaceTheirHotspotOnThePoint) {
    struct Case {
        uint32_t routine;
        uint16_t x, y, layer, sound;
        uint32_t script, graphics;
    };
    // Size class 3 has its hotspot at (4, 9), size class 4 at (5, 11).
    const Case cases[] = {
        {entry::kSpawnEffectAAtPoint, 96, 92, 4, 1, kEffectScriptA, kGraphicsA},
        {entry::kSpawnEffectB, 96, 91, 4, 2, kEffectScriptB, kGraphicsA},
        {entry::kSpawnEffectCAtPoint, 95, 89, 4, 4, kEffectScriptC, kGraphicsB},
        {entry::kSpawnEffectDAtPoint, 95, 89, 4, 0, kEffectScriptD, kGraphicsB},
        {entry::kSpawnEffectE, 96, 91, 4, 0, kEffectScriptE, kGraphicsA},
        {entry::kSpawnEffectF, 96, 91, 0, 0, kEffectScriptE, kGraphicsA},
    };
    int n = kFirstEffect;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        setD(0, 100);
        setD(1, 100);
        setD(6, 61);
        call(c.routine);
        ASSERT_EQ(a(4), record(n));
        EXPECT_EQ(wordOf(n, kEntityX), c.x);
        EXPECT_EQ(wordOf(n, kEntityY), c.y);
        EXPECT_EQ(wordOf(n, kEntityPrevY), c.y);
        EXPECT_EQ(wordOf(n, kEntityLayer), c.layer);
        EXPECT_EQ(wordOf(n, kEntityFrame), 61);
        EXPECT_EQ(longOf(n, kEntityScriptPtr), c.script);
        EXPECT_EQ(longOf(n, kEntityGraphicsPtr), c.graphics);
        EXPECT_EQ(sounds(), c.sound == 0 ? std::vector<uint16_t>{} : std::vector<uint16_t>{c.sound});
        EXPECT_EQ(d(3), 0u);
        // The pool is not emptied between cases, so the next effect takes the next record.
        ++n;
    }
}

TEST_F(Effects, HotspotEntriesStartFromTheEntitysHotspot) {
    place(5, 200, 300);
    setWord(5, kEntitySizeClass, 2);  // hotspot (3, 7)
    setA(6, record(5));
    for (uint32_t routine : {entry::kSpawnEffectC, entry::kSpawnEffectH, entry::kSpawnEffectG,
                             entry::kSpawnEffectAAtHotspot, entry::kSpawnEffectD}) {
        call(routine);
        // The entity's x 200 plus its hotspot 3 gives the point 203. The effect then subtracts its
        // own hotspot, 4 for size class 3 or 5 for class 4, and lands at 199 or 198.
        EXPECT_EQ(peekWord(a(4) + kEntityX), 203 - (routine == entry::kSpawnEffectG || routine == entry::kSpawnEffectAAtHotspot ? 4 : 5));
    }
    EXPECT_EQ(sounds(), (std::vector<uint16_t>{4, 3, 1}));
    EXPECT_EQ(longOf(kFirstEffect + 1, kEntityScriptPtr), kEffectScriptH);
    EXPECT_EQ(longOf(kFirstEffect + 2, kEntityScriptPtr), kEffectScriptG);
}

TEST_F(Effects, AFullPoolCreatesNothingButStillSounds) {
    fillPool();
    // Nonzero contents make the later all-zero check meaningful: the routine has to wipe this
    // record itself.
    place(kNull, 9, 9, 0xFF);
    place(5, 200, 300);
    setA(6, record(5));
    call(entry::kSpawnEffectC);
    EXPECT_EQ(a(4), record(kNull));
    for (int32_t i = 0; i < kEntityRecordSize; ++i) ASSERT_EQ(peekByte(record(kNull) + i), 0) << i;
    EXPECT_EQ(sounds(), std::vector<uint16_t>{4});
    setFlags(Sim68k::kFlagZ);
    call(entry::kSpawnEffect);
    EXPECT_TRUE(flagN());
    EXPECT_FALSE(flagZ());
}

// The sound tells which effect was chosen: 1 for A, 2 for B, 4 for C, 3 for H. In these cases B or
// C appears when the ground value equals the entity's layer, and A or H when it differs.
TEST_F(Effects, TheChoosersGoByTheGroundUnderTheHotspot) {
    struct Case {
        uint32_t chooser;
        uint16_t layer, ground, sound;
    };
    const Case cases[] = {
        {entry::kSpawnEffectAOrB, 2, 2, 2}, {entry::kSpawnEffectAOrB, 2, 1, 1}, {entry::kSpawnEffectAOrB, 4, 3, 1},
        {entry::kSpawnEffectCOrH, 1, 1, 4}, {entry::kSpawnEffectCOrH, 1, 0, 3}, {entry::kSpawnEffectCOrH, 4, 3, 3},
    };
    place(5, 200, 300);
    setA(6, record(5));
    for (const Case& c : cases) {
        setWord(5, kEntityLayer, c.layer);
        ground_ = c.ground;
        call(c.chooser);
        EXPECT_EQ(sounds(), std::vector<uint16_t>{c.sound}) << c.layer << " on " << c.ground;
    }
}

TEST_F(Effects, TheColumnFallsBackOnTheColumnRecords) {
    fillPool();
    place(5, 200, 300);
    setA(6, record(5));
    // These three records are active too, yet the column overwrites them. The speed of 77 shows
    // that fields the routine does not write keep their old values.
    for (int n = 47; n <= 49; ++n) {
        place(n, 1, 1, 0x80);
        setWord(n, kEntitySpeed, 77);
    }
    call(entry::kSpawnColumnEffect);
    const uint16_t ys[] = {300 - 32, 300 - 80, 300 - 128};
    for (int i = 0; i < 3; ++i) {
        const int n = 47 + i;
        EXPECT_EQ(wordOf(n, kEntityX), 200);
        EXPECT_EQ(wordOf(n, kEntityY), ys[i]);
        // The frames run 9, 8, 7 up the column, and D6 is left holding the last one.
        EXPECT_EQ(wordOf(n, kEntityFrame), 9 - i);
        EXPECT_EQ(byteOf(n, kEntityStateFlags), 0xC1);
        EXPECT_EQ(wordOf(n, kEntitySpeed), 77);  // not cleared first
        EXPECT_EQ(longOf(n, kEntityScriptPtr), kColumnScript);
        EXPECT_EQ(wordOf(n, kEntitySizeClass), 6);
    }
    EXPECT_EQ(sounds(), std::vector<uint16_t>{35});
    EXPECT_EQ(d(6), 7u);
}

}  // namespace
}  // namespace game::update::test
