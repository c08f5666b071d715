// The players' stats and caps: marking the stats unset, giving unset stats the character's row
// for its level, and deriving the caps of both profiles from the character table.
//
// Steps at odd addresses stand for instructions whose own address is not known.
#include <cstdint>

#include "game/party/party.h"
#include "game/party/party_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::party {

using namespace Sim68k;

// Both players; the second runs the one-player body by falling into it.
void resetCharacterStats(uint32_t entryAddress) {
    // entryAddress picks the step to start at. The body at 0x883DE is called for player 1 and then
    // reached by fall-through for player 2, so its VX_RETURN first resumes at 0x883D1 and the
    // second time leaves the routine. It expects A4 on a profile and A6 on the matching entity.
    VX_BEGIN(entryAddress);
    VX_STEP(0x883CA) { lea(var(kPlayer1Profile), A(4)); }
    VX_STEP(0x883CD) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x883CF) { VX_CALL(entry::kResetPlayerStats); }
    VX_STEP(0x883D1) { lea(var(kPlayer2Profile), A(4)); }
    VX_STEP(0x883D3) { lea(var(kPlayer2Entity), A(6)); }
    // One player: -1 marks a stat unset.
    VX_STEP(0x883DE) { moveq(0xFF, D(0)); }
    // moveq sign-extends 0xFF to -1 in the whole register, so one D0 serves both the byte-sized
    // energy and the word-sized stats, and each of them tests as negative in initCharacterStats.
    VX_STEP(0x883E1) { moveB(D(0).getByte(), eaDisp16(A(6), kEntityEnergy)); }
    VX_STEP(0x883E3) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityAiLevel)); }
    VX_STEP(0x883E5) { moveW(D(0).getWord(), eaDisp16(A(6), kEntitySpeed)); }
    VX_STEP(0x883E7) { clrW(eaDisp16(A(4), kProfileLevel)); }
    VX_STEP(0x883E9) { clrW(eaDisp16(A(4), kProfilePowerDeficit)); }
    // Zero here is what makes initCharacterStats look up the character's own special again; any
    // other value would block that lookup.
    VX_STEP(0x883EB) { clrW(eaDisp16(A(4), kProfileSelectedSpecial)); }
    // One long clears four slot bytes at once; initCharacterStats later refills only the first.
    VX_STEP(0x883ED) { clrL(eaDisp16(A(4), kProfileSpecialSlots)); }
    VX_STEP(0x883EF) { clrW(eaDisp16(A(4), kProfileUnlockedLevel)); }
    VX_STEP(0x883F1) { moveW(D(0).getWord(), eaDisp16(A(6), kEntityWeaponPower)); }
    VX_STEP(0x883F3) { VX_RETURN; }
    VX_END;
}

// Stats already set (0 included) keep their values: only negative ones take the row's.
void initCharacterStats(uint32_t entryAddress) {
    // Character numbers count from 1 and 0 means no character, in which case that player's profile
    // and entity are left untouched. The load into D0 sets the flags the branch tests, and D0 is
    // also the argument of the one-player body.
    VX_BEGIN(entryAddress);
    VX_STEP(0x88406) { lea(var(kPlayer1Profile), A(4)); }
    VX_STEP(0x88409) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x8840B) { moveWEa(var(kPlayerCharacter), D(0)); }
    VX_STEP(0x8840D) { if (branchTaken(kEQ)) VX_JUMP(0x88411); }
    VX_STEP(0x8840F) { VX_CALL(entry::kInitPlayerStats); }
    VX_STEP(0x88411) { lea(var(kPlayer2Profile), A(4)); }
    VX_STEP(0x88413) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x88415) { moveWEa(var(kPlayerCharacter + 2), D(0)); }
    VX_STEP(0x88417) { if (branchTaken(kEQ)) VX_JUMP(0x8841B); }
    VX_STEP(0x88419) { VX_CALL(entry::kInitPlayerStats); }
    // The caps come last because the power deficit is worked out from the entity's weapon power,
    // which may still be the -1 mark until the body above has run.
    VX_STEP(0x8841B) { VX_CALL(entry::kSetUpgradeCaps); }
    VX_STEP(0x8841D) { VX_RETURN; }

    // One player: A4 profile, A6 entity, D0 character.
    VX_STEP(0x88434) { tstW(eaDisp16(A(4), kProfileSelectedSpecial)); }
    // A special already chosen is kept, and the first slot byte with it; only the stat row below
    // is then looked at.
    VX_STEP(0x88437) { if (branchTaken(kNE)) VX_JUMP(0x88445); }
    VX_STEP(0x88439) { moveaL(var(kCharacterTables), A(0)); }
    // The specials table has four bytes per character and is indexed by the number itself, not by
    // number - 1: character 3 reads at kCharacterSpecials + 12.
    VX_STEP(0x8843B) {
        moveq(0, D(1));
        moveW(D(0).getWord(), D(1));
        addW(D(1).getWord(), D(1));
        addW(D(1).getWord(), D(1));
    }
    VX_STEP(0x8843D) { moveB(eaIndexWord(A(0), 0, D(1).getLong() + kCharacterSpecials).getByte(), D(1)); }
    // The byte load leaves the upper half of the index word in place, so it is masked off before
    // D1 is stored as a word.
    VX_STEP(0x8843F) { andWImm(0xFF, D(1)); }
    VX_STEP(0x88441) { moveW(D(1).getWord(), eaDisp16(A(4), kProfileSelectedSpecial)); }
    VX_STEP(0x88443) { moveB(D(1).getByte(), eaDisp16(A(4), kProfileSpecialSlots)); }
    // The row of the profile's level.
    VX_STEP(0x88445) { moveaL(var(kCharacterTables), A(0)); }
    // Row address = table + (character - 1) * kCharacterStatsSize + level * kStatRowSize.
    // Character 2 at level 1 is one character block plus one row in. Nothing here checks the
    // range, so the character must be at least 1 and the level must name an existing row.
    VX_STEP(0x88447) {
        moveW(D(0).getWord(), D(1));
        subqW(1, D(1));
        muluW(kCharacterStatsSize, D(1));
        addaLImm(D(1).getLong(), A(0));
        moveWEa(eaDisp16(A(4), kProfileLevel), D(1));
        muluW(kStatRowSize, D(1));
        addaLImm(D(1).getLong(), A(0));
    }
    // Energy is judged as a signed byte: 0 to 127 count as set, 0x80 to 0xFF as unset. The three
    // stats after it are judged as signed words.
    VX_STEP(0x88449) { tstB(eaDisp16(A(6), kEntityEnergy)); }
    VX_STEP(0x8844B) { if (branchTaken(kPL)) VX_JUMP(0x8844F); }
    VX_STEP(0x8844D) { moveBEa(eaDisp16(A(0), kRowEnergy), eaDisp16(A(6), kEntityEnergy)); }
    VX_STEP(0x8844F) { tstW(eaDisp16(A(6), kEntityAiLevel)); }
    VX_STEP(0x88451) { if (branchTaken(kPL)) VX_JUMP(0x88457); }
    // The row holds bytes but the entity field is a word, so D1 is cleared first to zero-extend
    // the value; a row byte of 0x90 is stored as 0x0090 and counts as set the next time. Speed and
    // weapon power follow the same pattern.
    VX_STEP(0x88453) { moveq(0, D(1)); }
    VX_STEP(0x88455) {
        moveBEa(eaDisp16(A(0), kRowAiLevel), D(1));
        moveW(D(1).getWord(), eaDisp16(A(6), kEntityAiLevel));
    }
    VX_STEP(0x88457) { tstW(eaDisp16(A(6), kEntitySpeed)); }
    VX_STEP(0x88459) { if (branchTaken(kPL)) VX_JUMP(0x8845F); }
    VX_STEP(0x8845B) { moveq(0, D(1)); }
    VX_STEP(0x8845D) {
        moveBEa(eaDisp16(A(0), kRowSpeed), D(1));
        moveW(D(1).getWord(), eaDisp16(A(6), kEntitySpeed));
    }
    VX_STEP(0x8845F) { tstW(eaDisp16(A(6), kEntityWeaponPower)); }
    VX_STEP(0x88461) { if (branchTaken(kPL)) VX_JUMP(0x88467); }
    VX_STEP(0x88463) { moveq(0, D(1)); }
    VX_STEP(0x88465) {
        moveBEa(eaDisp16(A(0), kRowWeaponPower), D(1));
        moveW(D(1).getWord(), eaDisp16(A(6), kEntityWeaponPower));
    }
    VX_STEP(0x88467) { VX_RETURN; }
    VX_END;
}

// Every register is kept: the purchases call it between their own steps.
void setUpgradeCaps(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The matching restore at 0x884D5 must be reached on every path, which is why a player without
    // a character is skipped by a branch inside the routine and not by an early return.
    VX_STEP(0x884BC) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x884BF) { lea(var(kPlayer1Profile), A(4)); }
    VX_STEP(0x884C3) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x884C5) { moveWEa(var(kPlayerCharacter), D(0)); }
    VX_STEP(0x884C7) { if (branchTaken(kEQ)) VX_JUMP(0x884CB); }
    VX_STEP(0x884C9) { VX_CALL(0x884D9); }
    VX_STEP(0x884CB) { lea(var(kPlayer2Profile), A(4)); }
    VX_STEP(0x884CD) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x884CF) { moveWEa(var(kPlayerCharacter + 2), D(0)); }
    VX_STEP(0x884D1) { if (branchTaken(kEQ)) VX_JUMP(0x884D5); }
    VX_STEP(0x884D3) { VX_CALL(0x884D9); }
    VX_STEP(0x884D5) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x884D7) { VX_RETURN; }

    // One player: A0 = the character's first row, A1 = the row of its level, D0 character.
    VX_STEP(0x884D9) {
        // Two row pointers are needed because each stat has a cap for the current level, read
        // through A1, and one for the top row, read through A0 + kTopRow.
        moveaL(var(kCharacterTables), A(0));
        moveW(D(0).getWord(), D(1));
        subqW(1, D(1));
        muluW(kCharacterStatsSize, D(1));
        addaLImm(D(1).getLong(), A(0));
        moveaL(A(0), A(1));
        moveWEa(eaDisp16(A(4), kProfileLevel), D(1));
        muluW(kStatRowSize, D(1));
        addaLImm(D(1).getLong(), A(1));
        // Clearing D1 once is enough: up to the power comparison only byte loads write to it, so
        // every word stored from it is zero-extended.
        moveq(0, D(1));
    }
    VX_STEP(0x884DB) {
        moveBEa(eaDisp16(A(0), kTopRow + kRowWeaponPower), D(1));
        moveW(D(1).getWord(), eaDisp16(A(4), kProfileMaxWeaponPower));
    }
    VX_STEP(0x884DD) {
        moveBEa(eaDisp16(A(1), kRowEnergy), D(1));
        moveW(D(1).getWord(), eaDisp16(A(4), kProfileMaxEnergy));
        moveBEa(eaDisp16(A(0), kTopRow + kRowEnergy), D(1));
        moveW(D(1).getWord(), eaDisp16(A(4), kProfileMaxEnergyTop));
    }
    VX_STEP(0x884DF) {
        moveBEa(eaDisp16(A(1), kRowAiLevel), D(1));
        moveW(D(1).getWord(), eaDisp16(A(4), kProfileMaxAiLevel));
        moveBEa(eaDisp16(A(0), kTopRow + kRowAiLevel), D(1));
        moveW(D(1).getWord(), eaDisp16(A(4), kProfileMaxAiLevelTop));
    }
    VX_STEP(0x884E1) {
        moveBEa(eaDisp16(A(1), kRowSpeed), D(1));
        moveW(D(1).getWord(), eaDisp16(A(4), kProfileMaxSpeed));
        moveBEa(eaDisp16(A(0), kTopRow + kRowSpeed), D(1));
        moveW(D(1).getWord(), eaDisp16(A(4), kProfileMaxSpeedTop));
    }
    VX_STEP(0x884E3) { moveWImm(kLevelCount, eaDisp16(A(4), kProfileLevelCount)); }
    VX_STEP(0x884E5) {
        moveBEa(eaDisp16(A(1), kRowWeaponPower), D(1));
        moveW(D(1).getWord(), eaDisp16(A(4), kProfileBaseWeaponPower));
        // The deficit starts at 0 and is overwritten only when the power lies below the row's
        // value.
        clrW(eaDisp16(A(4), kProfilePowerDeficit));
    }
    // An 8-bit difference: only the low byte of the weapon power takes part, the high byte rides
    // along into the deficit.
    VX_STEP(0x884E7) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), D(2)); }
    // The sign of the byte result decides. With power 3 and a row value of 5 the difference is
    // 0xFE, negB makes it 2, and 2 is stored; with power 5 and a row value of 3 it is 2, the
    // branch is taken and the deficit stays 0.
    VX_STEP(0x884E9) { subB(D(1).getByte(), D(2)); }
    VX_STEP(0x884EB) { if (branchTaken(kPL)) VX_JUMP(0x884F1); }
    VX_STEP(0x884ED) { negB(D(2)); }
    VX_STEP(0x884EF) { moveW(D(2).getWord(), eaDisp16(A(4), kProfilePowerDeficit)); }
    VX_STEP(0x884F1) {
        // D2 is reloaded because the subtraction changed it. Only its low byte is then replaced by
        // the row's, so the stored words keep the high byte of the weapon power, which is 0 for
        // any power below 256.
        moveWEa(eaDisp16(A(6), kEntityWeaponPower), D(2));
        moveBEa(eaDisp16(A(1), kRowSpecialsOnOffer), D(2));
        moveW(D(2).getWord(), eaDisp16(A(4), kProfileSpecialsOnOffer));
        moveBEa(eaDisp16(A(0), kTopRow + kRowSpecialsOnOffer), D(2));
        moveW(D(2).getWord(), eaDisp16(A(4), kProfileSpecialsOnOfferTop));
    }
    VX_STEP(0x884F3) { VX_RETURN; }
    VX_END;
}

}  // namespace game::party
