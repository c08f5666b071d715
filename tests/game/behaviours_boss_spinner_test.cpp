/*
 * Drives a boss whose gun goes round it an eighth of a turn a call, places a pair of shots at the
 * gun, fires due weapon sets from the first shot and, in one phase, plays patterns of frames. The
 * fixture lays out the tables in memory and fakes the direction, spawn, fire and random routines,
 * so that positions and choices can be reckoned by hand. Gun position, reload counts and pattern
 * pointer stay in memory between calls of spin, which the tests of several frames rely on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "tests/game/behaviours_enemy_fixture.h"

namespace game::behaviours::test {
namespace {

inline constexpr uint32_t kSets = 0x32000;
// The spawn fake hands out records from 51 on, so shot n of a call is found without searching.
inline uint32_t shotRecord(int n) { return record(51 + n); }

// The boss at (400, 300). Gun part g: first frame 0x10 + g, second shot at (+4, -2 - g) with frame
// 0x20 + g. Patterns: A = {1, 2}, B = {5}, C = {} (only its end); table entries 0-5 name A, 6-11
// name B, 12-15 name C.
class BossSpinner : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        useSignDirections();
        giveAnimations();
        setW(kEntityX, 400);
        setW(kEntityY, 300);
        // Eight bytes a part: the first shot's frame, the second shot's x and y offset, its frame.
        // Both frames and the y offset change with g, so a part read from the wrong place shows up
        // in the results.
        for (uint16_t g = 0; g < 8; ++g) {
            const uint32_t part = kBossGunPartTable + 8u * g;
            pokeWord(part, static_cast<uint16_t>(0x10 + g));
            pokeWord(part + 2, 4);
            pokeWord(part + 4, static_cast<uint16_t>(-2 - g));
            pokeWord(part + 6, static_cast<uint16_t>(0x20 + g));
        }
        poke(kPatternA, {1, 2, 0xFF});
        poke(kPatternB, {5, 0xFF});
        poke(kPatternC, {0xFF});
        for (uint32_t r = 0; r < 16; ++r) {
            const uint32_t pattern = r < 6 ? kPatternA : r < 12 ? kPatternB : kPatternC;
            // Entries are stored relative to the start of the table, not as addresses.
            pokeWord(kBossFramePatternTable + 2 * r, static_cast<uint16_t>(pattern - kBossFramePatternTable));
        }
        pokeLong(var(kBossWeaponSetsPtr), kSets);
        // Ten bytes a set. The second word is the base of the reload time, 20, 40 or 60, to which
        // a random number is added after firing.
        for (uint32_t s = 0; s < 3; ++s) {
            const uint32_t set = kSets + 10 * s;
            pokeWord(set, static_cast<uint16_t>(0x101 + s));
            pokeWord(set + 2, static_cast<uint16_t>(20 * (s + 1)));
            pokeWord(set + 4, static_cast<uint16_t>(0x300 + s));
            pokeWord(set + 6, static_cast<uint16_t>(0x400 + s));
            pokeWord(set + 8, static_cast<uint16_t>(0x500 + s));
            // No set is due within a test's few frames unless the test itself puts its count to 0.
            pokeWord(var(kBossWeaponReload) + 2 * s, 50);
        }
        // Code bits 1, 2, 4 and 8 are up, down, left and right. The length comes in D0 and the
        // code in D1; x goes back in D0 and y in D1.
        fakeRoutine(entry::kDirectionVectorA, [] {
            const uint16_t length = Sim68k::D(0).getWord();
            const uint16_t code = Sim68k::D(1).getWord() & 15;
            const bool diagonal = (code & 3) != 0 && (code & 12) != 0;
            // Rounded three quarters on a diagonal: a length of 32 gives (96 + 1) / 4 = 24 on each
            // axis.
            const auto part = static_cast<int16_t>(diagonal ? (3 * length + 1) / 4 : length);
            int16_t x = 0, y = 0;
            if (code & 1) y = static_cast<int16_t>(-part);
            if (code & 2) y = part;
            if (code & 4) x = static_cast<int16_t>(-part);
            if (code & 8) x = part;
            Sim68k::D(0).setWord(static_cast<uint16_t>(x));
            Sim68k::D(1).setWord(static_cast<uint16_t>(y));
        });
        // The new shot takes place and facing from the owner in A6, its frame from D4 and its
        // range from D2, and is returned in A4.
        fakeRoutine(entry::kSpawnShotAtOwner, [this] {
            const uint32_t owner = static_cast<uint32_t>(Sim68k::A(6).value);
            const uint32_t shot = shotRecord(shotsPlaced++);
            for (int32_t f : {kEntityX, kEntityY, kEntityFacing}) pokeWord(shot + f, peekWord(owner + f));
            pokeWord(shot + kEntityFrame, Sim68k::D(4).getWord());
            pokeWord(shot + kEntityRange, Sim68k::D(2).getWord());
            Sim68k::A(4).value = static_cast<int32_t>(shot);
        });
        fakeRoutine(entry::kFireWeapon, [this] {
            // Kind 0 makes no shot and leaves A4 as it was, so the caller goes on with whatever
            // record A4 named before.
            if (b(kEntityWeaponKind, static_cast<uint32_t>(Sim68k::A(6).value)) == 0) return;
            Sim68k::A(4).value = static_cast<int32_t>(record(90));
        });
        fakeRoutine(entry::kRandomByte, [this] {
            uint16_t r = 0;
            // An empty queue gives 0, which names table entry 0, pattern A.
            if (!randoms.empty()) {
                r = randoms.front();
                randoms.pop_front();
            }
            Sim68k::D(0).setWord(r);
        });
    }
    // The shot count starts again at 0, so shotRecord(0) and shotRecord(1) are the pair of the
    // latest call.
    void spin() {
        shotsPlaced = 0;
        run(entry::kBossSpinnerBehaviour);
    }
    // The 16 words of the table take 0x20 bytes, so the patterns begin right behind it, four bytes
    // apart.
    static constexpr uint32_t kPatternA = kBossFramePatternTable + 0x20;
    static constexpr uint32_t kPatternB = kBossFramePatternTable + 0x24;
    static constexpr uint32_t kPatternC = kBossFramePatternTable + 0x28;
    int shotsPlaced = 0;
    std::deque<uint16_t> randoms;
};

// From 0 the step down wraps to 7, so the ninth call is back at the first position.
TEST_F(BossSpinner, TheGunStepsDownThroughEightPositions) {
    std::vector<uint16_t> positions;
    for (int i = 0; i < 9; ++i) {
        spin();
        positions.push_back(w(kEntityGunPosition));
    }
    EXPECT_EQ(positions, (std::vector<uint16_t>{7, 6, 5, 4, 3, 2, 1, 0, 7}));
    setW(kEntityGunPosition, 0x1234);  // only the low three bits count
    spin();
    // 0x1234 & 7 = 4, and one step down is 3.
    EXPECT_EQ(w(kEntityGunPosition), 3);
}

// The gun steps before the shots are placed, so gunBefore 1 is drawn at g = 0.
TEST_F(BossSpinner, ThePairOfShotsStandsAtTheGunFacingAcrossTheRadius) {
    struct Case {
        uint16_t gunBefore;
        int16_t dx, dy;
    };
    // g = 0: 32 right (+8); g = 1: up-right, 24 on each axis (+8); g = 2: 32 up (+8 in x).
    for (const Case c : {Case{1, 40, 0}, Case{2, 32, -24}, Case{3, 8, -32}}) {
        setW(kEntityGunPosition, c.gunBefore);
        // D2 is handed through to the spawn routine and ends up as the range of the shot.
        Sim68k::D(2).value = 0x77;
        spin();
        const uint16_t g = c.gunBefore - 1;
        const uint32_t first = shotRecord(0);
        const uint32_t second = shotRecord(1);
        // The octants run from right through up to left and down, so g + 6 is a quarter turn
        // behind the radius: g = 0 lies to the right and faces octant 6, down.
        EXPECT_EQ(w(kEntityFacing), kOctantCodes[(g + 6) % 8]);
        EXPECT_EQ(sw(kEntityX, first), 400 + c.dx) << g;
        EXPECT_EQ(sw(kEntityY, first), 300 + c.dy);
        EXPECT_EQ(w(kEntityFrame, first), 0x10 + g);
        EXPECT_EQ(w(kEntityRange, first), 0x77);
        // The second shot is the first moved by the part's offsets, (+4, -2 - g).
        EXPECT_EQ(sw(kEntityX, second), 404 + c.dx);
        EXPECT_EQ(sw(kEntityY, second), 298 - g + c.dy);
        EXPECT_EQ(w(kEntityFrame, second), 0x20 + g);
    }
}

// The first shot stands at (440, 300) and faces down, so a player with x 440 below it is in line;
// distance and layer don't matter.
TEST_F(BossSpinner, AWeaponSetFiresFromTheFirstShotAtAPlayerInLine) {
    setW(kEntityGunPosition, 1);  // g = 0: the shots face down
    pokeWord(var(kBossWeaponReload), 0);
    pokeWord(var(kBossWeaponReload) + 2, 0);
    player(kPlayer2, 440, 900);  // below the first shot, far away, on another layer
    pokeWord(kPlayer2 + kEntityLayer, 3);
    randoms = {5};
    spin();
    ASSERT_EQ(callsOf(entry::kFireWeapon).size(), 1u);
    const uint32_t shooter = shotRecord(0);
    EXPECT_EQ(callsOf(entry::kFireWeapon)[0].a[6], shooter);
    // The shooter's kind is the low byte of the set's first word, 0x101.
    EXPECT_EQ(b(kEntityWeaponKind, shooter), 0x01);
    EXPECT_EQ(w(kEntityWeaponPower, shooter), 0x300);
    EXPECT_EQ(b(kEntityShotSpeed, shooter), 0x00);
    EXPECT_EQ(b(kEntityShotRange, shooter), 0x00);
    // The mark goes on the record that the fire routine returned in A4, not on the shooter.
    EXPECT_EQ(b(kEntityStateFlags, record(90)) & 0x40, 0x40);
    EXPECT_EQ(b(var(kBossWeaponFired), 0) & 1, 1);
    // The random 5 on top of the set's 20. One set fires in a frame, so the second stays at 0 and
    // the third just counts from 50 to 49.
    EXPECT_EQ(peekWord(var(kBossWeaponReload)), 5 + 20);
    EXPECT_EQ(peekWord(var(kBossWeaponReload) + 2), 0);  // due, waiting for a later frame
    EXPECT_EQ(peekWord(var(kBossWeaponReload) + 4), 49);
}

TEST_F(BossSpinner, NoPlayerInLineOrActiveMeansNoShot) {
    setW(kEntityGunPosition, 1);
    pokeWord(var(kBossWeaponReload), 0);
    player(kPlayer1, 900, 300);                 // active, not in line
    player(kPlayer2, 440, 900, 0x00);           // in line, inactive
    spin();
    EXPECT_EQ(callsOf(entry::kFireWeapon).size(), 0u);
    // A due set that finds nobody stays at 0 and is tried again in the next frame.
    EXPECT_EQ(peekWord(var(kBossWeaponReload)), 0);
    EXPECT_EQ(b(var(kBossWeaponFired), 0), 0);
}

TEST_F(BossSpinner, ASetWithWeaponKindZeroCountsAsFired) {
    // The low byte is the weapon kind, here 0, so the fire fake returns no new shot and A4 still
    // names the shooter.
    pokeWord(kSets, 0x0100);
    setW(kEntityGunPosition, 1);
    pokeWord(var(kBossWeaponReload), 0);
    pokeWord(var(kBossWeaponReload) + 2, 0);
    player(kPlayer1, 440, 400);
    randoms = {7};
    spin();
    EXPECT_EQ(callsOf(entry::kFireWeapon).size(), 1u);
    EXPECT_EQ(b(kEntityStateFlags, shotRecord(0)) & 0x40, 0x40);  // the shooter itself
    // The reload is set as after a real shot, 7 + 20, and the second set has to wait all the same.
    EXPECT_EQ(peekWord(var(kBossWeaponReload)), 27);
    EXPECT_EQ(peekWord(var(kBossWeaponReload) + 2), 0);
}

TEST_F(BossSpinner, FramePatternsRunOnlyInTheBossPhase) {
    setW(kEntityFrame, 9);
    spin();
    EXPECT_EQ(w(kEntityFrame), 9);
    EXPECT_EQ(peekLong(kEnemy + kEntityRoutePtr), 0u);
    // Bit 0 of the draw flags switches the patterns on; without it the frame and the pattern
    // pointer were left alone above.
    setB(kEntityDrawFlags, 1);
    setW(kEntityReloadTimer, 1);
    setW(kEntityReloadPeriod, 1);
    // The low four bits choose the entry, 0x30 & 15 = 0. With no pattern set yet, the first call
    // draws one and shows its first frame.
    randoms = {0x30};  // entry 0: pattern A
    std::vector<uint16_t> frames;
    for (int i = 0; i < 2; ++i) {
        spin();
        frames.push_back(w(kEntityFrame));
    }
    // A ends: A is drawn again and passed over, B (entry 7) is taken and shown at once.
    randoms = {3, 7};
    // The end of A takes the count from 1 to 0, which is not yet below 0, so the next pattern
    // follows without a pause.
    spin();
    frames.push_back(w(kEntityFrame));
    EXPECT_EQ(peekLong(kEnemy + kEntityRoutePtr), kPatternB);
    // B ends too, which takes the count below 0: animation 3, and the frame stays.
    spin();
    frames.push_back(w(kEntityFrame));
    EXPECT_EQ(frames, (std::vector<uint16_t>{1, 2, 5, 5}));
    EXPECT_EQ(peekLong(kEnemy + kEntityRoutePtr), kPatternA);
    EXPECT_EQ(w(kEntityAnimIndex), 3);
}

// The count is tested for going below 0, so a period of 2 gives three patterns: 2 to 1, 1 to 0, 0
// to -1.
TEST_F(BossSpinner, AfterPeriodPlusOnePatternsAnimationThreeStartsAndTheFrameStays) {
    setB(kEntityDrawFlags, 1);
    setL(kEntityRoutePtr, kPatternB);
    // Step 1 of B is its end marker, so the very first call ends the pattern.
    setW(kEntityRouteStep, 1);
    setW(kEntityFrame, 5);
    setW(kEntityReloadTimer, 0);
    setW(kEntityReloadPeriod, 2);
    randoms = {0};
    spin();
    EXPECT_EQ(w(kEntityAnimIndex), 3);
    EXPECT_EQ(peekLong(kEnemy + kEntityScriptPtr), scriptOf(3));
    EXPECT_EQ(w(kEntityFrame), 5);
    EXPECT_EQ(w(kEntityReloadTimer), 2);
    // The next pattern is chosen in the frame that starts the animation, but its first frame is
    // shown one call later.
    EXPECT_EQ(peekLong(kEnemy + kEntityRoutePtr), kPatternA);
    spin();
    EXPECT_EQ(w(kEntityFrame), 1);
}

TEST_F(BossSpinner, APatternOfOnlyItsEndIsReplacedInTheSameFrame) {
    setB(kEntityDrawFlags, 1);
    setL(kEntityRoutePtr, kPatternC);
    setW(kEntityReloadTimer, 5);
    randoms = {13, 12, 1};  // C twice (drawn again), then A
    spin();
    EXPECT_EQ(w(kEntityFrame), 1);
    // One pattern ended, so the count drops by one; the repeated draw of C doesn't count.
    EXPECT_EQ(w(kEntityReloadTimer), 4);
    EXPECT_EQ(callsOf(entry::kRandomByte).size(), 3u);
}

// With one pattern in all 16 entries no draw can differ from the current one, so the choice has to
// stop after kPatternDraws and take the same pattern again from step 0.
TEST_F(BossSpinner, ATableOfOnePatternEndsTheChoiceAfterOneRandomPeriod) {
    for (uint32_t r = 0; r < 16; ++r) {
        pokeWord(kBossFramePatternTable + 2 * r, static_cast<uint16_t>(kPatternA - kBossFramePatternTable));
    }
    setL(kEntityRoutePtr, kPatternA);
    setW(kEntityRouteStep, 2);
    Sim68k::D(1).value = 0x12345678;
    setA(6, kEnemy);
    // The instruction budget turns an endless search into a failed check instead of a hanging
    // test.
    const vxtest::CallResult r = call(entry::kChooseBossFramePattern, 1'000'000);
    EXPECT_FALSE(r.budgetExceeded);
    EXPECT_EQ(callsOf(entry::kRandomByte).size(), kPatternDraws);
    EXPECT_EQ(w(kEntityRouteStep), 0);
    EXPECT_EQ(d(0), kPatternA);
    EXPECT_EQ(d(1), 0x12345678u);
}

}  // namespace
}  // namespace game::behaviours::test
