// The main window's menu bar and its keyboard accelerators: the items with their command ids and
// check marks, drawn with Dear ImGui along the top of the window.
#pragma once

#include <SDL2/SDL_events.h>

#include <map>
#include <string>
#include <vector>

namespace platform {

// A screen rectangle in window pixels.
struct UiRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Command ids of the menu items and accelerators.
enum MenuCommand : int {
    kCommandAbout = 104,
    kCommandExit = 105,
    kCommandScale1 = 32771,  // to kCommandScale6 = 32776
    kCommandScale6 = 32776,
    kCommandScaleUp = 32777,
    kCommandScaleDown = 32778,
    kCommandVisualEnhancements = 32779,
    kCommandMovement360 = 32784,
    kCommandFullscreen = 32785,
    kCommandAltR = 32786,  // an accelerator only: no menu item shows its mark
    kCommandJoystickBindings = 32789,
    kCommandTweet = 32794,
    kCommandSubtitlesNone = 32799,
    kCommandSubtitlesEnglish = 32800,
    kCommandSubtitlesFrench = 32801,
    kCommandSubtitlesGerman = 32802,
    kCommandSubtitlesSpanish = 32803,
    kCommandSubtitlesBrazilian = 32804,
    kCommandSubtitlesPolish = 32805,
    kCommandSubtitlesRussian = 32806,
    kCommandAcceptInvite = 32807,  // the dialog where a friend's invitation is pasted
};

struct MenuEntry {
    enum Kind { Item, Separator, PopupBegin, PopupEnd };
    Kind kind = Item;
    int id = 0;              // items only
    const char* text = "";   // "&Label\tShortcut"; a popup's title
    bool checked = false;
    // A disabled item is drawn greyed and chooses nothing; why, shown while the pointer is on it.
    bool enabled = true;
    std::string whyDisabled;
};

class Menu {
public:
    // The main menu with the marks it starts with.
    Menu();

    // Sets or clears an item's check mark; an id with no item is ignored.
    void setChecked(int id, bool checked);
    bool checked(int id) const;
    // Marks `id` alone among the items from `first` to `last` (none when `id` is outside them).
    void setRadio(int first, int last, int id);
    // Enables or disables an item; `why` is said while the pointer is on the disabled item.
    void setEnabled(int id, bool enabled, const std::string& why = {});
    bool enabled(int id) const;

    // Draws the menu bar inside an ImGui frame; the command of the item chosen, or 0. Escape
    // closes an open menu.
    int draw();
    // Whether a menu of the bar was left open by the last draw.
    bool isOpen() const { return open_; }
    // Height of the bar in window pixels, once the UI is set up.
    static int barHeight();

    const std::vector<MenuEntry>& entries() const { return entries_; }
    // Where the last draws put the popup titles and items, by label ("Scale x3"); entries not
    // drawn yet are absent.
    const std::map<std::string, UiRect>& rects() const { return rects_; }

private:
    MenuEntry* find(int id);
    const MenuEntry* find(int id) const;

    std::vector<MenuEntry> entries_;
    std::map<std::string, UiRect> rects_;
    bool open_ = false;
};

// The accelerator table: the command an Alt key combination stands for, or 0.
int acceleratorCommand(const SDL_KeyboardEvent& key);

}  // namespace platform
