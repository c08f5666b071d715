// Story sequences: the intro with its command script, the text window moves and heading slides,
// the text printers with their control bytes, the scrolls and fades of the two-plane text pages,
// and the ending.
#pragma once

#include <cstdint>

namespace game::sequences {

void runIntroSequence(uint32_t entry);        // 0x85730, the passes from 0x85864
void introLoadPicture(uint32_t entry);        // 0x859C8
void introShowTextPage(uint32_t entry);       // 0x859F6
void introWipe(uint32_t entry);               // 0x85A36
void introFadeIn(uint32_t entry);             // 0x85A40
void introFastFadeIn(uint32_t entry);         // 0x85A5E
void introFadeOut(uint32_t entry);            // 0x85A7C
void introFadeTextColours(uint32_t entry);    // 0x85A9E
void introOverlayTextPage(uint32_t entry);    // 0x85AAC
void introStartMusic(uint32_t entry);         // 0x85ADA
void introWaitForCue(uint32_t entry);         // 0x85AFC
void introWaitFrames(uint32_t entry);         // 0x85B30
void introStartMusicFade(uint32_t entry);     // 0x85B3E
void introEmptyCommand(uint32_t entry);       // 0x85C30

void printScrollingText(uint32_t entry);        // 0x8635C
void printPictureTwoPlaneText(uint32_t entry);  // 0x86432
void printSinglePlaneText(uint32_t entry);      // 0x864CC
void printTextPage(uint32_t entry);             // 0x86590
void scrollTextPageUp(uint32_t entry);          // 0x866D8
void fadeOutTextColours(uint32_t entry);        // 0x8674C
void resetTextPageScreen(uint32_t entry);       // 0x867C4
void scrollTextPageOut(uint32_t entry);         // 0x8681A
void printMaskedText(uint32_t entry);           // 0x868AC
void printTwoPlaneText(uint32_t entry);         // 0x869DA
void clearTextLineStrip(uint32_t entry);        // 0x86AAA
void scrollTextWindowUp(uint32_t entry);        // 0x86AF0
void scrollTextWindowDown(uint32_t entry);      // 0x86BCE
void wipeTextWindowDown(uint32_t entry);        // 0x86CAC
void slideInHeading(uint32_t entry);            // 0x86CCC
void slideOutHeading(uint32_t entry);           // 0x86CF8
void drawHeadingStep(uint32_t entry);           // 0x86D24

void runEndingSequence(uint32_t entry);      // 0x86DD4
void showFinalTextPage(uint32_t entry);      // 0x87130
void printEndingCaption(uint32_t entry);     // 0x871B0
void cycleEndingColours(uint32_t entry);     // 0x871C8
void clearPlayfieldBuffers(uint32_t entry);  // 0x8720A

// Entry addresses of this folder's routines, and of the labels inside them that other code
// enters: the one place each is named (game/entries.h lets every folder reach them).
namespace entry {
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
}  // namespace entry

}  // namespace game::sequences
