// Reading what the program's dialogs and menu bar show in a picture of its window. They are drawn
// with Dear ImGui's own font, a pixel font put on whole pixels, so a text shows as exactly the
// glyph pixels of the font's atlas: the test renders the text it looks for from the same atlas
// and finds it in the picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace uitext {

// How a text's pixels look: every channel of a glyph pixel within [low, high].
struct Ink {
    int low = 0;
    int high = 255;
    bool matches(uint32_t rgb) const {
        const int r = static_cast<int>((rgb >> 16) & 0xFF);
        const int g = static_cast<int>((rgb >> 8) & 0xFF);
        const int b = static_cast<int>(rgb & 0xFF);
        const int lo = r < g ? (r < b ? r : b) : (g < b ? g : b);
        const int hi = r > g ? (r > b ? r : b) : (g > b ? g : b);
        return lo >= low && hi <= high;
    }
};
// The style's text colour, white, drawn opaque.
inline constexpr Ink kText{0xF0, 0xFF};
// The same text on a disabled control: drawn at 60 percent over the control's dimmed colour.
inline constexpr Ink kDisabledText{0x80, 0xD8};

// Where a text shows: its box (the advance of its characters by the font's line height).
struct Found {
    int x = 0, y = 0, width = 0, height = 0;
    int centerX() const { return x + width / 2; }
    int centerY() const { return y + height / 2; }
};

// The font's line height in pixels.
int lineHeight();

// Every place where `text` shows in `ink` as a whole: its glyph pixels in the ink, the rest of
// its box and four columns either side of it not, so that "F" is not found inside "Fire". The
// picture is 0xRRGGBB per pixel, row by row.
std::vector<Found> find(const std::vector<uint32_t>& pixels, int width, int height,
                        const std::string& text, Ink ink = kText);

template <typename Picture>
std::vector<Found> find(const Picture& picture, const std::string& text, Ink ink = kText) {
    return find(picture.pixels, picture.width, picture.height, text, ink);
}

}  // namespace uitext
