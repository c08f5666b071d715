// Game variables, record fields and fixed addresses of the shared helpers. Variables are offsets
// from A5 (kVariables); tables and entry points are absolute 68000 addresses. Every table named
// here lies in the game image and is read where it lies, never built.
#pragma once

#include <cstdint>

#include "game/entries.h"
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

// Host service slots the direction routines read a handler address from (no routine entries).
inline constexpr uint32_t kHostServiceTable = 0xA80000;
inline constexpr uint32_t kDirectionVelocityService = 0xA8000C;  // slot 3; slot 4 at +4

// ---- Entry points --------------------------------------------------------------------------
namespace entry {
using namespace game::entries;
}  // namespace entry

}  // namespace game::helpers
