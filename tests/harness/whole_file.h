// A file's bytes read or written at once, for tests that set up or check a user's files.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vxtest {

// The whole file; empty when it cannot be read.
inline std::string readWhole(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeWhole(const std::filesystem::path& p, const std::string& content) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
}

}  // namespace vxtest
