// Sound and music driving: the game's four-channel sound driver with its entry table, channel
// steps, pattern sequencers and voice processing; the game's sound interface, sound effects and
// audio tick.
#pragma once

#include <cstdint>

#include "game/entries/sound.h"

namespace game::sound {

// The driver's entry table: one branch per slot into its body.
void soundTick(uint32_t entry);                  // 0xA26DA
void soundInit(uint32_t entry);                  // 0xA26DE
void soundPlayEffect(uint32_t entry);            // 0xA26E2
void soundStartSong(uint32_t entry);             // 0xA26E6
void soundStartTrack(uint32_t entry);            // 0xA26EA
void soundSetVolume(uint32_t entry);             // 0xA26EE
void soundStopAll(uint32_t entry);               // 0xA26F2
void soundSetMode(uint32_t entry);               // 0xA26F6
void soundInitBody(uint32_t entry);              // 0xA2732
void clearSoundChannel(uint32_t entry);          // 0xA2826
void soundStopAllBody(uint32_t entry);           // 0xA2834
void soundSetVolumeBody(uint32_t entry);         // 0xA2868
void soundSetModeBody(uint32_t entry);           // 0xA289E
void soundStartSongBody(uint32_t entry);         // 0xA28D4
void startTrackOnChannel(uint32_t entry);        // 0xA2912
void soundPlayEffectBody(uint32_t entry);        // 0xA296E
void soundTickBody(uint32_t entry);              // 0xA29BA
void stepSoundChannel(uint32_t entry);           // 0xA2A32

void setMusicVoiceLoop(uint32_t entry);          // 0xA2A74
void startMusicVoiceDma(uint32_t entry);         // 0xA2A9C
void stepMusicSequence(uint32_t entry);          // 0xA2AB6
void updateMusicVoiceVolume(uint32_t entry);     // 0xA2BB0
void writeMusicVoiceVolume(uint32_t entry);      // 0xA2BBA
void applyMusicVoiceTremolo(uint32_t entry);     // 0xA2BE2
void stepMusicVoiceEnvelope(uint32_t entry);     // 0xA2C14, phase entries 0xA2C68 and 0xA2C6A
void releaseMusicVoiceEnvelope(uint32_t entry);  // 0xA2CA6
void updateMusicVoicePeriod(uint32_t entry);     // 0xA2CCA
void startMusicVoiceNote(uint32_t entry);        // 0xA2D28
void setMusicVoiceInstrument(uint32_t entry);    // 0xA2D88
void setEffectVoiceLoop(uint32_t entry);         // 0xA2DFA
void startEffectVoiceDma(uint32_t entry);        // 0xA2E22
void stepEffectSequence(uint32_t entry);         // 0xA2E3C
void updateEffectVoiceVolume(uint32_t entry);    // 0xA2EEC
void writeEffectVoiceVolume(uint32_t entry);     // 0xA2EF6
void applyEffectVoiceTremolo(uint32_t entry);    // 0xA2F1E
void stepEffectVoiceEnvelope(uint32_t entry);    // 0xA2F50, phase entries 0xA2FA4 and 0xA2FA6
void releaseEffectVoiceEnvelope(uint32_t entry); // 0xA2FE2
void updateEffectVoicePeriod(uint32_t entry);    // 0xA3006
void startEffectVoiceNote(uint32_t entry);       // 0xA3064
void setEffectVoiceInstrument(uint32_t entry);   // 0xA30C4

// The game's sound interface, the audio tick and the sound effects.
void playMusicTrack(uint32_t entry);             // 0x83508
void silenceAudio(uint32_t entry);               // 0x8354C
void waitMusicStart(uint32_t entry);             // 0x83592
void playChannelEffect(uint32_t entry);          // 0x83608
void setChannelVolume(uint32_t entry);           // 0x8362A
void playReplacementMusic(uint32_t entry);       // 0x8364C
void playChannelTrack(uint32_t entry);           // 0x83668
void loadFrontEndMusic(uint32_t entry);          // 0x8368A
void restoreFrontEndMusic(uint32_t entry);       // 0x83744
void loadSequenceMusic(uint32_t entry);          // 0x83800
void loadLevelMusic(uint32_t entry);             // 0x838F0
void swapMemoryBlocks(uint32_t entry);           // 0x83A1C
void playEffect37AllChannels(uint32_t entry);    // 0x83A3C
void playTrack37AllChannels(uint32_t entry);     // 0x83A54
void stopAllSound(uint32_t entry);               // 0x83A7A
void setFullVolumeAllChannels(uint32_t entry);   // 0x83AAE
void muteMusic(uint32_t entry);                  // 0x83AC0
void runSoundSequenceA(uint32_t entry);          // 0x83AD6
void runSoundSequenceB(uint32_t entry);          // 0x83B10
void playSound(uint32_t entry);                  // 0x83B46
void stopSound(uint32_t entry);                  // 0x83D08
void randomInRange(uint32_t entry);              // 0x83D3E
void resetSoundChannels(uint32_t entry);         // 0x83D8E
void loadSoundBanks(uint32_t entry);             // 0x83DAA
void audioTick(uint32_t entry);                  // 0x84402
void moduleInit(uint32_t entry);                 // 0x84B6C
void moduleStop(uint32_t entry);                 // 0x84C00
void moduleTick(uint32_t entry);                 // 0x84C3E
void updateModuleChannelsAndPosition(uint32_t entry);  // 0x84E98
void playModuleRowNote(uint32_t entry);          // 0x84F6A
void applyModuleTickEffects(uint32_t entry);     // 0x85118
void stepModuleTonePortamento(uint32_t entry);   // 0x854A6
void stepModuleVibrato(uint32_t entry);          // 0x85500

// The developer sound test.
void printSmallText(uint32_t entry);             // 0x99564, and the sound-test screen from 0x9959C
void selectNextTestSlot(uint32_t entry);         // 0x9985C
void decreaseTestVolume(uint32_t entry);         // 0x99886
void increaseTestVolume(uint32_t entry);         // 0x998A8
void nextTestEffect(uint32_t entry);             // 0x998CA
void previousTestEffect(uint32_t entry);         // 0x998DE
void printThreeDigits(uint32_t entry);           // 0x998F2
void printOneDigit(uint32_t entry);              // 0x9991A
void soundTestQKeyHook(uint32_t entry);          // 0x99BC0

// The music sequencer's 0x80 handler follows the track, and a damaged track can lead it round in
// a circle (a loop back of one byte onto its own end mark, patterns that hold nothing but 0x80),
// which would hold the sound interrupt for ever. Each pattern change and track end of one read
// takes a turn; a valid song takes a few. False once the read has used them all: said once.
bool takeMusicTrackTurn();

}  // namespace game::sound
