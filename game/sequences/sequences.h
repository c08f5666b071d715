// Story sequences: the intro with its command script, the text window moves and heading slides,
// the text printers with their control bytes, the scrolls and fades of the two-plane text pages,
// and the ending.
#pragma once

#include <cstdint>

#include "game/entries/sequences.h"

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

}  // namespace game::sequences
