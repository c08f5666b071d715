// The intro's module entries: one host service each, and nothing else changed.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/sound_fixture.h"

namespace soundtest {
namespace {

class ModuleEntries : public SoundTest {};

TEST_F(ModuleEntries, EachCallsItsServiceAndLeavesRegistersStackAndFlagsAsTheyWere) {
    const struct {
        uint32_t routine;
        int slot;
    } cases[] = {{0x84B6C, kSvcModuleInit}, {0x84C00, kSvcModuleStop}, {0x84C3E, kSvcModuleTick}};
    for (const auto& c : cases) {
        fakeHostService(c.slot, [this] { EXPECT_EQ(a(3), kServiceBase3); });
        for (int i = 0; i < 8; ++i) setD(i, 0x1000u * static_cast<uint32_t>(i) + 1);
        for (int i = 0; i < 7; ++i) setA(i, 0x2000u * static_cast<uint32_t>(i) + 2);
        for (uint32_t ccr : {0x00u, 0x1Fu, 0x04u}) {
            Sim68k::statusRegister = 0x2000 | ccr;
            const uint32_t stack = Sim68k::activeStackPointer().getLong();
            call(c.routine);
            EXPECT_EQ(Sim68k::statusRegister & 0xFFFF, 0x2000 | ccr) << std::hex << c.routine;
            EXPECT_EQ(Sim68k::activeStackPointer().getLong(), stack);
            for (int i = 0; i < 8; ++i) EXPECT_EQ(d(i), 0x1000u * static_cast<uint32_t>(i) + 1);
            for (int i = 0; i < 7; ++i) EXPECT_EQ(a(i), 0x2000u * static_cast<uint32_t>(i) + 2);
        }
        EXPECT_EQ(serviceCalls(c.slot).size(), 3u) << c.slot;
    }
}

}  // namespace
}  // namespace soundtest
