// Register lists the sound routines save, and the operands of the driver's two records (the
// common spellings are in game/routine_ops.h).
#pragma once

#include <cstdint>

#include "game/routine_ops.h"
#include "runtime/ops.h"

namespace game::sound {

inline Sim68k::RegisterList d0a5() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeSingleRegister(D(0)), makeSingleRegister(A(5))));
}
inline Sim68k::RegisterList d0a5a6() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeSingleRegister(D(0)), makeRegisterRange(A(5), A(6))));
}
inline Sim68k::RegisterList d0d1a0a5() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(1)),
                                         makeRegisterPair(makeSingleRegister(A(0)), makeSingleRegister(A(5)))));
}
inline Sim68k::RegisterList d0d1a0a1a5() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(1)),
                                         makeRegisterPair(makeRegisterRange(A(0), A(1)), makeSingleRegister(A(5)))));
}
inline Sim68k::RegisterList d0d1a0a2a5() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(1)),
                                         makeRegisterPair(makeRegisterRange(A(0), A(2)), makeSingleRegister(A(5)))));
}
inline Sim68k::RegisterList d1d7a0a6() {
    using namespace Sim68k;
    return RegisterList(makeRegisterPair(makeRegisterRange(D(1), D(7)), makeRegisterRange(A(0), A(6))));
}
inline Sim68k::RegisterList d0d1() { return range(Sim68k::D(0), Sim68k::D(1)); }

// d16(A0): a field of the SoundChannel being stepped.
inline Sim68k::MemoryLocation& ch(int32_t offset) { return Sim68k::eaDisp16(Sim68k::A(0), offset); }
// d16(A5) inside the driver: a SoundDriverState field.
inline Sim68k::MemoryLocation& drv(int32_t offset) { return Sim68k::eaDisp16(Sim68k::A(5), offset); }

}  // namespace game::sound

// A host-service call in the game's form: A4 pushed, loaded with the service base, the service
// called at its displacement, A4 popped; four steps from `pc` (odd, so 2 apart).
#define VX_SOUND_SERVICE(pc, slot)                                                                  \
    VX_STEP(pc) { ::Sim68k::movemLPredec(only(::Sim68k::A(4)), sp()); }                             \
    VX_STEP((pc) + 2) { ::Sim68k::moveaL(::Sim68k::eaAbsLong(kServiceBase3), ::Sim68k::A(4)); }     \
    VX_STEP((pc) + 4) { ::Sim68k::jsrEa(::Sim68k::eaDisp16(::Sim68k::A(4), serviceDisplacement(slot))); } \
    VX_STEP((pc) + 6) { ::Sim68k::movemLPostinc(sp(), only(::Sim68k::A(4))); }
