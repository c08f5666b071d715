// Shared fixture of the fire and shot tests: A5 on the game variables, a firer in enemy record 0,
// the direction, foot-offset and muzzle tables of the image, sprite slots, fresh pool cursors,
// and fakes for the host's muzzle and launch services and for playSound. The tests live inside
// game::weapons so that its names win over the shared header's.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/weapons/weapons_vars.h"
#include "runtime/flags.h"
#include "runtime/machine.h"
#include "tests/game/weapons_vars_fixture.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"

namespace game::weapons::test {

inline uint32_t shot(int n) { return var(kShotPool) + static_cast<uint32_t>(n * kEntityRecordSize); }
inline uint32_t effect(int n) { return var(kEffectPool) + static_cast<uint32_t>(n * kEntityRecordSize); }
inline const uint32_t kFirer = var(kEntityTable);

// Direction codes and their 8-way indices as the tables below give them.
inline constexpr uint16_t kUp = 1, kDown = 2, kLeft = 4, kRight = 8;
inline constexpr uint16_t kOctantDirection[8] = {1, 9, 8, 10, 2, 6, 4, 5};
inline constexpr uint32_t kOctantToDirectionTable = 0x98438;
inline constexpr uint32_t kDirectionToOctantTable = 0x9844A;
inline constexpr uint32_t kFootOffsetTable = 0x9C1EE;
inline constexpr uint32_t kRandomTable = 0x80F24;
inline constexpr int32_t kRandomTableIndex = 0xC70;
inline constexpr uint32_t kVectorTableC = 0x980F8;  // 16 handler longs
inline constexpr uint32_t kVectorTableD = 0x98146;
inline constexpr uint32_t kVectorZero = 0x98186, kVectorRight = 0x981A4, kVectorDown = 0x981B6;
inline constexpr uint32_t kFirerSizeClass = 1;   // foot offset (8, 12)
inline constexpr uint32_t kShotSizeClass = 2;    // foot offset (3, 5)

class FireTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
        for (uint16_t k = 0; k < 8; ++k) {
            pokeByte(kOctantToDirectionTable + k, static_cast<uint8_t>(kOctantDirection[k]));
            pokeByte(kDirectionToOctantTable + kOctantDirection[k], static_cast<uint8_t>(k));
        }
        const int16_t foot[][2] = {{0, 0}, {8, 12}, {3, 5}};
        for (uint32_t c = 0; c < 3; ++c) {
            pokeWord(kFootOffsetTable + 4 * c, static_cast<uint16_t>(foot[c][0]));
            pokeWord(kFootOffsetTable + 4 * c + 2, static_cast<uint16_t>(foot[c][1]));
        }
        // Facing right, vector D points ahead and vector C down; other codes give no vector.
        for (uint32_t code = 0; code < 16; ++code) {
            pokeLong(kVectorTableD + 4 * code, code == kRight ? kVectorRight : kVectorZero);
            pokeLong(kVectorTableC + 4 * code, code == kRight ? kVectorDown : kVectorZero);
        }
        // Muzzle pairs: octant k gives (10 + k, 20 + k); the placed-shot table (30 + k, 40 + k).
        for (uint16_t k = 0; k < 8; ++k) {
            pokeWord(kShotMuzzleOffsets + 4u * k, static_cast<uint16_t>(10 + k));
            pokeWord(kShotMuzzleOffsets + 4u * k + 2, static_cast<uint16_t>(20 + k));
            pokeWord(kPlacedShotMuzzleOffsets + 4u * k, static_cast<uint16_t>(30 + k));
            pokeWord(kPlacedShotMuzzleOffsets + 4u * k + 2, static_cast<uint16_t>(40 + k));
        }
        // Slot n: graphics 0x00300000 + n, size class 2.
        for (int32_t slot : {kSpriteSlot1, kSpriteSlot4, kSpriteSlot5, kSpriteSlot15, kSpriteSlot18,
                             kSpriteSlot30, kSpriteSlot42}) {
            pokeLong(var(slot), 0x00300000u + static_cast<uint32_t>(slot));
            pokeWord(var(slot) + 4, kShotSizeClass);
        }
        resetPools();
        // The firer: at (200, 300), facing right, layer 2, enemy side.
        pokeWord(kFirer + kEntityX, 200);
        pokeWord(kFirer + kEntityY, 300);
        pokeWord(kFirer + kEntityFacing, kRight);
        pokeWord(kFirer + kEntityLayer, 2);
        pokeWord(kFirer + kEntitySizeClass, kFirerSizeClass);
        pokeLong(kFirer + kEntityMuzzleOffsets, kShotMuzzleOffsets);
        pokeByte(kFirer + kEntitySide, 0x05);
        pokeByte(kFirer + kEntityType, 0x11);
        pokeByte(kFirer + kEntityColour, 7);
        pokeByte(kFirer + kEntityStateFlags, 0xC1);
        setA(6, kFirer);
        fakeHostService(13, [] {
            // x, y := the pair at A2 + D0.w.
            const uint32_t at = static_cast<uint32_t>(Sim68k::A(2).value) + (Sim68k::D(0).getWord());
            const uint32_t s = static_cast<uint32_t>(Sim68k::A(4).value);
            Sim68k::writeWord(s + kEntityX, Sim68k::readWord(at));
            Sim68k::writeWord(s + kEntityY, Sim68k::readWord(at + 2));
        });
        fakeHostService(4, [] {
            // The eight-way step: axes keep the speed, diagonals take (3s + 1) / 4.
            const int32_t s = static_cast<int16_t>(Sim68k::D(0).getWord());
            const uint16_t code = Sim68k::D(1).getWord() & 15;
            const bool diagonal = (code & 3) != 0 && (code & 12) != 0;
            const int32_t v = diagonal ? (3 * s + 1) / 4 : s;
            const int32_t x = (code & 8) ? v : (code & 4) ? -v : 0;
            const int32_t y = (code & 2) ? v : (code & 1) ? -v : 0;
            Sim68k::D(0).setWord(static_cast<uint16_t>(x));
            Sim68k::D(1).setWord(static_cast<uint16_t>(y));
        });
        fakeRoutine(entry::kPlaySound);
    }

    void resetPools() {
        pokeLong(var(kShotPoolCursor), var(kShotPool));
        pokeWord(var(kShotPoolLeft), kShotPoolSize);
        pokeLong(var(kEffectPoolCursor), var(kEffectPool));
        pokeWord(var(kEffectPoolLeft), kEffectPoolSize);
    }
    void fillShotPool() {
        for (int i = 0; i < kShotPoolSize; ++i) pokeByte(shot(i) + kEntityStateFlags, 0x80);
    }
    // The next random bytes drawn, in order.
    void setRandom(std::initializer_list<uint8_t> bytes) {
        pokeWord(var(kRandomTableIndex), 0);
        uint32_t i = 1;
        for (uint8_t b : bytes) pokeByte(kRandomTable + i++, b);
    }

    // The contract registers a fire routine is entered with.
    void contract(uint32_t speed, uint32_t power, uint32_t range, uint32_t impact, uint32_t pattern = 0) {
        setD(0, speed);
        setD(1, power);
        setD(2, range);
        setD(3, impact);
        setD(4, pattern);
        setD(5, 0);
        pokeByte(kFirer + kEntityShotSpeed, static_cast<uint8_t>(speed));
        pokeWord(kFirer + kEntityWeaponPower, static_cast<uint16_t>(power));
    }

    // The active records of the shot pool, in pool order.
    std::vector<uint32_t> liveShots() const {
        std::vector<uint32_t> out;
        for (int i = 0; i < kShotPoolSize; ++i) {
            if (peekByte(shot(i) + kEntityStateFlags) & 0x80) out.push_back(shot(i));
        }
        return out;
    }
    int16_t sword(uint32_t address) const { return static_cast<int16_t>(peekWord(address)); }

    static bool flagN() { return (Sim68k::statusRegister & Sim68k::kFlagN) != 0; }
    static bool flagZ() { return (Sim68k::statusRegister & Sim68k::kFlagZ) != 0; }
};

}  // namespace game::weapons::test
