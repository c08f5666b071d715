// Test support: a whole-game run on the synthetic game, or on the variant of it that `Variant`
// makes, with a fresh machine booted for every test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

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

template <void (*Variant)(SyntheticGame&) = nullptr>
class WholeGameOf : public RoutineTest {
protected:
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

}  // namespace vxtest
