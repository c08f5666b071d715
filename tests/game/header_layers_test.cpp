#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The game folders from the bottom up, in the order their includes have, headers and sources
// alike: sound (a code piece of the game's entry routine asks its music sequencer's guard), the
// game flow's shared state and entry routine, then the display, the helpers and the loader, the bob
// and playfield drawing, the entities and the folders that update them, navigation, the camera and
// panel, and the screens on top. A folder's files include only files of folders below it, so a
// change high up never rebuilds the ones beneath it and no two folders depend on each other. What
// lower folders share with higher ones lies in the leaves: game/game_vars.h and the entry names.
const std::vector<std::string> kFoldersBottomUp = {
    "sound",   "flow",    "display", "helpers",    "loading",    "bobs",   "playfield", "entities", "update",
    "players", "weapons", "map",     "behaviours", "navigation", "camera", "frontend",  "party",    "sequences",
};

// The leaf folder: each game folder's entry names, as game/entries/<folder>.h.
const std::string kEntriesFolder = "entries";

// A file of game/, as "game/<folder>/<name>" or "game/<name>".
struct Source {
    std::string path;
    std::string folder;  // empty at the top of game/
    std::vector<std::pair<int, std::string>> includes;  // line number, included "game/..." path
};

std::string folderOf(const std::string& path) {
    const size_t first = path.find('/');
    const size_t second = path.find('/', first + 1);
    return second == std::string::npos ? std::string() : path.substr(first + 1, second - first - 1);
}

bool isHeader(const std::string& path) { return path.size() > 2 && path.compare(path.size() - 2, 2, ".h") == 0; }

// Headers, sources and the code pieces sources include.
std::vector<Source> gameFiles() {
    const fs::path root(VX_SOURCE_ROOT);
    std::vector<Source> sources;
    for (const auto& file : fs::recursive_directory_iterator(root / "game")) {
        const std::string extension = file.path().extension().string();
        if (extension != ".h" && extension != ".cpp" && extension != ".inc") continue;
        Source source;
        source.path = file.path().lexically_relative(root).generic_string();
        source.folder = folderOf(source.path);
        std::ifstream in(file.path());
        std::string line;
        const std::string lead = "#include \"game/";
        for (int number = 1; std::getline(in, line); ++number) {
            if (line.rfind(lead, 0) != 0) continue;
            const size_t close = line.find('"', lead.size());
            if (close != std::string::npos) source.includes.push_back({number, line.substr(10, close - 10)});
        }
        sources.push_back(std::move(source));
    }
    return sources;
}

// Leaves hold constants only, so any folder may include them: the shared variables and the entry
// names include nothing of game/ outside the leaf folder, and game/entries.h gathers only the
// entry names.
bool isLeaf(const std::string& path) {
    return path == "game/game_vars.h" || path == "game/entries.h" || folderOf(path) == kEntriesFolder;
}

int layerOf(const std::string& folder) {
    const auto at = std::find(kFoldersBottomUp.begin(), kFoldersBottomUp.end(), folder);
    return at == kFoldersBottomUp.end() ? -1 : static_cast<int>(at - kFoldersBottomUp.begin());
}

// The faults of one file's includes of game/, each with the file and line of the include.
std::vector<std::string> layerFaults(const Source& source) {
    std::vector<std::string> faults;
    const int layer = layerOf(source.folder);
    if (!source.folder.empty() && source.folder != kEntriesFolder && layer < 0) {
        faults.push_back(source.path + ": folder " + source.folder + " has no place among the layers");
        return faults;
    }
    for (const auto& [number, included] : source.includes) {
        const std::string where = source.path + ":" + std::to_string(number) + " includes " + included;
        const std::string target = folderOf(included);
        if (source.path == "game/entries.h" || source.folder == kEntriesFolder) {
            if (target != kEntriesFolder) faults.push_back(where + ", not of the entry names' leaf folder");
            continue;
        }
        if (isLeaf(source.path)) {
            faults.push_back(where + ", but a leaf includes nothing of game/");
            continue;
        }
        if (isLeaf(included)) continue;
        if (source.folder.empty()) {
            // The registry lists every folder's routines, so its source stands over them all; a
            // header at the top of game/ that included a folder would tie each of its users to
            // that folder.
            if (!target.empty() && isHeader(source.path)) faults.push_back(where + ", a folder's header");
            continue;
        }
        if (target.empty() || target == source.folder) continue;
        const int targetLayer = layerOf(target);
        if (targetLayer < 0) {
            faults.push_back(where + " of a folder that has no place among the layers");
        } else if (targetLayer >= layer) {
            faults.push_back(where + ": " + target + " (layer " + std::to_string(targetLayer) + ") is not below " +
                             source.folder + " (layer " + std::to_string(layer) + ")");
        }
    }
    return faults;
}

TEST(FolderLayers, EveryFolderFileIncludesOnlyLeavesAndFoldersBelowIt) {
    const std::vector<Source> sources = gameFiles();
    const auto count = [&](const std::string& extension) {
        return std::count_if(sources.begin(), sources.end(), [&](const Source& source) {
            return fs::path(source.path).extension() == extension;
        });
    };
    ASSERT_GT(count(".h"), 60);
    ASSERT_GT(count(".cpp"), 100);
    ASSERT_GT(count(".inc"), 20);
    ASSERT_EQ(std::count_if(sources.begin(), sources.end(),
                            [](const Source& source) { return source.folder == kEntriesFolder; }),
              static_cast<std::ptrdiff_t>(kFoldersBottomUp.size()));
    for (const Source& source : sources) {
        for (const std::string& fault : layerFaults(source)) ADD_FAILURE() << fault;
    }
}

// The rule itself, on includes a careless edit would add.
TEST(FolderLayers, RejectsUpwardIncludesCyclesAndLeavesThatGrow) {
    struct Case {
        const char* name;
        Source source;
        bool fault;
    };
    const Case cases[] = {
        {"a folder's own header", {"game/map/map_vars.h", "map", {{1, "game/map/map.h"}}}, false},
        {"a lower folder's header", {"game/map/map_vars.h", "map", {{1, "game/entities/entities_vars.h"}}}, false},
        {"another folder's entry names", {"game/display/display_vars.h", "display", {{1, "game/entries/party.h"}}}, false},
        {"all entry names", {"game/display/display_ops.h", "display", {{1, "game/entries.h"}}}, false},
        {"a source on a lower folder", {"game/flow/game_main.cpp", "flow", {{14, "game/sound/sound.h"}}}, false},
        {"the registry over every folder", {"game/registry.cpp", "", {{22, "game/sequences/sequences.h"}}}, false},
        {"entry names on other entry names", {"game/entries/map.h", "entries", {{3, "game/entries/flow.h"}}}, false},
        {"a higher folder's header", {"game/map/map_vars.h", "map", {{1, "game/camera/camera_vars.h"}}}, true},
        {"a higher folder's routines", {"game/display/display_ops.h", "display", {{1, "game/frontend/frontend.h"}}}, true},
        {"a folder on the one above it", {"game/flow/flow.h", "flow", {{1, "game/display/display.h"}}}, true},
        {"a source on a higher folder", {"game/loading/levels.cpp", "loading", {{1, "game/camera/camera.h"}}}, true},
        {"a code piece on a higher folder", {"game/flow/pieces/piece_0A2B06.inc", "flow", {{1, "game/party/party.h"}}}, true},
        {"the entry names gathering a folder's header", {"game/entries.h", "", {{1, "game/map/map.h"}}}, true},
        {"entry names including the gathering", {"game/entries/map.h", "entries", {{1, "game/entries.h"}}}, true},
        {"entry names including their folder's routines", {"game/entries/map.h", "entries", {{1, "game/map/map.h"}}}, true},
        {"the shared variables including entry names", {"game/game_vars.h", "", {{1, "game/entries/map.h"}}}, true},
        {"a header at the top including a folder", {"game/registry.h", "", {{1, "game/flow/flow_vars.h"}}}, true},
        {"an unplaced folder", {"game/terrain/terrain.h", "terrain", {{1, "game/game_vars.h"}}}, true},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> faults = layerFaults(c.source);
        EXPECT_EQ(!faults.empty(), c.fault) << c.name;
        if (faults.empty() || c.source.folder == "terrain") continue;
        // A fault names the file and line of the include, so it can be found and moved.
        ASSERT_EQ(c.source.includes.size(), 1u) << c.name;
        const std::string where = c.source.path + ":" + std::to_string(c.source.includes[0].first) + " includes ";
        EXPECT_EQ(faults.front().rfind(where, 0), 0u) << c.name << ": " << faults.front();
    }
}

}  // namespace
