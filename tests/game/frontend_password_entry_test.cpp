// The password entry grid: where the text starts, how the cursor wraps and which input wins, what
// keys, the delete cell, the end cell and the dead cells do, and the two ways back to the title.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/game/frontend_title_exit_fixture.h"

namespace frontendtest {
namespace {

// The grid of the fixture: cell (r, c) holds 21 + 9 r + c, except the delete cell (3, 7), the
// end cell (3, 8) and a second end code at (1, 4). Its key is 'A' + 9 r + c for the first 26
// cells, then the digits '0' to '9'.
constexpr uint8_t kEndCode = 60;
constexpr uint8_t kDeleteCode = 59;
constexpr uint8_t kUntyped = 62;
uint8_t cellCode(int row, int column) {
    if (row == 3 && column == 7) return kDeleteCode;
    if ((row == 3 && column == 8) || (row == 1 && column == 4)) return kEndCode;
    return static_cast<uint8_t>(21 + 9 * row + column);
}
uint8_t keyOf(int row, int column) {
    const int i = 9 * row + column;
    return static_cast<uint8_t>(i < 26 ? 'A' + i : '0' + (i - 26));
}
constexpr uint8_t kUp = 0x01, kDown = 0x02, kLeft = 0x04, kRight = 0x08, kFire = 0x80;

struct Cell {
    int row, column;
    bool operator==(const Cell&) const = default;
};
void PrintTo(const Cell& c, std::ostream* os) { *os << '(' << c.row << ',' << c.column << ')'; }

// What the player does after a redraw: a key and the joystick bits, met by the poll together.
struct Input {
    uint8_t key;
    uint8_t joystick;
};
Input key(uint8_t k) { return {k, 0}; }
Input joy(uint8_t bits) { return {0, bits}; }

class PasswordEntry : public TitleExit {
protected:
    void SetUp() override {
        TitleExit::SetUp();
        for (int r = 0; r < 4; ++r) {
            const uint32_t row = kPasswordGridList + 14u * static_cast<uint32_t>(r);
            pokeWord(row, 40);
            pokeWord(row + 2, static_cast<uint16_t>(48 + 24 * r));
            for (int c = 0; c < 9; ++c) pokeByte(row + 4 + static_cast<uint32_t>(c), cellCode(r, c));
            pokeByte(row + 13, r == 3 ? 0 : 0xFF);
        }
        for (int i = 0; i < 36; ++i) pokeByte(kPasswordKeyTable + static_cast<uint32_t>(i), keyOf(i / 9, i % 9));
        setText(std::vector<uint8_t>(12, kUntyped));
        pokeByte(at(kPasswordTextValid), 0);
        pokeWord(at(kMenuChoice), 0x0204);  // the start choice's password item
        for (const uint32_t routine : {entry::kLoadFrontEndFont, entry::kSetPictureDisplay,
                                       entry::kRestoreBackgroundPicture, entry::kFlipPictureScreens,
                                       entry::kStartFadeIn, entry::kWaitFrame, entry::kPrintTextList,
                                       entry::kPlayChannelEffect, entry::kStartFadeOut}) {
            fakeRoutine(routine);
        }
        fakeHostService(kSvcPasswordCursorMoved);
        fakeRoutine(entry::kDrawGlyph32x32, [this] {
            const uint32_t x = Sim68k::D(6).getLong();
            const uint32_t y = Sim68k::D(7).getLong();
            EXPECT_EQ(Sim68k::D(0).getLong(), kCursorGlyph);
            EXPECT_EQ(Sim68k::A(2).getLong(), kLoadBuffer + kFontCopyOffset);
            EXPECT_EQ((x - 44) % 24, 0u);
            EXPECT_EQ((y - 44) % 24, 0u);
            cursors.push_back({static_cast<int>(y - 44) / 24, static_cast<int>(x - 44) / 24});
        });
        fakeRoutine(entry::kDecodePassword, [this] {
            decoded.push_back(text());
            Sim68k::D(0).value = decodeResult;
            Sim68k::statusRegister = (Sim68k::statusRegister & ~0x1Fu) | decodeFlags;
        });
        // After each redraw the next input of the script; once it has run out, ESC.
        fakeRoutine(entry::kWaitInputReleased, [this] {
            const Input in = next < script.size() ? script[next] : Input{kEscape, 0};
            ++next;
            pokeByte(at(kKeyChar), in.key);
            pokeByte(at(kMenuInput), in.joystick);
        });
    }

    void setText(const std::vector<uint8_t>& t) { pokeBytes(kPasswordText, t); }
    std::vector<uint8_t> text() const { return peekBytes(kPasswordText, 12); }
    uint16_t typed() const { return peekWord(at(kMenuCursor)); }

    // Runs the entry with `inputs`; true when it left for the title.
    bool enter(std::vector<Input> inputs) {
        script = std::move(inputs);
        next = 0;
        cursors.clear();
        decoded.clear();
        runFromTitle(entry::kRunPasswordEntry);
        EXPECT_GE(next, script.size()) << "the entry ended before its script";
        return quitsToTitle() == 1;
    }

    std::vector<Input> script;
    size_t next = 0;
    std::vector<Cell> cursors;               // the cursor's cell at each redraw
    std::vector<std::vector<uint8_t>> decoded;  // the text at each decoder call
    int32_t decodeResult = 0;
    uint32_t decodeFlags = 0x04;  // Z
};

std::vector<uint8_t> typedText(std::vector<uint8_t> first) {
    first.resize(12, kUntyped);
    return first;
}

TEST_F(PasswordEntry, ACompleteTextIsOfferedAgainUnlessItIsTheGamesOwn) {
    const std::vector<uint8_t> full = {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
    std::vector<uint8_t> elevenTyped = full;
    elevenTyped[11] = kUntyped;
    struct Case {
        const char* name;
        std::vector<uint8_t> before;
        uint8_t valid;
        bool kept;
    } cases[] = {
        {"Complete", full, 0, true},
        {"TheGamesOwn", full, 1, false},
        {"TwelfthNotTyped", elevenTyped, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setText(c.before);
        pokeByte(at(kPasswordTextValid), c.valid);
        pokeWord(at(kMenuChoice), 0x0204);
        pokeWord(at(kMenuCursor), 5);
        pokeByte(at(kLoadingScreenArmed), 0x11);
        pokeByte(at(kScreenFadedOut), 0x03);
        pokeWord(at(kCameraX), 9);
        EXPECT_TRUE(enter({}));
        ASSERT_EQ(cursors.size(), 1u);
        EXPECT_EQ(cursors[0], c.kept ? (Cell{3, 8}) : (Cell{0, 0}));
        EXPECT_EQ(peekWord(at(kMenuChoice)), c.kept ? 0x0308 : 0x0000);
        EXPECT_EQ(typed(), c.kept ? 12 : 0);
        EXPECT_EQ(text(), c.kept ? c.before : std::vector<uint8_t>(12, kUntyped));
        EXPECT_EQ(peekLong(at(kTextFont)), kLoadBuffer + kFontCopyOffset);
        EXPECT_EQ(peekByte(at(kLoadingScreenArmed)), 0xFF);
        EXPECT_EQ(peekByte(at(kBobRestoreFlag)), 0xFF);
        EXPECT_EQ(peekWord(at(kCameraX)), 0);
        ASSERT_FALSE(callsOf(entry::kStartFadeIn).empty());
        EXPECT_EQ(callsOf(entry::kStartFadeIn).back().d[0] & 0xFFFF, 11u);
    }
}

// Every redraw prints the heading, the grid and the text, in that order, each with its printer.
TEST_F(PasswordEntry, ARedrawPrintsThePageThenTheCursor) {
    EXPECT_TRUE(enter({joy(kRight)}));
    const auto& prints = callsOf(entry::kPrintTextList);
    ASSERT_EQ(prints.size(), 6u);
    for (size_t i = 0; i < prints.size(); i += 3) {
        EXPECT_EQ(prints[i].address, entry::kPrintTextList);
        EXPECT_EQ(prints[i].a[0], kPasswordHeadingList);
        EXPECT_EQ(prints[i + 1].address, entry::kPrintTextListMediumWide);
        EXPECT_EQ(prints[i + 1].a[0], kPasswordGridList);
        EXPECT_EQ(prints[i + 2].address, entry::kPrintTextListMedium);
        EXPECT_EQ(prints[i + 2].a[0], kPasswordTextList);
    }
    EXPECT_EQ(callsOf(entry::kWaitFrame).size(), 2u);
    EXPECT_EQ(callsOf(entry::kFlipPictureScreens).size(), 3u);  // the set-up's, then one a redraw
}

TEST_F(PasswordEntry, TheCursorWrapsAndTheFirstDirectionWins) {
    EXPECT_TRUE(enter({joy(kUp), joy(kDown), joy(kLeft), joy(kRight), joy(kUp | kLeft), joy(kLeft | kFire),
                       joy(kRight), joy(kDown), joy(kDown | kRight), joy(kRight | kFire), joy(kLeft),
                       joy(kDown), joy(kDown), joy(kUp), joy(kLeft), joy(kLeft), joy(kRight)}));
    EXPECT_EQ(cursors, (std::vector<Cell>{{0, 0}, {3, 0}, {0, 0}, {0, 8}, {0, 0}, {3, 0}, {3, 8}, {3, 0},
                                          {0, 0}, {1, 0}, {1, 1}, {1, 0},
                                          {2, 0}, {3, 0}, {2, 0}, {2, 8}, {2, 7}, {2, 8}}));
    // Fire held with a direction selected nothing.
    EXPECT_EQ(typed(), 0);
    EXPECT_EQ(text(), std::vector<uint8_t>(12, kUntyped));
    EXPECT_TRUE(decoded.empty());
}

// A key puts the cursor on its cell and types it in the same pass; a key of no cell leaves the
// joystick to act.
TEST_F(PasswordEntry, KeysTypeTheirCellAtOnce) {
    EXPECT_TRUE(enter({key(keyOf(0, 0)), key(keyOf(1, 1)), {'z', kRight}, {keyOf(3, 4), kDown}, joy(kFire)}));
    EXPECT_EQ(cursors, (std::vector<Cell>{{0, 0}, {0, 0}, {1, 1}, {1, 2}, {3, 4}, {3, 4}}));
    EXPECT_EQ(text(), typedText({cellCode(0, 0), cellCode(1, 1), cellCode(3, 4), cellCode(3, 4)}));
    EXPECT_EQ(typed(), 4);
}

TEST_F(PasswordEntry, DeleteBlanksTheLastCharacterAndAFullTextSendsTheCursorToTheEnd) {
    const uint8_t del = keyOf(3, 7);
    struct Case {
        const char* name;
        std::vector<uint8_t> before;  // kept when complete
        std::vector<Input> inputs;
        std::vector<Cell> cursors;
        std::vector<uint8_t> after;
        uint16_t typed;
    } cases[] = {
        {"DeleteWithNothingTyped", {}, {key(del), key(del)}, {{0, 0}, {3, 7}, {3, 7}}, typedText({}), 0},
        {"TypeThenDelete", {}, {key(keyOf(0, 3)), key(keyOf(0, 4)), key(del)}, {{0, 0}, {0, 3}, {0, 4}, {3, 7}},
         typedText({cellCode(0, 3)}), 1},
        // Twelve typed: a thirteenth is not stored, the cursor goes to the end cell; delete blanks
        // the twelfth, and typing it again sends the cursor back to the end cell.
        {"ThirteenthDeleteRetype",
         {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32},
         {key(keyOf(0, 1)), key(del), joy(kUp), key(keyOf(2, 2))},
         {{3, 8}, {3, 8}, {3, 7}, {2, 7}, {3, 8}},
         {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, cellCode(2, 2)},
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setText(c.before.empty() ? std::vector<uint8_t>(12, kUntyped) : c.before);
        EXPECT_TRUE(enter(c.inputs));
        EXPECT_EQ(cursors, c.cursors);
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(typed(), c.typed);
    }
    // Eleven typed one by one, then the twelfth moves the cursor to the end cell on its own.
    setText(std::vector<uint8_t>(12, kUntyped));
    std::vector<Input> eleven(11, key(keyOf(2, 0)));
    eleven.push_back(key(keyOf(2, 1)));
    EXPECT_TRUE(enter(eleven));
    EXPECT_EQ(cursors.back(), (Cell{3, 8}));
    EXPECT_EQ(cursors[cursors.size() - 2], (Cell{2, 0}));
    EXPECT_EQ(text().back(), cellCode(2, 1));
    EXPECT_EQ(typed(), 12);
}

// An end code away from the end cell, and the cell at row 3, column 6, do nothing.
TEST_F(PasswordEntry, DeadCellsDoNothing) {
    EXPECT_TRUE(enter({key(keyOf(1, 4)), key(keyOf(3, 6)), joy(kFire), joy(kUp), joy(kFire)}));
    EXPECT_EQ(cursors, (std::vector<Cell>{{0, 0}, {1, 4}, {3, 6}, {3, 6}, {2, 6}, {2, 6}}));
    EXPECT_EQ(text(), typedText({cellCode(2, 6)}));
    EXPECT_TRUE(decoded.empty());
}

// The end cell with something typed fades out and returns the decoder's verdict untouched.
TEST_F(PasswordEntry, TheEndCellReturnsTheDecodersVerdict) {
    struct Case {
        const char* name;
        int32_t d0;
        uint32_t flags;
    } cases[] = {
        {"Accepted", 0, 0x04},
        {"Invalid", -1, 0x08},
        {"OtherPlayerMode", -2, 0x19},  // X and C too: every flag comes back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        decodeResult = c.d0;
        decodeFlags = c.flags;
        setText(std::vector<uint8_t>(12, kUntyped));
        pokeWord(at(kLevelTileSet), 4);
        pokeByte(at(kScreenFadedOut), 0x00);
        pokeByte(at(kFadeRate), 3);
        const size_t fadeOuts = callsOf(entry::kStartFadeOut).size();
        const size_t effects = callsOf(entry::kPlayChannelEffect).size();
        fakeRoutine(entry::kStartFadeIn, [this] { pokeByte(at(kFadeRate), 5); });
        EXPECT_FALSE(enter({key(keyOf(0, 2)), key(keyOf(1, 0)), joy(kRight), key(keyOf(3, 8))}));
        ASSERT_EQ(decoded.size(), 1u);
        EXPECT_EQ(decoded[0], typedText({cellCode(0, 2), cellCode(1, 0)}));
        ASSERT_EQ(returns.size(), 1u);
        EXPECT_EQ(returns[0].d0, static_cast<uint32_t>(c.d0));
        EXPECT_EQ(returns[0].ccr, c.flags);
        EXPECT_TRUE(returnedToGameMain);
        ASSERT_EQ(callsOf(entry::kPlayChannelEffect).size(), effects + 1);
        EXPECT_EQ(callsOf(entry::kPlayChannelEffect).back().d[0], 3u);
        EXPECT_EQ(callsOf(entry::kPlayChannelEffect).back().d[1], 37u);
        EXPECT_EQ(peekWord(at(kLevelTileSet)), 0xFFFF);
        EXPECT_EQ(peekByte(at(kFadeRate)), 0);
        // The set-up's fade-in cleared bit 0, so the end always starts the fade-out.
        EXPECT_EQ(callsOf(entry::kStartFadeOut).size(), fadeOuts + 1);
        EXPECT_EQ(peekByte(at(kScreenFadedOut)) & 1, 1);
    }
}

// The decoder runs once the fade-out has ended; with the screen already faded out no second
// fade-out starts, and the wait still ends only when the fade word is 0.
TEST_F(PasswordEntry, TheEndWaitsForTheFadeOut) {
    for (const bool alreadyFaded : {false, true}) {
        SCOPED_TRACE(alreadyFaded);
        const size_t fadeOuts = callsOf(entry::kStartFadeOut).size();
        const size_t decodes = callsOf(entry::kDecodePassword).size();
        fakeRoutine(entry::kStartFadeOut, [this] { pokeWord(at(kPaletteFadeOut), 18); });
        fakeRoutine(entry::kPlayChannelEffect, [this, alreadyFaded] {
            if (alreadyFaded) {
                pokeByte(at(kScreenFadedOut), 1);
                pokeWord(at(kPaletteFadeOut), 7);
            }
        });
        fakeRoutine(entry::kDecodePassword, [this] { EXPECT_EQ(peekWord(at(kPaletteFadeOut)), 0); });
        setText(std::vector<uint8_t>(12, kUntyped));
        EXPECT_FALSE(enter({key(keyOf(0, 2)), key(keyOf(3, 8))}));
        EXPECT_EQ(callsOf(entry::kDecodePassword).size() - decodes, 1u);
        EXPECT_EQ(callsOf(entry::kStartFadeOut).size() - fadeOuts, alreadyFaded ? 0u : 1u);
    }
}

TEST_F(PasswordEntry, EscAndAnEmptyEndLeaveForTheTitle) {
    struct Case {
        const char* name;
        std::vector<Input> inputs;
    } cases[] = {
        {"Esc", {joy(kDown), {kEscape, kFire}}},
        {"EndWithNothingTyped", {key(keyOf(3, 8))}},
        {"EndAfterTypingAndDeleting", {key(keyOf(0, 5)), key(keyOf(3, 7)), joy(kRight), joy(kFire)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setText(std::vector<uint8_t>(12, kUntyped));
        const size_t effects = callsOf(entry::kPlayChannelEffect).size();
        EXPECT_TRUE(enter(c.inputs));
        EXPECT_TRUE(decoded.empty());
        EXPECT_TRUE(returns.empty());
        EXPECT_EQ(callsOf(entry::kPlayChannelEffect).size(), effects);
        EXPECT_EQ(lastQuit().a[2], kLoadBuffer + kFontCopyOffset);  // as the cursor drawer left it
    }
}

// ESC over and over: every quit comes back to the front-end loop at the same depth.
TEST_F(PasswordEntry, RepeatedEscKeepsTheStackBalanced) {
    script.clear();
    next = 0;
    runFromTitle(entry::kRunPasswordEntry, 8);
    EXPECT_EQ(quitsToTitle(), 8u);
    EXPECT_EQ(cursors.size(), 8u);
}

// The host hears of every redraw with the cursor's position as whole longs.
TEST_F(PasswordEntry, EveryRedrawTellsTheHostWhereTheCursorIs) {
    setText({21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32});
    beforeScreen = [] {
        setReg(Sim68k::D(6), 0xDEAD0000);
        setReg(Sim68k::D(7), 0xBEEF0000);
    };
    EXPECT_TRUE(enter({key(keyOf(0, 0)), joy(kLeft), joy(kRight)}));
    const auto& told = serviceCalls(kSvcPasswordCursorMoved);
    ASSERT_EQ(told.size(), 4u);
    const uint32_t expected[][2] = {{236, 116}, {236, 116}, {212, 116}, {236, 116}};
    for (size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].d[6], expected[i][0]) << i;
        EXPECT_EQ(told[i].d[7], expected[i][1]) << i;
    }
}

// With the real input wait: a direction still held from before the screen does nothing, a held
// direction moves once, and the next move needs everything released first.
TEST_F(PasswordEntry, AHeldDirectionMovesOnce) {
    Sim68k::replaceRoutine(entry::kWaitInputReleased, &game::frontend::waitInputReleased);
    std::vector<int> rows;
    fakeRoutine(entry::kDrawGlyph32x32, [&rows] { rows.push_back((static_cast<int>(Sim68k::D(7).getWord()) - 44) / 24); });
    pokeByte(at(kMenuInput), kDown);
    const uint64_t start = instructionsSoFar();
    onInstruction = [this, start] {
        const uint64_t n = instructionsSoFar() - start;
        if (n == 5000) pokeByte(at(kMenuInput), 0);
        if (n == 10000) pokeByte(at(kMenuInput), kDown);
        if (n == 20000) pokeByte(at(kMenuInput), 0);
        if (n == 30000) pokeByte(at(kMenuInput), kDown);
        if (n == 50000) pokeByte(at(kMenuInput), 0);
        if (n == 60000) pokeByte(at(kKeyChar), kEscape);
    };
    runFromTitle(entry::kRunPasswordEntry);
    EXPECT_EQ(quitsToTitle(), 1u);
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2}));
}

// The cursor drawer: glyph 18 of the 32x32 set of the text font, drawn at (D6, D7); every other
// register comes back.
TEST_F(FrontendTest, CursorGlyphIsDrawnWhereD6AndD7Say) {
    constexpr uint32_t kTextFontBase = 0x190000;
    pokeGlyph(kTextFontBase + kFont32x32Offset, kCursorGlyph, 32, 32);
    pokeLong(at(kTextFont), kTextFontBase);
    fakeHostService(kSvcPasswordCursorMoved);
    pokeScreenPattern();
    std::vector<uint8_t> expected = screen();
    drawReference(expected, kCursorGlyph, 32, 32, 236, 116);
    fillRegisters();
    setReg(Sim68k::D(6), 236);
    setReg(Sim68k::D(7), 116);
    Registers before = registers();
    call(entry::kDrawCursorGlyph);
    EXPECT_EQ(screen(), expected);
    before.d[0] = kCursorGlyph;
    before.a[2] = kTextFontBase;
    EXPECT_EQ(registers(), before);
    ASSERT_EQ(serviceCalls(kSvcPasswordCursorMoved).size(), 1u);
    EXPECT_EQ(serviceCalls(kSvcPasswordCursorMoved)[0].a[6], vxtest::kHostServiceBase + 12);
}

}  // namespace
}  // namespace frontendtest
