// The blinking prompt and the input waits: when the pairs change, where they are drawn, the
// subtitle of pair A, and what ends each wait.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/game/frontend_fixture.h"

namespace frontendtest {
namespace {

class Prompt : public FrontendTest {
protected:
    // The load buffer is where the font is expected: the text font pointer must end up at its font
    // copy, and the prompt glyphs lie at a further offset behind that.
    static constexpr uint32_t kLoadBuffer = 0x180000;
    static constexpr uint32_t kOtherScreen = 0x1B0000;
    void SetUp() override {
        FrontendTest::SetUp();
        pokeLong(at(kFileLoadBuffer), kLoadBuffer);
        fakeHostService(kSvcShowSubtitle);
    }
};

// Counts draws over 48 calls, three periods of 16. Flag bit 0x40 decides which pair comes first,
// and the pairs then alternate. The starting timer matters: from 8 no draw happens in the whole
// run, so a screen that wants the prompt has to start it from a suitable value, as the results
// screen does with 0.
TEST_F(Prompt, PairsChangeEvery16CallsStartingFromThePhaseBit) {
    fakeRoutine(entry::kDrawPromptPairA);
    fakeRoutine(entry::kDrawPromptPairB);
    struct Case {
        uint8_t timer;
        uint8_t flags;
        std::vector<int> changes;  // the call numbers that draw, 'A' or 'B' each
        std::vector<char> pairs;
    } cases[] = {
        {0, 0x00, {16, 32, 48}, {'A', 'B', 'A'}},
        {0, 0x40, {16, 32, 48}, {'B', 'A', 'B'}},
        {8, 0x00, {}, {}},
    };
    for (const Case& c : cases) {
        pokeByte(at(kMenuMessageTimer), c.timer);
        pokeByte(at(kMenuFlags), c.flags);
        std::vector<int> changes;
        std::vector<char> pairs;
        // The call records keep growing from case to case, so each case compares with the counts
        // at its own start.
        size_t a = callsOf(entry::kDrawPromptPairA).size();
        size_t b = callsOf(entry::kDrawPromptPairB).size();
        for (int n = 1; n <= 48; ++n) {
            call(entry::kBlinkPrompt);
            if (callsOf(entry::kDrawPromptPairA).size() != a) {
                pairs.push_back('A');
                changes.push_back(n);
            }
            if (callsOf(entry::kDrawPromptPairB).size() != b) {
                pairs.push_back('B');
                changes.push_back(n);
            }
            a = callsOf(entry::kDrawPromptPairA).size();
            b = callsOf(entry::kDrawPromptPairB).size();
        }
        EXPECT_EQ(changes, c.changes) << int{c.timer} << ' ' << int{c.flags};
        EXPECT_EQ(pairs, c.pairs);
    }
}

// The pairs go into the shown picture; the work buffer and its pointer stay as they were.
TEST_F(Prompt, PairsDrawIntoTheShownPicture) {
    const uint32_t prompts = kLoadBuffer + kFontCopyOffset + kFontPromptOffset;
    for (unsigned g = 0; g <= 4; ++g) pokeGlyph(prompts, g, 64, 8);
    struct Case {
        uint32_t routine;
        unsigned first, second, secondX;
        size_t subtitles;
    } cases[] = {{entry::kDrawPromptPairA, 1, 2, 178, 1}, {entry::kDrawPromptPairB, 3, 4, 184, 0}};
    for (const Case& c : cases) {
        // The two picture pointers are set to different buffers, so a prompt drawn through the
        // wrong one would miss the expected image and damage the marker bytes in the other.
        pokeLong(at(kPictureScreen), kWorkScreen);
        pokeLong(at(kPictureWorkScreen), kOtherScreen);
        pokeScreenPattern();
        // The marker starts at row 184, at 40 bytes a row, which is where the prompts would land
        // in the work buffer.
        for (uint32_t i = 0; i < 64; ++i) pokeByte(kOtherScreen + 184 * 40 + i, 0x3C);
        std::vector<uint8_t> expected = screen();
        drawReference(expected, c.first, 64, 8, 120, 184);
        // Both glyphs are 64 wide and the first starts at 120. Pair B's second begins at 184,
        // right behind it, but pair A's begins at 178 and overlaps it by 6 pixels, so the
        // reference draws them in the same order as the routine.
        drawReference(expected, c.second, 64, 8, c.secondX, 184);
        fillRegisters();
        const uint32_t a6 = Sim68k::A(6).getLong();
        const size_t before = serviceCalls(kSvcShowSubtitle).size();
        call(c.routine);
        EXPECT_EQ(screen(), expected);
        EXPECT_EQ(peekBytes(kOtherScreen + 184 * 40, 64), std::vector<uint8_t>(64, 0x3C));
        EXPECT_EQ(peekLong(at(kPictureWorkScreen)), kOtherScreen);
        EXPECT_EQ(peekLong(at(kTextFont)), kLoadBuffer + kFontCopyOffset);
        // The registers keep the values of the second glyph, so a caller cannot expect D0, D6, D7
        // or A2 to survive; A6 does.
        EXPECT_EQ(Sim68k::D(0).getLong(), c.second);
        EXPECT_EQ(Sim68k::D(6).getWord(), c.secondX);
        EXPECT_EQ(Sim68k::D(7).getWord(), 184);
        EXPECT_EQ(Sim68k::A(2).getLong(), kLoadBuffer + kFontCopyOffset);
        EXPECT_EQ(Sim68k::A(6).getLong(), a6);
        ASSERT_EQ(serviceCalls(kSvcShowSubtitle).size() - before, c.subtitles);
        if (c.subtitles != 0) {
            EXPECT_EQ(serviceCalls(kSvcShowSubtitle).back().d[0], kPromptSubtitle);
        }
    }
}

class InputWaits : public FrontendTest {
protected:
    // Runs `release` once `after` instructions have run from now.
    void after(uint64_t instructions, std::function<void()> release) {
        const uint64_t start = instructionsSoFar();
        // The hook outlives this method, so it holds its values by copy. The flag keeps the
        // release from running again on later instructions, where it would undo what the test or
        // the routine did since.
        everyInstructions(1, [this, start, instructions, release, done = false]() mutable {
            if (!done && instructionsSoFar() - start >= instructions) {
                done = true;
                release();
            }
        });
    }
};

TEST_F(InputWaits, ReleasedInputReturnsAtOnceAndKeepsRegisters) {
    // Filler in the registers makes any change visible; the limit of 20 instructions shows that
    // nothing was waited for.
    fillRegisters();
    const Registers before = registers();
    const auto result = call(entry::kWaitInputReleased);
    EXPECT_LT(result.instructions, 20u);
    EXPECT_EQ(registers(), before);
}

// The joysticks are released first; a key other than ESC still held keeps the wait going.
TEST_F(InputWaits, AHeldKeyKeepsWaitingAfterTheJoysticks) {
    pokeByte(at(kMenuInput), 0x80);
    pokeByte(at(kKeyChar), 'a');
    // The joystick is released after 1000 instructions and the key after 5000. A wait that watched
    // the joysticks alone would return soon after the first.
    everyInstructions(1, [this, n = uint64_t{0}]() mutable {
        if (++n == 1000) pokeByte(at(kMenuInput), 0);
        if (n == 5000) pokeByte(at(kKeyChar), 0);
    });
    const auto result = call(entry::kWaitInputReleased);
    EXPECT_GE(result.instructions, 5000u);
}

TEST_F(InputWaits, KeyPressAndFireClick) {
    // The q is there before the call and must not count as a press. The result is the k that
    // arrives 500 instructions later, as a whole long with clear upper bits.
    pokeByte(at(kKeyChar), 'q');
    after(500, [this] { pokeByte(at(kKeyChar), 'k'); });
    fillRegisters();
    const auto keyResult = call(entry::kWaitKeyPress);
    EXPECT_GE(keyResult.instructions, 500u);
    EXPECT_EQ(Sim68k::D(0).getLong(), uint32_t{'k'});

    pokeByte(at(kJoystickPort1), 0x04);
    // Fire goes down at 300 and up at 900, while the direction changes from 0x04 to 0x01. The wait
    // ends with the release, and D0 holds the port as it was then, not as it was during the press.
    everyInstructions(1, [this, n = uint64_t{0}]() mutable {
        if (++n == 300) pokeByte(at(kJoystickPort1), 0x84);
        if (n == 900) pokeByte(at(kJoystickPort1), 0x01);
    });
    const auto fireResult = call(entry::kWaitFireClick);
    EXPECT_GE(fireResult.instructions, 900u);
    EXPECT_EQ(Sim68k::D(0).getByte(), 0x01);
}

}  // namespace
}  // namespace frontendtest
