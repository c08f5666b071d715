// The game session: one game from the menu's PLAY to the return to the menu. It fixes who plays
// (one player with the computer partner, two at one machine, two online) and how the game starts:
// from a shipped snapshot (new game, password), or from the level-start snapshot the game saved
// in the cloud ("CONTINUE OLD GAME"). A level-start snapshot carries the session statistics at
// 0xF00000, and its CRC-32 is kept in a statistic: a continued game gets its statistics back, and
// may post leaderboard scores, only when the cloud file is exactly the one the game saved.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace services {

// Where a level-start snapshot carries the 40 bytes of SessionStats.
inline constexpr uint32_t kSavedSessionStats = 0xF00000;

inline constexpr int32_t kPartnerGame = 0;    // one player with the computer partner
inline constexpr int32_t kLocalTwoPlayers = 1;
inline constexpr int32_t kOnlineGame = 2;

inline constexpr int32_t kStartNewGame = 0;
inline constexpr int32_t kContinueOldGame = 1;
inline constexpr int32_t kEnterPassword = 2;

// By game type: the cloud level-start files (the CRC statistics are kChecksumStatNames).
extern const char* const levelStartNames[3];
// Data-folder snapshots; index (1 when two players) + (2 when not a new game).
extern const char* const shippedStartNames[4];

// Why a start failed, as the front end shows it.
inline constexpr const char* kNoSavedGame = "NO SAVED GAME";
inline constexpr const char* kSavedGameDamaged = "SAVED GAME DAMAGED";
inline constexpr const char* kGameNotStarted = "GAME NOT STARTED";

// The menus write the fields on the main thread; the statistics read them on the game thread.
struct GameSession {
    std::atomic<int32_t> gameType{kPartnerGame};
    std::atomic<int32_t> startMode{kStartNewGame};
    std::atomic<bool> twoPlayers{false};  // gameType != 0, set when the session starts
    std::atomic<bool> networked{false};   // runs over the peer channel
    // Empty after a start that worked, else one of the texts above. It outlives endGameSession,
    // so the front end can still show it after taking the session down. Main thread only.
    std::string lastError;
};

// The one session; null until createGameSession.
extern GameSession* gameSession;

// Creates the empty session (nothing when it exists) and lets the statistics see it.
void createGameSession();
void destroyGameSession();

// Main thread. Sets the online roles and starts the game. False, with lastError set, when the
// game could not be started: a start snapshot or continue file that is missing or does not load,
// a request before it that never completes, or a game thread that is not running or stops while
// the load waits for it.
bool startGameSession(GameSession& session);
// Puts the online roles back to local play (when networked, closing the hosted peer session)
// and empties the session.
void endGameSession(GameSession& session);
// Called by startGameSession: asks for the start snapshot and waits until the game thread has
// loaded it. A request still pending (the menu's load) is waited for first, up to
// snapshotTurnWait. A new or password game that cannot start this way fails with "GAME NOT
// STARTED"; a continue names its own reasons.
bool loadSessionSnapshot(GameSession& session);
// How long a start waits for a snapshot request made before it to complete.
extern std::chrono::milliseconds snapshotTurnWait;

// CRC-32 of the whole cloud file; a file that cannot be read counts as empty (0).
uint32_t cloudFileCrc32(const std::string& name);
// After every snapshot save: for a level-start file, keeps its CRC-32 in its statistic.
void storeLevelStartCrc(const std::string& name);

// Longest snapshot name taken from the game's memory, the terminator not counted.
inline constexpr size_t kMaxGameSnapshotName = 64;
// The C string at `address` when it is a plain snapshot name terminated within the cap.
std::optional<std::string> gameSnapshotName(uint32_t address);

// Slot 1. A0 the name, D0.l non-zero to save to the cloud. "levelstart.bin" also stores the
// session statistics at 0xF00000 and is saved under the game type's own name.
void svcRequestSnapshotSave(uint32_t entry);
// Slot 2. A0 the base name; saved (not to the cloud) as base0.bin when the computer partner
// steers player 2, else as base1.bin.
void svcRequestPartySnapshotSave(uint32_t entry);

}  // namespace services
