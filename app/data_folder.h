// Where the game's data files are looked for, which of the required ones are missing, and which
// cannot be read, have a size they cannot have or are not the game's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/boot.h"

namespace app {

// The data folder: "Data" below the working directory.
std::filesystem::path dataFolder();

// The files the game cannot start without: Game.bin and the shipped snapshots the front end and
// the game session load ("mainmenu.bin", "intro.bin", "newgame0.bin" ...).
const std::vector<std::string>& requiredDataFiles();

// The required files that are not in `folder`, looked up as the file loader looks them up
// (without regard to case).
std::vector<std::string> missingDataFiles(const std::filesystem::path& folder);

// The sizes a file that boot loads into memory can have: at least what the program reads of it,
// at most the room up to the top of memory.
struct DataFileSize {
    std::string name;
    uint64_t least;
    uint64_t most;
};
const std::vector<DataFileSize>& dataFileSizes();

// The files of dataFileSizes() that are in `folder` with a size outside their range, each as its
// name followed by its size and the size expected ("Game.bin (2 bytes; expected 539394 to
// 16252928)"). A file that is absent or cannot be read is not listed here.
std::vector<std::string> damagedDataFiles(const std::filesystem::path& folder);

// The files of dataFileSizes() and requiredDataFiles() that are in `folder` but cannot be opened
// or read, each as its name followed by the system's reason ("Game.bin (Permission denied)").
std::vector<std::string> unreadableDataFiles(const std::filesystem::path& folder);

// What the start check found in `folder`: what keeps the game from starting (dataFolderProblem),
// and the data files boot loads as the check read them, for the boot to run what was checked.
struct DataFolderCheck {
    std::string problem;
    Sim68k::BootFiles files;
};
DataFolderCheck checkDataFolder(const std::filesystem::path& folder);

// What keeps the game from starting on `folder`: the files missing, those that cannot be read,
// those of a size boot cannot use and a Game.bin that is not the game's image (gameImageMismatch),
// where they were looked for, and what to do; empty when nothing does.
std::string dataFolderProblem(const std::filesystem::path& folder);

}  // namespace app
