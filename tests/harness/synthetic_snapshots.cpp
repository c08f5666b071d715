// The synthetic game's shipped snapshots, made as a game's own are made: the game run from its
// start as a player runs it, through its intro, title and start choice, and each snapshot kept
// where the game itself asks the host to save that point. The runtime's own save writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "game/flow/flow_vars.h"
#include "game/frontend/frontend_vars.h"
#include "game/registry.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "runtime/snapshot.h"
#include "tests/harness/game_run.h"
#include "tests/harness/synthetic_game.h"

namespace vxtest {

namespace {

using namespace Sim68k;
namespace fe = game::frontend;
using Files = std::map<std::string, std::vector<uint8_t>>;

// The saves the game asks for (not to the cloud) and the shipped file each point becomes.
struct HandOver {
    const char* saved;
    const char* shipped;
};
constexpr HandOver kHandOvers[] = {
    {"boot.bin", "intro.bin"},         // the untouched machine, about to boot into its intro
    {"frontend.bin", "mainmenu.bin"},  // the front end's start, its title menu next
    {"newgame0.bin", "newgame0.bin"},  {"newgame1.bin", "newgame1.bin"},
    {"password0.bin", "password0.bin"}, {"password1.bin", "password1.bin"},
};

// A way through the title and the start choice, by the menu choice each is left on (0 the first
// entry, 4 the second): the title's ONE (with the computer partner) or TWO, the start choice's
// NEW or CODE.
struct Path {
    uint16_t title, start;
    const char* reaches;
};
constexpr Path kPaths[] = {
    {0, 0, "newgame0.bin"}, {4, 0, "newgame1.bin"}, {0, 4, "password0.bin"}, {4, 4, "password1.bin"}};

// More than any path takes: the intro, the title and the start choice are a few hundred frames.
constexpr uint64_t kPathFrames = 3000;
constexpr uint16_t kStickDown = 0x0001, kStickUp = 0x0100;
// A press of five frames, let go for as many before the next: the menus take each once.
constexpr uint64_t kPressFrames = 10;

Files* kept = nullptr;

void keep(const std::string& name, const void* data, size_t size) {
    for (const HandOver& h : kHandOvers) {
        if (name != h.saved || kept == nullptr) continue;
        const auto* bytes = static_cast<const uint8_t*>(data);
        (*kept)[h.shipped].assign(bytes, bytes + size);
    }
}

// The code from `entry` to the next registered routine is running, or has called what runs now.
bool running(uint32_t entry) {
    const std::span<const RoutineEntry> routines = game::routineRegistry();
    const auto next = std::upper_bound(routines.begin(), routines.end(), entry,
                                       [](uint32_t e, const RoutineEntry& r) { return e < r.entry; });
    const uint32_t end = next != routines.end() ? next->entry : entry + 2;
    const auto inside = [&](uint32_t a) { return a >= entry && a < end; };
    return inside(programCounter) ||
           std::any_of(dispatchStack.begin(), dispatchStack.end(), [&](int32_t a) { return inside(static_cast<uint32_t>(a)); });
}

bool isShippedSnapshot(const std::string& name) {
    return std::any_of(std::begin(kHandOvers), std::end(kHandOvers),
                       [&](const HandOver& h) { return name == h.shipped; });
}

// FNV-1a over the game's files, the shipped snapshots left out: the game they are made from.
uint64_t fingerprint(const SyntheticGame& game) {
    uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    for (const auto& [name, bytes] : game.files) {
        if (isShippedSnapshot(name)) continue;
        mix(reinterpret_cast<const uint8_t*>(name.data()), name.size() + 1);
        const uint64_t size = bytes.size();
        mix(reinterpret_cast<const uint8_t*>(&size), sizeof size);
        mix(bytes.data(), bytes.size());
    }
    return h;
}

Files makeShippedSnapshots(const SyntheticGame& game) {
    Files files;
    GameRun run(game);
    std::string error;
    if (!run.freshMachine(&error)) {
        ADD_FAILURE() << "the synthetic game does not boot: " << error;
        return files;
    }
    kept = &files;
    // GameRun puts the storage back as it found it.
    snapshotStorage.keepLocalSave = &keep;
    run.blankWhenTheFlipWaits = true;
    for (const Path& path : kPaths) {
        if (&path == &kPaths[0]) {
            // From the start: fire leaves the intro; the boot's and the front end's saves are made
            // on the way.
            run.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}};
        } else {
            // From the front end's start, as the menu snapshot holds it.
            if (files.count("mainmenu.bin") == 0) break;
            run.snapshots["mainmenu.bin"] = files["mainmenu.bin"];
            if (!requestSnapshotLoad("mainmenu.bin", true)) {
                ADD_FAILURE() << "the front end's start cannot be loaded";
                break;
            }
            run.script.clear();
            run.oracles.arm();
        }
        uint64_t next = 0;
        run.onFrame = [&](uint64_t frame) {
            if (files.count(path.reaches) != 0) {
                runState = Stopping;
                return;
            }
            if (frame < next) return;
            const bool title = running(fe::entry::kRunTitleMenu);
            if (!title && !running(fe::entry::kRunStartChoiceMenu)) return;
            const uint16_t wanted = title ? path.title : path.start;
            const uint16_t choice = readWord(game::flow::kVariables + fe::kMenuChoice);
            const uint16_t stick = choice < wanted ? kStickDown : choice > wanted ? kStickUp : 0;
            run.script.push_back({frame + 1, stick == 0, stick});
            run.script.push_back({frame + 6, false, 0});
            next = frame + kPressFrames;
        };
        run.stopAtFrame = run.frames + kPathFrames;
        const std::vector<UnbuiltCall> unbuilt = run.enter(game::flow::entry::kGameMain);
        for (const UnbuiltCall& u : unbuilt) ADD_FAILURE() << "reached routine " << u.name << ", which is not built";
        EXPECT_EQ(files.count(path.reaches), 1u) << path.reaches << " was not saved by frame " << run.frames;
    }
    kept = nullptr;
    for (const HandOver& h : kHandOvers) EXPECT_EQ(files.count(h.shipped), 1u) << h.shipped << " was not made";
    return files;
}

}  // namespace

const Files& shippedSnapshots(const SyntheticGame& game) {
    // Made once per game in a process: a run through the front end takes a while, and many
    // tests write the same game's folder.
    static std::mutex lock;
    static std::map<uint64_t, Files> made;
    std::lock_guard<std::mutex> guard(lock);
    const uint64_t key = fingerprint(game);
    auto it = made.find(key);
    if (it == made.end()) it = made.emplace(key, makeShippedSnapshots(game)).first;
    return it->second;
}

}  // namespace vxtest
