#include "app/data_folder.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace app {
namespace {

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::filesystem::path dataFolder() { return std::filesystem::path(".") / "Data"; }

const std::vector<std::string>& requiredDataFiles() {
    static const std::vector<std::string> files = {"Game.bin"};
    return files;
}

std::vector<std::string> missingDataFiles(const std::filesystem::path& folder) {
    std::vector<std::string> present;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        present.push_back(lowered(it->path().filename().string()));
    }
    std::vector<std::string> missing;
    for (const std::string& name : requiredDataFiles()) {
        if (std::find(present.begin(), present.end(), lowered(name)) == present.end()) {
            missing.push_back(name);
        }
    }
    return missing;
}

}  // namespace app
