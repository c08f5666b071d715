// Where the game's data files are looked for, and which of the required ones are missing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The data folder: "Data" below the working directory.
std::filesystem::path dataFolder();

// The files the game cannot start without.
const std::vector<std::string>& requiredDataFiles();

// The required files that are not in `folder`, looked up as the file loader looks them up
// (without regard to case).
std::vector<std::string> missingDataFiles(const std::filesystem::path& folder);

}  // namespace app
