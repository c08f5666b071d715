#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "input/joystick_simulator.h"
#include "online/audio_replicator.h"
#include "online/display_replicator.h"
#include "online/local_user_stats.h"
#include "online/service.h"
#include "online/stats_manager.h"
#include "online/steam_achievements.h"
#include "online/steam_leaderboard.h"
#include "online/steam_manager.h"
#include "online/steam_p2p.h"
#include "platform/file_loader.h"
#include "platform/user_folder.h"
#include "runtime/game_thread.h"
#include "runtime/routine.h"
#include "runtime/snapshot.h"
#include "services/game_session.h"
#include "services/host_services.h"
#include "services/service_state.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/whole_file.h"
#include "tests/runtime/snapshot_files.h"

namespace {

using namespace Sim68k;
using namespace services;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// ---- A tiny game: one step that counts, looping while the game thread runs it ---------------

std::atomic<bool> gameLoops{false};

void testMain(uint32_t entry) {
    if (!labelCollection.load()) {
        if (const int32_t saved = loadSnapshot(); saved > 0) entry = static_cast<uint32_t>(saved);
    }
    VX_BEGIN(entry);
    VX_STEP(0x80000) { D(1).value += 1; }
    VX_STEP(0x80002) {
        if (gameLoops.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            VX_JUMP(0x80000);
        }
    }
    VX_STEP(0x80004) { VX_RETURN; }
    VX_END;
}

const RoutineEntry kSessionRoutines[] = {{0x80000, "testMain", &testMain}};

// Every save ends here: the name it was made under, then the program's own CRC keeping.
std::vector<std::string> savedNames;
void recordSave(const std::string& name) {
    savedNames.push_back(name);
    storeLevelStartCrc(name);
}

class FakeDataFolder final : public IFileLoader {
public:
    std::vector<std::string> reads;
    std::map<std::string, Bytes> files;
    bool readDataFile(const std::string& name, Bytes& data) override {
        reads.push_back(name);
        const auto it = files.find(name);
        if (it == files.end()) return false;
        data = it->second;
        return true;
    }
    bool writeDataFile(const std::string&, const Bytes&) override { return false; }
    bool dataFileExists(const std::string&) override { return false; }
    bool readUserFile(const std::string&, Bytes&) override { return false; }
    bool writeUserFile(const std::string&, const Bytes&) override { return false; }
    bool userFileExists(const std::string&) override { return false; }
};

// A game thread that never gets round to the load it is asked for.
class IdleGameThread final : public Thread {
public:
    ~IdleGameThread() override { stopAndJoin(); }
    void stop() { stopAndJoin(); }

protected:
    void run() override {
        currentGameThread.store(this);
        while (!stopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

using vxtest::deflateImage;
using vxtest::imageWithChain;
using vxtest::inflateImage;

// Where a shipped snapshot of the tiny game says which file it is: its index among
// shippedStartNames, plus one. The tiny game never writes there.
constexpr uint32_t kFileMark = 0x90100;

// The data folder's shipped snapshots of the tiny game: each its start, marked with its name.
const std::map<std::string, Bytes>& shippedFiles() {
    static const std::map<std::string, Bytes> files = [] {
        std::map<std::string, Bytes> made;
        for (size_t i = 0; i < 4; ++i) {
            Bytes image = imageWithChain({0x80000});
            image[kFileMark] = static_cast<uint8_t>(i + 1);
            made[shippedStartNames[i]] = deflateImage(image);
        }
        Bytes menu = imageWithChain({0x80000});
        menu[kFileMark] = 0x4D;
        made["mainmenu.bin"] = deflateImage(menu);
        return made;
    }();
    return files;
}

uint32_t crcOf(const Bytes& bytes) {
    return static_cast<uint32_t>(::crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

constexpr uint32_t kNameAt = 0x90000;

class GameSessionTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        useRoutines(kSessionRoutines);
        // The harness's instruction counter belongs to the test thread; the game thread runs
        // hooks too.
        hookProbe = nullptr;
        gameLoops = false;
        savedNames.clear();
        folder_ = fs::temp_directory_path() /
                  ("vx-session-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        platform::setUserFolderOverride(folder_);
        steamManager = new SteamManager;
        ASSERT_FALSE(steamManager->initFailed);
        ASSERT_NE(steamManager->achievements, nullptr);
        SteamLeaderboard::createInstance();
        StatsManager::createInstance();
        createGameSession();
        session_ = gameSession;
        snapshotStorage.storeLevelStartCrc = &recordSave;
        dataFolder_.files = shippedFiles();
        setFileLoader(&dataFolder_);
        joystick_ = std::make_unique<JoystickSimulator>(nullptr);
        display_ = std::make_unique<DisplayReplicator>(nullptr);
        displayReplicator = display_.get();
        audio_ = std::make_unique<AudioReplicator>(nullptr);
        audioReplicator = audio_.get();
        ASSERT_FALSE(snapshotRequestPending()) << "a request leaked from an earlier test";
    }
    void TearDown() override {
        snapshotTurnWait = std::chrono::seconds(10);
        stopGameThread();
        EXPECT_FALSE(snapshotRequestPending()) << "every request must complete";
        if (snapshotRequestPending()) performRequest();
        displayReplicator = nullptr;
        audioReplicator = nullptr;
        audio_.reset();
        display_.reset();
        joystick_.reset();
        setFileLoader(nullptr);
        snapshotStorage.storeLevelStartCrc = nullptr;
        destroyGameSession();
        StatsManager::destroyInstance();
        SteamLeaderboard::destroyInstance();
        delete steamManager;
        steamManager = nullptr;
        platform::setUserFolderOverride({});
        fs::remove_all(folder_);
        RoutineTest::TearDown();
    }

    // Completes a pending request on this thread, as the game thread would.
    void performRequest() {
        if (pendingSnapshotRequest() == SnapshotRequestType::Load) {
            loadSnapshot();
        } else {
            runGameOnce();
        }
    }
    // As the game thread's loop enters the game: the first instruction's hook performs a save.
    void runGameOnce() {
        gameLoops = false;
        runState = Running;
        testMain(kGameMainEntry);
    }

    void startGameThread() {
        gameLoops = true;
        thread_ = std::make_unique<GameThread>();
        thread_->start();
        while (currentGameThread.load() != thread_.get()) std::this_thread::yield();
    }
    void stopGameThread() {
        thread_.reset();
        currentGameThread.store(nullptr);
        gameLoops = false;
    }

    // CONTINUE OLD GAME, with uploads off until the session allows them: false when the session
    // did not start.
    bool continueOldGame() {
        session_->startMode = kContinueOldGame;
        steamLeaderboard->uploadsAllowed = false;
        startGameThread();
        const bool started = startGameSession(*session_);
        stopGameThread();
        return started;
    }

    void putName(uint32_t at, const std::string& name) {
        for (size_t i = 0; i < name.size(); ++i) {
            writeByte(at + static_cast<uint32_t>(i), static_cast<uint8_t>(name[i]));
        }
        writeByte(at + static_cast<uint32_t>(name.size()), 0);
    }
    // Service 1 as the game calls it, with the name at kNameAt.
    void requestSave(const std::string& name, bool cloud) {
        putName(kNameAt, name);
        A(0).value = kNameAt;
        D(0).value = cloud ? 1 : 0;
        svcRequestSnapshotSave(serviceAddress(1));
    }

    void fillStats(float playSeconds = 12.5f) {
        std::lock_guard<std::recursive_mutex> guard(statsManager->lock);
        SessionStats& s = statsManager->session;
        s.passwordStart = true;
        s.playerDamaged = true;
        s.goldCollected = 1234;
        s.kills = 77;
        s.playSeconds = playSeconds;
        s.characterGoals[4][2] = 1;
    }
    SessionStats stats() {
        std::lock_guard<std::recursive_mutex> guard(statsManager->lock);
        return statsManager->session;
    }
    int32_t statistic(const char* name) {
        int32_t value = 0;
        EXPECT_TRUE(steamManager->achievements->stats().getStat(name, value));
        return value;
    }
    void fillMemory(uint32_t at, uint8_t value, size_t count) {
        for (size_t i = 0; i < count; ++i) writeByte(at + static_cast<uint32_t>(i), value);
    }

    // An online game saves its level start in the cloud; then the game goes on, and the block at
    // 0xF00000 and the statistics change.
    Bytes saveOnlineLevelStart(float playSeconds = 12.5f) {
        session_->gameType = kOnlineGame;
        fillStats(playSeconds);
        savedNames.clear();
        requestSave("levelstart.bin", true);
        runGameOnce();
        EXPECT_EQ(savedNames, std::vector<std::string>{"levelstart_p2p.bin"});
        Bytes file;
        EXPECT_TRUE(readCloudFile("levelstart_p2p.bin", file));
        statsManager->clearSession();
        fillMemory(kSavedSessionStats, 0xEE, sizeof(SessionStats));
        return file;
    }

    fs::path folder_;
    GameSession* session_ = nullptr;
    FakeDataFolder dataFolder_;
    std::unique_ptr<JoystickSimulator> joystick_;
    std::unique_ptr<DisplayReplicator> display_;
    std::unique_ptr<AudioReplicator> audio_;
    std::unique_ptr<GameThread> thread_;
};

// ---- Starting from the shipped snapshots ------------------------------------------------------

TEST_F(GameSessionTest, NewAndPasswordGamesLoadTheShippedSnapshotOfTheirPlayers) {
    struct Case {
        int32_t gameType, startMode;
        const char* loaded;
        uint8_t mark;
    };
    const Case cases[] = {
        {kPartnerGame, kStartNewGame, "newgame0.bin", 1},      {kLocalTwoPlayers, kStartNewGame, "newgame1.bin", 2},
        {kOnlineGame, kStartNewGame, "newgame1.bin", 2},       {kPartnerGame, kEnterPassword, "password0.bin", 3},
        {kLocalTwoPlayers, kEnterPassword, "password1.bin", 4}, {kOnlineGame, kEnterPassword, "password1.bin", 4},
    };
    startGameThread();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        session_->gameType = c.gameType;
        session_->startMode = c.startMode;
        steamLeaderboard->uploadsAllowed = false;
        statsManager->addGold(5);
        dataFolder_.reads.clear();
        writeByte(kFileMark, 0);
        ASSERT_TRUE(startGameSession(*session_)) << session_->lastError;
        EXPECT_TRUE(session_->lastError.empty());
        EXPECT_EQ(session_->twoPlayers.load(), c.gameType != kPartnerGame);
        EXPECT_TRUE(steamLeaderboard->uploadsAllowed);
        EXPECT_EQ(stats().goldCollected, 0) << "every session starts with cleared statistics";
        // Back only once the game thread has loaded the file from the data folder.
        EXPECT_FALSE(snapshotRequestPending());
        EXPECT_EQ(dataFolder_.reads, std::vector<std::string>{c.loaded});
        EXPECT_EQ(readByte(kFileMark), c.mark) << "the machine is the file's";
    }
}

// A start snapshot that is missing, damaged, of the wrong size or that cannot be resumed leaves
// the game as it was, and the start says so instead of showing that game under a black picture.
TEST_F(GameSessionTest, AStartSnapshotThatDoesNotLoadIsAnError) {
    Bytes shortImage = imageWithChain({0x80000});
    shortImage.pop_back();
    Bytes damaged = shippedFiles().at("newgame0.bin");
    ASSERT_GT(damaged.size(), 100u);
    damaged.resize(damaged.size() / 2);
    struct Case {
        const char* name;
        std::optional<Bytes> file;  // none: the folder has no such file
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"cut in half", damaged},
        {"one byte short of an image", deflateImage(shortImage)},
        {"a chain that names no routine", deflateImage(imageWithChain({0x70000}))},
    };
    startGameThread();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dataFolder_.files.erase("newgame0.bin");
        if (c.file) dataFolder_.files["newgame0.bin"] = *c.file;
        writeByte(kFileMark, 0x77);
        session_->gameType = kPartnerGame;
        session_->startMode = kStartNewGame;
        EXPECT_FALSE(startGameSession(*session_));
        EXPECT_EQ(session_->lastError, kGameNotStarted);
        EXPECT_FALSE(snapshotRequestPending());
        EXPECT_EQ(readByte(kFileMark), 0x77) << "the running game was left alone";
    }
}

// The menu's own load may still be pending when the player chooses: the start waits for it, then
// loads its own snapshot over it, rather than failing.
TEST_F(GameSessionTest, AStartWaitsForTheRequestBeforeIt) {
    // A game thread slow to serve: the menu's load is still pending when the start comes.
    IdleGameThread idle;
    idle.start();
    while (currentGameThread.load() != &idle) std::this_thread::yield();
    ASSERT_TRUE(requestSnapshotLoad("mainmenu.bin", false));
    std::atomic<bool> done{false};
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        while (!done.load()) {
            if (pendingSnapshotRequest() == SnapshotRequestType::Load) loadSnapshot();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    session_->gameType = kLocalTwoPlayers;
    session_->startMode = kStartNewGame;
    const bool started = startGameSession(*session_);
    done = true;
    late.join();
    idle.stop();
    currentGameThread.store(nullptr);
    EXPECT_TRUE(started) << session_->lastError;
    EXPECT_EQ(dataFolder_.reads, (std::vector<std::string>{"mainmenu.bin", "newgame1.bin"}));
    EXPECT_EQ(readByte(kFileMark), 2) << "the new game's snapshot came last";
}

// The wait for a request before the start's own is bounded, and ends with the game thread.
TEST_F(GameSessionTest, AStartGivesUpOnARequestBeforeItThatIsNeverServed) {
    IdleGameThread idle;
    idle.start();
    while (currentGameThread.load() != &idle) std::this_thread::yield();
    ASSERT_TRUE(requestSnapshotLoad("mainmenu.bin", false));
    snapshotTurnWait = std::chrono::milliseconds(200);
    EXPECT_FALSE(startGameSession(*session_));
    EXPECT_EQ(session_->lastError, kGameNotStarted);

    // A game thread that stops while the start waits: the wait ends with it, long before the
    // bound.
    snapshotTurnWait = std::chrono::hours(1);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        idle.stop();
    });
    session_->lastError.clear();
    EXPECT_FALSE(startGameSession(*session_));
    stopper.join();
    currentGameThread.store(nullptr);
    EXPECT_EQ(session_->lastError, kGameNotStarted);

    EXPECT_EQ(pendingSnapshotRequest(), SnapshotRequestType::Load) << "the menu's load is still there";
    EXPECT_EQ(loadSnapshot(), 0x80000);
    EXPECT_EQ(dataFolder_.reads, std::vector<std::string>{"mainmenu.bin"}) << "the starts asked for nothing";
}

// ---- The game's save requests -----------------------------------------------------------------

TEST_F(GameSessionTest, ALevelStartIsSavedUnderTheGameTypesNameWithTheStatistics) {
    struct Case {
        int32_t gameType;
        const char* asked;
        const char* saved;
        bool carriesStats;
    };
    const Case cases[] = {
        {kPartnerGame, "levelstart.bin", "levelstart.bin", true},
        {kLocalTwoPlayers, "levelstart.bin", "levelstart_local.bin", true},
        {kOnlineGame, "levelstart.bin", "levelstart_p2p.bin", true},
        {kLocalTwoPlayers, "LEVELSTART.BIN", "LEVELSTART.BIN", false},
        {kOnlineGame, "boot.bin", "boot.bin", false},
    };
    fillStats();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asked) + " in game type " + std::to_string(c.gameType));
        savedNames.clear();
        fillMemory(kSavedSessionStats, 0xEE, sizeof(SessionStats));
        session_->gameType = c.gameType;
        requestSave(c.asked, false);
        ASSERT_TRUE(snapshotRequestPending());
        runGameOnce();
        EXPECT_EQ(savedNames, std::vector<std::string>{c.saved});
        if (c.carriesStats) {
            EXPECT_EQ(readByte(kSavedSessionStats + 0), 1) << "passwordStart";
            EXPECT_EQ(readByte(kSavedSessionStats + 1), 0) << "continued";
            EXPECT_EQ(readByte(kSavedSessionStats + 2), 1) << "playerDamaged";
            EXPECT_EQ(readLong(kSavedSessionStats + 4), 0xD2040000u) << "gold 1234, host byte order";
            EXPECT_EQ(readByte(kSavedSessionStats + 20 + 4 * 3 + 2), 1) << "goal 2 of character 5";
        } else {
            EXPECT_EQ(readLong(kSavedSessionStats + 4), 0xEEEEEEEEu) << "nothing copied";
        }
    }
}

TEST_F(GameSessionTest, SavesAreMadeInPlayAndFromTheFrontEndOnly) {
    struct Case {
        uint16_t gameMode;
        bool saved;
    };
    for (const Case& c : {Case{0, true}, Case{0xFFFF, true}, Case{2, false}, Case{3, false}}) {
        SCOPED_TRACE(c.gameMode);
        writeWord(kGameMode, c.gameMode);
        for (int slot : {1, 2}) {
            savedNames.clear();
            putName(kNameAt, slot == 1 ? "levelstart.bin" : "party");
            A(0).value = kNameAt;
            D(0).value = 0;
            if (slot == 1) svcRequestSnapshotSave(serviceAddress(1));
            if (slot == 2) svcRequestPartySnapshotSave(serviceAddress(2));
            ASSERT_EQ(snapshotRequestPending(), c.saved) << "slot " << slot;
            if (c.saved) runGameOnce();
        }
    }
}

TEST_F(GameSessionTest, OnlyPlainNamesFromTheGamesMemoryAreSaved) {
    struct Case {
        int slot;
        uint32_t at;
        std::string bytes;  // written with a terminator unless it reaches the top of memory
        uint16_t partnerMode;
        const char* saved;  // null: refused
    };
    const std::string longest(64, 'a');
    const Case cases[] = {
        {1, kNameAt, longest, 0, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
        {1, kNameAt, longest + "a", 0, nullptr},
        {1, kNameAt, "../levelstart.bin", 0, nullptr},
        {1, kNameAt, "level start.bin", 0, nullptr},
        {1, kNameAt, "", 0, nullptr},
        {1, kNameAt, ".bin", 0, nullptr},
        {1, 0xFFFFFA, "abcdef", 0, nullptr},  // runs off the top without a terminator
        {2, kNameAt, "party", 6, "party0.bin"},
        {2, kNameAt, "party", 1, "party1.bin"},
        {2, kNameAt, std::string(60, 'p'), 6, nullptr},  // plain, but too long once formatted
        {2, kNameAt, "party/x", 6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + ": \"" + c.bytes + "\"");
        savedNames.clear();
        fillMemory(0xFFFFF0, 'z', 16);
        const uint32_t end = c.at + static_cast<uint32_t>(c.bytes.size());
        for (uint32_t a = c.at; a < end; ++a) writeByte(a, static_cast<uint8_t>(c.bytes[a - c.at]));
        if (end < kMemorySize) writeByte(end, 0);
        writeWord(kPlayer2ControlMode, c.partnerMode);
        A(0).value = static_cast<int32_t>(c.at);
        D(0).value = 0;
        if (c.slot == 1) svcRequestSnapshotSave(serviceAddress(1));
        if (c.slot == 2) svcRequestPartySnapshotSave(serviceAddress(2));
        ASSERT_EQ(snapshotRequestPending(), c.saved != nullptr);
        if (c.saved == nullptr) continue;
        runGameOnce();
        EXPECT_EQ(savedNames, std::vector<std::string>{c.saved});
    }
}

// ---- Continuing from the cloud ----------------------------------------------------------------

TEST_F(GameSessionTest, AContinueFromTheSavedFileRestoresItsStatisticsAndAllowsUploads) {
    // A whole minute not yet counted is a legal play time: only a tick that passes it adds one.
    for (const float playSeconds : {12.5f, 60.0f}) {
        SCOPED_TRACE(playSeconds);
        const Bytes file = saveOnlineLevelStart(playSeconds);
        EXPECT_EQ(static_cast<uint32_t>(statistic("CRC_P2P")), crcOf(file));
        EXPECT_EQ(cloudFileCrc32("levelstart_p2p.bin"), crcOf(file));
        EXPECT_TRUE(steamManager->achievements->storePending);

        ASSERT_TRUE(continueOldGame()) << session_->lastError;
        EXPECT_TRUE(session_->lastError.empty());
        EXPECT_TRUE(steamLeaderboard->uploadsAllowed);
        const SessionStats s = stats();
        EXPECT_TRUE(s.passwordStart);
        EXPECT_TRUE(s.playerDamaged);
        EXPECT_TRUE(s.continued);
        EXPECT_EQ(s.goldCollected, 1234);
        EXPECT_EQ(s.kills, 77);
        EXPECT_EQ(s.playSeconds, playSeconds);
        EXPECT_EQ(s.characterGoals[4][2], 1);
        EXPECT_EQ(readLong(kSavedSessionStats + 4), 0xD2040000u) << "the machine came back too";
    }
}

// A disk with no room left, as near as a test may come: no file may grow past 64 bytes, so a
// snapshot cannot be written (even by root).
class NoRoomOnTheDisk {
public:
    NoRoomOnTheDisk() {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        rlimit small = before_;
        small.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~NoRoomOnTheDisk() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::signal(SIGXFSZ, previous_);
    }
    NoRoomOnTheDisk(const NoRoomOnTheDisk&) = delete;
    NoRoomOnTheDisk& operator=(const NoRoomOnTheDisk&) = delete;

private:
    rlimit before_{};
    sighandler_t previous_ = SIG_DFL;
};

// The disk has no room for the next level start: the run keeps it in memory and continues it with
// its statistics and leaderboard uploads, while the statistic goes on matching the older file on
// the disk, which is what the next run will find.
TEST_F(GameSessionTest, ALevelStartTheDiskHadNoRoomForIsContinuedFromMemoryAndTheStatisticStaysTheDisks) {
    const Bytes onDisk = saveOnlineLevelStart(12.5f);
    const fs::path path = folder_ / "profile" / "cloud" / "levelstart_p2p.bin";
    Bytes kept;
    {
        NoRoomOnTheDisk full;
        kept = saveOnlineLevelStart(30.0f);
    }
    EXPECT_NE(kept, onDisk);
    EXPECT_EQ(vxtest::readWhole(path), std::string(onDisk.begin(), onDisk.end())) << "the file was not left as it was";
    EXPECT_EQ(static_cast<uint32_t>(statistic("CRC_P2P")), crcOf(onDisk));

    ASSERT_TRUE(continueOldGame()) << session_->lastError;
    EXPECT_TRUE(steamLeaderboard->uploadsAllowed);
    const SessionStats s = stats();
    EXPECT_TRUE(s.continued);
    EXPECT_EQ(s.goldCollected, 1234);
    EXPECT_EQ(s.playSeconds, 30.0f) << "not the level start the run saved";
}

// Another copy of the program on the same profile saves a level start after this run read the
// statistics, and stores its statistic: the file is the one the game saved, and is continued with
// its statistics and uploads, though the statistic this run holds is older.
TEST_F(GameSessionTest, ALevelStartAnotherCopySavedAfterThisRunReadTheStatisticIsContinuedWithItsStatistics) {
    const Bytes ours = saveOnlineLevelStart(12.5f);
    Bytes image = inflateImage(ours);
    image[kSavedSessionStats + 5] = 0x40;  // the other copy's game collected more gold
    const Bytes theirs = deflateImage(image);
    ASSERT_NE(crcOf(theirs), crcOf(ours));
    {
        std::ofstream(folder_ / "profile" / "cloud" / "levelstart_p2p.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(theirs.data()), static_cast<std::streamsize>(theirs.size()));
        online::LocalUserStats other(folder_ / "profile");
        ASSERT_TRUE(other.load());
        ASSERT_TRUE(other.setStat("CRC_P2P", static_cast<int32_t>(crcOf(theirs))));
        ASSERT_TRUE(other.store());
    }
    ASSERT_EQ(static_cast<uint32_t>(statistic("CRC_P2P")), crcOf(ours)) << "this run's statistic is the older one";

    ASSERT_TRUE(continueOldGame()) << session_->lastError;
    EXPECT_TRUE(steamLeaderboard->uploadsAllowed);
    const SessionStats s = stats();
    EXPECT_TRUE(s.continued);
    EXPECT_EQ(s.goldCollected, 0x40D2) << "not the other copy's statistics";
    EXPECT_EQ(s.playSeconds, 12.5f);
}

TEST_F(GameSessionTest, AChangedLevelStartFileContinuesWithoutItsStatisticsOrUploads) {
    Bytes image = inflateImage(saveOnlineLevelStart());
    image[kSavedSessionStats + 5] = 0x40;  // more gold than was collected
    const Bytes changed = deflateImage(image);
    ASSERT_TRUE(online::service().fileWrite("levelstart_p2p.bin", changed.data(), changed.size()));

    session_->startMode = kContinueOldGame;
    startGameThread();
    ASSERT_TRUE(startGameSession(*session_)) << "the game still continues from it";
    stopGameThread();
    EXPECT_FALSE(steamLeaderboard->uploadsAllowed);
    SessionStats expected;
    expected.continued = true;
    const SessionStats s = stats();
    EXPECT_EQ(std::memcmp(&s, &expected, sizeof s), 0) << "gold " << s.goldCollected;
    EXPECT_EQ(readByte(kSavedSessionStats + 5), 0x40) << "the changed file was loaded";
}

TEST_F(GameSessionTest, AContinueWhoseFileIsMissingOrDoesNotLoadIsAnError) {
    // CRC_LOCAL was never set (0), which is also the CRC of a missing file; CRC_LOCAL_2P is set
    // to the CRC of a file that is no snapshot at all. Neither may pass as the saved game.
    const Bytes garbage = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(online::service().fileWrite("levelstart_local.bin", garbage.data(), garbage.size()));
    const auto garbageCrc = static_cast<int32_t>(crcOf(garbage));
    ASSERT_TRUE(steamManager->achievements->stats().setStat("CRC_LOCAL_2P", garbageCrc));
    struct Case {
        int32_t gameType;
        const char* error;
    };
    startGameThread();
    for (const Case& c : {Case{kPartnerGame, kNoSavedGame}, Case{kLocalTwoPlayers, kSavedGameDamaged}}) {
        SCOPED_TRACE(c.gameType);
        // Whatever the running game left there is no saved statistics block.
        putName(kSavedSessionStats, "\x01\x01\x01");
        writeLong(kSavedSessionStats + 4, 0x0F270000);
        session_->gameType = c.gameType;
        session_->startMode = kContinueOldGame;
        steamLeaderboard->uploadsAllowed = true;
        EXPECT_FALSE(startGameSession(*session_));
        EXPECT_EQ(session_->lastError, c.error);
        EXPECT_FALSE(steamLeaderboard->uploadsAllowed);
        const SessionStats s = stats();
        EXPECT_FALSE(s.continued);
        EXPECT_FALSE(s.passwordStart);
        EXPECT_EQ(s.goldCollected, 0);
        EXPECT_FALSE(snapshotRequestPending());
    }
}

TEST_F(GameSessionTest, AContinueNeverWaitsForAGameThreadThatIsNotThere) {
    session_->startMode = kContinueOldGame;
    EXPECT_FALSE(startGameSession(*session_));
    EXPECT_EQ(session_->lastError, kGameNotStarted);
    EXPECT_FALSE(snapshotRequestPending()) << "nothing asked of a game thread that does not run";
}

TEST_F(GameSessionTest, TheContinueWaitEndsWhenTheGameThreadStops) {
    IdleGameThread idle;
    idle.start();
    while (currentGameThread.load() != &idle) std::this_thread::yield();
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        idle.stop();
    });
    session_->startMode = kContinueOldGame;
    EXPECT_FALSE(startGameSession(*session_));
    stopper.join();
    currentGameThread.store(nullptr);
    EXPECT_EQ(session_->lastError, kGameNotStarted);
    EXPECT_FALSE(steamLeaderboard->uploadsAllowed);
    // The request the stopped thread never served; the next game thread would find no file.
    EXPECT_EQ(pendingSnapshotRequest(), SnapshotRequestType::None);
}

// ---- Roles ------------------------------------------------------------------------------------

TEST_F(GameSessionTest, TheSessionSetsTheOnlineRolesAndTheEndPutsThemBack) {
    struct Case {
        const char* name;
        bool networked, host;
        int32_t role;
        bool loads;
    };
    const Case cases[] = {
        {"local", false, false, 0, true},
        {"online host", true, true, 2, true},
        {"online viewer", true, false, 1, false},
    };
    SteamP2P& p2p = *steamManager->p2p;
    startGameThread();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dataFolder_.reads.clear();
        // The peer's last actions from an earlier online game.
        joystickSimulator->role = SimulatorRole::ReceivesInput;
        joystickSimulator->onPacket(encodeRemoteInput({0x3, 0x4F}).data(), kRemoteInputPacketSize);
        ASSERT_EQ(joystickSimulator->remoteInput().actionBits, 0x3u);
        joystickSimulator->mode = SimulatorMode::Active;
        p2p.isHost = c.host;
        p2p.connected = true;
        p2p.peer = 0x0110000100000007ull;
        session_->gameType = c.networked ? kOnlineGame : kPartnerGame;
        session_->startMode = kStartNewGame;
        session_->networked = c.networked;

        ASSERT_TRUE(startGameSession(*session_));
        EXPECT_EQ(displayReplicator->role(), c.role);
        EXPECT_EQ(static_cast<int32_t>(joystickSimulator->role.load()), c.role);
        EXPECT_EQ(audioReplicator->role.load(), c.role);
        EXPECT_EQ(joystickSimulator->remoteInput().actionBits, c.role == 2 ? 0x3u : 0u)
            << "the remote input is reset when the role changes";
        EXPECT_EQ(joystickSimulator->mode.load(), SimulatorMode::ActiveLatched);
        EXPECT_EQ(dataFolder_.reads.size(), c.loads ? 1u : 0u);

        if (!c.networked) {
            // A local game's end leaves the roles to whoever set them.
            displayReplicator->setRole(2);
            audioReplicator->setRole(1);
        }
        const int32_t displayBefore = displayReplicator->role();
        const int32_t audioBefore = audioReplicator->role.load();
        endGameSession(*session_);
        EXPECT_EQ(displayReplicator->role(), c.networked ? 0 : displayBefore);
        EXPECT_EQ(audioReplicator->role.load(), c.networked ? 0 : audioBefore);
        EXPECT_EQ(joystickSimulator->role.load(), SimulatorRole::Local);
        EXPECT_EQ(joystickSimulator->remoteInput().actionBits, 0u);
        EXPECT_EQ(p2p.connected.load(), !c.host) << "only the host closes the peer session";
        EXPECT_EQ(session_->gameType.load(), 0);
        EXPECT_EQ(session_->startMode.load(), 0);
        EXPECT_FALSE(session_->twoPlayers.load());
        EXPECT_FALSE(session_->networked.load());
    }
    p2p.connected = false;
    p2p.isHost = false;
}

TEST_F(GameSessionTest, AnOnlineGameTypeStartsTwoPlayersAndEveryEndPutsItBack) {
    // Game type 2 comes from the game type screen or from an invitation; whichever way the
    // session then starts or fails, its end leaves a one-player local session for the next game.
    struct Case {
        const char* name;
        bool networked, host;
        int32_t startMode;
        bool starts;
    };
    const Case cases[] = {
        {"online viewer", true, false, kStartNewGame, true},
        {"online host", true, true, kStartNewGame, true},
        {"an invitation that never joined", false, false, kEnterPassword, true},
        {"a continue that cannot start", false, false, kContinueOldGame, false},
    };
    SteamP2P& p2p = *steamManager->p2p;
    startGameThread();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p2p.isHost = c.host;
        p2p.connected = c.networked;
        session_->gameType = kOnlineGame;
        session_->startMode = c.startMode;
        session_->networked = c.networked;
        session_->twoPlayers = false;
        EXPECT_EQ(startGameSession(*session_), c.starts);
        EXPECT_TRUE(session_->twoPlayers.load()) << "the viewer's player is the game's player 2";
        EXPECT_TRUE(gameSessionView.twoPlayers());
        EXPECT_FALSE(snapshotRequestPending());
        endGameSession(*session_);
        EXPECT_EQ(session_->gameType.load(), kPartnerGame);
        EXPECT_EQ(session_->startMode.load(), kStartNewGame);
        EXPECT_FALSE(session_->twoPlayers.load());
        EXPECT_FALSE(session_->networked.load());
        EXPECT_EQ(session_->lastError, c.starts ? "" : kNoSavedGame) << "the reason outlives the end";
    }
    p2p.connected = false;
    p2p.isHost = false;
}

TEST_F(GameSessionTest, TheStatisticsSeeTheSession) {
    ASSERT_NE(gameSessionView.networked, nullptr);
    session_->networked = true;
    session_->gameType = kLocalTwoPlayers;
    EXPECT_TRUE(gameSessionView.networked());
    EXPECT_FALSE(gameSessionView.twoPlayers()) << "set when the session starts";
    startGameThread();
    ASSERT_TRUE(startGameSession(*session_));
    EXPECT_TRUE(gameSessionView.twoPlayers());
    endGameSession(*session_);
    EXPECT_FALSE(gameSessionView.networked());
}

}  // namespace
