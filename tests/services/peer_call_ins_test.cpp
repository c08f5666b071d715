/*
 * Tests runPeerCallIns, the loop in which the game thread of a viewing machine runs the music,
 * volume, sample and tick work a peer has asked for. A test leaves requests in shared globals,
 * sets clientMode, then calls the loop directly, through the hook of a translated instruction, or
 * on a thread of its own. The fixture swaps in a reapVoices client that clears clientMode, so a
 * round with a vertical blank pending is the last one. Fakes append to callInEvents, which shows
 * the order of work, and the tests then compare registers, status, stack and pending values with
 * what they were before.
 */
#include "services/peer_call_ins.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/audio_replicator.h"
#include "runtime/hook.h"
#include "runtime/ops.h"
#include "runtime/routine.h"
#include "services/music_services.h"
#include "services/service_state.h"
#include "tests/harness/routine_harness.h"

namespace {

using namespace Sim68k;
using namespace services;
using namespace std::chrono_literals;

constexpr uint32_t kTickInterrupt = 0x90000;
// Each palette fade takes two words, so both are listed. With the music fade that makes five, the
// length of the zero vector the loader test compares against.
constexpr uint32_t kFadeWords[] = {kPaletteFadeOut, kPaletteFadeOut + 2, kPaletteFadeIn, kPaletteFadeIn + 2,
                                   kMusicFade};

// The instruction the viewing machine's game is at when client mode begins; D5 shows that it ran.
void gameMain(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80000) { moveq(1, D(5)); }
    VX_STEP(0x80002) { VX_RETURN; }
    VX_END;
}

// A music loader shaped like the game's: it takes the level it loads for, then waits for the
// music fade to end and for the next frame, neither of which interrupts bring on the viewer.
void loadFrontEndMusic(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x8368A) { moveWEa(eaAbsLong(kLevelIndex), D(3)); }
    // Loops back for as long as the fade word is not zero, so with nobody counting the fade down
    // this pair would spin forever.
    VX_STEP(0x83690) { tstW(eaAbsLong(kMusicFade)); }
    VX_STEP(0x83696) { if (branchTaken(kNE)) VX_JUMP(0x83690); }
    // D4 keeps a copy of the toggle, and the compare below repeats while the two are equal. The
    // wait ends only if the byte changes after this instruction has read it.
    VX_STEP(0x83698) { moveBEa(eaAbsLong(kVblankToggle), D(4)); }
    VX_STEP(0x8369E) { cmpBEa(eaAbsLong(kVblankToggle), D(4)); }
    VX_STEP(0x836A4) { if (branchTaken(kEQ)) VX_JUMP(0x8369E); }
    VX_STEP(0x836A6) { VX_RETURN; }
    VX_END;
}
// Counts the steps above, return included. A wait that went round even once would run more
// instructions than this.
constexpr int kLoaderInstructions = 7;

// An entry with a null body only claims its address. A test has to put a fake there before a
// call-in reaches it.
const RoutineEntry kCallInRoutines[] = {
    {0x80000, "gameMain", &gameMain},
    {kPlayChannelEffect, "playChannelEffect", nullptr},
    {0x8368A, "loadFrontEndMusic", &loadFrontEndMusic},
    {0x83744, "restoreFrontEndMusic", nullptr},
    {kTickInterrupt, "level2InterruptEntry", nullptr},
    {kSoundSetVolume, "soundSetVolume", nullptr},
};

// What the call-ins ran, in order.
std::vector<std::string> callInEvents;
void event(const std::string& what) { callInEvents.push_back(what); }

// The viewer leaves client mode after the first round that reaps voices (one with a vertical
// blank pending), whatever the game routines of that round did.
void reapAndLeave() {
    event("reap");
    clientMode.store(false);
}

// Lends each test a set of hook clients, an audio replicator and an empty event log, and puts the
// globals back afterwards. The loop under test is the real one, while the channel update and the
// voice reaping are fakes.
class PeerCallIns : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        useRoutines(kCallInRoutines);
        resetPeerCallIns();
        callInEvents.clear();
        // The copy is taken before three of the clients are replaced, so TearDown can put back the
        // whole set at once.
        savedClients_ = hookClients;
        hookClients.runPeerCallIns = &runPeerCallIns;
        hookClients.updateAudioChannels = [] { event("update"); };
        hookClients.reapVoices = &reapAndLeave;
        audioReplicator = new AudioReplicator(nullptr);
    }
    void TearDown() override {
        // Some tests have already deleted the replicator and set the pointer to null, and deleting
        // null does nothing.
        delete audioReplicator;
        audioReplicator = nullptr;
        hookClients = savedClients_;
        clientMode.store(false);
        resetPeerCallIns();
        RoutineTest::TearDown();
    }

    // The game's sound routines as fakes that log their arguments.
    void fakeSoundRoutines() {
        fakeRoutine(kPlayChannelEffect,
                    [] { event("effect " + std::to_string(D(0).value) + " " + std::to_string(D(1).value)); });
        fakeRoutine(kSoundSetVolume,
                    [] { event("volume " + std::to_string(D(0).value) + " " + std::to_string(D(1).value)); });
        // Logs the level index as memory holds it at the call, which shows what level the loader
        // would load for. This address is the one that notice 1 selects.
        fakeRoutine(0x83744, [] { event("loader " + std::to_string(readWord(kLevelIndex))); });
        fakeRoutine(kTickInterrupt, [] { event("tick"); });
        pokeLong(kLevel2Vector, kTickInterrupt);
    }

    HookClients savedClients_;
};

TEST_F(PeerCallIns, NoticesSelectTheirLoaderAndAnyOtherIndexTheFrontEndOne) {
    const std::pair<int, int32_t> cases[] = {{0, 0x8368A}, {1, 0x83744}, {2, 0x83800}, {3, 0x838F0},
                                             {9, 0x8368A}, {4, 0x8368A}, {-1, 0x8368A}};
    for (const auto& [index, loader] : cases) {
        SCOPED_TRACE(index);
        // Several cases in a row expect the same loader, so without this a notice that stored
        // nothing could pass on the value left by the case before.
        pendingMusicRoutine.store(0);
        setPendingMusicRoutine(index);
        EXPECT_EQ(pendingMusicRoutine.load(), loader);
    }
}

// Volumes are clamped to 0 through 64: 200 and 65 arrive as 64, and -5 arrives as 0. The same
// value goes to channels 0, 1, 2 and 3 in that order.
TEST_F(PeerCallIns, ChannelVolumesReachAllFourChannelsWithinTheirRange) {
    std::vector<std::pair<int32_t, int32_t>> calls;  // D0, D1 at each call
    fakeRoutine(kSoundSetVolume, [&calls] { calls.emplace_back(D(0).value, D(1).value); });
    const std::pair<int32_t, int32_t> cases[] = {{63, 63}, {200, 64}, {64, 64}, {65, 64}, {0, 0}, {-5, 0}};
    for (const auto& [volume, d1] : cases) {
        SCOPED_TRACE(volume);
        calls.clear();
        // The calls pass their arguments in D0 and D1, so these marks show that both registers are
        // put back afterwards.
        D(0).value = 0x11111111;
        D(1).value = 0x22222222;
        statusRegister = 0xABCD0000u | kFlagX | kFlagZ;
        programCounter = 0x80000;
        const int32_t stack = A(7).value;
        setAllChannelVolumes(volume);
        const std::vector<std::pair<int32_t, int32_t>> expected = {{0, d1}, {1, d1}, {2, d1}, {3, d1}};
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(D(0).value, 0x11111111);
        EXPECT_EQ(D(1).value, 0x22222222);
        // Only the low 16 bits are compared; the upper half, set to 0xABCD above, is not part of
        // what is promised.
        EXPECT_EQ(statusRegister & 0xFFFF, kFlagX | kFlagZ);
        EXPECT_EQ(programCounter, 0x80000u);
        EXPECT_EQ(A(7).value, stack);
    }
}

TEST_F(PeerCallIns, ALoaderRunAsACallInFindsItsWaitsOverAtEveryInstruction) {
    fakeSoundRoutines();
    vblankPending.store(true);  // one round
    audioReplicator->pendingMusicWorld.store(3);
    setPendingMusicRoutine(0);
    // Starting at 0xFE makes the byte wrap during the seven steps: 0xFE + 7 = 0x105, which leaves
    // 0x05.
    poke(kVblankToggle, {0xFE});

    // Before every instruction: what the last one left, then fades that would never end.
    struct Seen {
        // Separates the loader's instructions from those of gameMain, which pass through the same
        // callback.
        bool inCallIn;
        std::vector<uint16_t> fades;
        uint8_t toggle;
    };
    std::vector<Seen> seen;
    // Each word is read before it is overwritten. As the callback makes the fades non-zero before
    // every instruction, the loader's test of the music fade can find zero only if the fades are
    // cleared between this callback and the instruction.
    everyInstructions(1, [&seen] {
        Seen s{inCallIn.load(), {}, readByte(kVblankToggle)};
        for (uint32_t a : kFadeWords) {
            s.fades.push_back(readWord(a));
            writeWord(a, 0x5555);
        }
        seen.push_back(s);
    });
    clientMode.store(true);
    call(0x80000, 1000);

    std::vector<Seen> loader;
    for (const Seen& s : seen) {
        if (s.inCallIn) loader.push_back(s);
    }
    ASSERT_EQ(loader.size(), static_cast<size_t>(kLoaderInstructions)) << "each wait ended at its first look";
    EXPECT_EQ(loader[0].toggle, 0xFE) << "the hook that began the call-ins advanced nothing";
    // Starts at 1 because entry 0 was taken before any loader instruction had run, so its fades
    // say nothing about the call-in.
    for (size_t i = 1; i < loader.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loader[i].fades, std::vector<uint16_t>(5, 0));
        EXPECT_EQ(loader[i].toggle, static_cast<uint8_t>(loader[i - 1].toggle + 1));
    }
    EXPECT_EQ(peekByte(kVblankToggle), static_cast<uint8_t>(0xFE + kLoaderInstructions));
    EXPECT_EQ(peekWord(kMusicFade), 0x5555) << "instructions of the game itself are left alone";

    // MOVE.W writes only the low word of D3, so the upper half is masked off.
    EXPECT_EQ(D(3).value & 0xFFFF, 3) << "the loader ran for the peer's level";
    EXPECT_EQ(D(5).value, 1) << "the game went on with its own instruction";
    EXPECT_EQ(pendingMusicRoutine.load(), 0);
    EXPECT_EQ(audioReplicator->pendingMusicWorld.load(), 0);
    EXPECT_FALSE(inCallIn.load());
}

TEST_F(PeerCallIns, OneRoundRunsEachPendingCallInOnceInOrder) {
    fakeSoundRoutines();
    audioReplicator->pendingMusicWorld.store(2);
    setPendingMusicRoutine(1);
    audioReplicator->pendingVolume.store(40);
    audioReplicator->pendingSample.store(17);
    audioDirty.store(true);
    vblankPending.store(true);
    D(0).value = 0xAAAA;
    D(1).value = 0xBBBB;
    statusRegister = kFlagN | kFlagC;
    programCounter = 0x80000;
    const int32_t stack = A(7).value;
    clientMode.store(true);

    EXPECT_FALSE(runPeerCallIns());
    // One volume request of 40 becomes four channel calls, and sample 17 is played on channel 0.
    // The loader comes first and sees the peer's level 2.
    const std::vector<std::string> expected = {"loader 2",    "volume 0 40", "volume 1 40", "volume 2 40",
                                               "volume 3 40", "effect 0 17", "update",      "tick",
                                               "reap"};
    EXPECT_EQ(callInEvents, expected);
    EXPECT_EQ(pendingMusicRoutine.load(), 0);
    EXPECT_EQ(audioReplicator->pendingMusicWorld.load(), 0);
    // An empty volume request is -1 because 0 is a valid volume, whereas for the sample 0 itself
    // means that none is waiting.
    EXPECT_EQ(audioReplicator->pendingVolume.load(), -1);
    EXPECT_EQ(audioReplicator->pendingSample.load(), 0);
    EXPECT_FALSE(audioDirty.load());
    EXPECT_FALSE(vblankPending.load());
    EXPECT_EQ(D(0).value, 0xAAAA);
    EXPECT_EQ(D(1).value, 0xBBBB);
    EXPECT_EQ(statusRegister, kFlagN | kFlagC);
    EXPECT_EQ(programCounter, 0x80000u);
    EXPECT_EQ(A(7).value, stack);
    EXPECT_FALSE(inCallIn.load());
}

TEST_F(PeerCallIns, WithoutTheAudioReplicatorOnlyTheLoaderAndTheTickRun) {
    fakeSoundRoutines();
    delete audioReplicator;
    audioReplicator = nullptr;
    // A level left over in memory. The expected "loader 0" shows that without a replicator the
    // index is set to 0 and the 9 is not used.
    pokeWord(kLevelIndex, 9);
    setPendingMusicRoutine(1);
    vblankPending.store(true);
    clientMode.store(true);
    EXPECT_FALSE(runPeerCallIns());
    const std::vector<std::string> expected = {"loader 0", "tick", "reap"};
    EXPECT_EQ(callInEvents, expected);
}

// The viewer's tick passes over a level-2 vector that leads to no routine (not yet installed: the
// 0xFF fill; or an address no routine owns) as the hook does: nothing called, nothing said, the
// stack as it was, and the rest of the tick still runs.
TEST_F(PeerCallIns, TheTickPassesOverAVectorThatLeadsToNoRoutine) {
    fakeSoundRoutines();
    delete audioReplicator;
    audioReplicator = nullptr;
    for (const uint32_t vector : {0xFFFFFFFFu, 0x000400u}) {
        SCOPED_TRACE(vector);
        callInEvents.clear();
        pokeLong(kLevel2Vector, vector);
        const int32_t stack = activeStackPointer().value;
        vblankPending.store(true);
        // Has to be set again for each vector, because reapAndLeave cleared it at the end of the
        // previous round.
        clientMode.store(true);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(runPeerCallIns());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(callInEvents, (std::vector<std::string>{"reap"}));
        EXPECT_EQ(activeStackPointer().value, stack);
        EXPECT_FALSE(vblankPending.load()) << "the blank is taken all the same";
    }
}

TEST_F(PeerCallIns, OutsideClientModeNothingRunsAndNothingChanges) {
    fakeSoundRoutines();
    audioReplicator->pendingMusicWorld.store(2);
    setPendingMusicRoutine(3);
    audioReplicator->pendingVolume.store(40);
    audioReplicator->pendingSample.store(17);
    audioDirty.store(true);
    vblankPending.store(true);
    for (uint32_t a : kFadeWords) pokeWord(a, 0x5555);
    // Gives the registers different values, so that one copied over another would show in the
    // comparison as well as one overwritten.
    for (int i = 0; i < 15; ++i) registerFile[i].value = 0x1111 * (i + 1);
    statusRegister = kFlagX | kFlagV;
    programCounter = 0x80000;
    std::vector<int32_t> registers;
    for (const Register& r : registerFile) registers.push_back(r.value);
    // A copy of the whole emulated memory, kept on the heap, lets the final memcmp catch a write
    // to any address.
    auto memory = std::make_unique<uint8_t[]>(kMemorySize);
    std::memcpy(memory.get(), emulatedMemory, kMemorySize);

    EXPECT_FALSE(runPeerCallIns());
    EXPECT_FALSE(inCallIn.load());
    EXPECT_TRUE(callInEvents.empty());
    EXPECT_EQ(pendingMusicRoutine.load(), 0x838F0);
    EXPECT_EQ(audioReplicator->pendingMusicWorld.load(), 2);
    EXPECT_EQ(audioReplicator->pendingVolume.load(), 40);
    EXPECT_EQ(audioReplicator->pendingSample.load(), 17);
    EXPECT_TRUE(audioDirty.load());
    EXPECT_TRUE(vblankPending.load());
    std::vector<int32_t> after;
    for (const Register& r : registerFile) after.push_back(r.value);
    EXPECT_EQ(after, registers);
    EXPECT_EQ(statusRegister, kFlagX | kFlagV);
    EXPECT_EQ(programCounter, 0x80000u);
    EXPECT_EQ(std::memcmp(memory.get(), emulatedMemory, kMemorySize), 0);
}

// The game thread, parked in the call-ins from its first instruction on.
class CallInThread final : public Thread {
public:
    // The join has to happen in this destructor, while the members that run writes to still exist.
    ~CallInThread() override { stopAndJoin(); }
    void stop() { stopAndJoin(); }

    std::atomic<bool> finished{false};
    // Starts as true so that the false the test expects can only have come from runPeerCallIns
    // returning.
    std::atomic<bool> result{true};
    std::chrono::steady_clock::time_point endedAt;

protected:
    void run() override {
        result.store(runPeerCallIns());
        // Written before finished is set. The field is not atomic, so a reader may look at it only
        // once it has seen finished as true or has joined the thread.
        endedAt = std::chrono::steady_clock::now();
        finished.store(true);
    }
};

// Polls about once a millisecond. The condition is tried before the clock, so one that already
// holds succeeds whatever the limit.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST_F(PeerCallIns, StoppingTheGameThreadEndsTheLoopWhileClientModeStays) {
    CallInThread thread;
    currentGameThread.store(&thread);
    // This test raises no vertical blank, so reapAndLeave is not there to end the loop for it.
    clientMode.store(true);
    thread.start();
    ASSERT_TRUE(waitFor([] { return inCallIn.load(); }, 2000ms));
    std::this_thread::sleep_for(35ms);  // a few rounds

    const auto stoppedAt = std::chrono::steady_clock::now();
    // Stopping also joins the game thread and would block here if the loop went on. A second
    // thread takes that wait, so this one can give up after two seconds.
    std::thread stopper([&thread] { thread.stop(); });
    const bool ended = waitFor([&thread] { return thread.finished.load(); }, 2000ms);
    if (!ended) clientMode.store(false);  // lets a loop that ignores the stop end, so the test fails instead of hanging
    stopper.join();
    // The thread object is local to the test, so the global must not go on pointing at it.
    currentGameThread.store(nullptr);

    ASSERT_TRUE(ended);
    EXPECT_FALSE(thread.result.load());
    EXPECT_FALSE(inCallIn.load());
    EXPECT_TRUE(clientMode.load()) << "the stop alone ended the loop";
    // The loop looks at the flag every 10 ms; the rest is room for a busy machine.
    EXPECT_LT(thread.endedAt - stoppedAt, 100ms);
}

}  // namespace
