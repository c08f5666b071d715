// gameMain's boot and one-time set-up.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/routine.h"
#include "runtime/snapshot.h"

#include "tests/game/flow_fixture.h"

namespace flowtest {
namespace {

using namespace Sim68k;

class FlowBoot : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The host rebuilds the beam read-back before every instruction outside interrupts;
        // the tests set the beam themselves.
        inInterrupt.store(true);
    }
};

uint8_t templateByte(uint32_t i) { return static_cast<uint8_t>(i * 7 + 3); }

TEST_F(FlowBoot, SetsUpTheMachineAndCallsTheStartUpRoutinesInOrder) {
    // Everything the boot clears starts dirty; the copper template is image data.
    for (uint32_t a = 0xA6000; a < kCopperListTemplate; ++a) writeByte(a, 0xAA);
    for (uint32_t i = 0; i < kCopperListBytes; ++i) writeByte(kCopperListTemplate + i, templateByte(i));
    for (uint32_t a = kGameCopperList; a < kGameCopperList + kCopperListBytes + 4; ++a) writeByte(a, 0xEE);
    for (uint32_t a = kDrawScratch - 4; a < kHeapStart + 4; ++a) writeByte(a, 0xAA);
    D(0).value = 0;  // as at the first entry
    A(0).value = 0x1111;
    A(6).value = 0x6666;

    uint32_t snapshotD0 = 0xFFFFFFFF, snapshotA0 = 0;
    fakeService(1, [&] {
        snapshotD0 = D(0).getLong();
        snapshotA0 = A(0).getLong();
        D(0).value = 0x0BAD;  // the registers around the request are the game's own
        A(0).value = 0x0BAD;
    });
    uint32_t srAtReset = 0, sspAtReset = 0;
    fake(entry::kSilenceAudio, [&] {
        EXPECT_EQ(A(0).getLong(), 0x1111u);
        EXPECT_EQ(A(6).getLong(), 0x6666u);
        EXPECT_EQ(A(5).getLong(), kMemoryTop);
        EXPECT_EQ(D(5).getByte(), 7);
    });
    fake(entry::kResetHardware, [&] {
        srAtReset = statusRegister;
        sspAtReset = supervisorStackPointer.getLong();
    });
    fake(entry::kInitHardware, [] { writeLong(var(kScreenBuffers), 0x120000); });
    std::vector<uint32_t> workBuffers;
    for (uint32_t loader : {entry::kRunIntroSequence, entry::kLoadSoundBanks, entry::kSetupGameMemory}) {
        fake(loader, [&] { workBuffers.push_back(readLong(var(kLoaderWorkBuffer))); });
    }
    fake(entry::kLoadPlayerSetup);
    stopAt(entry::kStartFadeOutAlt);
    uint32_t srAfterTrap = 0;
    everyInstructions(1, [&] {
        if (programCounter == 0x800C0) srAfterTrap = statusRegister;
    });

    run(entry::kGameMain);

    EXPECT_EQ(journal, (Journal{"svc1", "silenceAudio", "resetHardware", "initHardware",
                                "runIntroSequence", "loadSoundBanks", "setupGameMemory",
                                "loadPlayerSetup", "startFadeOutAlt"}));
    // The boot snapshot is saved locally, never to the cloud.
    EXPECT_EQ(snapshotD0, 0u);
    EXPECT_EQ(snapshotA0, kBootSnapshotName);

    EXPECT_EQ(srAfterTrap & 0xFFFF, 0x2700u);
    EXPECT_EQ(srAtReset & 0xFF00, 0x2700u);  // the condition codes move on
    EXPECT_EQ(sspAtReset, kSupervisorStackTop - 4);  // the call's return address below the top
    EXPECT_EQ(statusRegister & 0xFF00, 0x2700u);
    EXPECT_EQ(readLong(var(kSavedStackPtr)), kSupervisorStackTop);
    EXPECT_EQ(readLong(kTrapVector), 0x800B6u);

    EXPECT_EQ(readByte(kMemoryConfig), 7);
    EXPECT_EQ(readLong(kMemoryTopPtr), kMemoryTop);
    EXPECT_EQ(readLong(kFileCacheBasePtr), 0x1B0000u);
    EXPECT_EQ(readLong(var(kFileCacheFreePtr)), 0x1B0000u);
    EXPECT_EQ(workBuffers, (std::vector<uint32_t>{0x129C40, 0x129C40, 0x129C40}));

    // The variables the boot sets after its clear; everything else in the block is 0.
    struct Set {
        int32_t offset;
        int width;
        uint32_t value;
    };
    const Set sets[] = {
        {kFirstCopperLine, 1, 0x29},       {kDisplayStartLine, 1, 0x28},
        {kPackedArchivePtr, 4, 0xC6806},   {kGameHeapBase, 4, 0xFFFFFFFF},
        {kConsoleColour, 2, 5},            {kAttractDemoMask, 1, 0xFF},
        {kHeapBase, 4, kHeapStart},        {kFileCacheFreePtr, 4, 0x1B0000},
        {kLoaderWorkBuffer, 4, 0x129C40},  {kFileCacheEnabled, 2, 1},
        {kLevelTileSet, 2, 0xFFFF},        {kSavedStackPtr, 4, kSupervisorStackTop},
        {kLevelFileBuffer, 4, 0xFFFFFFFF}, {kStartupFlag, 1, 0xFF},
        {kScreenBuffers, 4, 0x120000},
    };
    std::set<uint32_t> setBytes;
    for (const Set& s : sets) {
        const uint32_t a = var(s.offset);
        const uint32_t v = s.width == 1 ? readByte(a) : s.width == 2 ? readWord(a) : readLong(a);
        EXPECT_EQ(v, s.value) << std::hex << "A5+0x" << s.offset;
        for (int i = 0; i < s.width; ++i) setBytes.insert(a + static_cast<uint32_t>(i));
    }
    for (uint32_t a = A5; a <= kClearedVariablesEnd; ++a) {
        if (setBytes.count(a) == 0) {
            ASSERT_EQ(readByte(a), 0) << std::hex << "at 0x" << a;
        }
    }
    EXPECT_EQ(readByte(A5 - 1), 0xAA);
    EXPECT_EQ(readByte(kClearedVariablesEnd + 1), 0xAA);
    EXPECT_EQ(readByte(kClearedVariablesEnd + 2), 0xAA);
    for (uint32_t a = kDrawScratch; a < kHeapStart; ++a) ASSERT_EQ(readByte(a), 0) << std::hex << a;
    EXPECT_EQ(readByte(kDrawScratch - 1), 0xAA);
    EXPECT_EQ(readByte(kHeapStart), 0xAA);

    for (uint32_t i = 0; i < kCopperListBytes; ++i) {
        ASSERT_EQ(readByte(kCopperListTemplate + i), templateByte(i)) << i;
        ASSERT_EQ(readByte(kGameCopperList + i), templateByte(i)) << i;
    }
    EXPECT_EQ(readByte(kGameCopperList + kCopperListBytes), 0xEE);
}

// The beam is read as one long (VPOSR and VHPOSR); only a line beyond 300 means 50 Hz.
TEST_F(FlowBoot, VideoStandardFollowsTheBeam) {
    struct Case {
        uint32_t beam;
        uint32_t reads;
        uint8_t firstCopperLine, displayStartLine;
    };
    const Case cases[] = {
        {0x00000000, 65536, 0x29, 0x28},
        {0x00012C00, 65536, 0x29, 0x28},  // line 300 itself is not beyond it
        {0xFFFE0000, 65536, 0x29, 0x28},  // bits above the beam line are masked off
        {0x00012C01, 1, 0x39, 0x38},
        {0x0001FFFF, 1, 0x39, 0x38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beam);
        journal.clear();
        fake(entry::kInitHardware, stop);
        writeLong(kBeamPosition, c.beam);
        D(0).value = 0x1234FFFF;  // the long clear makes the low word start at 0
        uint32_t reads = 0;
        everyInstructions(1, [&] { reads += programCounter == 0x800F6; });
        run(0x800EE);
        EXPECT_EQ(reads, c.reads);
        EXPECT_EQ(readByte(var(kFirstCopperLine)), c.firstCopperLine);
        EXPECT_EQ(readByte(var(kDisplayStartLine)), c.displayStartLine);
        EXPECT_EQ(journal, (Journal{"initHardware"}));
    }
}

// The host snapshots the machine at the boot request; restored, the machine goes on at the pop
// after the request with the registers it had, and runs the rest of the boot again.
TEST_F(FlowBoot, RestoredBootSnapshotResumesAfterTheRequest) {
    inInterrupt.store(false);  // a save waits for the first hook outside interrupts
    static std::map<std::string, std::vector<uint8_t>> cloud;
    cloud.clear();
    const SnapshotStorage saved = snapshotStorage;
    snapshotStorage.writeCloudFile = [](const std::string& name, const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        cloud[name].assign(bytes, bytes + size);
        return true;
    };
    snapshotStorage.readCloudFile = [](const std::string& name, std::vector<uint8_t>& data) {
        auto it = cloud.find(name);
        if (it == cloud.end()) return false;
        data = it->second;
        return true;
    };
    struct Restore {
        SnapshotStorage storage;
        ~Restore() { snapshotStorage = storage; }
    } restore{saved};

    fakeService(1, [] { EXPECT_TRUE(requestSnapshotSave("bootsnap.bin", true)); });
    struct Regs {
        uint32_t d0, d3, d5, a0, a5, a6, sp;
    };
    std::vector<Regs> atSilence;
    fake(entry::kSilenceAudio, [&] {
        atSilence.push_back({D(0).getLong(), D(3).getLong(), D(5).getLong(), A(0).getLong(),
                             A(5).getLong(), A(6).getLong(), A(7).getLong()});
        stop();
    });
    std::vector<uint32_t> pcs;
    everyInstructions(1, [&] { pcs.push_back(programCounter); });
    D(0).value = 0;
    D(3).value = 0x3333;
    A(0).value = 0x1111;
    A(6).value = 0x6666;
    statusRegister = 0;

    // Entered as the game thread enters it: no dispatch active.
    const RoutineSlot* gameMain = routineAt(entry::kGameMain);
    ASSERT_TRUE(dispatchStack.empty());
    runState = Running;
    gameMain->fn(entry::kGameMain);
    ASSERT_EQ(cloud.count("bootsnap.bin"), 1u);
    EXPECT_EQ(lastSnapshotResult(), SnapshotResult::Succeeded);

    // Another machine state, then the load.
    for (int i = 0; i < 15; ++i) registerFile[i].value = 0x0BAD0000 + i;
    writeLong(kFileCacheBasePtr, 0xDEADBEEF);
    pcs.clear();
    ASSERT_TRUE(requestSnapshotLoad("bootsnap.bin", true));
    runState = Running;
    gameMain->fn(entry::kGameMain);
    runState = Running;

    ASSERT_FALSE(pcs.empty());
    EXPECT_EQ(pcs.front(), entry::kBootResume);
    ASSERT_EQ(atSilence.size(), 2u);
    EXPECT_EQ(atSilence[1].d0, 0u);
    EXPECT_EQ(atSilence[1].d3, 0x3333u);
    EXPECT_EQ(atSilence[1].a0, 0x1111u);
    EXPECT_EQ(atSilence[1].a6, 0x6666u);
    EXPECT_EQ(atSilence[1].d5 & 0xFF, 7u);
    EXPECT_EQ(atSilence[1].a5, kMemoryTop);
    EXPECT_EQ(atSilence[1].sp, atSilence[0].sp);
    EXPECT_EQ(readLong(kFileCacheBasePtr), kImageBase);
    EXPECT_EQ(count("svc1"), 1u);  // the request itself is not made again
}

}  // namespace
}  // namespace flowtest
