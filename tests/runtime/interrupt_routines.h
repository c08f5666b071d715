// The test games of the hook tests: a main routine at 0x80000 and the interrupt routines the hook
// enters, level 3 at kLevel3 and level 2 at kLevel2. Level 2 only notes that it ran, through the
// test's own `Record`.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/dispatch.h"
#include "runtime/routine.h"

namespace interrupttest {

inline constexpr uint32_t kLevel3 = 0x81000;
inline constexpr uint32_t kLevel2 = 0x82000;

template <auto Record>
void level2Routine(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x82000) { Record("level2"); }
    VX_STEP(0x82002) { VX_RETURN; }
    VX_END;
}

inline std::array<Sim68k::RoutineEntry, 3> interruptGame(const char* mainName, Sim68k::Routine main,
                                                         Sim68k::Routine level3, Sim68k::Routine level2) {
    return {{{0x80000, mainName, main}, {kLevel3, "level3Routine", level3}, {kLevel2, "level2Routine", level2}}};
}

}  // namespace interrupttest
