// The main loop's own paths in whole-game runs: a player who loses a life but has another is
// brought back beside the respawn point while the camera glides there; the pause menu's "go on";
// fire ending an attract demo.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/behaviours/behaviours.h"
#include "game/behaviours/behaviours_vars.h"
#include "game/flow/flow.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend.h"
#include "game/frontend/frontend_vars.h"
#include "game/game_vars.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_enemies.h"
#include "tests/harness/synthetic_game.h"
#include "tests/harness/synthetic_scripts.h"

namespace {

using namespace vxtest::whole_game;
namespace bv = game::behaviours;

class WholeGameFlow : public vxtest::WholeGameOf<> {
protected:
    // Into level 1 on run_.script (the front end's fire presses first); at the arena frame `arena`
    // gets player 1's tile; from then on each frame calls `watch`.
    void play(uint64_t frame, std::function<void(uint16_t, uint16_t)> arena, std::function<void(uint64_t)> watch) {
        run_.onFrame = [&, arena, watch](uint64_t f) {
            if (f == kArenaFrame) {
                arena(readWord(kPlayer1 + vars::kEntityX) / 16, readWord(kPlayer1 + vars::kEntityY) / 16);
                std::string error;
                EXPECT_TRUE(vxtest::writeScriptBlocks(&error)) << error;
            }
            if (f > kArenaFrame && watch) watch(f);
        };
        ASSERT_TRUE(vxtest::playLevelOne(run_, frame));
    }
};

// Player 1, on the second life with one point of energy (as a bought life and a hit leave them),
// walks away from the respawn point until the camera has followed it a good way, and meets a
// walker: the touch takes the life. The player stays hidden while the level goes on, then comes
// back 16 pixels left of the respawn point with one life fewer; the camera glides back there, 16
// pixels a frame along the longer axis and by the line's own steps along the other (not at all
// from less than 16 pixels away), and once fire ends the level-start sign the player is drawn.
struct RespawnCase {
    const char* name;
    uint16_t joy1dat;                // the walk away from the respawn point
    int16_t walkerColumn, walkerRow;  // where the walker waits, from player 1's tile at the arena frame
    bool alongX;                     // the glide's longer axis
    bool far;                        // down 32 pixels or more from the respawn point: the camera glides
    // On the way right player 1 first touches the level's own enemy: with the walker's, two kills
    // of 0x101, which pass the first extra-life score (500).
    bool extraLife;
};

void PrintTo(const RespawnCase& c, std::ostream* os) { *os << c.name; }

class WholeGameRespawn : public WholeGameFlow, public ::testing::WithParamInterface<RespawnCase> {};

TEST_P(WholeGameRespawn, ALostLifeBringsThePlayerBackAtTheRespawnPointWithTheCameraGliding) {
    const RespawnCase& c = GetParam();
    constexpr uint64_t kFire = 600;  // past the recentring: ends the level-start sign's wait
    run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {360, false, 0},
                   {362, false, c.joy1dat}, {440, false, 0}, {kFire, true, 0}, {kFire + 4, false, 0}};
    struct Camera {
        uint16_t x, y;
        bool operator==(const Camera&) const = default;
    };
    auto camera = [] { return Camera{readWord(var(vars::kCameraX)), readWord(var(vars::kCameraY))}; };
    uint64_t downAt = 0, backAt = 0;
    int livesWhileDown = -1, livesBack = -1;
    uint16_t backX = 0, backY = 0, respawnX = 0, respawnY = 0;
    Camera atDown{};
    std::vector<Camera> glide;  // every new camera place from the respawn to the fire press
    play(kFire + 40, [&](uint16_t column, uint16_t row) {
        const vxtest::ArenaEnemy enemies[] = {{be::kPathWalkerBehaviour, static_cast<uint16_t>(16 * (column + c.walkerColumn)),
                                               static_cast<uint16_t>(16 * (row + c.walkerRow)), 1, 8}};
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
        vxtest::usePlayerDownScript();
        writeByte(var(bv::kPlayerLivesP1), 2);
        writeByte(kPlayer1 + vars::kEntityEnergy, 1);
    }, [&](uint64_t f) {
        const bool active = (readByte(kPlayer1 + vars::kEntityStateFlags) & 0x80) != 0;
        if (downAt == 0 && !active) {
            downAt = f;
            atDown = camera();
        }
        if (downAt != 0 && backAt == 0 && !active) livesWhileDown = readByte(var(bv::kPlayerLivesP1));
        if (downAt != 0 && backAt == 0 && active) {
            backAt = f;
            livesBack = readByte(var(bv::kPlayerLivesP1));
            backX = readWord(kPlayer1 + vars::kEntityX);
            backY = readWord(kPlayer1 + vars::kEntityY);
            respawnX = readWord(var(vars::kRespawnPointX));
            respawnY = readWord(var(vars::kRespawnPointY));
        }
        if (backAt != 0 && f < kFire && (glide.empty() || !(glide.back() == camera()))) glide.push_back(camera());
    });
    ASSERT_NE(downAt, 0u) << "the walker's touch brought player 1 down";
    ASSERT_NE(backAt, 0u) << "player 1 came back";
    EXPECT_GE(backAt, downAt + 11) << "hidden through the recentring's eleven frames at least";
    // The touch that takes the life also kills the walker; a score that reaches the extra-life
    // score so earns its life, in the frame after, while the player is down.
    EXPECT_EQ(livesWhileDown, c.extraLife ? 3 : 2);
    EXPECT_EQ(livesBack, livesWhileDown - 1) << "the respawn takes a life";
    // The 16 by 16 box's hotspot lies 8 pixels in on both axes.
    EXPECT_EQ(backX, respawnX - 8 - 16) << "16 pixels left of the respawn point";
    EXPECT_EQ(backY, respawnY - 8);
    // One glide frame for every whole 16 pixels of the longer axis, each 16 pixels on along it,
    // and the other axis never turning back; then the camera's own place.
    while (!glide.empty() && glide.front() == atDown) glide.erase(glide.begin());
    ASSERT_FALSE(glide.empty());
    const Camera to = glide.back();
    auto major = [&](const Camera& k) { return c.alongX ? k.x : k.y; };
    auto minor = [&](const Camera& k) { return c.alongX ? k.y : k.x; };
    const int distance = std::abs(major(atDown) - major(to));
    EXPECT_GE(distance, std::abs(minor(atDown) - minor(to))) << "the case's longer axis";
    if (c.far) {
        ASSERT_GE(distance, 32) << "the player went down well away from the respawn point";
    } else {
        ASSERT_LT(distance, 16) << "the player went down near the respawn point";
    }
    const int step = major(to) > major(atDown) ? 16 : -16;
    const size_t glides = static_cast<size_t>(distance / 16);
    ASSERT_EQ(glide.size(), glides + 1) << "a glide frame for every whole 16 pixels, then the camera's own place";
    for (size_t i = 0; i < glides; ++i) {
        EXPECT_EQ(major(glide[i]), major(atDown) + step * static_cast<int>(i + 1)) << "glide frame " << i;
        const int before = i == 0 ? minor(atDown) : minor(glide[i - 1]);
        EXPECT_LE(std::abs(minor(glide[i]) - minor(to)), std::abs(before - minor(to))) << "glide frame " << i;
    }
    // Fire ended the sign: player 1 is drawn again.
    EXPECT_NE(readByte(kPlayer1 + vars::kEntityStateFlags) & 0x40, 0) << "player 1 drawn after the sign";
}

INSTANTIATE_TEST_SUITE_P(WholeGame, WholeGameRespawn,
                         ::testing::Values(RespawnCase{"Right", 0x0003, 8, 0, true, true, true},
                                           RespawnCase{"Up", 0x0100, 0, -8, false, true, false},
                                           RespawnCase{"Still", 0x0000, 4, 0, true, false, false}),
                         [](const ::testing::TestParamInfo<RespawnCase>& i) { return std::string(i.param.name); });

// The pause key in level 1 stops the game clock and opens the host's pause menu; its answer
// "go on" lets play continue: the clock runs again and the stick walks player 1 as before.
TEST_F(WholeGameFlow, ThePauseMenusGoOnLetsPlayContinue) {
    constexpr uint64_t kPause = 420;
    run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {360, false, 0},
                   {kPause + 20, false, 3 /* right */}};
    run_.keys = {{0, 0}, {kPause, flow::kKeyPause}, {kPause + 2, 0}};
    run_.pauseAnswer = 1;
    bool clockStopped = false;
    uint16_t xAtPause = 0;
    play(kPause + 60, [](uint16_t, uint16_t) {}, [&](uint64_t f) {
        if (f == kPause) xAtPause = readWord(kPlayer1 + vars::kEntityX);
        if (f > kPause && f < kPause + 5 && readByte(var(vars::kClockRunning)) == 0) clockStopped = true;
    });
    EXPECT_EQ(run_.pauseMenus, 1u) << "the pause menu opened once";
    EXPECT_TRUE(clockStopped) << "the clock stood while paused";
    EXPECT_EQ(readByte(var(vars::kClockRunning)), 0xFF) << "and runs again";
    EXPECT_EQ(readByte(var(flow::kPauseFlags)) & 2, 0) << "no longer paused";
    EXPECT_GE(readWord(kPlayer1 + vars::kEntityX), xAtPause + 16) << "the stick walks player 1 after the pause";
}

// Fire during an attract demo, while its recorded stick walks player 1, ends it at once: back to
// the title without the demo's shop visit, before the walk is over.
TEST_F(WholeGameFlow, FireEndsAnAttractDemoAtOnce) {
    namespace fe = game::frontend;
    run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}};
    uint64_t demoAt = 0, walkAt = 0, titleAt = 0;
    uint16_t indexAtStart = 0;
    bool shop = false;
    uint16_t firstX = 0, lastX = 0;
    run_.onFrame = [&](uint64_t f) {
        const uint16_t mode = readWord(var(vars::kGameMode));
        if (demoAt == 0 && mode == 0 && running(fe::entry::kRunTitleMenu)) {
            // The host keeps the countdown up while its menu shows; here it is let run out.
            if (readWord(fe::kTitleIdleCountdown) > 5) writeWord(fe::kTitleIdleCountdown, 5);
        }
        if (mode == 2 && (readByte(kPlayer1 + vars::kEntityStateFlags) & 0x80) != 0) {
            lastX = readWord(kPlayer1 + vars::kEntityX);
            if (demoAt == 0) {
                demoAt = f;
                firstX = lastX;
                indexAtStart = readWord(var(vars::kDemoIndex));
            }
            // Ten bytes into the recorded stream (the level-start sign is over, the stick walks
            // player 1), fire.
            if (walkAt == 0 && readWord(var(vars::kDemoIndex)) >= indexAtStart + 10) {
                walkAt = f;
                run_.script.push_back({f + 5, true, 0});
                run_.script.push_back({f + 9, false, 0});
            }
        }
        if (mode == 2 && running(fe::entry::kRunShopScreenNoPassword)) shop = true;
        if (demoAt != 0 && titleAt == 0 && mode == 0 && running(fe::entry::kRunTitleMenu)) {
            titleAt = f;
            runState = Stopping;
        }
    };
    run_.stopAtFrame = 3000;
    ASSERT_TRUE(run_.enter(flow::entry::kGameMain).empty());
    ASSERT_NE(demoAt, 0u) << "a demo played";
    ASSERT_NE(walkAt, 0u) << "the recorded stick walked player 1";
    ASSERT_NE(titleAt, 0u) << "the title came back";
    EXPECT_LT(titleAt, walkAt + 150) << "soon after the fire press (the whole demo with its shop takes over 700 frames)";
    EXPECT_FALSE(shop) << "without the demo's shop visit";
    EXPECT_LT(lastX - firstX, static_cast<int>(vxtest::kAttractDemoWalk)) << "before the demo's walk was over";
}

}  // namespace
