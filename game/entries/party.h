// Entry addresses of the named folder's routines, and of the labels inside them that other code
// enters: the one place each is named. Constants only and nothing of game/ included, so any
// folder reaches them (through game/entries.h) without depending on that folder's routines.
#pragma once

#include <cstdint>

namespace game::party::entry {
// Pins the shop, character-stat, digit and level-end code to absolute addresses from 0x87578 to
// 0x8A088. The image starts at 0x80000, so 0x87578 is image offset 0x7578. The game flow calls
// such entries through the runtime by address, so a mistyped digit still compiles. Values rise
// down the list, and the gap to the next value shows how close two entries sit, not how long a
// routine is. game/flow/flow_calls.h gathers the folders' names into one namespace, so a name used
// here should not be reused by another folder.
inline constexpr uint32_t kApplyPendingDeath = 0x87578;
inline constexpr uint32_t kPriceStandardUpgrades = 0x875CC;
inline constexpr uint32_t kRunShopScreen = 0x87684;
// Ten bytes past kRunShopScreen (0x87684 + 0xA = 0x8768E). Code entering here passes over whatever
// those ten bytes do, so the two names are not interchangeable.
inline constexpr uint32_t kRunShopScreenNoPassword = 0x8768E;
inline constexpr uint32_t kShopPlayerLoop = 0x877A0;
inline constexpr uint32_t kDrawOnePlayerShopLists = 0x878CC;
inline constexpr uint32_t kDrawShopSpecialLists = 0x878E6;
inline constexpr uint32_t kDrawShopMenuList = 0x878F6;
// Six bytes above kDrawShopMenuList: 0x878F6 + 6 = 0x878FC. A caller that enters here must supply
// for itself anything those six bytes would have set up.
inline constexpr uint32_t kDrawItemList = 0x878FC;
inline constexpr uint32_t kSetupShopBlit = 0x87BCA;
inline constexpr uint32_t kHighlightShopItem = 0x87D7C;
inline constexpr uint32_t kReadShopInput = 0x87D9E;
inline constexpr uint32_t kRunShopAction = 0x87F46;
inline constexpr uint32_t kBuyStandardUpgrades = 0x87FB8;
inline constexpr uint32_t kRevivePartner = 0x87FF2;
inline constexpr uint32_t kBuyCharacterLevel = 0x88072;
inline constexpr uint32_t kLeaveShop = 0x880BE;
inline constexpr uint32_t kBuyPartnerSkill = 0x880C6;
inline constexpr uint32_t kBuySpeedUpgrade = 0x88106;
inline constexpr uint32_t kBuyEnergyUpgrade = 0x88150;
inline constexpr uint32_t kBuyWeaponPower = 0x881C0;
inline constexpr uint32_t kBuySpecialCharge = 0x881F2;
inline constexpr uint32_t kBuySpecialPower = 0x88218;
inline constexpr uint32_t kBuyExtraLife = 0x8825C;
inline constexpr uint32_t kAddLifeWithRevive = 0x88280;
inline constexpr uint32_t kShowNoMoneyMessage = 0x88296;
inline constexpr uint32_t kShowRefusedMessage = 0x882B4;
inline constexpr uint32_t kSelectOwnedSpecial = 0x882D2;
inline constexpr uint32_t kSelectShopPlayer1 = 0x882F0;
// This lies 0x6E bytes above the player 1 entry, but the entry after it follows at 0x6C, so there
// is no fixed stride. Pick the constant by name instead of computing it from a player index.
inline constexpr uint32_t kSelectShopPlayer2 = 0x8835E;
inline constexpr uint32_t kResetCharacterStats = 0x883CA;
inline constexpr uint32_t kResetPlayerStats = 0x883DE;     // second entry: one player
inline constexpr uint32_t kInitCharacterStats = 0x88406;
inline constexpr uint32_t kInitPlayerStats = 0x88434;      // inner subroutine: one player
inline constexpr uint32_t kSetUpgradeCaps = 0x884BC;
inline constexpr uint32_t kInitShopSession = 0x885FE;
inline constexpr uint32_t kDrawShopItemTitle = 0x886F6;
inline constexpr uint32_t kDrawShopMessage = 0x88714;
inline constexpr uint32_t kFormatMoneyDigits = 0x887C2;
inline constexpr uint32_t kFormatPriceDigits = 0x887CC;
inline constexpr uint32_t kRollFourDigits = 0x8880C;       // rollRevivePriceDigits
inline constexpr uint32_t kRollHirePriceDigits = 0x8882A;
// Eight bytes above kRollHirePriceDigits and 0x18 below kRollDigits, so three entries share 0x20
// bytes; a change to one address needs a look at its neighbours.
inline constexpr uint32_t kRollShopPriceDigits = 0x88832;
inline constexpr uint32_t kRollDigits = 0x8884A;
inline constexpr uint32_t kRollTwoDigits = 0x888EE;
inline constexpr uint32_t kRollPartyFundsDigits = 0x8894E;
inline constexpr uint32_t kRollPlayerMoneyDigits = 0x8896A;
inline constexpr uint32_t kDrawLivesDigits = 0x889BA;
inline constexpr uint32_t kDrawChargeIcons = 0x88A40;
inline constexpr uint32_t kDrawWeaponPowerCapBar = 0x88AFE;
inline constexpr uint32_t kDrawWeaponPowerBar = 0x88BC4;
inline constexpr uint32_t kRunOnePlayerShop = 0x88FC4;
inline constexpr uint32_t kLoadShopScreen = 0x891D0;
inline constexpr uint32_t kDrawPartnerShopListA = 0x89344;
inline constexpr uint32_t kDrawPartnerShopListB = 0x89386;
// Third of three entries spaced 0x42 bytes apart: 0x89344, 0x89386, 0x893C8. The next one is only
// 0x30 further, so the spacing ends here.
inline constexpr uint32_t kDrawHumanShopList = 0x893C8;
inline constexpr uint32_t kComputeCharacterRating = 0x893F8;
inline constexpr uint32_t kSetStatBarTargets = 0x894CE;
inline constexpr uint32_t kAdvanceStatBarCounters = 0x89510;
inline constexpr uint32_t kDrawLargeStatBarGroup = 0x895BE;
inline constexpr uint32_t kDrawLargeStatBar = 0x8966E;
inline constexpr uint32_t kDrawShopStatBars = 0x896AE;
inline constexpr uint32_t kDrawStatBarList = 0x896BA;
inline constexpr uint32_t kDrawSmallStatBar = 0x89784;
inline constexpr uint32_t kDrawSmallStatBarValue = 0x89792;
inline constexpr uint32_t kBlitBarRows = 0x897C4;
inline constexpr uint32_t kRefreshShopItemTables = 0x8981E;
inline constexpr uint32_t kSpendMoney = 0x89978;
inline constexpr uint32_t kRunLevelEnd = 0x89C00;
inline constexpr uint32_t kAveragePercentages = 0x8A00E;
inline constexpr uint32_t kRunCharacterSelect = 0x8A088;
}  // namespace game::party::entry
