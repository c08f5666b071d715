// A routine test whose instruction hook runs the real chips (the blitter, the copper capture) as
// the game thread's does, with A5 at the game variables in supervisor state, as after boot. The
// hook's clients are put back after each test.
#pragma once

#include "chips/copper.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"

namespace vxtest {

class ChipsRoutineTest : public RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        savedClients_ = Sim68k::hookClients;
        chips::installChipHooks();
        prepareGameMachine(gamevars::A5);
        Sim68k::statusRegister = 0x2000;
    }
    void TearDown() override {
        Sim68k::hookClients = savedClients_;
        RoutineTest::TearDown();
    }

private:
    Sim68k::HookClients savedClients_;
};

}  // namespace vxtest
