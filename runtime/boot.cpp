#include "runtime/boot.h"

#include <cstring>
#include <vector>

#include "platform/file_loader.h"
#include "platform/paths.h"
#include "runtime/dispatch.h"
#include "runtime/log.h"
#include "runtime/machine.h"

namespace Sim68k {

namespace {

// Copies to emulated memory, saying so when the data does not fit below the top.
void placeInMemory(uint32_t address, const std::vector<uint8_t>& bytes, const char* what) {
    const size_t copied = copyToMemory(address, bytes.data(), bytes.size());
    if (copied < bytes.size()) {
        logMessage("%s runs past the top of emulated memory at 0x%06X: its last %zu bytes are "
                   "dropped",
                   what, address, bytes.size() - copied);
    }
}

}  // namespace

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

bool bootMachine(const BootInstallers& installers, std::string* error) {
    std::vector<uint8_t> image;
    if (IFileLoader* loader = fileLoader(); loader != nullptr) {
        if (!loader->readDataFile("Game.bin", image)) image.clear();
    } else {
        logMessage("no file loader: the machine boots without its data files");
    }
    loadGameImage(image.data(), image.size());

    if (installers.installGameRoutines != nullptr) {
        if (!installers.installGameRoutines(error)) return false;
    } else {
        buildDispatchTable();
    }
    if (installers.installHostServices != nullptr) installers.installHostServices();
    collectLabels();
    image = {};

    for (const HighMemoryFile& file : kHighMemoryFiles) loadFileIntoMemory(file.address, file.name);
    return true;
}

}  // namespace Sim68k
