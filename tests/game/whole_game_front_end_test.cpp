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

uint32_t var(int32_t offset) { return game::flow::kVariables + static_cast<uint32_t>(offset); }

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

// The shop value of a player's upgrades, as the password adds it to the money: energy at a fifth
// of the five-point price, speed, the partner's skill, weapon power and the specials beyond the
// first slot.
uint32_t upgradeValue(int player) {
    const uint32_t prices = readLong(var(game::loading::kCharacterTables));
    const int32_t entity = player == 0 ? vars::kPlayer1Entity : vars::kPlayer2Entity;
    const int32_t profile = player == 0 ? vars::kPlayer1Profile : vars::kPlayer2Profile;
    auto price = [&](uint32_t offset) { return readLong(prices + offset); };
    const uint32_t energy = readByte(var(entity + vars::kEntityEnergy));
    uint32_t v = energy * ((price(346) / 5) & 0xFFFF);
    v += readWord(var(entity + vars::kEntitySpeed)) * (price(350) & 0xFFFF);
    if (readWord(var(entity + vars::kEntityControlMode)) == 6) {
        v += readWord(var(entity + vars::kEntityAiLevel)) * (price(354) & 0xFFFF);
    }
    v += readWord(var(entity + vars::kEntityWeaponPower)) * (price(362) & 0xFFFF);
    for (uint32_t slot = 1; slot < 4; ++slot) {
        const uint8_t id = readByte(var(profile + fe::kProfileSpecialSlots) + slot);
        if (id != 0) v += price(406 + 4u * id);
    }
    return v;
}

// The shop value of a character's level-0 stats, which the decoding takes off the money.
uint32_t baseValue(uint16_t character, uint16_t lives, bool partner) {
    const uint32_t block = readLong(var(game::loading::kCharacterTables));
    const uint32_t row = block + (character - 1u) * 55;
    uint32_t v = 0;
    if (lives != 0) v = (readByte(row + 2) / 5u) * (readLong(block + 346) & 0xFFFF);
    v += readByte(row + 3) * (readLong(block + 350) & 0xFFFF);
    if (partner) v += readByte(row + 4) * (readLong(block + 354) & 0xFFFF);
    return v;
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
    writeWord(var(game::flow::kLevelIndex), 4);
    PlayerState before[2] = {playerState(0), playerState(1)};
    const uint32_t sums[2] = {(before[0].money + upgradeValue(0)) & 0xFFFE, (before[1].money + upgradeValue(1)) & 0xFFFE};
    run_.script = {{1001, false, 0}, {1100, true, 0}, {1110, false, 0}};
    run_.stopAtFrame = 1200;
    runState = Running;
    programCounter = 0;  // called from outside every routine
    callSubroutine(static_cast<int32_t>(fe::entry::kShowPasswordScreen));
    ASSERT_LT(run_.frames, 1200u) << "the password page did not end at fire";
    std::array<uint8_t, 12> password{};
    for (uint32_t i = 0; i < 12; ++i) password[i] = readByte(fe::kPasswordText + i);
    ASSERT_NE(readByte(var(fe::kPasswordTextValid)), 0);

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
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p == 0 ? "player 1" : "player 2");
        EXPECT_EQ(decoded[p].character, before[p].character);
        EXPECT_EQ(decoded[p].lives, before[p].lives & 31);
        EXPECT_EQ(decoded[p].level, before[p].level);
        const uint32_t base = baseValue(before[p].character, decoded[p].lives, p == 1);
        EXPECT_EQ(decoded[p].money, sums[p] > base ? sums[p] - base : 0) << "money and upgrades, less the level-0 stats";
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
