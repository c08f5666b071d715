// Shared game helpers: direction codes and step vectors, positions and view tests, target choice,
// angles and distances, zone music, the text console and its line editor, lines and pixels, and
// number formatting and parsing.
#pragma once

#include <cstdint>

#include "game/entries/helpers.h"

namespace game::helpers {

void updateZoneMusic(uint32_t entry);               // 0x97E92
void twoThirds(uint32_t entry);                     // 0x97EDC
void reduceStepsByThird(uint32_t entry);            // 0x97EFE
void stepToDirectionBits(uint32_t entry);           // 0x97F30
void velocityFromDirectionSnapped(uint32_t entry);  // 0x97F6C
void velocityFromDirection(uint32_t entry);         // 0x97F80
void directionVectorA(uint32_t entry);              // 0x9804E
void directionVectorB(uint32_t entry);              // 0x9809C
void directionVectorC(uint32_t entry);              // 0x980EA
// 0x98138, and the nine vector handlers from 0x98186 that all four vector routines return into.
void directionVectorD(uint32_t entry);
void turnDirectionRandomly(uint32_t entry);         // 0x981E2
void turnDirectionA(uint32_t entry);                // 0x9820E
void turnDirectionB(uint32_t entry);                // 0x9823A
void reverseDirection(uint32_t entry);              // 0x98266
void controlBitsToDirection(uint32_t entry);        // 0x98292
void stepAlongFacing(uint32_t entry);               // 0x982AC
void hotspotPosition(uint32_t entry);               // 0x9830A
void placeAtHotspot(uint32_t entry);                // 0x9832C
void subtractHotspotOffset(uint32_t entry);         // 0x98342
void addHotspotOffset(uint32_t entry);              // 0x9835C
void subtractFootOffset(uint32_t entry);            // 0x98376
void footPosition(uint32_t entry);                  // 0x98398
void directionToAnimNumber(uint32_t entry);         // 0x983BA
void directionToAnimNumberB(uint32_t entry);        // 0x983E6
void directionToAnimNumberC(uint32_t entry);        // 0x98412
void octantToDirection(uint32_t entry);             // 0x9842E
void directionToOctant(uint32_t entry);             // 0x98440
void isCellNearView(uint32_t entry);                // 0x9845A
void isPointNearView(uint32_t entry);               // 0x984A2
void otherPlayer(uint32_t entry);                   // 0x984EA
void directionAndDistanceTo(uint32_t entry);        // 0x984FE
void chooseEnemyTarget(uint32_t entry);             // 0x9853C, with considerPlayerTarget
void recentFacingsDirection(uint32_t entry);        // 0x985E8
void angleToOctant(uint32_t entry);                 // 0x98680
// 0x986DA, and the eight octant handlers from 0x9874E that it calls through its offset table.
void vectorToAngle(uint32_t entry);
void chebyshevDistance(uint32_t entry);             // 0x98786

void editTextLine(uint32_t entry);                  // 0x9CC3C
void printListedText(uint32_t entry);               // 0x9CD46
void printConsoleText(uint32_t entry);              // 0x9CD72
void drawConsoleGlyph(uint32_t entry);              // 0x9CE3E
void advanceConsoleLine(uint32_t entry);            // 0x9CF00
void drawBox(uint32_t entry);                       // 0x9CF18
void drawHorizontalLine(uint32_t entry);            // 0x9CF50
void drawVerticalLine(uint32_t entry);              // 0x9CF8C
void drawLine(uint32_t entry);                      // 0x9CFC6
void plotLinePoint(uint32_t entry);                 // 0x9D042
void byteToHexChars(uint32_t entry);                // 0x9D066, runs on into nibbleToHexChar
void nibbleToHexChar(uint32_t entry);               // 0x9D070
void parseNumberText(uint32_t entry);               // 0x9D088
void printConsoleHex8(uint32_t entry);              // 0x9D0D4
void printConsoleHex6(uint32_t entry);              // 0x9D0FC
void printConsoleHex4(uint32_t entry);              // 0x9D126
void plotPixel(uint32_t entry);                     // 0x9D14E
// 0x9D1A8 (six digits), with the entries of five to one digits at 0x9D1CA, 0x9D1DA, 0x9D1EA,
// 0x9D1FA and 0x9D20A.
void formatDecimal(uint32_t entry);
void emitDecimalDigit(uint32_t entry);              // 0x9D21E

}  // namespace game::helpers
