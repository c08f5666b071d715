// gameMain's front-end loop, level set-up and quitToTitle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "game/flow/quit_unwind.h"
#include "platform/thread.h"
#include "runtime/routine.h"
#include "tests/game/flow_fixture.h"

namespace flowtest {
namespace {

using namespace Sim68k;

// Everything the level set-up calls, faked; the run stops at the first frame.
const std::initializer_list<uint32_t> kLevelSetupCallees = {
    entry::kSetupLevel, entry::kWaitFrame, entry::kLoadLevelMusic, entry::kWaitFrames,
    entry::kSetGameDisplay, entry::kDeactivateEnemyPool, entry::kRespawnPlayersAtCheckpoint,
    entry::kStartFadeIn, entry::kResetLevelState, entry::kResetScrollState, entry::kStartFadeInAlt,
    entry::kDrawStatusPanel, entry::kRunHazardScripts, entry::kReviveParkedEnemies,
    entry::kParkOffscreenEnemies, entry::kDrawEntitiesByLayer, entry::kRunLevelStartSequence,
};

// Runs the level set-up, the front-end loop or a quit with the set-up's callees faked, and by
// default stops at the first call of the first frame. The start values differ between the players,
// so a copy taken from the wrong one shows.
class FlowFrontEnd : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        fakeAll(kLevelSetupCallees);
        fakeService(1);
        fakeService(27);
        stopAt(entry::kResetPoolCursors);
        // Level-start values the set-up copies.
        writeWord(var(kPlayer1Profile + kProfileSelectedSpecial), 0x0101);
        writeWord(var(kPlayer2Profile + kProfileSelectedSpecial), 0x0202);
        writeLong(var(kPlayer1Profile + kProfileSpecialSlots), 0x11111111);
        writeLong(var(kPlayer2Profile + kProfileSpecialSlots), 0x22222222);
        writeWord(var(kPlayer2Entity + kEntitySpeed), 0x0303);
        writeWord(var(kLevelPalette), 7);
    }

    // The music table: world rows of 16 zone tracks, then the start zone of each level.
    void musicTable(uint32_t at, int levelIndex, uint8_t startZone) {
        // A track byte is 0x80 plus its offset, so the number read back tells which byte was used:
        // 0x92 is offset 0x12, the third zone of world 1. The start zones follow at 0x40, one byte
        // per level.
        writeLong(var(kZoneMusicTablePtr), at);
        for (uint32_t i = 0; i < 0x40; ++i) writeByte(at + i, static_cast<uint8_t>(0x80 + i));
        writeByte(at + 0x40 + static_cast<uint32_t>(levelIndex), startZone);
    }
};

// The calls made whether or not the level was already loaded, from the respawn up to the first
// frame, where the run stops.
const Journal kCommonSetupTail = {
    "respawnPlayersAtCheckpoint", "startFadeIn", "resetLevelState", "resetScrollState",
    "startFadeInAlt", "startFadeIn", "drawStatusPanel", "runHazardScripts", "reviveParkedEnemies",
    "parkOffscreenEnemies", "drawEntitiesByLayer", "runLevelStartSequence", "resetPoolCursors"};

// The front-end fake leaves loadedLevel equal to levelIndex, which the set-up would take for a
// level already in memory. The loop must therefore write 0xFFFF after the front end returns, or
// setupLevel is not reached.
TEST_F(FlowFrontEnd, FrontEndLoopWaitsForTheFadesAndForcesAFullLevelLoad) {
    writeWord(var(kPaletteFadeIn), 1);
    writeLong(var(kSavedStackPtr), 0);
    fake(entry::kStartFadeOutAlt, [] {
        EXPECT_EQ(readWord(var(kPaletteFadeIn)), 0);
        writeWord(var(kPaletteFadeOut + 2), 1);
    });
    fakeService(16, [] { EXPECT_EQ(readWord(var(kPaletteFadeOut + 2)), 0); });
    // The vertical blank ends the fades after a while.
    everyInstructions(40, [] {
        // Without these writes the loop would wait on the fade words until the instruction budget
        // ran out. The checks inside the two fakes fail if it does not wait.
        writeWord(var(kPaletteFadeIn), 0);
        writeWord(var(kPaletteFadeOut + 2), 0);
    });
    fakeAll({entry::kSetClipWindow, entry::kResetForNewGame, entry::kPostDrawHook,
             entry::kChooseCameraMode, entry::kRedrawPanel});
    fake(entry::kRunFrontEnd, [] { writeWord(var(kLoadedLevel), 4); writeWord(var(kLevelIndex), 4); });
    stopAt(entry::kSetupLevel);

    run(entry::kFrontEndLoop);

    EXPECT_EQ(journal, (Journal{"startFadeOutAlt", "svc16", "setClipWindow", "resetForNewGame",
                                "runFrontEnd", "postDrawHook", "chooseCameraMode", "redrawPanel",
                                "setupLevel"}));
    EXPECT_EQ(readWord(var(kVisibleTileRows)), 11);
    EXPECT_EQ(readWord(var(kDemoIndex)), kDemoStreamStart);
    EXPECT_EQ(readWord(var(kLoadedLevel)), 0xFFFF);
}

// Level 3 is both wanted and loaded, so the run goes straight to the common tail. The patterns
// written here would reveal a clearing or a fill that has to be skipped.
TEST_F(FlowFrontEnd, SameLevelSkipsTalliesSetupSnapshotAndMusic) {
    writeWord(var(kLevelIndex), 3);
    writeWord(var(kLoadedLevel), 3);
    for (int32_t i = 0; i < 24; i += 2) writeWord(var(kPlayerTallies + i), 0x5555);
    writeLong(var(kCheckpointEntryCounts), 0x12345678);
    writeByte(var(kMapObjects), 0x42);
    writeByte(var(kScreenFadedOut), 0x03);

    run(entry::kLevelSetup);

    EXPECT_EQ(journal, kCommonSetupTail);
    EXPECT_EQ(readWord(var(kPlayerTallies)), 0x5555);
    EXPECT_EQ(readLong(var(kCheckpointEntryCounts)), 0x12345678u);
    EXPECT_EQ(readByte(var(kMapObjects)), 0x42);
    // The fade-in and the level-start copies happen all the same.
    ASSERT_FALSE(callsOf(entry::kStartFadeIn).empty());
    // The first fade-in receives the level's palette value, 7, in the low word of D0.
    EXPECT_EQ(callsOf(entry::kStartFadeIn).front().d[0] & 0xFFFF, 7u);
    // Only bit 0 is cleared, so 0x03 becomes 0x02.
    EXPECT_EQ(readByte(var(kScreenFadedOut)), 0x02);
    EXPECT_EQ(readByte(var(kLoadingScreenArmed)), 0xFF);
    EXPECT_EQ(readByte(var(kClockRunning)), 0xFF);
    EXPECT_EQ(readWord(var(kLevelStartSpecials)), 0x0101);
    EXPECT_EQ(readWord(var(kLevelStartSpecials + 2)), 0x0202);
    EXPECT_EQ(readLong(var(kSpecialSlotsP1)), 0x11111111u);
    EXPECT_EQ(readLong(var(kSpecialSlotsP2)), 0x22222222u);
    EXPECT_EQ(readWord(var(kPlayer2BaseSpeed)), 0x0303);
}

// The loaded level, 2, differs from the wanted one in each case, so the load, the snapshot and the
// music request come before the common tail. Memory is filled with patterns first, so both a
// missed clearing and one that goes too far can be seen.
TEST_F(FlowFrontEnd, FullSetUpClearsLoadsSnapshotsAndStartsTheMusic) {
    struct Case {
        int levelIndex;
        uint8_t startZone;
        uint16_t gameMode;
    };
    // The zone is 1-based: zone 1 selects the first byte of the world's row.
    const Case cases[] = {{5, 1, 0}, {5, 3, 0}, {14, 2, 2}, {9, 16, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        journal.clear();
        writeWord(var(kLevelIndex), static_cast<uint16_t>(c.levelIndex));
        writeWord(var(kLoadedLevel), 2);
        writeWord(var(kGameMode), c.gameMode);
        musicTable(0x120000, c.levelIndex, c.startZone);
        for (int32_t i = 0; i < 24; i += 2) {
            writeWord(var(kPlayerTallies + i), 0x5555);
            writeWord(var(kLevelTotals + i), 0x6666);
        }
        for (int32_t i = 0; i < 0x14; i += 2) writeWord(var(kCheckpointEntryCounts + i), 0x7777);
        writeWord(var(kCameraX), 0x0123);
        // Zeroes 82 bytes although the set-up fills just 80 with 0xFF; byte 80 must still be 0
        // afterwards, which bounds the fill.
        for (int32_t i = 0; i < 0x52; ++i) writeByte(var(kMapObjects + i), 0);
        writeByte(var(kOpenExitBits), 0x0F);
        writeByte(var(kPlayer1Entity + kEntitySpecialCharges), 9);
        writeWord(var(kPlayer1Entity + kEntityWeaponPower), 0x99);
        writeWord(var(kPlayer2Entity + kEntityWeaponPower), 0x99);
        // Two frames of fade-in still to come when the level is loaded.
        writeWord(var(kPaletteFadeIn), 1);
        fake(entry::kWaitFrame, [this] {
            // The count runs on over the cases, and a case waits three times, so remainder 2 picks
            // its second wait: calls 2, 5, 8 and 11. The fade ends there, and one more wait
            // follows.
            if (callsOf(entry::kWaitFrame).size() % 3 == 2) writeWord(var(kPaletteFadeIn), 0);
        });
        // Supervisor state with interrupt mask 0: the set-up must raise the mask to 7 for the
        // music request and lower it before setGameDisplay. The non-zero high word in D0 makes the
        // full-width track check below fail unless the upper bits are cleared.
        statusRegister = 0x2004;
        D(0).value = 0x12345678;
        uint32_t srAtMailbox = 0;
        everyInstructions(1, [&] {
            if (programCounter == 0x80371) srAtMailbox = statusRegister;
        });

        run(entry::kLevelSetup);

        Journal expected = {"setupLevel", "waitFrame", "waitFrame", "waitFrame", "svc27", "svc1",
                            "loadLevelMusic", "waitFrames", "setGameDisplay", "deactivateEnemyPool"};
        expected.insert(expected.end(), kCommonSetupTail.begin(), kCommonSetupTail.end());
        EXPECT_EQ(journal, expected);
        // The level-start snapshot goes to the cloud.
        ASSERT_FALSE(serviceCalls(1).empty());
        const vxtest::RecordedCall& save = serviceCalls(1).back();
        EXPECT_EQ(save.d[0] & 0xFFFF, 1u);
        EXPECT_EQ(save.a[0], kLevelStartSnapshotName);
        ASSERT_FALSE(callsOf(entry::kWaitFrames).empty());
        EXPECT_EQ(callsOf(entry::kWaitFrames).back().d[0] & 0xFFFF, 10u);

        // Only these counters are cleared.
        const int32_t clearedTallies[] = {0x0, 0x2, 0x4, 0x6, 0x8, 0xA, 0xC, 0xE, 0x14, 0x16};
        // Of the 12 words in each block, the tallies keep those at 0x10 and 0x12, and the totals
        // keep those at 0x0, 0x8, 0xC, 0x10 and 0x14.
        const int32_t clearedTotals[] = {0x2, 0x4, 0x6, 0xA, 0xE, 0x12, 0x16};
        for (int32_t i = 0; i < 24; i += 2) {
            const bool tally = std::find(std::begin(clearedTallies), std::end(clearedTallies), i) !=
                               std::end(clearedTallies);
            const bool total = std::find(std::begin(clearedTotals), std::end(clearedTotals), i) !=
                               std::end(clearedTotals);
            EXPECT_EQ(readWord(var(kPlayerTallies + i)), tally ? 0 : 0x5555) << i;
            EXPECT_EQ(readWord(var(kLevelTotals + i)), total ? 0 : 0x6666) << i;
        }
        for (int32_t i = 0; i < 0x14; i += 2) EXPECT_EQ(readWord(var(kCheckpointEntryCounts + i)), 0) << i;
        EXPECT_EQ(readWord(var(kCameraX)), 0x0123);
        EXPECT_EQ(readByte(var(kOpenExitBits)), 0);
        for (int32_t i = 0; i < 80; ++i) ASSERT_EQ(readByte(var(kMapObjects + i)), 0xFF) << i;
        EXPECT_EQ(readByte(var(kMapObjects + 80)), 0);

        // The start track of the level's zone, requested with the interrupts masked.
        const uint8_t track = static_cast<uint8_t>(0x80 + (c.levelIndex / 4) * 16 + c.startZone - 1);
        EXPECT_EQ(readWord(kMusicTrackRequest), track);
        EXPECT_EQ(readWord(kMusicRequestDelay), 1);
        EXPECT_EQ(readWord(var(kCurrentMusicTrack)), track);
        EXPECT_EQ(readWord(var(kMusicFade)), 0x3F);
        ASSERT_FALSE(callsOf(entry::kSetGameDisplay).empty());
        EXPECT_EQ(callsOf(entry::kSetGameDisplay).back().d[0], track);  // D0 kept over the wait
        EXPECT_EQ(srAtMailbox & 0xFF00, 0x2700u);
        EXPECT_EQ(callsOf(entry::kSetGameDisplay).back().sr & 0xFF00, 0x2000u);

        // Demo playback and recording start each level with the same arms.
        const bool demo = c.gameMode != 0;
        // In modes 2 and 3 player 1 gets 2 charges and both players a weapon power of level index
        // + 1, so 15 on level 14. In live play the 9 and the 0x99 stay.
        EXPECT_EQ(readByte(var(kPlayer1Entity + kEntitySpecialCharges)), demo ? 2 : 9);
        EXPECT_EQ(readWord(var(kPlayer1Entity + kEntityWeaponPower)), demo ? c.levelIndex + 1 : 0x99);
        EXPECT_EQ(readWord(var(kPlayer2Entity + kEntityWeaponPower)), demo ? c.levelIndex + 1 : 0x99);
    }
}

// Five routines deep in the user stack, a screen branches to quitToTitle.
TEST_F(FlowFrontEnd, QuitToTitleFromNestedCallsRestoresTheSavedStack) {
    struct Case {
        uint8_t screenFadedOut;
        Journal expected;
    };
    const Case cases[] = {
        {0x00, {"startFadeOut", "svc23", "setGameDisplay", "startFadeOutAlt"}},
        {0x01, {"svc23", "setGameDisplay", "startFadeOutAlt"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        constexpr uint32_t kSaved = 0x7E000;
        // The quit reloads the stack pointer from here, which drops the return addresses that the
        // chain below has pushed.
        writeLong(var(kSavedStackPtr), kSaved);
        writeByte(var(kScreenFadedOut), c.screenFadedOut);
        writeByte(var(kFadeRate), 5);
        // A fade still running: the quit waits for both fade-in words, then the fade-out.
        writeWord(var(kPaletteFadeIn), 0);
        writeWord(var(kPaletteFadeIn + 2), 1);
        writeWord(var(kPaletteFadeOut), 1);
        // Ends one fade per turn, the fade-in word first and the fade-out word 25 instructions
        // later. A quit that looked only at the first fade-in word, which is already 0, would
        // reach startFadeOut too early and fail the check in its fake.
        everyInstructions(25, [] {
            if (readWord(var(kPaletteFadeIn + 2)) != 0) {
                writeWord(var(kPaletteFadeIn + 2), 0);
            } else {
                writeWord(var(kPaletteFadeOut), 0);
            }
        });
        fake(entry::kStartFadeOut, [] { EXPECT_EQ(readLong(var(kPaletteFadeIn)), 0u); });
        fakeService(23, [] { EXPECT_EQ(readWord(var(kPaletteFadeOut)), 0); });
        fake(entry::kSetGameDisplay);
        uint32_t spAtFrontEnd = 0;
        stopAt(entry::kStartFadeOutAlt, 1, [&] { spAtFrontEnd = activeStackPointer().getLong(); });
        const uint32_t chain[] = {0x87684, 0x88FC4, 0x8AE3E, 0x8A088, 0x8B416};
        // A routine calls the next one, and the last jumps to the quit. They are installed with
        // fakeRoutine directly, which keeps them out of the journal.
        for (size_t i = 0; i < std::size(chain); ++i) {
            const uint32_t next = i + 1 < std::size(chain) ? chain[i + 1] : 0;
            fakeRoutine(chain[i], [next] {
                if (next != 0) {
                    callSubroutine(static_cast<int32_t>(next));
                } else {
                    jumpTo(static_cast<int32_t>(entry::kQuitToTitle));
                }
            });
        }

        run(chain[0]);

        EXPECT_EQ(journal, c.expected);
        EXPECT_EQ(spAtFrontEnd, kSaved - 4);  // the loop's own call pushed one return address
        EXPECT_EQ(readByte(var(kFadeRate)), 0);
        EXPECT_EQ(readByte(var(kScreenFadedOut)) & 1, 1);
    }
}

// Quits from screens that the front-end loop called, over and over: each one unwinds back into
// the loop's frame, so neither the host stack nor the dispatch stack grows.
TEST_F(FlowFrontEnd, RepeatedQuitsComeBackToTheLoopAtTheSameDepth) {
    constexpr int kQuits = 200;
    const uint32_t top = activeStackPointer().getLong();
    writeLong(var(kSavedStackPtr), top - 4);  // the loop runs below the harness's return address
    writeByte(var(kScreenFadedOut), 1);
    fakeAll({entry::kStartFadeOutAlt, entry::kSetClipWindow, entry::kResetForNewGame,
             entry::kPostDrawHook, entry::kChooseCameraMode, entry::kRedrawPanel,
             entry::kSetGameDisplay});
    fakeService(16);
    fakeService(23);
    struct Depth {
        size_t dispatch;
        int frames;
        uint32_t sp;
    };
    std::vector<Depth> depths;
    const uint32_t chain[] = {0x87684, 0x88FC4, 0x8AE3E, 0x8A088, 0x8B416};
    for (size_t i = 0; i < std::size(chain); ++i) {
        const uint32_t next = i + 1 < std::size(chain) ? chain[i + 1] : 0;
        fakeRoutine(chain[i], [next] {
            if (next != 0) {
                callSubroutine(static_cast<int32_t>(next));
            } else {
                jumpTo(static_cast<int32_t>(entry::kQuitToTitle));
            }
        });
    }
    fakeRoutine(entry::kRunFrontEnd, [&] {
        // Measured on the loop's own call, before the next quit starts, so the first entry is the
        // reference for the 200 that follow. A frame left behind by a quit would make the later
        // depths climb.
        depths.push_back({dispatchStack.size(), game::flow::GameMainFrame::activeFrames(),
                          activeStackPointer().getLong()});
        // The depth is pushed first, so visits 1 to 200 quit and visit 201 stops the run.
        if (depths.size() <= kQuits) {
            callSubroutine(static_cast<int32_t>(chain[0]));
        } else {
            stop();
        }
    });

    run(entry::kFrontEndLoop);

    ASSERT_EQ(depths.size(), static_cast<size_t>(kQuits + 1));
    for (const Depth& d : depths) {
        EXPECT_EQ(d.dispatch, depths.front().dispatch);
        EXPECT_EQ(d.frames, 1);
        // Four bytes for the harness's return address and four for the loop's call.
        EXPECT_EQ(d.sp, top - 8);
    }
    EXPECT_EQ(count("svc23"), static_cast<size_t>(kQuits));
    EXPECT_EQ(game::flow::GameMainFrame::activeFrames(), 0);
}

// A stop asked for while a quit unwinds wins: the game thread goes away instead.
TEST_F(FlowFrontEnd, StopDuringAQuitUnwindLeavesTheMachineStopping) {
    // A thread whose body returns at once: only its stop flag is used.
    struct IdleThread final : Thread {
        // Joins here, while run() still belongs to a complete object; a join left to the base
        // destructor would come after the derived part is gone.
        ~IdleThread() override { stopAndJoin(); }
        void askToStop() { stopAndJoin(); }
        void run() override {}
    } thread;
    thread.start();
    writeByte(var(kScreenFadedOut), 1);
    fakeAll({entry::kStartFadeOutAlt, entry::kSetClipWindow, entry::kResetForNewGame,
             entry::kSetGameDisplay});
    fakeService(16);
    fakeService(23);
    fakeRoutine(entry::kRunFrontEnd, [&] {
        // A second visit means the loop carried on. Stopping the run here lets the test end with a
        // failure instead of quitting again.
        if (callsOf(entry::kRunFrontEnd).size() > 1) {
            ADD_FAILURE() << "the front-end loop went on after the stop";
            stop();
            return;
        }
        // jumpTo returns to this fake, and the quit lands only after the fake has ended. The stop
        // is asked for in between, and the thread becomes the current one when that request has
        // already been made.
        jumpTo(static_cast<int32_t>(entry::kQuitToTitle));
        // The quit has begun its unwind; the thread is told to stop before it lands.
        thread.askToStop();
        currentGameThread.store(&thread);
    });

    run(entry::kFrontEndLoop);

    EXPECT_EQ(runState, Running);  // the harness's call puts it back; nothing ran after the stop
    EXPECT_EQ(count("svc23"), 1u);
    // The thread is a local object, so the global pointer has to be cleared before it goes out of
    // scope.
    currentGameThread.store(nullptr);
}

}  // namespace
}  // namespace flowtest
