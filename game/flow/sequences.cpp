// Frame sequences run outside the main frame loop: the transition frames of a level end, the
// camera glide after a respawn, and the level-start sequence with its wait for fire.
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

// 21 frames in which the game goes on moving while the screen fades out (from the third).
void runTransitionFrames(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // dbcc with kF counts the low word of D7 down and branches until it reaches -1, so a start
    // value of 20 gives 21 passes, D7 running from 20 to 0.
    VX_STEP(0x808F8) { moveWImm(20, D(7)); }
    // The counter sits on the stack during the pass, so the calls below are free to use D7. The
    // matching pop has to come before the dbcc that counts it.
    VX_STEP(0x808FB) { movemLPredec(only(D(7)), activeStackPointer()); }
    // D7 is 20, 19, 18 in the first three passes, so the fade is started once, in the third.
    VX_STEP(0x808FD) { cmpWImm(18, D(7)); }
    VX_STEP(0x808FF) { if (branchTaken(kNE)) VX_JUMP(0x8090B); }
    VX_STEP(0x80901) { clrB(var(kFadeRate)); }
    // bset reports the bit as it was before being set. The branch below therefore skips
    // kStartFadeOut when bit 0 was already on, while kStartFadeOutAlt is called in both cases.
    VX_STEP(0x80903) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x80905) { if (branchTaken(kNE)) VX_JUMP(0x80909); }
    VX_STEP(0x80907) { VX_CALL(entry::kStartFadeOut); }
    VX_STEP(0x80909) { VX_CALL(entry::kStartFadeOutAlt); }
    VX_STEP(0x8090B) { VX_CALL(entry::kUpdateAllEntities); }
    VX_STEP(0x8090D) { VX_CALL(entry::kUpdateMotionFlags); }
    VX_STEP(0x8090F) { VX_CALL(entry::kRedrawPlayfield); }
    VX_STEP(0x80911) { VX_CALL(entry::kDrawEntitiesByLayer); }
    VX_STEP(0x80913) { VX_CALL(entry::kFlipScreens); }
    VX_STEP(0x80915) { movemLPostinc(activeStackPointer(), only(D(7))); }
    VX_STEP(0x80917) { if (dbcc(kF, D(7))) VX_JUMP(0x808FB); }
    VX_STEP(0x80919) { VX_RETURN; }
    VX_END;
}

// After a player-down: 11 frames with the players hidden, their respawn, a glide of the camera
// to them in 16-pixel steps along a line, then the level-start sequence.
void recentreAfterRespawn(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // A negative word means that no recentring was asked for; resetLevelState and the step below
    // both store 0xFFFF for this. Zero and positive values go on.
    VX_STEP(0x80948) { tstW(var(kRespawnCameraRequest)); }
    VX_STEP(0x8094B) { if (branchTaken(kPL)) VX_JUMP(0x8094F); }
    VX_STEP(0x8094D) { VX_RETURN; }
    // The request is used up before any frame runs, so the next call returns at once unless
    // something asks again.
    VX_STEP(0x8094F) { moveWImm(0xFFFF, var(kRespawnCameraRequest)); }
    VX_STEP(0x80951) { VX_CALL(entry::kDrawStatusPanel); }
    // 11 frames with both players hidden.
    VX_STEP(0x80953) { moveWImm(10, D(7)); }
    VX_STEP(0x80955) { movemLPredec(only(D(7)), activeStackPointer()); }
    VX_STEP(0x80957) { VX_CALL(entry::kUpdateAllEntities); }
    VX_STEP(0x80959) { VX_CALL(entry::kUpdateMotionFlags); }
    VX_STEP(0x8095B) { VX_CALL(entry::kRedrawPlayfield); }
    // Bit 6 is cleared in each pass after kUpdateAllEntities and right before drawing, so whatever
    // the update leaves in it cannot make a player visible in this frame.
    VX_STEP(0x8095D) { bclrB(6, var(kPlayer1Entity + kEntityStateFlags)); }
    VX_STEP(0x8095F) { bclrB(6, var(kPlayer2Entity + kEntityStateFlags)); }
    VX_STEP(0x80961) { clrW(var(kPlayer2Entity + kEntityOffscreenFrames)); }
    VX_STEP(0x80963) { VX_CALL(entry::kDrawEntitiesByLayer); }
    VX_STEP(0x80965) { VX_CALL(entry::kFlipScreens); }
    VX_STEP(0x80967) { movemLPostinc(activeStackPointer(), only(D(7))); }
    VX_STEP(0x80969) { if (dbcc(kF, D(7))) VX_JUMP(0x80955); }
    // The respawn.
    VX_STEP(0x8096B) { moveWEa(var(kCameraX), var(kRespawnCameraFrom)); }
    // The starting position has to be saved before kUpdateCamera runs further down, because that
    // call replaces kCameraX and kCameraY with the goal of the glide.
    VX_STEP(0x8096D) { moveWEa(var(kCameraY), var(kRespawnCameraFrom + 2)); }
    VX_STEP(0x8096F) { VX_CALL(entry::kClearEffectPools); }
    VX_STEP(0x80971) { VX_CALL(entry::kClearShotPool); }
    VX_STEP(0x80973) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x80975) { VX_CALL(entry::kRespawnPlayer); }
    VX_STEP(0x80977) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x80979) { VX_CALL(entry::kRespawnPlayer); }
    // Both players beside the respawn point (player 2's hotspot offset serves both).
    VX_STEP(0x8097B) { moveWEa(var(kRespawnPointX), D(0)); }
    VX_STEP(0x8097D) { moveWEa(var(kRespawnPointY), D(1)); }
    VX_STEP(0x8097F) { moveWEa(var(kPlayer2Entity + kEntitySizeClass), D(4)); }
    VX_STEP(0x80981) { VX_CALL(entry::kSubtractHotspotOffset); }
    // D0 keeps the corrected x for player 2 while D2 takes player 1's. With D0 at 200, player 1
    // goes to 184 and player 2 to 216, 32 pixels apart at the same y.
    VX_STEP(0x80983) { moveW(D(0).getWord(), D(2)); }
    VX_STEP(0x80985) { subWImm(16, D(2)); }
    VX_STEP(0x80987) { moveW(D(2).getWord(), var(kPlayer1Entity + kEntityX)); }
    // Current and previous positions are written alike, so the jump to the respawn point does not
    // remain as a difference between the two.
    VX_STEP(0x80989) { moveW(D(2).getWord(), var(kPlayer1Entity + kEntityPrevX)); }
    VX_STEP(0x8098B) { moveW(D(1).getWord(), var(kPlayer1Entity + kEntityY)); }
    VX_STEP(0x8098D) { moveW(D(1).getWord(), var(kPlayer1Entity + kEntityPrevY)); }
    VX_STEP(0x8098F) { addWImm(16, D(0)); }
    VX_STEP(0x80991) { moveW(D(0).getWord(), var(kPlayer2Entity + kEntityX)); }
    VX_STEP(0x80993) { moveW(D(0).getWord(), var(kPlayer2Entity + kEntityPrevX)); }
    VX_STEP(0x80995) { moveW(D(1).getWord(), var(kPlayer2Entity + kEntityY)); }
    VX_STEP(0x80997) { moveW(D(1).getWord(), var(kPlayer2Entity + kEntityPrevY)); }
    // Where the camera wants to be now, and back to where it was.
    VX_STEP(0x80999) { VX_CALL(entry::kUpdateCamera); }
    VX_STEP(0x8099B) { moveWEa(var(kCameraX), var(kRespawnCameraTo)); }
    VX_STEP(0x8099D) { moveWEa(var(kCameraY), var(kRespawnCameraTo + 2)); }
    VX_STEP(0x8099F) { moveWEa(var(kRespawnCameraFrom), var(kCameraX)); }
    VX_STEP(0x809A1) { moveWEa(var(kRespawnCameraFrom + 2), var(kCameraY)); }
    VX_STEP(0x809A3) { moveWEa(var(kRespawnCameraTo), D(0)); }
    // The glide is skipped only when both coordinates already match. A difference in x alone goes
    // straight to the line set-up, and y is compared only when x is equal.
    VX_STEP(0x809A5) { cmpWEa(var(kRespawnCameraFrom), D(0)); }
    VX_STEP(0x809A7) { if (branchTaken(kNE)) VX_JUMP(0x809B1); }
    VX_STEP(0x809A9) { moveWEa(var(kRespawnCameraTo + 2), D(0)); }
    VX_STEP(0x809AB) { cmpWEa(var(kRespawnCameraFrom + 2), D(0)); }
    VX_STEP(0x809AD) { if (branchTaken(kEQ)) VX_JUMP(0x80A33); }
    // The line: D2 major length with its step in D5, D3 minor length with its step in D4, on the
    // packed camera position (x high word, y low word, each modulo 4096).
    VX_STEP(0x809B1) { moveq(1, D(4)); }
    VX_STEP(0x809B3) { moveLImm(0x10000, D(5)); }
    // The word moves and subtractions below leave the upper half alone, so D2 is cleared as a long
    // first. The same is done for D3 and D6, which are later added as longs.
    VX_STEP(0x809B5) { moveq(0, D(2)); }
    VX_STEP(0x809B7) { moveWEa(var(kRespawnCameraTo), D(2)); }
    VX_STEP(0x809B9) { subWEa(var(kRespawnCameraFrom), D(2)); }
    VX_STEP(0x809BB) { if (branchTaken(kPL)) VX_JUMP(0x809C1); }
    // Adding 0xFFF and masking to 12 bits is a step of -1 modulo 4096: x = 5 gives 0x1004, which
    // masks to 4. The distance is then negated, so D2 holds a length and D5 the direction.
    VX_STEP(0x809BD) { moveLImm(0x0FFF0000, D(5)); }
    VX_STEP(0x809BF) { negW(D(2)); }
    VX_STEP(0x809C1) { moveq(0, D(3)); }
    VX_STEP(0x809C3) { moveWEa(var(kRespawnCameraTo + 2), D(3)); }
    VX_STEP(0x809C5) { subWEa(var(kRespawnCameraFrom + 2), D(3)); }
    VX_STEP(0x809C7) { if (branchTaken(kPL)) VX_JUMP(0x809CD); }
    VX_STEP(0x809C9) { moveLImm(0x00000FFF, D(4)); }
    VX_STEP(0x809CB) { negW(D(3)); }
    // This compares D3 with D2. When the y distance is larger, lengths and steps are exchanged
    // together, so D2 and D5 describe the longer axis whichever one it is.
    VX_STEP(0x809CD) { cmpW(D(2).getWord(), D(3)); }
    VX_STEP(0x809CF) { if (branchTaken(kLE)) VX_JUMP(0x809D5); }
    VX_STEP(0x809D1) { exg(D(2), D(3)); }
    VX_STEP(0x809D3) { exg(D(4), D(5)); }
    VX_STEP(0x809D5) { moveq(0, D(6)); }
    VX_STEP(0x809D7) { moveW(D(2).getWord(), D(6)); }
    // The error term starts at half the major length, which centres the minor steps along the
    // line.
    VX_STEP(0x809D9) { lsrW(1, D(6)); }
    // The line state goes to memory because the calls in each glide frame may use these registers.
    // Every frame loads it again at its start.
    VX_STEP(0x809DB) { moveW(D(2).getWord(), var(kLineStepMajor)); }
    VX_STEP(0x809DD) { moveL(D(3).getLong(), var(kLineStepMinor)); }
    VX_STEP(0x809DF) { moveL(D(4).getLong(), var(kLineStepMinorStep)); }
    VX_STEP(0x809E1) { moveL(D(5).getLong(), var(kLineStepMajorStep)); }
    VX_STEP(0x809E3) { moveL(D(6).getLong(), var(kLineStepError)); }
    // One glide frame per 16 pixels of the major length; the rest is left to the camera.
    VX_STEP(0x809E5) { moveW(D(2).getWord(), D(7)); }
    // For a move of 72 pixels in x and 20 in y, 72 / 16 gives 4 glide frames covering 64 pixels,
    // with 8 left over. A major length below 16 gives zero and no glide at all.
    VX_STEP(0x809E7) { lsrW(4, D(7)); }
    VX_STEP(0x809E9) { if (branchTaken(kEQ)) VX_JUMP(0x80A33); }
    // dbcc runs one pass more than its counter, so 4 frames need a start value of 3.
    VX_STEP(0x809EB) { subqW(1, D(7)); }
    // The frame counter must be on the stack here, since D7 is reused below to count the 16 pixels
    // within the frame.
    VX_STEP(0x809ED) { movemLPredec(only(D(7)), activeStackPointer()); }
    VX_STEP(0x809EF) { moveWEa(var(kCameraX), D(0)); }
    // x moves to the high word so that one long addition can step either axis.
    VX_STEP(0x809F1) { swap(D(0)); }
    VX_STEP(0x809F3) { moveWEa(var(kCameraY), D(0)); }
    VX_STEP(0x809F5) { moveWEa(var(kLineStepMajor), D(2)); }
    VX_STEP(0x809F7) { moveLEa(var(kLineStepMinor), D(3)); }
    VX_STEP(0x809F9) { moveLEa(var(kLineStepMinorStep), D(4)); }
    VX_STEP(0x809FB) { moveLEa(var(kLineStepMajorStep), D(5)); }
    VX_STEP(0x809FD) { moveLEa(var(kLineStepError), D(6)); }
    VX_STEP(0x809FF) { moveq(15, D(7)); }
    // Masking before every pixel keeps y small enough that adding 0xFFF cannot carry into x: at
    // most 0xFFF + 0xFFF = 0x1FFE. Sixteen such additions without a mask could overflow the low
    // word.
    VX_STEP(0x80A01) { andLImm(0x0FFF0FFF, D(0)); }
    VX_STEP(0x80A03) { addL(D(5).getLong(), D(0)); }
    VX_STEP(0x80A05) { addL(D(3).getLong(), D(6)); }
    // The minor axis steps when the error exceeds the major length; equality does not count. With
    // lengths 72 and 20 the error starts at 36, becomes 56, then 76, so the first y step falls on
    // the second pixel and leaves 4.
    VX_STEP(0x80A07) { cmpW(D(2).getWord(), D(6)); }
    VX_STEP(0x80A09) { if (branchTaken(kLE)) VX_JUMP(0x80A0F); }
    VX_STEP(0x80A0B) { subW(D(2).getWord(), D(6)); }
    VX_STEP(0x80A0D) { addL(D(4).getLong(), D(0)); }
    VX_STEP(0x80A0F) { if (dbcc(kF, D(7))) VX_JUMP(0x80A01); }
    // The last pixel's additions have not been masked yet, so this is needed before the halves are
    // stored as camera coordinates.
    VX_STEP(0x80A11) { andLImm(0x0FFF0FFF, D(0)); }
    // Keeping the error lets the next frame continue the same line. In the 72 by 20 example it is
    // 68 after the first 16 pixels, with 4 y steps taken.
    VX_STEP(0x80A13) { moveL(D(6).getLong(), var(kLineStepError)); }
    VX_STEP(0x80A15) { moveW(D(0).getWord(), var(kCameraY)); }
    VX_STEP(0x80A17) { swap(D(0)); }
    VX_STEP(0x80A19) { moveW(D(0).getWord(), var(kCameraX)); }
    // Enemies are revived and parked after the new camera position is stored. The glide does not
    // call kUpdateAllEntities itself, unlike the 11 frames before the respawn.
    VX_STEP(0x80A1B) { VX_CALL(entry::kReviveParkedEnemies); }
    VX_STEP(0x80A1D) { VX_CALL(entry::kParkOffscreenEnemies); }
    VX_STEP(0x80A1F) { VX_CALL(entry::kUpdateMotionFlags); }
    VX_STEP(0x80A21) { VX_CALL(entry::kRedrawPlayfield); }
    VX_STEP(0x80A23) { VX_CALL(entry::kDrawTileDissolves); }
    VX_STEP(0x80A25) { bclrB(6, var(kPlayer1Entity + kEntityStateFlags)); }
    VX_STEP(0x80A27) { bclrB(6, var(kPlayer2Entity + kEntityStateFlags)); }
    VX_STEP(0x80A29) { VX_CALL(entry::kHideType27Entities); }
    VX_STEP(0x80A2B) { VX_CALL(entry::kDrawEntitiesByLayer); }
    VX_STEP(0x80A2D) { VX_CALL(entry::kFlipScreens); }
    VX_STEP(0x80A2F) { movemLPostinc(activeStackPointer(), only(D(7))); }
    VX_STEP(0x80A31) { if (dbcc(kF, D(7))) VX_JUMP(0x809ED); }
    // The level-start sequence, then both players drawable on the layer under them.
    VX_STEP(0x80A33) { VX_CALL(entry::kWaitFrame); }
    // The start sequence clears bit 6 of both players in every pass, so the bits can only be set
    // after it returns.
    VX_STEP(0x80A35) { VX_CALL(entry::kRunLevelStartSequence); }
    VX_STEP(0x80A37) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x80A39) { bsetB(6, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x80A3B) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(0x80A3D) { moveW(D(0).getWord(), var(kPlayer1Entity + kEntityLayer)); }
    VX_STEP(0x80A3F) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x80A41) { bsetB(6, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x80A43) { VX_CALL(entry::kTileAttrAtHotspot); }
    VX_STEP(0x80A45) { moveW(D(0).getWord(), var(kPlayer2Entity + kEntityLayer)); }
    VX_STEP(0x80A47) { VX_RETURN; }
    VX_END;
}

// The players' dithered appearance and the four-piece sign of every level start; the game waits
// for fire on the first frame (in an attract demo, 101 frames at most).
void runLevelStartSequence(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x80B58) { VX_CALL(entry::kMarkAllTilesDirty); }
    // nullEntity becomes the sign.
    VX_STEP(0x80B5B) { clrB(var(kNullEntity + kEntityStateFlags)); }
    // The sign borrows this record's size class and graphics from sprite bank 0. Its state flags
    // stay clear except while its pieces are being drawn.
    VX_STEP(0x80B5D) { moveWEa(var(kSpriteBank0SizeClass), var(kNullEntity + kEntitySizeClass)); }
    VX_STEP(0x80B5F) { moveLEa(var(kSpriteBankTable), var(kNullEntity + kEntityGraphicsPtr)); }
    VX_STEP(0x80B61) { moveBImm(9, var(kNullEntity + kEntityColour)); }
    VX_STEP(0x80B63) { clrW(var(kPlayer1Entity + kEntityFrame)); }
    VX_STEP(0x80B65) { clrW(var(kPlayer2Entity + kEntityFrame)); }
    VX_STEP(0x80B67) { VX_CALL(entry::kUpdateCamera); }
    VX_STEP(0x80B69) { VX_CALL(entry::kResetScrollState); }
    VX_STEP(0x80B6B) { VX_CALL(entry::kRedrawPlayfield); }
    VX_STEP(0x80B6D) { VX_CALL(entry::kHideType27Entities); }
    VX_STEP(0x80B6F) { bclrB(6, var(kPlayer1Entity + kEntityStateFlags)); }
    VX_STEP(0x80B71) { bclrB(6, var(kPlayer2Entity + kEntityStateFlags)); }
    VX_STEP(0x80B73) { VX_CALL(entry::kDrawEntitiesByLayer); }
    VX_STEP(0x80B75) { VX_CALL(entry::kFlipScreens); }
    // 11 passes: countdown c in D7, pass number p in D6, both kept on the stack (p on top).
    VX_STEP(0x80B77) { moveWImm(10, D(7)); }
    VX_STEP(0x80B79) { moveq(0, D(6)); }
    // The push order matters: D7 first and D6 second puts p at the stack pointer and c 4 bytes
    // above it, which is where the reads below expect them. At this point c + p is 10.
    VX_STEP(0x80B7B) { movemLPredec(only(D(7)), activeStackPointer()); }
    VX_STEP(0x80B7D) { movemLPredec(only(D(6)), activeStackPointer()); }
    VX_STEP(0x80B7F) { bclrB(6, var(kPlayer1Entity + kEntityStateFlags)); }
    VX_STEP(0x80B81) { bclrB(6, var(kPlayer2Entity + kEntityStateFlags)); }
    VX_STEP(0x80B83) { VX_CALL(entry::kRedrawPlayfield); }
    VX_STEP(0x80B85) { VX_CALL(entry::kHideType27Entities); }
    VX_STEP(0x80B87) { VX_CALL(entry::kDrawEntitiesByLayer); }
    // Passes 0 to 2 skip the players and with them the clear at the end of their block. The sign
    // block runs in those passes and clears the flag instead.
    VX_STEP(0x80B89) { moveBImm(0xFF, var(kBobRestoreFlag)); }
    // The players fade in over the last eight passes (dither patterns 7 down to 0).
    VX_STEP(0x80B8B) { moveLEa(eaDisp16(activeStackPointer(), 4), D(7)); }
    // The unsigned compare skips c = 10, 9 and 8. Pass 3 is the first to draw the players, with c
    // = 7, and pass 10 the last, with c = 0.
    VX_STEP(0x80B8D) { cmpWImm(8, D(7)); }
    VX_STEP(0x80B8F) { if (branchTaken(kCC)) VX_JUMP(0x80B9F); }
    VX_STEP(0x80B91) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x80B93) { VX_CALL(entry::kDrawEntityDithered); }
    // The pattern is read from the stack again because the call before may have changed D7.
    VX_STEP(0x80B95) { moveLEa(eaDisp16(activeStackPointer(), 4), D(7)); }
    VX_STEP(0x80B97) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x80B99) { VX_CALL(entry::kDrawEntityDithered); }
    VX_STEP(0x80B9B) { clrB(var(kBobRestoreFlag)); }
    // The sign shows over the first eight passes (dither patterns 0 to 7).
    VX_STEP(0x80B9F) { moveLEa(eaIndirect(activeStackPointer()), D(6)); }
    // p from 0 to 7 draws the sign, so in passes 3 to 7 it overlaps with the players.
    VX_STEP(0x80BA1) { cmpWImm(8, D(6)); }
    VX_STEP(0x80BA3) { if (branchTaken(kCC)) VX_JUMP(0x80BD9); }
    VX_STEP(0x80BA5) { lea(var(kNullEntity), A(6)); }
    VX_STEP(0x80BA7) { bsetB(7, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x80BA9) { clrW(eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x80BAB) { moveWEa(var(kCameraX), D(0)); }
    // The pieces use frames 0 to 3 at 96, 128, 160 and 192 pixels right of the camera and 64 below
    // it. Only frame and x change between them, and A6 has to survive each draw call.
    VX_STEP(0x80BAD) { addWImm(0x60, D(0)); }
    VX_STEP(0x80BAF) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x80BB1) { moveWEa(var(kCameraY), D(0)); }
    VX_STEP(0x80BB3) { addWImm(0x40, D(0)); }
    VX_STEP(0x80BB5) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x80BB7) { moveBImm(0xFF, var(kBobRestoreFlag)); }
    VX_STEP(0x80BB9) { moveLEa(eaIndirect(activeStackPointer()), D(7)); }
    VX_STEP(0x80BBB) { VX_CALL(entry::kDrawEntityDithered); }
    VX_STEP(0x80BBD) { addqW(1, eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x80BBF) { addWImm(32, eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x80BC1) { moveLEa(eaIndirect(activeStackPointer()), D(7)); }
    VX_STEP(0x80BC3) { VX_CALL(entry::kDrawEntityDithered); }
    VX_STEP(0x80BC5) { addqW(1, eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x80BC7) { addWImm(32, eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x80BC9) { moveLEa(eaIndirect(activeStackPointer()), D(7)); }
    VX_STEP(0x80BCB) { VX_CALL(entry::kDrawEntityDithered); }
    VX_STEP(0x80BCD) { addqW(1, eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x80BCF) { addWImm(32, eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x80BD1) { moveLEa(eaIndirect(activeStackPointer()), D(7)); }
    VX_STEP(0x80BD3) { VX_CALL(entry::kDrawEntityDithered); }
    // The flags are cleared again within the pass, so the record has bit 7 set only around its own
    // four draws.
    VX_STEP(0x80BD5) { clrB(var(kNullEntity + kEntityStateFlags)); }
    VX_STEP(0x80BD7) { clrB(var(kBobRestoreFlag)); }
    VX_STEP(0x80BD9) { VX_CALL(entry::kFlipScreens); }
    // Pass 0 only: wait for fire (an attract demo goes on by itself, or quits on fire or Esc).
    VX_STEP(0x80BDB) { tstL(eaIndirect(activeStackPointer())); }
    // The test comes after kFlipScreens, so the wait happens with the first pass already handed
    // over for display. Later passes go straight to the end of the loop.
    VX_STEP(0x80BDD) { if (branchTaken(kNE)) VX_JUMP(0x80C0D); }
    VX_STEP(0x80BDF) { cmpWImm(2, var(kGameMode)); }
    VX_STEP(0x80BE1) { if (branchTaken(kEQ)) VX_JUMP(0x80BE9); }
    VX_STEP(0x80BE3) { btstB(7, var(kMenuInput)); }
    VX_STEP(0x80BE5) { if (branchTaken(kEQ)) VX_WAIT_LOOP(0x80BE3); }
    VX_STEP(0x80BE7) { VX_JUMP(0x80BF7); }
    // D7 can be reused here because c is still on the stack. The count does have to survive
    // kWaitFrame, as it is not saved around that call.
    VX_STEP(0x80BE9) { moveWImm(100, D(7)); }
    VX_STEP(0x80BEB) { VX_CALL(entry::kWaitFrame); }
    VX_STEP(0x80BED) { btstB(7, var(kMenuInput)); }
    // This leaves with c and p still on the stack, which is allowed because quitToTitle drops
    // whatever its caller had there.
    VX_STEP(0x80BEF) { if (branchTaken(kNE)) VX_JUMP(entry::kQuitToTitle); }
    VX_STEP(0x80BF1) { cmpBImm(kKeyEsc, var(kKeyChar)); }
    VX_STEP(0x80BF3) { if (branchTaken(kEQ)) VX_JUMP(entry::kQuitToTitle); }
    VX_STEP(0x80BF5) { if (dbcc(kF, D(7))) VX_JUMP(0x80BEB); }
    // The start sound: 0x3E with both player records active, else 0x5E.
    VX_STEP(0x80BF7) { moveq(0x5E, D(0)); }
    VX_STEP(0x80BF9) { btstB(7, var(kPlayer1Entity + kEntityStateFlags)); }
    VX_STEP(0x80BFB) { if (branchTaken(kEQ)) VX_JUMP(0x80C03); }
    VX_STEP(0x80BFD) { btstB(7, var(kPlayer2Entity + kEntityStateFlags)); }
    VX_STEP(0x80BFF) { if (branchTaken(kEQ)) VX_JUMP(0x80C03); }
    VX_STEP(0x80C01) { moveq(0x3E, D(0)); }
    // The sound number is passed in D1, whose old value is kept around the call.
    VX_STEP(0x80C03) { movemLPredec(only(D(1)), activeStackPointer()); }
    VX_STEP(0x80C05) { moveW(D(0).getWord(), D(1)); }
    VX_STEP(0x80C07) { VX_CALL(entry::kPlaySound); }
    VX_STEP(0x80C09) { movemLPostinc(activeStackPointer(), only(D(1))); }
    VX_STEP(0x80C0B) { VX_CALL(entry::kDrawStatusPanel); }
    VX_STEP(0x80C0D) { VX_CALL(entry::kMarkAllTilesDirty); }
    // The pops mirror the pushes, p before c. Both must be off the stack before the loop branch,
    // which pushes them again, and before the return.
    VX_STEP(0x80C0F) { movemLPostinc(activeStackPointer(), only(D(6))); }
    VX_STEP(0x80C11) { movemLPostinc(activeStackPointer(), only(D(7))); }
    VX_STEP(0x80C13) { addqW(1, D(6)); }
    VX_STEP(0x80C15) { if (dbcc(kF, D(7))) VX_JUMP(0x80B7B); }
    // The tiles under the players take effect as if stepped on.
    VX_STEP(0x80C17) { clrB(var(kNullEntity + kEntityStateFlags)); }
    VX_STEP(0x80C19) { lea(var(kPlayer1Entity), A(6)); }
    // kTriggerTileAtHotspot is called once for each player with A6 on that player's record, after
    // the last pass, so tile effects do not start during the wait or the fade-in.
    VX_STEP(0x80C1B) { VX_CALL(entry::kTriggerTileAtHotspot); }
    VX_STEP(0x80C1D) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x80C1F) { VX_CALL(entry::kTriggerTileAtHotspot); }
    VX_STEP(0x80C21) { VX_CALL(entry::kMarkAllTilesDirty); }
    VX_STEP(0x80C23) { VX_RETURN; }
    VX_END;
}

}  // namespace game::flow
