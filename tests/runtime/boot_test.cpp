/*
 * Boots a machine with a single routine and checks what the boot leaves behind: emulated memory,
 * the dispatch and label tables, and the log. The boot takes two callbacks, one that installs the
 * routine table and one that installs the host services, and the second may be null. The services
 * callback records in file-level flags how far the boot had come when it ran, and the tests read
 * those flags afterwards. Files come either from a temporary data folder or from a BootFiles
 * handed in already read, and the results must follow the same rules.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/boot.h"
#include "runtime/routine.h"
#include "tests/harness/routine_harness.h"
#include "tests/platform/temp_folder.h"

namespace {

using namespace Sim68k;
using vxtest::pattern;

constexpr uint32_t kHostRoutineAddress = 0xA80000;

// The step at 0x80000 gives label collection something to find at the address the order checks
// look up.
void bootMain(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80000) { D(0).value = 1; }
    VX_STEP(0x80002) { VX_RETURN; }
    VX_END;
}

const RoutineEntry kBootRoutines[] = {{0x80000, "bootMain", &bootMain}};

bool installTestRoutines(std::string* error) {
    if (!installRoutineTable(kBootRoutines, 1, nullptr, 0, error)) return false;
    // Labels are deliberately left uncollected here, so the boot itself has to collect them.
    buildDispatchTable();
    return true;
}

// Stands for a registry that is refused; error must point to a string, as the message is written
// through it.
bool failToInstall(std::string* error) {
    *error = "malformed";
    return false;
}

// What boot had done when it installed the host services.
bool dispatchBuiltBeforeServices = false;
// Both flags start at the opposite of what the test expects, so a services callback that did not
// run fails the test too.
bool labelsCollectedBeforeServices = true;

void hostRoutine(uint32_t) {}

void installTestServices() {
    dispatchBuiltBeforeServices = routineAt(0x80000) != nullptr;
    // The label table has one entry for each even address, so 0x80000 is looked up at index
    // 0x40000.
    labelsCollectedBeforeServices = labelTable[0x80000 >> 1] != kNoLabel;
    writeLong(kHostRoutineAddress, kHostRoutineAddress);
    setHostRoutine(kHostRoutineAddress, &hostRoutine, "testService");
}

class Boot : public vxtest::RoutineTest {
protected:
    vxtest::TempFolders folders;

    void SetUp() override {
        RoutineTest::SetUp();
        // The flags are globals and outlive the fixture, so each test puts them back.
        dispatchBuiltBeforeServices = false;
        labelsCollectedBeforeServices = true;
    }
};

TEST_F(Boot, GameImageSitsAt0x80000InMemoryOfAllOnesButTheChips) {
    const std::vector<uint8_t> image = {0x4E, 0x75, 0x12};
    loadGameImage(image.data(), image.size());
    EXPECT_EQ(peekByte(0x7FFFF), 0xFF);
    EXPECT_EQ(peekByte(0x80000), 0x4E);
    EXPECT_EQ(peekByte(0x80002), 0x12);
    EXPECT_EQ(peekByte(0x80003), 0xFF);
    EXPECT_EQ(peekByte(0xDFEFFF), 0xFF);
    EXPECT_EQ(peekByte(0xDFF000), 0x00);
    EXPECT_EQ(peekByte(0xDFFFFE), 0x00);
    // The zeroed chip range ends at 0xDFFFFE; the odd byte after it keeps the fill.
    EXPECT_EQ(peekByte(0xDFFFFF), 0xFF);
    EXPECT_EQ(peekByte(0xFFFFFF), 0xFF);

    // Loading nothing still refills memory, so the 0x4E of the first load must be gone.
    loadGameImage(nullptr, 0);
    EXPECT_EQ(peekByte(0x80000), 0xFF);
    EXPECT_EQ(peekByte(0xDFF100), 0x00);
}

TEST_F(Boot, OversizedGameImageStopsAtTheTopOfMemory) {
    // Placed at 0x80000, an image as large as memory has 0x80000 bytes too many.
    std::vector<uint8_t> image(kMemorySize, 0x5A);
    ::testing::internal::CaptureStderr();
    loadGameImage(image.data(), image.size());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Game.bin"), std::string::npos);
    EXPECT_EQ(peekByte(0xFFFFFF), 0x5A);
    // The guard bytes lie just past emulated memory, so a copy that was not cut would show here.
    for (uint32_t i = 0; i < kGuardBytes; ++i) {
        EXPECT_EQ(emulatedMemory[kMemorySize + i], 0) << "guard byte " << i;
    }
}

// The six sprite banks have 0x6200 bytes of room each from 0xFC0000, which puts the shot bank at
// 0xFE4C00 with exactly 0x1B400 bytes left to the top of memory.
TEST_F(Boot, LoadsTheImageBuildsTheTablesAndFillsHighMemory) {
    folders.dataFile("Game.bin", {0x11, 0x22, 0x33, 0x44});
    // The first bank is too long: it runs into the next one's room, which the next load takes.
    folders.dataFile("RANGER16.BI4", pattern(0x6200 + 0x200, 0xA0));
    // The lower-case name must still be found as GUNNER16.BI4.
    folders.dataFile("gunner16.bi4", pattern(0x100, 0x10));
    // SCHOLAR16.BI4 is missing.
    folders.dataFile("STOKER16.BI4", pattern(0x6200, 0x30));
    folders.dataFile("BRAWLER16.BI4", pattern(16, 0x40));
    folders.dataFile("ALCHEMIST16.BI4", pattern(16, 0x50));
    // The shot bank would run past the top of memory: it is cut there.
    folders.dataFile("SP8X816.SIN", pattern(0x1B400 + 0x40, 0x60));
    resetDispatch();

    ::testing::internal::CaptureStderr();
    std::string error;
    ASSERT_TRUE(bootMachine({&installTestRoutines, &installTestServices}, &error)) << error;
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(peekLong(0x80000), 0x11223344u);
    EXPECT_EQ(peekByte(0x80004), 0xFF);
    EXPECT_EQ(peekWord(0xDFF09A), 0);
    EXPECT_EQ(peekWord(0xDFF002), 0);
    EXPECT_TRUE(dispatchBuiltBeforeServices);
    EXPECT_FALSE(labelsCollectedBeforeServices);
    EXPECT_NE(labelTable[0x80000 >> 1], kNoLabel) << "labels are collected after the services";
    ASSERT_NE(routineAt(kHostRoutineAddress), nullptr);
    // The dispatch table carries a routine over the slots after it, so bootMain could fill this
    // one; the name tells them apart.
    EXPECT_STREQ(routineAt(kHostRoutineAddress)->name, "testService");

    EXPECT_EQ(peekByte(0xFC0000), 0xA0);
    EXPECT_EQ(peekByte(0xFC6200), 0x10) << "the second bank overwrote the first one's overrun";
    // The pattern counts up from its start byte and wraps: 0x10 + 0xFF gives 0x0F.
    EXPECT_EQ(peekByte(0xFC62FF), 0x0F);
    // The second bank is only 0x100 bytes long, so the first one's overrun survives from here on.
    EXPECT_EQ(peekByte(0xFC6300), static_cast<uint8_t>(0xA0 + 0x6300));
    EXPECT_EQ(peekByte(0xFCC400), 0xFF) << "a missing bank leaves its room as it was";
    EXPECT_EQ(peekByte(0xFD2600), 0x30);
    EXPECT_EQ(peekByte(0xFD8800), 0x40);
    EXPECT_EQ(peekByte(0xFDEA00), 0x50);
    EXPECT_EQ(peekByte(0xFE4C00), 0x60);
    EXPECT_EQ(peekByte(0xFFFFFF), static_cast<uint8_t>(0x60 + 0x1B3FF));
    for (uint32_t i = 0; i < kGuardBytes; ++i) EXPECT_EQ(emulatedMemory[kMemorySize + i], 0);

    // The missing bank is named once, with where it was looked for and what goes without it.
    const size_t named = log.find("SCHOLAR16.BI4");
    ASSERT_NE(named, std::string::npos) << log;
    EXPECT_EQ(log.find("SCHOLAR16.BI4", named + 1), std::string::npos) << log;
    EXPECT_NE(log.find(folders.data().string()), std::string::npos) << log;
    EXPECT_NE(log.find("drawn without in-between sprites"), std::string::npos) << log;
    for (size_t i = 0; i < std::size(kHighMemoryFiles); ++i) {
        // Index 2 is the missing SCHOLAR16.BI4; the overlong bank and the cut one still count as
        // loaded.
        EXPECT_EQ(highMemoryFileLoaded(i), i != 2) << kHighMemoryFiles[i].name;
    }
    EXPECT_NE(log.find("SP8X816.SIN"), std::string::npos) << "the cut is logged: " << log;
}

// A bank whose name is in the folder but whose bytes could not be had is not placed, whether the
// boot reads it through the loader or is handed what the start check read.
TEST_F(Boot, ABankThatIsThereButWasNotReadIsNotPlaced) {
    folders.dataFile("Game.bin", {0x11, 0x22});
    folders.dataFile("RANGER16.BI4", pattern(0x100, 0xA0));
    // A folder where the bank belongs: found, but not read.
    std::filesystem::create_directory(folders.data() / "GUNNER16.BI4");
    for (const bool handed : {false, true}) {
        SCOPED_TRACE(handed ? "handed the files" : "read through the loader");
        resetDispatch();
        BootFiles files;
        files.image = {true, true, {0x11, 0x22}};
        files.highMemory[0] = {true, true, pattern(0x100, 0xA0)};
        // Found but not read, the same state the folder on disk produces through the loader.
        files.highMemory[1] = {true, false, {}};
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(bootMachine({&installTestRoutines, nullptr}, nullptr, handed ? &files : nullptr));
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(highMemoryFileLoaded(0));
        EXPECT_FALSE(highMemoryFileLoaded(1)) << "a bank that was not read counted as placed";
        EXPECT_EQ(peekByte(0xFC6200), 0xFF);
        EXPECT_NE(log.find("sprite bank \"GUNNER16.BI4\" was not read"), std::string::npos) << log;
        EXPECT_EQ(log.find("GUNNER16.BI4\" not found"), std::string::npos) << log;
    }
}

// What the start check read is what boots: the loader is not asked again, so a file changed on
// disk after the check does not run unchecked.
TEST_F(Boot, HandedFilesAreWhatRuns) {
    // The disk copies differ from the handed ones in both bytes and length, so reading either
    // would show.
    folders.dataFile("Game.bin", {0x11, 0x22, 0x33, 0x44});
    folders.dataFile("RANGER16.BI4", pattern(0x100, 0x10));
    BootFiles files;
    files.image = {true, true, {0xAA, 0xBB}};
    files.highMemory[0] = {true, true, pattern(0x40, 0x50)};
    files.highMemory[6] = {true, true, pattern(0x1B400, 0x60)};
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(bootMachine({&installTestRoutines, nullptr}, nullptr, &files));
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Two handed bytes, then the fill; bytes 0x33 and 0x44 would mean the disk image was used.
    EXPECT_EQ(peekLong(0x80000), 0xAABBFFFFu);
    EXPECT_EQ(peekByte(0xFC0000), 0x50);
    // The handed bank ends at 0x40, where the longer one on disk would have left 0x50.
    EXPECT_EQ(peekByte(0xFC0040), 0xFF) << "the bank on disk was placed";
    EXPECT_EQ(peekByte(0xFFFFFF), static_cast<uint8_t>(0x60 + 0x1B3FF));
    EXPECT_TRUE(highMemoryFileLoaded(0));
    EXPECT_FALSE(highMemoryFileLoaded(1));
    EXPECT_TRUE(highMemoryFileLoaded(6));
    // A bank the check did not find is said missing.
    EXPECT_NE(log.find("sprite bank \"GUNNER16.BI4\" not found"), std::string::npos) << log;
    EXPECT_EQ(log.find("RANGER16.BI4"), std::string::npos) << log;
    // Taken: the program does not keep a second copy of a 16 MB image for the whole run.
    EXPECT_TRUE(files.image.bytes.empty());
    EXPECT_TRUE(files.highMemory[0].bytes.empty());
}

TEST_F(Boot, MissingGameImageLeavesMemoryAllOnes) {
    ::testing::internal::CaptureStderr();
    // A missing image is logged but does not fail the boot, unlike a refused routine table.
    ASSERT_TRUE(bootMachine({&installTestRoutines, nullptr}));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(peekLong(0x80000), 0xFFFFFFFFu);
    EXPECT_EQ(peekByte(0xFC0000), 0xFF);
    EXPECT_NE(log.find("Game.bin"), std::string::npos) << log;
}

TEST_F(Boot, MalformedRoutineTableFailsTheBoot) {
    std::string error;
    EXPECT_FALSE(bootMachine({&failToInstall, &installTestServices}, &error));
    EXPECT_EQ(error, "malformed");
}

TEST_F(Boot, FileIntoMemoryTakesPlainNamesOnly) {
    // The files behind the refused paths really exist, so it is the form of the name that fails,
    // not a missing file.
    vxtest::TempFolders::writeFile(folders.root() / "outside.bin", pattern(8, 1));
    folders.dataFile("Sub/inner.bin", pattern(8, 1));
    folders.dataFile("plain.bin", pattern(8, 1));
    // A marker at the target shows that a refused load wrote nothing.
    pokeLong(0x200000, 0xCAFEBABE);
    ::testing::internal::CaptureStderr();
    for (const char* name : {"../outside.bin", "Sub/inner.bin", "Sub\\inner.bin", "", "missing"}) {
        EXPECT_FALSE(loadFileIntoMemory(0x200000, name)) << name;
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(peekLong(0x200000), 0xCAFEBABEu);
    // Case is ignored here as well: the file was written as plain.bin.
    EXPECT_TRUE(loadFileIntoMemory(0x200000, "PLAIN.BIN"));
    EXPECT_EQ(peekLong(0x200000), 0x01020304u);
}

}  // namespace
