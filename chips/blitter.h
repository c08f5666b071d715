// The blitter: the game programs it through its registers in emulated memory and starts a blit by
// storing a size; the instruction hook then performs the whole blit before the next emulated
// instruction, so to the game every blit is finished as soon as it has been started.
//
// Only what the game uses is emulated: ascending area blits of up to three sources into one
// destination, with A and B shifts, first- and last-word masks and the four modulos. The
// descending, line and fill bits of BLTCON1 are not read: such a blit runs ascending.
#pragma once

#include <array>
#include <cstdint>

namespace chips {

inline constexpr uint32_t kBltcon0 = 0xDFF040;
inline constexpr uint32_t kBltcon1 = 0xDFF042;
inline constexpr uint32_t kBltafwm = 0xDFF044;
inline constexpr uint32_t kBltalwm = 0xDFF046;
inline constexpr uint32_t kBltcpt = 0xDFF048;
inline constexpr uint32_t kBltbpt = 0xDFF04C;
inline constexpr uint32_t kBltapt = 0xDFF050;
inline constexpr uint32_t kBltdpt = 0xDFF054;
inline constexpr uint32_t kBltsize = 0xDFF058;
inline constexpr uint32_t kBltsizv = 0xDFF05C;
inline constexpr uint32_t kBltsizh = 0xDFF05E;
inline constexpr uint32_t kBltcmod = 0xDFF060;
inline constexpr uint32_t kBltbmod = 0xDFF062;
inline constexpr uint32_t kBltamod = 0xDFF064;
inline constexpr uint32_t kBltdmod = 0xDFF066;
inline constexpr uint32_t kBltcdat = 0xDFF070;
inline constexpr uint32_t kBltbdat = 0xDFF072;
inline constexpr uint32_t kBltadat = 0xDFF074;

// BLTCON0 channel enables.
inline constexpr uint16_t kUseA = 0x0800;
inline constexpr uint16_t kUseB = 0x0400;
inline constexpr uint16_t kUseC = 0x0200;
inline constexpr uint16_t kUseD = 0x0100;

// Blit pointers are even addresses below 2 MB, like the chip's own address lines.
inline constexpr uint32_t kBlitPointerMask = 0x1FFFFE;

// One logic function of the blitter: D from A, B and C, bit by bit.
using MintermFunction = uint16_t (*)(uint16_t a, uint16_t b, uint16_t c);

// Minterm m: result bit = bit (4a + 2b + c) of m, for each bit position.
template <unsigned M>
constexpr uint16_t mintermFunction(uint16_t a, uint16_t b, uint16_t c) {
    static_assert(M < 256);
    const uint16_t na = static_cast<uint16_t>(~a);
    const uint16_t nb = static_cast<uint16_t>(~b);
    const uint16_t nc = static_cast<uint16_t>(~c);
    uint16_t d = 0;
    if constexpr ((M & 0x80) != 0) d |= a & b & c;
    if constexpr ((M & 0x40) != 0) d |= a & b & nc;
    if constexpr ((M & 0x20) != 0) d |= a & nb & c;
    if constexpr ((M & 0x10) != 0) d |= a & nb & nc;
    if constexpr ((M & 0x08) != 0) d |= na & b & c;
    if constexpr ((M & 0x04) != 0) d |= na & b & nc;
    if constexpr ((M & 0x02) != 0) d |= na & nb & c;
    if constexpr ((M & 0x01) != 0) d |= na & nb & nc;
    return d;
}

// Entries 0x01 to 0xFE; entry 0x00 is empty, and 0x00 and 0xFF are constant fills that never look
// the table up.
using MintermTableType = std::array<MintermFunction, 255>;
extern const MintermTableType MintermTable;

// The entity the game is drawing (its record's address), 0 when none. Written by the host
// services that bracket an entity's drawing; game thread only.
extern int32_t drawnEntity;

// Installed by the host services: may redirect the A, B and C source pointers of a blit while an
// entity is being drawn. Null until installed.
struct BlitterClients {
    void (*substituteDirectionalSprites)(uint32_t& a, uint32_t& b, uint32_t& c) = nullptr;
};
extern BlitterClients blitterClients;

// Clears the blitter registers.
void initBlitter();

// The blitter's host object; constructing it resets the registers.
class Blitter {
public:
    Blitter() { initBlitter(); }
};

// Performs the blit a non-zero BLTSIZE or BLTSIZH asks for and leaves both at 0; returns at once
// when neither is set.
void runBlit();

// The four kinds of blit. Pointers are 68000 addresses; a row that would reach outside emulated
// memory ends the blit there (the game never asks for one).
void blitClear(int32_t dModulo, uint32_t widthBytes, uint32_t height, uint8_t value, uint32_t d);
void blitCopy(uint32_t height, int32_t sourceModulo, int32_t destinationModulo, uint32_t source,
              uint32_t destination, uint32_t rowBytes);
struct LogicBlit {
    uint32_t a, b, c, d;
    uint32_t widthBytes, height;
    int32_t aModulo, bModulo, cModulo, dModulo;
    MintermFunction function;
    unsigned aShift = 0, bShift = 0;
    uint16_t firstWordMask = 0xFFFF, lastWordMask = 0xFFFF;
};
void blitMinterm(const LogicBlit& blit);
void blitShifted(const LogicBlit& blit);

}  // namespace chips
