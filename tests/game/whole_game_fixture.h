// Test support: a whole-game run on the synthetic game, or on the variant of it that `Variant`
// makes, with a fresh machine booted for every test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/behaviours/behaviours.h"
#include "game/flow/flow_vars.h"
#include "game/registry.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_game.h"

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

}  // namespace whole_game

// Into level 1 through the front end's fire presses, then standing still from frame 360.
inline const std::vector<JoystickInput> kIntoLevelOne = {
    {0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {360, false, 0}};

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
