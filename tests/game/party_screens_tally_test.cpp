/*
 * Checks a routine that averages percentages from a zero-terminated list in game memory. A list
 * entry is a pair of A5 offsets naming a value and its total; the terminator is followed by the
 * offset that receives the mean. The fixture builds such lists, points A1 at them and reads the
 * mean back, and further tests cover back-to-back lists and one too long for the scratch buffer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "tests/game/party_screens_fixture.h"

namespace game::party::test {
namespace {

constexpr uint32_t kAveragePercentages = 0x8A00E;
constexpr uint32_t kListAt = 0x250000;
constexpr int32_t kWords = 0x2000;  // A5 offsets of the test's values and totals
constexpr int32_t kMean = 0x2400;

class Percentages : public PartyScreensTest {
protected:
    // Writes the pairs as game words and a list naming them; returns the list's end.
    uint32_t writeList(uint32_t at, std::initializer_list<std::pair<uint16_t, uint16_t>> pairs, int32_t mean) {
        // List bytes are scaled by 4 so that lists at different addresses get separate words: a
        // second list at kListAt + 8 starts its words at kWords + 32, clear of the first list's 4
        // bytes.
        int32_t word = kWords + static_cast<int32_t>(at - kListAt) * 4;
        for (const auto& [value, total] : pairs) {
            pokeWord(var(word), value);
            pokeWord(var(word + 2), total);
            pokeWord(at, static_cast<uint16_t>(word));
            pokeWord(at + 2, static_cast<uint16_t>(word + 2));
            at += 4;
            word += 4;
        }
        pokeWord(at, 0);
        pokeWord(at + 2, static_cast<uint16_t>(mean));
        return at + 4;
    }
    uint16_t average(std::initializer_list<std::pair<uint16_t, uint16_t>> pairs) {
        const uint32_t end = writeList(kListAt, pairs, kMean);
        // A filler that differs from each expected mean, so that a result of 0 has to be written
        // by the routine.
        pokeWord(var(kMean), 0xEEEE);
        setA(1, kListAt);
        call(kAveragePercentages);
        EXPECT_EQ(a(1), end);
        EXPECT_EQ(d(0) & 0xFFFF, peekWord(var(kMean)));
        return peekWord(var(kMean));
    }
};

TEST_F(Percentages, RoundToTheNearestWithAnExactHalfDown) {
    struct Case {
        std::initializer_list<std::pair<uint16_t, uint16_t>> pairs;
        uint16_t mean;
    };
    const Case cases[] = {
        {{{1, 8}}, 12},  // 12.5
        {{{3, 8}}, 37},  // 37.5
        {{{2, 3}}, 67},
        {{{1, 3}}, 33},
        {{{5, 5}}, 100},
        {{{12, 100}, {13, 100}}, 12},              // mean 12.5
        {{{10, 100}, {11, 100}, {11, 100}}, 11},   // 10.67
        {{{1, 8}, {7, 0}}, 12},                    // a total of 0 is left out
        {{{7, 0}, {3, 0}}, 0},                     // nothing counted
        {{}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(average(c.pairs), c.mean) << c.mean;
}

TEST_F(Percentages, ChainedListsStartWhereTheLastEnded) {
    // A1 is set once: the first call must leave it on the second list, whose own mean goes one
    // word further on.
    const uint32_t second = writeList(kListAt, {{1, 2}}, kMean);
    writeList(second, {{2, 3}}, kMean + 2);
    setA(1, kListAt);
    call(kAveragePercentages);
    call(kAveragePercentages);
    EXPECT_EQ(peekWord(var(kMean)), 50);
    EXPECT_EQ(peekWord(var(kMean + 2)), 67);
}

TEST_F(Percentages, AListLongerThanTheScratchStopsFillingIt) {
    // 70 pairs of 100%, then the list's end: the mean of what fits, and nothing written past it.
    uint32_t at = kListAt;
    pokeWord(var(kWords), 3);
    for (int i = 0; i < 70; ++i, at += 4) {
        pokeWord(at, static_cast<uint16_t>(kWords));
        pokeWord(at + 2, static_cast<uint16_t>(kWords));
    }
    pokeWord(at, 0);
    pokeWord(at + 2, static_cast<uint16_t>(kMean));
    // A guard word just past the scratch; A1 must still step over all 70 pairs.
    pokeWord(kBlitScratch + 2 * kMaxPercentPairs, 0x7777);
    setA(1, kListAt);
    call(kAveragePercentages);
    EXPECT_EQ(peekWord(var(kMean)), 100);
    EXPECT_EQ(a(1), at + 4);
    EXPECT_EQ(peekWord(kBlitScratch + 2 * kMaxPercentPairs), 0x7777);
}

}  // namespace
}  // namespace game::party::test
