// The transition frames, the camera glide after a respawn and the level-start sequence.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/flow_fixture.h"

namespace flowtest {
namespace {

using namespace Sim68k;

// Each test runs one flow routine on the simulated 68000 with the routines it calls replaced by
// fakes, then judges it by three traces: the journal of call names, the recorded registers of
// single calls, and the game variables left in memory. The base fixture installs the plain fakes,
// and the two derived fixtures replace or add fakes that feed in values and record what the
// routine had set at that moment. Fakes and variables have to be in place before `run`. The
// journal and the call records grow across runs, so tests that loop over cases clear the journal,
// take a count beforehand or look at the last call.
class FlowSequences : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        fakeAll({entry::kUpdateAllEntities, entry::kUpdateMotionFlags, entry::kRedrawPlayfield,
                 entry::kDrawEntitiesByLayer, entry::kFlipScreens, entry::kStartFadeOut,
                 entry::kStartFadeOutAlt, entry::kDrawStatusPanel, entry::kClearEffectPools,
                 entry::kClearShotPool, entry::kReviveParkedEnemies, entry::kParkOffscreenEnemies,
                 entry::kDrawTileDissolves, entry::kHideType27Entities, entry::kWaitFrame,
                 entry::kResetScrollState, entry::kPlaySound, entry::kTriggerTileAtHotspot});
    }
    // The index in the journal of the n-th (0-based) entry named `name`.
    size_t nth(const std::string& name, size_t n) const {
        for (size_t i = 0; i < journal.size(); ++i) {
            // The `&&` makes `n` count down on matching entries only. In the journal a, b, a,
            // `nth("a", 1)` lowers `n` to 0 at index 0 and returns 2.
            if (journal[i] == name && n-- == 0) return i;
        }
        // With too few matches the result is one past the last valid index, so it must not be used
        // to index the journal.
        return journal.size();
    }
};

TEST_F(FlowSequences, TransitionFramesFadeOutFromTheThirdOfTwentyOne) {
    // The flag decides only whether `startFadeOut` is called first; the frames and the later
    // `startFadeOutAlt` are the same in both cases.
    for (uint8_t faded : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(faded);
        journal.clear();
        writeByte(var(kScreenFadedOut), faded);
        // Starts nonzero so that the 0 expected afterwards shows that the routine cleared it.
        writeByte(var(kFadeRate), 3);
        // The upper word must survive. The low word ends as 0xFFFF, as a DBRA counter does after
        // running from 20 down to -1, which is 21 passes.
        D(7).value = 0x12340000;
        run(entry::kRunTransitionFrames);
        EXPECT_EQ(count("flipScreens"), 21u);
        EXPECT_EQ(count("updateAllEntities"), 21u);
        EXPECT_EQ(count("startFadeOut"), faded ? 0u : 1u);
        EXPECT_EQ(count("startFadeOutAlt"), 1u);
        // Between the second and the third frame.
        EXPECT_LT(nth("flipScreens", 1), nth("startFadeOutAlt", 0));
        EXPECT_LT(nth("startFadeOutAlt", 0), nth("updateAllEntities", 2));
        EXPECT_EQ(readByte(var(kFadeRate)), 0);
        EXPECT_EQ(D(7).getLong(), 0x1234FFFFu);
    }
}

class FlowRecentre : public FlowSequences {
protected:
    void SetUp() override {
        // The base set-up has to come first: it gives `kReviveParkedEnemies` a fake without a
        // body, which the recording one below replaces.
        FlowSequences::SetUp();
        fake(entry::kRespawnPlayer, [this] { respawned.push_back(A(6).getLong()); });
        // Stands in for the hotspot lookup with a fixed offset of (8, 4), and checks that the size
        // class in D4 is the 3 stored in player 2's entity below.
        fake(entry::kSubtractHotspotOffset, [] {
            EXPECT_EQ(D(4).getWord(), 3);
            D(0).setWord(static_cast<uint16_t>(D(0).getWord() - 8));
            D(1).setWord(static_cast<uint16_t>(D(1).getWord() - 4));
        });
        // Puts the camera on the test's target at once, so the routine learns from this call where
        // its glide has to lead.
        fake(entry::kUpdateCamera, [this] {
            writeWord(var(kCameraX), target[0]);
            writeWord(var(kCameraY), target[1]);
        });
        fake(entry::kRunLevelStartSequence);
        // The low word depends on the entity in A6, which ties each layer to its own player. The
        // 0x1234 above it would show up if the wrong half of D0 were stored.
        fake(entry::kTileAttrAtHotspot, [] { D(0).value = static_cast<int32_t>(0x12340000u + (A(6).getLong() & 3)); });
        // Samples the camera once per glide frame. The hidden frames before the respawn don't come
        // through here, since cases without a glide expect an empty list.
        fake(entry::kReviveParkedEnemies, [this] {
            glide.push_back({readWord(var(kCameraX)), readWord(var(kCameraY))});
        });
        writeWord(var(kPlayer2Entity + kEntitySizeClass), 3);
        writeWord(var(kRespawnPointX), 500);
        writeWord(var(kRespawnPointY), 300);
        // 0 is a pending request; 0xFFFF means there is none.
        writeWord(var(kRespawnCameraRequest), 0);
        writeByte(var(kPlayer1Entity + kEntityStateFlags), 0xC0);
        writeByte(var(kPlayer2Entity + kEntityStateFlags), 0xC0);
    }
    uint16_t target[2] = {0, 0};
    std::vector<uint32_t> respawned;
    std::vector<std::pair<uint16_t, uint16_t>> glide;
};

TEST_F(FlowRecentre, DoesNothingWithoutARequest) {
    writeWord(var(kRespawnCameraRequest), 0xFFFF);
    run(entry::kRecentreAfterRespawn);
    EXPECT_TRUE(journal.empty());
}

TEST_F(FlowRecentre, RespawnsThePlayersBesideTheRespawnPoint) {
    writeWord(var(kCameraX), 100);
    writeWord(var(kCameraY), 100);
    // The target equals the current camera position, so no glide follows and every flip counted
    // below belongs to the hidden frames.
    target[0] = 100;
    target[1] = 100;
    run(entry::kRecentreAfterRespawn);

    // Serving the request also withdraws it, so a further call would do nothing.
    EXPECT_EQ(readWord(var(kRespawnCameraRequest)), 0xFFFF);
    EXPECT_EQ(journal.front(), "drawStatusPanel");
    // 11 frames with both players hidden before the respawn.
    EXPECT_EQ(nth("flipScreens", 10), nth("clearEffectPools", 0) - 1);
    EXPECT_EQ(count("flipScreens"), 11u);
    EXPECT_EQ(respawned, (std::vector<uint32_t>{var(kPlayer1Entity), var(kPlayer2Entity)}));
    const int32_t p1 = kPlayer1Entity, p2 = kPlayer2Entity;
    // The hotspot offset turns 500 into 492, and the players stand 16 pixels to either side: 476
    // and 508. The previous x has to match the new one.
    EXPECT_EQ(readWord(var(p1 + kEntityX)), 500 - 8 - 16);
    EXPECT_EQ(readWord(var(p1 + kEntityPrevX)), 500 - 8 - 16);
    EXPECT_EQ(readWord(var(p2 + kEntityX)), 500 - 8 + 16);
    EXPECT_EQ(readWord(var(p2 + kEntityPrevX)), 500 - 8 + 16);
    for (int32_t p : {p1, p2}) {
        EXPECT_EQ(readWord(var(p + kEntityY)), 296);
        EXPECT_EQ(readWord(var(p + kEntityPrevY)), 296);
        // Drawable again, on the layer under the hotspot.
        EXPECT_EQ(readByte(var(p + kEntityStateFlags)) & 0x40, 0x40);
        EXPECT_EQ(readWord(var(p + kEntityLayer)), var(p) & 3);
    }
    EXPECT_EQ(journal.back(), "tileAttrAtHotspot");
    EXPECT_EQ(count("runLevelStartSequence"), 1u);
    EXPECT_EQ(readWord(var(kRespawnCameraTo)), 100);
}

// The glide covers 16 pixels per frame along the major axis; the rest is left to the camera.
TEST_F(FlowRecentre, CameraGlidesInSixteenPixelSteps) {
    // One camera move. The steps pack x in the upper word and y in the lower, each modulo 4096, so
    // -1 in x is 0x0FFF0000 and -1 in y is 0xFFF. A minor distance of 0 still gives a step of +1.
    struct Case {
        uint16_t fromX, fromY, toX, toY;
        std::vector<std::pair<uint16_t, uint16_t>> frames;  // camera of each glide frame
        uint32_t majorStep, minorStep;                        // 0: no line set up
    };
    // The frame count is the major distance divided by 16, rounded down. From (100, 100) to (104,
    // 140) that is 40 / 16 = 2 frames, with y at 116 and 132 and the last 8 pixels left over. A
    // distance of 15 sets up the line but gives no frame.
    const Case cases[] = {
        {100, 100, 100, 100, {}, 0, 0},
        {100, 100, 115, 100, {}, 0x10000, 1},
        {100, 100, 116, 100, {{116, 100}}, 0x10000, 1},
        {100, 100, 132, 108, {{116, 104}, {132, 108}}, 0x10000, 1},
        {100, 100, 68, 92, {{84, 96}, {68, 92}}, 0x0FFF0000, 0xFFF},
        {100, 100, 104, 140, {{102, 116}, {103, 132}}, 1, 0x10000},         // y the major axis
        {100, 100, 132, 132, {{116, 116}, {132, 132}}, 0x10000, 1},         // |dx| = |dy|: x major
        {8, 8, 0xFFF8, 8, {{4088, 8}}, 0x0FFF0000, 1},                      // wraps modulo 4096
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.toX << "," << c.toY);
        journal.clear();
        glide.clear();
        // The previous case left 0xFFFF here, so the request has to be made anew.
        writeWord(var(kRespawnCameraRequest), 0);
        writeWord(var(kCameraX), c.fromX);
        writeWord(var(kCameraY), c.fromY);
        // Cleared so that a step of 0 means no line was set up, and so that no value carries over
        // from the case before.
        writeLong(var(kLineStepMajorStep), 0);
        writeLong(var(kLineStepMinorStep), 0);
        target[0] = c.toX;
        target[1] = c.toY;
        run(entry::kRecentreAfterRespawn);
        EXPECT_EQ(glide, c.frames);
        EXPECT_EQ(count("flipScreens"), 11 + c.frames.size());
        EXPECT_EQ(readWord(var(kRespawnCameraFrom)), c.fromX);
        EXPECT_EQ(readWord(var(kRespawnCameraFrom + 2)), c.fromY);
        EXPECT_EQ(readWord(var(kRespawnCameraTo)), c.toX);
        EXPECT_EQ(readWord(var(kRespawnCameraTo + 2)), c.toY);
        EXPECT_EQ(readLong(var(kLineStepMajorStep)), c.majorStep);
        EXPECT_EQ(readLong(var(kLineStepMinorStep)), c.minorStep);
        // The faked camera update has already moved the camera to the target, so these checks show
        // that the routine puts it back: a move from 100 to 115 ends at 100 again.
        const auto end = c.frames.empty() ? std::pair<uint16_t, uint16_t>{c.fromX, c.fromY} : c.frames.back();
        EXPECT_EQ(readWord(var(kCameraX)), end.first);
        EXPECT_EQ(readWord(var(kCameraY)), end.second);
    }
}

class FlowLevelStart : public FlowSequences {
protected:
    void SetUp() override {
        FlowSequences::SetUp();
        fake(entry::kUpdateCamera);
        // Records every dithered draw together with the sign's fields, which live in the null
        // entity, whichever entity is being drawn.
        fake(entry::kDrawEntityDithered, [this] {
            const uint32_t sign = var(kNullEntity);
            dithered.push_back({A(6).getLong(), D(7).getLong() & 7, readWord(sign + kEntityX),
                                readWord(sign + kEntityY), readWord(sign + kEntityFrame),
                                readByte(var(kBobRestoreFlag))});
            // The expected draw list holds only if the caller keeps its own counters across this
            // call.
            D(6).value = 0x6666;  // changed by the routine
            D(7).value = 0x7777;
        });
        writeWord(var(kCameraX), 1000);
        writeWord(var(kCameraY), 2000);
        writeLong(var(kSpriteBankTable), 0x333333);
        writeWord(var(kSpriteBank0SizeClass), 4);
        // Fire is already held, so the wait for it ends at once unless a test clears this.
        writeByte(var(kMenuInput), 0x80);
        writeLong(var(kSavedStackPtr), 0x7E000);
    }
    struct Drawn {
        uint32_t a6, pattern;
        uint16_t signX, signY, signFrame;
        uint8_t bobRestore;
        bool operator==(const Drawn&) const = default;
    };
    std::vector<Drawn> dithered;
};

TEST_F(FlowLevelStart, PlayersFadeInAndTheSignFadesOut) {
    writeByte(var(kPlayer1Entity + kEntityStateFlags), 0xC0);
    writeWord(var(kPlayer1Entity + kEntityFrame), 9);
    run(entry::kRunLevelStartSequence);

    std::vector<Drawn> expected;
    // `p` is the sign's pattern and `c` the players', running in opposite directions over 11
    // passes. Patterns from 8 up draw nothing: the sign appears for `p` 0 to 7, the players from
    // `p` = 3 (`c` = 7) on. That makes 8 * 4 + 8 * 2 = 48 draws, with the players ahead of the
    // sign in a shared pass.
    for (uint32_t p = 0, c = 10; p <= 10; ++p, --c) {
        if (c < 8) {
            expected.push_back({var(kPlayer1Entity), c, 0, 0, 0, 0xFF});
            expected.push_back({var(kPlayer2Entity), c, 0, 0, 0, 0xFF});
        }
        if (p < 8) {
            for (uint16_t k = 0; k < 4; ++k) {
                // The sign is four pieces, 32 pixels apart and placed relative to the camera: x =
                // 1096, 1128, 1160 and 1192, all at y = 2064.
                expected.push_back({var(kNullEntity), p, static_cast<uint16_t>(1000 + 0x60 + 32 * k),
                                    2000 + 0x40, k, 0xFF});
            }
        }
    }
    // Only the sign's fields are compared for the sign.
    ASSERT_EQ(dithered.size(), expected.size());
    for (size_t i = 0; i < dithered.size(); ++i) {
        if (dithered[i].a6 != var(kNullEntity)) {
            dithered[i].signX = dithered[i].signY = dithered[i].signFrame = 0;
        }
        EXPECT_EQ(dithered[i], expected[i]) << i;
    }
    // One flip more than the 11 fade passes.
    EXPECT_EQ(count("flipScreens"), 12u);
    EXPECT_EQ(count("markAllTilesDirty"), 13u);
    EXPECT_EQ(readWord(var(kPlayer1Entity + kEntityFrame)), 0);
    const uint32_t sign = var(kNullEntity);
    // The null entity is only borrowed for the sign, so its state flags have to be 0 again at the
    // end.
    EXPECT_EQ(readByte(sign + kEntityStateFlags), 0);
    EXPECT_EQ(readLong(sign + kEntityGraphicsPtr), 0x333333u);
    EXPECT_EQ(readWord(sign + kEntitySizeClass), 4);
    EXPECT_EQ(readByte(sign + kEntityColour), 9);
    EXPECT_EQ(readByte(var(kBobRestoreFlag)), 0);
    // The tiles under the players take effect at the end.
    const auto& triggers = callsOf(entry::kTriggerTileAtHotspot);
    ASSERT_EQ(triggers.size(), 2u);
    EXPECT_EQ(triggers[0].a[6], var(kPlayer1Entity));
    EXPECT_EQ(triggers[1].a[6], var(kPlayer2Entity));
    EXPECT_EQ(journal.back(), "markAllTilesDirty");
}

TEST_F(FlowLevelStart, StartSoundDependsOnBothPlayersBeingActive) {
    struct Case {
        uint8_t p1, p2;
        uint32_t sound;
    };
    // Bit 0x80 of the state flags marks a player as active; either one alone gives the same sound.
    for (const Case& c : {Case{0x80, 0x80, 0x3E}, Case{0x80, 0x00, 0x5E}, Case{0x00, 0x80, 0x5E}}) {
        writeByte(var(kPlayer1Entity + kEntityStateFlags), c.p1);
        writeByte(var(kPlayer2Entity + kEntityStateFlags), c.p2);
        // The sound number travels in D1, yet the caller's D1 has to come back unchanged.
        D(1).value = 0x1111;
        run(entry::kRunLevelStartSequence);
        ASSERT_FALSE(callsOf(entry::kPlaySound).empty());
        // The calls of earlier cases are still recorded, so only the last one belongs to this
        // case.
        EXPECT_EQ(callsOf(entry::kPlaySound).back().d[1], c.sound);
        EXPECT_EQ(D(1).getLong(), 0x1111u);
    }
}

TEST_F(FlowLevelStart, NormalPlayWaitsForFire) {
    writeByte(var(kMenuInput), 0);
    bool fired = false;
    // Fire arrives only after 500 instructions. A routine that didn't wait would reach `playSound`
    // while `fired` is still false.
    everyInstructions(500, [&] {
        fired = true;
        writeByte(var(kMenuInput), 0x80);
    });
    fake(entry::kPlaySound, [&] { EXPECT_TRUE(fired); });
    run(entry::kRunLevelStartSequence);
    EXPECT_EQ(count("playSound"), 1u);
    // In normal play the wait polls the input without `waitFrame`; only the demo counts frames.
    EXPECT_EQ(count("waitFrame"), 0u);
}

TEST_F(FlowLevelStart, AttractDemoWaitsAtMostOneHundredAndOneFrames) {
    writeWord(var(kGameMode), 2);
    writeByte(var(kMenuInput), 0);
    // Without any input the demo's wait runs out and the sequence still goes on to its start
    // sound.
    run(entry::kRunLevelStartSequence);
    EXPECT_EQ(count("waitFrame"), 101u);
    EXPECT_EQ(count("playSound"), 1u);
}

TEST_F(FlowLevelStart, FireOrEscDuringAnAttractDemoQuitsToTheTitle) {
    struct Case {
        uint8_t menuInput, keyChar;
    };
    for (const Case& c : {Case{0x80, 0}, Case{0, kKeyEsc}}) {
        journal.clear();
        writeWord(var(kGameMode), 2);
        // Both inputs are cleared because the case before left its own pressed.
        writeByte(var(kMenuInput), 0);
        writeByte(var(kKeyChar), 0);
        writeByte(var(kScreenFadedOut), 1);
        fake(entry::kWaitFrame, [&] {
            // The recorded calls include the current one and carry over between cases: the first
            // case presses on call 5, the second on call 10, so each waits five frames.
            if (callsOf(entry::kWaitFrame).size() % 5 == 0) {
                writeByte(var(kMenuInput), c.menuInput);
                writeByte(var(kKeyChar), c.keyChar);
            }
        });
        fake(entry::kSetGameDisplay);
        fakeService(23);
        // Ends the run at the first routine past the part under test, which also makes it the last
        // journal entry.
        stopAt(entry::kStartFadeOutAlt);
        const size_t waitsBefore = callsOf(entry::kWaitFrame).size();
        run(entry::kRunLevelStartSequence);
        EXPECT_EQ(callsOf(entry::kWaitFrame).size() - waitsBefore, 5u);
        EXPECT_EQ(count("playSound"), 0u);
        // Guards the iterator arithmetic below, which needs at least three entries.
        ASSERT_GE(journal.size(), 3u);
        const Journal tail(journal.end() - 3, journal.end());
        EXPECT_EQ(tail, (Journal{"svc23", "setGameDisplay", "startFadeOutAlt"}));
    }
}

}  // namespace
}  // namespace flowtest
