#include "platform/dialog.h"

#include <SDL2/SDL_clipboard.h>
#include <SDL2/SDL_misc.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/item_rect.h"
#include "platform/version.h"
#include "platform/wiped.h"

namespace platform {

namespace {

constexpr ImGuiWindowFlags kDialogFlags =
    ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;

bool keyPressed(ImGuiKey key) {
    const int index = ImGui::GetKeyIndex(key);
    return index >= 0 && ImGui::IsKeyPressed(index, false);
}

bool ctrlPressed(ImGuiKey key) { return ImGui::GetIO().KeyCtrl && keyPressed(key); }

// While one lives, Return reads as up to the items drawn: a text field ends its editing on Return
// and on each of its repeats while it is held, and in the frame in which it takes the keyboard
// back it takes no key, so a key typed right after Return would be lost.
class ReturnHidden {
public:
    ReturnHidden() {
        ImGuiIO& io = ImGui::GetIO();
        for (const ImGuiKey key : {ImGuiKey_Enter, ImGuiKey_KeyPadEnter}) {
            const int index = ImGui::GetKeyIndex(key);
            if (index < 0 || index >= IM_ARRAYSIZE(io.KeysDownDuration)) continue;
            hidden_[count_++] = {index, io.KeysDownDuration[index]};
            io.KeysDownDuration[index] = -1.0f;
        }
    }
    ~ReturnHidden() {
        for (int i = 0; i < count_; ++i) ImGui::GetIO().KeysDownDuration[hidden_[i].index] = hidden_[i].duration;
    }
    ReturnHidden(const ReturnHidden&) = delete;
    ReturnHidden& operator=(const ReturnHidden&) = delete;

private:
    struct Key {
        int index;
        float duration;
    };
    Key hidden_[2] = {};
    int count_ = 0;
};

// Dear ImGui keeps copies of the text a field edits (as typed, in its wide form, as it was when
// the field took the keyboard, and what undo would bring back): an invitation's secret once one
// was pasted there. Wiped with the field's own text; the next field to take the keyboard starts
// afresh.
void wipeEditedText() {
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr) return;
    ImGuiInputTextState& state = context->InputTextState;
    wipeBytes(state.TextW.Data, static_cast<size_t>(state.TextW.Capacity) * sizeof(ImWchar));
    wipeBytes(state.TextA.Data, static_cast<size_t>(state.TextA.Capacity));
    wipeBytes(state.InitialTextA.Data, static_cast<size_t>(state.InitialTextA.Capacity));
    wipeBytes(&state.Stb, sizeof state.Stb);
    state.ClearFreeMemory();
    state.CurLenW = state.CurLenA = 0;
    state.TextAIsValid = false;
    state.ID = 0;
}

// The widest the dialogs' texts run where the window leaves them room, in font sizes.
constexpr float kPreferredTextEms = 34.0f;
// The lines the accept dialog keeps for its reason.
constexpr float kReasonLines = 3.0f;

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

bool returnPressed() { return keyPressed(ImGuiKey_Enter) || keyPressed(ImGuiKey_KeyPadEnter); }
bool escapePressed() { return keyPressed(ImGuiKey_Escape); }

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
    if (ok || returnPressed()) command(kButtonOk);
    if (escapePressed()) command(kButtonCancel);
    if (!open_) ImGui::CloseCurrentPopup();
    endDialog();
}

std::string aboutText() { return std::string("The Vexmoor Engine - Remastered, Version ") + kProgramVersion; }

namespace {

// SDL hands the address to xdg-open from a process of its own and reports success whether or not
// that program exists: without it nothing would open and nothing would be said.
bool desktopOpenerExists() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/bin:/usr/bin";
    while (true) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/xdg-open";
        struct stat status {};
        if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

}  // namespace

bool openUrlInBrowser(const char* url) { return desktopOpenerExists() && SDL_OpenURL(url) == 0; }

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
    // "Dismiss" is the default button as well as the cancel one.
    if (dismiss || returnPressed() || escapePressed()) command(kButtonCancel);
    if (!visible_) ImGui::CloseCurrentPopup();
    endDialog();
}

void InviteDialog::show(uint64_t lobby, const std::string& invitation, const std::string& connectLine) {
    lobby_ = lobby;
    wipeText(idText_);
    wipeText(connectLine_);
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
        // The invitation is over, or on the clipboard: its secret is of no more use here.
        wipeText(idText_);
        wipeText(connectLine_);
    }
}

void InviteDialog::draw() {
    if (!visible_) return;
    if (openRequested_) {
        ImGui::OpenPopup(kInviteCaption);
        openRequested_ = false;
    }
    if (!beginDialog(kInviteCaption)) return;
    static constexpr const char* kIntro =
        "Your friend joins this game with this invitation (good for this game only):";
    static constexpr const char* kHowTo =
        "In their game they choose File > Accept Invite and paste it, or they start the game with:";
    // A window too small for the start line as well (it is the invitation once more, after
    // "+connect_lobby") says how it is made instead, so that the buttons still show below.
    static constexpr const char* kHowToShort =
        "In their game they choose File > Accept Invite and paste it, or they start the game with "
        "\"+connect_lobby\" and the invitation.";
    const ImGuiStyle& style = ImGui::GetStyle();
    const float wrap = dialogContentWidth(ImGui::GetFontSize() * kPreferredTextEms);
    const auto height = [&](const std::string& text) {
        return ImGui::CalcTextSize(text.c_str(), nullptr, false, wrap).y;
    };
    // The texts, two spacings and the buttons, each item followed by the item spacing, in the
    // window's padding below its title bar.
    const float whole = height(kIntro) + height(idText_) + height(kHowTo) + height(connectLine_) +
                        ImGui::GetFrameHeight() + 6 * style.ItemSpacing.y + 2 * style.WindowPadding.y +
                        ImGui::GetFrameHeight();
    const bool withLine = whole <= ImGui::GetMainViewport()->WorkSize.y;
    ImGui::TextUnformatted(kIntro);
    ImGui::TextUnformatted(idText_.c_str());
    ImGui::Spacing();
    if (withLine) {
        ImGui::TextUnformatted(kHowTo);
        ImGui::TextUnformatted(connectLine_.c_str());
    } else {
        ImGui::TextUnformatted(kHowToShort);
    }
    ImGui::Spacing();
    const bool copy = ImGui::Button("Copy Invitation");
    copyRect_ = lastItemRect();
    ImGui::SameLine();
    const bool close = ImGui::Button("Close");
    closeRect_ = lastItemRect();
    if (copy || ctrlPressed(ImGuiKey_C)) command(kButtonCopy);
    if (close || returnPressed() || escapePressed()) command(kButtonCancel);
    // Beside the buttons, which a line below them would push out of a small window.
    if (copied_) {
        ImGui::SameLine();
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted("On the clipboard.");
    }
    if (!visible_) ImGui::CloseCurrentPopup();
    endDialog();
}

void AcceptInviteDialog::show() {
    wipeBytes(text_, sizeof text_);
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
    // The join, if one was asked for, holds the secret now: the field's copies go.
    wipeBytes(text_, sizeof text_);
    wipeEditedText();
}

void AcceptInviteDialog::command(int id) {
    if (!visible_) return;
    if (id == kButtonOk) {
        std::string text(text_);
        problem_ = join_ ? join_(text) : "Online play is not available.";
        wipeText(text);
        if (problem_.empty()) {
            hide();
        } else if (!fieldWasActive_) {
            // The click on "Join" took the keyboard from the field: the person goes on typing
            // where they were.
            focusField_ = true;
            cursorToEnd_ = true;
        }
    } else if (id == kButtonCancel) {
        hide();
    }
}

int AcceptInviteDialog::watchField(ImGuiInputTextCallbackData* data) {
    auto* dialog = static_cast<AcceptInviteDialog*>(data->UserData);
    // In a frame that edits the text the field calls with this event instead of the every-frame one.
    if (data->EventFlag == ImGuiInputTextFlags_CallbackEdit) dialog->edited_ = true;
    if (dialog->cursorToEnd_) {
        dialog->cursorToEnd_ = false;
        data->CursorPos = data->BufTextLen;
        data->SelectionStart = data->SelectionEnd = data->BufTextLen;
    }
    dialog->selectedBytes_ = static_cast<size_t>(std::abs(data->SelectionEnd - data->SelectionStart));
    return 0;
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
    const size_t lengthBefore = std::strlen(text_);
    const size_t selectedBefore = fieldWasActive_ ? selectedBytes_ : 0;
    // Return presses Join, once however long it is held; the field keeps the keyboard.
    const bool returned = returnPressed();
    {
        const ReturnHidden fromTheField;
        ImGui::InputText("##lobby", text_, sizeof text_,
                         ImGuiInputTextFlags_CallbackAlways | ImGuiInputTextFlags_CallbackEdit, &watchField, this);
    }
    fieldRect_ = lastItemRect();
    const bool fieldActive = ImGui::IsItemActive();
    fieldWasActive_ = fieldActive;
    // The reason was for the text as it was; a paste too long, below, says its own.
    if (edited_) {
        edited_ = false;
        problem_.clear();
    }
    // The field takes no paste longer than its room: it leaves the text as it was, less what was
    // selected, and would say nothing of it. (A paste of nothing but control characters, which
    // the field drops, is no paste.)
    if (fieldActive && (ctrlPressed(ImGuiKey_V) || (ImGui::GetIO().KeyShift && keyPressed(ImGuiKey_Insert)))) {
        const char* clipboard = ImGui::GetClipboardText();
        const size_t length = clipboard != nullptr ? std::strlen(clipboard) : 0;
        const bool typeable = std::any_of(clipboard, clipboard + length, [](char c) {
            return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
        });
        if (typeable && std::strlen(text_) + selectedBefore == lengthBefore) {
            problem_ = "The pasted text (" + std::to_string(length) +
                       " characters) is too long to be an invitation: copy the invitation your friend's game shows.";
        }
    }
    // The reason has its room whether or not one shows: the whole width of the texts, and the
    // lines the longest reason the join gives takes at the default scale. The dialog keeps its
    // size, and its place, as a reason comes and goes; only a longer one (in a window at its
    // smallest) makes it taller.
    const float top = ImGui::GetCursorPosY();
    ImGui::BeginGroup();
    if (!problem_.empty()) ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.4f, 1.0f), "%s", problem_.c_str());
    const float room = kReasonLines * ImGui::GetTextLineHeight() + ImGui::GetStyle().ItemSpacing.y;
    const float used = ImGui::GetCursorPosY() - top;
    ImGui::Dummy(ImVec2(dialogContentWidth(ImGui::GetFontSize() * kPreferredTextEms), std::max(0.0f, room - used)));
    ImGui::EndGroup();
    ImGui::Spacing();
    const bool join = ImGui::Button("Join");
    joinRect_ = lastItemRect();
    ImGui::SameLine();
    const bool cancel = ImGui::Button("Cancel");
    if (join || returned) command(kButtonOk);
    if (cancel || escapePressed()) command(kButtonCancel);
    if (!visible_) ImGui::CloseCurrentPopup();
    endDialog();
}

}  // namespace platform
