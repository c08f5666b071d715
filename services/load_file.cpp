/*
 * Serves the game's request for a data file: svcLoadFile turns the path in A0 into a plain
 * upper-case name through gameFileName, reads the whole file through the platform's loader and
 * copies as much as D1 allows. Emulated memory is written only once the read has worked, so a
 * failure needs nothing undone.
 */
#include "services/load_file.h"

#include <algorithm>
#include <vector>

#include "platform/file_loader.h"
#include "platform/paths.h"
#include "runtime/log.h"
#include "runtime/machine.h"

namespace services {
namespace {

char upperCase(uint8_t c) {
    return static_cast<char>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c);
}

void loadFailed() {
    Sim68k::D(0).value = -1;
    Sim68k::D(1).value = -1;
}

}  // namespace

std::optional<std::string> gameFileName(uint32_t pathAddress) {
    // The game passes its path with a drive prefix ("DF0:") in front of the name.
    std::optional<std::string> name =
        Sim68k::readTerminatedString((pathAddress & Sim68k::kAddressMask) + 4, kMaxGameFileName);
    if (!name) return std::nullopt;
    for (char& c : *name) c = upperCase(static_cast<uint8_t>(c));
    // Checked after the upper-casing, so the name tested is exactly the one handed to the loader.
    if (!isPlainFileName(*name)) return std::nullopt;
    return name;
}

void svcLoadFile(uint32_t) {
    const std::optional<std::string> name =
        gameFileName(static_cast<uint32_t>(Sim68k::A(0).value));
    if (!name) {
        Sim68k::logMessage("the game asked to load a file whose name is unusable (path at 0x%06X)",
                           static_cast<uint32_t>(Sim68k::A(0).value) & Sim68k::kAddressMask);
        loadFailed();
        return;
    }
    IFileLoader* loader = fileLoader();
    std::vector<uint8_t> bytes;
    if (loader == nullptr || !loader->readDataFile(*name, bytes)) {
        loadFailed();
        return;
    }
    // D1 is read as unsigned: -1 becomes 0xFFFFFFFF and so sets no practical limit, while 0 copies
    // nothing and still reports success.
    const size_t wanted =
        std::min<size_t>(bytes.size(), static_cast<uint32_t>(Sim68k::D(1).value));
    // The answer is what really landed: a destination near the top of memory takes less.
    const size_t copied = Sim68k::copyToMemory(
        static_cast<uint32_t>(Sim68k::A(1).value) & Sim68k::kAddressMask, bytes.data(), wanted);
    Sim68k::D(0).value = 0;
    Sim68k::D(1).value = static_cast<int32_t>(copied);
}

}  // namespace services
