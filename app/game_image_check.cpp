#include "app/game_image_check.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "game/display/display_vars.h"
#include "game/flow/flow_vars.h"
#include "game/sequences/sequences_vars.h"
#include "runtime/boot.h"

namespace app {

namespace {

namespace display = game::display;

// The table below names the game's copy of the lists, where the game's code writes; the image
// holds them as the template that many bytes lower.
constexpr uint32_t kCopy = game::vars::kGameCopperList;
constexpr uint32_t kCopyEnd = kCopy + game::flow::kCopperListBytes;
constexpr uint32_t kToTemplate = kCopy - game::flow::kCopperListTemplate;

constexpr uint16_t kBplcon3 = 0x106;  // selects the colour bank and which nibbles the moves set
constexpr uint16_t kColour0 = 0x180;
constexpr uint16_t kColour31 = 0x1BE;
constexpr uint16_t kPlanePointer0 = 0x0E0;  // high word; the low word's register follows
constexpr uint16_t kEndFirst = 0xFFFF, kEndSecond = 0xFFFE;
constexpr uint32_t kMove = 4;

// Addresses in the copy, `end` excluded.
struct Span {
    uint32_t start;
    uint32_t end;
};

std::string hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

class Checker {
public:
    explicit Checker(const std::vector<uint8_t>& image) : image_(image) {}

    // The register word of the move at `at` (an address in the copy) must lie in [low, high].
    template <typename What>
    void expect(uint32_t at, uint16_t low, uint16_t high, const What& what) {
        const uint16_t found = word(at);
        if (found >= low && found <= high) return;
        note(at, what(), low == high ? hex(low, 4) : "a colour register (" + hex(low, 4) + " to " + hex(high, 4) + ")",
             found);
    }

    // 32 colours a bank, each bank's moves behind a bank move: the high nibbles of every bank,
    // then the low ones.
    void colourBlock(const char* list, uint32_t at, int banks) {
        for (const char* half : {"high", "low"}) {
            for (int bank = 0; bank < banks; ++bank, at += kMove) {
                expect(at, kBplcon3, kBplcon3, [&] {
                    return std::string(list) + ", the bank move before bank " + std::to_string(bank) + "'s " + half +
                           " nibbles";
                });
                for (uint16_t c = 0; c < 32; ++c) {
                    at += kMove;
                    const auto reg = static_cast<uint16_t>(kColour0 + 2 * c);
                    expect(at, reg, reg, [&] {
                        return std::string(list) + ", colour " + std::to_string(c) + " of bank " +
                               std::to_string(bank) + " (" + half + " nibbles)";
                    });
                }
            }
        }
    }

    void planePointers(const char* list, uint32_t at, int planes) {
        for (int k = 0; k < planes; ++k) {
            for (int half = 0; half < 2; ++half, at += kMove) {
                const auto reg = static_cast<uint16_t>(kPlanePointer0 + 4 * k + 2 * half);
                expect(at, reg, reg, [&] {
                    return std::string(list) + ", bitplane " + std::to_string(k + 1) + " pointer (" +
                           (half == 0 ? "high" : "low") + " word)";
                });
            }
        }
    }

    // The copper runs a list from `start` one instruction at a time up to its first end: that end
    // must come after the last move the game writes (`written`) and before the next list. An
    // instruction in one of the `patched` spans is not the template's by the time the list runs
    // (the game writes a value word or a wait's line into it first), so its template words may
    // be anything, an end pair included.
    void end(const char* list, uint32_t start, uint32_t written, uint32_t next,
             std::initializer_list<Span> patched) {
        for (uint32_t at = start; at + kMove <= next; at += kMove) {
            if (std::any_of(patched.begin(), patched.end(),
                            [at](const Span& s) { return at < s.end && s.start < at + kMove; })) {
                continue;
            }
            if (word(at) != kEndFirst || word(at + 2) != kEndSecond) continue;
            if (at < written) {
                note(at, std::string(list) + ", an end before the moves the game writes up to " + hex(written, 6),
                     "no end", kEndFirst);
            }
            return;
        }
        note(written, std::string(list) + ", its end instruction (none before " + hex(next, 6) + ")",
             hex(kEndFirst, 4) + " " + hex(kEndSecond, 4), word(written));
    }

    const std::optional<ImageMismatch>& first() const { return first_; }

private:
    uint32_t offsetOf(uint32_t at) const { return at - kToTemplate - Sim68k::kGameImageAddress; }

    uint16_t word(uint32_t at) const {
        const size_t offset = offsetOf(at);
        const uint8_t high = offset < image_.size() ? image_[offset] : 0xFF;
        const uint8_t low = offset + 1 < image_.size() ? image_[offset + 1] : 0xFF;
        return static_cast<uint16_t>(high << 8 | low);
    }

    void note(uint32_t at, std::string what, std::string expected, uint16_t found) {
        const uint32_t offset = offsetOf(at);
        if (first_ && first_->offset <= offset) return;
        first_ = ImageMismatch{offset, std::move(what), std::move(expected), found};
    }

    const std::vector<uint8_t>& image_;
    std::optional<ImageMismatch> first_;
};

}  // namespace

std::optional<ImageMismatch> gameImageMismatch(const std::vector<uint8_t>& image) {
    Checker c(image);
    // The words the game fills in: bitplane pointers and colour values. Their register words, the
    // colour bank moves between them and each list's end are the template's alone.
    c.colourBlock("in-game list", display::kGameColours, 8);
    c.planePointers("in-game list", display::kGamePlanePointers, 8);
    c.planePointers("in-game list, status panel", display::kPanelPlanePointers, 5);
    // The panel's two groups of 32 colour moves, a bank move between them.
    const uint32_t panelColours = display::kPanelColourWords - 2;
    for (uint16_t i = 0; i < 32; ++i) {
        const auto reg = static_cast<uint16_t>(kColour0 + 2 * i);
        c.expect(panelColours + kMove * i, reg, reg,
                 [&] { return "in-game list, status panel colour " + std::to_string(i) + " (high nibbles)"; });
        c.expect(panelColours + kMove * (33 + i), reg, reg,
                 [&] { return "in-game list, status panel colour " + std::to_string(i) + " (low nibbles)"; });
    }
    c.expect(panelColours + kMove * 32, kBplcon3, kBplcon3,
             [] { return std::string("in-game list, the status panel's bank move before its low nibbles"); });
    // Besides the colours and the bitplane pointers, whose register words are fixed above,
    // vblankGame writes the value words of the scroll moves and the modulos and the lines of the
    // two waits before them, each time before it points the copper at the list.
    c.end("in-game list", kCopy, panelColours + kMove * 65, display::kPictureCopperList,
          {{display::kGameScrollMoves, display::kGameScrollMoves + 4 * kMove},
           {display::kGameWrapWait, display::kGameRestoreModulos + 2 * kMove}});

    c.colourBlock("picture list", display::kPictureColours, 1);
    c.planePointers("picture list", display::kPicturePlanePointers, 5);
    c.end("picture list", display::kPictureCopperList, display::kPicturePlanePointers + 5 * 2 * kMove,
          display::kDeepPictureCopperList, {});

    c.colourBlock("8-plane picture list", display::kDeepPictureColours, 8);
    c.planePointers("8-plane picture list", display::kDeepPicturePlanePointers, 8);
    c.end("8-plane picture list", display::kDeepPictureCopperList, display::kDeepPicturePlanePointers + 8 * 2 * kMove,
          display::kTwoPlaneCopperList, {});

    c.planePointers("two-plane list", display::kTwoPlanePlanePointers, 2);
    // The text colours: which of the four the game's three moves set is the template's choice.
    for (uint32_t k = 0; k < 3; ++k) {
        c.expect(game::sequences::kTextColourMoves + kMove * k, kColour0, kColour31,
                 [&] { return "two-plane list, text colour move " + std::to_string(k + 1); });
    }
    c.end("two-plane list", display::kTwoPlaneCopperList, game::sequences::kTextColourMoves + 3 * kMove, kCopyEnd, {});
    return c.first();
}

std::string foreignGameImage(const std::vector<uint8_t>& image) {
    const std::optional<ImageMismatch> m = gameImageMismatch(image);
    if (!m) return {};
    return "Game.bin is not the game image this program runs: at offset " + hex(m->offset, 5) + " (" + m->what +
           ") expected " + m->expected + ", found " + hex(m->found, 4);
}

}  // namespace app
