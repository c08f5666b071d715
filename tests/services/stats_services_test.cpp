/*
 * Checks the services that turn game events into session statistics, lifetime totals, achievements
 * and leaderboard rows. A test writes player, shot and victim records into emulated memory, puts
 * their addresses and values into the A and D registers, calls the service and reads the result
 * through a StatsWorld. Player 1's events count on this machine, while player 2's belong to the
 * peer and count nowhere without one. The second fixture adds that peer: two connected machines,
 * each with its own stats manager, where events for player 2 have to arrive on the viewer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "online/local_leaderboards.h"
#include "online/local_user_stats.h"
#include "online/stats_manager.h"
#include "online/steam_achievements.h"
#include "online/steam_leaderboard.h"
#include "services/service_state.h"
#include "services/stats_services.h"
#include "tests/harness/routine_harness.h"
#include "tests/online/online_fixture.h"
#include "tests/services/stats_world.h"

namespace {

using namespace Sim68k;
using namespace services;
using namespace onlinetest;

// The services ask for the session's state through gameSessionView, which is given the two
// functions below. A test changes the answers by setting these flags, and the fixture clears them
// before each test.
bool networked = false;
bool twoPlayers = false;
bool isNetworked() { return networked; }
bool isTwoPlayers() { return twoPlayers; }

constexpr uint32_t kPlayer1 = kPlayer1Entity;
constexpr uint32_t kPlayer2 = kPlayer2Entity;
constexpr uint32_t kVictim = 0xB0000;
// Only its weapon kind ties a shot to a player, so tests write that word before each shot kill.
constexpr uint32_t kStatsShot = 0xB0100;
constexpr uint16_t kCharacter1 = 2;
constexpr uint16_t kCharacter2 = 5;
constexpr uint16_t kFrog = 20;

// Players 1 and 2 in play: characters 2 and 5, their own weapons, specials 1 (bomb) and 7
// (freeze), and a frog to kill.
void placePlayers() {
    // Mode 0 is normal play here; the attract demo test switches to 2, where the services stop
    // counting.
    writeWord(kGameMode, 0);
    writeWord(kPlayerCharacter, kCharacter1);
    writeWord(kPlayerCharacter + 2, kCharacter2);
    // The two weapon kinds must differ, or player 2's shots would be taken for player 1's.
    writeWord(kPlayer1 + kEntityWeaponKind, 0x0010);
    writeWord(kPlayer2 + kEntityWeaponKind, 0x0020);
    writeWord(kPlayer1Profile + kProfileSelectedSpecial, 1);
    writeWord(kPlayer2Profile + kProfileSelectedSpecial, 7);
    writeByte(kVictim + kEntityType, kFrog);
}

// The base class for both halves of the file. It gives each test a new StatsWorld and two players
// in normal play, offline and in single-player mode unless the test says otherwise.
class StatsServices : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        world_ = std::make_unique<vxtest::StatsWorld>("services");
        networked = twoPlayers = false;
        gameSessionView = {&isNetworked, &isTwoPlayers};
        specialPowerActive = false;
        placePlayers();
    }
    // The session view is cleared and the world destroyed before the base fixture is torn down,
    // the reverse of the order in SetUp.
    void TearDown() override {
        gameSessionView = {};
        world_.reset();
        RoutineTest::TearDown();
    }

    void reset() { world_->reset(); }
    SessionStats session() { return world_->session(); }
    int32_t total(online::StatId id) { return world_->total(id); }
    bool nothingCounted() { return world_->nothingCounted(); }
    bool has(const char* id) const { return world_->has(id); }
    std::vector<online::LeaderboardEntry> rowsOf(const char* name) { return world_->rowsOf(name); }

    std::unique_ptr<vxtest::StatsWorld> world_;
};

// What a service does for the player whose record it is given, and how it shows when counted.
struct Event {
    const char* name;
    std::function<void(uint32_t player)> act;
    std::function<bool()> counted;
};

// The shop revives the other player: the resurrection counts for the one who paid.
uint32_t otherPlayer(uint32_t p) { return p == kPlayer1 ? kPlayer2 : p == kPlayer2 ? kPlayer1 : p; }

TEST_F(StatsServices, PlayerOnesEventsCountHereAndPlayerTwosOnlyOnThePeer) {
    // Builds a check that a total has a given value. The inner lambda copies id and v because it
    // is called long after this one has returned.
    auto totalIs = [this](online::StatId id, int32_t v) { return [this, id, v] { return total(id) == v; }; };
    const Event events[] = {
        {"special", [](uint32_t p) { A(6).value = static_cast<int32_t>(p); svcSpecialPowerBegin(0); },
         [this] { return total(online::kTotalSpecials) == 1 && total(online::kTotalBombs) == 1; }},
        {"death", [](uint32_t p) { A(6).value = static_cast<int32_t>(p); svcCountDeath(0); },
         totalIs(online::kTotalDeaths, 1)},
        {"gold",
         [](uint32_t p) {
             A(6).value = static_cast<int32_t>(p);
             D(0).value = 250;
             svcGoldCollected(0);
         },
         [this] { return session().goldCollected == 250 && total(online::kTotalGold) == 250; }},
        {"contact kill",
         [](uint32_t p) {
             A(4).value = static_cast<int32_t>(p);
             A(6).value = kVictim;
             svcContactKill(0);
         },
         [this] { return session().kills == 1 && total(online::kTotalFrogKills) == 1; }},
        {"shot kill",
         [](uint32_t p) {
             // The shot carries the weapon of whoever is passed in. For the address that is no
             // player's record, the word read there has to match neither 0x10 nor 0x20.
             writeWord(kStatsShot + kEntityWeaponKind, readWord(p + kEntityWeaponKind));
             A(4).value = kStatsShot;
             A(3).value = kVictim;
             svcShotKill(0);
         },
         [this] { return session().kills == 1; }},
        {"damage", [](uint32_t p) { A(4).value = static_cast<int32_t>(p); svcPlayerDamaged(0); },
         [this] { return session().playerDamaged; }},
        {"tile pickup",
         [](uint32_t p) {
             A(6).value = static_cast<int32_t>(p);
             D(0).value = 6;
             svcTilePickupCollected(0);
         },
         [this] { return session().tilePickups == 1; }},
        {"revive", [](uint32_t p) { A(6).value = static_cast<int32_t>(otherPlayer(p)); svcPlayerRevived(0); },
         totalIs(online::kTotalResurrects, 1)},
    };
    for (const Event& e : events) {
        SCOPED_TRACE(e.name);
        // Each of the three calls starts from cleared statistics, so a count from the call before
        // cannot pass for this one's.
        reset();
        e.act(kPlayer1);
        EXPECT_TRUE(e.counted()) << "player 1";
        // Not an online game: player 2's events have nowhere to go.
        reset();
        e.act(kPlayer2);
        EXPECT_TRUE(nothingCounted()) << "player 2";
        reset();
        e.act(0xAA900);  // no player's record
        EXPECT_TRUE(nothingCounted()) << "nobody";
    }
    EXPECT_TRUE(world_->achievements().storePending) << "the totals are stored at once";
}

// The values are set so that services would have something to count in normal play: a last level
// left with both players alive, a score, and energy at its cap. What must still work in the demo
// is starting the power, marking a password start and resetting the session.
TEST_F(StatsServices, TheAttractDemoCountsNothingButTheSessionResetStillRuns) {
    writeWord(kGameMode, 2);
    twoPlayers = true;
    writeWord(kLevelIndex, 15);
    writeByte(kPlayer1 + kEntityEnergy, 5);
    writeByte(kPlayer2 + kEntityEnergy, 5);
    writeLong(kPlayerScores, 500);
    writeWord(kPlayer1Profile + kProfileMaxEnergy, 0x20);
    writeByte(kPlayer1 + kEntityEnergy, 0x20);
    A(4).value = kPlayer1;
    A(6).value = kPlayer1;
    A(3).value = kVictim;
    D(0).value = 6;
    writeWord(kStatsShot + kEntityWeaponKind, 0x0010);
    svcSpecialPowerBegin(0);
    svcCountDeath(0);
    svcRecordWorldEvent(0);
    svcGoldCollected(0);
    svcContactKill(0);
    svcPlayerDamaged(0);
    svcTilePickupCollected(0);
    svcSubmitScore(0);
    // A4 means something else to each group of services: a player's record for contact kills and
    // damage, the shot for a shot kill, the profile for the cap goals. It therefore has to change
    // between these calls.
    A(4).value = kStatsShot;
    svcShotKill(0);
    A(4).value = kPlayer1Profile;
    svcEnergyCapGoal(0);
    svcLevelCapGoal(0);
    A(6).value = kPlayer2;
    svcPlayerRevived(0);
    EXPECT_TRUE(nothingCounted());
    EXPECT_FALSE(has("ACH05"));
    EXPECT_FALSE(has("ACH32"));
    EXPECT_TRUE(specialPowerActive) << "the power itself starts also in the demo";

    // Gold is added directly, past the demo check, so that the session is not already empty when
    // the reset runs.
    world_->stats().addGold(40);
    svcMarkPasswordStart(0);
    EXPECT_TRUE(session().passwordStart);
    svcResetSessionStats(0);
    const SessionStats s = session();
    const SessionStats none;
    // Comparing the whole structure with a fresh one covers its fields without naming them.
    EXPECT_EQ(std::memcmp(&s, &none, sizeof s), 0);
}

// Player 1's weapon is compared first, so a weapon both players carry gives the kill to player 1.
// A shot matching neither gives it to nobody.
TEST_F(StatsServices, AShotCountsForTheFirstPlayerWhoseWeaponItCarries) {
    struct Case {
        uint16_t shotWeapon, weapon1, weapon2;
        int32_t kills;
    };
    const Case cases[] = {
        {0x10, 0x10, 0x10, 1},  // both players' weapon: player 1's kill
        {0x10, 0x10, 0x20, 1},
        {0x20, 0x10, 0x20, 0},  // player 2's kill, sent to a peer there is none of
        {0x30, 0x10, 0x20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shotWeapon);
        reset();
        writeWord(kStatsShot + kEntityWeaponKind, c.shotWeapon);
        writeWord(kPlayer1 + kEntityWeaponKind, c.weapon1);
        writeWord(kPlayer2 + kEntityWeaponKind, c.weapon2);
        A(4).value = kStatsShot;
        A(3).value = kVictim;
        svcShotKill(0);
        EXPECT_EQ(session().kills, c.kills);
    }
}

TEST_F(StatsServices, OnlyTilePickupsOfKindSixCount) {
    struct Case {
        uint32_t d0;
        int32_t pickups;
    };
    A(6).value = kPlayer1;
    // The low word of D0 decides. 0xABCD0006 counts because its low word is 6, while 0x0106 does
    // not, although its low byte is 6.
    for (const Case& c : {Case{5, 0}, Case{6, 1}, Case{7, 0}, Case{0x0106, 0}, Case{0xABCD0006, 1}}) {
        SCOPED_TRACE(c.d0);
        reset();
        D(0).value = static_cast<int32_t>(c.d0);
        svcTilePickupCollected(0);
        EXPECT_EQ(session().tilePickups, c.pickups);
    }
}

// Goals are kept per character and cap: row character - 1, then 0 for energy, 1 for level and 2
// for speed. Each case runs just below the cap and at it, and the other player's character must
// stay unmarked both times.
TEST_F(StatsServices, APurchaseThatReachesTheCapMarksTheBuyersOwnCharacter) {
    struct Case {
        const char* name;
        void (*service)(uint32_t);
        int goal;
        std::function<void(bool reached)> arrange;
    };
    const Case cases[] = {
        {"energy", &svcEnergyCapGoal, 0,
         [](bool reached) {
             writeWord(kPlayer1Profile + kProfileMaxEnergy, 0x0320);  // only the low byte counts
             writeByte(kPlayer1 + kEntityEnergy, reached ? 0x20 : 0x1F);
         }},
        {"level", &svcLevelCapGoal, 1,
         [](bool reached) {
             writeWord(kPlayer1Profile + kProfileUnlockedLevel, 4);
             writeWord(kPlayer1Profile + kProfileLevel, reached ? 4 : 3);
         }},
        {"speed", &svcSpeedCapGoal, 2,
         [](bool reached) {
             // Speed is compared as a whole word: 0x0012 shares the low byte of 0x0112 and still
             // falls short of the cap.
             writeWord(kPlayer1Profile + kProfileMaxSpeed, 0x0112);
             writeWord(kPlayer1 + kEntitySpeed, reached ? 0x0112 : 0x0012);
         }},
    };
    for (const Case& c : cases) {
        for (bool reached : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reached ? " reached" : " below the cap"));
            reset();
            c.arrange(reached);
            A(4).value = kPlayer1Profile;
            A(6).value = kPlayer1;
            c.service(0);
            const SessionStats s = session();
            EXPECT_EQ(s.characterGoals[kCharacter1 - 1][c.goal], reached ? 1 : 0);
            for (int g = 0; g < 3; ++g) EXPECT_EQ(s.characterGoals[kCharacter2 - 1][g], 0);
        }
    }
}

// A player counts as alive when the word at the energy field is not zero. Player 1's bytes 0 and 1
// make the word 0x0001, so player 1 lives with an energy byte of 0.
TEST_F(StatsServices, ALevelLeftTellsWhichCharactersAreStillAlive) {
    writeWord(kLevelIndex, 3);
    svcRecordWorldEvent(0);
    EXPECT_TRUE(has("ACH01"));

    twoPlayers = true;
    writeWord(kLevelIndex, 15);
    writeByte(kPlayer1 + kEntityEnergy, 0);
    writeByte(kPlayer1 + kEntityEnergy + 1, 1);  // the byte after energy keeps a player alive
    writeWord(kPlayer2 + kEntityEnergy, 0);
    svcRecordWorldEvent(0);
    EXPECT_FALSE(has("ACH05")) << "player 2 is dead";
    writeByte(kPlayer2 + kEntityEnergy, 3);
    svcRecordWorldEvent(0);
    EXPECT_TRUE(has("ACH05"));

    // With one player only player 1's character gets the finish, although player 2's energy is
    // still 3.
    twoPlayers = false;
    svcRecordWorldEvent(0);
    EXPECT_TRUE(has("ACH04"));
    EXPECT_EQ(total(online::finishedWithStat(kCharacter1)), 1);
    EXPECT_EQ(total(online::finishedWithStat(kCharacter2)), 0);
}

// The session type picks the board. With one player only the first score is submitted; adding
// 0xFFFFFFFF would have given 1499 instead of 1500. With two players the sum wraps: 0x7FFFFFFF + 1
// becomes 0x80000000, which is INT32_MIN.
TEST_F(StatsServices, ScoresReachTheirBoardWithBothCharactersAndWrapWhenAdded) {
    writeLong(kPlayerScores, 1500);
    writeLong(kPlayerScores + 4, 0xFFFFFFFF);
    svcSubmitScore(0);
    const auto single = rowsOf("Single player");
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].score, 1500);
    // Player 2's character fills the upper byte and player 1's the lower one, even for a single
    // player: 5 * 256 + 2 = 1282.
    EXPECT_EQ(single[0].details[0], kCharacter2 * 256 + kCharacter1);
    EXPECT_FALSE(has("ACH32"));

    twoPlayers = true;
    writeLong(kPlayerScores, 0x7FFFFFFF);
    writeLong(kPlayerScores + 4, 1);
    svcSubmitScore(0);
    const auto multi = rowsOf("Multiplayer");
    ASSERT_EQ(multi.size(), 1u);
    EXPECT_EQ(multi[0].score, INT32_MIN);
}

// The addition has to wrap as unsigned arithmetic, because signed overflow is undefined in C++.
// 0x7FFFFFF0 + 0x20 gives 0x80000010, in the session and in the total alike.
TEST_F(StatsServices, GoldWrapsAtTheTopInsteadOfOverflowing) {
    world_->stats().addGold(0x7FFFFFF0);
    A(6).value = kPlayer1;
    D(0).value = 0x20;
    svcGoldCollected(0);
    EXPECT_EQ(static_cast<uint32_t>(session().goldCollected), 0x80000010u);
    EXPECT_EQ(static_cast<uint32_t>(total(online::kTotalGold)), 0x80000010u);
}

// ---- An online game: player 2 plays on the viewing machine ------------------------------------

class OnlineStatsServices : public StatsServices {
protected:
    void SetUp() override {
        StatsServices::SetUp();
        host_ = std::make_unique<Machine>(world_->folder(), world_->folder() / "lobbies.txt", "host");
        viewer_ = std::make_unique<Machine>(world_->folder(), world_->folder() / "lobbies.txt", "viewer");
        connectPair(*host_, *viewer_);
        // A failed assertion inside connectPair only leaves that helper, so the set-up has to stop
        // here itself before it uses the connection.
        if (HasFatalFailure()) return;

        hostStats_ = std::make_unique<StatsManager>(&world_->achievements(), host_->p2p.get(), nullptr);
        viewerStore_ = std::make_unique<online::LocalUserStats>(world_->folder() / "viewer-profile");
        viewerAchievements_ = std::make_unique<SteamAchievements>(*viewerStore_, viewer_->service.get());
        viewerStats_ = std::make_unique<StatsManager>(viewerAchievements_.get(), viewer_->p2p.get(), nullptr);
        // The services report to this global manager. Pointing it at the host's makes this process
        // act as the host, while the viewer's manager is reached only through the connection.
        statsManager = hostStats_.get();
        networked = true;
    }
    void TearDown() override {
        // The global pointer is cleared before the manager it names goes away. The managers then
        // go before the machines whose p2p objects they were given, and the base tears down the
        // world last because the host's manager uses its achievements.
        statsManager = nullptr;
        viewerStats_.reset();
        hostStats_.reset();
        viewer_.reset();
        host_.reset();
        viewerAchievements_.reset();
        StatsServices::TearDown();
    }
    std::vector<Machine*> machines() { return {host_.get(), viewer_.get()}; }

    std::unique_ptr<Machine> host_;
    std::unique_ptr<Machine> viewer_;
    std::unique_ptr<StatsManager> hostStats_;
    std::unique_ptr<online::LocalUserStats> viewerStore_;
    std::unique_ptr<SteamAchievements> viewerAchievements_;
    std::unique_ptr<StatsManager> viewerStats_;
};

// A6 stays on player 2 for all three calls. Special 7 is freeze and player 1's is the bomb, so the
// kind that arrives shows whose profile was read.
TEST_F(OnlineStatsServices, PlayerTwosEventsArriveOnTheViewerWithPlayerTwosOwnValues) {
    A(6).value = kPlayer2;
    svcSpecialPowerBegin(0);
    D(0).value = 250;
    svcGoldCollected(0);
    svcCountDeath(0);
    // The death is sent last, so its arrival is taken as the sign that the special and the gold
    // are there too.
    ASSERT_TRUE(pumpUntil(machines(), [&] {
        std::lock_guard<std::recursive_mutex> guard(viewerStats_->lock);
        return viewerStats_->totals[online::kTotalDeaths] == 1;
    }));
    {
        // The inner block releases the viewer's lock before the host's is taken, so the two are
        // not held together.
        std::lock_guard<std::recursive_mutex> guard(viewerStats_->lock);
        EXPECT_EQ(viewerStats_->totals[online::kTotalFreeze], 1) << "player 2's special, not player 1's";
        EXPECT_EQ(viewerStats_->totals[online::kTotalBombs], 0);
        EXPECT_EQ(viewerStats_->session.goldCollected, 250);
    }
    std::lock_guard<std::recursive_mutex> guard(hostStats_->lock);
    // The host must not count what it passes on, or player 2's events would also show up in player
    // 1's statistics.
    EXPECT_EQ(hostStats_->totals[online::kTotalSpecials], 0);
    EXPECT_EQ(hostStats_->totals[online::kTotalDeaths], 0);
    EXPECT_EQ(hostStats_->session.goldCollected, 0);
}

}  // namespace
