// Game variables, record fields and fixed addresses of the camera and the status panel. Variables
// are offsets from A5 (kVariables); tables and entry points are absolute 68000 addresses. Tables
// that lie in the game image are read where they lie, never built.
#pragma once

#include <cstdint>

#include "game/display/display_vars.h"
#include "game/game_vars.h"

namespace game::camera {

using namespace game::vars;
using game::display::kBltafwmOffset;
using game::display::kBltamodOffset;
using game::display::kBltaptOffset;
using game::display::kBltcon0Offset;
using game::display::kBltdmodOffset;
using game::display::kBltdptOffset;
using game::display::kBltsizeOffset;
using game::display::kCustom;
using game::display::kDmaconOffset;
using game::display::kDmaconrOffset;

// The blitter registers the display subsystem does not name.
inline constexpr int32_t kBltcptOffset = 0x48;
inline constexpr int32_t kBltbptOffset = 0x4C;
inline constexpr int32_t kBltcmodOffset = 0x60;
inline constexpr int32_t kBltbmodOffset = 0x62;

// ---- EntityRecord fields ---------------------------------------------------------------------
inline constexpr int32_t kEntityPrevX = 0x04;            // shared EntityRecord field; word
inline constexpr int32_t kEntityPrevY = 0x06;            // shared EntityRecord field; word
inline constexpr int32_t kEntityControlMode = 0x2E;      // shared EntityRecord field; 6 partner
inline constexpr int32_t kEntityMotionBits = 0x3D;       // shared EntityRecord field; up down left right
inline constexpr int32_t kEntitySide = 0x40;             // shared EntityRecord field; bit 0 player
inline constexpr int32_t kEntityEnergy = 0x48;           // shared EntityRecord field; byte
inline constexpr int32_t kEntityRefreshFlags = 0x49;     // shared EntityRecord field; panel bits
inline constexpr int32_t kEntitySpecialCharges = 0x58;   // shared EntityRecord field; byte 0-6
inline constexpr int32_t kEntityDrawFlags = 0x6D;        // shared EntityRecord field; bit 0 phase 2
inline constexpr int kActiveBit = 7;
inline constexpr int kComputerControlledBit = 5;
inline constexpr uint16_t kPartnerControlMode = 6;

// ---- Game variables (A5 offsets) -------------------------------------------------------------
inline constexpr int32_t kCameraTargetX = 0xAE2;         // word
inline constexpr int32_t kCameraTargetY = 0xAE4;         // word
inline constexpr int32_t kCameraScrolling = 0xAF4;       // word, -1 while a scroll runs
inline constexpr int32_t kMapHeight = 0xAFE;             // word, 16-pixel tiles
inline constexpr int32_t kPendingExit = 0xDF0;           // word, -1 none
inline constexpr int32_t kPanelScreen = 0x7AC;           // long, the panel bitmap
inline constexpr int32_t kPlayfieldPlaneStride = 0x7D6;  // long
inline constexpr int32_t kBarPatternTable = 0xC72;       // long, 65 patterns of 8 bytes
inline constexpr int32_t kPanelGraphicsPtr = 0xC9E;      // long, the panel sheet

// ---- Fixed addresses -------------------------------------------------------------------------
inline constexpr uint32_t kCameraModeTable = 0x98934;    // six longs, handler by camera mode

// ---- Panel layout ----------------------------------------------------------------------------
inline constexpr uint32_t kPanelRowBytes = 48;
inline constexpr uint32_t kPanelPlaneBytes = 0x480;
inline constexpr uint32_t kGaugeOffset = 0x100;          // row 5, byte 16 of plane 0

namespace entry {
inline constexpr uint32_t kHumanPlayersCentroid = 0x987A2;
inline constexpr uint32_t kFirstLivePlayerPosition = 0x98808;
inline constexpr uint32_t kClampCameraTarget = 0x98834;
inline constexpr uint32_t kScrollCameraTowardTarget = 0x98874;
inline constexpr uint32_t kUpdateCamera = 0x98910;
inline constexpr uint32_t kCameraDispatch = 0x9891E;
inline constexpr uint32_t kSnapToFirstLivePlayer = 0x9894C;
inline constexpr uint32_t kScrollToFirstLivePlayer = 0x9896C;
inline constexpr uint32_t kSnapToHumanCentroid = 0x98980;
inline constexpr uint32_t kScrollToHumanCentroid = 0x989A0;
inline constexpr uint32_t kKeepEntityInView = 0x989C8;
inline constexpr uint32_t kChooseCameraMode = 0x98A22;
inline constexpr uint32_t kDrawBossGauges = 0x9920A;
inline constexpr uint32_t kFootPosition = 0x98398;
}  // namespace entry

}  // namespace game::camera
