// The main window's behaviour: its events and menu commands become changes of the options, of
// the window's size and style, and the program's dialogs. The window has no resizable border:
// its client area is always a whole multiple of the 320 by 200 picture, or the whole screen.
#pragma once

#include <memory>
#include <vector>

#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/window.h"

class IApplication;
class BindingsDialog;

namespace app {

inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeight = 200;

class Shell final : public platform::IMessageHandler, public platform::IDialogOwner {
public:
    // The options are the current instance (currentOptions); commands that change them do
    // nothing while there is none. `join` takes the text pasted into the accept dialog (the
    // program's own, acceptPastedInvitation, by default).
    Shell(platform::IMainWindow& window, platform::UrlOpener opener, platform::JoinByText join = {});
    ~Shell() override;
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // The application the window's size goes to; null while there is none.
    void setApplication(IApplication* application) { application_ = application; }

    // Menu marks from the options, then the stored scale, then full screen when stored so.
    void applyOptionsToMenu();

    // The menu and accelerator commands.
    void command(int id);
    void toggleOptionFlag(int k, int commandId);
    void leaveFullscreenIfSet();
    void setWindowScale(int n);
    float currentWindowScale() const;
    void scaleWindowDown();
    void enterFullscreen();
    void leaveFullscreen();

    // Tells the application the client size when it changed (not while minimised).
    void syncClientSize();
    // The menu bar (while shown) and the dialogs, inside the UI frame; the commands chosen there
    // run after it.
    void drawUi();
    // Runs the commands the UI chose.
    void runChosenCommands();

    // The user closed the window or chose Exit.
    bool quitFlag() const { return quit_; }
    // False while the window is minimised or hidden: there is no picture to draw then.
    bool windowShows() const { return windowShows_; }

    // platform::IMessageHandler
    void onCommand(int id) override { command(id); }
    void onClose() override { quit_ = true; }
    void onWindowShown(bool shows) override { windowShows_ = shows; }
    bool mainWindowEnabled() const override;
    // The bindings dialog captures keys through the input layer; otherwise it keeps them, as
    // the modal dialogs do.
    bool keysReachInput() const override;
    bool menuOpen() const override;

    // platform::IDialogOwner
    void showCursor(int step) override { window_.showCursor(step); }
    void setMainWindowEnabled(bool enabled) override { windowEnabled_ = enabled; }
    bool fullscreen() const override;

    platform::Menu& menu() { return menu_; }
    platform::AboutDialog& about() { return about_; }
    platform::ShareDialog& share() { return share_; }
    platform::InviteDialog& invitation() { return invite_; }
    platform::AcceptInviteDialog& acceptInvite() { return accept_; }
    BindingsDialog* bindingsDialog() { return bindings_.get(); }

private:
    void clearSubtitles();
    void selectSubtitles(int commandId);
    // The largest whole scale whose window the screen holds, menu bar and frame included.
    int largestScale() const;
    // The Window menu's scale items: the one in use marked (none in full screen, `inUse` 0), and
    // those larger than the screen holds disabled.
    void showScales(int inUse);
    void showBindingsDialog();

    platform::IMainWindow& window_;
    IApplication* application_ = nullptr;
    platform::Menu menu_;
    platform::AboutDialog about_;
    platform::ShareDialog share_;
    platform::InviteDialog invite_;
    platform::AcceptInviteDialog accept_;
    std::unique_ptr<BindingsDialog> bindings_;
    bool bindingsWereShown_ = false;
    std::vector<int> chosen_;
    bool windowEnabled_ = true;
    bool quit_ = false;
    bool windowShows_ = true;
    int scaleInUse_ = 0;  // 0 in full screen
    int savedX_ = 0;
    int savedY_ = 0;
    int reportedWidth_ = -1;
    int reportedHeight_ = -1;
};

}  // namespace app
