// The scrolling playfield: three vertically circular screen buffers that follow the camera by
// moving one start offset, their dirty-tile masks, the marking of areas drawn over, and the
// per-frame redraw of the tiles marked.
#pragma once

#include <cstdint>

#include "game/entries/playfield.h"

namespace game::playfield {

void clearMaskColumn(uint32_t entry);       // 0x82216
void fillMaskColumn(uint32_t entry);        // 0x82246
void scrollPlayfield(uint32_t entry);       // 0x82288
void scrollPlayfieldDown(uint32_t entry);   // 0x822C2, step entry scrollStepDown 0x822FC
void scrollPlayfieldUp(uint32_t entry);     // 0x82372, step entry scrollStepUp 0x823AC
// 0x82420, step entry scrollStepLeft 0x8245A and the reset tail scrollStepReset 0x8251E.
void scrollPlayfieldLeft(uint32_t entry);
void scrollPlayfieldRight(uint32_t entry);  // 0x82528, step entry scrollStepRight 0x82564
void markTilesDirty(uint32_t entry);        // 0x82646
void markBobAreaDirty(uint32_t entry);      // 0x82674
void markAreaDirty(uint32_t entry);         // 0x826E8
void markAreaTwoRows(uint32_t entry);       // 0x827D2
void markAreaOneRow(uint32_t entry);        // 0x827D8
void markAreaCountedRows(uint32_t entry);   // 0x8282A
void computeSplitLine(uint32_t entry);      // 0x829C6
void resetScrollState(uint32_t entry);      // 0x82A04, second entry markAllTilesDirty 0x82A6C
void redrawPlayfield(uint32_t entry);       // 0x82A80, second entry drawFullTileRows 0x82B48
void drawTileRowsSplit(uint32_t entry);     // 0x83044
void drawTileRows(uint32_t entry);          // 0x830B0

}  // namespace game::playfield
