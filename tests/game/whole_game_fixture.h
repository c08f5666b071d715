// Test support: a whole-game run on the synthetic game, or on the variant of it that `Variant`
// makes, with a fresh machine booted for every test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/behaviours/behaviours.h"
#include "game/entries/camera.h"
#include "game/flow/flow.h"
#include "game/flow/flow_vars.h"
#include "game/loading/loading.h"
#include "game/registry.h"
#include "game/sequences/sequences_vars.h"
#include "game/entries/update.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_enemies.h"
#include "tests/harness/synthetic_game.h"
#include "tests/harness/synthetic_scripts.h"

namespace vxtest {

// True while the code from `entry` to the next registered routine runs: the instruction is there,
// or it has called what runs now. `entry` may be an entry inside a routine.
inline bool running(uint32_t entry) {
    const std::span<const Sim68k::RoutineEntry> routines = game::routineRegistry();
    const auto next = std::upper_bound(routines.begin(), routines.end(), entry,
                                       [](uint32_t e, const Sim68k::RoutineEntry& r) { return e < r.entry; });
    const uint32_t end = next != routines.end() ? next->entry : entry + 2;
    auto inside = [&](uint32_t a) { return a >= entry && a < end; };
    return inside(Sim68k::programCounter) ||
           std::any_of(Sim68k::dispatchStack.begin(), Sim68k::dispatchStack.end(),
                       [&](int32_t a) { return inside(static_cast<uint32_t>(a)); });
}

// What the whole-game tests name the game's variables and places by.
namespace whole_game {

using namespace Sim68k;
namespace flow = game::flow;
namespace vars = game::vars;
namespace be = game::behaviours::entry;
using vxtest::running;

constexpr uint32_t var(int32_t offset) { return flow::kVariables + static_cast<uint32_t>(offset); }

// The frame of level 1 at which the tests build what they put about the players.
inline constexpr uint64_t kArenaFrame = 380;
inline constexpr uint32_t kPlayer1 = var(vars::kPlayer1Entity);
inline constexpr uint32_t kPlayer2 = var(vars::kPlayer2Entity);

// True while the entity record at `record` is in play.
inline bool active(uint32_t record) { return (readByte(record + vars::kEntityStateFlags) & 0x80) != 0; }

// Record `i` of the shot pool.
inline uint32_t shotRecord(int i) { return var(flow::kShotPool + i * vars::kEntityRecordSize); }

// A place on the map in pixels: an entity's top left; -1 while it is not seen.
struct Point {
    int x = -1, y = -1;
};

// The most two places differ by in either direction.
inline int chebyshev(Point a, Point b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// True when the 16 by 16 box at `p` covers a wall tile of the arena.
inline bool inAWall(Point p) {
    for (int dy : {0, 15}) {
        for (int dx : {0, 15}) {
            if (vxtest::arenaTileAt(static_cast<uint16_t>((p.x + dx) / 16), static_cast<uint16_t>((p.y + dy) / 16)) ==
                vxtest::kArenaWallTile) {
                return true;
            }
        }
    }
    return false;
}

// The boss gauge's fill lengths, as the status panel hands them to the gauge drawing while
// recordGauge stands in for it; drawGauges is the drawing it replaced, which it goes on to.
inline std::vector<int> gaugeFills;
inline Routine drawGauges = nullptr;
inline void recordGauge(uint32_t entry) {
    gaugeFills.push_back(D(7).getWord());
    if (drawGauges != nullptr) drawGauges(entry);
}

// The digits the status panel last drew at each {x, row}, as text, while recordPanelDigits stands
// in for the digit drawing (drawPanelDigits, which it goes on to); the panel's fields stand at
// x 176 (the funds), 16 (player 1's reserve lives) and 56 (player 1's score).
inline std::map<std::pair<uint16_t, uint16_t>, std::string> panelDigits;
inline Routine drawPanelDigits = nullptr;
inline void recordPanelDigits(uint32_t entryAddress) {
    if (entryAddress == game::camera::entry::kDrawPanelDigits) {
        std::string text;
        for (uint32_t i = 0; i <= D(5).getWord(); ++i) text += static_cast<char>('0' + readByte(A(0).getLong() + i));
        panelDigits[{D(6).getWord(), D(7).getWord()}] = text;
    }
    if (drawPanelDigits != nullptr) drawPanelDigits(entryAddress);
}

// The final battle's boss with `energy`, six tiles right of the tile of player 1's place (x, y),
// in an arena of its own with its defeat script; call between two frames of play.
inline void placeBossRightOf(int x, int y, uint8_t energy) {
    const auto c = static_cast<uint16_t>(x / 16), row = static_cast<uint16_t>(y / 16);
    vxtest::ArenaEnemy boss{be::kEmptyBehaviour, static_cast<uint16_t>(16 * (c + 6)), static_cast<uint16_t>(16 * row), 0, 5};
    boss.init = game::update::entry::kInitBossEnemy;
    boss.energy = energy;
    boss.boss = true;
    const vxtest::ArenaEnemy enemies[] = {boss};
    std::string error;
    EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
    EXPECT_TRUE(vxtest::writeScriptBlocks(&error)) << error;
    vxtest::useBossDefeatScript(0);
}

// Stands in for the front end once the game has come back to it: the run ends there.
inline bool frontEndEntered = false;
inline void holdAtFrontEnd(uint32_t) {
    frontEndEntered = true;
    runState = Stopping;
}

// True when rows `from` to 15 of the 16x16 glyph of `c`, 64 bytes a glyph from `font`, stand at
// byte `column` of the two-plane page at `page` (40 bytes a row), the glyph's top at `row`.
inline bool hasPageGlyph(uint32_t page, uint32_t font, char c, uint32_t column, uint32_t row = 0, uint32_t from = 0) {
    constexpr uint32_t kRowBytes = 40;
    const uint32_t glyph = font + 64 * static_cast<uint32_t>(c - 'A');
    for (uint32_t r = from; r < 16; ++r) {
        const uint32_t cell = page + column + (row + r) * kRowBytes;
        for (uint32_t b = 0; b < 2; ++b) {
            if (readByte(cell + b) != readByte(glyph + 4 * r + b)) return false;
            if (readByte(cell + game::sequences::kTextPlaneDistance + b) != readByte(glyph + 4 * r + 2 + b)) return false;
        }
    }
    return true;
}

}  // namespace whole_game

// Into level 1 through the front end's fire presses, then standing still from frame 360.
inline const std::vector<JoystickInput> kIntoLevelOne = {
    {0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {360, false, 0}};

// Fire out of the intro at frame 150, then a press of five frames every 30 frames from frame 250
// until 900: through the title, the start choice and the front end's screens after them.
inline const std::vector<JoystickInput> kFireThroughTheFrontEnd = [] {
    std::vector<JoystickInput> script = {{0, false, 0}, {150, true, 0}, {200, false, 0}};
    for (uint64_t f = 250; f < 900; f += 30) {
        script.push_back({f, true, 0});
        script.push_back({f + 5, false, 0});
    }
    return script;
}();

// Boots `run` to the front end, then plays level 1 until `frame` from what `enter` (by default
// GameRun::enterLevelOne) leaves as the front end's choices: a routine reached that is not built
// yet, or a label fault, fails the test. False when the boot did not reach the front end.
[[nodiscard]] inline bool playLevelOne(GameRun& run, uint64_t frame,
                                       const std::function<std::vector<Sim68k::UnbuiltCall>()>& enter = {}) {
    if (!run.bootToFrontEnd()) return false;
    run.stopAtFrame = frame;
    for (const Sim68k::UnbuiltCall& u : enter ? enter() : run.enterLevelOne()) {
        ADD_FAILURE() << "reached routine " << u.name << ", which is not built yet";
    }
    for (const Sim68k::LabelFault& f : Sim68k::labelFaults()) ADD_FAILURE() << "label fault in " << f.routine;
    return true;
}

// Every frame of play in `b` started at the dispatch depth and stack pointer of the first.
inline void expectEveryFrameAtOneDepth(const std::vector<FrameBoundary>& b) {
    for (size_t i = 1; i < b.size(); ++i) {
        ASSERT_EQ(b[i].depth, b[0].depth) << "frame " << i;
        ASSERT_EQ(b[i].stack, b[0].stack) << "frame " << i;
    }
}

// Joystick input from `frame` on, let go `frames` frames later.
inline void press(std::vector<JoystickInput>& script, uint64_t frame, bool fire, uint16_t joy1dat, uint64_t frames = 6) {
    script.push_back({frame, fire, joy1dat});
    script.push_back({frame + frames, false, 0});
}

// Calls the routine at `entry` from outside every routine and runs until it returns or the run
// stops at `stopAtFrame`; true when it returned first.
[[nodiscard]] inline bool returnsBefore(GameRun& run, uint32_t entry, uint64_t stopAtFrame) {
    run.stopAtFrame = stopAtFrame;
    Sim68k::runState = Sim68k::Running;
    Sim68k::programCounter = 0;
    Sim68k::callSubroutine(static_cast<int32_t>(entry));
    return run.frames < run.stopAtFrame;
}

// From the boot through the intro to the title, where fire is pressed at frame 400; from then
// until frame 430 each frame calls `listen`. Returns the routines reached that are not built yet.
inline std::vector<Sim68k::UnbuiltCall> fireOnTheTitle(GameRun& run, const std::function<void(uint64_t)>& listen) {
    run.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {400, true, 0}, {405, false, 0}};
    run.stopAtFrame = 430;
    run.onFrame = [&](uint64_t frame) {
        if (frame >= 400) listen(frame);
    };
    return run.enter(game::flow::entry::kGameMain);
}

// The boot of a game that cannot go on, to frame 400: it never reaches the front end, and the
// fatal error's colour flash runs from the intro's start-up on, red, blue and yellow in turn (a
// frame's blank sees whichever was written last).
inline void expectTheFatalColourFlash(GameRun& run) {
    constexpr uint32_t kColor00 = 0xDFF180;
    std::set<uint16_t> colours;
    uint64_t flashing = 0;
    run.onFrame = [&](uint64_t) {
        if (Sim68k::programCounter >= game::loading::entry::kFatalErrorFlash && Sim68k::programCounter < 0x92DB8) {
            ++flashing;
            colours.insert(Sim68k::readWord(kColor00));
        }
    };
    EXPECT_FALSE(run.bootToFrontEnd(400));
    run.onFrame = nullptr;
    EXPECT_EQ(run.frames, 400u);
    EXPECT_GT(flashing, 200u) << "the flash from the intro's start-up on";
    const std::set<uint16_t> flash = {0x00F, 0xF00, 0xFF0};
    EXPECT_GE(colours.size(), 2u);
    EXPECT_TRUE(std::includes(flash.begin(), flash.end(), colours.begin(), colours.end()));
}

template <void (*Variant)(SyntheticGame&) = nullptr>
class WholeGameOf : public RoutineTest {
protected:
    WholeGameOf() = default;
    // A run on `game` in place of the variant.
    explicit WholeGameOf(SyntheticGame game) : game_(std::move(game)) {}

    void SetUp() override {
        RoutineTest::SetUp();
        std::string error;
        ASSERT_TRUE(run_.freshMachine(&error)) << error;
    }

    static SyntheticGame made() {
        SyntheticGame g = buildSyntheticGame();
        if (Variant != nullptr) Variant(g);
        return g;
    }

    // The data folder is copied when the run is made: a variant must be applied before.
    SyntheticGame game_ = made();
    GameRun run_{game_};
};

// A whole-game run whose joystick goes into level 1 on kIntoLevelOne.
template <void (*Variant)(SyntheticGame&) = nullptr>
class WholeGameLevelOneOf : public WholeGameOf<Variant> {
protected:
    using WholeGameOf<Variant>::WholeGameOf;

    void SetUp() override {
        WholeGameOf<Variant>::SetUp();
        this->run_.script = kIntoLevelOne;
    }
};

using WholeGameLevelOne = WholeGameLevelOneOf<>;

}  // namespace vxtest
