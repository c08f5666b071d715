// A data folder and a user folder of the test's own, removed afterwards, with the file loader
// pointed at them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/disk_file_loader.h"
#include "platform/paths.h"
#include "platform/user_folder.h"

namespace vxtest {

class TempFolders {
public:
    TempFolders() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A path of its own each time, also when the test runs again in this process: what the
        // loader remembers of a folder by its path (its listing) must not be taken for this one.
        static int made = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("vx-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                 std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(data());
        overrideDataFolder(data());
        platform::setUserFolderOverride(user());
        previous_ = fileLoader();
        setFileLoader(&loader_);
    }
    ~TempFolders() {
        setFileLoader(previous_);
        overrideDataFolder({});
        platform::setUserFolderOverride({});
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempFolders(const TempFolders&) = delete;
    TempFolders& operator=(const TempFolders&) = delete;

    std::filesystem::path root() const { return root_; }
    std::filesystem::path data() const { return root_ / "Data"; }
    std::filesystem::path user() const { return root_ / "User"; }

    // Writes a file below the data folder (folders made as needed).
    void dataFile(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        writeFile(data() / relative, bytes);
    }
    static void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path root_;
    DiskFileLoader loader_;
    IFileLoader* previous_ = nullptr;
};

// n bytes counting up from `first`, wrapping at 256.
inline std::vector<uint8_t> pattern(size_t n, uint8_t first = 0) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i);
    return v;
}

}  // namespace vxtest
