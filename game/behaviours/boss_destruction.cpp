// The final boss's two destruction sequences. Each takes over the frame loop for 101 frames of
// its own inside the frame that called it: the playfield and the entities drawn as they stand,
// explosion bobs at random places around the boss with a random explosion sound, and a flip a
// frame. The final one also hides the players, centres the view on the boss, flashes the palette
// to white and fades the screen out.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/behaviours/behaviours.h"
#include "game/behaviours/behaviours_vars.h"
#include "game/behaviours/enemy_ops.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::behaviours {

using namespace Sim68k;

// The first phase's end: small explosions around the boss, and in the last seven frames the
// large frames 16 down to 10 over the boss itself. Every register comes back.
void bossExplosionSequence(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x97008) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x9700B) { VX_CALL(entry::kClearEffectPools); }
    VX_STEP(0x9700D) { VX_CALL(entry::kClearShotPool); }
    VX_STEP(0x9700F) { moveaL(var(kBossEntityPtr), A(0)); }
    BOSS_EXPLOSION_BASE(0x97011, 0x14)
    BOSS_FREE_PARTICLES(0x97027)
    // The frame counter lives on the stack: the drawing routines keep no register.
    VX_STEP(0x97031) { moveWImm(kBossSequenceFrames, pushW()); }
    VX_STEP(0x97033) { VX_CALL(entry::kPlayRandomExplosionSound); }
    VX_STEP(0x97035) { VX_CALL(entry::kSpawnExplosionParticle); }
    VX_STEP(0x97037) { VX_CALL(entry::kSpawnExplosionParticle); }
    VX_STEP(0x97039) { VX_CALL(entry::kSpawnExplosionParticle); }
    VX_STEP(0x9703B) { VX_CALL(entry::kRedrawPlayfield); }
    VX_STEP(0x9703D) { VX_CALL(entry::kDrawEntitiesByLayer); }
    VX_STEP(0x9703F) { moveBImm(0xFF, var(kBobRestoreFlag)); }
    BOSS_DRAW_PARTICLES(0x97041, kExplosionFrameTable, entry::kDrawBob16x16, kSpriteSlot1)
    VX_STEP(0x97067) { cmpWImm(7, eaIndirect(sp())); }
    VX_STEP(0x97069) { if (branchTaken(kCC)) VX_JUMP(0x9707F); }
    VX_STEP(0x9706B) { moveWEa(eaIndirect(sp()), D(0)); }
    VX_STEP(0x9706D) { addWImm(10, D(0)); }
    VX_STEP(0x9706F) { moveaL(var(kSpriteSlot2), A(2)); }
    VX_STEP(0x97071) { moveBImm(0xFF, var(kBobFillRequest)); }
    VX_STEP(0x97073) { moveBImm(kExplosionColour, var(kBobFillColour)); }
    VX_STEP(0x97075) { moveWEa(var(kExplosionBaseX), D(6)); }
    VX_STEP(0x97077) { addWImm(0x14, D(6)); }
    VX_STEP(0x97079) { moveWEa(var(kExplosionBaseY), D(7)); }
    VX_STEP(0x9707B) { addWImm(0x14, D(7)); }
    VX_STEP(0x9707D) { VX_CALL(entry::kDrawBob32x32); }
    VX_STEP(0x9707F) { clrB(var(kBobRestoreFlag)); }
    VX_STEP(0x97081) { VX_CALL(entry::kFlipScreens); }
    VX_STEP(0x97083) { subqW(1, eaIndirect(sp())); }
    VX_STEP(0x97085) { if (branchTaken(kPL)) VX_JUMP(0x97033); }
    VX_STEP(0x97087) { addaLImm(2, sp()); }
    VX_STEP(0x97089) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x9708B) { VX_RETURN; }
    // spawnExplosionParticle
    BOSS_SPAWN_PARTICLE(0x97110, kExplosionFrameTable)
    VX_END;
}

// One of the eight explosion sounds at random; D1 is kept and D0.w is the sound.
void playRandomExplosionSound(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x971BA) { VX_CALL(entry::kRandomByte); }
    VX_STEP(0x971BD) { andWImm(7, D(0)); }
    VX_STEP(0x971BF) { moveBEa(eaPcIndex(D(0).getLong(), kExplosionSoundTable), D(0)); }
    VX_STEP(0x971C1) { moveL(D(1).getLong(), pushL()); }
    VX_STEP(0x971C3) { moveq(0, D(1)); }
    VX_STEP(0x971C5) { moveB(D(0).getByte(), D(1)); }
    VX_STEP(0x971C7) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x971C9) { moveLEa(popL(), D(1)); }
    VX_STEP(0x971CB) { VX_RETURN; }
    VX_END;
}

// The second phase's end. The colour table is copied to demoBuffer, which holds at most
// kDemoBufferColours entries, so that the white flash changes only the copy.
void bossFinalDestructionSequence(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x971DC) { moveaL(var(kCurrentPalette), A(1)); }
    VX_STEP(0x971DF) { lea(var(kDemoBuffer), A(0)); }
    VX_STEP(0x971E1) { moveWEa(eaPostIncW(A(1)), D(7)); }
    VX_STEP(0x971E3) { cmpWImm(kDemoBufferColours, D(7)); }
    VX_STEP(0x971E5) { if (branchTaken(kLS)) VX_JUMP(0x971E9); }
    VX_STEP(0x971E7) { moveWImm(kDemoBufferColours, D(7)); }
    VX_STEP(0x971E9) { moveW(D(7).getWord(), eaPostIncW(A(0))); }
    VX_STEP(0x971EB) { if (branchTaken(kEQ)) VX_JUMP(0x971F5); }
    VX_STEP(0x971ED) { muluW(3, D(7)); }
    VX_STEP(0x971EF) { subqW(1, D(7)); }
    VX_STEP(0x971F1) { moveBEa(eaPostIncB(A(1)), eaPostIncB(A(0))); }
    VX_STEP(0x971F3) { if (dbcc(kF, D(7))) VX_JUMP(0x971F1); }
    VX_STEP(0x971F5) { lea(var(kDemoBuffer), A(0)); }
    VX_STEP(0x971F7) { moveL(A(0).getLong(), var(kCurrentPalette)); }
    VX_STEP(0x971F9) { moveq(0, D(7)); }
    VX_STEP(0x971FB) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x971FD) { VX_CALL(entry::kClearEffectPools); }
    VX_STEP(0x971FF) { VX_CALL(entry::kClearShotPool); }
    VX_STEP(0x97201) { moveq(0, D(0)); }
    VX_STEP(0x97203) { moveBEa(var(kPlayer1Entity + kEntityStateFlags), D(0)); }
    VX_STEP(0x97205) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x97207) { clrB(var(kPlayer1Entity + kEntityStateFlags)); }
    VX_STEP(0x97209) { moveBEa(var(kPlayer2Entity + kEntityStateFlags), D(0)); }
    VX_STEP(0x9720B) { moveW(D(0).getWord(), pushW()); }
    VX_STEP(0x9720D) { clrB(var(kPlayer2Entity + kEntityStateFlags)); }
    VX_STEP(0x9720F) { moveaL(var(kBossEntityPtr), A(0)); }
    VX_STEP(0x97211) { moveWImm(4, eaDisp16(A(0), kEntityFrame)); }
    // The view on the boss, unclamped: its 32 x 32 bob's centre at the view's centre.
    VX_STEP(0x97213) { moveWEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x97215) { subWImm(0x90, D(0)); }
    VX_STEP(0x97217) { moveW(D(0).getWord(), var(kCameraX)); }
    VX_STEP(0x97219) { moveWEa(eaDisp16(A(0), kEntityY), D(0)); }
    VX_STEP(0x9721B) { subWImm(0x48, D(0)); }
    VX_STEP(0x9721D) { moveW(D(0).getWord(), var(kCameraY)); }
    BOSS_EXPLOSION_BASE(0x9721F, 0x1F)
    BOSS_FREE_PARTICLES(0x97235)
    VX_STEP(0x9723F) { moveWImm(kBossSequenceFrames, pushW()); }
    VX_STEP(0x97241) { cmpWImm(50, eaIndirect(sp())); }
    VX_STEP(0x97243) { if (branchTaken(kCS)) VX_JUMP(0x9724D); }
    VX_STEP(0x97245) { VX_CALL(entry::kPlayRandomExplosionSound); }
    VX_STEP(0x97247) { VX_CALL(entry::kSpawnLargeExplosionParticle); }
    VX_STEP(0x97249) { VX_CALL(entry::kSpawnLargeExplosionParticle); }
    VX_STEP(0x9724B) { VX_CALL(entry::kSpawnLargeExplosionParticle); }
    VX_STEP(0x9724D) { VX_CALL(entry::kRedrawPlayfield); }
    VX_STEP(0x9724F) { VX_CALL(entry::kDrawEntitiesByLayer); }
    VX_STEP(0x97251) { moveBImm(0xFF, var(kBobRestoreFlag)); }
    BOSS_DRAW_PARTICLES(0x97253, kLargeExplosionFrameTable, entry::kDrawBob32x32, kSpriteSlot2)
    VX_STEP(0x97279) { clrB(var(kBobRestoreFlag)); }
    VX_STEP(0x9727B) { VX_CALL(entry::kFlipScreens); }
    VX_STEP(0x9727D) { cmpWImm(16, eaIndirect(sp())); }
    VX_STEP(0x9727F) { if (branchTaken(kCC)) VX_JUMP(0x97285); }
    VX_STEP(0x97281) { VX_CALL(entry::kBrightenPaletteStep); }
    VX_STEP(0x97283) { clrL(var(kConvertedPalette)); }
    VX_STEP(0x97285) { cmpWImm(25, eaIndirect(sp())); }
    VX_STEP(0x97287) { if (branchTaken(kNE)) VX_JUMP(0x9728D); }
    VX_STEP(0x97289) { moveaL(var(kBossEntityPtr), A(0)); }
    VX_STEP(0x9728B) { moveWImm(6, eaDisp16(A(0), kEntityFrame)); }
    VX_STEP(0x9728D) { subqW(1, eaIndirect(sp())); }
    VX_STEP(0x9728F) { if (branchTaken(kPL)) VX_JUMP(0x97241); }
    VX_STEP(0x97291) { addaLImm(2, sp()); }
    VX_STEP(0x97293) { moveWEa(popW(), D(0)); }
    VX_STEP(0x97295) { moveB(D(0).getByte(), var(kPlayer2Entity + kEntityStateFlags)); }
    VX_STEP(0x97297) { moveWEa(popW(), D(0)); }
    VX_STEP(0x97299) { moveB(D(0).getByte(), var(kPlayer1Entity + kEntityStateFlags)); }
    VX_STEP(0x9729B) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x9729D) { clrB(var(kFadeRate)); }
    VX_STEP(0x9729F) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x972A1) { if (branchTaken(kNE)) VX_JUMP(0x972A5); }
    VX_STEP(0x972A3) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x972A5) { VX_CALL(entry::kStartFadeOutAlt); }
    // Only the vertical-blank handler clears the fade word; every pass is a step of its own.
    VX_STEP(0x972A7) { tstW(var(kPaletteFadeOut)); }
    VX_STEP(0x972A9) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x972A7); }
    VX_STEP(0x972AB) { clrB(var(kFadeRate)); }
    VX_STEP(0x972AD) { VX_RETURN; }
    // spawnLargeExplosionParticle
    BOSS_SPAWN_PARTICLE(0x9736C, kLargeExplosionFrameTable)
    VX_END;
}

}  // namespace game::behaviours
