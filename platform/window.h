// The program's one window: an SDL window with an OpenGL context, the menu bar along its top,
// and the pump that hands the window's events to the key translation, the accelerators and the
// dialogs.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace platform {

// What the shell's window commands need of the main window. The client area is the part below
// the menu bar (the whole window while the bar is hidden).
class IMainWindow {
public:
    virtual ~IMainWindow() = default;
    virtual void clientSize(int& width, int& height) const = 0;
    // Resizes the window in place so that its client area has the size, menu bar included, and
    // moves it back onto the screen when it grew past an edge.
    virtual void setClientSize(int width, int height) = 0;
    // The largest client area the window can be given: what the screen it is on leaves for it
    // beside the desktop's panels, less its frame and the menu bar.
    virtual void largestClientSize(int& width, int& height) const = 0;
    virtual void position(int& x, int& y) const = 0;
    virtual void setPosition(int x, int y) = 0;
    virtual void setMenuBarShown(bool shown) = 0;
    virtual bool menuBarShown() const = 0;
    // Full screen: no border, no caption, the whole screen; off: the captioned window again.
    virtual void setFullscreen(bool on) = 0;
    virtual bool minimized() const = 0;
    // One step of the cursor's display count: the cursor shows while the count is 0 or more.
    virtual void showCursor(int step) = 0;
};

// What the main loop draws with: the OpenGL context and its buffers, and the UI layer.
class IGlSurface {
public:
    virtual ~IGlSurface() = default;
    virtual void makeCurrent() = 0;
    virtual void swapBuffers() = 0;
    // True when the driver took a swap interval: swaps may then wait for the display.
    virtual bool swapsSynced() const = 0;
    // An ImGui frame for the menu bar and the dialogs, over what the frame has drawn.
    virtual void beginUi() = 0;
    virtual void endUi() = 0;
    // The size of the buffer drawn into, in pixels.
    virtual void drawableSize(int& width, int& height) const = 0;
};

class MainWindow final : public IMainWindow, public IGlSurface {
public:
    MainWindow() = default;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow() override;

    // Opens the window with the given client area below the menu bar, makes an OpenGL context
    // (double-buffered, 32-bit RGBA, 16-bit depth) current on it, loads the GL entry points and
    // sets up the UI layer. Asks for vertical sync, adaptive where the driver offers it. False,
    // with the reason, when any of it fails.
    bool create(const char* title, int clientWidth, int clientHeight, std::string* error);
    // The UI layer, the context and the window, in that order.
    void destroy();

    SDL_Window* sdlWindow() const { return window_; }
    void makeCurrent() override;
    void swapBuffers() override;
    bool swapsSynced() const override { return swapsSynced_; }
    void beginUi() override;
    void endUi() override;
    // The last UI frame drawn again, as it was (nothing before the first): for a window that must
    // show again what it showed while nothing may act on its input.
    void drawLastUi();
    void drawableSize(int& width, int& height) const override;

    bool menuBarShown() const override { return menuBarShown_; }
    int menuBarHeight() const;

    void clientSize(int& width, int& height) const override;
    void setClientSize(int width, int height) override;
    void largestClientSize(int& width, int& height) const override;
    void position(int& x, int& y) const override;
    void setPosition(int x, int y) override;
    void setMenuBarShown(bool shown) override;
    void setFullscreen(bool on) override;
    bool minimized() const override;
    void showCursor(int step) override;
    int cursorCount() const { return cursorCount_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool uiReady_ = false;
    bool menuBarShown_ = true;
    bool swapsSynced_ = false;
    int cursorCount_ = 0;
};

// The key translation of the input layer: it sees every event first and answers true when it
// consumed it. Null until installed.
using KeyTranslator = bool (*)(const SDL_Event& event);
void setKeyTranslator(KeyTranslator translator);

// What the pump makes of the window's events.
class IMessageHandler {
public:
    virtual ~IMessageHandler() = default;
    virtual void onCommand(int command) = 0;
    // The user closed the window.
    virtual void onClose() = 0;
    // The window was minimised or hidden (`shows` false), or restored or shown again.
    virtual void onWindowShown(bool shows) { (void)shows; }
    // While false (a dialog is shown) no accelerator becomes a command, and the events go on to
    // the dialogs.
    virtual bool mainWindowEnabled() const = 0;
    // Whether key presses reach the key translation: also while a dialog that reads the keys
    // through the input layer (the bindings dialog) disables the main window, but not under a
    // modal dialog, which takes its keys itself.
    virtual bool keysReachInput() const { return mainWindowEnabled(); }
    // While a menu of the menu bar is open the presses are its own, as a modal dialog's are.
    virtual bool menuOpen() const { return false; }
};

// One event: whether the window shows is told first, whoever takes the event; then it goes to the
// key translation; when it is not consumed, an accelerator key becomes its command. Every event
// but an accelerator's press then goes to the menu bar and dialogs, so that the UI knows which
// keys are down whoever took them. Key releases reach the translation whatever is shown, so that
// no key stays held down for the game; the presses (and their repeats) of a key that went down
// under a dialog or an open menu stay with the UI.
void dispatchEvent(const SDL_Event& event, IMessageHandler& handler);
// Every waiting event.
void pumpMessages(IMessageHandler& handler);

}  // namespace platform
