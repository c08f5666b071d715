/*
 * Checks the chain that turns two positions into a distance, an angle, an octant and a direction
 * code, and then the choice of an enemy's target that is built on it. The fixture plants its own
 * lookup tables in simulated memory, so the expected angles and codes follow from those tables and
 * can be worked out by hand. The distance, angle and octant steps are called on their own first;
 * later tests run the combined routine and the target choice on entities poked into memory. The
 * target tests start with the timed object switched off, so the players are considered unless a
 * test turns it on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "tests/game/helpers_fixture.h"

namespace helperstest {
namespace {

using namespace Sim68k;

// The octant handlers in address order, and what each makes of theta.
const uint32_t kAngleHandlers[] = {
    entry::kAngle90Plus,   entry::kAngle270Minus, entry::kAngle90Minus, entry::kAngle270Plus,
    entry::kAngle180Minus, entry::kAngle180Plus,  entry::kAngle0Plus,   entry::kAngle360Minus,
};
// Both arrays are indexed like kAngleHandlers, so the three must keep the same order. Handler 5
// with theta 25, for example, gives 180 + 25 = 205.
int angleOf(int handler, int theta) {
    const int base[] = {90, 270, 90, 270, 180, 180, 0, 360};
    const int sign[] = {1, -1, -1, 1, -1, 1, 1, -1};
    return base[handler] + sign[handler] * theta;
}
// Handlers 0 and 2 are expected to leave D0's upper word zero; the other six keep the caller's
// upper word.
bool clearsUpperWord(int handler) { return handler == 0 || handler == 2; }

// Synthetic image tables: case k goes to handler k, ratio index q gives theta 4q + 1, and the
// octants map to the codes right, up-right, up, up-left, left, down-left, down, down-right.
class Targets : public HelpersTest {
protected:
    void SetUp() override {
        HelpersTest::SetUp();
        for (uint32_t k = 0; k < 8; ++k) {
            // The table holds a handler's distance from the table's own start as a word, not an
            // absolute address.
            pokeWord(kOctantHandlerOffsets + 2 * k,
                     static_cast<uint16_t>(kAngleHandlers[k] - kOctantHandlerOffsets));
        }
        // Theta runs from 1 at q 0 to 45 at q 11 without repeats, so an angle reveals which ratio
        // index was looked up.
        for (uint32_t q = 0; q < 12; ++q) {
            pokeByte(kRatioAngles + q, static_cast<uint8_t>(4 * q + 1));
        }
        // The codes use one bit per direction: 1 up, 2 down, 4 left, 8 right. Diagonals add two of
        // them, so up-right is 8 + 1 = 9.
        const uint8_t codes[] = {8, 9, 1, 5, 4, 6, 2, 10};
        for (uint32_t i = 0; i < 8; ++i) pokeByte(kOctantToDirectionTable + i, codes[i]);
    }

    static int theta(int q) { return 4 * q + 1; }

    // Overwrites both flag bytes whole but does not touch the layer, so a test that depends on the
    // layer has to poke it separately.
    void entity(uint32_t address, uint16_t x, uint16_t y, bool active = true,
                bool computer = false) {
        pokeWord(address + kEntityX, x);
        pokeWord(address + kEntityY, y);
        pokeByte(address + kEntityStateFlags, active ? 0x80 : 0x00);
        pokeByte(address + kEntityBehaviourFlags, computer ? 0x20 : 0x00);
    }
};

TEST_F(Targets, ChebyshevDistanceIsTheLargerAxisDifference) {
    struct Case {
        uint16_t px, py, qx, qy;
        uint16_t distance, dy;
    };
    // D0 gets the larger of the two absolute differences and D1 the vertical one: (10, 10) to (13,
    // 6) differs by 3 and 4, giving 4 and 4. Negating 0x8000 yields 0x8000 again, so the
    // comparison has to be unsigned for the last case.
    const Case cases[] = {
        {10, 10, 13, 6, 4, 4}, {10, 10, 10, 10, 0, 0}, {20, 5, 3, 9, 17, 4},
        {0, 0, 0x8000, 5, 0x8000, 5},  // -32768 counts as 32768
    };
    for (const Case& c : cases) {
        setD(0, 0x11110000 | c.px);
        setD(1, 0x22220000 | c.py);
        setD(6, 0x66660000 | c.qx);
        setD(7, 0x77770000 | c.qy);
        call(entry::kChebyshevDistance);
        EXPECT_EQ(d(0), 0x11110000u | c.distance) << c.px << "," << c.py;
        EXPECT_EQ(d(1), 0x22220000u | c.dy);
        EXPECT_EQ(d(6), 0x66660000u | c.qx);
        EXPECT_EQ(d(7), 0x77770000u | c.qy);
    }
}

TEST_F(Targets, VectorToAngleChoosesCaseAndRatioIndex) {
    struct Case {
        int16_t dx, dy;
        int caseNumber, q;
    };
    // The case number adds 1 for negative dx, 2 for negative dy and 4 when |dx| exceeds |dy|. The
    // index q is twice the larger difference divided by the smaller, rounded down, with a zero
    // divisor taken as 1 and the result limited to 11. So (7, -2) gives case 2 + 4 = 6 and q 14 /
    // 2 = 7, while (6, 0) gives 12, cut to 11.
    const Case cases[] = {
        {0, 0, 0, 0},     {3, 0, 4, 6},    {6, 0, 4, 11},   {5, 5, 0, 2},    {7, -2, 6, 7},
        {100, 1, 4, 11},  {-3, -9, 3, 6},  {-1, 4, 1, 8},   {-8, 1, 5, 11},  {-9, -4, 7, 4},
        {2, -5, 2, 5},
    };
    for (const Case& c : cases) {
        const uint16_t sx = 1000, sy = 2000;
        setD(0, 0xAAAA0000 | sx);
        setD(1, 0xBBBB0000 | sy);
        setD(2, static_cast<uint16_t>(sx + c.dx));
        setD(3, static_cast<uint16_t>(sy + c.dy));
        setD(7, 0x77771234);
        call(entry::kVectorToAngle);
        const uint16_t angle = static_cast<uint16_t>(angleOf(c.caseNumber, theta(c.q)));
        const uint32_t upper = clearsUpperWord(c.caseNumber) ? 0 : 0xAAAA0000u;
        EXPECT_EQ(d(0), upper | angle) << c.dx << "," << c.dy;
        // A0 is left at the handler that ran, which checks the case number separately from the
        // angle.
        EXPECT_EQ(a(0), kAngleHandlers[c.caseNumber]) << c.dx << "," << c.dy;
        EXPECT_EQ(d(1), 0xBBBB0000u | sy);
        // D7 returns with its low word intact but its upper word cleared.
        EXPECT_EQ(d(7), 0x00001234u);
    }
}

TEST_F(Targets, AngleToOctantCutsSectorsFrom22Degrees) {
    struct Case {
        int16_t angle;
        uint16_t octant;
    };
    // Sectors are 45 degrees wide and octant n starts at 22 + 45 * (n - 1), so octant 5 starts at
    // 202. From 337 upwards, and below 22 including negative angles, the result is octant 0.
    const Case cases[] = {
        {21, 0},  {22, 1},  {66, 1},  {67, 2},  {111, 2}, {112, 3}, {156, 3}, {157, 4}, {201, 4},
        {202, 5}, {246, 5}, {247, 6}, {291, 6}, {292, 7}, {336, 7}, {337, 0}, {360, 0}, {-5, 0},
    };
    for (const Case& c : cases) {
        setD(0, 0xAAAA0000 | static_cast<uint16_t>(c.angle));
        setD(1, 0x12348000);
        call(entry::kAngleToOctant);
        EXPECT_EQ(d(0), 0xAAAA0000u | c.octant) << c.angle;
        EXPECT_EQ(d(1), 0x00008000u);
        EXPECT_TRUE(flag(kFlagN));  // from the restored D1 word
    }
}

TEST_F(Targets, DirectionAndDistanceToKeepsD2ToD7AndFlagsTheDistance) {
    const uint32_t from = 0x110000, to = 0x110100;
    struct Case {
        uint16_t tx, ty;
        uint16_t code, distance;
    };
    // (30, -10): case 6, q 6, theta 25 -> octant 1 (up-right). Same place: case 0, q 0, 91 -> up.
    for (const Case& c : {Case{130, 90, 9, 30}, Case{100, 100, 1, 0}}) {
        entity(from, 100, 100);
        entity(to, c.tx, c.ty);
        setA(6, from);
        setA(4, to);
        for (int n = 2; n < 8; ++n) setD(n, 0x01010101u * static_cast<uint32_t>(n));
        // All ones beforehand, so the full-width check of D1 shows that the routine clears the
        // upper word too.
        setD(1, 0xFFFFFFFF);
        call(entry::kDirectionAndDistanceTo);
        EXPECT_EQ(d(0) & 0xFFFF, c.code) << c.tx;
        EXPECT_EQ(d(1), c.distance);
        for (int n = 2; n < 8; ++n) EXPECT_EQ(d(n), 0x01010101u * static_cast<uint32_t>(n));
        EXPECT_EQ(flag(kFlagZ), c.distance == 0);
        EXPECT_FALSE(flag(kFlagN));
        EXPECT_FALSE(flag(kFlagV));
        EXPECT_FALSE(flag(kFlagC));
    }
}

class EnemyTarget : public Targets {
protected:
    static constexpr uint32_t kEnemy = 0x110000;
    static constexpr uint32_t kObject = 0x110200;
    // These initialisers run while the fixture object is constructed, before SetUp.
    const uint32_t p1 = var(kPlayer1Entity);
    const uint32_t p2 = var(kPlayer2Entity);

    void SetUp() override {
        Targets::SetUp();
        entity(kEnemy, 100, 100);
        pokeWord(kEnemy + kEntityLayer, 3);
        // A timer of 0xFFFF and a pointer of 0xFFFFFFFF both mean that there is no timed object.
        pokeWord(var(kTimedObjectTimer), 0xFFFF);
        pokeLong(var(kTimedObjectPtr), 0xFFFFFFFF);
        setA(6, kEnemy);
        setD(4, 0x44444444);
    }
};

TEST_F(EnemyTarget, TieBetweenThePlayersGoesToPlayerTwo) {
    entity(p1, 130, 100);  // 30 to the right
    entity(p2, 70, 110);   // 30 to the left
    call(entry::kChooseEnemyTarget);
    EXPECT_EQ(a(4), p2);
    EXPECT_EQ(a(3), p2);
    // (-30, 10): case 5, q 6, 180 + 25 = 205 -> octant 5 (down-left).
    EXPECT_EQ(d(0) & 0xFFFF, 6u);
    EXPECT_EQ(d(1), 30u);
    EXPECT_EQ(d(2) & 0xFFFF, 70u);
    EXPECT_EQ(d(3) & 0xFFFF, 110u);
    // The low word 0x1E is 30, the distance both players share.
    EXPECT_EQ(d(4), 0xFFFF001Eu);
    EXPECT_EQ(d(6) & 0xFFFF, 100u);
    EXPECT_EQ(d(7) & 0xFFFF, 100u);
}

TEST_F(EnemyTarget, NearerEligiblePlayerIsTaken) {
    entity(p1, 110, 100);
    entity(p2, 40, 100);
    call(entry::kChooseEnemyTarget);
    EXPECT_EQ(a(4), p1);
    EXPECT_EQ(d(1), 10u);
    // (10, 0): case 4, q 20 limited to 11, 180 - 45 = 135 -> octant 3 (up-left).
    EXPECT_EQ(d(0) & 0xFFFF, 5u);

    // A computer-controlled player is never a target, however near.
    entity(p1, 110, 100, true, true);
    call(entry::kChooseEnemyTarget);
    EXPECT_EQ(a(4), p2);
    EXPECT_EQ(d(1), 60u);
    // (-60, 0): case 5, q 11, 180 + 45 = 225 -> octant 5.
    EXPECT_EQ(d(0) & 0xFFFF, 6u);
}

TEST_F(EnemyTarget, NoEligiblePlayerGivesMinusOne) {
    entity(p1, 110, 100, true, true);
    entity(p2, 120, 100, false);
    call(entry::kChooseEnemyTarget);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_EQ(d(1), 0x0000FFFFu);
    // A4 holds player two even though nothing was chosen, so it cannot show whether a target
    // exists; D0 = -1 and A3 = 0 do.
    EXPECT_EQ(a(4), p2);
    EXPECT_EQ(a(3), 0u);
    EXPECT_EQ(d(2), 0u);
    EXPECT_EQ(d(3), 0u);
    EXPECT_EQ(d(4), 0xFFFFFFFFu);
}

TEST_F(EnemyTarget, RunningTimedObjectIsTheTargetAndTakesTheEnemysLayer) {
    entity(p1, 101, 100);
    entity(kObject, 100, 60);
    pokeWord(kObject + kEntityLayer, 0);
    pokeWord(var(kTimedObjectTimer), 0);  // 0 still counts as running
    pokeLong(var(kTimedObjectPtr), kObject);
    call(entry::kChooseEnemyTarget);
    // The object wins at distance 40 although player one is only 1 away, so distance plays no part
    // against a running timed object.
    EXPECT_EQ(a(4), kObject);
    EXPECT_EQ(a(3), kObject);
    EXPECT_EQ(peekWord(kObject + kEntityLayer), 3);
    // (0, -40): case 2, q 11, 90 - 45 = 45 -> octant 1 (up-right).
    EXPECT_EQ(d(0) & 0xFFFF, 9u);
    EXPECT_EQ(d(1), 40u);
    EXPECT_EQ(d(2) & 0xFFFF, 100u);
    EXPECT_EQ(d(3) & 0xFFFF, 60u);
    // D4 keeps its value from SetUp here, whereas a choice between the players overwrites it.
    EXPECT_EQ(d(4), 0x44444444u);

    // Without a timer, or without an object, the players are considered.
    for (auto [timer, object] : {std::pair<uint16_t, uint32_t>{0xFFFF, kObject}, {5, 0xFFFFFFFF}}) {
        pokeWord(var(kTimedObjectTimer), timer);
        pokeLong(var(kTimedObjectPtr), object);
        call(entry::kChooseEnemyTarget);
        EXPECT_EQ(a(4), p1);
        EXPECT_EQ(d(1), 1u);
    }
}

}  // namespace
}  // namespace helperstest
