#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/registry.h"
#include "runtime/dispatch.h"
#include "tests/harness/routine_harness.h"

namespace {

using namespace Sim68k;

class Registry : public vxtest::RoutineTest {};

TEST_F(Registry, ListsEveryRoutineOnceInAddressOrder) {
    const auto rows = game::routineRegistry();
    ASSERT_GE(rows.size(), 596u);
    EXPECT_EQ(rows.front().entry, 0x80000u);
    EXPECT_STREQ(rows.front().name, "gameMain");
    EXPECT_EQ(rows.back().entry, 0xA30C4u);
    std::set<std::string> names;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_TRUE(names.insert(rows[i].name).second) << "repeated name " << rows[i].name;
        if (i > 0) {
            EXPECT_LT(rows[i - 1].entry, rows[i].entry) << rows[i].name;
        }
    }
}

TEST_F(Registry, DispatchTableCoversTheCodeAreaAndNothingBelow) {
    for (uint32_t s = 0; s < (kCodeBase >> 1); ++s) ASSERT_EQ(dispatchTable[s], kNoRoutine) << s;
    for (uint32_t s = kCodeBase >> 1; s < kSlotCount; ++s) ASSERT_NE(dispatchTable[s], kNoRoutine) << s;

    struct Case {
        uint32_t address;
        uint32_t entryOfHolder;
    };
    const Case cases[] = {
        {0x80944, 0x80000},  // a code piece of gameMain inside another routine's range
        {0x80940, 0x808F8},
        {0x80948, 0x80948},
        {0x87636, 0x80000},  // quitToTitle
        {0xA30C4, 0xA30C4},
        {0xA80000, 0xA30C4},  // everything above the last entry is the last routine's
    };
    for (const Case& c : cases) {
        const RoutineSlot* slot = routineAt(c.address);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->entry, c.entryOfHolder) << std::hex << c.address << " is held by " << slot->name;
    }
}

// Second entries, shared tails and table-entered entries lie inside another routine's range: they
// have no row of their own (a row would cut the owner's text in two), yet callers and tables enter
// them by address, so the owner must hold an instruction label there.
TEST_F(Registry, EntriesInsideARoutineAreLabelsOfTheirOwner) {
    struct Case {
        uint32_t address;
        uint32_t owner;
    };
    const Case cases[] = {
        {0x814F4, 0x814EA},  // the 16-line bob of drawBob16x8
        {0x81BEE, 0x81B8E},  // blitFourPlaneRun32 behind setupBlit5Planes32's return
        {0x82A6C, 0x82A04},  // markAllTilesDirty in resetScrollState
        {0x82B48, 0x82A80},  // drawFullTileRows in redrawPlayfield
        {0x845D6, 0x845D2},  // brightenGivenPalette in brightenPaletteStep
        {0x8768E, 0x87684},  // the shop without the password page
        {0x878E6, 0x878CC},  // drawShopSpecialLists, drawShopMenuList, drawItemList
        {0x878F6, 0x878CC},
        {0x878FC, 0x878CC},
        {0x883DE, 0x883CA},  // the per-player body of resetCharacterStats
        {0x8B88A, 0x8B856},  // printTextListSmall
        {0x8C678, 0x8C656},  // showTimedTextScreen behind waitInputReleased
        {0x8CD3E, 0x8CB6E},  // drawQueuedRows, the shared tail of the layer passes
        {0x8D4B8, 0x8D44C},  // placePlayerAtCheckpoint
        {0x8D5E8, 0x8D55E},  // spawnOnePlayer
        {0x8EA8C, 0x8EA64},  // spawnColumnEffect, entered by no call but its table
        {0x8F202, 0x8F1FE},  // fireWeaponKind
        {0x90242, 0x90202},  // fireWeaponEightWaysAtSetPower, a stored routine address
        {0x92458, 0x9240C},  // loadSpriteBankRaw
        {0x9339A, 0x93398},  // pathDirectionTowardsTargets
        {0x93A7C, 0x93A5A},  // navGridBorderFill
        {0x93BF8, 0x93AAE},  // navGridFill
        {0x94A98, 0x94A48},  // applyControlByteDirect
        {0x9625E, 0x95FBA},  // endWallFollowerPause, held in a script
        {0x96A64, 0x96934},  // the five walker entries behind requestTargetPathB
        {0x96A6C, 0x96934},
        {0x99C44, 0x99BC2},  // hazardNextOp
        {0x9ACD6, 0x9ACD0},  // collectGold
        {0x9ACFC, 0x9ACFA},  // addEnergyCapped
        {0x9D1CA, 0x9D1A8},  // formatDecimal5, 3, 2 and 1
        {0x9D1EA, 0x9D1A8},
        {0x9D1FA, 0x9D1A8},
        {0x9D20A, 0x9D1A8},
        {0xA003E, 0x9FEB0},  // finalBattleRespawnInPlace inside playerDownScript
    };
    for (const Case& c : cases) {
        const RoutineSlot* slot = routineAt(c.address);
        ASSERT_NE(slot, nullptr) << std::hex << c.address;
        EXPECT_EQ(slot->entry, c.owner) << std::hex << c.address << " is held by " << slot->name;
        if (slot->fn != nullptr) {
            EXPECT_NE(labelTable[c.address >> 1], kNoLabel) << std::hex << c.address << " in " << slot->name;
        }
    }
}

// The policy for a registered routine that is not built is the runtime's own (tested there with a
// table of its own); in the game every row must now be a routine that runs.
TEST_F(Registry, EveryRowIsABuiltRoutine) {
    for (const RoutineEntry& row : game::routineRegistry()) {
        EXPECT_NE(row.fn, nullptr) << row.name << " is not built";
    }
}

}  // namespace
