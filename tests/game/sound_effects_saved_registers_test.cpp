// What playSound hands back to its callers: whichever way an effect is played (shared on channel
// 3 or 2, exclusive, a sequence, a random variant), every register comes back as it was. Callers
// keep their own indexes in D0 across the call (the special power's table entry, the extra-life
// list's index), and the routine uses D0 for the channel it picks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/sound_fixture.h"

namespace soundtest {
namespace {

constexpr uint32_t kEffects = 0x130000;
constexpr uint32_t kSequences = 0x131000;

class SoundEffectRegisters : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        fakeHostService(kSvcSampleSubtitle);
        fakeHostService(kSvcLockMusicVolume);
        fakeHostService(kSvcUnlockMusicVolume);
        fakeRoutine(entry::kPlayChannelEffect, [this] { channels.push_back(d(0)); });
        fakeRoutine(entry::kSetChannelVolume);
        pokeLong(var(kSoundEffectTable), kEffects);
        pokeLong(var(kSoundSequenceTablePtr), kSequences);
        pokeWord(kIdleSoundSequence, 0xFFFF);
        // Sequence 1: one pair and its end; variant list 2: two variants.
        const uint16_t lists[] = {0, 0x10, 0x20};
        for (uint32_t k = 0; k < 3; ++k) pokeWord(kSequences + 2 * k, lists[k]);
        const uint16_t sequence[] = {21, 40, 0xFFFF};
        for (uint32_t i = 0; i < 3; ++i) pokeWord(kSequences + 0x10 + 2 * i, sequence[i]);
        const uint16_t variants[] = {2, 30, 10, 31, 11};
        for (uint32_t i = 0; i < 5; ++i) pokeWord(kSequences + 0x20 + 2 * i, variants[i]);
        call(entry::kResetSoundChannels);
        pokeWord(var(kSfxTickSounds), 0xFFFF);
        pokeWord(var(kLevelIndex), 0);
        pokeWord(var(kSoundRandomState), 100);
    }
    std::vector<uint32_t> channels;  // D0 at each effect the routine starts
};

TEST_F(SoundEffectRegisters, APlayedEffectReturnsEveryRegisterItUsed) {
    struct Case {
        const char* name;
        uint8_t flags, sound, priority;
        uint8_t busy;      // effect channels already playing
        uint32_t channel;  // the channel the effect starts on
    };
    const Case cases[] = {
        {"shared, channel 3 free", 0x00, 12, 5, 0x00, 3},
        {"shared, channel 3 busy", 0x00, 12, 5, 0x08, 2},
        {"exclusive", 0x00, 14, 0x80, 0x00, 3},
        {"a sequence", 0x40, 1, 5, 0x00, 3},
        {"a random variant", 0x20, 2, 5, 0x00, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        channels.clear();
        call(entry::kResetSoundChannels);
        pokeWord(var(kSfxTickSounds), 0xFFFF);
        pokeByte(var(kBusySfxChannels), c.busy);
        poke(kEffects, {c.flags, c.sound, 40, c.priority});
        // Values none of the routine's own results could be: D0 a caller's table index.
        for (int i = 0; i < 8; ++i) setD(i, 0x5A5A0000u + 0x111u * static_cast<uint32_t>(i));
        setD(0, 0x0000000Cu);
        setD(1, 1);
        for (int i = 0; i < 5; ++i) setA(i, 0x00340000u + 0x100u * static_cast<uint32_t>(i));
        call(entry::kPlaySound);
        ASSERT_FALSE(channels.empty()) << "the effect was played";
        EXPECT_EQ(channels[0], c.channel);
        EXPECT_EQ(d(0), 0x0000000Cu);
        EXPECT_EQ(d(1), 1u);
        for (int i = 2; i < 8; ++i) EXPECT_EQ(d(i), 0x5A5A0000u + 0x111u * static_cast<uint32_t>(i)) << "D" << i;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(a(i), 0x00340000u + 0x100u * static_cast<uint32_t>(i)) << "A" << i;
        EXPECT_EQ(a(5), A5);
    }
}

}  // namespace
}  // namespace soundtest
