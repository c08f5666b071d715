// Game variables, record fields, chip registers and fixed addresses of the display control,
// interrupt and raw input routines. Variables are offsets from A5 (kVariables); everything else is
// an absolute 68000 address.
#pragma once

#include <cstdint>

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
// Other subsystems.
inline constexpr uint32_t kResetScrollState = 0x82A04;
inline constexpr uint32_t kAudioTick = 0x84402;
// This one.
inline constexpr uint32_t kResetHardware = 0x835B0;
inline constexpr uint32_t kAllocateScreens = 0x83E26;
inline constexpr uint32_t kSetClipWindow = 0x83ECC;
inline constexpr uint32_t kStartDisplay = 0x83F02;
inline constexpr uint32_t kSetGameDisplay = 0x83F44;
inline constexpr uint32_t kSetPictureDisplay = 0x83F6E;
inline constexpr uint32_t kSetDeepPictureDisplay = 0x83FA4;
inline constexpr uint32_t kSetTwoPlaneDisplay = 0x83FE4;
inline constexpr uint32_t kFlipPictureScreens = 0x84014;
inline constexpr uint32_t kFlipDeepPictureScreens = 0x84030;
inline constexpr uint32_t kSetPlanePointers = 0x8404C;
inline constexpr uint32_t kVblankGame = 0x8406A;
inline constexpr uint32_t kVblankTwoPlane = 0x8426E;
inline constexpr uint32_t kVblankDeepPicture = 0x842D4;
inline constexpr uint32_t kVblankPicture = 0x8434C;
inline constexpr uint32_t kVblankTail = 0x843C0;
inline constexpr uint32_t kPrepareFadeFromWhite = 0x84520;
inline constexpr uint32_t kFadeToWhite = 0x84578;
inline constexpr uint32_t kFadeFromWhite = 0x845A0;
inline constexpr uint32_t kBrightenPaletteStep = 0x845D2;
inline constexpr uint32_t kBrightenGivenPalette = 0x845D6;
inline constexpr uint32_t kRunPaletteFadesHalfRate = 0x8460E;
inline constexpr uint32_t kRunPaletteFades = 0x84618;
inline constexpr uint32_t kCopyCopperColours = 0x8463E;
inline constexpr uint32_t kFlipScreens = 0x84678;
inline constexpr uint32_t kClearPanelBitmap = 0x84724;
inline constexpr uint32_t kBlitClearPlayfield = 0x8473C;
inline constexpr uint32_t kBlitClearPicture = 0x847AC;
inline constexpr uint32_t kBlitClearDeepPicture = 0x84816;
inline constexpr uint32_t kBlitClearThreePlanes = 0x84886;
inline constexpr uint32_t kStartFadeIn = 0x848F6;
inline constexpr uint32_t kStartFadeInAlt = 0x84918;
inline constexpr uint32_t kStartFadeOut = 0x84936;
inline constexpr uint32_t kStartFadeOutAlt = 0x84942;
inline constexpr uint32_t kBlitCopyPicture = 0x8494E;
inline constexpr uint32_t kBlitCopyPictureToDeepScreen = 0x84A56;
inline constexpr uint32_t kBuildCopperColours = 0x85544;
inline constexpr uint32_t kBuildBrightnessTable = 0x856A6;
inline constexpr uint32_t kStepBrightnessDown = 0x856E4;
inline constexpr uint32_t kStepBrightnessUp = 0x856FC;
inline constexpr uint32_t kInstallTickAndKeyboardInterrupt = 0x8C736;
inline constexpr uint32_t kLevel2InterruptEntry = 0x8C78A;
inline constexpr uint32_t kGameTickHandler = 0x8C79C;
inline constexpr uint32_t kEnableTickAndKeyboardInterrupts = 0x8C7BE;
inline constexpr uint32_t kKeyboardInterruptHandler = 0x8C808;
inline constexpr uint32_t kReadJoysticks = 0x8C9D4;
inline constexpr uint32_t kDecodeJoystickDirection = 0x8CA76;
inline constexpr uint32_t kInitHardware = 0x91DD0;
inline constexpr uint32_t kGetPaletteSlotPreserving = 0x91E64;
inline constexpr uint32_t kWaitFrames = 0x91E74;
inline constexpr uint32_t kWaitFrame = 0x91E9A;
inline constexpr uint32_t kWaitTick = 0x91EBE;
inline constexpr uint32_t kWaitTicks = 0x91ED0;
inline constexpr uint32_t kTimeRoutineCall = 0x91EE4;
inline constexpr uint32_t kTimeRoutineCallReturn = 0x91F42;
inline constexpr uint32_t kFinishDemoRecording = 0x92D56;
inline constexpr uint32_t kGetPaletteSlot = 0x9D242;
}  // namespace entry

}  // namespace game::display
