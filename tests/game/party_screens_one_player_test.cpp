/*
 * Runs the one-player shop, the shop screen loader and three list routines in simulated memory.
 * One fixture fakes the routines the shop calls, which leaves its own decisions to test: whether
 * it opens, whom it serves, which menu it sets and how it leaves. The faked player selection fills
 * A4 and A6 for the later steps, and the faked action asks to leave on its first call, which ends
 * the menu loop. Another fixture runs the real loader, with files, fades, music and screen flips
 * faked. Tests that loop over cases either call SetUp again or allow for the calls already
 * recorded.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/party_screens_fixture.h"

namespace game::party::test {
namespace {

constexpr uint32_t kRunOnePlayerShop = 0x88FC4;

class OnePlayerShop : public PartyScreensTest {
protected:
    void SetUp() override {
        PartyScreensTest::SetUp();
        registerLabelsAsRoutines({{entry::kDrawItemList, "drawItemList"}});
        frames_ = 0;
        for (uint32_t routine :
             {entry::kInitCharacterStats, entry::kInitShopSession, entry::kLoadShopScreen, entry::kPlayChannelEffect,
              entry::kHighlightShopItem, entry::kDrawOnePlayerShopLists, entry::kFormatMoneyDigits,
              entry::kRollFourDigits, entry::kRollPlayerMoneyDigits, entry::kDrawLivesDigits,
              entry::kDrawWeaponPowerBar, entry::kDrawChargeIcons, entry::kAdvanceStatBarCounters,
              entry::kDrawShopStatBars, entry::kBlitCopyPictureToDeepScreen, entry::kFlipDeepPictureScreens,
              entry::kStartFadeOut, entry::kDrawItemList})
            fakeRoutine(routine);
        // A4 holds the served profile and A6 its entity from here on, so the fake must set both; a
        // test reads A4 afterwards to tell who was served.
        fakeRoutine(entry::kSelectShopPlayer1, [] {
            Sim68k::A(4).value = static_cast<int32_t>(kProfile1);
            Sim68k::A(6).value = static_cast<int32_t>(kEntity1);
        });
        fakeRoutine(entry::kSelectShopPlayer2, [] {
            Sim68k::A(4).value = static_cast<int32_t>(kProfile2);
            Sim68k::A(6).value = static_cast<int32_t>(kEntity2);
        });
        // The first frame's action asks to leave.
        fakeRoutine(entry::kRunShopAction, [this] {
            // The call is recorded before the fake's body runs, so the count is already 1 during
            // the first call.
            if (callsOf(entry::kRunShopAction).size() == 1) pokeByte(var(kMenuExitRequest), 0xFF);
        });
        fakeRoutine(entry::kReadShopInput, [this] { flagsSeen_ = peekByte(var(kMenuFlags)); });
        fakeRoutine(entry::kWaitFrame, [this] {
            // The count is at least 1 when compared, so a releaseAt_ of 0 means the sticks are
            // never let go. Both ports are cleared together.
            if (++frames_ == releaseAt_) {
                pokeByte(var(kJoystickPort0), 0);
                pokeByte(var(kJoystickPort1), 0);
            }
        });
        pokeLong(kPriceBlock, 500);
        pokeWord(var(kPlayerCharacter), 2);
        pokeWord(var(kPlayerCharacter + 2), 5);
        pokeByte(var(kMenuInputHeld), 0);
    }
    void setParty(uint16_t lives1, uint16_t lives2, uint32_t money1, uint32_t money2, bool partner = false) {
        pokeWord(var(kPlayerLives), lives1);
        pokeWord(var(kPlayerLives + 2), lives2);
        pokeLong(kProfile1 + kProfileMoney, money1);
        pokeLong(kProfile2 + kProfileMoney, money2);
        pokeWord(var(kPlayer2Entity + kEntityControlMode), partner ? 6 : 1);
    }
    // The loader is called only once the shop has been granted, so its call stands for the shop
    // being shown.
    bool shown() { return !callsOf(entry::kLoadShopScreen).empty(); }
    int frames_ = 0;
    int releaseAt_ = 0;
    uint8_t flagsSeen_ = 0;
};

TEST_F(OnePlayerShop, IsOfferedWhenOnePlayerIsOutAndThePooledMoneyPays) {
    struct Case {
        const char* what;
        uint16_t lives1, lives2;
        uint32_t money1, money2;
        bool shown;
        int survivor;  // 1 or 2 when shown
    };
    // A word of lives other than 0 keeps a player in, so 0x8000 counts, and the shop needs someone
    // to be out. Money of 200 and 300 just meets the price of 500 from SetUp; 299 leaves it at
    // 499.
    const Case cases[] = {
        {"both have lives", 2, 1, 900, 900, false, 0},
        {"pooled money equals the price", 3, 0, 200, 300, true, 1},
        {"one unit short", 3, 0, 200, 299, false, 0},
        {"player 1 out", 0, 2, 100, 400, true, 2},
        {"a redraw bit alone still counts as lives", 0x8000, 0, 500, 0, true, 1},
        {"both out: player 1 is served", 0, 0, 500, 0, true, 1},
    };
    for (const Case& c : cases) {
        // Each case needs fresh memory and fresh call records, since exactly one call is expected
        // below whichever case came before.
        SetUp();
        setParty(c.lives1, c.lives2, c.money1, c.money2);
        call(kRunOnePlayerShop);
        // Stats and session are set up once whether or not the shop opens; a shop that stays
        // closed must not fade the screen out.
        EXPECT_EQ(callsOf(entry::kInitCharacterStats).size(), 1u) << c.what;
        EXPECT_EQ(callsOf(entry::kInitShopSession).size(), 1u) << c.what;
        EXPECT_EQ(shown(), c.shown) << c.what;
        if (!c.shown) {
            EXPECT_TRUE(callsOf(entry::kStartFadeOut).empty()) << c.what;
            continue;
        }
        ASSERT_GE(callsOf(entry::kLoadShopScreen).size(), 1u);
        EXPECT_EQ(callsOf(entry::kLoadShopScreen)[0].d[0] & 0xFFFF, kOnePlayerShopFile);
        EXPECT_EQ(callsOf(c.survivor == 1 ? entry::kSelectShopPlayer1 : entry::kSelectShopPlayer2).size(), 1u)
            << c.what;
        EXPECT_EQ(a(4), c.survivor == 1 ? kProfile1 : kProfile2) << c.what;
    }
}

TEST_F(OnePlayerShop, ShowsTheSurvivorAndTheLostCharacter) {
    setParty(0, 1, 300, 300);
    call(kRunOnePlayerShop);
    // Player 1 is out, so the survivor is character 5 and the lost one is 2. The two picture words
    // follow from the lost character, here one and two above it.
    EXPECT_EQ(peekWord(kOnePlayerSurvivor), 5);
    EXPECT_EQ(peekWord(kOnePlayerLostCharacter), 2);
    EXPECT_EQ(peekWord(kOnePlayerLostPicture1), 3);
    EXPECT_EQ(peekWord(kOnePlayerLostPicture2), 4);
}

TEST_F(OnePlayerShop, TheMenuFollowsTheComputerPartner) {
    for (bool partner : {false, true}) {
        SetUp();
        setParty(1, 0, 500, 0, partner);
        call(kRunOnePlayerShop);
        EXPECT_EQ(peekLong(var(kMenuMoveTable)), partner ? kOnePlayerMovesPartner : kOnePlayerMovesHumans);
        EXPECT_EQ(peekLong(var(kMenuItemTable)), kOnePlayerItemTable);
        EXPECT_EQ(peekLong(var(kMenuActionTable)), kOnePlayerActions);
        const auto& highlights = callsOf(entry::kHighlightShopItem);
        ASSERT_EQ(highlights.size(), 1u);
        EXPECT_EQ(highlights[0].d[1] & 0xFFFF, 1u);
        EXPECT_EQ(callsOf(entry::kStartFadeOut).size(), 1u);
    }
}

TEST_F(OnePlayerShop, AChosenExitWaitsForTheChoosersStickToBeLetGo) {
    struct Case {
        uint8_t modeLow;
        uint32_t heldPort;
    };
    // The low byte of the control mode tells whose stick to watch: 0 waits on port 1, and 1 on
    // port 0.
    for (const Case& c : {Case{0, kJoystickPort1}, Case{1, kJoystickPort0}}) {
        SetUp();
        setParty(1, 0, 500, 0);
        // SetUp clears this byte. When set, it makes the shop wait for the release before it
        // returns, and it is still set afterwards.
        pokeByte(var(kMenuInputHeld), 0xFF);
        pokeByte(var(kMenuControlMode + 1), c.modeLow);
        pokeByte(var(static_cast<int32_t>(c.heldPort)), 0x80);
        pokeByte(var(c.heldPort == kJoystickPort0 ? kJoystickPort1 : kJoystickPort0), 0x01);  // the other stick
        releaseAt_ = 3;
        call(kRunOnePlayerShop);
        // The stick is let go in the third wait, and the shop returns without asking for another
        // frame.
        EXPECT_EQ(frames_, 3) << int{c.modeLow};
        EXPECT_EQ(peekByte(var(kMenuInputHeld)), 0xFF);
    }
}

TEST_F(OnePlayerShop, ARevivePaymentDoesNotSendTheCursorToItemNine) {
    setParty(1, 0, 500, 0);
    // Bits 0 and 5 are both set. The input reader should find 0x20: bit 0 is cleared before the
    // read and bit 5 is kept.
    pokeByte(var(kMenuFlags), 0x21);
    fakeRoutine(entry::kRunShopAction, [this] {
        // The action sets bit 0 again, and leaving on the second call allows a read after the
        // first payment, so the bit has to be cleared in each frame and not just on entry.
        pokeByte(var(kMenuFlags), static_cast<uint8_t>(peekByte(var(kMenuFlags)) | 1));
        if (callsOf(entry::kRunShopAction).size() == 2) pokeByte(var(kMenuExitRequest), 0xFF);
    });
    call(kRunOnePlayerShop);
    EXPECT_EQ(flagsSeen_, 0x20);
}

TEST_F(OnePlayerShop, PlaysTheQueuedSampleOnChannelThree) {
    setParty(1, 0, 500, 0);
    fakeRoutine(entry::kReadShopInput, [this] { pokeWord(var(kQueuedSample), 37); });
    call(kRunOnePlayerShop);
    const auto& effects = callsOf(entry::kPlayChannelEffect);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].d[0] & 0xFFFF, 3u);
    EXPECT_EQ(effects[0].d[1] & 0xFFFF, 37u);
    // The queue word is emptied once played; left set, the same sample would start again in the
    // next frame.
    EXPECT_EQ(peekWord(var(kQueuedSample)), 0);
}

TEST_F(OnePlayerShop, EscapeLeavesForTheTitle) {
    setParty(1, 0, 500, 0);
    pokeByte(var(kKeyChar), 0x1B);
    // The way to the title announces itself to the host, then runs the title loop: stopped there.
    fakeHostService(23);
    call(kRunOnePlayerShop, 100000, true);
    EXPECT_EQ(serviceCalls(23).size(), 1u);
    // Escape is noticed before the frame's action runs, so even the first action is not reached.
    EXPECT_TRUE(callsOf(entry::kRunShopAction).empty());
}

class ShopLists : public OnePlayerShop {};

TEST_F(ShopLists, PartnerPicturesOnlyBesideTheComputerPartner) {
    for (bool partner : {false, true}) {
        SetUp();
        pokeWord(var(kPlayer2Entity + kEntityControlMode), partner ? 6 : 1);
        // Clearing the word first shows that the routine fills it: it becomes 2, player 1's
        // character from SetUp, and stays 0 without a partner.
        pokeWord(kPartnerListA + 10, 0);
        pokeWord(kPartnerListB + 22, 0);
        call(0x89344);
        call(0x89386);
        const auto& drawn = callsOf(entry::kDrawItemList);
        ASSERT_EQ(drawn.size(), partner ? 2u : 0u);
        if (partner) {
            EXPECT_EQ(drawn[0].a[3], kPartnerListA);
            EXPECT_EQ(drawn[1].a[3], kPartnerListB);
        }
        EXPECT_EQ(peekWord(kPartnerListA + 10), partner ? 2 : 0);
        EXPECT_EQ(peekWord(kPartnerListB + 22), partner ? 2 : 0);
    }
}

TEST_F(ShopLists, TheHumanPictureOnlyForAHumanServed) {
    for (uint16_t mode : {uint16_t{1}, uint16_t{6}}) {
        SetUp();
        pokeWord(kEntity2 + kEntityControlMode, mode);
        // The routine judges the entity in A6, the one being served. Player 2 is served here, so
        // the human's list gets its character, 5.
        setA(6, kEntity2);
        call(0x893C8);
        EXPECT_EQ(callsOf(entry::kDrawItemList).size(), mode == 6 ? 0u : 1u);
        EXPECT_EQ(peekWord(kHumanList + 10), mode == 6 ? 0 : 5);
    }
}

class ShopScreenSetUp : public PartyScreensTest {
protected:
    void SetUp() override {
        PartyScreensTest::SetUp();
        for (uint32_t routine : {entry::kStartFadeOut, entry::kSetDeepPictureDisplay, entry::kBlitClearDeepPicture,
                                 entry::kPlayMusicTrack, entry::kStartFadeIn, entry::kWaitFrame})
            fakeRoutine(routine);
        fakeRoutine(entry::kLoadFileById, [] { Sim68k::D(1).value = 0x2000; });
        // The audio tick ends the music fade by the time the screens are flipped.
        fakeRoutine(entry::kFlipDeepPictureScreens, [this] { pokeWord(var(kMusicFade), 0); });
        pokeLong(var(kScreenBuffers), kScreens);
    }
    void load(uint16_t file) {
        // The 520 marked bytes reach 40 beyond the 480 the loader should clear, so clearing too
        // much shows at byte 480.
        for (uint32_t i = 0; i < 520; ++i) pokeByte(var(kScratchArea + 0x198) + i, 0x5A);
        pokeWord(var(kMusicFade), 0);
        pokeByte(var(kScreenFadedOut), 0);
        setD(0, file);
        // Recognisable values, since the shop keeps its profile and entity in these two registers
        // and they must survive the load.
        setA(4, 0x4444);
        setA(6, 0x6666);
        call(0x891D0);
    }
};

TEST_F(ShopScreenSetUp, LaysOutTheScreensAndBuildsTheMaskTable) {
    load(kOnePlayerShopFile);
    const uint32_t shown = ((kScreens + 0xFA00) | 7) + 1;
    EXPECT_EQ(peekLong(var(kDeepPictureWorkScreen)), kScreens);
    EXPECT_EQ(peekLong(var(kDeepPictureScreen)), shown);
    EXPECT_EQ(peekLong(var(kShopArtBuffer)), shown + 0xFA00);
    EXPECT_EQ(peekLong(var(kShopSheetLength)), 0x2000u);
    // The shown picture takes 0xFA00 bytes, the art buffer the same again, and the sheet follows
    // with the length the faked loader reports in D1.
    EXPECT_EQ(peekLong(var(kShopSheetEnd)), shown + 0xFA00 + 0xFA00 + 0x2000);
    EXPECT_EQ(peekLong(var(kShopScratchBase)), var(kScratchArea + 0x198));
    const auto& loads = callsOf(entry::kLoadFileById);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].d[0] & 0xFFFF, kOnePlayerShopFile);
    EXPECT_EQ(loads[0].d[1], 40000u);
    EXPECT_EQ(loads[1].d[0] & 0xFFFF, kGraphicsSheetFile);
    EXPECT_EQ(loads[1].a[0], shown + 0x1F400);
    const uint32_t masks = var(kScratchArea);
    EXPECT_EQ(peekLong(masks), 0u);
    EXPECT_EQ(peekLong(masks + 8), 0x80000000u);
    EXPECT_EQ(peekLong(masks + 8 * 32), 0xFFFFFFFFu);
    EXPECT_EQ(peekLong(masks + 8 * 32 + 4), 0u);
    EXPECT_EQ(peekLong(masks + 8 * 50 + 4), 0xFFFFC000u);
    // The 480 bytes after the table are cleared, no more.
    EXPECT_EQ(peekLong(masks + 0x198), 0u);
    EXPECT_EQ(peekLong(masks + 0x198 + 476), 0u);
    EXPECT_EQ(peekByte(masks + 0x198 + 480), 0x5A);
    EXPECT_TRUE(callsOf(entry::kPlayMusicTrack).empty());
    EXPECT_EQ(peekWord(var(kMusicFade)), 0);
    EXPECT_EQ(callsOf(entry::kStartFadeIn).at(0).d[0] & 0xFFFF, kOnePlayerShopPalette);
    EXPECT_EQ(peekByte(var(kLoadingScreenArmed)), 0xFF);
    EXPECT_EQ(peekByte(var(kScreenFadedOut)) & 1, 0);
    EXPECT_EQ(a(4), 0x4444u);
    EXPECT_EQ(a(6), 0x6666u);
}

TEST_F(ShopScreenSetUp, TheTwoPlayerShopAndTheSelectionStartTrack14) {
    struct Case {
        uint16_t file, palette;
    };
    for (const Case& c : {Case{kTwoPlayerShopFile, kTwoPlayerShopPalette},
                          Case{kCharacterSelectFile, kCharacterSelectPalette}}) {
        const size_t tracks = callsOf(entry::kPlayMusicTrack).size();
        load(c.file);
        ASSERT_EQ(callsOf(entry::kPlayMusicTrack).size(), tracks + 1);
        EXPECT_EQ(callsOf(entry::kPlayMusicTrack).back().d[0] & 0xFFFF, kShopMusicTrack);
        ASSERT_FALSE(callsOf(entry::kStartFadeIn).empty());
        EXPECT_EQ(callsOf(entry::kStartFadeIn).back().d[0] & 0xFFFF, c.palette);
    }
}

TEST_F(ShopScreenSetUp, AScreenAlreadyFadedOutIsNotFadedTwice) {
    // load() would clear this flag, so the loader is called directly here.
    pokeByte(var(kScreenFadedOut), 1);
    setD(0, kOnePlayerShopFile);
    call(0x891D0);
    EXPECT_TRUE(callsOf(entry::kStartFadeOut).empty());
}

}  // namespace
}  // namespace game::party::test
