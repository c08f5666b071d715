// Names of data files as they come from the game's memory, from data files and from peers: the
// game's path read out of emulated memory, the plain-name checks, and the lookup inside the data
// folder (without regard to case, refusing names that leave it) for reading and for writing.
// The first byte picks where the name lies in memory: low, or against the top.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/disk_file_loader.h"
#include "platform/paths.h"
#include "runtime/machine.h"
#include "runtime/snapshot.h"
#include "services/load_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::filesystem::path& dataFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path f = fuzz::scratchFolder() / "Data";
        std::filesystem::create_directories(f / "Sounds");
        std::filesystem::create_directories(f / "Music");
        const uint8_t byte = 0;
        fuzz::writeFile(f / "Game.bin", {&byte, 1});
        fuzz::writeFile(f / "Sounds" / "Hit.wav", {&byte, 1});
        fuzz::writeFile(f / "fntVerdana12.fnt", {&byte, 1});
        std::filesystem::create_symlink("/", f / "Root");
        overrideDataFolder(f);
        return f;
    }();
    return folder;
}

void checkName(const std::string& name) {
    const std::filesystem::path& folder = dataFolder();
    (void)isPlainFileName(name);
    (void)Sim68k::isPlainSnapshotName(name);
    for (bool forWriting : {false, true}) {
        const auto path = resolveInFolder(folder, name, forWriting);
        if (!path) continue;
        // Whatever the name, the path stays inside the folder, links followed.
        static const std::filesystem::path real = std::filesystem::canonical(folder);
        std::error_code ignored;
        const std::filesystem::path relative = std::filesystem::weakly_canonical(*path, ignored).lexically_relative(real);
        if (relative.empty() || *relative.begin() == "..") std::abort();
    }
    DiskFileLoader loader;
    std::vector<uint8_t> bytes;
    (void)loader.dataFileExists(name);
    (void)loader.readDataFile(name, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputSplitter in(data, size);
    const bool atTop = (in.byte() & 1) != 0;
    const std::span<const uint8_t> rest = in.rest();
    if (rest.size() > 4096) return 0;
    const std::string name(rest.begin(), rest.end());
    checkName(name);

    // The same bytes as the game's path ("DF0:" and the name), unterminated when against the top.
    const uint32_t address = atTop ? Sim68k::kMemorySize - static_cast<uint32_t>(rest.size()) - 4 : 0x1000;
    Sim68k::copyToMemory(address, "DF0:", 4);
    Sim68k::copyToMemory(address + 4, rest.data(), rest.size());
    if (!atTop) Sim68k::writeByte(address + 4 + static_cast<uint32_t>(rest.size()), 0);
    if (const auto gameName = services::gameFileName(address)) {
        if (!isPlainFileName(*gameName)) std::abort();
        checkName(*gameName);
    }
    return 0;
}
