// The intro: start-up loads, the opening script, passes of the main script with their cues and
// title music requests, fire at the fire checks only, and the fire end's loads.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/game/sequences_fixture.h"

namespace seqtest {
namespace {

using Sim68k::A;
using Sim68k::D;

constexpr uint32_t kArchive = 0x1A0000;

struct Load {
    uint32_t id, destination, size;
    bool operator==(const Load&) const = default;
};

class Intro : public SequencesTest {
protected:
    void SetUp() override {
        SequencesTest::SetUp();
        tickPeriod = 50;
        framePeriod = 30;
        pokeLong(at(kPackedArchivePtr), kArchive);
        pokeLong(at(kPictureWorkScreen), kBufferB);
        pokeLong(at(kPictureScreen), kShown);
        fake(entry::kSilenceAudio, "silenceAudio");
        fake(entry::kSetPictureDisplay, "setPictureDisplay");
        fake(entry::kBlitCopyPicture, "blitCopyPicture");
        fake(entry::kStartFadeOut, "startFadeOut", [this] { pokeWord(at(kPaletteFadeOut), 0); });
        fake(entry::kModuleInit, "moduleInit", [this] { moduleInitA0.push_back(A(0).getLong()); });
        fake(entry::kModuleStop, "moduleStop");
        fake(entry::kFlipPictureScreens, "flip", [this] {
            const uint32_t work = peekLong(at(kPictureWorkScreen));
            pokeLong(at(kPictureWorkScreen), peekLong(at(kPictureScreen)));
            pokeLong(at(kPictureScreen), work);
        });
        fake(entry::kLoadFileById, "load", [this] {
            loads.push_back({D(0).getWord(), A(0).getLong(), D(1).getLong()});
            armedAtLoad.push_back(peekByte(at(kLoadingScreenArmed)));
            if (A(0).getLong() == kArchive) {
                for (uint32_t i = 0; i < 32; ++i) pokeLong(kArchive + 4 * i, 0x100 * i);
            }
        });
        // The host's title music: a fade request counts the byte down one a tick.
        onTick = [this] {
            const uint8_t state = peekByte(kTitleMusicState);
            if (state != 0 && state != 0xFF) pokeByte(kTitleMusicState, static_cast<uint8_t>(state - 1));
        };
    }
    void pokeScript(uint32_t address, const std::vector<int16_t>& words) {
        for (size_t i = 0; i < words.size(); ++i)
            pokeWord(address + 2 * static_cast<uint32_t>(i), static_cast<uint16_t>(words[i]));
    }
    void pokeCommands(const std::vector<uint32_t>& entries) {
        for (size_t i = 0; i < entries.size(); ++i)
            pokeLong(kIntroCommandTable + 4 * static_cast<uint32_t>(i), entries[i]);
    }
    std::vector<Load> loads;
    std::vector<uint8_t> armedAtLoad;
    std::vector<uint32_t> moduleInitA0;
};

TEST_F(Intro, PassesRepeatUntilFireIsSeenAtAFireCheck) {
    // Commands: 1 a fake that presses fire, 2 the cue wait, 3 music on, 4 music fade, 5 nothing.
    pokeCommands({entry::kIntroWaitFrames, entry::kIntroWaitForCue, entry::kIntroStartMusic,
                  entry::kIntroStartMusicFade, entry::kIntroEmptyCommand});
    int pass = 0;
    fake(entry::kIntroWaitFrames, "pressFire", [this] { pokeByte(at(kInputLatch), 0x80); });
    // The opening script presses fire (discarded at the pass start) and flips once.
    pokeScript(kIntroOpeningScript, {5, 1, -1});
    // Main script: music, cue 0, fire check, cue 1, fade, fire check, end.
    pokeScript(kIntroMainScript, {3, 2, 0, 2, 4, 0, -1});
    pokeLong(kIntroCueTimes, 30);
    pokeLong(kIntroCueTimes + 4, 60);
    // In the second pass fire comes at tick 10, inside the wait for cue 0 (tick 30).
    fake(entry::kModuleStop, "moduleStop", [&] { ++pass; });
    onFrame = [&] {
        if (pass == 1 && peekLong(at(kTimerTicks)) >= 10 && peekWord(kIntroCueIndex) == 1)
            pokeByte(at(kInputLatch), 0x80);
    };
    pokeByte(kCiaAPra, 0);
    ASSERT_FALSE(call(entry::kRunIntroSequence, 50'000'000).budgetExceeded);

    const std::vector<Load> want = {
        {0x60A, kArchive, 0x1C200},
        {0x516, A5 + kTextFontFile, 0x1418},
        {0x605, kBufferB + 120000, 0x64000},
        {0x907, A5 + kHeadingTileFile, 0x1770},
        {0x50A, A5 + kFrontEndPicture, 0x9C40},
        {0x50B, A5 + kFrontEndFontGraphics, 0x6B80},
        {0x607, kArchive, 0x1C200},
    };
    EXPECT_EQ(loads, want);
    EXPECT_EQ(armedAtLoad.back(), 0xFF);
    EXPECT_EQ(armedAtLoad.front(), 0);
    // The game archive's 29 entry offsets are made absolute, the 30th is not.
    EXPECT_EQ(peekLong(kArchive + 4 * 28), kArchive + 0x100 * 28);
    EXPECT_EQ(peekLong(kArchive + 4 * 29), 0x100u * 29);
    // Two passes: the fire of the opening script was dropped; in pass two the cue wait ended
    // early and the script went on to the next fire check only.
    EXPECT_EQ(pass, 2);
    EXPECT_EQ(peekWord(kIntroCueIndex), 1);
    // Fire at tick 10 plus the 31 ticks of the music fade; waiting for cue 0 would pass 60.
    EXPECT_LT(peekLong(at(kTimerTicks)), 50u);
    EXPECT_EQ(count("pressFire"), 1u);
    // moduleInit at each pass start and at each music start, on the module's address.
    EXPECT_EQ(moduleInitA0, (std::vector<uint32_t>(4, kBufferB + 120000)));
    for (const vxtest::RecordedCall& c : callsOf(entry::kModuleInit)) EXPECT_EQ(c.sr & 0xFFFF, 0x2700u);
    EXPECT_EQ(peekLong(kModulePointer), 0u);
    EXPECT_EQ(peekByte(kTitleMusicState), 0);
    EXPECT_EQ(peekByte(kCiaAPra) & 2, 2);
    EXPECT_EQ(peekLong(at(kPictureScreen)), kBufferB);
    EXPECT_EQ(peekLong(at(kPresentationScratch + 4)), A5 + kTextFontFile);
    EXPECT_EQ(peekLong(at(kFileLoadBuffer)), kBufferB + 80000);
    EXPECT_EQ(peekLong(at(kLoaderWorkBuffer)), kBufferB + 80000 + 0x4400);
    EXPECT_EQ(peekWord(at(kClipBottom)), 200);
    EXPECT_EQ(peekWord(at(kClipRight)), 320);
    EXPECT_EQ(Sim68k::A(5).getLong(), A5);
    EXPECT_EQ(Sim68k::statusRegister & 0xFFFF, 0x2000u);
}

TEST_F(Intro, ACueEndsOnTheFirstTickAfterItsTime) {
    pokeLong(kIntroCueTimes, 2);
    pokeLong(kIntroCueTimes + 4, 7);
    for (const auto& [start, end] : {std::pair<uint32_t, uint32_t>{3, 8}, {7, 8}, {9, 9}}) {
        pokeWord(kIntroCueIndex, 1);
        pokeLong(at(kTimerTicks), start);
        A(0).value = 0x4444;
        ASSERT_FALSE(call(entry::kIntroWaitForCue).budgetExceeded);
        EXPECT_EQ(peekLong(at(kTimerTicks)), end) << start;
        EXPECT_EQ(peekWord(kIntroCueIndex), 2) << start;
        EXPECT_EQ(A(0).getLong(), 0x4444u);
    }
}

TEST_F(Intro, TheFrameWaitLasts21FrameChanges) {
    D(0).value = 0x12345678;
    const uint64_t before = frames;
    call(entry::kIntroWaitFrames);
    EXPECT_EQ(frames - before, 21u);
    EXPECT_EQ(D(0).getLong(), 0x12345678u);
}

TEST_F(Intro, FireBeforeTheMusicEndsWithoutWaitingForIt) {
    pokeCommands({entry::kIntroEmptyCommand});
    pokeScript(kIntroOpeningScript, {-1});
    pokeScript(kIntroMainScript, {0, 0, 1, 0, -1});
    fake(entry::kIntroEmptyCommand, "command", [this] { pokeByte(at(kInputLatch), 0x80); });
    ASSERT_FALSE(call(entry::kRunIntroSequence).budgetExceeded);
    // The zero words before the press cost nothing; the first check after it ends the intro.
    EXPECT_EQ(count("command"), 1u);
    EXPECT_EQ(count("moduleStop"), 1u);
    EXPECT_EQ(loads.size(), 7u);
}

TEST_F(Intro, MusicFadeRequestOnlyWhenTheMusicRuns) {
    for (auto [before, after] : {std::pair<uint8_t, uint8_t>{0, 0}, {0xFF, 0x1F}, {12, 0x1F}}) {
        pokeByte(kTitleMusicState, before);
        call(entry::kIntroStartMusicFade);
        EXPECT_EQ(peekByte(kTitleMusicState), after);
    }
}

TEST_F(Intro, PageArgumentIsAByteOffsetIntoThePageTable) {
    for (uint32_t i = 0; i < 4; ++i) pokeLong(kIntroTextPageTable + 4 * i, 0x170000 + 0x100 * i);
    fake(entry::kBlitClearPicture, "clear");
    fake(entry::kSetTwoPlaneDisplay, "twoPlane");
    fake(entry::kPrintTextPage, "printTextPage", [] { Sim68k::A(6).value = 0; });
    fake(entry::kPrintScrollingText, "printScrollingText", [] { Sim68k::A(6).value = 0; });
    pokeWord(0x180000, 8);
    pokeLong(at(kPresentationScratch + 4), A5 + kTextFontFile);
    for (uint32_t command : {entry::kIntroShowTextPage, entry::kIntroOverlayTextPage}) {
        A(6).value = 0x180000;
        call(command);
        EXPECT_EQ(A(6).getLong(), 0x180002u);  // kept across the printer, past its argument
    }
    ASSERT_FALSE(callsOf(entry::kPrintTextPage).empty());
    EXPECT_EQ(callsOf(entry::kPrintTextPage).back().a[0], 0x170200u);
    ASSERT_FALSE(callsOf(entry::kPrintScrollingText).empty());
    EXPECT_EQ(callsOf(entry::kPrintScrollingText).back().a[0], 0x170200u);
    EXPECT_EQ(peekLong(at(kTextFont)), A5 + kTextFontFile);
    EXPECT_EQ(count("clear"), 3u);
    EXPECT_EQ(peekLong(at(kFileLoadBuffer)), kShown + 40000);
}

TEST_F(Intro, FadeOutStartsNoSecondFade) {
    pokeByte(at(kScreenFadedOut), 1);
    pokeWord(at(kPaletteFadeOut), 0);
    call(entry::kIntroFadeOut);
    EXPECT_EQ(count("startFadeOut"), 0u);
    pokeByte(at(kScreenFadedOut), 0);
    call(entry::kIntroFadeOut);
    EXPECT_EQ(count("startFadeOut"), 1u);
    EXPECT_EQ(peekByte(at(kScreenFadedOut)), 1);
}

}  // namespace
}  // namespace seqtest
