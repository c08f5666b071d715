// The synthetic game played past level 1 with every routine real: player 1 kills the enemy,
// collects its pickup and leaves by the exit gate; the tally pays the funds into the profiles;
// level 2 is loaded and played, the status panel following; the pause menu's quit takes the game
// back to the title. Or level 2's gate leads on to its tally, the shop and level 3.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/camera/camera_vars.h"
#include "game/flow/flow_calls.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend_vars.h"
#include "game/party/party_vars.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "tests/game/whole_game_common.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_game.h"

namespace {

using namespace Sim68k;
namespace flow = game::flow;
namespace party = game::party;

using namespace vxtest::whole_game;

// The frames the script below hands the game its input at; the game waits for each press.
constexpr uint64_t kTallyFire = 880;       // leaves the tally
constexpr uint64_t kLevelTwoFire = 1100;   // starts level 2 after its opening
constexpr uint64_t kPauseKey = 1300;       // opens the pause menu in level 2
constexpr uint64_t kCampaignEnd = 1600;

// Whether `entry`'s routine is running or is a caller of what runs.
bool routineActive(uint32_t entry) {
    auto is = [entry](uint32_t address) {
        const RoutineSlot* slot = routineAt(address);
        return slot != nullptr && slot->entry == entry;
    };
    if (is(programCounter)) return true;
    for (int32_t a : dispatchStack) {
        if (is(static_cast<uint32_t>(a))) return true;
    }
    return false;
}

using vxtest::whole_game::drawPanelDigits;
using vxtest::whole_game::panelDigits;
using vxtest::whole_game::recordPanelDigits;

// The game at a frame's vertical blank.
struct Frame {
    uint16_t levelIndex = 0;
    int16_t loadedLevel = 0;
    uint32_t score = 0;  // player 1's, without the redraw bit
    uint32_t funds = 0;
    uint32_t money1 = 0, money2 = 0;  // the profiles'
    uint16_t lives1 = 0;
    int enemies = 0;  // the enemy pool's records but pickups
    int shots = 0;
    bool player1In = false;
    uint16_t x1 = 0, y1 = 0;  // player 1's position
    uint16_t characterLevel1 = 0;
    uint8_t energy1 = 0;
    uint16_t speed1 = 0;
    bool levelEnd = false, shop = false, titleMenu = false;
    uint16_t cursor = 0;  // the shop's
    std::string fundsDigits, livesDigits, scoreDigits;  // player 1's, on the panel
    size_t boundaries = 0;  // frame-loop starts so far
};

// What the run records of the game at a frame's vertical blank.
Frame frameNow(const vxtest::GameRun& run) {
    Frame f;
    f.levelIndex = readWord(var(flow::kLevelIndex));
    f.loadedLevel = static_cast<int16_t>(readWord(var(game::vars::kLoadedLevel)));
    f.score = readLong(var(flow::kPlayerScore)) & 0x7FFFFFFF;
    f.funds = readLong(var(flow::kPartyFunds));
    f.money1 = readLong(var(game::vars::kPlayer1Profile + party::kProfileMoney));
    f.money2 = readLong(var(game::vars::kPlayer2Profile + party::kProfileMoney));
    f.characterLevel1 = readWord(var(game::vars::kPlayer1Profile + party::kProfileLevel));
    f.lives1 = readWord(var(game::vars::kPlayerLives));
    f.enemies = activeRecords(game::vars::kEntityTable, 20, -1, kPickupClass);
    f.shots = activeRecords(flow::kShotPool, 50);
    f.player1In = (readByte(var(flow::kPlayer1Entity + game::vars::kEntityStateFlags)) & 0x80) != 0;
    f.x1 = readWord(var(flow::kPlayer1Entity + game::vars::kEntityX));
    f.y1 = readWord(var(flow::kPlayer1Entity + game::vars::kEntityY));
    f.energy1 = readByte(var(flow::kPlayer1Entity + game::vars::kEntityEnergy));
    f.speed1 = readWord(var(flow::kPlayer1Entity + game::vars::kEntitySpeed));
    f.levelEnd = routineActive(flow::entry::kRunLevelEnd);
    f.shop = routineActive(party::entry::kRunShopScreen);
    f.titleMenu = routineActive(game::frontend::entry::kRunTitleMenu);
    f.cursor = readWord(var(party::kMenuCursor));
    f.boundaries = run.boundaries.size();
    f.fundsDigits = panelDigits[{176, 14}];
    f.livesDigits = panelDigits[{16, 2}];
        f.scoreDigits = panelDigits[{56, 14}];
    return f;
}

// What a run of the campaign recorded.
struct CampaignRunRecord {
    std::map<uint64_t, Frame> frames;
    std::vector<uint8_t> tallyVars;  // as the tally screen left them just before fire
    std::vector<vxtest::FrameBoundary> boundaries;
    uint64_t pauseMenus = 0;
    size_t dispatchDepth = 0;  // when the run stopped
    // What failed in the run, for every test that reads it to report.
    std::vector<testing::TestPartResult> failures;
    bool complete = false;  // the run reached its last frame
};

// The synthetic game run from the boot into level 1 with a script, every frame recorded. A run is
// long, so a suite plays its run once and each test reads the record.
class CampaignRun : public vxtest::RoutineTest {
protected:
    // Through the intro into level 1; a step right, then fire kills the enemy; right and down onto
    // its pickup, then left until the exit gate below the entry takes player 1. Fire leaves the
    // tally and starts level 2.
    static std::vector<vxtest::JoystickInput> levelOneScript() {
        return {{0, false, 0},        {150, true, 0},       {200, false, 0},       {330, true, 0},
                {360, false, 0},      {380, false, kRight}, {400, false, 0},       {430, true, 0},
                {434, false, 0},      {480, false, kRight}, {544, false, kDown},   {570, false, 0},
                {620, false, kLeft},  {700, false, 0},      {kTallyFire, true, 0}, {kTallyFire + 6, false, 0},
                {kLevelTwoFire, true, 0}, {kLevelTwoFire + 6, false, 0}};
    }

    // Plays the script from the boot to frame `end`, after `prepare` has set the run up. What
    // fails on the way goes into the record rather than into the test that happens to play it.
    static CampaignRunRecord played(uint64_t end, const std::function<void(vxtest::GameRun&)>& prepare) {
        CampaignRunRecord r;
        testing::TestPartResultArray failures;
        {
            const testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            const vxtest::SyntheticGame game = vxtest::buildSyntheticGame();
            vxtest::GameRun run{game};
            run.script = levelOneScript();
            prepare(run);
            record(run, end, r);
            r.boundaries = run.boundaries;
            r.pauseMenus = run.pauseMenus;
            r.dispatchDepth = dispatchStack.size();
        }
        for (int i = 0; i < failures.size(); ++i) r.failures.push_back(failures.GetTestPartResult(i));
        r.complete = std::none_of(r.failures.begin(), r.failures.end(),
                                  [](const testing::TestPartResult& f) { return f.fatally_failed(); });
        return r;
    }

    // Fails the test with each failure of the run `r`, and stops it when the run did not reach
    // its end; else the test reads the record.
    void use(const CampaignRunRecord& r, uint64_t end) {
        for (const testing::TestPartResult& f : r.failures) {
            // Reported again where it happened; the message without the "Failed" the first report led with.
            std::string_view message = f.message();
            if (message.starts_with("Failed\n")) message.remove_prefix(7);
            ADD_FAILURE_AT(f.file_name() != nullptr ? f.file_name() : __FILE__, f.line_number()) << message;
        }
        ASSERT_TRUE(r.complete) << "the run did not reach frame " << end;
        frames_ = r.frames;
        tallyVars_ = r.tallyVars;
        boundaries_ = r.boundaries;
        pauseMenus_ = r.pauseMenus;
        dispatchDepth_ = r.dispatchDepth;
        end_ = end;
    }

    // The first frame from `from` on at which `holds` is true; the end when none.
    template <typename Pred>
    uint64_t firstFrame(uint64_t from, Pred holds) {
        for (uint64_t f = from; f < end_; ++f) {
            if (holds(frames_[f])) return f;
        }
        return end_;
    }

    // Every frame of play started at the same dispatch depth and stack pointer.
    void expectEveryFrameAtOneDepth() const {
        ASSERT_FALSE(boundaries_.empty());
        vxtest::expectEveryFrameAtOneDepth(boundaries_);
    }

    // A word or byte of the game variables as the tally screen left them just before fire.
    uint16_t tallyWord(int32_t offset) const {
        const size_t at = static_cast<size_t>(offset - kTallyVars);
        return static_cast<uint16_t>(tallyVars_.at(at) << 8 | tallyVars_.at(at + 1));
    }
    uint8_t tallyByte(int32_t offset) const { return tallyVars_.at(static_cast<size_t>(offset - kTallyVars)); }
    uint32_t tallyLong(int32_t offset) const {
        return static_cast<uint32_t>(tallyWord(offset)) << 16 | tallyWord(offset + 2);
    }

    std::map<uint64_t, Frame> frames_;
    std::vector<uint8_t> tallyVars_;
    std::vector<vxtest::FrameBoundary> boundaries_;
    uint64_t pauseMenus_ = 0;
    size_t dispatchDepth_ = 0;
    uint64_t end_ = 0;

private:
    // From the shop's scratch pointer and the players' profiles to past the tally's scratch.
    static constexpr int32_t kTallyVars = 0x10E0;
    static constexpr uint32_t kTallyVarsSize = 0x1520;

    static void record(vxtest::GameRun& run, uint64_t end, CampaignRunRecord& r) {
        run.onFrame = [&](uint64_t frame) {
            r.frames[frame] = frameNow(run);
            if (frame == kTallyFire - 1) {
                for (uint32_t i = 0; i < kTallyVarsSize; ++i) r.tallyVars.push_back(readByte(var(kTallyVars) + i));
            }
        };
        std::string error;
        ASSERT_TRUE(run.freshMachine(&error)) << error;
        panelDigits.clear();
        drawPanelDigits = replaceRoutine(game::camera::entry::kDrawPanelDigits, &recordPanelDigits);
        ASSERT_TRUE(run.bootToFrontEnd());
        run.stopAtFrame = end;
        for (const UnbuiltCall& u : run.enterLevelOne()) ADD_FAILURE() << "reached routine " << u.name << ", which is not built yet";
        for (const LabelFault& f : labelFaults()) ADD_FAILURE() << "label fault in " << f.routine;
        ASSERT_EQ(run.frames, end);
    }
};

// Level 2 played, then the pause menu's quit.
class WholeGameCampaign : public CampaignRun {
protected:
    void SetUp() override {
        CampaignRun::SetUp();
        static const CampaignRunRecord kRun = played(kCampaignEnd, [](vxtest::GameRun& run) {
            run.keys = {{0, 0}, {kPauseKey, flow::kKeyPause}, {kPauseKey + 2, 0}};
            run.pauseAnswer = 2;  // quit
        });
        use(kRun, kCampaignEnd);
    }
};

// Level 1 ends with the kill's 0x101 and the exit bonus of 500 in the score and the pickup's 7 in
// the party's funds. Player 1 made the level's only kill and picked up its only item: its share
// is 100 percent, so the whole 7 goes into its profile and nothing to player 2's. The tally's
// counters roll to the funds and the kills, its bars grow to the shares; leaving it clears the
// funds.
TEST_F(WholeGameCampaign, TheTallyPaysTheFundsIntoTheProfiles) {
    const uint64_t tally = firstFrame(600, [](const Frame& f) { return f.levelEnd; });
    ASSERT_LT(tally, kTallyFire) << "level 1 ended";
    const Frame before = frames_[tally - 1];
    EXPECT_EQ(before.funds, 7u);
    EXPECT_EQ(before.score, 0x101u + 500u);
    EXPECT_EQ(frames_[tally].levelIndex, 1) << "the tally is on the way to level 2";
    const Frame& shown = frames_[kTallyFire - 1];
    EXPECT_TRUE(shown.levelEnd) << "the tally waits for fire";
    EXPECT_EQ(tallyWord(party::kTallyShareP1), 100);
    EXPECT_EQ(tallyWord(party::kTallyShareP2), 0);
    EXPECT_EQ(tallyWord(party::kTallyFunds), 7);
    EXPECT_EQ(tallyWord(party::kTallyAmountP1), 7);
    EXPECT_EQ(tallyWord(party::kTallyAmountP2), 0);
    EXPECT_EQ(shown.money1, before.money1 + 7);
    EXPECT_EQ(shown.money2, before.money2);
    EXPECT_EQ(shown.funds, 7u) << "the funds stay until the tally is left";
    // The bars, {target, shown} by pair: the kills' and the items' shares, the mean, player 1's
    // and player 2's shares; every one has reached its target.
    const std::vector<std::pair<uint32_t, uint16_t>> bars = {{0, 100}, {1, 100}, {6, 0}, {7, 100}, {8, 0}};
    for (const auto& [pair, target] : bars) {
        EXPECT_EQ(tallyWord(party::kTallyBars + 4 * static_cast<int32_t>(pair)), target) << "bar pair " << pair;
        EXPECT_EQ(tallyWord(party::kTallyBars + 4 * static_cast<int32_t>(pair) + 2), target) << "bar pair " << pair;
    }
    // The counters' digits, glyph offsets 16 a digit: N target words, then N shown words that
    // have rolled to them; "0007" and "01".
    ASSERT_EQ(tallyLong(party::kShopScratchBase), var(game::vars::kScratchArea + 0x198));
    const int32_t scratch = game::vars::kScratchArea + 0x198;
    const std::vector<uint16_t> digits = {0, 0, 0, 0x70, 0, 0, 0, 0x70, 0, 0x10, 0, 0x10};
    for (size_t i = 0; i < digits.size(); ++i) {
        EXPECT_EQ(tallyWord(scratch + 32 + 2 * static_cast<int32_t>(i)), digits[i]) << "digit word " << i;
    }
    EXPECT_EQ(tallyByte(scratch) & 2, 2) << "the first counter was formatted";
    EXPECT_EQ(tallyByte(scratch + 1) & 2, 2);
    EXPECT_EQ(tallyByte(scratch + 2), 0) << "the table has two counters";
    const uint64_t left = firstFrame(kTallyFire, [](const Frame& f) { return !f.levelEnd; });
    ASSERT_LT(left, kLevelTwoFire) << "fire left the tally";
    EXPECT_EQ(frames_[left].funds, 0u);
    EXPECT_EQ(frames_[left].money1, shown.money1) << "the profiles keep what the tally paid";
}

// Level 2 is loaded and played as level 1 was: its own parked enemy stands in the view, player 1
// is in it at the entry checkpoint with its score and lives, and every frame of both levels starts
// at the same dispatch depth and stack pointer. A level frame takes two vertical blanks.
TEST_F(WholeGameCampaign, LevelTwoRunsItsFrames) {
    const Frame& level1 = frames_[420];
    EXPECT_EQ(level1.loadedLevel, 0);
    EXPECT_EQ(level1.enemies, 1);
    const uint64_t playing = firstFrame(kLevelTwoFire, [](const Frame& f) { return f.loadedLevel == 1; });
    ASSERT_LT(playing, kPauseKey) << "level 2 was loaded";
    const Frame& level2 = frames_[kPauseKey - 1];
    EXPECT_EQ(level2.levelIndex, 1);
    EXPECT_EQ(level2.loadedLevel, 1);
    EXPECT_TRUE(level2.player1In);
    const Frame& entered = frames_[370];  // level 1 before the first step
    EXPECT_EQ(level2.x1, entered.x1) << "checkpoint 0 of level 2 is where level 1's is";
    EXPECT_EQ(level2.y1, entered.y1);
    EXPECT_EQ(level2.enemies, 1) << "level 2's enemy";
    EXPECT_EQ(level2.shots, 0);
    EXPECT_EQ(level2.score, 0x101u + 500u) << "the score goes on into level 2";
    EXPECT_EQ(level2.lives1, level1.lives1 + 1) << "the exit bonus passed 500 points, the first extra life";
    EXPECT_EQ(level2.funds, 0u);
    EXPECT_GT(level2.boundaries, frames_[kLevelTwoFire].boundaries + 50) << "level 2's frame loop ran";
    expectEveryFrameAtOneDepth();
}

// The status panel's digits of player 1 follow the run: the kill's score, the pickup's funds,
// the exit bonus; in level 2 the funds the tally took, and the reserve lives one up with the
// extra life that the 500 points earn at level 2's first frame of play.
TEST_F(WholeGameCampaign, ThePanelShowsScoreFundsAndLives) {
    struct Case {
        uint64_t frame;
        const char* funds;
        const char* lives;
        const char* score;
    };
    const Case cases[] = {
        {420, "0000", "02", "000000"},            // level 1, before the kill
        {500, "0000", "02", "000257"},            // the kill's 0x101
        {600, "0007", "02", "000257"},            // the pickup
        {700, "0007", "02", "000757"},            // the exit bonus
        {kPauseKey - 1, "0000", "03", "000757"},  // level 2
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frames_[c.frame].fundsDigits, c.funds) << "frame " << c.frame;
        EXPECT_EQ(frames_[c.frame].livesDigits, c.lives) << "frame " << c.frame;
        EXPECT_EQ(frames_[c.frame].scoreDigits, c.score) << "frame " << c.frame;
    }
}

// 'P' in level 2 opens the pause menu; its quit unwinds the level and the front end's title menu
// runs again, its frames no longer the level's.
TEST_F(WholeGameCampaign, ThePauseMenusQuitReturnsToTheTitle) {
    EXPECT_FALSE(frames_[kPauseKey - 1].titleMenu);
    EXPECT_EQ(pauseMenus_, 1u);
    const uint64_t title = firstFrame(kPauseKey, [](const Frame& f) { return f.titleMenu; });
    ASSERT_LT(title, kCampaignEnd) << "the title menu runs";
    EXPECT_TRUE(frames_[kCampaignEnd - 1].titleMenu) << "and keeps running";
    EXPECT_EQ(frames_[kCampaignEnd - 1].boundaries, frames_[title].boundaries) << "no level frame after the quit";
    EXPECT_LT(dispatchDepth_, 4u) << "the quit left nothing of the level on the dispatch stack";
}

// Level 2 left by its exit gate to level 3: its tally, then the shop (the next level's index is
// even and player 1 has money), then level 3.
class WholeGameShop : public CampaignRun {
protected:
    static constexpr uint64_t kTallyTwoFire = 1500;
    static constexpr uint64_t kBundleFire = 1700;   // the cursor starts on the bundle
    static constexpr uint64_t kLeaveFire = 1850;    // after a step right onto the exit
    static constexpr uint64_t kSecondLeaveFire = 2000;
    static constexpr uint64_t kLevelThreeFire = 2250;
    static constexpr uint64_t kShopEnd = 2400;

    void SetUp() override {
        CampaignRun::SetUp();
        const std::vector<vxtest::JoystickInput> more = {
            {kLevelTwoFire + 30, false, kDown},    {kLevelTwoFire + 150, false, 0},
            {kTallyTwoFire, true, 0},              {kTallyTwoFire + 6, false, 0},
            {kBundleFire, true, 0},                {kBundleFire + 6, false, 0},
            {kLeaveFire - 50, false, kRight},      {kLeaveFire - 44, false, 0},
            {kLeaveFire, true, 0},                 {kLeaveFire + 6, false, 0},
            {kSecondLeaveFire - 50, false, kRight}, {kSecondLeaveFire - 44, false, 0},
            {kSecondLeaveFire, true, 0},           {kSecondLeaveFire + 6, false, 0},
            {kLevelThreeFire, true, 0},            {kLevelThreeFire + 6, false, 0}};
        use(played(kShopEnd, [&](vxtest::GameRun& run) { run.script.insert(run.script.end(), more.begin(), more.end()); }), kShopEnd);
    }
};

// Player 1 walks down into level 2's gate; its tally pays nothing (no pickup) and the shop opens
// with the cursor on the bundle of standard upgrades. Fire buys it: of its parts only the
// character level can be had (energy and speed are at their caps, the computer partner's skill is
// not for a player), so the 7 pays item 4's price of 4. A step right and fire leave the visit;
// player 2's visit follows and is left the same way; level 3 is loaded and played with what was
// bought.
TEST_F(WholeGameShop, TheShopSellsTheBundleAndLevelThreeFollows) {
    const uint64_t tally = firstFrame(kLevelTwoFire, [](const Frame& f) { return f.levelEnd; });
    ASSERT_LT(tally, kTallyTwoFire) << "level 2 ended";
    EXPECT_EQ(frames_[tally].levelIndex, 2);
    EXPECT_EQ(frames_[tally].funds, 0u);
    const uint64_t shop = firstFrame(kTallyTwoFire, [](const Frame& f) { return f.shop; });
    ASSERT_LT(shop, kBundleFire) << "the shop opened";
    const Frame& before = frames_[kBundleFire - 1];
    EXPECT_EQ(before.cursor, 7) << "on the bundle";
    EXPECT_EQ(before.money1, 7u);
    EXPECT_EQ(before.characterLevel1, 0);
    const Frame& bought = frames_[kLeaveFire - 60];
    EXPECT_EQ(bought.money1, 3u);
    EXPECT_EQ(bought.characterLevel1, 1);
    EXPECT_EQ(bought.energy1, before.energy1);
    EXPECT_EQ(bought.speed1, before.speed1);
    EXPECT_EQ(frames_[kLeaveFire - 1].cursor, 8) << "right moved the cursor onto the exit";
    EXPECT_TRUE(frames_[kSecondLeaveFire - 1].shop) << "player 2's visit";
    EXPECT_EQ(frames_[kSecondLeaveFire - 60].cursor, 7) << "which starts on the bundle again";
    const uint64_t left = firstFrame(kSecondLeaveFire, [](const Frame& f) { return !f.shop; });
    ASSERT_LT(left, kLevelThreeFire) << "the shop was left";
    const Frame& level3 = frames_[kShopEnd - 1];
    EXPECT_EQ(level3.levelIndex, 2);
    EXPECT_EQ(level3.loadedLevel, 2);
    EXPECT_TRUE(level3.player1In);
    EXPECT_EQ(level3.money1, 3u);
    EXPECT_EQ(level3.characterLevel1, 1);
    EXPECT_EQ(level3.enemies, 1) << "level 3's enemy";
    EXPECT_GT(level3.boundaries, frames_[kLevelThreeFire].boundaries + 30) << "level 3's frame loop ran";
    expectEveryFrameAtOneDepth();
}

// The play of WholeGameCampaign with the vertical blanks at drawn instructions: blanks land far
// inside a frame's work and frames run past several of them. The game's pace in blanks is no
// longer the fixed run's, so the player goes by what the game shows: fire in pulses while a
// level's opening, the intro or the tally waits for it, level 1's moves held for as many frames of play as
// the fixed run holds them, the pause key pressed after 100 frames of level 2.
class WholeGameCampaignDrawnBlanks : public vxtest::RoutineTest {
protected:
    static constexpr uint64_t kLastFrame = 6000;

    void SetUp() override {
        RoutineTest::SetUp();
        run_.drawBlankTiming(11);
        run_.keys = {{0, 0}};
        run_.pauseAnswer = 2;
        run_.onFrame = [this](uint64_t frame) {
            frames_[frame] = frameNow(run_);
            steer(frame);
        };
        std::string error;
        ASSERT_TRUE(run_.freshMachine(&error)) << error;
        panelDigits.clear();
        drawPanelDigits = replaceRoutine(game::camera::entry::kDrawPanelDigits, &recordPanelDigits);
        ASSERT_TRUE(run_.bootToFrontEnd(4000));
        run_.stopAtFrame = kLastFrame;
        for (const UnbuiltCall& u : run_.enterLevelOne()) ADD_FAILURE() << "reached routine " << u.name << ", which is not built yet";
        end_ = run_.frames;
    }

    void steer(uint64_t frame) {
        const Frame& f = frames_[frame];
        const bool opening = routineActive(flow::entry::kRunLevelStartSequence);
        bool fire = (opening || f.levelEnd || f.boundaries == 0) && frame % 16 < 8;
        uint16_t joy = 0;
        if (f.loadedLevel == 0 && !f.levelEnd && f.boundaries > 0) {
            // Level 1's moves, by frames of play: a step right, fire at the enemy, right and down
            // onto its pickup, then left into the exit gate.
            const size_t play = f.boundaries;
            if (play >= 135) {
                joy = kLeft;
            } else if (play >= 110) {
            } else if (play >= 97) {
                joy = kDown;
            } else if (play >= 65) {
                joy = kRight;
            } else if (play >= 40 && play < 42) {
                fire = true;
            } else if (play >= 15 && play < 25) {
                joy = kRight;
            }
        }
        if (f.loadedLevel == 1 && !opening && levelTwoStart_ == 0 && f.boundaries > levelOneFrames_) {
            levelTwoStart_ = f.boundaries;
        }
        if (f.levelEnd && levelOneFrames_ == 0) levelOneFrames_ = f.boundaries;
        if (levelTwoStart_ != 0 && f.boundaries >= levelTwoStart_ + 100 && pauseFrame_ == 0) pauseFrame_ = frame;
        run_.holdKey(pauseFrame_ != 0 && frame < pauseFrame_ + 2 ? flow::kKeyPause : 0);
        if (run_.pauseMenus > 0 && f.titleMenu && titleFrame_ == 0) {
            titleFrame_ = frame;
            run_.stopAtFrame = frame + 50;
        }
        writeByte(0xBFE001, fire ? 0x7F : 0xFF);
        writeWord(0xDFF00C, joy);
    }

    // The last frame before the first at which `holds` is true.
    template <typename Pred>
    const Frame& lastBefore(Pred holds) {
        uint64_t last = 1;
        for (uint64_t f = 1; f < end_ && !holds(frames_[f]); ++f) last = f;
        return frames_[last];
    }

    vxtest::SyntheticGame game_ = vxtest::buildSyntheticGame();
    vxtest::GameRun run_{game_};
    std::map<uint64_t, Frame> frames_;
    uint64_t end_ = 0;
    size_t levelOneFrames_ = 0, levelTwoStart_ = 0;
    uint64_t pauseFrame_ = 0, titleFrame_ = 0;
};

// Level 1 ends with the kill, the pickup and the exit bonus; the tally pays the 7 into player 1's
// profile; level 2 is played with the score, the extra life and the panel carried over; the pause
// menu's quit takes the game to the title; every frame of play started at one depth, and every
// oracle held.
TEST_F(WholeGameCampaignDrawnBlanks, TheCampaignPlaysThroughWithBlanksAtAnyMoment) {
    ASSERT_GT(levelOneFrames_, 0u) << "level 1 ended";
    const Frame& tally = lastBefore([](const Frame& f) { return f.loadedLevel == 1; });
    EXPECT_EQ(tally.money1, 7u);
    EXPECT_EQ(tally.money2, 0u);
    ASSERT_GT(levelTwoStart_, 0u) << "level 2 was played";
    ASSERT_GT(titleFrame_, 0u) << "the title menu came back";
    EXPECT_EQ(run_.pauseMenus, 1u);
    const Frame& level2 = lastBefore([](const Frame& f) { return f.titleMenu; });
    // The pause menu's frames are not the level's; the last of level 2's stands just before it.
    const Frame& played = lastBefore([this](const Frame& f) { return f.boundaries >= levelTwoStart_ + 100; });
    EXPECT_EQ(played.levelIndex, 1);
    EXPECT_EQ(played.loadedLevel, 1);
    EXPECT_TRUE(played.player1In);
    EXPECT_EQ(played.enemies, 1) << "level 2's enemy";
    EXPECT_EQ(played.score, 0x101u + 500u);
    EXPECT_EQ(played.funds, 0u);
    EXPECT_EQ(played.fundsDigits, "0000");
    EXPECT_EQ(played.livesDigits, "03");
    EXPECT_EQ(played.scoreDigits, "000757");
    EXPECT_EQ(level2.boundaries, frames_[end_ - 1].boundaries) << "no level frame after the quit";
    EXPECT_TRUE(frames_[end_ - 1].titleMenu);
    ASSERT_FALSE(run_.boundaries.empty());
    vxtest::expectEveryFrameAtOneDepth(run_.boundaries);
}

}  // namespace
