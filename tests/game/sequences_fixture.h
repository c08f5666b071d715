// Shared fixture of the story sequence tests: A5 at the game variables, the host-service table,
// the real blitter in the instruction hook, and a fake frame every few instructions that does
// what the vertical-blank handler does for these routines (toggles the frame bit, takes the flip
// request) and, when asked, a 50 Hz tick that advances timerTicks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chips/copper.h"
#include "game/sequences/sequences_vars.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "tests/harness/chips_routine_test.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"

namespace seqtest {

using namespace game::sequences;
namespace entry = game::sequences::entry;
using game::display::kVblankToggle;
using Journal = std::vector<std::string>;

using namespace vxtest::gamevars;

// The first playfield buffer, and the picture pair of the picture display.
inline constexpr uint32_t kBufferB = 0x120000;
inline constexpr uint32_t kShown = kBufferB + 40000;

class SequencesTest : public vxtest::ChipsRoutineTest {
protected:
    void SetUp() override {
        vxtest::ChipsRoutineTest::SetUp();
        fakeHostService(kSvcNoOp28);
        pokeLong(at(kScreenBuffers), kBufferB);
        pokeLong(at(kScreenBuffers + 4), kBufferB + 0x30000);
        pokeLong(at(kScreenBuffers + 8), kBufferB + 0x60000);
        everyInstructions(1, [this] { onInstruction(); });
    }

    void TearDown() override {
        Sim68k::inInterrupt.store(false);
        vxtest::ChipsRoutineTest::TearDown();
    }

    void fill(uint32_t address, uint32_t length, uint8_t value) {
        for (uint32_t i = 0; i < length; ++i) Sim68k::writeByte(address + i, value);
    }
    bool holds(uint32_t address, uint32_t length, uint8_t value) const {
        for (uint32_t i = 0; i < length; ++i) {
            if (Sim68k::readByte(address + i) != value) return false;
        }
        return true;
    }

    // A fake that records its name in the journal, then runs `body`.
    void fake(uint32_t entryAddress, const std::string& name, std::function<void()> body = {}) {
        fakeRoutine(entryAddress, [this, name, body] {
            journal.push_back(name);
            if (body) body();
        });
    }
    void fakeService(int slot, std::function<void()> body = {}) {
        fakeHostService(slot, [this, slot, body] {
            journal.push_back("svc" + std::to_string(slot));
            if (body) body();
        });
    }
    size_t count(const std::string& name) const {
        size_t n = 0;
        for (const std::string& s : journal) n += s == name;
        return n;
    }
    static void stop() { Sim68k::runState = Sim68k::Stopping; }

    // Fake frames every `period` instructions (0: none); `onFrame` runs after each.
    uint64_t framePeriod = 40;
    uint64_t tickPeriod = 0;
    std::function<void()> onFrame;
    std::function<void()> onTick;
    uint64_t frames = 0;
    Journal journal;

private:
    void onInstruction() {
        ++count_;
        if (framePeriod != 0 && count_ % framePeriod == 0) {
            ++frames;
            const uint8_t toggle = Sim68k::readByte(at(kVblankToggle));
            Sim68k::writeByte(at(kVblankToggle), static_cast<uint8_t>(toggle ^ 0xFF));
            Sim68k::writeByte(at(kFlipRequest), 0);
            if (onFrame) onFrame();
        }
        if (tickPeriod != 0 && count_ % tickPeriod == 0) {
            Sim68k::writeLong(at(kTimerTicks), Sim68k::readLong(at(kTimerTicks)) + 1);
            if (onTick) onTick();
        }
    }

    uint64_t count_ = 0;
};

}  // namespace seqtest
