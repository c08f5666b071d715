// Test support: a whole-game run on the synthetic game, or on the variant of it that `Variant`
// makes, with a fresh machine booted for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_game.h"

namespace vxtest {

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
