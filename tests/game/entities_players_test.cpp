/*
 * Runs the routines that spawn, respawn and set up the two players on the simulated 68000, then
 * checks the memory they leave. The fixture builds character, weapon, partner and animation tables
 * at fixed addresses, points the game's variables at them, and replaces the sprite loader and the
 * stats routine with fakes. A test pokes its inputs, calls a routine by its entry address and
 * reads back fields of record 20 (player 1) and record 21 (player 2). Weapon and reload values
 * differ per character, so a wrong table index shows up as a wrong field.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/entities_fixture.h"

namespace game::entities::test {
namespace {

// The tables sit 0x1000 apart below the heap, so sprite loads growing upwards from the heap base
// cannot overwrite them.
constexpr uint32_t kHeap = 0x180000;
constexpr uint32_t kCharacterDefs = 0x150000;  // six longs, then the definitions
constexpr uint32_t kWeapons = 0x151000;
constexpr uint32_t kPartnerParams = 0x152000;
constexpr uint32_t kAnimTable = 0x153000;
constexpr uint32_t kSpriteFile = 0x154000;
constexpr uint32_t kCheckpoints = 0x155000;

class Players : public EntitiesTest {
protected:
    void SetUp() override {
        EntitiesTest::SetUp();
        pokeLong(var(kGameHeapBase), kHeap);
        pokeLong(var(kCharacterDefsPtr), kCharacterDefs);
        pokeLong(var(kWeaponDefsPtr), kWeapons);
        pokeLong(var(kPartnerParamsPtr), kPartnerParams);
        // Characters count from 1 while the tables count from 0: character 3 uses c = 2, with its
        // definition at 0x150140 and its 10-byte weapon entry at kWeapons + 20.
        for (uint32_t c = 0; c < 6; ++c) {
            const uint32_t def = kCharacterDefs + 0x100 + 0x20 * c;
            pokeLong(kCharacterDefs + 4 * c, def);
            pokeLong(def + 0x00, kAnimTable);
            pokeWord(def + 0x04, static_cast<uint16_t>(0x80 | (c + 1)));  // bit 7 is masked off
            pokeLong(def + 0x0C, 0x00AB0000 + c);
            pokeWord(def + 0x12, 2);
            pokeWord(def + 0x14, static_cast<uint16_t>(10 + c));
            pokeLong(def + 0x16, kSpriteFile);
            pokeWord(kWeapons + 10 * c + 0, static_cast<uint16_t>(0x0105 + c));
            pokeWord(kWeapons + 10 * c + 4, static_cast<uint16_t>(0x0207 + c));
        }
        // The first word is an offset from the table's own start, which is why the script pointer
        // is expected at kAnimTable + 0x20.
        pokeWord(kAnimTable + 0, 0x20);
        // These three words are what a partner playing character 3 must end up with in
        // kPartnerGoalOptions.
        for (uint16_t w = 0; w < 3; ++w) pokeWord(kPartnerParams + 12 + 2 * w, 0x700 + w);
        // The life count is the low byte of the word; the high byte can be non-zero while no lives
        // remain.
        pokeWord(var(kPlayerLives), 3);
        pokeWord(var(kPlayerLives + 2), 3);
        // Each sprite file loads 0x1000 bytes of size class 4 with colour 5.
        fakeRoutine(entry::kLoadSpriteBank, [this] {
            // A4 carries the load address in and the end address out, so a second load lands
            // directly behind the first, at kHeap + 0x1000.
            setA(0, a(4));
            setA(4, a(4) + 0x1000);
            setD(7, 4);
            setD(6, 0x1000);
            pokeByte(var(kBobFillColour), 5);
        });
        // Faked without an action, so the tests count its calls and do not depend on its results.
        fakeRoutine(entry::kInitCharacterStats);
    }
};

TEST_F(Players, ANewGameBuildsBothPlayersBehindTheirGraphics) {
    pokeWord(var(kPlayerCharacter), 2);
    pokeWord(var(kPlayerCharacter + 2), 3);
    // Partner control on record 21 is what makes the goal options checked at the end of this test
    // get copied.
    pokeWord(field(21, kEntityControlMode), kPartnerControl);
    pokeWord(var(kPartnerGoalOptionIndex), 4);
    pokeByte(var(kJoystickPort0), 0x11);
    pokeWord(field(20, kEntityWeaponPower), 0x8000);
    call(entry::kSpawnPlayersForLevel);
    EXPECT_EQ(peekWord(var(kCameraX)), 528);
    EXPECT_EQ(peekWord(var(kCameraY)), 1536);
    struct Expect {
        int record;
        uint16_t x;
        uint8_t side, weapon;
        uint32_t graphics;
        int32_t slot;
    };
    // Player 1 stands at the camera position and player 2 32 pixels to its right (528 + 32 = 560).
    // The weapon number equals the chosen character because the fixture numbers them alike.
    for (const Expect& e : {Expect{20, 528, 0x80, 2, kHeap, kPlayer1SpriteGraphics},
                            Expect{21, 560, 0x81, 3, kHeap + 0x1000, kPlayer2SpriteGraphics}}) {
        const int n = e.record;
        EXPECT_EQ(peekWord(field(n, kEntityX)), e.x);
        EXPECT_EQ(peekWord(field(n, kEntityPrevX)), e.x);
        EXPECT_EQ(peekWord(field(n, kEntityY)), 1536);
        EXPECT_EQ(peekWord(field(n, kEntityLayer)), 4);
        EXPECT_EQ(peekByte(field(n, kEntitySide)), e.side);
        EXPECT_EQ(peekByte(field(n, kEntityClass)), 0x81);
        EXPECT_EQ(state(n), 0xB0);
        EXPECT_EQ(peekByte(field(n, kEntityDrawFlags)), 0x02);
        EXPECT_EQ(peekWord(field(n, kEntityFacing)), 1);
        EXPECT_EQ(peekLong(field(n, kEntityScriptPtr)), kAnimTable + 0x20);
        EXPECT_EQ(peekLong(field(n, kEntityBehaviourPtr)), entry::kPlayerBehaviour);
        EXPECT_EQ(peekByte(field(n, kEntityWeaponKind)), 0x80 | e.weapon);
        // For player 2, weapon 3 has the words 0x0107 and 0x0209; their low bytes give speed 7 and
        // range 9, and the definition gives a reload period of 12.
        EXPECT_EQ(peekByte(field(n, kEntityShotSpeed)), 0x05 + e.weapon - 1);
        EXPECT_EQ(peekByte(field(n, kEntityShotRange)), 0x07 + e.weapon - 1);
        EXPECT_EQ(peekWord(field(n, kEntityReloadPeriod)), 10 + e.weapon - 1);
        EXPECT_EQ(peekByte(field(n, kEntitySpecialChargeTime)), 0xFF);
        EXPECT_EQ(peekWord(field(n, kEntitySpeed)), 0xFFFF);
        EXPECT_EQ(peekWord(field(n, kEntityAiLevel)), 0xFFFF);
        EXPECT_EQ(peekByte(field(n, kEntityEnergy)), 0xFF);
        EXPECT_EQ(peekLong(field(n, kEntityGraphicsPtr)), e.graphics);
        EXPECT_EQ(peekWord(field(n, kEntitySizeClass)), 4);
        EXPECT_EQ(peekByte(field(n, kEntityColour)), 5);
        EXPECT_EQ(peekLong(var(e.slot)), e.graphics);
        EXPECT_EQ(peekWord(var(e.slot + kSpriteSlotSizeClass)), 4);
        // The slot holds the colour byte 5 in both halves of its word, unlike the single byte in
        // the entity record.
        EXPECT_EQ(peekWord(var(e.slot + kSpriteSlotColour)), 0x0505);
    }
    EXPECT_EQ(peekWord(field(20, kEntityWeaponPower)), 0x8000);  // left for initCharacterStats
    // Two loads of 0x1000 bytes move the heap top, and the level's own heap begins there, so the
    // player graphics stay below it.
    EXPECT_EQ(peekLong(var(kHeapTop)), kHeap + 0x2000);
    EXPECT_EQ(peekLong(var(kLevelHeapBase)), kHeap + 0x2000);
    EXPECT_EQ(peekLong(var(kPlayerGraphicsSize)), 0x2000u);
    EXPECT_EQ(peekByte(var(kJoystickPort0)), 0);
    EXPECT_EQ(peekByte(var(kLevelSetupMark)), 0xFF);
    // Only the partner takes its goal options.
    EXPECT_EQ(peekWord(var(kPartnerGoalOptionIndex)), 0);
    EXPECT_EQ(peekWord(var(kPartnerGoalOptions)), 0x700);
    EXPECT_EQ(peekWord(var(kPartnerGoalOptions + 4)), 0x702);
    // One call serves both players.
    EXPECT_EQ(callsOf(entry::kInitCharacterStats).size(), 1u);
}

// The two cases stop at different stages. Player 1 has a character but no lives: it is still
// positioned at X 528 and then left inactive. Player 2 has no character: its class and side are
// set, but X stays 0. Only one sprite load takes place, hence the size of 0x1000.
TEST_F(Players, NoCharacterOrNoLivesLeavesTheRecordInactive) {
    pokeWord(var(kPlayerCharacter), 1);
    pokeWord(var(kPlayerCharacter + 2), 0);
    pokeWord(var(kPlayerLives), 0x8000);  // the count byte is 0
    setState(21, 0xFF);
    call(entry::kSpawnPlayersForLevel);
    EXPECT_EQ(state(20), 0);
    EXPECT_EQ(peekByte(field(20, kEntityDrawFlags)), 0);
    EXPECT_EQ(peekByte(field(20, kEntityRefreshFlags)) & 0x20, 0x20);
    EXPECT_EQ(peekWord(field(20, kEntityX)), 528);
    EXPECT_EQ(state(21), 0);
    EXPECT_EQ(peekByte(field(21, kEntityClass)), 0x81);
    EXPECT_EQ(peekByte(field(21, kEntitySide)), 0x81);
    EXPECT_EQ(peekWord(field(21, kEntityX)), 0);
    EXPECT_EQ(peekLong(var(kPlayerGraphicsSize)), 0x1000u);
    EXPECT_EQ(callsOf(entry::kLoadSpriteBank).size(), 1u);
}

TEST_F(Players, AFilledSpriteSlotIsNotLoadedAgain) {
    pokeWord(var(kPlayerCharacter), 1);
    pokeLong(var(kPlayer1SpriteGraphics), 0x00190000);
    // A marker that matches neither the slot nor the heap: if it survives, the spawn wrote no
    // graphics pointer when it skipped the load.
    pokeLong(field(20, kEntityGraphicsPtr), 0x00AAAAAA);
    call(entry::kSpawnPlayersForLevel);
    EXPECT_TRUE(callsOf(entry::kLoadSpriteBank).empty());
    EXPECT_EQ(peekLong(field(20, kEntityGraphicsPtr)), 0x00AAAAAAu);
    EXPECT_EQ(peekLong(var(kHeapTop)), kHeap);
}

TEST_F(Players, CheckpointPlacementPutsWaitingPlayersBesideThePoint) {
    constexpr uint16_t kHx = 16, kHy = 40;
    // Hotspot entries are four bytes, an X word and then a Y word; entry 4 is the one subtracted
    // from the checkpoint position below.
    pokeWord(kHotspotOffsets + 4 * 4, kHx);
    pokeWord(kHotspotOffsets + 4 * 4 + 2, kHy);
    pokeLong(var(kCheckpointTablePtr), kCheckpoints);
    // Checkpoints are also X and Y word pairs, so index 2 lies 8 bytes into the table.
    pokeWord(kCheckpoints + 4 * 2, 800);
    pokeWord(kCheckpoints + 4 * 2 + 2, 600);
    pokeWord(var(kCheckpointIndex), 2);
    pokeWord(var(kCheckpointEntryCounts + 4), 1);
    // Bit 0 is set beforehand to show that reaching checkpoint 2 adds its bit and keeps the
    // others: 0x1 | 0x4 = 0x5.
    pokeLong(var(kCheckpointsReachedMask), 0x1);
    pokeLong(field(20, kEntityAnimTablePtr), kAnimTable);
    setState(20, 0x30);                                 // waiting to enter
    pokeByte(field(20, kEntityDrawFlags), 0x01);
    setState(21, 0x80);                                 // not waiting: stays where it is
    pokeWord(field(21, kEntityX), 77);
    fakeRoutine(entry::kRespawnPlayer, [] { Sim68k::D(6).value = -1; });
    fakeRoutine(entry::kTileAttrAtHotspot, [] { Sim68k::D(0).value = 0x05820002; });
    call(entry::kRespawnPlayersAtCheckpoint);
    // The respawn routine is called for both players, including the one that is not waiting and
    // keeps its place.
    EXPECT_EQ(callsOf(entry::kRespawnPlayer).size(), 2u);
    EXPECT_EQ(peekWord(var(kCameraX)), 800);
    EXPECT_EQ(peekWord(var(kCameraY)), 600);
    EXPECT_EQ(peekWord(var(kRespawnPointX)), 800);
    EXPECT_EQ(peekWord(var(kRespawnPointY)), 600);
    EXPECT_EQ(peekLong(var(kCheckpointsReachedMask)), 0x5u);
    EXPECT_EQ(peekWord(var(kCheckpointEntryCounts + 4)), 2);
    // Player 1 goes 16 pixels left of the point after the hotspot is taken off: 800 - 16 - 16 =
    // 768. Y is 600 - 40 = 560.
    EXPECT_EQ(peekWord(field(20, kEntityX)), 800 - kHx - 16);
    EXPECT_EQ(peekWord(field(20, kEntityPrevY)), 600 - kHy);
    EXPECT_EQ(state(20), 0xA0);
    EXPECT_EQ(peekByte(field(20, kEntityDrawFlags)), 0);
    EXPECT_EQ(peekByte(field(20, kEntityRefreshFlags)), 0x4F);
    EXPECT_EQ(peekWord(field(20, kEntityLayer)), 2);
    EXPECT_EQ(peekWord(field(20, kEntityFacing)), 1);
    EXPECT_EQ(peekLong(field(20, kEntityScriptPtr)), kAnimTable + 0x20);
    EXPECT_EQ(peekWord(field(21, kEntityX)), 77);
    EXPECT_EQ(state(21), 0x80);
    EXPECT_EQ(peekLong(var(kPartnerTarget)), 0u);
    EXPECT_EQ(peekWord(var(kPartnerTargetFrames)), 0xFFFF);
    // Player 2 waiting as well lands 32 pixels right of player 1.
    setState(21, 0x10);
    // The index is written again so that the second call uses the same checkpoint whatever the
    // first call left there.
    pokeWord(var(kCheckpointIndex), 2);
    call(entry::kRespawnPlayersAtCheckpoint);
    EXPECT_EQ(peekWord(field(21, kEntityX)), 800 - kHx + 16);
    EXPECT_EQ(peekWord(field(21, kEntityY)), 600 - kHy);
}

TEST_F(Players, TheDefaultSetupGivesCharactersAndControlModes) {
    // The sprite file address serves here as plain memory for the setup data, four words:
    // character and control mode for player 1, then the same pair for player 2.
    pokeLong(var(kPlayerSetupPtr), kSpriteFile);
    pokeWord(kSpriteFile, 4);
    pokeWord(kSpriteFile + 2, 1);
    pokeWord(kSpriteFile + 4, 5);
    pokeWord(kSpriteFile + 6, 6);
    call(entry::kLoadPlayerSetup);
    EXPECT_EQ(peekWord(var(kPlayerCharacter)), 4);
    EXPECT_EQ(peekWord(field(20, kEntityControlMode)), 1);
    EXPECT_EQ(peekWord(var(kPlayerCharacter + 2)), 5);
    EXPECT_EQ(peekWord(field(21, kEntityControlMode)), 6);
    // A6 is left on player 2's record, so the register is part of the checked result.
    EXPECT_EQ(a(6), var(kPlayer2Entity));
}

}  // namespace
}  // namespace game::entities::test
