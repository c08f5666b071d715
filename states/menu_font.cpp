/*
 * Turns text into 16-pixel cells copied from a sprite sheet to the overlay, and the four menu
 * actions into single presses. Centred lines and item lists both end in drawMenuText, which finds
 * each character's cell through menuGlyphCell. Without a display nothing is drawn, and an image
 * that cannot be had is skipped. Key history lives in the caller's MenuKeys, so each screen must
 * keep its own between updates.
 */
#include "states/menu_font.h"

#include "render/overlay.h"
#include "render/texture.h"
#include "states/front_end.h"

namespace {

constexpr int32_t kBlankCell = 26;
constexpr int32_t kRows = 3;

// Letters take cells 0 to 25, the blank 26, digits 27 to 36 and the six signs 37 to 42. '5' gives
// 27 + 5 = 32, so menuGlyphCell returns 512.
int32_t cellNumber(char c) {
    const auto s = static_cast<signed char>(c);
    if (s >= 'A' && s <= 'Z') return s - 'A';
    if (s >= 'a' && s <= 'z') return s - 'a';
    if (s >= '0' && s <= '9') return 27 + (s - '0');
    switch (s) {
        case '&': return 37;
        case '#': return 38;
        case '<': return 39;
        case '*': return 40;
        case '>': return 41;
        case '.': return 42;
        default: return kBlankCell;
    }
}

}  // namespace

int32_t menuGlyphCell(char c) { return kMenuCell * cellNumber(c); }

// Style -1 gives (-1 + 3) % 3 = 2, the row 32 pixels down the sheet.
void drawMenuText(int32_t style, int32_t x, int32_t y, std::string_view text) {
    Display* display = frontEndDisplay();
    if (display == nullptr) return;
    // A negative style still picks one of the sheet's rows.
    const int32_t row = ((style % kRows) + kRows) % kRows * kMenuCell;
    for (char c : text) {
        const Texture* sheet = frontEndTexture(kMenuFontImage);
        if (sheet != nullptr) drawCellToOverlay(*display, menuGlyphCell(c), row, x, y, *sheet);
        x += kMenuCell;
    }
}

// Half a cell, 8 pixels, per character is taken off the middle at 160. "PLAY" starts at 128 and
// ">PLAY<" at 112, so the markers do not shift the word.
int32_t centredX(std::string_view text) {
    return 160 - static_cast<int32_t>(text.size()) * (kMenuCell / 2);
}

void drawMenuTextCentred(int32_t style, int32_t y, std::string_view text) {
    drawMenuText(style, centredX(text), y, text);
}

std::string markedItem(std::string_view text, bool selected) {
    if (!selected) return std::string(text);
    std::string s = ">";
    s += text;
    s += "<";
    return s;
}

void paintMenuBackground() {
    Display* display = frontEndDisplay();
    if (display == nullptr) return;
    fillOverlay(*display, 0.0f, 0.0f, 0.0f, 1.0f);
    const Texture* background = frontEndTexture(kBackgroundImage);
    if (background != nullptr) drawImageToOverlay(*display, *background);
}

void drawMenuItems(const char* const* items, int32_t count, int32_t selected, int32_t y0,
                   int32_t step) {
    for (int32_t i = 0; i < count; ++i) {
        drawMenuTextCentred(0, y0 + step * i, markedItem(items[i], i == selected));
    }
}

MenuPress readMenuPress(MenuKeys& keys) {
    const bool down = actionDownEitherPlayer(kActionDown);
    const bool up = actionDownEitherPlayer(kActionUp);
    const bool fire = actionDownEitherPlayer(kActionFire);
    const bool back = actionDownEitherPlayer(kActionBack);
    MenuPress press = MenuPress::None;
    if (down && !keys.lastDown) {
        press = MenuPress::Down;
    } else if (up && !keys.lastUp) {
        press = MenuPress::Up;
    } else if (fire && !keys.lastFire) {
        press = MenuPress::Fire;
    } else if (back && !keys.lastBack) {
        press = MenuPress::Back;
    }
    // All four are stored, even an action that lost to an earlier one: Down and Fire pressed
    // together give Down, and Fire then counts only after a release.
    keys.lastDown = down;
    keys.lastUp = up;
    keys.lastFire = fire;
    keys.lastBack = back;
    return press;
}
