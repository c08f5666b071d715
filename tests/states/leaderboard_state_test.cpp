/*
 * Drives the leaderboard screen with key taps and hand-made result pages, then checks what it
 * requests, keeps and draws. The screen asks for rows by board name, start row and tag, and the
 * answer comes back through onLeaderboardScores. In the cases here the tag equals board index + 8
 * * page, which ties an answer to the view that asked for it. Calls are recorded in requests, log
 * and meshTexts, so each test opens a screen, answers it and only then taps or renders. The last
 * test puts a SteamLeaderboard behind the same hooks in place of the hand-made pages.
 */
#include <gtest/gtest.h>

#include "front_end_fixture.h"
#include "online/steam_leaderboard.h"
#include "states/leaderboard_state.h"

namespace statestest {
namespace {

class Leaderboard : public ScreenTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The 24x24 portrait names expected below depend on this width: 640 gives scale 2, and 12
        // * 2 = 24.
        display.windowWidth = 640;
        display.windowHeight = 400;
    }

    // Puts a new screen under root on every call, so a test that opens several must use the newest
    // reference.
    LeaderboardState& open() {
        setChild(root, 5, std::make_unique<LeaderboardState>());
        return static_cast<LeaderboardState&>(*root.child);
    }

    // A page of `count` rows from global rank `firstRank`, the board holding `entries`.
    static std::unique_ptr<LeaderboardPage> pageOf(int32_t tag, int32_t firstRank, int32_t count,
                                                   int32_t entries) {
        auto p = std::make_unique<LeaderboardPage>();
        p->tag = tag;
        p->rowCount = count;
        p->entryCount = entries;
        for (int32_t i = 0; i < count; ++i) {
            p->rows[i].rank = firstRank + i;
            p->rows[i].score = 1000 - i;
            p->rows[i].playerName = "p" + std::to_string(firstRank + i);
            // The party is packed one character per byte, first member lowest: 1 + 256 * 6 is
            // character 1 with character 6.
            p->rows[i].details[0] = 1 + 256 * 6;
        }
        return p;
    }
};

TEST_F(Leaderboard, WithoutTheUserTheTopRowsShowAndDownAsksForTheNextSix) {
    LeaderboardState& board = open();
    // The first request has start -1 instead of a row index; later ones carry a zero-based start
    // row.
    EXPECT_EQ(requests, (std::vector<std::string>{"Single player/-1/0"}));
    EXPECT_EQ(log, (std::vector<std::string>{"subtitle:130"}));
    tap(root, kActionDown);
    EXPECT_EQ(requests.size(), 1u) << "no page count before the first result";
    onLeaderboardScores(pageOf(0, 1, 6, 13));
    // Thirteen entries at six a page round up to three pages.
    EXPECT_EQ(board.pageCount, 3);
    EXPECT_EQ(board.userRank, -1);
    EXPECT_EQ(board.page, 0);
    tap(root, kActionDown);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), "Single player/6/8");
    EXPECT_FALSE(board.result) << "the rows go at once";
    tap(root, kActionUp);
    EXPECT_EQ(requests.back(), "Single player/0/0");
    // Another request would have the same text as the last one, so only the count can show that
    // none was made.
    const size_t asked = requests.size();
    tap(root, kActionUp);
    EXPECT_EQ(requests.size(), asked) << "Up on page 0 with no row offset";
}

TEST_F(Leaderboard, TheUserAtRankTenIsOnPageOneAtOffsetFour) {
    currentBoard = "Single player";
    userRank = 10;
    LeaderboardState& board = open();
    onLeaderboardScores(pageOf(0, 8, 6, 40));
    EXPECT_EQ(board.userRank, 10);
    EXPECT_EQ(board.page, 1);
    EXPECT_EQ(board.rowOffset, 4);
    // The answer came in with tag 0; once the screen has moved to the user's page, the kept result
    // carries that page's tag, 0 + 8 * 1.
    EXPECT_EQ(board.result->tag, 8);
    tap(root, kActionDown);
    ASSERT_FALSE(requests.empty());
    // The offset shifts every page's start: 2 * 6 + 4 = 16, then 6 + 4 = 10 and 0 + 4 = 4 on the
    // way back up.
    EXPECT_EQ(requests.back(), "Single player/16/16");
    tap(root, kActionUp);
    EXPECT_EQ(requests.back(), "Single player/10/8");
    tap(root, kActionUp);
    EXPECT_EQ(requests.back(), "Single player/4/0");
    tap(root, kActionUp);
    EXPECT_EQ(requests.back(), "Single player/0/0") << "the second Up drops the offset";
    EXPECT_EQ(board.rowOffset, 0);

    userRank = 9;
    LeaderboardState& nine = open();
    onLeaderboardScores(pageOf(0, 7, 6, 40));
    EXPECT_EQ(nine.page, 1);
    EXPECT_EQ(nine.rowOffset, 0);
}

TEST_F(Leaderboard, PageCountsAndTheLastPage) {
    const struct {
        int32_t entries;
        int32_t pages;
    } cases[] = {{13, 3}, {12, 2}, {0, 0}, {1, 1}};
    for (const auto& c : cases) {
        LeaderboardState& board = open();
        // The row count is capped at six, the size of a page, while the entry count alone decides
        // the number of pages.
        onLeaderboardScores(pageOf(0, 1, std::min(c.entries, 6), c.entries));
        EXPECT_EQ(board.pageCount, c.pages) << c.entries;
    }
    LeaderboardState& board = open();
    onLeaderboardScores(pageOf(0, 1, 6, 7));
    tap(root, kActionDown);
    const size_t asked = requests.size();
    // Tag 8 is page 1 of board 0, the view now waited for. Seven entries make two pages, so the
    // next Down has nowhere to go.
    onLeaderboardScores(pageOf(8, 7, 1, 7));
    tap(root, kActionDown);
    EXPECT_EQ(board.page, 1);
    EXPECT_EQ(requests.size(), asked);
}

TEST_F(Leaderboard, StaleResultsAreDroppedAndLateOnesFindNoScreen) {
    LeaderboardState& board = open();
    onLeaderboardScores(pageOf(1, 1, 6, 12));  // the other board
    EXPECT_FALSE(board.result);
    onLeaderboardScores(pageOf(8, 1, 6, 12));  // another page
    EXPECT_FALSE(board.result);
    tap(root, kActionRight);
    EXPECT_EQ(board.boardIndex, 1);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), "Multiplayer/-1/1");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "subtitle:131");
    tap(root, kActionLeft);
    EXPECT_EQ(board.boardIndex, 0) << "Left toggles too";
    tap(root, kActionBack);
    EXPECT_EQ(board.status, 2);
    EXPECT_EQ(log.back(), "sound");
    // Takes the screen away before the late page arrives; the call after it has no expectation and
    // only has to return.
    exitChildChain(root);
    onLeaderboardScores(pageOf(0, 1, 6, 12));  // nobody to take it: freed
}

TEST_F(Leaderboard, RowsDrawTheirPartysPortraitsAndOnlyValidCharacters) {
    const struct {
        int32_t first;
        int32_t second;
        std::vector<std::string> drawn;
    } cases[] = {
        {1, 6, {"texture:ranger24x24.png@558,160", "texture:alchemist24x24.png@592,160"}},
        {3, 2, {"texture:scholar24x24.png@558,160", "texture:gunner24x24.png@592,160"}},
        {0, 7, {}},
        {6, 0, {"texture:alchemist24x24.png@558,160"}},
    };
    for (const auto& c : cases) {
        LeaderboardState& board = open();
        auto p = pageOf(0, 1, 1, 1);
        p->rows[0].details[0] = c.first + 256 * c.second;
        board.applyResult(std::move(p));
        // Opening the screen logs its subtitle, which would otherwise come before the textures in
        // the comparison.
        log.clear();
        board.renderOverlay();
        EXPECT_EQ(log, c.drawn) << c.first << "/" << c.second;
    }
}

TEST_F(Leaderboard, TheWindowScaleIsKeptWithinTheSixSizes) {
    const struct {
        int32_t width;
        // Width / 320 rounded down, held between 1 and 6: 639 gives 1, 200 is raised from 0, and
        // 3840 is cut from 12.
        int32_t scale;
    } cases[] = {{200, 1}, {320, 1}, {639, 1}, {640, 2}, {1920, 6}, {3840, 6}};
    for (const auto& c : cases) {
        display.windowWidth = c.width;
        EXPECT_EQ(windowScale(display), c.scale) << c.width;
    }
    // Size 9 is held to 6, and 12 * 6 = 72; character 7 is outside 1 to 6 and has no image.
    EXPECT_STREQ(portraitImage(2, 9), "gunner72x72.png");
    EXPECT_EQ(portraitImage(7, 1), nullptr);
}

TEST_F(Leaderboard, RowTextsAreBuiltOncePerResultWithSignExtendedNames) {
    LeaderboardState& board = open();
    auto p = pageOf(0, 1, 2, 2);
    // Byte E9 is negative as a signed char, so widening it to 16 bits gives FFE9. The # also ends
    // the hex escape, which would otherwise take in the b as a digit.
    p->rows[1].playerName = std::string("a\xE9#b");
    board.applyResult(std::move(p));
    board.renderOverlay();
    const size_t built = meshTexts.size();
    EXPECT_EQ(built, 6u + 6u) << "six labels and three texts for each of two rows";
    EXPECT_EQ(board.rowTexts[1][1], (std::u16string{u'a', char16_t{0xFFE9}, u'#', u'b'}));
    EXPECT_EQ(board.rowTexts[0][0], u"1");
    // Columns are rank, name and score; the second row's score is 1000 - 1.
    EXPECT_EQ(board.rowTexts[1][2], u"999");
    board.renderOverlay();
    EXPECT_EQ(meshTexts.size(), built) << "nothing rebuilt per frame";
}

}  // namespace
}  // namespace statestest

#include "tests/services/stats_world.h"

namespace statestest {
namespace {

TEST_F(Leaderboard, AnUploadedPartyComesBackAsItsTwoPortraits) {
    vxtest::StatsWorld world("states-leaderboard");
    SteamLeaderboard& steam = world.board();
    // The hooks must be in place before open(), because opening the screen already sends the first
    // request.
    frontEnd().requestScores = [&](const std::string& board, int32_t start, int32_t tag) {
        steam.requestScores(board, start, tag, onLeaderboardScores);
    };
    frontEnd().localUserRank = [&] { return steam.myRank; };
    frontEnd().isCurrentBoard = [&](const std::string& board) { return steam.isCurrentBoard(board); };
    world.stats().submitScore(5000, 2, 5, 0);  // player 1 the gunner, the partner the brawler
    world.rowsOf("Single player");             // the upload is made

    LeaderboardState& board = open();
    // The answer needs callbacks and updates to arrive. The limit of eight rounds makes a missing
    // answer fail the assertion below instead of looping forever.
    for (int i = 0; i < 8 && !board.result; ++i) {
        world.service().runCallbacks();
        steam.update();
    }
    ASSERT_TRUE(board.result);
    EXPECT_EQ(board.userRank, 1);
    log.clear();
    board.renderOverlay();
    EXPECT_EQ(log, (std::vector<std::string>{"texture:gunner24x24.png@558,160",
                                             "texture:brawler24x24.png@592,160"}));
    // The hooks refer to locals of this test, so the screen is taken down while world still
    // exists.
    exitChildChain(root);
}

}  // namespace
}  // namespace statestest
