// Camera and status panel: the camera that follows the players and keeps human players in view,
// and the status panel's bitmap, its full redraw, its per-frame update and the boss gauge.
#pragma once

#include <cstdint>

namespace game::camera {

void humanPlayersCentroid(uint32_t entry);      // 0x987A2
void firstLivePlayerPosition(uint32_t entry);   // 0x98808
// 0x98834, and the three unreached instructions behind its return.
void clampCameraTarget(uint32_t entry);
void scrollCameraTowardTarget(uint32_t entry);  // 0x98874
// 0x98910, with cameraDispatch (0x9891E) and the four handlers that cameraModeTable selects.
void updateCamera(uint32_t entry);
void keepEntityInView(uint32_t entry);          // 0x989C8
void chooseCameraMode(uint32_t entry);          // 0x98A22

void drawStatusPanel(uint32_t entry);           // 0x98AF0
void updatePlayerPanel(uint32_t entry);         // 0x98CBE
void blitPlayerMarker(uint32_t entry);          // 0x98EC8
void drawSpecialChargeIcons(uint32_t entry);    // 0x98F3E
void drawPanelDigits(uint32_t entry);           // 0x98F7E
void drawEnergyBar(uint32_t entry);             // 0x98FBE
void drawEnergyCapacityBar(uint32_t entry);     // 0x990E0
void drawBossGauges(uint32_t entry);            // 0x9920A

}  // namespace game::camera
