// The audio tick: its three courses, the music mailbox, the music fades and the effect
// channels' state from the driver's report.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/sound_fixture.h"

namespace soundtest {
namespace {

// The fixture fakes everything the tick calls, so the tests see only its own decisions: which
// course it takes, what it does to the mailbox and fade words, and which calls it makes. The
// defaults select the ordinary course with nothing pending, and each test changes just the words
// it is about.
class AudioTick : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        fakeHostService(kSvcPlayTrack);
        fakeHostService(kSvcSetMusicVolume);
        fakeRoutine(entry::kModuleTick);
        fakeRoutine(entry::kStopAllSound);
        fakeRoutine(entry::kRunSoundSequenceA);
        fakeRoutine(entry::kRunSoundSequenceB);
        fakeRoutine(entry::kSoundSetVolume);
        // The driver's report comes back in the low byte of D0. The member is read at call time,
        // so a test can change it between ticks.
        fakeRoutine(entry::kSoundTick, [this] { setD(0, (d(0) & 0xFFFFFF00u) | playingBits); });
        // The ordinary course needs a nonzero music module pointer and a zero module pointer;
        // changing either one leads to one of the two short courses.
        pokeLong(var(kMusicModulePtr), A5 + kMusicModuleBuffer);
        pokeLong(kModulePointer, 0);
        // With a delay of 1 the mailbox is examined on the very next tick, and 0xFFFF marks it as
        // empty.
        pokeWord(kMusicRequestDelay, 1);
        pokeWord(kMusicTrackRequest, 0xFFFF);
        pokeWord(var(kMusicFade), 0);
    }
    void runTick() {
        setA(3, kCustom);
        setA(5, A5);
        // Clearing the register first proves that a value found there afterwards was written by
        // this tick.
        pokeWord(kDmacon, 0);
        call(entry::kAudioTick);
    }
    uint8_t playingBits = 0;
};

TEST_F(AudioTick, WhileTheModulePlaysOnlyTheDmaWriteAndTheModuleTickRun) {
    pokeLong(kModulePointer, 0x140000);
    pokeWord(kMusicTrackRequest, 5);
    // The ordinary course resets this word to 0xFFFF, so an unchanged 0x1234 shows that the tick
    // returned before reaching that part.
    pokeWord(var(kSfxTickSounds), 0x1234);
    runTick();
    // Bit 15 selects setting and the low four bits are the audio channels, so the write switches
    // on the DMA of all four.
    EXPECT_EQ(peekWord(kDmacon), 0x800Fu);
    EXPECT_EQ(callsOf(entry::kModuleTick).size(), 1u);
    EXPECT_EQ(callsOf(entry::kSoundTick).size(), 0u);
    EXPECT_EQ(peekWord(kMusicTrackRequest), 5u);
    EXPECT_EQ(peekWord(kMusicRequestDelay), 1u);
    EXPECT_EQ(peekWord(var(kSfxTickSounds)), 0x1234u);
}

TEST_F(AudioTick, WhileAModuleLoadsOnlyTheDmaWriteRuns) {
    // A zero pointer stands for a module still loading. The request stays in the mailbox and can
    // be taken once the pointer is set.
    pokeLong(var(kMusicModulePtr), 0);
    pokeWord(kMusicTrackRequest, 5);
    pokeWord(var(kSfxTickSounds), 0x1234);
    runTick();
    EXPECT_EQ(peekWord(kDmacon), 0x800Fu);
    EXPECT_EQ(callsOf(entry::kSoundTick).size(), 0u);
    EXPECT_EQ(callsOf(entry::kModuleTick).size(), 0u);
    EXPECT_EQ(peekWord(kMusicTrackRequest), 5u);
    EXPECT_EQ(peekWord(var(kSfxTickSounds)), 0x1234u);
}

TEST_F(AudioTick, TheMailboxIsTakenWhenTheDelayRunsOutAndAcknowledgedWithMinusOne) {
    runTick();  // empty: only the delay goes back to 1
    EXPECT_EQ(peekWord(kMusicRequestDelay), 1u);
    EXPECT_EQ(serviceCalls(kSvcPlayTrack).size(), 0u);
    EXPECT_EQ(peekWord(var(kSfxTickSounds)), 0xFFFFu);

    // The delay runs 3, 2, 1 over two ticks with the request untouched. The third tick takes it,
    // writes 0xFFFF back and leaves the delay at 1.
    pokeWord(kMusicRequestDelay, 3);
    pokeWord(kMusicTrackRequest, 5);
    runTick();
    runTick();
    EXPECT_EQ(peekWord(kMusicTrackRequest), 5u);
    EXPECT_EQ(peekWord(kMusicRequestDelay), 1u);
    runTick();
    EXPECT_EQ(peekWord(kMusicTrackRequest), 0xFFFFu);
    EXPECT_EQ(peekWord(kMusicRequestDelay), 1u);
    ASSERT_EQ(serviceCalls(kSvcPlayTrack).size(), 1u);
    EXPECT_EQ(serviceCalls(kSvcPlayTrack)[0].d[0] & 0xFFFF, 5u);
}

// The sign of the fade word gives the direction. A positive count sends 64 minus itself and then
// drops, so 64 sends 0 first and 1 sends 63 last. A negative one first steps towards zero and
// sends its magnitude, so -63 begins with 62, and reaching zero stops the sound instead of sending
// a volume.
TEST_F(AudioTick, AFadeInSendsZeroToSixtyThreeAndAFadeOutSixtyTwoToOneThenStops) {
    struct Case {
        int16_t start;
        std::vector<uint32_t> volumes;
        size_t stops;
    };
    std::vector<uint32_t> in, out;
    for (uint32_t v = 0; v <= 63; ++v) in.push_back(v);
    // Ending at 1 matches the expected list and also keeps the unsigned counter from wrapping
    // below zero.
    for (uint32_t v = 62; v >= 1; --v) out.push_back(v);
    const Case cases[] = {{64, in, 0}, {63, std::vector<uint32_t>(in.begin() + 1, in.end()), 0}, {-63, out, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // Recorded calls pile up over the cases, so each case compares against the counts taken
        // before it.
        const size_t sentBefore = serviceCalls(kSvcSetMusicVolume).size();
        const size_t tracksBefore = serviceCalls(kSvcPlayTrack).size();
        const size_t stopsBefore = callsOf(entry::kStopAllSound).size();
        pokeWord(var(kMusicFade), static_cast<uint16_t>(c.start));
        // The longest fade takes 64 ticks; the six beyond it show that a finished fade sends
        // nothing more.
        for (int i = 0; i < 70; ++i) runTick();
        std::vector<uint32_t> sent;
        const auto& volumes = serviceCalls(kSvcSetMusicVolume);
        for (size_t i = sentBefore; i < volumes.size(); ++i) sent.push_back(volumes[i].d[1] & 0xFFFF);
        EXPECT_EQ(sent, c.volumes);
        EXPECT_EQ(peekWord(var(kMusicFade)), 0u);
        EXPECT_EQ(callsOf(entry::kStopAllSound).size() - stopsBefore, c.stops);
        if (c.stops != 0) {
            // The end of a fade-out also cancels a waiting request and asks for "track 0".
            ASSERT_EQ(serviceCalls(kSvcPlayTrack).size(), tracksBefore + 1);
            EXPECT_EQ(serviceCalls(kSvcPlayTrack).back().d[0], 0u);
        }
    }
    // Each volume went to the driver as well, for all four channels.
    ASSERT_EQ(callsOf(entry::kSoundSetVolume).size(), serviceCalls(kSvcSetMusicVolume).size());
    for (const auto& call : callsOf(entry::kSoundSetVolume)) EXPECT_EQ(call.d[0], 0xFFFFFFFFu);
}

TEST_F(AudioTick, TheDriversReportSetsTheBusyChannelsAndSkipsTheBusySequencers) {
    struct Case {
        uint8_t bits, busy;
        size_t a, b;
    };
    // Bits 6 and 7 of the report become busy bits 2 and 3, so 0xC3 gives 0x0C and the low bits
    // drop out, as 0x0F shows. Busy bit 2 holds back sequencer A and bit 3 sequencer B: 0x40 runs
    // only B, 0x80 only A.
    const Case cases[] = {{0x40, 0x04, 0, 1}, {0x0F, 0x00, 1, 1}, {0xC3, 0x0C, 0, 0}, {0x80, 0x08, 1, 0}};
    for (const Case& c : cases) {
        const size_t a = callsOf(entry::kRunSoundSequenceA).size();
        const size_t b = callsOf(entry::kRunSoundSequenceB).size();
        playingBits = c.bits;
        runTick();
        EXPECT_EQ(peekByte(var(kSoundDriverStatus)), c.bits);
        EXPECT_EQ(peekByte(var(kBusySfxChannels)), c.busy);
        EXPECT_EQ(callsOf(entry::kRunSoundSequenceA).size() - a, c.a) << int(c.bits);
        EXPECT_EQ(callsOf(entry::kRunSoundSequenceB).size() - b, c.b) << int(c.bits);
    }
}

}  // namespace
}  // namespace soundtest
