// The text of the program's boxes, which a person copies a path from: its lines are broken to fit
// the box, but a path is never broken at its spaces (the user folder's own name has three). A path
// that fits a line keeps one; a longer one is broken only after a slash that follows a name, and a
// part of it longer than a line where the line ends, so that the box fits a small screen. Each box
// names what stands where a file belongs.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/data_folder.h"
#include "app/program.h"
#include "platform/user_folder.h"
#include "tests/app/message_box.h"
#include "tests/app/synthetic_data_folder.h"
#include "tests/harness/synthetic_game.h"
#include "tests/harness/x_session.h"

namespace {

// The box's lines, as the program breaks them.
constexpr size_t kLineWidth = 72;

// `text` with the breaks that follow a slash taken out: a path broken only there reads whole.
std::string slashBreaksJoined(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && i > 0 && text[i - 1] == '/') continue;
        out += text[i];
    }
    return out;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first line that ends in a slash which follows no name ("(a link to /"): the next line then
// starts with the rest of the path, which reads as a path of its own ("tmp/..."). Empty when none.
std::string lineCutAtALeadingSlash(const std::string& text) {
    const std::vector<std::string> lines = linesOf(text);
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line.back() != '/') continue;
        if (line.size() == 1 || line[line.size() - 2] == ' ' || line[line.size() - 2] == '(' ||
            line[line.size() - 2] == '/') {
            return line + "\n" + lines[i + 1];
        }
    }
    return {};
}

// `text` with its line breaks taken out: a path broken anywhere but at its spaces reads whole.
std::string breaksTakenOut(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

// A folder name of 150 characters, longer than two of the box's lines.
const std::string kLongName = [] {
    std::string name;
    while (name.size() < 150) name += "archive of my games " + std::to_string(name.size()) + ".";
    return name.substr(0, 150);
}();

class BoxText : public ::testing::Test {
protected:
    void TearDown() override { platform::setUserFolderOverride({}); }
};

TEST_F(BoxText, APathIsBrokenOnlyAfterASlashAndKeepsOneLineWhenItFits) {
    // A short home, where the profile's file fits a line, and a long one, where it cannot.
    const std::string shortHome = "/home/ann";
    const std::string longHome = "/srv/homes/department of applied studies/ann marie/.local/share";
    const std::string title = platform::kProductTitle;
    const std::string above = "/srv/homes/department of applied studies";  // a folder above the long home
    const auto inShort = [&](const std::string& rest) { return shortHome + "/" + title + rest; };
    const auto inLong = [&](const std::string& rest) { return longHome + "/" + title + rest; };
    const struct {
        const char* name;
        std::string home;
        std::string path;                    // the path the text names
        std::function<std::string()> text;   // the box's text
    } cases[] = {
            {"the profile unreadable, in a short home", shortHome, inShort("/profile/profile.txt"),
             [&] {
                 return app::profileUnavailableMessage("cannot read " + inShort("/profile/profile.txt") +
                                                       ": Permission denied (left as it is)");
             }},
            {"the profile unreadable, in a long home", longHome, inLong("/profile/profile.txt"),
             [&] {
                 return app::profileUnavailableMessage("cannot read " + inLong("/profile/profile.txt") +
                                                       ": Permission denied (left as it is)");
             }},
            {"a folder above the profile that cannot be entered", longHome, above,
             [&] { return app::profileUnavailableMessage("cannot enter " + above + ": Permission denied"); }},
            {"the profile in use", shortHome, inShort("/profile"),
             [&] { return app::profileInUseMessage("another copy of the game is using " + inShort("/profile")); }},
            {"a cloud file through a link", shortHome, "/media/ann/My Sync/vexmoor saves/options.bin",
             [&] {
                 return app::unkeptCloudFilesMessage(
                         {{"options.bin",
                           inShort("/profile/cloud/options.bin (a link to /media/ann/My Sync/vexmoor saves/options.bin)"),
                           "it leads nowhere", "the window scale and the settings", "a link that leads nowhere"}});
             }},
            {"a save that failed", longHome, inLong("/profile/cloud/levelstart.bin"),
             [&] {
                 return app::failedSavesMessage({{"levelstart.bin", inLong("/profile/cloud/levelstart.bin"),
                                                  "Is a directory", "the saved game of one player with the computer", {}}});
             }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::setUserFolderOverride(std::filesystem::path(c.home) / title);
        const std::string text = c.text();
        EXPECT_NE(slashBreaksJoined(text).find(c.path), std::string::npos) << "the path is broken at a space:\n"
                                                                           << text;
        if (c.path.size() <= kLineWidth) {
            EXPECT_NE(text.find(c.path), std::string::npos) << "a path that fits a line is broken:\n" << text;
        }
        for (const std::string& line : linesOf(text)) {
            EXPECT_LE(line.size(), kLineWidth) << "a line is longer than the box's:\n" << text;
        }
    }
}

// A link that leads nowhere, named with where it leads, in a user folder of every length up to a
// line's: wherever the line ends, the path that follows "a link to" is broken after a name, never
// at its leading slash, and reads whole with the breaks after slashes joined.
TEST_F(BoxText, ALinksTargetIsNeverCutAtItsLeadingSlash) {
    const std::string title = platform::kProductTitle;
    const std::string target = "/tmp/vx-user-files-48213-ACloudFileThatIsADanglingLink/Sync/vexmoor/options.txt";
    for (size_t n = 1; n <= 60; ++n) {
        const std::string home = "/home/" + std::string(n, 'a');
        SCOPED_TRACE(home);
        platform::setUserFolderOverride(std::filesystem::path(home) / title);
        const std::string file = home + "/" + title + "/profile/cloud/options.bin";
        const std::string text = app::unkeptCloudFilesMessage({{"options.bin", file + " (a link to " + target + ")",
                                                                "it is a link that leads nowhere",
                                                                "the window scale and the settings",
                                                                "a link that leads nowhere"}});
        EXPECT_EQ(lineCutAtALeadingSlash(text), "") << text;
        EXPECT_NE(slashBreaksJoined(text).find(file + " (a link to " + target + ")"), std::string::npos) << text;
        for (const std::string& line : linesOf(text)) EXPECT_LE(line.size(), kLineWidth) << text;
    }
}

// The boxes' texts where what stands in a file's place is not a file, or a path has a part longer
// than a line: each line fits the box, none starts with the rest of a path cut at its leading
// slash, each path reads whole with the breaks taken out, and the text names what is there.
TEST_F(BoxText, EachBoxFitsItsLinesAndNamesWhatStandsWhereAFileBelongs) {
    const std::filesystem::path root =
            std::filesystem::temp_directory_path() / ("vx-box-text-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    // A data folder with the shipped snapshots, where Game.bin is what each case puts there.
    const auto dataFolder = [&](const std::string& name) {
        const std::filesystem::path data = root / name / "Data";
        std::filesystem::create_directories(data);
        for (const std::string& file : app::requiredDataFiles()) {
            if (file != "Game.bin") std::ofstream(data / file) << 'x';
        }
        return data;
    };
    const std::filesystem::path folderData = dataFolder("a folder");
    std::filesystem::create_directories(folderData / "Game.bin" / "the person's");
    const std::filesystem::path linkData = dataFolder("a dead link");
    const std::filesystem::path gone = root / "unmounted drive" / "games" / "Game.bin";
    std::filesystem::create_symlink(gone, linkData / "Game.bin");
    const std::filesystem::path longData = root / kLongName / "Data";
    const std::string longHome = "/home/ann/" + kLongName;
    const std::string title = platform::kProductTitle;
    const std::string longFile = longHome + "/" + title + "/profile/cloud/options.bin";
    const std::string deadTarget = "/media/ann/My Sync/vexmoor saves/options.bin";

    const struct {
        const char* name;
        std::string home;
        std::function<std::string()> text;  // the box's
        std::vector<std::string> paths;     // the paths it names
        std::string says;
        std::string saysNot;
    } cases[] = {
            {"a cloud file that is a link that leads nowhere", "/home/ann",
             [&] {
                 const std::string file = "/home/ann/" + title + "/profile/cloud/options.bin";
                 return app::unkeptCloudFilesMessage({{"options.bin", file + " (a link to " + deadTarget + ")",
                                                       "it is a link that leads nowhere",
                                                       "the window scale and the settings",
                                                       "a link that leads nowhere"}});
             },
             {deadTarget},
             "There is a link that leads nowhere where a file of yours belongs",
             ""},
            {"a cloud file below a folder name of 150 characters", longHome,
             [&] {
                 return app::unkeptCloudFilesMessage({{"options.bin", longFile, "it is a folder",
                                                       "the window scale and the settings", "a folder"}});
             },
             {longFile},
             "There is a folder where a file of yours belongs",
             ""},
            {"a data folder below a folder name of 150 characters", "/home/ann",
             [&] { return app::dataFolderBoxText(app::checkDataFolder(longData), kLineWidth); },
             {longData.string()},
             "Missing: Game.bin",
             ""},
            {"Game.bin a folder", "/home/ann",
             [&] { return app::dataFolderBoxText(app::checkDataFolder(folderData), kLineWidth); },
             {folderData.string()},
             "A folder where a file belongs: Game.bin",
             "Cannot read: Game.bin"},
            {"Game.bin a link that leads nowhere", "/home/ann",
             [&] { return app::dataFolderBoxText(app::checkDataFolder(linkData), kLineWidth); },
             {linkData.string(), gone.string()},
             "A link that leads nowhere: Game.bin (a link to " + gone.string() + ")",
             "Missing: Game.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::setUserFolderOverride(std::filesystem::path(c.home) / title);
        const std::string text = c.text();
        for (const std::string& line : linesOf(text)) {
            EXPECT_LE(line.size(), kLineWidth) << "a line is longer than the box's:\n" << text;
        }
        EXPECT_EQ(lineCutAtALeadingSlash(text), "") << text;
        for (const std::string& path : c.paths) {
            EXPECT_NE(breaksTakenOut(text).find(path), std::string::npos) << "the path is broken at a space:\n" << text;
        }
        EXPECT_NE(vxtest::oneLine(text).find(c.says), std::string::npos) << text;
        if (!c.saysNot.empty()) {
            EXPECT_EQ(vxtest::oneLine(text).find(c.saysNot), std::string::npos) << text;
        }
    }
    std::filesystem::remove_all(root);
}

// A path with a part about as long as a line, as a test's own folder below /tmp has: wherever the
// part ends, the line after it goes on with the part or its name, never with the slash after it,
// which would read as a path from the root ("/home/...").
TEST_F(BoxText, APartAsLongAsALineIsNotCutRightBeforeTheSlashAfterIt) {
    const std::string title = platform::kProductTitle;
    for (size_t n = kLineWidth - 3; n <= kLineWidth + 3; ++n) {
        const std::string home = "/tmp/" + std::string(n, 'v') + "/home";
        SCOPED_TRACE(n);
        platform::setUserFolderOverride(std::filesystem::path(home) / title);
        const std::string file = home + "/" + title + "/profile/cloud/levelstart.bin";
        const std::string text = app::failedSavesMessage(
                {{"levelstart.bin", file, "Is a directory", "the saved game of one player with the computer", {}}});
        const std::vector<std::string> lines = linesOf(text);
        for (size_t i = 1; i < lines.size(); ++i) {
            // The path's own start may begin a line; no other slash may.
            if (!lines[i].empty() && lines[i][0] == '/') {
                EXPECT_EQ(file.compare(0, std::min(file.size(), lines[i].size()), lines[i], 0,
                                       std::min(file.size(), lines[i].size())),
                          0)
                        << "a line starts with the rest of the path at a slash:\n" << text;
            }
            EXPECT_LE(lines[i].size(), kLineWidth) << text;
        }
        EXPECT_NE(breaksTakenOut(text).find(file), std::string::npos) << text;
    }
}

// The boxes the real program shows on a screen of 1024 by 768 where a folder's name has 150
// characters: each fits the screen, and says what stands where a file belongs. The boxes before the
// game window carry the program's class and one of its processes all the same.
TEST(BoxOnScreen, EachBoxFitsASmallScreenAndNamesWhatIsThere) {
    constexpr int kWidth = 1024;
    constexpr int kHeight = 768;
    vxtest::XSession x(false, kWidth, kHeight);
    if (!x.ok()) GTEST_SKIP() << "no X server: " << x.why();
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("vx-box-screen-" + std::to_string(::getpid()));
    const fs::path root = base / kLongName;
    const fs::path gone = base / "unmounted drive" / "Game.bin";
    const fs::path cloud = root / "home" / syntheticdata::kTitle / "profile" / "cloud";
    const struct {
        const char* name;
        std::function<void()> make;  // the data folder, the user folder
        bool window;                 // the box comes over the game window
        std::string says;
    } cases[] = {
            {"no data folder", [] {}, false, "Looked in: " + (root / "Data").string()},
            {"Game.bin a folder",
             [&] {
                 vxtest::buildSyntheticGame().writeTo(root / "Data");
                 fs::remove(root / "Data" / "Game.bin");
                 fs::create_directories(root / "Data" / "Game.bin" / "the person's");
             },
             false, "A folder where a file belongs: Game.bin"},
            {"Game.bin a link that leads nowhere",
             [&] {
                 vxtest::buildSyntheticGame().writeTo(root / "Data");
                 fs::remove(root / "Data" / "Game.bin");
                 fs::create_symlink(gone, root / "Data" / "Game.bin");
             },
             false, "A link that leads nowhere: Game.bin (a link to " + gone.string() + ")"},
            {"the options a link that leads nowhere",
             [&] {
                 vxtest::buildSyntheticGame().writeTo(root / "Data");
                 fs::create_directories(cloud);
                 fs::create_symlink(gone.parent_path() / "options.bin", cloud / "options.bin");
             },
             true,
             "(a link to " + (gone.parent_path() / "options.bin").string() + "): it is a link that leads nowhere."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(base);
        fs::create_directories(root / "home");
        c.make();
        vxtest::RunningProgram program(VX_PROGRAM_PATH, {}, x.environment(root / "home"), root);
        ASSERT_TRUE(program.started());
        // Generous: a sanitized program on a software GL driver, on a machine running every test.
        constexpr auto kStep = std::chrono::seconds(120);
        unsigned long game = 0;
        if (c.window) {
            game = x.waitForWindow(syntheticdata::kTitle, kStep);
            ASSERT_NE(game, 0u) << program.errors();
        }
        const unsigned long box = vxtest::waitForMessageBox(x, program, syntheticdata::kTitle, game, kStep);
        ASSERT_NE(box, 0u) << "no message box came up\n" << program.errors();
        // Moved onto the screen, where need be, as it shows.
        const auto fits = [](const vxtest::XSession::Rect& r) {
            return r.width > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= kWidth && r.y + r.height <= kHeight;
        };
        vxtest::XSession::Rect area = x.geometry(box);
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             std::chrono::steady_clock::now() < end && !fits(area);
             std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
            area = x.geometry(box);
        }
        EXPECT_GT(area.width, 0);
        EXPECT_GE(area.x, 0) << "the box is " << area.width << " pixels wide";
        EXPECT_LE(area.x + area.width, kWidth) << "the box is " << area.width << " pixels wide";
        EXPECT_GE(area.y, 0) << "the box is " << area.height << " pixels high";
        EXPECT_LE(area.y + area.height, kHeight) << "the box is " << area.height << " pixels high";
        for (const auto end = std::chrono::steady_clock::now() + kStep;
             std::chrono::steady_clock::now() < end && vxtest::timesSaid(program.errors(), c.says) == 0;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_EQ(vxtest::timesSaid(program.errors(), c.says), 1u) << program.errors();
        if (!c.window) {
            // Named just after it shows.
            for (const auto end = std::chrono::steady_clock::now() + kStep;
                 std::chrono::steady_clock::now() < end && x.windowProcess(box) == 0;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            EXPECT_EQ(x.windowClass(box), fs::path(VX_PROGRAM_PATH).filename().string() + "." +
                                                  fs::path(VX_PROGRAM_PATH).filename().string());
            std::vector<pid_t> processes = vxtest::descendantsOf(program.pid());
            processes.push_back(program.pid());
            EXPECT_NE(std::find(processes.begin(), processes.end(), static_cast<pid_t>(x.windowProcess(box))),
                      processes.end())
                << "the box names process " << x.windowProcess(box) << ", none of the program's";
        }
        EXPECT_TRUE(vxtest::closeMessageBox(x, program, syntheticdata::kTitle, box, kStep))
            << "the box stayed up\n" << program.errors();
        if (c.window) ::kill(program.pid(), SIGTERM);
        EXPECT_EQ(program.wait(kStep), c.window ? 0 : 1) << program.errors();
    }
    fs::remove_all(base);
}

}  // namespace
