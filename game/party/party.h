// Party management: character selection and hiring, the end-of-level tally and money split, and
// the shop with its upgrades and prices.
#pragma once

#include <cstdint>

namespace game::party {

// Party screens
void runOnePlayerShop(uint32_t entry);         // 0x88FC4, with onePlayerShopList at 0x8916E
void loadShopScreen(uint32_t entry);           // 0x891D0
void drawPartnerShopListA(uint32_t entry);     // 0x89344
void drawPartnerShopListB(uint32_t entry);     // 0x89386
void drawHumanShopList(uint32_t entry);        // 0x893C8
void computeCharacterRating(uint32_t entry);   // 0x893F8
void setStatBarTargets(uint32_t entry);        // 0x894CE
void advanceStatBarCounters(uint32_t entry);   // 0x89510, with statBarStepTable at 0x8956E
void drawLargeStatBarGroup(uint32_t entry);    // 0x895BE, the large-group path of drawStatBarList
void drawLargeStatBar(uint32_t entry);         // 0x8966E
void drawShopStatBars(uint32_t entry);         // 0x896AE
void drawStatBarList(uint32_t entry);          // 0x896BA
void drawSmallStatBar(uint32_t entry);         // 0x89784
void drawSmallStatBarValue(uint32_t entry);    // 0x89792
void blitBarRows(uint32_t entry);              // 0x897C4
void refreshShopItemTables(uint32_t entry);    // 0x8981E
void spendMoney(uint32_t entry);               // 0x89978
void runLevelEnd(uint32_t entry);              // 0x89C00
void averagePercentages(uint32_t entry);       // 0x8A00E
void runCharacterSelect(uint32_t entry);       // 0x8A088

}  // namespace game::party
