// Game variables, record fields and fixed addresses of party management. Variables are offsets
// from A5 (kVariables); tables and entry points are absolute 68000 addresses. Tables that lie in
// the game image are read where they lie, never built.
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

// Party screens
using game::bobs::kBlitScratch;
using game::bobs::kBlitSourceModulo;
using game::camera::kDigitTextBuffer;
using game::display::kDeepPictureScreen;
using game::display::kDeepPictureWorkScreen;
using game::flow::kPartyFunds;
using game::flow::kProfileMoney;
using game::flow::kProfileSelectedSpecial;
using game::flow::kProfileSpecialSlots;
using game::loading::kCharacterTables;
using game::loading::kPriceAndTitleDataPtr;

// ---- PlayerProfile fields (40 bytes) -------------------------------------------------------------
inline constexpr int32_t kProfileMaxEnergyWord = 0x04;    // word; its low byte is the limit
inline constexpr int32_t kProfileMaxEnergyLimit = 0x05;   // byte
inline constexpr int32_t kProfileMaxAiLevel = 0x08;       // word
inline constexpr int32_t kProfileMaxSpeed = 0x0C;         // word
inline constexpr int32_t kProfileLevelCount = 0x10;       // word, 10
inline constexpr int32_t kProfileUnlockedLevel = 0x12;    // word
inline constexpr int32_t kProfileLevel = 0x14;            // word
inline constexpr int32_t kProfileLevelLow = 0x15;         // byte
inline constexpr int32_t kProfileSpecialsOnOffer = 0x1E;  // word, 1-4
inline constexpr int32_t kProfileSpecialsOnOfferTop = 0x20;  // word
inline constexpr int32_t kProfileBaseWeaponPower = 0x24;  // word
inline constexpr int32_t kProfileControlMode = 0x26;      // word, copy of the player's controlMode
inline constexpr int32_t kEntitySpeedLow = 0x0F;          // byte of EntityRecord speed
inline constexpr int32_t kEntityAiLevelLow = 0x69;        // byte of EntityRecord aiLevel
inline constexpr uint16_t kComputerPartner = 6;           // controlMode of the computer partner

// ---- Shop screen variables (A5 offsets) ----------------------------------------------------------
inline constexpr int32_t kShopArtBuffer = 0xA74;          // long; shopPictureBuffer
inline constexpr int32_t kMenuInputHeld = 0x10B6;         // byte
inline constexpr int32_t kMenuExitRequest = 0x10BB;       // byte
inline constexpr int32_t kMenuFlags = 0x10BC;             // byte
inline constexpr int32_t kMenuInputModeLow = 0x10C1;      // byte, low byte of menuInputMode
inline constexpr int32_t kMenuInputMode = 0x10C0;         // word
inline constexpr int32_t kMenuMessageTimer = 0x10C2;      // byte
inline constexpr int32_t kHireFrameCounter = 0x10C3;      // byte
inline constexpr int32_t kHireChoiceP1 = 0x10C4;          // word
inline constexpr int32_t kHireChoiceP2 = 0x10C6;          // word
inline constexpr int32_t kPriceListOffset = 0x10CC;       // long
inline constexpr int32_t kMenuItemTable = 0x10D0;         // long
inline constexpr int32_t kMenuMoveTable = 0x10D4;         // long
inline constexpr int32_t kHireFundsP1 = 0x10D8;           // long
inline constexpr int32_t kHireFundsP2 = 0x10DC;           // long
inline constexpr int32_t kMenuActionTable = 0x10E0;       // long
inline constexpr int32_t kShopSheetLength = 0x10E4;       // long
inline constexpr int32_t kCheapestItemPrice = 0x10E8;     // long; cheapestShopPrice
inline constexpr int32_t kShopScratchBase = 0x10EC;       // long
inline constexpr int32_t kMenuChosenItem = 0x10F4;        // word
inline constexpr int32_t kMenuCursorStyle = 0x10F6;       // word
inline constexpr int32_t kMenuCursor = 0x10F8;            // word
inline constexpr int32_t kShopSheetEnd = 0x10FA;          // long
inline constexpr int32_t kBarMaskTableBase = 0x10FE;      // long
inline constexpr int32_t kDigitStripOffset = 0x1102;      // long; rollGlyphOffset
inline constexpr int32_t kTallyMean = 0x116E;             // word
inline constexpr int32_t kTallyShareP1 = 0x1170;          // word
inline constexpr int32_t kTallyShareP2 = 0x1172;          // word
inline constexpr int32_t kTallyFunds = 0x1174;            // word
inline constexpr int32_t kTallyAmountP1 = 0x1176;         // word
inline constexpr int32_t kTallyAmountP2 = 0x1178;         // word
inline constexpr int32_t kQueuedSample = 0x117E;          // word, first of presentationScratch
inline constexpr int32_t kTallyBars = 0x1180;             // nine pairs {target, shown}
inline constexpr int32_t kStatBarValues = 0x11B0;         // 4 bytes
inline constexpr int32_t kFrontBarValue = 0x11B3;         // statBarValues byte 3

inline constexpr int kMoneyBelowCheapestBit = 0;          // menuFlags
inline constexpr int kDryRunBit = 2;                      // menuFlags

// ---- Shop item tables (game image) ---------------------------------------------------------------
inline constexpr int32_t kOfferedSpecialPrices = 374;     // characterTables +, four longs
inline constexpr int32_t kSpecialPrices = 406;            // characterTables +, long per id 0-14
inline constexpr int32_t kSpecialsByCharacter = 466;      // characterTables +, 4 bytes per character
inline constexpr uint32_t kShopCharacterWord = 0x87CFE;   // word
inline constexpr uint32_t kOwnedSpecialWords = 0x87D54;   // specialItemList entries 4-7, 12 apart
inline constexpr uint32_t kOfferedSpecialTexts = 0x88D1E; // shopItemTexts item 11, eight longs
inline constexpr uint32_t kOwnedSpecialTexts = 0x88D2E;   // shopItemTexts item 15
inline constexpr uint32_t kNoItemText = 0x88DE8;
inline constexpr uint32_t kOwnedSpecialText = 0x88EAE;
inline constexpr uint32_t kSpecialCaptionTable = 0x897E2; // 15 longs
inline constexpr uint32_t kOfferedSpecialWordTable = 0x89934;  // 4 longs
inline constexpr uint16_t kLastSpecialId = 14;

// ---- Stat bars (game image) ----------------------------------------------------------------------
inline constexpr uint32_t kStatBarStepTable = 0x8956E;    // four {shown offset, stat offset}
inline constexpr uint32_t kShopStatBarList = 0x8957E;     // four StatBarGroup records
inline constexpr uint32_t kTallyStatBarList = 0x89B6C;    // eight StatBarGroup records
// StatBarGroup, 16 bytes
inline constexpr int32_t kGroupBufferVar = 0x00;          // long, A5 offset of the image pointer
inline constexpr int32_t kGroupX = 0x04;                  // byte
inline constexpr int32_t kGroupY = 0x05;                  // byte
inline constexpr int32_t kGroupBar1 = 0x06;               // word
inline constexpr int32_t kGroupBar2 = 0x08;               // word
inline constexpr int32_t kGroupBar3 = 0x0A;               // word
inline constexpr int32_t kGroupScale = 0x0C;              // word
inline constexpr int32_t kGroupHeight = 0x0E;             // word: 8 small, 12 large
inline constexpr int32_t kStatBarGroupSize = 16;
inline constexpr uint16_t kSmallGroupHeight = 8;
inline constexpr uint16_t kLargeGroupHeight = 12;
inline constexpr uint32_t kSmallBarImages = 0x10DC4;      // shopArtBuffer +
inline constexpr uint32_t kLargeBarImages = 0x15A04;      // shopArtBuffer +
inline constexpr uint16_t kLastBarMask = 50;              // the table's last entry
inline constexpr uint8_t kStatBarFillColour = 12;
inline constexpr uint16_t kStatBarSourceModulo = 24;

// ---- Shop screens (game image) ----------------------------------------------------------------
inline constexpr uint16_t kTwoPlayerShopFile = 0x500;
inline constexpr uint16_t kOnePlayerShopFile = 0x50C;
inline constexpr uint16_t kCharacterSelectFile = 0x91B;
inline constexpr uint16_t kTwoPlayerShopPalette = 0x2B;
inline constexpr uint16_t kCharacterSelectPalette = 0x13;
inline constexpr uint16_t kOnePlayerShopPalette = 0x2D;
inline constexpr uint16_t kShopMusicTrack = 14;
inline constexpr int32_t kShopScratchBytes = 480;
inline constexpr uint8_t kEscape = 0x1B;
inline constexpr uint32_t kOnePlayerShopList = 0x8916E;
inline constexpr uint32_t kOnePlayerItemTable = 0x89178;  // value word of entry 0
inline constexpr uint32_t kOnePlayerSurvivor = 0x89190;
inline constexpr uint32_t kOnePlayerLostCharacter = 0x8919C;
inline constexpr uint32_t kOnePlayerLostPicture1 = 0x891C0;
inline constexpr uint32_t kOnePlayerLostPicture2 = 0x891CC;
inline constexpr uint32_t kOnePlayerMovesHumans = 0x87E9E;
inline constexpr uint32_t kOnePlayerMovesPartner = 0x87EA6;
inline constexpr uint32_t kOnePlayerActions = 0x87F5C;
inline constexpr uint32_t kPartnerListA = 0x8936C;
inline constexpr uint32_t kPartnerListB = 0x893AE;
inline constexpr uint32_t kHumanList = 0x893EA;

// ---- Character selection (game image) ----------------------------------------------------------
inline constexpr uint16_t kStartItem = 6;
inline constexpr uint16_t kPromptItem = 7;
inline constexpr uint32_t kHireScreenList = 0x8A4C8;
inline constexpr uint32_t kHireCharacterWords = 0x8A4D2;  // entries 0-5, 12 apart
inline constexpr uint32_t kHireStartWord = 0x8A51A;
inline constexpr uint32_t kHirePortraitWord1 = 0x8A586;
inline constexpr uint32_t kHirePortraitWord2 = 0x8A592;
inline constexpr uint32_t kHireSpecialWord1 = 0x8A59E;
inline constexpr uint32_t kHireSlotWords = 0x8A5AA;       // entries 18-21, 12 apart
inline constexpr uint32_t kHireSpecialWord2 = 0x8A5DA;
inline constexpr uint32_t kHireCursorWord = 0x8A5E6;

// ---- Level-end tally (game image) ----------------------------------------------------------------
inline constexpr uint16_t kMaxPercentPairs = 64;          // blitScratch words one list may fill
inline constexpr uint32_t kTallySumTable = 0x899AA;       // TallySum entries {a, b, sum}, 0 ends
inline constexpr uint16_t kMaxTallySums = 7;              // what the table's 44 bytes hold
inline constexpr uint32_t kTallyShareList = 0x899D6;      // one PercentList
inline constexpr uint32_t kTallyBarLists = 0x899F2;       // PercentLists back to back, 0 ends
inline constexpr uint32_t kTallyBarListsEnd = 0x89A5C;
inline constexpr uint32_t kTallyCounterTable = 0x89A5C;   // TallyCounter entries, 0 ends
inline constexpr uint16_t kMaxTallyCounters = 29;
inline constexpr uint16_t kMaxCounterDigits = 4;
inline constexpr uint32_t kTallyItemList = 0x89B46;
inline constexpr uint32_t kTallyEntry0Phase = 0x89B51;    // low byte of entry 0's value word
inline constexpr uint32_t kTallyPortraitP1 = 0x89B5C;
inline constexpr uint32_t kTallyPortraitP2 = 0x89B68;
inline constexpr uint32_t kDigitFormatterTable = 0x89BEC; // long per digit count 1-4
inline constexpr uint16_t kNoCharacterPortrait = 7;
inline constexpr int32_t kTallyBarTarget6 = 0x1198;
inline constexpr int32_t kTallyBarTarget7 = 0x119C;
inline constexpr int32_t kTallyBarTarget8 = 0x11A0;
inline constexpr uint16_t kTallyBarPairs = 9;
inline constexpr int32_t kCounterFlagsBytes = 32;         // shopScratchBase +, then digit buffers
inline constexpr uint32_t kDigitStripFirst = 0x6784;
inline constexpr uint32_t kDigitStripSecond = 0x6C84;
inline constexpr uint16_t kTallyScreenFile = 0x905;
inline constexpr uint16_t kGraphicsSheetFile = 0x906;
inline constexpr uint32_t kGraphicsSheetSize = 80000;
inline constexpr uint32_t kPictureFileSize = 40000;
inline constexpr uint32_t kArtOffset = 0xFA00;            // screen size; the sheet after the picture
inline constexpr uint16_t kTallyPalette = 0x2F;
inline constexpr int32_t kScratchClearBytes = 500;
inline constexpr int32_t kBarMaskTableBytes = 0x198;

// ---- Entry points --------------------------------------------------------------------------------
namespace entry {
inline constexpr uint32_t kResetCharacterStats = 0x883CA;
inline constexpr uint32_t kDrawShopItemTitle = 0x886F6;
inline constexpr uint32_t kRollHirePriceDigits = 0x8882A;
inline constexpr uint32_t kRollPartyFundsDigits = 0x8894E;
inline constexpr uint32_t kDrawWeaponPowerCapBar = 0x88AFE;
inline constexpr uint32_t kHireSelectedCharacter = 0x8A2F2;
inline constexpr uint32_t kInitHireScreen = 0x8A426;
inline constexpr uint32_t kSpawnPlayersForLevel = 0x8D55E;
inline constexpr uint32_t kPlayChannelEffect = 0x83608;
inline constexpr uint32_t kQuitToTitle = 0x87636;
inline constexpr uint32_t kDrawOnePlayerShopLists = 0x878CC;
inline constexpr uint32_t kHighlightShopItem = 0x87D7C;
inline constexpr uint32_t kReadShopInput = 0x87D9E;
inline constexpr uint32_t kRunShopAction = 0x87F46;
inline constexpr uint32_t kSelectShopPlayer1 = 0x882F0;
inline constexpr uint32_t kSelectShopPlayer2 = 0x8835E;
inline constexpr uint32_t kInitCharacterStats = 0x88406;
inline constexpr uint32_t kInitShopSession = 0x885FE;
inline constexpr uint32_t kFormatMoneyDigits = 0x887C2;
inline constexpr uint32_t kRollRevivePriceDigits = 0x8880C;
inline constexpr uint32_t kRollPlayerMoneyDigits = 0x8896A;
inline constexpr uint32_t kDrawLivesDigits = 0x889BA;
inline constexpr uint32_t kDrawChargeIcons = 0x88A40;
inline constexpr uint32_t kDrawWeaponPowerBar = 0x88BC4;
inline constexpr uint32_t kLoadShopScreen = 0x891D0;
inline constexpr uint32_t kDrawPartnerShopListB = 0x89386;
inline constexpr uint32_t kDrawHumanShopList = 0x893C8;
inline constexpr uint32_t kAdvanceStatBarCounters = 0x89510;
inline constexpr uint32_t kDrawShopStatBars = 0x896AE;
inline constexpr uint32_t kSetGameDisplay = 0x83F44;
inline constexpr uint32_t kSetDeepPictureDisplay = 0x83FA4;
inline constexpr uint32_t kFlipDeepPictureScreens = 0x84030;
inline constexpr uint32_t kPlayMusicTrack = 0x83508;
inline constexpr uint32_t kBlitClearDeepPicture = 0x84816;
inline constexpr uint32_t kStartFadeIn = 0x848F6;
inline constexpr uint32_t kStartFadeOut = 0x84936;
inline constexpr uint32_t kBlitCopyPictureToDeepScreen = 0x84A56;
inline constexpr uint32_t kRunShopScreen = 0x87684;
inline constexpr uint32_t kDrawItemList = 0x878FC;
inline constexpr uint32_t kRollDigits = 0x8884A;
inline constexpr uint32_t kRunOnePlayerShop = 0x88FC4;
inline constexpr uint32_t kDrawPartnerShopListA = 0x89344;
inline constexpr uint32_t kAveragePercentages = 0x8A00E;
inline constexpr uint32_t kWaitFrames = 0x91E74;
inline constexpr uint32_t kWaitFrame = 0x91E9A;
inline constexpr uint32_t kLoadFileById = 0x9298C;
inline constexpr uint32_t kSetupBlit4Planes64 = 0x817CE;
inline constexpr uint32_t kBlitMaskedPlanes = 0x81DE4;
inline constexpr uint32_t kSetupShopBlit = 0x87BCA;
inline constexpr uint32_t kDrawLargeStatBarGroup = 0x895BE;
inline constexpr uint32_t kDrawLargeStatBar = 0x8966E;
inline constexpr uint32_t kDrawStatBarList = 0x896BA;
inline constexpr uint32_t kDrawSmallStatBar = 0x89784;
inline constexpr uint32_t kDrawSmallStatBarValue = 0x89792;
inline constexpr uint32_t kBlitBarRows = 0x897C4;
}  // namespace entry

}  // namespace game::party
