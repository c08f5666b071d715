// The whole game on the synthetic game: booted through gameMain as the game thread enters it,
// with every routine real and the real host services, driven only by scripted joystick input.
// Any routine not built yet, any label fault or a budget that runs out fails the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chips/copper.h"
#include "game/flow/flow_calls.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend_vars.h"
#include "game/registry.h"
#include "platform/file_loader.h"
#include "runtime/boot.h"
#include "runtime/dispatch.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "runtime/snapshot.h"
#include "services/host_services.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_game.h"

namespace {

using namespace Sim68k;
namespace flow = game::flow;

// Instructions between two vertical blanks: more than a frame of the synthetic level takes.
constexpr uint64_t kFrameInstructions = 20000;
constexpr uint32_t kCiaAPra = 0xBFE001;  // bit 7 reads 0 while port 1's fire is held
constexpr uint32_t kJoy1Dat = 0xDFF00C;

// The control mode of a player on the joystick in port 1.
constexpr uint16_t kJoystickOnPort1 = 2;

uint32_t var(int32_t offset) { return flow::kVariables + static_cast<uint32_t>(offset); }

// What the joystick on port 1 does from a frame on, until the next entry.
struct Input {
    uint64_t fromFrame;
    bool fire;
    uint16_t joy1dat;  // the counters of the direction lines
};

// Frame numbers of the synthetic game's run (vertical blanks since the boot): the intro waits
// 120 frames before it takes fire; the get-ready sequence of level 1 waits for fire.
const std::vector<Input> kScript = {
    {0, false, 0},
    {150, true, 0},    // leaves the intro
    {200, false, 0},
    {330, true, 0},    // starts level 1
    {360, false, 0},
    {380, false, 3},   // walks right
    {400, false, 0},
};

// The state at a boundary of the per-frame loop.
struct Boundary {
    size_t depth;
    uint32_t stack;
};

std::map<std::string, std::vector<uint8_t>> snapshotFiles;

class WholeGame : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        previousLoader_ = fileLoader();
        setFileLoader(&folder_);
        savedClients_ = hookClients;
        savedStorage_ = snapshotStorage;
        snapshotFiles.clear();
        snapshotStorage.writeCloudFile = [](const std::string& name, const void* data, size_t size) {
            const auto* bytes = static_cast<const uint8_t*>(data);
            snapshotFiles[name].assign(bytes, bytes + size);
            return true;
        };
        snapshotStorage.readCloudFile = [](const std::string& name, std::vector<uint8_t>& data) {
            auto it = snapshotFiles.find(name);
            if (it == snapshotFiles.end()) return false;
            data = it->second;
            return true;
        };
        snapshotStorage.cloudFileExists = [](const std::string& name) { return snapshotFiles.count(name) != 0; };
        snapshotStorage.storeLevelStartCrc = nullptr;
        freshMachine();
    }

    void TearDown() override {
        setFileLoader(previousLoader_);
        hookClients = savedClients_;
        snapshotStorage = savedStorage_;
        vblankPending.store(false);
        inInterrupt.store(false);
        RoutineTest::TearDown();
    }

    // A machine as the program boots it, before the game thread starts.
    void freshMachine() {
        resetMachineState();
        setUnbuiltPolicy(UnbuiltPolicy::RecordAndStop);
        const BootInstallers installers{&game::installGameRoutines, &services::installHostServices};
        std::string error;
        ASSERT_TRUE(bootMachine(installers, &error)) << error;
        ASSERT_TRUE(labelFaults().empty()) << labelFaults().front().routine;
        chips::installChipHooks();
        registerFile[15].value = static_cast<int32_t>(vxtest::kTestStackTop);
        frames_ = 0;
        sinceFrame_ = 0;
        boundaries_.clear();
        everyInstructions(1, [this] { tick(); });
    }

    // The probe: a vertical blank every kFrameInstructions, the scripted joystick, the frame
    // boundaries, and the stop at the frame asked for.
    void tick() {
        if (runState == Resuming) return;
        if (vblankAtResume_) {
            // The saved machine was about to take the vertical blank that the frame's tick raised.
            vblankAtResume_ = false;
            vblankPending.store(true);
            return;
        }
        if (programCounter == flow::entry::kFrameLoop) {
            boundaries_.push_back({dispatchStack.size(), static_cast<uint32_t>(activeStackPointer().value)});
        }
        if (++sinceFrame_ < kFrameInstructions) return;
        sinceFrame_ = 0;
        ++frames_;
        player1X_[frames_] = readWord(var(flow::kPlayer1Entity + flow::kEntityX));
        for (const Input& in : kScript) {
            if (in.fromFrame == frames_) {
                writeByte(kCiaAPra, in.fire ? 0x7F : 0xFF);
                writeWord(kJoy1Dat, in.joy1dat);
            }
        }
        if (frames_ == saveAtFrame_) requestSnapshotSave("whole_game.bin", true);
        if (frames_ >= stopAtFrame_) {
            runState = Stopping;
            return;
        }
        vblankPending.store(true);
    }

    // Enters gameMain's text at `address` as the game thread enters it (no dispatch of its own)
    // and runs until the frame asked for or a stop; fails on unbuilt routines and label faults
    // except the one expected.
    void enter(uint32_t address, const char* expectedUnbuilt = nullptr) {
        clearUnbuiltCalls();
        runState = Running;
        const RoutineSlot* slot = routineAt(flow::entry::kGameMain);
        ASSERT_NE(slot, nullptr);
        ASSERT_NE(slot->fn, nullptr);
        slot->fn(address);
        for (const UnbuiltCall& u : unbuiltCalls()) {
            if (expectedUnbuilt == nullptr || u.name != expectedUnbuilt) {
                ADD_FAILURE() << "reached routine " << u.name << ", which is not built yet";
            }
        }
        if (expectedUnbuilt != nullptr) {
            EXPECT_FALSE(unbuiltCalls().empty()) << "expected to stop at " << expectedUnbuilt;
        }
        for (const LabelFault& f : labelFaults()) {
            ADD_FAILURE() << "label fault in " << f.routine << " at 0x" << std::hex << f.address;
        }
        runState = Running;
    }

    // Boots to the front end, which stops at runFrontEnd while it is not built.
    void bootToFrontEnd() {
        stopAtFrame_ = 1000;
        enter(flow::entry::kGameMain, "runFrontEnd");
    }

    // What the front end leaves after a new game of one player (runFrontEnd is not built yet):
    // character 1 chosen for player 1 on the joystick in port 1, no player 2; then, as
    // startNewGame does before its shops, the characters' stats reset and the players spawned;
    // then gameMain goes on after its call of runFrontEnd, at the front-end loop's stack depth.
    void enterLevelOne(uint64_t stopAtFrame) {
        activeStackPointer().value = static_cast<int32_t>(readLong(var(flow::kSavedStackPtr)));
        writeWord(var(game::vars::kPlayerCharacter), 1);
        writeWord(var(game::vars::kPlayerCharacter + 2), 0);
        writeWord(var(game::vars::kPlayer1Entity + game::vars::kEntityControlMode), kJoystickOnPort1);
        for (uint32_t routine : {game::frontend::entry::kResetCharacterStats, game::frontend::entry::kSpawnPlayersForLevel}) {
            clearUnbuiltCalls();
            programCounter = 0;  // called from outside every routine
            callSubroutine(static_cast<int32_t>(routine));
            EXPECT_TRUE(unbuiltCalls().empty()) << unbuiltCalls().front().name;
            EXPECT_EQ(runState, Running);
        }
        stopAtFrame_ = stopAtFrame;
        enter(0x80249);
    }

    // From a fresh machine to `frame` of the scripted run.
    void runTo(uint64_t frame) {
        bootToFrontEnd();
        enterLevelOne(frame);
    }

    std::vector<uint8_t> memory() const { return {emulatedMemory, emulatedMemory + kMemorySize}; }

    vxtest::SyntheticGame game_ = vxtest::buildSyntheticGame();
    vxtest::SyntheticDataFolder folder_{game_};
    uint64_t frames_ = 0;
    uint64_t sinceFrame_ = 0;
    uint64_t stopAtFrame_ = 0;
    uint64_t saveAtFrame_ = 0;
    bool vblankAtResume_ = false;
    std::vector<Boundary> boundaries_;
    std::map<uint64_t, uint16_t> player1X_;  // at each frame's vertical blank

private:
    IFileLoader* previousLoader_ = nullptr;
    HookClients savedClients_;
    SnapshotStorage savedStorage_;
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
    EXPECT_GE(frames_, 150u) << "the intro ended before fire was pressed";
    EXPECT_LT(frames_, 330u);
    // The boot loaded the intro's, the sound banks' and the game data's files.
    for (const char* file : {"Game.bin", "SOUND10.BIN", "SOUND5.BIN", "SOUND4.BIN", "SOUND6.BIN", "DATA3.BIN", "DATA4.BIN"}) {
        EXPECT_NE(std::find(folder_.requests.begin(), folder_.requests.end(), file), folder_.requests.end()) << file;
    }
    EXPECT_EQ(readLong(var(flow::kSavedStackPtr)), flow::kSupervisorStackTop);
}

TEST_F(WholeGame, PlaysLevelOneWithTheSameDepthAtEveryFrame) {
    runTo(420);
    EXPECT_EQ(readWord(var(flow::kLevelIndex)), 0);
    EXPECT_EQ(readWord(var(flow::kLoadedLevel)), 0);
    EXPECT_EQ(readByte(var(flow::kLevelState)), 0) << "the level is still running";
    ASSERT_GT(boundaries_.size(), 20u) << "the per-frame loop ran";
    for (size_t i = 1; i < boundaries_.size(); ++i) {
        ASSERT_EQ(boundaries_[i].depth, boundaries_[0].depth) << "frame " << i;
        ASSERT_EQ(boundaries_[i].stack, boundaries_[0].stack) << "frame " << i;
    }
}

TEST_F(WholeGame, WalksThePlayerChosenInTheFrontEnd) {
    runTo(420);
    EXPECT_NE(readByte(var(flow::kPlayer1Entity + flow::kEntityStateFlags)) & 0x80, 0) << "player 1 is active";
    EXPECT_EQ(player1X_[380], player1X_[370]) << "player 1 stands until the stick moves";
    EXPECT_GT(player1X_[400], player1X_[380]) << "the stick to the right walks player 1 right";
    EXPECT_EQ(player1X_[420], player1X_[405]) << "and player 1 stops when it is let go";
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
    saveAtFrame_ = kSaveFrame;
    runTo(kEndFrame);
    ASSERT_EQ(snapshotFiles.count("whole_game.bin"), 1u);
    const std::vector<uint8_t> straight = memory();

    freshMachine();
    ASSERT_TRUE(requestSnapshotLoad("whole_game.bin", true));
    frames_ = kSaveFrame;
    vblankAtResume_ = true;
    stopAtFrame_ = kEndFrame;
    enter(flow::entry::kGameMain);
    EXPECT_EQ(frames_, kEndFrame);
    const std::vector<uint8_t> resumed = memory();
    EXPECT_TRUE(straight == resumed) << firstDifference(straight, resumed);
}

}  // namespace
