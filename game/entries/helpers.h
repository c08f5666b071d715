// Entry addresses of the named folder's routines, and of the labels inside them that other code
// enters: the one place each is named. Constants only and nothing of game/ included, so any
// folder reaches them (through game/entries.h) without depending on that folder's routines.
#pragma once

#include <cstdint>

namespace game::helpers::entry {
// Names addresses in two distant blocks, 0x97E92 to 0x98786 and 0x9CC3C to 0x9D21E, with camera
// and map entries among those in between. The first block deals with directions, positions and
// distances, the second with console text, lines and number formatting. Several families are
// evenly spaced, which helps when checking a value by hand, but neighbouring families use
// different strides.
inline constexpr uint32_t kUpdateZoneMusic = 0x97E92;
inline constexpr uint32_t kTwoThirds = 0x97EDC;
inline constexpr uint32_t kReduceStepsByThird = 0x97EFE;
inline constexpr uint32_t kStepToDirectionBits = 0x97F30;
inline constexpr uint32_t kVelocityFromDirectionSnapped = 0x97F6C;
inline constexpr uint32_t kVelocityFromDirection = 0x97F80;
// The four variants are 0x4E bytes apart, and the same step from kDirectionVectorD gives 0x98138 +
// 0x4E = 0x98186, the first of the handlers behind its table.
inline constexpr uint32_t kDirectionVectorA = 0x9804E;
inline constexpr uint32_t kDirectionVectorB = 0x9809C;
inline constexpr uint32_t kDirectionVectorC = 0x980EA;
inline constexpr uint32_t kDirectionVectorD = 0x98138;
// The nine vector handlers, behind the table of directionVectorD and part of its routine.
inline constexpr uint32_t kVectorZero = 0x98186;
// The handlers run clockwise from up in eighth turns, after the zero case. Their sizes vary from 4
// to 16 bytes, so a handler's address cannot be worked out by multiplying a direction number; it
// has to come from a table.
inline constexpr uint32_t kVectorUp = 0x9818C;
inline constexpr uint32_t kVectorUpRight = 0x98194;
inline constexpr uint32_t kVectorRight = 0x981A4;
inline constexpr uint32_t kVectorDownRight = 0x981A8;
inline constexpr uint32_t kVectorDown = 0x981B6;
inline constexpr uint32_t kVectorDownLeft = 0x981BC;
inline constexpr uint32_t kVectorLeft = 0x981CC;
inline constexpr uint32_t kVectorUpLeft = 0x981D2;
// This and the next three entries are each 0x2C bytes long, up to kControlBitsToDirection: 0x981E2
// + 4 * 0x2C = 0x98292.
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
// Read as a base angle and the side the offset falls on, the eight names cover the circle once in
// 45-degree parts. An offset of 20 gives 250 here, 290 under kAngle270Plus and 70 under
// kAngle90Minus. Exchanging a Plus with its Minus mirrors the result about the base angle.
inline constexpr uint32_t kAngle270Minus = 0x98754;
inline constexpr uint32_t kAngle90Minus = 0x9875C;
inline constexpr uint32_t kAngle270Plus = 0x98762;
inline constexpr uint32_t kAngle180Minus = 0x9876A;
inline constexpr uint32_t kAngle180Plus = 0x98772;
inline constexpr uint32_t kAngle0Plus = 0x9877A;
inline constexpr uint32_t kAngle360Minus = 0x9877E;
// A Chebyshev distance is the larger of the two axis differences, so an offset of (3, -7) measures
// 7 and a diagonal step counts the same as a straight one.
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
// From five digits down to one the entries are 16 bytes apart: n digits start at 0x9D1CA + (5 - n)
// * 16, so two digits give 0x9D1FA. The six-digit entry above does not fit the rule, as it lies 34
// bytes earlier.
inline constexpr uint32_t kFormatDecimal5 = 0x9D1CA;
inline constexpr uint32_t kFormatDecimal4 = 0x9D1DA;
inline constexpr uint32_t kFormatDecimal3 = 0x9D1EA;
inline constexpr uint32_t kFormatDecimal2 = 0x9D1FA;
inline constexpr uint32_t kFormatDecimal1 = 0x9D20A;
inline constexpr uint32_t kEmitDecimalDigit = 0x9D21E;
}  // namespace game::helpers::entry
