/*
 * Tables tie each lifetime total and achievement to its stored name, and small lookups search
 * them. A `StatId` is a position in both `kStatTotalNames` and `StatTotals::values`, so the enum
 * and the name table have to change together. Names that match nothing give false or -1 rather
 * than an error.
 */
#include "online/stat_definitions.h"

#include <string_view>

namespace online {

const char* const kStatTotalNames[kStatTotalCount] = {
    "TOTAL_GOLD",          "TOTAL_SPECIALS",       "TOTAL_MOLOTOV",         "TOTAL_SHOT_BURST",
    "TOTAL_MINES",         "TOTAL_BOMBS",          "TOTAL_DYNAMITE",        "TOTAL_FREEZE",
    "TOTAL_ATTRACT",       "TOTAL_FIRST_AID",      "TOTAL_DEATHS",          "TOTAL_FROG_KILLS",
    "TOTAL_MINUTES_PLAYED", "TOTAL_RESURRECTS",    "FINISHED_WITH_RANGER",  "FINISHED_WITH_GUNNER",
    "FINISHED_WITH_BRAWLER", "FINISHED_WITH_STOKER", "FINISHED_WITH_SCHOLAR", "FINISHED_WITH_ALCHEMIST",
};

// Each id picks its own name and slot, so the order changes no value, but an id left out here
// would not be read at all.
const StatId kStatReadOrder[kStatTotalCount] = {
    kTotalGold,          kTotalSpecials,      kTotalMolotov,       kTotalShotBurst,     kTotalMines,
    kTotalBombs,         kTotalDynamite,      kTotalFreeze,        kTotalAttract,       kTotalFirstAid,
    kTotalDeaths,        kTotalFrogKills,     kTotalMinutesPlayed, kTotalResurrects,    kFinishedWithRanger,
    kFinishedWithScholar, kFinishedWithGunner, kFinishedWithBrawler, kFinishedWithStoker, kFinishedWithAlchemist,
};

const char* const kChecksumStatNames[3] = {"CRC_LOCAL", "CRC_LOCAL_2P", "CRC_P2P"};

// Relies on the counters being one unbroken run of the enum, `kTotalGold` to `kTotalResurrects`; a
// counter added outside that run would give false here.
bool isCounterStat(std::string_view name) {
    for (int i = kTotalGold; i <= kTotalResurrects; ++i) {
        if (name == kStatTotalNames[i]) return true;
    }
    return false;
}

bool isKnownStat(std::string_view name) {
    for (const char* n : kStatTotalNames) {
        if (name == n) return true;
    }
    for (const char* n : kChecksumStatNames) {
        if (name == n) return true;
    }
    return false;
}

// The ids skip ACH22, so an index cannot be worked out from the number: ACH21 is at 20, but ACH23
// is at 21.
const AchievementDefinition kAchievements[kAchievementCount] = {
    {"ACH01", "Cleared forest"},
    {"ACH02", "Cleared The Workshops"},
    {"ACH03", "Cleared Ashgrove Mansion"},
    {"ACH04", "Destroy the Vexmoor Engine"},
    {"ACH05", "Double Vexmoor"},
    {"ACH06", "Bounty Hunter"},
    {"ACH07", "Specialist"},
    {"ACH08", "Huntsman"},
    {"ACH09", "Selfish"},
    {"ACH10", "Refined"},
    {"ACH11", "Ransacked"},
    {"ACH12", "Maxed-out"},
    {"ACH13", "Ultimate Weapon"},
    {"ACH14", "Brain Power"},
    {"ACH15", "Bonfire"},
    {"ACH16", "Be Gone!"},
    {"ACH17", "Death from below"},
    {"ACH18", "BOOM!"},
    {"ACH19", "BLAST!"},
    {"ACH20", "Back to the ice age"},
    {"ACH21", "Here Boy!"},
    {"ACH23", "Bullet Dodger"},
    {"ACH24", "Doc"},
    {"ACH25", "Supremacy"},
    {"ACH26", "Locksmith"},
    {"ACH27", "Hard Nailed"},
    {"ACH28", "Learning Curve"},
    {"ACH29", "No \"I\" in Team"},
    {"ACH30", "Perfect Day"},
    {"ACH31", "Six Shooter"},
    {"ACH32", "Pwned!"},
    {"ACH33", "Super Frog Killer"},
    {"ACH34", "First One is the Hardest"},
    {"ACH35", "Root of all Evil"},
};

int achievementIndex(std::string_view apiName) {
    for (int i = 0; i < kAchievementCount; ++i) {
        if (apiName == kAchievements[i].apiName) return i;
    }
    return -1;
}

// `character` must be 1 to 6; callers check it first. The characters' order differs from the
// enum's, hence the table: 3 gives `kFinishedWithScholar` (18), 5 gives `kFinishedWithBrawler`
// (16).
StatId finishedWithStat(int character) {
    static constexpr StatId kByCharacter[kCharacterCount] = {
        kFinishedWithRanger, kFinishedWithGunner, kFinishedWithScholar,
        kFinishedWithStoker, kFinishedWithBrawler, kFinishedWithAlchemist,
    };
    return kByCharacter[character - 1];
}

}  // namespace online
