// The sound-effect layer: playSound's channel choice, priorities, exclusive, sequence and random
// effects, stopSound, the variant generator, the reset and the boot loading of the sample banks.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/game/sound_fixture.h"

namespace soundtest {
namespace {

constexpr uint32_t kEffects = 0x130000;    // SoundEffectEntry table
constexpr uint32_t kSequences = 0x131000;  // offsets of the sequences and variant lists

// The driver's two entries are faked and only record their calls, so these tests see what the
// effect layer asks for. No effect ever finishes here: a channel stays busy until the test resets
// it or writes the busy byte.
class SoundEffects : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        fakeHostService(kSvcSampleSubtitle);
        fakeHostService(kSvcLockMusicVolume);
        fakeHostService(kSvcUnlockMusicVolume);
        // D0 carries the channel and D1 the effect or volume. Only the low word of D1 is kept,
        // since the upper half is not part of the request.
        fakeRoutine(entry::kPlayChannelEffect, [this] { played.emplace_back(d(0), d(1) & 0xFFFF); });
        fakeRoutine(entry::kSetChannelVolume, [this] { volumes.emplace_back(d(0), d(1) & 0xFFFF); });
        pokeLong(var(kSoundEffectTable), kEffects);
        pokeLong(var(kSoundSequenceTablePtr), kSequences);
        // The reset points both sequence pointers at this word. It has to be negative, the end
        // mark, so that an idle sequence has no pair to play.
        pokeWord(kIdleSoundSequence, 0xFFFF);
        call(entry::kResetSoundChannels);
        pokeWord(var(kSfxTickSounds), 0xFFFF);
        pokeWord(var(kLevelIndex), 0);
    }
    // Effect numbers start at 1 and entries take four bytes, so effect 1 lies at the start of the
    // table and effect 0 has no entry.
    void effect(int n, uint8_t flags, uint8_t sound, uint8_t volume, uint8_t priority) {
        poke(kEffects + 4u * static_cast<uint32_t>(n - 1), {flags, sound, volume, priority});
    }
    // Word list k of the shared array, at `at` bytes behind it.
    void list(int k, uint32_t at, const std::vector<uint16_t>& words) {
        pokeWord(kSequences + 2u * static_cast<uint32_t>(k), static_cast<uint16_t>(at));
        for (size_t i = 0; i < words.size(); ++i) pokeWord(kSequences + at + 2u * static_cast<uint32_t>(i), words[i]);
    }
    void play(uint32_t number) {
        setD(1, number);
        call(entry::kPlaySound);
    }
    // The word holds one byte for each of channels 2 and 3, the sound started there in this tick,
    // with 0xFF for none. Without this call a repeat of the same sound is dropped.
    void newTick() { pokeWord(var(kSfxTickSounds), 0xFFFF); }

    using Pair = std::pair<uint32_t, uint32_t>;  // channel, effect or volume
    std::vector<Pair> played, volumes;
};

// Effect 0 still goes through the whole frame of the call: the subtitle service is told the
// number, and the music volume is locked and unlocked once each.
TEST_F(SoundEffects, EffectZeroOnlyTellsTheHostAndChangesNoRegister) {
    for (int i = 0; i < 8; ++i) setD(i, 0x11110000u + static_cast<uint32_t>(i));
    for (int i = 0; i < 5; ++i) setA(i, 0x22220000u + static_cast<uint32_t>(i));
    setD(1, 0);
    const uint32_t sr = Sim68k::statusRegister;
    call(entry::kPlaySound);
    ASSERT_EQ(serviceCalls(kSvcSampleSubtitle).size(), 1u);
    EXPECT_EQ(serviceCalls(kSvcSampleSubtitle)[0].d[1], 0u);
    EXPECT_EQ(serviceCalls(kSvcLockMusicVolume).size(), 1u);
    EXPECT_EQ(serviceCalls(kSvcUnlockMusicVolume).size(), 1u);
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(volumes.empty());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(d(i), i == 1 ? 0u : 0x11110000u + static_cast<uint32_t>(i)) << i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a(i), 0x22220000u + static_cast<uint32_t>(i)) << i;
    EXPECT_EQ(a(5), A5);
    // Only the system byte of the status register has to survive. The condition codes in the low
    // byte may change.
    EXPECT_EQ(Sim68k::statusRegister & 0xFF00, sr & 0xFF00);
}

TEST_F(SoundEffects, AnEmptyEntryOrAnotherWorldPlaysNothing) {
    // Sound 0xFF marks an empty entry, and that decides before the sequence, variant and exclusive
    // bits, which are set here as well.
    effect(1, 0x60, 0xFF, 40, 0x85);
    effect(2, 0x04, 9, 40, 3);  // world 2 only
    play(1);
    EXPECT_TRUE(played.empty());
    // A world spans four levels, so world 2 is levels 8 to 11. The levels 7 and 12 lie just
    // outside it, and the second loop takes both of its ends.
    for (int level : {0, 7, 12, 15}) {
        pokeWord(var(kLevelIndex), static_cast<uint16_t>(level));
        newTick();
        play(2);
    }
    EXPECT_TRUE(played.empty());
    for (int level : {8, 11}) {
        pokeWord(var(kLevelIndex), static_cast<uint16_t>(level));
        // The reset frees channel 3 again. Otherwise the second effect would find it busy and go
        // to channel 2.
        call(entry::kResetSoundChannels);
        newTick();
        play(2);
    }
    EXPECT_EQ(played, (std::vector<Pair>{{3, 9}, {3, 9}}));
    EXPECT_EQ(volumes, (std::vector<Pair>{{3, 40}, {3, 40}}));
    EXPECT_EQ(d(1), 2u);  // all registers back, the number included
}

TEST_F(SoundEffects, ChannelThreeFirstThenTwoThenAStrictlyHigherPriority) {
    struct Case {
        uint8_t busy, priority3, priority2, priority;
        int channel;  // 0 = dropped
    };
    // Busy bit 3 is 0x08 and bit 2 is 0x04. A free channel is taken whatever old priority it
    // holds. With both busy, a new priority of 5 fails against 5 on channel 3 but beats 4 on
    // channel 2. Against 5 and 5 it is dropped.
    const Case cases[] = {
        {0x00, 9, 9, 1, 3}, {0x04, 9, 9, 1, 3}, {0x08, 9, 9, 1, 2},
        {0x0C, 5, 4, 5, 2}, {0x0C, 5, 5, 5, 0}, {0x0C, 4, 9, 5, 3},
    };
    effect(1, 0, 12, 30, 0);
    for (const Case& c : cases) {
        played.clear();
        newTick();
        // This overwrites the priority, the fourth byte of effect 1's entry.
        poke(kEffects + 3, {c.priority});
        pokeByte(var(kBusySfxChannels), c.busy);
        pokeByte(var(kSfxChannelPriorities + 3), c.priority3);
        pokeByte(var(kSfxChannelPriorities + 2), c.priority2);
        play(1);
        if (c.channel == 0) {
            EXPECT_TRUE(played.empty()) << int(c.busy);
            continue;
        }
        ASSERT_EQ(played.size(), 1u) << int(c.busy);
        EXPECT_EQ(played[0].first, static_cast<uint32_t>(c.channel));
        EXPECT_EQ(peekByte(var(kSfxChannelPriorities + c.channel)), c.priority);
        EXPECT_EQ(peekByte(var(kBusySfxChannels)), c.busy | (1 << c.channel));
        // Only channels 2 and 3 play shared effects, so these byte arrays begin with channel 2.
        EXPECT_EQ(peekByte(var(kSfxChannelSounds + c.channel - 2)), 12);
        EXPECT_EQ(peekByte(var(kSfxTickSounds + c.channel - 2)), 12);
    }
}

TEST_F(SoundEffects, TheSameSoundStartsOncePerTick) {
    effect(1, 0, 12, 30, 1);
    play(1);
    play(1);
    EXPECT_EQ(played, (std::vector<Pair>{{3, 12}}));
    newTick();
    play(1);
    // Channel 3 is still marked busy from the first start, so the repeat in the new tick lands on
    // channel 2.
    EXPECT_EQ(played, (std::vector<Pair>{{3, 12}, {2, 12}}));
}

// Bit 7 of the priority byte makes an effect exclusive. It plays on both channels, but channel 2
// gets volume 0 and only channel 3 is heard.
TEST_F(SoundEffects, AnExclusiveEffectTakesBothChannelsAndHoldsThemAgainstTheHighestSharedPriority) {
    effect(1, 0x20, 14, 50, 0x80);  // bit 5 does not make it a variant
    effect(2, 0, 15, 30, 0x7F);
    pokeLong(var(kSfxSequencePtrs), 0x1234);
    play(1);
    EXPECT_EQ(volumes, (std::vector<Pair>{{2, 0}, {3, 50}}));
    EXPECT_EQ(played, (std::vector<Pair>{{3, 14}, {2, 14}}));
    // All four priorities become 0x7F, the highest a shared effect can have. As a newcomer must be
    // strictly higher, effect 2 with 0x7F is dropped below.
    EXPECT_EQ(peekLong(var(kSfxChannelPriorities)), 0x7F7F7F7Fu);
    EXPECT_EQ(peekByte(var(kBusySfxChannels)), 0x0F);
    // The made-up pointer 0x1234 stands for a running sequence, which an exclusive effect has to
    // stop or it would play into the held channel.
    EXPECT_EQ(peekLong(var(kSfxSequencePtrs)), kIdleSoundSequence);
    EXPECT_EQ(peekWord(var(kSfxTickSounds)), 0xFFFFu);  // not written
    play(2);
    EXPECT_EQ(played.size(), 2u);
}

// Flag 0x40 makes the entry's sound byte the number of a list, here 3. The list holds pairs of
// sound and volume, so the entry's own volume of 0 is not used.
TEST_F(SoundEffects, ASequenceStartsAtOnceAndStepsOnTheTicksWhenItsChannelIsFree) {
    effect(1, 0x40, 3, 0, 1);
    list(3, 0x40, {21, 40, 22, 41, 0xFFFF});
    play(1);
    EXPECT_EQ(played, (std::vector<Pair>{{3, 21}}));
    EXPECT_EQ(volumes, (std::vector<Pair>{{3, 40}}));
    // The first pair is played at once, so the pointer already stands one pair, four bytes, past
    // the start at 0x40. The second long belongs to channel 3.
    EXPECT_EQ(peekLong(var(kSfxSequencePtrs + 4)), kSequences + 0x44);
    EXPECT_EQ(peekByte(var(kSoundDriverStatus)) & 0x80, 0x80);
    call(entry::kRunSoundSequenceB);
    EXPECT_EQ(played.back(), Pair(3, 22));
    EXPECT_EQ(volumes.back(), Pair(3, 41));
    // The end word: full volume on every step while no fade runs, the position kept.
    call(entry::kRunSoundSequenceB);
    call(entry::kRunSoundSequenceB);
    EXPECT_EQ(played.size(), 2u);
    EXPECT_EQ(volumes, (std::vector<Pair>{{3, 40}, {3, 41}, {3, 64}, {3, 64}}));
    // The pointer stops at the end word, 0x40 + 2 * 4 = 0x48, and does not move past it however
    // often the step runs.
    EXPECT_EQ(peekLong(var(kSfxSequencePtrs + 4)), kSequences + 0x48);
    // While the fade word is not zero the end step leaves the channel volume alone, so it does not
    // work against the fade.
    pokeWord(var(kMusicFade), 5);
    call(entry::kRunSoundSequenceB);
    EXPECT_EQ(volumes.size(), 4u);
}

TEST_F(SoundEffects, ARandomEffectPlaysOneOfItsVariantsFromSuccessiveStates) {
    effect(1, 0x20, 2, 0, 1);
    // The first word is the number of variants, and the pairs of sound and volume follow it.
    list(2, 0x10, {3, 30, 10, 31, 11, 32, 12});
    // A state that is not zero keeps the generator from seeding itself, which makes the choices
    // below repeatable.
    pokeWord(var(kSoundRandomState), 100);
    play(1);
    newTick();
    call(entry::kResetSoundChannels);
    play(1);
    // States 100 -> 36605 -> 18226; three variants divide by 21846.
    EXPECT_EQ(peekWord(var(kSoundRandomState)), 18226u);
    EXPECT_EQ(played, (std::vector<Pair>{{3, 31}, {3, 30}}));
    EXPECT_EQ(volumes, (std::vector<Pair>{{3, 11}, {3, 10}}));
}

TEST_F(SoundEffects, TheGeneratorSeedsFromLowMemoryAndMapsOntoTheRange) {
    // State 0 means not seeded, and the word at 0x468 then takes its place. From 0xFFFF the first
    // step gives 64556.
    pokeWord(0x468, 0xFFFF);
    pokeWord(var(kSoundRandomState), 0);
    struct Case {
        uint16_t low, high, result, state;
    };
    // Both ends of the range can come up. For 0 to 9 the divisor is 65535 / 10 + 1 = 6554, so
    // 64556 gives 9 and 48037 gives 7. A range of one value still advances the state.
    const Case cases[] = {{0, 9, 9, 64556}, {0, 9, 7, 48037}, {7, 7, 7, 24890}, {100, 101, 101, 50299}};
    for (const Case& c : cases) {
        setD(1, c.low);
        setD(2, c.high);
        setD(3, 0x3333);
        call(entry::kRandomInRange);
        EXPECT_EQ(d(0) & 0xFFFF, c.result) << c.state;
        EXPECT_EQ(peekWord(var(kSoundRandomState)), c.state);
        EXPECT_EQ(d(1), c.low);
        EXPECT_EQ(d(2), c.high);
        EXPECT_EQ(d(3), 0x3333u);
    }
}

// A stop is itself an effect start: sound 37 is played on the channel to be silenced. With sound
// 12 on both channels, channel 2 is tested first and is the only one stopped.
TEST_F(SoundEffects, StopSoundSilencesTheLastChannelTestingTwoFirst) {
    effect(1, 0, 12, 30, 1);
    play(1);
    newTick();
    play(1);
    EXPECT_EQ(played, (std::vector<Pair>{{3, 12}, {2, 12}}));
    setD(1, 1);
    call(entry::kStopSound);
    EXPECT_EQ(played.back(), Pair(2, 37));
    EXPECT_EQ(played.size(), 3u);
    EXPECT_EQ(d(1), 1u);
}

TEST_F(SoundEffects, StopSoundFindsTheSoundOnEitherChannel) {
    effect(1, 0, 12, 30, 1);
    effect(2, 0, 13, 30, 1);
    effect(3, 0, 14, 30, 1);
    play(1);  // channel 3
    newTick();
    play(2);  // channel 2
    ASSERT_EQ(played, (std::vector<Pair>{{3, 12}, {2, 13}}));
    // The argument is an effect number, and the search uses the sound in its entry. Effect 3 has
    // sound 14, which is on neither channel, so nothing is started; channel 0 in the list marks
    // that case.
    for (const auto& [number, channel] : {std::pair<uint32_t, uint32_t>{1, 3}, {2, 2}, {3, 0}}) {
        played.clear();
        setD(1, number);
        call(entry::kStopSound);
        if (channel == 0) {
            EXPECT_TRUE(played.empty()) << number;
        } else {
            EXPECT_EQ(played, (std::vector<Pair>{{channel, 37}})) << number;
        }
    }
}

// Sound 0 inside a sequence is an ordinary pair and is passed on with its volume. The end test
// looks at the sign of the word, so 0x8000 ends the list just as 0xFFFF does.
TEST_F(SoundEffects, ASequencePairOfEffectZeroPlaysOnlyANegativeWordEndsTheSequence) {
    effect(1, 0x40, 3, 0, 1);
    list(3, 0x40, {0, 40, 0, 41, 0x8000});
    play(1);
    call(entry::kRunSoundSequenceB);
    EXPECT_EQ(played, (std::vector<Pair>{{3, 0}, {3, 0}}));
    EXPECT_EQ(volumes, (std::vector<Pair>{{3, 40}, {3, 41}}));
    call(entry::kRunSoundSequenceB);
    EXPECT_EQ(played.size(), 2u);
    EXPECT_EQ(volumes.back(), Pair(3, 64));
    EXPECT_EQ(peekLong(var(kSfxSequencePtrs + 4)), kSequences + 0x48);
}

TEST_F(SoundEffects, TheResetIdlesBothSequencesAndClearsPrioritiesAndBusyChannels) {
    pokeLong(var(kSfxSequencePtrs), 1);
    pokeLong(var(kSfxSequencePtrs + 4), 2);
    pokeLong(var(kSfxChannelPriorities), 0x7F7F7F7F);
    pokeByte(var(kBusySfxChannels), 0x0F);
    setA(0, 0x4444);
    call(entry::kResetSoundChannels);
    EXPECT_EQ(peekLong(var(kSfxSequencePtrs)), kIdleSoundSequence);
    EXPECT_EQ(peekLong(var(kSfxSequencePtrs + 4)), kIdleSoundSequence);
    EXPECT_EQ(peekLong(var(kSfxChannelPriorities)), 0u);
    EXPECT_EQ(peekByte(var(kBusySfxChannels)), 0);
    EXPECT_EQ(a(0), 0x4444u);
}

// The first file goes to a fixed buffer among the variables, the second to the free heap. The
// world bank is placed right behind the second file, using the length the loader returns in D1.
TEST_F(SoundEffects, LoadingTheBanksPlacesTheAreaOnTheHeapAndLeavesItsSizeInD1) {
    constexpr uint32_t kHeap = 0x150000;
    pokeLong(var(kHeapFreePtr), kHeap);
    std::vector<std::pair<uint32_t, uint32_t>> loads;  // file, destination
    fakeRoutine(entry::kLoadFileById, [&] {
        loads.emplace_back(d(0) & 0xFFFF, a(0));
        // The fake answers with 0x1236 bytes for file 0x606, and this length has to reappear in
        // the world bank's base.
        setD(1, (d(0) & 0xFFFF) == 0x606 ? 0x1235 + 1 : 0x100);
    });
    call(entry::kLoadSoundBanks);
    EXPECT_EQ(loads, (std::vector<std::pair<uint32_t, uint32_t>>{{0x604, A5 + kSampleBankBuffer}, {0x606, kHeap}}));
    ASSERT_GE(callsOf(entry::kLoadFileById).size(), 2u);
    EXPECT_EQ(callsOf(entry::kLoadFileById)[0].d[1], 0x1721Eu);
    EXPECT_EQ(callsOf(entry::kLoadFileById)[1].d[1], 0x36F16u);
    EXPECT_EQ(peekLong(var(kSampleAreaBase)), kHeap);
    EXPECT_EQ(peekLong(var(kWorldBankBase)), kHeap + 0x1236);
    // The heap pointer moves by the whole reserved area, 0x36F16, and not by the 0x1236 bytes
    // loaded, which leaves room behind the file for the world bank.
    EXPECT_EQ(peekLong(var(kHeapFreePtr)), kHeap + 0x36F16);
    EXPECT_EQ(peekByte(kHeap + 3), 0x31);
    EXPECT_EQ(peekByte(var(kLoadedWorldDigit)), 0x39);
    EXPECT_EQ(peekLong(var(kMusicModulePtr)), A5 + kMusicModuleBuffer);
    EXPECT_EQ(d(0), A5 + kMusicModuleBuffer);
    EXPECT_EQ(d(1), 0x36F16u);
    // On the Amiga, bit 1 of this port controls the power LED and the audio low-pass filter with
    // it. Set means the filter is off.
    EXPECT_EQ(peekByte(kCiaAPortA) & 2, 2);
    EXPECT_EQ(peekLong(var(kSfxSequencePtrs)), kIdleSoundSequence);
}


// What playSound hands back to its callers: whichever way an effect is played (shared on channel
// 3 or 2, exclusive, a sequence, a random variant), every register comes back as it was. Callers
// keep their own indexes in D0 across the call (the special power's table entry, the extra-life
// list's index), and the routine uses D0 for the channel it picks.
TEST_F(SoundEffects, APlayedEffectReturnsEveryRegisterItUsed) {
    // Sequence 1: one pair and its end; variant list 2: two variants.
    list(0, 0, {});
    list(1, 0x10, {21, 40, 0xFFFF});
    list(2, 0x20, {2, 30, 10, 31, 11});
    pokeWord(var(kSoundRandomState), 100);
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
        played.clear();
        call(entry::kResetSoundChannels);
        newTick();
        // The busy byte is written after the reset, because the reset clears it.
        pokeByte(var(kBusySfxChannels), c.busy);
        effect(1, c.flags, c.sound, 40, c.priority);
        // Values none of the routine's own results could be: D0 a caller's table index.
        for (int i = 0; i < 8; ++i) setD(i, 0x5A5A0000u + 0x111u * static_cast<uint32_t>(i));
        setD(0, 0x0000000Cu);
        setD(1, 1);
        // A5 is left out because it is the base of the variables and must stay valid for the call.
        // It is checked on its own below.
        for (int i = 0; i < 5; ++i) setA(i, 0x00340000u + 0x100u * static_cast<uint32_t>(i));
        call(entry::kPlaySound);
        // A dropped effect would also leave the registers unchanged, so the checks below count
        // only if something was played.
        ASSERT_FALSE(played.empty()) << "the effect was played";
        EXPECT_EQ(played[0].first, c.channel);
        EXPECT_EQ(d(0), 0x0000000Cu);
        EXPECT_EQ(d(1), 1u);
        for (int i = 2; i < 8; ++i) EXPECT_EQ(d(i), 0x5A5A0000u + 0x111u * static_cast<uint32_t>(i)) << "D" << i;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(a(i), 0x00340000u + 0x100u * static_cast<uint32_t>(i)) << "A" << i;
        EXPECT_EQ(a(5), A5);
    }
}
}  // namespace
}  // namespace soundtest
