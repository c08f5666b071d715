// The dormant developer sound test: its small-text printer, number printers, edits, slot ring and
// the screen driven by key characters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/sound_fixture.h"

namespace soundtest {
namespace {

// The small list printer is an entry inside this routine.
constexpr uint32_t kPrintTextList = 0x8B856;

// The fixture replaces the bob drawer with a recorder, so printed text is checked as a list of
// frame numbers and positions, and it lays out the slot, ring and volume tables that the edit,
// rotation and key tests change. Tests run on the same emulated memory and registers, and one
// call's results carry over to the next within a test.
class SoundTestScreen : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // The glyphs drawn: frame number and position.
        fakeRoutine(entry::kDrawBob16x8, [this] {
            glyphs.push_back(std::to_string(static_cast<int16_t>(d(0) & 0xFFFF)) + "@" +
                             std::to_string(d(6) & 0xFFFF) + "," + std::to_string(d(7) & 0xFFFF));
            setD(1, 8);
        });
        // Four slots: effects 5, 6, 127 and 0; ring in slot order, markers at y 100..130.
        const uint32_t effects[] = {5, 6, 127, 0};
        for (uint32_t i = 0; i < 4; ++i) {
            // A slot is 8 bytes: the effect number as a long, then two position words. A ring
            // entry is also 8 bytes: the slot's address, then its marker y as a long.
            pokeLong(kTestSlots + 8 * i, effects[i]);
            pokeWord(kTestSlots + 8 * i + 4, 20);
            pokeWord(kTestSlots + 8 * i + 6, static_cast<uint16_t>(100 + 10 * i));
            pokeLong(kTestSlotRing + 8 * i, kTestSlots + 8 * i);
            pokeLong(kTestSlotRing + 8 * i + 4, 100 + 10 * i);
        }
        // The long of all ones directly behind the fourth slot ends the table.
        pokeLong(kTestSlots + 32, 0xFFFFFFFF);
        // Volumes are indexed by effect number and stay in 0..63, so effect 127 starts at 63 and
        // effect 0 at 0.
        for (uint32_t n = 0; n < 128; ++n) pokeLong(kTestEffectVolumes + 4 * n, n % 64);
    }
    // Digit glyph frames as text: frame 18 is '0'.
    std::string digits() const {
        std::string s;
        // stoi stops at the '@', so only the frame number counts: "25@10,20" becomes '0' + 25 -
        // 18, which is '7'.
        for (const std::string& g : glyphs) s.push_back(static_cast<char>('0' + std::stoi(g) - 18));
        return s;
    }
    std::vector<std::string> glyphs;
};

TEST_F(SoundTestScreen, SmallTextDrawsBlanksAsZeroAndAdvancesFivePixels) {
    // The 'X' behind the terminator must not be drawn. A0 has to end at 0x120004, one past the
    // zero byte, where a following string would begin.
    poke(0x120000, {'1', ' ', '9', 0, 'X'});
    setA(0, 0x120000);
    setD(6, 40);
    setD(7, 0x12340050);
    // Three characters move D6 from 40 to 55, the blank included. D7 is drawn as 0x50 = 80 while
    // its high word survives.
    call(entry::kPrintSmallText);
    EXPECT_EQ(glyphs, (std::vector<std::string>{"19@40,80", "18@45,80", "27@50,80"}));
    EXPECT_EQ(a(0), 0x120004u);
    EXPECT_EQ(d(6), 55u);
    EXPECT_EQ(d(7), 0x12340050u);
    EXPECT_EQ(d(0), 0u);

    glyphs.clear();
    // An empty string draws nothing but still steps A0 over its terminator; D6 keeps the 55 left
    // by the first call.
    poke(0x120010, {0});
    setA(0, 0x120010);
    call(entry::kPrintSmallText);
    EXPECT_TRUE(glyphs.empty());
    EXPECT_EQ(a(0), 0x120011u);
    EXPECT_EQ(d(6), 55u);
}

TEST_F(SoundTestScreen, NumbersShowAllTheirDigitsAndKeepEveryRegister) {
    setD(0, 7);
    setD(6, 10);
    setD(7, 20);
    setA(0, 0x5555);
    call(entry::kPrintThreeDigits);
    EXPECT_EQ(digits(), "007");
    EXPECT_EQ(glyphs[0], "18@10,20");
    EXPECT_EQ(d(0), 7u);
    EXPECT_EQ(a(0), 0x5555u);
    glyphs.clear();
    setD(0, 0);
    call(entry::kPrintOneDigit);
    EXPECT_EQ(digits(), "0");
    // The one-digit printer ends its text with a zero right after the single digit in the buffer.
    EXPECT_EQ(peekByte(var(kSoundTestDigitBuffer) + 1), 0);
}

TEST_F(SoundTestScreen, EditsWrapAndVolumesBelongToEffectNumbers) {
    // The edits act on the slot named by the first ring entry, so writing that pointer is enough
    // to select one. Effect numbers wrap both ways: 127 goes to 0 and back to 127.
    pokeLong(kTestSlotRing, kTestSlots + 16);  // slot 2 (effect 127) selected
    call(entry::kNextTestEffect);
    EXPECT_EQ(peekLong(kTestSlots + 16), 0u);
    call(entry::kPreviousTestEffect);
    EXPECT_EQ(peekLong(kTestSlots + 16), 127u);
    call(entry::kIncreaseTestVolume);  // 127 % 64 = 63 wraps to 0
    EXPECT_EQ(peekLong(kTestEffectVolumes + 4 * 127), 0u);
    call(entry::kDecreaseTestVolume);
    EXPECT_EQ(peekLong(kTestEffectVolumes + 4 * 127), 63u);
    pokeLong(kTestSlotRing, kTestSlots + 24);  // slot 3 (effect 0)
    // Effect 0 starts at volume 0, so one step down wraps to 63.
    call(entry::kDecreaseTestVolume);
    EXPECT_EQ(peekLong(kTestEffectVolumes), 63u);
}

TEST_F(SoundTestScreen, FourRotationsOfTheRingSelectTheFirstSlotAgain) {
    for (int i = 1; i <= 4; ++i) {
        call(entry::kSelectNextTestSlot);
        EXPECT_EQ(peekLong(kTestSlotRing), kTestSlots + 8u * static_cast<uint32_t>(i % 4));
        EXPECT_EQ(peekLong(kTestSlotRing + 4), 100u + 10u * static_cast<uint32_t>(i % 4));
        // The former head moves to the last entry, 24 bytes in, together with its marker. After
        // one call the head is slot 1 and the tail slot 0; after four the order is the initial
        // one.
        EXPECT_EQ(peekLong(kTestSlotRing + 24), kTestSlots + 8u * static_cast<uint32_t>((i + 3) % 4));
    }
}

TEST_F(SoundTestScreen, KeysEditPlayAndOnlyEnterLeaves) {
    for (uint32_t r : {entry::kStartFadeOutAlt, entry::kStartFadeOut, entry::kBlitClearPlayfield,
                       entry::kResetScrollState, entry::kFlipScreens, entry::kStartFadeIn,
                       entry::kStartFadeInAlt, kPrintTextList}) {
        // Fades, clearing, scrolling, flipping and list printing are only recorded, which leaves
        // the key loop and its edits as the code under test.
        fakeRoutine(r);
    }
    std::vector<std::string> played;
    fakeRoutine(entry::kSetChannelVolume, [&] { played.push_back("volume " + std::to_string(d(0)) + "," + std::to_string(d(1))); });
    fakeRoutine(entry::kPlayChannelEffect, [&] { played.push_back("effect " + std::to_string(d(0)) + "," + std::to_string(d(1))); });
    pokeLong(var(kDrawScreen), 0x150000);
    pokeLong(var(kShownScreen), 0x160000);
    pokeByte(var(kClockRunning), 0xFF);
    pokeWord(var(kLevelPalette), 7);
    pokeWord(var(kPaletteFadeOut), 0);
    pokeWord(var(kPaletteFadeOut) + 2, 0);
    // One key a "frame": U (select slot 1), I (slot 1: 6 -> 7), 3 (slot 2 on channel 2), ESC,
    // then Enter.
    const std::vector<uint8_t> keys = {'U', 0, 'I', 0, '3', 0, 27, 0, 0x0D, 0};
    size_t at = 0;
    uint8_t drawnDuringScreen = 0;
    // A zero follows each key, so a character is seen as one press and not as a repeat. Once the
    // list is used up the callback keeps writing zero.
    everyInstructions(3000, [&] {  // longer than a redraw
        pokeByte(var(kKeyChar), at < keys.size() ? keys[at] : 0);
        ++at;
        // The screens are swapped back by the time the call returns, so the swap has to be caught
        // while the loop runs.
        if (peekLong(var(kDrawScreen)) == 0x160000) drawnDuringScreen = 1;
    });
    call(entry::kSoundTestScreen, 2'000'000);
    EXPECT_EQ(drawnDuringScreen, 1);
    EXPECT_EQ(peekLong(kTestSlotRing), kTestSlots + 8);
    EXPECT_EQ(peekLong(kTestSlots + 8), 7u);
    // Key 3 plays slot 2 even though the ring has been rotated by then: the keys follow slot
    // order, not ring order. Its effect 127 has volume 63, and the volume is set before the effect
    // starts.
    EXPECT_EQ(played, (std::vector<std::string>{"volume 2,63", "effect 2,127"}));
    EXPECT_EQ(peekLong(var(kDrawScreen)), 0x150000u);
    EXPECT_EQ(peekByte(var(kClockRunning)), 0xFF);
    ASSERT_FALSE(callsOf(entry::kStartFadeIn).empty());
    // The last fade-in gets the level's palette number back, while the first one, for the test
    // screen, gets 2.
    EXPECT_EQ(callsOf(entry::kStartFadeIn).back().d[0] & 0xFFFF, 7u);
    EXPECT_EQ(callsOf(entry::kStartFadeIn).front().d[0], 2u);
    EXPECT_EQ(callsOf(entry::kStartFadeInAlt).size(), 1u);
    // The screen was drawn three times: on entry and after U and I.
    ASSERT_EQ(callsOf(kPrintTextList).size(), 3u);
    // The recorded address tells which entry was used, here the small-text one inside the faked
    // routine.
    EXPECT_EQ(callsOf(kPrintTextList)[0].address, entry::kPrintTextListSmall);
}

}  // namespace
}  // namespace soundtest
