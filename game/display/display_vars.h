// Game variables, record fields, chip registers and fixed addresses of the display control,
// interrupt and raw input routines. Variables are offsets from A5 (kVariables); everything else is
// an absolute 68000 address.
#pragma once

#include <cstdint>

#include "game/entries.h"
#include "game/game_vars.h"

namespace game::display {

using namespace game::vars;

// ---- Fixed memory -------------------------------------------------------------------------------
inline constexpr uint32_t kLevel2Vector = 0x68;
inline constexpr uint32_t kLevel3Vector = 0x6C;

// Custom chips (A3 = kCustom in the routines that reach them through A3).
inline constexpr int32_t kJoy0datOffset = 0x0A;
inline constexpr int32_t kJoy1datOffset = 0x0C;
inline constexpr int32_t kIntreqrOffset = 0x1E;
inline constexpr int32_t kCop1lcOffset = 0x80;
inline constexpr int32_t kCopjmp1Offset = 0x88;
inline constexpr int32_t kIntenaOffset = 0x9A;
inline constexpr int32_t kIntreqOffset = 0x9C;
inline constexpr int32_t kSprite0PosOffset = 0x140;  // SPRxPOS, 8 bytes apart
inline constexpr uint32_t kIntreqr = kCustom + kIntreqrOffset;
inline constexpr uint32_t kIntreq = kCustom + kIntreqOffset;
inline constexpr uint32_t kIntena = kCustom + kIntenaOffset;
inline constexpr uint32_t kDmacon = kCustom + kDmaconOffset;

// CIA-A: bytes at kCiaA + 0x100 x register (A0 = kCiaA in the routines that reach them).
inline constexpr uint32_t kCiaA = 0xBFE001;  // PRA: fire of port 0 in bit 6, of port 1 in bit 7
inline constexpr int32_t kCiaTaloOffset = 0x400;
inline constexpr int32_t kCiaTahiOffset = 0x500;
inline constexpr int32_t kCiaTbloOffset = 0x600;
inline constexpr int32_t kCiaTbhiOffset = 0x700;
inline constexpr int32_t kCiaSdrOffset = 0xC00;
inline constexpr int32_t kCiaIcrOffset = 0xD00;
inline constexpr int32_t kCiaCraOffset = 0xE00;
inline constexpr int32_t kCiaCrbOffset = 0xF00;
// CIA-B event counter: bits 7-0 at this byte, bits 15-8 two bytes further on.
inline constexpr uint32_t kCiaBEventLow = 0xBFD8FE;
inline constexpr uint32_t kCiaBEventMid = 0xBFD900;

// Copper lists (the boot's copy of the image's template). Value words only are written.
inline constexpr uint32_t kGameColours = 0x10518A;        // 256-colour section
inline constexpr uint32_t kGameScrollMoves = 0x1059CE;    // four moves: 0, 0, scroll word, 0x38
inline constexpr uint32_t kGamePlanePointers = 0x1059E2;  // 8 pairs
inline constexpr uint32_t kGameWrapWait = 0x105A3A;       // WAIT before the wrap modulos
inline constexpr uint32_t kGameWrapModulos = 0x105A3E;    // two moves
inline constexpr uint32_t kGameRestoreWait = 0x105A46;    // WAIT before the restoring modulos
inline constexpr uint32_t kGameRestoreModulos = 0x105A4A; // two moves
inline constexpr uint32_t kPanelPlanePointers = 0x105A5A; // 5 pairs
inline constexpr uint32_t kPanelColourWords = 0x105AAC;   // high nibbles; low nibbles + 0x84
inline constexpr uint32_t kGamePanelSourceWords = 0x105214;  // colour 32's value word, high list
inline constexpr uint32_t kPictureCopperList = 0x105BC6;
inline constexpr uint32_t kPictureColours = 0x105BCE;     // 32-colour section
inline constexpr uint32_t kPicturePlanePointers = 0x105D0A;  // 5 pairs
inline constexpr uint32_t kDeepPictureCopperList = 0x105D3E;
inline constexpr uint32_t kDeepPictureColours = 0x105D4A;  // 256-colour section
inline constexpr uint32_t kDeepPicturePlanePointers = 0x1065BA;  // 8 pairs
inline constexpr uint32_t kTwoPlaneCopperList = 0x106606;
inline constexpr uint32_t kTwoPlanePlanePointers = 0x106642;  // 2 pairs

// Data of the game image next to the code.
inline constexpr uint32_t kEnabledCiaInterrupts = 0x8C720;  // byte
inline constexpr uint32_t kKeyboardHandlerSlot = 0x8C726;   // long
inline constexpr uint32_t kTickHandlerSlot = 0x8C72E;       // long
inline constexpr uint32_t kKeyboardDirectionValidTable = 0x8C952;  // 16 bytes
inline constexpr uint32_t kKeySequencePointer = 0x8C962;    // long
inline constexpr uint32_t kKeySequence = 0x8C966;           // raw codes, 0-terminated
inline constexpr uint32_t kKeyCharTable = 0x8C96B;          // a character per raw key code
inline constexpr uint32_t kPaletteSlotTable = 0x9D258;      // longs, 0 = empty slot
inline constexpr uint32_t kDefaultColourTable = 0x9D448;
inline constexpr uint32_t kTimingRecords = 0x100000;        // 8 bytes per byte of code
inline constexpr uint32_t kTimingLastCount = 0x91FA0;       // long
inline constexpr uint32_t kTimingFlags = 0x91FA5;           // byte, bit 0: do not record

// Host services: the base long a call site loads, and the displacement of each slot from it.
inline constexpr int32_t serviceDisplacement(int slot) { return 4 * (slot - 3); }
inline constexpr int kSvcNoOp28 = 28;
inline constexpr int kSvcScrollDelta = 57;
inline constexpr int kSvcLatchScroll = 58;

// ---- Game variables (offsets from A5) ----------------------------------------------------------
inline constexpr int32_t kInputLatch = 0x77;              // byte
inline constexpr int32_t kPreviousJoystickPort0 = 0x70E;  // byte
inline constexpr int32_t kPreviousJoystickPort1 = 0x70F;  // byte
inline constexpr int32_t kPanelScreen = 0x7AC;            // long
inline constexpr int32_t kVblankToggle = 0x809;           // byte
inline constexpr int32_t kRawKeyCode = 0x80E;             // byte
inline constexpr int32_t kVblankCount = 0x82A;            // long
inline constexpr int32_t kPaletteBrightness = 0x830;      // word
inline constexpr int32_t kTableBrightness = 0x832;        // word
inline constexpr int32_t kConvertedPalette = 0x834;       // long
inline constexpr int32_t kBrightnessTable = 0x838;        // 256 bytes
inline constexpr int32_t kCurrentPalette = 0x938;         // long
inline constexpr int32_t kWhiteFadeLastStep = 0xA44;      // word
inline constexpr int32_t kWhiteFadeLastRecord = 0xA46;    // long
inline constexpr int32_t kPictureScreen = 0xA6A;          // long
inline constexpr int32_t kDeepPictureScreen = 0xA78;      // long
inline constexpr int32_t kDeepPictureWorkScreen = 0xA7C;  // long
inline constexpr int32_t kFlipScrollX = 0xA8A;            // byte
inline constexpr int32_t kDisplayedScreen = 0xA8C;        // long
inline constexpr int32_t kDisplayedScrollX = 0xA90;       // byte
inline constexpr int32_t kKeySequenceEntered = 0xD77;     // byte
inline constexpr int32_t kDirtyMaskPtrs = 0xFBC;          // three longs
inline constexpr int32_t kSplitLineWord = 0x109A;         // word; splitLine in its high byte
inline constexpr int32_t kBufferRowOffset = 0x10A0;       // word
inline constexpr int32_t kDisplayedRowOffset = 0x10A2;    // word
inline constexpr int32_t kLatchedRowOffset = 0x10A4;      // word
inline constexpr int32_t kDisplayedSplitLine = 0x10AA;    // word; the split line in its high byte
inline constexpr int32_t kLatchedSplitLine = 0x10AC;      // word
inline constexpr int32_t kLastFrameVblanks = 0x11B7;      // byte

// ---- Record fields ------------------------------------------------------------------------------

// ---- Sizes --------------------------------------------------------------------------------------
inline constexpr uint32_t kPlayfieldPlaneBytes = 0x2130;
inline constexpr uint32_t kPlayfieldBytes = 0x10980;        // 8 planes
inline constexpr uint32_t kPictureBytes = 0x9C40;           // 5 planes
inline constexpr uint32_t kDeepPictureOffset = 0xFA00;      // 8 planes, before the 8-byte step
inline constexpr uint32_t kPanelPlaneBytes = 0x480;
inline constexpr uint32_t kPanelBytes = 0x1770;             // reserved and cleared
inline constexpr uint32_t kScreenSpan = 0x42630;            // the three playfield buffers and more
inline constexpr uint32_t kWrapModulo = 0xDF00;             // -0x2100: back one circular plane

// ---- Routines ------------------------------------------------------------------------------------
namespace entry {
using namespace game::entries;
}  // namespace entry

}  // namespace game::display
