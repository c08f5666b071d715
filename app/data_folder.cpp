#include "app/data_folder.h"

#include "platform/paths.h"

namespace app {

std::filesystem::path dataFolder() { return dataFolderPath(); }

const std::vector<std::string>& requiredDataFiles() {
    static const std::vector<std::string> files = {"Game.bin"};
    return files;
}

std::vector<std::string> missingDataFiles(const std::filesystem::path& folder) {
    std::vector<std::string> missing;
    for (const std::string& name : requiredDataFiles()) {
        if (!resolveInFolder(folder, name)) missing.push_back(name);
    }
    return missing;
}

}  // namespace app
