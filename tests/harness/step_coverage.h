// Developer support: which translated steps the whole-game runs perform. Off unless the
// environment variable VX_STEP_COVERAGE names a file when the first run starts; then every
// instruction's address is marked, and each run adds what it performed to that file, one line per
// step of every translated routine: its address, its routine and 1 when it ran (tools/step-coverage
// reads it). Off, nothing is marked and nothing costs.
#pragma once

#include "runtime/hook.h"

namespace vxtest {

// The probe a run installs: `probe` itself, or one that marks the instruction's address first.
Sim68k::HookProbe withStepRecording(Sim68k::HookProbe probe);

// Adds the steps marked so far to the file; nothing when off. Needs the game's label tables, so it
// is called while they are still those the run booted with.
void saveStepCoverage();

}  // namespace vxtest
