// Spellings every translated routine uses: the A5-relative operand of a game variable, the
// A3-relative operand of a custom-chip register, stack pushes and pops, and register lists.
// Subsystem namespaces inside `game` find them without qualification.
#pragma once

#include <cstdint>

#include "runtime/ops.h"

namespace game {

// d16(A5): a game variable, with A5 as the routine finds it (0xA606C in the game).
inline Sim68k::MemoryLocation& var(int32_t offset) { return Sim68k::eaDisp16(Sim68k::A(5), offset); }
// d16(A3): a custom-chip register, A3 holding 0xDFF000.
inline Sim68k::MemoryLocation& chip(int32_t offset) { return Sim68k::eaDisp16(Sim68k::A(3), offset); }

inline Sim68k::Register& sp() { return Sim68k::activeStackPointer(); }
// -(SP) and (SP)+ of each size.
inline Sim68k::MemoryLocation& pushW() { return Sim68k::eaPreDecW(sp()); }
inline Sim68k::MemoryLocation& pushL() { return Sim68k::eaPreDecL(sp()); }
inline Sim68k::MemoryLocation& popW() { return Sim68k::eaPostIncW(sp()); }
inline Sim68k::MemoryLocation& popL() { return Sim68k::eaPostIncL(sp()); }

inline Sim68k::RegisterList only(const Sim68k::Register& r) {
    return Sim68k::RegisterList(Sim68k::makeSingleRegister(r));
}
inline Sim68k::RegisterList range(const Sim68k::Register& first, const Sim68k::Register& last) {
    return Sim68k::RegisterList(Sim68k::makeRegisterRange(first, last));
}
// D0-D7/A0-A6: everything but the stack pointer.
inline Sim68k::RegisterList allButSp() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(7)), makeRegisterRange(A(0), A(6))));
}

// D0-D1/A0: what the set-animation sequence keeps.
inline Sim68k::RegisterList animationSaveList() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(1)), makeSingleRegister(A(0))));
}

}  // namespace game

// Start animation D0.w on A6 from its first script word, when A6 has an animation table; D0, D1
// and A0 come back. Ten steps from `pc`, two bytes apart. The record fields come from
// game/game_vars.h, which the expanding file includes.
#define GAME_SET_ANIMATION(pc)                                                                          \
    VX_STEP(pc) { ::Sim68k::movemLPredec(::game::animationSaveList(), ::game::sp()); }                    \
    VX_STEP((pc) + 2) { ::Sim68k::tstL(::Sim68k::eaDisp16(::Sim68k::A(6), kEntityAnimTablePtr)); }       \
    VX_STEP((pc) + 4) { if (::Sim68k::branchTaken(::Sim68k::kEQ)) VX_JUMP((pc) + 18); }                   \
    VX_STEP((pc) + 6) {                                                                                   \
        ::Sim68k::moveWEa(::Sim68k::eaDisp16(::Sim68k::A(6), kEntityAnimIndex),                           \
                          ::Sim68k::eaDisp16(::Sim68k::A(6), kEntityPrevAnimIndex));                      \
    }                                                                                                     \
    VX_STEP((pc) + 8) { ::Sim68k::moveW(::Sim68k::D(0).getWord(), ::Sim68k::eaDisp16(::Sim68k::A(6), kEntityAnimIndex)); } \
    VX_STEP((pc) + 10) { ::Sim68k::moveaL(::Sim68k::eaDisp16(::Sim68k::A(6), kEntityAnimTablePtr), ::Sim68k::A(0)); } \
    VX_STEP((pc) + 12) { ::Sim68k::addW(::Sim68k::D(0).getWord(), ::Sim68k::D(0)); }                      \
    VX_STEP((pc) + 14) {                                                                                  \
        ::Sim68k::addaWEa(::Sim68k::eaIndexWord(::Sim68k::A(0), 0, ::Sim68k::D(0).getLong()), ::Sim68k::A(0)); \
    }                                                                                                     \
    VX_STEP((pc) + 16) { ::Sim68k::moveL(::Sim68k::A(0).getLong(), ::Sim68k::eaDisp16(::Sim68k::A(6), kEntityScriptPtr)); } \
    VX_STEP((pc) + 18) { ::Sim68k::movemLPostinc(::game::sp(), ::game::animationSaveList()); }
