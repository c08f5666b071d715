// The end-of-level tally: the level's counters turned into rounded percentages and means.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/party/party.h"
#include "game/party/party_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::party {

using namespace Sim68k;

// A1 = a list of {value, total} pairs of A5 offsets, a 0 word, then the A5 offset of the mean.
// Each pair with a non-zero total gives its percentage, rounded to the nearest with an exact half
// down; the mean of those is rounded the same way. A1 ends after the list, D0 = the mean (its
// high word the mean's remainder). A list longer than blitScratch holds ends at its last pair.
void averagePercentages(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8A00E) { lea(eaAbsLong(kBlitScratch), A(0)); }
    VX_STEP(0x8A011) { moveq(0, D(7)); }
    VX_STEP(0x8A013) { moveWEa(eaPostIncW(A(1)), D(6)); }
    VX_STEP(0x8A015) { if (branchTaken(kEQ)) VX_JUMP(0x8A04D); }
    VX_STEP(0x8A017) { moveq(0, D(1)); }
    VX_STEP(0x8A019) { moveWEa(eaIndexWord(A(5), 0, D(6).getWord()), D(1)); }
    VX_STEP(0x8A01B) { moveWEa(eaPostIncW(A(1)), D(6)); }
    VX_STEP(0x8A01D) { moveq(0, D(2)); }
    VX_STEP(0x8A01F) { moveWEa(eaIndexWord(A(5), 0, D(6).getWord()), D(2)); }
    VX_STEP(0x8A021) { if (branchTaken(kEQ)) VX_JUMP(0x8A013); }
    VX_STEP(0x8A023) { muluW(100, D(1)); }
    VX_STEP(0x8A025) { divuW(D(2).getWord(), D(1)); }
    VX_STEP(0x8A027) { moveL(D(1).getLong(), D(6)); }
    VX_STEP(0x8A029) { swap(D(6)); }
    VX_STEP(0x8A02B) { lsrW(1, D(2)); }
    VX_STEP(0x8A02D) { cmpW(D(2).getWord(), D(6)); }
    VX_STEP(0x8A02F) { if (branchTaken(kLS)) VX_JUMP(0x8A033); }
    VX_STEP(0x8A031) { addqW(1, D(1)); }
    VX_STEP(0x8A033) { moveW(D(1).getWord(), eaPostIncW(A(0))); }
    VX_STEP(0x8A035) { addqW(1, D(7)); }
    VX_STEP(0x8A037) { cmpWImm(kMaxPercentPairs, D(7)); }
    VX_STEP(0x8A039) { if (branchTaken(kCS)) VX_JUMP(0x8A013); }
    // The scratch is full: the rest of the list up to its 0 word is passed over unread.
    VX_STEP(0x8A03B) { tstW(eaPostIncW(A(1))); }
    VX_STEP(0x8A03D) { if (branchTaken(kEQ)) VX_JUMP(0x8A04D); }
    VX_STEP(0x8A03F) { addqL(2, A(1)); }
    VX_STEP(0x8A041) { VX_JUMP(0x8A03B); }
    VX_STEP(0x8A04D) { moveq(0, D(0)); }
    VX_STEP(0x8A04F) { tstW(D(7)); }
    VX_STEP(0x8A051) { if (branchTaken(kEQ)) VX_JUMP(0x8A07D); }
    VX_STEP(0x8A053) { lea(eaAbsLong(kBlitScratch), A(0)); }
    VX_STEP(0x8A055) { moveW(D(7).getWord(), D(6)); }
    VX_STEP(0x8A057) { subqW(1, D(6)); }
    VX_STEP(0x8A059) { moveq(0, D(1)); }
    VX_STEP(0x8A05B) { moveWEa(eaPostIncW(A(0)), D(1)); }
    VX_STEP(0x8A05D) { addL(D(1).getLong(), D(0)); }
    VX_STEP(0x8A05F) { if (dbcc(kF, D(6))) VX_JUMP(0x8A059); }
    VX_STEP(0x8A061) { divuW(D(7).getWord(), D(0)); }
    VX_STEP(0x8A063) { moveL(D(0).getLong(), D(1)); }
    VX_STEP(0x8A065) { swap(D(1)); }
    VX_STEP(0x8A067) { moveW(D(7).getWord(), D(2)); }
    VX_STEP(0x8A069) { lsrW(1, D(2)); }
    VX_STEP(0x8A06B) { cmpW(D(2).getWord(), D(1)); }
    VX_STEP(0x8A06D) { if (branchTaken(kLS)) VX_JUMP(0x8A07D); }
    VX_STEP(0x8A06F) { addqW(1, D(0)); }
    VX_STEP(0x8A07D) { moveWEa(eaPostIncW(A(1)), D(6)); }
    VX_STEP(0x8A07F) { moveW(D(0).getWord(), eaIndexWord(A(5), 0, D(6).getWord())); }
    VX_STEP(0x8A081) { VX_RETURN; }
    VX_END;
}

}  // namespace game::party
