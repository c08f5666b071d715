// The folders a real Application runs over in a test: a temporary root of the running test's own
// (its name and the process id keep parallel runs apart) with an empty Data/ the application takes
// as its data folder, and home/ as XDG_DATA_HOME for the user files it writes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/paths.h"

namespace vxtest {

// Creates <temp>/<prefix>-<pid>-<test name>/ afresh, with Data/ and home/, and points the data
// folder and XDG_DATA_HOME there; returns the root.
inline std::filesystem::path makeUserFolder(const std::string& prefix) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        (prefix + "-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Data");
    std::filesystem::create_directories(root / "home");
    setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
    overrideDataFolder(root / "Data");
    return root;
}

// Undoes makeUserFolder once the application has gone.
inline void removeUserFolder(const std::filesystem::path& root) {
    overrideDataFolder({});
    std::filesystem::remove_all(root);
}

}  // namespace vxtest
