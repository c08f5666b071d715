// The game's events (reported by the host services) become per-game counters, lifetime
// statistics, achievement unlocks and a leaderboard score. In an online game only the machine
// that runs the game sees the events: it records its own player's and sends the other player's to
// the viewing machine as statistic packets (13 to 25), where they count as that machine's own.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "online/packets.h"
#include "online/stat_definitions.h"
#include "online/steam_p2p.h"

class SteamAchievements;
class SteamLeaderboard;

// The per-game block. Also a memory format: copied byte for byte into level-start snapshots.
struct SessionStats {
    bool passwordStart = false;  // the game was started from a password
    bool continued = false;      // continued from a level-start snapshot
    bool playerDamaged = false;  // this machine's player lost energy in this game
    uint8_t padding1 = 0;
    int32_t goldCollected = 0;
    int32_t kills = 0;
    int32_t tilePickups = 0;    // pickups of special tile kind 6
    float playSeconds = 0.0f;   // play not yet counted as a whole minute
    uint8_t characterGoals[6][3] = {};  // [character - 1][goal]
    uint8_t padding2[2] = {};
};
static_assert(sizeof(SessionStats) == 40);
static_assert(offsetof(SessionStats, goldCollected) == 4);
static_assert(offsetof(SessionStats, playSeconds) == 16);
static_assert(offsetof(SessionStats, characterGoals) == 20);

// What the statistics need of the game session, which lives in a later layer; unset: a local
// one-player game.
struct GameSessionView {
    bool (*networked)() = nullptr;
    bool (*twoPlayers)() = nullptr;
};
extern GameSessionView gameSessionView;

// The long at 68k 0x6C while a level is being played: the in-play vertical-blank routine.
inline constexpr uint32_t kInPlayVblankRoutine = 0x8406A;

class StatsManager final : public INetworkListener {
public:
    // Registers in the peer channel's listener set and makes the achievements fill `totals`.
    StatsManager(SteamAchievements* achievements, SteamP2P* p2p, SteamLeaderboard* leaderboard);
    ~StatsManager() override;
    StatsManager(const StatsManager&) = delete;
    StatsManager& operator=(const StatsManager&) = delete;

    // The one instance over the manager's services; created after them.
    static void createInstance();
    static void destroyInstance();

    // Guards `session` and `totals`; the event operations take it themselves. The game session
    // holds it while it copies `session` to and from a snapshot.
    mutable std::recursive_mutex lock;
    SessionStats session;
    online::StatTotals totals;

    bool isNetworkHost() const;
    void clearSession();
    void storeAllStats();
    // The fixed tick, with its length in seconds.
    void tickStats(float seconds);

    void recordWorldEvent(int32_t type, int32_t character1, bool alive1, int32_t character2, bool alive2);
    void addGold(int32_t amount);
    void recordKill(int32_t kind);
    void submitScore(int32_t score1, int32_t character1, int32_t character2, int32_t score2);
    void countTilePickup();
    void recordSpecialUsed(int32_t kind);
    void markCharacterGoal0(int32_t character) { markCharacterGoal(0, character); }
    void markCharacterGoal1(int32_t character) { markCharacterGoal(1, character); }
    void markCharacterGoal2(int32_t character) { markCharacterGoal(2, character); }

    // Player 2's events, sent only while this machine hosts an online game.
    void sendGold(int32_t amount);
    void sendSpecialUsed(int32_t kind);
    void sendKill(int32_t kind);
    void sendCharacterGoal0(int32_t character) { sendCharacterGoal(online::kCharacterGoal0Packet, character); }
    void sendCharacterGoal1(int32_t character) { sendCharacterGoal(online::kCharacterGoal1Packet, character); }
    void sendCharacterGoal2(int32_t character) { sendCharacterGoal(online::kCharacterGoal2Packet, character); }
    void sendPlayerDamaged();
    void sendTilePickup();
    void sendDeath();
    void sendRevive();

    void onPacket(const uint8_t* data, int size) override;

private:
    void markCharacterGoal(int goal, int32_t character);
    void checkCharacterGoals(int32_t character);
    void sendCharacterGoal(uint8_t type, int32_t character);
    void sendTypeAndInt(uint8_t type, int32_t value);
    void sendType(uint8_t type);
    void unlock(const char* apiName);
    void bump(online::StatId id);
    void finishGameWith(int32_t character);
    bool allFinished() const;
    bool sessionNetworked() const;

    SteamAchievements* achievements_;
    SteamP2P* p2p_;
    SteamLeaderboard* leaderboard_;
};

extern StatsManager* statsManager;
