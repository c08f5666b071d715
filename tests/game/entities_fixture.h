// Shared fixture of the entity tests: A5 on the game variables, record and list addresses, and
// small readers for registers, flags and records. The tests live inside game::entities so that its
// names win over any of the shared header's.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/entities/entities_vars.h"
#include "runtime/flags.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"

namespace game::entities::test {

using vxtest::gamevars::A5;
inline uint32_t var(int32_t offset) { return A5 + static_cast<uint32_t>(offset); }
inline uint32_t record(int n) { return var(kEntityTable) + static_cast<uint32_t>(n * kEntityRecordSize); }
inline uint32_t field(int n, int32_t offset) { return record(n) + static_cast<uint32_t>(offset); }

class EntitiesTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
    }

    static bool flagN() { return (Sim68k::statusRegister & Sim68k::kFlagN) != 0; }
    static bool flagZ() { return (Sim68k::statusRegister & Sim68k::kFlagZ) != 0; }
    static void setFlags(uint32_t flags) {
        Sim68k::statusRegister = (Sim68k::statusRegister & ~0x1Fu) | flags;
    }

    void fillRecord(int n, uint8_t v) {
        for (int32_t i = 0; i < kEntityRecordSize; ++i) pokeByte(field(n, i), v);
    }
    bool recordIsZero(uint32_t address) const {
        for (int32_t i = 0; i < kEntityRecordSize; ++i) {
            if (peekByte(address + static_cast<uint32_t>(i)) != 0) return false;
        }
        return true;
    }
    uint8_t state(int n) const { return peekByte(field(n, kEntityStateFlags)); }
    void setState(int n, uint8_t v) { pokeByte(field(n, kEntityStateFlags), v); }
};

}  // namespace game::entities::test
