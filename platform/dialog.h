// The shell's small dialogs, drawn with Dear ImGui over the game: About, and the share dialog that
// opens a prepared web address in the user's browser.
#pragma once

#include <string>

#include "platform/menu.h"

namespace platform {

inline constexpr const char* kAboutCaption = "About The Vexmoor Engine - Remastered";
// "The Vexmoor Engine - Remastered, Version " and the program's version.
std::string aboutText();
inline constexpr const char* kShareCaption = "The Vexmoor Engine - Remastered - Tweet";

// Button ids of the dialogs.
inline constexpr int kButtonOk = 1;
inline constexpr int kButtonCancel = 2;  // also Escape; "Dismiss" in the share dialog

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
// The system's browser (SDL_OpenURL: the address is handed over as it is, never to a shell).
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

}  // namespace platform
