// The ending: its loads and stages, the figure script with caption commands and frame records,
// the flash of colours, and the final text page with or without the results.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "tests/game/sequences_fixture.h"

namespace seqtest {
namespace {

using Sim68k::A;
using Sim68k::D;

constexpr uint32_t kHeap = 0x1B0000;
constexpr uint32_t kScene = kHeap + 0x13B64;
constexpr uint32_t kSceneLength = 0x1235;  // the figure block lies behind it, at an even address

struct Draw {
    uint32_t entry, glyph, block, x, y;
    bool operator==(const Draw&) const = default;
};

class Ending : public SequencesTest {
protected:
    void SetUp() override {
        SequencesTest::SetUp();
        tickPeriod = 50;
        framePeriod = 30;
        pokeLong(at(kGameHeapBase), kHeap);
        pokeLong(at(kPictureWorkScreen), kShown);
        pokeLong(at(kPictureScreen), kBufferB + 200000);
        // The picture display: work picture at the first buffer, shown picture behind it.
        fake(entry::kSetPictureDisplay, "setPictureDisplay", [this] {
            pokeLong(at(kPictureWorkScreen), kBufferB);
            pokeLong(at(kPictureScreen), kShown);
        });
        for (uint32_t e : {entry::kSetTwoPlaneDisplay, entry::kBlitClearPicture, entry::kBlitCopyPicture,
                           entry::kLoadSequenceMusic, entry::kRestoreFrontEndMusic, entry::kPlayChannelEffect,
                           entry::kFadeToWhite, entry::kPrepareFadeFromWhite, entry::kFadeFromWhite,
                           entry::kClearScratchBuffer, entry::kStartFadeIn, entry::kShowResultsScreen,
                           entry::kPrintTextPage}) {
            fake(e, std::to_string(e));
        }
        fake(entry::kStartFadeOut, "startFadeOut", [this] {
            fadeRates.push_back(peekByte(at(kFadeRate)));
            pokeWord(at(kPaletteFadeOut), 0);
        });
        fake(entry::kFlipPictureScreens, "flip", [this] {
            const uint32_t work = peekLong(at(kPictureWorkScreen));
            pokeLong(at(kPictureWorkScreen), peekLong(at(kPictureScreen)));
            pokeLong(at(kPictureScreen), work);
            pokeByte(at(kFlipRequest), 0xFF);
        });
        fake(entry::kLoadFileById, "load", [this] {
            loads.push_back(D(0).getWord());
            if (D(0).getWord() == 0x513) D(1).value = (kSceneLength + 1) & ~1u;
        });
        for (uint32_t e : {entry::kDrawGlyph80x96, entry::kDrawGlyph80x64, entry::kDrawGlyph48x48,
                           entry::kDrawGlyphMedium}) {
            fakeRoutine(e, [this, e] {
                draws.push_back({e, D(0).getLong(), A(2).getLong(), D(6).getWord(), D(7).getWord()});
                drawTicks.push_back(peekLong(at(kTimerTicks)));
            });
        }
        // audioTick's mailbox, looked at when the delay counts down to 0 (which leaves it at 1),
        // and its music fade: one step a tick toward 0.
        pokeWord(kMusicRequestDelay, 1);
        pokeWord(kMusicTrackRequest, 0xFFFF);
        onTick = [this] {
            const auto delay = static_cast<uint16_t>(peekWord(kMusicRequestDelay) - 1);
            pokeWord(kMusicRequestDelay, delay == 0 ? 1 : delay);
            if (delay == 0 && peekWord(kMusicTrackRequest) < 0x8000) {
                started.push_back({peekWord(kMusicTrackRequest), peekLong(at(kTimerTicks))});
                pokeWord(kMusicTrackRequest, 0xFFFF);
            }
            const auto fade = static_cast<int16_t>(peekWord(at(kMusicFade)));
            if (fade != 0) pokeWord(at(kMusicFade), static_cast<uint16_t>(fade < 0 ? fade + 1 : fade - 1));
        };
        for (uint32_t i = 0; i < 96; ++i) pokeByte(kEndingPaletteColours + i, static_cast<uint8_t>(i + 1));
    }
    std::vector<uint32_t> loads;
    std::vector<Draw> draws;
    std::vector<uint32_t> drawTicks;  // the tick of each draw
    struct Started {
        uint32_t track, tick;
        bool operator==(const Started&) const = default;
        friend void PrintTo(const Started& s, std::ostream* os) { *os << "track " << s.track << " at tick " << s.tick; }
    };
    std::vector<Started> started;  // the tracks the mailbox took, in turn
    std::vector<uint8_t> fadeRates;
};

TEST_F(Ending, RunsItsStagesAndTheFigureScript) {
    fakeRoutine(entry::kPrintSinglePlaneText);
    uint32_t ticksAtFlash = 0, ticksAtScratch = 0;
    fakeRoutine(entry::kPlayChannelEffect, [&] { ticksAtFlash = peekLong(at(kTimerTicks)); });
    fakeRoutine(entry::kClearScratchBuffer, [&] { ticksAtScratch = peekLong(at(kTimerTicks)); });
    // Two caption commands in a row, a record with q = 0, one with p = 0, the end.
    pokeBytes(kEndingScript, std::vector<uint8_t>{0, 5, 0, 7, 2, 3, 0, 1, 0, 1, 0x80});
    pokeWord(kFinalPageOnly, 1);
    ASSERT_FALSE(call(entry::kRunEndingSequence, 50'000'000).budgetExceeded);

    EXPECT_EQ(loads, (std::vector<uint32_t>{0x513, 0x518, 0x512}));
    EXPECT_EQ(peekLong(at(kPresentationScratch)), kScene);
    const uint32_t figure = kScene + ((kSceneLength + 1) & ~1u);
    EXPECT_EQ(peekLong(at(kEndingFigureGlyphs)), figure);
    const uint32_t g96 = entry::kDrawGlyph80x96, g64 = entry::kDrawGlyph80x64, g48 = entry::kDrawGlyph48x48,
                   gm = entry::kDrawGlyphMedium;
    std::vector<Draw> want = {
        {g96, 0, kScene, 119, 48},
        // Frame of the first record: caption commands drew nothing between.
        {g64, 0, kScene, 119, 48},
        {g48, 1, figure, 137, 102},
        {gm, 255, figure + 0x3DE0, 137, 91},  // q = 0 selects glyph 255
        {gm, 2, figure + 0x3840, 138, 81},
        {g64, 0, kScene, 119, 48},
        {g48, 0, figure, 137, 102},
        {gm, 0, figure + 0x3DE0, 137, 91},
        {gm, 255, figure + 0x3840, 138, 81},  // p = 0 likewise
        {g64, 0, kScene, 119, 48},            // the end byte: cleared and redrawn, never flipped
    };
    for (uint32_t k = 1; k <= 6; ++k) want.push_back({g96, k, kScene, 119, 48});
    EXPECT_EQ(draws, want);
    EXPECT_EQ(peekWord(at(kEndingCaptionIndex)), 7);
    EXPECT_TRUE(callsOf(entry::kPrintSinglePlaneText).empty());
    // The ten colour cycles leave colours 16-25 as the copy left them.
    for (uint32_t i = 0; i < 96; ++i) ASSERT_EQ(peekByte(kEndingPalette + 2 + i), i + 1) << i;
    EXPECT_EQ(peekLong(at(kCurrentPalette)), kEndingPalette);
    // Each track is taken on the tick after its post: the picture's right after the tick count
    // restarted, the figure's after the scratch buffer was cleared, the closing frames' after the
    // script's end was read (behind the last scene redraw).
    ASSERT_EQ(drawTicks.size(), want.size());
    EXPECT_EQ(started, (std::vector<Started>{{20, 1}, {19, ticksAtScratch + 1}, {20, drawTicks[9] + 1}}));
    EXPECT_EQ(peekWord(kFinalPageOnly), 0);
    EXPECT_EQ(count(std::to_string(entry::kShowResultsScreen)), 1u);
    EXPECT_EQ(peekLong(at(kTextFont)), A5 + kTextFontFile + kFontSetPage);
    ASSERT_FALSE(callsOf(entry::kPrintTextPage).empty());
    EXPECT_EQ(callsOf(entry::kPrintTextPage).back().a[0], kFinalTextPage);
    ASSERT_FALSE(callsOf(entry::kPlayChannelEffect).empty());
    EXPECT_EQ(callsOf(entry::kPlayChannelEffect).back().d[1], 101u);
    // The picture stays until tick 191 of the timer restarted at stage 3.
    EXPECT_EQ(ticksAtFlash, 191u);
    ASSERT_FALSE(callsOf(entry::kStartFadeIn).empty());
    EXPECT_EQ(callsOf(entry::kStartFadeIn).back().d[0] & 0xFFFF, 37u);
    // Both guarded fade-outs ran: the game's, and the slow one after the closing frames.
    EXPECT_EQ(fadeRates, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(peekByte(at(kFadeRate)), 0);
    EXPECT_EQ(peekByte(at(kLoadingScreenArmed)), 0xFF);
    // Flips: 1 to the first buffer, 1 before the picture load, the picture, the scene, 2 frame
    // records, 6 closing frames.
    EXPECT_EQ(count("flip"), 12u);
}

TEST_F(Ending, AlreadyFadedOutStartsNoFadeAndAnEmptyScriptNeverFlips) {
    pokeBytes(kEndingScript, std::vector<uint8_t>{0xFF});
    pokeByte(at(kScreenFadedOut), 1);
    ASSERT_FALSE(call(entry::kRunEndingSequence, 50'000'000).budgetExceeded);
    EXPECT_EQ(count("startFadeOut"), 1u);  // only the closing fade, after step 17 cleared the bit
    EXPECT_EQ(count("flip"), 10u);
}

TEST_F(Ending, FinalPageOnlySkipsTheResultsAndTheMusicWaitIsBounded) {
    pokeWord(kFinalPageOnly, 1);
    onTick = nullptr;  // the music never fades
    frames = 0;
    call(entry::kShowFinalTextPage);
    EXPECT_EQ(count(std::to_string(entry::kShowResultsScreen)), 0u);
    EXPECT_EQ(count(std::to_string(entry::kRestoreFrontEndMusic)), 1u);
    EXPECT_EQ(peekWord(at(kMusicFade)), 0xFFC1);
    EXPECT_GE(frames, 65u);
    EXPECT_EQ(peekLong(at(kFileLoadBuffer)), kBufferB + 200000 + 40000);
}

TEST_F(Ending, OneColourCycleRotatesColoursSixteenToTwentyFive) {
    for (uint32_t i = 0; i < 30; ++i) pokeByte(kEndingCycledColours + i, static_cast<uint8_t>(i));
    pokeByte(kEndingCycledColours + 30, 0xAB);
    D(0).value = 0x10;
    D(3).value = 0x13;
    call(entry::kCycleEndingColours);
    for (uint32_t i = 0; i < 27; ++i) EXPECT_EQ(peekByte(kEndingCycledColours + i), i + 3);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(peekByte(kEndingCycledColours + 27 + i), i);
    EXPECT_EQ(peekByte(kEndingCycledColours + 30), 0xAB);
    EXPECT_EQ(D(0).getLong(), 0x10u);
    EXPECT_EQ(D(3).getLong(), 0x13u);
    EXPECT_EQ(A(0).getLong(), 0x9DE80u);
    EXPECT_EQ(A(1).getLong(), 0x9DE80u);
    EXPECT_EQ(peekLong(at(kConvertedPalette)), 0u);
}

TEST_F(Ending, CaptionComesFromTheCaptionTable) {
    fakeRoutine(entry::kPrintSinglePlaneText);
    pokeLong(kEndingCaptionTable + 8, 0x175000);
    pokeWord(at(kEndingCaptionIndex), 2);
    A(6).value = 0x1234;
    call(entry::kPrintEndingCaption);
    ASSERT_FALSE(callsOf(entry::kPrintSinglePlaneText).empty());
    EXPECT_EQ(callsOf(entry::kPrintSinglePlaneText).back().a[0], 0x175000u);
}

TEST_F(Ending, PlayfieldBuffersAllCleared) {
    fakeRoutine(entry::kBlitClearPlayfield);
    call(entry::kClearPlayfieldBuffers);
    const auto& calls = callsOf(entry::kBlitClearPlayfield);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].a[0], kBufferB);
    EXPECT_EQ(calls[1].a[0], kBufferB + 0x30000);
    EXPECT_EQ(calls[2].a[0], kBufferB + 0x60000);
}

}  // namespace
}  // namespace seqtest
