// Entry addresses of the named folder's routines, and of the labels inside them that other code
// enters: the one place each is named. Constants only and nothing of game/ included, so any
// folder reaches them (through game/entries.h) without depending on that folder's routines.
#pragma once

#include <cstdint>

namespace game::sequences::entry {
inline constexpr uint32_t kRunIntroSequence = 0x85730;
inline constexpr uint32_t kIntroPassStart = 0x85864;
inline constexpr uint32_t kIntroLoadPicture = 0x859C8;
inline constexpr uint32_t kIntroShowTextPage = 0x859F6;
inline constexpr uint32_t kIntroWipe = 0x85A36;
inline constexpr uint32_t kIntroFadeIn = 0x85A40;
inline constexpr uint32_t kIntroFastFadeIn = 0x85A5E;
inline constexpr uint32_t kIntroFadeOut = 0x85A7C;
inline constexpr uint32_t kIntroFadeTextColours = 0x85A9E;
inline constexpr uint32_t kIntroOverlayTextPage = 0x85AAC;
inline constexpr uint32_t kIntroStartMusic = 0x85ADA;
inline constexpr uint32_t kIntroWaitForCue = 0x85AFC;
inline constexpr uint32_t kIntroWaitForCueReturn = 0x85B22;  // pops A0 and returns
inline constexpr uint32_t kIntroWaitFrames = 0x85B30;
inline constexpr uint32_t kIntroStartMusicFade = 0x85B3E;
inline constexpr uint32_t kIntroEmptyCommand = 0x85C30;
inline constexpr uint32_t kPrintScrollingText = 0x8635C;
inline constexpr uint32_t kPrintPictureTwoPlaneText = 0x86432;
inline constexpr uint32_t kPrintSinglePlaneText = 0x864CC;
inline constexpr uint32_t kPrintTextPage = 0x86590;
inline constexpr uint32_t kScrollTextPageUp = 0x866D8;
inline constexpr uint32_t kFadeOutTextColours = 0x8674C;
inline constexpr uint32_t kResetTextPageScreen = 0x867C4;
inline constexpr uint32_t kScrollTextPageOut = 0x8681A;
inline constexpr uint32_t kPrintMaskedText = 0x868AC;
inline constexpr uint32_t kPrintTwoPlaneText = 0x869DA;
inline constexpr uint32_t kClearTextLineStrip = 0x86AAA;
inline constexpr uint32_t kScrollTextWindowUp = 0x86AF0;
inline constexpr uint32_t kScrollTextWindowDown = 0x86BCE;
inline constexpr uint32_t kWipeTextWindowDown = 0x86CAC;
inline constexpr uint32_t kSlideInHeading = 0x86CCC;
inline constexpr uint32_t kSlideOutHeading = 0x86CF8;
inline constexpr uint32_t kDrawHeadingStep = 0x86D24;
inline constexpr uint32_t kRunEndingSequence = 0x86DD4;
inline constexpr uint32_t kShowFinalTextPage = 0x87130;
inline constexpr uint32_t kPrintEndingCaption = 0x871B0;
inline constexpr uint32_t kCycleEndingColours = 0x871C8;
inline constexpr uint32_t kClearPlayfieldBuffers = 0x8720A;
}  // namespace game::sequences::entry
