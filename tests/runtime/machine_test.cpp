#include <gtest/gtest.h>

#include "runtime/log.h"
#include "runtime/machine.h"

namespace {

using namespace Sim68k;

class Machine : public ::testing::Test {
protected:
    void SetUp() override { resetMachineState(); }
};

TEST_F(Machine, OnlyWordStoresToDmaconAndTheSoundChannelsMarkAudioDirty) {
    struct Case {
        const char* what;
        uint32_t address;
        int size;  // 1, 2 or 4 bytes
        bool dirty;
    };
    const Case cases[] = {
        {"word DMACON", 0xDFF096, 2, true},
        {"word first channel register", 0xDFF0A0, 2, true},
        {"word last channel register", 0xDFF0DA, 2, true},
        {"word just past the channels", 0xDFF0DC, 2, false},
        {"word DMACON+8 (before the channels)", 0xDFF09E, 2, false},
        {"byte inside a channel", 0xDFF0A8, 1, false},
        {"long channel location", 0xDFF0A0, 4, false},
        {"byte DMACON", 0xDFF096, 1, false},
    };
    for (const Case& c : cases) {
        audioDirty = false;
        MemoryLocation m(c.address);
        if (c.size == 1) m.setByte(0x12);
        if (c.size == 2) m.setWord(0x1234);
        if (c.size == 4) m.setLong(0x12345678);
        EXPECT_EQ(audioDirty.load(), c.dirty) << c.what;
    }
}

TEST_F(Machine, MemoryIsBigEndianAndOddAddressesWork) {
    MemoryLocation m(0x1001);
    m.setLong(0xA1B2C3D4);
    EXPECT_EQ(readByte(0x1001), 0xA1);
    EXPECT_EQ(readByte(0x1004), 0xD4);
    EXPECT_EQ(MemoryLocation(0x1001).getWord(), 0xA1B2);
    EXPECT_EQ(MemoryLocation(0x1002).getWord(), 0xB2C3);  // odd address: this byte high, next low
    EXPECT_EQ(MemoryLocation(0x1001).getLong(), 0xA1B2C3D4u);
}

TEST_F(Machine, AccessesAtTheTopOfTheAddressSpaceStayInsideTheMachine) {
    // A word at 0xFFFFFF and a long at 0xFFFFFD reach past 16 MB; they land in the guard bytes
    // (the sanitizers watch for anything else) and leave the bottom of memory alone.
    MemoryLocation(0xFFFFFF).setWord(0xBEEF);
    MemoryLocation(0xFFFFFD).setLong(0x01020304);
    EXPECT_EQ(readByte(0xFFFFFD), 0x01);
    EXPECT_EQ(readByte(0xFFFFFF), 0x03);
    EXPECT_EQ(readByte(0x000000), 0x00);
    (void)MemoryLocation(0xFFFFFF).getLong();
}

TEST_F(Machine, RegisterSizesReplaceOnlyTheirLowBits) {
    Register r;
    r.value = static_cast<int32_t>(0xAABBCCDD);
    r.setByte(0x12);
    EXPECT_EQ(static_cast<uint32_t>(r.value), 0xAABBCC12u);
    r.value = static_cast<int32_t>(0xAABBCCDD);
    r.setWord(0x1234);
    EXPECT_EQ(static_cast<uint32_t>(r.value), 0xAABB1234u);
    r.setLong(0x01020304);
    EXPECT_EQ(r.getLong(), 0x01020304u);
    EXPECT_EQ(r.getWord(), 0x0304);
    EXPECT_EQ(r.getByte(), 0x04);
    // Register accesses never touch the status register.
    EXPECT_EQ(statusRegister, 0u);
}

TEST_F(Machine, PushAndPopWrapTheUserStackAndSelectTheActiveStack) {
    registerFile[15].value = 0;
    pushLong(0x11223344);
    EXPECT_EQ(static_cast<uint32_t>(registerFile[15].value), 0xFFFFFFFCu);
    EXPECT_EQ(readLong(0xFFFFFC), 0x11223344u);
    EXPECT_EQ(popLong(), 0x11223344u);
    EXPECT_EQ(registerFile[15].value, 0);

    statusRegister = kFlagS;
    registerFile[15].value = 0x1000;
    supervisorStackPointer.value = 0x2000;
    pushLong(0xCAFEF00D);
    EXPECT_EQ(supervisorStackPointer.value, 0x1FFC);
    EXPECT_EQ(registerFile[15].value, 0x1000);
    EXPECT_EQ(readLong(0x1FFC), 0xCAFEF00Du);
    EXPECT_EQ(&activeStackPointer(), &supervisorStackPointer);
    statusRegister = 0;
    EXPECT_EQ(&activeStackPointer(), &registerFile[15]);
}

TEST_F(Machine, ConditionCodesFollowThe68000Table) {
    // Rows: C V Z N flags, then the expected result for cc 0..15.
    struct Row {
        uint32_t flags;
        const char* expected;  // '1' true, '0' false, cc 0..15
    };
    const Row rows[] = {
        {0, "1010101010101010"},
        {kFlagC, "1001011010101010"},
        {kFlagZ, "1001100110101001"},
        {kFlagN, "1010101010010101"},
        {kFlagV, "1010101001100101"},
        {kFlagN | kFlagV, "1010101001011010"},
        {kFlagZ | kFlagN | kFlagV, "1001100101011001"},
    };
    for (const Row& row : rows) {
        statusRegister = row.flags;
        for (int cc = 0; cc < 16; ++cc) {
            EXPECT_EQ(testCondition(cc), row.expected[cc] == '1') << "flags " << row.flags << " cc " << cc;
        }
        EXPECT_FALSE(testCondition(16));
        EXPECT_FALSE(testCondition(-1));
    }
}

TEST_F(Machine, ClampedCopiesNeverLeaveEmulatedMemory) {
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(copyToMemory(0xFFFFFC, bytes, sizeof bytes), 4u);
    EXPECT_EQ(readByte(0xFFFFFF), 4);
    EXPECT_EQ(copyToMemory(0x1000000, bytes, sizeof bytes), 0u);
    uint8_t out[8] = {};
    EXPECT_EQ(copyFromMemory(0xFFFFFE, out, sizeof out), 2u);
    EXPECT_EQ(out[1], 4);
    EXPECT_EQ(out[2], 0);
}

TEST_F(Machine, TerminatedStringsAreReadOnlyWhenTheyEndInTime) {
    struct Case {
        uint32_t address;
        const char* bytes;  // placed with its terminator unless it runs to the end of memory
        size_t maxLength;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {0x1000, "name.bin", 8, "name.bin"},           // exactly the limit
        {0x1000, "name.bin", 7, std::nullopt},         // one character too many
        {0x1000, "", 4, ""},
        {0x1001000, "high", 8, "high"},                // the address is taken as 24 bits
        {0xFFFFFC, "tail", 8, std::nullopt},           // no terminator before the top of memory
    };
    for (const Case& c : cases) {
        resetMachineState();
        const std::string text = c.bytes;
        const size_t length = (c.address & kAddressMask) + text.size() < kMemorySize ? text.size() + 1 : text.size();
        copyToMemory(c.address & kAddressMask, text.c_str(), length);
        EXPECT_EQ(readTerminatedString(c.address, c.maxLength), c.expected) << c.bytes << " max " << c.maxLength;
    }
}

}  // namespace

namespace {

// A guard's message comes the first time it trips on a machine only, whatever other machines of
// the process said before: a test that starts a machine afresh sees it again.
TEST(LogOnce, SaysItOnceForEachStartOfTheMachine) {
    static Sim68k::LogOnce said;
    Sim68k::resetMachineState();
    EXPECT_TRUE(said.first());
    EXPECT_FALSE(said.first());
    EXPECT_FALSE(said.first());
    Sim68k::resetMachineState();
    EXPECT_TRUE(said.first());
    EXPECT_FALSE(said.first());
    Sim68k::LogOnce other;
    EXPECT_TRUE(other.first()) << "each guard on its own";
}

}  // namespace
