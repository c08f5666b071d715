// Test support: the shop screens of the synthetic game with something on every panel. The item
// lists of the two-player shop, the one-player shop, the tally and the overlays name every item routine and
// every glyph blitter of the front end; the graphics sheet is solid, so each item shows as a block
// of one colour where its entry puts it. The shop's cursor reaches weapon power, the first special
// on offer and the first owned slot; the one-player shop revives the other player or is left.
#pragma once

#include <cstdint>
#include <span>

#include "tests/harness/synthetic_game.h"

namespace vxtest {

// An entry of one of the shop screens' item lists, and what a player sees of it.
struct ShopPanelItem {
    const char* name;
    uint32_t list;      // the list's first entry
    uint32_t index;     // the entry in it
    uint16_t x, y;      // where the entry draws
    uint32_t routine;
    bool frontEnd;      // a front-end glyph blitter: drawn on the front end's picture, not the shop's screen
    uint8_t colour;     // the item's top-left pixel on the shop's eight planes (front-end: plane 0 only)
};

// The two-player shop's items (drawn while player 1 is served), the one-player shop's, and the
// tally's beside a computer partner.
std::span<const ShopPanelItem> twoPlayerShopItems();
std::span<const ShopPanelItem> onePlayerShopItems();
std::span<const ShopPanelItem> tallyItems();

// Shop items by cursor position plus one.
inline constexpr uint8_t kWeaponPowerItem = 1, kFirstOfferItem = 12, kFirstSlotItem = 16, kLeaveItem = 9;

// The variant: lists, moves (right: bundle, weapon power, first offer, first owned slot, exit),
// the one-player shop's picture, actions (item 1 revives, item 2 leaves) and moves, the solid sheet,
// and stat bar groups of the large kind in the shops.
void shopScreensWithEveryItem(SyntheticGame& g);

}  // namespace vxtest
