// Entry addresses of the named folder's routines, and of the labels inside them that other code
// enters: the one place each is named. Constants only and nothing of game/ included, so any
// folder reaches them (through game/entries.h) without depending on that folder's routines.
#pragma once

#include <cstdint>

namespace game::display::entry {
// Names code addresses that fall into several separate stretches: 0x835B0 to 0x856FC, 0x8C736 to
// 0x8CA76, 0x91DD0 to 0x91F42, and two lone entries at 0x92D56 and 0x9D242. Addresses owned by
// other folders lie between them; the front end's, for example, fill much of the gap before
// 0x8C736. An address therefore cannot be traced to its folder by one range check. The constants
// are plain integers that can be used in constant expressions, and including them brings in no
// code.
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
// Lies after the four handlers above. Only kVblankPicture has no other named handler between it
// and this point, so the rest would need a jump to get here.
inline constexpr uint32_t kVblankTail = 0x843C0;
inline constexpr uint32_t kPrepareFadeFromWhite = 0x84520;
inline constexpr uint32_t kFadeToWhite = 0x84578;
inline constexpr uint32_t kFadeFromWhite = 0x845A0;
inline constexpr uint32_t kBrightenPaletteStep = 0x845D2;
// Four bytes past kBrightenPaletteStep, so entering here skips that short lead-in and whatever it
// sets up.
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
// The plural and singular wait names differ by one letter and have the same type, so a mix-up
// still compiles and enters the other address.
inline constexpr uint32_t kWaitFrames = 0x91E74;
inline constexpr uint32_t kWaitFrame = 0x91E9A;
inline constexpr uint32_t kWaitTick = 0x91EBE;
inline constexpr uint32_t kWaitTicks = 0x91ED0;
inline constexpr uint32_t kTimeRoutineCall = 0x91EE4;
// A point 94 bytes into the code that starts at kTimeRoutineCall (0x91F42 - 0x91EE4 = 0x5E), not a
// routine start; if that entry's address changes, this one must be checked with it.
inline constexpr uint32_t kTimeRoutineCallReturn = 0x91F42;
inline constexpr uint32_t kFinishDemoRecording = 0x92D56;
inline constexpr uint32_t kGetPaletteSlot = 0x9D242;
}  // namespace game::display::entry
