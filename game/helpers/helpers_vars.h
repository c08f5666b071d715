// Game variables, record fields and fixed addresses of the shared helpers. Variables are offsets
// from A5 (kVariables); tables and entry points are absolute 68000 addresses. Every table named
// here lies in the game image and is read where it lies, never built.
#pragma once

#include <cstdint>

#include "game/game_vars.h"

namespace game::helpers {

using namespace game::vars;

// ---- EntityRecord fields ---------------------------------------------------------------------
inline constexpr int kComputerControlledBit = 5;

// ---- Game variables (A5 offsets) -------------------------------------------------------------
inline constexpr int32_t kEditBackup = 0xCEA;            // 40 bytes
inline constexpr int32_t kBoxCorners = 0xD12;            // four words x1, y1, x2, y2
inline constexpr int32_t kLineColour = 0xD1C;            // word; lineStepState starts here
inline constexpr int32_t kLineDivisor = 0xD1E;           // word, always 1
inline constexpr int32_t kLineStepDown = 0xD20;          // long 0x00000001
inline constexpr int32_t kLineStepRight = 0xD24;         // long 0x00010000
inline constexpr int32_t kLineStepLeft = 0xD28;          // long 0x0FFF0000
inline constexpr int32_t kLineStepUp = 0xD2C;            // long 0x00000FFF
inline constexpr int32_t kConsoleLastChar = 0xF36;       // word; bit 7 of its low byte: transparent
inline constexpr int32_t kConsoleCursorX = 0xF38;        // word, 0-39
inline constexpr int32_t kConsoleCursorY = 0xF3A;        // word, 0-24
inline constexpr int32_t kConsoleSavedX = 0xF3E;         // word
inline constexpr int32_t kConsoleSavedY = 0xF40;         // word
inline constexpr int32_t kConsoleSavedColour = 0xF42;    // word
inline constexpr int32_t kEditFieldCapacity = 0xF46;     // word
inline constexpr int32_t kEditTextLength = 0xF48;        // word
inline constexpr uint32_t kPlayer1EntityAddress = kVariables + kPlayer1Entity;  // 0xAA8F0

// ---- Tables of the game image ----------------------------------------------------------------
inline constexpr uint32_t kVectorTableA = 0x9805C;       // 16 longs: handler per code
inline constexpr uint32_t kVectorTableB = 0x980AA;
inline constexpr uint32_t kVectorTableC = 0x980F8;
inline constexpr uint32_t kVectorTableD = 0x98146;
inline constexpr uint32_t kTurnTableA = 0x9821A;         // 16 words
inline constexpr uint32_t kTurnTableB = 0x98246;         // 16 words
inline constexpr uint32_t kReverseTable = 0x98272;       // 16 words
inline constexpr uint32_t kControlBitsTable = 0x9829C;   // 16 bytes
inline constexpr uint32_t kFacingStepTable = 0x982CA;    // 16 x (x word, y word)
inline constexpr uint32_t kAnimNumberTable = 0x983C6;    // 16 words
inline constexpr uint32_t kAnimNumberTableB = 0x983F2;   // 16 words
inline constexpr uint32_t kAnimNumberTableC = 0x9841E;   // 8 words, then the next code
inline constexpr uint32_t kOctantToDirectionTable = 0x98438;  // 8 bytes
inline constexpr uint32_t kDirectionToOctantTable = 0x9844A;  // 16 bytes
inline constexpr uint32_t kRecentFacingsStepTable = 0x9860C;  // 16 x (x word, y word)
inline constexpr uint32_t kFootOffsets = 0x9C1EE;        // by size class: x word, y word
inline constexpr uint32_t kOctantHandlerOffsets = 0x98732;  // 8 signed words from this address
inline constexpr uint32_t kRatioAngles = 0x98742;        // 12 bytes, degrees
inline constexpr uint32_t kConsoleFont = 0xA346C;        // 128 glyphs of 8 bytes

// Playfield buffers: the plane stride the console and the pixel routines assume.
inline constexpr int32_t kPlaneStride = 0x2130;

// ---- Entry points --------------------------------------------------------------------------
namespace entry {
// Called in other subsystems.
inline constexpr uint32_t kRandomNext = 0x80EE2;
inline constexpr uint32_t kRandomByte = 0x80F12;
inline constexpr uint32_t kBlitClearPlayfield = 0x8473C;
inline constexpr uint32_t kHostServiceTable = 0xA80000;
inline constexpr uint32_t kDirectionVelocityService = 0xA8000C;  // slot 3; slot 4 at +4

// Shared helpers.
inline constexpr uint32_t kUpdateZoneMusic = 0x97E92;
inline constexpr uint32_t kTwoThirds = 0x97EDC;
inline constexpr uint32_t kReduceStepsByThird = 0x97EFE;
inline constexpr uint32_t kStepToDirectionBits = 0x97F30;
inline constexpr uint32_t kVelocityFromDirectionSnapped = 0x97F6C;
inline constexpr uint32_t kVelocityFromDirection = 0x97F80;
inline constexpr uint32_t kDirectionVectorA = 0x9804E;
inline constexpr uint32_t kDirectionVectorB = 0x9809C;
inline constexpr uint32_t kDirectionVectorC = 0x980EA;
inline constexpr uint32_t kDirectionVectorD = 0x98138;
// The nine vector handlers, behind the table of directionVectorD and part of its routine.
inline constexpr uint32_t kVectorZero = 0x98186;
inline constexpr uint32_t kVectorUp = 0x9818C;
inline constexpr uint32_t kVectorUpRight = 0x98194;
inline constexpr uint32_t kVectorRight = 0x981A4;
inline constexpr uint32_t kVectorDownRight = 0x981A8;
inline constexpr uint32_t kVectorDown = 0x981B6;
inline constexpr uint32_t kVectorDownLeft = 0x981BC;
inline constexpr uint32_t kVectorLeft = 0x981CC;
inline constexpr uint32_t kVectorUpLeft = 0x981D2;
inline constexpr uint32_t kTurnDirectionRandomly = 0x981E2;
inline constexpr uint32_t kTurnDirectionA = 0x9820E;
inline constexpr uint32_t kTurnDirectionB = 0x9823A;
inline constexpr uint32_t kReverseDirection = 0x98266;
inline constexpr uint32_t kControlBitsToDirection = 0x98292;
inline constexpr uint32_t kStepAlongFacing = 0x982AC;
inline constexpr uint32_t kHotspotPosition = 0x9830A;
inline constexpr uint32_t kPlaceAtHotspot = 0x9832C;
inline constexpr uint32_t kSubtractHotspotOffset = 0x98342;
inline constexpr uint32_t kAddHotspotOffset = 0x9835C;
inline constexpr uint32_t kSubtractFootOffset = 0x98376;
inline constexpr uint32_t kFootPosition = 0x98398;
inline constexpr uint32_t kDirectionToAnimNumber = 0x983BA;
inline constexpr uint32_t kDirectionToAnimNumberB = 0x983E6;
inline constexpr uint32_t kDirectionToAnimNumberC = 0x98412;
inline constexpr uint32_t kOctantToDirection = 0x9842E;
inline constexpr uint32_t kDirectionToOctant = 0x98440;
inline constexpr uint32_t kIsCellNearView = 0x9845A;
inline constexpr uint32_t kIsPointNearView = 0x984A2;
inline constexpr uint32_t kOtherPlayer = 0x984EA;
inline constexpr uint32_t kDirectionAndDistanceTo = 0x984FE;
inline constexpr uint32_t kChooseEnemyTarget = 0x9853C;
inline constexpr uint32_t kRecentFacingsDirection = 0x985E8;
inline constexpr uint32_t kAngleToOctant = 0x98680;
inline constexpr uint32_t kVectorToAngle = 0x986DA;
// The eight octant handlers, behind the ratio table and part of vectorToAngle.
inline constexpr uint32_t kAngle90Plus = 0x9874E;
inline constexpr uint32_t kAngle270Minus = 0x98754;
inline constexpr uint32_t kAngle90Minus = 0x9875C;
inline constexpr uint32_t kAngle270Plus = 0x98762;
inline constexpr uint32_t kAngle180Minus = 0x9876A;
inline constexpr uint32_t kAngle180Plus = 0x98772;
inline constexpr uint32_t kAngle0Plus = 0x9877A;
inline constexpr uint32_t kAngle360Minus = 0x9877E;
inline constexpr uint32_t kChebyshevDistance = 0x98786;

inline constexpr uint32_t kEditTextLine = 0x9CC3C;
inline constexpr uint32_t kPrintListedText = 0x9CD46;
inline constexpr uint32_t kPrintConsoleText = 0x9CD72;
inline constexpr uint32_t kDrawConsoleGlyph = 0x9CE3E;
inline constexpr uint32_t kAdvanceConsoleLine = 0x9CF00;
inline constexpr uint32_t kDrawBox = 0x9CF18;
inline constexpr uint32_t kDrawHorizontalLine = 0x9CF50;
inline constexpr uint32_t kDrawVerticalLine = 0x9CF8C;
inline constexpr uint32_t kDrawLine = 0x9CFC6;
inline constexpr uint32_t kPlotLinePoint = 0x9D042;
inline constexpr uint32_t kByteToHexChars = 0x9D066;
inline constexpr uint32_t kNibbleToHexChar = 0x9D070;
inline constexpr uint32_t kParseNumberText = 0x9D088;
inline constexpr uint32_t kPrintConsoleHex8 = 0x9D0D4;
inline constexpr uint32_t kPrintConsoleHex6 = 0x9D0FC;
inline constexpr uint32_t kPrintConsoleHex4 = 0x9D126;
inline constexpr uint32_t kPlotPixel = 0x9D14E;
inline constexpr uint32_t kFormatDecimal = 0x9D1A8;   // six digits
inline constexpr uint32_t kFormatDecimal5 = 0x9D1CA;
inline constexpr uint32_t kFormatDecimal4 = 0x9D1DA;
inline constexpr uint32_t kFormatDecimal3 = 0x9D1EA;
inline constexpr uint32_t kFormatDecimal2 = 0x9D1FA;
inline constexpr uint32_t kFormatDecimal1 = 0x9D20A;
inline constexpr uint32_t kEmitDecimalDigit = 0x9D21E;
}  // namespace entry

}  // namespace game::helpers
