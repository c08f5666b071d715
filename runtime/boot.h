// Bringing the emulated machine to life: the game image, the routine tables, the host services
// and the sprite banks in high memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace Sim68k {

inline constexpr uint32_t kGameImageAddress = 0x80000;
inline constexpr uint32_t kCustomChipBase = 0xDFF000;
inline constexpr uint32_t kCustomChipBytes = 0xFFF;  // 0xDFF000..0xDFFFFE start at 0

// The files boot loads above the game, in this order: the six characters' sprite banks, 0x6200
// bytes apart, then the shot sprite bank up to the top of memory.
struct HighMemoryFile {
    const char* name;
    uint32_t address;
};
inline constexpr HighMemoryFile kHighMemoryFiles[] = {
    {"RANGER16.BI4", 0xFC0000},  {"GUNNER16.BI4", 0xFC6200},    {"SCHOLAR16.BI4", 0xFCC400},
    {"STOKER16.BI4", 0xFD2600},  {"BRAWLER16.BI4", 0xFD8800},   {"ALCHEMIST16.BI4", 0xFDEA00},
    {"SP8X816.SIN", 0xFE4C00},
};

// The parts of boot that live in the layers above the runtime, handed in by the application.
struct BootInstallers {
    // Registers the game's routine table and builds the dispatch table from it; false, with a
    // message, when the table is malformed. Null: build the dispatch table from the routines
    // already registered.
    bool (*installGameRoutines)(std::string* error) = nullptr;
    // Writes the host-service table into memory and gives its dispatch slots to the services.
    void (*installHostServices)() = nullptr;
};

// A data file boot loads: whether the data folder has a file of that name, and its bytes when it
// could be read whole.
struct BootFile {
    bool found = false;
    bool read = false;
    std::vector<uint8_t> bytes;
};

// Game.bin and the files of kHighMemoryFiles, in that order, each read once.
struct BootFiles {
    BootFile image;
    BootFile highMemory[std::size(kHighMemoryFiles)];
};

// Whether bootMachine placed kHighMemoryFiles[index] in memory. Before any boot, and again after
// resetMachineState, every file counts as placed, for tests that fill high memory themselves.
bool highMemoryFileLoaded(size_t index);
void resetHighMemoryFiles();

// Puts back, from the first high-memory file's address to the top of memory, what bootMachine
// left there: the banks are this run's data files, not state of the run that saved a snapshot, so
// a snapshot load calls this after replacing memory. Nothing before any boot, and again after
// resetMachineState.
void restoreHighMemoryFiles();

// Prepares the machine once, on the main thread before the game thread exists. Data files that
// are missing are logged and skipped (a sprite bank once, with what goes without it); a bank that
// is there but was not read is skipped too; only a malformed routine table fails the boot.
// `files`: the data files as the program's start check read them, so that what was checked is
// what runs; their bytes are taken (left empty). Null: boot reads them through the file loader.
bool bootMachine(const BootInstallers& installers, std::string* error = nullptr, BootFiles* files = nullptr);

// Memory all 0xFF but for the custom-chip registers (0), the image at 0x80000 (cut at the top of
// memory), and room reserved in the dispatch stacks.
void loadGameImage(const uint8_t* image, size_t length);

// Copies a whole data file to `address` as stored, cut at the top of memory. False (memory
// untouched) when there is no file loader, the file is missing or unreadable, or `name` is not a
// plain file name.
bool loadFileIntoMemory(uint32_t address, const std::string& name);

}  // namespace Sim68k
