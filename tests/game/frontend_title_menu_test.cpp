// The title screen: the choice and its control modes, toggles and held buttons, the key-sequence
// message, ESC, the final text page, and the attract demo with its countdown, its picture and the
// cycle over demos 2-6.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/frontend/frontend.h"
#include "runtime/dispatch.h"
#include "tests/game/frontend_fixture.h"

namespace frontendtest {
namespace {

class TitleMenu : public FrontendTest {
protected:
    static constexpr uint32_t kLoadBuffer = 0x180000;
    static constexpr uint32_t kShownPicture = 0x1B0000;
    static constexpr uint32_t kOnePlayerList = 0x8B1A4;
    static constexpr uint32_t kTwoPlayerList = 0x8B1B0;
    static constexpr uint32_t kKeptA2 = 0x00C02000;
    static constexpr int kTitleFrames = 2000;
    static constexpr int kPictureFrames = 201;

    void SetUp() override {
        FrontendTest::SetUp();
        pokeLong(at(kFileLoadBuffer), kLoadBuffer);
        pokeLong(at(kPictureScreen), kShownPicture);
        pokeLong(kTitleChoiceLists, kOnePlayerList);
        pokeLong(kTitleChoiceLists + 4, kTwoPlayerList);
        // Player 1's and player 2's control mode for one player, then for two.
        pokeWord(kTitleControlModes, 0x11);
        pokeWord(kTitleControlModes + 2, 0x16);
        pokeWord(kTitleControlModes + 4, 0x21);
        pokeWord(kTitleControlModes + 6, 0x22);
        for (const uint32_t routine :
             {entry::kStartFadeOut, entry::kStartFadeIn, entry::kSetPictureDisplay, entry::kBlitClearPicture,
              entry::kFlipPictureScreens, entry::kLoadFrontEndFont, entry::kRestoreBackgroundPicture,
              entry::kPrintTextList, entry::kPlayChannelEffect}) {
            fakeRoutine(routine);
        }
        for (const int slot : {44, kSvcShowSubtitle, 14, 16, kSvcQuitToTitle}) fakeHostService(slot);
        // The title never sets the game display: only quitToTitle, which the test ends there.
        fakeRoutine(entry::kSetGameDisplay, [] { Sim68k::runState = Sim68k::Stopping; });
        fakeRoutine(entry::kShowFinalTextPage, [this] { finalPageFrame = frame; });
        fakeRoutine(entry::kWaitInputReleased, [this] {
            ++draws;
            lastDrawFrame = frame;
        });
        fakeRoutine(entry::kWaitFrame, [this] {
            ++frame;
            const size_t i = static_cast<size_t>(frame - 1);
            if (!joystick.empty()) {
                const uint8_t joy = i < joystick.size() ? joystick[i] : 0;
                pokeByte(at(kMenuInput), joy == kEscHeld ? 0 : joy);
                pokeByte(at(kKeyChar), joy == kEscHeld ? kEscape : 0);
            }
            if (onFrame) onFrame(frame);
        });
        // A demo file: the record's two characters, and the level it sets.
        fakeRoutine(entry::kLoadFileById, [this] {
            const uint16_t id = Sim68k::D(0).getWord();
            if ((id & 0xFF00) == kDemoFileBase) {
                pokeWord(at(kDemoBuffer), static_cast<uint16_t>(0x0100 + (id & 0xFF)));
                pokeWord(at(kDemoBuffer) + 2, static_cast<uint16_t>(0x0200 + (id & 0xFF)));
                pokeWord(at(kLevelIndex), 9);
            }
        });
    }

    // One run of the title from a fresh frame count.
    void runTitle() {
        frame = 0;
        draws = 0;
        setReg(Sim68k::A(2), kKeptA2);
        call(entry::kRunTitleMenu);
    }

    std::vector<uint32_t> subtitles() {
        std::vector<uint32_t> out;
        for (const auto& c : serviceCalls(kSvcShowSubtitle)) out.push_back(c.d[0]);
        return out;
    }
    // A0 of every print with the medium glyphs, in order.
    std::vector<uint32_t> mediumLists() {
        std::vector<uint32_t> out;
        for (const auto& c : callsOf(entry::kPrintTextList)) {
            if (c.address == entry::kPrintTextListMedium) out.push_back(c.a[0]);
        }
        return out;
    }
    bool quitReached() { return !callsOf(entry::kSetGameDisplay).empty(); }

    static constexpr uint8_t kEscHeld = 0xFF;  // in `joystick`: ESC held, no joystick bits
    std::vector<uint8_t> joystick;               // menuInput by frame, 0 after the end; empty: untouched
    std::function<void(int)> onFrame;
    int frame = 0;
    int draws = 0;
    int lastDrawFrame = 0;
    int finalPageFrame = 0;
};

TEST_F(TitleMenu, FireChoosesTheControlModesOfTheHighlightedChoice) {
    struct Case {
        const char* name;
        std::vector<uint8_t> joystick;
        uint16_t choice;
        uint16_t p1Mode, p2Mode;
        uint8_t secondPlayerInput;
        std::vector<uint32_t> subtitles;
    } cases[] = {
        {"Fire", {0x80}, 0, 0x11, 0x16, 0x00, {27}},
        {"DownFire", {0x02, 0x80}, 4, 0x21, 0x22, 0xFF, {27, 28}},
        {"UpUpFire", {0x01, 0x01, 0x80}, 0, 0x11, 0x16, 0x00, {27, 28, 27}},
        {"UpAndFireToggles", {0x81, 0x00, 0x80}, 4, 0x21, 0x22, 0xFF, {27, 28}},
        {"LateFire", {0, 0, 0, 0, 0x80}, 0, 0x11, 0x16, 0x00, {27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whatever the last game left: all of it is reset.
        pokeWord(at(kLevelIndex), 5);
        pokeWord(at(kCheckpointIndex), 3);
        pokeWord(at(kGameMode), 3);
        pokeByte(at(kKeySequenceEntered), 0xFF);
        pokeByte(at(kPasswordTextValid), 1);
        pokeByte(at(kLevelSetupMark), 0xFF);
        pokeWord(at(kMenuCursor), 0x1234);
        pokeWord(at(kMenuChoice), 4);
        pokeWord(at(kCameraX), 7);
        pokeWord(at(kCameraY), 7);
        pokeByte(at(kSecondPlayerInput), 0xFF);
        pokeWord(at(kLevelTileSet), 0);
        pokeByte(at(kScreenFadedOut), 1);
        joystick = c.joystick;
        const size_t subtitlesBefore = serviceCalls(kSvcShowSubtitle).size();
        const size_t mediumBefore = mediumLists().size();
        const size_t clearsBefore = callsOf(entry::kBlitClearPicture).size();
        const size_t fadeInsBefore = callsOf(entry::kStartFadeIn).size();
        const size_t effectsBefore = callsOf(entry::kPlayChannelEffect).size();
        const size_t resetsBefore = serviceCalls(44).size();

        runTitle();

        EXPECT_EQ(peekWord(at(kMenuChoice)), c.choice);
        EXPECT_EQ(peekWord(at(kP1ControlModeVar)), c.p1Mode);
        EXPECT_EQ(peekWord(at(kP2ControlModeVar)), c.p2Mode);
        EXPECT_EQ(peekByte(at(kSecondPlayerInput)), c.secondPlayerInput);
        const std::vector<uint32_t> all = subtitles();
        EXPECT_EQ(std::vector<uint32_t>(all.begin() + static_cast<long>(subtitlesBefore), all.end()), c.subtitles);
        // Each drawing prints the text and the list of the choice highlighted then.
        std::vector<uint32_t> expectedLists;
        for (const uint32_t s : c.subtitles) {
            expectedLists.push_back(kTitleTextList);
            expectedLists.push_back(s == 27 ? kOnePlayerList : kTwoPlayerList);
        }
        const std::vector<uint32_t> lists = mediumLists();
        EXPECT_EQ(std::vector<uint32_t>(lists.begin() + static_cast<long>(mediumBefore), lists.end()), expectedLists);
        EXPECT_EQ(draws, static_cast<int>(c.subtitles.size()));
        // Every drawing restarts the countdown.
        EXPECT_EQ(peekWord(kTitleIdleCountdown), kTitleFrames - (frame - lastDrawFrame));
        EXPECT_EQ(serviceCalls(44).size(), resetsBefore + 1);
        EXPECT_EQ(peekWord(at(kLevelIndex)), 0);
        EXPECT_EQ(peekWord(at(kCheckpointIndex)), 0);
        EXPECT_EQ(peekWord(at(kGameMode)), 0);
        EXPECT_EQ(peekByte(at(kKeySequenceEntered)), 0);
        EXPECT_EQ(peekByte(at(kPasswordTextValid)), 0);
        EXPECT_EQ(peekByte(at(kLevelSetupMark)), 0xFE);
        EXPECT_EQ(peekWord(at(kMenuCursor)), 0x0034);
        EXPECT_EQ(peekWord(at(kCameraX)), 0);
        EXPECT_EQ(peekWord(at(kCameraY)), 0);
        EXPECT_EQ(peekLong(at(kTextFont)), kLoadBuffer + kFontCopyOffset);
        EXPECT_EQ(peekByte(at(kLoadingScreenArmed)), 0xFF);
        EXPECT_EQ(peekWord(at(kLevelTileSet)), 0xFFFF);
        // Both picture buffers are cleared, then the title fades in on palette slot 11.
        const auto& clears = callsOf(entry::kBlitClearPicture);
        ASSERT_EQ(clears.size(), clearsBefore + 2);
        EXPECT_EQ(clears[clearsBefore].a[0], kWorkScreen);
        EXPECT_EQ(clears[clearsBefore + 1].a[0], kShownPicture);
        ASSERT_EQ(callsOf(entry::kStartFadeIn).size(), fadeInsBefore + 1);
        EXPECT_EQ(callsOf(entry::kStartFadeIn).back().d[0] & 0xFFFF, 11u);
        ASSERT_EQ(callsOf(entry::kPlayChannelEffect).size(), effectsBefore + 1);
        EXPECT_EQ(callsOf(entry::kPlayChannelEffect).back().d[0], 3u);
        EXPECT_EQ(callsOf(entry::kPlayChannelEffect).back().d[1], 37u);
        EXPECT_EQ(peekByte(at(kScreenFadedOut)) & 1, 1);
        EXPECT_FALSE(quitReached());
    }
}

// A direction still held after the redraw is waited out: one press, one toggle.
TEST_F(TitleMenu, AHeldDirectionTogglesOnceUntilReleased) {
    Sim68k::replaceRoutine(entry::kWaitInputReleased, &game::frontend::waitInputReleased);
    uint64_t releaseAt = 0;
    // Down is pressed in frames 3 and 6 and held for a good while, longer than a frame of the
    // title; fire in frame 9.
    onFrame = [this, &releaseAt](int f) {
        if (f == 3 || f == 6) {
            pokeByte(at(kMenuInput), 0x02);
            releaseAt = instructionsSoFar() + 400;
        }
        if (f == 9) pokeByte(at(kMenuInput), 0x80);
    };
    everyInstructions(5, [this, &releaseAt] {
        if (releaseAt != 0 && instructionsSoFar() >= releaseAt) {
            pokeByte(at(kMenuInput), 0);
            releaseAt = 0;
        }
    });
    runTitle();
    EXPECT_EQ(subtitles(), (std::vector<uint32_t>{27, 28, 27}));
    EXPECT_EQ(peekWord(at(kMenuChoice)), 0);
    EXPECT_EQ(frame, 9);
}

// The flag from before the title is dropped; one set while the title waits shows at the next
// drawing only.
TEST_F(TitleMenu, KeySequenceMessageShowsOnceAtTheNextRedraw) {
    pokeByte(at(kKeySequenceEntered), 0xFF);
    joystick = {0x00, 0x02, 0x00, 0x01, 0x80};
    onFrame = [this](int f) {
        if (f == 1) pokeByte(at(kKeySequenceEntered), 0xFF);
    };
    runTitle();
    EXPECT_EQ(mediumLists(), (std::vector<uint32_t>{kTitleTextList, kOnePlayerList, kTitleTextList, kTwoPlayerList,
                                                    kKeySequenceTextList, kTitleTextList, kOnePlayerList}));
    EXPECT_EQ(peekByte(at(kKeySequenceEntered)), 0);
}

// ESC on the title asks the host for its menu every frame it is held; the title stays, undrawn,
// and its countdown runs on.
TEST_F(TitleMenu, EscShowsTheHostMenuAndTheTitleGoesOn) {
    joystick = {0, kEscHeld, kEscHeld, kEscHeld, 0, 0x80};
    runTitle();
    EXPECT_EQ(serviceCalls(16).size(), 3u);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(peekWord(kTitleIdleCountdown), kTitleFrames - 6);
    EXPECT_EQ(peekWord(at(kP1ControlModeVar)), 0x11);
    EXPECT_FALSE(quitReached());
}

// A pending final page shows in the first frame, then the host is told to go to its title; the
// title goes on without setting its font again.
TEST_F(TitleMenu, PendingFinalPageShowsOnceAndSignalsTheHost) {
    pokeWord(kFinalPageOnly, 1);
    fakeRoutine(entry::kShowFinalTextPage, [this] {
        finalPageFrame = frame;
        EXPECT_TRUE(serviceCalls(kSvcQuitToTitle).empty());
        pokeLong(at(kTextFont), 0x5555);
    });
    joystick = {0, 0, 0x80};
    runTitle();
    EXPECT_EQ(callsOf(entry::kShowFinalTextPage).size(), 1u);
    EXPECT_EQ(finalPageFrame, 1);
    EXPECT_EQ(peekWord(kFinalPageOnly), 0);
    ASSERT_EQ(serviceCalls(kSvcQuitToTitle).size(), 1u);
    EXPECT_EQ(serviceCalls(kSvcQuitToTitle)[0].a[2], kKeptA2);
    EXPECT_FALSE(quitReached());
    EXPECT_EQ(peekLong(at(kTextFont)), 0x5555u);
    EXPECT_EQ(peekWord(kTitleIdleCountdown), kTitleFrames - 3);
    EXPECT_EQ(peekWord(at(kMenuChoice)), 0);
}

// Untouched, the title shows the demo picture after 2000 frames for 201 frames, then sets up a
// demo: ten in a row make two cycles, each showing demos 2 to 6 once.
TEST_F(TitleMenu, IdleTitleSetsUpTheDemosInCyclesOfTwoToSix) {
    pokeByte(at(kAttractDemoMask), 0xFF);
    pokeLong(at(kTimerTicks), 0x00012345);
    everyInstructions(7, [this] { pokeLong(at(kTimerTicks), peekLong(at(kTimerTicks)) + 1); });
    std::vector<int> demos;
    std::vector<uint8_t> masks;  // the mask each pick found
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        // The first run toggles to two players first: the demo takes the one-player pair all the same.
        joystick = run == 0 ? std::vector<uint8_t>{0x02} : std::vector<uint8_t>{};
        pokeByte(at(kSecondPlayerInput), 0xFF);
        masks.push_back(peekByte(at(kAttractDemoMask)));
        const size_t loadsBefore = callsOf(entry::kLoadFileById).size();
        const size_t fadeInsBefore = callsOf(entry::kStartFadeIn).size();
        const size_t demoStartsBefore = serviceCalls(14).size();

        runTitle();

        EXPECT_EQ(frame, (run == 0 ? 1 : 0) + kTitleFrames + kPictureFrames);
        const auto& loads = callsOf(entry::kLoadFileById);
        ASSERT_EQ(loads.size(), loadsBefore + 2);
        EXPECT_EQ(loads[loadsBefore].d[0] & 0xFFFF, kDemoTitlePicture);
        EXPECT_EQ(loads[loadsBefore].a[0], kWorkScreen);
        EXPECT_EQ(loads[loadsBefore].d[1], kPictureBytes);
        const uint32_t id = loads[loadsBefore + 1].d[0] & 0xFFFF;
        EXPECT_EQ(id & 0xFF00, kDemoFileBase);
        EXPECT_EQ(loads[loadsBefore + 1].a[0], at(kDemoBuffer));
        EXPECT_EQ(loads[loadsBefore + 1].d[1] & 0xFFFF, 0x900u);
        const int demo = static_cast<int>(id & 0xFF);
        demos.push_back(demo);
        EXPECT_EQ(peekWord(at(kGameMode)), 2);
        EXPECT_EQ(serviceCalls(14).size(), demoStartsBefore + 1);
        ASSERT_EQ(callsOf(entry::kStartFadeIn).size(), fadeInsBefore + 2);
        EXPECT_EQ(callsOf(entry::kStartFadeIn).back().d[0] & 0xFFFF, 17u);
        EXPECT_EQ(peekWord(at(kPlayerCharacter)), 0x0100 + demo);
        EXPECT_EQ(peekWord(at(kPlayerCharacter) + 2), 0x0200 + demo);
        EXPECT_EQ(peekWord(at(kDemoCharacters)), 0x0100 + demo);
        EXPECT_EQ(peekWord(at(kDemoCharacters) + 2), 0x0200 + demo);
        EXPECT_EQ(peekWord(at(kLevelIndex)), 9);
        EXPECT_EQ(peekWord(at(kP1ControlModeVar)), 0x11);
        EXPECT_EQ(peekWord(at(kP2ControlModeVar)), 0x16);
        EXPECT_EQ(peekByte(at(kSecondPlayerInput)), 0);
        EXPECT_EQ(peekWord(at(kLevelTileSet)), 0xFFFF);
        EXPECT_FALSE(quitReached());
    }
    for (int cycle = 0; cycle < 2; ++cycle) {
        std::vector<int> shown(demos.begin() + 5 * cycle, demos.begin() + 5 * cycle + 5);
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, (std::vector<int>{2, 3, 4, 5, 6})) << cycle;
        // Each cycle starts from a full mask, which goes back to bits 0, 1 and 7.
        EXPECT_EQ(masks[static_cast<size_t>(5 * cycle)], 0xFF);
        uint8_t mask = kDemoMaskCycleStart;
        for (int k = 1; k < 5; ++k) {
            mask = static_cast<uint8_t>(mask | (1u << demos[static_cast<size_t>(5 * cycle + k - 1)]));
            EXPECT_EQ(masks[static_cast<size_t>(5 * cycle + k)], mask) << cycle << ' ' << k;
        }
    }
    EXPECT_EQ(peekByte(at(kAttractDemoMask)), 0xFF);
}

// ESC or fire on the demo picture, up to its last frame, leaves for the title: no demo is set
// up, and A2 reaches the host as it was.
TEST_F(TitleMenu, EscOrFireOnTheDemoPictureQuitsToTheTitle) {
    struct Case {
        const char* name;
        int frame;  // counted from the title's first frame
        uint8_t input;
    } cases[] = {
        {"EscFirstFrame", kTitleFrames + 1, kEscHeld},
        {"FireFirstFrame", kTitleFrames + 1, 0x80},
        {"EscAndFire", kTitleFrames + 50, kEscHeld},
        {"FireLastFrame", kTitleFrames + kPictureFrames, 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        joystick.assign(static_cast<size_t>(c.frame), 0);
        joystick.back() = c.input;
        pokeByte(at(kAttractDemoMask), 0x83);
        pokeWord(at(kGameMode), 0);
        const size_t loadsBefore = callsOf(entry::kLoadFileById).size();
        const size_t quitsBefore = serviceCalls(kSvcQuitToTitle).size();
        const size_t exitsBefore = callsOf(entry::kSetGameDisplay).size();

        runTitle();

        EXPECT_EQ(frame, c.frame);
        EXPECT_EQ(callsOf(entry::kSetGameDisplay).size(), exitsBefore + 1);
        ASSERT_EQ(serviceCalls(kSvcQuitToTitle).size(), quitsBefore + 1);
        EXPECT_EQ(serviceCalls(kSvcQuitToTitle).back().a[2], kKeptA2);
        ASSERT_EQ(callsOf(entry::kLoadFileById).size(), loadsBefore + 1);
        EXPECT_EQ(callsOf(entry::kLoadFileById).back().d[0] & 0xFFFF, kDemoTitlePicture);
        EXPECT_EQ(peekWord(at(kGameMode)), 0);
        EXPECT_EQ(peekByte(at(kAttractDemoMask)), 0x83);
    }
}

// The host's menu writes 2000 into the countdown every frame while it is in use: the demo comes
// 2000 frames after its last write (the write and the title's decrement share that frame).
TEST_F(TitleMenu, HostWritesHoldTheDemoOff) {
    constexpr int kLastHostWrite = 3000;
    onFrame = [this](int f) {
        if (f <= kLastHostWrite) pokeWord(kTitleIdleCountdown, kTitleFrames);
    };
    int pictureFrame = 0;
    fakeRoutine(entry::kLoadFileById, [this, &pictureFrame] {
        if (Sim68k::D(0).getWord() == kDemoTitlePicture) pictureFrame = frame;
    });
    runTitle();
    EXPECT_EQ(pictureFrame, kLastHostWrite + kTitleFrames - 1);
    EXPECT_EQ(peekWord(at(kGameMode)), 2);
}

}  // namespace
}  // namespace frontendtest
