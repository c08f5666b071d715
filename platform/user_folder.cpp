#include "platform/user_folder.h"

#include <cstdlib>

namespace platform {
namespace {

std::filesystem::path overrideFolder;

// Relative values are ignored, as the base-directory convention asks: a relative data home would
// move with the working directory.
std::filesystem::path absoluteFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path p(value);
    return p.is_absolute() ? p : std::filesystem::path{};
}

}  // namespace

std::filesystem::path userFolder() {
    if (!overrideFolder.empty()) return overrideFolder;
    std::filesystem::path base = absoluteFromEnvironment("XDG_DATA_HOME");
    if (base.empty()) {
        const std::filesystem::path home = absoluteFromEnvironment("HOME");
        if (home.empty()) return {};
        base = home / ".local" / "share";
    }
    return base / kProductTitle;
}

void setUserFolderOverride(const std::filesystem::path& folder) { overrideFolder = folder; }

}  // namespace platform
