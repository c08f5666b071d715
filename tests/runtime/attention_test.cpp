// The hook's common path (one look at the attention word) against its full path forced on every
// instruction: the same game, the same outside events, the same results. And the input ports
// the main thread posts, which the hook stores whole.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "runtime/game_thread.h"
#include "runtime/hook.h"
#include "runtime/ops.h"
#include "runtime/port_mailbox.h"
#include "runtime/routine.h"
#include "runtime/snapshot.h"
#include "tests/runtime/interrupt_routines.h"
#include "tests/runtime/runtime_helpers.h"

namespace {

using namespace Sim68k;

using interrupttest::kLevel2;
using interrupttest::kLevel3;
constexpr uint32_t kScratch = 0x30000;
constexpr uint32_t kAttentionStackTop = 0x70000;
constexpr uint32_t kAudioVolume = 0xDFF0A8;
constexpr int32_t kLastRound = 40;

// What the hook delivered, with the instruction it delivered it before.
std::vector<std::string> attentionEvents;
std::vector<uint8_t> savedImage;

void recordAtPc(const std::string& what) {
    char at[16];
    std::snprintf(at, sizeof at, "@%06X", programCounter);
    attentionEvents.push_back(what + at);
}

runtimetest::StoppedThread* stoppedThread = nullptr;
std::thread unpauser;

// The world outside the game, acting between instructions at fixed rounds of the loop: ticks,
// the front end's pause, a snapshot request, a stop; and the game's own stores to the custom
// chips (a blit, a sound register, the interrupt and DMA enables), made as the operations do.
void outsideWorld(int32_t round) {
    switch (round) {
        case 3: vblankPending = true; break;                              // still disabled
        case 6: moveWImm(0xC020, eaAbsLong(kIntena)); break;             // enables it
        case 9: vblankPending = true; break;                              // a tick mid-loop
        case 12: moveWImm(0x0041, eaAbsLong(kBltsize)); break;           // a blit starts
        case 15: moveWImm(0x0030, eaAbsLong(kAudioVolume)); break;       // a sound register
        case 18: requestSnapshotSave("mid.bin", true); break;             // saved mid-routine
        case 21: moveWImm(0x8200, eaAbsLong(kDmacon)); break;
        case 24:
            gamePaused = true;
            unpauser = std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                gamePaused = false;
            });
            break;
        case 27: vblankPending = true; break;
        case 30: moveWImm(0x0100, eaAbsLong(kDmacon)); break;
        case kLastRound: currentGameThread = stoppedThread; break;        // the game is stopped
        default: break;
    }
}

// A loop that counts rounds, mixes registers and memory, reads the read-back registers the way
// the game does, and never ends by itself: the stop ends it.
void mainLoop(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80000) { moveaLImm(kScratch, A(0)); }
    VX_STEP(0x80006) { moveq(0, D(0)); }
    VX_STEP(0x80008) { addqL(1, D(0)); }
    VX_STEP(0x8000A) { addLEa(D(0), D(1)); }
    VX_STEP(0x8000C) { moveLEa(D(1), eaPostIncL(A(0))); }
    VX_STEP(0x8000E) { outsideWorld(D(0).value); }
    VX_STEP(0x80010) { moveWEa(eaAbsLong(kDmaconr), D(2)); }
    VX_STEP(0x80016) { moveWEa(eaAbsLong(kIntenar), D(3)); }
    VX_STEP(0x8001C) { moveWEa(eaAbsLong(kVposr), D(4)); }
    VX_STEP(0x80022) { moveWEa(D(2), eaPostIncW(A(0))); }
    VX_STEP(0x80024) { moveWEa(D(3), eaPostIncW(A(0))); }
    VX_STEP(0x80026) { cmpLImm(1000, D(0)); }
    VX_STEP(0x8002C) { if (branchTaken(kNE)) VX_JUMP(0x80008); }
    VX_STEP(0x8002E) { VX_RETURN; }
    VX_END;
}

// Stores to the custom chips inside an interrupt wait for the read-backs until it has ended.
void attentionLevel3Routine(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x81000) { recordAtPc("level3"); }
    VX_STEP(0x81002) { addqL(1, D(6)); }
    VX_STEP(0x81004) { moveWImm(0x0008, eaAbsLong(kIntena)); }
    VX_STEP(0x8100A) { moveWEa(eaAbsLong(kIntenar), D(5)); }
    VX_STEP(0x81010) { VX_RETURN; }
    VX_END;
}

const auto kAttentionRoutines = interrupttest::interruptGame("mainLoop", &mainLoop, &attentionLevel3Routine,
                                                             &interrupttest::level2Routine<&recordAtPc>);

struct AttentionOutcome {
    std::vector<std::string> events;
    std::vector<uint8_t> memory;
    std::vector<uint8_t> snapshot;
    int32_t registers[16];
    uint32_t statusRegister;
    uint32_t programCounter;
    RunState state;
    uint64_t fullHooks;
};

class Attention : public ::testing::Test {
protected:
    void SetUp() override {
        resetMachineState();
        std::string error;
        ASSERT_TRUE(installRoutineTable(kAttentionRoutines.data(), kAttentionRoutines.size(), nullptr, 0, &error))
            << error;
        buildDispatchTable();
        collectLabels();
        hookClients = {};
        hookClients.updateAudioChannels = [] { recordAtPc("audio"); };
        hookClients.runBlit = [] {
            recordAtPc("blit");
            writeWord(kBltsize, 0);
        };
        hookClients.captureCopperList = [](uint32_t) { recordAtPc("copper"); };
        hookClients.injectKeyChar = [] { recordAtPc("key"); };
        hookClients.reapVoices = [] { recordAtPc("reap"); };
        vblankSleep = [] { recordAtPc("sleep"); };
        snapshotStorage = {};
        snapshotStorage.writeCloudFile = [](const std::string&, const void* data, size_t size) {
            recordAtPc("snapshot");
            const auto* bytes = static_cast<const uint8_t*>(data);
            savedImage.assign(bytes, bytes + size);
            return true;
        };
    }
    void TearDown() override {
        hookClients = {};
        snapshotStorage = {};
        vblankSleep = &sleepAfterVblank;
        setFullHookOnEveryStep(false);
        currentGameThread = nullptr;
        runState = Running;
    }

    static AttentionOutcome run(bool fullHookEveryStep) {
        resetMachineState();
        attentionEvents.clear();
        savedImage.clear();
        registerFile[15].value = kAttentionStackTop;
        writeLong(kLevel3Vector, kLevel3);
        writeLong(kLevel2Vector, kLevel2);
        writeLong(kCop1lc, 0x40000);
        runtimetest::StoppedThread stopped;
        stoppedThread = &stopped;
        setFullHookOnEveryStep(fullHookEveryStep);
        programCounter = 0;
        instructionHook();  // the set-up's own stores
        const uint64_t before = fullHookCount();
        mainLoop(0x80000);  // entered as the game thread enters gameMain, so a save has a chain
        if (unpauser.joinable()) unpauser.join();

        AttentionOutcome o;
        o.fullHooks = fullHookCount() - before;
        o.state = runState;
        currentGameThread = nullptr;
        setFullHookOnEveryStep(false);
        runState = Running;
        o.events = attentionEvents;
        o.memory.assign(emulatedMemory, emulatedMemory + kMemorySize);
        o.snapshot = savedImage;
        for (int i = 0; i < 16; ++i) o.registers[i] = registerFile[i].value;
        o.statusRegister = statusRegister;
        o.programCounter = programCounter;
        return o;
    }
};

TEST_F(Attention, CommonPathBehavesAsTheFullHookOnEveryInstruction) {
    const AttentionOutcome full = run(true);
    const AttentionOutcome fast = run(false);

    EXPECT_EQ(fast.events, full.events);
    EXPECT_TRUE(fast.memory == full.memory) << "emulated memory differs";
    EXPECT_TRUE(fast.snapshot == full.snapshot) << "the snapshot saved mid-routine differs";
    for (int i = 0; i < 16; ++i) EXPECT_EQ(fast.registers[i], full.registers[i]) << "register " << i;
    EXPECT_EQ(fast.statusRegister, full.statusRegister);
    EXPECT_EQ(fast.programCounter, full.programCounter);
    EXPECT_EQ(fast.state, Stopping);
    EXPECT_EQ(full.state, Stopping);

    // The scenario did happen: both vertical blanks, the blit, the sound flush and the save, and
    // the stop came at the round it was asked for.
    EXPECT_EQ(std::count(full.events.begin(), full.events.end(), "level3@081000"), 3);
    EXPECT_EQ(full.snapshot.empty(), false);
    EXPECT_EQ(full.registers[0], kLastRound);
    // And the common path was taken: the full hook ran for the events, not for every instruction.
    EXPECT_LT(fast.fullHooks * 4, full.fullHooks);
}

TEST_F(Attention, ADisabledVerticalBlankKeepsNothingOnTheFullPath) {
    resetMachineState();
    registerFile[15].value = kAttentionStackTop;
    writeLong(kLevel3Vector, kLevel3);
    programCounter = 0x80008;
    instructionHook();
    attentionEvents.clear();
    vblankPending = true;
    const uint64_t before = fullHookCount();
    for (int i = 0; i < 100; ++i) instructionHook();
    EXPECT_EQ(fullHookCount() - before, 1u) << "one look, then the common path while disabled";
    EXPECT_TRUE(vblankPending);
    EXPECT_TRUE(attentionEvents.empty());

    writeWord(kIntena, 0x8020);  // the game enables it: delivered before its next instruction
    instructionHook();
    EXPECT_FALSE(vblankPending);
    ASSERT_FALSE(attentionEvents.empty());
    EXPECT_EQ(attentionEvents.front(), "level3@081000");
}

TEST_F(Attention, ReadBacksFollowStoresMadeWithoutAnInstructionInBetween) {
    // Stores through every accessor that reach a register the hook reads or rebuilds bring the
    // read-backs up to date at the next hook; stores to the chips' other registers, and just
    // outside the chips, do not call the hook's attention.
    struct Case {
        const char* what;
        void (*store)();
        bool raises;
    };
    const Case cases[] = {
        {"word store to DMACON", [] { writeWord(kDmacon, 0x8010); }, true},
        {"long store over INTENA", [] { writeLong(kIntena - 2, 0x0000C004); }, true},
        {"byte store to VPOSR", [] { writeByte(kVposr, 0x55); }, true},
        {"block copy into the chips", [] {
             const uint8_t bytes[4] = {0x80, 0x40, 0, 0};
             copyToMemory(kDmacon, bytes, sizeof bytes);
         }, true},
        {"byte store to the low half of BLTSIZE", [] { writeByte(kBltsize + 1, 0x41); }, true},
        {"long store over BLTSIZV and BLTSIZH", [] { writeLong(kBltsizh - 2, 0x00100001); }, true},
        {"long store ending in DMACONR", [] { writeLong(kCustomFirst, 0); }, true},
        {"long store to a blitter pointer", [] { writeLong(0xDFF050, 0x00012345); }, false},
        {"word store to BLTCON0L, the word after BLTSIZE", [] { writeWord(kBltsize + 2, 0x0028); }, false},
        {"word store to a colour register", [] { writeWord(0xDFF180, 0x0FFF); }, false},
        {"long store ending just below them", [] { writeLong(kCustomFirst - 4, 0xFFFFFFFF); }, false},
        {"byte store just above them", [] { writeByte(kCustomFirst + kCustomBytes, 0xFF); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetMachineState();
        instructionHook();
        ASSERT_EQ(attention.load(), 0u);
        c.store();
        EXPECT_EQ(attention.load() != 0, c.raises);
    }
    resetMachineState();
    instructionHook();
    writeWord(kDmacon, 0x8010);
    writeWord(kIntena, 0xC004);
    writeWord(kVposr, 0x1234);
    instructionHook();
    EXPECT_EQ(readWord(kDmaconr), 0x8010);
    EXPECT_EQ(readWord(kIntenar), 0xC004);
    EXPECT_EQ(readWord(kVposr), 0x1700);
    EXPECT_EQ(attention.load(), 0u) << "the hook's own stores must not call it again";
}

TEST_F(Attention, AResetMakesTheNextHookRebuildTheReadBacks) {
    resetMachineState();
    instructionHook();
    writeWord(kDmacon, 0x8200);
    instructionHook();
    ASSERT_EQ(readWord(kDmaconr), 0x8200);
    resetMachineState();  // zeroes the chips without a store through the accessors
    instructionHook();
    EXPECT_EQ(readWord(kVposr), 0x1700);
}

// The joystick word the main thread posts each tick, and the game thread reading it before each
// instruction: never half of one tick and half of the next.
TEST(PortMailbox, AWordIsNeverSeenHalfFromOneTickAndHalfFromTheNext) {
    constexpr uint32_t kJoy = 0xDFF00C;
    resetMachineState();
    writeWord(kJoy, 0xFCFC);  // bits the host does not own
    setPortPostingDeferred(true);
    instructionHook();

    std::atomic<bool> reading{false}, done{false};
    std::thread mainThread([&reading, &done] {
        while (!reading.load()) std::this_thread::yield();
        for (int tick = 0; tick < 20000; ++tick) {
            postPortBits(kJoy, 2, 0x0303, (tick & 1) ? 0x0300 : 0x0003);
        }
        done = true;
    });
    int torn = 0;
    reading = true;
    while (!done.load()) {
        instructionHook();
        const uint16_t w = readWord(kJoy);
        if (w != 0xFCFC && w != 0xFFFC && w != 0xFCFF) ++torn;
    }
    mainThread.join();
    instructionHook();
    setPortPostingDeferred(false);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(readWord(kJoy), 0xFFFC) << "the last tick's word is the one left";
}

TEST(PortMailbox, StoresWaitForTheHookWhileAGameThreadExists) {
    constexpr uint32_t kPort = 0xBFE001;
    resetMachineState();
    writeByte(kPort, 0x3F);
    {
        GameThread thread;  // never started: only its existence counts
        postPortBits(kPort, 1, 0x40, 0x00);
        postPortBits(kPort, 1, 0x80, 0x80);  // merged with the one not yet stored
        postPortBits(0x8AE3A, 2, 0xFFFF, 0x1234);
        EXPECT_EQ(readByte(kPort), 0x3F) << "the main thread must not store while the game runs";
        EXPECT_EQ(readWord(0x8AE3A), 0);
        instructionHook();
        EXPECT_EQ(readByte(kPort), 0xBF);
        EXPECT_EQ(readWord(0x8AE3A), 0x1234);
        postPortBits(kPort, 1, 0x40, 0x40);
    }
    EXPECT_EQ(readByte(kPort), 0xFF) << "what was still posted is stored when the thread ends";
    postPortBits(kPort, 1, 0xC0, 0x00);
    EXPECT_EQ(readByte(kPort), 0x3F) << "without a game thread the store is immediate";
}

// The pause menu's answer, which the game loops on in D0.
TEST(PortMailbox, APostedDataRegisterWaitsForTheHookAndTheLastPostWins) {
    resetMachineState();
    D(0).value = 0;
    {
        GameThread thread;
        postDataRegister(0, 1);
        postDataRegister(0, 2);
        postDataRegister(8, 5);  // no such data register
        EXPECT_EQ(D(0).value, 0) << "the main thread must not store while the game runs";
        instructionHook();
        EXPECT_EQ(D(0).value, 2);
        EXPECT_EQ(A(0).value, 0);
        postDataRegister(7, -1);
    }
    EXPECT_EQ(D(7).value, -1) << "what was still posted is stored when the thread ends";
    postDataRegister(0, 1);
    EXPECT_EQ(D(0).value, 1) << "without a game thread the store is immediate";
}

// The game waits for the pause menu's answer in D0 while its interrupt routines come and go; each
// saves D0 on entry and restores it on its way out, so an answer stored in between is undone.
TEST(PortMailbox, APostedDataRegisterWaitsUntilTheInterruptRoutineHasRestoredItsRegisters) {
    resetMachineState();
    A(7).value = static_cast<int32_t>(kAttentionStackTop);
    D(0).value = 0;
    {
        GameThread thread;
        inInterrupt = true;
        const auto d0 = makeSingleRegister(D(0));
        movemLPredec(wrapRegisterList(d0), A(7));  // the routine's entry saves D0
        postDataRegister(0, 1);  // the answer, from the main thread
        instructionHook();       // an instruction of the routine
        movemLPostinc(A(7), wrapRegisterList(d0));  // its exit restores D0
        inInterrupt = false;
        EXPECT_EQ(D(0).value, 0) << "the routine's own restore is what it left";
        instructionHook();  // the interrupted loop's next instruction
        EXPECT_EQ(D(0).value, 1) << "the answer outlives the interrupt routine";
        instructionHook();
        EXPECT_EQ(D(0).value, 1);
    }
}

}  // namespace
