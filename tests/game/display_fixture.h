// Shared fixture of the display tests: A5 at the game variables, the host-service table holding
// each entry's own address, the real blitter in the instruction hook, and vertical blanks
// delivered by the real hook.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "chips/copper.h"
#include "game/display/display_vars.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "tests/harness/chips_routine_test.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/registers.h"
#include "tests/harness/routine_harness.h"

namespace displaytest {

using namespace game::display;
namespace entry = game::display::entry;

using namespace vxtest::gamevars;

// Trashes every register but the stack pointers, as a routine that may change any would.
inline void trashRegisters() {
    for (int i = 0; i < 8; ++i) Sim68k::D(i).value = static_cast<int32_t>(0xDEAD0000u + static_cast<uint32_t>(i));
    for (int i = 0; i < 7; ++i) Sim68k::A(i).value = static_cast<int32_t>(0x00BE0000u + static_cast<uint32_t>(i));
}

class DisplayTest : public vxtest::ChipsRoutineTest {
protected:
    void SetUp() override {
        vxtest::ChipsRoutineTest::SetUp();
        // The no-op service of the waits and flips and the two scroll services, recorded.
        fakeHostService(kSvcNoOp28);
        fakeHostService(kSvcScrollDelta);
        fakeHostService(kSvcLatchScroll);
    }

    void TearDown() override {
        Sim68k::vblankPending.store(false);
        Sim68k::inInterrupt.store(false);
        vxtest::ChipsRoutineTest::TearDown();
    }

    // Runs `tick` every `period` instructions, counted from now (the phase is the test's own).
    void every(uint64_t period, std::function<void()> tick) {
        everyInstructions(1, [period, tick = std::move(tick), count = uint64_t{0}]() mutable {
            if (++count % period == 0) tick();
        });
    }

    // Lets the hook deliver a vertical blank every `instructions` instructions. The period must
    // exceed the handler's own instructions, as 20 ms do on the host: a shorter one delivers a
    // vertical blank between every two instructions of a waiting loop, which then never sees the
    // toggle differ from its sample.
    void vblankEvery(uint64_t instructions) {
        pokeWord(Sim68k::kIntenar, static_cast<uint16_t>(peekWord(Sim68k::kIntenar) | 0x0020));
        every(instructions, [] { Sim68k::vblankPending.store(true); });
    }

    // Calls a vertical-blank entry as the hook would, with the VERTB request set.
    void runVblank(uint32_t entryAddress) {
        pokeWord(kIntreqr, 0x0020);
        call(entryAddress);
    }

    // A colour table at `address`: count word, then the triples.
    void pokeColourTable(uint32_t address, const std::vector<std::array<uint8_t, 3>>& colours) {
        pokeWord(address, static_cast<uint16_t>(colours.size()));
        uint32_t p = address + 2;
        for (const auto& c : colours) {
            poke(p, {c[0], c[1], c[2]});
            p += 3;
        }
    }

    void fill(uint32_t address, uint32_t length, uint8_t value) {
        for (uint32_t i = 0; i < length; ++i) Sim68k::writeByte(address + i, value);
    }
    // True when every byte of the area holds `value`.
    bool holds(uint32_t address, uint32_t length, uint8_t value) const {
        for (uint32_t i = 0; i < length; ++i) {
            if (Sim68k::readByte(address + i) != value) return false;
        }
        return true;
    }

private:
};

}  // namespace displaytest
