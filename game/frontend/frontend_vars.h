// Game variables and fixed 68000 addresses of the front-end screens: text lists and glyph sets,
// the level password and its tables, and the routines the front end calls in other subsystems.
// Variables are offsets from A5; everything else is an absolute address.
#pragma once

#include <cstdint>

#include "game/bobs/bobs_vars.h"
#include "game/display/display_vars.h"
#include "game/entities/entities_vars.h"
#include "game/entries.h"
#include "game/game_vars.h"
#include "game/helpers/helpers_vars.h"
#include "game/loading/loading_vars.h"
#include "game/sound/sound_vars.h"

namespace game::frontend {

using namespace game::vars;

// ---- Game variables (offsets from A5) ----------------------------------------------------------
inline constexpr int32_t kTextAdvance = 0xD88;            // word: pen advance per character
inline constexpr int32_t kFrontEndPicture = 0x3C99A;      // 40000 bytes, five-plane picture
inline constexpr int32_t kFrontEndFontGraphics = 0x465DA; // 27520 bytes, behind the picture
inline constexpr int32_t kTextFontFile = 0x4D15A;         // block behind the front-end font
using game::display::kPictureScreen;
using game::display::kInputLatch;
using game::loading::kCharacterTables;
using game::loading::kPriceAndTitleDataPtr;

// Menus and prompts.
inline constexpr int32_t kMenuFlags = 0x10BC;             // byte; bit 6 the prompt's blink phase
inline constexpr int32_t kMenuMessageTimer = 0x10C2;      // byte; the prompt's blink counter
inline constexpr int32_t kMenuChoice = 0xA72;             // word: 0 or 4 on the title and start choice
inline constexpr int kPromptPhaseBit = 6;
inline constexpr int32_t kTimedScreenFontOffset = 0x728;  // in textFontFile

// The hire screen.
inline constexpr int32_t kPartyFunds = 0xDD6;             // signed long: money left to hire with
inline constexpr int32_t kHireChoiceP1 = 0x10C4;          // word: 0 or the character picked
inline constexpr int32_t kHireChoiceP2 = 0x10C6;
inline constexpr int32_t kHireFundsP1 = 0x10D8;           // long
inline constexpr int32_t kHireFundsP2 = 0x10DC;           // long
inline constexpr int32_t kMenuExitRequest = 0x10BB;       // byte
inline constexpr int32_t kP1ProfileControlMode = 0x112C;  // player 1's profile copy of controlMode
inline constexpr int32_t kP2ProfileControlMode = 0x1154;
inline constexpr int32_t kP2ControlModeVar = kPlayer2Entity + kEntityControlMode;
inline constexpr uint32_t kPartnerFeeList = 0x1F2;       // priceListOffset with the computer partner
inline constexpr uint32_t kHumanFeeList = 0x212;         // and with two players
inline constexpr uint16_t kHireEndItem = 7;               // menuChosenItem of the last item
inline constexpr uint16_t kHireMarkFrame = 7;             // a taken character's mark
inline constexpr uint32_t kItemListEntryBytes = 12;
inline constexpr uint32_t kHireMenuList = 0x8A4C8;        // ItemListEntry records, ended by a negative x
inline constexpr uint32_t kHireChoiceP1Frame = 0x8A526;   // frame word of entry 7
inline constexpr uint32_t kHireChoiceP2Frame = 0x8A532;   // of entry 8
inline constexpr uint32_t kHireMarkFrames = 0x8A53E;      // of entries 9-14, one per character
inline constexpr uint32_t kHireMenuFrames = 0x8A5EA;      // the entries' first frame words
inline constexpr uint32_t kHireMoveTableSet = 0x8A61E;    // seven move tables
inline constexpr uint32_t kHireMoveTable = 0x8A6E2;       // the live one
inline constexpr uint32_t kHireMoveTableBytes = 28;
inline constexpr uint32_t kHireMessageLine = 0x88FC0;     // entry 7 of the shop's title table
inline constexpr uint32_t kHireFirstMessage = 0x88F7B;
inline constexpr uint32_t kHireSecondMessage = 0x88F8F;

// The results screen.
inline constexpr int32_t kResultsRightFont = 0xD94;       // long: font of player 2's column
inline constexpr uint16_t kRightColumnShift = 160;

// Host services: slot i is called at 0xA80000 + 4 i, through the base at 0xA8000C.
using game::display::serviceDisplacement;
inline constexpr int kSvcShowSubtitle = 10;
inline constexpr int kSvcNoOp19 = 19;
inline constexpr int kSvcNoOp20 = 20;
inline constexpr uint32_t kPromptSubtitle = 134;
inline constexpr uint8_t kEscape = 27;

// The sound effect a menu choice confirmed with fire plays, and its channel.
inline constexpr uint32_t kFireEffect = 37;
inline constexpr uint32_t kFireChannel = 3;

// Digits written into the text lists.
inline constexpr int32_t kDigitByte = 10;                 // the digit's byte in the world and level lists
inline constexpr uint8_t kDigitZero = 48;                 // '0' in the text lists' codes

// The level password.
inline constexpr int32_t kPasswordSymbols = kScratchArea; // 12 bytes, symbol 0 first
inline constexpr int32_t kPasswordTextValid = 0x10BD;     // byte, non-zero: passwordText is current

// PlayerProfile fields.
inline constexpr int32_t kProfileMoney = 0x00;            // long
inline constexpr int32_t kProfileLevel = 0x14;            // word, 0-10
inline constexpr int32_t kProfileSpecialSlots = 0x1A;     // four bytes, 0 = empty

// ---- Fixed memory ------------------------------------------------------------------------------
inline constexpr uint32_t kPasswordTextList = 0x8B6AA;    // x word, y word, 12 characters, end
inline constexpr uint32_t kPasswordText = 0x8B6AE;        // 12 character codes
inline constexpr uint32_t kPasswordAlphabet = 0x8B80D;    // 36 character codes
inline constexpr uint32_t kCharacterPairTable = 0x8AB66;  // 32 entries: player 1's, player 2's
inline constexpr uint32_t kTimedScreenText = 0x8C106;     // the masked-text page
using game::bobs::kBlitShiftMask;
using game::bobs::kBlitSourceModulo;

// The front-end font: three glyph sets back to back.
inline constexpr uint32_t kFont32x32Offset = 0x35C0;
inline constexpr uint32_t kFontPromptOffset = 0x6540;
inline constexpr uint32_t kFrontEndFontBytes = 27520;
inline constexpr uint32_t kFontCopyOffset = 40000;        // the copy at [fileLoadBuffer] + 40000
inline constexpr uint32_t kPictureBytes = 40000;
inline constexpr uint32_t kScratchClearBytes = 1024;      // the part of drawScratch kept zero

// ---- The password format -----------------------------------------------------------------------
inline constexpr int kPasswordLength = 12;
inline constexpr int kAlphabetLength = 36;
inline constexpr int kPairSearchEntries = 30;             // entries the encoder looks in
// Constants of the format, the same in encoder and decoder: the check bits are the bits of the
// check value this mask selects, the rotation of the check sum adds this to the symbols left, and
// the text step swaps these two symbols before it chains them.
inline constexpr uint8_t kPasswordCheckMask = 0x5A;
inline constexpr uint16_t kPasswordRotationAddend = 3;
inline constexpr int kPasswordSwapFirst = 2;
inline constexpr int kPasswordSwapSecond = 9;

// Character block at [characterTables]: the shop prices the password values upgrades at.
inline constexpr int32_t kCharacterStatsRowBytes = 55;
inline constexpr int32_t kStatPriceListOffset = 330;      // priceListOffset for the stat prices
inline constexpr int32_t kSpecialPriceListOffset = 406;   // and for the special prices
inline constexpr int32_t kEnergyPriceOffset = 0x10;       // from the stat list: five energy points
inline constexpr int32_t kSpeedPriceOffset = 0x14;        // one speed point
inline constexpr int32_t kPartnerPriceOffset = 0x18;      // one aiLevel point
inline constexpr int32_t kWeaponPriceOffset = 0x20;       // one weapon-power point
inline constexpr int32_t kStatsMaxEnergy = 2;             // CharacterStats row bytes
inline constexpr int32_t kStatsSpeed = 3;
inline constexpr int32_t kStatsAiLevel = 4;
inline constexpr uint16_t kComputerPartnerMode = 6;       // controlMode

// The results screen's text lists. The score list's six digits are written by formatNumber; its
// end is the first byte of the world list, whose x word's high byte is 0.
inline constexpr uint32_t kResultsHeadingList = 0x8C3F4;
inline constexpr uint32_t kCharacterNameLists = 0x8C080;  // a list address per character, 1 first
inline constexpr uint32_t kResultsScoreList = 0x8C0E4;
inline constexpr uint32_t kResultsScoreDigits = 0x8C0E8;
inline constexpr uint32_t kResultsWorldList = 0x8C0EE;
inline constexpr uint32_t kResultsWorldDigit = 0x8C0F8;
inline constexpr uint32_t kResultsLevelList = 0x8C0FA;
inline constexpr uint32_t kResultsLevelDigit = 0x8C104;

namespace entry {
using namespace game::entries;
}  // namespace entry

// Password entry, results and messages
inline constexpr int32_t kPasswordCursorRow = 0xA72;      // byte: the high byte of menuChoice
inline constexpr int32_t kPasswordCursorColumn = 0xA73;   // byte: the low byte of menuChoice
inline constexpr uint32_t kPasswordGridList = 0x8B672;    // four rows: x, y, nine cells, 0xFF
inline constexpr uint32_t kPasswordGridCells = 0x8B676;   // cell (r, c) at + 14 r + c
inline constexpr uint32_t kPasswordHeadingList = 0x8B804;
// The display screen's lists with the world and the level digit as their seventh character.
inline constexpr uint32_t kPasswordWorldList = 0x8B7EC;
inline constexpr uint32_t kPasswordLevelList = 0x8B7F8;
inline constexpr uint32_t kPasswordKeyTable = 0x8B831;    // a key character per cell, row by row
inline constexpr uint16_t kGridRowBytes = 14;
inline constexpr uint16_t kGridColumns = 9;
inline constexpr int kGridCells = 36;
inline constexpr uint8_t kUntypedCode = 62;               // a password position not typed yet
inline constexpr uint8_t kDeleteCellCode = 59;
inline constexpr uint8_t kEndCellCode = 60;
inline constexpr uint32_t kCursorGlyph = 18;              // of the 32x32 set
inline constexpr int kSvcSubmitScore = 54;
inline constexpr int kSvcPasswordCursorMoved = 59;
inline constexpr int32_t kResultsLeftFont = 0xD90;        // long: font of player 1's column
inline constexpr uint32_t kSecondGlyphSetOffset = 6880;   // the second set of 16x16 glyphs

}  // namespace game::frontend

// Front-end flow and title menu
#include "game/flow/flow_vars.h"

namespace game::frontend {

// The one-time hook and the frame wait of the front end's entry.
inline constexpr uint32_t kFrontEndInitDone = 0x8BBD0;    // byte of the image; bit 0 once entered
inline constexpr int32_t kFrontEndEntered = 0x10B3;       // byte; bit 0 once entered
// Player 1's control mode, which the title sets (player 2's is kP2ControlModeVar).
inline constexpr int32_t kP1ControlModeVar = kPlayer1Entity + kEntityControlMode;
// What the front end hands the host: base names of the snapshots it asks for.
inline constexpr uint32_t kFrontEndSnapshotName = 0x8BC22;  // 14 bytes up to 0x8BC30
inline constexpr uint32_t kPasswordSnapshotName = 0x8BCDA;  // 10 bytes up to 0x8BCE4
inline constexpr uint32_t kNewGameSnapshotName = 0x8BD4A;   // 8 bytes up to 0x8BD52
using game::flow::kServiceBase1;
inline constexpr int kSvcRequestSnapshotSave = 1;
inline constexpr int kSvcRequestPartySnapshotSave = 2;
inline constexpr int kSvcQuitToTitle = 23;
inline constexpr int kSvcPasswordEntryBegin = 29;
inline constexpr int kSvcPasswordEntryEnd = 30;

// The title screen. Its countdown word keeps the name the host's menu states, which write it, give
// it (states/menu_state.h); levelTitlePending (also loadingShowsLevel) is kLevelSetupMark, and
// finalTextPending is kFinalPageOnly.
inline constexpr uint32_t kTitleIdleCountdown = 0x8AE3A;  // word; titleDemoCountdown
inline constexpr uint16_t kTitleIdleFrames = 2000;
inline constexpr uint32_t kTitleControlModes = 0x8B080;   // (player 1, player 2) by menuChoice
inline constexpr uint32_t kTitleChoiceLists = 0x8B19C;    // two longs, by menuChoice
inline constexpr uint32_t kKeySequenceTextList = 0x8B1BC;
inline constexpr uint32_t kTitleTextList = 0x8B1F8;
inline constexpr uint32_t kTitleHeadingList = 0x8B21E;
using game::display::kKeySequenceEntered;
using game::flow::kAttractDemoMask;                       // one bit per demo shown
inline constexpr uint8_t kDemoMaskCycleStart = 0x83;      // demos 0, 1 and 7 never play
inline constexpr int32_t kDemoCharacters = 0xDDE;         // two words
inline constexpr uint16_t kDemoTitlePicture = 0x91C;
inline constexpr uint16_t kDemoFileBase = 0x700;
inline constexpr uint16_t kDemoPictureFrames = 200;       // a DBRA count: 201 frames


}  // namespace game::frontend
