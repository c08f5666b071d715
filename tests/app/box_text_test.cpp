// The text of the program's boxes, which a person copies a path from: its lines are broken to fit
// the box, but a path is never broken at its spaces (the user folder's own name has three). A path
// that fits a line keeps one; a longer one is broken only after a slash.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/user_folder.h"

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

}  // namespace
