/*
 * Runs the pickup behaviours call by call on one enemy record and checks which frames they show
 * and when the record is freed. drop() puts a live pickup in the record, then frames() calls a
 * behaviour until the state byte is zero or the limit is reached. Two tests pass a limit of 20,
 * more than they need, so the length of the list is checked too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/behaviours_enemy_fixture.h"

namespace game::behaviours::test {
namespace {

// A pickup as dropPickup leaves it.
class Pickup : public EnemyTest {
protected:
    void drop(uint16_t base, uint16_t lifetime) {
        setW(kEntityRange, lifetime);
        setW(kEntityFrame, base);
        setW(kEntityBaseFrame, base);
        setB(kEntityClass, kPickupClass);
        setB(kEntityStateFlags, 0x81);
        setB(kEntityBehaviourFlags, 1);
    }
    std::vector<uint16_t> frames(uint32_t address, int calls) {
        std::vector<uint16_t> shown;
        // The state byte is read before each call, so the frame left by the call that frees the
        // record is still listed.
        for (int i = 0; i < calls && b(kEntityStateFlags) != 0; ++i) {
            run(address);
            shown.push_back(w(kEntityFrame));
        }
        return shown;
    }
};

TEST_F(Pickup, ItCyclesEightFramesFromItsBase) {
    drop(0x78, 10);
    EXPECT_EQ(frames(entry::kPickupLifetimeBehaviour, 9),
              (std::vector<uint16_t>{0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F, 0x78, 0x79}));
    drop(0x80, 10);
    EXPECT_EQ(frames(entry::kPickupLifetimeBehaviour, 8),
              (std::vector<uint16_t>{0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x80}));
    EXPECT_EQ(b(kEntityClass), kPickupClass);
}

// Lifetime 3 takes 3 + 7 = 10 calls: three of the cycle, six from 0x89 to 0x8E, and one that frees
// the record with 0x8E still showing.
TEST_F(Pickup, WhenItsLifetimeRunsOutItVanishesAndFreesItsRecordAtLPlusSeven) {
    drop(0x80, 3);
    const std::vector<uint16_t> shown = frames(entry::kPickupLifetimeBehaviour, 20);
    EXPECT_EQ(shown, (std::vector<uint16_t>{0x81, 0x82, 0x83, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8E}));
    EXPECT_EQ(b(kEntityStateFlags), 0);
    EXPECT_EQ(b(kEntityClass), 0);
}

TEST_F(Pickup, ALifetimeOfZeroVanishesAtOnceAndCannotBeTaken) {
    drop(0x78, 0);
    run(entry::kPickupLifetimeBehaviour);
    // The first call already starts the vanishing: it adds 0x08 to the state byte 0x81 and reuses
    // the range word as a countdown of 5 for the frames 0x8A to 0x8E.
    EXPECT_EQ(w(kEntityFrame), 0x89);
    EXPECT_EQ(b(kEntityClass), 0);
    EXPECT_EQ(b(kEntityStateFlags), 0x89);
    EXPECT_EQ(w(kEntityRange), 5);
}

TEST_F(Pickup, ACollectedPickupCountsDownAndFreesItsWholeStateByte) {
    drop(0x80, 100);
    setW(kEntityFrame, 0x8E);
    setB(kEntityClass, 0);
    // Several bits are set on purpose, because freeing must clear the whole byte and not just the
    // active bit 0x80.
    setB(kEntityStateFlags, 0xC9);
    const std::vector<uint16_t> shown = frames(entry::kPickupCollectedBehaviour, 20);
    EXPECT_EQ(shown, (std::vector<uint16_t>{0x8D, 0x8C, 0x8B, 0x8A, 0x89, 0x88, 0x87}));
    EXPECT_EQ(b(kEntityStateFlags), 0);
    EXPECT_EQ(d(0), 0x87u);
}

}  // namespace
}  // namespace game::behaviours::test
