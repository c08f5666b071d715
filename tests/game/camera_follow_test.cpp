// The camera: focus points, the clamp to the map, snapping and scrolling by mode, the freeze while
// an exit is pending, the hold that keeps human players in view, and the choice of mode.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/camera_fixture.h"

namespace cameratest {
namespace {

using CameraFollow = CameraTest;

TEST_F(CameraFollow, ClampPutsTheFocusAtTheViewCentreInsideTheMap) {
    struct Case {
        int16_t focusX, focusY;
        uint16_t mapWidth, mapHeight;
        int16_t x, y;
    };
    const Case cases[] = {
        {200, 70, 100, 100, 40, 0},     // the centroid of two players: y below 88 gives 0
        {100, 300, 100, 100, 0, 212},   // 100 - 160 is negative
        {630, 700, 40, 40, 320, 464},   // 470 and 612 past (40 - 20) x 16 and (40 - 11) x 16
        {480, 552, 40, 40, 320, 464},   // exactly on the bounds
        {479, 551, 40, 40, 319, 463},
        {100, 50, 10, 5, -160, -96},    // smaller than the view: the upper bound wins
    };
    for (const Case& c : cases) {
        pokeWord(var(kMapWidth), c.mapWidth);
        pokeWord(var(kMapHeight), c.mapHeight);
        setD(6, static_cast<uint16_t>(c.focusX));
        setD(7, static_cast<uint16_t>(c.focusY));
        call(entry::kClampCameraTarget);
        EXPECT_EQ(static_cast<int16_t>(d(6)), c.x) << c.focusX;
        EXPECT_EQ(static_cast<int16_t>(d(7)), c.y) << c.focusY;
    }
}

TEST_F(CameraFollow, TheUnreachedTailOfTheClampKeepsItsLabel) {
    setD(6, 5);
    setD(7, 5);
    call(0x9886E);
    EXPECT_EQ(d(6), 0xFFFFFFFFu);
    EXPECT_EQ(d(7), 0u);
}

TEST_F(CameraFollow, CentroidOfTwoHumansSnapsTheCameraInModeTwo) {
    placePlayer(kPlayer1, true, 100, 50);
    placePlayer(kPlayer2, true, 301, 90);
    call(entry::kHumanPlayersCentroid);
    EXPECT_EQ(d(6), 0x000100C8u);  // 401 / 2: quotient 200, remainder 1 in the upper word
    EXPECT_EQ(d(7), 0x00000046u);
    EXPECT_EQ(d(5), 2u);

    pokeWord(var(kCameraMode), 2);
    pokeWord(var(kCameraScrolling), 0xFFFF);
    setCamera(500, 500);
    call(entry::kUpdateCamera);
    EXPECT_EQ(word(kCameraX), 40);
    EXPECT_EQ(word(kCameraY), 0);
    EXPECT_EQ(word(kCameraTargetX), 40);
    EXPECT_EQ(word(kCameraTargetY), 0);
    EXPECT_EQ(word(kCameraScrolling), -1);  // a snap leaves the scroll flag alone
}

TEST_F(CameraFollow, OnlyHumanPlayersCountForTheCentroid) {
    struct Case {
        bool live1;
        uint16_t mode1;
        uint8_t behaviour1;
        bool live2;
        uint16_t mode2;
        uint8_t behaviour2;
        int16_t x;  // focus x, -1 when nobody counts
    };
    const Case cases[] = {
        {false, 1, 0, true, 6, 0, -1},          // dead human, live partner
        {true, 1, 0x20, true, 6, 0, -1},        // player 1 driven by the computer
        {true, 6, 0, false, 1, 0, -1},
        {true, 1, 0x20, true, 1, 0x20, 301},    // player 2's behaviour flags are not looked at
        {true, 1, 0, true, 6, 0, 100},
    };
    for (const Case& c : cases) {
        placePlayer(kPlayer1, c.live1, 100, 50, c.mode1);
        pokeByte(kPlayer1 + kEntityBehaviourFlags, c.behaviour1);
        placePlayer(kPlayer2, c.live2, 301, 90, c.mode2);
        pokeByte(kPlayer2 + kEntityBehaviourFlags, c.behaviour2);
        call(entry::kHumanPlayersCentroid);
        EXPECT_EQ(static_cast<int16_t>(d(6)), c.x);
        if (c.x < 0) {
            EXPECT_EQ(d(7), 0u);
        }
    }
}

TEST_F(CameraFollow, FirstLivePlayerIsPlayerOneElsePlayerTwo) {
    placePlayer(kPlayer1, false, 100, 50);
    placePlayer(kPlayer2, true, 300, 200, 6, 1);
    call(entry::kFirstLivePlayerPosition);
    EXPECT_EQ(d(6) & 0xFFFF, 304u);  // foot offset (4, 12) of size class 1
    EXPECT_EQ(d(7) & 0xFFFF, 212u);

    placePlayer(kPlayer1, true, 100, 50);
    call(entry::kFirstLivePlayerPosition);
    EXPECT_EQ(d(6) & 0xFFFF, 100u);

    placePlayer(kPlayer1, false, 100, 50);
    placePlayer(kPlayer2, false, 300, 200);
    call(entry::kFirstLivePlayerPosition);
    EXPECT_EQ(d(6), 0xFFFFFFFFu);
    EXPECT_EQ(d(7), 0u);
}

TEST_F(CameraFollow, NothingMovesWithNoLivePlayerOrWhileAnExitIsPending) {
    struct Case {
        bool live;
        uint16_t pendingExit;
    };
    for (const Case c : {Case{false, 0xFFFF}, Case{true, 0}, Case{true, 3}}) {
        for (uint16_t mode = 0; mode < 4; ++mode) {
            placePlayer(kPlayer1, c.live, 1000, 1000);
            placePlayer(kPlayer2, c.live, 1200, 1000);
            pokeWord(var(kPendingExit), c.pendingExit);
            pokeWord(var(kCameraMode), mode);
            pokeWord(var(kCameraScrolling), 0);
            setCamera(13, 21);
            pokeWord(var(kCameraTargetX), 8);
            pokeWord(var(kCameraTargetY), 16);
            call(entry::kUpdateCamera);
            EXPECT_EQ(word(kCameraX), 13) << mode;
            EXPECT_EQ(word(kCameraY), 21) << mode;
            EXPECT_EQ(word(kCameraTargetX), 8) << mode;
            EXPECT_EQ(word(kCameraTargetY), 16) << mode;
            EXPECT_EQ(word(kCameraScrolling), 0) << mode;
        }
    }
}

TEST_F(CameraFollow, AScrollStartsAtSixtyFourAcrossOrThirtyTwoDown) {
    struct Case {
        int16_t dx, dy;
        bool starts;
    };
    const Case cases[] = {{56, 24, false}, {64, 0, true}, {-64, 0, true}, {-56, -24, false},
                          {0, 32, true},   {0, -32, true}};
    for (const Case& c : cases) {
        setCamera(400, 400);
        pokeWord(var(kCameraScrolling), 0);
        setD(6, static_cast<uint16_t>(400 + c.dx));
        setD(7, static_cast<uint16_t>(400 + c.dy));
        call(entry::kScrollCameraTowardTarget);
        EXPECT_EQ(word(kCameraTargetX), 400 + c.dx);
        EXPECT_EQ(word(kCameraTargetY), 400 + c.dy);
        EXPECT_EQ(word(kCameraX), 400);  // the camera never moves in the call that starts it
        EXPECT_EQ(word(kCameraY), 400);
        EXPECT_EQ(word(kCameraScrolling), c.starts ? -1 : 0) << c.dx << "," << c.dy;
    }
    // The started scroll moves 8 pixels on the next call, whatever D6 then holds.
    setD(6, 0xFFFF);
    call(entry::kScrollCameraTowardTarget);
    EXPECT_EQ(word(kCameraY), 392);
    EXPECT_EQ(word(kCameraX), 400);
}

TEST_F(CameraFollow, AScrollKeepsTheCameraLowBitsAndEndsOnTheTarget) {
    setCamera(13, 0);
    pokeWord(var(kCameraScrolling), 0xFFFF);
    pokeWord(var(kCameraTargetX), 40);
    pokeWord(var(kCameraTargetY), 0);
    for (int i = 0; i < 4; ++i) call(entry::kScrollCameraTowardTarget);
    EXPECT_EQ(word(kCameraX), 45);  // 21, 29, 37, 45: the low bits 5 kept
    EXPECT_EQ(word(kCameraScrolling), -1);
    call(entry::kScrollCameraTowardTarget);
    EXPECT_EQ(word(kCameraX), 45);
    EXPECT_EQ(word(kCameraScrolling), 0);

    setCamera(13, 77);
    pokeWord(var(kCameraScrolling), 0);
    setD(6, 100);  // to the grid: 96
    setD(7, 30);   // 24
    call(entry::kScrollCameraTowardTarget);
    ASSERT_EQ(word(kCameraScrolling), -1);
    EXPECT_EQ(word(kCameraTargetX), 96);
    EXPECT_EQ(word(kCameraTargetY), 24);
    int calls = 0;
    while (word(kCameraScrolling) != 0 && calls < 40) {
        call(entry::kScrollCameraTowardTarget);
        ++calls;
    }
    EXPECT_EQ(word(kCameraX), 101);  // 13 + 11 x 8: 96 with its low bits cleared
    EXPECT_EQ(word(kCameraY), 29);   // 77 - 6 x 8
    EXPECT_EQ(calls, 12);            // the last call only finds both axes there
}

TEST_F(CameraFollow, ScrollModesFollowTheirFocus) {
    // Mode 1: player 2 alone is live; the clamped target is taken on the 8-pixel grid.
    placePlayer(kPlayer2, true, 700, 500);
    pokeWord(var(kCameraMode), 1);
    setCamera(0, 0);
    pokeWord(var(kCameraScrolling), 0);
    call(entry::kUpdateCamera);
    EXPECT_EQ(word(kCameraTargetX), 536);
    EXPECT_EQ(word(kCameraTargetY), 408);
    EXPECT_EQ(word(kCameraScrolling), -1);

    // Mode 3: the centroid's camera goes to the 16-pixel grid.
    placePlayer(kPlayer1, true, 700, 500);
    placePlayer(kPlayer2, true, 730, 500);
    pokeWord(var(kCameraMode), 3);
    setCamera(0, 0);
    pokeWord(var(kCameraScrolling), 0);
    call(entry::kUpdateCamera);
    EXPECT_EQ(word(kCameraTargetX), 544);  // 715 - 160 = 555
    EXPECT_EQ(word(kCameraTargetY), 400);  // 412
    EXPECT_EQ(word(kCameraX), 0);
}

TEST_F(CameraFollow, AHumanPlayerMovingOutOfTheViewIsPutBack) {
    struct Case {
        int16_t dx, dy;  // from the camera
        uint8_t motion;
        bool xBack, yBack;
    };
    const Case cases[] = {
        {288, 10, 0x08, true, false},   // right edge, moving right
        {287, 10, 0x08, false, false},
        {-1, 10, 0x01, false, false},   // left of the view, moving up only
        {-1, 10, 0x04, true, false},    // left of the view, moving left
        {300, 10, 0x04, false, false},  // outside, moving back in
        {10, 144, 0x02, false, true},
        {10, 143, 0x02, false, false},
        {10, -1, 0x01, false, true},
        {-5, -5, 0x05, true, true},
    };
    for (const Case& c : cases) {
        setCamera(200, 100);
        placePlayer(kPlayer1, true, static_cast<uint16_t>(200 + c.dx), static_cast<uint16_t>(100 + c.dy));
        pokeWord(kPlayer1 + kEntityPrevX, 77);
        pokeWord(kPlayer1 + kEntityPrevY, 66);
        pokeByte(kPlayer1 + kEntityMotionBits, c.motion);
        setA(6, kPlayer1);
        call(entry::kKeepEntityInView);
        EXPECT_EQ(peekWord(kPlayer1 + kEntityX), c.xBack ? 77 : 200 + c.dx) << c.dx << "," << c.dy;
        EXPECT_EQ(peekWord(kPlayer1 + kEntityY), c.yBack ? 66 : 100 + c.dy) << c.dx << "," << c.dy;
        EXPECT_EQ(d(6) & 0xFFFF, 200u);
        EXPECT_EQ(d(7) & 0xFFFF, 100u);
    }
}

TEST_F(CameraFollow, TwoActivePlayerRecordsChooseTheCentroidMode) {
    struct Case {
        bool live1, live2;
        int16_t mode;
    };
    for (const Case c : {Case{false, false, 0}, Case{true, false, 0}, Case{false, true, 0},
                         Case{true, true, 2}}) {
        placePlayer(kPlayer1, c.live1, 0, 0);
        placePlayer(kPlayer2, c.live2, 0, 0, 6);
        pokeWord(var(kCameraMode), 5);
        call(entry::kChooseCameraMode);
        EXPECT_EQ(word(kCameraMode), c.mode);
        EXPECT_EQ(d(6) & 0xFFFF, static_cast<uint32_t>(c.live1) + c.live2);
    }
}

}  // namespace
}  // namespace cameratest
