/*
 * Runs the direction helpers one at a time in the simulated 68k machine: each test loads registers
 * and memory, calls a routine by its address and compares what it leaves. Directions are codes of
 * four bits, 1 for negative y, 2 for positive y, 4 for negative x and 8 for positive x, so 9
 * points right and up. Lookup and vector tables are filled by the tests themselves with values
 * that reveal which entry was read. Registers start with marked upper halves, because whether a
 * routine writes a word or a whole long is part of the checked result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/helpers_fixture.h"

namespace helperstest {
namespace {

using namespace Sim68k;

class Directions : public HelpersTest {};

TEST_F(Directions, TwoThirdsRoundsUpAndKeepsD1) {
    struct Case {
        uint32_t in;
        uint32_t out;
    };
    // The result is 2n/3 rounded up: 0x64 is 100, and 200/3 = 66.67 gives 67, or 0x43. An input of
    // 1 therefore stays 1 and a moving entity is not slowed to a halt.
    const Case cases[] = {
        {0x00000000, 0x00000000}, {0x00000001, 0x00000001}, {0x00000002, 0x00000002},
        {0x00000003, 0x00000002}, {0x00000064, 0x00000043}, {0x00007FFF, 0x00005555},
        {0xABCD0006, 0x00000004},  // only the low word counts
        // A negative speed: the division overflows and the floor of 1 keeps the sign's upper word.
        {0x0000FFFF, 0xFFFF0001}, {0x1234FFF0, 0xFFFF0001},
    };
    for (const Case& c : cases) {
        setD(0, c.in);
        setD(1, 0xDEADBEEF);
        call(entry::kTwoThirds);
        EXPECT_EQ(d(0), c.out) << std::hex << c.in;
        EXPECT_EQ(d(1), 0xDEADBEEFu) << std::hex << c.in;
    }
}

TEST_F(Directions, ReduceStepsByThirdKeepsSignAndLeavesTheRemainderInD1) {
    struct Case {
        uint32_t d6, d7, out6, out7, d1;
    };
    // Each component loses its third, truncated toward zero, and comes back sign-extended to a
    // long: -5 / 3 is -1 remainder -2, so 0xFFFB becomes -4. D1 keeps its low word and takes the
    // remainder of the last division in its upper word. That is D7's remainder unless D7 is zero,
    // when D6's stays: 5 and 0 leave 2 there. The last row shows a negative remainder, -1 as
    // 0xFFFF.
    const Case cases[] = {
        {0x00000003, 0x0000FFFD, 0x00000002, 0xFFFFFFFE, 0x00005678},
        {0x00000000, 0x00000001, 0x00000000, 0x00000001, 0x00015678},
        {0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x12345678},  // no division at all
        {0x0000FFFB, 0x00000004, 0xFFFFFFFC, 0x00000003, 0x00015678},
        {0xAAAA0005, 0x00000000, 0x00000004, 0x00000000, 0x00025678},
        {0x00000002, 0x0000FFFF, 0x00000002, 0xFFFFFFFF, 0xFFFF5678},
    };
    for (const Case& c : cases) {
        setD(6, c.d6);
        setD(7, c.d7);
        setD(1, 0x12345678);
        call(entry::kReduceStepsByThird);
        EXPECT_EQ(d(6), c.out6) << std::hex << c.d6;
        EXPECT_EQ(d(7), c.out7) << std::hex << c.d7;
        EXPECT_EQ(d(1), c.d1) << std::hex << c.d6 << " " << c.d7;
    }
}

TEST_F(Directions, StepToDirectionBitsFollowsTheSignsOfTheLastStep) {
    struct Case {
        uint16_t x, y;
        uint32_t code;
    };
    // Only the signs count, not the sizes: -2 and 3 give 4 + 2 = 6, and so does the extreme pair
    // 0x8000 and 0x7FFF. A zero component adds no bit.
    const Case cases[] = {
        {0xFFFE, 3, 6}, {0, 0, 0}, {5, 0xFFFF, 9}, {0, 0xFFF9, 1}, {4, 0, 8}, {0x8000, 0x7FFF, 6},
    };
    const uint32_t entity = 0x110000;
    for (const Case& c : cases) {
        pokeWord(entity + kEntityStepX, c.x);
        pokeWord(entity + kEntityStepY, c.y);
        setA(6, entity);
        // All ones beforehand, so the comparison fails unless the routine sets the whole long and
        // not just its low bits.
        setD(0, 0xFFFFFFFF);
        call(entry::kStepToDirectionBits);
        EXPECT_EQ(d(0), c.code) << c.x << "," << c.y;
    }
}

// The nine handlers, in the order of `kHandlers`, and what they leave for L and d.
struct Handler {
    uint32_t address;
    int x, y;          // components as multiples: 1 = L or d, -1 its negation, 0 nothing
    bool diagonal;     // d instead of L
    bool d0Cleared, d1Cleared;  // register cleared as a long (else the upper word is kept)
};
// On an axis the register of the idle component is cleared as a long while the other one keeps its
// upper word; the diagonals keep both upper words and the zero vector keeps neither. The tests
// pick rows by position modulo 9, so adding or removing a row means changing those expressions
// too.
const Handler kHandlers[] = {
    {entry::kVectorZero, 0, 0, false, true, true},
    {entry::kVectorUp, 0, -1, false, true, false},
    {entry::kVectorUpRight, 1, -1, true, false, false},
    {entry::kVectorRight, 1, 0, false, false, true},
    {entry::kVectorDownRight, 1, 1, true, false, false},
    {entry::kVectorDown, 0, 1, false, true, false},
    {entry::kVectorDownLeft, -1, 1, true, false, false},
    {entry::kVectorLeft, -1, 0, false, false, true},
    {entry::kVectorUpLeft, -1, -1, true, false, false},
};

// Builds the register a handler should leave. A sign of -1 with magnitude 24 wraps to 0xFFE8, and
// with an upper half of 0xAAAA the result is 0xAAAAFFE8. The low word of `upper` is ignored.
uint32_t expectedRegister(uint32_t upper, int sign, uint32_t magnitude, bool cleared) {
    const uint16_t low = static_cast<uint16_t>(sign * static_cast<int>(magnitude));
    return cleared ? low : ((upper & 0xFFFF0000u) | low);
}

TEST_F(Directions, VectorHandlersGiveAxesOfLengthLAndDiagonalsOfThreeQuarters) {
    struct Length {
        uint32_t l, d;
    };
    // Lengths 10 and 1 pin down the rounding of the diagonal: 7.5 becomes 7 but 0.75 becomes 1,
    // which is what (3L + 1) >> 2 gives. Plain truncation would turn a diagonal step of length 1
    // into no step.
    const Length lengths[] = {{32, 24}, {10, 7}, {1, 1}, {0, 0}, {16, 12}};
    for (const Length& len : lengths) {
        for (const Handler& h : kHandlers) {
            setD(0, 0xAAAA0000 | len.l);
            // The low word 0x1234 is leftover data that the handler has to replace, even when the
            // y component is zero.
            setD(1, 0xBBBB1234);
            call(h.address);
            const uint32_t m = h.diagonal ? len.d : len.l;
            // The right-pointing axis leaves D0 untouched: it already holds L.
            EXPECT_EQ(d(0), expectedRegister(0xAAAA0000, h.x, m, h.d0Cleared))
                << std::hex << h.address << " L=" << std::dec << len.l;
            EXPECT_EQ(d(1), expectedRegister(0xBBBB0000, h.y, m, h.d1Cleared))
                << std::hex << h.address << " L=" << std::dec << len.l;
        }
    }
}

TEST_F(Directions, VectorRoutinesReturnThroughTheHandlerTheirTableNames) {
    const uint32_t routines[] = {entry::kDirectionVectorA, entry::kDirectionVectorB,
                                 entry::kDirectionVectorC, entry::kDirectionVectorD};
    const uint32_t tables[] = {kVectorTableA, kVectorTableB, kVectorTableC, kVectorTableD};
    for (int r = 0; r < 4; ++r) {
        // Each table its own rotation of the handlers, so a wrong table shows.
        for (uint32_t code = 0; code < 16; ++code) {
            // Table r holds handler (code + r) % 9 at each code. All sixteen slots are filled, so
            // no masked code can jump through an unset pointer.
            pokeLong(tables[r] + 4 * code,
                     kHandlers[(code + static_cast<uint32_t>(r)) % 9].address);
        }
        // 0x13 and 0xF9 carry bits above the fourth, which must be dropped: they select entries 3
        // and 9. With the third table (r = 2), code 0x0A picks handler (10 + 2) % 9 = 3, the
        // right-pointing axis, so D0 stays 0xAAAA0020 and D1 becomes 0.
        for (uint32_t code : {0x13u, 0x03u, 0x0Au, 0xF9u}) {
            const Handler& h = kHandlers[((code & 15) + static_cast<uint32_t>(r)) % 9];
            setD(0, 0xAAAA0020);  // L = 32
            setD(1, 0xBBBB0000 | code);
            const uint32_t stack = a(7);
            call(routines[r]);
            const uint32_t m = h.diagonal ? 24 : 32;
            EXPECT_EQ(d(0), expectedRegister(0xAAAA0000, h.x, m, h.d0Cleared)) << r << " " << code;
            // D1's upper word survives the scaling of the code, whatever the handler does.
            EXPECT_EQ(d(1), expectedRegister(0xBBBB0000, h.y, m, h.d1Cleared)) << r << " " << code;
            // The stack pointer must be back where it was, so the jump through the table may
            // neither leave an address behind nor take one too many.
            EXPECT_EQ(a(7), stack);
        }
    }
}

TEST_F(Directions, WordLookupsUseTheLowFourBitsOfD1) {
    struct Routine {
        uint32_t entryAddress, table;
    };
    const Routine routines[] = {{entry::kTurnDirectionA, kTurnTableA},
                                {entry::kTurnDirectionB, kTurnTableB},
                                {entry::kReverseDirection, kReverseTable}};
    for (const Routine& r : routines) {
        for (uint32_t code = 0; code < 16; ++code) {
            // Each entry combines the low word of its table's address with its index, so the value
            // found in D1 tells both which table and which entry were read.
            pokeWord(r.table + 2 * code, static_cast<uint16_t>(r.table + code));
        }
        // 0x1A5 has bits set beyond the low byte as well; it must still read entry 5.
        for (uint32_t code : {0x13u, 0x0Fu, 0x00u, 0x1A5u}) {
            setD(1, 0xABCD0000 | code);
            call(r.entryAddress);
            EXPECT_EQ(d(1), 0xABCD0000u | static_cast<uint16_t>(r.table + (code & 15)))
                << std::hex << r.entryAddress << " " << code;
        }
    }
}

TEST_F(Directions, D0LookupsMaskTheCodeAndZeroExtendBytes) {
    struct Routine {
        uint32_t entryAddress, table;
        uint32_t mask;
        bool words;
    };
    // The mask gives the number of entries and `words` their size. A byte entry replaces the low
    // word of D0 zero-extended, and in both sizes the upper word of D0 is kept.
    const Routine routines[] = {
        {entry::kControlBitsToDirection, kControlBitsTable, 15, false},
        {entry::kOctantToDirection, kOctantToDirectionTable, 7, false},
        {entry::kDirectionToOctant, kDirectionToOctantTable, 15, false},
        {entry::kDirectionToAnimNumber, kAnimNumberTable, 15, true},
        {entry::kDirectionToAnimNumberB, kAnimNumberTableB, 15, true},
        // Eight words of its own; codes 8-15 read what follows the table.
        {entry::kDirectionToAnimNumberC, kAnimNumberTableC, 15, true},
    };
    for (const Routine& r : routines) {
        const uint32_t entries = r.mask + 1;
        // The table is filled just before its own routine runs. Sixteen words at the third
        // animation table reach past its own eight, so filling all tables up front could let one
        // overwrite another.
        for (uint32_t i = 0; i < entries; ++i) {
            if (r.words) {
                pokeWord(r.table + 2 * i, static_cast<uint16_t>(0xF000 + 16 * i + 1));
            } else {
                // The top bit is set in every byte, so a sign-extending load would show as 0xFF in
                // the upper half of the word.
                pokeByte(r.table + i, static_cast<uint8_t>(0x80 + i));
            }
        }
        // 0x0B tells the two masks apart: it reads entry 11 under mask 15 but entry 3 under mask
        // 7. 0xFF09 checks that the high byte is ignored.
        for (uint32_t code : {0x13u, 0x0Bu, 0xFF09u}) {
            const uint32_t i = code & r.mask;
            setD(0, 0x12340000 | code);
            call(r.entryAddress);
            const uint32_t low = r.words ? 0xF000 + 16 * i + 1 : 0x80 + i;
            EXPECT_EQ(d(0), 0x12340000u | low) << std::hex << r.entryAddress << " " << code;
        }
    }
}

TEST_F(Directions, TurnDirectionRandomlyTurnsByTheRandomBytesLowBits) {
    constexpr uint32_t kRandomTable = 0x80F24;
    constexpr int32_t kRandomTableIndex = 0xC70;
    pokeWord(kTurnTableA + 2 * 1, 9);
    pokeWord(kTurnTableB + 2 * 1, 5);
    struct Case {
        uint8_t randomByte;
        uint16_t turned;
    };
    // The bytes end in the bits 00, 01, 10 and 11. The first turns direction 1 through table A to
    // 9, the second through table B to 5, and the other two leave it at 1.
    const Case cases[] = {{0x04, 9}, {0x05, 5}, {0x06, 1}, {0xFF, 1}};
    for (const Case& c : cases) {
        // The index is advanced before the byte is fetched: starting from 9, the routine reads
        // byte 10 and stores 10 back. Each case has to reset it, since the previous call moved it
        // on.
        pokeWord(var(kRandomTableIndex), 9);
        pokeByte(kRandomTable + 10, c.randomByte);
        // The non-zero low word enables the turn, and D0 must come back unchanged.
        setD(0, 0x77770003);
        setD(1, 0x55550001);
        call(entry::kTurnDirectionRandomly);
        EXPECT_EQ(d(1), 0x55550000u | c.turned) << int{c.randomByte};
        EXPECT_EQ(d(0), 0x77770003u);
        EXPECT_EQ(peekWord(var(kRandomTableIndex)), 10);
    }
    // A zero low word in D0 disables the turn and leaves the random sequence alone.
    pokeWord(var(kRandomTableIndex), 9);
    setD(0, 0x12340000);
    setD(1, 0x55550001);
    call(entry::kTurnDirectionRandomly);
    EXPECT_EQ(d(1), 0x55550001u);
    EXPECT_EQ(d(0), 0x12340000u);
    EXPECT_EQ(peekWord(var(kRandomTableIndex)), 9);
}

// The host's 8-way step for an entity without an analog stick.
void eightWayStep() {
    const uint16_t s = D(0).getWord();
    // Three quarters of the speed, rounded as the vector handlers do it: a speed of 8 gives 25 >>
    // 2 = 6.
    const uint16_t dd = static_cast<uint16_t>((3u * s + 1) >> 2);
    auto neg = [](uint16_t v) { return static_cast<uint16_t>(0u - v); };
    uint16_t x = 0, y = 0;
    // Opposite bits together, such as 3 for up and down, match no case and give a zero step.
    switch (D(1).getWord()) {
        case 1: y = neg(s); break;
        case 2: y = s; break;
        case 4: x = neg(s); break;
        case 8: x = s; break;
        case 5: x = neg(dd); y = neg(dd); break;
        case 6: x = neg(dd); y = dd; break;
        case 9: x = dd; y = neg(dd); break;
        case 10: x = dd; y = dd; break;
        default: break;
    }
    // Word writes keep the upper halves of D0 and D1, which the test below compares. Both inputs
    // have been read by now, so overwriting them is harmless.
    D(0).setWord(x);
    D(1).setWord(y);
}

TEST_F(Directions, VelocityRoutinesAskTheHostAndKeepA3AndTheFlags) {
    fakeHostService(3, eightWayStep);
    fakeHostService(4, eightWayStep);
    struct Case {
        uint32_t routine;
        int slot;
        uint16_t code;
        uint16_t x, y;
    };
    // Code 9 at speed 8 gives x = 6 and y = -6, or 0xFFFA. The snapped routine differs in the host
    // service it must ask, slot 4 instead of 3.
    const Case cases[] = {
        {entry::kVelocityFromDirection, 3, 9, 6, 0xFFFA},
        {entry::kVelocityFromDirection, 3, 3, 0, 0},
        {entry::kVelocityFromDirectionSnapped, 4, 2, 0, 8},
    };
    for (const Case& c : cases) {
        setD(0, 0xAAAA0008);
        setD(1, 0xBBBB0000 | c.code);
        setA(3, 0x00123456);
        setA(6, 0x110000);
        // A recognisable set of condition codes, X, N and C on with Z and V off, that must survive
        // the call to the host.
        statusRegister = (statusRegister & ~0xFFu) | kFlagX | kFlagN | kFlagC;
        const uint32_t stack = a(7);
        // The call log grows over the cases and slot 3 is used twice, so only the increase counts.
        // The assertion on it also guarantees that the log has an entry before back() reads it.
        const size_t before = serviceCalls(c.slot).size();
        call(c.routine);
        ASSERT_EQ(serviceCalls(c.slot).size(), before + 1) << c.slot;
        EXPECT_EQ(serviceCalls(c.slot).back().a[6], 0x110000u);
        EXPECT_EQ(d(0), 0xAAAA0000u | c.x);
        EXPECT_EQ(d(1), 0xBBBB0000u | c.y);
        EXPECT_EQ(a(3), 0x00123456u);
        EXPECT_EQ(a(7), stack);
        EXPECT_EQ(statusRegister & 0xFFu, kFlagX | kFlagN | kFlagC);
    }
}

TEST_F(Directions, StepAlongFacingMovesTheEntityByTheFacingsStep) {
    const uint32_t entity = 0x110000;
    // A table entry is four bytes, the x step and then the y step, here 3 and -2 for facing 9.
    pokeWord(kFacingStepTable + 4 * 9, 3);
    pokeWord(kFacingStepTable + 4 * 9 + 2, 0xFFFE);
    pokeWord(entity + kEntityX, 100);
    pokeWord(entity + kEntityY, 50);
    pokeWord(entity + kEntityFacing, 0x0019);  // 0x19 masks to 9
    setA(6, entity);
    setD(0, 0x11110000);
    setD(1, 0x22220000);
    call(entry::kStepAlongFacing);
    EXPECT_EQ(peekWord(entity + kEntityX), 103);
    EXPECT_EQ(peekWord(entity + kEntityY), 48);
    // The low words left behind are part of the contract: D0 holds the table offset 4 * 9 = 0x24
    // and D1 the y step just added. The upper words are untouched.
    EXPECT_EQ(d(0), 0x11110024u);
    EXPECT_EQ(d(1), 0x2222FFFEu);
}

TEST_F(Directions, RecentFacingsDirectionSumsTheRingsSteps) {
    struct Case {
        uint16_t x, y;
        uint16_t sumX, sumY;
        uint32_t code;
    };
    // Each sum is 32 times one step, kept as a word: 32 * -2 = -64 is 0xFFC0. The code follows
    // from the signs of the sums, so the first row gives right plus up, 8 + 1 = 9.
    const Case cases[] = {
        {3, 0xFFFE, 96, 0xFFC0, 9},
        {0, 0, 0, 0, 0},
        {0x0400, 1, 0x8000, 32, 6},  // 32 x 0x400 wraps to a negative sum
    };
    for (const Case& c : cases) {
        // Every slot of the ring holds the same facing, so the sum does not depend on where the
        // ring currently starts.
        for (uint32_t i = 0; i < 32; ++i) pokeByte(var(kRecentFacings) + i, 10);
        pokeWord(kRecentFacingsStepTable + 4 * 10, c.x);
        pokeWord(kRecentFacingsStepTable + 4 * 10 + 2, c.y);
        setD(2, 0x12345678);
        setA(0, 0x00ABCDEF);
        call(entry::kRecentFacingsDirection);
        EXPECT_EQ(d(0), c.sumX);
        EXPECT_EQ(d(1), c.sumY);
        EXPECT_EQ(d(7), c.code);
        // D2 comes back with its low word only; its upper word is cleared.
        EXPECT_EQ(d(2), 0x00005678u);
        EXPECT_EQ(a(0), 0x00ABCDEFu);
    }
}

}  // namespace
}  // namespace helperstest
