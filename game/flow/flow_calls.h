// Entry addresses of the routines that the game flow calls in other subsystems, and its own. Every
// call goes through the runtime by address, so a callee built later slots in unchanged.
#pragma once

#include <cstdint>

namespace game::flow::entry {

// Game flow.
inline constexpr uint32_t kGameMain = 0x80000;
inline constexpr uint32_t kBootResume = 0x8007E;          // after the boot snapshot request
inline constexpr uint32_t kFrontEndLoop = 0x8022C;
inline constexpr uint32_t kLevelSetup = 0x80286;
inline constexpr uint32_t kLevelStartResume = 0x8034E;    // after the level-start snapshot request
inline constexpr uint32_t kFrameLoop = 0x80460;
inline constexpr uint32_t kRunTransitionFrames = 0x808F8;
inline constexpr uint32_t kDemoExit = 0x80942;
inline constexpr uint32_t kRecentreAfterRespawn = 0x80948;
inline constexpr uint32_t kRunLevelStartSequence = 0x80B58;
inline constexpr uint32_t kResetForNewGame = 0x80D30;
inline constexpr uint32_t kResetLevelState = 0x80D84;
inline constexpr uint32_t kResetPoolCursors = 0x80EB6;
inline constexpr uint32_t kRandomNext = 0x80EE2;
inline constexpr uint32_t kRandomByte = 0x80F12;
inline constexpr uint32_t kQuitToTitle = 0x87636;

// Display control, interrupts and raw input.
inline constexpr uint32_t kSilenceAudio = 0x8354C;
inline constexpr uint32_t kResetHardware = 0x835B0;
inline constexpr uint32_t kSetClipWindow = 0x83ECC;
inline constexpr uint32_t kSetGameDisplay = 0x83F44;
inline constexpr uint32_t kSetPictureDisplay = 0x83F6E;
inline constexpr uint32_t kFlipScreens = 0x84678;
inline constexpr uint32_t kStartFadeIn = 0x848F6;
inline constexpr uint32_t kStartFadeInAlt = 0x84918;
inline constexpr uint32_t kStartFadeOut = 0x84936;
inline constexpr uint32_t kStartFadeOutAlt = 0x84942;

// Shared game helpers.
inline constexpr uint32_t kUpdateZoneMusic = 0x97E92;
inline constexpr uint32_t kHotspotPosition = 0x9830A;
inline constexpr uint32_t kSubtractHotspotOffset = 0x98342;
inline constexpr uint32_t kEditTextLine = 0x9CC3C;
inline constexpr uint32_t kPrintConsoleText = 0x9CD72;
inline constexpr uint32_t kByteToHexChars = 0x9D066;
inline constexpr uint32_t kParseNumberText = 0x9D088;
inline constexpr uint32_t kFormatDecimal = 0x9D1A8;
inline constexpr uint32_t kFormatDecimal3 = 0x9D1EA;      // second entry of formatDecimal
inline constexpr uint32_t kFormatDecimal2 = 0x9D1FA;      // third entry
inline constexpr uint32_t kFormatDecimal1 = 0x9D20A;      // fourth entry

// Resource loading.
inline constexpr uint32_t kIntroWaitForCueReturn = 0x85B22;  // pops A0 and returns
inline constexpr uint32_t kInitHardware = 0x91DD0;
inline constexpr uint32_t kWaitFrames = 0x91E74;
inline constexpr uint32_t kWaitFrame = 0x91E9A;
inline constexpr uint32_t kSetupGameMemory = 0x91FA6;
inline constexpr uint32_t kSetupLevel = 0x92498;
inline constexpr uint32_t kFinishDemoRecording = 0x92D56;

// Scrolling playfield.
inline constexpr uint32_t kResetScrollState = 0x82A04;
inline constexpr uint32_t kMarkAllTilesDirty = 0x82A6C;   // second entry of resetScrollState
inline constexpr uint32_t kRedrawPlayfield = 0x82A80;

// Entity pools and layered drawing.
inline constexpr uint32_t kDrawEntitiesByLayer = 0x8CB6E;
inline constexpr uint32_t kDrawEntity = 0x8CD8C;
inline constexpr uint32_t kDrawEntityDithered = 0x8CF06;
inline constexpr uint32_t kClearEffectPools = 0x8D036;
inline constexpr uint32_t kClearEnemyPool = 0x8D058;
inline constexpr uint32_t kClearShotPool = 0x8D06A;
inline constexpr uint32_t kParkOffscreenEnemies = 0x8D188;
inline constexpr uint32_t kReviveParkedEnemies = 0x8D25C;
inline constexpr uint32_t kClearParkedList = 0x8D2C2;
inline constexpr uint32_t kCountParkedEnemies = 0x8D2D4;
inline constexpr uint32_t kDeactivateEnemyPool = 0x8D3EA;
inline constexpr uint32_t kClearEntityRecord = 0x8D400;
inline constexpr uint32_t kRespawnPlayersAtCheckpoint = 0x8D44C;
inline constexpr uint32_t kLoadPlayerSetup = 0x8D538;

// Entity update, collisions and spawning.
inline constexpr uint32_t kUpdateAllEntities = 0x8DAAA;
inline constexpr uint32_t kUpdateMotionFlags = 0x8DB56;
inline constexpr uint32_t kHideType27Entities = 0x8DC1C;
inline constexpr uint32_t kResolveShotHits = 0x8DC3A;
inline constexpr uint32_t kResolveBodyContacts = 0x8E298;
inline constexpr uint32_t kSpawnEffectAOrB = 0x8E904;
inline constexpr uint32_t kSpawnEffectAAtHotspot = 0x8E916;
inline constexpr uint32_t kSpawnEffectBAtHotspot = 0x8E952;  // a code piece of gameMain
inline constexpr uint32_t kSpawnEffectB = 0x8E958;
inline constexpr uint32_t kSpawnEffectCOrH = 0x8E98C;
inline constexpr uint32_t kSpawnEffectH = 0x8E996;
inline constexpr uint32_t kSpawnEffectC = 0x8E9D0;

// Player control and computer partner.
inline constexpr uint32_t kRespawnPlayer = 0x9510A;
inline constexpr uint32_t kPassSpecialToPlayer1 = 0x957E2;
inline constexpr uint32_t kCheckExtraLives = 0x95826;

// Weapons, shots and special powers.
inline constexpr uint32_t kTickPlayersBoostIfActive = 0x90784;
inline constexpr uint32_t kTickPlayersBoost = 0x90798;
inline constexpr uint32_t kSpawnTargetSeeker = 0x90EF8;
inline constexpr uint32_t kTickFreezeTimer = 0x90F84;
inline constexpr uint32_t kTickCeaseFireTimer = 0x90FA0;
inline constexpr uint32_t kTickInvulnerabilityTimer = 0x90FBC;
inline constexpr uint32_t kTickTimedObject = 0x91060;
inline constexpr uint32_t kHandleSpecialKeys = 0x911E2;

// Tile map.
inline constexpr uint32_t kTileAttrAtHotspot = 0x91C22;
inline constexpr uint32_t kTriggerTileAtHotspot = 0x91C70;
inline constexpr uint32_t kRunHazardScripts = 0x99BC2;
inline constexpr uint32_t kDrawTileDissolves = 0x9AE30;
inline constexpr uint32_t kClearTileDissolves = 0x9B038;

// Behaviours.
inline constexpr uint32_t kShotImpactDispatch = 0x977F4;
inline constexpr uint32_t kArcingBombReturn = 0x97950;    // the return of arcingBombBehaviour

// Enemy navigation.
inline constexpr uint32_t kFloodPathSearch = 0x93426;
inline constexpr uint32_t kResetNavigationFrame = 0x93A18;
inline constexpr uint32_t kInitNavGrids = 0x93A5A;

// Camera and status panel.
inline constexpr uint32_t kUpdateCamera = 0x98910;
inline constexpr uint32_t kChooseCameraMode = 0x98A22;
inline constexpr uint32_t kDrawPanelFrameTiles = 0x98A72;
inline constexpr uint32_t kDrawStatusPanel = 0x98AF0;
inline constexpr uint32_t kRedrawPanel = 0x99344;

// Sound and music driving.
inline constexpr uint32_t kRunSoundSequenceA = 0x83AD6;
inline constexpr uint32_t kRunSoundSequenceB = 0x83B10;
inline constexpr uint32_t kPlaySound = 0x83B46;
inline constexpr uint32_t kLoadLevelMusic = 0x838F0;
inline constexpr uint32_t kLoadSoundBanks = 0x83DAA;
inline constexpr uint32_t kMusicSequenceRead = 0xA2AD8;   // in stepMusicSequence
inline constexpr uint32_t kMusicSequenceDone = 0xA2AF0;
inline constexpr uint32_t kReleaseMusicVoiceEnvelope = 0xA2CA6;
inline constexpr uint32_t kSetMusicVoiceInstrument = 0xA2D88;
inline constexpr uint32_t kEffectSequenceRead = 0xA2E66;  // in stepEffectSequence
inline constexpr uint32_t kEffectSequenceDone = 0xA2E7C;
inline constexpr uint32_t kReleaseEffectVoiceEnvelope = 0xA2FE2;
inline constexpr uint32_t kSetEffectVoiceInstrument = 0xA30C4;

// Front-end screens.
inline constexpr uint32_t kPostDrawHook = 0x8A6FE;
inline constexpr uint32_t kRunFrontEnd = 0x8BBD2;
inline constexpr uint32_t kShowResultsScreen = 0x8BDDA;

// Party management.
inline constexpr uint32_t kRunShopScreen = 0x87684;
inline constexpr uint32_t kRunShopScreenNoPassword = 0x8768E;  // second entry of runShopScreen
inline constexpr uint32_t kRunLevelEnd = 0x89C00;

// Presentation sequences.
inline constexpr uint32_t kRunIntroSequence = 0x85730;
inline constexpr uint32_t kRunEndingSequence = 0x86DD4;

}  // namespace game::flow::entry
