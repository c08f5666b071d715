// The shell's small dialogs, drawn with Dear ImGui over the game: About, the share dialog that
// opens a prepared web address in the user's browser, and the two sides of an online invitation:
// the one that shows a friend's way into this program's lobby, and the one where the friend
// pastes it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/menu.h"

struct ImGuiInputTextCallbackData;

namespace platform {

inline constexpr const char* kAboutCaption = "About The Vexmoor Engine - Remastered";
// "The Vexmoor Engine - Remastered, Version " and the program's version.
std::string aboutText();
inline constexpr const char* kShareCaption = "The Vexmoor Engine - Remastered - Tweet";
inline constexpr const char* kInviteCaption = "Invite a Friend";
inline constexpr const char* kAcceptInviteCaption = "Accept Invite";

// The dialogs are drawn inside the main window, which may be as small as the 320 by 200 picture:
// the widest their content may run there, `preferred` pixels where the window has the room.
// Inside an ImGui frame.
float dialogContentWidth(float preferred);
// A dialog's title for a title bar with `width` pixels for it: `full` when it fits, else
// `shortForm`.
const char* titleThatFits(const char* full, const char* shortForm, float width);

// The dialogs' keys, inside an ImGui frame: Return (either Enter) takes a dialog's default button,
// Escape closes it. True in the frame the key went down.
bool returnPressed();
bool escapePressed();

// Button ids of the dialogs.
inline constexpr int kButtonOk = 1;
inline constexpr int kButtonCancel = 2;  // also Escape; "Dismiss" in the share dialog
inline constexpr int kButtonCopy = 3;    // the invitation's "Copy Invitation", also Ctrl+C

// What the dialogs need of the main window.
class IDialogOwner {
public:
    virtual ~IDialogOwner() = default;
    // One step of the mouse cursor's display count (+1 show, -1 hide).
    virtual void showCursor(int step) = 0;
    // A disabled main window takes no keys, accelerators or menu commands.
    virtual void setMainWindowEnabled(bool enabled) = 0;
    virtual bool fullscreen() const = 0;
};

// Modal: while open the main window takes no input.
class AboutDialog {
public:
    void open();
    bool isOpen() const { return open_; }
    // Ends the dialog with a button id.
    void command(int id);
    // Inside an ImGui frame.
    void draw();

    // The id the dialog last ended with; 0 before.
    int result() const { return result_; }
    // Where the last draw put "OK".
    const UiRect& okRect() const { return okRect_; }

private:
    UiRect okRect_;
    bool open_ = false;
    bool openRequested_ = false;
    int result_ = 0;
};

// Opens an address in the user's web browser; false when none could be opened.
using UrlOpener = bool (*)(const char* url);
// The system's browser through xdg-open (SDL_OpenURL: the address is handed over as it is, never
// to a shell); false when there is no xdg-open to hand it to.
bool openUrlInBrowser(const char* url);

class ShareDialog {
public:
    ShareDialog(IDialogOwner& owner, UrlOpener opener) : owner_(owner), opener_(opener) {}

    // Keeps the address and shows the dialog, then shows the cursor one step.
    void show(const std::string& address);
    // "Dismiss" (id 2) or Escape/OK (id 1) hide the dialog; other ids do nothing.
    void command(int id);
    void draw();

    bool visible() const { return visible_; }
    const std::string& address() const { return address_; }
    // Whether the browser took the address the last time the dialog was shown.
    bool pageOpened() const { return pageOpened_; }
    // Where the last draw put "Dismiss".
    const UiRect& dismissRect() const { return dismissRect_; }

private:
    void becameVisible();
    void becameHidden();

    IDialogOwner& owner_;
    UrlOpener opener_;
    std::string address_;
    bool visible_ = false;
    bool hosting_ = false;
    bool pageOpened_ = false;
    bool openRequested_ = false;
    UiRect dismissRect_;
};

// The invitation to this program's lobby: its text (the lobby's id and secret), what the friend
// does with it, the line that starts the game straight into the lobby, and "Copy Invitation",
// which puts the invitation on the system's clipboard. Modal: the main window takes no input while
// it shows.
class InviteDialog {
public:
    explicit InviteDialog(IDialogOwner& owner) : owner_(owner) {}

    // Shows the invitation to `lobby`, in place of any shown before; the cursor shows one step
    // more while it is up.
    void show(uint64_t lobby, const std::string& invitation, const std::string& connectLine);
    // "Copy Invitation" copies the invitation; "Close" (id 2, the default button) or Escape hides
    // the dialog; other ids do nothing.
    void command(int id);
    // Hides it without a button: the invitation is over.
    void hide() { command(kButtonCancel); }
    void draw();

    bool visible() const { return visible_; }
    uint64_t lobby() const { return lobby_; }
    const std::string& idText() const { return idText_; }
    const std::string& connectLine() const { return connectLine_; }
    // Whether the clipboard took the invitation the last time it was copied; false until then.
    bool copied() const { return copied_; }
    // Where the last draw put the buttons.
    const UiRect& copyRect() const { return copyRect_; }
    const UiRect& closeRect() const { return closeRect_; }

private:
    IDialogOwner& owner_;
    uint64_t lobby_ = 0;
    std::string idText_;
    std::string connectLine_;
    bool visible_ = false;
    bool openRequested_ = false;
    bool copied_ = false;
    UiRect copyRect_;
    UiRect closeRect_;
};

// Takes the text pasted into the accept dialog: empty when it named a game and the join was
// asked for, else why nothing was joined (named in the dialog).
using JoinByText = std::function<std::string(const std::string& text)>;

// Where a friend's invitation is accepted: the invitation (or the whole "+connect_lobby" line) is
// pasted or typed, and "Join" (or Enter) hands it on. A text that names no game keeps the dialog
// up with the reason and the field ready for more typing, until the text is changed; a paste
// longer than the field takes is named too. Modal like the invitation.
class AcceptInviteDialog {
public:
    AcceptInviteDialog(IDialogOwner& owner, JoinByText join) : owner_(owner), join_(std::move(join)) {}

    // Shows it with an empty field; the cursor shows one step more while it is up.
    void show();
    // "Join" (id 1) hands the text on and hides the dialog when it was taken; "Cancel" (id 2) or
    // Escape hides it.
    void command(int id);
    void draw();

    bool visible() const { return visible_; }
    std::string text() const { return text_; }
    void setText(const std::string& text);
    // Why the last text was not taken; empty when none was refused since the dialog opened.
    const std::string& problem() const { return problem_; }
    const UiRect& joinRect() const { return joinRect_; }
    const UiRect& fieldRect() const { return fieldRect_; }

private:
    void hide();
    static int watchField(ImGuiInputTextCallbackData* data);

    IDialogOwner& owner_;
    JoinByText join_;
    char text_[128] = {};
    std::string problem_;
    bool visible_ = false;
    bool openRequested_ = false;
    bool focusField_ = false;
    // The field given the keyboard again puts its cursor after the text, as typing left it.
    bool cursorToEnd_ = false;
    // What the field had selected at the end of the last frame in which it had the keyboard: a
    // paste replaces it.
    bool fieldWasActive_ = false;
    size_t selectedBytes_ = 0;
    // The field's text changed in this frame: a reason given for the text before is gone.
    bool edited_ = false;
    UiRect joinRect_;
    UiRect fieldRect_;
};

}  // namespace platform
