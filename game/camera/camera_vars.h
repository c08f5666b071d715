// Game variables, record fields and fixed addresses of the camera and the status panel. Variables
// are offsets from A5 (kVariables); tables and entry points are absolute 68000 addresses. Tables
// that lie in the game image are read where they lie, never built.
#pragma once

#include <cstdint>

#include "game/display/display_vars.h"
#include "game/entries.h"
#include "game/flow/flow_vars.h"
#include "game/helpers/helpers_vars.h"
#include "game/game_vars.h"
#include "game/loading/loading_vars.h"

namespace game::camera {

using namespace game::vars;
// Named by the subsystems that own them.
using game::display::kLastFrameVblanks;
using game::display::kPanelPlaneBytes;
using game::display::kPanelScreen;
using game::flow::kBoostTimer;
using game::flow::kBossEntityPtr;
using game::flow::kFinalBattleFlag;
using game::flow::kInvulnerabilityTimer;
using game::flow::kPanelDirty;
using game::flow::kPartyFunds;
using game::flow::kPendingExit;
using game::flow::kPlayerScore;
using game::flow::kProfileSelectedSpecial;
using game::helpers::kComputerControlledBit;
using game::loading::kBarPatternTable;
using game::loading::kMapHeight;
using game::loading::kPanelClearMask;
using game::loading::kPanelGraphicsPtr;
using game::loading::kPanelHighlightMask;

// ---- Game variables (A5 offsets) -------------------------------------------------------------
inline constexpr int32_t kCameraTargetX = 0xAE2;         // word
inline constexpr int32_t kCameraTargetY = 0xAE4;         // word
inline constexpr int32_t kCameraScrolling = 0xAF4;       // word, -1 while a scroll runs

inline constexpr int32_t kDigitTextBuffer = 0x11B8;      // digit scratch
inline constexpr int32_t kSpriteBankSlot4 = 0xB2E;       // long, frame tiles
inline constexpr int32_t kSpriteBankSlot6 = 0xB3E;       // long, player 1's character
inline constexpr int32_t kSpriteBankSlot7 = 0xB46;       // long, player 2's character

// ---- Fixed addresses -------------------------------------------------------------------------
inline constexpr uint32_t kCameraModeTable = 0x98934;    // six longs, handler by camera mode
inline constexpr uint32_t kFundsFieldDescriptor = 0x98C48;    // NumberFieldDescriptor
inline constexpr uint32_t kPlayer1PanelDescriptor = 0x98C56;  // PlayerPanelDescriptor
inline constexpr uint32_t kPlayer2PanelDescriptor = 0x98C8A;

// ---- Panel layout ----------------------------------------------------------------------------
inline constexpr uint32_t kPanelRowBytes = 48;
inline constexpr uint32_t kGaugeOffset = 0x100;          // row 5, byte 16 of plane 0
inline constexpr uint32_t kMarkerPlane = 0x1200;         // plane 4
inline constexpr uint32_t kCentreDigitGlyphs = 0xE68;    // sheet offsets
inline constexpr uint32_t kFullChargeIcon = 0xE30;
inline constexpr uint32_t kEmptyChargeIcon = 0xE40;
inline constexpr uint32_t kIconFrame = 0x900;
inline constexpr uint32_t kSpecialIcons = 0x1138;

namespace entry {
using namespace game::entries;
}  // namespace entry

}  // namespace game::camera
