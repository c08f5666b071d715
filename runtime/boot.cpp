#include "runtime/boot.h"

#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/file_loader.h"
#include "platform/paths.h"
#include "runtime/dispatch.h"
#include "runtime/log.h"
#include "runtime/machine.h"

namespace Sim68k {

namespace {

constexpr size_t kHighMemoryFileCount = std::size(kHighMemoryFiles);
// Written by bootMachine on the main thread before the game thread exists, read by the game
// thread afterwards.
bool highMemoryMissing[kHighMemoryFileCount] = {};
// What boot left from the first file's address to the top of memory: the files as placed, a
// later file over an earlier one's overrun, untouched memory where a file is missing. Empty when
// no boot placed them. Same threads as highMemoryMissing.
constexpr uint32_t kHighMemoryBase = kHighMemoryFiles[0].address;
std::vector<uint8_t> highMemoryAtBoot;

// Copies to emulated memory, saying so when the data does not fit below the top.
void placeInMemory(uint32_t address, const std::vector<uint8_t>& bytes, const char* what) {
    const size_t copied = copyToMemory(address, bytes.data(), bytes.size());
    if (copied < bytes.size()) {
        logMessage("%s runs past the top of emulated memory at 0x%06X: its last %zu bytes are "
                   "dropped",
                   what, address, bytes.size() - copied);
    }
}

// A bank that is not there, or could not be read, is said once here with what the player sees
// without it (its reader has said why it could not be read).
bool placeHighMemoryFile(size_t index, BootFile& file) {
    const HighMemoryFile& bank = kHighMemoryFiles[index];
    if (file.read) {
        placeInMemory(bank.address, file.bytes, bank.name);
        file.bytes = {};
        return true;
    }
    const char* without = index + 1 == kHighMemoryFileCount ? "shots are" : "that character's players are";
    if (file.found) {
        logMessage("sprite bank \"%s\" was not read: %s drawn without in-between sprites", bank.name, without);
        return false;
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(dataFolderPath(), ec).lexically_normal();
    logMessage("sprite bank \"%s\" not found in %s: %s drawn without in-between sprites", bank.name,
               (ec ? dataFolderPath() : folder).c_str(), without);
    return false;
}

BootFile readBank(IFileLoader& loader, const char* name) {
    BootFile file;
    file.found = loader.dataFileExists(name);
    file.read = file.found && loader.readDataFile(name, file.bytes);
    return file;
}

}  // namespace

bool highMemoryFileLoaded(size_t index) { return index < kHighMemoryFileCount && !highMemoryMissing[index]; }

void resetHighMemoryFiles() {
    for (bool& missing : highMemoryMissing) missing = false;
    highMemoryAtBoot = {};
}

void restoreHighMemoryFiles() {
    if (!highMemoryAtBoot.empty()) copyToMemory(kHighMemoryBase, highMemoryAtBoot.data(), highMemoryAtBoot.size());
}

void loadGameImage(const uint8_t* image, size_t length) {
    std::memset(emulatedMemory, 0xFF, kMemorySize);
    std::memset(emulatedMemory + kCustomChipBase, 0, kCustomChipBytes);
    raiseAttention(kAttnCustom);
    if (image != nullptr && length > 0) {
        const size_t copied = copyToMemory(kGameImageAddress, image, length);
        if (copied < length) {
            logMessage("Game.bin runs past the top of emulated memory: its last %zu bytes are "
                       "dropped",
                       length - copied);
        }
    }
    dispatchStack.reserve(50);
    resumeStack.reserve(50);
}

bool loadFileIntoMemory(uint32_t address, const std::string& name) {
    IFileLoader* loader = fileLoader();
    if (loader == nullptr || !isPlainFileName(name)) return false;
    std::vector<uint8_t> bytes;
    if (!loader->readDataFile(name, bytes)) return false;
    placeInMemory(address & kAddressMask, bytes, name.c_str());
    return true;
}

bool bootMachine(const BootInstallers& installers, std::string* error, BootFiles* files) {
    IFileLoader* loader = fileLoader();
    BootFiles read;
    if (files == nullptr && loader != nullptr) {
        // A missing image is said by the loader.
        read.image.read = loader->readDataFile("Game.bin", read.image.bytes);
        for (size_t i = 0; i < kHighMemoryFileCount; ++i) {
            read.highMemory[i] = readBank(*loader, kHighMemoryFiles[i].name);
        }
    } else if (files == nullptr) {
        logMessage("no file loader: the machine boots without its data files");
    }
    const bool withoutFiles = files == nullptr && loader == nullptr;
    if (files == nullptr) files = &read;
    if (files->image.read) {
        loadGameImage(files->image.bytes.data(), files->image.bytes.size());
    } else {
        loadGameImage(nullptr, 0);
    }
    files->image.bytes = {};

    if (installers.installGameRoutines != nullptr) {
        if (!installers.installGameRoutines(error)) return false;
    } else {
        buildDispatchTable();
    }
    if (installers.installHostServices != nullptr) installers.installHostServices();
    collectLabels();

    for (size_t i = 0; i < kHighMemoryFileCount; ++i) {
        highMemoryMissing[i] = withoutFiles || !placeHighMemoryFile(i, files->highMemory[i]);
    }
    highMemoryAtBoot.assign(emulatedMemory + kHighMemoryBase, emulatedMemory + kMemorySize);
    return true;
}

}  // namespace Sim68k
