#include "platform/dialog.h"

#include <SDL2/SDL_clipboard.h>
#include <SDL2/SDL_misc.h>
#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "platform/item_rect.h"
#include "platform/version.h"

namespace platform {

namespace {

constexpr ImGuiWindowFlags kDialogFlags =
    ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;

// Escape presses Cancel, Enter the default button.
bool keyPressed(ImGuiKey key) {
    const int index = ImGui::GetKeyIndex(key);
    return index >= 0 && ImGui::IsKeyPressed(index, false);
}

bool ctrlPressed(ImGuiKey key) { return ImGui::GetIO().KeyCtrl && keyPressed(key); }

// The widest the dialogs' texts run where the window leaves them room, in font sizes.
constexpr float kPreferredTextEms = 34.0f;

// A modal dialog, centred in the window below the menu bar and never larger than that: a window
// as small as the picture (320 by 200) shows all of it, the texts wrapped to its width, the rest
// scrolled. It is at least as wide as its title, where the window has the room.
bool beginDialog(const char* caption) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImGuiStyle& style = ImGui::GetStyle();
    const float titleWidth = ImGui::CalcTextSize(caption).x + 2 * style.FramePadding.x;
    ImGui::SetNextWindowPos(viewport->GetWorkCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(std::min(titleWidth, viewport->WorkSize.x), 0.0f),
                                        viewport->WorkSize);
    if (!ImGui::BeginPopupModal(caption, nullptr, kDialogFlags)) return false;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + dialogContentWidth(ImGui::GetFontSize() * kPreferredTextEms));
    return true;
}

void endDialog() {
    ImGui::PopTextWrapPos();
    ImGui::EndPopup();
}

}  // namespace

float dialogContentWidth(float preferred) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // Room for a scroll bar, which a dialog taller than the window gets.
    const float room = ImGui::GetMainViewport()->WorkSize.x - 2 * style.WindowPadding.x -
                       2 * style.WindowBorderSize - style.ScrollbarSize;
    return std::max(ImGui::GetFontSize(), std::min(preferred, room));
}

const char* titleThatFits(const char* full, const char* shortForm, float width) {
    return ImGui::CalcTextSize(full).x <= width ? full : shortForm;
}

void AboutDialog::open() {
    open_ = true;
    openRequested_ = true;
}

void AboutDialog::command(int id) {
    if (!open_ || (id != kButtonOk && id != kButtonCancel)) return;
    open_ = false;
    result_ = id;
}

void AboutDialog::draw() {
    if (openRequested_) {
        ImGui::OpenPopup(kAboutCaption);
        openRequested_ = false;
    }
    if (!beginDialog(kAboutCaption)) return;
    ImGui::TextUnformatted(aboutText().c_str());
    ImGui::Spacing();
    const bool ok = ImGui::Button("OK");
    okRect_ = lastItemRect();
    if (ok || keyPressed(ImGuiKey_Enter)) command(kButtonOk);
    if (keyPressed(ImGuiKey_Escape)) command(kButtonCancel);
    if (!open_) ImGui::CloseCurrentPopup();
    endDialog();
}

std::string aboutText() { return std::string("The Vexmoor Engine - Remastered, Version ") + kProgramVersion; }

bool openUrlInBrowser(const char* url) { return SDL_OpenURL(url) == 0; }

void ShareDialog::show(const std::string& address) {
    address_ = address;
    visible_ = true;
    openRequested_ = true;
    if (!hosting_) becameVisible();
    owner_.showCursor(1);
}

void ShareDialog::command(int id) {
    if (id != kButtonOk && id != kButtonCancel) return;
    visible_ = false;
    if (hosting_) becameHidden();
}

void ShareDialog::becameVisible() {
    hosting_ = true;
    owner_.setMainWindowEnabled(false);
    // The page opens in the user's own browser; without one the dialog still shows the address
    // and still closes.
    pageOpened_ = opener_ != nullptr && opener_(address_.c_str());
}

void ShareDialog::becameHidden() {
    owner_.setMainWindowEnabled(true);
    if (owner_.fullscreen()) owner_.showCursor(-1);
    hosting_ = false;
}

void ShareDialog::draw() {
    if (!visible_) return;
    if (openRequested_) {
        ImGui::OpenPopup(kShareCaption);
        openRequested_ = false;
    }
    if (!beginDialog(kShareCaption)) return;
    ImGui::TextUnformatted(pageOpened_ ? "The page opens in your web browser:"
                                       : "No web browser could be opened. The page is:");
    ImGui::TextUnformatted(address_.c_str());
    ImGui::Spacing();
    const bool dismiss = ImGui::Button("Dismiss");
    dismissRect_ = lastItemRect();
    if (dismiss || keyPressed(ImGuiKey_Escape)) command(kButtonCancel);
    if (!visible_) ImGui::CloseCurrentPopup();
    endDialog();
}

void InviteDialog::show(uint64_t lobby, const std::string& invitation, const std::string& connectLine) {
    lobby_ = lobby;
    idText_ = invitation;
    connectLine_ = connectLine;
    copied_ = false;
    openRequested_ = true;
    if (!visible_) owner_.showCursor(1);
    visible_ = true;
}

void InviteDialog::command(int id) {
    if (!visible_) return;
    if (id == kButtonCopy) {
        copied_ = SDL_SetClipboardText(idText_.c_str()) == 0;
    } else if (id == kButtonOk || id == kButtonCancel) {
        visible_ = false;
        owner_.showCursor(-1);
    }
}

void InviteDialog::draw() {
    if (!visible_) return;
    if (openRequested_) {
        ImGui::OpenPopup(kInviteCaption);
        openRequested_ = false;
    }
    if (!beginDialog(kInviteCaption)) return;
    ImGui::TextUnformatted("Your friend joins this game with this invitation (good for this game only):");
    ImGui::TextUnformatted(idText_.c_str());
    ImGui::Spacing();
    ImGui::TextUnformatted("In their game they choose File > Accept Invite and paste it,");
    ImGui::TextUnformatted("or they start the game with:");
    ImGui::TextUnformatted(connectLine_.c_str());
    ImGui::Spacing();
    const bool copy = ImGui::Button("Copy Id");
    copyRect_ = lastItemRect();
    ImGui::SameLine();
    const bool close = ImGui::Button("Close");
    closeRect_ = lastItemRect();
    if (copy || ctrlPressed(ImGuiKey_C)) command(kButtonCopy);
    if (close || keyPressed(ImGuiKey_Escape)) command(kButtonCancel);
    if (copied_) ImGui::TextUnformatted("The invitation is on the clipboard.");
    if (!visible_) ImGui::CloseCurrentPopup();
    endDialog();
}

void AcceptInviteDialog::show() {
    text_[0] = '\0';
    problem_.clear();
    openRequested_ = true;
    focusField_ = true;
    if (!visible_) owner_.showCursor(1);
    visible_ = true;
}

void AcceptInviteDialog::setText(const std::string& text) {
    const size_t n = std::min(text.size(), sizeof text_ - 1);
    std::memcpy(text_, text.data(), n);
    text_[n] = '\0';
}

void AcceptInviteDialog::hide() {
    visible_ = false;
    owner_.showCursor(-1);
}

void AcceptInviteDialog::command(int id) {
    if (!visible_) return;
    if (id == kButtonOk) {
        problem_ = join_ ? join_(text_) : "Online play is not available.";
        if (problem_.empty()) hide();
    } else if (id == kButtonCancel) {
        hide();
    }
}

void AcceptInviteDialog::draw() {
    if (!visible_) return;
    if (openRequested_) {
        ImGui::OpenPopup(kAcceptInviteCaption);
        openRequested_ = false;
    }
    if (!beginDialog(kAcceptInviteCaption)) return;
    ImGui::TextUnformatted("Paste your friend's invitation:");
    if (focusField_) {
        ImGui::SetKeyboardFocusHere();
        focusField_ = false;
    }
    ImGui::SetNextItemWidth(dialogContentWidth(ImGui::GetFontSize() * 24.0f));
    const bool entered = ImGui::InputText("##lobby", text_, sizeof text_, ImGuiInputTextFlags_EnterReturnsTrue);
    fieldRect_ = lastItemRect();
    // The field takes no paste longer than its room, and would leave it at that without a word.
    if (ImGui::IsItemActive() && (ctrlPressed(ImGuiKey_V) || (ImGui::GetIO().KeyShift && keyPressed(ImGuiKey_Insert)))) {
        const char* clipboard = ImGui::GetClipboardText();
        const size_t length = clipboard != nullptr ? std::strlen(clipboard) : 0;
        if (length > sizeof text_ - 1 - std::strlen(text_)) {
            problem_ = "The pasted text (" + std::to_string(length) +
                       " characters) is too long to be an invitation: copy the invitation your friend's game shows.";
        }
    }
    if (!problem_.empty()) ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.4f, 1.0f), "%s", problem_.c_str());
    ImGui::Spacing();
    const bool join = ImGui::Button("Join");
    joinRect_ = lastItemRect();
    ImGui::SameLine();
    const bool cancel = ImGui::Button("Cancel");
    if (join || entered) command(kButtonOk);
    if (cancel || keyPressed(ImGuiKey_Escape)) command(kButtonCancel);
    if (!visible_) ImGui::CloseCurrentPopup();
    endDialog();
}

}  // namespace platform
