// Entry addresses of the named folder's routines, and of the labels inside them that other code
// enters: the one place each is named. Constants only and nothing of game/ included, so any
// folder reaches them (through game/entries.h) without depending on that folder's routines.
#pragma once

#include <cstdint>

namespace game::playfield::entry {
inline constexpr uint32_t kClearMaskColumn = 0x82216;
inline constexpr uint32_t kFillMaskColumn = 0x82246;
inline constexpr uint32_t kScrollPlayfield = 0x82288;
inline constexpr uint32_t kScrollPlayfieldDown = 0x822C2;
inline constexpr uint32_t kScrollStepDown = 0x822FC;
inline constexpr uint32_t kScrollPlayfieldUp = 0x82372;
inline constexpr uint32_t kScrollStepUp = 0x823AC;
inline constexpr uint32_t kScrollPlayfieldLeft = 0x82420;
inline constexpr uint32_t kScrollStepLeft = 0x8245A;
inline constexpr uint32_t kScrollStepReset = 0x8251E;
inline constexpr uint32_t kScrollPlayfieldRight = 0x82528;
inline constexpr uint32_t kScrollStepRight = 0x82564;
inline constexpr uint32_t kMarkTilesDirty = 0x82646;
inline constexpr uint32_t kMarkBobAreaDirty = 0x82674;
inline constexpr uint32_t kMarkAreaDirty = 0x826E8;
inline constexpr uint32_t kMarkAreaTwoRows = 0x827D2;
inline constexpr uint32_t kMarkAreaOneRow = 0x827D8;
inline constexpr uint32_t kMarkAreaCountedRows = 0x8282A;
inline constexpr uint32_t kComputeSplitLine = 0x829C6;
inline constexpr uint32_t kResetScrollState = 0x82A04;
inline constexpr uint32_t kMarkAllTilesDirty = 0x82A6C;
inline constexpr uint32_t kRedrawPlayfield = 0x82A80;
inline constexpr uint32_t kDrawFullTileRows = 0x82B48;
inline constexpr uint32_t kDrawTileRowsSplit = 0x83044;
inline constexpr uint32_t kDrawTileRows = 0x830B0;
}  // namespace game::playfield::entry
