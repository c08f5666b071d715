// The front end driven as a player drives it: keyboard events through the window's event pump, a
// game controller plugged in as SDL's virtual pad, and the window's picture written to a file the
// way the program's picture dump writes it, then checked where the menu screens put their items.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/options.h"
#include "app/program.h"
#include "chips/copper.h"
#include "input/joystick_simulator.h"
#include "input/key_char_injector.h"
#include "input/key_translation.h"
#include "platform/window.h"
#include "runtime/dispatch.h"
#include "runtime/game_thread.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "runtime/routine.h"
#include "runtime/snapshot.h"
#include "services/game_session.h"
#include "services/host_services.h"
#include "states/menu_state.h"
#include "states/pause_state.h"
#include "tests/states/application_fixture.h"

namespace {

namespace fs = std::filesystem;
using statestest::ApplicationTest;
using statestest::cellWord;

constexpr int kMarkerCell = 41;              // ">"
constexpr int kEndMarkerCell = 39;           // "<"
constexpr uint32_t kBackground = 0x785028;   // (40, 80, 120) as a picture word
constexpr uint32_t kGameFrame = 0xFF28A0C8;  // (200, 160, 40), opaque

// ---------------------------------------------------------------------------------------------
// A stand-in for the game, run by the application's game thread in place of the translated one
// (there is no game data here). It does what the game does around its pause: on the pause key it
// waits for the key's release, asks the host for the pause menu and spins until the answer is
// in D0; on QUIT it quits to its title.

std::atomic<int> pauseKeysSeen{0};
std::atomic<uint32_t> lastAnswer{0};
// The player 1 joystick register and the fire port as the game last read them. The game thread's
// hook stores the ports; the test reads them here, as the game does, not from memory itself.
std::atomic<uint16_t> joystickSeen{0};
std::atomic<uint8_t> firePortSeen{0};
// While set, the stand-in stays inside one instruction: no hook runs, so no snapshot request is
// served, as when the game thread is slow to get to one.
std::atomic<bool> holdingTheHook{false};
std::atomic<bool> hookHeld{false};  // the stand-in is inside that instruction now

constexpr uint32_t kStandInStack = 0x7FF00;

void restAWhile() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

void standInGame(uint32_t entry) {
    using namespace Sim68k;
    // The start snapshots of this folder run the game from its first instruction.
    if (!labelCollection.load()) {
        if (const int32_t resumeAt = loadSnapshot(); resumeAt > 0) entry = static_cast<uint32_t>(resumeAt);
    }
    VX_BEGIN(entry);
    VX_STEP(0x80000) { A(7).value = kStandInStack; }
    // The keyboard interrupt: the empty host service stands in for the game's own routine, so
    // that every vertical blank delivers the key character.
    VX_STEP(0x80002) { writeLong(kLevel2Vector, services::serviceAddress(19)); }
    VX_STEP(0x80006) { writeLong(kLevel3Vector, 0); }
    VX_STEP(0x8000A) { writeWord(kIntena, 0xC000 | kVblankBit); }
    VX_STEP(0x8000E) {
        while (holdingTheHook.load()) {
            hookHeld = true;
            restAWhile();
        }
        hookHeld = false;
        joystickSeen.store(readWord(kJoy1Dat));
        firePortSeen.store(readByte(kCiaAPortA));
        if (readByte(kKeyCharAddress) != 'P') {
            restAWhile();
            VX_JUMP(0x8000E);
        }
        pauseKeysSeen.fetch_add(1);
    }
    VX_STEP(0x80010) {
        if (readByte(kKeyCharAddress) == 'P') {
            restAWhile();
            VX_JUMP(0x80010);
        }
    }
    VX_STEP(0x80012) { VX_CALL(services::serviceAddress(24)); }
    VX_STEP(0x80016) {
        if (D(0).value == 0) {
            restAWhile();
            VX_JUMP(0x80016);
        }
        lastAnswer.store(D(0).value);
    }
    VX_STEP(0x80018) {
        if (D(0).value != 2) VX_JUMP(0x8000E);
        A(2).value = 0;
    }
    VX_STEP(0x8001A) { VX_CALL(services::serviceAddress(23)); }
    VX_STEP(0x8001E) { VX_JUMP(0x8000E); }
    VX_END;
}

// ---------------------------------------------------------------------------------------------
// The window's events as the program's pump hands them on: key events to the key translation.

bool translateKey(const SDL_Event& event) { return translateKeyEvent(event) != 0; }

class Pump final : public platform::IMessageHandler {
public:
    void onCommand(int) override {}
    void onClose() override {}
    bool mainWindowEnabled() const override { return true; }
};

void pushKey(SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// ---------------------------------------------------------------------------------------------
// A picture file as the dump writes it.

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    uint32_t at(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return p[0] | (p[1] << 8) | (p[2] << 16);
    }
};

Picture readPpm(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    Picture picture;
    int maximum = 0;
    in >> magic >> picture.width >> picture.height >> maximum;
    in.get();
    if (magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0) return {};
    picture.rgb.assign(std::istreambuf_iterator<char>(in), {});
    if (picture.rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3) return {};
    return picture;
}

// What a window pixel should look like.
using Looks = std::function<bool(uint32_t)>;

// An opaque picture pixel of the colour. The composition divides by 256 and leaves the opaque
// overlay at alpha 254, which the draws into the window blend once more: each channel comes out
// a few steps darker, never as dark as the next sheet cell's.
Looks opaque(uint32_t word) {
    return [word](uint32_t pixel) {
        for (int shift : {0, 8, 16}) {
            const int darker = static_cast<int>((word >> shift) & 0xFF) -
                               static_cast<int>((pixel >> shift) & 0xFF);
            if (darker < -1 || darker > 4) return false;
        }
        return true;
    };
}
Looks sheet(int row, int cell) { return opaque(cellWord(row, cell)); }

// The game's picture under the pause menu's half-opaque black. The composed pixel keeps the
// black's weight in its alpha, and the draws into the window blend by it again: each channel
// comes out between a third and a half of the frame's.
Looks darkenedFrom(uint32_t word) {
    return [word](uint32_t pixel) {
        for (int shift : {0, 8, 16}) {
            const int full = static_cast<int>((word >> shift) & 0xFF);
            const int seen = static_cast<int>((pixel >> shift) & 0xFF);
            if (seen * 100 < full * 30 || seen * 100 > full * 52) return false;
        }
        return true;
    };
}

// ---------------------------------------------------------------------------------------------

class ApplicationDrive : public ApplicationTest {
protected:
    void SetUp() override {
        // SDL drops a pad's presses while no window has the keyboard focus, and the test's
        // window is hidden.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // Held for the whole test, so that the pad outlives the application's controllers.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        padIndex_ =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 1);
        ASSERT_GE(padIndex_, 0) << SDL_GetError();
        pad_ = SDL_JoystickOpen(padIndex_);
        ASSERT_NE(pad_, nullptr) << SDL_GetError();
        resetKeyTranslation();
        platform::setKeyTranslator(&translateKey);

        ApplicationTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(currentOptions, nullptr);
        // Square pixels and no glow: the window holds the picture's colours.
        currentOptions->visualEnhancements = false;
        SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &windowWidth_, &windowHeight_);
        ASSERT_EQ(windowWidth_ * 200, windowHeight_ * 320) << "a window without bars";
        scale_ = windowWidth_ / 320;
        ASSERT_GE(scale_, 1);
        application->resize(windowWidth_, windowHeight_);

        // The game thread starts over with the stand-in game.
        pauseKeysSeen = 0;
        holdingTheHook = false;
        lastAnswer = 0;
        joystickSeen = 0;
        firePortSeen = 0xFF;
        application->gameThread.reset();
        realGame_ = Sim68k::replaceRoutine(Sim68k::kGameMainEntry, &standInGame);
        application->gameThread = std::make_unique<Sim68k::GameThread>();
        application->gameThread->start();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        holdingTheHook = false;
        ApplicationTest::TearDown();
        if (realGame_ != nullptr) Sim68k::replaceRoutine(Sim68k::kGameMainEntry, realGame_);
        platform::setKeyTranslator(nullptr);
        resetKeyTranslation();
        if (pad_ != nullptr) SDL_JoystickClose(pad_);
        if (padIndex_ >= 0) SDL_JoystickDetachVirtual(padIndex_);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    }

    void writeDataFiles(const fs::path& folder) override {
        std::vector<uint8_t> rgba(320 * 200 * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = kBackground & 0xFF;
            rgba[i + 1] = (kBackground >> 8) & 0xFF;
            rgba[i + 2] = (kBackground >> 16) & 0xFF;
            rgba[i + 3] = 255;
        }
        statestest::writeRgbaPng(folder / "Background.png", 320, 200, rgba);
    }

    // Frames as the program runs them: the waiting events are handed on, then the frame.
    void step(int count) {
        for (int i = 0; i < count; ++i) {
            platform::pumpMessages(pump_);
            frames(1);
        }
    }
    // Frames until `done`, with a little time for the game thread between them.
    bool stepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    void padButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(pad_, button, down ? SDL_PRESSED : SDL_RELEASED);
        step(2);
    }
    void tapPad(SDL_GameControllerButton button) {
        padButton(button, true);
        padButton(button, false);
    }
    void padAxis(SDL_GameControllerAxis axis, int16_t value) {
        SDL_JoystickSetVirtualAxis(pad_, axis, value);
        step(2);
    }
    void tapKey(SDL_Scancode scancode) {
        pushKey(scancode, true);
        step(2);
        pushKey(scancode, false);
        step(2);
    }

    void throughTheLogos() {
        application->runFrameAt(now_);
        step(150);  // three logos of 1.5 s
        ASSERT_EQ(main().childId, MainState::kGameTitle);
    }

    // The window's picture, written and read back as the program's dump does.
    Picture dumpWindow(const std::string& name) {
        // A half-opaque picture blends over the frames before it: a few frames let a marker that
        // moved fade from where it was.
        step(8);
        const fs::path path = root_ / (name + ".ppm");
        EXPECT_TRUE(app::writePpm(path.string(), windowWidth_, windowHeight_,
                                  app::readWindowPicture(windowWidth_, windowHeight_)));
        Picture picture = readPpm(path);
        EXPECT_EQ(picture.width, windowWidth_);
        EXPECT_EQ(picture.height, windowHeight_);
        return picture;
    }

    // Whether the 16 by 16 picture cell at (x, y) fills its window rectangle with pixels that
    // `looks` accepts.
    ::testing::AssertionResult cellShows(const Picture& picture, int x, int y,
                                         const Looks& looks) const {
        if (picture.rgb.empty()) return ::testing::AssertionFailure() << "no picture";
        for (int wy = y * scale_; wy < (y + 16) * scale_; ++wy) {
            for (int wx = x * scale_; wx < (x + 16) * scale_; ++wx) {
                if (!looks(picture.at(wx, wy))) {
                    return ::testing::AssertionFailure()
                           << "window pixel (" << wx << ", " << wy << ") is " << std::hex
                           << picture.at(wx, wy);
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
    // An item of `length` characters drawn selected on the row at y: markers around its text,
    // two cells further left than the plain item.
    void expectMarkedItem(const Picture& picture, int length, int y, int firstCell,
                          const Looks& around) {
        const int x = 160 - 8 * (length + 2);
        EXPECT_TRUE(cellShows(picture, x, y, sheet(0, kMarkerCell))) << "'>' at x " << x;
        EXPECT_TRUE(cellShows(picture, x + 16, y, sheet(0, firstCell)));
        EXPECT_TRUE(cellShows(picture, x + 16 * (length + 1), y, sheet(0, kEndMarkerCell)))
            << "'<'";
        EXPECT_TRUE(cellShows(picture, x - 16, y, around)) << "nothing left of '>'";
        EXPECT_TRUE(cellShows(picture, x + 16 * (length + 2), y, around)) << "nothing right of '<'";
    }
    void expectPlainItem(const Picture& picture, int length, int y, int firstCell,
                         const Looks& around) {
        const int x = 160 - 8 * length;
        EXPECT_TRUE(cellShows(picture, x - 16, y, around)) << "no '>' at x " << x - 16;
        EXPECT_TRUE(cellShows(picture, x, y, sheet(0, firstCell)));
    }
    // How many window pixels `looks` rejects: none in a blank window.
    static size_t pixelsUnlike(const Picture& picture, const Looks& looks) {
        size_t count = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) count += !looks(picture.at(x, y));
        }
        return count;
    }

    void fillGameFrame(uint32_t pixel) {
        std::lock_guard<std::mutex> guard(chips::displaySemaphore);
        theDisplay->framePixels.assign(theDisplay->framePixels.size(), pixel);
    }

    MenuState& menu() { return static_cast<MenuState&>(*main().child); }

    Pump pump_;
    SDL_Joystick* pad_ = nullptr;
    int padIndex_ = -1;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    int scale_ = 0;
    Sim68k::Routine realGame_ = nullptr;
};

TEST_F(ApplicationDrive, TheMainMenusDumpShowsThePlayMarkerWhereTheKeyboardLeftIt) {
    throughTheLogos();
    tapKey(SDL_SCANCODE_K);  // Fire
    ASSERT_EQ(main().childId, MainState::kMenu);

    const Picture first = dumpWindow("menu");
    const Looks background = opaque(kBackground);
    // Not blank: the background fills the window, and the title and items stand out from it.
    const size_t drawn = pixelsUnlike(first, background);
    EXPECT_GT(drawn, size_t{16 * 16 * 20} * scale_ * scale_) << "title and items";
    EXPECT_LT(drawn, first.rgb.size() / 3 / 2) << "mostly background";
    expectMarkedItem(first, 4, 45, 'P' - 'A', background);  // ">PLAY<" from x 112
    expectPlainItem(first, 11, 71, 'H' - 'A', background);
    EXPECT_TRUE(cellShows(first, 160 - 8 * 14, 15, sheet(1, 'V' - 'A'))) << "the title";

    tapKey(SDL_SCANCODE_DOWN);
    ASSERT_EQ(menu().selectedItem, 1);
    const Picture second = dumpWindow("menu-down");
    expectPlainItem(second, 4, 45, 'P' - 'A', background);
    expectMarkedItem(second, 11, 71, 'H' - 'A', background);
}

TEST_F(ApplicationDrive, ThePadMovesChoosesAndBacksOutOfTheMenus) {
    throughTheLogos();
    padButton(SDL_CONTROLLER_BUTTON_A, true);  // Fire, held into the menu
    ASSERT_EQ(main().childId, MainState::kMenu);
    step(3);
    EXPECT_EQ(menu().childId, MenuState::kOwnMenu) << "Fire held from the title does nothing";
    padButton(SDL_CONTROLLER_BUTTON_A, false);

    // The directional pad and the left stick both move the selection, one item a press.
    struct Move {
        const char* what;
        std::function<void(bool)> press;
        int selected;
    };
    const Move moves[] = {
        {"pad down", [&](bool on) { padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, on); }, 1},
        {"stick just past half way down",
         [&](bool on) { padAxis(SDL_CONTROLLER_AXIS_LEFTY, on ? 17000 : 0); }, 2},
        {"stick short of half way down",
         [&](bool on) { padAxis(SDL_CONTROLLER_AXIS_LEFTY, on ? 16000 : 0); }, 2},
        {"pad up", [&](bool on) { padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, on); }, 1},
        {"stick up", [&](bool on) { padAxis(SDL_CONTROLLER_AXIS_LEFTY, on ? -32768 : 0); }, 0},
        {"pad up on PLAY", [&](bool on) { padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, on); }, 0},
    };
    for (const Move& move : moves) {
        move.press(true);
        move.press(false);
        EXPECT_EQ(menu().selectedItem, move.selected) << move.what;
    }
    EXPECT_TRUE(shows(pictureAt(112 + 8, 45 + 8), 0, kMarkerCell));

    tapPad(SDL_CONTROLLER_BUTTON_A);  // PLAY
    ASSERT_EQ(menu().childId, MenuState::kGameType);
    step(1);
    EXPECT_TRUE(shows(pictureAt(160 - 8 * 18 + 8, 60 + 8), 0, kMarkerCell)) << ">ONE PLAYER & CPU<";
    tapPad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    tapPad(SDL_CONTROLLER_BUTTON_B);  // Back
    ASSERT_EQ(main().childId, MainState::kMenu);
    EXPECT_EQ(menu().childId, MenuState::kOwnMenu);
    EXPECT_EQ(menu().selectedItem, 0);

    tapPad(SDL_CONTROLLER_BUTTON_B);  // back to the game's title
    EXPECT_EQ(main().childId, MainState::kGameTitle);
}

TEST_F(ApplicationDrive, APausedGameTakesThePadsAndTheKeyboardsAnswers) {
    throughTheLogos();
    tapPad(SDL_CONTROLLER_BUTTON_A);  // the title to the menu
    tapPad(SDL_CONTROLLER_BUTTON_A);  // PLAY
    tapPad(SDL_CONTROLLER_BUTTON_A);  // ONE PLAYER & CPU
    tapPad(SDL_CONTROLLER_BUTTON_A);  // START NEW GAME
    ASSERT_EQ(main().childId, MainState::kGame);
    fillGameFrame(kGameFrame);

    // Start is the pause key; the game asks for its menu once the key is let go.
    padButton(SDL_CONTROLLER_BUTTON_START, true);
    ASSERT_TRUE(stepUntil([] { return pauseKeysSeen.load() == 1; })) << "the game saw no pause key";
    EXPECT_EQ(main().childId, MainState::kGame) << "the game waits for the key's release";
    padButton(SDL_CONTROLLER_BUTTON_START, false);
    ASSERT_TRUE(stepUntil([&] { return main().childId == MainState::kPause; }));

    const Picture paused = dumpWindow("pause");
    const Looks darkened = darkenedFrom(kGameFrame);
    EXPECT_TRUE(cellShows(paused, 0, 0, darkened)) << "the game's picture, darkened";
    EXPECT_GT(pixelsUnlike(paused, darkened), size_t{16 * 16 * 10} * scale_ * scale_);
    expectMarkedItem(paused, 8, 112, 'C' - 'A', darkened);  // ">CONTINUE<" from x 80
    expectPlainItem(paused, 4, 138, 'Q' - 'A', darkened);

    tapPad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    const Picture quit = dumpWindow("pause-quit");
    expectPlainItem(quit, 8, 112, 'C' - 'A', darkened);
    expectMarkedItem(quit, 4, 138, 'Q' - 'A', darkened);  // ">QUIT<" from x 112

    tapPad(SDL_CONTROLLER_BUTTON_DPAD_UP);
    padButton(SDL_CONTROLLER_BUTTON_A, true);  // CONTINUE, Fire kept down
    ASSERT_EQ(main().childId, MainState::kGame);
    ASSERT_TRUE(stepUntil([] { return lastAnswer.load() != 0; }));
    EXPECT_EQ(lastAnswer.load(), 1u);
    // The Fire that chose does not reach the game until it is let go and pressed again, while a
    // direction pressed after the choice does. The pad is the game's player 1: its joystick
    // register, and bit 7 of the port, low while fire is down.
    padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    ASSERT_TRUE(stepUntil([] { return (joystickSeen.load() & 0x3) == 0x3; }));
    step(2);
    EXPECT_NE(firePortSeen.load() & 0x80, 0) << "the choosing press leaked into the game";
    padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    padButton(SDL_CONTROLLER_BUTTON_A, false);
    padButton(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(stepUntil([] { return (firePortSeen.load() & 0x80) == 0; }));
    padButton(SDL_CONTROLLER_BUTTON_A, false);

    // The keyboard's pause key, Down and Fire: QUIT; the game quits to its title, which brings
    // the main menu back.
    lastAnswer = 0;
    pushKey(SDL_SCANCODE_P, true);
    ASSERT_TRUE(stepUntil([] { return pauseKeysSeen.load() == 2; }));
    pushKey(SDL_SCANCODE_P, false);
    ASSERT_TRUE(stepUntil([&] { return main().childId == MainState::kPause; }));
    step(1);  // a key already down at the menu's first update counts as held from before
    tapKey(SDL_SCANCODE_DOWN);
    tapKey(SDL_SCANCODE_K);
    ASSERT_TRUE(stepUntil([] { return lastAnswer.load() != 0; }));
    EXPECT_EQ(lastAnswer.load(), 2u);
    EXPECT_TRUE(stepUntil([&] { return main().childId == MainState::kMenu; }));
}

// A player who chooses quickly, or a busy machine: the menu's own load is still pending when
// START NEW GAME is chosen. The start waits for it and starts the game.
TEST_F(ApplicationDrive, StartNewGameWhileTheMenusLoadIsPendingStartsTheGame) {
    throughTheLogos();
    holdingTheHook = true;
    ASSERT_TRUE(stepUntil([] { return hookHeld.load(); }));
    tapPad(SDL_CONTROLLER_BUTTON_A);  // the title to the menu, which asks for its snapshot
    ASSERT_EQ(main().childId, MainState::kMenu);
    tapPad(SDL_CONTROLLER_BUTTON_A);  // PLAY
    tapPad(SDL_CONTROLLER_BUTTON_A);  // ONE PLAYER & CPU
    ASSERT_TRUE(Sim68k::snapshotRequestPending()) << "the menu's load is held";
    // The game thread gets round to it while the start waits.
    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holdingTheHook = false;
    });
    tapPad(SDL_CONTROLLER_BUTTON_A);  // START NEW GAME
    release.join();
    EXPECT_EQ(main().childId, MainState::kGame);
    ASSERT_NE(services::gameSession, nullptr);
    EXPECT_EQ(services::gameSession->lastError, "");
    EXPECT_FALSE(Sim68k::snapshotRequestPending());
    // The game runs: its pause key opens the pause menu.
    pushKey(SDL_SCANCODE_P, true);
    ASSERT_TRUE(stepUntil([] { return pauseKeysSeen.load() == 1; })) << "the game saw no pause key";
    pushKey(SDL_SCANCODE_P, false);
    EXPECT_TRUE(stepUntil([&] { return main().childId == MainState::kPause; }));
}

}  // namespace
