/*
 * Runs the routine at 0x89C00 in simulated 68000 memory and checks how it shares the party's funds
 * between two profiles, fills the tally words and bars, lays out its screens and picks what
 * follows. SetUp cuts the tally tables down to almost nothing and swaps drawing, loading, music
 * and shop routines for fakes whose calls are recorded. A test sets shares and money, calls the
 * routine, then reads back memory and the recorded registers. The routine loops until it sees
 * fire, so the faked frame wait has to supply it, and the input must be cleared again before the
 * next call.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/party_screens_fixture.h"

namespace game::party::test {
namespace {

constexpr uint32_t kRunLevelEnd = 0x89C00;
constexpr int32_t kShareWord = 0x2000;    // the value the share list turns into tallyShareP1
constexpr int32_t kHundred = 0x2002;
constexpr int32_t kUnusedMean = 0x2004;

class LevelEnd : public PartyScreensTest {
protected:
    void SetUp() override {
        PartyScreensTest::SetUp();
        registerLabelsAsRoutines({{entry::kDrawItemList, "drawItemList"}});
        pokeLong(var(kScreenBuffers), kScreens);
        // tallyShareP1 := kShareWord percent of 100; no sums, no bar lists, no counters.
        pokeWord(var(kHundred), 100);
        // The table sits at a fixed address, while the words stored in it are offsets of the kind
        // var() takes. The list reads value, whole, a zero that ends the pairs, then where the
        // result goes.
        pokeWord(kTallyShareList, kShareWord);
        pokeWord(kTallyShareList + 2, kHundred);
        pokeWord(kTallyShareList + 4, 0);
        pokeWord(kTallyShareList + 6, kTallyShareP1);
        pokeWord(kTallySumTable, 0);
        pokeWord(kTallyBarLists, 0);
        pokeWord(kTallyBarLists + 2, kUnusedMean);
        pokeWord(kTallyBarLists + 4, 0);
        pokeWord(kTallyCounterTable, 0);
        const uint32_t formatters[] = {0, 0x9D20A, 0x9D1FA, 0x9D1EA, 0x9D1DA};
        for (uint32_t n = 0; n < 5; ++n) pokeLong(kDigitFormatterTable + 4 * n, formatters[n]);
        for (uint32_t routine : {entry::kStartFadeOut, entry::kSetDeepPictureDisplay, entry::kBlitClearDeepPicture,
                                 entry::kPlayMusicTrack, entry::kFlipDeepPictureScreens, entry::kStartFadeIn,
                                 entry::kWaitFrames, entry::kBlitCopyPictureToDeepScreen, entry::kDrawItemList,
                                 entry::kDrawStatBarList, entry::kDrawPartnerShopListA, entry::kRunOnePlayerShop,
                                 entry::kRunShopScreen, entry::kSetGameDisplay, entry::kRollDigits})
            fakeRoutine(routine);
        fakeRoutine(entry::kLoadFileById, [] { Sim68k::D(1).value = 0x1000; });
        // Fire is held once `passes` frames have been waited for.
        fakeRoutine(entry::kWaitFrame, [this] {
            if (++frames_ >= passes_) pokeByte(var(kMenuInput), 0x80);
        });
        pokeWord(var(kPlayerCharacter), 2);
        pokeWord(var(kPlayerCharacter + 2), 5);
        pokeWord(var(kLevelIndex), 3);
        setShare(50, 50);
    }
    // Player 2's share is not set directly: the routine takes it from the mean word, whereas
    // player 1's comes through the share list.
    void setShare(uint16_t player1, uint16_t mean) {
        pokeWord(var(kShareWord), player1);
        pokeWord(var(kTallyMean), mean);
    }
    void setMoney(uint32_t funds, uint32_t money1, uint32_t money2, bool partner) {
        pokeLong(var(kPartyFunds), funds);
        pokeLong(kProfile1 + kProfileMoney, money1);
        pokeLong(kProfile2 + kProfileMoney, money2);
        pokeWord(var(kPlayer2Entity + kEntityControlMode), partner ? 6 : 1);
    }
    void run(int passes = 1) {
        passes_ = passes;
        frames_ = 0;
        pokeByte(var(kMenuInput), 0);
        call(kRunLevelEnd);
    }
    uint32_t money(uint32_t profile) { return peekLong(profile + kProfileMoney); }
    int passes_ = 1;
    int frames_ = 0;
};

TEST_F(LevelEnd, SplitsTheFundsByTheShares) {
    struct Case {
        uint32_t funds;
        uint16_t share1, share2;
        uint32_t paid1, paid2;
        uint16_t share1After;
    };
    // 150 x 33 / 100 is 49 remainder 50, so player 1 gets 49. Player 2 gets what is left, 101, and
    // not its own product: 67 percent of 150 would round down to 100 and one unit would be lost.
    const Case cases[] = {
        {150, 33, 67, 49, 101, 33},
        {151, 33, 67, 50, 101, 33},    // 49.83 rounds up
        {1000, 33, 67, 330, 670, 33},
        {250, 50, 50, 125, 125, 50},   // a remainder of exactly 50 rounds down
        {100, 40, 59, 41, 59, 41},     // player 1's share makes the two add up to 100
        // Only the low word is split by shares: 70000 = 0x11170, half of 0x1170 to player 1.
        {70000, 50, 50, 2232, 67768, 50},
    };
    for (const Case& c : cases) {
        setShare(c.share1, c.share2);
        setMoney(c.funds, 1000, 2000, false);
        run();
        EXPECT_EQ(money(kProfile1), 1000 + c.paid1) << c.funds << " at " << c.share1;
        EXPECT_EQ(money(kProfile2), 2000 + c.paid2) << c.funds << " at " << c.share1;
        // The tally words keep 16 bits: in the last case the 67768 paid to player 2 shows as 2232,
        // the same as player 1's amount.
        EXPECT_EQ(peekWord(var(kTallyAmountP1)), c.paid1 & 0xFFFF);
        EXPECT_EQ(peekWord(var(kTallyAmountP2)), c.paid2 & 0xFFFF);
        EXPECT_EQ(peekWord(var(kTallyFunds)), c.funds & 0xFFFF);
        EXPECT_EQ(peekWord(var(kTallyShareP1)), c.share1After);
        EXPECT_EQ(peekWord(var(kTallyShareP2)), c.share2);
        // The bar aims at the share before it is corrected: in the case of 40 and 59 the bar
        // target is 40, while the share word ends at 41.
        EXPECT_EQ(peekWord(var(kTallyBarTarget7)), c.share1);
        EXPECT_EQ(peekWord(var(kTallyBarTarget6)), c.share2);
        EXPECT_EQ(peekWord(var(kTallyBarTarget8)), 100);
        EXPECT_EQ(peekLong(var(kPartyFunds)), 0u);
    }
}

// The shares of 30 and 70 are ignored here. The full 32 bits are halved, so 70001 gives 35001 and
// 35000, unlike the split by shares, which works on the low word.
TEST_F(LevelEnd, AComputerPartnerGetsHalfAndPlayerOneTheOddUnit) {
    struct Case {
        uint32_t funds, paid1, paid2;
    };
    for (const Case& c : {Case{1001, 501, 500}, Case{1000, 500, 500}, Case{0, 0, 0}, Case{70001, 35001, 35000}}) {
        setShare(30, 70);
        setMoney(c.funds, 10, 20, true);
        run();
        EXPECT_EQ(money(kProfile1), 10 + c.paid1) << c.funds;
        EXPECT_EQ(money(kProfile2), 20 + c.paid2) << c.funds;
        // With a partner, player 1's amount shows the whole sum, not the half that was paid, and
        // player 2's shows 0.
        EXPECT_EQ(peekWord(var(kTallyAmountP1)), c.funds & 0xFFFF);
        EXPECT_EQ(peekWord(var(kTallyAmountP2)), 0);
    }
}

TEST_F(LevelEnd, NoShareForPlayerOneLeavesTheBarsAndGivesPlayerTwoEverything) {
    // Each bar is two words, the target above the shown value. Both start at 80, so a pass of
    // stepping has nothing to change.
    for (uint32_t k = 0; k < 9; ++k) pokeLong(var(kTallyBars + 4 * static_cast<int32_t>(k)), 0x00500050);
    setShare(0, 80);
    setMoney(300, 0, 0, false);
    run();
    EXPECT_EQ(money(kProfile1), 0u);
    // Making the shares add up to 100 would give player 1 a share of 20 here, or 60 of the 300; a
    // share of 0 is exempt from that.
    EXPECT_EQ(money(kProfile2), 300u);
    EXPECT_EQ(peekWord(var(kTallyShareP1)), 0);
    // One pass stepped the bars, whose targets were left as they were.
    EXPECT_EQ(peekLong(var(kTallyBars + 4 * 6)), 0x00500050u);
}

TEST_F(LevelEnd, TheShopFollowsOnAnEvenLevelWhenAnyoneHasMoney) {
    struct Case {
        uint16_t level;
        uint32_t money1, money2;
        bool shop;
    };
    const Case cases[] = {{2, 5, 0, true}, {2, 0, 7, true}, {3, 5, 5, false}, {2, 0, 0, false}, {0, 1, 0, true}};
    for (const Case& c : cases) {
        pokeWord(var(kLevelIndex), c.level);
        setMoney(0, c.money1, c.money2, false);
        const size_t shops = callsOf(entry::kRunShopScreen).size();
        const size_t games = callsOf(entry::kSetGameDisplay).size();
        const size_t onePlayer = callsOf(entry::kRunOnePlayerShop).size();
        run();
        EXPECT_EQ(callsOf(entry::kRunShopScreen).size() - shops, c.shop ? 1u : 0u) << c.level;
        EXPECT_EQ(callsOf(entry::kSetGameDisplay).size() - games, c.shop ? 0u : 1u) << c.level;
        // The one-player shop routine is called in each case, and decides for itself whether to
        // show anything.
        EXPECT_EQ(callsOf(entry::kRunOnePlayerShop).size() - onePlayer, 1u);
    }
}

TEST_F(LevelEnd, SetsUpTheScreenAndPortraits) {
    pokeWord(var(kPlayerCharacter + 2), 0);
    run();
    EXPECT_EQ(peekWord(kTallyPortraitP1), 2);
    EXPECT_EQ(peekWord(kTallyPortraitP2), kNoCharacterPortrait);
    // Rounds up to a multiple of 8, and goes on by 8 when already on one: an end at 0xFA00 gives
    // 0xFA08.
    const uint32_t shown = ((kScreens + 0xFA00) | 7) + 1;
    EXPECT_EQ(peekLong(var(kDeepPictureWorkScreen)), kScreens);
    EXPECT_EQ(peekLong(var(kDeepPictureScreen)), shown);
    EXPECT_EQ(peekLong(var(kShopArtBuffer)), shown + 0xFA00);
    EXPECT_EQ(peekLong(var(kShopSheetEnd)), shown + 0xFA00 + 0xFA00 + 0x1000);
    const auto& loads = callsOf(entry::kLoadFileById);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].d[0] & 0xFFFF, kGraphicsSheetFile);
    EXPECT_EQ(loads[0].a[0], shown + 0xFA00 + 0xFA00);
    EXPECT_EQ(loads[1].d[0] & 0xFFFF, kTallyScreenFile);
    EXPECT_EQ(loads[1].a[0], shown + 0xFA00);
    // Entry k of the mask table has its k top bits set; entry 50 ends before the scratch.
    const uint32_t masks = var(kScratchArea);
    EXPECT_EQ(peekLong(var(kBarMaskTableBase)), masks);
    EXPECT_EQ(peekLong(masks + 8), 0x80000000u);
    EXPECT_EQ(peekLong(masks + 8 * 33), 0xFFFFFFFFu);
    EXPECT_EQ(peekLong(masks + 8 * 33 + 4), 0x80000000u);
    // 50 bits are 32 in the first long and 18 in the second, 0xFFFFC000. Entries 0 to 50 at 8
    // bytes each take 408 bytes, 0x198, which is where the scratch begins.
    EXPECT_EQ(peekLong(masks + 8 * 50 + 4), 0xFFFFC000u);
    EXPECT_EQ(peekLong(masks + 8 * 51), 0u);
    EXPECT_EQ(callsOf(entry::kStartFadeIn).at(0).d[0] & 0xFF, kTallyPalette);
    EXPECT_EQ(callsOf(entry::kPlayMusicTrack).at(0).d[0] & 0xFFFF, 3u);
    EXPECT_EQ(peekWord(kMusicTrackRequest), 5);
    const auto& bars = callsOf(entry::kDrawStatBarList);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].a[3], kTallyStatBarList);
    EXPECT_EQ(bars[0].d[6] & 0xFFFF, 7u);
    EXPECT_EQ(bars[0].a[4], A5);
    EXPECT_EQ(bars[0].a[6], A5);
    EXPECT_EQ(peekByte(var(kDigitTextBuffer)), 7);
}

TEST_F(LevelEnd, BarsGrowTenAPassAndCountersRollFromTheirFirstValue) {
    // Bar pair 0 aims at 25; counter 0 shows 1234 in four digits from the second strip.
    pokeWord(kTallyBarLists, kShareWord);
    pokeWord(kTallyBarLists + 2, kHundred);
    pokeWord(kTallyBarLists + 4, 0);
    pokeWord(kTallyBarLists + 6, kTallyBars);
    pokeWord(kTallyBarLists + 8, 0);
    setShare(25, 75);
    pokeWord(var(0x2010), 1234);
    // Value offset, digit count, two words passed on to the roll, and the closing zero. The roll
    // gets 40 as it is, but 61 arrives as 60 and the four digits as 3.
    const uint16_t counter[] = {0x2010, 4, 40, 61, 0};
    for (uint32_t i = 0; i < 5; ++i) pokeWord(kTallyCounterTable + 2 * i, counter[i]);
    setMoney(0, 0, 0, false);
    passes_ = 3;
    frames_ = 0;
    fakeRoutine(entry::kRollDigits, [this] {
        if (frames_ == 1) pokeWord(var(0x2010), 9999);  // later values are not shown
    });
    pokeByte(var(kMenuInput), 0);
    call(kRunLevelEnd);
    EXPECT_EQ(frames_, 3);
    EXPECT_EQ(peekWord(var(kTallyBars)), 25);
    EXPECT_EQ(peekWord(var(kTallyBars + 2)), 25);  // 10, 20, then the target
    const auto& rolls = callsOf(entry::kRollDigits);
    ASSERT_EQ(rolls.size(), 3u);
    const uint32_t buffer = var(kScratchArea) + 0x198 + 32;
    EXPECT_EQ(rolls[2].a[0], buffer);
    EXPECT_EQ(rolls[2].d[0] & 0xFFFF, 40u);
    EXPECT_EQ(rolls[2].d[1] & 0xFFFF, 60u);
    EXPECT_EQ(rolls[2].d[7] & 0xFFFF, 3u);
    EXPECT_EQ(rolls[2].d[3] & 0xFFFF, 8u);
    EXPECT_EQ(peekLong(var(kDigitStripOffset)), kDigitStripSecond);
    // Each digit is a word holding 16 times its value, so 1234 becomes 0x10, 0x20, 0x30, 0x40;
    // 9999 would give 0x90 four times.
    EXPECT_EQ(peekLong(buffer), 0x00100020u);
    EXPECT_EQ(peekLong(buffer + 4), 0x00300040u);
}

}  // namespace
}  // namespace game::party::test
