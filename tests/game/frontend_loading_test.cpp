// The loading and load-retry screens: the one-shot arming, the world and level digits and titles
// of a level's loading screen, and the retry wait with its probe load.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/frontend_fixture.h"

namespace frontendtest {
namespace {

// Runs the loading screen and the retry screen with display, font, text and host services faked,
// then checks the memory and registers they leave. The loading screen acts only while armed and
// disarms itself, and the retry screen arms it again. The level setup mark decides whether world,
// level and timer take part or just the caption. The fakes also steer the code under test: the
// flip moves the shown buffer, and the probe reports its result in the status register.
constexpr uint32_t kLoadBuffer = 0x180000;
constexpr uint32_t kTitleData = 0x1D0000;
constexpr uint32_t kWorldList = 0x8AE22;
constexpr uint32_t kLevelList = 0x8AE2E;

class LoadingScreens : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        pokeLong(at(kFileLoadBuffer), kLoadBuffer);
        pokeLong(at(kScreenBuffers), kWorkScreen);
        pokeLong(at(kPictureScreen), 0x1B0000);
        pokeLong(at(kPictureWorkScreen), 0x1E0000);
        for (const uint32_t routine : {entry::kLoadFrontEndFont, entry::kSetPictureDisplay, entry::kStartFadeIn,
                                       entry::kStartFadeOut, entry::kPrintMaskedText}) {
            fakeRoutine(routine);
        }
        // Two flips bring the first screen buffer to the front.
        fakeRoutine(entry::kFlipPictureScreens, [this] {
            // The count runs over the whole test, so the pointer is written once, on the second
            // flip, and later flips leave it on the work screen.
            if (callsOf(entry::kFlipPictureScreens).size() == 2) pokeLong(at(kPictureScreen), kWorkScreen);
        });
        fakeHostService(26);
        fakeHostService(19);
        fakeHostService(20);
        // Titles: every offset names one empty list.
        pokeLong(at(kPriceAndTitleDataPtr), kTitleData);
        // The offsets count from kTitleData + 6, so all twenty lead to the list at kTitleData +
        // 0x106.
        for (uint32_t i = 0; i < 20; ++i) pokeWord(kTitleData + 6 + 2 * i, 0x100);
        poke(kTitleData + 6 + 0x100, {0, 0, 0, 0, 0});
        for (const uint32_t list : {0x8AE0Cu, kWorldList, kLevelList, 0x8AC80u, 0x8AC94u}) {
            // Bytes 4 to 10 are the character '0' and byte 11 ends the text; byte 10 is the digit
            // the level test reads back.
            poke(list, {0, 0, 0, 0, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0});
        }
    }
};

TEST_F(LoadingScreens, UnarmedShowsNothing) {
    pokeByte(at(kLevelSetupMark), 0xFF);
    fillRegisters();
    const Registers before = registers();
    const auto result = call(entry::kShowLoadingScreen);
    // The small instruction limit shows that the routine returns at once, without doing work and
    // then undoing it.
    EXPECT_LT(result.instructions, 5u);
    EXPECT_EQ(registers(), before);
    EXPECT_TRUE(callsOf(entry::kLoadFrontEndFont).empty());
    EXPECT_EQ(peekByte(at(kLevelSetupMark)), 0xFF);
}

TEST_F(LoadingScreens, ALevelsScreenNamesWorldAndLevel) {
    struct Case {
        uint16_t level;
        // World and level are quotient and remainder by 4: level 6 gives world 1, level 2, and
        // level 15 gives 3 and 3.
        uint8_t world, inWorld;
    } cases[] = {{0, '0', '0'}, {15, '3', '3'}, {6, '1', '2'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        pokeWord(at(kLevelIndex), c.level);
        // Both flags are set again in each pass, because showing the screen clears the arming and
        // turns the mark from 0xFF into 0xFE.
        pokeByte(at(kLoadingScreenArmed), 0xFF);
        pokeByte(at(kLevelSetupMark), 0xFF);
        pokeLong(at(kPictureWorkScreen), 0x1E0000);
        // Recorded calls add up over the passes, so the timer check compares with the count before
        // this call.
        const size_t timers = serviceCalls(26).size();
        fillRegisters();
        const Registers before = registers();
        call(entry::kShowLoadingScreen);
        EXPECT_EQ(registers(), before);
        EXPECT_EQ(peekByte(kWorldList + 10), c.world);
        EXPECT_EQ(peekByte(kLevelList + 10), c.inWorld);
        EXPECT_EQ(serviceCalls(26).size(), timers + 1);
        EXPECT_EQ(peekByte(at(kLevelSetupMark)), 0xFE);
        EXPECT_EQ(peekByte(at(kLoadingScreenArmed)), 0);
        EXPECT_EQ(peekLong(at(kTextFont)), kLoadBuffer + kFontCopyOffset + 6880);
        EXPECT_EQ(peekLong(at(kPictureWorkScreen)), 0x1E0000u);
        // The background went straight into the buffer being shown.
        EXPECT_EQ(peekBytes(kWorkScreen, 64), peekBytes(at(kFrontEndPicture), 64));
    }
    // Without a level being set up: the caption only, no timer.
    pokeByte(at(kLoadingScreenArmed), 0xFF);
    // The mark is still 0xFE from the last pass, so no level is being set up; 0x77 must survive,
    // as the world digit is not written on this path.
    pokeByte(kWorldList + 10, 0x77);
    const size_t timers = serviceCalls(26).size();
    call(entry::kShowLoadingScreen);
    EXPECT_EQ(serviceCalls(26).size(), timers);
    EXPECT_EQ(peekByte(kWorldList + 10), 0x77);
    EXPECT_EQ(peekLong(at(kTextFont)), kLoadBuffer + kFontCopyOffset);
}

// The probe fails once: without fire each wait is 201 frames; with fire held one frame.
TEST_F(LoadingScreens, RetryWaitsThenProbesUntilTheDataReads) {
    for (const bool fire : {false, true}) {
        SCOPED_TRACE(fire);
        // The fakes capture these counters by reference, so each pass installs them anew; a fake
        // from an earlier pass must not run once its counters are gone.
        int probes = 0;
        fakeRoutine(entry::kLoadRetryScreenPicture, [&probes] {
            ++probes;
            // Bit 2 of the 68000 status register is the zero flag. It is clear on the first probe,
            // meaning failure, and set from the second on, which ends the retry.
            Sim68k::statusRegister = (Sim68k::statusRegister & ~0x4u) | (probes >= 2 ? 0x4u : 0u);
        });
        int frames = 0;
        fakeRoutine(entry::kWaitFrame, [this, &frames, fire] {
            ++frames;
            // Fire is latched again on each frame, so it also cuts the second wait short if the
            // latch is cleared in between.
            if (fire) pokeByte(at(kInputLatch), 0x80);
        });
        pokeByte(at(kScreenFadedOut), 0);
        fillRegisters();
        const Registers before = registers();
        call(entry::kShowLoadRetryScreen);
        EXPECT_EQ(registers(), before);
        EXPECT_EQ(probes, 2);
        // There is a wait before each of the two probes, the first included: 2 * 201 = 402 frames,
        // or 2 * 1 with fire.
        EXPECT_EQ(frames, fire ? 2 : 402);
        EXPECT_EQ(peekByte(at(kLoadingScreenArmed)), 0xFF);
        EXPECT_EQ(peekByte(at(kScreenFadedOut)) & 1, 1);
    }
}

}  // namespace
}  // namespace frontendtest
