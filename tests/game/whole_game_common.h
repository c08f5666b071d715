// Test support: what several whole-game tests name alike beyond the fixture: the stick's
// directions, the class of a pickup, the host's play-track service and a count of the active
// entity records.
#pragma once

#include <cstdint>

#include "game/entities/entities_vars.h"
#include "game/game_vars.h"
#include "game/sound/sound_vars.h"
#include "runtime/machine.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/routine_harness.h"

namespace vxtest::whole_game {

// The joystick's direction word with the stick held left, right, down or up.
inline constexpr uint16_t kLeft = 0x300, kRight = 3, kDown = 1, kUp = 0x100;

using game::entities::kPickupClass;

// The host service the game asks to play a track.
inline constexpr uint32_t kPlayTrackService = vxtest::kHostServiceBase + 4 * game::sound::kSvcPlayTrack;

// The active records of `count` slots from `first`: all of them, or those of class `only`, or
// those of any class but `notClass`.
inline int activeRecords(int32_t first, int count, int only = -1, int notClass = -1) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t e = var(first + i * vars::kEntityRecordSize);
        if ((readByte(e + vars::kEntityStateFlags) & 0x80) == 0) continue;
        const int c = readByte(e + vars::kEntityClass);
        if ((only < 0 || c == only) && c != notClass) ++n;
    }
    return n;
}

}  // namespace vxtest::whole_game
