// The entity table's records and pools: clearing a record, finding a free one, the three rotating
// pool allocators, emptying the pools and taking records out of play at level set-up.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/entities/entities.h"
#include "game/entities/entities_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::entities {

using namespace Sim68k;

// A4 := the first of D7.w records from A4 whose active bit is clear, else nullEntity; either is
// cleared. D7.w is the number of examined records behind it, -1 when none was free, and N tells.
void findFreeEntity(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8D2EE) { subqW(1, D(7)); }
    VX_STEP(0x8D2F1) { if (branchTaken(kMI)) VX_JUMP(0x8D2FB); }
    VX_STEP(0x8D2F3) { tstW(eaDisp16(A(4), kEntityStateWord)); }
    VX_STEP(0x8D2F5) { if (branchTaken(kPL)) VX_JUMP(0x8D2FD); }
    VX_STEP(0x8D2F7) { lea(eaDisp16(A(4), kEntityRecordSize), A(4)); }
    VX_STEP(0x8D2F9) { if (dbcc(kF, D(7))) VX_JUMP(0x8D2F3); }
    VX_STEP(0x8D2FB) { lea(var(kNullEntity), A(4)); }
    VX_STEP(0x8D2FD) { exg(A(4), A(6)); }
    VX_STEP(0x8D2FF) { VX_CALL(entry::kClearEntityRecord); }
    VX_STEP(0x8D301) { exg(A(4), A(6)); }
    VX_STEP(0x8D303) { tstW(D(7)); }
    VX_STEP(0x8D305) { VX_RETURN; }
    VX_END;
}

// One allocator per pool. The first pass scans `left` records from the cursor, the second
// (size - left) records from the pool's first; a success moves the cursor behind the record and
// keeps the pass's remaining count, a failure resets both and hands back nullEntity with N set.
#define ENTITIES_ALLOCATOR(pc, cursor, left, first, size)                                  \
    VX_STEP(pc) { moveaL(var(cursor), A(4)); }                                             \
    VX_STEP((pc) + 3) { moveWEa(var(left), D(7)); }                                        \
    VX_STEP((pc) + 5) { VX_CALL(entry::kFindFreeEntity); }                                 \
    VX_STEP((pc) + 7) { if (branchTaken(kPL)) VX_JUMP((pc) + 31); }                        \
    VX_STEP((pc) + 9) { lea(var(first), A(4)); }                                           \
    VX_STEP((pc) + 11) { moveq(size, D(7)); }                                              \
    VX_STEP((pc) + 13) { subWEa(var(left), D(7)); }                                        \
    VX_STEP((pc) + 15) { VX_CALL(entry::kFindFreeEntity); }                                \
    VX_STEP((pc) + 17) { if (branchTaken(kPL)) VX_JUMP((pc) + 31); }                       \
    VX_STEP((pc) + 19) { lea(var(first), A(4)); }                                          \
    VX_STEP((pc) + 21) { moveL(A(4).getLong(), var(cursor)); }                             \
    VX_STEP((pc) + 23) { moveWImm(size, var(left)); }                                      \
    VX_STEP((pc) + 25) { lea(var(kNullEntity), A(4)); }                                    \
    VX_STEP((pc) + 27) { moveq(0xFFFFFFFFu, D(7)); }                                       \
    VX_STEP((pc) + 29) { VX_RETURN; }                                                      \
    VX_STEP((pc) + 31) { moveL(A(4).getLong(), var(cursor)); }                             \
    VX_STEP((pc) + 33) { addLImm(kEntityRecordSize, var(cursor)); }                        \
    VX_STEP((pc) + 35) { moveW(D(7).getWord(), var(left)); }                               \
    VX_STEP((pc) + 37) { VX_RETURN; }

void allocShotEntity(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    ENTITIES_ALLOCATOR(0x8D312, kShotPoolCursor, kShotPoolLeft, kShotPool, kShotPoolSize)
    VX_END;
}

void allocEffectEntity(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    ENTITIES_ALLOCATOR(0x8D35A, kEffectPoolCursor, kEffectPoolLeft, kEffectPool, kEffectPoolSize)
    VX_END;
}

void allocEnemyEntity(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    ENTITIES_ALLOCATOR(0x8D3A2, kEnemyPoolCursor, kEnemyPoolLeft, kEntityTable, kEnemyPoolSize)
    VX_END;
}

#undef ENTITIES_ALLOCATOR

// stateFlags := 0 in `count` records from A6 on; A6 ends behind them and D7 at 0x0000FFFF.
#define ENTITIES_CLEAR_STATES(pc, count)                                       \
    VX_STEP(pc) { moveq((count) - 1u, D(7)); }                                 \
    VX_STEP((pc) + 2) { clrB(eaDisp16(A(6), kEntityStateFlags)); }             \
    VX_STEP((pc) + 4) { lea(eaDisp16(A(6), kEntityRecordSize), A(6)); }       \
    VX_STEP((pc) + 6) { if (dbcc(kF, D(7))) VX_JUMP((pc) + 2); }

// Records 22-46 and then the three column records 47-49, which follow them.
void clearEffectPools(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8D036) { lea(var(kEffectPool), A(6)); }
    ENTITIES_CLEAR_STATES(0x8D039, kEffectPoolSize)
    ENTITIES_CLEAR_STATES(0x8D041, kColumnPoolSize)
    VX_STEP(0x8D049) { VX_RETURN; }
    VX_END;
}

void clearEnemyPool(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8D058) { lea(var(kEntityTable), A(6)); }
    ENTITIES_CLEAR_STATES(0x8D05B, kEnemyPoolSize)
    VX_STEP(0x8D063) { VX_RETURN; }
    VX_END;
}

void clearShotPool(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8D06A) { lea(var(kShotPool), A(6)); }
    ENTITIES_CLEAR_STATES(0x8D06D, kShotPoolSize)
    VX_STEP(0x8D075) { VX_RETURN; }
    VX_END;
}

#undef ENTITIES_CLEAR_STATES

// Only the active bit of records 0-99 goes: the players keep bit 4 (waiting to enter), and the
// count is a word move, so D7's upper word survives.
void deactivateEnemyPool(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8D3EA) { lea(var(kEntityTable), A(6)); }
    VX_STEP(0x8D3ED) { moveWImm(kScannedRecords - 1u, D(7)); }
    VX_STEP(0x8D3EF) { bclrB(kActiveBit, eaDisp16(A(6), kEntityStateFlags)); }
    VX_STEP(0x8D3F1) { lea(eaDisp16(A(6), kEntityRecordSize), A(6)); }
    VX_STEP(0x8D3F3) { if (dbcc(kF, D(7))) VX_JUMP(0x8D3EF); }
    VX_STEP(0x8D3F5) { VX_RETURN; }
    VX_END;
}

// 29 long and 3 byte stores of zero, ascending; A6 and D7 come back.
void clearEntityRecord(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8D400) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x8D403) { moveL(D(7).getLong(), pushL()); }
    VX_STEP(0x8D405) { moveq(0, D(7)); }
    VX_STEP(0x8D407) {
        for (int i = 0; i < 29; ++i) moveL(D(7).getLong(), eaPostIncL(A(6)));
    }
    VX_STEP(0x8D409) {
        for (int i = 0; i < 3; ++i) moveB(D(7).getLong(), eaPostIncB(A(6)));
    }
    VX_STEP(0x8D40B) { moveLEa(popL(), D(7)); }
    VX_STEP(0x8D40D) { moveaL(popL(), A(6)); }
    VX_STEP(0x8D40F) { VX_RETURN; }
    VX_END;
}

}  // namespace game::entities
