// Game variables, record fields and fixed 68000 addresses of the party-management routines.
// Variables are offsets from A5; everything else is an absolute address.
#pragma once

#include <cstdint>

#include "game/bobs/bobs_vars.h"
#include "game/camera/camera_vars.h"
#include "game/display/display_vars.h"
#include "game/entries.h"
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
inline constexpr int32_t kMenuControlMode = 0x10C0;        // word (menuInputMode); bit 0 of its low byte: port 0
inline constexpr int32_t kMenuMessageTimer = 0x10C2;       // byte
inline constexpr int32_t kMenuMessageNumber = 0x10CA;      // word
inline constexpr int32_t kMenuActionTable = 0x10E0;        // long
inline constexpr int32_t kCheapestShopPrice = 0x10E8;      // long
inline constexpr int32_t kShopLivesPointer = 0x10F0;       // long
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

// A shop message shows while menuMessageTimer counts down from this.
inline constexpr uint8_t kMenuMessageStart = 0xE0;
// The bytes of one entry of a shop menu list (ItemListEntry).
inline constexpr uint16_t kShopEntryBytes = 12;
// gameMode while a demo plays back.
inline constexpr uint16_t kDemoPlaybackMode = 2;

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
using namespace game::entries;
}  // namespace entry

// Host-service slots.
inline constexpr uint32_t kSvcShopCaptionSubtitle = 21;
inline constexpr uint32_t kSvcCountDeath = 31;
inline constexpr uint32_t kSvcLevelCapGoal = 50;
inline constexpr uint32_t kSvcEnergyCapGoal = 51;
inline constexpr uint32_t kSvcSpeedCapGoal = 52;
inline constexpr uint32_t kSvcPlayerRevived = 56;



// Party screens

// ---- PlayerProfile fields (40 bytes) -------------------------------------------------------------
inline constexpr int32_t kProfileMaxEnergyWord = 0x04;    // word; its low byte is the limit
inline constexpr int32_t kProfileMaxEnergyLimit = 0x05;   // byte
inline constexpr int32_t kProfileLevelLow = 0x15;         // byte
inline constexpr int32_t kEntitySpeedLow = 0x0F;          // byte of EntityRecord speed
inline constexpr int32_t kEntityAiLevelLow = 0x69;        // byte of EntityRecord aiLevel
inline constexpr uint16_t kComputerPartner = 6;           // controlMode of the computer partner

// ---- Shop screen variables (A5 offsets) ----------------------------------------------------------
inline constexpr int32_t kShopArtBuffer = 0xA74;          // long; shopPictureBuffer
inline constexpr int32_t kHireFrameCounter = 0x10C3;      // byte
inline constexpr int32_t kHireChoiceP1 = 0x10C4;          // word
inline constexpr int32_t kHireChoiceP2 = 0x10C6;          // word
inline constexpr int32_t kHireFundsP1 = 0x10D8;           // long
inline constexpr int32_t kHireFundsP2 = 0x10DC;           // long
inline constexpr int32_t kShopSheetLength = 0x10E4;       // long
inline constexpr int32_t kCheapestItemPrice = 0x10E8;     // long; cheapestShopPrice
inline constexpr int32_t kShopScratchBase = 0x10EC;       // long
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

// ---- Shop item tables (game image) ---------------------------------------------------------------
inline constexpr int32_t kOfferedSpecialPrices = 374;     // characterTables +, four longs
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

}  // namespace game::party
