// Where the program's files live, and how a file name becomes a path inside its folder.
//
// The data folder holds the shipped data; the user folder holds what the program writes for the
// user. File names come from the game, from data files and from the host itself, so every name is
// confined to its folder: backslashes are folder separators, each component is looked up without
// regard to case, and a name that would leave its folder is refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// "./Data/" below the working directory, unless overridden.
std::filesystem::path dataFolderPath();
// $XDG_DATA_HOME (or ~/.local/share) plus the product title, built afresh on every use
// (platform::userFolder, whose override tests use); empty when no home folder is known.
std::filesystem::path userFolderPath();

// Points the data folder elsewhere (tests, tools); an empty path restores the default. Set it
// before any other thread reads files.
void overrideDataFolder(const std::filesystem::path& folder);

// A name that names a file directly in its folder: not empty, no folder separator, no drive or
// device colon, not "." or "..", no control character.
bool isPlainFileName(std::string_view name);

// The path `name` stands for inside `folder`, or nothing when the name is refused (empty,
// absolute, with a ".." component, or resolving outside the folder through a link) or, unless
// `forWriting`, when no such file exists. With `forWriting` a missing last component keeps the
// caller's spelling; the folders before it must exist.
std::optional<std::filesystem::path> resolveInFolder(const std::filesystem::path& folder,
                                                     std::string_view name,
                                                     bool forWriting = false);

// `name` as resolveInFolder looks it up: backslashes are '/', empty and "." components are left
// out ("Music\SHOP_15.ogg" is "Music/SHOP_15.ogg"). Every log line that names a file of a folder
// names it so, as it can be found there on this system.
std::string lookedUpName(std::string_view name);

// How many times resolveInFolder has read a folder's listing (tests): a listing is read once and
// again only when a lookup misses in a folder that has changed.
size_t folderListingsRead();

// One diagnostic line on standard error, for the file and image layers.
void logFileProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));
