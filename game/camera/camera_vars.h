// Game variables, record fields and fixed addresses of the camera and the status panel. Variables
// are offsets from A5 (kVariables); tables and entry points are absolute 68000 addresses. Tables
// that lie in the game image are read where they lie, never built.
#pragma once

#include <cstdint>

#include "game/display/display_vars.h"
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

// ---- EntityRecord fields ---------------------------------------------------------------------
inline constexpr uint16_t kPartnerControlMode = 6;

// ---- Game variables (A5 offsets) -------------------------------------------------------------
inline constexpr int32_t kCameraTargetX = 0xAE2;         // word
inline constexpr int32_t kCameraTargetY = 0xAE4;         // word
inline constexpr int32_t kCameraScrolling = 0xAF4;       // word, -1 while a scroll runs

inline constexpr int32_t kGateDistance = 0xDC4;          // word
inline constexpr int32_t kDigitTextBuffer = 0x11B8;      // digit scratch
inline constexpr int32_t kBossEnergyMax = 0xD74;         // word
inline constexpr int32_t kProfileMaxEnergy = 0x04;       // word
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
inline constexpr uint32_t kDrawStatusPanel = 0x98AF0;
inline constexpr uint32_t kUpdatePlayerPanel = 0x98CBE;
inline constexpr uint32_t kBlitPlayerMarker = 0x98EC8;
inline constexpr uint32_t kDrawSpecialChargeIcons = 0x98F3E;
inline constexpr uint32_t kDrawPanelDigits = 0x98F7E;
inline constexpr uint32_t kDrawEnergyBar = 0x98FBE;
inline constexpr uint32_t kDrawEnergyCapacityBar = 0x990E0;
inline constexpr uint32_t kDrawBossGauges = 0x9920A;
inline constexpr uint32_t kRedrawPanel = 0x99344;
inline constexpr uint32_t kDrawPlayer2Portrait = 0x9942A;
inline constexpr uint32_t kDrawPlayer1Portrait = 0x9945A;
inline constexpr uint32_t kCopyPanelCells = 0x99486;
inline constexpr uint32_t kDrawPanelIcons = 0x994DA;
inline constexpr uint32_t kAddToDecimalCounter = 0x9953A;
inline constexpr uint32_t kDrawPanelFrameTiles = 0x98A72;
inline constexpr uint32_t kDrawPanelTile = 0x98ADC;
inline constexpr uint32_t kFormatDecimal = 0x9D1A8;
inline constexpr uint32_t kFormatDecimal4 = 0x9D1DA;
inline constexpr uint32_t kFormatDecimal2 = 0x9D1FA;
inline constexpr uint32_t kBlitBob16 = 0x816F4;
inline constexpr uint32_t kBlitBob32 = 0x81726;
inline constexpr uint32_t kDrawBob16x8 = 0x814EA;
inline constexpr uint32_t kClearPanelBitmap = 0x84724;
inline constexpr uint32_t kFootPosition = 0x98398;
}  // namespace entry

}  // namespace game::camera
