// The two-plane text page scrolls, the colour fade and the reset of the text display.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/sequences_fixture.h"

namespace seqtest {
namespace {

using Sim68k::A;
using Sim68k::D;

class TextPages : public SequencesTest {
protected:
    uint32_t colour(int n) const { return peekWord(kTextColourMoves + 2 + 4 * static_cast<uint32_t>(n)); }
    void setColours(uint16_t a, uint16_t b, uint16_t c) {
        pokeWord(kTextColourMoves + 2, a);
        pokeWord(kTextColourMoves + 6, b);
        pokeWord(kTextColourMoves + 10, c);
    }
    // The text buffer dirty, the display somewhere else, the work picture 200 rows down.
    void dirtyScreen() {
        fill(kBufferB, 80000, 0x5A);
        pokeLong(at(kDisplayScreen), kBufferB + 4000);
        pokeLong(at(kPictureScreen), kBufferB + 4000);
        pokeLong(at(kPictureWorkScreen), kBufferB + kPlaneBytes);
    }
};

TEST_F(TextPages, ScrollMovesTheDisplayByTheRowsOfThePage) {
    struct Case {
        int16_t lines, gap;
        uint32_t rows;
    };
    const Case cases[] = {
        {-1, 0, 118},  // the short scroll: row 0 of the page rests at screen row 82
        {0, 0, 196},
        {3, 5, 196 + 66 + 5},
        {-2, 38, 96 + 44 + 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        dirtyScreen();
        for (int i = 0; i < 8; ++i) D(i).value = static_cast<int32_t>(0xABC00000u + static_cast<uint32_t>(i));
        D(0).setWord(static_cast<uint16_t>(c.lines));
        D(2).setWord(static_cast<uint16_t>(c.gap));
        const uint32_t d0 = D(0).getLong();
        const uint32_t d2 = D(2).getLong();
        std::vector<uint32_t> shown;
        onFrame = [&] { shown.push_back(peekLong(at(kDisplayScreen))); };
        call(entry::kScrollTextPageUp);
        onFrame = nullptr;
        EXPECT_EQ(peekLong(at(kDisplayScreen)), kBufferB + 40 * c.rows);
        EXPECT_EQ(peekLong(at(kPictureScreen)), kBufferB);
        EXPECT_EQ(D(0).getLong(), d0);
        EXPECT_EQ(D(1).getLong(), 0xABC00001u);
        EXPECT_EQ(D(2).getLong(), d2);
        EXPECT_EQ(D(3).getLong(), 0xABC00003u);
        // One row a frame, from the top of the buffer; nothing cleared, colours untouched.
        ASSERT_GE(shown.size(), c.rows);
        EXPECT_EQ(shown.front(), kBufferB);
        EXPECT_TRUE(holds(kBufferB, 80000, 0x5A));
    }
}

TEST_F(TextPages, FadeStepsEachColourToZeroThenResets) {
    dirtyScreen();
    setColours(kTextColourFirst, kTextColourSecond, kTextColourThird);
    std::vector<std::array<uint32_t, 3>> seen;
    onFrame = [&] { seen.push_back({colour(0), colour(1), colour(2)}); };
    call(entry::kFadeOutTextColours);
    // Every step subtracts 0x111 from a colour still above 0; all three arrive exactly at 0 at
    // the last pass, before the reset puts the standard colours back.
    bool allZero = false;
    for (const auto& c : seen) {
        for (uint32_t v : c) EXPECT_EQ(v % 0x111, 0u) << std::hex << v;
        allZero = allZero || (c[0] == 0 && c[1] == 0 && c[2] == 0);
    }
    EXPECT_TRUE(allZero);
    EXPECT_EQ(colour(0), kTextColourFirst);
    EXPECT_EQ(colour(1), kTextColourSecond);
    EXPECT_EQ(colour(2), kTextColourThird);
    EXPECT_TRUE(holds(kBufferB, 80000, 0));
    EXPECT_EQ(peekLong(at(kFileLoadBuffer)), kBufferB + 40000);
    EXPECT_EQ(peekLong(at(kDisplayScreen)), kBufferB);
    EXPECT_EQ(A(0).getLong(), kTextColourMoves);
    EXPECT_EQ(D(0).getLong(), kBufferB);
    EXPECT_EQ(D(7).getWord(), 0xFFFF);
    // 9 passes of two 2-frame waits, then the reset's two frames.
    EXPECT_EQ(callsOf(entry::kWaitFrames).size(), 0u);  // the real waits run
    EXPECT_GE(frames, 38u);
}

TEST_F(TextPages, FadeLeavesAZeroColourAtZero) {
    dirtyScreen();
    setColours(0x111, 0, 0x333);
    std::vector<std::array<uint32_t, 3>> seen;
    onFrame = [&] { seen.push_back({colour(0), colour(1), colour(2)}); };
    call(entry::kFadeOutTextColours);
    for (const auto& c : seen) {
        if (c[0] == kTextColourFirst) break;  // the reset
        EXPECT_LE(c[0], 0x111u);
        EXPECT_EQ(c[1], 0u);
        EXPECT_LE(c[2], 0x333u);
    }
}

TEST_F(TextPages, PageOutClearsAtOnceOrHoldsAndFades) {
    for (int16_t lines : {int16_t{2}, int16_t{-1}}) {
        SCOPED_TRACE(lines);
        dirtyScreen();
        setColours(kTextColourFirst, kTextColourSecond, kTextColourThird);
        frames = 0;
        bool faded = false;
        onFrame = [&] { faded = faded || colour(2) == 0; };
        D(0).value = lines;
        D(2).value = 0;
        const uint32_t d0 = D(0).getLong();
        call(entry::kScrollTextPageOut);
        EXPECT_EQ(D(0).getLong(), d0);
        EXPECT_TRUE(holds(kBufferB, 80000, 0));
        EXPECT_EQ(peekLong(at(kDisplayScreen)), kBufferB);
        EXPECT_EQ(colour(0), kTextColourFirst);
        EXPECT_EQ(colour(2), kTextColourThird);
        const uint64_t scroll = lines >= 0 ? 196 + 44 : 118;
        if (lines >= 0) {
            EXPECT_FALSE(faded);
            EXPECT_LT(frames, scroll + 10);
        } else {
            EXPECT_TRUE(faded);
            EXPECT_GE(frames, scroll + 121 + 36);
        }
    }
}

}  // namespace
}  // namespace seqtest
