// The music loaders: the driver stopped and restarted around each module load, the bank marker
// and its swaps, the saved sequence block, and the world bank loaded once per world.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/game/sound_fixture.h"

namespace soundtest {
namespace {

// Runs the music loaders against faked driver, host and file routines, and checks both the order
// of their steps and the memory they move. The sample area is shared by a level block and a
// front-end block that trade places with a buffer, and a marker byte inside the block tells which
// one is in place. The file fake logs each load and checks that the module pointer is null while
// anything but a world bank loads. A hook runs the fades down between instructions, because the
// loaders wait for them to finish.
constexpr uint32_t kArea = 0x140000;      // the sample area
constexpr uint32_t kHeapSave = 0x1C0000;  // gameHeapBase
// The hex figure is a loop count that runs once more than its value: 0x1721 passes of 16 bytes
// make 0x17210 bytes.
constexpr uint32_t kSwapBytes = (0x1720 + 1) * 16;
// Counted the same way: 0x13B5 x 16 = 0x13B50 bytes.
constexpr uint32_t kSequenceBytes = (0x13B4 + 1) * 16;

class MusicLoaders : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        const std::pair<int, const char*> services[] = {
            {kSvcMusicStarted, "started"}, {kSvcMusicStopped, "stopped"}, {kSvcNoOp34, "noop34"}};
        for (const auto& [slot, name] : services) {
            fakeHostService(slot, [this, n = std::string(name)] { journal.push_back(n); });
        }
        fakeRoutine(entry::kSoundStopAll, [this] { journal.push_back("stopAll"); });
        fakeRoutine(entry::kResetSoundChannels, [this] { journal.push_back("reset"); });
        fakeRoutine(entry::kSoundInit, [this] { journal.push_back("init"); });
        fakeRoutine(entry::kSoundSetMode, [this] { journal.push_back("mode " + std::to_string(d(0))); });
        fakeRoutine(entry::kMuteMusic, [this] { journal.push_back("mute"); });
        fakeRoutine(entry::kStartFadeOut, [this] { journal.push_back("fadeOut"); });
        // Logs the file number, target and size limit, and copies no data, so memory changes seen
        // by the tests come from the loaders or the tests themselves.
        fakeRoutine(entry::kLoadFileById, [this] {
            char text[48];
            std::snprintf(text, sizeof text, "load %03X to %06X max %X", d(0) & 0xFFFF, a(0), d(1));
            journal.push_back(text);
            // The world bank loads while the old music still plays; everything else with the
            // driver stopped.
            if ((d(0) & 0xFF00) != 0x600 || (d(0) & 0xFF) >= 8) {
                // Files 600 to 607 skip this check; 608, 609 and the 9xx modules must find the
                // pointer cleared.
                EXPECT_EQ(peekLong(var(kMusicModulePtr)), 0u);
            }
            // A recognisable result, which the front-end test expects to find in D1 at the end.
            setD(1, 0x200);
        });
        pokeLong(var(kMusicModulePtr), A5 + kMusicModuleBuffer);
        pokeLong(var(kSampleAreaBase), kArea);
        pokeLong(var(kWorldBankBase), kArea + 0x20000);
        pokeLong(var(kGameHeapBase), kHeapSave);
        // The level block in the area, the front-end block in its buffer.
        for (uint32_t i = 0; i < kSwapBytes; i += 4) {
            // The top byte names the block and the rest is the offset, so one long shows both
            // where it came from and whether it kept its place.
            pokeLong(kArea + i, 0x11000000 | i);
            pokeLong(A5 + kSampleBankBuffer + i, 0x22000000 | i);
        }
        // The marker is the low byte of the block's first long: 0x31 for the level block, 0x30 for
        // the front-end block. Lying inside the block, it moves with every swap.
        pokeByte(kArea + 3, 0x31);
        pokeByte(A5 + kSampleBankBuffer + 3, 0x30);
        // The time the loaders wait for: fades run down as the tick and vertical blank would.
        everyInstructions(4, [this] {
            const auto fade = static_cast<int16_t>(peekWord(var(kMusicFade)));
            if (fade < 0) pokeWord(var(kMusicFade), static_cast<uint16_t>(fade + 1));
            // Reports the palette fade as finished, so a loader waiting for it can go on.
            pokeWord(var(kPaletteFadeOut), 0);
        });
    }
    std::vector<std::string> journal;
};

TEST_F(MusicLoaders, TheFrontEndLoaderSwapsItsBlockInOnlyOnceAndRestartsTheDriver) {
    call(entry::kLoadFrontEndMusic);
    EXPECT_EQ(peekByte(kArea + 3), 0x30);
    EXPECT_EQ(peekLong(kArea + 0x100), 0x22000100u);
    EXPECT_EQ(peekLong(A5 + kSampleBankBuffer + 0x100), 0x11000100u);
    // The last long of the block, which a loop one pass short would leave unswapped.
    EXPECT_EQ(peekLong(kArea + kSwapBytes - 4), 0x22000000u | (kSwapBytes - 4));
    EXPECT_EQ(peekLong(kArea + kSwapBytes), 0u);  // nothing beyond the block
    char load[48];
    std::snprintf(load, sizeof load, "load 904 to %06X max 274C", A5 + kMusicModuleBuffer);
    const std::vector<std::string> expected = {"stopped", "stopAll", "load",     "stopped", "stopAll", "reset",
                                               "started", "init",    "noop34",   "mode 13", "mute"};
    ASSERT_EQ(journal.size(), expected.size());
    EXPECT_EQ(journal[2], load);
    ASSERT_GE(serviceCalls(kSvcMusicStarted).size(), 1u);
    EXPECT_EQ(serviceCalls(kSvcMusicStarted)[0].d[0] & 0xFFFF, 0x904u);
    ASSERT_GE(callsOf(entry::kSoundInit).size(), 1u);
    EXPECT_EQ(callsOf(entry::kSoundInit)[0].a[0], A5 + kMusicModuleBuffer);
    EXPECT_EQ(callsOf(entry::kSoundInit)[0].a[1], kArea);
    EXPECT_EQ(peekByte(var(kNonLevelMusicLoaded)), 0xFF);
    EXPECT_EQ(peekLong(var(kMusicModulePtr)), A5 + kMusicModuleBuffer);
    EXPECT_EQ(d(0), 13u);
    EXPECT_EQ(d(1), 0x200u);
    EXPECT_EQ(a(0), A5 + kMusicModuleBuffer);
    EXPECT_EQ(a(1), kArea);
    EXPECT_EQ(Sim68k::statusRegister & 0xFFFF, 0x2000u);

    // A second swap would bring the level block back, and offset 0x100 would read 0x11000100.
    call(entry::kLoadFrontEndMusic);  // already in place: no second swap
    EXPECT_EQ(peekLong(kArea + 0x100), 0x22000100u);
}

TEST_F(MusicLoaders, TheSequenceLoaderSavesTheBlockItLoadsOverAndTheRestoreBringsItBack) {
    // This block starts at 0x1721E, 14 bytes past the end of the swapped block, so the swap does
    // not touch it.
    for (uint32_t i = 0; i < kSequenceBytes; i += 4) pokeLong(kArea + 0x1721E + i, 0x33000000 | i);
    call(entry::kLoadSequenceMusic);
    EXPECT_EQ(peekByte(kArea + 3), 0x30);
    EXPECT_EQ(peekLong(kHeapSave + 0x40), 0x33000040u);
    EXPECT_EQ(peekLong(kHeapSave + kSequenceBytes - 4), 0x33000000u | (kSequenceBytes - 4));
    char samples[48];
    std::snprintf(samples, sizeof samples, "load 608 to %06X max 13B4C", kArea + 0x1721E);
    EXPECT_EQ(journal[2], samples);
    EXPECT_EQ(journal[3].substr(0, 8), "load 609");
    ASSERT_GE(serviceCalls(kSvcMusicStarted).size(), 1u);
    EXPECT_EQ(serviceCalls(kSvcMusicStarted)[0].d[0] & 0xFFFF, 0x609u);

    // Wipes the area, so the 0x33 values found after the restore can only come from the copy at
    // the heap base.
    for (uint32_t i = 0; i < kSequenceBytes; i += 4) pokeLong(kArea + 0x1721E + i, 0);
    pokeByte(kArea + 3, 0x31);  // whatever the marker says, the restore does not swap
    call(entry::kRestoreFrontEndMusic);
    EXPECT_EQ(peekLong(kArea + 0x1721E + 0x40), 0x33000040u);
    EXPECT_EQ(peekByte(kArea + 3), 0x31);
    ASSERT_GE(serviceCalls(kSvcMusicStarted).size(), 2u);
    // The service record runs on from the first loader, so index 1 is the restore's own start,
    // with the front-end module 904 again.
    EXPECT_EQ(serviceCalls(kSvcMusicStarted)[1].d[0] & 0xFFFF, 0x904u);
}

TEST_F(MusicLoaders, TheLevelLoaderLoadsAWorldsBankOnceFadesOutAndPutsTheLevelBlockBack) {
    // A digit that differs from the one stored for world 2, which forces the bank load.
    pokeByte(var(kLoadedWorldDigit), 0x39);
    call(entry::kLoadFrontEndMusic);  // the front-end block in the area
    journal.clear();
    pokeWord(var(kLevelIndex), 9);  // world 2
    pokeByte(var(kScreenFadedOut), 0);
    call(entry::kLoadLevelMusic);
    char bank[48], module[48];
    std::snprintf(bank, sizeof bank, "load 602 to %06X max 36F16", kArea + 0x20000);
    std::snprintf(module, sizeof module, "load 902 to %06X max 274C", A5 + kMusicModuleBuffer);
    // The bank is logged ahead of the fade and the driver stop, so the old music plays on during
    // this load.
    EXPECT_EQ(journal[0], bank);
    EXPECT_EQ(journal[1], "fadeOut");
    EXPECT_EQ(journal[4], module);
    EXPECT_EQ(journal.back(), "mute");
    // The stored digit is the character for world + 1: world 2 gives 0x33, while the file numbers
    // use the world itself, 602 and 902.
    EXPECT_EQ(peekByte(var(kLoadedWorldDigit)), 0x33);
    EXPECT_EQ(peekByte(kArea + 3), 0x31);  // swapped back
    EXPECT_EQ(peekByte(var(kNonLevelMusicLoaded)), 0);
    EXPECT_EQ(peekWord(var(kMusicFade)), 0u);

    // The next level of the same world, with the screen already faded: no bank, no fade start,
    // no swap.
    journal.clear();
    // Level 10 is also in world 2, so the stored digit matches. Without bank and fade entries the
    // module load moves up from index 4 to index 2.
    pokeWord(var(kLevelIndex), 10);
    pokeByte(var(kScreenFadedOut), 1);
    call(entry::kLoadLevelMusic);
    EXPECT_EQ(journal[0], "stopped");
    EXPECT_EQ(journal[2], module);
    EXPECT_EQ(peekByte(kArea + 3), 0x31);
}

TEST_F(MusicLoaders, TheSwapExchangesItsFixedSizeWhateverD1Holds) {
    setA(0, kArea);
    setA(1, A5 + kSampleBankBuffer);
    // A count of 5 would move only a few bytes; the routine must load its own.
    setD(1, 5);
    call(entry::kSwapMemoryBlocks);
    EXPECT_EQ(a(0), kArea + kSwapBytes);
    EXPECT_EQ(a(1), A5 + kSampleBankBuffer + kSwapBytes);
    // The loop counter ends at -1 in its low word, after the last pass.
    EXPECT_EQ(d(1) & 0xFFFF, 0xFFFFu);
    // D0 is left with the last long read from the A0 block, still in its old value.
    EXPECT_EQ(d(0), 0x11000000u | (kSwapBytes - 4));
    EXPECT_EQ(peekLong(kArea + 8), 0x22000008u);
    EXPECT_EQ(peekLong(A5 + kSampleBankBuffer + 8), 0x11000008u);
}

}  // namespace
}  // namespace soundtest
