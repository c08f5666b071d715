#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "app/start.h"
#include "tests/app/least_game_image.h"
#include "tests/harness/synthetic_game.h"

namespace {

namespace fs = std::filesystem;

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        root_ = fs::temp_directory_path() /
                ("vx-startup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::current_path(root_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    fs::path previous_, root_;
};

TEST_F(Startup, WithoutTheDataFolderSaysWhatIsMissingAndWhere) {
    std::ostringstream out, err;
    EXPECT_EQ(app::runStartup(out, err), 1);
    EXPECT_NE(out.str().find("The Vexmoor Engine - Remastered"), std::string::npos);
    EXPECT_NE(err.str().find("Game.bin"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find((root_ / "Data").string()), std::string::npos) << err.str();
}

void writeSized(const fs::path& path, uint64_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).close();
    fs::resize_file(path, size);
}

using vxtest::kLeastImage;

// The synthetic game's image, cut or lengthened with zeros to `size`: its display lists are the
// game's, so the start check takes it for the game image.
void writeImage(const fs::path& path, uint64_t size) {
    static const std::vector<uint8_t> image = vxtest::buildSyntheticGame().image.bytes();
    writeSized(path, size);
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(std::min<uint64_t>(image.size(), size)));
}

// The other required files, the shipped snapshots: the start check only opens and reads them.
void writeShippedSnapshots() {
    for (const std::string& name : app::requiredDataFiles()) {
        if (name != "Game.bin") writeSized(fs::path("Data") / name, 1);
    }
}

TEST_F(Startup, FindsTheGameImageWhateverItsCase) {
    writeImage("Data/GAME.BIN", kLeastImage);
    writeShippedSnapshots();
    EXPECT_TRUE(app::missingDataFiles("Data").empty());
    std::ostringstream out, err;
    EXPECT_EQ(app::runStartup(out, err), 0) << err.str();
}

// A file of a size boot cannot use is named with what was expected, and the program ends as it
// does for a missing file; absent banks are left to boot.
TEST_F(Startup, AFileOfAnImpossibleSizeIsNamedWithTheSizeExpected) {
    struct Case {
        const char* file;
        uint64_t size;
        const char* expected;  // empty: the start goes on
    };
    const Case cases[] = {
        {"Game.bin", 0, "Game.bin (0 bytes; expected 539394 to 16252928)"},
        {"Game.bin", 2, "Game.bin (2 bytes; expected 539394"},
        {"Game.bin", kLeastImage - 1, "Game.bin (539393 bytes"},
        {"Game.bin", 0xF80001, "Game.bin (16252929 bytes"},
        {"RANGER16.BI4", 0, "RANGER16.BI4 (0 bytes; expected 24576 to 262144)"},
        {"alchemist16.bi4", 0x5FFF, "ALCHEMIST16.BI4 (24575 bytes; expected 24576 to 136704)"},
        {"SP8X816.SIN", 1, "SP8X816.SIN (1 bytes; expected 7680 to 111616)"},
        // The shot bank needs its frames up to 119 only, 0x40 bytes each.
        {"SP8X816.SIN", 0x1DFF, "SP8X816.SIN (7679 bytes"},
        {"SP8X816.SIN", 0x1B401, "SP8X816.SIN (111617 bytes"},
        {"Game.bin", kLeastImage, ""},
        {"RANGER16.BI4", 0x6200, ""},
        {"SP8X816.SIN", 0x1E00, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.size));
        fs::remove_all("Data");
        const bool image = std::string(c.file) == "Game.bin";
        writeImage("Data/Game.bin", image ? c.size : kLeastImage);
        writeShippedSnapshots();
        if (!image) writeSized(fs::path("Data") / c.file, c.size);
        std::ostringstream out, err;
        const int status = app::runStartup(out, err);
        if (*c.expected == 0) {
            EXPECT_EQ(status, 0) << err.str();
            EXPECT_TRUE(app::damagedDataFiles("Data").empty());
            continue;
        }
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.str().find("Wrong size: "), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.expected), std::string::npos) << err.str();
        EXPECT_EQ(err.str().find("Missing"), std::string::npos) << err.str();
    }
}

}  // namespace
