// The entry addresses the game flow calls: its own (game/entries/flow.h) and every other
// folder's, each named once by the folder that owns the routine. Every call goes through the
// runtime by address, so a callee built later slots in unchanged.
#pragma once

#include "game/entries.h"

namespace game::flow::entry {
using namespace game::entries;
}  // namespace game::flow::entry
