#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/hook.h"
#include "runtime/routine.h"
#include "runtime/snapshot.h"
#include "tests/harness/routine_harness.h"
#include "tests/runtime/interrupt_routines.h"

namespace {

using namespace Sim68k;

using interrupttest::kLevel2;
using interrupttest::kLevel3;
constexpr uint32_t kInterruptedPc = 0x80002;  // an instruction of mainRoutine

// What the hook and the interrupt routines did, in order.
std::vector<std::string> events;
uint16_t intreqrSeenByLevel3 = 0;
uint16_t vposrInsideLevel3 = 0;
bool peerCallInRunning = false;
std::vector<uint8_t> cloudFile;  // the one file of a fake cloud

void record(const char* what) { events.emplace_back(what); }

void mainRoutine(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80000) { D(7).value += 1; }
    VX_STEP(0x80002) { VX_RETURN; }
    VX_END;
}

// A level-3 routine that changes what an interrupt must not leak (status word, program counter)
// and what it may (D0), and tries the things the hook must refuse inside it.
void level3Routine(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x81000) {
        record("level3");
        intreqrSeenByLevel3 = readWord(kIntreqr);
        writeWord(kVposr, 0x1234);
        if (D(5).value == 1) vblankPending = true;  // a tick during the routine
    }
    VX_STEP(0x81002) {
        vposrInsideLevel3 = readWord(kVposr);
        D(0).value = 0x12345678;
        statusRegister = (statusRegister & ~0xFFu) | kFlagN | kFlagV | kFlagC | kFlagX;
        writeWord(kBltsize, 0x0041);  // a blit started inside the routine runs at the next hook
    }
    VX_STEP(0x81004) {
        audioDirty = true;
        if (D(6).value == 1) runState = Stopping;  // as a load request inside the routine does
        if (D(4).value == 1) {
            // What a host service called from the routine does.
            EXPECT_TRUE(requestSnapshotSave("inside.bin", true));
        } else if (D(4).value == 2) {
            EXPECT_TRUE(requestSnapshotLoad("stored.bin", true));
        }
    }
    VX_STEP(0x81006) { VX_RETURN; }
    VX_END;
}

const auto kHookRoutines = interrupttest::interruptGame("mainRoutine", &mainRoutine, &level3Routine,
                                                        &interrupttest::level2Routine<&record>);

class Hook : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        useRoutines(kHookRoutines);
        events.clear();
        intreqrSeenByLevel3 = 0;
        vposrInsideLevel3 = 0;
        peerCallInRunning = false;
        hookClients = {};
        hookClients.runPeerCallIns = [] { return peerCallInRunning; };
        hookClients.updateAudioChannels = [] { record("audio"); };
        hookClients.runBlit = [] {
            record("blit");
            writeWord(kBltsize, 0);
            writeWord(kBltsizh, 0);
        };
        hookClients.captureCopperList = [](uint32_t list) {
            record(("copper " + std::to_string(list)).c_str());
        };
        hookClients.injectKeyChar = [] { record("key"); };
        hookClients.reapVoices = [] { record("reap"); };
        vblankSleep = [] { record("sleep"); };
        cloudFile.clear();
        snapshotStorage = {};
        snapshotStorage.writeCloudFile = [](const std::string&, const void* data, size_t size) {
            record("snapshot written");
            const auto* bytes = static_cast<const uint8_t*>(data);
            cloudFile.assign(bytes, bytes + size);
            return true;
        };
        snapshotStorage.readCloudFile = [](const std::string&, std::vector<uint8_t>& data) {
            data = cloudFile;
            return !data.empty();
        };
        snapshotStorage.cloudFileExists = [](const std::string&) { return !cloudFile.empty(); };
        programCounter = kInterruptedPc;
    }
    void TearDown() override {
        hookClients = {};
        snapshotStorage = {};
        RoutineTest::TearDown();
    }

    void installVectors(uint32_t level3, uint32_t level2) {
        pokeLong(kLevel3Vector, level3);
        pokeLong(kLevel2Vector, level2);
    }
    // The hook as the instruction at kInterruptedPc calls it.
    void hookAt(uint32_t pc = kInterruptedPc) {
        programCounter = pc;
        instructionHook();
    }
};

TEST_F(Hook, ReadBacksFollowTheGamesSetAndClearWrites) {
    struct Step {
        const char* what;
        uint16_t dmacon, intena, intenarBefore, bltsize;
        uint16_t dmaconr, intenar;
    };
    // Applied in sequence: each step's writes, one hook, then the read-backs.
    const Step steps[] = {
        {"DMA set", 0x8200, 0, 0x0008, 0, 0x8300, 0x0008},
        {"DMA clear of bit 8 from a read-back with it", 0x0100, 0, 0x0008, 0, 0x8200, 0x0008},
        {"interrupt enable set", 0x0100, 0xC020, 0x0008, 0, 0x8200, 0xC028},
        {"interrupt clear of every enable", 0x0100, 0x7FFF, 0xC028, 0, 0x8200, 0x8000},
        {"blitter busy while a size is pending", 0x0100, 0, 0x8000, 0x0041, 0xC200, 0x8000},
    };
    hookClients.runBlit = nullptr;  // keep the size register set to see the busy bit
    pokeWord(kDmaconr, 0x0100);     // bit 8 from before the first write
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        pokeWord(kDmacon, s.dmacon);
        pokeWord(kIntena, s.intena);
        pokeWord(kIntenar, s.intenarBefore);
        pokeWord(kBltsize, s.bltsize);
        pokeWord(kVposr, 0xBEEF);
        hookAt();
        EXPECT_EQ(peekWord(kDmaconr), s.dmaconr);
        EXPECT_EQ(peekWord(kIntenar), s.intenar);
        EXPECT_EQ(peekWord(kIntena), 0);
        EXPECT_EQ(peekWord(kVposr), 0x1700);
        EXPECT_EQ(peekWord(kDmacon), s.dmacon) << "DMACON keeps the game's last write";
    }
}

TEST_F(Hook, InterruptEnableWriteIsMergedOnceOnly) {
    pokeWord(kIntena, 0xC020);
    hookAt();
    EXPECT_EQ(peekWord(kIntenar), 0xC020);
    EXPECT_EQ(peekWord(kIntena), 0);
    pokeWord(kIntenar, 0);  // were the write applied again, bits would come back
    hookAt();
    EXPECT_EQ(peekWord(kIntenar), 0);
}

TEST_F(Hook, PendingVerticalBlankWaitsUntilTheGameEnablesIt) {
    installVectors(kLevel3, kLevel2);
    vblankPending = true;
    for (int i = 0; i < 3; ++i) hookAt();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(vblankPending);

    pokeWord(kIntena, 0x8020);  // applied by the next hook's read-back step, which then delivers
    hookAt();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "level3");
    EXPECT_EQ(intreqrSeenByLevel3, 0x0020);
}

TEST_F(Hook, VerticalBlankRunsBothRoutinesCaptureFeedReapAndRestInOrder) {
    installVectors(kLevel3, kLevel2);
    pokeLong(kCop1lc, 0x105180);
    pokeWord(kIntenar, 0x0020);
    D(5).value = 1;
    vblankPending = true;
    hookAt();
    // The blit and the sound flush asked for inside the level-3 routine ran at its next hooks.
    const std::vector<std::string> expected = {"level3", "blit",   "audio",  "copper 1069440",
                                               "key",    "level2", "reap",   "sleep"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(vposrInsideLevel3, 0x1234) << "no read-backs inside an interrupt routine";
    EXPECT_TRUE(vblankPending) << "the tick during the routine was kept, not delivered inside it";

    events.clear();
    hookAt();  // the next instruction takes the kept tick
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "level3");
    EXPECT_EQ(peekWord(kVposr), 0x1234) << "VPOSR is rebuilt before delivery, then the routine "
                                           "wrote it again";
    vblankPending = false;
    hookAt();
    EXPECT_EQ(peekWord(kVposr), 0x1700);
}

TEST_F(Hook, WithoutALevel3RoutineTheRestOfTheVerticalBlankStillRuns) {
    installVectors(0, kLevel2);
    pokeLong(kCop1lc, 0x105180);
    pokeWord(kIntenar, 0x0020);
    vblankPending = true;
    hookAt();
    const std::vector<std::string> expected = {"key", "level2", "reap", "sleep"};
    EXPECT_EQ(events, expected) << "no copper capture without a level-3 routine";
    EXPECT_FALSE(vblankPending);

    events.clear();
    installVectors(0, 0);
    vblankPending = true;
    hookAt();
    EXPECT_EQ(events, (std::vector<std::string>{"reap", "sleep"}));
}

// Memory starts filled with 0xFF: a vector the game has not installed yet leads to no routine.
// The blank calls nothing there and says nothing, but the key feed, the copper capture and the
// rest still run, and the stack and registers are as they were.
TEST_F(Hook, AVectorThatLeadsToNoRoutineIsPassedOver) {
    for (const uint32_t vector : {0xFFFFFFFFu, 0x000400u}) {
        SCOPED_TRACE(vector);
        events.clear();
        installVectors(kLevel3, vector);
        pokeLong(kCop1lc, 0x105180);
        pokeWord(kIntenar, 0x0020);
        const int32_t stack = activeStackPointer().value;
        testing::internal::CaptureStderr();
        vblankPending = true;
        hookAt();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        const std::vector<std::string> expected = {"level3", "blit", "audio", "copper 1069440", "key", "reap", "sleep"};
        EXPECT_EQ(events, expected);
        EXPECT_EQ(activeStackPointer().value, stack);
        EXPECT_EQ(programCounter, kInterruptedPc);

        events.clear();
        installVectors(vector, kLevel2);
        testing::internal::CaptureStderr();
        vblankPending = true;
        hookAt();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(events, (std::vector<std::string>{"copper 1069440", "key", "level2", "reap", "sleep"}));
        EXPECT_EQ(peekWord(kIntreqr), 0x0020) << "the blank is still flagged for a level-3 vector set";
    }
}

TEST_F(Hook, InterruptRestoresProgramCounterAndStatusWordButKeepsRegisters) {
    installVectors(kLevel3, 0);
    pokeWord(kIntenar, 0x0020);
    statusRegister = kFlagZ;
    D(0).value = 1;
    const int32_t stack = A(7).value;
    vblankPending = true;
    hookAt();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "level3");
    EXPECT_EQ(programCounter, kInterruptedPc);
    EXPECT_EQ(statusRegister & 0xFFFF, kFlagZ);
    EXPECT_EQ(static_cast<uint32_t>(D(0).value), 0x12345678u);
    EXPECT_EQ(A(7).value, stack);
    EXPECT_TRUE(dispatchStack.empty());
    EXPECT_FALSE(inInterrupt);
}

TEST_F(Hook, StopInsideTheLevel3RoutineStillFinishesTheVerticalBlank) {
    installVectors(kLevel3, kLevel2);
    pokeLong(kCop1lc, 0x105180);
    pokeWord(kIntenar, 0x0020);
    D(6).value = 1;
    vblankPending = true;
    hookAt();
    // The routine unwound at its next instruction; the level-2 routine is not entered while
    // stopping, but the capture, the key feed, the reap and the rest still happen.
    const std::vector<std::string> expected = {"level3", "blit", "copper 1069440",
                                               "key",    "reap", "sleep"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(runState, Stopping);
    EXPECT_EQ(programCounter, kInterruptedPc);
}

TEST_F(Hook, SaveRequestedInsideTheInterruptWaitsUntilItHasEnded) {
    installVectors(kLevel3, kLevel2);
    pokeWord(kIntenar, 0x0020);
    D(4).value = 1;
    vblankPending = true;
    hookAt();
    EXPECT_EQ(std::count(events.begin(), events.end(), "snapshot written"), 0);
    EXPECT_TRUE(snapshotRequestPending());
    events.clear();
    hookAt(0x80000);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "snapshot written");
    EXPECT_FALSE(snapshotRequestPending());
    EXPECT_EQ(lastSnapshotResult(), SnapshotResult::Succeeded);
}

TEST_F(Hook, LoadRequestStopsTheMachineAndIsLeftToGameMain) {
    ASSERT_TRUE(requestSnapshotSave("stored.bin", true));
    hookAt();
    ASSERT_FALSE(cloudFile.empty());

    // Requested from inside the level-3 routine: its next instruction stops, the vertical blank
    // is finished without entering the level-2 routine.
    installVectors(kLevel3, kLevel2);
    pokeLong(kCop1lc, 0x105180);
    pokeWord(kIntenar, 0x0020);
    D(4).value = 2;
    vblankPending = true;
    events.clear();
    hookAt();
    const std::vector<std::string> expected = {"level3", "blit", "copper 1069440", "key", "reap",
                                               "sleep"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(runState, Stopping);
    EXPECT_TRUE(snapshotRequestPending()) << "the hook never performs a load";

    // gameMain's head, once everything has unwound, takes it.
    EXPECT_EQ(loadSnapshot(), static_cast<int32_t>(kInterruptedPc));
    EXPECT_FALSE(snapshotRequestPending());
    resumeStack.clear();
    runState = Running;
}

TEST_F(Hook, NothingHappensWhileStoppingResumingOrInAPeerCallIn) {
    struct Case {
        const char* what;
        RunState state;
        bool callIn;
    };
    const Case cases[] = {
        {"stopping", Stopping, false},
        {"resuming", Resuming, false},
        {"peer call-in running", Running, true},
    };
    installVectors(kLevel3, kLevel2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        runState = c.state;
        peerCallInRunning = c.callIn;
        inCallIn.store(c.callIn);
        pokeWord(kIntenar, 0x0020);
        pokeWord(kIntena, 0x8008);
        pokeWord(kBltsize, 0x41);
        audioDirty = true;
        vblankPending = true;
        hookAt();
        EXPECT_TRUE(events.empty());
        EXPECT_TRUE(vblankPending);
        EXPECT_TRUE(audioDirty);
        EXPECT_EQ(peekWord(kIntena), 0x8008);
    }
    runState = Running;
    peerCallInRunning = false;
    inCallIn.store(false);
    hookAt();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "audio");
}

TEST_F(Hook, FlushesSoundAndRunsBlitsOnlyWhenAsked) {
    hookAt();
    EXPECT_TRUE(events.empty());

    audioDirty = true;
    pokeWord(kBltsizh, 0x0010);
    hookAt();
    EXPECT_EQ(events, (std::vector<std::string>{"audio", "blit"}));
    EXPECT_FALSE(audioDirty);
    EXPECT_EQ(peekWord(kDmaconr) & 0x4000, 0) << "a started blit is done before the next read";
}

TEST_F(Hook, InstructionsOfARoutineDeliverTheVerticalBlank) {
    installVectors(kLevel3, kLevel2);
    pokeWord(kIntena, 0xC020);
    vblankPending = true;
    call(0x80000);
    EXPECT_EQ(D(7).value, 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "level3"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "level2"), 1);
}

}  // namespace
