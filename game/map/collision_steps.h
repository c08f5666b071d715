// Step sequences the map collision routines share. Each expands to VX_STEPs inside a routine's
// body, at `pc`, pc + 2, ... (pc odd: steps whose own addresses are not known).
#pragma once

#include "game/map/map_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

// A0 := the cell (D6, D7) of the map: tileMapPtr + D7 x mapRowBytes + 2 x D6, the offset taken
// as a signed word. Six steps; D0 changes.
#define MAP_BASE_CELL(pc)                                                                        \
    VX_STEP(pc) { ::Sim68k::moveW(::Sim68k::D(7).getWord(), ::Sim68k::D(0)); }                   \
    VX_STEP((pc) + 2) { ::Sim68k::muluWEa(::game::var(::game::map::kMapRowBytes), ::Sim68k::D(0)); } \
    VX_STEP((pc) + 4) { ::Sim68k::addWEa(::Sim68k::D(6), ::Sim68k::D(0)); }                      \
    VX_STEP((pc) + 6) { ::Sim68k::addWEa(::Sim68k::D(6), ::Sim68k::D(0)); }                      \
    VX_STEP((pc) + 8) { ::Sim68k::moveaL(::game::var(::game::map::kTileMapPtr), ::Sim68k::A(0)); } \
    VX_STEP((pc) + 10) { ::Sim68k::addaWEa(::Sim68k::D(0), ::Sim68k::A(0)); }
