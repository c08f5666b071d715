// The menu screens' sprite font: 16 by 16 cells of "Menu_big.png", one row per style, copied
// into the picture's overlay layer; and the layout the menu screens share (centred lines, the
// selected item framed by markers).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char* kMenuFontImage = "Menu_big.png";
inline constexpr const char* kBackgroundImage = "Background.png";
inline constexpr int32_t kMenuCell = 16;
inline constexpr int32_t kTitleRow = 15;

// The x offset of the character's cell within its row. Letters of either case share a cell; any
// character outside the sheet, the space and bytes 0x80 and up among them, takes the blank cell.
int32_t menuGlyphCell(char c);
// One cell per character from (x, y), in the sheet row `style` modulo 3.
void drawMenuText(int32_t style, int32_t x, int32_t y, std::string_view text);
// The left edge that centres `text` on the picture.
int32_t centredX(std::string_view text);
void drawMenuTextCentred(int32_t style, int32_t y, std::string_view text);
// The item as a menu draws it: framed as ">" text "<" when selected.
std::string markedItem(std::string_view text, bool selected);

// An opaque black overlay with the menu background over it.
void paintMenuBackground();
// The items of a list menu, centred, style 0, from row y0 every `step` pixels.
void drawMenuItems(const char* const* items, int32_t count, int32_t selected, int32_t y0,
                   int32_t step);

// The edge-triggered reading the menu screens share: an action acts on the first update in which
// it is down after having been up.
struct MenuKeys {
    bool lastDown = false;
    bool lastUp = false;
    bool lastFire = false;
    bool lastBack = false;

    // Held on entry: must be released before they count.
    void holdAll() { lastDown = lastUp = lastFire = lastBack = true; }
};

// The newly pressed actions of one update, the first that applies in the order Down, Up, Fire,
// Back (None when nothing applies); the flags are updated to what is down now.
enum class MenuPress { None, Down, Up, Fire, Back };
MenuPress readMenuPress(MenuKeys& keys);
