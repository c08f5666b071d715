// Game variables, record fields and fixed addresses of the game's sound: the four-channel sound
// driver (its entry table, state record and channel records), the sound-effect layer, the music
// mailbox and the audio tick. Variables are offsets from A5 (kVariables) in the game's own code;
// inside the driver A5 holds kSoundDriverState and the kDriver... offsets are from there.
#pragma once

#include <cstdint>

#include "game/game_vars.h"

namespace game::sound {

using namespace game::vars;

// ---- Custom chips -------------------------------------------------------------------------------
inline constexpr uint32_t kAudioRegisters = 0xDFF0A0;        // AUD0LC; 16 bytes a channel
inline constexpr int32_t kAudioLength = 4;                   // AUDxLEN from a channel's base
inline constexpr int32_t kAudioPeriod = 6;
inline constexpr int32_t kAudioVolume = 8;
inline constexpr uint32_t kCiaAPortA = 0xBFE001;

// ---- Sound driver -------------------------------------------------------------------------------
inline constexpr uint32_t kSoundDriverTable = 0xA26DA;       // eight 4-byte branches
inline constexpr uint32_t kSoundPeriodTable = 0xA3136;       // period words, up to kSoundChannels
inline constexpr uint32_t kSoundChannels = 0xA317E;          // four SoundChannel records
inline constexpr uint32_t kSoundChannelSize = 176;

// SoundDriverState fields (offsets from kSoundDriverState).
inline constexpr int32_t kDriverSampleBase = 0x00;           // long
inline constexpr int32_t kDriverInstrumentTable = 0x04;      // long: module chunk 1
inline constexpr int32_t kDriverEnvelopeTable = 0x08;        // chunk 2
inline constexpr int32_t kDriverSongTable = 0x0C;            // chunk 3
inline constexpr int32_t kDriverTrackTable = 0x10;           // chunk 4
inline constexpr int32_t kDriverPatternTable = 0x14;         // chunk 5
inline constexpr int32_t kDriverTrackData = 0x18;            // chunk 6
inline constexpr int32_t kDriverPatternData = 0x1C;          // chunk 7
inline constexpr int32_t kDriverChannelVolume = 0x20;        // word; the stepped channel's in +0x21
inline constexpr int32_t kDriverMode = 0x22;                 // word: bit 3 music, bit 2 effects, bits 0-1 rate
inline constexpr int32_t kDriverExtraSteps = 0x24;           // byte
inline constexpr int32_t kDriverHalfSpeedSkip = 0x25;        // byte
inline constexpr int32_t kDriverMusicEnabled = 0x26;         // byte
inline constexpr int32_t kDriverEffectsEnabled = 0x27;       // byte
inline constexpr int32_t kDriverVolumeByChannel = 0x28;      // 4 bytes

// SoundChannel fields of the music voice; the effect voice's copy lies kEffectVoice further on,
// its sequencer fields (from kPatternPos on) and kInstrumentNumber kEffectSequencer further on.
inline constexpr int32_t kEffectVoice = 0x58;
inline constexpr int32_t kEffectSequencer = 0x54;
inline constexpr int32_t kAudioRegisterBase = 0x00;          // long, shared by both voices
inline constexpr int32_t kSampleAddress = 0x04;              // long
inline constexpr int32_t kVibratoTable = 0x08;               // long, 0 = none
inline constexpr int32_t kTremoloTable = 0x0C;               // long, 0 = none
inline constexpr int32_t kEnvelopeAddress = 0x10;            // long
inline constexpr int32_t kNoteLength = 0x14;                 // word
inline constexpr int32_t kLoopStart = 0x16;                  // word, words
inline constexpr int32_t kLoopLength = 0x18;                 // word, words
inline constexpr int32_t kVibratoLoopStart = 0x1A;           // word, words
inline constexpr int32_t kVibratoEnd = 0x1C;                 // long, bytes
inline constexpr int32_t kVibratoPos = 0x20;                 // long, bytes
inline constexpr int32_t kTremoloLoopStart = 0x24;           // word
inline constexpr int32_t kTremoloEnd = 0x26;                 // long
inline constexpr int32_t kTremoloPos = 0x2A;                 // long
inline constexpr int32_t kDmaBit = 0x2E;                     // word
inline constexpr int32_t kInstrumentVolume = 0x30;           // word
inline constexpr int32_t kVoiceVolume = 0x32;                // word
inline constexpr int32_t kBasePeriod = 0x34;                 // word
inline constexpr int32_t kPeriod = 0x36;                     // word
inline constexpr int32_t kDmaStartPending = 0x38;            // byte, bit 0
inline constexpr int32_t kLoopPending = 0x39;                // byte, bit 0
inline constexpr int32_t kEnvPhase = 0x3A;                   // byte: 0, 4 attack, 2 decay, 0xFF release
inline constexpr int32_t kEnvDelta = 0x3B;                   // signed byte
inline constexpr int32_t kEnvCounter = 0x3C;                 // byte
inline constexpr int32_t kEnvDuration = 0x3D;                // byte
inline constexpr int32_t kEnvTarget = 0x3E;                  // byte
inline constexpr int32_t kEnvLevel = 0x3F;                   // byte
inline constexpr int32_t kSlideCount = 0x40;                 // byte
inline constexpr int32_t kSlideStep = 0x42;                  // long, 16.16
inline constexpr int32_t kSlideOffset = 0x46;                // long, 16.16
inline constexpr int32_t kInstrumentAddress = 0x4A;          // long
inline constexpr int32_t kTrackPos = 0x4E;                   // long, music voice only
inline constexpr int32_t kPatternPos = 0x52;                 // long, 0 = no pattern
inline constexpr int32_t kRowSpeed = 0x56;                   // byte
inline constexpr int32_t kRowCounter = 0x57;                 // byte
inline constexpr int32_t kNoteDuration = 0x58;               // byte
inline constexpr int32_t kDurationCounter = 0x59;            // byte
inline constexpr int32_t kInstrumentNumber = 0x5A;           // byte
inline constexpr int32_t kMusicActive = 0x5B;                // byte, music voice only

// SoundInstrument (32 bytes) and SoundEnvelope (6 bytes) fields.
inline constexpr uint32_t kInstrumentSize = 32;
inline constexpr int32_t kInstSampleAddress = 0x00;
inline constexpr int32_t kInstVibratoTable = 0x04;
inline constexpr int32_t kInstTremoloTable = 0x08;
inline constexpr int32_t kInstEnvelopeOffset = 0x0C;
inline constexpr int32_t kInstVolume = 0x0E;
inline constexpr int32_t kInstNoteStartOffset = 0x10;
inline constexpr int32_t kInstNoteLength = 0x12;
inline constexpr int32_t kInstLoopStart = 0x14;
inline constexpr int32_t kInstLoopLength = 0x16;
inline constexpr int32_t kInstVibratoLoopStart = 0x18;
inline constexpr int32_t kInstVibratoLength = 0x1A;
inline constexpr int32_t kInstTremoloLoopStart = 0x1C;
inline constexpr int32_t kInstTremoloLength = 0x1E;
inline constexpr int32_t kEnvStartLevel = 0;
inline constexpr int32_t kEnvPeakLevel = 1;
inline constexpr int32_t kEnvAttackTicks = 2;
inline constexpr int32_t kEnvSustainLevel = 3;
inline constexpr int32_t kEnvDecayTicks = 4;
inline constexpr int32_t kEnvReleaseTicks = 5;

// ---- Music mailbox and module player ---------------------------------------------------------------
// kMusicTrackRequest (0x8451C) is shared: game_vars.h.
inline constexpr uint32_t kModulePointer = 0x84B68;          // long
inline constexpr uint32_t kTitleMusicState = 0x87576;        // byte

// The module replay behind the three module entries (never entered by the game). Its tables and
// variables lie in the game image between its routines.
inline constexpr uint32_t kModuleHeaderOffsets = 0x84F2A;    // 32 words by sample number, from module + 12
inline constexpr uint32_t kModuleVibratoTable = 0x851D8;     // 32 bytes
inline constexpr uint32_t kModuleArpeggioTable = 0x85248;    // 32 bytes by tick counter
inline constexpr uint32_t kReplayModule = 0x85364;           // long
inline constexpr uint32_t kModulePeriodTable = 0x85368;      // 37 words, highest first
inline constexpr uint32_t kModuleSpeed = 0x853B2;            // byte, ticks per row
inline constexpr uint32_t kModuleTickCounter = 0x853B3;      // byte
inline constexpr uint32_t kModulePatternPosition = 0x853B4;  // word, row x 16
inline constexpr uint32_t kModuleSongPosition = 0x853B6;     // byte
inline constexpr uint32_t kModulePositionBreak = 0x853B7;    // byte
inline constexpr uint32_t kModuleDmaStartBits = 0x853B8;     // word
inline constexpr uint32_t kModuleSampleStarts = 0x853BA;     // 31 longs
inline constexpr uint32_t kModuleChannels = 0x85436;         // four ModuleChannel records
inline constexpr uint32_t kModuleChannelSize = 28;
// Module layout.
inline constexpr int32_t kModuleSongLength = 950;            // byte
inline constexpr int32_t kModuleRestart = 951;               // byte
inline constexpr int32_t kModulePositions = 952;             // 128 pattern numbers
inline constexpr int32_t kModulePatterns = 1084;             // 1024 bytes each
inline constexpr int32_t kModuleHeaderBase = 12;             // moduleHeaderOffsets count from here
// ModuleChannel fields.
inline constexpr int32_t kMcCell = 0x00;                     // long
inline constexpr int32_t kMcSampleStart = 0x04;              // long
inline constexpr int32_t kMcLength = 0x08;                   // word, words
inline constexpr int32_t kMcLoopStart = 0x0A;                // long
inline constexpr int32_t kMcLoopLength = 0x0E;               // word, words
inline constexpr int32_t kMcPeriod = 0x10;                   // word
inline constexpr int32_t kMcFinetune = 0x12;                 // byte; with kMcVolume the volume word
inline constexpr int32_t kMcVolume = 0x13;                   // byte, 0..64
inline constexpr int32_t kMcPortaDirection = 0x14;           // byte: 0 the period rises, 1 it falls
inline constexpr int32_t kMcPortaSpeed = 0x15;               // byte
inline constexpr int32_t kMcPortaTarget = 0x16;              // word, 0 = none
inline constexpr int32_t kMcVibratoCommand = 0x18;           // byte: speed high nibble, depth low
inline constexpr int32_t kMcVibratoPosition = 0x19;          // byte
inline constexpr int32_t kMcDmaBit = 0x1A;                   // word
inline constexpr uint32_t kVhposr = 0xDFF006;                // beam position, vertical byte first

// ---- Developer sound test (data block of the game image) ----------------------------------------
inline constexpr uint32_t kTestEffectVolumes = 0x99942;      // 128 longs by effect number
inline constexpr uint32_t kTestSlots = 0x99B42;              // four TestSlot records, then a negative long
inline constexpr uint32_t kTestSlotRing = 0x99B66;           // four ring entries of 8 bytes
inline constexpr uint32_t kSoundTestLabels = 0x99B86;        // text list
inline constexpr int32_t kTestSlotEffect = 0;                // long
inline constexpr int32_t kTestSlotX = 4;                     // word
inline constexpr int32_t kTestSlotY = 6;                     // word
inline constexpr int32_t kRingMarkerY = 6;                   // low word of the entry's second long

// ---- Game variables (offsets from A5) ----------------------------------------------------------
inline constexpr int32_t kSfxTickSounds = 0x54;              // 2 bytes, channels 2 and 3
inline constexpr int32_t kSfxChannelSounds = 0x56;           // 2 bytes
inline constexpr int32_t kSfxChannelPriorities = 0x5C;       // 4 bytes by channel
inline constexpr int32_t kMusicModulePtr = 0x7E0;            // long
inline constexpr int32_t kSampleAreaBase = 0x7E4;            // long
inline constexpr int32_t kWorldBankBase = 0x7E8;             // long
inline constexpr int32_t kSoundRandomState = 0xF4A;          // word
inline constexpr int32_t kBusySfxChannels = 0xF4E;           // byte
inline constexpr int32_t kSoundDriverStatus = 0xF4F;         // byte
inline constexpr int32_t kNonLevelMusicLoaded = 0x11AC;      // byte
inline constexpr int32_t kLoadedWorldDigit = 0x11AD;         // byte
inline constexpr int32_t kSoundTestDigitBuffer = 0xCCA;      // 4 bytes
inline constexpr int32_t kSmallFontGraphics = 0xB2E;         // spriteBankTable entry 4's graphics
inline constexpr int32_t kSampleBankBuffer = 0x6E30;         // 0x1721E bytes
inline constexpr int32_t kMusicModuleBuffer = 0x1E04E;       // 0x274C bytes

// ---- Host services --------------------------------------------------------------------------------
inline constexpr int32_t serviceDisplacement(int slot) { return 4 * (slot - 3); }
inline constexpr int kSvcSampleSubtitle = 11;
inline constexpr int kSvcMusicStarted = 32;
inline constexpr int kSvcMusicStopped = 33;
inline constexpr int kSvcNoOp34 = 34;
inline constexpr int kSvcForwardSample = 35;
inline constexpr int kSvcPlayTrack = 36;
inline constexpr int kSvcNoOp37 = 37;
inline constexpr int kSvcSetMusicVolume = 38;
inline constexpr int kSvcModuleInit = 39;
inline constexpr int kSvcModuleStop = 40;
inline constexpr int kSvcModuleTick = 41;
inline constexpr int kSvcLockMusicVolume = 46;
inline constexpr int kSvcUnlockMusicVolume = 47;

// ---- Routine entries ------------------------------------------------------------------------------
namespace entry {
inline constexpr uint32_t kSoundTick = 0xA26DA;
inline constexpr uint32_t kSoundInit = 0xA26DE;
inline constexpr uint32_t kSoundPlayEffect = 0xA26E2;
inline constexpr uint32_t kSoundStartSong = 0xA26E6;
inline constexpr uint32_t kSoundStartTrack = 0xA26EA;
inline constexpr uint32_t kSoundSetVolume = 0xA26EE;
inline constexpr uint32_t kSoundStopAll = 0xA26F2;
inline constexpr uint32_t kSoundSetMode = 0xA26F6;
inline constexpr uint32_t kSoundInitBody = 0xA2732;
inline constexpr uint32_t kClearSoundChannel = 0xA2826;
inline constexpr uint32_t kSoundStopAllBody = 0xA2834;
inline constexpr uint32_t kSoundSetVolumeBody = 0xA2868;
inline constexpr uint32_t kSoundSetModeBody = 0xA289E;
inline constexpr uint32_t kSoundStartSongBody = 0xA28D4;
inline constexpr uint32_t kStartTrackOnChannel = 0xA2912;
inline constexpr uint32_t kSoundPlayEffectBody = 0xA296E;
inline constexpr uint32_t kSoundTickBody = 0xA29BA;
inline constexpr uint32_t kStepSoundChannel = 0xA2A32;
inline constexpr uint32_t kSetMusicVoiceLoop = 0xA2A74;
inline constexpr uint32_t kStartMusicVoiceDma = 0xA2A9C;
inline constexpr uint32_t kStepMusicSequence = 0xA2AB6;
inline constexpr uint32_t kMusicSequenceRead = 0xA2AD8;
inline constexpr uint32_t kMusicSequenceDone = 0xA2AF0;
inline constexpr uint32_t kMusicCommandTable = 0xA2B06;       // gameMain's text
inline constexpr uint32_t kUpdateMusicVoiceVolume = 0xA2BB0;
inline constexpr uint32_t kWriteMusicVoiceVolume = 0xA2BBA;
inline constexpr uint32_t kApplyMusicVoiceTremolo = 0xA2BE2;
inline constexpr uint32_t kStepMusicVoiceEnvelope = 0xA2C14;
inline constexpr uint32_t kMusicDecayEnded = 0xA2C68;
inline constexpr uint32_t kMusicAttackEnded = 0xA2C6A;
inline constexpr uint32_t kReleaseMusicVoiceEnvelope = 0xA2CA6;
inline constexpr uint32_t kUpdateMusicVoicePeriod = 0xA2CCA;
inline constexpr uint32_t kStartMusicVoiceNote = 0xA2D28;
inline constexpr uint32_t kSetMusicVoiceInstrument = 0xA2D88;
inline constexpr uint32_t kSetEffectVoiceLoop = 0xA2DFA;
inline constexpr uint32_t kStartEffectVoiceDma = 0xA2E22;
inline constexpr uint32_t kStepEffectSequence = 0xA2E3C;
inline constexpr uint32_t kEffectSequenceRead = 0xA2E66;
inline constexpr uint32_t kEffectSequenceDone = 0xA2E7C;
inline constexpr uint32_t kEffectCommandTable = 0xA2E8E;      // gameMain's text
inline constexpr uint32_t kUpdateEffectVoiceVolume = 0xA2EEC;
inline constexpr uint32_t kWriteEffectVoiceVolume = 0xA2EF6;
inline constexpr uint32_t kApplyEffectVoiceTremolo = 0xA2F1E;
inline constexpr uint32_t kStepEffectVoiceEnvelope = 0xA2F50;
inline constexpr uint32_t kReleaseEffectVoiceEnvelope = 0xA2FE2;
inline constexpr uint32_t kUpdateEffectVoicePeriod = 0xA3006;
inline constexpr uint32_t kStartEffectVoiceNote = 0xA3064;
inline constexpr uint32_t kSetEffectVoiceInstrument = 0xA30C4;

inline constexpr uint32_t kPlayMusicTrack = 0x83508;
inline constexpr uint32_t kSilenceAudio = 0x8354C;
inline constexpr uint32_t kWaitMusicStart = 0x83592;
inline constexpr uint32_t kPlayChannelEffect = 0x83608;
inline constexpr uint32_t kSetChannelVolume = 0x8362A;
inline constexpr uint32_t kPlayReplacementMusic = 0x8364C;
inline constexpr uint32_t kPlayChannelTrack = 0x83668;
inline constexpr uint32_t kLoadFrontEndMusic = 0x8368A;
inline constexpr uint32_t kRestoreFrontEndMusic = 0x83744;
inline constexpr uint32_t kLoadSequenceMusic = 0x83800;
inline constexpr uint32_t kLoadLevelMusic = 0x838F0;
inline constexpr uint32_t kSwapMemoryBlocks = 0x83A1C;
inline constexpr uint32_t kPlayEffect37AllChannels = 0x83A3C;
inline constexpr uint32_t kPlayTrack37AllChannels = 0x83A54;
inline constexpr uint32_t kStopAllSound = 0x83A7A;
inline constexpr uint32_t kSetFullVolumeAllChannels = 0x83AAE;
inline constexpr uint32_t kMuteMusic = 0x83AC0;
inline constexpr uint32_t kRunSoundSequenceA = 0x83AD6;
inline constexpr uint32_t kRunSoundSequenceB = 0x83B10;
inline constexpr uint32_t kPlaySound = 0x83B46;
inline constexpr uint32_t kStopSound = 0x83D08;
inline constexpr uint32_t kRandomInRange = 0x83D3E;
inline constexpr uint32_t kResetSoundChannels = 0x83D8E;
inline constexpr uint32_t kLoadSoundBanks = 0x83DAA;
inline constexpr uint32_t kIdleSoundSequence = 0x83E24;
inline constexpr uint32_t kAudioTick = 0x84402;
inline constexpr uint32_t kModuleTick = 0x84C3E;
inline constexpr uint32_t kModuleInitBody = 0x84B80;
inline constexpr uint32_t kModuleStopBody = 0x84C14;
inline constexpr uint32_t kModuleTickBody = 0x84C52;
inline constexpr uint32_t kUpdateModuleChannelsAndPosition = 0x84E98;
inline constexpr uint32_t kPlayModuleRowNote = 0x84F6A;
inline constexpr uint32_t kApplyModuleTickEffects = 0x85118;
inline constexpr uint32_t kStepModuleTonePortamento = 0x854A6;
inline constexpr uint32_t kStepModuleVibrato = 0x85500;
inline constexpr uint32_t kStartFadeOut = 0x84936;
inline constexpr uint32_t kStartFadeOutAlt = 0x84942;
inline constexpr uint32_t kStartFadeIn = 0x848F6;
inline constexpr uint32_t kStartFadeInAlt = 0x84918;
inline constexpr uint32_t kBlitClearPlayfield = 0x8473C;
inline constexpr uint32_t kFlipScreens = 0x84678;
inline constexpr uint32_t kResetScrollState = 0x82A04;
inline constexpr uint32_t kDrawBob16x8 = 0x814EA;
inline constexpr uint32_t kPrintTextListSmall = 0x8B88A;
inline constexpr uint32_t kFormatDecimal3 = 0x9D1EA;
inline constexpr uint32_t kFormatDecimal1 = 0x9D20A;
inline constexpr uint32_t kPrintSmallText = 0x99564;
inline constexpr uint32_t kSoundTestScreen = 0x9959C;
inline constexpr uint32_t kSoundTestRedraw = 0x99606;
inline constexpr uint32_t kSoundTestKeys = 0x99682;
inline constexpr uint32_t kSelectNextTestSlot = 0x9985C;
inline constexpr uint32_t kDecreaseTestVolume = 0x99886;
inline constexpr uint32_t kIncreaseTestVolume = 0x998A8;
inline constexpr uint32_t kNextTestEffect = 0x998CA;
inline constexpr uint32_t kPreviousTestEffect = 0x998DE;
inline constexpr uint32_t kPrintThreeDigits = 0x998F2;
inline constexpr uint32_t kPrintOneDigit = 0x9991A;
inline constexpr uint32_t kSoundTestQKeyHook = 0x99BC0;
inline constexpr uint32_t kWaitFrames = 0x91E74;
inline constexpr uint32_t kWaitFrame = 0x91E9A;
inline constexpr uint32_t kLoadFileById = 0x9298C;
}  // namespace entry

}  // namespace game::sound
