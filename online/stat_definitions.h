// The statistics and achievements the program keeps: their names, the defaults of the
// achievements' display names, and how two processes' changes to a statistic combine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace online {

// The lifetime totals, in the order of their block.
enum StatId : int {
    kTotalGold,
    kTotalSpecials,
    kTotalMolotov,
    kTotalShotBurst,
    kTotalMines,
    kTotalBombs,
    kTotalDynamite,
    kTotalFreeze,
    kTotalAttract,
    kTotalFirstAid,
    kTotalDeaths,
    kTotalFrogKills,
    kTotalMinutesPlayed,
    kTotalResurrects,
    kFinishedWithRanger,
    kFinishedWithGunner,
    kFinishedWithBrawler,
    kFinishedWithStoker,
    kFinishedWithScholar,
    kFinishedWithAlchemist,
    kStatTotalCount,
};
extern const char* const kStatTotalNames[kStatTotalCount];

// The totals in the order they are read when the statistics arrive.
extern const StatId kStatReadOrder[kStatTotalCount];

// The checksums of level-start snapshots, kept beside the totals.
extern const char* const kChecksumStatNames[3];

// Whether `name` is a statistic kept here; counters combine by adding each process's change,
// the others (finished-with flags, checksums) by taking the latest value set.
bool isKnownStat(std::string_view name);
bool isCounterStat(std::string_view name);

inline constexpr int kAchievementCount = 34;
struct AchievementDefinition {
    const char* apiName;
    const char* name;
};
extern const AchievementDefinition kAchievements[kAchievementCount];
// The index of an achievement id, -1 for none.
int achievementIndex(std::string_view apiName);

// The game's characters, 1 to 6, and the finished-with total of each.
inline constexpr int kCharacterCount = 6;
StatId finishedWithStat(int character);

}  // namespace online

namespace online {

// The lifetime totals, each the statistic of its name; the finished-with totals are 0 or 1.
struct StatTotals {
    int32_t values[kStatTotalCount] = {};
    int32_t& operator[](StatId id) { return values[id]; }
    int32_t operator[](StatId id) const { return values[id]; }
};

}  // namespace online
