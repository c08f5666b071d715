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
        fakeHostService(c.slot, [] { EXPECT_EQ(a(3), kServiceBase3); });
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

// The replay behind the returns is never entered by the game; its set-up and stop, entered
// directly, on a small module of the tracker layout.
TEST_F(ModuleEntries, TheReplaysSetUpFindsTheSamplesBehindTheHighestPattern) {
    constexpr uint32_t kModule = 0x120000;
    const uint8_t positions[] = {0, 2, 1, 0x81};  // 0x81 is negative: pattern 2 is the highest
    for (uint32_t i = 0; i < 4; ++i) Sim68k::writeByte(kModule + 952 + i, positions[i]);
    for (uint32_t n = 0; n < 31; ++n) {
        pokeWord(kModule + 42 + 30 * n, static_cast<uint16_t>(n + 1));  // length in words
        Sim68k::writeByte(kModule + 44 + 30 * n, 0x0F);                  // finetune
    }
    const uint32_t samples = kModule + 1084 + 3 * 1024;
    for (uint32_t i = 0; i < 0x400; ++i) Sim68k::writeByte(samples + i, 0x77);
    pokeWord(audio(2, kAudioVolume), 40);
    setA(0, kModule);
    call(0x84B80);
    uint32_t at = samples;
    for (uint32_t n = 0; n < 31; ++n) {
        EXPECT_EQ(peekLong(0x853BA + 4 * n), at) << n;
        EXPECT_EQ(peekByte(kModule + 44 + 30 * n), 0) << n;
        at += 2 * (n + 1);
    }
    EXPECT_EQ(peekLong(samples), 0u);
    EXPECT_EQ(peekLong(samples + 2), 0u);          // sample 2's first long; sample 1 is one word
    EXPECT_EQ(peekWord(samples + 10), 0x7777u);  // behind sample 3's first long
    EXPECT_EQ(peekByte(0x853B2), 6);
    EXPECT_EQ(peekWord(audio(2, kAudioVolume)), 0u);
    EXPECT_EQ(peekByte(kCiaAPortA) & 2, 2);

    pokeWord(audio(1, kAudioVolume), 40);
    call(0x84C14);
    EXPECT_EQ(peekWord(audio(1, kAudioVolume)), 0u);
    EXPECT_EQ(peekWord(kDmacon), 0x000Fu);
}

}  // namespace
}  // namespace soundtest
