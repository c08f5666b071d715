/*
 * Checks how Options reads, repairs and saves its 24-byte file. The fixture points the user folder
 * at a temporary root and starts the online service, whose cloud folder holds the file; tests then
 * put bytes there, build an Options and compare its fields, its image and the bytes left on disk.
 * The service has to be running before an Options is built for the file to be written. The last
 * test caps the size of files to make a save fail part way.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/options.h"
#include "online/service.h"
#include "platform/user_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The file a first start writes: "QVOP", version 2, language 0, fullscreen off, enhancements,
// 360-degree movement and the Alt+R flag on, subtitles off, reserved zero, scale 2.
const Bytes kDefaultFile = {'Q', 'V', 'O', 'P', 2, 0, 0, 0, 0, 0, 0, 0,
                            0,   1,   1,   1,   0, 0, 0, 0, 2, 0, 0, 0};

class OptionsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folder.
        root_ = fs::temp_directory_path() /
                ("vx-options-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        // Set before the service starts, so that the service's files land under root_ and not in
        // the user's own folder.
        platform::setUserFolderOverride(root_);
        ASSERT_TRUE(online::startService());
        file_ = root_ / "profile" / "cloud" / Options::kFileName;
    }
    void TearDown() override {
        // The service stops before its folder is deleted under it.
        online::stopService();
        platform::setUserFolderOverride({});
        fs::remove_all(root_);
    }

    // A missing file reads as empty, so a comparison with the expected bytes fails instead of
    // crashing.
    Bytes stored() const {
        std::ifstream in(file_, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Truncating keeps a longer earlier case from leaving its tail behind. The stream creates no
    // folders: profile/cloud has to exist already.
    void store(const Bytes& content) const {
        std::ofstream out(file_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    }

    // The tag is copied into a string because a view does not own its text.
    Options::LanguageSelector recordSelection() {
        return [this](std::u16string_view tag) { selected_.emplace_back(tag); };
    }

    fs::path root_, file_;
    std::vector<std::u16string> selected_;
};

TEST_F(OptionsFile, FirstStartWritesTheDefaults) {
    Options options(recordSelection());
    EXPECT_EQ(stored(), kDefaultFile);
    EXPECT_EQ(options.languageIndex, 0);
    EXPECT_FALSE(options.fullscreen);
    EXPECT_TRUE(options.visualEnhancements);
    EXPECT_TRUE(options.movement360);
    EXPECT_TRUE(options.altRToggle);
    EXPECT_FALSE(options.subtitlesEnabled);
    EXPECT_EQ(options.windowScale, 2);
    EXPECT_EQ(selected_, std::vector<std::u16string>{u"en-GB"});
}

// A file that fails the check of magic and version counts for nothing: the constructor takes the
// defaults and writes them at once.
TEST_F(OptionsFile, InvalidFilesAreReplacedByTheDefaults) {
    Bytes wrongMagic = kDefaultFile;
    wrongMagic[0] = 'X';
    Bytes versionOne = kDefaultFile;
    versionOne[4] = 1;
    versionOne[8] = 3;  // a language the old file held is not taken over
    struct Case {
        const char* what;
        Bytes content;
    };
    // The last case has 7 bytes, one short of the 8 that magic and version fill.
    const Case cases[] = {
        {"wrong magic", wrongMagic},
        {"version 1", versionOne},
        {"empty", {}},
        {"shorter than magic and version", {'Q', 'V', 'O', 'P', 2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.content);
        Options options;
        const std::array<uint8_t, 24> image = options.fileImage();
        EXPECT_EQ(Bytes(image.begin(), image.end()), kDefaultFile);
        EXPECT_EQ(stored(), kDefaultFile) << "the defaults were written back";
    }
}

TEST_F(OptionsFile, ValidFilesAreReadAsTheyAre) {
    const Bytes french = {'Q', 'V', 'O', 'P', 2, 0, 0, 0, 1, 0, 0, 0,
                          1,   0,   0,   1,   1, 7, 8, 9, 4, 0, 0, 0};
    Bytes language9 = kDefaultFile;
    language9[8] = 9;
    Bytes negativeLanguage = kDefaultFile;
    // Bytes 8 to 11 hold the language, low byte first, so four 0xFF read as -1.
    negativeLanguage[8] = 0xFF;
    negativeLanguage[9] = 0xFF;
    negativeLanguage[10] = 0xFF;
    negativeLanguage[11] = 0xFF;
    // These 13 bytes end with the fullscreen flag at offset 12: language 2 and fullscreen come
    // from the file, enhancements and scale 2 from the defaults.
    const Bytes shortGerman = {'Q', 'V', 'O', 'P', 2, 0, 0, 0, 2, 0, 0, 0, 1};
    struct Case {
        const char* what;
        Bytes content;
        int32_t language;
        const char16_t* tag;
        bool fullscreen, enhancements, subtitles;
        int32_t scale;
    };
    const Case cases[] = {
        {"every field set", french, 1, u"fr-FR", true, false, true, 4},
        {"language 9 reads as 0", language9, 0, u"en-GB", false, true, false, 2},
        {"language -1 reads as 0", negativeLanguage, 0, u"en-GB", false, true, false, 2},
        {"short file: the rest from the defaults", shortGerman, 2, u"de-DE", true, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.content);
        // The cases share the fixture, so the tags of the case before have to go.
        selected_.clear();
        Options options(recordSelection());
        EXPECT_EQ(options.languageIndex, c.language);
        EXPECT_EQ(selected_, std::vector<std::u16string>{c.tag});
        EXPECT_EQ(options.fullscreen, c.fullscreen);
        EXPECT_EQ(options.visualEnhancements, c.enhancements);
        EXPECT_EQ(options.subtitlesEnabled, c.subtitles);
        EXPECT_EQ(options.windowScale, c.scale);
        // This holds for languages 9 and -1 too: they are corrected in memory only.
        EXPECT_EQ(stored(), c.content) << "a valid file is not rewritten";
    }
    // The loop left the short German file on disk. The reserved bytes 7, 8, 9 here would show a
    // save that zeroes them.
    store(french);
    Options options;
    const std::array<uint8_t, 24> image = options.fileImage();
    EXPECT_EQ(Bytes(image.begin(), image.end()), french) << "reserved bytes survive a save";
}

TEST_F(OptionsFile, ChoosingALanguageSavesOnlyAChange) {
    Options options(recordSelection());
    // Drops the en-GB that the constructor selected.
    selected_.clear();
    // With the file gone, its return is the sign that something was saved.
    fs::remove(file_);
    options.setSubtitleLanguage(0);
    EXPECT_FALSE(fs::exists(file_)) << "the language already selected writes nothing";
    // 7 is one past the highest language, 6.
    options.setSubtitleLanguage(7);
    options.setSubtitleLanguage(-1);
    EXPECT_FALSE(fs::exists(file_)) << "no such language";
    EXPECT_TRUE(selected_.empty());

    options.setSubtitleLanguage(6);
    EXPECT_EQ(selected_, std::vector<std::u16string>{u"ru-RU"});
    ASSERT_EQ(stored().size(), 24u);
    EXPECT_EQ(stored()[8], 6);
}

// Addresses are compared, not values, so a write through the pointer changes the option itself.
// Numbers 0 to 3 follow file bytes 12 to 15; subtitles, at byte 16, have none.
TEST_F(OptionsFile, FlagNumbersAddressTheFourFlagBytes) {
    Options options;
    EXPECT_EQ(options.flag(0), &options.fullscreen);
    EXPECT_EQ(options.flag(1), &options.visualEnhancements);
    EXPECT_EQ(options.flag(2), &options.movement360);
    EXPECT_EQ(options.flag(3), &options.altRToggle);
    EXPECT_EQ(options.flag(4), nullptr);
    EXPECT_EQ(options.flag(-1), nullptr);
}

TEST_F(OptionsFile, WithoutTheServiceTheDefaultsAreUsedAndNothingIsWritten) {
    // TearDown stops the service a second time, so stopService() has to accept that.
    online::stopService();
    Options options;
    EXPECT_EQ(options.windowScale, 2);
    EXPECT_FALSE(options.saveOptions());
    EXPECT_FALSE(fs::exists(file_));
}

// A disk with no room left, as near as a test may come: files may not grow past 10 bytes, so the
// 24-byte options file cannot be written (even by root, whom a read-only folder does not stop).
// Standard error goes to a pipe meanwhile: a capture file would be cut short too.
class NoRoomForFiles {
public:
    NoRoomForFiles() {
        // Text buffered earlier goes to the real standard error, not into the pipe.
        std::fflush(stderr);
        if (::pipe(pipe_) == 0) {
            savedError_ = ::dup(2);
            ::dup2(pipe_[1], 2);
        }
        ::getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        // Only the soft limit drops; the hard one stays, so end() may raise it again without
        // privileges.
        rlimit small = before_;
        small.rlim_cur = 10;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~NoRoomForFiles() { end(); }

    // Lifts the limit and answers what was written to standard error meanwhile.
    std::string end() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::signal(SIGXFSZ, previous_);
        std::string said;
        // Negative when the pipe could not be made or end() has already run, as when the
        // destructor follows an explicit call.
        if (savedError_ < 0) return said;
        std::fflush(stderr);
        ::dup2(savedError_, 2);
        ::close(savedError_);
        savedError_ = -1;
        ::close(pipe_[1]);
        char chunk[512];
        // The read ends only because both write ends, descriptor 2 and pipe_[1], are closed by
        // now. Nothing drains the pipe earlier, so the text has to fit its buffer.
        for (ssize_t n; (n = ::read(pipe_[0], chunk, sizeof chunk)) > 0;) said.append(chunk, static_cast<size_t>(n));
        ::close(pipe_[0]);
        return said;
    }

private:
    int pipe_[2] = {-1, -1};
    int savedError_ = -1;
    rlimit before_{};
    sighandler_t previous_ = SIG_DFL;
};

TEST_F(OptionsFile, AFailedSaveIsLoggedWithTheFileAndWhyAndKeepsTheOldFile) {
    Options options(recordSelection());
    ASSERT_EQ(stored(), kDefaultFile);
    options.fullscreen = true;
    NoRoomForFiles full;
    EXPECT_FALSE(options.saveOptions());
    // Lifted before the checks, so that their own messages reach the real standard error.
    const std::string said = full.end();
    EXPECT_EQ(stored(), kDefaultFile);
    const std::string line = "cannot write " + file_.string() + ": File too large";
    const size_t at = said.find(line);
    EXPECT_NE(at, std::string::npos) << said;
    // If the line was not found, at + 1 wraps to 0 and this search finds nothing either, so only
    // the check above fails.
    EXPECT_EQ(said.find(line, at + 1), std::string::npos) << "said once: " << said;
    for (const fs::directory_entry& e : fs::directory_iterator(file_.parent_path())) {
        EXPECT_EQ(e.path().filename(), Options::kFileName) << "no temporary is left behind";
    }
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(options.saveOptions()) << "saved once there is room";
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_GT(stored().size(), 12u);
    // Byte 12 is the fullscreen flag set before the failed save.
    EXPECT_EQ(stored()[12], 1);
}

}  // namespace
