// The party screens in the whole game, with something on every panel: the two-player shop sells a
// character level, the weapon power it leaves owing and a special on offer, the special is
// selected, and every item of its lists shows where and in the colour its routine draws; the
// one-player shop revives whichever player lost its last life, the two sharing the price, rolls
// the price's digits and draws the front end's glyphs; the tally beside the computer partner
// splits the funds, and ESC leaves the one-player shop for the title. Two players hire on their
// own joysticks and each pays in the shop from its own money; ESC on the front end's screens.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/display/display_vars.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend_vars.h"
#include "game/game_vars.h"
#include "game/loading/loading_vars.h"
#include "game/party/party.h"
#include "game/party/party_vars.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "services/front_end_signals.h"
#include "tests/game/whole_game_common.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/synthetic_shop_screens.h"

namespace {

using namespace vxtest::whole_game;
namespace party = game::party;

constexpr uint32_t kPlaneBytes = 8000;
// Where the shops' second stat bar group stands (the first is blank unless the partner is served).
constexpr uint16_t kSecondGroupX = 2, kSecondGroupY = 112;

// The colour of pixel (x, y) of a screen of `planes` separate planes, 40 bytes a row.
uint8_t colourAt(uint32_t screen, uint16_t x, uint16_t y, int planes) {
    uint8_t colour = 0;
    for (int p = 0; p < planes; ++p) {
        const uint8_t b = readByte(screen + static_cast<uint32_t>(p) * kPlaneBytes + 40u * y + x / 8u);
        colour |= static_cast<uint8_t>(((b >> (7 - x % 8)) & 1) << p);
    }
    return colour;
}

// What each item of a list shows on the screen its routine draws on.
std::vector<uint8_t> panelColours(std::span<const vxtest::ShopPanelItem> items) {
    std::vector<uint8_t> out;
    for (const vxtest::ShopPanelItem& item : items) {
        if (item.frontEnd) {
            out.push_back(readByte(readLong(var(vars::kPictureWorkScreen)) + 40u * item.y + item.x / 8u));
        } else {
            out.push_back(colourAt(readLong(var(game::display::kDeepPictureScreen)), item.x, item.y, 8));
        }
    }
    return out;
}

struct Shopper {
    uint32_t money;
    uint16_t level, deficit, weaponPower, selected;
    uint32_t slots;
};

Shopper player1Shopping() {
    const uint32_t profile = var(vars::kPlayer1Profile);
    return {readLong(profile + game::frontend::kProfileMoney), readWord(profile + party::kProfileLevel),
            readWord(profile + party::kProfilePowerDeficit),
            readWord(var(vars::kPlayer1Entity + vars::kEntityWeaponPower)),
            readWord(profile + game::flow::kProfileSelectedSpecial),
            readLong(profile + game::frontend::kProfileSpecialSlots)};
}

uint32_t shopPrice(uint8_t item) {
    return readLong(readLong(var(game::loading::kCharacterTables)) + static_cast<uint32_t>(party::kShopPrices) + 4u * item);
}

using WholeGameShopScreens = vxtest::WholeGameOf<vxtest::shopScreensWithEveryItem>;

// Character 3 (the hire screen stores the chosen one where enterLevelOne put character 1) has the
// specials 1, then 2 and 3, and two of them on offer: special 2 is offered as item 12. Its weapon
// power rises with every character level, so the bundle's level leaves one point owing.
TEST_F(WholeGameShopScreens, TheShopSellsALevelItsWeaponPowerAndASpecialAndShowsEveryPanel) {
    run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {336, false, 0}};
    ASSERT_TRUE(run_.bootToFrontEnd());
    run_.stopAtFrame = run_.frames + 60;
    for (const Sim68k::UnbuiltCall& u : run_.enterLevelOne()) ADD_FAILURE() << "reached " << u.name;
    writeWord(var(vars::kPlayerCharacter), 3);
    // Money for everything, as the tally pays it into the profile.
    writeLong(var(vars::kPlayer1Profile + game::frontend::kProfileMoney), 50000);

    // Fire on the bundle, then right and fire on weapon power, the offer, the first slot and the
    // exit; the state is read just before each next press. The second visit (player 2 has no
    // character: player 1 again) goes right four times onto the exit and fires.
    const uint64_t start = run_.frames + 100;
    run_.script.clear();
    for (uint64_t i = 0; i < 5; ++i) {
        const uint64_t f = start + 80 * i;
        if (i > 0) vxtest::press(run_.script, f, false, kRight);
        vxtest::press(run_.script, f + 40, true, 0);
    }
    const uint64_t second = start + 480;
    for (uint64_t i = 0; i < 4; ++i) vxtest::press(run_.script, second + 20 * i, false, kRight);
    vxtest::press(run_.script, second + 90, true, 0);
    std::vector<Shopper> before;  // before each press of fire, and after the last
    std::vector<uint8_t> panelsBeforeSpecial, panels;
    uint32_t offered = 0;
    int barPixels = 0;  // of the second stat bar group, in the stat bars' colour bank
    run_.onFrame = [&](uint64_t frame) {
        if (frame >= start && (frame - start) % 80 == 39 && frame < start + 400) before.push_back(player1Shopping());
        if (frame == start + 80 * 2 + 39) {
            panelsBeforeSpecial = panelColours(vxtest::twoPlayerShopItems());
            offered = readWord(party::kShopSpecialOfferFrames);
        }
        if (frame == start + 80 * 4 + 39) {
            panels = panelColours(vxtest::twoPlayerShopItems());
            const uint32_t screen = readLong(var(game::display::kDeepPictureScreen));
            for (uint16_t y = kSecondGroupY; y < kSecondGroupY + party::kLargeGroupHeight; ++y) {
                for (uint16_t x = kSecondGroupX; x < kSecondGroupX + 64; ++x) {
                    barPixels += colourAt(screen, x, y, 8) >> 4 == party::kStatBarFillColour;
                }
            }
        }
    };
    ASSERT_TRUE(vxtest::returnsBefore(run_, party::entry::kRunShopScreenNoPassword, second + 250))
        << "the shop was not left by its exit";
    ASSERT_EQ(before.size(), 5u);

    const Shopper& bundle = before[1];
    EXPECT_EQ(bundle.level, before[0].level + 1) << "the bundle's character level";
    EXPECT_EQ(bundle.deficit, 1) << "the new level's weapon power is one more than the player's";
    const Shopper& power = before[2];
    EXPECT_EQ(power.weaponPower, bundle.weaponPower + 1);
    EXPECT_EQ(power.deficit, 0);
    EXPECT_EQ(power.money, bundle.money - shopPrice(vxtest::kWeaponPowerItem));
    ASSERT_EQ(offered, 2u) << "special 2 on offer";
    const Shopper& special = before[3];
    EXPECT_EQ(special.slots >> 16 & 0xFF, 2u) << "special 2 in the first empty slot";
    EXPECT_EQ(special.slots >> 24, 1u) << "the character's own special kept";
    EXPECT_EQ(special.slots & 0xFFFF, 0u);
    EXPECT_EQ(special.money, power.money - vxtest::specialPrice(2));
    EXPECT_EQ(special.weaponPower, power.weaponPower);
    const Shopper& selected = before[4];
    EXPECT_EQ(before[3].selected, 2) << "character 1's own special, selected when it was spawned";
    EXPECT_EQ(selected.selected, 1) << "the owned special under the cursor selected";
    EXPECT_EQ(selected.money, special.money) << "selecting costs nothing";
    EXPECT_EQ(player1Shopping().money, selected.money) << "leaving, and the second visit, cost nothing";

    EXPECT_GT(barPixels, 0) << "the large stat bar group drawn";
    // Every item shows; the offer's goes once its special is bought, the second slot's comes.
    const std::span<const vxtest::ShopPanelItem> items = vxtest::twoPlayerShopItems();
    ASSERT_EQ(panels.size(), items.size());
    ASSERT_EQ(panelsBeforeSpecial.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].name);
        const bool offer = items[i].list == party::kShopSpecialOfferList && items[i].index == 0;
        const bool secondSlot = items[i].list == party::kShopSpecialSlotList && items[i].index == 1;
        EXPECT_EQ(panelsBeforeSpecial[i], secondSlot ? 0 : items[i].colour) << "before the special is bought";
        EXPECT_EQ(panels[i], offer ? 0 : items[i].colour) << "after";
    }
}

// A partner game from the boot through the title, the start choice and the hire screen into
// level 1; then one of the two loses its last life (its lives word 0, as a death takes it), and
// the one-player shop serves the other, offering the revival. Fire on player 1's joystick takes
// it: the one without lives pays all it has towards the price, the one served the rest; the
// revived one comes back with one life, down and pending, its life for this death already taken.
TEST_F(WholeGameShopScreens, TheOnePlayerShopRevivesTheOtherAtItsPrice) {
    struct Case {
        const char* lost;
        int32_t livesLost, entityLost, profileLost, profileServed;
    };
    const Case cases[] = {
        {"the partner", vars::kPlayerLives + 2, vars::kPlayer2Entity, vars::kPlayer2Profile, vars::kPlayer1Profile},
        {"player 1", vars::kPlayerLives, vars::kPlayer1Entity, vars::kPlayer1Profile, vars::kPlayer2Profile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lost);
        std::string error;
        ASSERT_TRUE(run_.freshMachine(&error)) << error;
        run_.script = vxtest::kFireThroughTheFrontEnd;
        run_.onFrame = nullptr;
        run_.stopAtFrame = 1000;
        ASSERT_TRUE(run_.enter(game::flow::entry::kGameMain).empty());
        ASSERT_NE(readByte(var(vars::kPlayer1Entity + vars::kEntityStateFlags)) & 0x80, 0) << "level 1 runs";
        ASSERT_EQ(readWord(var(vars::kPlayer2Entity + vars::kEntityControlMode)), party::kComputerPartner);
        writeWord(var(c.livesLost), 0);
        const uint32_t lostAt = var(c.profileLost + game::frontend::kProfileMoney);
        const uint32_t servedAt = var(c.profileServed + game::frontend::kProfileMoney);
        const uint32_t lostMoney = readLong(lostAt), servedMoney = readLong(servedAt);
        ASSERT_GE(lostMoney + servedMoney, vxtest::kRevivePrice) << "the two can pay";
        ASSERT_LT(lostMoney, vxtest::kRevivePrice) << "both pay a share";
        const uint32_t lostPays = lostMoney;

        const std::vector<uint8_t> beforeFrontEnd = panelColours(vxtest::onePlayerShopItems());
        std::vector<uint8_t> panels;
        uint16_t wheels[4] = {};
        const uint64_t start = run_.frames;
        run_.script = {{start + 120, true, 0}, {start + 126, false, 0}};
        run_.onFrame = [&](uint64_t frame) {
            if (frame == start + 119) {
                panels = panelColours(vxtest::onePlayerShopItems());
                for (uint32_t i = 0; i < 4; ++i) wheels[i] = readWord(party::kPriceDigitTargets + 10 + 2 * i);
            }
        };
        run_.stopAtFrame = start + 300;
        runState = Running;
        programCounter = 0;  // called from outside every routine
        callSubroutine(static_cast<int32_t>(party::entry::kRunOnePlayerShop));
        ASSERT_LT(run_.frames, run_.stopAtFrame) << "the revival did not end the shop";

        EXPECT_EQ(readWord(var(c.livesLost)), 1);
        EXPECT_EQ(readLong(lostAt), lostMoney - lostPays);
        EXPECT_EQ(readLong(servedAt), servedMoney - (vxtest::kRevivePrice - lostPays));
        const uint8_t flags = readByte(var(c.entityLost + vars::kEntityDrawFlags));
        EXPECT_EQ(flags & 0x81, 0x81) << "down and pending, the life taken";
        // The price's last four digits rolled (a digit's wheel, 8 bytes behind its target, stands
        // at 16 times it).
        for (uint32_t i = 0, scale = 1000; i < 4; ++i, scale /= 10) {
            EXPECT_EQ(wheels[i], 16 * (vxtest::kRevivePrice / scale % 10)) << "digit " << i + 1;
        }
        const std::span<const vxtest::ShopPanelItem> items = vxtest::onePlayerShopItems();
        ASSERT_EQ(panels.size(), items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(items[i].name);
            if (items[i].frontEnd) {
                EXPECT_EQ(beforeFrontEnd[i], 0) << "nothing there before the shop";
            }
            EXPECT_EQ(panels[i], items[i].colour);
        }
    }
}

// A partner game played from the boot: in level 1 a pickup brings the funds to 7 and the partner
// loses its last life; player 1 walks down into the exit gate below the entry. The tally splits
// the funds half each, the odd unit to player 1, and draws the partner's overlay; fire leaves it.
// The one-player shop then offers the revival, and ESC there quits to the title, nothing bought.
TEST_F(WholeGameShopScreens, TheTallySplitsAPartnerGamesFundsAndEscapeLeavesTheOnePlayerShop) {
    namespace fe = game::frontend;
    constexpr uint16_t kDown = 0x0001;
    constexpr uint32_t kFunds = 7;
    run_.script = vxtest::kFireThroughTheFrontEnd;
    const uint32_t p1 = var(vars::kPlayer1Profile + game::frontend::kProfileMoney);
    const uint32_t p2 = var(vars::kPlayer2Profile + game::frontend::kProfileMoney);
    uint64_t level = 0, tally = 0, shown = 0, shop = 0, escaped = 0;
    uint32_t money1 = 0, money2 = 0, afterTally1 = 0, afterTally2 = 0, amount1 = 0, amount2 = 0;
    std::vector<uint8_t> panels;
    bool titleAgain = false;
    run_.onFrame = [&](uint64_t frame) {
        if (level == 0 && !run_.boundaries.empty()) {  // the level's frames have begun
            level = frame;
            run_.script.clear();
            vxtest::press(run_.script, frame + 20, false, kDown, 60);
            // As a pickup adds its value, and as the partner's last death takes its life.
            writeLong(var(game::flow::kPartyFunds), kFunds);
            writeWord(var(vars::kPlayerLives + 2), 0);
            money1 = readLong(p1);
            money2 = readLong(p2);
        } else if (level != 0 && tally == 0 && vxtest::running(party::entry::kRunLevelEnd)) {
            tally = frame;
        } else if (tally != 0 && shown == 0 && frame == tally + 200) {
            // The tally has loaded its pictures and waits for fire; some frames on, fire leaves it.
            shown = frame;
            vxtest::press(run_.script, frame + 20, true, 0);
        } else if (shown != 0 && frame == shown + 19) {
            panels = panelColours(vxtest::tallyItems());
            amount1 = readWord(var(party::kTallyAmountP1));
            amount2 = readWord(var(party::kTallyAmountP2));
            afterTally1 = readLong(p1);
            afterTally2 = readLong(p2);
        } else if (tally != 0 && shop == 0 && vxtest::running(party::entry::kRunOnePlayerShop) &&
                   readLong(var(party::kMenuActionTable)) == party::kOnePlayerActions) {
            shop = frame;
            services::quitToTitleSignal.store(false);
            run_.keys.push_back({frame + 1, fe::kEscape});
            run_.keys.push_back({frame + 11, 0});
            escaped = frame + 1;
        } else if (escaped != 0 && vxtest::running(fe::entry::kRunTitleMenu)) {
            titleAgain = true;
            runState = Stopping;
        }
    };
    run_.keys = {{0, 0}};
    run_.stopAtFrame = 2500;
    ASSERT_TRUE(run_.enter(game::flow::entry::kGameMain).empty());
    ASSERT_NE(level, 0u) << "level 1 did not start";
    ASSERT_NE(tally, 0u) << "the gate did not end the level";

    EXPECT_EQ(amount1, kFunds) << "the whole funds shown against player 1 beside the partner";
    EXPECT_EQ(amount2, 0);
    EXPECT_EQ(afterTally1, money1 + kFunds / 2 + 1) << "half, and the odd unit";
    EXPECT_EQ(afterTally2, money2 + kFunds / 2);
    const std::span<const vxtest::ShopPanelItem> items = vxtest::tallyItems();
    ASSERT_EQ(panels.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(panels[i], items[i].colour) << items[i].name;

    ASSERT_NE(shop, 0u) << "the one-player shop did not take input";
    EXPECT_TRUE(titleAgain) << "ESC did not lead to the title, frame " << run_.frames;
    EXPECT_TRUE(services::quitToTitleSignal.load()) << "the host told of the quit";
    EXPECT_EQ(readLong(p1), afterTally1) << "nothing paid: the revival not taken";
    EXPECT_EQ(readLong(p2), afterTally2);
}

// Joystick port 0, which GameRun's script leaves alone: a fire line of CIA A (bit 6 reads 0 while
// held) and JOY0DAT. Set at each vertical blank from a script of its own.
constexpr uint32_t kCiaAPra = 0xBFE001, kJoy0Dat = 0xDFF00A;

void applyPort0(const std::vector<vxtest::JoystickInput>& script, uint64_t frame) {
    for (const vxtest::JoystickInput& in : script) {
        if (in.fromFrame != frame) continue;
        writeByte(kCiaAPra, static_cast<uint8_t>(in.fire ? readByte(kCiaAPra) & ~0x40 : readByte(kCiaAPra) | 0x40));
        writeWord(kJoy0Dat, in.joy1dat);
    }
}

using WholeGameTwoPlayers = vxtest::WholeGameOf<>;

// A game of two players on the two joysticks: the title's second entry, a new game, then player 1
// hires the character under the cursor with the joystick in port 1, player 2 the next one with the
// joystick in port 0, and the start item begins level 1. Each pays its fee out of its own copy of
// the starting funds. In the shop between levels player 1 leaves at once; player 2 buys the
// bundle of standard upgrades with its own money.
TEST_F(WholeGameTwoPlayers, TwoPlayersHireTheirCharactersAndEachPaysInTheShop) {
    namespace fe = game::frontend;
    constexpr uint16_t kDown = 0x0001;
    run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}};
    std::vector<vxtest::JoystickInput> port0;
    uint64_t next = 0;
    bool levelOne = false;
    run_.onFrame = [&](uint64_t frame) {
        applyPort0(port0, frame);
        if (frame < next) return;
        if (readByte(var(vars::kPlayer1Entity + vars::kEntityStateFlags)) & 0x80) {
            levelOne = true;
            runState = Stopping;
        } else if (vxtest::running(fe::entry::kRunTitleMenu)) {
            const bool two = readWord(var(fe::kMenuChoice)) != 0;
            run_.script.push_back({frame + 1, two, two ? uint16_t{0} : kDown});
            run_.script.push_back({frame + 6, false, 0});
            next = frame + 30;
        } else if (vxtest::running(fe::entry::kRunStartChoiceMenu)) {
            vxtest::press(run_.script, frame + 1, true, 0, 5);
            next = frame + 30;
        } else if (vxtest::running(party::entry::kRunCharacterSelect)) {
            // Player 2's pick comes from its own joystick; the first and the start item from port 1.
            if (readWord(var(party::kHireChoiceP1)) != 0 && readWord(var(party::kHireChoiceP2)) == 0) {
                vxtest::press(port0, frame + 1, true, 0, 5);
            } else {
                vxtest::press(run_.script, frame + 1, true, 0, 5);
            }
            next = frame + 30;
        }
    };
    run_.stopAtFrame = 1500;
    ASSERT_TRUE(run_.enter(game::flow::entry::kGameMain).empty());
    ASSERT_TRUE(levelOne) << "level 1 did not start, frame " << run_.frames;

    EXPECT_EQ(readWord(var(vars::kPlayerCharacter)), 1);
    EXPECT_EQ(readWord(var(vars::kPlayerCharacter + 2)), 2) << "the cursor moved on from the first pick";
    EXPECT_EQ(readWord(var(vars::kPlayer1Entity + vars::kEntityControlMode)), 2) << "port 1";
    EXPECT_EQ(readWord(var(vars::kPlayer2Entity + vars::kEntityControlMode)), 1) << "port 0";
    const uint32_t p1 = var(vars::kPlayer1Profile + game::frontend::kProfileMoney);
    const uint32_t p2 = var(vars::kPlayer2Profile + game::frontend::kProfileMoney);
    // The two-player funds of 3000, less each one's fee (character c costs 1000 + 100 (c - 1)).
    EXPECT_EQ(readLong(p1), 2000u);
    EXPECT_EQ(readLong(p2), 1900u);

    // The shop: player 1's visit, then player 2's. The shop takes input some 50 frames after a
    // visit starts.
    const uint64_t start = run_.frames + 100;
    run_.script = {{start, false, kRight}, {start + 6, false, 0}, {start + 40, true, 0}, {start + 46, false, 0}};
    const uint64_t second = start + 200;
    port0 = {{second, true, 0}, {second + 6, false, 0}, {second + 40, false, kRight}, {second + 46, false, 0},
             {second + 80, true, 0}, {second + 86, false, 0}};
    uint32_t money1AtSecond = 0, money2AtSecond = 0, bundlePrice = 0, money2AfterBundle = 0;
    bool secondVisit = false;
    run_.onFrame = [&](uint64_t frame) {
        applyPort0(port0, frame);
        if (frame == second - 1) {
            money1AtSecond = readLong(p1);
            money2AtSecond = readLong(p2);
            bundlePrice = readLong(readLong(var(game::loading::kCharacterTables)) + party::kStandardUpgradesPrice);
            secondVisit = readWord(party::kShopPlayerFrameP2) == 1;
        }
        if (frame == second + 39) money2AfterBundle = readLong(p2);
    };
    run_.stopAtFrame = second + 250;
    runState = Running;
    programCounter = 0;  // called from outside every routine
    callSubroutine(static_cast<int32_t>(party::entry::kRunShopScreenNoPassword));
    ASSERT_LT(run_.frames, run_.stopAtFrame) << "the shop was not left";
    EXPECT_TRUE(secondVisit) << "player 2 served";
    EXPECT_EQ(money1AtSecond, 2000u) << "player 1 bought nothing";
    EXPECT_EQ(money2AtSecond, 1900u);
    ASSERT_GT(bundlePrice, 0u);
    EXPECT_EQ(money2AfterBundle, money2AtSecond - bundlePrice) << "player 2 paid its own bundle";
    EXPECT_EQ(readLong(p1), 2000u) << "and nothing of it came from player 1";
    EXPECT_EQ(readLong(p2), money2AfterBundle);
}

// ESC on each front-end screen, reached as a player reaches it (fire on the title and on the
// start choice): on the title it asks the host for its menu and the title goes on; on the start
// choice and on the hire screen it goes back to the title.
TEST_F(WholeGameTwoPlayers, EscapeOnTheFrontEndScreens) {
    namespace fe = game::frontend;
    // Each screen is answered once it polls its input: the title's idle countdown runs, the hire
    // screen's frame counter moves, the start choice polls from its first frame.
    struct Case {
        const char* screen;
        uint32_t entry;
        bool backToTitle;
        bool (*polling)(uint32_t firstSeen);
        uint32_t (*mark)();
    };
    const Case cases[] = {
        {"title", fe::entry::kRunTitleMenu, false, [](uint32_t) { return readWord(fe::kTitleIdleCountdown) < fe::kTitleIdleFrames; },
         [] { return 0u; }},
        {"start choice", fe::entry::kRunStartChoiceMenu, true, [](uint32_t) { return true; }, [] { return 0u; }},
        {"hire screen", party::entry::kRunCharacterSelect, true,
         [](uint32_t firstSeen) { return readByte(var(party::kHireFrameCounter)) != firstSeen; },
         [] { return static_cast<uint32_t>(readByte(var(party::kHireFrameCounter))); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        std::string error;
        ASSERT_TRUE(run_.freshMachine(&error)) << error;
        run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}};
        run_.keys = {{0, 0}};
        uint64_t next = 0, escaped = 0;
        bool seen = false, titleAgain = false, menuAsked = false, screenLeft = false;
        uint64_t left = 0;
        uint32_t firstSeen = 0;
        run_.onFrame = [&](uint64_t frame) {
            if (frame < next) return;
            const bool onScreen = vxtest::running(c.entry);
            if (escaped == 0 && onScreen && !seen) {
                seen = true;
                firstSeen = c.mark();
            } else if (escaped == 0 && onScreen && c.polling(firstSeen)) {
                services::showMenuSignal.store(false);
                run_.keys.push_back({frame + 1, fe::kEscape});
                run_.keys.push_back({frame + 11, 0});
                escaped = frame + 1;
                next = frame + 20;
            } else if (escaped == 0 && !onScreen &&
                       (vxtest::running(fe::entry::kRunTitleMenu) || vxtest::running(fe::entry::kRunStartChoiceMenu))) {
                vxtest::press(run_.script, frame + 1, true, 0, 5);
                next = frame + 30;
            } else if (escaped != 0) {
                // Leaving fades the screen out first.
                menuAsked = menuAsked || services::showMenuSignal.load();
                screenLeft = !onScreen;
                titleAgain = vxtest::running(fe::entry::kRunTitleMenu);
                if (c.backToTitle ? titleAgain && screenLeft : menuAsked && frame > escaped + 40) {
                    left = frame - escaped;
                    runState = Stopping;
                }
            }
        };
        run_.stopAtFrame = 1500;
        ASSERT_TRUE(run_.enter(game::flow::entry::kGameMain).empty());
        ASSERT_NE(escaped, 0u) << "the screen was not reached";
        EXPECT_GT(left, 0u) << "nothing came of ESC";
        EXPECT_TRUE(titleAgain) << "the title runs, frame " << run_.frames;
        if (c.backToTitle) {
            EXPECT_TRUE(screenLeft);
        } else {
            EXPECT_TRUE(menuAsked) << "the host's menu asked for";
        }
    }
}

}  // namespace
