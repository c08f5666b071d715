// Display control, interrupts and raw input: screen memory and hardware reset, the display modes
// and picture flips, the vertical-blank handler, the playfield flip, palette brightness and fades,
// blitter clears and copies, the 50 Hz tick and the keyboard interrupt, joystick reading, and the
// start-up of screens with its frame and tick waits.
#pragma once

#include <cstdint>

#include "game/entries/display.h"

namespace game::display {

void resetHardware(uint32_t entry);           // 0x835B0
void allocateScreens(uint32_t entry);         // 0x83E26
void setClipWindow(uint32_t entry);           // 0x83ECC
void startDisplay(uint32_t entry);            // 0x83F02
void setGameDisplay(uint32_t entry);          // 0x83F44
void setPictureDisplay(uint32_t entry);       // 0x83F6E
void setDeepPictureDisplay(uint32_t entry);   // 0x83FA4
void setTwoPlaneDisplay(uint32_t entry);      // 0x83FE4
void flipPictureScreens(uint32_t entry);      // 0x84014
void flipDeepPictureScreens(uint32_t entry);  // 0x84030
void setPlanePointers(uint32_t entry);        // 0x8404C

// 0x8406A: the vertical-blank handler, one routine with four entries (in game 0x8406A, two-plane
// 0x8426E, 8-plane picture 0x842D4, 5-plane picture 0x8434C) and their shared tail at 0x843C0.
void vblankGame(uint32_t entry);

void prepareFadeFromWhite(uint32_t entry);     // 0x84520
void fadeToWhite(uint32_t entry);              // 0x84578
void fadeFromWhite(uint32_t entry);            // 0x845A0
void brightenPaletteStep(uint32_t entry);      // 0x845D2, second entry brightenGivenPalette 0x845D6
void runPaletteFadesHalfRate(uint32_t entry);  // 0x8460E
void runPaletteFades(uint32_t entry);          // 0x84618
void copyCopperColours(uint32_t entry);        // 0x8463E
void flipScreens(uint32_t entry);              // 0x84678
void clearPanelBitmap(uint32_t entry);         // 0x84724
void blitClearPlayfield(uint32_t entry);       // 0x8473C
void blitClearPicture(uint32_t entry);         // 0x847AC
void blitClearDeepPicture(uint32_t entry);     // 0x84816
void blitClearThreePlanes(uint32_t entry);     // 0x84886
void startFadeIn(uint32_t entry);              // 0x848F6
void startFadeInAlt(uint32_t entry);           // 0x84918
void startFadeOut(uint32_t entry);             // 0x84936
void startFadeOutAlt(uint32_t entry);          // 0x84942
void blitCopyPicture(uint32_t entry);          // 0x8494E
void blitCopyPictureToDeepScreen(uint32_t entry);  // 0x84A56
void buildCopperColours(uint32_t entry);       // 0x85544
void buildBrightnessTable(uint32_t entry);     // 0x856A6
void stepBrightnessDown(uint32_t entry);       // 0x856E4
void stepBrightnessUp(uint32_t entry);         // 0x856FC

void installTickAndKeyboardInterrupt(uint32_t entry);  // 0x8C736
void level2InterruptEntry(uint32_t entry);             // 0x8C78A
void gameTickHandler(uint32_t entry);                  // 0x8C79C
void enableTickAndKeyboardInterrupts(uint32_t entry);  // 0x8C7BE
void keyboardInterruptHandler(uint32_t entry);         // 0x8C808
void readJoysticks(uint32_t entry);                    // 0x8C9D4
void decodeJoystickDirection(uint32_t entry);          // 0x8CA76

void initHardware(uint32_t entry);              // 0x91DD0
void getPaletteSlotPreserving(uint32_t entry);  // 0x91E64
void waitFrames(uint32_t entry);                // 0x91E74
void waitFrame(uint32_t entry);                 // 0x91E9A
void waitTick(uint32_t entry);                  // 0x91EBE
void waitTicks(uint32_t entry);                 // 0x91ED0
void timeRoutineCall(uint32_t entry);           // 0x91EE4, its callee returns to 0x91F42
void finishDemoRecording(uint32_t entry);       // 0x92D56
void getPaletteSlot(uint32_t entry);            // 0x9D242

}  // namespace game::display
