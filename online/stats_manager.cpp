/*
 * Turns game events into session counters, lifetime totals, achievement unlocks and score uploads.
 * A record method changes `session` or `totals` under the recursive `lock`, unlocks what the
 * change has earned, and passes changed totals to `storeAllStats`, which only marks a store as
 * pending. On the host, the send methods turn player 2's events into packets; on the other machine
 * `onPacket` feeds them into the same record methods. The achievements object holds a pointer to
 * `totals` from construction to destruction.
 */
#include "online/stats_manager.h"

#include <cstring>

#include "online/steam_achievements.h"
#include "online/steam_leaderboard.h"
#include "online/steam_manager.h"
#include "runtime/hook.h"

// Both hooks are null until a session layer sets them, so each use tests the pointer first.
GameSessionView gameSessionView;
StatsManager* statsManager = nullptr;

namespace {

// Totals come from a file a user can edit: a wrap at the top beats undefined behaviour.
int32_t plusOne(int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) + 1u); }

// Has to hold before a character is used with `finishedWithStat` or as `[character - 1]`, since
// neither checks its index.
bool isCharacter(int32_t character) { return character >= 1 && character <= online::kCharacterCount; }

}  // namespace

// The services are read once, here, so one created later is not picked up. A missing service is
// passed as null and its part of the work is skipped; a second call keeps the existing instance.
void StatsManager::createInstance() {
    if (statsManager != nullptr) return;
    SteamAchievements* achievements = steamManager != nullptr ? steamManager->achievements : nullptr;
    SteamP2P* p2p = steamManager != nullptr ? steamManager->p2p : nullptr;
    statsManager = new StatsManager(achievements, p2p, steamLeaderboard);
}

void StatsManager::destroyInstance() {
    delete statsManager;
    statsManager = nullptr;
}

StatsManager::StatsManager(SteamAchievements* achievements, SteamP2P* p2p, SteamLeaderboard* leaderboard)
    : achievements_(achievements), p2p_(p2p), leaderboard_(leaderboard) {
    // The loaded statistics are written through this pointer when their result is handled; a
    // result handled earlier would leave `totals` at zero.
    if (achievements_ != nullptr) achievements_->totals.store(&totals);
    if (p2p_ != nullptr) p2p_->addListener(this);
}

// Withdraws both pointers to this object before its members go, so that neither a packet nor a
// late statistics result is directed at freed memory.
StatsManager::~StatsManager() {
    if (p2p_ != nullptr) p2p_->removeListener(this);
    if (achievements_ != nullptr) achievements_->totals.store(nullptr);
}

bool StatsManager::sessionNetworked() const {
    return gameSessionView.networked != nullptr && gameSessionView.networked();
}

// True implies that `p2p_` is not null, which is why the send methods use it without a test of
// their own.
bool StatsManager::isNetworkHost() const { return sessionNetworked() && p2p_ != nullptr && p2p_->isHost.load(); }

void StatsManager::clearSession() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    session = SessionStats{};
}

// Takes no lock: the caller holds it. At INT32_MAX the total wraps to INT32_MIN.
void StatsManager::bump(online::StatId id) { totals[id] = plusOne(totals[id]); }

// Callers may repeat an unlock freely, because an achievement already achieved is ignored.
void StatsManager::unlock(const char* apiName) {
    if (achievements_ != nullptr) achievements_->unlockAchievement(apiName);
}

// Copies every total, not just the changed one, into the user statistics. The flag is raised last,
// so the tick that sees it finds the new values in place; the actual store happens in
// `SteamAchievements::storeIfPending`.
void StatsManager::storeAllStats() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (achievements_ == nullptr) return;
    for (int i = 0; i < online::kStatTotalCount; ++i) {
        achievements_->stats().setStat(online::kStatTotalNames[i], totals.values[i]);
    }
    achievements_->storePending.store(true);
}

void StatsManager::tickStats(float seconds) {
    // The vector itself lives in the game thread's memory.
    if (Sim68k::lastVblankRoutine.load(std::memory_order_relaxed) != kInPlayVblankRoutine) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    session.playSeconds += seconds;
    // The remainder carries over: 59.9 s plus a tick of 0.2 s counts one minute and keeps about
    // 0.1 s. The loop covers a tick long enough to complete several minutes, and exactly 60 waits
    // for the next tick.
    while (session.playSeconds > 60.0f) {
        bump(online::kTotalMinutesPlayed);
        storeAllStats();
        if (isNetworkHost()) sendType(online::kMinutePlayedPacket);
        session.playSeconds -= 60.0f;
    }
}

bool StatsManager::allFinished() const {
    for (int c = 1; c <= online::kCharacterCount; ++c) {
        if (totals[online::finishedWithStat(c)] != 1) return false;
    }
    return true;
}

// Called with the lock held. The flag is set before `allFinished` looks, so the sixth different
// character completes the set at once. An invalid character sets no flag, but the check and the
// store still run.
void StatsManager::finishGameWith(int32_t character) {
    if (isCharacter(character)) totals[online::finishedWithStat(character)] = 1;
    if (allFinished()) unlock("ACH31");
    storeAllStats();
}

void StatsManager::recordWorldEvent(int32_t type, int32_t character1, bool alive1, int32_t character2, bool alive2) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // A game started from a password earns nothing here, and since this comes before the send, the
    // other machine is told nothing either.
    if (session.passwordStart) return;
    if (type == 3) unlock("ACH01");
    if (type == 7) unlock("ACH02");
    if (type == 11) unlock("ACH03");
    if (type == 15) {
        const bool twoPlayers = gameSessionView.twoPlayers != nullptr && gameSessionView.twoPlayers();
        // With two players type 15 can earn only ACH05 on this machine, and only if both are
        // alive; ACH04, ACH27 and the finished-with total belong to the one-player branch.
        if (twoPlayers) {
            if (alive1 && alive2) unlock("ACH05");
        } else {
            unlock("ACH04");
            if (!session.continued) unlock("ACH27");
            finishGameWith(character1);
        }
    }
    if (isNetworkHost()) {
        // The initialiser zeroes the bytes that are not set below. The offsets must match the
        // reads in `onPacket`: integers at 4, 8 and 12, flags at 16 to 18.
        uint8_t p[20] = {online::kWorldEventPacket};
        online::writeInt32(p + 4, type);
        online::writeInt32(p + 8, character1);
        online::writeInt32(p + 12, character2);
        p[16] = alive1 ? 1 : 0;
        p[17] = alive2 ? 1 : 0;
        p[18] = session.continued ? 1 : 0;
        p2p_->send(p, sizeof p);
    }
}

void StatsManager::addGold(int32_t amount) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    const int32_t old = session.goldCollected;
    // Added as unsigned so that an overflow wraps instead of being undefined.
    session.goldCollected = static_cast<int32_t>(static_cast<uint32_t>(old) + static_cast<uint32_t>(amount));
    // Fires on the crossing only: 9990 plus 20 gives 10010 and unlocks, while the next pickup
    // starts with `old` above the limit.
    if (old < 10000 && session.goldCollected > 9999) unlock("ACH06");
    totals[online::kTotalGold] =
        static_cast<int32_t>(static_cast<uint32_t>(totals[online::kTotalGold]) + static_cast<uint32_t>(amount));
    storeAllStats();
}

void StatsManager::recordKill(int32_t kind) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    const int32_t old = session.kills;
    // Stops at the maximum rather than wrapping, so the count cannot turn negative and cross the
    // thresholds below again.
    session.kills = old == INT32_MAX ? old : old + 1;
    if (old < 500 && session.kills >= 500) unlock("ACH08");
    // Damage is looked at only on the step from 24 to 25 kills; being hit after that no longer
    // matters.
    if (!session.playerDamaged && old < 25 && session.kills >= 25) unlock("ACH23");
    unlock("ACH34");
    // The other kinds change no lifetime total, so they need no store.
    if (kind == 20) {
        bump(online::kTotalFrogKills);
        storeAllStats();
    }
}

void StatsManager::countTilePickup() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    const int32_t old = session.tilePickups;
    session.tilePickups = old == INT32_MAX ? old : old + 1;
    // Unlocks on the 28th pickup, when `old` is 27.
    if (old < 28 && session.tilePickups > 27) unlock("ACH26");
}

void StatsManager::recordSpecialUsed(int32_t kind) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Every use counts here, whatever its kind; the switch adds a second count for the kinds with
    // a total of their own. Kind 2, for example, raises both `kTotalSpecials` and
    // `kTotalShotBurst`.
    bump(online::kTotalSpecials);
    switch (kind) {
        case 1: bump(online::kTotalBombs); break;
        case 2: bump(online::kTotalShotBurst); break;
        case 6: bump(online::kTotalFirstAid); break;
        case 7: bump(online::kTotalFreeze); break;
        case 11: bump(online::kTotalAttract); break;
        case 12: bump(online::kTotalMolotov); break;
        case 13: bump(online::kTotalMines); break;
        case 14: bump(online::kTotalDynamite); break;
        default: break;
    }
    storeAllStats();
}

// `goal` is 0 to 2, fixed by the public wrappers or by the packet type. Marking a goal twice
// changes nothing, and any single goal is enough for ACH25.
void StatsManager::markCharacterGoal(int goal, int32_t character) {
    if (!isCharacter(character)) return;  // the block has room for the six characters only
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (session.passwordStart) return;
    session.characterGoals[character - 1][goal] = 1;
    unlock("ACH25");
    checkCharacterGoals(character);
}

// Needs a checked character and the lock held. The unlock comes once all three goals of the same
// character are set: character 3 earns ACH10.
void StatsManager::checkCharacterGoals(int32_t character) {
    const uint8_t* goals = session.characterGoals[character - 1];
    if (goals[0] == 0 || goals[1] == 0 || goals[2] == 0) return;
    static constexpr const char* kByCharacter[online::kCharacterCount] = {"ACH09", "ACH12", "ACH10",
                                                                         "ACH13", "ACH11", "ACH14"};
    unlock(kByCharacter[character - 1]);
}

void StatsManager::submitScore(int32_t score1, int32_t character1, int32_t character2, int32_t score2) {
    // The rows carry the party in details[0]: player 1's character in the low byte, player 2's
    // above it, as the leaderboard screen reads them.
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Both low-score checks come before the password test, so they count in password games too;
    // only the upload is held back.
    if (score1 < 1000) unlock("ACH32");
    if (score2 < 1000 && isNetworkHost()) sendTypeAndInt(online::kLowScorePacket, score2);
    if (session.passwordStart || leaderboard_ == nullptr) return;
    const bool twoPlayers = gameSessionView.twoPlayers != nullptr && gameSessionView.twoPlayers();
    if (twoPlayers) {
        // Stays 0 for two players on one machine. Otherwise the 64-bit id is split into two row
        // values, low half first: 0x0000000200000005 becomes 5 and 2.
        const uint64_t peer = sessionNetworked() && p2p_ != nullptr ? p2p_->peer.load() : 0;
        const auto total = static_cast<int32_t>(static_cast<uint32_t>(score1) + static_cast<uint32_t>(score2));
        leaderboard_->requestUpload("Multiplayer", total, character2, character1, static_cast<int32_t>(peer & 0xFFFFFFFFu),
                                    static_cast<int32_t>(peer >> 32));
    } else {
        leaderboard_->requestUpload("Single player", score1, character2, character1, 0, 0);
    }
}

void StatsManager::sendType(uint8_t type) {
    if (!isNetworkHost()) return;
    p2p_->send(&type, 1);
}

void StatsManager::sendTypeAndInt(uint8_t type, int32_t value) {
    if (!isNetworkHost()) return;
    // The value sits at offset 4, where `onPacket` reads it, with zero bytes between it and the
    // type.
    uint8_t p[8] = {type};
    online::writeInt32(p + 4, value);
    p2p_->send(p, sizeof p);
}

void StatsManager::sendCharacterGoal(uint8_t type, int32_t character) {
    if (!isNetworkHost()) return;
    uint8_t p[12] = {type};
    online::writeInt32(p + 4, character);
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        // The host's password flag travels with the goal, because the receiver applies it before
        // deciding whether the goal counts.
        p[8] = session.passwordStart ? 1 : 0;
    }
    p2p_->send(p, sizeof p);
}

void StatsManager::sendGold(int32_t amount) { sendTypeAndInt(online::kGoldPacket, amount); }
void StatsManager::sendSpecialUsed(int32_t kind) { sendTypeAndInt(online::kSpecialUsedPacket, kind); }
void StatsManager::sendKill(int32_t kind) { sendTypeAndInt(online::kKillPacket, kind); }
void StatsManager::sendPlayerDamaged() { sendType(online::kDamagedPacket); }
void StatsManager::sendTilePickup() { sendType(online::kTilePickupPacket); }
void StatsManager::sendDeath() { sendType(online::kDeathPacket); }
void StatsManager::sendRevive() { sendType(online::kRevivePacket); }

void StatsManager::onPacket(const uint8_t* data, int size) {
    // Only the viewing machine of an online game takes these packets; the host has counted its own
    // events already.
    if (!sessionNetworked() || (p2p_ != nullptr && p2p_->isHost.load())) return;
    // The channel has checked the packet already; a direct caller gets the same check.
    if (size <= 0 || !online::isAcceptablePacket(data, static_cast<size_t>(size), false)) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    switch (data[0]) {
        case online::kWorldEventPacket: {
            const int32_t type = online::readInt32(data + 4);
            const int32_t character1 = online::readInt32(data + 8);
            const int32_t character2 = online::readInt32(data + 12);
            // One bad character drops the whole packet, before anything is unlocked.
            if (!isCharacter(character1) || !isCharacter(character2)) return;
            if (type == 3) unlock("ACH01");
            if (type == 7) unlock("ACH02");
            if (type == 11) unlock("ACH03");
            if (type == 15) {
                unlock(data[16] != 0 && data[17] != 0 ? "ACH05" : "ACH04");
                if (data[18] == 0) unlock("ACH27");
                // Player 2 is the player at this machine, so the finish is credited to
                // `character2`.
                finishGameWith(character2);
            }
            return;
        }
        // `addGold` and the other record methods lock again, which the recursive mutex allows.
        // They do not send gold, kills or specials on, so nothing echoes back.
        case online::kGoldPacket: addGold(online::readInt32(data + 4)); return;
        case online::kSpecialUsedPacket: recordSpecialUsed(online::readInt32(data + 4)); return;
        case online::kKillPacket: recordKill(online::readInt32(data + 4)); return;
        case online::kCharacterGoal0Packet:
        case online::kCharacterGoal1Packet:
        case online::kCharacterGoal2Packet: {
            const int32_t character = online::readInt32(data + 4);
            if (!isCharacter(character)) return;
            // Must come before `markCharacterGoal`, which tests this flag and ignores the goal
            // when it is set.
            session.passwordStart = data[8] != 0;
            // Needs the three goal packet types to be consecutive: the third one gives goal 2.
            markCharacterGoal(data[0] - online::kCharacterGoal0Packet, character);
            return;
        }
        // Rules out ACH23 until the session is cleared or replaced, unless the 25 kills were
        // reached before.
        case online::kDamagedPacket: session.playerDamaged = true; return;
        case online::kTilePickupPacket: countTilePickup(); return;
        case online::kDeathPacket:
            bump(online::kTotalDeaths);
            storeAllStats();
            return;
        case online::kRevivePacket:
            bump(online::kTotalResurrects);
            storeAllStats();
            return;
        case online::kMinutePlayedPacket:
            // The minute was measured by the host, so this machine's `playSeconds` is left alone.
            bump(online::kTotalMinutesPlayed);
            storeAllStats();
            return;
        case online::kLowScorePacket:
            if (online::readInt32(data + 4) < 1000) unlock("ACH32");
            return;
        default: return;
    }
}
