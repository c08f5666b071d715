// The real program, run headless against the synthetic game's data folder: it opens its window,
// draws frames, writes its settings, and ends cleanly when asked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/app/synthetic_data_folder.h"
#include "tests/harness/running_program.h"
#include "tests/harness/synthetic_game.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using syntheticdata::kRunLimit;
using syntheticdata::ProgramRun;

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("vx-e2e-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "home");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Starts the program in `root_` with the given extra environment; `whileRunning` is polled
    // until the program ends and may signal it.
    ProgramRun run(const std::vector<std::string>& extraEnvironment,
            const std::function<void(pid_t)>& whileRunning = {}) {
        std::vector<std::string> environment = syntheticdata::headlessEnvironment(root_ / "home");
        environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
        ProgramRun result;
        // The program looks for Data/ below its working directory.
        vxtest::RunningProgram program(VX_PROGRAM_PATH, {}, environment, root_);
        if (!program.started()) {
            ADD_FAILURE() << "cannot start " << VX_PROGRAM_PATH;
            return result;
        }
        const auto deadline = Clock::now() + limit_;
        while (program.running()) {
            if (Clock::now() > deadline) {
                result.timedOut = true;
                program.kill();
                break;
            }
            if (whileRunning) whileRunning(program.pid());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        result.status = program.wait(std::chrono::milliseconds(0));
        result.signal = program.signal();
        result.errors = program.errors();
        return result;
    }

    // The program, started on the data folder as it stands, stops before the game with exit 1 and
    // says `expected` (and, when asked, the folder it looked in).
    void expectTheStartRefused(const std::string& expected, bool namesTheFolder) {
        const ProgramRun result = run({"VX_QUIT_AFTER_FRAMES=5"});
        ASSERT_FALSE(result.timedOut) << result.errors;
        EXPECT_EQ(result.signal, 0) << result.errors;
        EXPECT_EQ(result.status, 1) << result.errors;
        EXPECT_NE(result.errors.find(expected), std::string::npos) << result.errors;
        if (namesTheFolder) {
            EXPECT_NE(result.errors.find((root_ / "Data").string()), std::string::npos) << result.errors;
        }
        EXPECT_FALSE(fs::exists(optionsFile())) << "the program went on to start";
    }

    fs::path optionsFile() const {
        return root_ / "home" / "The Vexmoor Engine - Remastered" / "profile" / "cloud" /
               "options.bin";
    }

    fs::path root_;
    // How long a run may take before it counts as hung.
    std::chrono::seconds limit_ = kRunLimit;
};

TEST_F(EndToEnd, WithoutADataFolderSaysWhatIsMissingAndWhere) {
    const ProgramRun result = run({});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("Game.bin"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find((root_ / "Data").string()), std::string::npos) << result.errors;
}

// A game file cut short ends the start as a missing one does, before any window, with the file,
// its size and the sizes it may have.
TEST_F(EndToEnd, AGameFileCutShortStopsTheStartAndSaysWhich) {
    struct Case {
        const char* file;
        uint64_t size;
        const char* expected;
    };
    const Case cases[] = {
        {"Game.bin", 0, "Game.bin (0 bytes; expected 539394 to 16252928)"},
        {"Game.bin", 539393, "Game.bin (539393 bytes; expected 539394 to 16252928)"},
        {"RANGER16.BI4", 1, "RANGER16.BI4 (1 bytes; expected 24576 to 262144)"},
        {"ALCHEMIST16.BI4", 24575, "ALCHEMIST16.BI4 (24575 bytes; expected 24576 to 136704)"},
    };
    static const vxtest::SyntheticGame game = vxtest::buildSyntheticGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.size));
        fs::remove_all(root_ / "Data");
        game.writeTo(root_ / "Data");
        const fs::path cut = root_ / "Data" / c.file;
        if (!fs::exists(cut)) std::ofstream(cut, std::ios::binary).put('\0');
        fs::resize_file(cut, c.size);
        expectTheStartRefused(c.expected, true);
    }
}

// A place in the folder where a socket lies instead of a file: even the superuser cannot open it,
// so the start check has to say the system's reason.
bool putSocket(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    // Bound under a short name (socket paths are short), then moved into place.
    const fs::path bound = fs::temp_directory_path() / ("vx-socket-" + std::to_string(::getpid()));
    fs::remove(bound);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, bound.c_str(), sizeof address.sun_path - 1);
    const bool made = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    std::error_code ec;
    if (made) fs::rename(bound, path, ec);
    return made && !ec;
}

// A data file that is there but cannot be read stops the start as a damaged one does, named with
// the system's reason, before any window.
TEST_F(EndToEnd, AnUnreadableDataFileStopsTheStartWithTheSystemsReason) {
    enum class Make { kFolder, kSocket, kNoPermission };
    struct Case {
        const char* file;
        Make make;
        const char* expected;
    };
    const Case cases[] = {
        {"Game.bin", Make::kFolder, "A folder where a file belongs: Game.bin\n"},
        {"Game.bin", Make::kSocket, "Cannot read: Game.bin (No such device or address)"},
        {"Game.bin", Make::kNoPermission, "Cannot read: Game.bin (Permission denied)"},
        {"SP8X816.SIN", Make::kSocket, "Cannot read: SP8X816.SIN (No such device or address)"},
        {"RANGER16.BI4", Make::kNoPermission, "Cannot read: RANGER16.BI4 (Permission denied)"},
        {"mainmenu.bin", Make::kFolder, "A folder where a file belongs: mainmenu.bin\n"},
        {"password1.bin", Make::kNoPermission, "Cannot read: password1.bin (Permission denied)"},
        {"newgame0.bin", Make::kSocket, "Cannot read: newgame0.bin (No such device or address)"},
    };
    static const vxtest::SyntheticGame game = vxtest::buildSyntheticGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.expected);
        // The superuser reads a file whatever its mode.
        if (c.make == Make::kNoPermission && geteuid() == 0) continue;
        fs::remove_all(root_ / "Data");
        game.writeTo(root_ / "Data");
        const fs::path file = root_ / "Data" / c.file;
        switch (c.make) {
        case Make::kFolder:
            fs::remove(file);
            fs::create_directory(file);
            break;
        case Make::kSocket:
            fs::remove(file);
            ASSERT_TRUE(putSocket(file));
            break;
        case Make::kNoPermission:
            fs::permissions(file, fs::perms::none);
            break;
        }
        expectTheStartRefused(c.expected, true);
        fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
    }
}

// The shipped snapshots are required as Game.bin is: without one, the menu or a new game would
// show a black window for ever. Each missing in turn stops the start, named alone.
TEST_F(EndToEnd, AMissingShippedSnapshotStopsTheStartAndSaysWhich) {
    static const vxtest::SyntheticGame game = vxtest::buildSyntheticGame();
    for (const char* name : {"mainmenu.bin", "intro.bin", "newgame0.bin", "newgame1.bin", "password0.bin", "password1.bin"}) {
        SCOPED_TRACE(name);
        fs::remove_all(root_ / "Data");
        game.writeTo(root_ / "Data");
        ASSERT_TRUE(fs::remove(root_ / "Data" / name));
        expectTheStartRefused(std::string("Missing: ") + name + "\n", true);
    }
}

// A Game.bin of a size the game can have but without the game's display lists (all zeros,
// another edition, one word changed) stops the start with where it differs.
TEST_F(EndToEnd, AGameBinThatIsNotTheGameImageStopsTheStartAndSaysWhere) {
    struct Case {
        const char* name;
        uint32_t offset;  // a word set to `word` there; all zeros when `zeros`
        uint16_t word;
        bool zeros;
        const char* expected;
    };
    const Case cases[] = {
        {"all zeros", 0, 0, true,
         "Game.bin is not the game image this program runs: at offset 0x82492 (in-game list, the bank move "
         "before bank 0's high nibbles) expected 0x0106, found 0x0000"},
        // The game's copy of the picture list's first bitplane pointer, 0x105D0A.
        {"a bitplane register", 0x105D0A - 0x2CF8 - 0x80000, 0x00E2, false,
         "Game.bin is not the game image this program runs: at offset 0x83012 (picture list, bitplane 1 "
         "pointer (high word)) expected 0x00E0, found 0x00E2"},
    };
    static const vxtest::SyntheticGame game = vxtest::buildSyntheticGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_ / "Data");
        game.writeTo(root_ / "Data");
        std::vector<uint8_t> image = game.image.bytes();
        if (c.zeros) std::fill(image.begin(), image.end(), 0);
        if (!c.zeros) {
            ASSERT_LT(c.offset + 1, image.size());
            image[c.offset] = static_cast<uint8_t>(c.word >> 8);
            image[c.offset + 1] = static_cast<uint8_t>(c.word);
        }
        std::ofstream(root_ / "Data" / "Game.bin", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        expectTheStartRefused(c.expected, false);
    }
}

// The start check at its edges, where a rule one step off would refuse a good folder or hang the
// start: each size limit exactly and one past it, display-list ends where a search one slot short
// or a first word alone would go wrong, and a pipe or a folder where a data file belongs, which
// stops the start at once with the reason.
TEST_F(EndToEnd, TheStartCheckAtItsEdges) {
    // The game's copy of the lists lies this much above the image's offsets.
    constexpr uint32_t kCopyToFile = 0x10517E - 0x102486 + 0x80000;
    static const vxtest::SyntheticGame game = vxtest::buildSyntheticGame();
    const fs::path data = root_ / "Data";
    // The synthetic game's file cut, or lengthened with zeros, to `size` bytes.
    const auto sized = [&](const char* file, uint64_t size) {
        return [&data, file, size] {
            const fs::path path = data / file;
            ASSERT_TRUE(fs::exists(path)) << path;
            fs::resize_file(path, size);
        };
    };
    // Words of the image set where the game's copy of its lists has them.
    const auto words = [&](std::vector<std::pair<uint32_t, uint16_t>> plants) {
        return [&data, plants] {
            std::vector<uint8_t> image = game.image.bytes();
            for (const auto& [at, word] : plants) {
                ASSERT_LT(at - kCopyToFile + 1, image.size());
                image[at - kCopyToFile] = static_cast<uint8_t>(word >> 8);
                image[at - kCopyToFile + 1] = static_cast<uint8_t>(word);
            }
            std::ofstream(data / "Game.bin", std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        };
    };
    const auto pipe = [&](const char* file) {
        return [&data, file] {
            fs::remove(data / file);
            ASSERT_EQ(mkfifo((data / file).c_str(), 0600), 0) << std::strerror(errno);
        };
    };
    const auto folder = [&](const char* file) {
        return [&data, file] {
            fs::remove(data / file);
            fs::create_directory(data / file);
        };
    };
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* refused;  // what the refusal says; empty: the game starts
        const char* quiet;    // the file the started program's log never names
    };
    const Case cases[] = {
        {"Game.bin of the largest size", sized("Game.bin", 0xF80000), "", "Game.bin"},
        {"Game.bin one byte longer", sized("Game.bin", 0xF80001), "Wrong size: Game.bin (16252929 bytes", ""},
        {"the first bank up to the top of memory", sized("RANGER16.BI4", 0x40000), "", "RANGER16.BI4"},
        {"the first bank one byte longer", sized("RANGER16.BI4", 0x40001),
         "Wrong size: RANGER16.BI4 (262145 bytes; expected 24576 to 262144)", ""},
        {"the shot bank up to the top of memory", sized("SP8X816.SIN", 0x1B400), "", "SP8X816.SIN"},
        {"the shot bank one byte longer", sized("SP8X816.SIN", 0x1B401),
         "Wrong size: SP8X816.SIN (111617 bytes; expected 7680 to 111616)", ""},
        {"both patched waits holding the end pair",
         words({{0x105A3A, 0xFFFF}, {0x105A3C, 0xFFFE}, {0x105A46, 0xFFFF}, {0x105A48, 0xFFFE}}), "", "Game.bin"},
        {"an end right before the first patched wait", words({{0x105A36, 0xFFFF}, {0x105A38, 0xFFFE}}),
         "Game.bin is not the game image this program runs: at offset 0x82D3E (in-game list, an end before the "
         "moves the game writes up to 0x105BAE) expected no end, found 0xFFFF",
         ""},
        {"a wait whose first word is the end's", words({{0x1059CA, 0xFFFF}, {0x1059CC, 0xFF00}}), "", "Game.bin"},
        {"the picture list's end in its last slot",
         words({{0x105D32, 0x01FE}, {0x105D3A, 0xFFFF}, {0x105D3C, 0xFFFE}}), "", "Game.bin"},
        {"a pipe for Game.bin", pipe("Game.bin"), "Cannot read: Game.bin (not a regular file)", ""},
        {"a pipe for the shot bank", pipe("SP8X816.SIN"), "Cannot read: SP8X816.SIN (not a regular file)", ""},
        {"a folder for a bank", folder("BRAWLER16.BI4"), "A folder where a file belongs: BRAWLER16.BI4\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::remove_all(root_ / "home");
        fs::create_directories(root_ / "home");
        game.writeTo(data);
        c.make();
        if (*c.refused != 0) {
            // At once: a start held by a pipe's open would not end at all.
            limit_ = std::chrono::seconds(60);
            expectTheStartRefused(c.refused, false);
            continue;
        }
        limit_ = kRunLimit;
        const ProgramRun result = run({"VX_QUIT_AFTER_FRAMES=3"});
        ASSERT_FALSE(result.timedOut) << result.errors;
        EXPECT_EQ(result.signal, 0) << result.errors;
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_TRUE(fs::exists(optionsFile())) << "the program did not start";
        EXPECT_EQ(result.errors.find(c.quiet), std::string::npos) << result.errors;
    }
}

TEST_F(EndToEnd, RunsFramesDrawsTheWindowAndEndsCleanly) {
    vxtest::buildSyntheticGame().writeTo(root_ / "Data");
    const fs::path picture = root_ / "picture.ppm";
    const ProgramRun result = run({"VX_QUIT_AFTER_FRAMES=40", "VX_PICTURE_DUMP=" + picture.string()});
    ASSERT_FALSE(result.timedOut) << result.errors;
    EXPECT_EQ(result.signal, 0) << result.errors;
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_TRUE(fs::exists(optionsFile())) << "the settings were written on the first start";

    std::ifstream in(picture, std::ios::binary);
    ASSERT_TRUE(in) << "no picture was written";
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    ASSERT_EQ(magic, "P6");
    EXPECT_EQ(width, 640) << "the client area is 640 wide";
    EXPECT_GT(height, 400) << "400 rows of picture below the menu bar";
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    ASSERT_EQ(in.gcount(), static_cast<std::streamsize>(rgb.size()));
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        colours.insert(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
    }
    EXPECT_GT(colours.size(), 2u) << "the window is blank";
}

TEST_F(EndToEnd, EndsCleanlyWhenTheSystemAsksItToQuit) {
    vxtest::buildSyntheticGame().writeTo(root_ / "Data");
    bool asked = false;
    const ProgramRun result = run({}, [&](pid_t pid) {
        // The settings are written while the application starts; from then on it runs frames.
        if (!asked && fs::exists(optionsFile())) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            kill(pid, SIGTERM);
            asked = true;
        }
    });
    ASSERT_FALSE(result.timedOut) << result.errors;
    EXPECT_TRUE(asked);
    EXPECT_EQ(result.signal, 0) << result.errors;
    EXPECT_EQ(result.status, 0) << result.errors;
}

}  // namespace
