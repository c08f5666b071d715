// New-game and level resets, the pool cursors and the two random sources.
//
// Steps at odd addresses stand for instructions whose own address is not known (see
// game_main.cpp).
#include <cstdint>

#include "game/flow/flow.h"
#include "game/flow/flow_calls.h"
#include "game/flow/flow_ops.h"
#include "game/flow/flow_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::flow {

using namespace Sim68k;

// What a new game starts without, then everything of a level start.
void resetForNewGame(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x80D30) { clrL(var(kPartyFunds)); }
    VX_STEP(0x80D33) { clrL(var(kPlayerScore)); }
    VX_STEP(0x80D35) { clrL(var(kPlayerScore + 4)); }
    VX_STEP(0x80D37) { clrW(var(kExtraLifeIndex)); }
    VX_STEP(0x80D39) { clrW(var(kExtraLifeIndex + 2)); }
    VX_STEP(0x80D3B) { moveq(0xFF, D(0)); }
    VX_STEP(0x80D3D) { moveW(D(0).getWord(), var(kBossPointX)); }
    VX_STEP(0x80D3F) { moveW(D(0).getWord(), var(kBossPointY)); }
    // Empty sprite slots make the level set-up load the characters' sprites again.
    VX_STEP(0x80D41) { clrL(var(kPlayer1SpriteGraphics)); }
    VX_STEP(0x80D43) { clrL(var(kPlayer2SpriteGraphics)); }
    VX_STEP(0x80D45) { moveWEa(var(kStartingLives), var(kPlayerLives)); }
    VX_STEP(0x80D47) { moveWEa(var(kStartingLives), var(kPlayerLives + 2)); }
    VX_STEP(0x80D49) { clrB(var(kFinalBattleFlag)); }
    VX_STEP(0x80D4B) { clrB(var(kEndingReady)); }
    VX_STEP(0x80D4D) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x80D4F) { VX_CALL(entry::kClearEntityRecord); }
    VX_STEP(0x80D51) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x80D53) { VX_CALL(entry::kClearEntityRecord); }
    VX_STEP(0x80D55) { VX_CALL(entry::kResetLevelState); }
    VX_STEP(0x80D57) { VX_RETURN; }
    VX_END;
}

// The start-of-level state, also at a checkpoint restart. Reseeding the random state makes the
// random bytes of a level the same every time it starts, which attract demos rely on.
void resetLevelState(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // Frame pacing.
    VX_STEP(0x80D84) { moveWImm(2, var(kFramesPerFlip)); }
    VX_STEP(0x80D87) { clrB(var(kVblanksSinceFlip)); }
    VX_STEP(0x80D89) { clrW(var(kFrameCount)); }
    VX_STEP(0x80D8B) { clrW(var(kFrameCountHigh)); }
    VX_STEP(0x80D8D) { clrL(var(kElapsedTime)); }
    // Panel redraw requests: bit 7 of each score and lives field.
    VX_STEP(0x80D8F) { bsetB(7, var(kPlayerScore)); }
    VX_STEP(0x80D91) { bsetB(7, var(kPlayerScore + 4)); }
    VX_STEP(0x80D93) { bsetB(7, var(kPlayerLives)); }
    VX_STEP(0x80D95) { bsetB(7, var(kPlayerLives + 2)); }
    VX_STEP(0x80D97) { moveBImm(0xFF, var(kPanelDirty)); }
    VX_STEP(0x80D99) { clrB(var(kLevelState)); }
    VX_STEP(0x80D9B) { clrW(var(kLevelWordE4A)); }
    VX_STEP(0x80D9D) { clrW(var(kLevelWordE4C)); }
    // Random state.
    VX_STEP(0x80D9F) { moveLImm(0x31415926, var(kRandomState)); }
    VX_STEP(0x80DA1) { moveLImm(0x53589793, var(kRandomStateLow)); }
    VX_STEP(0x80DA3) { clrW(var(kRandomTableIndex)); }
    VX_STEP(0x80DA5) { clrW(var(kEnemiesParkedCount)); }
    VX_STEP(0x80DA7) { clrW(var(kEnemiesRevivedCount)); }
    VX_STEP(0x80DA9) { clrW(var(kEnemiesSpawnedCount)); }
    VX_STEP(0x80DAB) { clrW(var(kLevelWordE06)); }
    // Timers off.
    VX_STEP(0x80DAD) { moveBImm(0xFF, var(kScreenFlashTimer)); }
    VX_STEP(0x80DAF) { moveWImm(0xFFFF, var(kShakeTimer)); }
    VX_STEP(0x80DB1) { moveWImm(0xFFFF, var(kBoostTimer)); }
    VX_STEP(0x80DB3) { clrB(var(kFlipTimerByte)); }
    // Computer partner.
    VX_STEP(0x80DB5) { moveWImm(0xFFFF, var(kPartnerTargetFrames)); }
    VX_STEP(0x80DB7) { moveWImm(10, var(kFollowIdleCounter)); }
    VX_STEP(0x80DB9) { clrW(var(kPartnerGoalOptionIndex)); }
    VX_STEP(0x80DBB) { clrL(var(kPartnerTarget)); }
    VX_STEP(0x80DBD) { moveWImm(3, var(kEvadeCooldown)); }
    VX_STEP(0x80DBF) { moveWImm(3, var(kDodgeCooldown)); }
    VX_STEP(0x80DC1) { moveWImm(3, var(kHazardCooldown)); }
    VX_STEP(0x80DC3) { moveWImm(20, var(kPartnerGoalTimer)); }
    VX_STEP(0x80DC5) { moveWImm(0xFFFF, var(kPartnerGoalCellX)); }
    VX_STEP(0x80DC7) { moveWImm(0xFFFF, var(kPartnerGoalCellY)); }
    VX_STEP(0x80DC9) { clrW(var(kStuckDetectors)); }
    VX_STEP(0x80DCB) { clrL(var(kStuckDetectors + 2)); }
    VX_STEP(0x80DCD) { clrW(var(kStuckDetectors + 6)); }
    VX_STEP(0x80DCF) { clrL(var(kStuckDetectors + 8)); }
    // Timers and the pending exit.
    VX_STEP(0x80DD1) { moveWImm(0xFFFF, var(kFreezeTimer)); }
    VX_STEP(0x80DD3) { moveWImm(0xFFFF, var(kTimedObjectTimer)); }
    VX_STEP(0x80DD5) { moveWImm(0xFFFF, var(kCeaseFireTimer)); }
    VX_STEP(0x80DD7) { moveWImm(0xFFFF, var(kInvulnerabilityTimer)); }
    VX_STEP(0x80DD9) { moveWImm(0xFFFF, var(kRespawnInvulnerabilityTimer)); }
    VX_STEP(0x80DDB) { moveLImm(0xFFFFFFFF, var(kTimedObjectPtr)); }
    VX_STEP(0x80DDD) { moveWImm(0xFFFF, var(kPendingExit)); }
    VX_STEP(0x80DDF) { moveWImm(0xFFFF, var(kExitCountdown)); }
    VX_STEP(0x80DE1) { lea(var(kRecentFacings), A(0)); }
    VX_STEP(0x80DE3) { moveq(31, D(0)); }
    VX_STEP(0x80DE5) { clrB(eaPostIncB(A(0))); }
    VX_STEP(0x80DE7) { if (dbcc(kF, D(0))) VX_JUMP(0x80DE5); }
    VX_STEP(0x80DE9) { lea(var(kHiddenTriggerDoneBits), A(0)); }
    VX_STEP(0x80DEB) { moveq(7, D(0)); }
    VX_STEP(0x80DED) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x80DEF) { if (dbcc(kF, D(0))) VX_JUMP(0x80DED); }
    // Camera mode 0 puts the camera on the first live player at once; then on an 8-pixel grid.
    VX_STEP(0x80DF1) { moveWEa(var(kCameraMode), eaPreDecW(activeStackPointer())); }
    VX_STEP(0x80DF3) { clrW(var(kCameraMode)); }
    VX_STEP(0x80DF5) { VX_CALL(entry::kUpdateCamera); }
    VX_STEP(0x80DF7) { moveWEa(eaPostIncW(activeStackPointer()), var(kCameraMode)); }
    VX_STEP(0x80DF9) { andWImm(0xFFF8, var(kCameraX)); }
    VX_STEP(0x80DFB) { andWImm(0xFFF8, var(kCameraY)); }
    VX_STEP(0x80DFD) { moveWImm(0xFFFF, var(kRespawnCameraRequest)); }
    VX_STEP(0x80DFF) { VX_CALL(entry::kInitNavGrids); }
    VX_STEP(0x80E01) { VX_CALL(entry::kClearTileDissolves); }
    VX_STEP(0x80E03) { VX_CALL(entry::kResetPoolCursors); }
    VX_STEP(0x80E05) { VX_RETURN; }
    VX_END;
}

// Rewinds the rotating allocation cursors of the shot, effect and enemy pools.
void resetPoolCursors(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x80EB6) { lea(var(kShotPool), A(4)); }
    VX_STEP(0x80EB9) { moveL(A(4).getLong(), var(kShotPoolCursor)); }
    VX_STEP(0x80EBB) { moveq(50, D(7)); }
    VX_STEP(0x80EBD) { moveW(D(7).getWord(), var(kShotPoolLeft)); }
    VX_STEP(0x80EBF) { lea(var(kEffectPool), A(4)); }
    VX_STEP(0x80EC1) { moveL(A(4).getLong(), var(kEffectPoolCursor)); }
    VX_STEP(0x80EC3) { moveq(25, D(7)); }
    VX_STEP(0x80EC5) { moveW(D(7).getWord(), var(kEffectPoolLeft)); }
    VX_STEP(0x80EC7) { lea(var(kEntityTable), A(4)); }
    VX_STEP(0x80EC9) { moveL(A(4).getLong(), var(kEnemyPoolCursor)); }
    VX_STEP(0x80ECB) { moveq(20, D(7)); }
    VX_STEP(0x80ECD) { moveW(D(7).getWord(), var(kEnemyPoolLeft)); }
    VX_STEP(0x80ECF) { VX_RETURN; }
    VX_END;
}

// A two-long additive generator worked in 16-bit halves through the extend bit: the moves and
// swaps between the additions leave X alone.
void randomNext(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x80EE2) { movemLPredec(range(D(1), D(2)), activeStackPointer()); }
    VX_STEP(0x80EE5) { moveLEa(var(kRandomState), D(0)); }
    VX_STEP(0x80EE7) { moveLEa(var(kRandomStateLow), D(1)); }
    VX_STEP(0x80EE9) { addW(D(0).getWord(), D(0)); }
    VX_STEP(0x80EEB) { moveL(D(0).getLong(), D(2)); }
    VX_STEP(0x80EED) { addxW(D(1), D(0)); }
    VX_STEP(0x80EEF) { swap(D(0)); }
    VX_STEP(0x80EF1) { swap(D(1)); }
    VX_STEP(0x80EF3) { addxW(D(1), D(0)); }
    VX_STEP(0x80EF5) { swap(D(0)); }
    VX_STEP(0x80EF7) { moveL(D(0).getLong(), var(kRandomState)); }
    VX_STEP(0x80EF9) { moveL(D(2).getLong(), var(kRandomStateLow)); }
    VX_STEP(0x80EFB) { movemLPostinc(activeStackPointer(), range(D(1), D(2))); }
    VX_STEP(0x80EFD) { VX_RETURN; }
    VX_END;
}

// The next byte of the 512-byte table in the image; only D0's low word changes.
void randomByte(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x80F12) { addqW(1, var(kRandomTableIndex)); }
    VX_STEP(0x80F15) { moveWEa(var(kRandomTableIndex), D(0)); }
    VX_STEP(0x80F17) { andWImm(0x1FF, D(0)); }
    VX_STEP(0x80F19) { moveBEa(eaPcIndex(D(0).getLong(), kRandomTable), D(0)); }
    VX_STEP(0x80F1B) { VX_RETURN; }
    VX_END;
}

}  // namespace game::flow
