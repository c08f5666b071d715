// gameMain's per-frame loop: input by game mode, the frame's calls, screen shake, pause, ending
// and level end.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/flow_fixture.h"

namespace flowtest {
namespace {

using namespace Sim68k;

// The routines one frame calls, in the order it calls them.
const std::vector<uint32_t> kFrameCallees = {
    entry::kResetPoolCursors, entry::kResetNavigationFrame, entry::kRunHazardScripts,
    entry::kReviveParkedEnemies, entry::kParkOffscreenEnemies, entry::kUpdateAllEntities,
    entry::kHandleSpecialKeys, entry::kTickPlayersBoost, entry::kTickInvulnerabilityTimer,
    entry::kTickFreezeTimer, entry::kTickCeaseFireTimer, entry::kTickTimedObject,
    entry::kPassSpecialToPlayer1, entry::kCheckExtraLives, entry::kRecentreAfterRespawn,
    entry::kResolveShotHits, entry::kResolveBodyContacts, entry::kUpdateMotionFlags,
    entry::kUpdateCamera, entry::kDrawStatusPanel, entry::kRedrawPlayfield,
    entry::kDrawTileDissolves, entry::kDrawEntitiesByLayer, entry::kFlipScreens,
    entry::kUpdateZoneMusic,
};

// Runs the loop with its callees replaced by empty fakes, so a test sees what the loop itself
// writes and the order of its calls. A test that must look at memory during a frame fakes that
// callee again, and the later fake takes over.
class FlowFrame : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        for (uint32_t e : kFrameCallees) fake(e);
        // 0xFFFF is the idle value of both words. A shake timer of 0 still shakes one frame, and a
        // pending exit of 0 is a valid index into the exit table, so zeroed memory would not give
        // a quiet frame.
        writeWord(var(kShakeTimer), 0xFFFF);
        writeWord(var(kPendingExit), 0xFFFF);
    }
    // Stops when the frame loop starts its frame number `frames` + 1.
    void runFrames(int frames, uint32_t from = entry::kFrameLoop) {
        // resetPoolCursors is the first call of a frame, so its call number frames + 1 means that
        // many frames ran to their end. The count covers the whole test; tests that run the loop
        // repeatedly must add the calls already made.
        stopAt(entry::kResetPoolCursors, frames + 1);
        run(from);
    }
    // Has to list the names of kFrameCallees in the same order. A callee added to the loop needs
    // an entry in both lists, or the exact journal comparison fails.
    static Journal frameJournal() {
        return {"resetPoolCursors", "resetNavigationFrame", "runHazardScripts",
                "reviveParkedEnemies", "parkOffscreenEnemies", "updateAllEntities",
                "handleSpecialKeys", "tickPlayersBoost", "tickInvulnerabilityTimer",
                "tickFreezeTimer", "tickCeaseFireTimer", "tickTimedObject",
                "passSpecialToPlayer1", "checkExtraLives", "recentreAfterRespawn",
                "resolveShotHits", "resolveBodyContacts", "updateMotionFlags", "updateCamera",
                "drawStatusPanel", "redrawPlayfield", "drawTileDissolves", "drawEntitiesByLayer",
                "flipScreens", "updateZoneMusic"};
    }
};

TEST_F(FlowFrame, OneFrameCallsTheGameInItsOrder) {
    // Starts the counter where a plain increment would give 10; after the frame it has to read 1.
    writeWord(var(kThinkStagger), 9);
    runFrames(1);
    Journal expected = frameJournal();
    expected.push_back("resetPoolCursors");
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(readWord(var(kThinkStagger)), 1);
}

// In live play bit 0 of the fire edges turns on 0x40 in player 1's control byte and bit 1 does so
// for player 2, and the edges are then cleared. Port 0 at 0x05 becomes 0x45 and port 1 at 0x0A
// becomes 0x4A. Recording and playback leave the edges alone and move demoIndex on by one.
TEST_F(FlowFrame, ControlBytesFollowTheGameMode) {
    struct Case {
        const char* what;
        uint16_t gameMode;
        uint8_t fireEdges, port0, port1, keyChar, streamByte;
        uint8_t p1, p2, fireEdgesAfter;
        uint16_t demoIndexAfter;
        uint8_t storedByte;  // at the starting demoIndex afterwards
    };
    // Recording (mode 3) stores the port 1 byte, so 0x77 at index 20 becomes 0x0A. Playback (mode
    // 2) takes 0x77 from the stream for player 2 and does not write player 1's control byte, which
    // keeps the 0x99 preset below.
    const Case cases[] = {
        {"live, no fire edges", 0, 0x00, 0x05, 0x0A, 0, 0x77, 0x05, 0x0A, 0, 20, 0x77},
        {"live, fire edges", 0, 0x03, 0x05, 0x0A, 0, 0x77, 0x45, 0x4A, 0, 20, 0x77},
        {"live, player 2 edge only", 0, 0x02, 0x05, 0x0A, 0, 0x77, 0x05, 0x4A, 0, 20, 0x77},
        {"mode 1 is live", 1, 0x01, 0x05, 0x0A, 0, 0x77, 0x45, 0x0A, 0, 20, 0x77},
        {"mode 0xFFFF is live", 0xFFFF, 0x01, 0x05, 0x0A, 0, 0x77, 0x45, 0x0A, 0, 20, 0x77},
        {"recording", 3, 0x03, 0x05, 0x0A, 0, 0x77, 0x05, 0x0A, 0x03, 21, 0x0A},
        {"playback", 2, 0x03, 0x05, 0x0A, 0, 0x77, 0x99, 0x77, 0x03, 21, 0x77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        writeWord(var(kGameMode), c.gameMode);
        writeByte(var(kFireEdges), c.fireEdges);
        writeByte(var(kJoystickPort0), c.port0);
        writeByte(var(kJoystickPort1), c.port1);
        writeByte(var(kKeyChar), c.keyChar);
        writeByte(var(kControlByteP1), 0x99);
        writeByte(var(kControlByteP2), 0x99);
        writeWord(var(kDemoIndex), 20);
        writeByte(var(kDemoBuffer + 20), c.streamByte);
        // Call counts are not reset between cases, so the stop is set one call past those already
        // made. The control bytes must be ready by then, as this is the frame's first call.
        stopAt(entry::kResetPoolCursors, static_cast<int>(callsOf(entry::kResetPoolCursors).size()) + 1);
        run(entry::kFrameLoop);
        EXPECT_EQ(readByte(var(kControlByteP1)), c.p1);
        EXPECT_EQ(readByte(var(kControlByteP2)), c.p2);
        EXPECT_EQ(readByte(var(kFireEdges)), c.fireEdgesAfter);
        EXPECT_EQ(readWord(var(kDemoIndex)), c.demoIndexAfter);
        EXPECT_EQ(readByte(var(kDemoBuffer + 20)), c.storedByte);
        EXPECT_EQ(journal, (Journal{"resetPoolCursors"}));
    }
}

// The index limit is 0x8FF. At 0x8FE one more byte fits: 0x0A is stored, the index becomes 0x8FF
// and the frame starts. At 0x8FF the 0xAA already there must survive and the index must not move.
TEST_F(FlowFrame, RecordingStopsWhenTheBufferIsFull) {
    writeWord(var(kGameMode), 3);
    writeByte(var(kJoystickPort1), 0x0A);
    for (uint16_t index : {uint16_t{0x8FE}, uint16_t{0x8FF}}) {
        SCOPED_TRACE(index);
        journal.clear();
        writeWord(var(kDemoIndex), index);
        writeByte(var(kDemoBuffer + index), 0xAA);
        stopAt(entry::kResetPoolCursors, static_cast<int>(callsOf(entry::kResetPoolCursors).size()) + 1);
        stopAt(entry::kRunTransitionFrames);
        run(entry::kFrameLoop);
        if (index == 0x8FE) {
            EXPECT_EQ(journal, (Journal{"resetPoolCursors"}));
            EXPECT_EQ(readByte(var(kDemoBuffer + index)), 0x0A);
            EXPECT_EQ(readWord(var(kDemoIndex)), 0x8FF);
        } else {
            // Nothing more is stored, no end mark, no shop and no header: the demo exit.
            EXPECT_EQ(journal, (Journal{"runTransitionFrames"}));
            EXPECT_EQ(readByte(var(kDemoBuffer + index)), 0xAA);
            EXPECT_EQ(readWord(var(kDemoIndex)), 0x8FF);
        }
    }
}

// Esc leaves kEndOfDemo at index 30 and the index at 31, and the shop runs before the recording is
// finished. A screen that is already dark skips startFadeOut, yet the fade rate must end at 0 and
// the faded flag at 1 on both paths.
TEST_F(FlowFrame, RecordingEndedWithEscMarksTheEndAndRecordsTheShop) {
    for (uint8_t faded : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(faded);
        journal.clear();
        writeWord(var(kGameMode), 3);
        writeByte(var(kKeyChar), kKeyEsc);
        writeWord(var(kDemoIndex), 30);
        writeByte(var(kScreenFadedOut), faded);
        writeByte(var(kFadeRate), 4);
        // The shop is entered at its second entry. The fake sits on the routine's main address,
        // and the fixture journals the label that was entered, hence runShopScreenNoPassword in
        // the expected list.
        fakeAll({entry::kStartFadeOut, entry::kRunShopScreen, entry::kFinishDemoRecording});
        stopAt(entry::kRunTransitionFrames);
        run(entry::kFrameLoop);
        Journal expected = {"runShopScreenNoPassword", "finishDemoRecording", "runTransitionFrames"};
        if (faded == 0) expected.insert(expected.begin(), "startFadeOut");
        EXPECT_EQ(journal, expected);
        EXPECT_EQ(readByte(var(kDemoBuffer + 30)), kEndOfDemo);
        EXPECT_EQ(readWord(var(kDemoIndex)), 31);
        EXPECT_EQ(readByte(var(kFadeRate)), 0);
        EXPECT_EQ(readByte(var(kScreenFadedOut)), 1);
        EXPECT_EQ(readLong(var(kPlayer1Profile + kProfileMoney)), 2000u);
        EXPECT_EQ(readLong(var(kPlayer2Profile + kProfileMoney)), 2000u);
    }
}

// Either input ends playback before a stream byte is taken, so demoIndex stays at 12. Service 15
// comes ahead of the transition frames here; a demo that reaches its end mark runs the transition
// first.
TEST_F(FlowFrame, PlaybackIsInterruptedByEscOrFire) {
    struct Case {
        uint8_t keyChar, menuInput;
    };
    for (const Case& c : {Case{kKeyEsc, 0}, Case{0, 0x80}}) {
        journal.clear();
        writeWord(var(kGameMode), 2);
        writeByte(var(kKeyChar), c.keyChar);
        writeByte(var(kMenuInput), c.menuInput);
        writeWord(var(kDemoIndex), 12);
        fakeService(15);
        stopAt(entry::kRunTransitionFrames);
        run(entry::kFrameLoop);
        EXPECT_EQ(journal, (Journal{"svc15", "runTransitionFrames"}));
        EXPECT_EQ(readWord(var(kDemoIndex)), 12);
    }
}

// The end mark at index 40 is consumed on both paths, leaving 41. Bit 0 of the tick count decides
// the rest: 0x100 sets the money to 2000 and runs the shop, while 0x101 skips both, so the 5
// written beforehand remains.
TEST_F(FlowFrame, PlayedDemoEndsWithTheShopOnEvenTicksOnly) {
    for (uint32_t ticks : {0x100u, 0x101u}) {
        SCOPED_TRACE(ticks);
        journal.clear();
        writeWord(var(kGameMode), 2);
        writeWord(var(kDemoIndex), 40);
        writeByte(var(kDemoBuffer + 40), kEndOfDemo);
        writeLong(var(kTimerTicks), ticks);
        writeByte(var(kScreenFadedOut), 0);
        writeLong(var(kPlayer1Profile + kProfileMoney), 5);
        fakeAll({entry::kRunTransitionFrames, entry::kRunShopScreen, entry::kStartFadeOut,
                 entry::kStartFadeOutAlt, entry::kSetPictureDisplay});
        fakeService(15);
        // The front-end loop also opens with startFadeOutAlt and service 16, so the run is cut
        // where control has come back to it.
        stopAtService(16);
        run(entry::kFrameLoop);
        const bool even = (ticks & 1) == 0;
        Journal expected = {"runTransitionFrames"};
        if (even) {
            expected.insert(expected.end(), {"runShopScreenNoPassword", "startFadeOut", "startFadeOutAlt"});
        }
        expected.insert(expected.end(), {"setPictureDisplay", "svc15", "startFadeOutAlt", "svc16"});
        EXPECT_EQ(journal, expected);
        EXPECT_EQ(readLong(var(kPlayer1Profile + kProfileMoney)), even ? 2000u : 5u);
        EXPECT_EQ(readWord(var(kDemoIndex)), 41);
    }
}

// The camera that the frame draws with is shaken; the one the game keeps is not.
TEST_F(FlowFrame, ScreenShakeAlternatesAndIsUndone) {
    struct Seen {
        uint16_t drawnX, scrollX;
        uint8_t active;
        uint16_t flippedX;
    };
    struct Case {
        uint16_t cameraX, shakeTimer;
        int frames;
        std::vector<Seen> seen;
    };
    // An odd timer shifts the camera by +8, an even one by -8. From 100 with timer 3 the frames
    // draw at 108, 92, 108 and 92 for timers 3, 2, 1 and 0; the fifth is unshaken and shakeScrollX
    // keeps the last 92. In the other rows 3 - 8 is negative, and 0x7FFC + 8 is 0x8004, negative
    // as a signed word.
    const Case cases[] = {
        {100, 3, 5, {{108, 108, 0xFF, 100}, {92, 92, 0xFF, 100}, {108, 108, 0xFF, 100},
                     {92, 92, 0xFF, 100}, {100, 92, 0x00, 100}}},
        {3, 0, 1, {{0, 0, 0xFF, 3}}},  // clamped at 0 on the left only
        {0x7FFC, 1, 1, {{0, 0, 0xFF, 0x7FFC}}},  // a sum that turns negative is clamped too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraX);
        std::vector<Seen> seen;
        // Both fakes refer to this iteration's vector, so they must be installed again for the
        // next case. The flip fake completes the entry that the redraw fake pushed, which relies
        // on the redraw coming first in a frame.
        fake(entry::kRedrawPlayfield, [&] {
            seen.push_back({readWord(var(kCameraX)), readWord(var(kShakeScrollX)),
                            readByte(var(kShakeActive)), 0});
        });
        fake(entry::kFlipScreens, [&] { seen.back().flippedX = readWord(var(kCameraX)); });
        writeWord(var(kCameraX), c.cameraX);
        writeWord(var(kShakeTimer), c.shakeTimer);
        writeWord(var(kShakeScrollX), 0);
        stopAt(entry::kResetPoolCursors,
               static_cast<int>(callsOf(entry::kResetPoolCursors).size()) + c.frames + 1);
        run(entry::kFrameLoop);
        ASSERT_EQ(seen.size(), c.seen.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].drawnX, c.seen[i].drawnX) << i;
            EXPECT_EQ(seen[i].scrollX, c.seen[i].scrollX) << i;
            EXPECT_EQ(seen[i].active, c.seen[i].active) << i;
            EXPECT_EQ(seen[i].flippedX, c.seen[i].flippedX) << i;
        }
        EXPECT_EQ(readWord(var(kCameraX)), c.cameraX);
    }
}

// Plays the host during a pause: it lets go of the key after 150 instructions, moves the sign
// through service 25 and answers service 24 with a delay. The game's code therefore has to wait at
// both points.
class FlowPause : public FlowFrame {
protected:
    void SetUp() override {
        FlowFrame::SetUp();
        writeByte(var(kKeyChar), kKeyPause);
        writeWord(var(kCameraX), 1000);
        writeWord(var(kCameraY), 2000);
        writeLong(var(kDrawScreen), 0x111111);
        writeLong(var(kShownScreen), 0x222222);
        writeLong(var(kSpriteBankTable), 0x333333);
        writeWord(var(kSpriteBank0SizeClass), 4);
        writeByte(var(kClockRunning), 0xFF);
        fake(entry::kDrawEntity, [this] {
            const uint32_t e = var(kNullEntity);
            signs.push_back({A(6).getLong(), readWord(e + kEntityX), readWord(e + kEntityY),
                             readWord(e + kEntityFrame), readByte(e + kEntityStateFlags),
                             readLong(var(kDrawScreen)), readByte(var(kBobRestoreFlag))});
        });
        fake(entry::kResetScrollState);  // markAllTilesDirty
        // The key is let go after a while; the host answers the pause menu later still.
        everyInstructions(1, [this] {
            ++instructions;
            if (instructions == 150) writeByte(var(kKeyChar), 0);
            // keyAtMenu stops being 0xEE when service 24 is called, and 100 instructions later the
            // answer lands in D0. The == makes this a single write, so D0 is not disturbed once
            // the game moves on.
            if (keyAtMenu != 0xEE && ++sinceMenu == 100) D(0).value = answer;
            // The check for the ending begins at 0x80764, after the pause code. Only the first
            // arrival is kept, with the D0 that the pause hands over.
            if (programCounter == 0x80764 && !reachedEnding) {
                reachedEnding = true;
                d0AtEnding = D(0).getLong();
            }
        });
        fakeService(24, [this] {
            keyAtMenu = readByte(var(kKeyChar));
            D(0).value = 0;
        });
        fakeService(25, [this] {
            d0BeforeMenu = D(0).getLong();
            // The game offers 0x80 and 0x40 as the sign's position. The 122 and 20 given back
            // differ from these, so the recorded coordinates show whether the host's values were
            // used.
            EXPECT_EQ(D(6).getWord(), 0x80);
            EXPECT_EQ(D(7).getLong(), 0x40u);
            D(6).value = 122;
            D(7).value = 20;
        });
    }
    struct Sign {
        uint32_t a6;
        uint16_t x, y, frame;
        uint8_t flags;
        uint32_t drawScreen;
        uint8_t bobRestore;
    };
    std::vector<Sign> signs;
    uint64_t instructions = 0;
    int sinceMenu = 0;
    // 1 resumes the game, 2 quits to the title.
    uint32_t answer = 1;
    uint8_t keyAtMenu = 0xEE;
    bool reachedEnding = false;
    uint32_t d0BeforeMenu = 0, d0AtEnding = 0;
};

// The pause comes after a complete frame. Resuming has to leave the draw pointer as it was, the
// entity's state flags and the restore flag at 0, and the pause bit clear.
TEST_F(FlowPause, SignIsDrawnOnceThenTheHostMenuDecides) {
    D(0).value = 0x12345678;  // the high word survives the frame's byte and word loads
    runFrames(1);

    EXPECT_EQ(journal, [] {
        Journal j = frameJournal();
        j.insert(j.end(), {"svc25", "drawEntity", "drawEntity", "drawEntity", "markAllTilesDirty",
                           "svc24", "resetPoolCursors"});
        return j;
    }());
    ASSERT_EQ(signs.size(), 3u);
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(signs[i].a6, var(kNullEntity));
        // The pieces stand 32 apart and are placed relative to the camera: the third has x = 1000
        // + 122 + 64 = 1186 and y = 2020.
        EXPECT_EQ(signs[i].x, 1000 + 122 + 32 * i);
        EXPECT_EQ(signs[i].y, 2000 + 20);
        EXPECT_EQ(signs[i].frame, 4 + i);
        EXPECT_EQ(signs[i].flags, 0x80);
        EXPECT_EQ(signs[i].drawScreen, 0x222222u);  // drawn into the screen on show
        EXPECT_EQ(signs[i].bobRestore, 0xFF);
    }
    const uint32_t e = var(kNullEntity);
    EXPECT_EQ(readLong(e + kEntityGraphicsPtr), 0x333333u);
    EXPECT_EQ(readWord(e + kEntitySizeClass), 4);
    EXPECT_EQ(readByte(e + kEntityColour), 9);
    EXPECT_EQ(readByte(e + kEntityStateFlags), 0);
    EXPECT_EQ(readLong(var(kDrawScreen)), 0x111111u);
    EXPECT_EQ(readByte(var(kBobRestoreFlag)), 0);
    // The menu opens only once the key has changed; "continue" resumes with D0 as it was.
    EXPECT_EQ(keyAtMenu, 0);
    EXPECT_TRUE(reachedEnding);
    // The menu's answer arrives in D0 too, so this holds only if the pause code puts the earlier
    // value back.
    EXPECT_EQ(d0AtEnding, d0BeforeMenu);
    EXPECT_EQ(readByte(var(kPauseFlags)) & 2, 0);
    EXPECT_EQ(readByte(var(kClockRunning)), 0xFF);
}

TEST_F(FlowPause, QuitFromThePauseMenuGoesToTheTitle) {
    answer = 2;
    // With the screen marked as faded, the quit skips startFadeOut, which has no fake here.
    writeByte(var(kScreenFadedOut), 1);
    fake(entry::kSetGameDisplay);
    stopAtService(23);
    run(entry::kFrameLoop);
    EXPECT_EQ(journal.back(), "svc23");
    EXPECT_EQ(count("svc24"), 1u);
    EXPECT_EQ(readByte(var(kPauseFlags)) & 2, 2);
}

// An already paused game (the flag set) goes straight back to the host's menu.
TEST_F(FlowPause, PausedFlagGoesStraightToTheHostMenu) {
    // No key is down, so bit 1 alone must lead to the menu. The default answer of 1 is still
    // needed for the second frame to start.
    writeByte(var(kPauseFlags), 2);
    writeByte(var(kKeyChar), 0);
    runFrames(1);
    EXPECT_EQ(count("svc25"), 0u);
    EXPECT_EQ(count("svc24"), 1u);
}

// ---- Level end ----------------------------------------------------------------------------

struct ExitCase {
    const char* what;
    // Works as a signed byte: 1 is used for players gone and -1 for game over, which skips the
    // boost tick and the exit sound.
    int8_t levelState;
    uint16_t loadedLevel;
    int16_t pendingExit;
    // The letter counts levels from 'A' in either case, so 'F' is 5 and 'P' is 15.
    uint16_t letter;  // the taken exit's target
    Journal expected;
    uint16_t levelIndexAfter;
};

// Enters at the level-end check and cuts the run at one of three ways out: startFadeOutAlt after
// the results, setupLevel for another level, or respawnPlayersAtCheckpoint for the one already
// loaded.
class FlowLevelEnd : public FlowFrame {
protected:
    void SetUp() override {
        FlowFrame::SetUp();
        fakeAll({entry::kTickPlayersBoostIfActive, entry::kPlaySound, entry::kRunTransitionFrames,
                 entry::kClearEnemyPool, entry::kClearParkedList, entry::kClearShotPool,
                 entry::kClearEffectPools, entry::kDrawPanelFrameTiles, entry::kFinishDemoRecording,
                 entry::kShowResultsScreen, entry::kRunLevelEnd});
        // The count is returned in D0. With the totals set below, the word at offset 4 must become
        // 10 + 7 - 2 = 15.
        fake(entry::kCountParkedEnemies, [] { D(0).value = 7; });
        fakeService(42, [this] { levelAtWorldEvent = readWord(var(kLevelIndex)); });
        stopAt(entry::kStartFadeOutAlt);
        stopAt(entry::kSetupLevel);
        stopAt(entry::kRespawnPlayersAtCheckpoint);
        writeLong(var(kExitTablePtr), kExits);
        writeWord(var(kLevelTotals + 4), 10);
        writeWord(var(kLevelTotals + 0x10), 2);
    }
    static constexpr uint32_t kExits = 0x120000;
    uint16_t levelAtWorldEvent = 0xEEEE;
};

TEST_F(FlowLevelEnd, EachKindOfExit) {
    const Journal levelEnd = {"runTransitionFrames", "parkOffscreenEnemies", "countParkedEnemies"};
    auto with = [&](Journal head, Journal tail) {
        head.insert(head.end(), levelEnd.begin(), levelEnd.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const Journal results = {"finishDemoRecording", "showResultsScreen", "startFadeOutAlt"};
    const Journal nextLevel = {"svc42", "runLevelEnd", "setupLevel"};
    const Journal restart = {"respawnPlayersAtCheckpoint"};
    // The exit's letter against the loaded level decides the way out. From level 4, 'F' and 'I'
    // mean 5 and 8 and lead to a set-up; 'E' means 4 again, so there is no sound and only a
    // respawn. Exit 1 of level 15 with 'P' is such a restart too.
    const ExitCase cases[] = {
        {"players gone, no exit: results", 1, 4, -1, 0, with({"tickPlayersBoostIfActive"}, results), 4},
        {"same world", 1, 4, 1, 'F', with({"tickPlayersBoostIfActive", "playSound"}, nextLevel), 5},
        {"lower-case letter", 1, 4, 1, 'f', with({"tickPlayersBoostIfActive", "playSound"}, nextLevel), 5},
        {"next world", 1, 4, 0, 'I', with({"tickPlayersBoostIfActive", "playSound"}, nextLevel), 8},
        {"back into the loaded level", 1, 4, 1, 'E', with({"tickPlayersBoostIfActive"}, restart), 4},
        {"level 15, exit 1", 1, 15, 1, 'P', with({"tickPlayersBoostIfActive"}, restart), 15},
        {"game over, no exit", -1, 4, -1, 0, with({}, results), 4},
        {"game over with an exit", -1, 4, 1, 'F', with({}, nextLevel), 5},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        writeByte(var(kLevelState), static_cast<uint8_t>(c.levelState));
        writeWord(var(kLevelIndex), c.loadedLevel);
        writeWord(var(kLoadedLevel), c.loadedLevel);
        writeWord(var(kPendingExit), static_cast<uint16_t>(c.pendingExit));
        if (c.pendingExit >= 0) {
            const uint32_t e = kExits + 6 * static_cast<uint32_t>(c.pendingExit);
            writeWord(e + kExitTargetLetter, c.letter);
            writeWord(e + kExitCheckpoint, 3);
        }
        writeWord(var(kCheckpointIndex), 0);
        writeWord(var(kLevelTotals + 4), 10);
        levelAtWorldEvent = 0xEEEE;
        uint16_t totalAfterCount = 0;
        everyInstructions(1, [&] {
            // Sampled as execution passes 0x80898. A full level set-up zeroes the same word, so a
            // read after the run could depend on how far the run went.
            if (programCounter == 0x80898) totalAfterCount = readWord(var(kLevelTotals + 4));
        });

        run(0x8077A);

        EXPECT_EQ(journal, c.expected);
        EXPECT_EQ(readWord(var(kLevelIndex)), c.levelIndexAfter);
        EXPECT_EQ(totalAfterCount, 10 + 7 - 2);
        EXPECT_EQ(readWord(var(kCameraX)), 30000);
        EXPECT_EQ(readWord(var(kCameraY)), 30000);
        if (c.pendingExit >= 0) {
            EXPECT_EQ(readWord(var(kPendingExit)), 0xFFFF);
            EXPECT_EQ(readWord(var(kCheckpointIndex)), 3);
        }
        if (count("svc42") != 0) {
            // Service 42 must come before the level index changes: with 'F' it still sees 4,
            // although the index ends at 5.
            EXPECT_EQ(levelAtWorldEvent, c.loadedLevel);
        }
        if (count("playSound") != 0) {
            ASSERT_FALSE(callsOf(entry::kPlaySound).empty());
            const uint32_t sound = callsOf(entry::kPlaySound).back().d[1];
            // Four levels make a world. The mask turns 'f' into 'F', and 5 / 4 = 1 equals 4 / 4 =
            // 1, so the sound is 0x3F; 'I' gives 8 / 4 = 2 and the sound 0x40.
            EXPECT_EQ(sound, ((c.letter & ~0x20) - 'A') / 4 == c.loadedLevel / 4 ? 0x3Fu : 0x40u);
        }
    }
}

// The target is the loaded level, so this ends in a respawn and not a set-up. Unlike exit 1 of the
// same level, exit 2 also empties the pools, redraws the panel frame, raises the final-battle flag
// and makes the start of the column pool the boss, with 250 energy.
TEST_F(FlowLevelEnd, ExitTwoOfLevelFifteenStartsTheFinalStage) {
    writeByte(var(kLevelState), 1);
    writeWord(var(kLevelIndex), 15);
    writeWord(var(kLoadedLevel), 15);
    writeWord(var(kPendingExit), 2);
    // Exit entries are six bytes long, so exit 2 begins 12 bytes in.
    writeWord(kExits + 12 + kExitTargetLetter, 'P');
    writeWord(kExits + 12 + kExitCheckpoint, 5);

    run(0x8077A);

    EXPECT_EQ(journal, (Journal{"tickPlayersBoostIfActive", "runTransitionFrames", "clearEnemyPool",
                                "clearParkedList", "clearShotPool", "clearEffectPools",
                                "drawPanelFrameTiles", "parkOffscreenEnemies",
                                "countParkedEnemies", "respawnPlayersAtCheckpoint"}));
    EXPECT_EQ(readByte(var(kFinalBattleFlag)), 0xFF);
    EXPECT_EQ(readLong(var(kBossEntityPtr)), var(kColumnPool));
    EXPECT_EQ(readByte(var(kColumnPool + kEntityEnergy)), 250);
    EXPECT_EQ(readWord(var(kCheckpointIndex)), 5);
    EXPECT_EQ(readWord(var(kPendingExit)), 0xFFFF);
}

// With no exit pending, both players' selected specials and player 2's speed return to the copies
// that the level set-up takes. The values all differ, so a swap between the players would show.
TEST_F(FlowLevelEnd, PlayersGoneRestoresTheLevelStartValues) {
    writeByte(var(kLevelState), 1);
    writeWord(var(kLevelStartSpecials), 0x0A0A);
    writeWord(var(kLevelStartSpecials + 2), 0x0B0B);
    writeWord(var(kPlayer2BaseSpeed), 0x0C0C);
    run(0x8077A);
    EXPECT_EQ(readWord(var(kPlayer1Profile + kProfileSelectedSpecial)), 0x0A0A);
    EXPECT_EQ(readWord(var(kPlayer2Profile + kProfileSelectedSpecial)), 0x0B0B);
    EXPECT_EQ(readWord(var(kPlayer2Entity + kEntitySpeed)), 0x0C0C);
}

// One active player is enough to go on to the next frame although the level state is 1. Both flags
// are cleared first, so player 1's bit from the first pass cannot carry the second.
TEST_F(FlowLevelEnd, ActivePlayerKeepsTheLevelRunning) {
    for (int32_t player : {kPlayer1Entity, kPlayer2Entity}) {
        journal.clear();
        writeByte(var(kLevelState), 1);
        writeByte(var(kPlayer1Entity + kEntityStateFlags), 0);
        writeByte(var(kPlayer2Entity + kEntityStateFlags), 0);
        writeByte(var(player + kEntityStateFlags), 0x80);
        stopAt(entry::kResetPoolCursors, static_cast<int>(callsOf(entry::kResetPoolCursors).size()) + 1);
        run(0x8077A);
        EXPECT_EQ(journal, (Journal{"resetPoolCursors"}));
    }
}

// A computer partner still active at a game over keeps the level player 1 reached.
TEST_F(FlowLevelEnd, ComputerPartnerSharesTheLevelReached) {
    struct Case {
        uint8_t behaviourFlags, stateFlags;
        uint16_t expected;
    };
    // Behaviour bit 0x20 and state bit 0x80 are both required before player 1's 0x0707 replaces
    // player 2's 0x0101. The level state of 0x80 is negative as a signed byte, which selects the
    // game-over path.
    for (const Case& c : {Case{0x20, 0x80, 0x0707}, Case{0x20, 0x00, 0x0101}, Case{0x00, 0x80, 0x0101}}) {
        journal.clear();
        writeByte(var(kLevelState), 0x80);
        writeWord(var(kPlayerLevelReached), 0x0707);
        writeWord(var(kPlayerLevelReached + 2), 0x0101);
        writeByte(var(kPlayer2Entity + kEntityBehaviourFlags), c.behaviourFlags);
        writeByte(var(kPlayer2Entity + kEntityStateFlags), c.stateFlags);
        run(0x8077A);
        EXPECT_EQ(readWord(var(kPlayerLevelReached + 2)), c.expected);
    }
}

// Enters past the frame's calls, at the ending check. The final-battle flag alone just starts
// another frame; with kEndingReady set as well, the ending runs and control goes on to
// startFadeOutAlt.
TEST_F(FlowFrame, EndingStartsOnceTheFinalBattleIsWon) {
    fake(entry::kRunEndingSequence);
    stopAt(entry::kStartFadeOutAlt);
    for (uint8_t ready : {uint8_t{0}, uint8_t{0xFF}}) {
        journal.clear();
        writeByte(var(kFinalBattleFlag), 0xFF);
        writeByte(var(kEndingReady), ready);
        stopAt(entry::kResetPoolCursors, static_cast<int>(callsOf(entry::kResetPoolCursors).size()) + 1);
        run(0x80764);
        const Journal expected =
            ready ? Journal{"runEndingSequence", "startFadeOutAlt"} : Journal{"resetPoolCursors"};
        EXPECT_EQ(journal, expected);
    }
}

}  // namespace
}  // namespace flowtest
