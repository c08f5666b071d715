// The presentation sequences in the whole game: the synthetic game booted through gameMain with
// every routine real and the real host services, its intro running every script command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/flow_calls.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend_vars.h"
#include "game/sequences/sequences_vars.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "services/music_services.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_game.h"

namespace {

using namespace Sim68k;
namespace seq = game::sequences;
using vxtest::whole_game::frontEndEntered;
using vxtest::whole_game::hasPageGlyph;
using vxtest::whole_game::holdAtFrontEnd;

using vxtest::whole_game::var;

constexpr uint32_t kRowBytes = 40;

// True when the 8x8 glyph of `c` from the 16-byte set at `font` stands at byte `column` of row
// `row` of the five-plane picture at `picture` (planes 0 and 1).
bool hasSmallGlyph(uint32_t picture, uint32_t font, char c, uint32_t column, uint32_t row) {
    const uint32_t glyph = font + 16 * static_cast<uint32_t>(c - 'A');
    for (uint32_t r = 0; r < 8; ++r) {
        const uint32_t cell = picture + column + (row + r) * kRowBytes;
        if (readByte(cell) != readByte(glyph + 2 * r)) return false;
        if (readByte(cell + seq::kPlaneBytes) != readByte(glyph + 2 * r + 1)) return false;
    }
    return true;
}

// What a player sees of the intro, frame by frame.
struct IntroWatch {
    int passes = 0;
    uint32_t lastTicks = 0;
    bool pictureShown = false, scrollingText = false, heading = false;
    bool firstPage = false, firstPageGlyphs = false, secondPageHeld = false, thirdPageOverSecond = false;
    bool coloursFaded = false;
    bool musicPlayed = false;
    std::vector<uint8_t> fadeLevels;  // the title music's state while it fades
    uint32_t deepestScroll = 0;       // rows the page display has moved down, at most
};

using WholeGameSequences = vxtest::WholeGameOf<>;
using WholeGameIntro = vxtest::WholeGameOf<&vxtest::playWholeIntro>;

TEST_F(WholeGameIntro, TheIntroRunsEveryCommandPassAfterPassUntilFire) {
    const std::vector<uint8_t> picture = vxtest::introCaptionedPictureBytes();
    const uint32_t font = var(seq::kTextFontFile);
    IntroWatch w;
    uint64_t fireAt = 0;
    run_.onFrame = [&](uint64_t frame) {
        const uint32_t ticks = readLong(var(game::vars::kTimerTicks));
        if (ticks < w.lastTicks) ++w.passes;  // each pass starts its clock at 0
        w.lastTicks = ticks;
        // Fire in the second pass, while its wait for the first cue runs.
        if (w.passes == 2 && fireAt == 0 && ticks > 10) {
            fireAt = frame + 1;
            run_.script.push_back({fireAt, true, 0});
            run_.script.push_back({fireAt + 20, false, 0});
        }
        const uint8_t music = readByte(seq::kTitleMusicState);
        if (music == 0xFF && services::titleMusicActive) w.musicPlayed = true;
        if (w.passes == 1 && music <= 30 && (w.fadeLevels.empty() ? music != 0 : music != w.fadeLevels.back())) {
            w.fadeLevels.push_back(music);
        }
        const uint32_t shown = readLong(var(seq::kPictureScreen));
        if (!w.pictureShown) {
            w.pictureShown = std::equal(picture.begin(), picture.end(), emulatedMemory + shown);
        }
        // The scrolling text: "AB" scrolled up a line above "C D", both at byte 21, the heading
        // slid in above them with its column 0 in window column 1 (byte 22).
        const uint32_t textFont = font;  // the intro sets the first glyph set for the scrolling text
        if (hasSmallGlyph(shown, textFont, 'A', vxtest::kIntroScrollingColumn, 180) &&
            hasSmallGlyph(shown, textFont, 'B', vxtest::kIntroScrollingColumn + 1, 180) &&
            hasSmallGlyph(shown, textFont, 'C', vxtest::kIntroScrollingColumn, 190) &&
            hasSmallGlyph(shown, textFont, 'D', vxtest::kIntroScrollingColumn + 2, 190)) {
            w.scrollingText = true;
            const uint32_t tiles = var(seq::kHeadingTiles);
            bool heading = true;
            // Heading column 0's four tiles (numbers 1, 17, 33, 49), plane 0 of each of their rows.
            for (uint32_t k = 0; k < 4; ++k) {
                const uint32_t tile = tiles + 48 * (1 + 16 * k);
                for (uint32_t r = 0; r < 8; ++r) {
                    heading = heading && readByte(shown + 22 + (12 + 8 * k + r) * kRowBytes) == readByte(tile + 3 * r);
                }
            }
            w.heading = w.heading || heading;
        }
        // The page text, drawn below the two-plane display's first screen.
        const uint32_t buffer = readLong(var(game::vars::kScreenBuffers));
        const uint32_t display = readLong(var(game::vars::kDisplayScreen));
        const uint32_t page = buffer + seq::kPlaneBytes;
        if (display >= buffer && display < buffer + 0x9C40) {
            w.deepestScroll = std::max(w.deepestScroll, (display - buffer) / kRowBytes);
        }
        const uint32_t col = vxtest::kIntroPageColumn;
        if (hasPageGlyph(page, font, 'E', col, 0) && hasPageGlyph(page, font, 'F', col + 2, 0) &&
            hasPageGlyph(page, font, 'G', col, 22 + 16)) {
            w.firstPage = true;
            // The block of 8x8 lines: its own row (100) and column (4), from the first glyph set.
            w.firstPageGlyphs = true;
            for (uint32_t r = 0; r < 8; ++r) {
                const uint32_t cell = page + 4 + (100 + r) * kRowBytes;
                w.firstPageGlyphs = w.firstPageGlyphs && readByte(cell) == readByte(font + 16 * 7 + 2 * r) &&
                                    readByte(cell + seq::kTextPlaneDistance) == readByte(font + 16 * 7 + 2 * r + 1) &&
                                    readByte(cell + 1) == readByte(font + 16 * 8 + 2 * r);
            }
        }
        // The second page rests 118 rows up, its row 0 at screen row 82; the third page's line is
        // drawn over its row 0, where the bottom rows of the second page's 'J' stay below it.
        if (display == buffer + 118 * kRowBytes && hasPageGlyph(page, font, 'K', col, 0) &&
            hasPageGlyph(page, font, 'J', col, 6, 10)) {
            w.thirdPageOverSecond = true;
        }
        if (display == buffer + 118 * kRowBytes && hasPageGlyph(page, font, 'J', col, 6)) w.secondPageHeld = true;
        if (readWord(seq::kTextColourMoves + 2) == 0 && readWord(seq::kTextColourMoves + 10) == 0) w.coloursFaded = true;
    };
    ASSERT_TRUE(run_.bootToFrontEnd(3000)) << "the intro did not end at the fire press, frame " << run_.frames;

    EXPECT_EQ(w.passes, 2) << "the first pass ran to its end word, the second ended at fire";
    EXPECT_NE(fireAt, 0u);
    EXPECT_TRUE(w.musicPlayed) << "the title music was asked for and started";
    ASSERT_FALSE(w.fadeLevels.empty());
    EXPECT_EQ(w.fadeLevels.front(), 30) << "the first pass's music faded from its top level";
    EXPECT_TRUE(std::is_sorted(w.fadeLevels.rbegin(), w.fadeLevels.rend())) << "and only down";
    EXPECT_TRUE(w.pictureShown) << "the captioned picture was shown as loaded";
    EXPECT_TRUE(w.scrollingText) << "the scrolling text's two lines";
    EXPECT_TRUE(w.heading) << "the heading above the scrolling text";
    EXPECT_TRUE(w.firstPage) << "the first page's 16x16 lines, the second below a 16-row gap";
    EXPECT_TRUE(w.firstPageGlyphs) << "the first page's block of 8x8 lines";
    // The first page passes out of the top: 196 rows, 22 a line, and its 16 gap rows.
    EXPECT_EQ(w.deepestScroll, 196u + 2 * 22 + 16);
    EXPECT_TRUE(w.secondPageHeld) << "the second page rose 118 rows and stayed";
    EXPECT_TRUE(w.thirdPageOverSecond) << "the third page's line drawn over the second page on screen";
    EXPECT_TRUE(w.coloursFaded) << "the last page's colours faded out";
    // Everything the intro leaves: music stopped, the standard text colours, the game archive.
    EXPECT_EQ(readByte(seq::kTitleMusicState), 0);
    EXPECT_EQ(readLong(seq::kModulePointer), 0u);
    EXPECT_EQ(readWord(seq::kTextColourMoves + 2), seq::kTextColourFirst);
    EXPECT_EQ(readWord(seq::kTextColourMoves + 6), seq::kTextColourSecond);
    EXPECT_EQ(readWord(seq::kTextColourMoves + 10), seq::kTextColourThird);
    EXPECT_EQ(readWord(seq::kIntroCueIndex), 1) << "fire ended the second pass after its first cue";
    EXPECT_NE(readByte(var(seq::kInputLatch)) & 0x80, 0);
    const std::vector<std::string>& asked = run_.folder.requests;
    EXPECT_NE(std::find(asked.begin(), asked.end(), "SOUND7.BIN"), asked.end()) << "the game archive";
}

// The ending, started as the final battle's end starts it: gameMain sees both flags at a frame of
// play. Nothing the player does shortens it; fire on the results screen ends it, and the game goes
// back to its front end.
TEST_F(WholeGameSequences, TheEndingPlaysToTheResultsAndTheGameReturnsToTheFrontEnd) {
    namespace fe = game::frontend;
    // Fire leaves the intro and starts level 1 from its get-ready sequence.
    run_.script = vxtest::kIntoLevelOne;
    ASSERT_TRUE(run_.bootToFrontEnd());
    constexpr uint64_t kFinalBattleWon = 420;
    writeLong(var(game::flow::kPlayerScore), 0x80000000u | 4321);  // bit 31: the panel's redraw request
    const uint32_t font = var(seq::kTextFontFile);
    const std::vector<uint8_t> flash(emulatedMemory + seq::kEndingPaletteColours,
                                     emulatedMemory + seq::kEndingPaletteColours + 96);
    bool cycled = false, finalPage = false, results = false;
    uint64_t resultsAt = 0;
    run_.onFrame = [&](uint64_t frame) {
        if (frame == kFinalBattleWon) {
            // The results show scores, worlds and levels only beside a second player's column: a
            // partner that reached level 7 (world 1, level 2) with its own score.
            writeWord(var(game::vars::kPlayerCharacter + 2), 2);
            writeWord(var(game::flow::kPlayerLevelReached + 2), 6);
            writeLong(var(game::flow::kPlayerScore + 4), 98765);
            writeByte(var(game::flow::kFinalBattleFlag), 1);
            writeByte(var(game::flow::kEndingReady), 1);
        }
        // Colour 16 of the ending palette holding colour 17 of the flash: the colours turn.
        if (std::equal(flash.begin() + 51, flash.begin() + 54, emulatedMemory + seq::kEndingPalette + 2 + 48)) {
            cycled = true;
        }
        const uint32_t buffer = readLong(var(game::vars::kScreenBuffers));
        if (hasPageGlyph(buffer + seq::kPlaneBytes, font + seq::kFontSetPage, 'Z', vxtest::kEndingPageColumn, 0) &&
            hasPageGlyph(buffer + seq::kPlaneBytes, font + seq::kFontSetPage, 'Y', vxtest::kEndingPageColumn + 2, 0)) {
            finalPage = true;
        }
        // The results screen waits for fire with the prompt blinking; fire a little later.
        if (!results && programCounter >= fe::entry::kShowResultsScreen && programCounter < 0x8C080) {
            results = true;
            resultsAt = frame;
            run_.script.push_back({frame + 30, true, 0});
            run_.script.push_back({frame + 40, false, 0});
        }
    };
    frontEndEntered = false;
    const Routine frontEnd = replaceRoutine(fe::entry::kRunFrontEnd, &holdAtFrontEnd);
    run_.stopAtFrame = 4000;
    const std::vector<UnbuiltCall> unbuilt = run_.enterLevelOne();
    replaceRoutine(fe::entry::kRunFrontEnd, frontEnd);
    EXPECT_TRUE(unbuilt.empty());
    ASSERT_TRUE(frontEndEntered) << "the game did not return to its front end, frame " << run_.frames;

    EXPECT_TRUE(cycled) << "the flash turned the colours";
    EXPECT_TRUE(std::equal(std::begin(vxtest::kEndingSceneColours), std::end(vxtest::kEndingSceneColours),
                           emulatedMemory + seq::kEndingPalette + 2))
        << "the flash faded down to the scene's colours";
    EXPECT_EQ(readWord(var(seq::kEndingCaptionIndex)), 2) << "the script's last caption";
    EXPECT_TRUE(finalPage) << "the final page's line";
    ASSERT_TRUE(results) << "the results screen";
    EXPECT_GT(resultsAt, kFinalBattleWon + 600) << "the ending's stages take their time";
    // The results: the columns are printed left then right, so the lists keep the partner's
    // score as 47 + digit, its world and level as '0' + n.
    const std::string score(reinterpret_cast<const char*>(emulatedMemory + fe::kResultsScoreDigits), 6);
    EXPECT_EQ(score, "/87654");
    EXPECT_EQ(readByte(fe::kResultsWorldDigit), '1');
    EXPECT_EQ(readByte(fe::kResultsLevelDigit), '2');
    // The front-end loop's reset for a new game clears both flags; the ending cleared the final
    // page's flag.
    EXPECT_EQ(readByte(var(game::flow::kFinalBattleFlag)), 0);
    EXPECT_EQ(readByte(var(game::flow::kEndingReady)), 0);
    EXPECT_EQ(readWord(seq::kFinalPageOnly), 0);
}

}  // namespace
