// Where the game's data files are looked for, which of the required ones are missing, and which
// cannot be read, have a size they cannot have or are not the game's.
#pragma once

#include <cstddef>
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
// or read, each as its name followed by the system's reason ("Game.bin (Permission denied)"). A
// folder where one of them belongs is not listed here.
std::vector<std::string> unreadableDataFiles(const std::filesystem::path& folder);

// What the start check found in `folder`: what keeps the game from starting (dataFolderProblem),
// and the data files boot loads as the check read them, for the boot to run what was checked.
struct DataFolderCheck {
    std::string problem;
    Sim68k::BootFiles files;
    // The paths `problem` names (the folder, where its dead links lead), for a box that breaks its
    // lines to keep each whole where it can.
    std::vector<std::string> paths;
};
DataFolderCheck checkDataFolder(const std::filesystem::path& folder);

// The check's problem as the start's box shows it: in lines of at most `width` characters, which
// keep each path it names whole where it fits a line.
std::string dataFolderBoxText(const DataFolderCheck& check, size_t width);

// What keeps the game from starting on `folder`: the files missing (a link that leads nowhere
// named as one, with where it leads; a folder where a file belongs as a folder), those that cannot
// be read, those of a size boot cannot use and a Game.bin that is not the game's image
// (gameImageMismatch), where they were looked for, and what to do; empty when nothing does.
std::string dataFolderProblem(const std::filesystem::path& folder);

}  // namespace app
