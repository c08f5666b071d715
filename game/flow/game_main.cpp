// gameMain: boot and one-time set-up, the front-end loop, level set-up, the per-frame loop with
// pause, ending and level end. Its text goes on with the code pieces that other routines reach
// only by jumps and one fall-through stub per other routine (game_main_stubs.inc).
//
// Steps at odd addresses stand for instructions whose own address is not known: real instructions
// are at even addresses, so these never meet one, and each lies inside gameMain's range.
#include <cstdint>

#include "game/flow/flow.h"
#include "game/flow/flow_calls.h"
#include "game/flow/flow_ops.h"
#include "game/flow/flow_vars.h"
#include "game/flow/quit_unwind.h"
#include "game/sound/sound.h"
#include "runtime/ops.h"
#include "runtime/routine.h"
#include "runtime/snapshot.h"

namespace game::flow {

using namespace Sim68k;

// A call made by gameMain's own code. A quit to the title from anywhere below it unwinds back to
// here (see quit_unwind.h), and the front-end loop then goes on in this frame.
#define FLOW_CALL(target)                                              \
    do {                                                               \
        VX_CALL(target);                                               \
        if (frame.quitArrived()) VX_JUMP(entry::kFrontEndLoop);        \
    } while (0)

// Runs the whole game as one routine of numbered steps: entryAddress picks the step to begin at,
// and control falls from step to step until one jumps. Boot prepares memory, video timing and the
// loaders; the front-end loop then leads into level set-up, which leads into the per-frame loop,
// and a level's end goes back to set-up or to the front end. The steps share the emulated
// registers, stack and variables, so a register loaded in one step is often the argument of a call
// further down. kLevelIndex, kLoadedLevel and kPendingExit decide how much set-up runs, and
// kGameMode decides where the control bytes come from.
void gameMain(uint32_t entryAddress) {
    const GameMainFrame frame;
    // A snapshot load is performed where the game thread enters; the machine then continues at
    // the instruction that was about to run when it was saved.
    if (!labelCollection.load(std::memory_order_relaxed) && frame.outermost()) {
        // Only a result above zero replaces the entry address; zero or a negative result leaves
        // the caller's entry in force. The outermost() test keeps nested runs of gameMain from
        // loading a snapshot in the middle of a game.
        if (const int32_t resumeAt = loadSnapshot(); resumeAt > 0) {
            entryAddress = static_cast<uint32_t>(resumeAt);
        }
    }

    VX_BEGIN(entryAddress);

    // ---- Boot: jump over the image header ----------------------------------------------------
    VX_STEP(0x80000) { VX_JUMP(0x8005A); }
    VX_STEP(0x8005A) {}  // no effect; bootSnapshotName follows in the image

    // Ask the host to snapshot the untouched machine (locally: D0 = 0).
    VX_STEP(0x80066) { movemLPredec(d0a0a6(), activeStackPointer()); }
    VX_STEP(0x80069) { clrW(D(0)); }
    // A0 carries the snapshot name and D0 the kind of request. Both registers and A6 were pushed
    // before being overwritten, and the pop at 0x8007E expects exactly those three longs on the
    // stack, also when a restored machine resumes there.
    VX_STEP(0x8006B) { lea(eaAbsLong(kBootSnapshotName), A(0)); }
    VX_STEP(0x8006D) { moveaL(eaAbsLong(kServiceBase1), A(6)); }
    VX_STEP(0x8006F) { jsrEa(eaIndirect(A(6))); }
    // A machine restored from the boot snapshot resumes here.
    VX_STEP(0x8007E) { movemLPostinc(activeStackPointer(), d0a0a6()); }

    // Memory configuration of the image header.
    VX_STEP(0x80082) { moveBImm(7, D(5)); }
    VX_STEP(0x80085) { moveaLImm(kMemoryTop, A(5)); }
    VX_STEP(0x80087) { moveaLImm(kImageBase, A(3)); }
    // The value 7 written here is what the compare at 0x80194 looks for before it places the file
    // cache.
    VX_STEP(0x80089) { moveBImm(7, eaAbsLong(kMemoryConfig)); }
    VX_STEP(0x8008B) { moveL(A(5).getLong(), eaAbsLong(kMemoryTopPtr)); }
    // Holds the plain image base for now. The step at 0x8019F overwrites it with the base plus
    // kFileCacheOffset, so this store must come first for the offset to be added just once.
    VX_STEP(0x8008D) { moveL(A(3).getLong(), eaAbsLong(kFileCacheBasePtr)); }
    VX_STEP(0x800A8) { FLOW_CALL(entry::kSilenceAudio); }

    // Supervisor mode through a trap whose handler is the next instruction.
    VX_STEP(0x800AC) { lea(eaAbsLong(0x800B6), A(0)); }
    // The vector must be in place before setSupervisor at 0x800B4, because the trap goes through
    // it to reach 0x800B6.
    VX_STEP(0x800AF) { moveL(A(0).getLong(), eaAbsLong(kTrapVector)); }
    VX_STEP(0x800B4) { setSupervisor(); }
    // 0x2700 sets the supervisor bit and interrupt mask 7, so maskable interrupts stay off while
    // the stack is moved and memory is cleared.
    VX_STEP(0x800B6) { moveToSr(0x2700); }
    VX_STEP(0x800C0) { moveaLImm(kSupervisorStackTop, activeStackPointer()); }
    // Addressed as kVariables plus offset because A5 still holds the memory top here; it becomes
    // the variables' base only at 0x8010E or 0x8013A. The flag turns to 0xFF at the end of boot.
    VX_STEP(0x800C3) { clrB(eaAbsLong(kVariables + kStartupFlag)); }
    VX_STEP(0x800C5) { FLOW_CALL(entry::kResetHardware); }

    // Clear drawScratch, then the game variables.
    VX_STEP(0x800D0) { moveaLImm(kDrawScratch, A(0)); }
    // dbcc counts down to -1, so a start value of 0x17F gives 0x180 passes: 384 longs, or 1536
    // bytes.
    VX_STEP(0x800D3) { moveWImm(0x17F, D(0)); }
    VX_STEP(0x800D5) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x800D7) { if (dbcc(kF, D(0))) VX_JUMP(0x800D5); }
    VX_STEP(0x800DE) { moveaLImm(kVariables, A(0)); }
    // The count is used as an unsigned word: 0xB882 is 47234, so the loop runs 47235 times. Each
    // pass clears two longs, which makes 377880 bytes. Anything stored in that range before this
    // point is lost, so lasting values must be set after the loop.
    VX_STEP(0x800E1) { moveWImm(0xB882, D(7)); }
    VX_STEP(0x800E3) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x800E5) { clrL(eaPostIncL(A(0))); }
    VX_STEP(0x800E7) { if (dbcc(kF, D(7))) VX_JUMP(0x800E3); }

    // Video standard: a beam beyond line 300 within 65536 reads means 50 Hz.
    VX_STEP(0x800EE) { moveaLImm(kBeamPosition, A(3)); }
    VX_STEP(0x800F1) { moveq(0, D(0)); }
    VX_STEP(0x800F6) { moveLEa(eaIndirect(A(3)), D(2)); }
    VX_STEP(0x800F9) { andLImm(0x1FFFF, D(2)); }
    VX_STEP(0x800FB) { cmpLImm(0x12C00, D(2)); }
    VX_STEP(0x800FD) { if (branchTaken(kHI)) VX_JUMP(0x8013A); }
    // D0 is the time-out. As a word it wraps to zero after 65536 reads, the branch below is then
    // not taken, and control falls into the 60 Hz case.
    VX_STEP(0x800FF) { addqW(1, D(0)); }
    VX_STEP(0x80101) { if (branchTaken(kNE)) VX_JUMP(0x800F6); }

    // 60 Hz.
    VX_STEP(0x8010E) { moveaLImm(kVariables, A(5)); }
    VX_STEP(0x80111) { moveBImm(0x29, var(kFirstCopperLine)); }
    VX_STEP(0x80113) { moveBImm(0x28, var(kDisplayStartLine)); }
    VX_STEP(0x80115) { moveaLImm(kCopperListTemplate, A(0)); }
    VX_STEP(0x80117) { moveaLImm(kGameCopperList, A(1)); }
    VX_STEP(0x80119) { moveWImm(kCopperListBytes, D(0)); }
    // dbcc runs one pass more than its start value, so the byte count is lowered by one first. The
    // count must be at least 1, since 0 would become 0xFFFF and copy 65536 bytes.
    VX_STEP(0x8011B) { subqW(1, D(0)); }
    VX_STEP(0x8011D) { moveBEa(eaPostIncB(A(0)), eaPostIncB(A(1))); }
    VX_STEP(0x8011F) { if (dbcc(kF, D(0))) VX_JUMP(0x8011D); }
    VX_STEP(0x80121) { VX_JUMP(0x80162); }

    // 50 Hz.
    VX_STEP(0x8013A) { moveaLImm(kVariables, A(5)); }
    // The same steps as for 60 Hz with other line numbers. Both branches meet again at 0x80162
    // with A5 on the variables, which the next steps rely on.
    VX_STEP(0x8013D) { moveBImm(0x39, var(kFirstCopperLine)); }
    VX_STEP(0x8013F) { moveBImm(0x38, var(kDisplayStartLine)); }
    VX_STEP(0x80141) { moveaLImm(kCopperListTemplate, A(0)); }
    VX_STEP(0x80143) { moveaLImm(kGameCopperList, A(1)); }
    VX_STEP(0x80145) { moveWImm(kCopperListBytes, D(0)); }
    VX_STEP(0x80147) { subqW(1, D(0)); }
    VX_STEP(0x80149) { moveBEa(eaPostIncB(A(0)), eaPostIncB(A(1))); }
    VX_STEP(0x8014B) { if (dbcc(kF, D(0))) VX_JUMP(0x80149); }

    // Memory layout of the file cache and the loaders.
    VX_STEP(0x80162) { moveaLImm(kPackedArchiveBuffer, A(0)); }
    // kPackedArchiveBuffer is an offset from the variables' base, so A5 is added to make the
    // absolute pointer that is stored.
    VX_STEP(0x80165) { addaLImm(A(5).getLong(), A(0)); }
    VX_STEP(0x80167) { moveL(A(0).getLong(), var(kPackedArchivePtr)); }
    VX_STEP(0x80169) { clrB(var(kFileCacheFull)); }
    VX_STEP(0x8016B) { moveLImm(0xFFFFFFFF, var(kGameHeapBase)); }
    VX_STEP(0x8016D) { moveWImm(5, var(kConsoleColour)); }
    VX_STEP(0x8016F) { clrW(var(kGameMode)); }
    VX_STEP(0x80171) { moveBImm(0xFF, var(kAttractDemoMask)); }
    VX_STEP(0x80173) { moveLImm(kHeapStart, var(kHeapBase)); }
    VX_STEP(0x80194) { cmpBImm(7, eaAbsLong(kMemoryConfig)); }
    VX_STEP(0x80197) { if (branchTaken(kNE)) VX_JUMP(0x801BA); }
    VX_STEP(0x80199) { moveLEa(eaAbsLong(kFileCacheBasePtr), D(0)); }
    // The free pointer and the base pointer both receive this sum, so the cache starts out with
    // its free space at its very beginning.
    VX_STEP(0x8019B) { addLImm(kFileCacheOffset, D(0)); }
    VX_STEP(0x8019D) { moveL(D(0).getLong(), var(kFileCacheFreePtr)); }
    VX_STEP(0x8019F) { moveL(D(0).getLong(), eaAbsLong(kFileCacheBasePtr)); }
    VX_STEP(0x801BA) { FLOW_CALL(entry::kInitHardware); }

    // The start-up loaders, each with its work buffer behind the first playfield buffer.
    VX_STEP(0x801C0) { moveaL(var(kScreenBuffers), A(2)); }
    // 0x9C40 is 40000 bytes past the start of the screen buffers. The pointer is worked out afresh
    // before each of the three loaders, so none of them depends on A2 or kLoaderWorkBuffer
    // surviving the one before.
    VX_STEP(0x801C3) { addaLImm(0x9C40, A(2)); }
    VX_STEP(0x801C5) { moveL(A(2).getLong(), var(kLoaderWorkBuffer)); }
    VX_STEP(0x801C7) { FLOW_CALL(entry::kRunIntroSequence); }
    VX_STEP(0x801C9) { moveaL(var(kScreenBuffers), A(2)); }
    VX_STEP(0x801CB) { addaLImm(0x9C40, A(2)); }
    VX_STEP(0x801CD) { moveL(A(2).getLong(), var(kLoaderWorkBuffer)); }
    VX_STEP(0x801CF) { FLOW_CALL(entry::kLoadSoundBanks); }
    VX_STEP(0x801D1) { moveaL(var(kScreenBuffers), A(2)); }
    VX_STEP(0x801D3) { addaLImm(0x9C40, A(2)); }
    VX_STEP(0x801D5) { moveL(A(2).getLong(), var(kLoaderWorkBuffer)); }
    VX_STEP(0x801D7) { FLOW_CALL(entry::kSetupGameMemory); }

    VX_STEP(0x801F8) { moveWImm(1, var(kFileCacheEnabled)); }
    VX_STEP(0x801FB) { clrB(var(kSecondPlayerInput)); }
    VX_STEP(0x801FD) { clrW(var(kBootWordAAA)); }
    VX_STEP(0x801FF) { clrW(var(kBootWordDE2)); }
    VX_STEP(0x80201) { clrB(var(kBootByteE45)); }
    VX_STEP(0x80203) { moveWImm(0xFFFF, var(kLevelTileSet)); }
    // The stack depth of the front-end loop, which quitToTitle puts back.
    VX_STEP(0x80214) { moveL(activeStackPointer().getLong(), var(kSavedStackPtr)); }
    VX_STEP(0x80218) { FLOW_CALL(entry::kLoadPlayerSetup); }
    VX_STEP(0x8021E) { moveLEa(var(kGameHeapBase), var(kLevelFileBuffer)); }
    VX_STEP(0x80221) { clrW(var(kBootWordD8A)); }
    // Marks the end of boot. The front-end loop below is entered again after each game, whereas
    // the steps above are not repeated by it.
    VX_STEP(0x80223) { moveBImm(0xFF, var(kStartupFlag)); }

    // ---- Front-end loop ----------------------------------------------------------------------
    VX_STEP(0x8022C) { tstW(var(kPaletteFadeIn)); }
    // The loop only tests the word, so it ends when something outside it, such as an interrupt,
    // brings the fade counter to zero. Starting the fade-out before that would run two fades at
    // once.
    VX_STEP(0x8022F) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x8022C); }
    VX_STEP(0x80231) { FLOW_CALL(entry::kStartFadeOutAlt); }
    VX_STEP(0x80233) { tstW(var(kPaletteFadeOut + 2)); }
    VX_STEP(0x80235) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x80233); }
    VX_STEP(0x80237) { movemLPredec(only(A(6)), activeStackPointer()); }
    // The pattern for host services: A6 is saved, loaded with the service base, used for the call
    // at a displacement, and restored. Other registers are not saved here, so a service can take
    // arguments and give results in them.
    VX_STEP(0x80239) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x8023B) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcShowHostMenu))); }
    VX_STEP(0x8023D) { movemLPostinc(activeStackPointer(), only(A(6))); }
    VX_STEP(0x8023F) { moveWImm(11, var(kVisibleTileRows)); }
    VX_STEP(0x80241) { FLOW_CALL(entry::kSetClipWindow); }
    VX_STEP(0x80243) { FLOW_CALL(entry::kResetForNewGame); }
    // Rewinds the demo stream before the front end runs, so that both recording and playback begin
    // at kDemoStreamStart.
    VX_STEP(0x80245) { moveWImm(kDemoStreamStart, var(kDemoIndex)); }
    VX_STEP(0x80247) { FLOW_CALL(entry::kRunFrontEnd); }
    VX_STEP(0x80249) { FLOW_CALL(entry::kPostDrawHook); }
    VX_STEP(0x8024B) { FLOW_CALL(entry::kChooseCameraMode); }
    VX_STEP(0x8024D) { FLOW_CALL(entry::kRedrawPanel); }
    // No real level has index 0xFFFF, so the compare in level set-up fails and the first level
    // after the front end gets the full set-up, even if it is the one played last.
    VX_STEP(0x8024F) { moveWImm(0xFFFF, var(kLoadedLevel)); }

    // ---- Level set-up ------------------------------------------------------------------------
    VX_STEP(0x80286) { moveWEa(var(kLevelIndex), D(0)); }
    VX_STEP(0x80289) { cmpWEa(var(kLoadedLevel), D(0)); }
    // When the wanted level is the loaded one, this skips the clearing of counters, the
    // level-start snapshot and the music, and goes straight to the checkpoint respawn. Totals
    // therefore go on adding up across checkpoints of one level.
    VX_STEP(0x8028B) { if (branchTaken(kEQ)) VX_JUMP(0x803B2); }
    // The per-level counters.
    VX_STEP(0x8028D) { clrW(var(kPlayerTallies + 0x0)); }
    VX_STEP(0x8028F) { clrW(var(kPlayerTallies + 0x2)); }
    VX_STEP(0x80291) { clrW(var(kPlayerTallies + 0x4)); }
    VX_STEP(0x80293) { clrW(var(kPlayerTallies + 0x6)); }
    VX_STEP(0x80295) { clrW(var(kPlayerTallies + 0x8)); }
    VX_STEP(0x80297) { clrW(var(kPlayerTallies + 0xA)); }
    VX_STEP(0x80299) { clrW(var(kPlayerTallies + 0xC)); }
    VX_STEP(0x8029B) { clrW(var(kPlayerTallies + 0xE)); }
    VX_STEP(0x8029D) { clrW(var(kPlayerTallies + 0x14)); }
    VX_STEP(0x8029F) { clrW(var(kPlayerTallies + 0x16)); }
    // kLevelTotals + 0x10 is not among the words cleared here, though the level end subtracts it
    // from the enemy count, so its value must come from elsewhere.
    VX_STEP(0x802A1) { clrW(var(kLevelTotals + 0x4)); }
    VX_STEP(0x802A3) { clrW(var(kLevelTotals + 0x2)); }
    VX_STEP(0x802A5) { clrW(var(kLevelTotals + 0x6)); }
    VX_STEP(0x802A7) { clrW(var(kLevelTotals + 0xA)); }
    VX_STEP(0x802A9) { clrW(var(kLevelTotals + 0xE)); }
    VX_STEP(0x802AB) { clrW(var(kLevelTotals + 0x12)); }
    VX_STEP(0x802AD) { clrW(var(kLevelTotals + 0x16)); }
    VX_STEP(0x802AF) { clrL(var(kCheckpointEntryCounts + 0x0)); }
    VX_STEP(0x802B1) { clrL(var(kCheckpointEntryCounts + 0x4)); }
    VX_STEP(0x802B3) { clrL(var(kCheckpointEntryCounts + 0x8)); }
    VX_STEP(0x802B5) { clrL(var(kCheckpointEntryCounts + 0xC)); }
    // The longs at 0xC, 0xE and 0x10 overlap. Together the six clears cover bytes 0 to 0x13, which
    // is 20 bytes.
    VX_STEP(0x802B7) { clrL(var(kCheckpointEntryCounts + 0xE)); }
    VX_STEP(0x802B9) { clrL(var(kCheckpointEntryCounts + 0x10)); }
    VX_STEP(0x802BB) { clrB(var(kOpenExitBits)); }
    // All 10 map objects free.
    VX_STEP(0x802BD) { moveq(0xFF, D(6)); }
    VX_STEP(0x802BF) { moveq(9, D(7)); }
    VX_STEP(0x802C1) { lea(var(kMapObjects), A(0)); }
    VX_STEP(0x802C3) { moveL(D(6).getLong(), eaPostIncL(A(0))); }
    VX_STEP(0x802C5) { moveL(D(6).getLong(), eaPostIncL(A(0))); }
    VX_STEP(0x802C7) { if (dbcc(kF, D(7))) VX_JUMP(0x802C3); }
    VX_STEP(0x802C9) { FLOW_CALL(entry::kSetupLevel); }
    VX_STEP(0x802CB) { tstW(var(kPaletteFadeIn)); }
    VX_STEP(0x802CD) { if (branchTaken(kEQ)) VX_JUMP(0x802D3); }
    // Unlike the wait at the top of the front-end loop, this one calls kWaitFrame on each pass.
    // One more frame is waited after the fade counter reaches zero.
    VX_STEP(0x802CF) { FLOW_CALL(entry::kWaitFrame); }
    VX_STEP(0x802D1) { VX_JUMP(0x802CB); }
    VX_STEP(0x802D3) { FLOW_CALL(entry::kWaitFrame); }
    VX_STEP(0x802D5) { movemLPredec(only(A(6)), activeStackPointer()); }
    VX_STEP(0x802D7) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x802D9) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcAwaitLoadingTimer))); }
    VX_STEP(0x802DB) { movemLPostinc(activeStackPointer(), only(A(6))); }
    VX_STEP(0x802DD) { VX_JUMP(0x80337); }  // over levelStartSnapshotName (0x80326-0x80335)
    // The level-start snapshot, to the cloud (D0 = 1).
    VX_STEP(0x80337) { movemLPredec(d0a0a6(), activeStackPointer()); }
    VX_STEP(0x80339) { moveWImm(1, D(0)); }
    VX_STEP(0x8033B) { lea(eaAbsLong(kLevelStartSnapshotName), A(0)); }
    VX_STEP(0x8033D) { moveaL(eaAbsLong(kServiceBase1), A(6)); }
    // The request registers must still be on the stack at this point, because a machine restored
    // from this snapshot goes on at the pop that follows.
    VX_STEP(0x8033F) { jsrEa(eaIndirect(A(6))); }
    // A machine restored from the level-start snapshot resumes here.
    VX_STEP(0x8034E) { movemLPostinc(activeStackPointer(), d0a0a6()); }
    // Placed after the resume point, so a machine restored from the level-start snapshot also
    // loads the music and requests the track.
    VX_STEP(0x80351) { FLOW_CALL(entry::kLoadLevelMusic); }
    // The start track: the world's row of the zone table, the level's start zone (1-based).
    VX_STEP(0x80353) { moveWEa(var(kLevelIndex), D(0)); }
    // Four levels make a world, so dropping the low two bits and shifting by 2 gives the world
    // number. Level 6, for example, is in world 1.
    VX_STEP(0x80355) { andWImm(0xFFFC, D(0)); }
    VX_STEP(0x80357) { lsrW(2, D(0)); }
    VX_STEP(0x80359) { moveaL(var(kZoneMusicTablePtr), A(1)); }
    VX_STEP(0x8035B) { moveaL(A(1), A(2)); }
    VX_STEP(0x8035D) { lslW(4, D(0)); }
    VX_STEP(0x8035F) { addaWImm(D(0).getWord(), A(2)); }
    // The table opens with four rows of 16 track bytes, one row per world, and the start-zone
    // bytes follow at 0x40, one per level. For level 6 the row is at table + 16 and the start-zone
    // byte at table + 0x46.
    VX_STEP(0x80361) { addaWImm(0x40, A(1)); }
    VX_STEP(0x80363) { addaWEa(var(kLevelIndex), A(1)); }
    VX_STEP(0x80365) { moveq(0, D(0)); }
    VX_STEP(0x80367) { moveBEa(eaIndirect(A(1)), D(0)); }
    // The -1 turns the 1-based zone into a row index: zone 3 in world 1 reads table + 16 + 2. A
    // zone byte of 0 would read the byte before the row. D0 was cleared beforehand, so its high
    // byte is zero both as an index and later as the track word.
    VX_STEP(0x80369) { moveBEa(eaIndexWord(A(2), -1, D(0).getLong()), D(0)); }
    // The music mailbox, with the interrupts masked.
    VX_STEP(0x8036B) { moveFromSr(eaPreDecW(activeStackPointer()), statusRegister & 0xFFFF); }
    // The request, the current track, the fade and the delay belong together. With interrupts
    // masked, no handler can see a new track number beside an old delay.
    VX_STEP(0x8036D) { moveToSr(0x2700); }
    VX_STEP(0x8036F) { moveW(D(0).getWord(), eaAbsLong(kMusicTrackRequest)); }
    VX_STEP(0x80371) { moveW(D(0).getWord(), var(kCurrentMusicTrack)); }
    VX_STEP(0x80373) { moveWImm(0x3F, var(kMusicFade)); }
    VX_STEP(0x80375) { moveWImm(1, eaAbsLong(kMusicRequestDelay)); }
    // Pops the status word pushed at 0x8036B, which brings back the earlier interrupt mask instead
    // of assuming a fixed level.
    VX_STEP(0x80377) { moveToSr(getWordRaw(eaPostIncW(activeStackPointer()))); }
    VX_STEP(0x80379) { movemLPredec(only(D(0)), activeStackPointer()); }
    VX_STEP(0x8037B) { moveWImm(10, D(0)); }
    VX_STEP(0x8037D) { FLOW_CALL(entry::kWaitFrames); }
    VX_STEP(0x8037F) { movemLPostinc(activeStackPointer(), only(D(0))); }
    VX_STEP(0x80381) { FLOW_CALL(entry::kSetGameDisplay); }
    VX_STEP(0x80383) { FLOW_CALL(entry::kDeactivateEnemyPool); }

    // Same level at a checkpoint starts here.
    VX_STEP(0x803B2) { FLOW_CALL(entry::kRespawnPlayersAtCheckpoint); }
    // D0 is loaded for kStartFadeIn; none of the steps in between uses it. The same group runs
    // again at 0x8040B, after the level state and scrolling have been reset.
    VX_STEP(0x803B5) { moveWEa(var(kLevelPalette), D(0)); }
    VX_STEP(0x803B7) { clrB(var(kFadeRate)); }
    VX_STEP(0x803B9) { moveBImm(0xFF, var(kLoadingScreenArmed)); }
    VX_STEP(0x803BB) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x803BD) { FLOW_CALL(entry::kStartFadeIn); }
    VX_STEP(0x803BF) { FLOW_CALL(entry::kResetLevelState); }
    // Demo playback and recording start every level with the same arms.
    VX_STEP(0x803C1) { tstW(var(kGameMode)); }
    // Mode 0 is live play and keeps the players' own arms. In the other modes both players get a
    // weapon power of level index plus one, so level 4 gives 5, and player 1 also gets 2 special
    // charges. Without this, a recorded stream would meet different conditions on playback.
    VX_STEP(0x803C3) { if (branchTaken(kEQ)) VX_JUMP(0x803FA); }
    VX_STEP(0x803C5) { moveWEa(var(kLevelIndex), D(0)); }
    VX_STEP(0x803C7) { addqW(1, D(0)); }
    VX_STEP(0x803C9) { moveBImm(2, var(kPlayer1Entity + kEntitySpecialCharges)); }
    VX_STEP(0x803CB) { moveW(D(0).getWord(), var(kPlayer1Entity + kEntityWeaponPower)); }
    VX_STEP(0x803CD) { moveW(D(0).getWord(), var(kPlayer2Entity + kEntityWeaponPower)); }
    // What the level starts with, put back when the players leave it.
    VX_STEP(0x803FA) { moveWEa(var(kPlayer1Profile + kProfileSelectedSpecial), var(kLevelStartSpecials)); }
    VX_STEP(0x803FD) { moveWEa(var(kPlayer2Profile + kProfileSelectedSpecial), var(kLevelStartSpecials + 2)); }
    VX_STEP(0x803FF) { moveLEa(var(kPlayer1Profile + kProfileSpecialSlots), var(kSpecialSlotsP1)); }
    VX_STEP(0x80401) { moveLEa(var(kPlayer2Profile + kProfileSpecialSlots), var(kSpecialSlotsP2)); }
    VX_STEP(0x80403) { moveWEa(var(kPlayer2Entity + kEntitySpeed), var(kPlayer2BaseSpeed)); }
    VX_STEP(0x80405) { FLOW_CALL(entry::kResetScrollState); }
    VX_STEP(0x80407) { FLOW_CALL(entry::kStartFadeInAlt); }
    // The pause code clears this flag while the sign is drawn and sets it again when play goes on.
    VX_STEP(0x80409) { moveBImm(0xFF, var(kClockRunning)); }
    VX_STEP(0x8040B) { moveWEa(var(kLevelPalette), D(0)); }
    VX_STEP(0x8040D) { clrB(var(kFadeRate)); }
    VX_STEP(0x8040F) { moveBImm(0xFF, var(kLoadingScreenArmed)); }
    VX_STEP(0x80411) { bclrB(0, var(kScreenFadedOut)); }
    VX_STEP(0x80413) { FLOW_CALL(entry::kStartFadeIn); }
    VX_STEP(0x80415) { FLOW_CALL(entry::kDrawStatusPanel); }
    // The same hazard, revive, park and draw order as in a normal frame, run once so that the
    // start sequence begins with a complete picture.
    VX_STEP(0x80417) { FLOW_CALL(entry::kRunHazardScripts); }
    VX_STEP(0x80419) { FLOW_CALL(entry::kReviveParkedEnemies); }
    VX_STEP(0x8041B) { FLOW_CALL(entry::kParkOffscreenEnemies); }
    VX_STEP(0x8041D) { FLOW_CALL(entry::kDrawEntitiesByLayer); }
    VX_STEP(0x8041F) { FLOW_CALL(entry::kRunLevelStartSequence); }

    // ---- Per-frame loop: control bytes by gameMode -------------------------------------------
    VX_STEP(0x80460) { moveWEa(var(kGameMode), D(0)); }
    // Mode 2 is playback and mode 3 is recording; other values, 0 included, fall through to the
    // live joysticks. All three ways meet at 0x805AC with the control bytes ready.
    VX_STEP(0x80463) { cmpWImm(2, D(0)); }
    VX_STEP(0x80465) { if (branchTaken(kEQ)) VX_JUMP(0x80528); }
    VX_STEP(0x80467) { cmpWImm(3, D(0)); }
    VX_STEP(0x80469) { if (branchTaken(kEQ)) VX_JUMP(0x804AA); }
    // Live: the joysticks, with the fire edges in bit 6.
    VX_STEP(0x80478) { moveBEa(var(kFireEdges), D(0)); }
    // The edges are used up by this frame, so one press gives one frame with bit 6 set, however
    // long the button is held.
    VX_STEP(0x8047B) { clrB(var(kFireEdges)); }
    VX_STEP(0x8047D) { moveBEa(var(kJoystickPort0), D(1)); }
    VX_STEP(0x8047F) { btstL(0, D(0)); }
    VX_STEP(0x80481) { if (branchTaken(kEQ)) VX_JUMP(0x80485); }
    // Bit 0 of the edges belongs to player 1 and port 0, bit 1 to player 2 and port 1. With edges
    // 2, port 0 at 0x08 and port 1 at 0x01, player 1 gets 0x08 and player 2 gets 0x41.
    VX_STEP(0x80483) { bsetL(6, D(1)); }
    VX_STEP(0x80485) { moveB(D(1).getByte(), var(kControlByteP1)); }
    VX_STEP(0x80487) { moveBEa(var(kJoystickPort1), D(1)); }
    VX_STEP(0x80489) { btstL(1, D(0)); }
    VX_STEP(0x8048B) { if (branchTaken(kEQ)) VX_JUMP(0x8048F); }
    VX_STEP(0x8048D) { bsetL(6, D(1)); }
    VX_STEP(0x8048F) { moveB(D(1).getByte(), var(kControlByteP2)); }
    VX_STEP(0x80491) { VX_JUMP(0x805AC); }
    // Recording: player 2's control byte goes into the demo stream.
    VX_STEP(0x804AA) { moveBEa(var(kJoystickPort0), var(kControlByteP1)); }
    VX_STEP(0x804AD) { moveBEa(var(kJoystickPort1), var(kControlByteP2)); }
    VX_STEP(0x804AF) { lea(var(kDemoBuffer), A(0)); }
    // A0 points at the next free byte of the stream. Both the Esc case and the normal store below
    // write through it.
    VX_STEP(0x804B1) { addaWEa(var(kDemoIndex), A(0)); }
    VX_STEP(0x804B3) { cmpBImm(kKeyEsc, var(kKeyChar)); }
    VX_STEP(0x804B5) { if (branchTaken(kNE)) VX_JUMP(0x804D1); }
    // The mark takes the place of a control byte, and playback stops at the first byte equal to
    // it. The index is then moved past the mark, so it counts as part of the recording.
    VX_STEP(0x804B7) { moveBImm(kEndOfDemo, eaIndirect(A(0))); }
    VX_STEP(0x804B9) { addqW(1, var(kDemoIndex)); }
    VX_STEP(0x804BB) { clrB(var(kFadeRate)); }
    VX_STEP(0x804BD) { bsetB(0, var(kScreenFadedOut)); }
    // bsetB reports the bit's old value. If the screen was already faded out, a second fade is not
    // started.
    VX_STEP(0x804BF) { if (branchTaken(kNE)) VX_JUMP(0x804C3); }
    VX_STEP(0x804C1) { FLOW_CALL(entry::kStartFadeOut); }
    // Both players enter the shop with 2000, the same sum that playback gives at 0x8055D, so the
    // visit starts from equal money both times.
    VX_STEP(0x804C3) { moveLImm(2000, var(kPlayer2Profile + kProfileMoney)); }
    VX_STEP(0x804C5) { moveLImm(2000, var(kPlayer1Profile + kProfileMoney)); }
    VX_STEP(0x804C7) { FLOW_CALL(entry::kRunShopScreenNoPassword); }
    VX_STEP(0x804C9) { FLOW_CALL(entry::kFinishDemoRecording); }
    VX_STEP(0x804CB) { VX_JUMP(entry::kDemoExit); }
    VX_STEP(0x804D1) { cmpWImm(kDemoRecordLimit, var(kDemoIndex)); }
    // The test comes before the store, so a control byte is not written at index kDemoRecordLimit;
    // only the Esc mark can take that slot. Equality is enough because the index grows by one per
    // frame.
    VX_STEP(0x804D3) { if (branchTaken(kEQ)) VX_JUMP(entry::kDemoExit); }
    VX_STEP(0x804D5) { moveBEa(var(kControlByteP2), eaIndirect(A(0))); }
    VX_STEP(0x804D7) { addqW(1, var(kDemoIndex)); }
    VX_STEP(0x804D9) { VX_JUMP(0x805AC); }
    // Playback: Esc or fire ends the demo; otherwise player 2 follows the stream.
    VX_STEP(0x80528) { cmpBImm(kKeyEsc, var(kKeyChar)); }
    VX_STEP(0x8052B) { if (branchTaken(kEQ)) VX_JUMP(0x80531); }
    // Bit 7 of kMenuInput is the fire test here. This early end goes to kDemoExit, while a demo
    // that reaches its end mark takes the longer way at 0x80556.
    VX_STEP(0x8052D) { btstB(7, var(kMenuInput)); }
    VX_STEP(0x8052F) { if (branchTaken(kEQ)) VX_JUMP(0x8053B); }
    VX_STEP(0x80531) { movemLPredec(only(A(6)), activeStackPointer()); }
    VX_STEP(0x80533) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x80535) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcDemoEnded))); }
    VX_STEP(0x80537) { movemLPostinc(activeStackPointer(), only(A(6))); }
    VX_STEP(0x80539) { VX_JUMP(entry::kDemoExit); }
    VX_STEP(0x8053B) { lea(var(kDemoBuffer), A(0)); }
    VX_STEP(0x8053D) { addaWEa(var(kDemoIndex), A(0)); }
    // The index moves on before the byte is tested, but A0 keeps the old place, so the byte read
    // below is still the current one. Player 1's control byte is not written during playback.
    VX_STEP(0x8053F) { addqW(1, var(kDemoIndex)); }
    VX_STEP(0x80541) { cmpBImm(kEndOfDemo, eaIndirect(A(0))); }
    VX_STEP(0x80543) { if (branchTaken(kEQ)) VX_JUMP(0x80556); }
    VX_STEP(0x80545) { moveBEa(eaIndirect(A(0)), var(kControlByteP2)); }
    VX_STEP(0x80547) { VX_JUMP(0x805AC); }
    // The demo has played to its end mark; on even ticks the recorded shop visit follows.
    VX_STEP(0x80556) { FLOW_CALL(entry::kRunTransitionFrames); }
    // Offset 3 is the lowest byte of the big-endian tick count, so bit 0 tells odd from even: tick
    // 1234 leads into the shop, tick 1235 skips to 0x80573.
    VX_STEP(0x80559) { btstB(0, var(kTimerTicks + 3)); }
    VX_STEP(0x8055B) { if (branchTaken(kNE)) VX_JUMP(0x80573); }
    VX_STEP(0x8055D) { moveLImm(2000, var(kPlayer1Profile + kProfileMoney)); }
    VX_STEP(0x8055F) { moveLImm(2000, var(kPlayer2Profile + kProfileMoney)); }
    VX_STEP(0x80561) { FLOW_CALL(entry::kRunShopScreenNoPassword); }
    VX_STEP(0x80563) { clrB(var(kFadeRate)); }
    VX_STEP(0x80565) { bsetB(0, var(kScreenFadedOut)); }
    VX_STEP(0x80567) { if (branchTaken(kNE)) VX_JUMP(0x8056B); }
    VX_STEP(0x80569) { FLOW_CALL(entry::kStartFadeOut); }
    VX_STEP(0x8056B) { FLOW_CALL(entry::kStartFadeOutAlt); }
    VX_STEP(0x80573) { FLOW_CALL(entry::kSetPictureDisplay); }
    VX_STEP(0x80575) { movemLPredec(only(A(6)), activeStackPointer()); }
    VX_STEP(0x80577) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x80579) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcDemoEnded))); }
    VX_STEP(0x8057B) { movemLPostinc(activeStackPointer(), only(A(6))); }
    VX_STEP(0x8057D) { VX_JUMP(entry::kFrontEndLoop); }

    // ---- Per-frame updates, in this order ----------------------------------------------------
    VX_STEP(0x805AC) { FLOW_CALL(entry::kResetPoolCursors); }
    VX_STEP(0x805AF) { moveWImm(1, var(kThinkStagger)); }
    VX_STEP(0x805B1) { FLOW_CALL(entry::kResetNavigationFrame); }
    VX_STEP(0x805B3) { FLOW_CALL(entry::kRunHazardScripts); }
    VX_STEP(0x805B5) { FLOW_CALL(entry::kReviveParkedEnemies); }
    VX_STEP(0x805B7) { FLOW_CALL(entry::kParkOffscreenEnemies); }
    VX_STEP(0x805B9) { FLOW_CALL(entry::kUpdateAllEntities); }
    VX_STEP(0x805BB) { FLOW_CALL(entry::kHandleSpecialKeys); }
    VX_STEP(0x805BD) { FLOW_CALL(entry::kTickPlayersBoost); }
    VX_STEP(0x805BF) { FLOW_CALL(entry::kTickInvulnerabilityTimer); }
    VX_STEP(0x805C1) { FLOW_CALL(entry::kTickFreezeTimer); }
    VX_STEP(0x805C3) { FLOW_CALL(entry::kTickCeaseFireTimer); }
    VX_STEP(0x805C5) { FLOW_CALL(entry::kTickTimedObject); }
    VX_STEP(0x805C7) { FLOW_CALL(entry::kPassSpecialToPlayer1); }
    VX_STEP(0x805C9) { FLOW_CALL(entry::kCheckExtraLives); }
    VX_STEP(0x805CB) { FLOW_CALL(entry::kRecentreAfterRespawn); }
    VX_STEP(0x805CD) { FLOW_CALL(entry::kResolveShotHits); }
    VX_STEP(0x805CF) { FLOW_CALL(entry::kResolveBodyContacts); }
    VX_STEP(0x805D1) { FLOW_CALL(entry::kUpdateMotionFlags); }
    VX_STEP(0x805D3) { FLOW_CALL(entry::kUpdateCamera); }
    VX_STEP(0x805D5) { FLOW_CALL(entry::kDrawStatusPanel); }

    // ---- Screen shake and drawing: the shake moves only what is drawn ------------------------
    VX_STEP(0x80626) { moveWEa(var(kCameraX), eaPreDecW(activeStackPointer())); }
    VX_STEP(0x80629) { clrB(var(kShakeActive)); }
    VX_STEP(0x8062B) { tstW(var(kShakeTimer)); }
    // A negative timer means no shake. The test comes before the decrement, so a timer of 3 gives
    // four shaken frames: it becomes 2, 1, 0 and -1, and the picture moves by +8, -8, +8 and -8.
    VX_STEP(0x8062D) { if (branchTaken(kMI)) VX_JUMP(0x80647); }
    VX_STEP(0x8062F) { subqW(1, var(kShakeTimer)); }
    VX_STEP(0x80631) { moveq(8, D(0)); }
    // Offset 1 is the low byte of the timer word. An even value keeps +8; an odd one takes 0xF8,
    // which moveq sign-extends to -8.
    VX_STEP(0x80633) { btstB(0, var(kShakeTimer + 1)); }
    VX_STEP(0x80635) { if (branchTaken(kEQ)) VX_JUMP(0x80639); }
    VX_STEP(0x80637) { moveq(0xF8, D(0)); }
    VX_STEP(0x80639) { addW(D(0).getWord(), var(kCameraX)); }
    VX_STEP(0x8063B) { if (branchTaken(kPL)) VX_JUMP(0x8063F); }
    // The shaken position is held at the left edge: camera X 4 moved by -8 would be -4 and becomes
    // 0.
    VX_STEP(0x8063D) { clrW(var(kCameraX)); }
    VX_STEP(0x8063F) { moveBImm(0xFF, var(kShakeActive)); }
    VX_STEP(0x80641) { moveWEa(var(kCameraX), var(kShakeScrollX)); }
    VX_STEP(0x80647) { FLOW_CALL(entry::kRedrawPlayfield); }
    VX_STEP(0x80649) { FLOW_CALL(entry::kDrawTileDissolves); }
    VX_STEP(0x8064B) { FLOW_CALL(entry::kDrawEntitiesByLayer); }
    // Put back before the flip and the zone music, so from here on the code sees the true position
    // again. The shaken one stays available in kShakeScrollX.
    VX_STEP(0x8064D) { moveWEa(eaPostIncW(activeStackPointer()), var(kCameraX)); }
    VX_STEP(0x8064F) { FLOW_CALL(entry::kFlipScreens); }
    VX_STEP(0x80651) { FLOW_CALL(entry::kUpdateZoneMusic); }

    // ---- Pause: the sign is drawn once into the shown screen, then the host's pause menu -----
    VX_STEP(0x80682) { btstB(1, var(kPauseFlags)); }
    // If the pause bit is already set, the sign is skipped and the host's menu opens at once.
    // Otherwise the pause key sets the bit.
    VX_STEP(0x80685) { if (branchTaken(kNE)) VX_JUMP(0x8073A); }
    VX_STEP(0x80687) { cmpBImm(kKeyPause, var(kKeyChar)); }
    VX_STEP(0x80689) { if (branchTaken(kNE)) VX_JUMP(0x80764); }
    VX_STEP(0x8068B) { bsetB(1, var(kPauseFlags)); }
    VX_STEP(0x8068D) { clrB(var(kClockRunning)); }
    VX_STEP(0x8068F) { moveLEa(var(kDrawScreen), eaPreDecL(activeStackPointer())); }
    // The sign has to appear in the picture on display, so the draw pointer is turned to the shown
    // screen for the three draws. The old pointer waits on the stack until 0x806CF.
    VX_STEP(0x80691) { moveLEa(var(kShownScreen), var(kDrawScreen)); }
    // kNullEntity serves as a temporary entity for the sign. Its state flags are set to 0x80 for
    // the drawing and cleared again at 0x806CD, so it does not stay active once play goes on.
    VX_STEP(0x80693) { lea(var(kNullEntity), A(6)); }
    VX_STEP(0x80695) { clrB(eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x80697) { moveLEa(var(kSpriteBankTable), eaDisp16(A(6), kEntityGraphicsPtr)); }
    VX_STEP(0x80699) { moveWEa(var(kSpriteBank0SizeClass), eaDisp16(A(6), kEntitySizeClass)); }
    VX_STEP(0x8069B) { moveBImm(9, eaDisp16(A(6), kEntityColour)); }
    VX_STEP(0x8069D) { moveBImm(0x80, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8069F) { moveWImm(4, eaDisp16(A(6), kEntityFrame)); }
    // The default screen position is 128, 64. D6 and D7 are not saved around the service call, so
    // a position the host puts there is the one used.
    VX_STEP(0x806A1) { moveWImm(0x80, D(6)); }
    VX_STEP(0x806A3) { moveq(0x40, D(7)); }
    VX_STEP(0x806A5) { movemLPredec(only(A(6)), activeStackPointer()); }
    VX_STEP(0x806A7) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x806A9) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcPauseSignPosition))); }
    VX_STEP(0x806AB) { movemLPostinc(activeStackPointer(), only(A(6))); }
    VX_STEP(0x806AD) { moveBImm(0xFF, var(kBobRestoreFlag)); }
    // Entities are placed in world coordinates, so the camera is added to the screen position.
    // With camera X 500 and the default position, the three pieces stand at X 628, 660 and 692
    // with frames 4, 5 and 6.
    VX_STEP(0x806AF) { addWEa(var(kCameraX), D(6)); }
    VX_STEP(0x806B1) { addWEa(var(kCameraY), D(7)); }
    VX_STEP(0x806B3) { moveW(D(6).getWord(), eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x806B5) { moveW(D(7).getWord(), eaDisp16(A(6), kEntityY)); }
    VX_STEP(0x806B7) { FLOW_CALL(entry::kDrawEntity); }
    // A6 is loaded again after each draw, so nothing here depends on kDrawEntity keeping it.
    VX_STEP(0x806B9) { lea(var(kNullEntity), A(6)); }
    VX_STEP(0x806BB) { addqW(1, eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x806BD) { addWImm(32, eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x806BF) { FLOW_CALL(entry::kDrawEntity); }
    VX_STEP(0x806C1) { lea(var(kNullEntity), A(6)); }
    VX_STEP(0x806C3) { addqW(1, eaDisp16(A(6), kEntityFrame)); }
    VX_STEP(0x806C5) { addWImm(32, eaDisp16(A(6), kEntityX)); }
    VX_STEP(0x806C7) { FLOW_CALL(entry::kDrawEntity); }
    VX_STEP(0x806C9) { clrB(var(kBobRestoreFlag)); }
    // The sign was drawn over a finished picture, so all tiles are marked for redrawing and the
    // sign disappears once play goes on.
    VX_STEP(0x806CB) { FLOW_CALL(entry::kMarkAllTilesDirty); }
    VX_STEP(0x806CD) { clrB(var(kNullEntity + kEntityStateFlags)); }
    VX_STEP(0x806CF) { moveLEa(eaPostIncL(activeStackPointer()), var(kDrawScreen)); }
    VX_STEP(0x806D1) { cmpBImm(kKeyPause, var(kKeyChar)); }
    // Waits until the pause key has left kKeyChar. Otherwise the key press that opened the pause
    // could start another one in the next frame.
    VX_STEP(0x806D3) { if (branchTaken(kEQ)) VX_WAIT_LOOP(0x806D1); }
    // The host pause: the service clears D0, the host later writes 1 (continue) or 2 (quit).
    VX_STEP(0x8073A) { movemLPredec(only(D(0)), activeStackPointer()); }
    VX_STEP(0x8073D) { movemLPredec(only(A(6)), activeStackPointer()); }
    VX_STEP(0x8073F) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    VX_STEP(0x80741) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcOpenPauseMenu))); }
    VX_STEP(0x80743) { movemLPostinc(activeStackPointer(), only(A(6))); }
    // Nothing in this loop changes D0, so the answer has to be written into the register from
    // outside while the loop spins. Any value except 0 and 2 resumes the game.
    VX_STEP(0x80745) { cmpBImm(0, D(0)); }
    VX_STEP(0x80747) { if (branchTaken(kEQ)) VX_WAIT_LOOP(0x80745); }
    VX_STEP(0x80749) { cmpBImm(2, D(0)); }
    // The saved D0 is still on the stack on this way out; kQuitToTitle restores the whole stack
    // depth, so it need not be popped.
    VX_STEP(0x8074B) { if (branchTaken(kEQ)) VX_JUMP(entry::kQuitToTitle); }
    VX_STEP(0x8074D) { movemLPostinc(activeStackPointer(), only(D(0))); }
    VX_STEP(0x8074F) { bclrB(1, var(kPauseFlags)); }
    VX_STEP(0x80751) { moveBImm(0xFF, var(kClockRunning)); }

    // ---- Ending after the final battle -------------------------------------------------------
    VX_STEP(0x80764) { tstB(var(kFinalBattleFlag)); }
    // The ending needs both flags. kFinalBattleFlag is set at 0x80803, when the final stage is
    // prepared; until then this whole block is passed over.
    VX_STEP(0x80767) { if (branchTaken(kEQ)) VX_JUMP(0x8077A); }
    VX_STEP(0x80769) { tstB(var(kEndingReady)); }
    VX_STEP(0x8076B) { if (branchTaken(kEQ)) VX_JUMP(0x8077A); }
    VX_STEP(0x8076D) { FLOW_CALL(entry::kRunEndingSequence); }
    VX_STEP(0x8076F) { VX_JUMP(entry::kFrontEndLoop); }

    // ---- Level state -------------------------------------------------------------------------
    VX_STEP(0x8077A) { tstB(var(kLevelState)); }
    // One test serves two branches: negative means the level is over, zero means play goes on with
    // the next frame, and a positive state falls through to the wait for the players.
    VX_STEP(0x8077D) { if (branchTaken(kMI)) VX_JUMP(0x80854); }
    VX_STEP(0x8077F) { if (branchTaken(kEQ)) VX_JUMP(entry::kFrameLoop); }
    // Players gone: the level-start specials and speed come back.
    VX_STEP(0x80782) { moveWEa(var(kLevelStartSpecials), var(kPlayer1Profile + kProfileSelectedSpecial)); }
    VX_STEP(0x80785) { moveWEa(var(kLevelStartSpecials + 2), var(kPlayer2Profile + kProfileSelectedSpecial)); }
    VX_STEP(0x80787) { moveWEa(var(kPlayer2BaseSpeed), var(kPlayer2Entity + kEntitySpeed)); }
    // D0 counts the players whose state bit 7 is still set. While one remains, the frame loop goes
    // on and the steps above run again each frame, which is harmless because they copy the same
    // saved values.
    VX_STEP(0x80789) { moveq(0, D(0)); }
    VX_STEP(0x8078B) { btstB(7, var(kPlayer1Entity + kEntityStateFlags)); }
    VX_STEP(0x8078D) { if (branchTaken(kEQ)) VX_JUMP(0x80791); }
    VX_STEP(0x8078F) { addqW(1, D(0)); }
    VX_STEP(0x80791) { btstB(7, var(kPlayer2Entity + kEntityStateFlags)); }
    VX_STEP(0x80793) { if (branchTaken(kEQ)) VX_JUMP(0x80797); }
    VX_STEP(0x80795) { addqW(1, D(0)); }
    VX_STEP(0x80797) { tstW(D(0)); }
    VX_STEP(0x80799) { if (branchTaken(kNE)) VX_JUMP(entry::kFrameLoop); }
    VX_STEP(0x8079B) { FLOW_CALL(entry::kTickPlayersBoostIfActive); }
    VX_STEP(0x8079D) { tstW(var(kPendingExit)); }
    // A negative exit number means that no exit was taken, so the table must not be indexed with
    // it.
    VX_STEP(0x8079F) { if (branchTaken(kMI)) VX_JUMP(0x80854); }
    // The taken exit's target level: an ASCII letter, 'A' (or 'a') for level 0.
    VX_STEP(0x807A1) { moveaL(var(kExitTablePtr), A(0)); }
    VX_STEP(0x807A3) { moveWEa(var(kPendingExit), D(1)); }
    VX_STEP(0x807A5) { muluW(kExitEntrySize, D(1)); }
    VX_STEP(0x807A7) { moveWEa(eaIndexWord(A(0), kExitTargetLetter, D(1).getLong()), D(0)); }
    // Clearing bit 5 turns a lower-case letter into its capital before 'A' is subtracted: 'c'
    // (0x63) becomes 0x43 and then level 2.
    VX_STEP(0x807A9) { bclrL(5, D(0)); }
    VX_STEP(0x807AB) { subWImm(0x41, D(0)); }
    VX_STEP(0x807AD) { cmpWEa(var(kLoadedLevel), D(0)); }
    VX_STEP(0x807AF) { if (branchTaken(kNE)) VX_JUMP(0x80830); }
    // An exit back into the loaded level is normally a checkpoint change and plays no jingle. Only
    // level 15 (letter 'P') left by exit 2 goes on to the final stage.
    VX_STEP(0x807B1) { cmpWImm(15, D(0)); }
    VX_STEP(0x807B3) { if (branchTaken(kNE)) VX_JUMP(0x80854); }
    VX_STEP(0x807B5) { cmpWImm(2, var(kPendingExit)); }
    VX_STEP(0x807B7) { if (branchTaken(kNE)) VX_JUMP(0x80854); }
    // The final stage: level 15 again, with the boss in the first column-pool record.
    VX_STEP(0x807F8) { FLOW_CALL(entry::kRunTransitionFrames); }
    // The pools are emptied before the boss pointer and its energy of 250 are set, so no enemy,
    // shot or effect from the earlier part carries over into the battle.
    VX_STEP(0x807FB) { FLOW_CALL(entry::kClearEnemyPool); }
    VX_STEP(0x807FD) { FLOW_CALL(entry::kClearParkedList); }
    VX_STEP(0x807FF) { FLOW_CALL(entry::kClearShotPool); }
    VX_STEP(0x80801) { FLOW_CALL(entry::kClearEffectPools); }
    VX_STEP(0x80803) { moveBImm(0xFF, var(kFinalBattleFlag)); }
    VX_STEP(0x80805) { lea(var(kColumnPool), A(0)); }
    VX_STEP(0x80807) { moveL(A(0).getLong(), var(kBossEntityPtr)); }
    VX_STEP(0x80809) { moveBImm(250, eaDisp16(A(0), kEntityEnergy)); }
    VX_STEP(0x8080B) { FLOW_CALL(entry::kDrawPanelFrameTiles); }
    // Enters the level end just past its transition call, since the transition has already run at
    // 0x807F8. Exit 2 is still pending there, and its target is the current level, so set-up then
    // takes the checkpoint route.
    VX_STEP(0x8080D) { VX_JUMP(0x80858); }
    // Another level: one jingle within the world, another for a new world.
    VX_STEP(0x80830) { movemLPredec(only(D(1)), activeStackPointer()); }
    VX_STEP(0x80833) { moveWEa(var(kLoadedLevel), D(1)); }
    // The exclusive or leaves only the bits in which the levels differ, and the mask drops the two
    // that count within a world. From 6 to 5 gives 3, masked to 0, so sound 0x3F; from 7 to 8
    // gives 15, masked to 12, so sound 0x40.
    VX_STEP(0x80835) { eorW(D(0).getWord(), D(1)); }
    VX_STEP(0x80837) { andWImm(0xFC, D(1)); }
    VX_STEP(0x80839) { if (branchTaken(kNE)) VX_JUMP(0x8083F); }
    VX_STEP(0x8083B) { moveq(0x3F, D(1)); }
    VX_STEP(0x8083D) { VX_JUMP(0x80841); }
    VX_STEP(0x8083F) { moveq(0x40, D(1)); }
    VX_STEP(0x80841) { FLOW_CALL(entry::kPlaySound); }
    VX_STEP(0x80843) { movemLPostinc(activeStackPointer(), only(D(1))); }

    // ---- Level end ---------------------------------------------------------------------------
    VX_STEP(0x80854) { FLOW_CALL(entry::kRunTransitionFrames); }
    // Every live enemy out of view, parked and counted.
    VX_STEP(0x80858) { moveWImm(30000, var(kCameraX)); }
    VX_STEP(0x8085B) { moveWImm(30000, var(kCameraY)); }
    VX_STEP(0x8085D) { FLOW_CALL(entry::kParkOffscreenEnemies); }
    VX_STEP(0x8085F) { FLOW_CALL(entry::kCountParkedEnemies); }
    // kCountParkedEnemies leaves its count in D0. With 12 parked and 3 in the word at 0x10, 9 is
    // added to the word at 4. It is an addition because a level can be left several times through
    // its checkpoints.
    VX_STEP(0x80861) { subWEa(var(kLevelTotals + 0x10), D(0)); }
    VX_STEP(0x80863) { addW(D(0).getWord(), var(kLevelTotals + 0x4)); }
    VX_STEP(0x80865) { btstB(5, var(kPlayer2Entity + kEntityBehaviourFlags)); }
    // The copy for player 2 is made only if behaviour bit 5 and state bit 7 of that entity are
    // both set; if either is clear, the second word keeps its old value.
    VX_STEP(0x80867) { if (branchTaken(kEQ)) VX_JUMP(0x80898); }
    VX_STEP(0x80869) { btstB(7, var(kPlayer2Entity + kEntityStateFlags)); }
    VX_STEP(0x8086B) { if (branchTaken(kEQ)) VX_JUMP(0x80898); }
    VX_STEP(0x8086D) { moveWEa(var(kPlayerLevelReached), var(kPlayerLevelReached + 2)); }
    // Where to go: the results screen, the same level at a checkpoint, or the next level.
    VX_STEP(0x80898) { tstW(var(kPendingExit)); }
    // Zero is a valid exit number, so the sign decides: a negative value ends the game with the
    // results screen and the front end.
    VX_STEP(0x8089B) { if (branchTaken(kPL)) VX_JUMP(0x808A5); }
    VX_STEP(0x8089D) { FLOW_CALL(entry::kFinishDemoRecording); }
    VX_STEP(0x8089F) { FLOW_CALL(entry::kShowResultsScreen); }
    VX_STEP(0x808A1) { VX_JUMP(entry::kFrontEndLoop); }
    VX_STEP(0x808A5) { moveaL(var(kExitTablePtr), A(0)); }
    VX_STEP(0x808A7) { moveWEa(var(kPendingExit), D(0)); }
    VX_STEP(0x808A9) { muluW(kExitEntrySize, D(0)); }
    VX_STEP(0x808AB) { moveWEa(eaIndexWord(A(0), kExitCheckpoint, D(0).getLong()), var(kCheckpointIndex)); }
    VX_STEP(0x808AD) { moveWEa(eaIndexWord(A(0), kExitTargetLetter, D(0).getLong()), D(1)); }
    VX_STEP(0x808AF) { bclrL(5, D(1)); }
    // The exit is reset only after its number has been turned into the table offset in D0 and both
    // fields have been read. Left set, it would still be pending when the next level ends.
    VX_STEP(0x808B1) { moveWImm(0xFFFF, var(kPendingExit)); }
    VX_STEP(0x808B3) { subWImm(0x41, D(1)); }
    VX_STEP(0x808B5) { cmpWEa(var(kLevelIndex), D(1)); }
    // Same level: set-up is entered directly, without the level-end screens, and kCheckpointIndex
    // already holds the new starting place.
    VX_STEP(0x808B7) { if (branchTaken(kEQ)) VX_JUMP(entry::kLevelSetup); }
    VX_STEP(0x808B9) { movemLPredec(only(A(6)), activeStackPointer()); }
    VX_STEP(0x808BB) { moveaL(eaAbsLong(kServiceBase3), A(6)); }
    // Called while kLevelIndex still holds the level being left and D1 the one to come. D1 is
    // stored right afterwards, so the service must leave it intact.
    VX_STEP(0x808BD) { jsrEa(eaDisp16(A(6), serviceDisplacement(kSvcRecordWorldEvent))); }
    VX_STEP(0x808BF) { movemLPostinc(activeStackPointer(), only(A(6))); }
    // Set before kRunLevelEnd, so that call already sees the new level. Set-up then compares this
    // index with kLoadedLevel to choose the full route.
    VX_STEP(0x808C1) { moveW(D(1).getWord(), var(kLevelIndex)); }
    VX_STEP(0x808C3) { FLOW_CALL(entry::kRunLevelEnd); }
    VX_STEP(0x808C5) { VX_JUMP(entry::kLevelSetup); }

    // ---- The rest of the text: code pieces and fall-through stubs ----------------------------
#include "game/flow/game_main_stubs.inc"

    VX_END;
}

#undef FLOW_CALL

}  // namespace game::flow
