#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/registry.h"
#include "runtime/dispatch.h"
#include "tests/harness/routine_harness.h"

namespace {

using namespace Sim68k;

class Registry : public vxtest::RoutineTest {};

TEST_F(Registry, ListsEveryRoutineOnceInAddressOrder) {
    const auto rows = game::routineRegistry();
    ASSERT_GE(rows.size(), 596u);
    EXPECT_EQ(rows.front().entry, 0x80000u);
    EXPECT_STREQ(rows.front().name, "gameMain");
    EXPECT_EQ(rows.back().entry, 0xA30C4u);
    std::set<std::string> names;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_TRUE(names.insert(rows[i].name).second) << "repeated name " << rows[i].name;
        if (i > 0) {
            EXPECT_LT(rows[i - 1].entry, rows[i].entry) << rows[i].name;
        }
    }
}

TEST_F(Registry, DispatchTableCoversTheCodeAreaAndNothingBelow) {
    for (uint32_t s = 0; s < (kCodeBase >> 1); ++s) ASSERT_EQ(dispatchTable[s], kNoRoutine) << s;
    for (uint32_t s = kCodeBase >> 1; s < kSlotCount; ++s) ASSERT_NE(dispatchTable[s], kNoRoutine) << s;

    struct Case {
        uint32_t address;
        uint32_t entryOfHolder;
    };
    const Case cases[] = {
        {0x80944, 0x80000},  // a code piece of gameMain inside another routine's range
        {0x80940, 0x808F8},
        {0x80948, 0x80948},
        {0x87636, 0x80000},  // quitToTitle
        {0xA30C4, 0xA30C4},
        {0xA80000, 0xA30C4},  // everything above the last entry is the last routine's
    };
    for (const Case& c : cases) {
        const RoutineSlot* slot = routineAt(c.address);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->entry, c.entryOfHolder) << std::hex << c.address << " is held by " << slot->name;
    }
}

// Second entries, shared tails and table-entered entries lie inside another routine's range: they
// have no row of their own (a row would cut the owner's text in two), yet callers and tables enter
// them by address, so the owner must hold an instruction label there.
TEST_F(Registry, EntriesInsideARoutineAreLabelsOfTheirOwner) {
    struct Case {
        uint32_t address;
        uint32_t owner;
    };
    const Case cases[] = {
        {0x814F4, 0x814EA},  // the 16-line bob of drawBob16x8
        {0x81BEE, 0x81B8E},  // blitFourPlaneRun32 behind setupBlit5Planes32's return
        {0x82A6C, 0x82A04},  // markAllTilesDirty in resetScrollState
        {0x82B48, 0x82A80},  // drawFullTileRows in redrawPlayfield
        {0x845D6, 0x845D2},  // brightenGivenPalette in brightenPaletteStep
        {0x8768E, 0x87684},  // the shop without the password page
        {0x878E6, 0x878CC},  // drawShopSpecialLists, drawShopMenuList, drawItemList
        {0x878F6, 0x878CC},
        {0x878FC, 0x878CC},
        {0x883DE, 0x883CA},  // the per-player body of resetCharacterStats
        {0x8B88A, 0x8B856},  // printTextListSmall
        {0x8C678, 0x8C656},  // showTimedTextScreen behind waitInputReleased
        {0x8CD3E, 0x8CB6E},  // drawQueuedRows, the shared tail of the layer passes
        {0x8D4B8, 0x8D44C},  // placePlayerAtCheckpoint
        {0x8D5E8, 0x8D55E},  // spawnOnePlayer
        {0x8EA8C, 0x8EA64},  // spawnColumnEffect, entered by no call but its table
        {0x8F202, 0x8F1FE},  // fireWeaponKind
        {0x90242, 0x90202},  // fireWeaponEightWaysAtSetPower, a stored routine address
        {0x92458, 0x9240C},  // loadSpriteBankRaw
        {0x9339A, 0x93398},  // pathDirectionTowardsTargets
        {0x93A7C, 0x93A5A},  // navGridBorderFill
        {0x93BF8, 0x93AAE},  // navGridFill
        {0x94A98, 0x94A48},  // applyControlByteDirect
        {0x9625E, 0x95FBA},  // endWallFollowerPause, held in a script
        {0x96A64, 0x96934},  // the five walker entries behind requestTargetPathB
        {0x96A6C, 0x96934},
        {0x99C44, 0x99BC2},  // hazardNextOp
        {0x9ACD6, 0x9ACD0},  // collectGold
        {0x9ACFC, 0x9ACFA},  // addEnergyCapped
        {0x9D1CA, 0x9D1A8},  // formatDecimal5, 3, 2 and 1
        {0x9D1EA, 0x9D1A8},
        {0x9D1FA, 0x9D1A8},
        {0x9D20A, 0x9D1A8},
        {0xA003E, 0x9FEB0},  // finalBattleRespawnInPlace inside playerDownScript
    };
    for (const Case& c : cases) {
        const RoutineSlot* slot = routineAt(c.address);
        ASSERT_NE(slot, nullptr) << std::hex << c.address;
        EXPECT_EQ(slot->entry, c.owner) << std::hex << c.address << " is held by " << slot->name;
        if (slot->fn != nullptr) {
            EXPECT_NE(labelTable[c.address >> 1], kNoLabel) << std::hex << c.address << " in " << slot->name;
        }
    }
}

// An entry name of a folder's entry namespace, as its header writes it.
struct EntryName {
    std::string folder;
    std::string name;
    std::string file;   // as game/ holds it: entries/<folder>.h for the owner's own names
    std::string where;  // file:line
    uint32_t address;
};

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The addresses of "kName = 0x...;" or "kName[] = {0x..., ...};" with the name; empty when the
// line is neither.
std::vector<uint32_t> namedAddresses(const std::string& line, std::string* name) {
    const std::string lead = "inline constexpr uint32_t k";
    const size_t equals = line.find(" = ");
    if (!startsWith(line, lead) || equals == std::string::npos || !endsWith(line, ";")) return {};
    *name = line.substr(lead.size() - 1, equals - (lead.size() - 1));
    if (endsWith(*name, "[]")) name->resize(name->size() - 2);
    for (char c : *name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return {};
    }
    const std::string value = line.substr(equals + 3, line.size() - equals - 4);
    std::vector<uint32_t> addresses;
    for (char c : value) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) && std::string_view("x, {}").find(c) == std::string_view::npos) return {};
    }
    for (size_t at = value.find("0x"); at != std::string::npos; at = value.find("0x", at + 2)) {
        addresses.push_back(static_cast<uint32_t>(std::stoul(value.substr(at), nullptr, 16)));
    }
    return addresses;
}

// Reads every game/<folder>/*.h for its entry namespaces; the names of game/entries/<folder>.h
// are that folder's, those of any other header its own folder's. A line there that is neither a
// named address, a list of them, nor the directive that reaches the other folders' names is a
// fault: a copy written as an alias or an expression would escape the checks below.
std::vector<EntryName> entryNamesInHeaders(std::vector<std::string>* faults) {
    namespace fs = std::filesystem;
    std::vector<EntryName> names;
    std::vector<fs::path> headers;
    for (const auto& folder : fs::directory_iterator(fs::path(VX_SOURCE_ROOT) / "game")) {
        if (!folder.is_directory()) continue;
        for (const auto& file : fs::directory_iterator(folder.path())) {
            if (file.path().extension() == ".h") headers.push_back(file.path());
        }
    }
    for (const fs::path& header : headers) {
        std::ifstream in(header);
        const std::string directory = header.parent_path().filename().string();
        const std::string folder = directory == "entries" ? header.stem().string() : directory;
        const std::string file = directory + "/" + header.filename().string();
        std::string line;
        bool inside = false;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string where = file + ":" + std::to_string(number);
            if (line == "namespace entry {" || (startsWith(line, "namespace game::") && endsWith(line, "::entry {"))) {
                inside = true;
                continue;
            }
            if (!inside) continue;
            if (startsWith(line, "}") && line.find("// namespace") != std::string::npos) {
                inside = false;
                continue;
            }
            const size_t comment = line.find("//");
            if (comment != std::string::npos) line.erase(comment);
            while (!line.empty() && line.back() == ' ') line.pop_back();
            if (line.empty() || line == "using namespace game::entries;") continue;
            std::string name;
            const std::vector<uint32_t> addresses = namedAddresses(line, &name);
            if (addresses.empty()) faults->push_back(where + ": " + line);
            for (uint32_t address : addresses) names.push_back({folder, name, file, where, address});
        }
    }
    return names;
}

// The folder of each registry row, as the row's host function names it.
std::map<uint32_t, std::string> registryFolders() {
    std::ifstream in(std::string(VX_SOURCE_ROOT) + "/game/registry.cpp");
    std::map<uint32_t, std::string> folders;
    std::string line;
    while (std::getline(in, line)) {
        const size_t open = line.find("{0x");
        const size_t function = line.find("\", &game::");
        if (open == std::string::npos || function == std::string::npos) continue;
        const size_t folder = function + 10;
        folders[static_cast<uint32_t>(std::stoul(line.substr(open + 1), nullptr, 16))] =
            line.substr(folder, line.find("::", folder) - folder);
    }
    return folders;
}

// A call by entry name goes to whatever address the name holds. Each routine's names stand once,
// in game/entries/<folder>.h of the folder that owns the routine, and each must be a place the
// runtime enters: a registry row, a code piece of gameMain or an instruction label of the routine
// holding it. Names outside game/entries/ would be out of reach of game/entries.h.
TEST_F(Registry, EveryEntryNameIsOneRegisteredEntryNamedByItsOwner) {
    std::vector<std::string> faults;
    const std::vector<EntryName> names = entryNamesInHeaders(&faults);
    for (const std::string& fault : faults) ADD_FAILURE() << "not an entry name: " << fault;
    ASSERT_GE(names.size(), 900u);

    const std::map<uint32_t, std::string> folders = registryFolders();
    ASSERT_EQ(folders.size(), game::routineRegistry().size());
    const auto pieces = game::gameMainPieces();
    const std::set<uint32_t> pieceSet(pieces.begin(), pieces.end());

    std::map<std::string, const EntryName*> byName;
    std::map<uint32_t, const EntryName*> byAddress;
    for (const EntryName& n : names) {
        EXPECT_EQ(n.file, "entries/" + n.folder + ".h") << n.name << " at " << n.where;
        const auto [named, newName] = byName.emplace(n.name, &n);
        if (!newName && named->second->where != n.where) {
            ADD_FAILURE() << n.name << " at " << n.where << " is named again at " << named->second->where;
        }
        const auto [other, newAddress] = byAddress.emplace(n.address, &n);
        if (!newAddress && other->second->name != n.name) {
            ADD_FAILURE() << n.name << " (" << n.where << ") and " << other->second->name << " ("
                          << other->second->where << ") give one address, " << std::hex << n.address;
        }

        const RoutineSlot* holder = routineAt(n.address);
        if (holder == nullptr || !holder->translated) {
            ADD_FAILURE() << n.name << " at " << n.where << ": " << std::hex << n.address << " is in no game routine";
            continue;
        }
        const bool row = holder->entry == n.address;
        const bool piece = pieceSet.count(n.address) != 0;
        const bool label = labelTable[n.address >> 1] != kNoLabel;
        EXPECT_TRUE(row || piece || label)
            << n.name << " at " << n.where << ": " << std::hex << n.address << " is no entry of " << holder->name;
        const auto folder = folders.find(holder->entry);
        ASSERT_NE(folder, folders.end()) << holder->name;
        EXPECT_EQ(n.folder, folder->second)
            << n.name << " at " << n.where << " names an address of " << holder->name;
    }
}

// The policy for a registered routine that is not built is the runtime's own (tested there with a
// table of its own); in the game every row must now be a routine that runs.
TEST_F(Registry, EveryRowIsABuiltRoutine) {
    for (const RoutineEntry& row : game::routineRegistry()) {
        EXPECT_NE(row.fn, nullptr) << row.name << " is not built";
    }
}

}  // namespace
