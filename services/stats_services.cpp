#include "services/stats_services.h"

#include <mutex>

#include "online/stat_definitions.h"
#include "online/stats_manager.h"
#include "runtime/machine.h"

namespace services {
namespace {

using Sim68k::A;
using Sim68k::D;
using Sim68k::readByte;
using Sim68k::readLong;
using Sim68k::readWord;

// The statistics, or null when there are none or the attract demo is running.
StatsManager* liveStats() { return inPlay() ? statsManager : nullptr; }

uint32_t addressIn(const Sim68k::Register& r) { return static_cast<uint32_t>(r.value); }

int32_t characterOf(int player) { return playerCharacter(player); }

int32_t selectedSpecial(int player) {
    return readWord((player == 0 ? kPlayer1Profile : kPlayer2Profile) + kProfileSelectedSpecial);
}

// A lifetime total of this machine's player, stored at once. Totals come from a file a user can
// edit: the count wraps at the top instead of overflowing.
void countTotal(StatsManager& stats, online::StatId id) {
    std::lock_guard<std::recursive_mutex> guard(stats.lock);
    stats.totals[id] = static_cast<int32_t>(static_cast<uint32_t>(stats.totals[id]) + 1u);
    stats.storeAllStats();
}

void recordKillBy(int player, uint32_t victim) {
    StatsManager* stats = liveStats();
    if (stats == nullptr) return;
    const int32_t kind = readByte(victim + kEntityType);
    if (player == 0) stats->recordKill(kind);
    if (player == 1) stats->sendKill(kind);
}

// Services 50 to 52: a purchase that reached the cap marks a goal of the buyer's character.
void markGoalWhen(bool capReached, int goal) {
    StatsManager* stats = liveStats();
    if (stats == nullptr || !capReached) return;
    const int player = playerOf(A(6).value);
    if (player < 0) return;
    const int32_t character = characterOf(player);
    if (player == 0) {
        if (goal == 0) stats->markCharacterGoal0(character);
        if (goal == 1) stats->markCharacterGoal1(character);
        if (goal == 2) stats->markCharacterGoal2(character);
    } else {
        if (goal == 0) stats->sendCharacterGoal0(character);
        if (goal == 1) stats->sendCharacterGoal1(character);
        if (goal == 2) stats->sendCharacterGoal2(character);
    }
}

}  // namespace

void svcSpecialPowerBegin(uint32_t) {
    // The launch directions need this also in the attract demo; only the statistic waits for play.
    specialPowerActive = true;
    StatsManager* stats = liveStats();
    if (stats == nullptr) return;
    const int player = playerOf(A(6).value);
    if (player == 0) stats->recordSpecialUsed(selectedSpecial(0));
    if (player == 1) stats->sendSpecialUsed(selectedSpecial(1));
}

void svcCountDeath(uint32_t) {
    StatsManager* stats = liveStats();
    if (stats == nullptr) return;
    const int player = playerOf(A(6).value);
    if (player == 0) countTotal(*stats, online::kTotalDeaths);
    if (player == 1) stats->sendDeath();
}

void svcRecordWorldEvent(uint32_t) {
    StatsManager* stats = liveStats();
    if (stats == nullptr) return;
    // A player is alive while its energy byte, or the byte after it, is non-zero.
    const bool alive1 = readWord(kPlayer1Entity + kEntityEnergy) != 0;
    const bool alive2 = readWord(kPlayer2Entity + kEntityEnergy) != 0;
    stats->recordWorldEvent(readWord(kLevelIndex), characterOf(0), alive1, characterOf(1), alive2);
}

void svcMarkPasswordStart(uint32_t) {
    if (statsManager == nullptr) return;
    std::lock_guard<std::recursive_mutex> guard(statsManager->lock);
    statsManager->session.passwordStart = true;
}

void svcResetSessionStats(uint32_t) {
    if (statsManager != nullptr) statsManager->clearSession();
}

void svcGoldCollected(uint32_t) {
    StatsManager* stats = liveStats();
    if (stats == nullptr) return;
    const int player = playerOf(A(6).value);
    const int32_t gold = D(0).value;
    if (player == 0) stats->addGold(gold);
    if (player == 1) stats->sendGold(gold);
}

void svcShotKill(uint32_t) {
    if (liveStats() == nullptr) return;
    // The shot carries its shooter's weapon word; player 1 wins a tie.
    const uint16_t weapon = readWord(addressIn(A(4)) + kEntityWeaponKind);
    const uint32_t victim = addressIn(A(3));
    if (weapon == readWord(kPlayer1Entity + kEntityWeaponKind)) {
        recordKillBy(0, victim);
    } else if (weapon == readWord(kPlayer2Entity + kEntityWeaponKind)) {
        recordKillBy(1, victim);
    }
}

void svcContactKill(uint32_t) { recordKillBy(playerOf(A(4).value), addressIn(A(6))); }

void svcLevelCapGoal(uint32_t) {
    const uint32_t profile = addressIn(A(4));
    markGoalWhen(readWord(profile + kProfileUnlockedLevel) == readWord(profile + kProfileLevel), 1);
}

void svcEnergyCapGoal(uint32_t) {
    const uint32_t profile = addressIn(A(4));
    // The low byte of the word maxEnergy against the player's energy byte.
    markGoalWhen(readByte(profile + kProfileMaxEnergy + 1) == readByte(addressIn(A(6)) + kEntityEnergy), 0);
}

void svcSpeedCapGoal(uint32_t) {
    const uint32_t profile = addressIn(A(4));
    markGoalWhen(readWord(profile + kProfileMaxSpeed) == readWord(addressIn(A(6)) + kEntitySpeed), 2);
}

void svcPlayerDamaged(uint32_t) {
    StatsManager* stats = liveStats();
    if (stats == nullptr) return;
    const int player = playerOf(A(4).value);
    if (player == 0) {
        std::lock_guard<std::recursive_mutex> guard(stats->lock);
        stats->session.playerDamaged = true;
    }
    if (player == 1) stats->sendPlayerDamaged();
}

void svcSubmitScore(uint32_t) {
    StatsManager* stats = liveStats();
    if (stats == nullptr) return;
    const auto score1 = static_cast<int32_t>(readLong(kPlayerScores));
    const auto score2 = static_cast<int32_t>(readLong(kPlayerScores + 4));
    stats->submitScore(score1, characterOf(0), characterOf(1), score2);
}

void svcTilePickupCollected(uint32_t) {
    StatsManager* stats = liveStats();
    if (stats == nullptr || static_cast<uint16_t>(D(0).value) != kCountedTilePickup) return;
    const int player = playerOf(A(6).value);
    if (player == 0) stats->countTilePickup();
    if (player == 1) stats->sendTilePickup();
}

void svcPlayerRevived(uint32_t) {
    StatsManager* stats = liveStats();
    if (stats == nullptr) return;
    // The resurrection counts for the player who paid for it: the other one.
    const int player = playerOf(A(6).value);
    if (player == 0) stats->sendRevive();
    if (player == 1) countTotal(*stats, online::kTotalResurrects);
}

}  // namespace services
