// Wait loops that sleep: a thread allowed to sleeps in waitForAttention until the attention word
// is raised, any other thread goes straight on, and a marked loop on the game thread sleeps until
// a posted port value raises the word and then sees that value.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "runtime/attention.h"
#include "runtime/dispatch.h"
#include "runtime/game_thread.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "runtime/ops.h"
#include "runtime/port_mailbox.h"
#include "runtime/routine.h"

namespace {

using namespace Sim68k;
using namespace std::chrono_literals;

constexpr uint32_t kCiaAPra = 0xBFE001;  // bit 7 reads 0 while fire is held
constexpr uint32_t kStackTop = 0x70000;

// True once `done` holds, false when it did not within two seconds.
template <class Done>
bool within2s(Done done) {
    for (auto end = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < end;) {
        if (done()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return done();
}

// Waits for fire, testing the port and nothing else.
void waitForFire(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80000) { btstB(7, eaAbsLong(kCiaAPra)); }
    VX_STEP(0x80006) { if (branchTaken(kNE)) VX_WAIT_LOOP(0x80000); }
    VX_STEP(0x80008) { VX_RETURN; }
    VX_END;
}

const RoutineEntry kWaitLoopRoutines[] = {{0x80000, "waitForFire", &waitForFire}};

class WaitLoop : public ::testing::Test {
protected:
    void SetUp() override {
        resetMachineState();
        std::string error;
        ASSERT_TRUE(installRoutineTable(kWaitLoopRoutines, 1, nullptr, 0, &error)) << error;
        buildDispatchTable();
        collectLabels();
        hookClients = {};
        vblankSleep = nullptr;
        registerFile[15].value = kStackTop;
        // One full hook settles what the set-up left pending; nothing is pending after it.
        programCounter = 0;
        instructionHook();
        ASSERT_EQ(attention.load(), 0u);
    }
    void TearDown() override {
        if (thread_.joinable()) {
            // A loop still waiting stops at its next instruction.
            gameThreadStopping.store(true);
            raiseAttention(kAttnStop);
            thread_.join();
            gameThreadStopping.store(false);
        }
        setPortPostingDeferred(false);
        vblankSleep = &sleepAfterVblank;
        runState = Running;
    }

    std::thread thread_;
};

TEST_F(WaitLoop, SleepsOnlyOnAnAllowedThreadAndOnlyUntilTheWordIsRaised) {
    std::atomic<bool> returned{false};
    thread_ = std::thread([&] {
        waitForAttention();  // not allowed here: straight on
        returned = true;
    });
    EXPECT_TRUE(within2s([&] { return returned.load(); })) << "a thread not allowed to sleep slept";
    thread_.join();
    EXPECT_FALSE(waitLoopSleepAllowed());

    returned = false;
    thread_ = std::thread([&] {
        allowWaitLoopSleep(true);
        waitForAttention();
        returned = true;
    });
    ASSERT_TRUE(within2s([] { return attentionSleepers.load() == 1; })) << "the allowed thread did not sleep";
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(returned.load()) << "it woke with nothing raised";
    raiseAttention(kAttnPorts);
    EXPECT_TRUE(within2s([&] { return returned.load(); })) << "the raise did not wake it";
    thread_.join();
    EXPECT_EQ(attentionSleepers.load(), 0u);

    // With the word already raised an allowed thread does not sleep at all.
    returned = false;
    thread_ = std::thread([&] {
        allowWaitLoopSleep(true);
        waitForAttention();
        returned = true;
    });
    EXPECT_TRUE(within2s([&] { return returned.load(); }));
    thread_.join();
}

TEST_F(WaitLoop, AMarkedLoopSleepsUntilAPostedPortValueEndsIt) {
    writeByte(kCiaAPra, 0xFF);
    setPortPostingDeferred(true);
    std::atomic<bool> returned{false};
    thread_ = std::thread([&] {
        allowWaitLoopSleep(true);
        waitForFire(0x80000);
        returned = true;
    });
    ASSERT_TRUE(within2s([] { return attentionSleepers.load() == 1; })) << "the loop did not sleep";
    // Another raise that changes nothing the loop reads: it wakes, tests again and sleeps again.
    raiseAttention(kAttnAudio);
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(returned.load());
    ASSERT_TRUE(within2s([] { return attentionSleepers.load() == 1; }));
    postPortBits(kCiaAPra, 1, 0x80, 0x00);
    EXPECT_TRUE(within2s([&] { return returned.load(); })) << "the fire press did not end the wait";
    thread_.join();
    EXPECT_EQ(readByte(kCiaAPra), 0x7F);
    EXPECT_EQ(programCounter, 0x80008u);
}

}  // namespace

namespace {

// Whether a thread of this process carries `name`.
bool someThreadIsNamed(const std::string& name) {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name) return true;
    }
    return false;
}

TEST_F(WaitLoop, TheGameThreadIsNamedAndSleepsInItsWaitLoopsUntilStopped) {
    writeByte(kCiaAPra, 0xFF);
    {
        GameThread game;  // enters the routine at 0x80000 as its gameMain
        game.start();
        ASSERT_TRUE(within2s([] { return attentionSleepers.load() == 1; })) << "the game thread did not sleep";
        EXPECT_TRUE(someThreadIsNamed("game"));
    }  // the stop wakes it
    EXPECT_EQ(attentionSleepers.load(), 0u);
}

}  // namespace
