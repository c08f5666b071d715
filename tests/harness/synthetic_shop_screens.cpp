// The shop screens of the synthetic game with something on every panel (synthetic_shop_screens.h).
#include "tests/harness/synthetic_shop_screens.h"

#include <cstdint>
#include <span>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/party/party.h"
#include "game/party/party_vars.h"
#include "tests/game/rnc_packer.h"
#include "tests/harness/game_addresses.h"

namespace vxtest {

namespace {

namespace party = game::party;
namespace fe = game::frontend;

// The shop panels' item routines.
constexpr uint32_t kItem4Planes80x24 = 0x8792A, kItem5Planes64x9 = 0x87962, kItem5Planes48x8 = 0x8798C,
                   kItem4Planes64x12 = 0x879B8, kItem4Planes48x8 = 0x879EE, kItem4Planes48x48 = 0x87A06,
                   kItem4Planes16x8 = 0x87A40, kItem4Planes32x32 = 0x87A78, kItem5Planes32x32 = 0x87ABC,
                   kItem5Planes16x19 = 0x87AEA, kItem5Planes16x8 = 0x87AFA, kItem5Planes16x18 = 0x87B0E,
                   kItem5Planes16x18Lit = 0x87B4A, kItem5Planes16x16 = 0x87B92;

constexpr uint32_t kMenu = party::kShopMenuList, kOffers = party::kShopSpecialOfferList,
                   kSlots = party::kShopSpecialSlotList, kHuman = party::kHumanList, kPartner = party::kPartnerListB,
                   kOnePlayer = party::kOnePlayerShopList, kTallyPartner = party::kPartnerListA;

// The colours a solid graphic gives: a 4-plane one with fill f is 16 f + 15, a 5-plane one without
// fill 0x1F, with fill 0xFF all ones. Frames: the menu entries other than player 1's (entry 0) and
// the cursor's show frame 0; entries 19, 20 and 22 show player 1's character (3), entry 21 player
// 2's (7: none), 24 the selected special; the offers show the special on offer, the slots the
// specials owned (slot 1 only once one is bought).
constexpr ShopPanelItem kTwoPlayerItems[] = {
    {"80x24, 4 planes, fill 10", kMenu, 0, 16, 8, kItem4Planes80x24, false, 0xAF},
    {"64x9, 5 planes, from frame 0", kMenu, 2, 112, 8, kItem5Planes64x9, false, 0x1F},
    {"16x19, 5 planes, from frame 0", kMenu, 3, 192, 8, kItem5Planes16x19, false, 0x1F},
    {"48x48, frame 0 as 7, fill 8", kMenu, 4, 224, 8, kItem4Planes48x48, false, 0x8F},
    // Character 3 is frame index 2: fill 4.
    {"32x32, 4 planes, fill by frame", kMenu, 19, 16, 64, kItem4Planes32x32, false, 0x4F},
    {"32x32, 5 planes", kMenu, 20, 64, 64, kItem5Planes32x32, false, 0x1F},
    {"48x8, 4 planes, fill 8", kMenu, 21, 112, 64, kItem4Planes48x8, false, 0x8F},
    {"64x12, 4 planes, fill 8", kMenu, 22, 176, 64, kItem4Planes64x12, false, 0x8F},
    {"16x8, 4 planes, fill 8 (the selected special)", kMenu, 24, 256, 64, kItem4Planes16x8, false, 0x8F},
    {"16x18 lit (the first offer)", kOffers, 0, 112, 160, kItem5Planes16x18Lit, false, 0xFF},
    {"16x16, fill 0xFF (the first slot)", kSlots, 0, 144, 160, kItem5Planes16x16, false, 0xFF},
    {"16x8, 5 planes (the second slot)", kSlots, 1, 176, 160, kItem5Planes16x8, false, 0x1F},
    {"16x18, fill 0xFF (the served human)", kHuman, 0, 208, 160, kItem5Planes16x18, false, 0xFF},
};

// The one-player shop's list: entry 0 is the cursor's (frame 1), 1 not (0); 2 and 4 show the
// survivor's character, 3 the lost one's; 5 the selected special; 6 and 7 twice the lost
// character less one and twice it. The partner's overlay follows the served human's.
constexpr ShopPanelItem kOnePlayerItems[] = {
    {"front end 80x24", kOnePlayer, 0, 16, 8, fe::entry::kBlitGlyph80x24, true, 0xFF},
    {"front end 16x19, from 0", kOnePlayer, 1, 112, 8, fe::entry::kBlitGlyph16x19, true, 0xFF},
    {"front end 48x8", kOnePlayer, 2, 144, 8, fe::entry::kBlitGlyph48x8, true, 0xFF},
    {"front end 64x12", kOnePlayer, 3, 208, 8, fe::entry::kBlitGlyph64x12, true, 0xFF},
    {"front end 16x8", kOnePlayer, 4, 16, 48, fe::entry::kBlitGlyph16x8, true, 0xFF},
    {"front end 48x48, glyph 7", kOnePlayer, 5, 48, 48, fe::entry::kBlitGlyph48x48Default, true, 0xFF},
    {"front end 16x18 lit", kOnePlayer, 6, 112, 48, fe::entry::kBlitGlyph16x18Lit, true, 0xFF},
    {"48x8, 5 planes", kOnePlayer, 7, 16, 160, kItem5Planes48x8, false, 0x1F},
    {"80x24, fill 10 (the partner's overlay)", kPartner, 0, 96, 160, kItem4Planes80x24, false, 0xAF},
};

// The tally's overlay beside the computer partner: its two entries show frame 2.
constexpr ShopPanelItem kTallyItems[] = {
    {"32x32, 5 planes (the tally's partner overlay)", kTallyPartner, 0, 240, 96, kItem5Planes32x32, false, 0x1F},
    {"16x16, fill 0xFF (the tally's partner overlay)", kTallyPartner, 1, 288, 96, kItem5Planes16x16, false, 0xFF},
};

void putItem(GameImage& im, uint32_t list, uint32_t index, uint16_t x, uint16_t y, uint32_t routine) {
    const uint32_t at = list + 12 * index;
    im.putWord(at, x);
    im.putWord(at + 2, y);
    im.putLong(at + 4, routine);
    im.putWord(at + 8, 0);
    im.putWord(at + 10, 1);
}

// A list of `entries` that draw nothing, and its end.
void putEmptyList(GameImage& im, uint32_t list, uint32_t entries) {
    for (uint32_t i = 0; i < entries; ++i) putItem(im, list, i, 0, 0, kNothing);
    im.putWord(list + 12 * entries, 0xFFFF);
}

}  // namespace

std::span<const ShopPanelItem> twoPlayerShopItems() { return kTwoPlayerItems; }
std::span<const ShopPanelItem> onePlayerShopItems() { return kOnePlayerItems; }
std::span<const ShopPanelItem> tallyItems() { return kTallyItems; }

void shopScreensWithEveryItem(SyntheticGame& g) {
    GameImage& im = g.image;
    putEmptyList(im, kMenu, 25);
    putEmptyList(im, kOffers, 8);  // the walk from the offers runs on through the slots
    putEmptyList(im, kHuman, 1);
    putEmptyList(im, kPartner, 2);
    putEmptyList(im, kOnePlayer, 8);
    putEmptyList(im, kTallyPartner, 2);
    for (const std::span<const ShopPanelItem> items : {twoPlayerShopItems(), onePlayerShopItems(), tallyItems()}) {
        for (const ShopPanelItem& item : items) putItem(im, item.list, item.index, item.x, item.y, item.routine);
    }
    // The partner's overlay's second entry: the front end's 16x8 drawer, which draws the glyph
    // its x word numbers from the font the walk leaves in A2, at the place its registers hold.
    putItem(im, kPartner, 1, 0, 0, fe::entry::kDrawGlyph16x8);
    im.putWord(kPartner + 12 + 8, 180);  // its sheet offset: the drawer's y

    // Right: bundle (7), weapon power (0), the first offer (11), the first owned slot (15), exit (8).
    const uint8_t route[][2] = {{7, 0}, {0, 11}, {11, 15}, {15, 8}};
    for (uint32_t table : {party::kShopMoveTable, party::kShopMoveTableNoLives}) {
        for (const auto& step : route) im.putByte(table + 4u * step[0], step[1]);
    }

    // The one-player shop: its picture (file 0x50C), item 1 revives, item 2 leaves, no moves.
    g.files["data12.bin"] = rnctest::packMethod1(std::vector<uint8_t>(party::kPictureFileSize, 0));
    const uint32_t actions[3] = {kNothing, party::entry::kRevivePartner, party::entry::kLeaveShop};
    for (uint32_t i = 0; i < 3; ++i) im.putLong(party::kOnePlayerActions + 4 * i, actions[i]);
    im.fill(party::kOnePlayerMovesHumans, 8, 0xFF);
    im.fill(party::kOnePlayerMovesPartner, 8, 0xFF);

    // The shops' stat bar groups of the large kind.
    for (uint32_t group = 0; group < 4; ++group) {
        im.putWord(party::kShopStatBarList + group * party::kStatBarGroupSize + party::kGroupHeight, party::kLargeGroupHeight);
    }
    putArchiveEntry(g, party::kGraphicsSheetFile & 0xFF, std::vector<uint8_t>(party::kGraphicsSheetSize, 0xFF));
    g.finish();
}

}  // namespace vxtest
