/*
 * Checks a target by range, label slot and routine membership, logging only the first rejection
 * per flag.
 */
#include "game/map/table_targets.h"

#include "runtime/dispatch.h"
#include "runtime/log.h"
#include "runtime/machine.h"

namespace game::map {

bool isOwnInstruction(uint32_t target, std::atomic<bool>& logged, const char* table) {
    // The range test must come first: it keeps larger targets out of the slot lookup.
    if (target < Sim68k::kMemorySize && Sim68k::labelSlots.get(target >> 1) != Sim68k::kNoLabel &&
        Sim68k::inCurrentRoutine(static_cast<int32_t>(target))) {
        return true;
    }
    // exchange reads and sets the flag atomically, so concurrent callers log once.
    if (!logged.exchange(true)) {
        Sim68k::logMessage("%s leads to 0x%06X, which is no instruction of its routine: skipped", table,
                           static_cast<unsigned>(target));
    }
    return false;
}

}  // namespace game::map
