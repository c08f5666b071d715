// Fixture of the status panel tests: the camera fixture plus the real blitter in the instruction
// hook, a panel sheet, the marker masks, the field descriptors of the game image, and a recording
// fake of the 16-pixel bob blitter that tells which glyph went where.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chips/copper.h"
#include "runtime/hook.h"
#include "tests/game/camera_fixture.h"

namespace cameratest {

inline constexpr uint32_t kSheet = 0x160000;
inline constexpr uint32_t kHighlightMask = 0x158000;
inline constexpr uint32_t kClearMask = 0x158100;

// Descriptor values of the tests' panel layout.
inline constexpr uint16_t kLivesGlyphs = 0x100;
inline constexpr uint16_t kScoreGlyphs = 0x700;
inline constexpr uint16_t kFundsGlyphs = 0x1200;
inline constexpr uint32_t kBarOffset = 10 * 48 + 6;  // row 10, pixel 48

struct Blit16 {
    uint32_t destination;  // A1
    uint32_t graphics;     // A2 - sheet
    uint32_t shift;        // D5
    uint32_t lines;        // D7 + 1
};

class PanelTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        savedClients_ = Sim68k::hookClients;
        chips::installChipHooks();
        Sim68k::statusRegister = 0x2000;
        pokeLong(var(kPanelGraphicsPtr), kSheet);
        pokeLong(var(kPanelHighlightMask), kHighlightMask);
        pokeLong(var(kPanelClearMask), kClearMask);
        for (uint32_t i = 0; i < 20; ++i) pokeByte(kHighlightMask + i, i == 0 || i == 19 ? 0 : 0xFF);
        for (uint32_t i = 0; i < 16; ++i) pokeByte(kClearMask + i, 0);
        writeNumberField(kFundsFieldDescriptor, 250, 14, kDigitTextBuffer, kFundsGlyphs, 0x40, 8, 3);
        writePlayerDescriptor(kPlayer1PanelDescriptor, 40, 0, 0);
        writePlayerDescriptor(kPlayer2PanelDescriptor, 240, 0x30, 1);
        pokeByte(var(kPanelDirty), 0x14);  // gate-distance mode, nothing requested
        pokeWord(var(kBoostTimer), 0xFFFF);
        pokeWord(var(kInvulnerabilityTimer), 0xFFFF);
        pokeByte(kPlayer2 + kEntitySide, 0x81);
        pokeByte(kPlayer1 + kEntitySide, 0x80);
        pokeLong(var(kBitmapRowBytes), 0x11);
        pokeLong(var(kTextBitmap), 0x22);
        pokeLong(var(kDrawScreen), 0x33);
        pokeLong(var(kPlayfieldPlaneStride), 0x2130);
        fakeRoutine(kBlitBob16Entry, [this] {
            blits_.push_back({a(1), a(2) - kSheet, d(5) & 0xFFFF, (d(7) & 0xFFFF) + 1});
            EXPECT_EQ(peekLong(var(kPlayfieldPlaneStride)), kPanelPlaneBytes);
        });
        if (fakesPanelIcons()) fakeRoutine(entry::kDrawPanelIcons);
    }
    // The update tests see the special icon as a call; the redraw tests draw it.
    virtual bool fakesPanelIcons() const { return true; }

    void TearDown() override {
        Sim68k::hookClients = savedClients_;
        CameraTest::TearDown();
    }

    void writeNumberField(uint32_t at, uint16_t x, uint16_t row, int32_t value, uint16_t glyphs,
                          uint16_t glyphBytes, uint16_t advance, uint16_t countMinusOne) {
        const uint16_t words[7] = {x, row, static_cast<uint16_t>(value), glyphs, glyphBytes, advance,
                                   countMinusOne};
        for (uint32_t i = 0; i < 7; ++i) pokeWord(at + 2 * i, words[i]);
    }
    // Player p's fields: lives and score from x, bars at kBarOffset (+ 24 bytes for player 2).
    void writePlayerDescriptor(uint32_t at, uint16_t x, uint16_t area, uint16_t player) {
        writeNumberField(at, x, 2, kPlayerLives + 2 * player, kLivesGlyphs, 0x50, 8, 1);
        pokeLong(at + 0x0E, kBarOffset + area / 2);
        pokeWord(at + 0x12, 0);
        pokeWord(at + 0x14, static_cast<uint16_t>(2 + area / 2));
        pokeWord(at + 0x16, 4);
        writeNumberField(at + 0x18, x, 14, kPlayerScore + 4 * player, kScoreGlyphs, 0x40, 8, 5);
        pokeWord(at + 0x26, static_cast<uint16_t>(30 + area));
        pokeWord(at + 0x28, 3);
        pokeWord(at + 0x2A, static_cast<uint16_t>(60 + area));
        pokeWord(at + 0x2C, 5);
        pokeWord(at + 0x2E, player);
        pokeWord(at + 0x30, static_cast<uint16_t>(kPlayerScore + 4 * player));
        pokeWord(at + 0x32, player);
    }

    // The glyph numbers (below `limit`) that blits from the set at `glyphs` drew, in order.
    std::vector<uint32_t> digits(uint32_t glyphs, uint32_t glyphBytes, uint32_t limit = 16) const {
        std::vector<uint32_t> out;
        for (const Blit16& b : blits_) {
            if (b.graphics >= glyphs && b.graphics < glyphs + limit * glyphBytes) {
                out.push_back((b.graphics - glyphs) / glyphBytes);
            }
        }
        return out;
    }
    uint32_t colour(uint32_t x, uint32_t row) const {
        uint32_t c = 0;
        for (uint32_t p = 0; p < 5; ++p) c |= static_cast<uint32_t>(panelBit(p, x, row)) << p;
        return c;
    }
    uint32_t artColour(uint32_t x) const { return (kPanelFill & (0x80u >> (x % 8))) ? 31u : 0u; }

    static constexpr uint32_t kBlitBob16Entry = 0x816F4;

    std::vector<Blit16> blits_;

private:
    Sim68k::HookClients savedClients_;
};

}  // namespace cameratest
