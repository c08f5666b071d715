#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/data_folder.h"
#include "app/start.h"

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

TEST_F(Startup, FindsTheGameImageWhateverItsCase) {
    fs::create_directories("Data");
    std::ofstream("Data/GAME.BIN") << "x";
    EXPECT_TRUE(app::missingDataFiles("Data").empty());
    std::ostringstream out, err;
    EXPECT_EQ(app::runStartup(out, err), 0) << err.str();
}

}  // namespace
