// Party management: the shop between levels, the player profiles and their caps.
#pragma once

#include <cstdint>

#include "game/entries/party.h"

namespace game::party {

// Player profiles, character stats and upgrade caps.
void resetCharacterStats(uint32_t entry);  // 0x883CA, second entry 0x883DE (one player)
void initCharacterStats(uint32_t entry);   // 0x88406
void setUpgradeCaps(uint32_t entry);       // 0x884BC

// Shop item lists: the walker and its entries (0x878E6 drawShopSpecialLists, 0x878F6
// drawShopMenuList, 0x878FC drawItemList) and the item routines from 0x8792A on.
void drawOnePlayerShopLists(uint32_t entry);  // 0x878CC
void setupShopBlit(uint32_t entry);           // 0x87BCA

// Shop texts and digit targets.
void drawShopItemTitle(uint32_t entry);  // 0x886F6, second entry 0x88714 drawShopMessage
void formatMoneyDigits(uint32_t entry);  // 0x887C2, second entry 0x887CC formatPriceDigits

// Rolling counters and the lives digits.
void rollFourDigits(uint32_t entry);         // 0x8880C (rollRevivePriceDigits)
void rollHirePriceDigits(uint32_t entry);    // 0x8882A
void rollShopPriceDigits(uint32_t entry);    // 0x88832
void rollDigits(uint32_t entry);             // 0x8884A
void rollTwoDigits(uint32_t entry);          // 0x888EE
void rollPartyFundsDigits(uint32_t entry);   // 0x8894E
void rollPlayerMoneyDigits(uint32_t entry);  // 0x8896A
void drawLivesDigits(uint32_t entry);        // 0x889BA

// Charge icons and power bars.
void drawChargeIcons(uint32_t entry);        // 0x88A40
void drawWeaponPowerCapBar(uint32_t entry);  // 0x88AFE
void drawWeaponPowerBar(uint32_t entry);     // 0x88BC4

// Shop actions, pending death and the bundle's price.
void applyPendingDeath(uint32_t entry);
void priceStandardUpgrades(uint32_t entry);
void runShopAction(uint32_t entry);
void buyStandardUpgrades(uint32_t entry);
void revivePartner(uint32_t entry);
void buyCharacterLevel(uint32_t entry);
void leaveShop(uint32_t entry);
void buyPartnerSkill(uint32_t entry);
void buySpeedUpgrade(uint32_t entry);
void buyEnergyUpgrade(uint32_t entry);
void buyWeaponPower(uint32_t entry);
void buySpecialCharge(uint32_t entry);
void buySpecialPower(uint32_t entry);
void buyExtraLife(uint32_t entry);
void addLifeWithRevive(uint32_t entry);
void showNoMoneyMessage(uint32_t entry);
void showRefusedMessage(uint32_t entry);
void selectOwnedSpecial(uint32_t entry);

// The shop screen (0x8768E runShopScreenNoPassword, 0x877A0 shopPlayerLoop), its input and
// the selection of the shopper.
void runShopScreen(uint32_t entry);
void highlightShopItem(uint32_t entry);
void readShopInput(uint32_t entry);
void selectShopPlayer1(uint32_t entry);
void selectShopPlayer2(uint32_t entry);
void initShopSession(uint32_t entry);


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
