// Game variables, record fields and fixed addresses of the game's sound: the four-channel sound
// driver (its entry table, state record and channel records), the sound-effect layer, the music
// mailbox and the audio tick. Variables are offsets from A5 (kVariables) in the game's own code;
// inside the driver A5 holds kSoundDriverState and the kDriver... offsets are from there.
#pragma once

#include <cstdint>

#include "game/entries.h"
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
inline constexpr uint32_t kIdleSoundSequence = 0x83E24;       // an empty sequence: its end word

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
using namespace game::entries;
}  // namespace entry

}  // namespace game::sound
