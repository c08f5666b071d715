/*
 * Runs the game's line editor in the simulated machine with scripted keystrokes and checks the
 * field, the screen variables and the key that ended the edit. A field is a length word followed
 * by its characters. A hook that fires as instructions execute hands over the next queued key
 * whenever the game's key variable is empty, so typing proceeds while the editor loops. The key
 * queue and `callStart_` have to be set before each run, because the hook times its first key from
 * there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/helpers_fixture.h"

namespace helperstest {
namespace {

using namespace Sim68k;

class LineEditor : public HelpersTest {
protected:
    static constexpr uint32_t kField = 0x130000;

    void SetUp() override {
        HelpersTest::SetUp();
        pokeLong(var(kShownScreen), kBuffer);
        // Deliberately not the shown screen's address, so a test can see that the editor points
        // text output at the shown screen.
        pokeLong(var(kTextBitmap), 0x140000);
        pokeLong(var(kBitmapRowBytes), kRowBytes);
        pokeWord(var(kConsoleColour), 5);
        pokeWord(var(kConsoleCursorX), 2);
        pokeWord(var(kConsoleCursorY), 3);
        // The keyboard: one character whenever the game has taken the last one, once the editor
        // has had time to discard a character left waiting from before.
        everyInstructions(150, [this] {
            const bool started = instructionsSoFar() - callStart_ > 50;
            // Zero means that no key is waiting, so a key value of 0 cannot be queued: the next
            // key would simply replace it.
            if (started && peekByte(var(kKeyChar)) == 0 && !keys_.empty()) {
                pokeByte(var(kKeyChar), keys_.front());
                keys_.pop_front();
            }
        });
    }

    void field(uint32_t at, const std::string& text, uint16_t length) {
        // The filler goes in first and the length and text overwrite its start. A stray write
        // behind the text then shows up as a changed filler byte.
        for (uint32_t i = 0; i < 40; ++i) pokeByte(at + i, static_cast<uint8_t>(0xC0 + i));
        pokeWord(at, length);
        pokeText(at + 2, text);
    }
    std::vector<uint8_t> bytes(uint32_t at, uint32_t count) const {
        std::vector<uint8_t> v;
        for (uint32_t i = 0; i < count; ++i) v.push_back(peekByte(at + i));
        return v;
    }
    // Runs the editor on the field at `at` with the keys typed one by one.
    uint32_t edit(uint32_t at, std::deque<uint8_t> keys) {
        keys_ = std::move(keys);
        setA(0, at);
        // A marker value: the editor must give A1 back unchanged.
        setA(1, 0x00A1A1A1);
        callStart_ = instructionsSoFar();
        call(entry::kEditTextLine, 5'000'000);
        EXPECT_TRUE(keys_.empty()) << "the editor ended before all keys were typed";
        return d(0);
    }

    std::deque<uint8_t> keys_;
    uint64_t callStart_ = 0;
};

TEST_F(LineEditor, TypedCharacterAndReturnEndTheEdit) {
    field(kField, "abc", 3);
    EXPECT_EQ(edit(kField, {'d', 13}), 13u);
    EXPECT_EQ(peekWord(kField), 4);
    // The explicit length of 5 keeps the closing zero byte in the comparison; a string built from
    // the literal alone would stop before it.
    EXPECT_EQ(text(kField + 2, 5), std::string("abcd\0", 5));
    EXPECT_EQ(a(0), kField);
    EXPECT_EQ(a(1), 0x00A1A1A1u);
    EXPECT_EQ(peekWord(var(kConsoleCursorX)), 2);
    EXPECT_EQ(peekWord(var(kConsoleCursorY)), 3);
    EXPECT_EQ(peekLong(var(kTextBitmap)), kBuffer);
    EXPECT_EQ(peekWord(var(kEditTextLength)), 4);
}

TEST_F(LineEditor, EndingKeysAreReturnedAsTyped) {
    // These two keys end the edit as Return does: the typed x stays in the field, and D0 tells the
    // caller which key it was.
    for (uint8_t key : {uint8_t{17}, uint8_t{18}}) {
        field(kField, "ab", 2);
        EXPECT_EQ(edit(kField, {'x', key}), key);
        EXPECT_EQ(peekWord(kField), 3);
    }
}

TEST_F(LineEditor, BackspaceStopsAtEmptyAndTheFieldHoldsTwenty) {
    field(kField, "", 0);
    EXPECT_EQ(edit(kField, {8, 8, 'x', 13}), 13u);
    EXPECT_EQ(peekWord(kField), 1);
    EXPECT_EQ(peekByte(kField + 2), 'x');

    field(kField, "", 0);
    // Of 22 characters the last two are dropped at the limit of twenty. Backspace makes it 19, z
    // fills the last place and y is dropped again, leaving nineteen k and one z.
    std::deque<uint8_t> keys(22, 'k');
    keys.push_back(8);
    keys.push_back('z');
    keys.push_back('y');
    keys.push_back(13);
    edit(kField, keys);
    EXPECT_EQ(peekWord(kField), 20);
    EXPECT_EQ(text(kField + 2, 21), std::string(19, 'k') + "z" + std::string(1, '\0'));
}

TEST_F(LineEditor, EscapePutsTheFieldBack) {
    field(kField, "abc", 3);
    // All 40 bytes are compared, so Escape must also put back bytes behind the text that the
    // longer text or its closing zero had overwritten.
    const std::vector<uint8_t> before = bytes(kField, 40);
    EXPECT_EQ(edit(kField, {'d', 8, 8, 'q', 27}), 27u);
    EXPECT_EQ(bytes(kField, 40), before);
}

TEST_F(LineEditor, EscapeRestoresTheNumberFieldThatOverlapsTheBackup) {
    const uint32_t numberField = var(kConsoleNumberText);
    field(numberField, " 12", 3);
    // These 24 bytes span the length word, the twenty characters a field can hold and two bytes
    // behind them.
    const std::vector<uint8_t> before = bytes(numberField, 24);
    EXPECT_EQ(edit(numberField, {'5', '6', 27}), 27u);
    EXPECT_EQ(bytes(numberField, 24), before);
}

TEST_F(LineEditor, KeyWaitingAtTheStartIsDiscarded) {
    field(kField, "abc", 3);
    // Set before the run starts, so the hook finds the variable occupied and waits until the
    // editor has emptied it.
    pokeByte(var(kKeyChar), 'q');
    EXPECT_EQ(edit(kField, {13}), 13u);
    EXPECT_EQ(peekWord(kField), 3);
    EXPECT_EQ(text(kField + 2, 4), std::string("abc\0", 4));
}

TEST_F(LineEditor, TypedFormFeedIsStoredAndClearsAtEveryRedraw) {
    // Replaces the clearing routine with a recorder, so the calls can be counted and their A0
    // inspected.
    fakeRoutine(entry::kBlitClearPlayfield);
    field(kField, "a", 1);
    EXPECT_EQ(edit(kField, {12, 13}), 13u);
    EXPECT_EQ(peekWord(kField), 2);
    EXPECT_EQ(peekByte(kField + 3), 12);
    ASSERT_GE(callsOf(entry::kBlitClearPlayfield).size(), 2u);
    EXPECT_EQ(callsOf(entry::kBlitClearPlayfield).back().a[0], kBuffer);
}

TEST_F(LineEditor, CursorCharacterFollowsTheClockSecond) {
    std::string drawn;
    fakeRoutine(entry::kDrawConsoleGlyph,
                [&drawn] { drawn.push_back(static_cast<char>(D(5).getWord())); });
    using Blink = std::pair<uint8_t, char>;
    // The cursor changes between frames 24 and 25: up to 24 it is a star, from 25 on a plus. Both
    // sides of the boundary are tested.
    for (auto [frame, cursor] : {Blink{30, '+'}, Blink{25, '+'}, Blink{24, '*'}, Blink{0, '*'}}) {
        drawn.clear();
        pokeByte(var(kClockFrame), frame);
        field(kField, "ab", 2);
        // The field is typed into by Return alone, so each redraw shows the same two letters.
        edit(kField, {13});
        // Redraws (text, cursor, wiping blank) until the key, then the text once more and a blank.
        ASSERT_GE(drawn.size(), 7u);
        EXPECT_EQ(drawn.substr(0, 4), std::string("ab") + cursor + " ") << int{frame};
        EXPECT_EQ(drawn.substr(drawn.size() - 3), "ab ");
    }
}

TEST_F(LineEditor, OverlongLengthIsTreatedAsAFullField) {
    // The stored length of 30 exceeds the limit of twenty. The field counts as full, so the typed
    // x is dropped and a zero lands right after the twentieth character.
    field(kField, std::string(30, 'w'), 30);
    EXPECT_EQ(edit(kField, {'x', 13}), 13u);
    EXPECT_EQ(peekWord(kField), 20);
    EXPECT_EQ(peekByte(kField + 2 + 20), 0);
    EXPECT_EQ(peekByte(kField + 2 + 30), 0xC0 + 32);  // nothing written past the field's text
}

// The number entry is a code piece of gameMain's text built on the editor, the formatter and
// the parser.
TEST_F(LineEditor, NumberEntryShowsTheValueAndReadsItBack) {
    struct Case {
        uint16_t value;
        std::string shown;
        uint32_t result;
    };
    // The result pairs the digits in packed decimal with the binary value: -12 gives 0x0012 above
    // 0xFFF4. The sign appears only in the lower half.
    const Case cases[] = {{0xFFF4, "- 12", 0x0012FFF4}, {7, "  7", 0x00070007}};
    for (const Case& c : cases) {
        keys_ = {13};
        setD(0, 0xABCD0000u | c.value);
        setD(2, 0x22222222);
        // This test does not go through edit(), so it must restart the key timing itself.
        callStart_ = instructionsSoFar();
        call(0x9CBF2, 5'000'000);
        EXPECT_EQ(text(var(kConsoleNumberText) + 2, c.shown.size()), c.shown);
        EXPECT_EQ(d(0), c.result);
        EXPECT_EQ(d(1) & 0xFFFF, 13u);
        EXPECT_EQ(d(2), 0x22222222u);
    }
}

}  // namespace
}  // namespace helperstest
