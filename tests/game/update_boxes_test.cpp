/*
 * Checks the two routines that turn entity records into lists of collision boxes, one for shots
 * and one for targets. The setup gives both box tables and both fixed boxes values that can be
 * told apart, so an edge in the result shows where it came from. A test places records, runs a
 * builder over a range of them and reads back the list, the counter and the final register values.
 * All positions are 16-bit words and wrap.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/update_fixture.h"

namespace game::update::test {
namespace {

class Boxes : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        for (int n = 0; n < 101; ++n) clearRecord(n);
        // Size class k: dx1 = -k, dx2 = 10 + k, dy1 = -20 - k, dy2 = 30 + k.
        for (uint16_t k = 0; k < 9; ++k) {
            for (uint32_t table : {kTargetBoxTable, kShotBoxTable}) {
                // The extra 100 moves only the left edge of shot boxes. For size class 2 at x 100
                // the shot table gives -2, where the target table would give 98.
                const uint16_t bias = table == kShotBoxTable ? 100 : 0;
                words(table + 8u * k, {static_cast<uint16_t>(-k - bias), static_cast<uint16_t>(10 + k),
                                       static_cast<uint16_t>(-20 - k), static_cast<uint16_t>(30 + k)});
            }
        }
        // The fixed boxes use the order of the tables, dx1, dx2, dy1, dy2, so the shot box puts
        // the left edge 5 and the top edge 7 from the position.
        words(kFixedTargetBox, {1, 2, 3, 4});
        words(kFixedShotBox, {5, 6, 7, 8});
        // The filler shows which words of a box the builders leave unwritten.
        for (uint32_t i = 0; i < 50 * kBoxSize; i += 2) pokeWord(var(kWorkBuffer) + i, 0xEEEE);
    }
    void body(int n, uint16_t x, uint16_t y, uint8_t entityClass, uint16_t sizeClass, uint8_t state = 0x80) {
        place(n, x, y, state);
        setByte(n, kEntityClass, entityClass);
        setWord(n, kEntitySizeClass, sizeClass);
    }
    // A builder over `count` records from `first` into `list`.
    void build(uint32_t routine, int first, uint16_t count, uint32_t list, uint32_t table) {
        // The upper half of D0 is noise, as only the low word is the count. D7 also starts with
        // noise, since the builder has to begin its own count of boxes from zero.
        setD(0, 0xABCD0000u | count);
        setA(6, record(first));
        setA(0, list);
        setA(2, table);
        setD(7, 0x12345678);
        call(routine);
    }
    struct Box {
        uint32_t entity;
        uint16_t left, top, right, bottom, layer;
    };
    Box box(uint32_t list, int i) const {
        const uint32_t b = list + static_cast<uint32_t>(i * kBoxSize);
        // A finished box is ordered left, top, right, bottom, unlike the table entries, which hold
        // both x offsets before the y offsets.
        return {peekLong(b), peekWord(b + 4), peekWord(b + 6), peekWord(b + 8), peekWord(b + 10), peekWord(b + 12)};
    }
};

TEST_F(Boxes, ShotBoxesListLivingShotsInTableOrder) {
    const uint32_t list = var(kWorkBuffer);
    body(51, 100, 200, 9, 2);
    body(52, 100, 200, 9, 2, 0x88);                    // dying
    body(53, 100, 200, kPickupClass, 2);               // pickup
    body(54, 100, 200, kInertClass, 2);                // inert
    body(55, 100, 200, 9, 2, 0x40);                    // inactive
    body(60, 0xFFF0, 5, 9, 3);
    setLong(60, kEntityBehaviourPtr, entry::kTimedStationaryShotBehaviour);
    setByte(60, kEntityType, kTypeFixedTargetBox);
    body(61, 50, 60, 9, 4);
    setByte(61, kEntityType, kTypeFixedShotBox);
    body(100, 7, 8, 9, 1);                             // never stepped, still listed
    build(entry::kBuildShotBoxes, 51, 50, list, kShotBoxTable);
    // Records 51, 60, 61 and 100 are listed; the other four placed records are passed over.
    EXPECT_EQ(d(7), 4u);
    // The low word counts down past zero to 0xFFFF, and the upper half survives.
    EXPECT_EQ(d(0), 0xABCDFFFFu);
    EXPECT_EQ(a(0), list + 4 * kBoxSize);
    EXPECT_EQ(a(6), record(101));
    const Box first = box(list, 0);
    EXPECT_EQ(first.entity, record(51));
    EXPECT_EQ(first.left, static_cast<uint16_t>(100 - 102));
    EXPECT_EQ(first.top, 200 - 22);
    EXPECT_EQ(first.right, 112);
    EXPECT_EQ(first.bottom, 232);
    // The builder does not fill in the layer, so whoever needs it has to write it afterwards.
    EXPECT_EQ(first.layer, 0xEEEE);
    const Box fixed = box(list, 1);  // behaviour first, type ignored, 16-bit wrap
    EXPECT_EQ(fixed.entity, record(60));
    EXPECT_EQ(fixed.left, 0xFFF5);
    EXPECT_EQ(fixed.top, 12);
    EXPECT_EQ(fixed.right, 0xFFF6);
    EXPECT_EQ(fixed.bottom, 13);
    EXPECT_EQ(box(list, 2).left, 55);
    EXPECT_EQ(box(list, 3).entity, record(100));
    EXPECT_EQ(box(list, 3).left, static_cast<uint16_t>(7 - 101));
}

TEST_F(Boxes, TargetBoxesUseTheFixedBoxForTypeTwentyNine) {
    const uint32_t list = var(kEnemyBoxes);
    body(0, 300, 400, 3, 5);
    setByte(0, kEntityType, kTypeFixedTargetBox);
    body(19, 300, 400, 0x14, 5);
    // The shot builder's special type means nothing to the target builder. Record 19 gets its box
    // from size class 5: 300 - 5 is 295 and 400 - 25 is 375.
    setByte(19, kEntityType, kTypeFixedShotBox);
    body(1, 300, 400, 3, 5, 0x88);          // dying
    body(2, 300, 400, kPickupClass, 5);     // pickup
    body(3, 300, 400, kInertClass, 5);      // inert
    build(entry::kBuildTargetBoxes, 0, 20, list, kTargetBoxTable);
    EXPECT_EQ(d(7), 2u);
    EXPECT_EQ(box(list, 0).left, 301);
    EXPECT_EQ(box(list, 0).bottom, 404);
    EXPECT_EQ(box(list, 1).entity, record(19));
    EXPECT_EQ(box(list, 1).left, 295);
    EXPECT_EQ(box(list, 1).top, 375);
    EXPECT_EQ(box(list, 1).right, 315);
    EXPECT_EQ(box(list, 1).bottom, 435);
    EXPECT_EQ(a(6), record(20));
}

}  // namespace
}  // namespace game::update::test
