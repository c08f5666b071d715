#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The game folders from the bottom up, numbered as their subsystems are: the game flow's shared
// state first, then the display, the helpers and the loader, the bob and playfield drawing, the
// entities and the folders that update them, navigation, the camera and panel, sound, and the
// screens on top. A folder's headers include only headers of folders below it, so a change high
// up never rebuilds the ones beneath it and no two folders depend on each other. What lower
// folders share with higher ones lies in the leaves: game/game_vars.h and the entries headers.
// Sources are free: the game's entry routine, in flow, stands over every routine it runs.
const std::map<std::string, int> kFolderLayer = {
    {"flow", 10},     {"display", 11},    {"helpers", 12}, {"loading", 13},  {"bobs", 14},
    {"playfield", 15}, {"entities", 16},  {"update", 17},  {"players", 18},  {"weapons", 19},
    {"map", 20},      {"behaviours", 21}, {"navigation", 22}, {"camera", 23}, {"sound", 24},
    {"frontend", 25}, {"party", 26},      {"sequences", 27},
};

// A header of game/, as "game/<folder>/<name>" or "game/<name>".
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

std::vector<Source> gameHeaders() {
    const fs::path root(VX_SOURCE_ROOT);
    std::vector<Source> sources;
    for (const auto& file : fs::recursive_directory_iterator(root / "game")) {
        const std::string extension = file.path().extension().string();
        if (extension != ".h") continue;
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

bool isEntriesOfItsFolder(const std::string& path) { return folderOf(path) == "entries"; }

// Leaves hold constants only, so any folder may include them: the shared variables and each
// folder's entry names include nothing of game/, and game/entries.h gathers only the entry names.
bool isLeaf(const std::string& path) {
    return path == "game/game_vars.h" || path == "game/entries.h" || isEntriesOfItsFolder(path);
}

// The faults of one file's includes of game/.
std::vector<std::string> layerFaults(const Source& source) {
    std::vector<std::string> faults;
    const auto layer = kFolderLayer.find(source.folder);
    if (!source.folder.empty() && !isEntriesOfItsFolder(source.path) && layer == kFolderLayer.end()) {
        faults.push_back(source.path + ": folder " + source.folder + " has no place among the layers");
        return faults;
    }
    for (const auto& [number, included] : source.includes) {
        const std::string where = source.path + ":" + std::to_string(number) + " includes " + included;
        if (source.path == "game/entries.h") {
            if (!isEntriesOfItsFolder(included)) faults.push_back(where + ", not a folder's entry names");
            continue;
        }
        if (isLeaf(source.path)) {
            faults.push_back(where + ", but a leaf includes nothing of game/");
            continue;
        }
        if (isLeaf(included)) continue;
        const std::string target = folderOf(included);
        if (source.folder.empty()) {
            // The registry lists every folder's routines; a header at the top of game/ that
            // included a folder would tie each of its users to that folder.
            if (!target.empty()) faults.push_back(where + ", a folder's header");
            continue;
        }
        if (target.empty() || target == source.folder) continue;
        const auto targetLayer = kFolderLayer.find(target);
        if (targetLayer == kFolderLayer.end()) {
            faults.push_back(where + " of a folder that has no place among the layers");
        } else if (targetLayer->second >= layer->second) {
            faults.push_back(where + ": " + target + " (" + std::to_string(targetLayer->second) +
                             ") is not below " + source.folder + " (" + std::to_string(layer->second) + ")");
        }
    }
    return faults;
}

TEST(HeaderLayers, EveryFolderHeaderIncludesOnlyLeavesAndFoldersBelowIt) {
    const std::vector<Source> sources = gameHeaders();
    ASSERT_GT(sources.size(), 60u);
    for (const Source& source : sources) {
        for (const std::string& fault : layerFaults(source)) ADD_FAILURE() << fault;
    }
}

// The rule itself, on includes a careless edit would add.
TEST(HeaderLayers, RejectsUpwardIncludesCyclesAndLeavesThatGrow) {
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
        {"a higher folder's header", {"game/map/map_vars.h", "map", {{1, "game/camera/camera_vars.h"}}}, true},
        {"a higher folder's routines", {"game/display/display_ops.h", "display", {{1, "game/sound/sound.h"}}}, true},
        {"the entry names gathering a folder's header", {"game/entries.h", "", {{1, "game/map/map.h"}}}, true},
        {"a folder's entry names including the gathering", {"game/entries/map.h", "entries", {{1, "game/entries.h"}}}, true},
        {"a folder's entry names including its routines", {"game/entries/map.h", "entries", {{1, "game/map/map.h"}}}, true},
        {"a header at the top including a folder", {"game/registry.h", "", {{1, "game/flow/flow_vars.h"}}}, true},
        {"an unplaced folder", {"game/terrain/terrain.h", "terrain", {{1, "game/game_vars.h"}}}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!layerFaults(c.source).empty(), c.fault) << c.name;
    }
}

}  // namespace
