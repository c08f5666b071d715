#include "platform/dialog.h"

#include <SDL2/SDL_misc.h>
#include <imgui.h>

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

UiRect lastItemRect() {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    return {min.x, min.y, max.x, max.y};
}

}  // namespace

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
    if (!ImGui::BeginPopupModal(kAboutCaption, nullptr, kDialogFlags)) return;
    ImGui::TextUnformatted(aboutText().c_str());
    ImGui::Spacing();
    const bool ok = ImGui::Button("OK");
    okRect_ = lastItemRect();
    if (ok || keyPressed(ImGuiKey_Enter)) command(kButtonOk);
    if (keyPressed(ImGuiKey_Escape)) command(kButtonCancel);
    if (!open_) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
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
    if (!ImGui::BeginPopupModal(kShareCaption, nullptr, kDialogFlags)) return;
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 34.0f);
    ImGui::TextUnformatted(pageOpened_ ? "The page opens in your web browser:"
                                       : "No web browser could be opened. The page is:");
    ImGui::TextUnformatted(address_.c_str());
    ImGui::PopTextWrapPos();
    ImGui::Spacing();
    const bool dismiss = ImGui::Button("Dismiss");
    dismissRect_ = lastItemRect();
    if (dismiss || keyPressed(ImGuiKey_Escape)) command(kButtonCancel);
    if (!visible_) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

}  // namespace platform
