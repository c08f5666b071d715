// Whole-file writes of user files: what they may replace, what the replacement keeps of the old
// file, and the temporaries a crash leaves behind.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "tests/harness/special_files.h"
#include "tests/harness/whole_file.h"

namespace {

namespace fs = std::filesystem;

using vxtest::readWhole;
using vxtest::writeWhole;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

using vxtest::makeSocket;

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Short: a socket's name must fit its address.
        root_ = fs::temp_directory_path() / ("vx-af-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        platform::setAtomicWriteInterruption(nullptr);
        fs::remove_all(root_);
    }
    fs::path root_;
};

// A link put where a user file belongs may lead to anything. Only a regular file is replaced;
// anything else (a pipe, a socket, a folder, /dev/null for a user who throws the file's writes
// away) stays what it is, and so does a name that is itself no regular file. The caller is told
// why, in words a message can carry.
TEST_F(AtomicFile, OnlyARegularFileIsReplacedWhateverALinkLeadsTo) {
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> make;
        fs::file_type type;
        int error;
        const char* reason;
    };
    const Case cases[] = {
        {"a pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, fs::file_type::fifo,
         platform::kNotARegularFile, "not a regular file"},
        {"a socket", &makeSocket, fs::file_type::socket, platform::kNotARegularFile, "not a regular file"},
        {"a folder", [](const fs::path& p) { return fs::create_directory(p); }, fs::file_type::directory, EISDIR,
         "Is a directory"},
    };
    enum class Reach { Named, Linked, LinkedTwice };
    for (const Case& c : cases) {
        for (const Reach reach : {Reach::Named, Reach::Linked, Reach::LinkedTwice}) {
            SCOPED_TRACE(std::string(c.what) + (reach == Reach::Named    ? ", named"
                                                : reach == Reach::Linked ? ", through a link"
                                                                         : ", through a link to a link"));
            const fs::path user = root_ / "u";
            const fs::path elsewhere = root_ / "e";
            fs::remove_all(user);
            fs::remove_all(elsewhere);
            fs::create_directories(user);
            fs::create_directories(elsewhere);
            const fs::path name = user / "b.txt";
            const fs::path thing = reach == Reach::Named ? name : elsewhere / "t";
            ASSERT_TRUE(c.make(thing));
            if (reach == Reach::Linked) fs::create_symlink(thing, name);
            if (reach == Reach::LinkedTwice) {
                fs::create_symlink(thing, elsewhere / "hop");
                fs::create_symlink(elsewhere / "hop", name);
            }
            const std::vector<std::string> before = namesIn(user);
            const std::vector<std::string> beforeElsewhere = namesIn(elsewhere);

            errno = 0;
            EXPECT_FALSE(platform::writeFileAtomically(name, "scores", 6));
            const int error = errno;
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(platform::reasonOf(error), c.reason);

            EXPECT_EQ(fs::symlink_status(thing).type(), c.type) << "replaced";
            if (reach != Reach::Named) {
                EXPECT_TRUE(fs::is_symlink(name)) << "the link was replaced";
            }
            EXPECT_EQ(namesIn(user), before) << "a temporary was left, or something else was made";
            EXPECT_EQ(namesIn(elsewhere), beforeElsewhere);
        }
    }
    // What the readers of user files ask before they open one.
    ASSERT_EQ(::mkfifo((root_ / "p").c_str(), 0600), 0);
    fs::create_symlink(root_ / "p", root_ / "to-p");
    writeWhole(root_ / "f", "x");
    fs::create_symlink(root_ / "f", root_ / "to-f");
    EXPECT_TRUE(platform::leadsToARegularFile(root_ / "to-f"));
    errno = 0;
    EXPECT_FALSE(platform::leadsToARegularFile(root_ / "to-p"));
    EXPECT_EQ(errno, platform::kNotARegularFile);
    EXPECT_FALSE(platform::leadsToARegularFile(root_));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_FALSE(platform::leadsToARegularFile(root_ / "none"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(platform::reasonOf(ENOENT), "No such file or directory");
    EXPECT_EQ(platform::reasonOf(0), "unknown error");
}

// A file kept in a shared folder (a board, the statistics, through a link) stays as readable to
// the others after a write as it was before. A file made afresh is the user's alone.
TEST_F(AtomicFile, AReplacedFileKeepsItsModeAndGroupAndANewOneIsTheUsersAlone) {
    const fs::path shared = root_ / "shared";
    fs::create_directories(shared);
    // Modes a write that kept the temporary's 0600, or took the umask's 0644, would lose.
    for (const mode_t mode : {0640, 0664, 0604, 0400, 0755}) {
        for (const bool linked : {false, true}) {
            char octal[8];
            std::snprintf(octal, sizeof(octal), "0%o", static_cast<unsigned>(mode));
            SCOPED_TRACE(std::string(octal) + (linked ? " through a link" : ""));
            const fs::path file = shared / "board.txt";
            const fs::path name = linked ? root_ / "board.txt" : file;
            fs::remove(file);
            fs::remove(name);
            writeWhole(file, "old");
            ASSERT_EQ(::chmod(file.c_str(), mode), 0);
            if (linked) fs::create_symlink(file, name);

            ASSERT_TRUE(platform::writeFileAtomically(name, "new", 3)) << std::strerror(errno);
            struct stat info {};
            ASSERT_EQ(::stat(file.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, mode);
            EXPECT_TRUE(S_ISREG(info.st_mode));
            if (linked) {
                EXPECT_TRUE(fs::is_symlink(name));
            }
            EXPECT_EQ(readWhole(file), "new");
        }
    }

    const fs::path fresh = root_ / "fresh.txt";
    ASSERT_TRUE(platform::writeFileAtomically(fresh, "new", 3));
    struct stat info {};
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // The group: any one as root; otherwise one of this process's other groups, when it has one.
    gid_t group = 0;
    if (::geteuid() == 0) {
        group = 4242;
    } else {
        std::vector<gid_t> groups(static_cast<size_t>(::getgroups(0, nullptr)));
        groups.resize(static_cast<size_t>(::getgroups(static_cast<int>(groups.size()), groups.data())));
        for (const gid_t g : groups) {
            if (g != ::getegid()) group = g;
        }
        if (group == 0) GTEST_SKIP() << "no group but its own to give a file";
    }
    const fs::path file = shared / "stats.txt";
    writeWhole(file, "old");
    ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), group), 0) << std::strerror(errno);
    ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
    fs::create_symlink(file, root_ / "stats.txt");
    ASSERT_TRUE(platform::writeFileAtomically(root_ / "stats.txt", "new", 3));
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
}

fs::path interrupted;
bool crashBeforeTheRename(const fs::path& temporary) {
    interrupted = temporary;
    return true;
}

void makeOld(const fs::path& p) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(11));
}

// A crash in a write through a link leaves its temporary beside the file the link leads to, not
// in the user folder: that one is removed there too, once old enough, and nothing else of a
// folder that is not the program's.
TEST_F(AtomicFile, StaleTemporariesBesideTheFilesOfTheUserFoldersLinksAreRemoved) {
    const fs::path user = root_ / "user";
    const fs::path drive = root_ / "drive";
    fs::create_directories(user / "profile" / "cloud");
    fs::create_directories(drive / "kept");
    fs::create_directories(drive / "folder");
    writeWhole(drive / "kept" / "stats.txt", "stat TOTAL_GOLD 5\n");
    fs::create_symlink(fs::path("..") / ".." / "drive" / "kept" / "stats.txt", user / "profile" / "stats.txt");

    platform::setAtomicWriteInterruption(&crashBeforeTheRename);
    EXPECT_FALSE(platform::writeFileAtomically(user / "profile" / "stats.txt", "stat TOTAL_GOLD 6\n", 18));
    platform::setAtomicWriteInterruption(nullptr);
    ASSERT_EQ(interrupted.parent_path(), fs::canonical(drive / "kept")) << "made beside the linked file";
    ASSERT_TRUE(fs::exists(interrupted));
    makeOld(interrupted);

    struct Beside {
        fs::path path;
        bool old;
        bool removed;
    };
    const Beside others[] = {
        {drive / "kept" / ".stats.txt.vx-write.Qw3Er4", false, false},  // a write under way now
        {drive / "kept" / ".stats.txt.vx-write.Qw3Er", true, false},    // five letters: not a temporary
        {drive / "kept" / ".stats.txt.vx-write.Qw3E_4", true, false},
        {drive / "kept" / ".notes.txt.vx-write.Qw3Er4", true, false},   // another file's, not the program's
        {drive / "kept" / ".stats.txtx.vx-write.Qw3Er4", true, false},
        {drive / "kept" / ".stats.txt.vx-write.Zx9Cv8", true, true},    // another crash's
        // The person's own files: of the old form of a temporary, without the program's marker.
        {drive / "kept" / ".stats.txt.backup", true, false},
        {drive / "kept" / ".stats.txt.Zx9Cv8", true, false},
        {drive / "kept" / ".stats.txt.vx-writeZx9Cv8", true, false},
        {drive / "folder" / ".options.bin.vx-write.Zx9Cv8", true, false},  // behind a link to a folder
    };
    for (const Beside& b : others) {
        writeWhole(b.path, "x");
        if (b.old) makeOld(b.path);
    }
    fs::create_symlink(drive / "folder", user / "linked-folder");
    fs::create_symlink(root_ / "unmounted" / "stats.txt", user / "gone.txt");  // leads nowhere now
    ASSERT_EQ(::mkfifo((drive / "kept" / "pipe").c_str(), 0600), 0);
    fs::create_symlink(drive / "kept" / "pipe", user / "profile" / "cloud" / "pipe");

    EXPECT_EQ(platform::removeStaleTemporaries(user), 2u);
    EXPECT_FALSE(fs::exists(interrupted));
    for (const Beside& b : others) EXPECT_EQ(fs::exists(b.path), !b.removed) << b.path;
    EXPECT_EQ(readWhole(drive / "kept" / "stats.txt"), "stat TOTAL_GOLD 5\n");
    EXPECT_TRUE(fs::is_symlink(user / "profile" / "stats.txt"));
    EXPECT_TRUE(fs::is_symlink(user / "gone.txt"));
}

// In the user folder itself too, only the program's own form is a temporary: a person's hidden
// backup of the same shape as the old form stays, however old.
TEST_F(AtomicFile, OnlyTheProgramsOwnFormOfTemporaryIsRemovedInTheUserFolder) {
    const fs::path cloud = root_ / "user" / "profile" / "cloud";
    fs::create_directories(cloud);
    platform::setAtomicWriteInterruption(&crashBeforeTheRename);
    EXPECT_FALSE(platform::writeFileAtomically(cloud / "options.bin", "QVOP", 4));
    platform::setAtomicWriteInterruption(nullptr);
    const std::string made = interrupted.filename().string();
    EXPECT_TRUE(made.starts_with(".options.bin.vx-write.")) << made;
    EXPECT_EQ(made.size(), std::string(".options.bin.vx-write.").size() + 6) << made;
    EXPECT_TRUE(platform::isTemporaryOf(made, "options.bin"));
    EXPECT_FALSE(platform::isTemporaryOf(made, "options.bi"));
    makeOld(interrupted);
    for (const char* name : {".options.bin.backup", ".options.bin.Zx9Cv8", ".notes.txt.old123"}) {
        writeWhole(cloud / name, "mine");
        makeOld(cloud / name);
    }
    EXPECT_EQ(platform::removeStaleTemporaries(root_ / "user"), 1u);
    EXPECT_FALSE(fs::exists(interrupted));
    EXPECT_EQ(namesIn(cloud), (std::vector<std::string>{".notes.txt.old123", ".options.bin.Zx9Cv8", ".options.bin.backup"}));
}

}  // namespace
