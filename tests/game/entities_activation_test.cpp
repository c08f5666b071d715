/*
 * Checks how an activation is counted and credited to a player, and how the enemy pool is searched
 * for a live target. Each test sets registers and game variables, runs the real routine and reads
 * both back. Opening gates and updating the gate distance are faked; the gate fake supplies the
 * number that registration credits.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/entities_fixture.h"

namespace game::entities::test {
namespace {

class Activations : public EntitiesTest {
protected:
    void SetUp() override {
        EntitiesTest::SetUp();
        fakeRoutine(entry::kUpdateGateDistance);
    }
    // openReachedGates answering with D4 (low word: exits toward other levels opened).
    void gatesOpen(uint32_t d4) {
        // The lambda runs after gatesOpen has returned, so it holds d4 by value. Overwriting D0
        // means the side must be read or saved before this call, or the credit would go by 0x7777.
        fakeRoutine(entry::kOpenReachedGates, [d4] {
            Sim68k::D(4).value = static_cast<int32_t>(d4);
            Sim68k::D(0).value = 0x7777;
        });
    }
};

TEST_F(Activations, CreditsGoToThePlayerOfTheSideOrToNobody) {
    struct Case {
        uint16_t side;
        uint32_t d4;
        uint16_t p1, p2;
    };
    // Only the low word of D4 is credited: for side 0x0081, 0x00030002 adds 2 to the second tally,
    // not 3.
    for (const Case& c : {Case{0x0081, 0x00030002, 0, 2}, Case{0xFFFF, 0x00020002, 0, 0},
                          Case{0x0080, 0x00010000, 0, 0}, Case{0x0000, 0x00010001, 1, 0}}) {
        pokeWord(var(kExitTallies), 0);
        pokeWord(var(kExitTallies + 2), 0);
        pokeWord(var(kActivationsRemaining), 3);
        pokeWord(var(kActivationsDone), 5);
        gatesOpen(c.d4);
        const size_t before = callsOf(entry::kUpdateGateDistance).size();
        setD(0, 0xAB000000u | c.side);
        setA(6, 0x00123456);
        call(entry::kRegisterActivation);
        EXPECT_EQ(peekWord(var(kActivationsRemaining)), 2);
        EXPECT_EQ(peekWord(var(kActivationsDone)), 6);
        EXPECT_EQ(peekWord(var(kExitTallies)), c.p1) << std::hex << c.side;
        EXPECT_EQ(peekWord(var(kExitTallies + 2)), c.p2) << std::hex << c.side;
        EXPECT_EQ(callsOf(entry::kUpdateGateDistance).size(), before + 1);
        EXPECT_EQ(a(6), 0x00123456u);
    }
}

TEST_F(Activations, TheFirstLiveTargetOfTheEnemyPoolIsFound) {
    for (int n : {3, 7}) {
        setState(n, 0xC1);
        pokeByte(field(n, kEntityClass), kActivationTargetClass);
        pokeWord(field(n, kEntityX), static_cast<uint16_t>(100 + n));
        pokeWord(field(n, kEntityY), static_cast<uint16_t>(200 + n));
    }
    setState(1, 0xC1);
    pokeByte(field(1, kEntityClass), 0x13);
    setState(20, 0xC1);  // beyond the enemy pool
    pokeByte(field(20, kEntityClass), kActivationTargetClass);
    setA(6, 0x00123456);
    // Only the low words receive X and Y, so slot 3 gives 0xAAAA0067 and 0xBBBB00CB.
    setD(0, 0xAAAA0000);
    setD(1, 0xBBBB0000);
    call(entry::kFindActivationTarget);
    EXPECT_EQ(d(0), 0xAAAA0000u + 103);
    EXPECT_EQ(d(1), 0xBBBB0000u + 203);
    EXPECT_EQ(a(6), 0x00123456u);
    // Dying targets do not count.
    setState(3, 0xC9);
    setState(7, 0xC9);
    setD(0, 0xAAAA0000);
    // D1 still holds 0xBBBB00CB from the first search, so reading 0 shows that a failed search
    // clears both registers whole.
    call(entry::kFindActivationTarget);
    EXPECT_EQ(d(0), 0u);
    EXPECT_EQ(d(1), 0u);
}

}  // namespace
}  // namespace game::entities::test
