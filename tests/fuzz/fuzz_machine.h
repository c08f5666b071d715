// The machine for fuzz targets that run translated game routines: the routines installed once,
// and calls with an instruction budget. A call that runs past its budget is a hang, and ends the
// run as a finding with the routine's address.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/registry.h"
#include "runtime/dispatch.h"
#include "runtime/hook.h"
#include "runtime/machine.h"

namespace fuzz {

inline constexpr uint32_t kStackTop = 0x7FF00;  // below the game image

inline uint64_t instructionsLeft = 0;
inline uint32_t calledAddress = 0;

inline void countInstruction() {
    if (instructionsLeft-- == 0) {
        std::fprintf(stderr, "the call of 0x%06X ran past its instruction budget (last at 0x%06X)\n",
                     calledAddress, Sim68k::programCounter);
        std::abort();
    }
}

inline void prepareGameMachine() {
    static const bool ready = [] {
        Sim68k::resetMachineState();
        Sim68k::setUnbuiltPolicy(Sim68k::UnbuiltPolicy::RecordAndStop);
        std::string error;
        if (!game::installGameRoutines(&error)) {
            std::fprintf(stderr, "fuzz harness: %s\n", error.c_str());
            std::abort();
        }
        Sim68k::collectLabels();
        Sim68k::vblankSleep = nullptr;
        return true;
    }();
    (void)ready;
}

// Calls the routine at `address` as a JSR from outside every routine would.
inline void callRoutine(uint32_t address, uint64_t budget) {
    Sim68k::clearUnbuiltCalls();
    Sim68k::runState = Sim68k::Running;
    Sim68k::programCounter = 0;
    Sim68k::statusRegister = 0x2000;
    Sim68k::registerFile[15].value = static_cast<int32_t>(kStackTop);
    Sim68k::supervisorStackPointer.value = static_cast<int32_t>(kStackTop - 0x1000);
    instructionsLeft = budget;
    calledAddress = address;
    Sim68k::hookProbe = &countInstruction;
    Sim68k::callSubroutine(static_cast<int32_t>(address));
    Sim68k::hookProbe = nullptr;
    Sim68k::runState = Sim68k::Running;
}

}  // namespace fuzz
