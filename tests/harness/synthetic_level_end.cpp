// What the synthetic game's level end reads: the worlds' level music and the tally's background
// picture in the game archive; the tally's lists, counters and bar groups, and the shop's picture,
// actions and moves.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "game/helpers/helpers_vars.h"
#include "game/party/party_vars.h"
#include "tests/game/rnc_packer.h"
#include "tests/game/sound_fixture.h"
#include "tests/harness/game_addresses.h"
#include "tests/harness/synthetic_game.h"

namespace vxtest {

namespace party = game::party;

void addLevelEndArchiveEntries(std::map<size_t, std::vector<uint8_t>>& entries) {
    // The level music of the first world (levels 1 to 4): one song of one pattern. Without it the
    // level start would run the driver's set-up over whatever the module buffer held last.
    soundtest::Module music;
    music.songs.push_back({0, 0, 0, 0});
    music.tracks.push_back({0, 0xFF});
    music.patterns.push_back({0x80});
    entries[0] = rnctest::packMethod1(soundtest::moduleBytes(music));
    // The tally screen's background picture.
    entries[party::kTallyScreenFile & 0xFF] = rnctest::packMethod1(std::vector<uint8_t>(party::kPictureFileSize, 0));
}

namespace {

// The joystick byte's right.
constexpr uint32_t kJoystickRight = 8;

// Player 1's kills and items picked up, and the level's kills and dropped items.
constexpr uint16_t kPlayer1Kills = game::vars::kPlayerTallies;
constexpr uint16_t kPlayer1Items = game::vars::kPlayerTallies + 4;
constexpr uint16_t kLevelKills = game::vars::kLevelTotals + 4;
constexpr uint16_t kLevelItems = game::vars::kLevelTotals;

// A list of {value, total} pairs, its end and the mean's destination; returns the address after.
uint32_t putPercentList(GameImage& im, uint32_t at, std::initializer_list<std::pair<uint16_t, uint16_t>> pairs,
                        uint16_t destination) {
    for (const auto& [value, total] : pairs) {
        im.putWord(at, value);
        im.putWord(at + 2, total);
        at += 4;
    }
    im.putWord(at, 0);
    im.putWord(at + 2, destination);
    return at + 4;
}

// The shop between levels: its picture (file 0x500, the data files' first) and its actions by
// item: item 9 leaves the shop. Item 0 must do nothing: while fire is still held after the
// choice, the visit runs item 0 every frame before it looks at the exit request.
void writeShop(SyntheticGame& g) {
    g.files["data0.bin"] = rnctest::packMethod1(std::vector<uint8_t>(party::kPictureFileSize, 0));
    namespace e = party::entry;
    const uint32_t actions[20] = {kNothing,              e::kBuyWeaponPower,    e::kBuySpecialCharge, e::kBuyExtraLife,
                                  e::kBuyCharacterLevel, e::kBuyEnergyUpgrade,  e::kBuySpeedUpgrade,  e::kBuyPartnerSkill,
                                  e::kBuyStandardUpgrades, e::kLeaveShop,       kNothing,             kNothing,
                                  e::kBuySpecialPower,   e::kBuySpecialPower,   e::kBuySpecialPower,  e::kBuySpecialPower,
                                  e::kSelectOwnedSpecial, e::kSelectOwnedSpecial, e::kSelectOwnedSpecial, e::kSelectOwnedSpecial};
    for (uint32_t c = 0; c < 20; ++c) g.image.putLong(party::kShopActionTable + 4 * c, actions[c]);
    // The shop draws no item of the sheet: its menu list, the specials on offer and owned, and
    // the one-player shop's list end at once (the cursor's highlight words still lie in them).
    for (uint32_t list : {party::kShopMenuList, party::kShopSpecialOfferList, party::kShopSpecialSlotList,
                          party::kOnePlayerShopList}) {
        g.image.putWord(list, 0xFFFF);
    }
    // Right (direction column 0 of the menus) takes the cursor from the bundle (position 7) on to
    // the exit (position 8); no other move goes anywhere, and fire takes the item under the
    // cursor. The other menus' move tables have no move in column 0.
    g.image.putByte(party::kMenuDirectionIndex + kJoystickRight, 0);
    for (uint32_t table : {party::kShopMoveTable, party::kShopMoveTableNoLives}) {
        g.image.fill(table, 19 * 4, 0xFF);
        g.image.putByte(table + 4 * 7, 8);
    }
    // Where the specials on offer are shown: the frame words of the offer list's four entries.
    // Without them every refresh of the offer writes to address 0.
    for (uint32_t k = 0; k < 4; ++k) {
        g.image.putLong(party::kOfferedSpecialWordTable + 4 * k, party::kShopSpecialOfferFrames + 12 * k);
    }
}

}  // namespace

void writeLevelEnd(SyntheticGame& g) {
    GameImage& im = g.image;
    // No sums; player 1's share of the money is the mean of its shares of the kills and of the
    // items; the bars of pairs 0 and 1 show those two shares.
    im.putWord(party::kTallySumTable, 0);
    putPercentList(im, party::kTallyShareList, {{kPlayer1Kills, kLevelKills}, {kPlayer1Items, kLevelItems}},
                   static_cast<uint16_t>(party::kTallyShareP1));
    uint32_t list = putPercentList(im, party::kTallyBarLists, {{kPlayer1Kills, kLevelKills}}, static_cast<uint16_t>(party::kTallyBars));
    list = putPercentList(im, list, {{kPlayer1Items, kLevelItems}}, static_cast<uint16_t>(party::kTallyBars + 4));
    im.putWord(list, 0);
    // Two counters: the funds in four digits, player 1's kills in two from the second digit strip.
    for (const TallyCounter& c : kTallyCounters) {
        im.putWord(c.at, c.value);
        im.putWord(c.at + 2, c.digits);
        im.putWord(c.at + 4, c.x);
        im.putWord(c.at + 6, c.y);
    }
    im.putWord(party::kTallyCounterTable + 8 * static_cast<uint32_t>(std::size(kTallyCounters)), 0);
    namespace helpers = game::helpers::entry;
    const uint32_t formatters[] = {helpers::kFormatDecimal1, helpers::kFormatDecimal2, helpers::kFormatDecimal3,
                                   helpers::kFormatDecimal4};
    for (uint32_t n = 1; n <= 4; ++n) im.putLong(party::kDigitFormatterTable + 4 * n, formatters[n - 1]);
    writeShop(g);
    // The tally screen draws no item of the shop's sheet: its item list ends at once.
    im.putWord(party::kTallyItemList, 0xFFFF);
    // The tally's eight small stat bar groups, one under the other, each composed in the room the
    // graphics sheet leaves free of the area loaded for it (the shop's scratch holds the counters'
    // digits): each shows two of the tally's bars and the front bar's default value. A group of
    // no height is a fault the blitter's set-up stops the game at.
    for (uint32_t group = 0; group < 8; ++group) {
        const uint32_t at = party::kTallyStatBarList + group * party::kStatBarGroupSize;
        const auto shown = [](uint32_t pair) { return static_cast<uint16_t>(party::kTallyBars + 4 * (pair % party::kTallyBarPairs) + 2); };
        im.putLong(at + party::kGroupBufferVar, static_cast<uint32_t>(party::kShopSheetEnd));
        im.putByte(at + party::kGroupX, 4);
        im.putByte(at + party::kGroupY, static_cast<uint8_t>(20 + 20 * group));
        im.putWord(at + party::kGroupBar1, shown(group));
        im.putWord(at + party::kGroupBar2, shown(group + 1));
        im.putWord(at + party::kGroupBar3, 0);
        im.putWord(at + party::kGroupScale, 1);
        im.putWord(at + party::kGroupHeight, party::kSmallGroupHeight);
    }
}

}  // namespace vxtest
