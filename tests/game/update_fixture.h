// Shared fixture of the entity-update tests: A5 on the game variables, record and box addresses,
// the script command table as the game image lays it out, and small readers for registers, flags
// and records. The tests live inside game::update so that its names win over the shared header's.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "game/update/update_vars.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_game.h"

namespace game::update::test {

using vxtest::gamevars::A5;
inline uint32_t var(int32_t offset) { return A5 + static_cast<uint32_t>(offset); }
inline uint32_t record(int n) { return var(kEntityTable) + static_cast<uint32_t>(n * kEntityRecordSize); }
inline uint32_t field(int n, int32_t offset) { return record(n) + static_cast<uint32_t>(offset); }

inline constexpr uint32_t kScript = 0x120000;     // a script in free memory
inline constexpr uint32_t kBehaviour = 0x95E18;   // any registered routine will do
// The kill-score and animation tables of the contact and shot tests, and the two players' records.
inline constexpr uint32_t kScoreTable = 0x150000;
inline constexpr uint32_t kAnimTable = 0x151000;
inline constexpr int kP1 = 20;
inline constexpr int kP2 = 21;

// Script command numbers, as the game image's command table assigns its handlers.
enum Command : uint16_t {
    kStall = 1, kGoto, kSetAnimation, kBehaviourSwitch, kCallBehaviour, kSkipWord, kEndAndDeactivate,
    kCallRoutine, kInlineCode, kEndFrame, kLoopSetup, kLoopStep, kSetPosition, kSetViewPosition,
    kReducedStep, kCallSub, kReturnSub, kHideFrame, kWalk, kAddFrame, kSurfaceSound,
};
// The command word of command n with operand byte b.
inline uint16_t cmd(uint16_t n, uint8_t b = 0) { return static_cast<uint16_t>(((256 - n) << 8) | b); }

class UpdateTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
        for (uint32_t n = 1; n <= 21; ++n) {
            pokeWord(kScriptCommandTable + 2 * n,
                     static_cast<uint16_t>(vxtest::kScriptHandlers[n - 1] - kScriptCommandBase));
        }
        pokeWord(var(kFreezeTimer), 0xFFFF);
        pokeWord(var(kCeaseFireTimer), 0xFFFF);
        pokeWord(var(kInvulnerabilityTimer), 0xFFFF);
        pokeWord(var(kRespawnInvulnerabilityTimer), 0xFFFF);
    }

    static bool flagN() { return (Sim68k::statusRegister & Sim68k::kFlagN) != 0; }
    static bool flagZ() { return (Sim68k::statusRegister & Sim68k::kFlagZ) != 0; }
    static void setFlags(uint32_t flags) { Sim68k::statusRegister = (Sim68k::statusRegister & ~0x1Fu) | flags; }

    void words(uint32_t address, std::initializer_list<uint16_t> ws) {
        for (uint16_t w : ws) {
            pokeWord(address, w);
            address += 2;
        }
    }
    void clearRecord(int n) {
        for (int32_t i = 0; i < kEntityRecordSize; ++i) pokeByte(field(n, i), 0);
    }
    // An active record at (x, y) with everything else 0.
    void place(int n, uint16_t x, uint16_t y, uint8_t state = 0x80) {
        clearRecord(n);
        pokeWord(field(n, kEntityX), x);
        pokeWord(field(n, kEntityY), y);
        pokeWord(field(n, kEntityPrevX), x);
        pokeWord(field(n, kEntityPrevY), y);
        pokeByte(field(n, kEntityStateFlags), state);
    }
    uint8_t byteOf(int n, int32_t offset) const { return peekByte(field(n, offset)); }
    uint16_t wordOf(int n, int32_t offset) const { return peekWord(field(n, offset)); }
    uint32_t longOf(int n, int32_t offset) const { return peekLong(field(n, offset)); }
    void setByte(int n, int32_t offset, uint8_t v) { pokeByte(field(n, offset), v); }
    void setWord(int n, int32_t offset, uint16_t v) { pokeWord(field(n, offset), v); }
    void setLong(int n, int32_t offset, uint32_t v) { pokeLong(field(n, offset), v); }
};

}  // namespace game::update::test
