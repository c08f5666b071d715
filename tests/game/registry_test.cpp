#include <gtest/gtest-spi.h>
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

TEST_F(Registry, UnbuiltGameRoutineFailsTheTestThatReachesIt) {
    for (const RoutineEntry& row : game::routineRegistry()) {
        if (row.fn != nullptr) continue;
        static std::string name;
        name = row.name;
        EXPECT_NONFATAL_FAILURE(call(row.entry), name);
        return;
    }
    GTEST_SKIP() << "every routine is built";
}

}  // namespace
