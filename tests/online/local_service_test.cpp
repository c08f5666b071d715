/*
 * Exercises the file-backed online service on real folders under the temporary directory: its
 * profile, its cloud files, its callback queue, and the statistics and leaderboard files beside
 * them. A typical test prepares a folder by hand, opens the service on it, acts, and then looks at
 * the disk itself rather than trusting the service's answers. Failures are provoked with real
 * obstacles such as folders, pipes, sockets and dangling links, or with a hook that stops a write
 * half way. The tests share process-wide state, namely the installed service, the user folder
 * override, the write hook and the environment, so each must leave these as it found them. A
 * service has to be closed before its profile is opened again, or the second one counts as another
 * copy on a profile in use.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "online/callback_queue.h"
#include "online/local_leaderboards.h"
#include "online/local_service.h"
#include "online/local_user_stats.h"
#include "online/null_service.h"
#include "online/service.h"
#include "online/steam_achievements.h"
#include "online/steam_manager.h"
#include "platform/atomic_file.h"
#include "platform/user_folder.h"
#include "runtime/snapshot.h"
#include "tests/harness/logged_lines.h"
#include "tests/harness/special_files.h"
#include "tests/harness/whole_file.h"

namespace {

namespace fs = std::filesystem;
using online::LocalOnlineService;
using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

using vxtest::readWhole;
using vxtest::writeWhole;

// Gives each test a folder of its own and a known USER, and puts the process-wide settings back
// whether the test passed or stopped early.
class LocalService : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time apart, and the test's name
        // keeps the tests of one process apart.
        root_ = fs::temp_directory_path() /
                ("vx-online-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that crashed may have left a folder under the same process id and test name; its
        // files would look like an existing profile.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Stays empty when USER is not set, so that TearDown can tell "unset it again" from "set
        // it to an empty string".
        if (const char* user = std::getenv("USER")) savedUser_ = user;
        // A new profile takes its name from USER, which is why the tests can expect "tester"
        // without writing it anywhere.
        setenv("USER", "tester", 1);
    }
    // Runs after a failed ASSERT too, which leaves the test body before its own resets; without
    // the resets here a write hook or folder override would reach the next test.
    void TearDown() override {
        platform::setAtomicWriteInterruption(nullptr);
        platform::setUserFolderOverride({});
        // A service that a test installed was a local of its body and is destroyed by now, so the
        // pointer to it must not stay installed.
        online::setService(nullptr);
        if (savedUser_) {
            setenv("USER", savedUser_->c_str(), 1);
        } else {
            unsetenv("USER");
        }
        fs::remove_all(root_);
    }

    // Opens the service on a folder under root_. A failure is recorded with its reason but null is
    // still returned, since ASSERT cannot be used in a function that returns a value; callers
    // check the pointer before using it.
    std::unique_ptr<LocalOnlineService> open(const std::string& user) {
        std::string error;
        auto s = LocalOnlineService::open(root_ / user, &error);
        EXPECT_NE(s, nullptr) << error;
        return s;
    }

    fs::path root_;
    std::optional<std::string> savedUser_;
};

// ---- Profile ----------------------------------------------------------------------------------

TEST_F(LocalService, ProfilesHaveStableDistinctIds) {
    // Lives outside the block so that the first service is closed before the same profile is
    // opened again, as between two runs of the program.
    uint64_t first = 0;
    {
        auto a = open("one");
        ASSERT_NE(a, nullptr);
        first = a->userId();
        // The upper 32 bits of an id are the fixed account base and the lower 32 are the profile's
        // own part, which must not be zero.
        EXPECT_EQ(first & 0xFFFFFFFF00000000ull, online::kIndividualAccountBase);
        EXPECT_NE(first & 0xFFFFFFFFull, 0u);
        EXPECT_EQ(a->userName(), "tester");
    }
    // With another USER in place, a name of "tester" on the second opening can only have come from
    // the stored profile.
    setenv("USER", "somebody-else", 1);
    auto again = open("one");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->userId(), first) << "the id is kept across runs";
    EXPECT_EQ(again->userName(), "tester") << "and so is the name";
    // This profile is made after USER changed, so it shows that the new value is used when there
    // is nothing stored.
    auto other = open("two");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->userId(), first);
    EXPECT_EQ(other->userName(), "somebody-else");
}

TEST_F(LocalService, DamagedProfileIsRemadeKeepingWhatIsStillGood) {
    // Has the right upper half and 0x1234 below it, so it is an id the service has to accept and
    // keep.
    const uint64_t goodId = online::kIndividualAccountBase | 0x1234;
    struct Case {
        const char* what;
        std::string content;
        bool keepsId;
        const char* name;
    };
    // Id and name are judged apart: a bad id is replaced while "Bob" stays, and a missing name is
    // filled in while the id stays. The id 12345 is a number but its upper 32 bits are zero, not
    // the account base. The garbage is 11 characters and the closing null byte, 12 in all. From
    // the last name only the escape and bell characters go, which leaves "[31mEve".
    const Case cases[] = {
        {"empty", "", false, "tester"},
        {"garbage", std::string("\x01\x02\xFF garbage", 12), false, "tester"},
        {"id not a number, name kept", "id=abc\nname=Bob\n", false, "Bob"},
        {"id of another layout", "id=12345\nname=Bob\n", false, "Bob"},
        {"id overflowing", "id=99999999999999999999999\nname=Bob\n", false, "Bob"},
        {"no name", "id=" + std::to_string(goodId) + "\n", true, "tester"},
        {"control characters in the name", "id=" + std::to_string(goodId) + "\r\nname=\x1b[31mEve\x07\n",
         true, "[31mEve"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path user = root_ / "user";
        fs::remove_all(user);
        // The folder is made by hand because the damaged file has to be there before the service
        // first opens.
        fs::create_directories(LocalOnlineService::profileFolderOf(user));
        writeWhole(LocalOnlineService::profileFolderOf(user) / "profile.txt", c.content);
        auto s = open("user");
        ASSERT_NE(s, nullptr);
        if (c.keepsId) {
            EXPECT_EQ(s->userId(), goodId);
        } else {
            // The lower half of a new id is not known beforehand, so just the account base can be
            // checked.
            EXPECT_EQ(s->userId() & 0xFFFFFFFF00000000ull, online::kIndividualAccountBase);
        }
        EXPECT_EQ(s->userName(), c.name);
        const uint64_t id = s->userId();
        // Closed first, so that the reopening is a new run and not a second copy beside this one.
        // Were the repair kept in memory only, the second opening would make another id.
        s.reset();
        auto reopened = open("user");
        EXPECT_EQ(reopened->userId(), id) << "the remade profile was stored";
    }
}

// A profile that is there but cannot be read is someone's: making a new one over it would take
// their leaderboard rows and statistics away. It stays as it is and the service does not open.
TEST_F(LocalService, AProfileThatCannotBeReadIsNamedAndLeftAsItIs) {
    // A valid id and name, so that the unreadable profile holds something that would be lost if it
    // were replaced.
    const uint64_t ownerId = online::kIndividualAccountBase | 0xBEEF;
    const std::string owner = "id=" + std::to_string(ownerId) + "\nname=Owner\n";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* reason;
        bool needsUnprivileged;  // root reads whatever the mode says
        const char* link = nullptr;  // what the profile links to, made by `make`
    };
    // A link whose file is gone: a profile kept on a drive not mounted yet, or in a folder moved.
    const char* const gone = "../../drive/vexmoor/profile.txt";
    // The reasons are the system's own texts for the error, except for the pipe, which is refused
    // for its type. The dangling link leads from the profile folder, so its two steps up end in
    // root_, where no "drive" exists.
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "kept"); }, "Is a directory", false},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file",
         false},
        {"no read permission",
         [&owner](const fs::path& p) {
             // The content goes in before the permissions are taken away, as the file cannot be
             // opened for writing afterwards.
             writeWhole(p, owner);
             fs::permissions(p, fs::perms::none);
         },
         "Permission denied", true},
        {"a link to a file not there", [gone](const fs::path& p) { fs::create_symlink(gone, p); },
         "No such file or directory", false, gone},
        {"a link to itself", [](const fs::path& p) { fs::create_symlink("profile.txt", p); },
         "Too many levels of symbolic links", false, "profile.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With root's rights the file could be read in spite of its mode, and the opening would
        // rightly succeed.
        if (c.needsUnprivileged && ::geteuid() == 0) continue;
        const fs::path user = root_ / "user";
        fs::remove_all(user);
        const fs::path profile = LocalOnlineService::profileFolderOf(user) / "profile.txt";
        fs::create_directories(profile.parent_path());
        c.make(profile);
        // symlink_status looks at the link itself. status would follow it and could not tell a
        // kept link from a plain file put in its place.
        const fs::file_type type = fs::symlink_status(profile).type();
        std::string error;
        EXPECT_EQ(LocalOnlineService::open(user, &error), nullptr);
        // The message names the profile and, for a link, the text of the link as it is stored, not
        // the path it resolves to.
        const std::string shown = profile.string() + (c.link ? std::string(" (a link to ") + c.link + ")" : "");
        EXPECT_EQ(error, "cannot read " + shown + ": " + c.reason + " (left as it is)");
        EXPECT_EQ(fs::symlink_status(profile).type(), type) << "replaced";
        if (c.link) {
            std::error_code ec;
            EXPECT_EQ(fs::read_symlink(profile, ec), c.link);
        }
        if (type == fs::file_type::regular) {
            // Reading is allowed again just for the comparison. The one case that leaves a regular
            // file here is the one without read permission.
            fs::permissions(profile, fs::perms::owner_read);
            EXPECT_EQ(readWhole(profile), owner);
        }
    }
}

TEST_F(LocalService, UserFolderThatCannotBeMadeFailsToOpen) {
    // A folder cannot be made below a plain file, whoever runs the test, so this fails for root as
    // well.
    writeWhole(root_ / "plain-file", "x");
    std::string error;
    EXPECT_EQ(LocalOnlineService::open(root_ / "plain-file" / "user", &error), nullptr);
    EXPECT_FALSE(error.empty());
    // An empty path, which is what the user folder is when there is none, must not be taken for
    // the current folder.
    EXPECT_EQ(LocalOnlineService::open({}, &error), nullptr);
}

// ---- Cloud files ------------------------------------------------------------------------------

TEST_F(LocalService, CloudFilesAreWholePlainFiles) {
    auto s = open("user");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->fileExists("options.bin"));
    EXPECT_EQ(s->fileSize("options.bin"), 0u);
    const Bytes first = bytesOf("first version");
    ASSERT_TRUE(s->fileWrite("options.bin", first.data(), first.size()));
    EXPECT_TRUE(s->fileExists("options.bin"));
    EXPECT_EQ(s->fileSize("options.bin"), first.size());
    EXPECT_EQ(readWhole(s->cloudFolder() / "options.bin"), "first version");

    // Shorter than the first version, so a write over the old bytes without cutting the file would
    // show up as a size other than 2.
    const Bytes second = bytesOf("v2");
    ASSERT_TRUE(s->fileWrite("options.bin", second.data(), second.size()));
    // The filler byte shows how far the read wrote: "v2" takes places 0 and 1, and place 2 must
    // still be 0xEE.
    Bytes back(16, 0xEE);
    EXPECT_EQ(s->fileRead("options.bin", back.data(), back.size()), 2u);
    EXPECT_EQ(back[0], 'v');
    EXPECT_EQ(back[2], 0xEE) << "nothing past the file is touched";
    EXPECT_EQ(s->fileRead("options.bin", back.data(), 1), 1u) << "at most the room given";
    // The directory iterator lists names that start with a dot as well, so a hidden temporary
    // would be found.
    for (const fs::directory_entry& e : fs::directory_iterator(s->cloudFolder())) {
        EXPECT_EQ(e.path().filename(), "options.bin") << "no temporary is left behind";
    }
}

TEST_F(LocalService, NamesThatCouldLeaveTheCloudFolderAreRefused) {
    auto s = open("user");
    ASSERT_NE(s, nullptr);
    const Bytes data = bytesOf("x");
    // The limit on the length is 64: 65 letters are refused here and 64 are accepted at the end.
    // The last name is given with its length of 8 because it has a null byte inside, where a C
    // string would end after "nul".
    for (const std::string& name : std::vector<std::string>{
             "../escape.bin", "a/b.bin", "/tmp/abs.bin", "", ".", "..", ".hidden", "with space.bin",
          std::string(65, 'a'), std::string("nul\0.bin", 8)}) {
        EXPECT_FALSE(online::isPlainCloudName(name)) << name;
        EXPECT_FALSE(s->fileWrite(name, data.data(), data.size())) << name;
        EXPECT_FALSE(s->fileExists(name)) << name;
        EXPECT_EQ(s->fileRead(name, nullptr, 0), 0u);
    }
    // The cloud folder lies directly in the profile folder, so this is where "../escape.bin" would
    // have landed.
    EXPECT_FALSE(fs::exists(s->profileFolder() / "escape.bin"));
    EXPECT_TRUE(online::isPlainCloudName("levelstart_p2p.bin"));
    EXPECT_TRUE(online::isPlainCloudName(std::string(64, 'a')));
}

// The callers (options, bindings, snapshots) save on a change and do not try again, so the
// service names every failed write, with the reason, once.
TEST_F(LocalService, AFailedCloudWriteIsLoggedWithTheFileAndWhy) {
    auto s = open("user");
    ASSERT_NE(s, nullptr);
    // A folder stands where the file should go, and the entry inside it shows afterwards that its
    // content was not cleared away.
    fs::create_directories(s->cloudFolder() / "bindings.bin" / "in-the-way");
    const Bytes data = bytesOf("keys");
    ::testing::internal::CaptureStderr();
    // The two writes fail at different stages, the first on the disk and the second on the name
    // alone, and each gives one line in the order of the calls.
    EXPECT_FALSE(s->fileWrite("bindings.bin", data.data(), data.size()));
    EXPECT_FALSE(s->fileWrite("../bindings.bin", data.data(), data.size()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "cannot write " + (s->cloudFolder() / "bindings.bin").string() + ": Is a directory\n"
              "cannot write the cloud file \"../bindings.bin\": not a plain file name\n");
    EXPECT_TRUE(fs::is_directory(s->cloudFolder() / "bindings.bin" / "in-the-way")) << "what was there stays";
}

// A user who keeps a file of the user folder elsewhere and links to it keeps the link: every file
// written whole is written where the link leads. A link that leads nowhere for now is named with
// where it leads and left as it is, never replaced by a fresh file.
TEST_F(LocalService, UserFilesBehindLinksAreWrittenWhereTheyLeadAndALinkToNothingIsKept) {
    // One way of writing a user file whole, with what the linked file should then hold and what is
    // said when the link leads nowhere.
    struct Writer {
        const char* what;
        fs::path name;           // under the user folder
        std::string before;      // in the linked file, when there is one
        std::function<bool(const fs::path& user, std::string& said)> write;
        std::string written;     // in the linked file after the write
        std::string prefix, suffix;  // what is said of a link to nothing, around its name
    };
    // With an empty user folder this gives the part below it, which can then be joined to each
    // test's own user folder.
    const fs::path profile = LocalOnlineService::profileFolderOf("");
    const int32_t details[3] = {0, 0, 0};
    // The leaderboard's new row must come before the old one, as 4321 beats 10. The profile has a
    // name but no id, so merely opening the service has to rewrite it; the line break expected
    // before the name shows that a line for the id was put in.
    const Writer writers[] = {
        {"a cloud file", profile / "cloud" / "options.bin", "old options",
         [](const fs::path& user, std::string& said) {
             auto s = LocalOnlineService::open(user, &said);
             return s != nullptr && s->fileWrite("options.bin", "new options", 11);
         },
         "new options", "cannot write ", ": No such file or directory\n"},
        {"the statistics", "stats" / fs::path("stats.txt"), "stat TOTAL_GOLD 5\n",
         [](const fs::path& user, std::string&) {
             // Loading comes first, so that storing works on what the file held: the 5 has to
             // become 4321.
             online::LocalUserStats stats(user / "stats");
             return stats.load() && stats.setStat("TOTAL_GOLD", 4321) && stats.store();
         },
         "stat TOTAL_GOLD 4321\n", "statistics in ", " cannot be read\n"},
        {"a leaderboard", "boards" / fs::path("leaderboard-single-player.txt"), "7 10 0 0 0 seven\n",
         [&details](const fs::path& user, std::string&) {
             online::LocalLeaderboards boards(user / "boards");
             return boards.upload(1, online::kIndividualAccountBase | 9, "nine", 4321, details);
         },
         std::to_string(online::kIndividualAccountBase | 9) + " 4321 0 0 0 nine\n7 10 0 0 0 seven\n",
         "leaderboard \"Single player\": score not saved: cannot read ",
         ": No such file or directory; trying again\n"},
        {"a damaged profile", profile / "profile.txt", "name=Linked\n",
         [](const fs::path& user, std::string& said) { return LocalOnlineService::open(user, &said) != nullptr; },
         "\nname=Linked\n", "cannot read ", ": No such file or directory (left as it is)"},
    };
    for (const Writer& w : writers) {
        // The second round differs only in that neither the linked file nor its folder exists.
        for (const bool leadsToAFile : {true, false}) {
            SCOPED_TRACE(std::string(w.what) + (leadsToAFile ? ", linked" : ", linked to nothing"));
            const fs::path user = root_ / "user";
            const fs::path drive = root_ / "drive";
            // Both folders are cleared each round, since a linked file left by the round before
            // would turn a link to nothing into a working one.
            fs::remove_all(user);
            fs::remove_all(drive);
            const fs::path link = user / w.name;
            const fs::path target = drive / "kept" / w.name.filename();
            fs::create_directories(link.parent_path());
            // Relative, as links made by hand often are: it leads from the link's folder.
            const fs::path linkText = fs::relative(target.parent_path(), link.parent_path()) / target.filename();
            // For the cloud file the link's text is ../../../drive/kept/options.bin: three steps
            // up from user/profile/cloud to root_, then down to the target.
            fs::create_symlink(linkText, link);
            if (leadsToAFile) {
                fs::create_directories(target.parent_path());
                writeWhole(target, w.before);
            }

            std::string said;
            ::testing::internal::CaptureStderr();
            const bool written = w.write(user, said);
            // A failure is reported either on stderr or through the error text of open, depending
            // on the writer. Joining the two lets one comparison cover both and catches a message
            // given twice.
            said = ::testing::internal::GetCapturedStderr() + said;

            EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::symlink) << "the link was replaced";
            std::error_code ec;
            EXPECT_EQ(fs::read_symlink(link, ec), linkText);
            if (leadsToAFile) {
                EXPECT_TRUE(written) << said;
                const std::string now = readWhole(target);
                // A search and not a comparison of the whole file, because the new id in the
                // remade profile is not known to the test.
                EXPECT_NE(now.find(w.written), std::string::npos) << now;
                EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1)
                    << "no temporary is left beside the file";
            } else {
                EXPECT_FALSE(written);
                // Checks the whole drive folder, so that making just the missing folders on the
                // way to the target would be noticed too.
                EXPECT_FALSE(fs::exists(drive)) << "a file was made where the link leads";
                EXPECT_EQ(said, w.prefix + link.string() + " (a link to " + linkText.string() + ")" + w.suffix);
            }
        }
    }
}

TEST_F(LocalService, SomethingOtherThanAFileUnderACloudNameIsNoFile) {
    auto s = open("user");
    ASSERT_NE(s, nullptr);
    // Opening a pipe to read normally waits until somebody opens it to write, which nobody does
    // here, so a plain open would hang the test.
    ASSERT_EQ(::mkfifo((s->cloudFolder() / "pipe.bin").c_str(), 0600), 0);
    fs::create_directory(s->cloudFolder() / "folder.bin");
    for (const char* name : {"pipe.bin", "folder.bin"}) {
        EXPECT_FALSE(s->fileExists(name)) << name;
        uint8_t byte = 0;
        EXPECT_EQ(s->fileRead(name, &byte, 1), 0u) << name << " (and the read does not block)";
    }
}

// Holds the temporary of the latest interrupted write. The next interruption overwrites it, so a
// test that needs the path for longer copies it.
fs::path interruptedTemporary;
// The hook called during a whole-file write. It cuts the temporary to half, 42 bytes to 21, and
// its answer of true makes the write stop there as if the program had died: the write fails, the
// temporary stays and the old file is not replaced.
bool dieHalfWay(const fs::path& temporary) {
    interruptedTemporary = temporary;
    fs::resize_file(temporary, fs::file_size(temporary) / 2);
    return true;
}

using vxtest::PipeWatch;


// A user file linked to a pipe or a socket (of a tool that collects what the program writes, or
// one that is gone) is not replaced by a plain file, nor waited on: every save of it fails, and
// is said once, with the file, where its link leads and why.
TEST_F(LocalService, AUserFileLinkedToAPipeOrASocketIsLeftAsItIsAndEachFailedSaveSaidOnce) {
    // Here each writer makes its own checks while saving, and `said` builds the exact text that
    // the saves should have logged.
    struct Writer {
        const char* what;
        fs::path name;  // under the user folder
        std::function<void(const fs::path& user)> save;
        // What is said, of the link as it is shown and of a pipe or a socket there.
        std::function<std::string(const std::string& shown, bool pipe)> said;
    };
    const fs::path profile = LocalOnlineService::profileFolderOf("");
    // Two failed cloud writes give two lines, as each is a save lost on its own. The second
    // leaderboard upload adds nothing, because the first message already says that it is being
    // tried again. For the statistics the load and the store each have a line of their own.
    const Writer writers[] = {
        {"a cloud file", profile / "cloud" / "options.bin",
         [](const fs::path& user) {
             std::string error;
             auto s = LocalOnlineService::open(user, &error);
             ASSERT_NE(s, nullptr) << error;
             EXPECT_FALSE(s->fileWrite("options.bin", "QVOP", 4));
             EXPECT_FALSE(s->fileWrite("options.bin", "QVOP", 4));
         },
         [](const std::string& shown, bool) {
             return "cannot write " + shown + ": not a regular file\n"
                    "cannot write " + shown + ": not a regular file\n";
         }},
        {"a leaderboard", "boards" / fs::path("leaderboard-single-player.txt"),
         [](const fs::path& user) {
             // One object does both uploads, so it can know that the failure has been said
             // already.
             online::LocalLeaderboards boards(user / "boards");
             const int32_t details[3] = {0, 0, 0};
             EXPECT_FALSE(boards.upload(1, online::kIndividualAccountBase | 9, "nine", 4321, details));
             EXPECT_FALSE(boards.upload(1, online::kIndividualAccountBase | 9, "nine", 4321, details));
         },
         [](const std::string& shown, bool) {
             return "leaderboard \"Single player\": score not saved: cannot read " + shown +
                    ": not a regular file; trying again\n";
         }},
        {"the statistics", "stats" / fs::path("stats.txt"),
         [](const fs::path& user) {
             online::LocalUserStats stats(user / "stats");
             EXPECT_FALSE(stats.load());
             EXPECT_FALSE(stats.store());
         },
         [](const std::string& shown, bool) {
             return "statistics in " + shown + " cannot be read\n"
                    "statistics not saved: cannot read " + shown + ": not a regular file; trying again\n";
         }},
    };
    for (const Writer& w : writers) {
        for (const bool pipe : {true, false}) {
            SCOPED_TRACE(std::string(w.what) + (pipe ? " linked to a pipe" : " linked to a socket"));
            const fs::path user = root_ / "u";
            // A Unix socket address has room for a path of 108 bytes on Linux, and root_ already
            // carries this test's long name, so these folders and the entry inside have names of
            // one letter.
            const fs::path elsewhere = root_ / "e";
            fs::remove_all(user);
            fs::remove_all(elsewhere);
            fs::create_directories(elsewhere);
            const fs::path link = user / w.name;
            const fs::path thing = elsewhere / "t";
            fs::create_directories(link.parent_path());
            ASSERT_TRUE(pipe ? ::mkfifo(thing.c_str(), 0600) == 0 : vxtest::makeSocket(thing));
            // The link is absolute, so the path in the expected message is just the path of the
            // pipe or socket.
            fs::create_symlink(thing, link);

            std::optional<PipeWatch> watch;
            if (pipe) {
                // The watch has to be in place before the save, or a reader that came and went
                // during it would be missed.
                watch.emplace(thing);
                // If the watch did not work, "no reader came" would hold without proving anything.
                ASSERT_TRUE(watch->watching());
            }
            std::string said;
            {
                // The capture is kept to this block, so that it covers the save and nothing of the
                // checks below.
                vxtest::LoggedLines logged;
                w.save(user);
                said = logged.text();
            }
            // The answer has to be taken before the watch is ended on the next line.
            const bool readerCame = watch && watch->readerCame();
            watch.reset();

            EXPECT_FALSE(readerCame) << "the pipe was opened to be read";
            EXPECT_EQ(fs::symlink_status(thing).type(), pipe ? fs::file_type::fifo : fs::file_type::socket)
                << "replaced";
            EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced";
            // The whole text is compared, so a repeated or additional line fails the test as much
            // as a missing one.
            EXPECT_EQ(said, w.said(link.string() + " (a link to " + thing.string() + ")", pipe));
            EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1)
                << "a temporary was left beside it";
        }
    }
}

// A crash in a write through a link leaves its temporary beside the linked file; the next start
// removes it there once it is old, as it does in the user folder.
TEST_F(LocalService, OpeningRemovesTemporariesThatCrashesLeftBesideLinkedFiles) {
    const fs::path user = root_ / "user";
    const fs::path drive = root_ / "drive";
    fs::create_directories(user / "profile" / "cloud");
    fs::create_directories(drive);
    writeWhole(drive / "levelstart.bin", "the old snapshot");
    // The saved game is a link to another folder, so a write through it has its temporary there
    // and not in the cloud folder.
    fs::create_symlink(drive / "levelstart.bin", user / "profile" / "cloud" / "levelstart.bin");
    auto s = open("user");
    ASSERT_NE(s, nullptr);
    platform::setAtomicWriteInterruption(&dieHalfWay);
    const Bytes bytes = bytesOf("a snapshot, as big as they come");
    EXPECT_FALSE(s->fileWrite("levelstart.bin", bytes.data(), bytes.size()));
    platform::setAtomicWriteInterruption(nullptr);
    // The profile must be let go before it is opened again below, or that opening would be a
    // second copy on a profile in use.
    s.reset();
    const fs::path stale = interruptedTemporary;
    // The write works on the resolved path, so the folder is resolved for the comparison too; the
    // temporary directory may itself be reached through a link.
    ASSERT_EQ(stale.parent_path(), fs::canonical(drive));
    ASSERT_TRUE(fs::exists(stale));

    // The first reopening finds a temporary a moment old, which could belong to a write still
    // going on in another process, and must keep it.
    s = open("user");
    EXPECT_TRUE(fs::exists(stale)) << "a write under way elsewhere is left alone";
    s.reset();
    // Setting the time back by 11 minutes stands in for waiting. The two openings together place
    // the age limit somewhere between a moment and 11 minutes.
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::minutes(11));
    s = open("user");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_EQ(readWhole(drive / "levelstart.bin"), "the old snapshot");
}

TEST_F(LocalService, InterruptedWriteLeavesTheOldFileWhole) {
    auto s = open("user");
    ASSERT_NE(s, nullptr);
    const Bytes old = bytesOf("the old file, whole");
    ASSERT_TRUE(s->fileWrite("levelstart.bin", old.data(), old.size()));

    platform::setAtomicWriteInterruption(&dieHalfWay);
    const Bytes replacement = bytesOf("a newer and longer file that never arrives");
    EXPECT_FALSE(s->fileWrite("levelstart.bin", replacement.data(), replacement.size()));
    platform::setAtomicWriteInterruption(nullptr);

    EXPECT_TRUE(fs::exists(interruptedTemporary)) << "the crash left its temporary";
    // A temporary's name starts with a dot, and such names are refused as cloud names, so half a
    // file cannot be read as a saved game.
    EXPECT_FALSE(s->fileExists(interruptedTemporary.filename().string()));
    s.reset();
    // The next run finds the old file whole.
    s = open("user");
    ASSERT_NE(s, nullptr);
    Bytes back;
    // readCloudFile takes no service as a parameter but reads through the installed one, so this
    // has to come first.
    online::setService(s.get());
    ASSERT_TRUE(readCloudFile("levelstart.bin", back));
    EXPECT_EQ(back, old);

    // The temporary still lying there from the interrupted write must not get in the way of the
    // next write of the same file.
    ASSERT_TRUE(s->fileWrite("levelstart.bin", replacement.data(), replacement.size()));
    ASSERT_TRUE(readCloudFile("levelstart.bin", back));
    EXPECT_EQ(back, replacement);
}

// What a crash leaves behind is removed the next time the service opens, once it is old enough
// that no write of another process can still own it.
TEST_F(LocalService, OpeningRemovesTemporariesThatCrashesLeftBehind) {
    auto s = open("user");
    ASSERT_NE(s, nullptr);
    const Bytes bytes = bytesOf("a snapshot, as big as they come");
    platform::setAtomicWriteInterruption(&dieHalfWay);
    EXPECT_FALSE(s->fileWrite("levelstart.bin", bytes.data(), bytes.size()));
    platform::setAtomicWriteInterruption(nullptr);
    const fs::path stale = interruptedTemporary;
    ASSERT_TRUE(fs::exists(stale));
    // Old enough to go, unlike `recent` below, which keeps the time of its writing.
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::minutes(11));
    const fs::path folder = stale.parent_path();
    // The ending of six letters and digits makes this a temporary by its name, so its age alone
    // saves it.
    const fs::path recent = folder / ".options.bin.vx-write.a1B2c3";  // a write under way elsewhere
    // Lies in the user folder itself, which shows that the clearing is not limited to the cloud
    // folder.
    const fs::path oldStats = root_ / "user" / ".stats.txt.vx-write.Zz9Yy8";
    const fs::path notOurs = folder / ".options.bin.vx-write.a1B2c";  // five letters: not a temporary
    // The files are written before their times are set back, because writing sets the time to now.
    for (const fs::path& p : {recent, oldStats, notOurs}) writeWhole(p, "x");
    for (const fs::path& p : {oldStats, notOurs}) {
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(2));
    }
    s.reset();

    s = open("user");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(oldStats));
    EXPECT_TRUE(fs::exists(recent));
    EXPECT_TRUE(fs::exists(notOurs));
}

// ---- readCloudFile ----------------------------------------------------------------------------

// A service whose one file reports a size and reads as many bytes as told.
class ScriptedCloud final : public online::IOnlineService {
public:
    bool exists = true;
    // The size reported and the bytes that can be read are set apart, so that a file can promise
    // 10 bytes and give 4, which is hard to arrange on a real disk.
    uint64_t size = 0;
    size_t readable = 0;
    // Counts the calls, to show that a missing or oversized file is turned down before anything is
    // read.
    int reads = 0;
    uint64_t userId() const override { return 0; }
    std::string userName() const override { return {}; }
    bool fileExists(const std::string&) override { return exists; }
    uint64_t fileSize(const std::string&) override { return size; }
    size_t fileRead(const std::string&, void* data, size_t room) override {
        ++reads;
        const size_t n = std::min(room, readable);
        std::memset(data, 0x42, n);
        return n;
    }
    bool fileWrite(const std::string&, const void*, size_t) override { return false; }
    void postCallback(std::function<void()>) override {}
    void runCallbacks() override {}
};

TEST_F(LocalService, ReadCloudFileAnswersTrueOnlyForAWholeNonEmptyFile) {
    struct Case {
        const char* what;
        bool exists;
        uint64_t size;
        size_t readable;
        bool ok;
        // Tells a refusal before the read, which leaves the caller's buffer alone, from a read
        // that fell short, which leaves the buffer at the size that arrived.
        size_t sizeAfter;  // SIZE_MAX: the buffer is left as it was
        int reads;
    };
    // An empty file is read once and empties the buffer, yet does not count as a file. A short
    // read of 4 bytes out of 10 leaves 4 and answers false. The limit itself is still allowed and
    // one byte more is not. The greatest possible size has to be refused before a buffer of that
    // size is asked for.
    const Case cases[] = {
        {"missing", false, 10, 10, false, SIZE_MAX, 0},
        {"empty", true, 0, 0, false, 0, 1},
        {"short read", true, 10, 4, false, 4, 1},
        {"whole", true, 10, 10, true, 10, 1},
        {"at the limit", true, kMaxCloudFileSize, kMaxCloudFileSize, true, kMaxCloudFileSize, 1},
        {"past the limit", true, kMaxCloudFileSize + 1, 0, false, SIZE_MAX, 0},
        {"absurd size", true, UINT64_MAX, 0, false, SIZE_MAX, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedCloud fake;
        fake.exists = c.exists;
        fake.size = c.size;
        fake.readable = c.readable;
        online::setService(&fake);
        // Three bytes of a value the fake does not produce, so that an untouched buffer can be
        // told from one that was filled.
        Bytes data(3, 0x99);
        EXPECT_EQ(readCloudFile("file.bin", data), c.ok);
        EXPECT_EQ(fake.reads, c.reads);
        if (c.sizeAfter == SIZE_MAX) {
            EXPECT_EQ(data, Bytes(3, 0x99));
        } else {
            EXPECT_EQ(data.size(), c.sizeAfter);
        }
    }
    // The last fake went out of scope with the loop, so its pointer is taken out at once.
    online::setService(nullptr);
}

// ---- Callbacks --------------------------------------------------------------------------------

TEST_F(LocalService, CallbacksRunOnlyWhenRunAndInOrder) {
    auto s = open("user");
    ASSERT_NE(s, nullptr);
    std::vector<int> seen;
    std::thread::id ranOn;
    s->postCallback([&] { seen.push_back(1); });
    // Posts from another thread to show two things: posting is allowed from there, and the
    // callback still runs on the thread that calls runCallbacks.
    std::thread poster([&] {
        s->postCallback([&] {
            seen.push_back(2);
            ranOn = std::this_thread::get_id();
            s->postCallback([&] { seen.push_back(3); });  // queued during delivery
        });
    });
    // Waiting for the thread here fixes the order, 1 before 2, and makes sure that the second
    // callback is queued before the first run.
    poster.join();
    EXPECT_TRUE(seen.empty()) << "nothing is delivered outside runCallbacks";
    s->runCallbacks();
    // The third callback was posted while these two were being delivered and waits for the next
    // run, so a callback that posts itself again cannot keep one run going for ever.
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    s->runCallbacks();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    // One more run on an empty queue shows that delivered callbacks are not kept.
    s->runCallbacks();
    EXPECT_EQ(seen.size(), 3u);
}

// ---- The manager and the null back-end --------------------------------------------------------

TEST_F(LocalService, ManagerStartsTheServiceAndGivesSnapshotsTheCloud) {
    // Has to come before the manager is made, since the manager opens its service on the user
    // folder at that moment.
    platform::setUserFolderOverride(root_ / "user");
    {
        SteamManager manager;
        EXPECT_FALSE(manager.initFailed);
        // The reference belongs to the manager's lifetime and is not to be used after the block;
        // the last check asks for the service anew.
        online::IOnlineService& s = online::service();
        EXPECT_NE(s.userId(), 0u);
        const Bytes data = bytesOf("snapshot");
        ASSERT_TRUE(s.fileWrite("levelstart.bin", data.data(), data.size()));
        EXPECT_TRUE(Sim68k::cloudFileExists("levelstart.bin"));
        EXPECT_FALSE(Sim68k::cloudFileExists("levelstart_p2p.bin"));
        EXPECT_TRUE(fs::exists(root_ / "user" / "profile" / "cloud" / "levelstart.bin"));
    }
    EXPECT_FALSE(Sim68k::cloudFileExists("levelstart.bin")) << "gone with the manager";
    // There is still a service to ask after the manager is gone, one without a user, so callers
    // need no check for null.
    EXPECT_EQ(online::service().userId(), 0u);
}

// Without a usable user folder the run has no user and no callbacks; its cloud files are kept in
// memory for the run only (so a saved game can be continued in it), and are gone with it.
TEST_F(LocalService, WithoutAUserFolderTheRunKeepsItsCloudFilesInMemoryOnly) {
    writeWhole(root_ / "plain-file", "x");
    // The override leads below a plain file, where no folder can be made, so the service cannot be
    // opened.
    platform::setUserFolderOverride(root_ / "plain-file" / "user");
    const Bytes data = bytesOf("the run's saved game");
    {
        SteamManager manager;
        EXPECT_TRUE(manager.initFailed);
        online::IOnlineService& s = online::service();
        EXPECT_EQ(s.userId(), 0u);
        EXPECT_FALSE(Sim68k::cloudFileExists("levelstart.bin"));
        ASSERT_TRUE(s.fileWrite("levelstart.bin", data.data(), data.size()));
        EXPECT_TRUE(Sim68k::cloudFileExists("levelstart.bin"));
        Bytes back;
        ASSERT_TRUE(readCloudFile("levelstart.bin", back));
        EXPECT_EQ(back, data);
        // Shorter than what it replaces, so a tail of the old bytes would be seen.
        const Bytes shorter = bytesOf("again");
        ASSERT_TRUE(s.fileWrite("levelstart.bin", shorter.data(), shorter.size()));
        ASSERT_TRUE(readCloudFile("levelstart.bin", back));
        EXPECT_EQ(back, shorter) << "replaced whole";
        bool ran = false;
        // Without a service the callback is dropped and not saved up, so code that waits for one
        // must not count on it in such a run.
        s.postCallback([&] { ran = true; });
        s.runCallbacks();
        EXPECT_FALSE(ran);
    }
    EXPECT_FALSE(Sim68k::cloudFileExists("levelstart.bin")) << "gone with the run";
    EXPECT_EQ(readWhole(root_ / "plain-file"), "x");
    {
        SteamManager again;
        EXPECT_FALSE(online::service().fileExists("levelstart.bin")) << "a new run starts empty";
    }
}

// A write that fails (here a folder where the saved game goes) is the run's all the same: the run
// reads what it wrote for as long as it lasts, the person is told, and the file is left as it was
// for the next run. Once a write works again the file is the disk's.
TEST_F(LocalService, AWriteThatFailsIsKeptForTheRestOfTheRunAndTheFileLeftAsItWas) {
    auto s = open("user");
    ASSERT_NE(s, nullptr);
    online::setService(s.get());
    // Empties the list of failed writes, which other tests in the same process may have added to;
    // otherwise the count of one below would depend on the order of the tests.
    online::takeFailedCloudWrites();
    const fs::path path = s->cloudFolder() / "levelstart.bin";
    // The folder in the file's place has an entry inside, so clearing it away to make room would
    // be noticed.
    fs::create_directories(path / "the person's");
    const Bytes saved = bytesOf("the level start of the run");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(s->fileWrite("levelstart.bin", saved.data(), saved.size())) << "the file is not written";
    ::testing::internal::GetCapturedStderr();
    // The write answered false, yet the bytes are kept: false means "not on the disk", not "lost".
    // A file that had no failed write is not affected.
    EXPECT_TRUE(s->fileKeptInMemory("levelstart.bin"));
    EXPECT_FALSE(s->fileKeptInMemory("options.bin"));
    EXPECT_TRUE(s->fileExists("levelstart.bin"));
    EXPECT_EQ(s->fileSize("levelstart.bin"), saved.size());
    Bytes back;
    ASSERT_TRUE(readCloudFile("levelstart.bin", back));
    EXPECT_EQ(back, saved);
    // The copy in memory obeys the room given, as a file on the disk does: 4 bytes of it are "the
    // ".
    char part[4] = {};
    ASSERT_EQ(s->fileRead("levelstart.bin", part, sizeof part), sizeof part);
    EXPECT_EQ(std::string(part, sizeof part), "the ");
    // Takes the failures off the list, for telling the person: the plain name of the file and the
    // bare reason, without the path that the log line has.
    const std::vector<online::FailedCloudWrite> told = online::takeFailedCloudWrites();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].name, "levelstart.bin");
    EXPECT_EQ(told[0].why, "Is a directory");
    EXPECT_TRUE(fs::is_directory(path / "the person's")) << "the folder was touched";

    // With the folder gone the write can succeed, and a write that succeeds has to drop the copy
    // in memory, or the run would go on reading the older bytes.
    fs::remove_all(path);
    const Bytes later = bytesOf("a later one");
    ASSERT_TRUE(s->fileWrite("levelstart.bin", later.data(), later.size()));
    EXPECT_FALSE(s->fileKeptInMemory("levelstart.bin"));
    EXPECT_EQ(readWhole(path), "a later one");
    ASSERT_TRUE(readCloudFile("levelstart.bin", back));
    EXPECT_EQ(back, later);
}

// A second copy of the program on a profile the first one uses reads its files and writes none:
// what it changes is kept in its own memory, so neither copy puts back what the other changed.
// The service starts all the same, and says why nothing is written: the statistics and online
// play go on as in the first copy. Once the first copy is gone the profile is the next run's.
TEST_F(LocalService, ASecondCopyOnAProfileInUseReadsItsFilesAndKeepsWhatItWritesInMemory) {
    // Held open for most of the test, because it is this object that makes the profile count as in
    // use.
    auto first = open("user");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->inUse(), "");
    ASSERT_TRUE(first->fileWrite("input_bindings.bin", "first's", 7));
    const fs::path bindings = first->cloudFolder() / "input_bindings.bin";
    const std::string inUse = "another copy of the game is using " + (root_ / "user" / "profile").string();
    {
        // The block ends the second copy before the manager starts, so that the manager meets the
        // first copy alone.
        auto second = open("user");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->inUse(), inUse);
        EXPECT_EQ(second->userId(), first->userId());
        char read[16] = {};
        // The string is built after fileRead has filled the array and takes the number of bytes
        // returned, so the file needs no closing null.
        EXPECT_EQ(std::string(read, second->fileRead("input_bindings.bin", read, sizeof read)), "first's");
        // Unlike a write that fails on the disk, this one answers true: keeping the bytes in
        // memory is what a second copy is meant to do.
        EXPECT_TRUE(second->fileWrite("input_bindings.bin", "second's", 8));
        EXPECT_TRUE(second->fileWrite("levelstart.bin", "a save", 6));
        EXPECT_TRUE(second->fileKeptInMemory("input_bindings.bin"));
        EXPECT_EQ(readWhole(bindings), "first's");
        EXPECT_FALSE(fs::exists(first->cloudFolder() / "levelstart.bin"));
        ASSERT_TRUE(first->fileWrite("input_bindings.bin", "first's again", 13));
        // Once the second copy has written a file it reads its own version, even though the first
        // has changed the file on the disk since.
        EXPECT_EQ(std::string(read, second->fileRead("input_bindings.bin", read, sizeof read)), "second's");
        EXPECT_EQ(readWhole(bindings), "first's again");
    }
    // The program's start: the service in use is the second copy's, started, and says why it
    // writes nothing of the profile's files.
    platform::setUserFolderOverride(root_ / "user");
    {
        // The first copy is still open, so the manager's service is the second on this profile.
        // That is not a failed start: the achievements and the lobby manager are there.
        SteamManager manager;
        EXPECT_FALSE(manager.initFailed) << online::startFailure();
        EXPECT_EQ(online::startFailure(), "");
        EXPECT_EQ(online::profileInUse(), inUse);
        ASSERT_NE(manager.achievements, nullptr);
        ASSERT_NE(manager.lobbyManager, nullptr);
        EXPECT_TRUE(manager.achievements->stats().setStat("CRC_P2P", 77));
        EXPECT_TRUE(manager.achievements->stats().store()) << "the statistics are this copy's too";
        // Statistics are the exception to the rule for cloud files: this copy's change does reach
        // the file in the shared profile.
        EXPECT_NE(readWhole(first->profileFolder() / "stats.txt").find("stat CRC_P2P 77\n"), std::string::npos);
        Bytes back;
        // This copy has written nothing yet, so it reads the first copy's file from the disk; what
        // the earlier second copy had in memory ended with it.
        ASSERT_TRUE(readCloudFile("input_bindings.bin", back));
        EXPECT_EQ(back, bytesOf("first's again"));
        EXPECT_TRUE(online::service().fileWrite("input_bindings.bin", "second's", 8));
        EXPECT_EQ(readWhole(bindings), "first's again");
    }
    EXPECT_EQ(online::profileInUse(), "") << "said after the service stopped";
    // Closing the first copy releases the profile, and the next opening may write to the disk
    // again.
    first.reset();
    auto next = open("user");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->inUse(), "") << "the profile stayed taken after its copy ended";
    ASSERT_TRUE(next->fileWrite("input_bindings.bin", "next's", 6));
    EXPECT_EQ(readWhole(bindings), "next's");
}

TEST(UserFolder, FollowsTheDataHomeConvention) {
    struct Case {
        const char* dataHome;  // null: unset
        const char* home;
        const char* expected;  // null: no folder
    };
    // The data home counts only when it is an absolute path; when it is unset, empty or relative
    // the folder is looked for under the home folder. A home folder that is missing or relative
    // gives no folder at all, not one below the current folder.
    const Case cases[] = {
        {"/xdg", "/home/u", "/xdg/The Vexmoor Engine - Remastered"},
        {nullptr, "/home/u", "/home/u/.local/share/The Vexmoor Engine - Remastered"},
        {"", "/home/u", "/home/u/.local/share/The Vexmoor Engine - Remastered"},
        {"relative/xdg", "/home/u", "/home/u/.local/share/The Vexmoor Engine - Remastered"},
        {nullptr, nullptr, nullptr},
        {nullptr, "relative-home", nullptr},
    };
    // Both values are saved before the loop changes them; an empty optional means that the
    // variable was not set and has to be unset again.
    std::optional<std::string> savedXdg, savedHome;
    if (const char* v = std::getenv("XDG_DATA_HOME")) savedXdg = v;
    if (const char* v = std::getenv("HOME")) savedHome = v;
    // Null removes the variable, which is a different case from an empty value: the table has both
    // for the data home.
    auto set = [](const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    for (const Case& c : cases) {
        set("XDG_DATA_HOME", c.dataHome);
        set("HOME", c.home);
        // "No folder" is an empty path, so the null in the table is turned into one for the
        // comparison.
        EXPECT_EQ(platform::userFolder(), fs::path(c.expected != nullptr ? c.expected : ""))
            << (c.dataHome ? c.dataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
    // The override wins over the environment, whatever the last case left there, and an empty path
    // takes it off again.
    platform::setUserFolderOverride("/tmp/elsewhere");
    EXPECT_EQ(platform::userFolder(), fs::path("/tmp/elsewhere"));
    platform::setUserFolderOverride({});
    set("XDG_DATA_HOME", savedXdg ? savedXdg->c_str() : nullptr);
    set("HOME", savedHome ? savedHome->c_str() : nullptr);
}

}  // namespace
