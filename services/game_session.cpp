#include "services/game_session.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "input/joystick_simulator.h"
#include "online/audio_replicator.h"
#include "online/local_user_stats.h"
#include "online/display_replicator.h"
#include "online/service.h"
#include "online/stat_definitions.h"
#include "online/stats_manager.h"
#include "online/steam_achievements.h"
#include "online/steam_leaderboard.h"
#include "online/steam_manager.h"
#include "online/steam_p2p.h"
#include "runtime/log.h"
#include "runtime/machine.h"
#include "runtime/routine.h"
#include "runtime/snapshot.h"
#include "services/crc32.h"
#include "services/service_state.h"

namespace services {

const char* const levelStartNames[3] = {"levelstart.bin", "levelstart_local.bin", "levelstart_p2p.bin"};
const char* const shippedStartNames[4] = {"newgame0.bin", "newgame1.bin", "password0.bin", "password1.bin"};

GameSession* gameSession = nullptr;
std::chrono::milliseconds snapshotTurnWait{10000};

namespace {

constexpr const char* kLevelStartRequest = "levelstart.bin";

// The roles of the picture, input and music replicators: the same numbers for all three.
constexpr int32_t kPlaysLocally = 0;
constexpr int32_t kViewsPeerGame = 1;
constexpr int32_t kRunsPeerGame = 2;
static_assert(kViewsPeerGame == DisplayReplicator::kReceiving && kRunsPeerGame == DisplayReplicator::kSending);
static_assert(kViewsPeerGame == AudioReplicator::kReceiving && kRunsPeerGame == AudioReplicator::kSending);
static_assert(kViewsPeerGame == static_cast<int32_t>(SimulatorRole::SendsInput) &&
              kRunsPeerGame == static_cast<int32_t>(SimulatorRole::ReceivesInput));

// The menus only ever set 0 to 2; anything else is played as the partner game rather than used
// as an index.
int32_t gameTypeOf(const GameSession& session) {
    const int32_t type = session.gameType.load();
    return type >= kPartnerGame && type <= kOnlineGame ? type : kPartnerGame;
}

bool sessionNetworked() { return gameSession != nullptr && gameSession->networked.load(); }
bool sessionTwoPlayers() { return gameSession != nullptr && gameSession->twoPlayers.load(); }

SteamP2P* peerChannel() { return steamManager != nullptr ? steamManager->p2p : nullptr; }

bool hostsPeerSession() {
    SteamP2P* p2p = peerChannel();
    return p2p != nullptr && p2p->isHost.load();
}

void setRoles(int32_t role) {
    if (displayReplicator != nullptr) displayReplicator->setRole(role);
    if (joystickSimulator != nullptr) {
        const auto wanted = static_cast<SimulatorRole>(role);
        // The peer's last actions belong to the old role: they must not steer the new one.
        if (joystickSimulator->role.exchange(wanted) != wanted) joystickSimulator->resetRemoteInput();
    }
    if (audioReplicator != nullptr) audioReplicator->setRole(role);
}

std::array<uint8_t, sizeof(SessionStats)> toBytes(const SessionStats& stats) {
    std::array<uint8_t, sizeof(SessionStats)> bytes{};
    std::memcpy(bytes.data(), &stats, sizeof stats);
    return bytes;
}

// The block comes out of a file a user can change: every flag is made a real bool, and a play
// time that is no number of seconds below a minute (the tick subtracts minutes from it one by one)
// starts again from 0.
SessionStats fromBytes(const std::array<uint8_t, sizeof(SessionStats)>& bytes) {
    SessionStats stats;
    stats.passwordStart = bytes[offsetof(SessionStats, passwordStart)] != 0;
    stats.continued = bytes[offsetof(SessionStats, continued)] != 0;
    stats.playerDamaged = bytes[offsetof(SessionStats, playerDamaged)] != 0;
    std::memcpy(&stats.goldCollected, bytes.data() + offsetof(SessionStats, goldCollected), 4);
    std::memcpy(&stats.kills, bytes.data() + offsetof(SessionStats, kills), 4);
    std::memcpy(&stats.tilePickups, bytes.data() + offsetof(SessionStats, tilePickups), 4);
    std::memcpy(&stats.playSeconds, bytes.data() + offsetof(SessionStats, playSeconds), 4);
    if (!(stats.playSeconds >= 0.0f && stats.playSeconds <= 60.0f)) stats.playSeconds = 0.0f;
    const uint8_t* goals = bytes.data() + offsetof(SessionStats, characterGoals);
    for (int c = 0; c < online::kCharacterCount; ++c) {
        for (int g = 0; g < 3; ++g) stats.characterGoals[c][g] = goals[3 * c + g] != 0 ? 1 : 0;
    }
    return stats;
}

bool gameThreadGone() {
    const Thread* thread = Sim68k::currentGameThread.load();
    return thread == nullptr || thread->stopRequested();
}

// The game thread performs the load at its next instruction; a thread that stops first never
// will, so the wait ends with it.
bool waitForSnapshotRequest() {
    while (Sim68k::snapshotRequestPending()) {
        if (gameThreadGone()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool fail(GameSession& session, const char* error, const std::string& why) {
    session.lastError = error;
    Sim68k::logMessage("the game session cannot start: %s", why.c_str());
    return false;
}

// Records the load once the request before it has completed: the menu's own load when the player
// chose quickly, or a save the game asked for. That one is the game thread's to complete, so the
// wait ends with the thread, and after snapshotTurnWait at the latest.
bool requestLoadInTurn(GameSession& session, const std::string& name, bool cloud) {
    const auto deadline = std::chrono::steady_clock::now() + snapshotTurnWait;
    while (!Sim68k::requestSnapshotLoad(name, cloud)) {
        if (gameThreadGone()) {
            return fail(session, kGameNotStarted, "the game thread stopped before it took " + name);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return fail(session, kGameNotStarted, "another snapshot request is still pending");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void allowUploads(bool allowed) {
    if (steamLeaderboard != nullptr) steamLeaderboard->uploadsAllowed.store(allowed);
}

bool continueOldGame(GameSession& session) {
    const int32_t type = gameTypeOf(session);
    const std::string name = levelStartNames[type];
    // Off until the file has proved to be the one the game saved.
    allowUploads(false);
    if (gameThreadGone()) return fail(session, kGameNotStarted, "no game thread runs to load the saved game");
    if (!requestLoadInTurn(session, name, true)) return false;
    if (!waitForSnapshotRequest()) {
        return fail(session, kGameNotStarted, "the game thread stopped before it loaded the saved game");
    }
    if (Sim68k::lastSnapshotLoadResult() != Sim68k::SnapshotResult::Succeeded) {
        // The machine was not replaced: what lies at 0xF00000 belongs to whatever ran before.
        const bool present = Sim68k::cloudFileExists(name);
        return fail(session, present ? kSavedGameDamaged : kNoSavedGame,
                    present ? "the saved game does not load" : "there is no saved game");
    }

    // A run without its profile has no statistic to check the saved game against: the file is one
    // this run kept in its memory, where nothing but this run wrote it. Its statistics are taken as
    // they are; the leaderboards are off in such a run. A run with its profile keeps a save in
    // memory too when the disk had no room for it, or when another copy uses the profile: that
    // save is this run's as well, and the statistic stays the one of the file on the disk.
    const bool memoryOnly = steamManager != nullptr && steamManager->initFailed;
    const uint32_t crc = cloudFileCrc32(name);
    bool matches = false;
    if (steamManager != nullptr && steamManager->achievements != nullptr) {
        online::LocalUserStats& stats = steamManager->achievements->stats();
        const std::string statName = online::kChecksumStatNames[type];
        int32_t stat = 0;
        stats.getStat(statName, stat);
        // What this run holds is what it read at its start or set since. Another copy using the
        // profile saves to the file and stores its statistic meanwhile: the stored one is read
        // afresh before the file is taken as changed.
        matches = crc == static_cast<uint32_t>(stat) ||
                  (stats.storedStat(statName, stat) && crc == static_cast<uint32_t>(stat));
    }
    const bool unchanged = memoryOnly || online::service().fileKeptInMemory(name) || matches;
    allowUploads(unchanged && !memoryOnly);
    if (statsManager != nullptr) {
        std::lock_guard<std::recursive_mutex> guard(statsManager->lock);
        if (unchanged) {
            std::array<uint8_t, sizeof(SessionStats)> bytes{};
            Sim68k::copyFromMemory(kSavedSessionStats, bytes.data(), bytes.size());
            statsManager->session = fromBytes(bytes);
        }
        statsManager->session.continued = true;
    }
    if (!unchanged) {
        Sim68k::logMessage("%s is not the file the game saved: its statistics are not restored", name.c_str());
    }
    return true;
}

}  // namespace

void createGameSession() {
    if (gameSession != nullptr) return;
    gameSession = new GameSession;
    gameSessionView.networked = &sessionNetworked;
    gameSessionView.twoPlayers = &sessionTwoPlayers;
}

void destroyGameSession() {
    gameSessionView = {};
    delete gameSession;
    gameSession = nullptr;
}

bool startGameSession(GameSession& session) {
    session.lastError.clear();
    session.twoPlayers.store(session.gameType.load() != kPartnerGame);
    if (statsManager != nullptr) statsManager->clearSession();

    const bool networked = session.networked.load();
    const bool host = hostsPeerSession();
    setRoles(!networked ? kPlaysLocally : host ? kRunsPeerGame : kViewsPeerGame);
    if (joystickSimulator != nullptr) joystickSimulator->latchHeldActions();

    // The viewing machine only shows the peer's game: nothing of its own is loaded.
    if (networked && !host) return true;
    return loadSessionSnapshot(session);
}

void endGameSession(GameSession& session) {
    if (session.networked.load()) {
        setRoles(kPlaysLocally);
        if (SteamP2P* p2p = peerChannel(); p2p != nullptr && p2p->isHost.load()) p2p->closeSession();
    }
    session.gameType.store(kPartnerGame);
    session.startMode.store(kStartNewGame);
    session.twoPlayers.store(false);
    session.networked.store(false);
}

bool loadSessionSnapshot(GameSession& session) {
    const int32_t mode = session.startMode.load();
    if (mode == kContinueOldGame) return continueOldGame(session);
    allowUploads(true);
    const size_t index = (session.gameType.load() != kPartnerGame ? 1u : 0u) + (mode != kStartNewGame ? 2u : 0u);
    const std::string name = shippedStartNames[index];
    // As for a continue: a start snapshot that does not load would leave the game where it was,
    // under a black picture, with nothing said.
    if (gameThreadGone()) return fail(session, kGameNotStarted, "no game thread runs to start the game");
    if (!requestLoadInTurn(session, name, false)) return false;
    if (!waitForSnapshotRequest()) {
        return fail(session, kGameNotStarted, "the game thread stopped before it loaded " + name);
    }
    if (Sim68k::lastSnapshotLoadResult() != Sim68k::SnapshotResult::Succeeded) {
        return fail(session, kGameNotStarted, name + " does not load");
    }
    return true;
}

uint32_t cloudFileCrc32(const std::string& name) {
    std::vector<uint8_t> bytes;
    if (!readCloudFile(name, bytes)) bytes.clear();
    return crc32Of(bytes.data(), bytes.size());
}

void storeLevelStartCrc(const std::string& name) {
    for (int i = 0; i < 3; ++i) {
        if (name != levelStartNames[i]) continue;
        if (steamManager == nullptr || steamManager->achievements == nullptr) return;
        // A save kept in memory is gone with the run; the next run finds the file on the disk,
        // which the statistic must still match.
        if (online::service().fileKeptInMemory(name)) return;
        SteamAchievements& achievements = *steamManager->achievements;
        achievements.stats().setStat(online::kChecksumStatNames[i], static_cast<int32_t>(cloudFileCrc32(name)));
        achievements.storePending.store(true);
        return;
    }
}

std::optional<std::string> gameSnapshotName(uint32_t address) {
    std::optional<std::string> name = Sim68k::readTerminatedString(address, kMaxGameSnapshotName);
    if (!name || !Sim68k::isPlainSnapshotName(*name)) return std::nullopt;
    return name;
}

namespace {

// Saves run in live play and while the front end saves (0xFFFF), never in the attract demo.
bool savesAllowed() {
    const uint16_t mode = Sim68k::readWord(kGameMode);
    return mode == 0 || mode == 0xFFFF;
}

void requestSave(const std::string& name, bool cloud) {
    if (!Sim68k::requestSnapshotSave(name, cloud)) {
        Sim68k::logMessage("snapshot save of %s dropped: another request is pending", name.c_str());
    }
}

}  // namespace

void svcRequestSnapshotSave(uint32_t) {
    if (!savesAllowed()) return;
    const uint32_t at = static_cast<uint32_t>(Sim68k::A(0).value) & Sim68k::kAddressMask;
    std::optional<std::string> name = gameSnapshotName(at);
    if (!name) {
        Sim68k::logMessage("snapshot save refused: the name at 0x%06X is no plain snapshot name", at);
        return;
    }
    if (*name == kLevelStartRequest) {
        // Before the request: the save happens at the next instruction's hook and must hold it.
        if (statsManager != nullptr) {
            std::lock_guard<std::recursive_mutex> guard(statsManager->lock);
            const auto bytes = toBytes(statsManager->session);
            Sim68k::copyToMemory(kSavedSessionStats, bytes.data(), bytes.size());
        }
        *name = levelStartNames[gameSession != nullptr ? gameTypeOf(*gameSession) : kPartnerGame];
    }
    requestSave(*name, Sim68k::D(0).value != 0);
}

void svcRequestPartySnapshotSave(uint32_t) {
    if (!savesAllowed()) return;
    const uint32_t at = static_cast<uint32_t>(Sim68k::A(0).value) & Sim68k::kAddressMask;
    const std::optional<std::string> base = gameSnapshotName(at);
    std::string name;
    if (base) name = *base + (partnerSteersPlayer2() ? "0.bin" : "1.bin");
    if (!base || !Sim68k::isPlainSnapshotName(name)) {
        Sim68k::logMessage("party snapshot save refused: the name at 0x%06X makes no plain snapshot name", at);
        return;
    }
    requestSave(name, false);
}

}  // namespace services
