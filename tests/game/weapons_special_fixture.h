// Shared fixture of the special-power tests: A5 on the game variables, record addresses, small
// readers for registers and flags, and fakes of the neighbours the specials call: spawnShot with a
// shot pool of a chosen number of free records, playSound, octantToDirection, the step of a
// direction and placeAtHotspot.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/weapons/weapons_vars.h"
#include "runtime/machine.h"
#include "tests/game/weapons_vars_fixture.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"

namespace game::weapons::test {

inline uint32_t record(int n) { return var(kEntityTable) + static_cast<uint32_t>(n * kEntityRecordSize); }
inline uint32_t field(uint32_t rec, int32_t offset) { return rec + static_cast<uint32_t>(offset); }
inline const uint32_t kPlayer1 = var(kPlayer1Entity);
inline const uint32_t kPlayer2 = var(kPlayer2Entity);
inline constexpr int kFirstShotRecord = 51;

// The direction code the fake octantToDirection gives for octant i: distinct for every octant.
inline constexpr uint16_t directionOf(uint32_t octant) { return static_cast<uint16_t>(0x40 + (octant & 7)); }

class SpecialsTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
    }

    static bool flagN() { return (Sim68k::statusRegister & Sim68k::kFlagN) != 0; }
    static uint32_t sp() { return static_cast<uint32_t>(Sim68k::registerFile[15].value); }

    // spawnShot from its contract: the next shot record while `freeShots` last, with the speed,
    // energy, range and impact kind passed, the owner's position, layer, facing and weapon, a
    // class that collides with the map and frame 3; else nullEntity, D0 = -1 and N.
    void fakeShotPool(int freeShots) {
        freeShots_ = freeShots;
        shots_.clear();
        fakeRoutine(entry::kSpawnShot, [this] {
            using namespace Sim68k;
            if (freeShots_ == 0) {
                A(4).value = static_cast<int32_t>(kNull);
                D(0).value = -1;
                statusRegister = (statusRegister & ~0x1Fu) | kFlagN;
                return;
            }
            --freeShots_;
            const uint32_t shot = record(kFirstShotRecord + static_cast<int>(shots_.size()));
            const uint32_t owner = static_cast<uint32_t>(A(6).value);
            for (int32_t i = 0; i < kEntityRecordSize; ++i) writeByte(shot + static_cast<uint32_t>(i), 0);
            writeWord(field(shot, kEntityX), static_cast<uint16_t>(readWord(field(owner, kEntityX)) + 4));
            writeWord(field(shot, kEntityY), static_cast<uint16_t>(readWord(field(owner, kEntityY)) + 4));
            writeWord(field(shot, kEntityLayer), readWord(field(owner, kEntityLayer)));
            writeWord(field(shot, kEntityFacing), readWord(field(owner, kEntityFacing)));
            writeByte(field(shot, kEntityWeaponKind), readByte(field(owner, kEntityWeaponKind)));
            writeWord(field(shot, kEntitySpeed), D(0).getWord());
            writeByte(field(shot, kEntityEnergy), D(1).getByte());
            writeWord(field(shot, kEntityRange), D(2).getWord());
            writeWord(field(shot, kEntityImpactKind), D(3).getWord());
            writeByte(field(shot, kEntityClass), 0x09);
            writeByte(field(shot, kEntityStateFlags), 0x81);
            writeWord(field(shot, kEntityFrame), 3);
            shots_.push_back(shot);
            A(4).value = static_cast<int32_t>(shot);
            statusRegister &= ~0x1Fu;
        });
    }
    const std::vector<uint32_t>& shots() const { return shots_; }

    // The neighbours the specials call, faked from their contracts.
    void fakeNeighbours() {
        fakeShotPool(45);
        fakeRoutine(entry::kPlaySound);
        fakeRoutine(entry::kPlaceAtHotspot, [] {
            Sim68k::D(0).value = 0x1111;
            Sim68k::D(1).value = 0x2222;
        });
        fakeRoutine(entry::kOctantToDirection, [] {
            Sim68k::D(0).setWord(directionOf(Sim68k::D(0).getLong()));
        });
        fakeRoutine(entry::kVelocityFromDirection, [] {
            Sim68k::D(0).value = 7;
            Sim68k::D(1).value = -3;
        });
    }

private:
    int freeShots_ = 0;
    std::vector<uint32_t> shots_;
};

}  // namespace game::weapons::test
