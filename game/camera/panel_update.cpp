// The per-frame update of the status panel: whatever its owners asked to have redrawn (the centre
// field, the funds, each player's lives, bars, charges, score, special icon and down marker) and,
// in the final battle, the boss gauge on every call. Digits and charge icons are masked bobs; the
// bars and the marker go straight through the blitter registers.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/camera/camera.h"
#include "game/camera/camera_vars.h"
#include "game/routine_ops.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::camera {

using namespace Sim68k;

namespace {

// Covers the registers the marker steps overwrite: D0 and D1 for size and offset, A0-A2 for mask,
// source and destination, A3 for the chip base.
RegisterList d0d1a0a3() {
    return RegisterList(makeRegisterPair(makeRegisterRange(D(0), D(1)), makeRegisterRange(A(0), A(3))));
}
// Kept across the decimal formatters. D1 already holds the glyph offset for drawPanelDigits, and
// A6 is the entity record the later parts still test. D2, D3 and D5-D7 are not in the list, so the
// callers rely on the formatters leaving them alone.
RegisterList d1a6() {
    return RegisterList(makeRegisterPair(makeSingleRegister(D(1)), makeSingleRegister(A(6))));
}

}  // namespace

// The four display globals point at the panel while it is drawn.
void drawStatusPanel(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The old values go on the stack here and come off in reverse order at the end. Every path
    // through the routine runs to those pops, so a new early exit would unbalance the stack and
    // leave the globals pointing at the panel.
    VX_STEP(0x98AF0) { moveLEa(var(kBitmapRowBytes), pushL()); }
    VX_STEP(0x98AF3) { moveLEa(var(kTextBitmap), pushL()); }
    VX_STEP(0x98AF5) { moveLEa(var(kDrawScreen), pushL()); }
    VX_STEP(0x98AF7) { moveLEa(var(kPlayfieldPlaneStride), pushL()); }
    VX_STEP(0x98AF9) { moveLImm(kPanelPlaneBytes, var(kPlayfieldPlaneStride)); }
    VX_STEP(0x98AFB) { moveLImm(kPanelRowBytes, var(kBitmapRowBytes)); }
    VX_STEP(0x98AFD) { moveLEa(var(kPanelScreen), var(kTextBitmap)); }
    VX_STEP(0x98AFF) { moveLEa(var(kPanelScreen), var(kDrawScreen)); }
    // In the final battle the centre field and the funds are skipped altogether, and only the
    // player panels and the gauge are handled.
    VX_STEP(0x98B01) { tstB(var(kFinalBattleFlag)); }
    VX_STEP(0x98B03) { if (branchTaken(kNE)) VX_JUMP(0x98B71); }
    // Picks the centre field's value. With bit 4 of kPanelDirty clear it is the music track; with
    // bit 4 set and bit 2 clear it is 90 plus the vblank count; with both set it is the gate
    // distance. The first two are redrawn on every call, the distance only on request.
    VX_STEP(0x98B05) { moveq(0, D(0)); }
    VX_STEP(0x98B07) { moveWEa(var(kCurrentMusicTrack), D(0)); }
    VX_STEP(0x98B09) { btstB(4, var(kPanelDirty)); }
    VX_STEP(0x98B0B) { if (branchTaken(kEQ)) VX_JUMP(0x98B25); }
    VX_STEP(0x98B0D) { moveBEa(var(kLastFrameVblanks), D(0)); }
    // Counts above 9 become 0 so that the sum stays within two digits: 3 vblanks show as 93, 9 as
    // 99, and 12 as 90.
    VX_STEP(0x98B0F) { cmpBImm(9, D(0)); }
    VX_STEP(0x98B11) { if (branchTaken(kLS)) VX_JUMP(0x98B15); }
    VX_STEP(0x98B13) { moveq(0, D(0)); }
    VX_STEP(0x98B15) { addBImm(90, D(0)); }
    VX_STEP(0x98B17) { btstB(2, var(kPanelDirty)); }
    VX_STEP(0x98B19) { if (branchTaken(kEQ)) VX_JUMP(0x98B25); }
    // The bit is tested and cleared in one step, so one request gives one redraw. If it was
    // already clear, the field keeps its old picture and control goes on to the funds.
    VX_STEP(0x98B1B) { bclrB(1, var(kPanelDirty)); }
    VX_STEP(0x98B1D) { if (branchTaken(kEQ)) VX_JUMP(0x98B45); }
    VX_STEP(0x98B1F) { moveWEa(var(kGateDistance), D(0)); }
    // The move sets the sign flag. A distance below zero is shown as 0, since the digit split
    // below expects a value that is not negative.
    VX_STEP(0x98B21) { if (branchTaken(kPL)) VX_JUMP(0x98B25); }
    VX_STEP(0x98B23) { moveq(0, D(0)); }
    // Tens by counting subtractions of 10 from the word.
    VX_STEP(0x98B25) { moveq(0, D(1)); }
    // For 47 the word runs 37, 27, 17, 7, -3: four subtractions succeed, so D1 is 4, and adding 10
    // back leaves 7 as the units. Values are expected to be 0-99, because a larger one makes a
    // tens value above 9 and selects a glyph past the digits.
    VX_STEP(0x98B27) { subWImm(10, D(0)); }
    VX_STEP(0x98B29) { if (branchTaken(kMI)) VX_JUMP(0x98B2F); }
    VX_STEP(0x98B2B) { addqB(1, D(1)); }
    VX_STEP(0x98B2D) { VX_JUMP(0x98B27); }
    VX_STEP(0x98B2F) { addWImm(10, D(0)); }
    VX_STEP(0x98B31) { lea(var(kDigitTextBuffer), A(0)); }
    // The buffer gets plain values 0-9, not characters, because drawPanelDigits multiplies each
    // byte by the glyph size to find its picture.
    VX_STEP(0x98B33) { moveB(D(1).getByte(), eaIndirect(A(0))); }
    VX_STEP(0x98B35) { moveB(D(0).getByte(), eaDisp16(A(0), 1)); }
    // Fixed arguments for two digits: x 137, row 6, 0x48 = 72 bytes a glyph, 7 pixels from one
    // digit to the next, and D5 = 1 as the digit count less one.
    VX_STEP(0x98B37) { moveWImm(0x89, D(6)); }
    VX_STEP(0x98B39) { moveq(6, D(7)); }
    VX_STEP(0x98B3B) { moveWImm(kCentreDigitGlyphs, D(1)); }
    VX_STEP(0x98B3D) { moveWImm(0x48, D(3)); }
    VX_STEP(0x98B3F) { moveq(7, D(2)); }
    VX_STEP(0x98B41) { moveq(1, D(5)); }
    VX_STEP(0x98B43) { VX_CALL(entry::kDrawPanelDigits); }
    // The funds bit is only tested: once money was taken the field is drawn on every call.
    VX_STEP(0x98B45) { btstB(3, var(kPanelDirty)); }
    VX_STEP(0x98B47) { if (branchTaken(kEQ)) VX_JUMP(0x98B71); }
    VX_STEP(0x98B49) { moveLEa(var(kPartyFunds), D(0)); }
    // The sign extension replaces the upper half of the long just loaded, so only the low word of
    // the funds reaches the formatter.
    VX_STEP(0x98B4B) { extL(D(0)); }
    VX_STEP(0x98B4D) { bsetB(0, var(kZeroPadFlag)); }
    VX_STEP(0x98B4F) { lea(var(kDigitTextBuffer), A(0)); }
    VX_STEP(0x98B51) { VX_CALL(entry::kFormatDecimal4); }
    VX_STEP(0x98B53) { lea(var(kDigitTextBuffer), A(0)); }
    // Turns the four characters into values 0-9 in place. It needs a digit in every position: a
    // blank, 0x20, would become 0xF0 and select a glyph far beyond the digits.
    VX_STEP(0x98B55) { subBImm('0', eaPostIncB(A(0))); }
    VX_STEP(0x98B57) { subBImm('0', eaPostIncB(A(0))); }
    VX_STEP(0x98B59) { subBImm('0', eaPostIncB(A(0))); }
    VX_STEP(0x98B5B) { subBImm('0', eaPostIncB(A(0))); }
    VX_STEP(0x98B5D) { lea(eaAbsLong(kFundsFieldDescriptor), A(1)); }
    // Seven words in a fixed order: x, row, offset of the digit bytes from A5, glyph offset, bytes
    // a glyph, advance, and digits less one. The lives and score fields of the player descriptors
    // use the same layout, so a change of order has to be made in all three places.
    VX_STEP(0x98B5F) { moveWEa(eaPostIncW(A(1)), D(6)); }
    VX_STEP(0x98B61) { moveWEa(eaPostIncW(A(1)), D(7)); }
    VX_STEP(0x98B63) { moveWEa(eaPostIncW(A(1)), D(0)); }
    VX_STEP(0x98B65) { moveWEa(eaPostIncW(A(1)), D(1)); }
    VX_STEP(0x98B67) { moveWEa(eaPostIncW(A(1)), D(3)); }
    VX_STEP(0x98B69) { moveWEa(eaPostIncW(A(1)), D(2)); }
    VX_STEP(0x98B6B) { moveWEa(eaPostIncW(A(1)), D(5)); }
    VX_STEP(0x98B6D) { lea(eaIndexWord(A(5), 0, D(0).getLong()), A(0)); }
    VX_STEP(0x98B6F) { VX_CALL(entry::kDrawPanelDigits); }
    // A full refresh returns -1 after its first step: the same player is served again at once.
    VX_STEP(0x98B71) { lea(eaAbsLong(kPlayer1PanelDescriptor), A(4)); }
    // A4 and A6 are loaded again on each pass because a normal update moves A4 through the
    // descriptor. The loop ends because updatePlayerPanel clears the full-refresh bit before it
    // returns -1, so the next pass takes the normal path and returns 0.
    VX_STEP(0x98B73) { lea(var(kPlayer1Entity), A(6)); }
    VX_STEP(0x98B75) { VX_CALL(entry::kUpdatePlayerPanel); }
    VX_STEP(0x98B77) { tstW(D(0)); }
    VX_STEP(0x98B79) { if (branchTaken(kMI)) VX_JUMP(0x98B71); }
    VX_STEP(0x98B7B) { lea(eaAbsLong(kPlayer2PanelDescriptor), A(4)); }
    VX_STEP(0x98B7D) { lea(var(kPlayer2Entity), A(6)); }
    VX_STEP(0x98B7F) { VX_CALL(entry::kUpdatePlayerPanel); }
    VX_STEP(0x98B81) { tstW(D(0)); }
    VX_STEP(0x98B83) { if (branchTaken(kMI)) VX_JUMP(0x98B7B); }
    VX_STEP(0x98B85) { tstB(var(kFinalBattleFlag)); }
    VX_STEP(0x98B87) { if (branchTaken(kEQ)) VX_JUMP(0x98BA7); }
    // The gauge shows half the energies, a third in the boss's second phase.
    VX_STEP(0x98B89) { moveaL(var(kBossEntityPtr), A(4)); }
    // Both registers are cleared in full first, since divuW divides all 32 bits and the loads fill
    // only a word and a byte.
    VX_STEP(0x98B8B) { moveq(0, D(0)); }
    VX_STEP(0x98B8D) { moveWEa(var(kBossEnergyMax), D(0)); }
    VX_STEP(0x98B8F) { moveq(0, D(1)); }
    VX_STEP(0x98B91) { moveBEa(eaDisp16(A(4), kEntityEnergy), D(1)); }
    // Bit 0 of the boss's draw flags selects the divisor. Maximum and current energy go through
    // the same one, so their proportion holds: an energy of 200 gives 100 when halved and 66 when
    // divided by three.
    VX_STEP(0x98B93) { btstB(0, eaDisp16(A(4), kEntityDrawFlags)); }
    VX_STEP(0x98B95) { if (branchTaken(kEQ)) VX_JUMP(0x98B9D); }
    VX_STEP(0x98B97) { divuW(3, D(0)); }
    VX_STEP(0x98B99) { divuW(3, D(1)); }
    VX_STEP(0x98B9B) { VX_JUMP(0x98BA1); }
    VX_STEP(0x98B9D) { lsrW(1, D(0)); }
    VX_STEP(0x98B9F) { lsrW(1, D(1)); }
    // Only the low words are passed on, because divuW leaves the remainder in the upper half: 200
    // / 3 puts 66 in the low word and 2 above it. D6 is the scaled maximum, D7 the scaled energy.
    VX_STEP(0x98BA1) { moveW(D(0).getWord(), D(6)); }
    VX_STEP(0x98BA3) { moveW(D(1).getWord(), D(7)); }
    VX_STEP(0x98BA5) { VX_CALL(entry::kDrawBossGauges); }
    // Last pushed, first popped: the order must mirror the four pushes at the start exactly, or
    // the globals would swap values.
    VX_STEP(0x98BA7) { moveLEa(popL(), var(kPlayfieldPlaneStride)); }
    VX_STEP(0x98BA9) { moveLEa(popL(), var(kDrawScreen)); }
    VX_STEP(0x98BAB) { moveLEa(popL(), var(kTextBitmap)); }
    VX_STEP(0x98BAD) { moveLEa(popL(), var(kBitmapRowBytes)); }
    VX_STEP(0x98BAF) { VX_RETURN; }
    VX_END;
}

// A4 = the player's PlayerPanelDescriptor (read forward), A6 = its EntityRecord. Each request bit
// of refreshFlags is cleared as its part is drawn.
void updatePlayerPanel(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // A set bit 6 asks for a full refresh. This pass only raises requests and wipes the marker;
    // the drawing happens when the caller comes straight back. Bits 0, 1, 3 and 5 are not raised
    // here, so bars, charges, icon and marker are redrawn only if their own bits were set as well.
    VX_STEP(0x98CBE) { btstB(6, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x98CC1) { if (branchTaken(kEQ)) VX_JUMP(0x98CD5); }
    // The words at 4 and 0x30 of the descriptor are offsets from A5. Bit 7 of the byte found there
    // is that field's redraw request; the word at 4 is the lives field, which the normal pass
    // reads third.
    VX_STEP(0x98CC3) { moveWEa(eaDisp16(A(4), 4), D(0)); }
    VX_STEP(0x98CC5) { bsetB(7, eaIndexWord(A(5), 0, D(0).getLong())); }
    VX_STEP(0x98CC7) { moveWEa(eaDisp16(A(4), 0x30), D(0)); }
    VX_STEP(0x98CC9) { bsetB(7, eaIndexWord(A(5), 0, D(0).getLong())); }
    // Has to be cleared before the -1 goes back, since the caller repeats for as long as it gets a
    // negative result.
    VX_STEP(0x98CCB) { bclrB(6, eaDisp16(A(6), kEntityRefreshFlags)); }
    // The word at 0x32 names the side whose marker is wiped, in the form the marker steps expect:
    // 0 for left, anything else for right.
    VX_STEP(0x98CCD) { moveWEa(eaDisp16(A(4), 0x32), D(0)); }
    VX_STEP(0x98CCF) { VX_CALL(0x98DAD); }
    VX_STEP(0x98CD1) { moveq(0xFFFFFFFF, D(0)); }
    VX_STEP(0x98CD3) { VX_RETURN; }
    // Lives: the field shows the lives in reserve, not the one in play.
    VX_STEP(0x98CD5) { moveWEa(eaPostIncW(A(4)), D(6)); }
    // The descriptor words of each part are read even when that part is not drawn. A4 must move
    // past them on every path, or the next part would take its arguments from the wrong place.
    VX_STEP(0x98CD7) { moveWEa(eaPostIncW(A(4)), D(7)); }
    VX_STEP(0x98CD9) { moveWEa(eaPostIncW(A(4)), D(0)); }
    VX_STEP(0x98CDB) { moveWEa(eaPostIncW(A(4)), D(1)); }
    VX_STEP(0x98CDD) { moveWEa(eaPostIncW(A(4)), D(3)); }
    VX_STEP(0x98CDF) { moveWEa(eaPostIncW(A(4)), D(2)); }
    VX_STEP(0x98CE1) { moveWEa(eaPostIncW(A(4)), D(5)); }
    VX_STEP(0x98CE3) { lea(eaIndexWord(A(5), 0, D(0).getLong()), A(0)); }
    // The request shares the top bit of the lives word. Clearing it before the word is read keeps
    // it out of the number and out of the sign extension that follows.
    VX_STEP(0x98CE5) { bclrB(7, eaIndirect(A(0))); }
    VX_STEP(0x98CE7) { if (branchTaken(kEQ)) VX_JUMP(0x98D03); }
    VX_STEP(0x98CE9) { moveWEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x98CEB) { extL(D(0)); }
    // Zero stays zero instead of turning into -1: 3 lives show as 2, while 1 and 0 both show as 0.
    VX_STEP(0x98CED) { if (branchTaken(kEQ)) VX_JUMP(0x98CF1); }
    VX_STEP(0x98CEF) { subqL(1, D(0)); }
    VX_STEP(0x98CF1) { bsetB(0, var(kZeroPadFlag)); }
    VX_STEP(0x98CF3) { movemLPredec(d1a6(), sp()); }
    VX_STEP(0x98CF5) { lea(var(kDigitTextBuffer), A(0)); }
    VX_STEP(0x98CF7) { VX_CALL(entry::kFormatDecimal2); }
    VX_STEP(0x98CF9) { movemLPostinc(sp(), d1a6()); }
    VX_STEP(0x98CFB) { lea(var(kDigitTextBuffer), A(0)); }
    VX_STEP(0x98CFD) { subBImm('0', eaIndirect(A(0))); }
    VX_STEP(0x98CFF) { subBImm('0', eaDisp16(A(0), 1)); }
    VX_STEP(0x98D01) { VX_CALL(entry::kDrawPanelDigits); }
    // The capacity bar first: it wipes the fill a higher earlier energy left.
    VX_STEP(0x98D03) { moveaL(eaPostIncL(A(4)), A(2)); }
    // D1 is the inset flag for both bars. The bar steps only test it, so it is still valid for the
    // second call.
    VX_STEP(0x98D05) { moveWEa(eaPostIncW(A(4)), D(1)); }
    VX_STEP(0x98D07) { bclrB(0, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x98D09) { if (branchTaken(kEQ)) VX_JUMP(0x98D1D); }
    // The descriptor holds an offset, which becomes an address only because drawStatusPanel has
    // pointed kTextBitmap at the panel. Called outside that routine, this would draw into another
    // bitmap.
    VX_STEP(0x98D0B) { addaLEa(var(kTextBitmap), A(2)); }
    // The bar routine moves A2 on by three planes, so the plane-0 address is kept for the energy
    // bar that follows.
    VX_STEP(0x98D0D) { moveL(A(2).getLong(), pushL()); }
    VX_STEP(0x98D0F) { VX_CALL(0x98D97); }
    VX_STEP(0x98D11) { moveWEa(eaDisp16(A(0), kProfileMaxEnergy), D(0)); }
    VX_STEP(0x98D13) { VX_CALL(entry::kDrawEnergyCapacityBar); }
    VX_STEP(0x98D15) { moveaL(popL(), A(2)); }
    // The bar routine halves D0 as a word, so the upper byte has to be zero before the energy byte
    // is loaded.
    VX_STEP(0x98D17) { moveq(0, D(0)); }
    VX_STEP(0x98D19) { moveBEa(eaDisp16(A(6), kEntityEnergy), D(0)); }
    VX_STEP(0x98D1B) { VX_CALL(entry::kDrawEnergyBar); }
    VX_STEP(0x98D1D) { moveWEa(eaPostIncW(A(4)), D(1)); }
    VX_STEP(0x98D1F) { moveWEa(eaPostIncW(A(4)), D(5)); }
    VX_STEP(0x98D21) { bclrB(1, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x98D23) { if (branchTaken(kEQ)) VX_JUMP(0x98D29); }
    VX_STEP(0x98D25) { moveBEa(eaDisp16(A(6), kEntitySpecialCharges), D(4)); }
    VX_STEP(0x98D27) { VX_CALL(entry::kDrawSpecialChargeIcons); }
    VX_STEP(0x98D29) { moveWEa(eaPostIncW(A(4)), D(6)); }
    VX_STEP(0x98D2B) { moveWEa(eaPostIncW(A(4)), D(7)); }
    VX_STEP(0x98D2D) { moveWEa(eaPostIncW(A(4)), D(0)); }
    VX_STEP(0x98D2F) { moveWEa(eaPostIncW(A(4)), D(1)); }
    VX_STEP(0x98D31) { moveWEa(eaPostIncW(A(4)), D(3)); }
    VX_STEP(0x98D33) { moveWEa(eaPostIncW(A(4)), D(2)); }
    VX_STEP(0x98D35) { moveWEa(eaPostIncW(A(4)), D(5)); }
    VX_STEP(0x98D37) { lea(eaIndexWord(A(5), 0, D(0).getLong()), A(0)); }
    // As with the lives, the request is the top bit of the stored number, here a long. It is
    // cleared before the score is read, so it does not reach the formatter.
    VX_STEP(0x98D39) { bclrB(7, eaIndirect(A(0))); }
    VX_STEP(0x98D3B) { if (branchTaken(kEQ)) VX_JUMP(0x98D55); }
    VX_STEP(0x98D3D) { moveLEa(eaIndirect(A(0)), D(0)); }
    VX_STEP(0x98D3F) { bsetB(0, var(kZeroPadFlag)); }
    VX_STEP(0x98D41) { movemLPredec(d1a6(), sp()); }
    VX_STEP(0x98D43) { lea(var(kDigitTextBuffer), A(0)); }
    VX_STEP(0x98D45) { VX_CALL(entry::kFormatDecimal); }
    VX_STEP(0x98D47) { movemLPostinc(sp(), d1a6()); }
    VX_STEP(0x98D49) { lea(var(kDigitTextBuffer), A(0)); }
    // A dbcc count of 5 gives six passes, one for each score digit. A0 ends past the buffer and is
    // set back before drawing.
    VX_STEP(0x98D4B) { moveq(5, D(4)); }
    VX_STEP(0x98D4D) { subBImm('0', eaPostIncB(A(0))); }
    VX_STEP(0x98D4F) { if (dbcc(kF, D(4))) VX_JUMP(0x98D4D); }
    VX_STEP(0x98D51) { lea(var(kDigitTextBuffer), A(0)); }
    VX_STEP(0x98D53) { VX_CALL(entry::kDrawPanelDigits); }
    // The invulnerability icon wins over the boost icon, both over the selected special.
    VX_STEP(0x98D55) { moveWEa(eaPostIncW(A(4)), D(1)); }
    // D1 and D5 are the frame's byte offset and pixel shift, D3 and D4 the same pair for the icon
    // inside it. D2 then starts at 0, which selects the plain frame.
    VX_STEP(0x98D57) { moveWEa(eaPostIncW(A(4)), D(5)); }
    VX_STEP(0x98D59) { moveWEa(eaPostIncW(A(4)), D(3)); }
    VX_STEP(0x98D5B) { moveWEa(eaPostIncW(A(4)), D(4)); }
    VX_STEP(0x98D5D) { moveq(0, D(2)); }
    VX_STEP(0x98D5F) { bclrB(3, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x98D61) { if (branchTaken(kEQ)) VX_JUMP(0x98D87); }
    VX_STEP(0x98D63) { VX_CALL(0x98D97); }
    VX_STEP(0x98D65) { moveWEa(eaDisp16(A(0), kProfileSelectedSpecial), D(0)); }
    // A timer counts as stopped only when it is negative, so 0 still shows its icon. Both timers
    // are single variables, not one for each player, so a running one changes the icon on either
    // panel. Later tests overwrite earlier ones, so their order is the priority.
    VX_STEP(0x98D67) { tstW(var(kBoostTimer)); }
    VX_STEP(0x98D69) { if (branchTaken(kMI)) VX_JUMP(0x98D6D); }
    VX_STEP(0x98D6B) { moveq(9, D(0)); }
    VX_STEP(0x98D6D) { tstW(var(kInvulnerabilityTimer)); }
    VX_STEP(0x98D6F) { if (branchTaken(kMI)) VX_JUMP(0x98D73); }
    VX_STEP(0x98D71) { moveq(8, D(0)); }
    // Only the low byte is kept as the icon number, which drawPanelIcons reduces by one and
    // multiplies by 0x80: number 9 starts 0x400 bytes into the icons.
    VX_STEP(0x98D73) { andLImm(0xFF, D(0)); }
    // The alternate frame needs bit 4 of the refresh flags and bit 1 of the frame counter's byte,
    // which is set for counts 2, 3, 6, 7 and so on. In the other counts the plain frame is drawn
    // and bit 4 stays set, but bit 3 is already used up, so the alternate frame then waits for
    // another icon request.
    VX_STEP(0x98D75) { btstB(4, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x98D77) { if (branchTaken(kEQ)) VX_JUMP(0x98D81); }
    VX_STEP(0x98D79) { btstB(1, var(kFrameCount + 1)); }
    VX_STEP(0x98D7B) { if (branchTaken(kEQ)) VX_JUMP(0x98D81); }
    VX_STEP(0x98D7D) { bclrB(4, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x98D7F) { moveq(1, D(2)); }
    // drawPanelIcons saves A4 around its blits but not A6, so the record pointer is kept here for
    // the marker test below.
    VX_STEP(0x98D81) { moveL(A(6).getLong(), pushL()); }
    VX_STEP(0x98D83) { VX_CALL(entry::kDrawPanelIcons); }
    VX_STEP(0x98D85) { moveaL(popL(), A(6)); }
    VX_STEP(0x98D87) { moveWEa(eaPostIncW(A(4)), D(0)); }
    VX_STEP(0x98D89) { bclrB(5, eaDisp16(A(6), kEntityRefreshFlags)); }
    VX_STEP(0x98D8B) { if (branchTaken(kEQ)) VX_JUMP(0x98D8F); }
    VX_STEP(0x98D8D) { VX_CALL(0x98DA1); }
    // Steps over the word at 0x30, which only the full refresh uses.
    VX_STEP(0x98D8F) { addqL(2, A(4)); }
    VX_STEP(0x98D91) { bclrB(6, eaDisp16(A(6), kEntityRefreshFlags)); }
    // Zero tells drawStatusPanel that this player is finished.
    VX_STEP(0x98D93) { moveq(0, D(0)); }
    VX_STEP(0x98D95) { VX_RETURN; }
    // A0 := the player's PlayerProfile, by bit 0 of its side.
    VX_STEP(0x98D97) { lea(var(kPlayer1Profile), A(0)); }
    // An even side gives player 1's profile, an odd one player 2's. Nothing but A0 and the flags
    // changes, so the callers keep their loaded arguments.
    VX_STEP(0x98D99) { btstB(0, eaDisp16(A(6), kEntitySide)); }
    VX_STEP(0x98D9B) { if (branchTaken(kEQ)) VX_JUMP(0x98D9F); }
    VX_STEP(0x98D9D) { lea(var(kPlayer2Profile), A(0)); }
    VX_STEP(0x98D9F) { VX_RETURN; }
    // D0.w = side (0 left area, else right). The mask row is shifted so the 8 pixels of each
    // area next to the centre stay unmarked.
    VX_STEP(0x98DA1) { movemLPredec(d0d1a0a3(), sp()); }
    VX_STEP(0x98DA3) { VX_CALL(0x98DB9); }
    // Using the mask as its own source makes the blit set every pixel the mask selects and leave
    // the others as they were.
    VX_STEP(0x98DA5) { moveaL(A(0), A(1)); }
    VX_STEP(0x98DA7) { VX_CALL(entry::kBlitPlayerMarker); }
    VX_STEP(0x98DA9) { movemLPostinc(sp(), d0d1a0a3()); }
    VX_STEP(0x98DAB) { VX_RETURN; }
    VX_STEP(0x98DAD) { movemLPredec(range(A(0), A(3)), sp()); }
    // Same area and mask as the drawing variant above, but the selected pixels are taken from
    // kPanelClearMask. D0 and D1 are not saved here; the full refresh overwrites D0 right
    // afterwards.
    VX_STEP(0x98DAF) { VX_CALL(0x98DB9); }
    VX_STEP(0x98DB1) { moveaL(var(kPanelClearMask), A(1)); }
    VX_STEP(0x98DB3) { VX_CALL(entry::kBlitPlayerMarker); }
    VX_STEP(0x98DB5) { movemLPostinc(sp(), range(A(0), A(3))); }
    VX_STEP(0x98DB7) { VX_RETURN; }
    // Yields A2 as the destination and A0 as the mask row. The left area starts at byte 0, the
    // right one at byte 24, which is pixel 192; each is 16 bytes wide, so bytes 16-23 between them
    // are not touched.
    VX_STEP(0x98DB9) { moveq(0, D(1)); }
    VX_STEP(0x98DBB) { tstW(D(0)); }
    VX_STEP(0x98DBD) { if (branchTaken(kEQ)) VX_JUMP(0x98DC1); }
    VX_STEP(0x98DBF) { moveq(24, D(1)); }
    VX_STEP(0x98DC1) { moveaL(var(kPanelScreen), A(2)); }
    VX_STEP(0x98DC3) { lea(eaDisp16(A(2), static_cast<int32_t>(kMarkerPlane)), A(2)); }
    VX_STEP(0x98DC5) { addaWEa(D(1), A(2)); }
    VX_STEP(0x98DC7) { moveaL(var(kPanelHighlightMask), A(0)); }
    VX_STEP(0x98DC9) { tstW(D(1)); }
    VX_STEP(0x98DCB) { if (branchTaken(kNE)) VX_JUMP(0x98DCF); }
    // The left area reads the mask from byte 4 and the blit takes 16 bytes, so the mask row must
    // be at least 20 bytes long.
    VX_STEP(0x98DCD) { addqL(4, A(0)); }
    VX_STEP(0x98DCF) { VX_RETURN; }
    VX_END;
}

// A0 = mask row (A), A1 = source (B), A2 = plane-4 destination (C, D): 24 rows of 16 bytes that
// all read the same mask and source row.
void blitPlayerMarker(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // A3 and D0 are overwritten and not restored here, so callers have to save what they need.
    VX_STEP(0x98EC8) { lea(eaAbsLong(kCustom), A(3)); }
    // Bit 6 of this byte is the blitter's busy flag. The registers must not change during a blit,
    // and two idle reads in a row are required because early Agnus chips can report idle just
    // after a start.
    VX_STEP(0x98ECB) { btstB(6, chip(kDmaconrOffset)); }
    VX_STEP(0x98ECD) { if (branchTaken(kNE)) VX_JUMP(0x98ECB); }
    VX_STEP(0x98ECF) { btstB(6, chip(kDmaconrOffset)); }
    VX_STEP(0x98ED1) { if (branchTaken(kNE)) VX_JUMP(0x98ECB); }
    // Sets the blitter priority bit in DMACON, so the blit gets the bus ahead of the processor.
    // Nothing in this routine turns it off again.
    VX_STEP(0x98ED3) { moveWImm(0x8400, chip(kDmaconOffset)); }
    VX_STEP(0x98ED5) { moveL(A(0).getLong(), chip(kBltaptOffset)); }
    // 0xFFF0 is -16: after each 16-byte row the pointer falls back to the start of the same row.
    // The destination modulo of 0x20 adds 32 to those 16 bytes, which makes the 48 bytes of a
    // panel row.
    VX_STEP(0x98ED7) { moveWImm(0xFFF0, chip(kBltamodOffset)); }
    VX_STEP(0x98ED9) { moveL(A(1).getLong(), chip(kBltbptOffset)); }
    VX_STEP(0x98EDB) { moveWImm(0xFFF0, chip(kBltbmodOffset)); }
    VX_STEP(0x98EDD) { moveWImm(0x20, chip(kBltcmodOffset)); }
    VX_STEP(0x98EDF) { moveL(A(2).getLong(), chip(kBltcptOffset)); }
    VX_STEP(0x98EE1) { moveWImm(0x20, chip(kBltdmodOffset)); }
    VX_STEP(0x98EE3) { moveL(A(2).getLong(), chip(kBltdptOffset)); }
    VX_STEP(0x98EE5) { moveLImm(0xFFFFFFFF, chip(kBltafwmOffset)); }
    // All four channels with minterm 0xCA: where the mask is 1 the result is B, elsewhere the old
    // destination read through C. The low word is zero, so no shift is applied.
    VX_STEP(0x98EE7) { moveLImm(0x0FCA0000, chip(kBltcon0Offset)); }
    // 0x608 is 24 rows (24 x 64 = 0x600) of 8 words. Writing BLTSIZE starts the blit, so it has to
    // follow all the other registers.
    VX_STEP(0x98EE9) { moveWImm(0x608, D(0)); }
    VX_STEP(0x98EEB) { moveW(D(0).getWord(), chip(kBltsizeOffset)); }
    // Waits for the end, so the caller may touch the masks or the plane as soon as this returns.
    VX_STEP(0x98EED) { btstB(6, chip(kDmaconrOffset)); }
    VX_STEP(0x98EEF) { if (branchTaken(kNE)) VX_JUMP(0x98EED); }
    VX_STEP(0x98EF1) { btstB(6, chip(kDmaconrOffset)); }
    VX_STEP(0x98EF3) { if (branchTaken(kNE)) VX_JUMP(0x98EED); }
    VX_STEP(0x98EF5) { VX_RETURN; }
    VX_END;
}

// D1.w = offset of the top icon, D4.b = charges, D5.w = pixel shift: 6 - charges empty icons
// above the full ones, three rows apart.
void drawSpecialChargeIcons(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x98F3E) { moveaL(var(kPanelScreen), A(1)); }
    VX_STEP(0x98F41) { addaWEa(D(1), A(1)); }
    VX_STEP(0x98F43) { moveaL(var(kPanelGraphicsPtr), A(2)); }
    VX_STEP(0x98F45) { lea(eaDisp16(A(2), static_cast<int32_t>(kEmptyChargeIcon)), A(2)); }
    // D1 counts the empty icons still to come while D4 runs the six passes. With 2 charges D1
    // starts at 4, so four passes stay at zero or above and the last two switch to the full icon.
    // With 6 charges the first pass already switches; with 0 none does.
    VX_STEP(0x98F47) { moveq(6, D(1)); }
    VX_STEP(0x98F49) { subB(D(4).getByte(), D(1)); }
    VX_STEP(0x98F4B) { moveq(5, D(4)); }
    VX_STEP(0x98F4D) { subqB(1, D(1)); }
    VX_STEP(0x98F4F) { if (branchTaken(kPL)) VX_JUMP(0x98F55); }
    VX_STEP(0x98F51) { moveaL(var(kPanelGraphicsPtr), A(2)); }
    VX_STEP(0x98F53) { lea(eaDisp16(A(2), static_cast<int32_t>(kFullChargeIcon)), A(2)); }
    VX_STEP(0x98F55) { movemLPredec(allButSp(), sp()); }
    // D7 is the row count less one, as in drawPanelDigits, so an icon is two rows high and the
    // three-row step leaves one row between icons.
    VX_STEP(0x98F57) { moveq(1, D(7)); }
    VX_STEP(0x98F59) { moveq(3, D(3)); }
    VX_STEP(0x98F5B) { moveq(3, D(2)); }
    VX_STEP(0x98F5D) { VX_CALL(entry::kBlitBob16); }
    VX_STEP(0x98F5F) { movemLPostinc(sp(), allButSp()); }
    VX_STEP(0x98F61) { lea(eaDisp16(A(1), 3 * static_cast<int32_t>(kPanelRowBytes)), A(1)); }
    VX_STEP(0x98F63) { if (dbcc(kF, D(4))) VX_JUMP(0x98F4D); }
    VX_STEP(0x98F65) { VX_RETURN; }
    VX_END;
}

// A0 = digit values, D6 = x, D7 = row, D1 = glyph offset, D3 = bytes a glyph, D2 = advance,
// D5 = digits - 1.
void drawPanelDigits(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The row becomes a byte offset once, before the loop; row 6 gives 6 x 48 = 288. The loop then
    // carries this offset in D7.
    VX_STEP(0x98F7E) { muluW(kPanelRowBytes, D(7)); }
    VX_STEP(0x98F81) { moveq(0, D(0)); }
    VX_STEP(0x98F83) { moveBEa(eaPostIncB(A(0)), D(0)); }
    // A0 has already moved to the next digit when the registers are saved. The save is also what
    // lets the steps below reuse D2, D5 and D7 as blit arguments although they hold the advance,
    // the digit count and the row offset.
    VX_STEP(0x98F85) { movemLPredec(allButSp(), sp()); }
    VX_STEP(0x98F87) { moveaL(var(kPanelScreen), A(1)); }
    VX_STEP(0x98F89) { addaWEa(D(7), A(1)); }
    // Splits x into a word-aligned byte offset and a shift within the word: 137 gives 8 words, so
    // byte 16, and a shift of 9.
    VX_STEP(0x98F8B) { moveW(D(6).getWord(), D(4)); }
    VX_STEP(0x98F8D) { lsrW(4, D(4)); }
    VX_STEP(0x98F8F) { addW(D(4).getWord(), D(4)); }
    VX_STEP(0x98F91) { addaWEa(D(4), A(1)); }
    VX_STEP(0x98F93) { moveW(D(6).getWord(), D(5)); }
    VX_STEP(0x98F95) { andWImm(15, D(5)); }
    VX_STEP(0x98F97) { moveaL(var(kPanelGraphicsPtr), A(2)); }
    VX_STEP(0x98F99) { addaWEa(D(1), A(2)); }
    // The glyphs lie one after another from the offset in D1: digit 7 at 72 bytes each starts 504
    // bytes in. The byte is not checked, so it must be a value the font has a picture for.
    VX_STEP(0x98F9B) { muluW(D(3).getWord(), D(0)); }
    VX_STEP(0x98F9D) { addaWEa(D(0), A(2)); }
    // Eight bytes make one glyph row, four words for 16 pixels, so 72 bytes are 9 rows and D7
    // becomes 8, the count less one.
    VX_STEP(0x98F9F) { moveW(D(3).getWord(), D(7)); }
    VX_STEP(0x98FA1) { lsrW(3, D(7)); }
    VX_STEP(0x98FA3) { subqW(1, D(7)); }
    VX_STEP(0x98FA5) { moveq(3, D(2)); }
    VX_STEP(0x98FA7) { VX_CALL(entry::kBlitBob16); }
    VX_STEP(0x98FA9) { movemLPostinc(sp(), allButSp()); }
    // Works on the restored registers: the advance is added to x, and D5 is the digit counter
    // again. From 137 with an advance of 7 the next digit lands at 144, byte 18 with shift 0.
    VX_STEP(0x98FAB) { addW(D(2).getWord(), D(6)); }
    VX_STEP(0x98FAD) { if (dbcc(kF, D(5))) VX_JUMP(0x98F81); }
    VX_STEP(0x98FAF) { VX_RETURN; }
    VX_END;
}


// One bar: n = value / 2 pixels, at most 49, from the pattern table; with the inset flag the
// pattern n + 8 is borrowed with its first byte cleared. Plane 0 takes the pattern's pixels, planes
// 1 and 2 lose them, plane 3 takes them for the capacity bar and loses them for the energy bar.
// The negative source modulos make every row read the same 8-byte pattern.
#define CAMERA_BAR_STEPS(base, capacity)                                                         \
    VX_STEP((base)) { lsrW(1, D(0)); }                                                           \
    VX_STEP((base) + 3) { cmpWImm(49, D(0)); }                                                   \
    VX_STEP((base) + 5) { if (branchTaken(kLS)) VX_JUMP((base) + 9); }                           \
    VX_STEP((base) + 7) { moveBImm(49, D(0)); }                                                  \
    VX_STEP((base) + 9) { moveaL(var(kBarPatternTable), A(0)); }                                 \
    VX_STEP((base) + 11) { lslW(3, D(0)); }                                                      \
    VX_STEP((base) + 13) { addaWEa(D(0), A(0)); }                                                \
    VX_STEP((base) + 15) { tstB(D(1)); }                                                         \
    VX_STEP((base) + 17) { if (branchTaken(kEQ)) VX_JUMP((base) + 27); }                         \
    VX_STEP((base) + 19) { lea(eaDisp16(A(0), 0x40), A(0)); }                                    \
    VX_STEP((base) + 21) { moveWEa(eaIndirect(A(0)), pushW()); }                                 \
    VX_STEP((base) + 23) { moveL(A(0).getLong(), pushL()); }                                     \
    VX_STEP((base) + 25) { clrB(eaIndirect(A(0))); }                                             \
    VX_STEP((base) + 27) { if (capacity) moveL(A(0).getLong(), pushL()); }                       \
    VX_STEP((base) + 29) { lea(eaAbsLong(kCustom), A(3)); }                                      \
    VX_STEP((base) + 31) { btstB(6, chip(kDmaconrOffset)); }                                     \
    VX_STEP((base) + 33) { if (branchTaken(kNE)) VX_JUMP((base) + 31); }                         \
    VX_STEP((base) + 35) { btstB(6, chip(kDmaconrOffset)); }                                     \
    VX_STEP((base) + 37) { if (branchTaken(kNE)) VX_JUMP((base) + 31); }                         \
    VX_STEP((base) + 39) { moveWImm(0x8400, chip(kDmaconOffset)); }                              \
    VX_STEP((base) + 41) { moveL(A(0).getLong(), chip(kBltaptOffset)); }                         \
    VX_STEP((base) + 43) { moveWImm(0xFFF8, chip(kBltamodOffset)); }                             \
    VX_STEP((base) + 45) { moveL(A(0).getLong(), chip(kBltbptOffset)); }                         \
    VX_STEP((base) + 47) { moveWImm(0xFFF8, chip(kBltbmodOffset)); }                             \
    VX_STEP((base) + 49) { moveWImm(0x28, chip(kBltcmodOffset)); }                               \
    VX_STEP((base) + 51) { moveL(A(2).getLong(), chip(kBltcptOffset)); }                         \
    VX_STEP((base) + 53) { moveWImm(0x28, chip(kBltdmodOffset)); }                               \
    VX_STEP((base) + 55) { moveL(A(2).getLong(), chip(kBltdptOffset)); }                         \
    VX_STEP((base) + 57) { moveLImm(0xFFFFFFFF, chip(kBltafwmOffset)); }                         \
    VX_STEP((base) + 59) { moveLImm(0x0FCA0000, chip(kBltcon0Offset)); }                         \
    VX_STEP((base) + 61) { moveWImm(0x144, D(0)); }                                              \
    VX_STEP((base) + 63) { moveW(D(0).getWord(), chip(kBltsizeOffset)); }                        \
    VX_STEP((base) + 65) { btstB(6, chip(kDmaconrOffset)); }                                     \
    VX_STEP((base) + 67) { if (branchTaken(kNE)) VX_JUMP((base) + 65); }                         \
    VX_STEP((base) + 69) { btstB(6, chip(kDmaconrOffset)); }                                     \
    VX_STEP((base) + 71) { if (branchTaken(kNE)) VX_JUMP((base) + 65); }                         \
    VX_STEP((base) + 73) { moveLEa(var(kBarPatternTable), chip(kBltbptOffset)); }                \
    VX_STEP((base) + 75) { lea(eaDisp16(A(2), static_cast<int32_t>(kPanelPlaneBytes)), A(2)); }  \
    VX_STEP((base) + 77) { moveL(A(2).getLong(), chip(kBltcptOffset)); }                         \
    VX_STEP((base) + 79) { moveL(A(2).getLong(), chip(kBltdptOffset)); }                         \
    VX_STEP((base) + 81) { moveW(D(0).getWord(), chip(kBltsizeOffset)); }                        \
    VX_STEP((base) + 83) { btstB(6, chip(kDmaconrOffset)); }                                     \
    VX_STEP((base) + 85) { if (branchTaken(kNE)) VX_JUMP((base) + 83); }                         \
    VX_STEP((base) + 87) { btstB(6, chip(kDmaconrOffset)); }                                     \
    VX_STEP((base) + 89) { if (branchTaken(kNE)) VX_JUMP((base) + 83); }                         \
    VX_STEP((base) + 91) { lea(eaDisp16(A(2), static_cast<int32_t>(kPanelPlaneBytes)), A(2)); }  \
    VX_STEP((base) + 93) { moveL(A(2).getLong(), chip(kBltcptOffset)); }                         \
    VX_STEP((base) + 95) { moveL(A(2).getLong(), chip(kBltdptOffset)); }                         \
    VX_STEP((base) + 97) { moveW(D(0).getWord(), chip(kBltsizeOffset)); }                        \
    VX_STEP((base) + 99) { btstB(6, chip(kDmaconrOffset)); }                                     \
    VX_STEP((base) + 101) { if (branchTaken(kNE)) VX_JUMP((base) + 99); }                        \
    VX_STEP((base) + 103) { btstB(6, chip(kDmaconrOffset)); }                                    \
    VX_STEP((base) + 105) { if (branchTaken(kNE)) VX_JUMP((base) + 99); }                        \
    VX_STEP((base) + 107) { lea(eaDisp16(A(2), static_cast<int32_t>(kPanelPlaneBytes)), A(2)); } \
    VX_STEP((base) + 109) { if (capacity) moveLEa(popL(), chip(kBltbptOffset)); }                \
    VX_STEP((base) + 111) { moveL(A(2).getLong(), chip(kBltcptOffset)); }                        \
    VX_STEP((base) + 113) { moveL(A(2).getLong(), chip(kBltdptOffset)); }                        \
    VX_STEP((base) + 115) { moveW(D(0).getWord(), chip(kBltsizeOffset)); }                       \
    VX_STEP((base) + 117) { btstB(6, chip(kDmaconrOffset)); }                                    \
    VX_STEP((base) + 119) { if (branchTaken(kNE)) VX_JUMP((base) + 117); }                       \
    VX_STEP((base) + 121) { btstB(6, chip(kDmaconrOffset)); }                                    \
    VX_STEP((base) + 123) { if (branchTaken(kNE)) VX_JUMP((base) + 117); }                       \
    VX_STEP((base) + 125) { tstB(D(1)); }                                                        \
    VX_STEP((base) + 127) { if (branchTaken(kEQ)) VX_JUMP((base) + 133); }                       \
    VX_STEP((base) + 129) { moveaL(popL(), A(1)); }                                              \
    VX_STEP((base) + 131) { moveWEa(popW(), eaIndirect(A(1))); }                                 \
    VX_STEP((base) + 133) { VX_RETURN; }                                                         \
    static_assert(true)

// D0.w = energy, D1.b = inset flag, A2 = plane-0 address of the bar.
void drawEnergyBar(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // An energy of 60 gives 30 pixels and the pattern 240 bytes into the table; 120 would give 60
    // and is held at 49. Each plane gets 5 rows of 8 bytes (0x144). Planes 1 to 3 take their
    // source from the table's first entry, so that entry must stay blank. With the inset flag the
    // table itself is changed during the blits and put back at the end, so it has to be writable
    // and A1 is lost.
    CAMERA_BAR_STEPS(0x98FBE, false);
    VX_END;
}

// D0.w = the energy cap, as drawEnergyBar.
void drawEnergyCapacityBar(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    // The pattern address is pushed before the blits and popped as the source for plane 3, after
    // any inset save and before its restore, which keeps the stack in order. The filled pixels
    // therefore have planes 0 and 3 set, and the energy bar drawn over them afterwards clears
    // plane 3 again along its own length. The mask pointer is loaded once, because the -8 modulo
    // brings it back to the start after every row.
    CAMERA_BAR_STEPS(0x990E0, true);
    VX_END;
}

#undef CAMERA_BAR_STEPS

}  // namespace game::camera
