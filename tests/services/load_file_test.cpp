/*
 * Runs the file loading service in slot 0 against a temporary data folder and checks the
 * registers, the emulated memory and the error output it leaves. A test writes a path into memory,
 * then load() fills the registers, calls the slot and keeps what went to stderr in log. The
 * destination is filled with 0xEE beforehand, so untouched bytes can be told from copied ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "services/host_services.h"
#include "services/load_file.h"
#include "tests/harness/routine_harness.h"
#include "tests/platform/temp_folder.h"

namespace {

using namespace Sim68k;
using vxtest::pattern;

constexpr uint32_t kPath = 0x90000;
constexpr uint32_t kDestination = 0x100000;

class LoadFile : public vxtest::RoutineTest {
protected:
    vxtest::TempFolders folders;

    void SetUp() override {
        RoutineTest::SetUp();
        services::installHostServices();
        folders.dataFile("DATA.BIN", pattern(100, 1));
        // A sentinel where the file would land.
        std::memset(emulatedMemory + kDestination, 0xEE, 0x200);
    }
    void setPath(const std::string& path, uint32_t at = kPath) {
        // The extra byte is the terminating zero of c_str(), which marks the end of the name in
        // emulated memory.
        pokeBytes(at, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(path.c_str()),
                                               path.size() + 1));
    }
    // The game's call: A0 the path, A1 the destination, D1 the most to copy.
    void load(uint32_t limit, uint32_t destination = kDestination, uint32_t path = kPath) {
        A(0).value = static_cast<int32_t>(path);
        A(1).value = static_cast<int32_t>(destination);
        D(1).value = static_cast<int32_t>(limit);
        // 0x55 is neither the 0 of success nor the -1 of failure, so a result left unwritten fails
        // the test.
        D(0).value = 0x55;
        ::testing::internal::CaptureStderr();
        call(services::serviceAddress(0));
        log = ::testing::internal::GetCapturedStderr();
    }
    std::string log;
};

TEST_F(LoadFile, CopiesUpToTheLimitAndSaysHowMuch) {
    struct Case {
        const char* path;
        uint32_t limit;
        uint32_t copied;
    };
    const Case cases[] = {
        {"DF0:DATA.BIN", 64, 64},
        {"DF0:data.bin", 0xFFFFFFFF, 100},  // the name is looked up upper-cased
        {"DF0:Data.Bin", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The previous case left file bytes here, and these would hide a copy that stops short or
        // runs too far.
        std::memset(emulatedMemory + kDestination, 0xEE, 0x200);
        setPath(c.path);
        load(c.limit);
        EXPECT_EQ(D(0).value, 0);
        EXPECT_EQ(static_cast<uint32_t>(D(1).value), c.copied);
        std::vector<uint8_t> landed(emulatedMemory + kDestination,
                                    emulatedMemory + kDestination + c.copied);
        EXPECT_EQ(landed, pattern(c.copied, 1));
        // The first byte past the copy must still be the filler: with a limit of 64 that is offset
        // 64, although the file has 100 bytes.
        EXPECT_EQ(peekByte(kDestination + c.copied), 0xEE);
    }
}

TEST_F(LoadFile, FindsAFileStoredInLowerCase) {
    folders.dataFile("sounds.bin", pattern(4, 9));
    setPath("DF0:sounds.bin");
    load(0xFFFFFFFF);
    EXPECT_EQ(D(0).value, 0);
    // The pattern starts at 9, so the bytes 9, 10, 11, 12 read as one big-endian long.
    EXPECT_EQ(peekLong(kDestination), 0x090A0B0Cu);
}

TEST_F(LoadFile, UnloadableFileFailsAndLeavesMemoryAlone) {
    // This file really exists outside the data folder, so the "../" case cannot fail merely
    // because nothing is there.
    vxtest::TempFolders::writeFile(folders.root() / "SECRET", pattern(16));
    // 304 characters come before the terminating zero.
    const std::string tooLong = "DF0:" + std::string(300, 'A');
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"missing", "DF0:NOTHERE.BIN"},
        {"leaves the folder", "DF0:../SECRET"},
        {"absolute", "DF0:/etc/passwd"},
        {"folder part", "DF0:SUB/DATA.BIN"},
        {"empty", "DF0:"},
        {"unterminated within the cap", tooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setPath(c.path);
        load(0xFFFFFFFF);
        EXPECT_EQ(D(0).value, -1);
        EXPECT_EQ(D(1).value, -1);
        // No case refills the destination, so a single stray write would also fail the cases after
        // it.
        EXPECT_EQ(peekLong(kDestination), 0xEEEEEEEEu);
    }
}

TEST_F(LoadFile, MissingFileIsNamedWithTheFolderSearched) {
    setPath("DF0:NOTHERE.BIN");
    load(0xFFFFFFFF);
    EXPECT_NE(log.find("NOTHERE.BIN"), std::string::npos) << log;
    EXPECT_NE(log.find(folders.data().string()), std::string::npos) << log;
}

TEST_F(LoadFile, NameRunningOffTheTopOfMemoryIsRefused) {
    // Sixteen letters fill memory up to 0xFFFFFF with no zero among them, so the name has no end
    // inside memory.
    std::memset(emulatedMemory + 0xFFFFF0, 'A', 16);
    load(0xFFFFFFFF, kDestination, 0xFFFFF0);
    EXPECT_EQ(D(0).value, -1);
    EXPECT_EQ(peekLong(kDestination), 0xEEEEEEEEu);
}

TEST_F(LoadFile, LoadNearTheTopStaysInsideMemory) {
    setPath("DF0:DATA.BIN");
    load(0xFFFFFFFF, 0xFFFFF0);
    EXPECT_EQ(D(0).value, 0);
    // From 0xFFFFF0 there is room for 16 of the 100 bytes, and D1 reports those 16, not the size
    // of the file.
    EXPECT_EQ(D(1).value, 16) << "the bytes that really landed";
    EXPECT_EQ(peekByte(0xFFFFF0), 1);
    EXPECT_EQ(peekByte(0xFFFFFF), 16);
    // The guard bytes lie directly behind the emulated memory and catch a copy that runs past its
    // end.
    for (uint32_t i = 0; i < kGuardBytes; ++i) EXPECT_EQ(emulatedMemory[kMemorySize + i], 0);
    EXPECT_EQ(peekByte(0), 0) << "nothing wrapped round to the bottom";
}

}  // namespace
