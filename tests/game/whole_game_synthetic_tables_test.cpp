// The synthetic game's image carries the tables the game reads addresses from, as the game image
// does: a missing one sends the game to address 0 (a blit, a redraw mark or a probe silently not
// done) or runs bytes that are no script as one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/bobs/bobs_vars.h"
#include "game/helpers/helpers_vars.h"
#include "game/playfield/playfield_vars.h"
#include "game/players/players_vars.h"
#include "game/update/update_vars.h"
#include "runtime/dispatch.h"
#include "runtime/hook.h"
#include "runtime/machine.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_game.h"

namespace {

using namespace Sim68k;

class SyntheticTables : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        std::string error;
        ASSERT_TRUE(run_.freshMachine(&error)) << error;
        hookProbe = nullptr;  // no vertical blanks: single routines are called below
    }

    vxtest::SyntheticGame game_ = vxtest::buildSyntheticGame();
    vxtest::GameRun run_{game_};
};

// Every entry of the image's tables of entry addresses leads to an instruction of a routine.
TEST_F(SyntheticTables, AddressTablesLeadToInstructions) {
    struct Table {
        const char* name;
        uint32_t first;    // the first entry's long
        uint32_t entries;
        uint32_t stride;
    };
    const Table tables[] = {
        {"bob16VariantTable", game::bobs::kBob16VariantTable, 4, 4},
        {"bob32VariantTable", game::bobs::kBob32VariantTable, 8, 4},
        {"areaSizeTable's routines", game::playfield::kAreaSizeTable + 4, 10, 8},
        {"directionVectorA's handlers", game::helpers::kVectorTableA, 16, 4},
        {"directionVectorB's handlers", game::helpers::kVectorTableB, 16, 4},
        {"directionVectorC's handlers", game::helpers::kVectorTableC, 16, 4},
        {"directionVectorD's handlers", game::helpers::kVectorTableD, 16, 4},
        {"controlModeHandlers but mode 0", game::players::kControlModeHandlers + 4, 6, 4},
    };
    for (const Table& t : tables) {
        for (uint32_t i = 0; i < t.entries; ++i) {
            const uint32_t target = readLong(t.first + i * t.stride);
            EXPECT_NE(routineIndexAt(target), kNoRoutine) << t.name << " entry " << i;
            EXPECT_NE(labelTable[target >> 1], kNoLabel) << t.name << " entry " << i << std::hex << ": 0x" << target;
        }
    }
    // The column masks of the area marks: an area starting in column c covers c and on.
    for (uint32_t code = 0; code < 10; ++code) {
        const uint32_t masks = readLong(game::playfield::kAreaMaskTablePtrs + 4 * code);
        for (uint32_t c = 0; c < 21; ++c) {
            EXPECT_EQ(readLong(masks + 4 * c) & (1u << c), 0u) << "size code " << code << " column " << c;
            EXPECT_EQ(readLong(masks + 4 * c) & ((1u << c) - 1), (1u << c) - 1) << "size code " << code;
        }
    }
}

// An effect runs its script from the spawn on: it shows its frames and ends itself within a few
// frames, saying nothing.
TEST_F(SyntheticTables, EffectScriptsEndTheirEffect) {
    namespace update = game::update;
    const uint32_t record = game::vars::kVariables + static_cast<uint32_t>(game::vars::kEffectPool);
    for (const uint32_t script : {update::kColumnScript, update::kEffectScriptG, update::kEffectScriptB,
                                  update::kEffectScriptA, update::kEffectScriptC, update::kEffectScriptH,
                                  update::kEffectScriptD, update::kEffectScriptE}) {
        SCOPED_TRACE(script);
        writeLong(record + game::vars::kEntityScriptPtr, script);
        writeByte(record + game::vars::kEntityStateFlags, 0x81);
        A(6).value = static_cast<int32_t>(record);
        A(5).value = static_cast<int32_t>(game::vars::kVariables);
        testing::internal::CaptureStderr();
        int frames = 0;
        while (frames < 10 && (readByte(record + game::vars::kEntityStateFlags) & 0x80) != 0) {
            call(update::entry::kRunEntityScript);
            ++frames;
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(frames, 3) << "two frames shown, then the end";
        EXPECT_EQ(readLong(record + game::vars::kEntityScriptPtr), script + 12) << "it stays on its end";
    }
}

}  // namespace
