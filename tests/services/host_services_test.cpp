/*
 * Checks the table of host services from three sides: what each entry holds, how a game call site
 * gets to it, and what an empty slot does. The fixture registers one small game routine first and
 * then installs the services, so both kinds of slot exist side by side. Call sites are played by
 * loading a base and a displacement into D0 and D1 and running that routine, with a fake standing
 * in for the service so that arrivals can be counted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ops.h"
#include "runtime/routine.h"
#include "services/host_services.h"
#include "tests/harness/routine_harness.h"

namespace {

using namespace Sim68k;
using services::serviceAddress;

// A call site of the game: MOVEA.L base,A4 then JSR disp(A4), with base and displacement in D0
// and D1 (set by the test).
void callSite(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80000) { moveaL(eaAbsLong(static_cast<uint32_t>(D(0).value)), A(4)); }
    VX_STEP(0x80006) { jsrEa(eaDisp16(A(4), D(1).value)); }
    VX_STEP(0x8000A) { VX_RETURN; }
    VX_END;
}

const RoutineEntry kRoutines[] = {{0x80000, "callSite", &callSite}};

class HostServices : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        useRoutines(kRoutines);
        services::installHostServices();
    }
};

TEST_F(HostServices, TableEntriesHoldTheirOwnAddresses) {
    EXPECT_EQ(peekLong(0xA8000C), 0x00A8000Cu);
    for (int i = 0; i < services::kHostServiceCount; ++i) {
        SCOPED_TRACE(i);
        // An entry holds its own address, four bytes per slot, so slot 3 reads 0xA8000C at
        // 0xA8000C.
        EXPECT_EQ(peekLong(serviceAddress(i)), 0xA80000u + 4u * static_cast<uint32_t>(i));
        const RoutineSlot* slot = routineAt(serviceAddress(i));
        ASSERT_NE(slot, nullptr);
        EXPECT_STREQ(slot->name, services::serviceEntry(i).name);
        EXPECT_EQ(slot->fn, services::serviceEntry(i).routine);
        EXPECT_FALSE(slot->translated);
    }
    EXPECT_STREQ(services::serviceEntry(0).name, "svcLoadFile");
    EXPECT_STREQ(services::serviceEntry(59).name, "svcPasswordCursorMoved");
    EXPECT_EQ(routineIndexAt(0x80000), routineIndexAt(0x8000A)) << "game slots are untouched";
}

TEST_F(HostServices, CallSitesReachTheirSlotThroughTheTable) {
    struct Case {
        int slot;
        uint32_t base;
        int16_t displacement;
    };
    // Base plus displacement must come to 0xA80000 + 4 * slot: for slot 59, 0xA8000C + 224 is
    // 0xA800EC, which is 0xA80000 + 236.
    const Case cases[] = {
        {0, 0xA80000, 0}, {1, 0xA80004, 0}, {2, 0xA80004, 4}, {3, 0xA8000C, 0}, {59, 0xA8000C, 224},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const services::ServiceCall call = services::serviceCall(c.slot);
        EXPECT_EQ(call.base, c.base);
        EXPECT_EQ(call.displacement, c.displacement);
        fakeHostService(c.slot);
        D(0).value = static_cast<int32_t>(call.base);
        D(1).value = call.displacement;
        // The stack pointer is compared after the call, because a JSR without its matching return
        // would leave it moved.
        const int32_t stack = A(7).value;
        this->call(0x80000);
        EXPECT_EQ(serviceCalls(c.slot).size(), 1u);
        EXPECT_EQ(A(4).value, static_cast<int32_t>(call.base)) << "A4 holds the entry's own address";
        EXPECT_EQ(A(7).value, stack);
    }
}

TEST_F(HostServices, EmptySlotsChangeNothingAtAll) {
    auto before = std::make_unique<uint8_t[]>(kMemorySize);
    for (int slot : {19, 20, 22, 28, 34, 37}) {
        SCOPED_TRACE(slot);
        EXPECT_STREQ(routineAt(serviceAddress(slot))->name, "doNothing");
        // Fifteen different values, 0x1111 up to 0xFFFF, so that a cleared, swapped or overwritten
        // register shows.
        for (int i = 0; i < 15; ++i) registerFile[i].value = 0x1111 * (i + 1);
        // Some flags are set and others left clear, so a change in either direction is noticed.
        statusRegister = kFlagX | kFlagN | kFlagC;
        std::vector<int32_t> registers;
        for (const Register& r : registerFile) registers.push_back(r.value);
        std::memcpy(before.get(), emulatedMemory, kMemorySize);
        call(serviceAddress(slot));
        std::vector<int32_t> after;
        for (const Register& r : registerFile) after.push_back(r.value);
        EXPECT_EQ(after, registers);
        EXPECT_EQ(statusRegister, kFlagX | kFlagN | kFlagC);
        // The JSR's own marker comes and goes below the stack pointer; the rest is as it was.
        const uint32_t marker = static_cast<uint32_t>(A(7).value) - 4;
        // Putting the four old bytes back lets one comparison cover the whole memory.
        std::memcpy(emulatedMemory + marker, before.get() + marker, 4);
        EXPECT_EQ(std::memcmp(before.get(), emulatedMemory, kMemorySize), 0);
    }
}


}  // namespace
