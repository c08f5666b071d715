// The new-game-or-password choice: toggles, fire, ESC, the subtitles of the highlighted choice and
// the order in which ESC, the directions and fire are tested.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/frontend_fixture.h"

namespace frontendtest {
namespace {

constexpr uint8_t kEsc = 0xFF;  // in a script: ESC, with fire held as well

// Each case runs the real menu to its exit with its drawing, fade and sound routines faked. The
// only input comes from the faked release wait, so the script decides how many drawings there are
// and which exit is taken.
TEST_F(FrontendTest, StartChoiceTogglesChoosesAndGoesBack) {
    pokeLong(at(kFileLoadBuffer), 0x180000);
    pokeLong(0x8B3C4, 0x8B3E4);
    pokeLong(0x8B3C8, 0x8B3E4);
    for (const uint32_t routine : {entry::kLoadFrontEndFont, entry::kSetPictureDisplay, entry::kFlipPictureScreens,
                                   entry::kStartFadeIn, entry::kStartFadeOut, entry::kPlayChannelEffect}) {
        fakeRoutine(routine);
    }
    fakeHostService(kSvcShowSubtitle);
    struct Case {
        const char* name;
        uint16_t choiceBefore;
        std::vector<uint8_t> script;  // the input met after each drawing
        uint32_t d0;
        uint16_t choice;
        // Bit 7 is fire, bits 0 and 1 are the directions. In UpAndFireToggles, 0x81 moves the
        // choice from 0 to 4 instead of choosing, so a direction wins over fire; the following
        // 0x80 then chooses 4.
        std::vector<uint32_t> subtitles;
    } cases[] = {
        {"Fire", 0, {0x80}, 0, 0, {23}},
        {"DownFire", 0, {0x02, 0x80}, 0, 4, {23, 29}},
        {"UpAndFireToggles", 0, {0x81, 0x80}, 0, 4, {23, 29}},
        {"TwoTogglesFire", 0, {0x01, 0x02, 0x80}, 0, 0, {23, 29, 23}},
        {"EscAfterToggle", 0, {0x01, kEsc}, 1, 4, {23, 29}},
        {"EscWithFireHeld", 0, {kEsc}, 1, 0, {23}},
        {"StartsOnNewGame", 4, {0x80}, 0, 0, {23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t next = 0;
        // Past the end of the script no input is given, but next still counts, so a surplus wait
        // shows up in the comparison after the run.
        fakeRoutine(entry::kWaitInputReleased, [this, &c, &next] {
            const uint8_t in = next < c.script.size() ? c.script[next] : 0;
            ++next;
            pokeByte(at(kKeyChar), in == kEsc ? kEscape : 0);
            pokeByte(at(kMenuInput), in == kEsc ? 0x80 : in);
        });
        // StartsOnNewGame leaves 4 here and still expects 0, as the menu resets the choice on
        // entry.
        pokeWord(at(kMenuChoice), c.choiceBefore);
        pokeWord(at(kLevelTileSet), 0);
        pokeByte(at(kScreenFadedOut), 0);
        // Recorded calls pile up over the cases, so each case compares against its own starting
        // counts.
        const size_t subtitlesBefore = serviceCalls(kSvcShowSubtitle).size();
        const size_t effectsBefore = callsOf(entry::kPlayChannelEffect).size();
        call(entry::kRunStartChoiceMenu);
        EXPECT_EQ(Sim68k::D(0).getLong(), c.d0);
        EXPECT_EQ(peekWord(at(kMenuChoice)), c.choice);
        // Bit 2 is the 68000 zero flag. It follows the choice, not D0: EscAfterToggle returns 1
        // with choice 4 and the flag clear, EscWithFireHeld returns 1 with it set.
        EXPECT_EQ((Sim68k::statusRegister & 0x4) != 0, c.choice == 0);
        EXPECT_EQ(next, c.script.size());
        std::vector<uint32_t> subtitles;
        for (size_t i = subtitlesBefore; i < serviceCalls(kSvcShowSubtitle).size(); ++i) {
            subtitles.push_back(serviceCalls(kSvcShowSubtitle)[i].d[0]);
        }
        EXPECT_EQ(subtitles, c.subtitles);
        const auto& effects = callsOf(entry::kPlayChannelEffect);
        if (c.d0 == 0) {
            ASSERT_EQ(effects.size(), effectsBefore + 1);
            EXPECT_EQ(effects.back().d[0], 3u);
            EXPECT_EQ(effects.back().d[1], 37u);
            EXPECT_EQ(peekWord(at(kLevelTileSet)), 0xFFFF);
        } else {
            EXPECT_EQ(effects.size(), effectsBefore);
        }
        // Checked for both exits, fire and ESC.
        EXPECT_EQ(peekByte(at(kScreenFadedOut)) & 1, 1);
        EXPECT_EQ(peekByte(at(kLoadingScreenArmed)), 0xFF);
    }
}

}  // namespace
}  // namespace frontendtest
