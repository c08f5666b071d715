#include "platform/window.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/gl.h"
#include "platform/menu.h"
#include "platform/ui_event_queue.h"
#include "platform/wiped.h"
#include "platform/window_x11.h"

namespace platform {

namespace {

KeyTranslator installedTranslator = nullptr;
bool uiBackendReady = false;
// Keys whose last press went to the UI alone (a dialog or an open menu had it), by scancode.
bool pressTakenByUi[SDL_NUM_SCANCODES] = {};
// The last key pressed (or repeated) was held with Ctrl or left Alt, and is held still: the text
// the system makes of it ("i" of Alt+I, "/" of Alt+/) follows it, and is no typing. AltGr (which
// SDL reports as right Alt, or as the mode key) makes no chord: it types, as in any other program.
// A modifier's own press is no chord either: what an input method commits after it is typing.
bool lastPressWasChord = false;
SDL_Scancode chordKey = SDL_SCANCODE_UNKNOWN;

bool modifierKey(SDL_Scancode scancode) {
    return (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) || scancode == SDL_SCANCODE_MODE;
}

// A key as the UI sees it, with the modifiers its own event carries: the backend would read SDL's
// present ones, those after every event fetched so far, in which the Ctrl of a quick Ctrl+V is
// already let go.
void deliverToUi(const SDL_Event& event) {
    if (!uiBackendReady) return;
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        ImGuiIO& io = ImGui::GetIO();
        const int key = event.key.keysym.scancode;
        if (key < 0 || key >= IM_ARRAYSIZE(io.KeysDown)) return;
        io.KeysDown[key] = event.type == SDL_KEYDOWN;
        const Uint16 mod = event.key.keysym.mod;
        io.KeyShift = (mod & KMOD_SHIFT) != 0;
        io.KeyCtrl = (mod & KMOD_CTRL) != 0;
        io.KeyAlt = (mod & KMOD_ALT) != 0;
        io.KeySuper = (mod & KMOD_GUI) != 0;
        return;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
}
UiEventQueue uiEvents(&deliverToUi);

// What the UI last read from the clipboard: a paste into Accept Invite is the whole invitation,
// its secret too. The backend's own reader would keep it until the next paste and free it
// unwiped; this one keeps it to the end of the frame that pasted it, and wipes it then.
char* pastedText = nullptr;

void dropPastedText() {
    if (pastedText == nullptr) return;
    wipeBytes(pastedText, std::strlen(pastedText));
    SDL_free(pastedText);
    pastedText = nullptr;
}

const char* readClipboard(void*) {
    dropPastedText();
    pastedText = SDL_GetClipboardText();
    return pastedText;
}

// The UI's memory is wiped as it is given back: a paste goes through a copy in wide characters,
// and editing through more, which the UI frees as it goes.
void* uiAllocate(size_t size, void*) { return std::malloc(size); }
void uiFree(void* block, void*) {
    if (block == nullptr) return;
    wipeBytes(block, malloc_usable_size(block));
    std::free(block);
}

}  // namespace

MainWindow::~MainWindow() { destroy(); }

bool MainWindow::create(const char* title, int clientWidth, int clientHeight, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error != nullptr) *error = reason;
        destroy();
        return false;
    };
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);

    // The UI's style decides the height of the menu bar, which the window adds to the client.
    ImGui::SetAllocatorFunctions(&uiAllocate, &uiFree);
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().LogFilename = nullptr;
    // The shell shows and hides the cursor itself (hidden in full screen); the UI layer would
    // otherwise show it again every frame.
    ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    menuBarShown_ = true;
    const int height = clientHeight + Menu::barHeight();

    // Not resizable by the user: the size is always a whole multiple of the picture, or the
    // whole screen.
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, clientWidth,
                               height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window_ == nullptr) return fail(std::string("cannot open the window: ") + SDL_GetError());
    showUndrawnAreasBlack(window_);
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        return fail(std::string("cannot create an OpenGL context: ") + SDL_GetError());
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive sync shows a late picture at once instead of a whole refresh later.
    swapsSynced_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    keepGlDriverLoaded();
    std::string reason;
    if (!loadGlEntryPoints(&reason)) return fail("no usable OpenGL: " + reason);

    if (!ImGui_ImplSDL2_InitForOpenGL(window_, context_) ||
        !ImGui_ImplOpenGL3_Init(uiShaderVersion())) {
        return fail("cannot set up the menu bar");
    }
    ImGui::GetIO().GetClipboardTextFn = &readClipboard;
    uiReady_ = true;
    uiBackendReady = true;
    uiEvents.clear();
    return true;
}

void MainWindow::destroy() {
    dropPastedText();
    if (uiReady_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        uiReady_ = false;
        uiBackendReady = false;
        uiEvents.clear();
    }
    if (ImGui::GetCurrentContext() != nullptr) ImGui::DestroyContext();
    if (context_ != nullptr) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        swapsSynced_ = false;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void MainWindow::makeCurrent() {
    if (window_ != nullptr) SDL_GL_MakeCurrent(window_, context_);
}

void MainWindow::swapBuffers() {
    if (window_ != nullptr) SDL_GL_SwapWindow(window_);
}

void MainWindow::beginUi() {
    if (!uiReady_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void MainWindow::endUi() {
    if (!uiReady_) return;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    dropPastedText();
    uiEvents.frameDone();
}

void MainWindow::drawLastUi() {
    if (!uiReady_) return;
    // Valid from one frame's end to the next frame's start.
    if (ImDrawData* last = ImGui::GetDrawData(); last != nullptr) ImGui_ImplOpenGL3_RenderDrawData(last);
}

void MainWindow::drawableSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &width, &height);
}

int MainWindow::menuBarHeight() const { return menuBarShown_ ? Menu::barHeight() : 0; }

void MainWindow::clientSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (window_ == nullptr) return;
    SDL_GetWindowSize(window_, &width, &height);
    height = height > menuBarHeight() ? height - menuBarHeight() : 0;
}

void MainWindow::setClientSize(int width, int height) {
    if (window_ == nullptr) return;
    SDL_SetWindowSize(window_, width, height + menuBarHeight());
    // A window grown in place past the screen's edge would show only part of its picture: it is
    // moved back onto the screen, frame and all, as far as the screen holds it.
    SDL_Rect area{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    const int newX = std::max(area.x + left, std::min(x, area.x + area.w - w - right));
    const int newY = std::max(area.y + top, std::min(y, area.y + area.h - h - bottom));
    if (newX != x || newY != y) SDL_SetWindowPosition(window_, newX, newY);
}

void MainWindow::largestClientSize(int& width, int& height) const {
    // Without a screen to ask, the largest window the GL drivers commonly draw.
    width = height = 16384;
    SDL_Rect screen{};
    if (window_ == nullptr) return;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // What the desktop's panels leave of the screen, less the window's frame and the menu bar: a
    // window any taller has the bottom of its picture off the screen.
    const bool known = display >= 0 && (SDL_GetDisplayUsableBounds(display, &screen) == 0 ||
                                        SDL_GetDisplayBounds(display, &screen) == 0);
    if (known && screen.w > 0 && screen.h > 0) {
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
        width = std::max(1, screen.w - left - right);
        height = std::max(1, screen.h - top - bottom - menuBarHeight());
    }
}

void MainWindow::position(int& x, int& y) const {
    x = 0;
    y = 0;
    if (window_ != nullptr) SDL_GetWindowPosition(window_, &x, &y);
}

void MainWindow::setPosition(int x, int y) {
    if (window_ != nullptr) SDL_SetWindowPosition(window_, x, y);
}

void MainWindow::setMenuBarShown(bool shown) { menuBarShown_ = shown; }

void MainWindow::setFullscreen(bool on) {
    if (window_ != nullptr) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool MainWindow::minimized() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

void MainWindow::showCursor(int step) {
    cursorCount_ += step;
    SDL_ShowCursor(cursorCount_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

void setKeyTranslator(KeyTranslator translator) {
    installedTranslator = translator;
    // A new translation knows no key yet.
    std::fill(std::begin(pressTakenByUi), std::end(pressTakenByUi), false);
}

void dispatchEvent(const SDL_Event& event, IMessageHandler& handler) {
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                handler.onWindowShown(false);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                handler.onWindowShown(true);
                break;
            default:
                break;
        }
    }
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
        handler.onClose();
        return;
    }
    const bool keyDown = event.type == SDL_KEYDOWN;
    const bool keyUp = event.type == SDL_KEYUP;
    if (keyDown) {
        chordKey = event.key.keysym.scancode;
        lastPressWasChord = !modifierKey(chordKey) && (event.key.keysym.mod & (KMOD_CTRL | KMOD_LALT)) != 0;
    } else if (keyUp && event.key.keysym.scancode == chordKey) {
        lastPressWasChord = false;
    }
    const bool enabled = handler.mainWindowEnabled();
    const bool menuOpen = handler.menuOpen();
    // A release the translation missed would leave the key held for the game, and for a capture
    // of the bindings dialog, after the dialog that saw it has gone (Alt of Alt+J).
    bool toInput = keyUp || (handler.keysReachInput() && !menuOpen);
    const SDL_Scancode scancode = keyDown || keyUp ? event.key.keysym.scancode : SDL_SCANCODE_UNKNOWN;
    const bool tracked = scancode > SDL_SCANCODE_UNKNOWN && scancode < SDL_NUM_SCANCODES;
    if (keyDown && tracked) {
        // A key held down past the dialog or menu that took its press would otherwise reach the
        // game with its repeats, as a press nobody made for it.
        if (event.key.repeat == 0) {
            pressTakenByUi[scancode] = !toInput;
        } else if (pressTakenByUi[scancode]) {
            toInput = false;
        }
    } else if (keyUp && tracked) {
        pressTakenByUi[scancode] = false;
    }
    bool consumed = false;
    if (installedTranslator != nullptr && toInput) consumed = installedTranslator(event);
    if (enabled && !menuOpen && !consumed && keyDown) {
        if (const int command = acceleratorCommand(event.key); command != 0) {
            handler.onCommand(command);
            return;
        }
    }
    // The UI sees every key, down and up, whatever the translation made of it: a dialog that
    // closed on a press must see its release too, or it keeps the key down and takes no press of
    // it the next time it shows. Nothing but a dialog or an open menu acts on a key.
    // A chord types nothing into a text field: holding Alt+I past the key's repeat would type
    // "iii" into the field it has just opened. (Ctrl+V pastes through its key, not its text.)
    if (event.type == SDL_TEXTINPUT && lastPressWasChord) return;
    if (uiBackendReady) uiEvents.send(event);
}

void pumpMessages(IMessageHandler& handler) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) dispatchEvent(event, handler);
}

}  // namespace platform
