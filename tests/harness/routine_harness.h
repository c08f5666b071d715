// The routine test harness: a fresh machine per test, fixtures in emulated memory, calls through
// the runtime with an instruction budget, recorded fakes for routines and host services, and fake
// vertical blanks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "runtime/dispatch.h"
#include "runtime/machine.h"

namespace vxtest {

// The registers at the moment a fake was entered.
struct RecordedCall {
    uint32_t address;  // where the routine was entered
    uint32_t d[8];
    uint32_t a[8];
    uint32_t sr;
};

struct CallResult {
    uint64_t instructions = 0;
    bool budgetExceeded = false;
    std::vector<Sim68k::UnbuiltCall> unbuilt;
};

inline constexpr uint32_t kTestStackTop = 0x7FF00;  // below the game image
inline constexpr uint32_t kHostServiceBase = 0xA80000;

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the game's routine registry with a table of the test's own; builds the dispatch
    // table and collects labels.
    void useRoutines(std::span<const Sim68k::RoutineEntry> rows, std::span<const uint32_t> pieces = {});

    // Fixture bytes in emulated memory.
    void poke(uint32_t address, std::initializer_list<uint8_t> bytes);
    void pokeBytes(uint32_t address, std::span<const uint8_t> bytes);
    void pokeWord(uint32_t address, uint16_t v) { Sim68k::writeWord(address, v); }
    void pokeLong(uint32_t address, uint32_t v) { Sim68k::writeLong(address, v); }
    uint8_t peekByte(uint32_t address) const { return Sim68k::readByte(address); }
    uint16_t peekWord(uint32_t address) const { return Sim68k::readWord(address); }
    uint32_t peekLong(uint32_t address) const { return Sim68k::readLong(address); }
    void pokeByte(uint32_t address, uint8_t v) { Sim68k::writeByte(address, v); }

    // Data and address registers as unsigned longs, read and set.
    static uint32_t d(int n) { return static_cast<uint32_t>(Sim68k::D(n).value); }
    static uint32_t a(int n) { return static_cast<uint32_t>(Sim68k::A(n).value); }
    static void setD(int n, uint32_t v) { Sim68k::D(n).value = static_cast<int32_t>(v); }
    static void setA(int n, uint32_t v) { Sim68k::A(n).value = static_cast<int32_t>(v); }

    // What a translated routine finds after boot: every host-service table entry holding its own
    // address (the game loads its call bases from there) and A5 at the game variables.
    void prepareGameMachine(uint32_t variables) {
        for (uint32_t slot = 0; slot < 60; ++slot) pokeLong(kHostServiceBase + 4 * slot, kHostServiceBase + 4 * slot);
        Sim68k::A(5).value = static_cast<int32_t>(variables);
    }

    // Calls the routine at `address` as a JSR from outside every routine would. A routine that is
    // registered but not built, or a budget that runs out, fails the test unless `expectStop`.
    CallResult call(uint32_t address, uint64_t budget = 10'000'000, bool expectStop = false);

    // A fake for the routine entered at `entry`: records each call, then runs `body` (which may
    // read and set registers and memory like the routine's contract says).
    void fakeRoutine(uint32_t entry, std::function<void()> body = {});
    void fakeHostService(int slot, std::function<void()> body = {});
    const std::vector<RecordedCall>& callsOf(uint32_t entry);
    const std::vector<RecordedCall>& serviceCalls(int slot) {
        return callsOf(kHostServiceBase + 4u * static_cast<uint32_t>(slot));
    }
    // The last of `calls` for helpers that cannot stop the test: none fails the test and reads as
    // a call of zeros.
    static const RecordedCall& lastOf(const std::vector<RecordedCall>& calls);

    // Runs `tick` every `instructions` hook calls (a fake vertical blank, a fake clock).
    void everyInstructions(uint64_t instructions, std::function<void()> tick);

    uint64_t instructionsSoFar() const { return instructions_; }

private:
    static void probe();
    static void fakeTrampoline(uint32_t address);

    uint64_t instructions_ = 0;
    uint64_t budget_ = UINT64_MAX;
    bool budgetExceeded_ = false;
    uint64_t tickEvery_ = 0;
    std::function<void()> tick_;
    std::map<uint32_t, std::function<void()>> fakes_;
    std::map<uint32_t, std::vector<RecordedCall>> calls_;
};

}  // namespace vxtest
