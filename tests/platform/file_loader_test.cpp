/*
 * Exercises the file loader through real files in a data folder and a user folder made for each
 * test, then the path helpers and the holder of the current loader. The fixture's folder object
 * installs its own disk loader, and the tests reach it through the interface. They write files
 * directly, look them up through the loader, and compare bytes, log text and what is left on disk.
 * The path tests touch only strings and an environment variable, and the last test manages the
 * holder itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/disk_file_loader.h"
#include "platform/paths.h"
#include "platform/user_folder.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using vxtest::pattern;

class FileLoader : public ::testing::Test {
protected:
    vxtest::TempFolders folders;
    // Must stay below `folders`: members are built in order of declaration, and it is the
    // constructor of `folders` that installs the loader fetched here.
    IFileLoader& loader = *fileLoader();
};

TEST_F(FileLoader, FindsNamesWhateverTheirCaseAndSeparators) {
    folders.dataFile("GAME.BIN", pattern(5));
    folders.dataFile("Sounds/Hit.wav", pattern(3, 9));
    struct Case {
        const char* name;
        std::vector<uint8_t> expected;
    };
    // The files on disk are GAME.BIN with bytes 0 to 4 and Sounds/Hit.wav with bytes 9, 10, 11, so
    // data from the wrong file would show.
    const Case cases[] = {
        {"GAME.BIN", pattern(5)},
        {"Game.bin", pattern(5)},
        {"sounds\\hit.WAV", pattern(3, 9)},
        {"SOUNDS/HIT.WAV", pattern(3, 9)},
        {"./Sounds//Hit.wav", pattern(3, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> data;
        ASSERT_TRUE(loader.readDataFile(c.name, data));
        EXPECT_EQ(data, c.expected);
        EXPECT_TRUE(loader.dataFileExists(c.name));
    }
}

// A game retrying a missing file in a loop must not read the folder on every try: the listing
// is read again only when a lookup misses and the folder has changed since.
TEST_F(FileLoader, TheFolderIsListedOnceAndAgainOnlyWhenAMissFindsItChanged) {
    folders.dataFile("GAME.BIN", pattern(5));
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Dating the folder an hour back makes the later change certain to give it a different time,
    // however coarse the file system's clock is.
    fs::last_write_time(folders.data(), longAgo);
    std::vector<uint8_t> data;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(loader.readDataFile("game.bin", data));
    // Taken after the first successful read, so the listing that read may have needed is not
    // counted against the loop.
    const size_t listed = folderListingsRead();
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(loader.readDataFile("Game.Bin", data));
        EXPECT_FALSE(loader.readDataFile("absent.bin", data));
    }
    EXPECT_EQ(folderListingsRead(), listed) << "neither hits nor misses in an unchanged folder list it";

    folders.dataFile("Late.DAT", pattern(2));  // the folder changes
    EXPECT_TRUE(loader.readDataFile("late.dat", data));
    EXPECT_EQ(data, pattern(2));
    EXPECT_EQ(folderListingsRead(), listed + 1);
    ::testing::internal::GetCapturedStderr();
}

// Covers steps to the parent with either separator, an absolute path, a link leading outside, and
// names that come down to the data folder itself. Reading, the existence check and writing must
// all refuse each of them.
TEST_F(FileLoader, RefusesNamesThatLeaveTheFolder) {
    vxtest::TempFolders::writeFile(folders.root() / "x", pattern(4));
    vxtest::TempFolders::writeFile(folders.root() / "outside" / "secret", pattern(4));
    folders.dataFile("Sub/inside", pattern(4));
    // "link/secret" contains no "..", so the text of the name alone does not show that it ends up
    // outside the folder.
    fs::create_directory_symlink(folders.root() / "outside", folders.data() / "link");
    // Names a file that exists inside the data folder, so it is refused for being absolute and not
    // for being missing. The string must outlive `names`, which keeps a pointer into it.
    const std::string absolute = (folders.data() / "Sub" / "inside").string();
    const char* names[] = {"../x", "Sub/../../x", "..\\x", absolute.c_str(), "link/secret", "",
                           "/", "Sub/.."};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> data = {0xEE};
        EXPECT_FALSE(loader.readDataFile(name, data));
        EXPECT_EQ(data, std::vector<uint8_t>{0xEE}) << "a refused read leaves the output alone";
        EXPECT_FALSE(loader.dataFileExists(name));
        EXPECT_FALSE(loader.writeDataFile(name, pattern(1)));
    }
    // The refused writes carried one byte, so a size still at 4 shows that none of them replaced
    // the file.
    EXPECT_EQ(fs::file_size(folders.root() / "outside" / "secret"), 4u) << "no write got out";
    EXPECT_EQ(fs::file_size(folders.root() / "x"), 4u);
}

TEST_F(FileLoader, MissingOrUnreadableDataFileFailsAndSaysWhere) {
    // A folder with a file's name is found by the lookup and fails only when read, which has to
    // give a different message from a missing file.
    fs::create_directory(folders.data() / "Folder.bin");
    struct Case {
        const char* name;
        const char* logged;
    };
    const Case cases[] = {
        {"RANGER16.BI4", "\"RANGER16.BI4\" not found in"},
        // Named as it was looked for here, not as the game spells it.
        {"Music\\SHOP_15.ogg", "\"Music/SHOP_15.ogg\" not found in"},
        {".\\Music\\\\title.ogg", "\"Music/title.ogg\" not found in"},
        {"Folder.bin", "cannot be read: Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> data = {1, 2};
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(loader.readDataFile(c.name, data));
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(data, (std::vector<uint8_t>{1, 2}));
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find(folders.data().string()), std::string::npos) << log;
    }
}

TEST_F(FileLoader, UserFilesAreWrittenWholeAndReplacedWhole) {
    // The fixture creates only the data folder, so the first write below also has to create the
    // user folder.
    EXPECT_FALSE(fs::exists(folders.user()));
    std::vector<uint8_t> data;
    EXPECT_FALSE(loader.readUserFile("options.bin", data));
    EXPECT_FALSE(loader.userFileExists("options.bin"));

    ASSERT_TRUE(loader.writeUserFile("options.bin", pattern(300)));
    // Writes bytes 100 to 106 over a file of 300. Overwriting in place without cutting the file
    // would leave 293 old bytes behind them.
    ASSERT_TRUE(loader.writeUserFile("OPTIONS.BIN", pattern(7, 100)));
    ASSERT_TRUE(loader.readUserFile("options.bin", data));
    EXPECT_EQ(data, pattern(7, 100)) << "a second write replaces the file, whatever its case";
    // A count of one also shows that OPTIONS.BIN did not become a second file beside options.bin.
    EXPECT_EQ(std::distance(fs::directory_iterator(folders.user()), fs::directory_iterator()), 1)
        << "no temporary file stays behind";
}

TEST_F(FileLoader, FailedWriteIsReportedAndKeepsTheOldFile) {
    ASSERT_TRUE(loader.writeDataFile("keep.bin", pattern(8)));
    fs::create_directory(folders.data() / "Dir");
    EXPECT_FALSE(loader.writeDataFile("Dir", pattern(8))) << "a folder cannot be replaced";
    // The folder NoSuch does not exist, and a data file write must fail there; the scan below
    // would report the folder if it had been created.
    EXPECT_FALSE(loader.writeDataFile("NoSuch/file.bin", pattern(8)));
    std::vector<uint8_t> data;
    ASSERT_TRUE(loader.readDataFile("keep.bin", data));
    EXPECT_EQ(data, pattern(8));
    // Looks for anything a failed write dropped in the folder, such as a partly written file under
    // another name.
    for (const auto& entry : fs::directory_iterator(folders.data())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "keep.bin" || name == "Dir") << name << " left behind";
    }
}

TEST(Paths, UserFolderFollowsTheDataHomeOrTheHomeFolder) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv and unsetenv below may invalidate the text that getenv pointed to.
    const std::string savedXdg = oldXdg != nullptr ? oldXdg : "";
    struct Case {
        const char* xdg;
        fs::path expected;
    };
    const fs::path home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    // Only an absolute XDG_DATA_HOME is followed. A relative one counts as unset and gives the
    // folder below HOME.
    const Case cases[] = {
        {"/srv/share", "/srv/share/The Vexmoor Engine - Remastered"},
        {"relative/share", home / ".local/share/The Vexmoor Engine - Remastered"},
        {nullptr, home / ".local/share/The Vexmoor Engine - Remastered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg != nullptr ? c.xdg : "(unset)");
        if (c.xdg != nullptr) {
            setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        if (!home.empty() || c.xdg != nullptr) {
            EXPECT_EQ(userFolderPath(), c.expected);
        }
    }
    // The old pointer is only compared with null here, which tells a variable that was unset from
    // one that was empty; the value comes from the copy.
    if (oldXdg != nullptr) {
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST(Paths, PlainNamesHaveNoFolderPart) {
    for (const char* good : {"GAME.BIN", "sp8x816.sin", "a b.c"}) {
        EXPECT_TRUE(isPlainFileName(good)) << good;
    }
    // Refused are the empty name, the two dot names, both separators, a colon and a control
    // character. Spaces and several dots are fine, as "a b.c" above shows.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "DF0:X", "x\n"}) {
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
    }
}

// What the log says is what the lookup looked for: a rule that kept a backslash, an empty or "."
// component, or dropped the leading separator of a refused name would show another file.
TEST(Paths, LogLinesNameFilesAsTheyAreLookedUp) {
    // A trailing separator goes, as an empty last component, while a leading one stays. ".." is
    // kept and not folded, so "a\\..\\b" shows as "a/../b" and not as "b".
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"Game.bin", "Game.bin"},
        {"Music\\SHOP_15.ogg", "Music/SHOP_15.ogg"},
        {"Sounds/hit.wav", "Sounds/hit.wav"},
        {".\\Sounds\\\\hit.wav", "Sounds/hit.wav"},
        {"a\\..\\b", "a/../b"},
        {"\\etc\\passwd", "/etc/passwd"},
        {"Music\\", "Music"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(lookedUpName(c.name), c.shown) << c.name;
}

TEST(FileLoaderHolder, CreatesTheDiskLoaderOnce) {
    // Empties the holder first, so that the next call has to make a loader and cannot keep one
    // left by earlier code.
    setFileLoader(nullptr);
    createFileLoader();
    IFileLoader* first = fileLoader();
    ASSERT_NE(dynamic_cast<DiskFileLoader*>(first), nullptr);
    // A second call must keep the existing loader, or pointers and references already handed out
    // would no longer match the current one.
    createFileLoader();
    EXPECT_EQ(fileLoader(), first);
    destroyFileLoader();
    EXPECT_EQ(fileLoader(), nullptr);
}

}  // namespace
