/*
 * Checks the partner's short-range reactions to enemies, shots and hazards, and the fade-out that
 * frees a copied sprite. The evade and dodge tests script the nearest threat through a fake and
 * look at the decision; the threat and hazard tests run the real finders on records and lists laid
 * out in memory. Most reactions keep a countdown that spans calls, so a test checks whole
 * sequences and not single answers. The random bytes are fixed to a value that leaves directions
 * alone, and a test that needs a turn sets the next byte itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/game/players_fixture.h"

namespace game::players::test {
namespace {

class Reflexes : public PlayersTest {
protected:
    void SetUp() override {
        PlayersTest::SetUp();
        setA(6, record(kP2));
        // Every random byte keeps a turned direction as it is (byte AND 3 = 2).
        for (uint32_t i = 0; i < 512; ++i) pokeByte(0x80F24 + i, 2);
    }
    // The position in the random bytes, which shows how many have been drawn.
    uint16_t randomIndex() const { return peekWord(var(0xC70)); }
};

// The nearest enemy is scripted: right of the partner at a given distance.
class Evade : public Reflexes {
protected:
    void SetUp() override {
        Reflexes::SetUp();
        fakeRoutine(entry::kFindNearestEnemyForPartner, [this] {
            setD(0, direction_);
            setD(1, distance_);
        });
        pokeWord(var(kEvadeCooldown), 3);
    }
    // Turns the registers into text: a negative D0 is no reaction, bit 0x80 is a shot in the
    // direction of the low bits, and anything else is a move. The number at the end is D1.
    std::string answer() {
        call(entry::kPartnerEvadeEnemy);
        if (static_cast<int16_t>(dw(0)) < 0) return "none " + std::to_string(dw(1));
        if (dw(0) & 0x80) return "fire " + std::to_string(dw(0) & 0x7F) + " " + std::to_string(dw(1));
        return "flee " + std::to_string(dw(0)) + " " + std::to_string(dw(1));
    }
    uint32_t direction_ = 8;
    uint32_t distance_ = 20;
};

TEST_F(Evade, FleesThreeCallsOutOfFourAndFiresOnTheFourth) {
    // The countdown goes 3, 2, 1, 0 over three flights, and the call that finds 0 fires and sets
    // it back to 3. Fleeing goes left, away from the enemy on the right, while firing keeps
    // direction 8 and moves 0 pixels.
    const char* expected[] = {"flee 4 32", "flee 4 32", "flee 4 32", "fire 8 0",
                              "flee 4 32", "flee 4 32", "flee 4 32", "fire 8 0"};
    for (const char* e : expected) EXPECT_EQ(answer(), e);
    // Only the flee steps draw a random byte.
    EXPECT_EQ(randomIndex(), 6);
}

TEST_F(Evade, AWeaponNotReadyFleesAndTheCountStartsAgain) {
    EXPECT_EQ(answer(), "flee 4 32");
    EXPECT_EQ(answer(), "flee 4 32");
    EXPECT_EQ(answer(), "flee 4 32");
    // The fourth call would fire, but the running reload timer turns it into another flight and
    // starts the count at 3. Three more flights must follow before the shot, even though the timer
    // is 0 again.
    pokeWord(field(kP2, kEntityReloadTimer), 2);
    EXPECT_EQ(answer(), "flee 4 32");
    pokeWord(field(kP2, kEntityReloadTimer), 0);
    EXPECT_EQ(answer(), "flee 4 32");
    EXPECT_EQ(answer(), "flee 4 32");
    EXPECT_EQ(answer(), "flee 4 32");
    EXPECT_EQ(answer(), "fire 8 0");
}

TEST_F(Evade, ThirtyTwoPixelsOrNoEnemyResetTheCount) {
    EXPECT_EQ(answer(), "flee 4 32");
    // The limit is strict: 32 is already too far and 31 still counts as near.
    distance_ = 32;
    EXPECT_EQ(answer(), "none 0");
    EXPECT_EQ(peekWord(var(kEvadeCooldown)), 3);
    distance_ = 31;
    EXPECT_EQ(answer(), "flee 4 32");
    EXPECT_EQ(peekWord(var(kEvadeCooldown)), 2);
    direction_ = 0xFFFFFFFF;
    // A distance of 5 would be near enough, so the negative direction alone must be what stops the
    // reaction.
    distance_ = 5;
    EXPECT_EQ(answer(), "none 0");
    EXPECT_EQ(peekWord(var(kEvadeCooldown)), 3);
}

TEST_F(Evade, TheFleeDirectionIsTurnedByTheRandomByte) {
    struct Case {
        uint8_t random;
        const char* answer;
    };
    // Away from an enemy to the right is left (4); table A turns it to up-left, B to down-left.
    for (const Case& c : {Case{0x10, "flee 5 32"}, Case{0x21, "flee 6 32"}, Case{0x03, "flee 4 32"}}) {
        pokeWord(var(kEvadeCooldown), 3);
        nextRandom(c.random);
        EXPECT_EQ(answer(), c.answer) << int{c.random};
    }
}

class Dodge : public Reflexes {
protected:
    void SetUp() override {
        Reflexes::SetUp();
        fakeRoutine(entry::kFindThreateningShot, [this] {
            setD(0, facing_);
            setD(1, distance_);
            pokeByte(var(kThreatClass), class_);
        });
    }
    uint32_t facing_ = 1;
    uint32_t distance_ = 20;
    uint8_t class_ = 1;
};

TEST_F(Dodge, TurnsTheShotsFacingByItsClassAndNeverFires) {
    struct Case {
        uint8_t threatClass;
        uint16_t cooldown;
        uint16_t d0;
    };
    // Facing up: A turns it to up-right, B to up-left, the others at random (kept here).
    for (const Case& c : {Case{1, 3, 9}, Case{1, 0, 9}, Case{3, 3, 5}, Case{2, 3, 1}, Case{7, 0, 1}}) {
        class_ = c.threatClass;
        pokeWord(var(kDodgeCooldown), c.cooldown);
        call(entry::kPartnerDodgeShots);
        EXPECT_EQ(dw(0), c.d0) << int{c.threatClass};
        EXPECT_EQ(dw(1), 32);
        EXPECT_EQ(peekWord(var(kDodgeCooldown)), c.cooldown == 0 ? 3 : c.cooldown - 1);
    }
    distance_ = 32;
    call(entry::kPartnerDodgeShots);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_EQ(d(1), 0u);
    EXPECT_EQ(peekWord(var(kDodgeCooldown)), 3);
}

// Shots are class 1 threats, except those facing left (octant 6), which are harmless.
class ThreatShot : public Reflexes {
protected:
    void SetUp() override {
        Reflexes::SetUp();
        // The facing's octant selects a group of eight entries, so entries 48 to 55 belong to
        // octant 6 and are class 0.
        for (uint32_t i = 0; i < 64; ++i) pokeByte(kShotThreatClassTable + i, i / 8 == 6 ? 0 : 1);
        // A constant angle removes the shot's bearing from the test, so the facing alone decides
        // the class.
        fakeRoutine(entry::kVectorToAngle, [] { setD(0, 0); });
        place(kP2, 300, 300);
        pokeWord(field(kP2, kEntityLayer), 1);
        pokeWord(var(kThreatShotFacing), 0x5555);
        pokeWord(var(kThreatShotDistance), 0x6666);
    }
    void shot(int slot, int16_t dx, uint16_t facing, uint8_t side = 0x05, uint8_t type = 9,
              uint16_t layer = 1) {
        const int n = kFirstShot + slot;
        place(n, static_cast<int16_t>(300 + dx), 300);
        activate(n);
        pokeByte(field(n, kEntitySide), side);
        pokeByte(field(n, kEntityType), type);
        pokeWord(field(n, kEntityLayer), layer);
        pokeWord(field(n, kEntityFacing), facing);
    }
    void run() {
        // A4 is filled before the call because the finder must hand it back unchanged.
        setA(4, 0x4444);
        call(entry::kFindThreateningShot);
        EXPECT_EQ(a(4), 0x4444u);
    }
};

TEST_F(ThreatShot, NoneLeavesTheVariablesAlone) {
    shot(0, 10, 1, 0x81);                 // a player's shot
    shot(1, 10, 1, 0x05, 9, 2);           // another level
    run();
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    EXPECT_EQ(dw(1), 0xFFFF);
    EXPECT_EQ(d(2), 0u);
    EXPECT_EQ(d(3), 0u);
    // With no threat the record pointer and the position are 0, and the distance 0xFFFF is larger
    // than any real one.
    EXPECT_EQ(a(3), 0u);
    EXPECT_EQ(peekWord(var(kThreatShotFacing)), 0x5555);
}

TEST_F(ThreatShot, ShotTypes13And31ThreatenOnEveryLevel) {
    for (uint8_t type : {uint8_t{13}, uint8_t{31}}) {
        // Level 3 would rule out an ordinary shot for a partner on level 1, as level 2 does for
        // type 9 in the test before.
        shot(5, 12, 2, 0x05, type, 3);
        run();
        EXPECT_EQ(a(3), record(kFirstShot + 5)) << int{type};
        EXPECT_EQ(dw(1), 12);
        EXPECT_EQ(dw(0), 2);
        EXPECT_EQ(peekByte(var(kThreatClass)), 1);
    }
}

TEST_F(ThreatShot, TheLaterSlotWinsATie) {
    shot(3, 15, 1);
    shot(9, -15, 2);
    run();
    EXPECT_EQ(a(3), record(kFirstShot + 9));
    // The x of the chosen shot is 300 - 15 = 285, which confirms that the position belongs to the
    // later slot too.
    EXPECT_EQ(d(2) & 0xFFFF, 285u);
    EXPECT_EQ(dw(0), 2);
}

// A harmless shot after the chosen one leaves its own facing and class 0 behind: the dodge then
// turns that facing at random.
TEST_F(ThreatShot, ALaterHarmlessShotLeavesItsStaleFacing) {
    shot(60 - 51, 20, 2);
    shot(70 - 51, -10, 4);
    run();
    EXPECT_EQ(a(3), record(60));
    // The record and D1 still describe the shot 20 pixels away, while the facing, the class and
    // the stored distance 10 come from the later one.
    EXPECT_EQ(dw(1), 20);
    EXPECT_EQ(dw(0), 4);
    EXPECT_EQ(peekByte(var(kThreatClass)), 0);
    EXPECT_EQ(peekWord(var(kThreatShotDistance)), 10);
    nextRandom(0x00);
    const uint16_t before = randomIndex();
    // The finder is not faked here, so the dodge works from the same mixed answer. Distance 20 is
    // under 32, so it reacts, and class 0 takes the random turn, which draws one byte.
    call(entry::kPartnerDodgeShots);
    EXPECT_EQ(dw(0), 5);  // left turned by table A
    EXPECT_EQ(dw(1), 32);
    EXPECT_EQ(randomIndex(), before + 1);
}

class PartnerHazards : public Reflexes {
protected:
    static constexpr uint32_t kList = 0x146000;
    void SetUp() override {
        Reflexes::SetUp();
        // The list begins with a word for the count and a word for the record size, 0x20, and the
        // records follow from offset 4. The avoid flag at offset 4 marks script number 4.
        pokeLong(var(kHazardListPtr), kList);
        pokeWord(kList, 0);
        pokeWord(kList + 2, 0x20);
        pokeByte(kHazardAvoidFlags + 4, 1);
        place(kP2, 160, 160);  // biased cell (11, 11)
    }
    void object(int i, uint16_t x, uint16_t y, uint16_t script = 4) {
        const uint32_t at = kList + 4 + 0x20u * static_cast<uint32_t>(i);
        pokeWord(at, x);
        pokeWord(at + 2, y);
        pokeWord(at + kHazardScriptNumber, script);
        // The count becomes i + 1, so writing an earlier slot again shortens the list and the
        // count must then be restored by hand.
        pokeWord(kList, static_cast<uint16_t>(i + 1));
    }
};

TEST_F(PartnerHazards, DiagonalTowardTheFirstFlaggedObjectNearby) {
    call(entry::kFindNearbyHazard);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);  // empty list
    EXPECT_EQ(a(0), kHazardAvoidFlags);
    struct Case {
        uint16_t x, y;
        uint16_t answer;
    };
    // Measured against the partner's cell (11, 11), columns 10 and 11 give right (8) and columns 7
    // and 8 give left (4); rows 10 and 11 give down (2) and row 9 gives up (1). So (8, 9) is 4 + 1
    // = 5. Column 12, row 12 and column 6 lie outside the window.
    for (const Case& c : {Case{11, 9, 9}, Case{10, 10, 10}, Case{7, 11, 6}, Case{8, 9, 5},
                          Case{12, 10, 0xFFFF}, Case{10, 12, 0xFFFF}, Case{6, 10, 0xFFFF}}) {
        object(0, c.x, c.y);
        call(entry::kFindNearbyHazard);
        EXPECT_EQ(dw(0), c.answer) << c.x << "," << c.y;
    }
}

TEST_F(PartnerHazards, UnflaggedOrFreeObjectsAreSkippedAndOneFarLeftEndsTheSearch) {
    object(0, 10, 10, 5);          // script 5 is not flagged
    object(1, 0, 0);               // a free slot
    object(2, 10, 10);
    call(entry::kFindNearbyHazard);
    EXPECT_EQ(dw(0), 10);
    object(1, 5, 10);              // five cells left, listed before the near one
    // Writing slot 1 set the count to 2. Without this line the near object in slot 2 would be off
    // the list, and the test would pass for the wrong reason.
    pokeWord(kList, 3);
    call(entry::kFindNearbyHazard);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
}

TEST_F(PartnerHazards, AvoidingFiresOnTheFourthCallThenEveryEleventh) {
    object(0, 11, 10);  // down and right of the partner: 10
    pokeWord(var(kHazardCooldown), 3);
    std::string seen;
    for (int i = 0; i < 16; ++i) {
        call(entry::kPartnerAvoidHazard);
        seen += (dw(0) & 0x80) ? 'F' : 'f';
    }
    // The countdown of 3 gives three plain moves before the first shot. After it there are ten
    // plain moves, so the shots fall on calls 4 and 15.
    EXPECT_EQ(seen, "fffFffffffffffFf");
    pokeWord(kList, 0);
    call(entry::kPartnerAvoidHazard);
    EXPECT_EQ(d(0), 0xFFFFFFFFu);
    // With the hazard gone the countdown returns to its short starting value, so the next hazard
    // is fired at on the fourth call again.
    EXPECT_EQ(peekWord(var(kHazardCooldown)), 3);
}

TEST_F(Reflexes, AFadingCopyIsFreedOnItsEighthCall) {
    activate(30, 0x80);
    pokeByte(field(30, kEntityDrawFlags), 4);
    pokeByte(field(30, kEntityDitherLevel), 0);
    setA(6, record(30));
    // Each call raises the dither level by 1. The seventh leaves it at 7 with the record still
    // active, and the next one clears the state and draw flags, which frees the slot.
    for (int i = 1; i <= 7; ++i) call(entry::kDitherFadeOutBehaviour);
    EXPECT_EQ(peekByte(field(30, kEntityDitherLevel)), 7);
    EXPECT_EQ(peekByte(field(30, kEntityStateFlags)), 0x80);
    EXPECT_EQ(peekByte(field(30, kEntityDrawFlags)), 4);
    call(entry::kDitherFadeOutBehaviour);
    EXPECT_EQ(peekByte(field(30, kEntityStateFlags)), 0);
    EXPECT_EQ(peekByte(field(30, kEntityDrawFlags)), 0);
}

}  // namespace
}  // namespace game::players::test
