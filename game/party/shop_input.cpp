// The menu input step of the shop-style screens: one accepted joystick byte per press, either a
// choice (fire) or a cursor move through the menu's move table, recorded into or played back from
// the attract demo; and the cursor highlight in the menu list.
//
// Steps at odd addresses stand for instructions whose own address is not known.
#include <cstdint>

#include "game/party/party.h"
#include "game/party/party_ops.h"
#include "game/party/party_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::party {

using namespace Sim68k;

namespace {
constexpr uint16_t kForcedPosition = 9;
constexpr uint16_t kChoiceEffect = 37;
}  // namespace

// D1 = entries - 1: every frame word cleared, then the cursor's set to the cursor style.
void highlightShopItem(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x87D7C) { moveaL(var(kMenuItemTable), A(0)); }
    VX_STEP(0x87D7F) { clrW(eaIndirect(A(0))); }
    VX_STEP(0x87D81) { addaWImm(kShopEntryBytes, A(0)); }
    VX_STEP(0x87D83) { if (dbcc(kF, D(1))) VX_JUMP(0x87D7F); }
    VX_STEP(0x87D85) { moveaL(var(kMenuItemTable), A(0)); }
    VX_STEP(0x87D87) { moveWEa(var(kMenuCursor), D(0)); }
    VX_STEP(0x87D89) { muluW(kShopEntryBytes, D(0)); }
    VX_STEP(0x87D8B) { moveWEa(var(kMenuCursorStyle), eaIndexLong(A(0), 0, D(0).getLong())); }
    VX_STEP(0x87D8D) { VX_RETURN; }
    VX_END;
}

void readShopInput(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x87D9E) { tstB(var(kMenuInputHeld)); }
    VX_STEP(0x87DA1) { if (branchTaken(kNE)) VX_RETURN; }
    // Money short: the cursor goes to the forced position; no byte is read or recorded.
    VX_STEP(0x87DA3) { bclrB(kMoneyShortBit, var(kMenuFlags)); }
    VX_STEP(0x87DA5) { if (branchTaken(kEQ)) VX_JUMP(0x87DAB); }
    VX_STEP(0x87DA7) { moveq(kForcedPosition, D(0)); }
    VX_STEP(0x87DA9) { VX_JUMP(0x87E0D); }
    VX_STEP(0x87DAB) { moveBEa(var(kMenuInput), D(0)); }
    VX_STEP(0x87DAD) { moveWEa(var(kGameMode), D(1)); }
    VX_STEP(0x87DAF) { if (branchTaken(kNE)) VX_JUMP(0x87DC3); }
    // Normal play: the menu player's own port, unless either stick may drive the menu.
    VX_STEP(0x87DB1) { btstB(kBothJoysticksBit, var(kMenuFlags)); }
    VX_STEP(0x87DB3) { if (branchTaken(kNE)) VX_JUMP(0x87DE3); }
    VX_STEP(0x87DB5) { btstB(0, var(kMenuControlMode + 1)); }
    VX_STEP(0x87DB7) { if (branchTaken(kNE)) VX_JUMP(0x87DBD); }
    VX_STEP(0x87DB9) { moveBEa(var(kJoystickPort1), D(0)); }
    VX_STEP(0x87DBB) { VX_JUMP(0x87DE3); }
    VX_STEP(0x87DBD) { moveBEa(var(kJoystickPort0), D(0)); }
    VX_STEP(0x87DBF) { VX_JUMP(0x87DE3); }
    // The demo: playback reads, any other mode records. Neither passes the buffer's last byte:
    // the stream ends there as the level recorder's does, and a playback past it reads no input.
    VX_STEP(0x87DC3) { cmpWImm(kDemoPlaybackMode, D(1)); }
    VX_STEP(0x87DC5) { if (branchTaken(kNE)) VX_JUMP(0x87DD5); }
    VX_STEP(0x87DC7) { moveq(0, D(0)); }
    VX_STEP(0x87DC9) { moveWEa(var(kDemoIndex), D(1)); }
    VX_STEP(0x87DCB) { cmpWImm(kDemoRecordLimit, D(1)); }
    VX_STEP(0x87DCD) { if (branchTaken(kCC)) VX_JUMP(0x87DE3); }
    VX_STEP(0x87DCF) { lea(var(kDemoBuffer), A(0)); }
    VX_STEP(0x87DD1) { moveBEa(eaIndexLong(A(0), 0, D(1).getWord()), D(0)); }
    VX_STEP(0x87DD3) { VX_JUMP(0x87DE1); }
    VX_STEP(0x87DD5) { moveWEa(var(kDemoIndex), D(1)); }
    VX_STEP(0x87DD7) { cmpWImm(kDemoRecordLimit, D(1)); }
    VX_STEP(0x87DD9) { if (branchTaken(kCC)) VX_JUMP(0x87DE3); }
    VX_STEP(0x87DDB) { lea(var(kDemoBuffer), A(0)); }
    VX_STEP(0x87DDD) { moveB(D(0).getByte(), eaIndexLong(A(0), 0, D(1).getWord())); }
    VX_STEP(0x87DE1) { addqW(1, var(kDemoIndex)); }
    // Fire chooses the cursor's item; directions in the same byte are ignored.
    VX_STEP(0x87DE3) { tstB(D(0)); }
    VX_STEP(0x87DE5) { if (branchTaken(kPL)) VX_JUMP(0x87DF7); }
    VX_STEP(0x87DE7) { moveWImm(kChoiceEffect, var(kPresentationScratch)); }
    VX_STEP(0x87DE9) { moveWEa(var(kMenuCursor), D(1)); }
    VX_STEP(0x87DEB) { addqW(1, D(1)); }
    VX_STEP(0x87DED) { moveW(D(1).getWord(), var(kMenuChosenItem)); }
    VX_STEP(0x87DEF) {
        moveWEa(var(kMenuCursor), D(1));
        addWEa(D(1), D(1));
    }
    VX_STEP(0x87DF1) { lea(eaAbsLong(kMenuFireFrames), A(0)); }
    VX_STEP(0x87DF3) { moveWEa(eaIndexWord(A(0), 0, D(1).getLong()), var(kMenuCursorStyle)); }
    VX_STEP(0x87DF5) { VX_JUMP(0x87E17); }
    // A direction: its column in the move table, then the cursor's row.
    VX_STEP(0x87DF7) { andWImm(0x0F, D(0)); }
    VX_STEP(0x87DF9) { lea(eaAbsLong(kMenuDirectionIndex), A(0)); }
    VX_STEP(0x87DFB) { moveBEa(eaIndexWord(A(0), 0, D(0).getLong()), D(0)); }
    VX_STEP(0x87DFD) { if (branchTaken(kMI)) VX_RETURN; }
    VX_STEP(0x87DFF) { extW(D(0)); }
    VX_STEP(0x87E01) { moveaL(var(kMenuMoveTable), A(0)); }
    VX_STEP(0x87E03) {
        moveWEa(var(kMenuCursor), D(1));
        addWEa(D(1), D(1));
        addWEa(D(1), D(1));
        addWEa(D(0), D(1));
    }
    VX_STEP(0x87E05) { moveBEa(eaIndexWord(A(0), 0, D(1).getLong()), D(0)); }
    VX_STEP(0x87E07) { if (branchTaken(kMI)) VX_RETURN; }
    VX_STEP(0x87E0D) { extW(D(0)); }
    VX_STEP(0x87E0F) { moveW(D(0).getWord(), var(kMenuCursor)); }
    VX_STEP(0x87E11) { moveWImm(1, var(kMenuCursorStyle)); }
    VX_STEP(0x87E13) { VX_CALL(entry::kFormatPriceDigits); }
    VX_STEP(0x87E17) { moveBImm(0xFF, var(kMenuInputHeld)); }
    VX_STEP(0x87E19) { VX_RETURN; }
    VX_END;
}

}  // namespace game::party
