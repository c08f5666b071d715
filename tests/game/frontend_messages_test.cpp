// The message screens after a failed password, the timed text page and the input wait's ESC, run
// from the front-end loop: their exits go through the real quit to the title, so the tests see
// what reaches the host and where the game comes back to.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/frontend_title_exit_fixture.h"

namespace frontendtest {
namespace {

constexpr uint32_t kMismatchList = 0x8C570;
constexpr uint32_t kInvalidList = 0x8C55A;
constexpr uint32_t kAddSubtitle = 0x10000;

class MessageScreens : public TitleExit {
protected:
    void SetUp() override {
        TitleExit::SetUp();
        for (const uint32_t routine : {entry::kLoadFrontEndFont, entry::kSetPictureDisplay,
                                       entry::kRestoreBackgroundPicture, entry::kFlipPictureScreens,
                                       entry::kPrintTextList, entry::kPrintMaskedText, entry::kWaitFrame}) {
            fakeRoutine(routine, [this, routine] { journal.push_back(routine); });
        }
        // The fade-out runs until the next vertical blank; the screens wait for it.
        fakeRoutine(entry::kStartFadeOut, [this] {
            journal.push_back(entry::kStartFadeOut);
            pokeWord(at(kPaletteFadeOut), 18);
        });
        fakeRoutine(entry::kStartFadeIn, [this] {
            journal.push_back(entry::kStartFadeIn);
            EXPECT_EQ(peekWord(at(kPaletteFadeOut)), 0) << "the fade-in started before the fade-out ended";
            EXPECT_EQ(Sim68k::D(0).getWord(), 11);
            EXPECT_EQ(peekByte(at(kFadeRate)), 0);
            EXPECT_EQ(peekByte(at(kLoadingScreenArmed)), 0xFF);
            EXPECT_EQ(peekByte(at(kScreenFadedOut)) & 1, 0);
        });
        fakeRoutine(entry::kBlinkPrompt, [this] {
            journal.push_back(entry::kBlinkPrompt);
            const size_t n = callsOf(entry::kBlinkPrompt).size() - blinkBase_;
            if (n == 1) {
                EXPECT_EQ(peekByte(at(kMenuMessageTimer)), 0);
            }
            if (n == pressAtBlink) {
                pokeByte(at(kKeyChar), pressKey);
                pokeByte(at(kMenuInput), pressJoystick);
            }
        });
        fakeHostService(kSvcShowSubtitle);
        pokeByte(at(kMenuMessageTimer), 0x70);
    }

    // Runs `screen` once from the title with the registers it starts with recorded.
    void show(uint32_t screen) {
        journal.clear();
        blinkBase_ = callsOf(entry::kBlinkPrompt).size();
        subtitleBase_ = serviceCalls(kSvcShowSubtitle).size();
        beforeScreen = [this] {
            fillRegisters();
            atStart = registers();
            atStart.a[2] = kA2Marker;
        };
        runFromTitle(screen);
    }
    std::vector<uint32_t> subtitles() {
        std::vector<uint32_t> out;
        const auto& calls = serviceCalls(kSvcShowSubtitle);
        for (size_t i = subtitleBase_; i < calls.size(); ++i) out.push_back(calls[i].d[0]);
        return out;
    }
    size_t count(uint32_t routine) const {
        size_t n = 0;
        for (const uint32_t r : journal) n += r == routine;
        return n;
    }
    // The registers the quit handed the host.
    Registers atQuit() {
        const vxtest::RecordedCall& q = lastQuit();
        Registers r;
        for (size_t i = 0; i < 8; ++i) r.d[i] = q.d[i];
        for (size_t i = 0; i < 7; ++i) r.a[i] = q.a[i];
        return r;
    }

    std::vector<uint32_t> journal;
    Registers atStart;
    size_t pressAtBlink = 0;  // 0: never
    uint8_t pressKey = 0;
    uint8_t pressJoystick = 0;

private:
    size_t blinkBase_ = 0;
    size_t subtitleBase_ = 0;
};

// Each screen: its message and its two subtitles, the picture built while the screen fades out,
// the fade-in, then the blinking wait. Fire leaves with A2 naming the screen, ESC with A2 as it
// was; every other register reaches the host as the screen was entered with it, but A0, which
// held the message.
TEST_F(MessageScreens, TheMessageItsSubtitlesAndBothExits) {
    struct Case {
        const char* name;
        uint32_t screen;
        uint32_t list;
        uint32_t firstSubtitle;
        uint8_t key, joystick;
        uint32_t a2;
    } cases[] = {
        {"MismatchFire", entry::kShowPlayerModeMismatchScreen, kMismatchList, 108, 0, 0x80, entry::kMessageScreenBody},
        {"InvalidFire", entry::kShowInvalidPasswordScreen, kInvalidList, 106, 0, 0x81, entry::kMessageScreenBody},
        {"MismatchEsc", entry::kShowPlayerModeMismatchScreen, kMismatchList, 108, kEscape, 0, kA2Marker},
        {"InvalidEscWithFire", entry::kShowInvalidPasswordScreen, kInvalidList, 106, kEscape, 0x80, kA2Marker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pokeByte(at(kScreenFadedOut), 0);
        pokeByte(at(kFadeRate), 6);
        pokeWord(at(kCameraX), 3);
        pressAtBlink = 3;
        pressKey = c.key;
        pressJoystick = c.joystick;
        pokeByte(at(kKeyChar), 0);
        pokeByte(at(kMenuInput), 0);
        show(c.screen);
        EXPECT_EQ(quitsToTitle(), 1u);
        EXPECT_EQ(subtitles(), (std::vector<uint32_t>{c.firstSubtitle, kAddSubtitle | 107}));
        ASSERT_FALSE(callsOf(entry::kPrintTextList).empty());
        const auto& print = callsOf(entry::kPrintTextList).back();
        EXPECT_EQ(print.address, entry::kPrintTextListMedium);
        EXPECT_EQ(print.a[0], c.list);
        const std::vector<uint32_t> expected = {
            entry::kLoadFrontEndFont, entry::kSetPictureDisplay, entry::kRestoreBackgroundPicture,
            entry::kStartFadeOut, entry::kPrintTextList, entry::kStartFadeIn, entry::kFlipPictureScreens,
            entry::kWaitFrame, entry::kBlinkPrompt, entry::kWaitFrame, entry::kBlinkPrompt,
            entry::kWaitFrame, entry::kBlinkPrompt,
            entry::kStartFadeOut};  // the quit's
        EXPECT_EQ(journal, expected);
        Registers expectedAtQuit = atStart;
        expectedAtQuit.a[0] = c.list;
        expectedAtQuit.a[2] = c.a2;
        expectedAtQuit.a[6] = vxtest::kHostServiceBase + 12;
        EXPECT_EQ(atQuit(), expectedAtQuit);
        EXPECT_EQ(peekLong(at(kTextFont)), kLoadBuffer + kFontCopyOffset);
        EXPECT_EQ(peekByte(at(kBobRestoreFlag)), 0xFF);
        EXPECT_EQ(peekWord(at(kCameraX)), 0);
        EXPECT_EQ(peekByte(at(kLoadingScreenArmed)), 0);  // cleared again once the fade-in started
    }
}

// Input already held when the wait starts acts on the first pass, after one frame and one blink;
// ESC wins over fire.
TEST_F(MessageScreens, HeldInputLeavesOnTheFirstPass) {
    struct Case {
        const char* name;
        uint8_t key, joystick;
        uint32_t a2;
    } cases[] = {
        {"Fire", 0, 0x80, entry::kMessageScreenBody},
        {"Esc", kEscape, 0, kA2Marker},
        {"EscAndFire", kEscape, 0x80, kA2Marker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pressAtBlink = 0;
        pokeByte(at(kKeyChar), c.key);
        pokeByte(at(kMenuInput), c.joystick);
        show(entry::kShowInvalidPasswordScreen);
        EXPECT_EQ(quitsToTitle(), 1u);
        EXPECT_EQ(count(entry::kWaitFrame), 1u);
        EXPECT_EQ(count(entry::kBlinkPrompt), 1u);
        EXPECT_EQ(lastQuit().a[2], c.a2);
    }
}

// A screen already faded out starts no second fade-out; the quit's fade-out still comes, as the
// fade-in cleared the bit.
TEST_F(MessageScreens, AFadedScreenStartsNoSecondFadeOut) {
    pokeByte(at(kScreenFadedOut), 1);
    pokeByte(at(kMenuInput), 0x80);
    show(entry::kShowPlayerModeMismatchScreen);
    EXPECT_EQ(quitsToTitle(), 1u);
    EXPECT_EQ(count(entry::kStartFadeOut), 1u);
    EXPECT_EQ(journal.back(), entry::kStartFadeOut);
}

// ESC anywhere in the input wait leaves at once with A2 as it was; without input the wait returns.
TEST_F(MessageScreens, InputWaitLeavesOnEsc) {
    struct Case {
        const char* name;
        uint8_t joystick, key;
        uint64_t releaseAt, escAt;  // instructions after the start; 0: never
        bool quits;
    } cases[] = {
        {"NothingHeld", 0, 0, 0, 0, false},
        {"EscHeld", 0, kEscape, 0, 0, true},
        {"EscWhileAJoystickIsHeld", 0x04, 0, 0, 700, true},
        {"EscWhileAKeyIsHeld", 0x04, 'k', 400, 900, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pokeByte(at(kMenuInput), c.joystick);
        pokeByte(at(kKeyChar), c.key);
        const uint64_t start = instructionsSoFar();
        uint64_t quitAt = 0;
        onInstruction = [this, &c, start] {
            const uint64_t n = instructionsSoFar() - start;
            if (c.releaseAt != 0 && n == c.releaseAt) pokeByte(at(kMenuInput), 0);
            if (c.escAt != 0 && n == c.escAt) pokeByte(at(kKeyChar), kEscape);
        };
        fakeHostService(flow::kSvcQuitToTitle, [this, &quitAt] { quitAt = instructionsSoFar(); });
        show(entry::kWaitInputReleased);
        onInstruction = nullptr;
        EXPECT_EQ(quitsToTitle(), c.quits ? 1u : 0u);
        EXPECT_EQ(returnedToGameMain, !c.quits);
        if (c.quits) {
            EXPECT_EQ(lastQuit().a[2], kA2Marker);
            EXPECT_GE(quitAt - start, c.escAt);
            EXPECT_LT(quitAt - start, c.escAt + 100);
        }
    }
}

// The timed page: faded out, drawn from the text font file with the scratch area cleared, shown
// and lit for 201 frames unless fire or ESC leave for the title.
TEST_F(MessageScreens, TimedTextPageShowsFor201Frames) {
    struct Case {
        const char* name;
        uint8_t fadedOut;
        size_t pressAtFrame;  // 0: never
        uint8_t key, joystick;
        size_t frames;
        bool quits;
    } cases[] = {
        {"NoInput", 0, 0, 0, 0, 201, false},
        {"NoInputAlreadyFaded", 1, 0, 0, 0, 201, false},
        {"FireAt50", 0, 50, 0, 0x80, 50, true},
        {"EscAtTheFirst", 0, 1, kEscape, 0, 1, true},
        {"FireOnTheLast", 0, 201, 0, 0x80, 201, true},
        {"DirectionsOnly", 0, 5, 0, 0x0F, 201, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pokeByte(at(kScreenFadedOut), c.fadedOut);
        pokeByte(at(kKeyChar), 0);
        pokeByte(at(kMenuInput), 0);
        pokeByte(at(kLoadingScreenArmed), 0);
        for (uint32_t i = 0; i < 0x600; ++i) pokeByte(kDrawScratch + i, 0xA5);
        const size_t framesBefore = callsOf(entry::kWaitFrame).size();
        fakeRoutine(entry::kWaitFrame, [this, &c, framesBefore] {
            journal.push_back(entry::kWaitFrame);
            if (callsOf(entry::kWaitFrame).size() - framesBefore == c.pressAtFrame) {
                pokeByte(at(kKeyChar), c.key);
                pokeByte(at(kMenuInput), c.joystick);
            }
        });
        fakeRoutine(entry::kPrintMaskedText, [this] {
            journal.push_back(entry::kPrintMaskedText);
            EXPECT_EQ(peekLong(at(kTextFont)), A5 + 0x4D15A + 0x728);
            EXPECT_EQ(Sim68k::A(0).getLong(), 0x8C106u);
            EXPECT_EQ(peekBytes(kDrawScratch, 1024), std::vector<uint8_t>(1024, 0));
        });
        show(entry::kShowTimedTextScreen);
        EXPECT_EQ(quitsToTitle(), c.quits ? 1u : 0u);
        EXPECT_EQ(count(entry::kWaitFrame), c.frames);
        std::vector<uint32_t> expected;
        if (c.fadedOut == 0) expected.push_back(entry::kStartFadeOut);
        for (const uint32_t r : {entry::kRestoreBackgroundPicture, entry::kPrintMaskedText,
                                 entry::kFlipPictureScreens, entry::kStartFadeIn}) {
            expected.push_back(r);
        }
        expected.insert(expected.end(), c.frames, entry::kWaitFrame);
        if (c.quits) expected.push_back(entry::kStartFadeOut);  // the quit's
        EXPECT_EQ(journal, expected);
        EXPECT_EQ(peekBytes(kDrawScratch + 1024, 0x200), std::vector<uint8_t>(0x200, 0xA5));
        if (!c.quits) {
            // The page stays shown and lit.
            ASSERT_EQ(returns.size(), 1u);
            EXPECT_TRUE(returnedToGameMain);
            EXPECT_EQ(peekByte(at(kScreenFadedOut)) & 1, 0);
            EXPECT_EQ(peekByte(at(kLoadingScreenArmed)), 0xFF);
        } else {
            EXPECT_EQ(lastQuit().a[2], kA2Marker);
        }
    }
}

TEST_F(MessageScreens, TimedTextPageEndsWithD7AtMinusOne) {
    fillRegisters();
    call(entry::kShowTimedTextScreen);
    EXPECT_EQ(Sim68k::D(7).getWord(), 0xFFFF);
    EXPECT_EQ(Sim68k::D(7).getLong() >> 16, 0x1727u);  // as fillRegisters left it
}

// Repeated quits from the screens come back to the loop at the same depth every time.
TEST_F(MessageScreens, RepeatedQuitsKeepTheStackBalanced) {
    pokeByte(at(kMenuInput), 0x80);
    runFromTitle(entry::kShowInvalidPasswordScreen, 6);
    EXPECT_EQ(quitsToTitle(), 6u);
    pokeByte(at(kKeyChar), kEscape);
    runFromTitle(entry::kWaitInputReleased, 6);
    EXPECT_EQ(quitsToTitle(), 6u);
}

}  // namespace
}  // namespace frontendtest
