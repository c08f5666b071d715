// Shared fixture of the shot and script-block tests: A5 on the game variables, a shot record in
// the shot pool, field accessors, and recorded fakes of the effect routines the shots end in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/behaviours/behaviours_vars.h"
#include "runtime/flags.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"

namespace game::behaviours::shot_test {

using vxtest::gamevars::A5;
inline uint32_t var(int32_t offset) { return A5 + static_cast<uint32_t>(offset); }
inline uint32_t record(int n) { return var(kEntityTable) + static_cast<uint32_t>(n * kEntityRecordSize); }
inline constexpr int kShot = 60;     // a shot-pool record (odd-numbered records lie at odd addresses)
inline constexpr int kShot2 = 61;
inline constexpr int kPart = 30;     // effect-pool records
inline constexpr int kPlayer1 = 20;
inline constexpr int kPlayer2 = 21;

class ShotsAndBlocksTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
        for (uint32_t e : {entry::kSpawnEffectC, entry::kSpawnEffectB, entry::kSpawnEffectH,
                           entry::kSpawnEffectAAtHotspot, entry::kSpawnEffectAOrB, entry::kSpawnEffectCOrH}) {
            fakeRoutine(e);
        }
        useRecord(kShot);
    }

    static bool flagN() { return (Sim68k::statusRegister & Sim68k::kFlagN) != 0; }
    static bool flagZ() { return (Sim68k::statusRegister & Sim68k::kFlagZ) != 0; }

    // A6 = record n for the next calls.
    void useRecord(int n) {
        current_ = record(n);
        setA(6, current_);
    }
    uint32_t at(int32_t offset) const { return current_ + static_cast<uint32_t>(offset); }
    void setB(int32_t offset, uint8_t v) { pokeByte(at(offset), v); }
    void setW(int32_t offset, uint16_t v) { pokeWord(at(offset), v); }
    void setL(int32_t offset, uint32_t v) { pokeLong(at(offset), v); }
    uint8_t b(int32_t offset) const { return peekByte(at(offset)); }
    uint16_t w(int32_t offset) const { return peekWord(at(offset)); }
    int16_t sw(int32_t offset) const { return static_cast<int16_t>(peekWord(at(offset))); }
    uint32_t l(int32_t offset) const { return peekLong(at(offset)); }
    bool active() const { return (b(kEntityStateFlags) & 0x80) != 0; }

    // Calls the routine with A6 = the current record and checks that A6 and the stack come back.
    void run(uint32_t address) {
        setA(6, current_);
        const uint32_t sp = a(7);
        call(address);
        EXPECT_EQ(a(6), current_) << std::hex << address;
        EXPECT_EQ(a(7), sp) << std::hex << address;
    }

    size_t effects() {
        size_t n = 0;
        for (uint32_t e : {entry::kSpawnEffectC, entry::kSpawnEffectB, entry::kSpawnEffectH,
                           entry::kSpawnEffectAAtHotspot, entry::kSpawnEffectAOrB, entry::kSpawnEffectCOrH}) {
            n += callsOf(e).size();
        }
        return n;
    }

    // tileAttrAtHotspot answering with the level in D0's low word.
    void levelUnderHotspot(uint16_t level) {
        fakeRoutine(entry::kTileAttrAtHotspot, [level] {
            Sim68k::D(0).value = static_cast<int32_t>(level);
        });
    }
    // velocityFromDirection by the eight-way rule.
    void eightWayVelocity() {
        fakeRoutine(entry::kVelocityFromDirection, [] {
            const int32_t s = static_cast<int16_t>(Sim68k::D(0).getWord());
            const uint16_t dir = Sim68k::D(1).getWord() & 15;
            const bool diagonal = ((dir & 3) != 0) && ((dir & 12) != 0);
            const int32_t v = diagonal ? (3 * s + 1) >> 2 : s;
            int32_t x = 0, y = 0;
            if (dir & 4) x = -v;
            if (dir & 8) x = v;
            if (dir & 1) y = -v;
            if (dir & 2) y = v;
            if ((dir & 12) == 12 || (dir & 3) == 3) x = y = 0;
            Sim68k::D(0).setWord(static_cast<uint16_t>(x));
            Sim68k::D(1).setWord(static_cast<uint16_t>(y));
        });
    }

private:
    uint32_t current_ = 0;
};

}  // namespace game::behaviours::shot_test
