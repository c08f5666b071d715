#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "runtime/game_thread.h"
#include "runtime/routine.h"
#include "tests/harness/routine_harness.h"

namespace {

using namespace Sim68k;

std::atomic<int> entries{0};

// Counts its entries, then spins in a loop of its own that only a stop can end.
void spinningMain(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80000) { entries.fetch_add(1); }
    VX_STEP(0x80002) { D(0).value += 1; }
    VX_STEP(0x80004) { VX_JUMP(0x80002); }
    VX_END;
}

const RoutineEntry kRoutines[] = {{0x80000, "spinningMain", &spinningMain}};

class GameThreadTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        useRoutines(kRoutines);
        hookProbe = nullptr;  // the game thread runs on its own; no budget
        entries = 0;
    }
};

TEST_F(GameThreadTest, RunsGameMainUntilDestroyedAndUnwindsIt) {
    auto thread = std::make_unique<GameThread>();
    thread->start();
    while (entries.load() == 0) std::this_thread::yield();
    EXPECT_EQ(currentGameThread.load(), thread.get());
    const auto before = std::chrono::steady_clock::now();
    thread.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_EQ(entries.load(), 1) << "the stop unwinds gameMain and the loop ends";
    EXPECT_GT(D(0).value, 0);
    EXPECT_EQ(runState, Stopping);
    EXPECT_TRUE(dispatchStack.empty());
}

}  // namespace
