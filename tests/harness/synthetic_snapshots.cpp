// The synthetic game's shipped snapshots, made as a game's own are made: the game run from its
// start as a player runs it, through its intro, title and start choice, and each snapshot kept
// where the game itself asks the host to save that point. The runtime's own save writes them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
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
#include "tests/harness/whole_file.h"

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

// The snapshots a test program made of a game are kept on disk, beside the program, for the other
// processes of the same program: a run through the front end took 13 s under the address checker
// and 55 s under the race checker, and each process of a sharded test program made them again.
// A kept file serves only the very program file that wrote it (the same inode, size and time of
// change), so a rebuild makes them afresh; a file that does not read back whole is made again.
class KeptSnapshots {
public:
    explicit KeptSnapshots(uint64_t game) {
        std::error_code ec;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
        struct stat info {};
        if (ec || ::stat(program.c_str(), &info) != 0) return;
        const std::filesystem::path folder = program.parent_path() / "shipped-snapshots";
        std::filesystem::create_directories(folder, ec);
        char name[64];
        std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(game));
        path_ = folder / (program.filename().string() + "-" + name);
        program_ = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                    static_cast<uint64_t>(info.st_size), static_cast<uint64_t>(info.st_mtim.tv_sec),
                    static_cast<uint64_t>(info.st_mtim.tv_nsec)};
        // Held while the snapshots are looked for and, when not kept yet, made: the program's
        // other processes wait for them rather than make them too.
        lock_ = ::open((path_.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock_ >= 0) {
            while (::flock(lock_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~KeptSnapshots() {
        if (lock_ >= 0) ::close(lock_);
    }
    KeptSnapshots(const KeptSnapshots&) = delete;
    KeptSnapshots& operator=(const KeptSnapshots&) = delete;

    bool read(Files& files) const {
        if (lock_ < 0) return false;
        const std::string bytes = readWhole(path_);
        size_t at = 0;
        const auto take = [&](void* to, size_t n) {
            if (bytes.size() - at < n) return false;
            std::memcpy(to, bytes.data() + at, n);
            at += n;
            return true;
        };
        Identity wrote{};
        uint64_t count = 0;
        if (!take(&wrote, sizeof wrote) || wrote != program_ || !take(&count, sizeof count)) return false;
        Files read;
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t nameSize = 0, size = 0;
            if (!take(&nameSize, sizeof nameSize) || nameSize > bytes.size() - at) return false;
            std::string name = bytes.substr(at, nameSize);
            at += nameSize;
            if (!take(&size, sizeof size) || size > bytes.size() - at) return false;
            read[name].assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                              bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
            at += size;
        }
        uint32_t sum = 0;
        if (!take(&sum, sizeof sum) || at != bytes.size() ||
            sum != checksum(bytes.data(), at - sizeof sum)) {
            return false;
        }
        files = std::move(read);
        return true;
    }

    void write(const Files& files) const {
        if (lock_ < 0) return;
        std::string bytes;
        const auto put = [&](const void* from, size_t n) { bytes.append(static_cast<const char*>(from), n); };
        put(&program_, sizeof program_);
        const uint64_t count = files.size();
        put(&count, sizeof count);
        for (const auto& [name, data] : files) {
            const uint64_t nameSize = name.size(), size = data.size();
            put(&nameSize, sizeof nameSize);
            put(name.data(), name.size());
            put(&size, sizeof size);
            put(data.data(), data.size());
        }
        const uint32_t sum = checksum(bytes.data(), bytes.size());
        put(&sum, sizeof sum);
        const std::filesystem::path temporary = path_.string() + ".new";
        writeWhole(temporary, bytes);
        std::error_code ec;
        std::filesystem::rename(temporary, path_, ec);
    }

private:
    struct Identity {
        uint64_t device, inode, size, seconds, nanoseconds;
        bool operator==(const Identity&) const = default;
    };
    static uint32_t checksum(const char* data, size_t size) {
        return static_cast<uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
    }
    std::filesystem::path path_;
    Identity program_{};
    int lock_ = -1;
};

bool allMade(const Files& files) {
    return std::all_of(std::begin(kHandOvers), std::end(kHandOvers),
                       [&](const HandOver& h) { return files.count(h.shipped) != 0; });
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
    if (it != made.end()) return it->second;
    const KeptSnapshots disk(key);
    Files files;
    if (!disk.read(files)) {
        files = makeShippedSnapshots(game);
        if (allMade(files)) disk.write(files);
    }
    return made.emplace(key, std::move(files)).first->second;
}

}  // namespace vxtest
