// Entry addresses of the named folder's routines, and of the labels inside them that other code
// enters: the one place each is named. Constants only and nothing of game/ included, so any
// folder reaches them (through game/entries.h) without depending on that folder's routines.
#pragma once

#include <cstdint>

namespace game::camera::entry {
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
inline constexpr uint32_t kDrawPanelFrameTiles = 0x98A72;
inline constexpr uint32_t kDrawPanelTile = 0x98ADC;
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
}  // namespace game::camera::entry
