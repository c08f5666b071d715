// The folder that holds this user's own files (profile, cloud files, local statistics):
// $XDG_DATA_HOME, or ~/.local/share, followed by the product title.
#pragma once

#include <filesystem>

namespace platform {

inline constexpr const char* kProductTitle = "The Vexmoor Engine - Remastered";

// Empty when neither an absolute $XDG_DATA_HOME nor an absolute $HOME is set. The folder is not
// created here.
std::filesystem::path userFolder();

// Makes userFolder() answer `folder` (tests point it at a temporary folder); an empty path goes
// back to the environment. Call it before any thread reads the folder.
void setUserFolderOverride(const std::filesystem::path& folder);

}  // namespace platform
