// Game variables, record fields and fixed 68000 addresses of the party-management routines.
// Variables are offsets from A5; everything else is an absolute address.
#pragma once

#include <cstdint>

#include "game/bobs/bobs_vars.h"
#include "game/camera/camera_vars.h"
#include "game/display/display_vars.h"
#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "game/loading/loading_vars.h"

namespace game::party {

using namespace game::vars;

// Shop
// ---- Names owned elsewhere -----------------------------------------------------------------------
using game::bobs::kBlitScratch;
using game::bobs::kBlitShiftMask;
using game::bobs::kBlitSourceModulo;
using game::camera::kDigitTextBuffer;
using game::camera::kPartnerControlMode;
using game::camera::kProfileMaxEnergy;
using game::display::kDeepPictureScreen;
using game::display::kDeepPictureWorkScreen;
using game::flow::kDemoRecordLimit;
using game::flow::kPartyFunds;
using game::flow::kProfileMoney;
using game::flow::kProfileSelectedSpecial;
using game::flow::kProfileSpecialSlots;
using game::flow::serviceDisplacement;
using game::loading::kCharacterTables;
using game::loading::kPriceAndTitleDataPtr;

// ---- PlayerProfile fields (40 bytes; player 1's at kPlayer1Profile, player 2's 40 bytes on) ----
inline constexpr int32_t kProfileMaxEnergyTop = 0x06;      // word
inline constexpr int32_t kProfileMaxAiLevel = 0x08;        // word
inline constexpr int32_t kProfileMaxAiLevelTop = 0x0A;     // word
inline constexpr int32_t kProfileMaxSpeed = 0x0C;          // word
inline constexpr int32_t kProfileMaxSpeedTop = 0x0E;       // word
inline constexpr int32_t kProfileLevelCount = 0x10;        // word, 10 once the caps are set
inline constexpr int32_t kProfileUnlockedLevel = 0x12;     // word
inline constexpr int32_t kProfileLevel = 0x14;             // word, 0-10
inline constexpr int32_t kProfilePowerDeficit = 0x16;      // word
inline constexpr int32_t kProfileSpecialsOnOffer = 0x1E;   // word
inline constexpr int32_t kProfileSpecialsOnOfferTop = 0x20;  // word
inline constexpr int32_t kProfileMaxWeaponPower = 0x22;    // word
inline constexpr int32_t kProfileBaseWeaponPower = 0x24;   // word
inline constexpr int32_t kProfileControlMode = 0x26;       // word, 6 = computer partner
inline constexpr int32_t kProfileSize = 40;

// ---- Character table (offsets from [kCharacterTables]) ---------------------------------------
// Per character 1-6: 11 rows of five bytes (weapon power, specials on offer, energy, speed,
// aiLevel), row n the stats of level n; row 10 is also the top row.
inline constexpr int32_t kCharacterStatsSize = 55;
inline constexpr int32_t kStatRowSize = 5;
inline constexpr int32_t kTopRow = 50;
inline constexpr int32_t kRowWeaponPower = 0;
inline constexpr int32_t kRowSpecialsOnOffer = 1;
inline constexpr int32_t kRowEnergy = 2;
inline constexpr int32_t kRowSpeed = 3;
inline constexpr int32_t kRowAiLevel = 4;
inline constexpr int32_t kShopPrices = 326;               // long per item 1-19 at +4c
inline constexpr int32_t kShopPriceList = 330;            // priceListOffset: item 1, cursor 0
inline constexpr int32_t kStandardUpgradesPrice = 358;    // item 8's price, written by the pricing
inline constexpr int32_t kSpecialItemPrices = 374;        // items 12-15 (offeredSpecialPrices)
inline constexpr int32_t kSpecialPrices = 406;            // long per special id
inline constexpr int32_t kCharacterSpecials = 466;        // specialsByCharacter: 4 bytes per character
inline constexpr uint16_t kLevelCount = 10;

// ---- Shop variables (A5 offsets) ---------------------------------------------------------------
inline constexpr int32_t kShopPictureBuffer = 0xA74;       // long
inline constexpr int32_t kMenuInputHeld = 0x10B6;          // byte
inline constexpr int32_t kShopBarLevel = 0x10B7;           // byte
inline constexpr int32_t kShopChargeCount = 0x10B8;        // byte
inline constexpr int32_t kMenuExitRequest = 0x10BB;        // byte
inline constexpr int32_t kMenuFlags = 0x10BC;              // byte
inline constexpr int32_t kMenuControlMode = 0x10C0;        // word; bit 0 of its low byte: port 0
inline constexpr int32_t kMenuMessageTimer = 0x10C2;       // byte
inline constexpr int32_t kMenuMessageNumber = 0x10CA;      // word
inline constexpr int32_t kMenuItemTable = 0x10D0;          // long
inline constexpr int32_t kMenuMoveTable = 0x10D4;          // long
inline constexpr int32_t kMenuActionTable = 0x10E0;        // long
inline constexpr int32_t kCheapestShopPrice = 0x10E8;      // long
inline constexpr int32_t kShopLivesPointer = 0x10F0;       // long
inline constexpr int32_t kMenuChosenItem = 0x10F4;         // word, cursor + 1, 0 = none
inline constexpr int32_t kMenuCursorStyle = 0x10F6;        // word
inline constexpr int32_t kMenuCursor = 0x10F8;             // word, 0-18
inline constexpr int32_t kRollGlyphOffset = 0x1102;        // long
inline constexpr int32_t kPresentationScratch = 0x117E;    // word: effect queued for channel 3

// menuFlags bits.
inline constexpr int kMoneyShortBit = 0;
inline constexpr int kBothJoysticksBit = 1;
inline constexpr int kDryRunBit = 2;
inline constexpr int kNoMessageBit = 3;
inline constexpr int kBlinkBit = 4;
inline constexpr int kNoPasswordBit = 5;
inline constexpr int kPromptBlinkBit = 6;

// ---- Player entity -----------------------------------------------------------------------------
inline constexpr int kPendingBit = 0;   // drawFlags: down, awaiting respawn
inline constexpr int kLifeTakenBit = 7;  // drawFlags: the life for this death already taken

// ---- Fixed addresses in the game image -----------------------------------------------------------
inline constexpr uint32_t kShopMenuList = 0x87BEC;
inline constexpr uint32_t kShopMenuFrames = 0x87BF6;       // frame word of entry 0, 12 apart
inline constexpr uint32_t kShopPlayerFrameP1 = 0x87BF6;    // entry 0
inline constexpr uint32_t kShopPlayerFrameP2 = 0x87C02;    // entry 1
inline constexpr uint32_t kShopBlinkFrame = 0x87C62;       // entry 9
inline constexpr uint32_t kShopSpecialParallel = 0x87C70;  // entry 11
inline constexpr uint32_t kShopCharacterFrame = 0x87CDA;   // entry 19
inline constexpr uint32_t kShopP1CharacterFrame = 0x87CE6; // entry 20
inline constexpr uint32_t kShopP2CharacterFrame = 0x87CF2; // entry 21
inline constexpr uint32_t kShopCharacterFrame2 = 0x87CFE;  // entry 22
inline constexpr uint32_t kShopDeficitFrame = 0x87D0A;     // entry 23
inline constexpr uint32_t kShopSelectedFrame = 0x87D16;    // entry 24
inline constexpr uint32_t kShopSpecialOfferList = 0x87D1A;
inline constexpr uint32_t kShopSpecialOfferFrames = 0x87D24;
inline constexpr uint32_t kShopSpecialSlotList = 0x87D4A;
inline constexpr uint32_t kShopSpecialSlotFrames = 0x87D54;
inline constexpr uint32_t kOnePlayerShopList = 0x8916E;
inline constexpr uint32_t kOnePlayerCharacterFrame = 0x891A8;  // entry 4
inline constexpr uint32_t kOnePlayerSelectedFrame = 0x891B4;   // entry 5
inline constexpr uint32_t kOnePlayerShopItems = 0x89178;       // its menuItemTable
inline constexpr uint32_t kShopMoveTable = 0x87EAE;
inline constexpr uint32_t kShopMoveTableNoLives = 0x87EFA;
inline constexpr uint32_t kMenuFireFrames = 0x87E68;
inline constexpr uint32_t kMenuDirectionIndex = 0x87E8E;
inline constexpr uint32_t kShopActionTable = 0x87F68;
inline constexpr uint32_t kOnePlayerShopActionTable = 0x87F5C;
inline constexpr uint32_t kShopTextX = 0x886F4;            // word
inline constexpr uint32_t kShopTextTable = 0x88CF2;        // shopItemTexts: 25 longs
inline constexpr uint32_t kShopTitleTable = 0x88FA4;       // 8 longs
inline constexpr uint32_t kPriceDigitTargets = 0x89944;    // 5 words, wheels 10 bytes on
inline constexpr uint32_t kMoneyDigitTargets = 0x89958;    // 6 words, wheels 12 bytes on
inline constexpr uint32_t kTwoDigitTargets = 0x89970;      // 2 words, wheels 4 bytes on
inline constexpr uint32_t kBarRowY = 0x88AFC;              // word
inline constexpr uint32_t kBarMaskTable = 0x88C8C;         // 6 bytes per level
inline constexpr uint32_t kBarScratch = 0x106CEA;          // drawScratch + 240

// ---- Shop graphics sheet (offsets from [kShopPictureBuffer] + kSheetOffset) --------------------
inline constexpr uint32_t kSheetOffset = 64000;
inline constexpr uint32_t kShopGlyphs = 12420;             // 80 bytes a glyph
inline constexpr uint32_t kLivesGlyphs = 3040;             // 64 bytes a digit
inline constexpr uint32_t kChargeIcons = 11844;
inline constexpr uint32_t kPowerBar = 12036;
inline constexpr uint32_t kCapBar = 44228;
inline constexpr uint32_t kPriceStrip = 26500;
inline constexpr uint32_t kMoneyStrip = 27780;

// ---- Entry addresses -----------------------------------------------------------------------------
namespace entry {
inline constexpr uint32_t kApplyPendingDeath = 0x87578;
inline constexpr uint32_t kPriceStandardUpgrades = 0x875CC;
inline constexpr uint32_t kQuitToTitle = 0x87636;
inline constexpr uint32_t kRunShopScreen = 0x87684;
inline constexpr uint32_t kRunShopScreenNoPassword = 0x8768E;
inline constexpr uint32_t kShopPlayerLoop = 0x877A0;
inline constexpr uint32_t kDrawOnePlayerShopLists = 0x878CC;
inline constexpr uint32_t kDrawShopSpecialLists = 0x878E6;
inline constexpr uint32_t kDrawShopMenuList = 0x878F6;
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
inline constexpr uint32_t kRollShopPriceDigits = 0x88832;
inline constexpr uint32_t kRollDigits = 0x8884A;
inline constexpr uint32_t kRollTwoDigits = 0x888EE;
inline constexpr uint32_t kRollPartyFundsDigits = 0x8894E;
inline constexpr uint32_t kRollPlayerMoneyDigits = 0x8896A;
inline constexpr uint32_t kDrawLivesDigits = 0x889BA;
inline constexpr uint32_t kDrawChargeIcons = 0x88A40;
inline constexpr uint32_t kDrawWeaponPowerCapBar = 0x88AFE;
inline constexpr uint32_t kDrawWeaponPowerBar = 0x88BC4;
inline constexpr uint32_t kLoadShopScreen = 0x891D0;
inline constexpr uint32_t kDrawHumanShopList = 0x893C8;
inline constexpr uint32_t kComputeCharacterRating = 0x893F8;
inline constexpr uint32_t kSetStatBarTargets = 0x894CE;
inline constexpr uint32_t kAdvanceStatBarCounters = 0x89510;
inline constexpr uint32_t kDrawShopStatBars = 0x896AE;
inline constexpr uint32_t kRefreshShopItemTables = 0x8981E;
inline constexpr uint32_t kSpendMoney = 0x89978;
inline constexpr uint32_t kPostDrawHook = 0x8A6FE;
inline constexpr uint32_t kShowPasswordScreen = 0x8B6BC;
// Neighbours.
inline constexpr uint32_t kSetupBlit4Planes16 = game::bobs::entry::kSetupBlit4Planes16;
inline constexpr uint32_t kSetupBlit4Planes32 = game::bobs::entry::kSetupBlit4Planes32;
inline constexpr uint32_t kSetupBlit4Planes64 = game::bobs::entry::kSetupBlit4Planes64;
inline constexpr uint32_t kSetupBlit4Planes80 = game::bobs::entry::kSetupBlit4Planes80;
inline constexpr uint32_t kSetupBlit5Planes32 = game::bobs::entry::kSetupBlit5Planes32;
inline constexpr uint32_t kSetupBlit5Planes64 = game::bobs::entry::kSetupBlit5Planes64;
inline constexpr uint32_t kSetupBlit4Planes48 = game::bobs::entry::kSetupBlit4Planes48;
inline constexpr uint32_t kSetupBlit5Planes16 = game::bobs::entry::kSetupBlit5Planes16;
inline constexpr uint32_t kSetupBlit5Planes48 = game::bobs::entry::kSetupBlit5Planes48;
inline constexpr uint32_t kBlitMaskedPlanes = game::bobs::entry::kBlitMaskedPlanes;
inline constexpr uint32_t kPlayChannelEffect = 0x83608;
inline constexpr uint32_t kSetGameDisplay = 0x83F44;
inline constexpr uint32_t kFlipDeepPictureScreens = 0x84030;
inline constexpr uint32_t kStartFadeIn = 0x848F6;
inline constexpr uint32_t kStartFadeOut = 0x84936;
inline constexpr uint32_t kBlitCopyPictureToDeepScreen = 0x84A56;
inline constexpr uint32_t kWaitFrame = 0x91E9A;
inline constexpr uint32_t kFormatDecimal = 0x9D1A8;
inline constexpr uint32_t kFormatDecimal5 = 0x9D1CA;
inline constexpr uint32_t kFormatDecimal2 = 0x9D1FA;
}  // namespace entry

// Host-service slots.
inline constexpr uint32_t kSvcShopCaptionSubtitle = 21;
inline constexpr uint32_t kSvcCountDeath = 31;
inline constexpr uint32_t kSvcLevelCapGoal = 50;
inline constexpr uint32_t kSvcEnergyCapGoal = 51;
inline constexpr uint32_t kSvcSpeedCapGoal = 52;
inline constexpr uint32_t kSvcPlayerRevived = 56;

}  // namespace game::party
