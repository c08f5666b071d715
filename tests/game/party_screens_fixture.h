// Shared fixture of the party screen tests: A5 on the game variables, a character and price block,
// the two players' profiles and entities, the bar mask table the screen set-ups build, and small
// readers for registers and flags.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/party/party_vars.h"
#include "game/registry.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"

namespace game::party::test {

using vxtest::gamevars::A5;
inline uint32_t var(int32_t offset) { return A5 + static_cast<uint32_t>(offset); }
inline const uint32_t kProfile1 = var(kPlayer1Profile);
inline const uint32_t kProfile2 = var(kPlayer2Profile);
inline const uint32_t kEntity1 = var(kPlayer1Entity);
inline const uint32_t kEntity2 = var(kPlayer2Entity);
inline constexpr uint32_t kTables = 0x200000;        // [characterTables]
inline constexpr uint32_t kPriceBlock = 0x201000;    // [priceAndTitleDataPtr]
inline constexpr uint32_t kScreens = 0x150000;      // first long of screenBuffers

class PartyScreensTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
        pokeLong(var(kCharacterTables), kTables);
        pokeLong(var(kPriceAndTitleDataPtr), kPriceBlock);
    }

    static bool flagN() { return (Sim68k::statusRegister & Sim68k::kFlagN) != 0; }
    static bool flagZ() { return (Sim68k::statusRegister & Sim68k::kFlagZ) != 0; }
    static uint32_t sp() { return static_cast<uint32_t>(Sim68k::registerFile[15].value); }

    // Lets a test fake routines that the registry knows only as labels inside others (drawItemList
    // inside drawOnePlayerShopLists, quitToTitle inside gameMain): the registry with rows of their
    // own for them.
    void registerLabelsAsRoutines(std::initializer_list<std::pair<uint32_t, const char*>> labels) {
        const auto rows = game::routineRegistry();
        rows_.assign(rows.begin(), rows.end());
        const auto pieces = game::gameMainPieces();
        pieces_.assign(pieces.begin(), pieces.end());
        for (const auto& [address, name] : labels) {
            const auto at = std::lower_bound(rows_.begin(), rows_.end(), address,
                                             [](const Sim68k::RoutineEntry& r, uint32_t a) { return r.entry < a; });
            rows_.insert(at, Sim68k::RoutineEntry{address, name, nullptr});
            std::erase(pieces_, address);
        }
        useRoutines(rows_, pieces_);
    }

    // The table the shop and tally set-ups build: entry k has its k leftmost of 64 pixels set.
    void writeBarMaskTable() {
        const uint32_t base = var(kScratchArea);
        pokeLong(var(kBarMaskTableBase), base);
        for (uint32_t k = 0; k <= kLastBarMask; ++k) {
            const uint64_t mask = k == 0 ? 0 : ~uint64_t{0} << (64 - k);
            pokeLong(base + 8 * k, static_cast<uint32_t>(mask >> 32));
            pokeLong(base + 8 * k + 4, static_cast<uint32_t>(mask));
        }
    }

private:
    std::vector<Sim68k::RoutineEntry> rows_;
    std::vector<uint32_t> pieces_;
};

}  // namespace game::party::test
