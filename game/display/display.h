// Display control, interrupts and raw input: screen memory and hardware reset, the display modes
// and picture flips, the vertical-blank handler, the playfield flip, palette brightness and fades,
// blitter clears and copies, the 50 Hz tick and the keyboard interrupt, joystick reading, and the
// start-up of screens with its frame and tick waits.
#pragma once

#include <cstdint>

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

// Entry addresses of this folder's routines, and of the labels inside them that other code
// enters: the one place each is named (game/entries.h lets every folder reach them).
namespace entry {
inline constexpr uint32_t kResetHardware = 0x835B0;
inline constexpr uint32_t kAllocateScreens = 0x83E26;
inline constexpr uint32_t kSetClipWindow = 0x83ECC;
inline constexpr uint32_t kStartDisplay = 0x83F02;
inline constexpr uint32_t kSetGameDisplay = 0x83F44;
inline constexpr uint32_t kSetPictureDisplay = 0x83F6E;
inline constexpr uint32_t kSetDeepPictureDisplay = 0x83FA4;
inline constexpr uint32_t kSetTwoPlaneDisplay = 0x83FE4;
inline constexpr uint32_t kFlipPictureScreens = 0x84014;
inline constexpr uint32_t kFlipDeepPictureScreens = 0x84030;
inline constexpr uint32_t kSetPlanePointers = 0x8404C;
inline constexpr uint32_t kVblankGame = 0x8406A;
inline constexpr uint32_t kVblankTwoPlane = 0x8426E;
inline constexpr uint32_t kVblankDeepPicture = 0x842D4;
inline constexpr uint32_t kVblankPicture = 0x8434C;
inline constexpr uint32_t kVblankTail = 0x843C0;
inline constexpr uint32_t kPrepareFadeFromWhite = 0x84520;
inline constexpr uint32_t kFadeToWhite = 0x84578;
inline constexpr uint32_t kFadeFromWhite = 0x845A0;
inline constexpr uint32_t kBrightenPaletteStep = 0x845D2;
inline constexpr uint32_t kBrightenGivenPalette = 0x845D6;
inline constexpr uint32_t kRunPaletteFadesHalfRate = 0x8460E;
inline constexpr uint32_t kRunPaletteFades = 0x84618;
inline constexpr uint32_t kCopyCopperColours = 0x8463E;
inline constexpr uint32_t kFlipScreens = 0x84678;
inline constexpr uint32_t kClearPanelBitmap = 0x84724;
inline constexpr uint32_t kBlitClearPlayfield = 0x8473C;
inline constexpr uint32_t kBlitClearPicture = 0x847AC;
inline constexpr uint32_t kBlitClearDeepPicture = 0x84816;
inline constexpr uint32_t kBlitClearThreePlanes = 0x84886;
inline constexpr uint32_t kStartFadeIn = 0x848F6;
inline constexpr uint32_t kStartFadeInAlt = 0x84918;
inline constexpr uint32_t kStartFadeOut = 0x84936;
inline constexpr uint32_t kStartFadeOutAlt = 0x84942;
inline constexpr uint32_t kBlitCopyPicture = 0x8494E;
inline constexpr uint32_t kBlitCopyPictureToDeepScreen = 0x84A56;
inline constexpr uint32_t kBuildCopperColours = 0x85544;
inline constexpr uint32_t kBuildBrightnessTable = 0x856A6;
inline constexpr uint32_t kStepBrightnessDown = 0x856E4;
inline constexpr uint32_t kStepBrightnessUp = 0x856FC;
inline constexpr uint32_t kInstallTickAndKeyboardInterrupt = 0x8C736;
inline constexpr uint32_t kLevel2InterruptEntry = 0x8C78A;
inline constexpr uint32_t kGameTickHandler = 0x8C79C;
inline constexpr uint32_t kEnableTickAndKeyboardInterrupts = 0x8C7BE;
inline constexpr uint32_t kKeyboardInterruptHandler = 0x8C808;
inline constexpr uint32_t kReadJoysticks = 0x8C9D4;
inline constexpr uint32_t kDecodeJoystickDirection = 0x8CA76;
inline constexpr uint32_t kInitHardware = 0x91DD0;
inline constexpr uint32_t kGetPaletteSlotPreserving = 0x91E64;
inline constexpr uint32_t kWaitFrames = 0x91E74;
inline constexpr uint32_t kWaitFrame = 0x91E9A;
inline constexpr uint32_t kWaitTick = 0x91EBE;
inline constexpr uint32_t kWaitTicks = 0x91ED0;
inline constexpr uint32_t kTimeRoutineCall = 0x91EE4;
inline constexpr uint32_t kTimeRoutineCallReturn = 0x91F42;
inline constexpr uint32_t kFinishDemoRecording = 0x92D56;
inline constexpr uint32_t kGetPaletteSlot = 0x9D242;
}  // namespace entry

}  // namespace game::display
