#include "app/data_folder.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "app/game_image_check.h"
#include "game/flow/flow_vars.h"
#include "platform/paths.h"
#include "platform/whole_file.h"
#include "platform/wrapped_text.h"
#include "runtime/boot.h"
#include "runtime/machine.h"
#include "runtime/snapshot.h"
#include "services/game_session.h"
#include "states/main_state.h"

namespace app {

namespace {

// The game image must reach the end of its copper list template, the last part of the image the
// game reads before writing there itself.
constexpr uint64_t kLeastGameImage =
    game::flow::kCopperListTemplate + game::flow::kCopperListBytes - Sim68k::kGameImageAddress;
// A character bank holds 48 sprite frames of 0x200 bytes.
constexpr uint64_t kLeastCharacterBank = 48 * 0x200;
// The shot bank is laid out like the game's 0x2900-byte shot block, but the in-between sprites
// only ever come from its directional frames, 40 to 71 and 88 to 119 of 0x40 bytes each: a bank
// that ends after frame 119 has every byte the program reads.
constexpr uint64_t kLeastShotBank = 120 * 0x40;
// A snapshot file is one zlib stream of the machine image, which even stored without packing
// takes only 5 bytes more per 65535 and 6 for the stream: a longer file is left unread here (its
// load reports it), so that the check never reads a huge file whole.
constexpr uint64_t kMostSnapshotFile =
    Sim68k::SnapshotImage::kSize + 5 * (Sim68k::SnapshotImage::kSize / 65535 + 1) + 6;

}  // namespace

std::filesystem::path dataFolder() { return dataFolderPath(); }

const std::vector<std::string>& requiredDataFiles() {
    // The game image, and the shipped snapshots under the names their loaders ask for: without
    // one, the menu or a new game would show a black window for ever.
    static const std::vector<std::string> files = [] {
        std::vector<std::string> list = {"Game.bin", kMainMenuSnapshot, kIntroSnapshot};
        list.insert(list.end(), std::begin(services::shippedStartNames), std::end(services::shippedStartNames));
        return list;
    }();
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

namespace {

// What opening and reading the files of dataFileSizes() in `folder` found.
struct FileScan {
    std::vector<std::string> folders;     // "Game.bin": a folder where the file belongs
    std::vector<std::string> unreadable;  // "Game.bin (Permission denied)"
    std::vector<std::string> wrongSize;   // "Game.bin (2 bytes; expected 539394 to 16252928)"
    std::string foreignImage;             // why a readable Game.bin of a usable size is not the game's
    Sim68k::BootFiles files;              // in the order of dataFileSizes()
};

bool isFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A link under `name` in `folder` (whatever its case, as the files are looked up) that leads
// nowhere, as a person is to be told of it: with where it leads ("Game.bin (a link to
// /media/games/Data/Game.bin)"). Empty when there is none. `target` is where it leads.
std::string deadLinkFor(const std::filesystem::path& folder, const std::string& name, std::string& target) {
    std::error_code ec;
    for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        if (!sameIgnoringCase(entry->path().filename().string(), name)) continue;
        std::error_code linkError;
        if (!entry->is_symlink(linkError) || std::filesystem::exists(entry->path(), linkError)) continue;
        const std::filesystem::path leadsTo = std::filesystem::read_symlink(entry->path(), linkError);
        if (linkError) continue;
        target = leadsTo.string();
        return name + " (a link to " + target + ")";
    }
    return {};
}

bool hasSizeRange(const std::string& name) {
    for (const DataFileSize& file : dataFileSizes()) {
        if (file.name == name) return true;
    }
    return false;
}

// Each file is opened and read as boot or a load will use it: a name in the folder is not yet a
// file the program can use.
FileScan scanDataFiles(const std::filesystem::path& folder) {
    FileScan scan;
    for (size_t i = 0; i < dataFileSizes().size(); ++i) {
        const DataFileSize& file = dataFileSizes()[i];
        Sim68k::BootFile& kept = i == 0 ? scan.files.image : scan.files.highMemory[i - 1];
        const auto path = resolveInFolder(folder, file.name);
        if (!path) continue;
        kept.found = true;
        if (isFolder(*path)) {
            scan.folders.push_back(file.name);
            continue;
        }
        platform::WholeFile read = platform::readWholeFile(*path, file.most);
        if (!read.failure.empty()) {
            scan.unreadable.push_back(file.name + " (" + read.failure + ")");
            continue;
        }
        if (read.size < file.least || read.size > file.most) {
            scan.wrongSize.push_back(file.name + " (" + std::to_string(read.size) + " bytes; expected " +
                                     std::to_string(file.least) + " to " + std::to_string(file.most) + ")");
            continue;
        }
        if (i == 0) scan.foreignImage = foreignGameImage(read.bytes);
        kept.read = read.read;
        kept.bytes = std::move(read.bytes);
    }
    // The other required files, the shipped snapshots: their loads read them whole later, and
    // whether one loads is for the load to say.
    for (const std::string& name : requiredDataFiles()) {
        if (hasSizeRange(name)) continue;
        const auto path = resolveInFolder(folder, name);
        if (!path) continue;
        if (isFolder(*path)) {
            scan.folders.push_back(name);
            continue;
        }
        const platform::WholeFile read = platform::readWholeFile(*path, kMostSnapshotFile);
        if (!read.failure.empty()) scan.unreadable.push_back(name + " (" + read.failure + ")");
    }
    return scan;
}

}  // namespace

std::vector<std::string> damagedDataFiles(const std::filesystem::path& folder) {
    return scanDataFiles(folder).wrongSize;
}

std::vector<std::string> unreadableDataFiles(const std::filesystem::path& folder) {
    return scanDataFiles(folder).unreadable;
}

DataFolderCheck checkDataFolder(const std::filesystem::path& folder) {
    // What stands where a missing file belongs is said as what it is: a link that leads nowhere
    // is no missing file to the person who made it.
    std::vector<std::string> missing;
    std::vector<std::string> deadLinks;
    std::vector<std::string> targets;
    for (std::string& name : missingDataFiles(folder)) {
        std::string target;
        if (std::string link = deadLinkFor(folder, name, target); !link.empty()) {
            deadLinks.push_back(std::move(link));
            targets.push_back(std::move(target));
        } else {
            missing.push_back(std::move(name));
        }
    }
    // A file that cannot be read, of the wrong size or not the game's would boot to a black
    // window or a retry screen without a word.
    FileScan scan = scanDataFiles(folder);
    DataFolderCheck check;
    check.files = std::move(scan.files);
    const bool incomplete = !missing.empty() || !deadLinks.empty() || !scan.folders.empty();
    if (!incomplete && scan.unreadable.empty() && scan.wrongSize.empty() && scan.foreignImage.empty()) {
        return check;
    }
    std::error_code ec;
    const std::filesystem::path where = std::filesystem::absolute(folder, ec).lexically_normal();
    check.paths = std::move(targets);
    check.paths.push_back((ec ? folder : where).string());
    std::string& text = check.problem;
    text = std::string("The game's data folder is ") + (incomplete ? "incomplete" : "damaged") +
           ". Looked in: " + (ec ? folder : where).string();
    const auto list = [&text](const char* heading, const std::vector<std::string>& files) {
        if (files.empty()) return;
        text += heading;
        for (const std::string& file : files) text += " " + file;
    };
    list("\nMissing:", missing);
    list(deadLinks.size() == 1 ? "\nA link that leads nowhere:" : "\nLinks that lead nowhere:", deadLinks);
    list(scan.folders.size() == 1 ? "\nA folder where a file belongs:" : "\nFolders where files belong:",
         scan.folders);
    list("\nCannot read:", scan.unreadable);
    list("\nWrong size:", scan.wrongSize);
    if (!scan.foreignImage.empty()) text += "\n" + scan.foreignImage;
    text += scan.unreadable.empty() ? "\nCopy the game's data files into that folder and start again."
                                    : "\nCopy the game's data files into that folder, readable by you, and start again.";
    return check;
}

std::string dataFolderBoxText(const DataFolderCheck& check, size_t width) {
    return platform::wrapped(check.problem, width, check.paths);
}

std::string dataFolderProblem(const std::filesystem::path& folder) { return checkDataFolder(folder).problem; }

}  // namespace app
