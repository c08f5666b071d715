/*
 * Reads and writes named files in two folders, one for the program's data and one for the user's.
 * A name first goes through resolveInFolder, and only the path that gives is read or written.
 * Failures come back as false with a logged reason, except that a missing user file and the two
 * existence checks stay silent. No state is kept between calls: the folder is asked for anew each
 * time.
 */
#include "platform/disk_file_loader.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/whole_file.h"

namespace fs = std::filesystem;

namespace {

std::string shown(const fs::path& folder) {
    // Makes a relative folder readable in a message: "../data" seen from /home/u/game shows as
    // /home/u/data. Links are not followed, and if no absolute path can be had the folder is shown
    // as given.
    std::error_code ec;
    const fs::path absolute = fs::absolute(folder, ec);
    return (ec ? folder : absolute.lexically_normal()).string();
}

// Sizes are 32-bit signed byte counts throughout the program.
constexpr uint64_t kLargestFile = std::numeric_limits<int32_t>::max();

// The whole file, or false with the reason in `why`.
bool readWhole(const fs::path& path, std::vector<uint8_t>& data, std::string& why) {
    platform::WholeFile file = platform::readWholeFile(path, kLargestFile);
    if (!file.read) {
        // A failed read with no failure text means the size limit was passed, so the reason reads
        // "larger than 2147483647 bytes". `data` keeps its old contents on this path.
        why = file.failure.empty() ? "larger than " + std::to_string(kLargestFile) + " bytes" : file.failure;
        return false;
    }
    data = std::move(file.bytes);
    return true;
}

// Through a temporary file and a rename, so a reader never sees half a file and a failed write
// leaves the old one.
bool writeFile(const fs::path& folder, const std::string& name, const std::vector<uint8_t>& data) {
    std::error_code ec;
    // Makes the last folder level only, not its parents. The error is dropped because a folder
    // that could not be made shows up in the lookup below.
    fs::create_directory(folder, ec);
    const auto path = resolveInFolder(folder, name, true);
    if (!path) {
        logFileProblem("cannot write \"%s\" in %s: the name is refused or its folder is missing",
                       lookedUpName(name).c_str(), shown(folder).c_str());
        return false;
    }
    if (!platform::writeFileAtomically(*path, data.data(), data.size())) {
        logFileProblem("cannot write \"%s\": %s", platform::shownWithLinkTarget(*path).c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool exists(const fs::path& folder, const std::string& name) {
    // Looks the name up without opening the file, so true does not promise that a read will
    // succeed.
    return resolveInFolder(folder, name).has_value();
}

}  // namespace

bool DiskFileLoader::readDataFile(const std::string& name, std::vector<uint8_t>& data) {
    const fs::path folder = dataFolderPath();
    const auto path = resolveInFolder(folder, name);
    if (!path) {
        logFileProblem("data file \"%s\" not found in %s", lookedUpName(name).c_str(), shown(folder).c_str());
        return false;
    }
    if (std::string why; !readWhole(*path, data, why)) {
        logFileProblem("data file \"%s\" cannot be read: %s", path->c_str(), why.c_str());
        return false;
    }
    return true;
}

bool DiskFileLoader::writeDataFile(const std::string& name, const std::vector<uint8_t>& data) {
    return writeFile(dataFolderPath(), name, data);
}

bool DiskFileLoader::dataFileExists(const std::string& name) {
    return exists(dataFolderPath(), name);
}

bool DiskFileLoader::readUserFile(const std::string& name, std::vector<uint8_t>& data) {
    // A missing user file is the normal first run: no message.
    const auto path = resolveInFolder(userFolderPath(), name);
    if (!path) return false;
    if (std::string why; !readWhole(*path, data, why)) {
        logFileProblem("user file \"%s\" cannot be read: %s", path->c_str(), why.c_str());
        return false;
    }
    return true;
}

bool DiskFileLoader::writeUserFile(const std::string& name, const std::vector<uint8_t>& data) {
    return writeFile(userFolderPath(), name, data);
}

bool DiskFileLoader::userFileExists(const std::string& name) {
    return exists(userFolderPath(), name);
}
