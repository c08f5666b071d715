// The results screen and its helpers: score digits one code low, player 2's column moved right
// for the print only, the fonts of the two columns, the lines left out, and the wait.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "tests/game/frontend_title_exit_fixture.h"

namespace frontendtest {
namespace {

// The six digits follow the two position words of the score list at 0x8C0E4. The byte after them,
// 0x8C0EE, already belongs to the world list.
constexpr uint32_t kDigits = 0x8C0E8;

TEST_F(FrontendTest, ScoresAreStoredOneCodeLowWithLeadingZeros) {
    struct Case {
        uint32_t value;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {1234, {47, 47, 48, 49, 50, 51}},
        {0, {47, 47, 47, 47, 47, 47}},
        {999999, {56, 56, 56, 56, 56, 56}},
    };
    for (const Case& c : cases) {
        // A marker right behind the digits: a seventh byte written by the routine would damage the
        // next list.
        pokeByte(kDigits + 6, 0x77);
        fillRegisters();
        setReg(Sim68k::D(0), c.value);
        setReg(Sim68k::A(0), kDigits);
        call(entry::kFormatNumber);
        // Each digit is its character code minus one, so 1234 becomes 001234 and then 47, 47, 48,
        // 49, 50, 51. Leading zeros are stored as 47 like other zeros.
        EXPECT_EQ(peekBytes(kDigits, 6), c.bytes) << c.value;
        EXPECT_EQ(peekByte(kDigits + 6), 0x77);
        EXPECT_EQ(Sim68k::A(0).getLong(), kDigits + 6);
        EXPECT_EQ(Sim68k::D(0).getLong(), 1u);
        EXPECT_EQ(Sim68k::D(1).getLong(), 0x0000FFFFu);
        EXPECT_EQ(peekByte(at(kZeroPadFlag)) & 1, 0);
    }
}

TEST_F(FrontendTest, RightColumnPrintsOnly160PixelsFurtherAndPutsTheListBack) {
    constexpr uint32_t kList = 0x8C0EE;
    constexpr uint32_t kRightFont = 0x160000;
    fakeRoutine(entry::kDrawGlyph16x16);
    pokeLong(at(kResultsRightFont), kRightFont);
    pokeLong(at(kTextFont), 0x150000);
    // Two entries: only the first moves.
    poke(kList, {0x00, 0x20, 0x00, 0x30, 0x41, 0xFF, 0x00, 0x28, 0x00, 0x50, 0x42, 0x00});
    setReg(Sim68k::A(0), kList);
    call(entry::kPrintRightColumn);
    const auto& glyphs = callsOf(entry::kDrawGlyph16x16);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].d[6] & 0xFFFF, 0x20u + 160);
    EXPECT_EQ(glyphs[0].a[2], kRightFont);
    EXPECT_EQ(glyphs[1].d[6] & 0xFFFF, 0x28u);
    // The shift by 160 is made in the list itself, 0x20 to 0xC0, and has to be taken back, or the
    // left column would print in the wrong place the next time. The text font is not put back: it
    // stays on the right column's.
    EXPECT_EQ(peekWord(kList), 0x20);
    EXPECT_EQ(Sim68k::A(0).getLong(), kList);
    EXPECT_EQ(peekLong(at(kTextFont)), kRightFont);
}

// The results screen: which font each column takes, what is printed for each player, and how the
// wait ends.
struct Glyph {
    uint16_t x, y;
    uint8_t code;
    uint32_t font;
    bool operator==(const Glyph&) const = default;
};
// Lets a failed comparison print readable glyphs. The code is widened to int so that it prints as
// a number, and the stream returns to decimal because hex would stick to whatever is printed next.
std::ostream& operator<<(std::ostream& os, const Glyph& g) {
    return os << '(' << g.x << ',' << g.y << " code " << int{g.code} << " font 0x" << std::hex << g.font << std::dec << ')';
}

// A line of 16-pixel glyphs from (x, y).
std::vector<Glyph> line(uint16_t x, uint16_t y, std::vector<uint8_t> codes, uint32_t font) {
    std::vector<Glyph> out;
    for (const uint8_t c : codes) {
        out.push_back({x, y, c, font});
        x = static_cast<uint16_t>(x + 16);
    }
    return out;
}

// Runs the whole results screen with drawing, music and fades replaced by recorders. Glyphs land
// in one list and routine calls in another, both in the order they happen, so tests can check
// layout and sequence apart. players sets up the state, then show runs the screen and supplies the
// input that ends it.
class ResultsScreen : public TitleExit {
protected:
    static constexpr uint32_t F = kLoadBuffer + kFontCopyOffset;
    static constexpr uint32_t F2 = F + kSecondGlyphSetOffset;
    // Each kind of line has its own y, which is how row finds it among all recorded glyphs.
    static constexpr uint16_t kNameY = 40, kScoreY = 80, kWorldY = 96, kLevelY = 112, kPasswordY = 168;
    static constexpr uint32_t kNameLists = 0x8C200;

    void SetUp() override {
        TitleExit::SetUp();
        poke(0x8C3F4, {0x00, 0x40, 0x00, 0x08, 50, 51, 0});  // the heading
        // A table of pointers leads to the name lists, 16 bytes apart. Character c gets codes 30 +
        // c and 31 + c, so the codes identify the character: 2 prints 32 and 33.
        for (uint32_t c = 1; c <= 6; ++c) {
            const uint32_t list = kNameLists + 16 * (c - 1);
            pokeLong(0x8C080 + 4 * (c - 1), list);
            poke(list, {0x00, 16, 0x00, kNameY, static_cast<uint8_t>(30 + c), static_cast<uint8_t>(31 + c), 0});
        }
        // The score list runs into the world list, whose x word's high byte 0 ends it.
        poke(0x8C0E4, {0x00, 16, 0x00, kScoreY, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77});
        // The 0x77 at offset 10 is overwritten with the digit, here at 0x8C0F8 and in the level
        // list at 0x8C104. The 0 behind it ends the list.
        poke(0x8C0EE, {0x00, 16, 0x00, kWorldY, 40, 41, 42, 43, 44, 45, 0x77, 0});
        poke(0x8C0FA, {0x00, 16, 0x00, kLevelY, 46, 47, 48, 49, 50, 51, 0x77, 0});
        poke(kPasswordTextList, {0x00, 32, 0x00, kPasswordY});
        for (uint32_t i = 0; i < 12; ++i) pokeByte(kPasswordText + i, static_cast<uint8_t>(60 + i));
        pokeByte(kPasswordText + 12, 0);
        for (const uint32_t routine : {entry::kLoadFrontEndFont, entry::kSetPictureDisplay,
                                       entry::kRestoreBackgroundPicture, entry::kFlipPictureScreens,
                                       entry::kPlayMusicTrack, entry::kStartFadeIn, entry::kStartFadeOut}) {
            fakeRoutine(routine, [this, routine] { journal.push_back(routine); });
        }
        fakeRoutine(entry::kDrawGlyph16x16, [this] {
            // The drawing routine receives the code less 20. Adding it back lets the tests compare
            // with the codes in the lists.
            glyphs.push_back({Sim68k::D(6).getWord(), Sim68k::D(7).getWord(),
                              static_cast<uint8_t>(Sim68k::D(0).getWord() + 20), Sim68k::A(2).getLong()});
        });
        fakeRoutine(entry::kDrawGlyph32x32);
        fakeRoutine(entry::kDrawPromptGlyph);
        // Notes how many glyphs were out when the score was submitted, which places the call among
        // the prints.
        fakeHostService(kSvcSubmitScore, [this] { glyphsAtSubmit = glyphs.size(); });
        fakeRoutine(entry::kWaitFrame, [this] {
            // The frame wait also guards an order: bit 15 of the music request must be set by the
            // first frame, so entering the loop with a request still pending fails here.
            journal.push_back(entry::kWaitFrame);
            EXPECT_NE(peekWord(kMusicTrackRequest) & 0x8000, 0) << "the music request was not waited for";
        });
        // blinkPrompt changes D0 (it draws through the pair routines); the screen keeps its own.
        fakeRoutine(entry::kBlinkPrompt, [this] {
            journal.push_back(entry::kBlinkPrompt);
            Sim68k::D(0).value = 1;
            // The call records span all runs of a test, so the count at the start of this run is
            // subtracted. The current call is already recorded, which makes the first blink number
            // 1.
            if (onBlink) onBlink(callsOf(entry::kBlinkPrompt).size() - blinkBase_);
        });
    }

    std::vector<Glyph> row(uint16_t y) const {
        std::vector<Glyph> out;
        for (const Glyph& g : glyphs) {
            if (g.y == y) out.push_back(g);
        }
        return out;
    }
    size_t count(uint32_t routine) const {
        size_t n = 0;
        for (const uint32_t r : journal) n += r == routine;
        return n;
    }

    // Also releases the joystick and the key, so a test that wants input held has to set it after
    // this call.
    void players(uint32_t score1, uint32_t score2, uint16_t character1, uint16_t character2, uint16_t level1, uint16_t level2) {
        pokeLong(at(flow::kPlayerScore), score1);
        pokeLong(at(flow::kPlayerScore + 4), score2);
        pokeWord(at(kPlayerCharacter), character1);
        pokeWord(at(kPlayerCharacter + 2), character2);
        pokeWord(at(flow::kPlayerLevelReached), level1);
        pokeWord(at(flow::kPlayerLevelReached + 2), level2);
        pokeByte(at(kMenuInput), 0);
        pokeByte(at(kKeyChar), 0);
    }

    // Runs the screen from the front-end loop with fire pressed at the given blink.
    void show(size_t fireAtBlink = 1) {
        glyphs.clear();
        journal.clear();
        blinkBase_ = callsOf(entry::kBlinkPrompt).size();
        // Fire is the default way out, used if the test has set no hook of its own; with a hook
        // the argument has no effect. The hook is dropped after the run, so each case has to set
        // it again.
        if (!onBlink) {
            onBlink = [this, fireAtBlink](size_t n) {
                if (n == fireAtBlink) pokeByte(at(kMenuInput), 0x80);
            };
        }
        runFromTitle(entry::kShowResultsScreen);
        onBlink = nullptr;
    }

    std::vector<Glyph> glyphs;
    std::vector<uint32_t> journal;
    size_t glyphsAtSubmit = 0;
    std::function<void(size_t)> onBlink;  // with the number of the blink in this run

private:
    size_t blinkBase_ = 0;
};

TEST_F(ResultsScreen, TheHigherScoreTakesTheSecondGlyphSet) {
    struct Case {
        const char* name;
        uint32_t score1, score2;
        uint32_t left, right;
        // Scores compare without their top bit, so 0x80000000 | 1234 equals 1234 and both columns
        // take the first set. The comparison uses the real scores and not the printed ones:
        // 0x7FFFFFFF and 999999 both print as 999999, yet the left column takes the second set.
        std::vector<uint8_t> digits1, digits2;
    } cases[] = {
        {"Equal", 1234, 1234, F, F, {47, 47, 48, 49, 50, 51}, {47, 47, 48, 49, 50, 51}},
        {"EqualButForTheRedrawRequest", 0x80000000u | 1234, 1234, F, F, {47, 47, 48, 49, 50, 51}, {47, 47, 48, 49, 50, 51}},
        {"Player1Higher", 5000, 4999, F2, F, {47, 47, 52, 47, 47, 47}, {47, 47, 51, 56, 56, 56}},
        {"Player2HigherWithARequestOnIt", 10, 0x80000000u | 11, F, F2, {47, 47, 47, 47, 48, 47}, {47, 47, 47, 47, 48, 48}},
        {"Player1HigherUnsigned", 0x7FFFFFFF, 999999, F2, F, {56, 56, 56, 56, 56, 56}, {56, 56, 56, 56, 56, 56}},
        {"SixDigitsAtMost", 1000000, 0, F2, F, {56, 56, 56, 56, 56, 56}, {47, 47, 47, 47, 47, 47}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        players(c.score1, c.score2, 2, 5, 13, 6);
        show();
        EXPECT_EQ(peekLong(at(kResultsLeftFont)), c.left);
        EXPECT_EQ(peekLong(at(kResultsRightFont)), c.right);
        std::vector<Glyph> names = line(16, kNameY, {32, 33}, c.left);
        // The right column starts at 16 + 160 = 176.
        for (const Glyph& g : line(176, kNameY, {35, 36}, c.right)) names.push_back(g);
        EXPECT_EQ(row(kNameY), names);
        std::vector<Glyph> scores = line(16, kScoreY, c.digits1, c.left);
        for (const Glyph& g : line(176, kScoreY, c.digits2, c.right)) scores.push_back(g);
        EXPECT_EQ(row(kScoreY), scores);
        // Level 13 is world 3, level 1; level 6 world 1, level 2.
        std::vector<Glyph> worlds = line(16, kWorldY, {40, 41, 42, 43, 44, 45, '3'}, c.left);
        for (const Glyph& g : line(176, kWorldY, {40, 41, 42, 43, 44, 45, '1'}, c.right)) worlds.push_back(g);
        EXPECT_EQ(row(kWorldY), worlds);
        std::vector<Glyph> levels = line(16, kLevelY, {46, 47, 48, 49, 50, 51, '1'}, c.left);
        for (const Glyph& g : line(176, kLevelY, {46, 47, 48, 49, 50, 51, '2'}, c.right)) levels.push_back(g);
        EXPECT_EQ(row(kLevelY), levels);
        // The total rules out prints at rows not looked at above, such as a password line.
        EXPECT_EQ(glyphs.size(), names.size() + scores.size() + worlds.size() + levels.size());
        // The lists are left as the right column printed them, at their own x.
        EXPECT_EQ(peekBytes(0x8C0E8, 6), c.digits2);
        EXPECT_EQ(peekByte(0x8C0F8), '1');
        EXPECT_EQ(peekByte(0x8C104), '2');
        EXPECT_EQ(peekWord(0x8C0E4), 16);
        EXPECT_EQ(peekWord(0x8C0EE), 16);
        EXPECT_EQ(peekWord(0x8C0FA), 16);
        EXPECT_EQ(quitsToTitle(), 0u);
        EXPECT_TRUE(returnedToGameMain);
    }
}

TEST_F(ResultsScreen, AMissingCharacterDropsItsLines) {
    // Without player 1 the left name is left out but both columns of scores, worlds and levels
    // still print. Without player 2 nothing follows player 1's name. The submit counts show the
    // call after player 1's name, 2 glyphs, and before player 2's.
    struct Case {
        const char* name;
        uint16_t character1, character2;
        std::vector<uint16_t> rows;  // the y of every glyph line printed
        size_t glyphsAtSubmit;
    } cases[] = {
        {"NoPlayer1", 0, 6, {kNameY, kScoreY, kScoreY, kWorldY, kWorldY, kLevelY, kLevelY}, 0},
        {"NoPlayer2", 1, 0, {kNameY}, 2},
        {"Neither", 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        players(300, 200, c.character1, c.character2, 4, 8);
        pokeByte(at(kPasswordTextValid), 0);
        const size_t headingGlyphs = callsOf(entry::kDrawGlyph32x32).size();
        show();
        std::vector<uint16_t> rows;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            // A new line starts when the y changes or the x is not 16 further. The second test
            // separates the columns: the left score line ends at x 96 and the right one starts at
            // 176, not 112.
            if (i == 0 || glyphs[i].y != glyphs[i - 1].y || glyphs[i].x != glyphs[i - 1].x + 16) rows.push_back(glyphs[i].y);
        }
        EXPECT_EQ(rows, c.rows);
        if (c.character1 == 0 && c.character2 != 0) {
            // Character 6 prints 36 and 37. Player 1 leads by 300 to 200 although he has no
            // character, so the right column keeps the first set.
            EXPECT_EQ(row(kNameY), line(176, kNameY, {36, 37}, F));
        }
        ASSERT_FALSE(serviceCalls(kSvcSubmitScore).empty());
        EXPECT_EQ(serviceCalls(kSvcSubmitScore).back().a[6], vxtest::kHostServiceBase + 12);
        EXPECT_EQ(glyphsAtSubmit, c.glyphsAtSubmit);
        ASSERT_EQ(callsOf(entry::kDrawGlyph32x32).size(), headingGlyphs + 2);  // the heading
        EXPECT_EQ(callsOf(entry::kDrawGlyph32x32)[headingGlyphs].d[6] & 0xFFFF, 0x40u);
        EXPECT_TRUE(returnedToGameMain);
    }
}

TEST_F(ResultsScreen, TheRunningGamesPasswordIsShownUnderItsPrompt) {
    for (const uint8_t valid : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(int{valid});
        players(1, 2, 0, 0, 0, 0);
        pokeByte(at(kPasswordTextValid), valid);
        // show does not clear the call records, so the prompts are counted from here.
        const size_t prompts = callsOf(entry::kDrawPromptGlyph).size();
        show();
        std::vector<uint8_t> codes;
        for (uint8_t i = 0; i < 12; ++i) codes.push_back(static_cast<uint8_t>(60 + i));
        // With both characters missing the password is the one text line left. It uses the first
        // set although player 2 leads, so its font does not depend on the scores.
        EXPECT_EQ(row(kPasswordY), valid ? line(32, kPasswordY, codes, F) : std::vector<Glyph>{});
        ASSERT_EQ(callsOf(entry::kDrawPromptGlyph).size() - prompts, valid);
        if (valid) {
            const auto& prompt = callsOf(entry::kDrawPromptGlyph).back();
            EXPECT_EQ(prompt.d[0], 0u);
            EXPECT_EQ(prompt.d[6] & 0xFFFF, 128u);
            EXPECT_EQ(prompt.d[7] & 0xFFFF, 152u);
            EXPECT_EQ(prompt.a[2], F);
        }
    }
}

// The picture is flipped while dark, then the music and the fade-in; the loop starts once the
// music request is taken and nothing is held, and fire leaves it with a fade-out.
TEST_F(ResultsScreen, MusicFadeInThenWaitForFire) {
    players(1, 2, 1, 2, 0, 0);
    // These are values the screen must replace: the timer has to be 0 at the first blink, because
    // a leftover one can keep the prompt from changing, and the loading flag 0xFF by the fade-in.
    pokeByte(at(kMenuMessageTimer), 0x35);
    pokeByte(at(kLoadingScreenArmed), 0x44);
    pokeByte(at(kScreenFadedOut), 0);
    pokeWord(at(kGameMode), 0);
    fakeRoutine(entry::kPlayMusicTrack, [this] {
        journal.push_back(entry::kPlayMusicTrack);
        EXPECT_EQ(Sim68k::D(0).getLong(), 2u);
        EXPECT_EQ(peekWord(at(kMusicFade)), 0xFFC1);
    });
    fakeRoutine(entry::kStartFadeIn, [this] {
        journal.push_back(entry::kStartFadeIn);
        EXPECT_EQ(Sim68k::D(0).getWord(), 11);
        EXPECT_EQ(peekByte(at(kLoadingScreenArmed)), 0xFF);
        EXPECT_EQ(peekByte(at(kScreenFadedOut)) & 1, 0);
        // 0xFFFF has bit 15 set, the state the frame wait insists on.
        pokeWord(kMusicTrackRequest, 0xFFFF);
        pokeByte(at(kMenuInput), 0x02);  // still held from the game
    });
    onBlink = [this](size_t n) {
        if (n == 1) {
            EXPECT_EQ(peekByte(at(kMenuMessageTimer)), 0);
        }
        if (n == 4) pokeByte(at(kMenuInput), 0x80);
    };
    onInstruction = [this, n = 0]() mutable {
        // The counter moves just while the direction is held, so the release comes 3000
        // instructions after the fade-in sets it. No frame may be recorded in that time, as the
        // expected journal begins its frames after the release.
        if (peekByte(at(kMenuInput)) == 0x02 && ++n == 3000) pokeByte(at(kMenuInput), 0);
    };
    show();
    EXPECT_EQ(peekWord(kMusicTrackRequest), 0xFFFF);
    // The first six calls happen once each, then a frame wait and a blink alternate for four
    // passes. Fire set during the fourth blink is read in the same pass, so the fade-out follows
    // without another frame.
    const std::vector<uint32_t> expected = {
        entry::kLoadFrontEndFont, entry::kSetPictureDisplay, entry::kRestoreBackgroundPicture,
        entry::kFlipPictureScreens, entry::kPlayMusicTrack, entry::kStartFadeIn,
        entry::kWaitFrame, entry::kBlinkPrompt, entry::kWaitFrame, entry::kBlinkPrompt,
        entry::kWaitFrame, entry::kBlinkPrompt, entry::kWaitFrame, entry::kBlinkPrompt,
        entry::kStartFadeOut};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(peekByte(at(kScreenFadedOut)) & 1, 1);
    EXPECT_EQ(peekByte(at(kLoadingScreenArmed)), 0xFF);
    EXPECT_EQ(peekByte(at(kFadeRate)), 0);
    EXPECT_EQ(peekLong(at(kTextFont)), F2);  // the right column printed last, in its font
    EXPECT_TRUE(returnedToGameMain);
}

TEST_F(ResultsScreen, TheMusicRequestIsPostedAndWaitedFor) {
    players(1, 2, 1, 2, 0, 0);
    uint16_t posted = 0;
    fakeRoutine(entry::kStartFadeIn, [this, &posted] {
        // The watch starts with the fade-in and keeps the first value that differs from 0xFFFF, so
        // whatever takes the request later cannot overwrite the result.
        onInstruction = [this, &posted] {
            if (posted == 0 && peekWord(kMusicTrackRequest) != 0xFFFF) posted = peekWord(kMusicTrackRequest);
        };
    });
    show();
    EXPECT_EQ(posted, 5);
    EXPECT_TRUE(returnedToGameMain);
}

// An attract demo leaves on the 150th pass, before that pass reads ESC or fire; until then ESC
// leaves for the title.
TEST_F(ResultsScreen, ADemoLeavesAfter150Frames) {
    struct Case {
        const char* name;
        uint16_t gameMode;
        size_t escAtBlink;  // 0: none
        size_t frames;
        bool quits;
    } cases[] = {
        {"DemoNoInput", 2, 0, 150, false},
        {"DemoEscOnTheLastPass", 2, 150, 150, false},
        {"DemoEscBefore", 2, 149, 149, true},
        {"NotADemo", 0, 400, 400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        players(1, 2, 1, 2, 0, 0);
        pokeWord(at(kGameMode), c.gameMode);
        pokeByte(at(kKeyChar), 0);
        // Having its own hook keeps show from adding the fire press, which would end each case on
        // the first pass.
        onBlink = [this, &c](size_t n) {
            if (n == c.escAtBlink) pokeByte(at(kKeyChar), kEscape);
        };
        show();
        EXPECT_EQ(count(entry::kWaitFrame), c.frames);
        EXPECT_EQ(count(entry::kBlinkPrompt), c.frames);
        EXPECT_EQ(quitsToTitle(), c.quits ? 1u : 0u);
        EXPECT_EQ(returnedToGameMain, !c.quits);
        EXPECT_EQ(count(entry::kStartFadeOut), 1u);  // the screen's own, or the quit's
    }
}

// ESC held when the wait starts: the release wait ignores it, the first pass sees it.
TEST_F(ResultsScreen, EscHeldIsSeenOnTheFirstPass) {
    players(1, 2, 1, 2, 0, 0);
    pokeByte(at(kKeyChar), kEscape);
    pokeByte(at(kMenuInput), 0x80);
    onInstruction = [this, n = 0]() mutable {
        if (++n == 5000) pokeByte(at(kMenuInput), 0);
    };
    // Blinks count from 1, so 0 means that fire is not pressed again and ESC alone can end the
    // screen. If the release wait also waited for ESC, the run would not get to its first frame.
    show(0);
    EXPECT_EQ(count(entry::kWaitFrame), 1u);
    EXPECT_EQ(quitsToTitle(), 1u);
}

}  // namespace
}  // namespace frontendtest
