// The game's own front end in the whole game: the level password the game shows, typed back on
// the password entry screen of a new session, restores that game.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "game/flow/flow_calls.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend_vars.h"
#include "game/loading/loading_vars.h"
#include "game/registry.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "runtime/routine.h"
#include "tests/game/whole_game_fixture.h"

namespace {

using namespace Sim68k;
namespace fe = game::frontend;
namespace vars = game::vars;

using vxtest::whole_game::var;

using vxtest::running;

// What a password carries of one player, and the money it gives back.
struct PlayerState {
    uint16_t character, lives, level;
    uint32_t money;
};

PlayerState playerState(int player) {
    const int32_t profile = player == 0 ? vars::kPlayer1Profile : vars::kPlayer2Profile;
    return {readWord(var(vars::kPlayerCharacter + 2 * player)), readWord(var(vars::kPlayerLives + 2 * player)),
            readWord(var(profile + fe::kProfileLevel)), readLong(var(profile + fe::kProfileMoney))};
}

using WholeGameFrontEnd = vxtest::WholeGameOf<>;

TEST_F(WholeGameFrontEnd, APasswordTheGameShowsTypedBackRestoresThatGame) {
    // A game with the computer partner, from the intro through the title, the start choice and
    // the hire screen into level 1, as a player starts one.
    run_.script = vxtest::kFireThroughTheFrontEnd;
    run_.stopAtFrame = 1000;
    ASSERT_TRUE(run_.enter(game::flow::entry::kGameMain).empty());
    ASSERT_NE(readByte(var(vars::kPlayer1Entity + vars::kEntityStateFlags)) & 0x80, 0) << "level 1 runs";
    // The game reaches world 2, where the shop ends on the password page; fire leaves the page.
    // The party then: player 1 character 1, 3 lives, level 1, money 4660, energy 100, speed 2,
    // weapon power 3; the partner character 2, 2 lives, level 2, money 2654, energy 120, speed 2,
    // skill 3, weapon power 0; no specials beyond the first slot. At the synthetic shop's prices
    // (item n costs n: five energy points 5, a speed point 6, a skill point 7, a power point 9)
    // the upgrades are worth 100 + 12 + 27 = 139 and 120 + 12 + 21 = 153, so the sums are 4799
    // and 2807. The symbols: pair 0, level 4 with the partner's mode bit 0, lives 3 and 2, level
    // pair 13, then 4799 as 31, 10, 2 and 2807 as 1, 11, 27 (bits 11-15, 6-10, 1-5); their check
    // value 0x2E gives the check bits 1, 1, 0, 0 (symbol 1 becomes 20, symbol 5 4). Symbols 2 and
    // 9 exchanged and chained, the alphabet positions are 0, 20, 21, 11, 25, 9, 9, 21, 22, 9, 24, 16.
    writeWord(var(game::flow::kLevelIndex), 4);
    const int32_t profiles[2] = {vars::kPlayer1Profile, vars::kPlayer2Profile};
    const int32_t entities[2] = {vars::kPlayer1Entity, vars::kPlayer2Entity};
    ASSERT_EQ(readWord(var(vars::kPlayer2Entity + vars::kEntityControlMode)), 6) << "player 2 is the computer partner";
    for (int p = 0; p < 2; ++p) {
        writeWord(var(vars::kPlayerCharacter + 2 * p), static_cast<uint16_t>(1 + p));
        writeWord(var(vars::kPlayerLives + 2 * p), static_cast<uint16_t>(3 - p));
        writeWord(var(profiles[p] + fe::kProfileLevel), static_cast<uint16_t>(1 + p));
        writeLong(var(profiles[p] + fe::kProfileMoney), p == 0 ? 4660 : 2654);
        for (int slot = 1; slot < 4; ++slot) writeByte(var(profiles[p] + fe::kProfileSpecialSlots + slot), 0);
        writeByte(var(entities[p] + vars::kEntityEnergy), p == 0 ? 100 : 120);
        writeWord(var(entities[p] + vars::kEntitySpeed), 2);
        writeWord(var(entities[p] + vars::kEntityWeaponPower), p == 0 ? 3 : 0);
        writeWord(var(entities[p] + vars::kEntityAiLevel), 3);
    }
    run_.script = {{1001, false, 0}, {1100, true, 0}, {1110, false, 0}};
    run_.stopAtFrame = 1200;
    runState = Running;
    programCounter = 0;  // called from outside every routine
    callSubroutine(static_cast<int32_t>(fe::entry::kShowPasswordScreen));
    ASSERT_LT(run_.frames, 1200u) << "the password page did not end at fire";
    std::array<uint8_t, 12> password{};
    for (uint32_t i = 0; i < 12; ++i) password[i] = readByte(fe::kPasswordText + i);
    ASSERT_NE(readByte(var(fe::kPasswordTextValid)), 0);
    const std::array<uint32_t, 12> positions = {0, 20, 21, 11, 25, 9, 9, 21, 22, 9, 24, 16};  // "AUVLZJJVWJYQ"
    std::array<uint8_t, 12> expected{};
    for (size_t i = 0; i < 12; ++i) expected[i] = vxtest::passwordAlphabetCode(positions[i]);
    EXPECT_EQ(password, expected) << "the password of that party";

    // A new session: the title's first entry (one player with the partner), then the password
    // choice of the start screen, then the password's keys one by one and the end cell.
    std::vector<uint8_t> keys;
    for (uint8_t code : password) {
        uint32_t position = 0;
        while (position < 36 && vxtest::passwordAlphabetCode(position) != code) ++position;
        ASSERT_LT(position, 32u) << "a character the game does not make";
        uint32_t cell = 0;
        while (vxtest::passwordGridCode(cell) != code) ++cell;
        keys.push_back(vxtest::passwordKey(cell));
    }
    keys.push_back(vxtest::passwordKey(35));  // the end cell, by its key
    std::string error;
    ASSERT_TRUE(run_.freshMachine(&error)) << error;
    run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}};
    run_.keys = {{0, 0}};
    bool codeChosen = false, shopReached = false;
    size_t typed = 0;
    uint64_t next = 0;
    PlayerState decoded[2]{};
    uint16_t decodedLevel = 0;
    constexpr uint16_t kDown = 0x0001;
    // Each screen is answered when it waits for input, a press every 30 frames until it goes.
    run_.onFrame = [&](uint64_t frame) {
        if (frame < next) return;
        if (running(fe::entry::kRunTitleMenu)) {
            run_.script.push_back({frame + 1, true, 0});
            run_.script.push_back({frame + 6, false, 0});
            next = frame + 30;
        } else if (!codeChosen && running(fe::entry::kRunStartChoiceMenu)) {
            if (readWord(var(fe::kMenuChoice)) == 0) {
                run_.script.push_back({frame + 1, false, kDown});
                run_.script.push_back({frame + 6, false, 0});
            } else {
                codeChosen = true;
                run_.script.push_back({frame + 1, true, 0});
                run_.script.push_back({frame + 6, false, 0});
            }
            next = frame + 30;
        } else if (typed < keys.size() && running(fe::entry::kRunPasswordEntry)) {
            run_.keys.push_back({frame + 5, keys[typed]});
            run_.keys.push_back({frame + 8, 0});
            ++typed;
            next = frame + 12;
        } else if (!shopReached && running(fe::entry::kRunShopScreenNoPassword)) {
            shopReached = true;
            decoded[0] = playerState(0);
            decoded[1] = playerState(1);
            decodedLevel = readWord(var(game::flow::kLevelIndex));
            runState = Stopping;
        }
    };
    run_.stopAtFrame = 2500;
    ASSERT_TRUE(run_.enter(game::flow::entry::kGameMain).empty());
    ASSERT_EQ(typed, keys.size()) << "the password entry screen";
    ASSERT_TRUE(shopReached) << "the password was not taken, frame " << run_.frames;

    EXPECT_EQ(decodedLevel, 4);
    // Money: the sums less their dropped lowest bit, less the characters' level-0 stats (character
    // 1: 100 / 5 energy points at 5 and speed 2 at 6, 112; the partner, character 2: 120 / 5 at 5,
    // speed 2 at 6 and skill 3 at 7, 153).
    const PlayerState want[2] = {{1, 3, 1, 4798 - 112}, {2, 2, 2, 2806 - 153}};
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p == 0 ? "player 1" : "player 2");
        EXPECT_EQ(decoded[p].character, want[p].character);
        EXPECT_EQ(decoded[p].lives, want[p].lives);
        EXPECT_EQ(decoded[p].level, want[p].level);
        EXPECT_EQ(decoded[p].money, want[p].money) << "money and upgrades, less the level-0 stats";
    }
    EXPECT_EQ(readByte(var(fe::kPasswordTextValid)), 0xFF);
}

// Left alone, the title runs an attract demo: its picture, then a demo from the demo file played
// in level 1 from its recorded stick bytes, then the shop on its recorded bytes when the demo ends
// on an even tick, then the title again.
TEST_F(WholeGameFrontEnd, TheIdleTitlePlaysAnAttractDemoAndComesBack) {
    run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}};
    bool demoPicture = false, demoPlayed = false, shopPlayed = false, titleAgain = false;
    uint16_t lowestX = 0xFFFF;
    int walked = 0;  // the furthest player 1 stood right of the leftmost place it had been
    run_.onFrame = [&](uint64_t) {
        const uint16_t mode = readWord(var(vars::kGameMode));
        if (!demoPicture && mode == 0 && running(fe::entry::kRunTitleMenu)) {
            // The host keeps the countdown at 2000 while its menu is up; here it is let run out.
            if (readWord(fe::kTitleIdleCountdown) > 5) writeWord(fe::kTitleIdleCountdown, 5);
        }
        if (readWord(var(vars::kGameMode)) == 2 && running(fe::entry::kRunTitleMenu)) demoPicture = true;
        if (mode == 2 && readByte(var(vars::kPlayer1Entity + vars::kEntityStateFlags)) & 0x80) {
            const uint16_t x = readWord(var(vars::kPlayer1Entity + vars::kEntityX));
            lowestX = std::min(lowestX, x);
            walked = std::max(walked, x - lowestX);
            demoPlayed = true;
        }
        if (mode == 2 && running(fe::entry::kRunShopScreenNoPassword)) shopPlayed = true;
        if (demoPlayed && mode == 0 && running(fe::entry::kRunTitleMenu)) {
            titleAgain = true;
            runState = Stopping;
        }
    };
    run_.stopAtFrame = 3000;
    ASSERT_TRUE(run_.enter(game::flow::entry::kGameMain).empty());
    EXPECT_TRUE(demoPicture) << "the demo's picture after the countdown";
    ASSERT_TRUE(demoPlayed) << "a demo in level 1";
    EXPECT_GE(walked, static_cast<int>(vxtest::kAttractDemoWalk)) << "the recorded stick walked player 1 right";
    EXPECT_TRUE(shopPlayed) << "the shop on its recorded bytes (the demo ended on an even tick)";
    EXPECT_TRUE(titleAgain) << "back to the title, frame " << run_.frames;
    // The first demo after the start resets the mask to the demos 2 to 6 and marks its own.
    const uint8_t mask = readByte(var(game::flow::kAttractDemoMask));
    EXPECT_EQ(mask & 0x83, 0x83);
    EXPECT_EQ(__builtin_popcount(mask & 0x7C), 1);
}

}  // namespace
