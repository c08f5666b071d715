/*
 * Keeps the menu bar as one flat list of entries, in which begin and end markers nest the popups,
 * and draws it with Dear ImGui. The setters change marks and enabled states in that list by
 * command id; draw walks it in order, notes where the drawn titles and items lie and returns the
 * chosen command without carrying it out. acceleratorCommand maps Alt keys to command ids without
 * looking at the list, so disabling an item does not stop its key here.
 */
#include "platform/menu.h"

#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/item_rect.h"
#include "platform/wrapped_text.h"

namespace platform {

namespace {

MenuEntry item(int id, const char* text, bool checked = false) {
    return {MenuEntry::Item, id, text, checked, true, {}};
}
MenuEntry separator() { return {MenuEntry::Separator, 0, "", false, true, {}}; }
// Needs a matching popupEnd later in the list, since draw counts its depth by the pair.
MenuEntry popup(const char* text) { return {MenuEntry::PopupBegin, 0, text, false, true, {}}; }
MenuEntry popupEnd() { return {MenuEntry::PopupEnd, 0, "", false, true, {}}; }

// "&Visual Enhancements\tAlt+E" shows as "Visual Enhancements" with the shortcut "Alt+E".
void splitText(const char* text, std::string& label, std::string& shortcut) {
    label.clear();
    shortcut.clear();
    bool afterTab = false;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\t') {
            afterTab = true;
        } else if (afterTab) {
            shortcut.push_back(*p);
        } else if (*p != '&') {
            label.push_back(*p);
        }
    }
}

// A tooltip's text in lines as the boxes break theirs: the reason may name a path (the profile's,
// in the user's folder, whose name has spaces), which is kept whole to be copied. The UI's font
// is a fixed-width one; the lines are as wide as the dialogs' texts, or the window if narrower.
std::string tooltipLines(const std::string& text) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float room = std::min(ImGui::GetFontSize() * 34.0f,
                                ImGui::GetMainViewport()->WorkSize.x - 2 * style.WindowPadding.x);
    const float advance = ImGui::CalcTextSize("M").x;
    // Whole characters per line, at least one: 442 pixels of room at 7 per character give 63.
    // Without a usable advance the text's own length stands in, which avoids a division by zero.
    const size_t width = advance > 0.0f ? static_cast<size_t>(std::max(1.0f, room / advance)) : text.size();
    return wrapped(text, width, pathsToKeepWhole());
}

}  // namespace

// The order here is the order on screen. Subtitles lies inside Options, so two ends follow its
// last item. The shortcuts are only text to show; a changed key must be changed in
// acceleratorCommand too.
Menu::Menu()
    : entries_{
          popup("&File"),
          item(kCommandAcceptInvite, "&Accept Invite...\tAlt+I"),
          separator(),
          item(kCommandExit, "E&xit"),
          popupEnd(),
          popup("&Options"),
          item(kCommandTweet, "Tweet\tAlt+T"),
          item(kCommandJoystickBindings, "Joystick Bindings\tAlt+J"),
          item(kCommandVisualEnhancements, "&Visual Enhancements\tAlt+E", true),
          item(kCommandMovement360, "360 Degrees &Movement\tAlt+M", true),
          popup("Subtitles"),
          item(kCommandSubtitlesNone, "None"),
          item(kCommandSubtitlesEnglish, "English"),
          item(kCommandSubtitlesFrench, "French"),
          item(kCommandSubtitlesGerman, "German"),
          item(kCommandSubtitlesSpanish, "Spanish"),
          item(kCommandSubtitlesBrazilian, "Brazilian"),
          item(kCommandSubtitlesPolish, "Polish"),
          item(kCommandSubtitlesRussian, "Russian"),
          popupEnd(),
          popupEnd(),
          popup("&Window"),
          item(kCommandFullscreen, "Fullscreen\tAlt+Enter"),
          separator(),
          item(32771, "Scale x1\tAlt+1"),
          item(32772, "Scale x2\tAlt+2"),
          item(32773, "Scale x3\tAlt+3"),
          item(32774, "Scale x4\tAlt+4"),
          item(32775, "Scale x5\tAlt+5"),
          item(32776, "Scale x6\tAlt+6"),
          separator(),
          item(kCommandScaleUp, "Scale Up\tAlt+="),
          item(kCommandScaleDown, "Scale Down\tAlt+-"),
          popupEnd(),
          popup("&Help"),
          item(kCommandAbout, "&About ..."),
          popupEnd(),
      } {}

// The kind is checked as well as the id, because popups and separators all carry id 0. The pointer
// leads into entries_, so it holds only while that list is not resized.
MenuEntry* Menu::find(int id) {
    for (MenuEntry& entry : entries_) {
        if (entry.kind == MenuEntry::Item && entry.id == id) return &entry;
    }
    return nullptr;
}

// Casting const away only borrows the search above, which changes nothing itself.
const MenuEntry* Menu::find(int id) const { return const_cast<Menu*>(this)->find(id); }

void Menu::setChecked(int id, bool isChecked) {
    if (MenuEntry* entry = find(id)) entry->checked = isChecked;
}

bool Menu::checked(int id) const {
    const MenuEntry* entry = find(id);
    return entry != nullptr && entry->checked;
}

// Rewrites the mark of each item in the range and leaves the rest alone: with 32771, 32776 and
// 32773, Scale x3 is marked and the other five scales are cleared.
void Menu::setRadio(int first, int last, int id) {
    for (MenuEntry& entry : entries_) {
        if (entry.kind == MenuEntry::Item && entry.id >= first && entry.id <= last) {
            entry.checked = entry.id == id;
        }
    }
}

void Menu::setEnabled(int id, bool isEnabled, const std::string& why) {
    if (MenuEntry* entry = find(id)) {
        entry->enabled = isEnabled;
        // Enabling drops the old reason, so it cannot show up if the item is later disabled
        // without one.
        entry->whyDisabled = isEnabled ? std::string() : why;
    }
}

bool Menu::enabled(int id) const {
    const MenuEntry* entry = find(id);
    return entry != nullptr && entry->enabled;
}

int Menu::barHeight() {
    // The bar is one frame high in the UI's default font.
    const ImGuiStyle& style = ImGui::GetStyle();
    // A vertical frame padding of 3 gives 19 pixels; a fraction is cut off.
    return static_cast<int>(13.0f + style.FramePadding.y * 2.0f);
}

int Menu::draw() {
    int chosen = 0;
    // Cleared before the early return, so a bar that is not drawn counts as closed.
    open_ = false;
    if (!ImGui::BeginMainMenuBar()) return 0;
    std::string label;
    std::string shortcut;
    // Depth of open popups, and how many of them are actually showing their items.
    int depth = 0;
    // The two are equal only while each enclosing popup shows its items. A closed popup raises
    // depth alone, so everything up to its end is skipped: with Options open and Subtitles closed,
    // depth is 2 and open is 1 at the languages.
    int open = 0;
    for (const MenuEntry& entry : entries_) {
        switch (entry.kind) {
            case MenuEntry::PopupBegin:
                if (open == depth) {
                    splitText(entry.text, label, shortcut);
                    const bool opened = ImGui::BeginMenu(label.c_str());
                    rects_[label] = lastItemRect();
                    if (opened) {
                        ++open;
                        // Escape closes the menu, submenus and all: while a menu is open the
                        // key is its own, not the game's.
                        if (depth == 0) {
                            const int escape = ImGui::GetKeyIndex(ImGuiKey_Escape);
                            // A negative index means that no key is mapped to Escape, and must not
                            // be asked about.
                            if (escape >= 0 && ImGui::IsKeyPressed(escape, false)) {
                                // The walk goes on as before: BeginMenu returned true, so the
                                // items and the matching EndMenu must still follow in this frame.
                                // open_ stays false, so isOpen already reports the menu as closed.
                                ImGui::CloseCurrentPopup();
                            } else {
                                open_ = true;
                            }
                        }
                    }
                }
                ++depth;
                break;
            case MenuEntry::PopupEnd:
                // depth still includes this popup, so equality means its BeginMenu returned true,
                // the only case in which ImGui allows EndMenu.
                if (open == depth) {
                    ImGui::EndMenu();
                    --open;
                }
                --depth;
                break;
            case MenuEntry::Separator:
                if (open == depth) ImGui::Separator();
                break;
            case MenuEntry::Item:
                if (open == depth) {
                    splitText(entry.text, label, shortcut);
                    if (ImGui::MenuItem(label.c_str(), shortcut.empty() ? nullptr : shortcut.c_str(),
                                        entry.checked, entry.enabled)) {
                        chosen = entry.id;
                    }
                    // Keyed by the label without '&' or shortcut. Entries skipped in this draw
                    // keep the rectangle of an earlier one.
                    rects_[label] = lastItemRect();
                    // ImGui does not report a disabled item as hovered unless the flag asks for
                    // it.
                    if (!entry.enabled && !entry.whyDisabled.empty() &&
                        ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
                        ImGui::BeginTooltip();
                        ImGui::TextUnformatted(tooltipLines(entry.whyDisabled).c_str());
                        ImGui::EndTooltip();
                    }
                }
                break;
        }
    }
    // Reached only when BeginMainMenuBar returned true, as ImGui requires.
    ImGui::EndMainMenuBar();
    return chosen;
}

int acceleratorCommand(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN) return 0;
    const Uint16 mod = key.keysym.mod;
    // Both masks cover the left and the right key. Ctrl held with Alt makes it no accelerator.
    if ((mod & KMOD_ALT) == 0 || (mod & KMOD_CTRL) != 0) return 0;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    switch (key.keysym.sym) {
        // Keys that stand for a character: the character itself must be typed, so Shift makes
        // another one ('M', '!'), except for '?', which is Shift with '/'.
        case SDLK_m: return shift ? 0 : kCommandMovement360;
        case SDLK_r: return shift ? 0 : kCommandAltR;
        case SDLK_j: return shift ? 0 : kCommandJoystickBindings;
        case SDLK_e: return shift ? 0 : kCommandVisualEnhancements;
        case SDLK_t: return shift ? 0 : kCommandTweet;
        case SDLK_i: return shift ? 0 : kCommandAcceptInvite;
        case SDLK_1: case SDLK_2: case SDLK_3: case SDLK_4: case SDLK_5: case SDLK_6:
            // The digit key codes and the scale ids both run without gaps, so Alt+3 gives 32771 +
            // 2 = 32773.
            return shift ? 0 : kCommandScale1 + (key.keysym.sym - SDLK_1);
        // Shift is not looked at: SDL may report '?' as the slash key with Shift held, or as a key
        // of its own, and both lead to the same command.
        case SDLK_SLASH: return kCommandAbout;
        case SDLK_QUESTION: return kCommandAbout;
        // Virtual keys: Alt alone.
        case SDLK_RETURN: case SDLK_KP_ENTER: return shift ? 0 : kCommandFullscreen;
        case SDLK_MINUS: return shift ? 0 : kCommandScaleDown;
        case SDLK_EQUALS: return shift ? 0 : kCommandScaleUp;
        default: return 0;
    }
}

}  // namespace platform
