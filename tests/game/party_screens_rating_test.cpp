/*
 * Checks three routines that take a served player's profile in A4 and entity in A6: the rating,
 * which averages how far the limits are filled and may open the next level, and two that drive the
 * shown stat bars. rate() writes a whole Player into memory, runs the rating and returns the low
 * word of D0. For the bars, one routine sets the four shown bytes at once, and the other moves
 * them by a step per call towards the same values, using the step table that SetUp fills.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/party_screens_fixture.h"

namespace game::party::test {
namespace {

constexpr uint32_t kComputeCharacterRating = 0x893F8;
constexpr uint32_t kSetStatBarTargets = 0x894CE;
constexpr uint32_t kAdvanceStatBarCounters = 0x89510;

// A served player: its limits at the level and its stats.
struct Player {
    uint8_t energy = 80, energyLimit = 100;
    uint16_t speed = 5, maxSpeed = 10;
    uint8_t owned = 1;
    uint16_t onOffer = 2;
    uint16_t weaponPower = 3, basePower = 4;
    uint16_t controlMode = 1;
    // Left out of the mean under control mode 1; under mode 6, 4 of 8 adds a fifth term of 50.
    uint16_t aiLevel = 4, maxAiLevel = 8;
};

class Rating : public PartyScreensTest {
protected:
    void SetUp() override {
        PartyScreensTest::SetUp();
        pokeWord(kPriceBlock + 4, 60);
        pokeWord(kProfile1 + kProfileLevelCount, 10);
        pokeWord(kProfile1 + kProfileLevel, 2);
        pokeWord(kProfile1 + kProfileUnlockedLevel, 2);
    }
    // The rating of the player, left in D0's low word.
    uint16_t rate(const Player& p) {
        pokeByte(kEntity1 + kEntityEnergy, p.energy);
        // The limit is the low byte: 0x0164 must be read as 100. As a whole word it would be 356,
        // and energy 80 would count 22 instead of 80.
        pokeWord(kProfile1 + kProfileMaxEnergyWord, static_cast<uint16_t>(0x0100 | p.energyLimit));
        pokeWord(kEntity1 + kEntitySpeed, p.speed);
        pokeWord(kProfile1 + kProfileMaxSpeed, p.maxSpeed);
        // A special counts as owned when its slot is not 0; one filled slot of 2 on offer gives
        // 50.
        for (uint32_t k = 0; k < 4; ++k) pokeByte(kProfile1 + kProfileSpecialSlots + k, k < p.owned ? 7 : 0);
        pokeWord(kProfile1 + kProfileSpecialsOnOffer, p.onOffer);
        pokeWord(kEntity1 + kEntityWeaponPower, p.weaponPower);
        pokeWord(kProfile1 + kProfileBaseWeaponPower, p.basePower);
        pokeWord(kEntity1 + kEntityControlMode, p.controlMode);
        pokeWord(kEntity1 + kEntityAiLevel, p.aiLevel);
        pokeWord(kProfile1 + kProfileMaxAiLevel, p.maxAiLevel);
        setA(4, kProfile1);
        setA(6, kEntity1);
        call(kComputeCharacterRating);
        return static_cast<uint16_t>(d(0));
    }
};

TEST_F(Rating, IsTheMeanOfTheFilledLimits) {
    struct Case {
        const char* what;
        Player player;
        uint16_t rating;
    };
    auto with = [](auto change) {
        Player p;
        change(p);
        return p;
    };
    // Weapon power 9 of 4 is held at 100, giving 80 + 50 + 50 + 100 = 280 and a rating of 70,
    // while energy 150 of 100 stays 150, giving 325 and 81.
    const Case cases[] = {
        // 80 + 50 + 50 + 75 = 255, over four terms.
        {"worked example", Player{}, 63},
        // The partner's control level 4 of 8 is a fifth term: (255 + 50) / 5.
        {"computer partner", with([](Player& p) { p.controlMode = 6; }), 61},
        {"weapon power above the base counts 100", with([](Player& p) { p.weaponPower = 9; }), 70},
        {"a base of 0 counts 100", with([](Player& p) { p.basePower = 0; }), 70},
        {"energy is not capped", with([](Player& p) { p.energy = 150; }), 81},
        {"no energy counts 0", with([](Player& p) { p.energy = 0; }), 43},
        {"no special counts 0", with([](Player& p) { p.owned = 0; }), 51},
        {"a partner with no control level", with([](Player& p) { p.controlMode = 6; p.aiLevel = 0; }), 51},
        // A zero limit leaves the product as it is: 5 x 100 = 500 for speed.
        {"a zero speed limit", with([](Player& p) { p.maxSpeed = 0; }), 176},
    };
    for (const Case& c : cases) EXPECT_EQ(rate(c.player), c.rating) << c.what;
}

// The 68000's unsigned division leaves the quotient in the low word and the remainder in the high
// one, so rate() has to narrow D0 before a rating is compared.
TEST_F(Rating, KeepsTheRemainderOfTheMeanInTheHighWord) {
    rate(Player{});
    EXPECT_EQ(d(0), (3u << 16) | 63u);  // 255 = 4 x 63 + 3
}

TEST_F(Rating, ReachingTheThresholdOpensTheNextLevel) {
    struct Case {
        uint16_t threshold, unlocked, levelCount;
        uint16_t unlockedAfter;
    };
    // The player's level is 2 throughout, and what gets stored is that level plus 1, not the
    // unlocked level plus 1: with 3 already open it stays 3.
    const Case cases[] = {
        {63, 2, 10, 3},    // exactly the threshold
        {64, 2, 10, 2},    // one below
        {0, 2, 10, 3},
        {63, 10, 10, 10},  // every level already open
        {63, 3, 10, 3},    // already open: level + 1 again
    };
    for (const Case& c : cases) {
        pokeWord(kPriceBlock + 4, c.threshold);
        pokeWord(kProfile1 + kProfileUnlockedLevel, c.unlocked);
        pokeWord(kProfile1 + kProfileLevelCount, c.levelCount);
        rate(Player{});
        EXPECT_EQ(peekWord(kProfile1 + kProfileUnlockedLevel), c.unlockedAfter) << c.threshold << " " << c.unlocked;
    }
}

class ShownValues : public PartyScreensTest {
protected:
    void SetUp() override {
        PartyScreensTest::SetUp();
        // Pairs of offsets, the shown byte and then the stat it follows. The fourth shown byte is
        // the one setShown() writes at kStatBarValues + 3.
        const uint16_t steps[] = {kStatBarValues, kEntityAiLevelLow, kStatBarValues + 1, kEntitySpeedLow,
                                  kStatBarValues + 2, kEntityEnergy, kFrontBarValue, kProfileLevelLow};
        for (uint32_t i = 0; i < 8; ++i) pokeWord(kStatBarStepTable + 2 * i, steps[i]);
        // Control level 30, speed 5, energy 40, level 2; their high bytes are not read.
        pokeWord(kEntity1 + kEntityAiLevel, 0x011E);
        pokeWord(kEntity1 + kEntitySpeed, 0x0205);
        pokeByte(kEntity1 + kEntityEnergy, 40);
        pokeWord(kProfile1 + kProfileLevel, 0x0302);
        setA(4, kProfile1);
        setA(6, kEntity1);
    }
    void setShown(uint8_t ai, uint8_t speed, uint8_t energy, uint8_t level) {
        pokeByte(var(kStatBarValues), ai);
        pokeByte(var(kStatBarValues + 1), speed);
        pokeByte(var(kStatBarValues + 2), energy);
        pokeByte(var(kStatBarValues + 3), level);
    }
    uint32_t shown() { return peekLong(var(kStatBarValues)); }
};

TEST_F(ShownValues, AreSetAtOnceTenfoldModulo256ButEnergy) {
    setShown(0, 0, 0, 0);
    call(kSetStatBarTargets);
    // 300 mod 256 = 44, 50, 40, 20.
    EXPECT_EQ(shown(), 0x2C322814u);
}

TEST_F(ShownValues, StepUpByOneAndDropToTheStatAtOnce) {
    struct Case {
        uint8_t ai, speed, energy, level;
        uint32_t after;
    };
    // The comparison is with the wrapped byte. Control level 30 times ten is 300, kept as 44, so a
    // shown 200 counts as above and drops to 44.
    const Case cases[] = {
        {0, 0, 0, 0, 0x01010101u},      // all below: one each
        {43, 49, 39, 19, 0x2C322814u},  // one below: reach the stat
        {200, 60, 41, 30, 0x2C322814u}, // above: the stat at once
        {44, 50, 40, 20, 0x2C322814u},  // equal: stays
    };
    for (const Case& c : cases) {
        setShown(c.ai, c.speed, c.energy, c.level);
        call(kAdvanceStatBarCounters);
        EXPECT_EQ(shown(), c.after) << int{c.ai};
    }
    EXPECT_EQ(a(4), kProfile1);
    EXPECT_EQ(a(6), kEntity1);
}

}  // namespace
}  // namespace game::party::test
