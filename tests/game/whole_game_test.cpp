// The whole game on the synthetic game: booted through gameMain as the game thread enters it,
// with every routine real and the real host services, driven only by scripted joystick input.
// Any routine not built yet or any label fault fails the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chips/blitter.h"
#include "game/flow/flow_calls.h"
#include "game/flow/flow_vars.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "runtime/snapshot.h"
#include "services/analog_movement.h"
#include "services/sprite_redirection.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_game.h"
#include "tests/runtime/snapshot_files.h"

namespace {

using namespace Sim68k;
namespace flow = game::flow;

using vxtest::whole_game::var;

// Frame numbers of the synthetic game's run (vertical blanks since the boot): the intro waits
// 120 frames before it takes fire; the get-ready sequence of level 1 waits for fire.
const std::vector<vxtest::JoystickInput> kIntroToWalkRight = {
    {0, false, 0},
    {150, true, 0},    // leaves the intro
    {200, false, 0},
    {330, true, 0},    // starts level 1
    {360, false, 0},
    {380, false, 3},   // walks right
    {400, false, 0},
};

class WholeGame : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        run_.script = kIntroToWalkRight;
        run_.onFrame = [this](uint64_t frame) {
            player1X_[frame] = readWord(var(flow::kPlayer1Entity + flow::kEntityX));
        };
        freshMachine();
    }

    void freshMachine() {
        std::string error;
        ASSERT_TRUE(run_.freshMachine(&error)) << error;
    }

    // Fails on every routine reached that is not built, but `expected`, and on label faults.
    static void check(const std::vector<UnbuiltCall>& unbuilt, const char* expected = nullptr) {
        for (const UnbuiltCall& u : unbuilt) {
            if (expected == nullptr || u.name != expected) {
                ADD_FAILURE() << "reached routine " << u.name << ", which is not built yet";
            }
        }
        if (expected != nullptr) {
            EXPECT_FALSE(unbuilt.empty()) << "expected to stop at " << expected;
        }
        for (const LabelFault& f : labelFaults()) {
            ADD_FAILURE() << "label fault in " << f.routine << " at 0x" << std::hex << f.address;
        }
    }

    void bootToFrontEnd() {
        EXPECT_TRUE(run_.bootToFrontEnd()) << "the boot stopped before the front end";
        check({});
    }

    // From a fresh machine to `frame` of the scripted run.
    void runTo(uint64_t frame) {
        bootToFrontEnd();
        run_.stopAtFrame = frame;
        check(run_.enterLevelOne());
        EXPECT_EQ(run_.frames, frame);
    }

    std::vector<uint8_t> memory() const { return {emulatedMemory, emulatedMemory + kMemorySize}; }

    vxtest::SyntheticGame game_ = vxtest::buildSyntheticGame();
    vxtest::GameRun run_{game_};
    std::map<uint64_t, uint16_t> player1X_;  // at each frame's vertical blank
};

// The first index of a byte that differs, for the failure message.
std::string firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            std::ostringstream s;
            s << std::hex << "first difference at 0x" << i;
            return s.str();
        }
    }
    return "same";
}

TEST_F(WholeGame, BootsThroughTheIntroToTheFrontEnd) {
    bootToFrontEnd();
    EXPECT_GE(run_.frames, 150u) << "the intro ended before fire was pressed";
    EXPECT_LT(run_.frames, 330u);
    // The boot loaded the intro's, the sound banks' and the game data's files.
    const std::vector<std::string>& asked = run_.folder.requests;
    for (const char* file : {"Game.bin", "SOUND10.BIN", "SOUND5.BIN", "SOUND4.BIN", "SOUND6.BIN", "DATA3.BIN", "DATA4.BIN"}) {
        EXPECT_NE(std::find(asked.begin(), asked.end(), file), asked.end()) << file;
    }
    EXPECT_EQ(readLong(var(flow::kSavedStackPtr)), flow::kSupervisorStackTop);
}

TEST_F(WholeGame, PlaysLevelOneWithTheSameDepthAtEveryFrame) {
    runTo(420);
    EXPECT_EQ(readWord(var(flow::kLevelIndex)), 0);
    EXPECT_EQ(readWord(var(flow::kLoadedLevel)), 0);
    EXPECT_EQ(readByte(var(flow::kLevelState)), 0) << "the level is still running";
    const std::vector<vxtest::FrameBoundary>& b = run_.boundaries;
    ASSERT_GT(b.size(), 20u) << "the per-frame loop ran";
    vxtest::expectEveryFrameAtOneDepth(b);
}

TEST_F(WholeGame, WalksThePlayerWhileTheStickIsPushed) {
    runTo(420);
    EXPECT_NE(readByte(var(flow::kPlayer1Entity + flow::kEntityStateFlags)) & 0x80, 0) << "player 1 is active";
    EXPECT_EQ(player1X_[380], player1X_[370]) << "player 1 stands until the stick moves";
    EXPECT_GT(player1X_[400], player1X_[380]) << "the stick to the right walks player 1 right";
    EXPECT_EQ(player1X_[420], player1X_[405]) << "and player 1 stops when it is let go";
}

// Fire now and then from the intro on: it leaves the intro, takes the title's first entry (one
// player with the computer partner) and the start choice's (a new game), hires the character
// under the cursor for player 1, then the next for the partner, takes the start item and starts
// level 1 from its get-ready sequence. Every screen on the way is real.
std::vector<std::string> savedSnapshots;  // names of the saves taken, in order

TEST_F(WholeGame, EntersLevelOneThroughTheFrontEnd) {
    savedSnapshots.clear();
    snapshotStorage.storeLevelStartCrc = [](const std::string& name) { savedSnapshots.push_back(name); };
    run_.script = vxtest::kFireThroughTheFrontEnd;
    run_.stopAtFrame = 1000;
    check(run_.enter(flow::entry::kGameMain));
    EXPECT_EQ(run_.frames, 1000u);
    // The boot's, the front end's hand-over points (a new game with the partner), the level's start.
    const std::vector<std::string> expectedSaves = {"boot.bin", "frontend.bin", "newgame0.bin", "levelstart.bin"};
    EXPECT_EQ(savedSnapshots, expectedSaves);
    EXPECT_EQ(readWord(var(game::vars::kPlayerCharacter)), 1) << "player 1 hired the first character";
    EXPECT_EQ(readWord(var(game::vars::kPlayerCharacter + 2)), 2) << "and the partner the next";
    EXPECT_EQ(readWord(var(flow::kPlayer1Entity + flow::kEntityControlMode)), 2) << "joystick in port 1";
    EXPECT_EQ(readWord(var(game::vars::kPlayer2Entity + flow::kEntityControlMode)), 6) << "computer partner";
    // The shared funds of 5001 less the fees of 1000 and 1100, split with the odd unit to player 1.
    EXPECT_EQ(readLong(var(game::vars::kPlayer1Profile)), 1451u);
    EXPECT_EQ(readLong(var(game::vars::kPlayer2Profile)), 1450u);
    EXPECT_EQ(readWord(var(flow::kLevelIndex)), 0);
    EXPECT_EQ(readWord(var(flow::kLoadedLevel)), 0);
    EXPECT_NE(readByte(var(flow::kPlayer1Entity + flow::kEntityStateFlags)) & 0x80, 0) << "player 1 is in level 1";
    EXPECT_NE(readByte(var(game::vars::kPlayer2Entity + flow::kEntityStateFlags)) & 0x80, 0) << "and the partner";
    const std::vector<vxtest::FrameBoundary>& b = run_.boundaries;
    ASSERT_GT(b.size(), 20u) << "the per-frame loop ran";
    vxtest::expectEveryFrameAtOneDepth(b);
}

// Fire spawns a shot of player 1's weapon ahead of it, to the right it faces after its walk, and
// the shot flies on.
TEST_F(WholeGame, FireSpawnsAShotOfThePlayersWeapon) {
    run_.script.push_back({430, true, 0});
    run_.script.push_back({440, false, 0});
    std::map<uint64_t, int> shots;
    std::map<uint64_t, uint16_t> shotX;
    run_.onFrame = [&](uint64_t frame) {
        int n = 0;
        for (int i = 0; i < 50; ++i) {
            const uint32_t shot = var(flow::kShotPool + i * game::vars::kEntityRecordSize);
            if ((readByte(shot + game::vars::kEntityStateFlags) & 0x80) == 0) continue;
            ++n;
            shotX[frame] = readWord(shot + game::vars::kEntityX);
        }
        shots[frame] = n;
        player1X_[frame] = readWord(var(flow::kPlayer1Entity + flow::kEntityX));
    };
    runTo(460);
    EXPECT_EQ(shots[430], 0);
    // The press is taken at the next frame of play, which may be one or two blanks later.
    uint64_t fired = 431;
    while (fired < 434 && shots[fired] == 0) ++fired;
    EXPECT_EQ(shots[fired], 1) << "one press, one shot";
    EXPECT_GT(shotX[fired], player1X_[fired]) << "the shot leaves ahead of player 1";
    // It is drawn, so it lives on and flies right while its range lasts.
    EXPECT_EQ(shots[fired + 20], 1) << "the shot ended early";
    EXPECT_GT(shotX[fired + 20], shotX[fired] + 16);
}

TEST_F(WholeGame, TheSameInputGivesTheSameMemory) {
    runTo(400);
    const std::vector<uint8_t> first = memory();
    freshMachine();
    runTo(400);
    const std::vector<uint8_t> second = memory();
    EXPECT_TRUE(first == second) << firstDifference(first, second);
}

// A snapshot saved at a frame's vertical blank and loaded into a fresh machine goes on to the
// same memory as the run that saved it.
TEST_F(WholeGame, ASnapshotLoadedIntoAFreshMachineGoesOnLikeTheStraightRun) {
    constexpr uint64_t kSaveFrame = 380;
    constexpr uint64_t kEndFrame = 420;
    run_.saveAtFrame = kSaveFrame;
    runTo(kEndFrame);
    ASSERT_EQ(run_.snapshots.count("whole_game.bin"), 1u);
    const std::vector<uint8_t> straight = memory();

    freshMachine();
    ASSERT_TRUE(requestSnapshotLoad("whole_game.bin", true));
    run_.frames = kSaveFrame;
    run_.vblankAtResume = true;
    run_.stopAtFrame = kEndFrame;
    check(run_.enter(flow::entry::kGameMain));
    EXPECT_EQ(run_.frames, kEndFrame);
    const std::vector<uint8_t> resumed = memory();
    EXPECT_TRUE(straight == resumed) << firstDifference(straight, resumed);
}


// Player 1 steered half a step off its sprite's direction from the loaded frame on draws its
// in-between sprites from the character's bank. The bank is this run's data file: a snapshot
// saved with other bytes in the banks' memory (another edition's banks, or none found by the run
// that saved it) goes on to draw what the straight run of this data folder draws.
int bankDraws = 0;  // blits pointed at character 1's bank

void countingSubstitution(uint32_t& a, uint32_t& b, uint32_t& c) {
    services::substituteDirectionalSprites(a, b, c);
    const auto inBank = [](uint32_t p) { return p >= services::kCharacterBanks && p < services::kCharacterBanks + services::kPlayerBlockStride; };
    if (inBank(a) || inBank(b) || inBank(c)) ++bankDraws;
}

TEST_F(WholeGame, InBetweenSpritesAfterALoadComeFromThisRunsBanks) {
    constexpr uint64_t kSaveFrame = 380;
    constexpr uint64_t kEndFrame = 420;
    constexpr uint32_t kBanks = services::kCharacterBanks;
    const auto previousClients = chips::blitterClients;
    services::resetAnalogMovement();
    // The stick half a step clockwise of player 1's sprite at every blank; a resumed run starts
    // with the stick as it was at the save.
    std::array<uint8_t, 2> stickAtSave{};
    run_.onFrame = [&stickAtSave](uint64_t frame) {
        const int d = services::playerFrameDirection16(readWord(var(flow::kPlayer1Entity + game::vars::kEntityFrame)));
        if (d >= 0) services::lastAnalogDirection[0] = static_cast<uint8_t>((d + 15) % 16);
        if (frame == kSaveFrame) stickAtSave = services::lastAnalogDirection;
    };
    const auto play = [&](uint64_t lastFrame) {
        chips::blitterClients.substituteDirectionalSprites = &countingSubstitution;
        bankDraws = 0;
        run_.stopAtFrame = lastFrame;
    };

    run_.saveAtFrame = kSaveFrame;
    play(kEndFrame);
    runTo(kEndFrame);
    ASSERT_EQ(run_.snapshots.count("whole_game.bin"), 1u);
    EXPECT_GT(bankDraws, 0) << "player 1 was never drawn from its bank";
    const std::vector<uint8_t> straight = memory();
    const std::vector<uint8_t> saved = vxtest::inflateImage(run_.snapshots["whole_game.bin"]);
    ASSERT_EQ(saved.size(), SnapshotImage::kSize);
    ASSERT_EQ(std::memcmp(saved.data() + kBanks, straight.data() + kBanks, kMemorySize - kBanks), 0);

    for (const vxtest::SavedBanks& banks : vxtest::kOtherRunsBanks) {
        SCOPED_TRACE(banks.name);
        std::vector<uint8_t> image = saved;
        vxtest::putSavedBanks(image, banks);
        run_.snapshots["whole_game.bin"] = vxtest::deflateImage(image);

        freshMachine();
        services::lastAnalogDirection = stickAtSave;
        ASSERT_TRUE(requestSnapshotLoad("whole_game.bin", true));
        run_.frames = kSaveFrame;
        run_.vblankAtResume = true;
        play(kEndFrame);
        check(run_.enter(flow::entry::kGameMain));
        EXPECT_EQ(run_.frames, kEndFrame);
        EXPECT_GT(bankDraws, 0) << "player 1 was never drawn from its bank after the load";
        const std::vector<uint8_t> resumed = memory();
        EXPECT_TRUE(std::equal(straight.begin(), straight.begin() + kBanks, resumed.begin()))
            << "what was drawn differs: " << firstDifference(straight, resumed);
        EXPECT_TRUE(std::equal(straight.begin() + kBanks, straight.end(), resumed.begin() + kBanks))
            << "the banks are not this run's";
    }
    chips::blitterClients = previousClients;
    services::resetAnalogMovement();
}

}  // namespace
