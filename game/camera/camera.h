// Camera and status panel: the camera that follows the players and keeps human players in view,
// and the status panel's bitmap, its full redraw, its per-frame update and the boss gauge.
#pragma once

#include <cstdint>

#include "game/entries/camera.h"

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

void drawPanelFrameTiles(uint32_t entry);       // 0x98A72
void drawPanelTile(uint32_t entry);             // 0x98ADC
void drawStatusPanel(uint32_t entry);           // 0x98AF0
void updatePlayerPanel(uint32_t entry);         // 0x98CBE
void blitPlayerMarker(uint32_t entry);          // 0x98EC8
void drawSpecialChargeIcons(uint32_t entry);    // 0x98F3E
void drawPanelDigits(uint32_t entry);           // 0x98F7E
void drawEnergyBar(uint32_t entry);             // 0x98FBE
void drawEnergyCapacityBar(uint32_t entry);     // 0x990E0
void drawBossGauges(uint32_t entry);            // 0x9920A
void redrawPanel(uint32_t entry);               // 0x99344
void drawPlayer2Portrait(uint32_t entry);       // 0x9942A
void drawPlayer1Portrait(uint32_t entry);       // 0x9945A
void copyPanelCells(uint32_t entry);            // 0x99486
void drawPanelIcons(uint32_t entry);            // 0x994DA
void addToDecimalCounter(uint32_t entry);       // 0x9953A

}  // namespace game::camera
