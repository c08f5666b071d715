// The profile folder's files: "stats.txt" (read, changed and stored again, combining with the
// file) and "profile.txt" (the user's id and name, read when the profile opens). The first byte
// picks the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "online/local_service.h"
#include "online/local_user_stats.h"
#include "online/stat_definitions.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputSplitter in(data, size);
    const bool profile = (in.byte() & 1) != 0;
    const std::filesystem::path user = fuzz::scratchFolder() / "user";
    const std::filesystem::path folder = online::LocalOnlineService::profileFolderOf(user);
    std::filesystem::create_directories(folder);
    if (profile) {
        fuzz::writeFile(folder / "profile.txt", in.rest());
        (void)online::LocalOnlineService::open(user);
        return 0;
    }
    fuzz::writeFile(folder / "stats.txt", in.rest());
    online::LocalUserStats stats(folder);
    if (!stats.load()) return 0;
    for (const char* name : online::kStatTotalNames) {
        int32_t value = 0;
        if (stats.getStat(name, value)) stats.setStat(name, value + 1);
    }
    for (const online::AchievementDefinition& a : online::kAchievements) {
        bool achieved = false;
        (void)stats.getAchievement(a.apiName, achieved);
        (void)stats.achievementAttribute(a.apiName, "name");
    }
    (void)stats.setAchievement(online::kAchievements[0].apiName);
    (void)stats.store();
    return 0;
}
