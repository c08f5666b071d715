// The game's entry routine and its direct helpers: boot, front-end loop, level set-up, the
// per-frame loop and level end, the frame sequences, resets and the random generators.
#pragma once

#include <cstdint>

#include "game/entries/flow.h"

namespace game::flow {

// 0x80000: entered by the game thread; never returns. Its text also holds the code pieces that
// other routines reach only by jumps, and one fall-through stub per other routine.
void gameMain(uint32_t entry);

void runTransitionFrames(uint32_t entry);    // 0x808F8
void recentreAfterRespawn(uint32_t entry);   // 0x80948
void runLevelStartSequence(uint32_t entry);  // 0x80B58
void resetForNewGame(uint32_t entry);        // 0x80D30
void resetLevelState(uint32_t entry);        // 0x80D84
void resetPoolCursors(uint32_t entry);       // 0x80EB6
void randomNext(uint32_t entry);             // 0x80EE2
void randomByte(uint32_t entry);             // 0x80F12

}  // namespace game::flow
