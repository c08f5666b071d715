#include "app/data_folder.h"

#include <iterator>

#include "game/flow/flow_vars.h"
#include "platform/paths.h"
#include "runtime/boot.h"
#include "runtime/machine.h"

namespace app {

namespace {

// The game image must reach the end of its copper list template, the last part of the image the
// game reads before writing there itself.
constexpr uint64_t kLeastGameImage =
    game::flow::kCopperListTemplate + game::flow::kCopperListBytes - Sim68k::kGameImageAddress;
// A character bank holds 48 sprite frames of 0x200 bytes; the shot bank 0x2900 bytes of frames.
constexpr uint64_t kLeastCharacterBank = 48 * 0x200;
constexpr uint64_t kLeastShotBank = 0x2900;

}  // namespace

std::filesystem::path dataFolder() { return dataFolderPath(); }

const std::vector<std::string>& requiredDataFiles() {
    static const std::vector<std::string> files = {"Game.bin"};
    return files;
}

std::vector<std::string> missingDataFiles(const std::filesystem::path& folder) {
    std::vector<std::string> missing;
    for (const std::string& name : requiredDataFiles()) {
        if (!resolveInFolder(folder, name)) missing.push_back(name);
    }
    return missing;
}

const std::vector<DataFileSize>& dataFileSizes() {
    static const std::vector<DataFileSize> sizes = [] {
        std::vector<DataFileSize> list = {
            {"Game.bin", kLeastGameImage, Sim68k::kMemorySize - Sim68k::kGameImageAddress}};
        for (const Sim68k::HighMemoryFile& file : Sim68k::kHighMemoryFiles) {
            // The shot bank comes last.
            const bool shots = &file == &Sim68k::kHighMemoryFiles[std::size(Sim68k::kHighMemoryFiles) - 1];
            list.push_back({file.name, shots ? kLeastShotBank : kLeastCharacterBank,
                            Sim68k::kMemorySize - file.address});
        }
        return list;
    }();
    return sizes;
}

std::vector<std::string> damagedDataFiles(const std::filesystem::path& folder) {
    std::vector<std::string> damaged;
    for (const DataFileSize& file : dataFileSizes()) {
        const auto path = resolveInFolder(folder, file.name);
        if (!path) continue;
        std::error_code ec;
        const uint64_t size = std::filesystem::file_size(*path, ec);
        if (!ec && size >= file.least && size <= file.most) continue;
        damaged.push_back(file.name + " (" + (ec ? "size unknown" : std::to_string(size) + " bytes") +
                          "; expected " + std::to_string(file.least) + " to " +
                          std::to_string(file.most) + ")");
    }
    return damaged;
}

std::string dataFolderProblem(const std::filesystem::path& folder) {
    const std::vector<std::string> missing = missingDataFiles(folder);
    // A file of the wrong size would boot to a black window without a word.
    const std::vector<std::string> damaged = damagedDataFiles(folder);
    if (missing.empty() && damaged.empty()) return {};
    std::error_code ec;
    const std::filesystem::path where = std::filesystem::absolute(folder, ec).lexically_normal();
    std::string text = std::string("The game's data folder is ") + (missing.empty() ? "damaged" : "incomplete") +
                       ". Looked in: " + (ec ? folder : where).string();
    if (!missing.empty()) {
        text += "\nMissing:";
        for (const std::string& name : missing) text += " " + name;
    }
    if (!damaged.empty()) {
        text += "\nWrong size:";
        for (const std::string& file : damaged) text += " " + file;
    }
    text += "\nCopy the game's data files into that folder and start again.";
    return text;
}

}  // namespace app
