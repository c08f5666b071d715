#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/options.h"
#include "app/share.h"
#include "app/shell.h"
#include "input/bindings_dialog.h"
#include "input/input_manager.h"
#include "input/joystick_simulator.h"
#include "input/key_translation.h"
#include "online/service.h"
#include "online/steam_id.h"
#include "platform/user_folder.h"
#include "platform/window.h"

namespace {

using namespace platform;

// The window as the shell sees it: a client area below an optional menu bar, a position, and
// full screen as a 1920 by 1080 client with no menu.
class FakeWindow final : public IMainWindow {
public:
    void clientSize(int& w, int& h) const override {
        w = width;
        h = height;
    }
    void setClientSize(int w, int h) override {
        if (fullscreen) return;  // a full-screen window keeps the screen's size
        width = w;
        height = h;
    }
    // A 3840 x 2400 screen: scale 12 fills it.
    void largestClientSize(int& w, int& h) const override {
        w = 3840;
        h = 2400;
    }
    void position(int& px, int& py) const override {
        px = x;
        py = y;
    }
    void setPosition(int px, int py) override {
        x = px;
        y = py;
    }
    void setMenuBarShown(bool shown) override { menuShown = shown; }
    bool menuBarShown() const override { return menuShown; }
    void setFullscreen(bool on) override {
        fullscreen = on;
        if (on) {
            x = y = 0;
            width = 1920;
            height = 1080;
        }
    }
    bool minimized() const override { return isMinimized; }
    void showCursor(int step) override { cursor += step; }

    int width = 640, height = 400, x = 100, y = 50, cursor = 0;
    bool menuShown = true, fullscreen = false, isMinimized = false;
};

// The cloud in memory, counting the writes.
class MemoryCloud final : public online::IOnlineService {
public:
    uint64_t userId() const override { return 1; }
    std::string userName() const override { return "test"; }
    bool fileExists(const std::string& name) override { return files.count(name) != 0; }
    uint64_t fileSize(const std::string& name) override {
        return fileExists(name) ? files[name].size() : 0;
    }
    size_t fileRead(const std::string& name, void* data, size_t size) override {
        if (!fileExists(name)) return 0;
        const size_t n = std::min(size, files[name].size());
        std::copy_n(files[name].begin(), n, static_cast<uint8_t*>(data));
        return n;
    }
    bool fileWrite(const std::string& name, const void* data, size_t size) override {
        ++writes;
        const auto* bytes = static_cast<const uint8_t*>(data);
        files[name].assign(bytes, bytes + size);
        return true;
    }
    void postCallback(std::function<void()>) override {}
    void runCallbacks() override {}

    std::map<std::string, std::vector<uint8_t>> files;
    int writes = 0;
};

class FakeApplication final : public IApplication {
public:
    void resize(int32_t w, int32_t h) override { resizes.emplace_back(w, h); }
    void runFrame() override {}
    bool quitRequested() const override { return false; }
    std::vector<std::pair<int, int>> resizes;
};

std::vector<std::string> openedAddresses;
bool recordAddress(const char* url) {
    openedAddresses.emplace_back(url);
    return true;
}
bool consumeEverything(const SDL_Event&) { return true; }

SDL_Event altKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = KMOD_LALT;
    return event;
}

// The keys the UI frames below give Escape and Return.
constexpr int kUiEscapeKey = 27;
constexpr int kUiReturnKey = 13;

// An ImGui context without a renderer, the size of the window at scale 2 below its menu bar.
void createUiContext() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(640.0f, 419.0f);
    io.DeltaTime = 1.0f / 60.0f;
    io.KeyMap[ImGuiKey_Escape] = kUiEscapeKey;
    io.KeyMap[ImGuiKey_Enter] = kUiReturnKey;
    unsigned char* pixels = nullptr;
    int w = 0;
    int h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
}

// One frame of the shell's UI, then the commands chosen in it.
void uiFrame(app::Shell& shell, bool mouseDown, bool escape) {
    ImGuiIO& io = ImGui::GetIO();
    io.MouseDown[0] = mouseDown;
    io.KeysDown[kUiEscapeKey] = escape;
    ImGui::NewFrame();
    shell.drawUi();
    ImGui::Render();
    shell.runChosenCommands();
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        online::setService(&cloud);
        currentOptions = new Options();  // the defaults: scale 2, enhancements on, windowed
        shareInfo = &share;
        openedAddresses.clear();
        cloud.writes = 0;
    }
    void TearDown() override {
        setKeyTranslator(nullptr);
        delete currentOptions;
        currentOptions = nullptr;
        shareInfo = nullptr;
        online::setService(nullptr);
    }

    void press(SDL_Keycode key) { dispatchEvent(altKey(key), shell); }
    std::pair<int, int> client() const { return {window.width, window.height}; }
    Options& options() { return *currentOptions; }

    MemoryCloud cloud;
    ShareInfo share{"https://v.example/", "Handle"};
    FakeWindow window;
    // The texts "Join" handed on, and what the join answers them (empty: taken).
    std::vector<std::string> pasted;
    std::string refusal;
    app::Shell shell{window, &recordAddress, [this](const std::string& text) {
                         pasted.push_back(text);
                         return refusal;
                     }};
};

TEST_F(ShellTest, ScaleUpAndDownFromAFractionalScale) {
    const struct {
        int command;
        int startWidth;
        std::pair<int, int> client;
        int scale;
    } cases[] = {
        {kCommandScaleUp, 500, {640, 400}, 2},  // 1.5625 truncated, plus one
        {kCommandScaleDown, 500, {320, 200}, 1},  // 1.5625 rounded up, minus one
        {kCommandScaleUp, 6 * 320, {7 * 320, 7 * 200}, 7},  // beyond the menu's six
        {kCommandScaleUp, 12 * 320, {12 * 320, 12 * 200}, 12},  // the screen is full
        {kCommandScaleDown, 320, {320, 200}, 1},  // never below one
        {kCommandScaleDown, 100, {320, 200}, 1},  // a client narrower than the picture is scale 1
    };
    for (const auto& c : cases) {
        window.width = c.startWidth;
        shell.command(c.command);
        EXPECT_EQ(client(), c.client) << c.command << " from " << c.startWidth;
        EXPECT_EQ(options().windowScale, c.scale);
    }
}

TEST_F(ShellTest, AStoredScaleOfZeroOpensAtOneAndSavesIt) {
    options().windowScale = 0;
    shell.applyOptionsToMenu();
    EXPECT_EQ(client(), std::make_pair(320, 200));
    EXPECT_EQ(options().windowScale, 1);
    EXPECT_EQ(cloud.files.at("options.bin").at(20), 1) << "the corrected scale is stored";
}

// The stored scale is the user's file: one the screen cannot hold (or that would overflow the
// size) opens as large as the screen allows and is stored corrected.
TEST_F(ShellTest, AStoredScaleBeyondTheScreenOpensAtTheLargestThatFits) {
    for (const int stored : {13, 100, 1 << 24, std::numeric_limits<int32_t>::max()}) {
        options().windowScale = stored;
        shell.applyOptionsToMenu();
        EXPECT_EQ(client(), std::make_pair(12 * 320, 12 * 200)) << stored;
        EXPECT_EQ(options().windowScale, 12) << stored;
        EXPECT_EQ(cloud.files.at("options.bin").at(20), 12) << stored;
    }
}

TEST_F(ShellTest, AltThreeInFullScreenLeavesFullScreenFirst) {
    options().fullscreen = true;
    shell.applyOptionsToMenu();
    ASSERT_TRUE(window.fullscreen);
    EXPECT_FALSE(window.menuShown);
    EXPECT_EQ(window.cursor, -1);

    press(SDLK_3);
    EXPECT_FALSE(window.fullscreen);
    EXPECT_TRUE(window.menuShown);
    EXPECT_FALSE(options().fullscreen);
    EXPECT_EQ(cloud.files.at("options.bin").at(12), 0) << "full screen stored as off";
    EXPECT_FALSE(shell.menu().checked(kCommandFullscreen));
    EXPECT_EQ(client(), std::make_pair(960, 600));
    EXPECT_EQ(options().windowScale, 3);
    EXPECT_EQ(window.cursor, 0);
}

TEST_F(ShellTest, AltEnterRestoresTheScaleAndPositionOfBefore) {
    press(SDLK_RETURN);
    EXPECT_TRUE(window.fullscreen);
    EXPECT_TRUE(options().fullscreen);
    EXPECT_TRUE(shell.menu().checked(kCommandFullscreen));
    EXPECT_EQ(options().windowScale, 2);
    press(SDLK_RETURN);
    EXPECT_FALSE(window.fullscreen);
    EXPECT_EQ(client(), std::make_pair(640, 400));
    EXPECT_EQ(std::make_pair(window.x, window.y), std::make_pair(100, 50));
    EXPECT_EQ(window.cursor, 0);
}

TEST_F(ShellTest, AKeyTheKeyTranslationConsumesNeverReachesTheAccelerators) {
    setKeyTranslator(&consumeEverything);
    press(SDLK_3);
    EXPECT_EQ(client(), std::make_pair(640, 400));
    setKeyTranslator(nullptr);
    press(SDLK_3);
    EXPECT_EQ(client(), std::make_pair(960, 600));
}

TEST_F(ShellTest, OptionFlagsFlipSaveAndMark) {
    press(SDLK_e);
    EXPECT_FALSE(options().visualEnhancements);
    EXPECT_FALSE(shell.menu().checked(kCommandVisualEnhancements));
    press(SDLK_m);
    EXPECT_FALSE(options().movement360);
    EXPECT_FALSE(shell.menu().checked(kCommandMovement360));
    press(SDLK_r);  // a flag without a menu item
    EXPECT_FALSE(options().altRToggle);
    EXPECT_EQ(cloud.writes, 3);
    EXPECT_EQ(cloud.files.at("options.bin").at(13), 0);
}

TEST_F(ShellTest, ChoosingFrenchWhileSubtitlesAreOffSavesFlagThenLanguage) {
    shell.command(kCommandSubtitlesFrench);
    EXPECT_TRUE(options().subtitlesEnabled);
    EXPECT_EQ(options().languageIndex, 1);
    EXPECT_EQ(cloud.writes, 2);
    EXPECT_TRUE(shell.menu().checked(kCommandSubtitlesFrench));
    EXPECT_FALSE(shell.menu().checked(kCommandSubtitlesNone));

    cloud.writes = 0;
    shell.command(kCommandSubtitlesFrench);
    EXPECT_EQ(cloud.writes, 1) << "the language did not change";

    shell.command(kCommandSubtitlesNone);
    EXPECT_FALSE(options().subtitlesEnabled);
    EXPECT_EQ(options().languageIndex, 1);
    EXPECT_TRUE(shell.menu().checked(kCommandSubtitlesNone));
    EXPECT_FALSE(shell.menu().checked(kCommandSubtitlesFrench));
}

TEST_F(ShellTest, MenuMarksFollowTheStoredOptions) {
    const struct {
        bool subtitles;
        int32_t language;
        int command;
    } cases[] = {
        {false, 2, kCommandSubtitlesNone},      {true, 0, kCommandSubtitlesEnglish},
        {true, 4, kCommandSubtitlesPolish},     {true, 5, kCommandSubtitlesBrazilian},
        {true, 6, kCommandSubtitlesRussian},
    };
    for (const auto& c : cases) {
        options().subtitlesEnabled = c.subtitles;
        options().languageIndex = c.language;
        options().visualEnhancements = !c.subtitles;
        shell.applyOptionsToMenu();
        for (int id = kCommandSubtitlesNone; id <= kCommandSubtitlesRussian; ++id) {
            EXPECT_EQ(shell.menu().checked(id), id == c.command) << id;
        }
        EXPECT_EQ(shell.menu().checked(kCommandVisualEnhancements), !c.subtitles);
    }
}

TEST_F(ShellTest, AMinimisedWindowDoesNotResizeTheDisplay) {
    FakeApplication application;
    shell.setApplication(&application);
    shell.syncClientSize();
    window.isMinimized = true;
    window.width = 0;
    window.height = 0;
    shell.syncClientSize();
    window.isMinimized = false;
    window.width = 960;
    window.height = 600;
    shell.syncClientSize();
    shell.syncClientSize();
    EXPECT_EQ(application.resizes,
              (std::vector<std::pair<int, int>>{{640, 400}, {960, 600}}));
}

TEST_F(ShellTest, TweetOpensTheShareDialogAndDismissAlwaysClosesIt) {
    options().fullscreen = true;
    shell.applyOptionsToMenu();
    ASSERT_EQ(window.cursor, -1);

    press(SDLK_t);
    ASSERT_TRUE(shell.share().visible());
    EXPECT_EQ(openedAddresses,
              (std::vector<std::string>{shareAddress(share, "I'm playing @Handle!")}));
    EXPECT_FALSE(shell.mainWindowEnabled());
    EXPECT_EQ(window.cursor, 0);
    press(SDLK_3);  // the main window takes no commands meanwhile
    EXPECT_TRUE(window.fullscreen);

    shell.share().command(kButtonCancel);  // "Dismiss"
    EXPECT_FALSE(shell.share().visible());
    EXPECT_TRUE(shell.mainWindowEnabled());
    EXPECT_EQ(window.cursor, -1) << "hidden again over the full-screen window";
}

TEST_F(ShellTest, WithoutABrowserTheShareDialogStillCloses) {
    FakeWindow otherWindow;
    app::Shell noBrowser(otherWindow, nullptr);
    noBrowser.command(kCommandTweet);
    ASSERT_TRUE(noBrowser.share().visible());
    EXPECT_FALSE(noBrowser.share().pageOpened());
    noBrowser.share().command(kButtonCancel);
    EXPECT_FALSE(noBrowser.share().visible());
    EXPECT_TRUE(noBrowser.mainWindowEnabled());
}

TEST_F(ShellTest, AboutHoldsTheMainWindowUntilClosed) {
    press(SDLK_SLASH);
    EXPECT_TRUE(shell.about().isOpen());
    EXPECT_FALSE(shell.mainWindowEnabled());
    shell.about().command(kButtonOk);
    EXPECT_FALSE(shell.about().isOpen());
    EXPECT_EQ(shell.about().result(), kButtonOk);
    EXPECT_TRUE(shell.mainWindowEnabled());
}

TEST_F(ShellTest, ExitAndClosingTheWindowQuit) {
    EXPECT_FALSE(shell.quitFlag());
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    dispatchEvent(close, shell);
    EXPECT_TRUE(shell.quitFlag());
    app::Shell other(window, nullptr);
    other.command(kCommandExit);
    EXPECT_TRUE(other.quitFlag());
}

// The window's key events handed to the pump as SDL sends them, through the program's own key
// translation into the input layer and the bindings.
class ShellKeysTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        input = std::make_unique<InputManager>();
        simulator = std::make_unique<JoystickSimulator>(nullptr);  // the default bindings
        resetKeyTranslation();
        setKeyTranslator(&translate);
        // The program has had events before any key: the translation knows no modifier is held.
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        dispatchEvent(motion, shell);
    }
    void TearDown() override {
        setKeyTranslator(nullptr);
        resetKeyTranslation();
        simulator.reset();
        input.reset();
        ShellTest::TearDown();
    }
    static bool translate(const SDL_Event& event) { return translateKeyEvent(event) != 0; }

    // A key going down or up with the modifiers held after it, as SDL reports them on a US
    // layout (SDL's own key map is set up with its video, which these tests leave alone).
    void key(SDL_Scancode scancode, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = usKey(scancode);
        event.key.keysym.mod = mod;
        dispatchEvent(event, shell);
    }
    static SDL_Keycode usKey(SDL_Scancode scancode) {
        switch (scancode) {
            case SDL_SCANCODE_LALT: return SDLK_LALT;
            case SDL_SCANCODE_RETURN: return SDLK_RETURN;
            case SDL_SCANCODE_LEFT: return SDLK_LEFT;
            case SDL_SCANCODE_SLASH: return SDLK_SLASH;
            case SDL_SCANCODE_3: return SDLK_3;
            default:
                if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
                    return SDLK_a + (scancode - SDL_SCANCODE_A);
                }
                return SDLK_UNKNOWN;
        }
    }
    // Alt+J as typed: Alt first and let go last.
    void altJ() {
        key(SDL_SCANCODE_LALT, true, KMOD_LALT);
        key(SDL_SCANCODE_J, true, KMOD_LALT);
        key(SDL_SCANCODE_J, false, KMOD_LALT);
        key(SDL_SCANCODE_LALT, false);
    }
    // One tick of the application: the input, then the bindings (and a running capture).
    void tick() {
        input->updateInput();
        simulator->updateSimulator();
    }
    bool held(int k) const { return input->keyDown[k] != 0; }

    static constexpr int kLeftAlt = 11, kF = 41, kSpace = 4, kLeft = 0, kReturn = 13, kEscape = 5;
    static constexpr int kFireRow = 4, kPlayerOne = 0;

    std::unique_ptr<InputManager> input;
    std::unique_ptr<JoystickSimulator> simulator;
};

TEST_F(ShellKeysTest, WhileTheBindingsDialogIsShownKeysReachItsCaptureButNotTheAccelerators) {
    altJ();
    BindingsDialog* dialog = shell.bindingsDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->shown());
    tick();
    EXPECT_FALSE(held(kLeftAlt)) << "the Alt of Alt+J was let go while the dialog was shown";

    dialog->onBindingButton(kFireRow, kPlayerOne);  // the click on "Fire" of "Player #1"
    tick();
    EXPECT_EQ(dialog->captureRow(), kFireRow) << "captured with no key pressed";
    EXPECT_EQ(simulator->bindings.keys[1][4], kSpace);

    key(SDL_SCANCODE_F, true);
    tick();
    EXPECT_EQ(simulator->bindings.keys[1][4], kF);
    EXPECT_EQ(dialog->captureRow(), BindingsDialog::kNoRow);
    EXPECT_EQ(dialog->row(kPlayerOne, kFireRow).keyLabel.text, "F");
    key(SDL_SCANCODE_F, false);
    tick();
    EXPECT_FALSE(held(kF)) << "F stays held after its release";

    // Alt combinations go to the translation too, but no command comes of them.
    for (const SDL_Scancode k : {SDL_SCANCODE_3, SDL_SCANCODE_RETURN, SDL_SCANCODE_E}) {
        key(SDL_SCANCODE_LALT, true, KMOD_LALT);
        key(k, true, KMOD_LALT);
        key(k, false, KMOD_LALT);
        key(SDL_SCANCODE_LALT, false);
    }
    tick();
    EXPECT_FALSE(held(kLeftAlt));
    EXPECT_EQ(client(), std::make_pair(640, 400));

    // Outside a capture the dialog's keys are its own: the Return or Esc that closes it is no
    // press for the game behind it.
    for (const auto& [scancode, index] :
         {std::pair{SDL_SCANCODE_RETURN, kReturn}, std::pair{SDL_SCANCODE_ESCAPE, kEscape}}) {
        key(scancode, true);
        tick();
        EXPECT_FALSE(held(index)) << index;
        key(scancode, false);
        tick();
    }
    EXPECT_FALSE(window.fullscreen);
    EXPECT_TRUE(options().visualEnhancements);
    EXPECT_EQ(cloud.writes, 0);

    dialog->hide();
    key(SDL_SCANCODE_LALT, true, KMOD_LALT);
    key(SDL_SCANCODE_3, true, KMOD_LALT);
    EXPECT_EQ(client(), std::make_pair(960, 600)) << "the accelerators are back";
}

// The modal dialogs take their keys themselves (the accept dialog's field is typed into); a key
// let go under one is still let go for the game.
TEST_F(ShellKeysTest, UnderAModalDialogKeysStayWithItButReleasesReachTheInput) {
    struct Case {
        const char* dialog;
        std::function<void()> open;
        std::function<bool()> shown;
    };
    const Case cases[] = {
            {"About",
                    [&] {
                        key(SDL_SCANCODE_LALT, true, KMOD_LALT);
                        key(SDL_SCANCODE_SLASH, true, KMOD_LALT);
                    },
                    [&] { return shell.about().isOpen(); }},
            {"the invitation",
                    [&] {
                        key(SDL_SCANCODE_LALT, true, KMOD_LALT);
                        shell.invitation().show(109775240917401600ull, "109775240917401600-00112233445566778899aabbccddeeff",
                                                "+connect_lobby 109775240917401600-00112233445566778899aabbccddeeff");
                    },
                    [&] { return shell.invitation().visible(); }},
            {"the accept dialog",
                    [&] {
                        key(SDL_SCANCODE_LALT, true, KMOD_LALT);
                        shell.acceptInvite().show();
                    },
                    [&] { return shell.acceptInvite().visible(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        key(SDL_SCANCODE_LEFT, true);
        tick();
        ASSERT_TRUE(held(kLeft));
        c.open();
        ASSERT_TRUE(c.shown());
        key(SDL_SCANCODE_LEFT, false, KMOD_LALT);
        key(SDL_SCANCODE_LALT, false);
        key(SDL_SCANCODE_F, true);
        tick();
        EXPECT_FALSE(held(kLeft));
        EXPECT_FALSE(held(kLeftAlt));
        EXPECT_FALSE(held(kF)) << "a press under the dialog went to the game";
        key(SDL_SCANCODE_F, false);
        tick();
        shell.about().command(platform::kButtonCancel);
        shell.invitation().hide();
        shell.acceptInvite().command(platform::kButtonCancel);
    }
}

// The shell's menu bar and dialogs in an ImGui frame without a renderer, driven by a mouse.
class ShellUiTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        createUiContext();
        for (int i = 0; i < 3; ++i) frame();
    }
    void TearDown() override {
        ImGui::DestroyContext();
        ShellTest::TearDown();
    }

    // One frame of the shell's UI, then the commands chosen in it.
    void frame(bool mouseDown = false, bool escape = false) { uiFrame(shell, mouseDown, escape); }
    // Presses and releases the mouse over a rectangle, then lets the UI settle.
    void click(const UiRect& rect) {
        ASSERT_LT(rect.x0, rect.x1) << "not drawn";
        ImGui::GetIO().MousePos = ImVec2((rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2);
        frame(true);
        frame(false);
        frame(false);
    }
    void clickMenu(const char* label) {
        const auto& rects = shell.menu().rects();
        const auto at = rects.find(label);
        ASSERT_NE(at, rects.end()) << label << " was not drawn";
        click(at->second);
    }

};

TEST_F(ShellUiTest, MenuItemsRunTheirCommands) {
    clickMenu("Window");
    clickMenu("Scale x3");
    EXPECT_EQ(client(), std::make_pair(960, 600));

    clickMenu("Options");
    clickMenu("Subtitles");
    clickMenu("French");
    EXPECT_TRUE(options().subtitlesEnabled);
    EXPECT_EQ(options().languageIndex, 1);
}

TEST_F(ShellUiTest, DismissAndEscapeCloseTheShareDialog) {
    clickMenu("Options");
    clickMenu("Tweet");
    ASSERT_TRUE(shell.share().visible());
    frame();
    click(shell.share().dismissRect());
    EXPECT_FALSE(shell.share().visible());
    EXPECT_TRUE(shell.mainWindowEnabled());

    shell.command(kCommandTweet);
    frame();
    frame(false, true);
    EXPECT_FALSE(shell.share().visible());
    EXPECT_EQ(openedAddresses.size(), 2u);
}

TEST_F(ShellUiTest, OkClosesTheAboutDialog) {
    clickMenu("Help");
    clickMenu("About ...");
    ASSERT_TRUE(shell.about().isOpen());
    frame();
    click(shell.about().okRect());
    EXPECT_FALSE(shell.about().isOpen());
    EXPECT_EQ(shell.about().result(), kButtonOk);
}

// The host's side of an invitation: the invitation and the line the friend starts with, a button
// that puts the invitation on the clipboard, and the main window held until it is closed.
TEST_F(ShellUiTest, TheInvitationShowsItsIdCopiesItToTheClipboardAndHoldsTheWindow) {
    // The clipboard belongs to the video subsystem.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_SetClipboardText("something else");
    const uint64_t lobby = online::makeLobbyId(0x7F000001, 47630);
    const std::string id = std::to_string(lobby) + "-00112233445566778899aabbccddeeff";
    shell.invitation().show(lobby, id, "+connect_lobby " + id);
    EXPECT_EQ(shell.invitation().idText(), id);
    EXPECT_FALSE(shell.mainWindowEnabled());
    EXPECT_EQ(window.cursor, 1);
    press(SDLK_3);
    EXPECT_EQ(client(), std::make_pair(640, 400)) << "no commands while it is up";

    frame();  // the dialog measures itself
    frame();
    click(shell.invitation().copyRect());
    char* clipboard = SDL_GetClipboardText();
    ASSERT_NE(clipboard, nullptr);
    EXPECT_EQ(std::string(clipboard), id);
    SDL_free(clipboard);
    EXPECT_TRUE(shell.invitation().copied());
    EXPECT_TRUE(shell.invitation().visible()) << "copying leaves it up";

    click(shell.invitation().closeRect());
    EXPECT_FALSE(shell.invitation().visible());
    EXPECT_TRUE(shell.mainWindowEnabled());
    EXPECT_EQ(window.cursor, 0);
    EXPECT_EQ(shell.invitation().idText() + shell.invitation().connectLine(), "") << "closed, it keeps no copy";

    // A second lobby's invitation replaces the first; Escape closes it.
    shell.invitation().show(lobby + 1, std::to_string(lobby + 1), "+connect_lobby " + std::to_string(lobby + 1));
    shell.invitation().show(lobby + 2, std::to_string(lobby + 2), "+connect_lobby " + std::to_string(lobby + 2));
    EXPECT_EQ(shell.invitation().lobby(), lobby + 2);
    EXPECT_EQ(window.cursor, 1) << "shown once, counted once";
    frame();
    frame(false, true);
    EXPECT_FALSE(shell.invitation().visible());
    EXPECT_EQ(window.cursor, 0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The friend's side: File > Accept Invite (or Alt+I) opens a field for the id; "Join" hands the
// text on; a text that names no game keeps the dialog up with the reason.
TEST_F(ShellUiTest, AcceptInviteHandsOnThePastedTextAndKeepsARefusalInView) {
    clickMenu("File");
    clickMenu("Accept Invite...");
    ASSERT_TRUE(shell.acceptInvite().visible());
    EXPECT_FALSE(shell.mainWindowEnabled());
    EXPECT_EQ(window.cursor, 1);
    frame();
    ImGui::GetIO().AddInputCharactersUTF8("12345");
    frame();
    EXPECT_EQ(shell.acceptInvite().text(), "12345") << "the field has the keyboard at once";
    refusal = "\"12345\" is not a lobby id";
    click(shell.acceptInvite().joinRect());
    EXPECT_EQ(pasted, (std::vector<std::string>{"12345"}));
    EXPECT_TRUE(shell.acceptInvite().visible());
    EXPECT_EQ(shell.acceptInvite().problem(), refusal);
    frame();
    ImGui::GetIO().AddInputCharactersUTF8("6");
    frame();
    EXPECT_EQ(shell.acceptInvite().text(), "123456") << "the refused Join left the field without the keyboard";

    refusal.clear();
    click(shell.acceptInvite().joinRect());
    EXPECT_EQ(pasted, (std::vector<std::string>{"12345", "123456"}));
    EXPECT_FALSE(shell.acceptInvite().visible());
    EXPECT_EQ(shell.acceptInvite().text(), "") << "the join holds the invitation now, not the field";
    EXPECT_TRUE(shell.mainWindowEnabled());
    EXPECT_EQ(window.cursor, 0);

    // Opened again it starts empty; Escape closes it without a join.
    press(SDLK_i);
    ASSERT_TRUE(shell.acceptInvite().visible());
    EXPECT_EQ(shell.acceptInvite().text(), "");
    EXPECT_TRUE(shell.acceptInvite().problem().empty());
    frame();
    frame(false, true);
    EXPECT_FALSE(shell.acceptInvite().visible());
    EXPECT_EQ(pasted.size(), 2u);
}

// Return on a refused text joins once, however long it is held (the field repeats it), and the
// field keeps the keyboard: a key typed in the frame after Return, as on a starved machine whose
// frames are slow, goes into the field.
TEST_F(ShellUiTest, AReturnHeldInTheAcceptFieldJoinsOnceAndTheFieldTakesTheNextKey) {
    ImGuiIO& io = ImGui::GetIO();
    // Frames as slow as a starved machine draws them, each past the key's repeat delay.
    io.DeltaTime = 0.3f;
    press(SDLK_i);
    ASSERT_TRUE(shell.acceptInvite().visible());
    frame();
    frame();
    io.AddInputCharactersUTF8("123");
    frame();
    ASSERT_EQ(shell.acceptInvite().text(), "123");
    refusal = "\"123\" is not a lobby id";
    io.KeysDown[kUiReturnKey] = true;
    frame();
    EXPECT_EQ(pasted, (std::vector<std::string>{"123"}));
    EXPECT_EQ(shell.acceptInvite().problem(), refusal);
    std::string typed = "123";
    for (const char* key : {"4", "5", "6", "7"}) {
        io.AddInputCharactersUTF8(key);
        frame();
        typed += key;
        EXPECT_EQ(shell.acceptInvite().text(), typed) << "a key typed with Return held was lost";
    }
    EXPECT_EQ(pasted.size(), 1u) << "the held Return's repeats joined again";
    io.KeysDown[kUiReturnKey] = false;
    frame();
    io.KeysDown[kUiReturnKey] = true;
    frame();
    io.KeysDown[kUiReturnKey] = false;
    EXPECT_EQ(pasted, (std::vector<std::string>{"123", "1234567"})) << "a second press joins again";
    io.AddInputCharactersUTF8("8");
    frame();
    EXPECT_EQ(shell.acceptInvite().text(), "12345678") << "the key typed right after Return was lost";
}

// A disabled item says why where the pointer rests on it, its lines broken as the program's boxes
// break theirs: a path in the user's folder (whose name has spaces) is broken only after a slash,
// to be read, and copied, whole. The lines are as wide as the dialogs' texts, 63 characters; the
// tooltip is as large as those lines.
TEST_F(ShellUiTest, ADisabledItemsReasonKeepsAPathWholeAsTheBoxesDo) {
    platform::setUserFolderOverride("/home/a person/.local/share/The Vexmoor Engine - Remastered");
    struct BackToTheEnvironment {
        ~BackToTheEnvironment() { platform::setUserFolderOverride({}); }
    } back;
    shell.menu().setEnabled(kCommandAcceptInvite, false,
                            "Online play is off in this run: your profile cannot be used: cannot read /home/a "
                            "person/.local/share/The Vexmoor Engine - Remastered/profile/profile.txt (Permission "
                            "denied).");
    clickMenu("File");
    const auto& rects = shell.menu().rects();
    const auto item = rects.find("Accept Invite...");
    ASSERT_NE(item, rects.end()) << "the File menu did not open";
    ImGui::GetIO().MousePos = ImVec2((item->second.x0 + item->second.x1) / 2, (item->second.y0 + item->second.y1) / 2);
    frame();
    frame();
    const ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
    ASSERT_TRUE(tooltip != nullptr && tooltip->Active) << "no tooltip";
    const ImVec2 lines = ImGui::CalcTextSize("Online play is off in this run: your profile cannot be used:\n"
                                             "cannot read\n"
                                             "/home/a person/.local/share/The Vexmoor Engine - Remastered/\n"
                                             "profile/profile.txt (Permission denied).");
    EXPECT_EQ(tooltip->ContentSize.x, lines.x);
    EXPECT_EQ(tooltip->ContentSize.y, lines.y);
}

// The accept dialog keeps its size and place as a reason shows under its field and goes again
// (the text edited), at the window's smallest scale as at its default one.
TEST_F(ShellUiTest, TheAcceptDialogKeepsItsSizeAndPlaceAsItsReasonComesAndGoes) {
    for (const int scale : {2, 1}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const float scaled = static_cast<float>(scale);
        ImGui::GetIO().DisplaySize = ImVec2(320.0f * scaled, 200.0f * scaled + static_cast<float>(Menu::barHeight()));
        shell.command(kCommandAcceptInvite);
        ASSERT_TRUE(shell.acceptInvite().visible());
        const auto settled = [&] {
            for (int i = 0; i < 4; ++i) frame();  // the dialog measures itself
            const ImGuiWindow* w = ImGui::FindWindowByName(kAcceptInviteCaption);
            return w != nullptr && w->Active ? ImVec4(w->Pos.x, w->Pos.y, w->Size.x, w->Size.y) : ImVec4();
        };
        const auto text = [](const ImVec4& r) {
            return std::to_string(r.z) + " by " + std::to_string(r.w) + " at " + std::to_string(r.x) + ", " +
                   std::to_string(r.y);
        };
        const ImVec4 without = settled();
        ASSERT_GT(without.z, 0.0f) << "not drawn";
        ImGui::GetIO().AddInputCharactersUTF8("12345");
        frame();
        refusal = "\"12345\" is not a lobby id: paste the invitation your friend's game shows.";
        shell.acceptInvite().command(kButtonOk);
        const ImVec4 with = settled();
        ASSERT_EQ(shell.acceptInvite().problem(), refusal);
        EXPECT_EQ(text(with), text(without)) << "the reason moved the dialog";
        ImGui::GetIO().AddInputCharactersUTF8("6");
        const ImVec4 after = settled();
        ASSERT_TRUE(shell.acceptInvite().problem().empty()) << "the reason stayed";
        EXPECT_EQ(text(after), text(without)) << "the reason's going moved the dialog";
        shell.acceptInvite().command(kButtonCancel);
        for (int i = 0; i < 2; ++i) frame();
    }
}

// At scale 1 the window's client area is the 320 by 200 picture below the menu bar. Every dialog
// keeps within it, with its texts wrapped to its width: nothing runs past the dialog's edge, the
// version and the instructions included. A title may be shortened to fit its bar.
TEST_F(ShellUiTest, AtScaleOneEveryDialogAndItsTextsFitTheWindow) {
    ImGui::GetIO().DisplaySize = ImVec2(320.0f, 200.0f + static_cast<float>(Menu::barHeight()));
    const float top = static_cast<float>(Menu::barHeight());
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");  // the invitation's clipboard
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const uint64_t lobby = online::makeLobbyId(0x7F000001, 47630);
    const struct {
        const char* dialog;
        const char* window;  // its ImGui name
        std::function<void()> open;
        std::function<void()> close;
        std::vector<std::string> titles;  // the titles it may show
    } cases[] = {
        {"About", kAboutCaption, [&] { shell.command(kCommandAbout); },
         [&] { shell.about().command(kButtonOk); }, {kAboutCaption}},
        {"the share dialog", kShareCaption, [&] { shell.command(kCommandTweet); },
         [&] { shell.share().command(kButtonCancel); }, {kShareCaption}},
        {"the invitation", kInviteCaption,
         [&] {
             const std::string invitation = std::to_string(lobby) + "-00112233445566778899aabbccddeeff";
             shell.invitation().show(lobby, invitation, "+connect_lobby " + invitation);
             frame();
             shell.invitation().command(kButtonCopy);  // one line more
         },
         [&] { shell.invitation().hide(); }, {kInviteCaption}},
        {"the accept dialog with a refusal", kAcceptInviteCaption,
         [&] {
             shell.command(kCommandAcceptInvite);
             shell.acceptInvite().setText("1234567890123456789012345");
             refusal = "\"1234567890123456789012345\" is not a lobby id: paste the invitation your "
                       "friend's game shows.";
             shell.acceptInvite().command(kButtonOk);
         },
         [&] { shell.acceptInvite().command(kButtonCancel); }, {kAcceptInviteCaption}},
        {"the bindings dialog", "###bindings", [&] { shell.command(kCommandJoystickBindings); },
         [&] { shell.bindingsDialog()->hide(); }, {kBindingsDialogTitle, kBindingsShortTitle}},
    };
    const ImGuiStyle& style = ImGui::GetStyle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        c.open();
        for (int i = 0; i < 4; ++i) frame();  // the dialog measures itself
        const ImGuiWindow* w = ImGui::FindWindowByName(c.window);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->Active);
        EXPECT_GE(w->Pos.x, 0.0f);
        EXPECT_GE(w->Pos.y, top) << "under the menu bar";
        EXPECT_LE(w->Pos.x + w->Size.x, 320.0f);
        EXPECT_LE(w->Pos.y + w->Size.y, 200.0f + top);
        EXPECT_LE(w->ScrollMax.x, 0.0f) << "a text runs " << w->ScrollMax.x << " pixels past the edge";
        const std::string name = w->Name;
        const std::string title = name.substr(0, name.find("###"));
        EXPECT_NE(std::find(c.titles.begin(), c.titles.end(), title), c.titles.end()) << title;
        const float closeBox = w->HasCloseButton ? ImGui::GetFontSize() + style.ItemInnerSpacing.x : 0.0f;
        EXPECT_LE(ImGui::CalcTextSize(title.c_str()).x + 2 * style.FramePadding.x + closeBox, w->Size.x)
            << "the title \"" << title << "\" is cut";
        c.close();
        for (int i = 0; i < 2; ++i) frame();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The menu bar drawn in an ImGui frame without a renderer, over the keys of the program's own
// translation.
class ShellMenuKeysTest : public ShellKeysTest {
protected:
    void SetUp() override {
        ShellKeysTest::SetUp();
        createUiContext();
        for (int i = 0; i < 3; ++i) frame();
    }
    void TearDown() override {
        ImGui::DestroyContext();
        ShellKeysTest::TearDown();
    }
    void frame(bool mouseDown = false, bool escape = false) { uiFrame(shell, mouseDown, escape); }
    void clickMenu(const char* label) {
        const auto at = shell.menu().rects().find(label);
        ASSERT_NE(at, shell.menu().rects().end()) << label << " was not drawn";
        const UiRect& r = at->second;
        ImGui::GetIO().MousePos = ImVec2((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
        frame(true);
        frame(false);
        frame(false);
    }
};

// With a menu of the bar open the presses are its own, and so are their repeats after Esc has
// closed it: the game sees none of them. Releases still reach the game.
TEST_F(ShellMenuKeysTest, WithAMenuOpenPressesAndTheirRepeatsStayWithIt) {
    key(SDL_SCANCODE_LEFT, true);
    tick();
    ASSERT_TRUE(held(kLeft));
    clickMenu("File");
    ASSERT_TRUE(shell.menuOpen());
    key(SDL_SCANCODE_LEFT, false);
    key(SDL_SCANCODE_SPACE, true);
    tick();
    EXPECT_FALSE(held(kLeft)) << "a release under the menu was lost";
    EXPECT_FALSE(held(kSpace)) << "the game saw a press made in the menu";

    frame(false, true);
    frame();
    EXPECT_FALSE(shell.menuOpen()) << "Esc did not close the menu";
    key(SDL_SCANCODE_SPACE, true, KMOD_NONE, true);
    tick();
    EXPECT_FALSE(held(kSpace)) << "the game saw a repeat of a press the menu took";
    key(SDL_SCANCODE_SPACE, false);
    key(SDL_SCANCODE_SPACE, true);
    tick();
    EXPECT_TRUE(held(kSpace)) << "a press after the menu closed is the game's";
    key(SDL_SCANCODE_SPACE, false);
    tick();
    EXPECT_FALSE(held(kSpace));
}

TEST(Accelerators, AltCombinationsMapToTheirCommands) {
    const struct {
        SDL_Keycode key;
        Uint16 mod;
        int command;
    } cases[] = {
        {SDLK_m, KMOD_LALT, kCommandMovement360},
        {SDLK_r, KMOD_RALT, kCommandAltR},
        {SDLK_j, KMOD_LALT, kCommandJoystickBindings},
        {SDLK_e, KMOD_LALT, kCommandVisualEnhancements},
        {SDLK_t, KMOD_LALT, kCommandTweet},
        {SDLK_i, KMOD_LALT, kCommandAcceptInvite},
        {SDLK_i, KMOD_LALT | KMOD_LSHIFT, 0},
        {SDLK_1, KMOD_LALT, 32771},
        {SDLK_6, KMOD_LALT, 32776},
        {SDLK_SLASH, KMOD_LALT, kCommandAbout},
        {SDLK_SLASH, KMOD_LALT | KMOD_LSHIFT, kCommandAbout},  // '?'
        {SDLK_RETURN, KMOD_LALT, kCommandFullscreen},
        {SDLK_MINUS, KMOD_LALT, kCommandScaleDown},
        {SDLK_EQUALS, KMOD_LALT, kCommandScaleUp},
        {SDLK_3, KMOD_NONE, 0},                     // no Alt
        {SDLK_3, KMOD_LALT | KMOD_LCTRL, 0},       // Ctrl+Alt types other characters
        {SDLK_m, KMOD_LALT | KMOD_LSHIFT, 0},      // 'M' is not 'm'
        {SDLK_7, KMOD_LALT, 0},
    };
    for (const auto& c : cases) {
        SDL_Event event = altKey(c.key);
        event.key.keysym.mod = c.mod;
        EXPECT_EQ(acceleratorCommand(event.key), c.command) << SDL_GetKeyName(c.key) << " " << c.mod;
    }
}

}  // namespace
