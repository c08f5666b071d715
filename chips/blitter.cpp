/*
 * Carries out a whole blit on emulated memory in one call. runBlit takes the size request, reads
 * the control, modulo and pointer registers, and lets the minterm choose between a constant fill,
 * a plain copy and a word-by-word logic blit, with or without shifts. Each of these first works
 * out how many rows lie wholly in memory and stops after them. The pointers of the enabled
 * channels are then written back, moved past the blit, so a following blit can carry on from
 * there.
 */
#include "chips/blitter.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "runtime/machine.h"

namespace chips {
namespace {

using Sim68k::emulatedMemory;
using Sim68k::kMemorySize;
using Sim68k::readLong;
using Sim68k::readWord;
using Sim68k::writeLong;
using Sim68k::writeWord;

// Makes one function per index at compile time, so no minterm bits are tested while blitting. For
// 0xCA, bits 7 and 6 give a & b and bits 3 and 1 give ~a & c: B where A is set, C elsewhere.
template <size_t... M>
constexpr MintermTableType makeMintermTable(std::index_sequence<M...>) {
    return MintermTableType{(M == 0 ? nullptr : &mintermFunction<M>)...};
}

// Whether `length` bytes from `address` lie inside emulated memory. Addresses are kept signed and
// wide so that a modulo walking below 0 or past 16 MB is seen rather than wrapped.
inline bool inMemory(int64_t address, uint32_t length) {
    return address >= 0 && address + length <= int64_t{kMemorySize};
}

// Rows of `rowBytes` from `address`, `stride` apart, that fit in emulated memory before the first
// that does not (strides are constant, so the rows that fit are always a leading run).
uint32_t rowsInMemory(int64_t address, int64_t stride, uint32_t rowBytes, uint32_t height) {
    if (!inMemory(address, rowBytes)) return 0;
    if (stride == 0) return height;
    // Going up, the room is what remains above the first row; going down, it is the distance to
    // address 0. From address 100 with stride -40 the room is 100 and more is 2, so the rows at
    // 100, 60 and 20 make 3.
    const int64_t room = stride > 0 ? int64_t{kMemorySize} - rowBytes - address : address;
    const int64_t more = room / (stride > 0 ? stride : -stride);
    return static_cast<uint32_t>(std::min<int64_t>(height, more + 1));
}

// The 68000 keeps the high byte first, so words are built byte by byte whatever the host's order.
inline uint16_t wordAt(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline void setWordAt(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

// Rows every channel of a logic blit can read or write, each channel stepping by its row width
// plus its (even) modulo.
uint32_t logicRows(const LogicBlit& blit, int32_t am, int32_t bm, int32_t cm, int32_t dm) {
    const int64_t w = blit.widthBytes;
    // All four channels count, since the loops read A, B and C for every word whatever the minterm
    // makes of them.
    uint32_t rows = blit.height;
    rows = std::min(rows, rowsInMemory(blit.a, w + am, blit.widthBytes, rows));
    rows = std::min(rows, rowsInMemory(blit.b, w + bm, blit.widthBytes, rows));
    rows = std::min(rows, rowsInMemory(blit.c, w + cm, blit.widthBytes, rows));
    rows = std::min(rows, rowsInMemory(blit.d, w + dm, blit.widthBytes, rows));
    return rows;
}

// Clearing bit 0 rounds down for negative values too: 5 becomes 4 and -3 becomes -4. From an even
// start, rows then stay on word boundaries.
inline int32_t evenModulo(int32_t modulo) { return modulo & ~1; }

}  // namespace

// The 255 entries end at 0xFE, so index 0xFF would run past the end; runBlit handles that minterm
// before it looks here.
const MintermTableType MintermTable = makeMintermTable(std::make_index_sequence<255>{});

int32_t drawnEntity = 0;
BlitterClients blitterClients;

void initBlitter() {
    for (uint32_t a = kBltcon0; a <= kBltsize; a += 2) writeWord(a, 0);
    for (uint32_t a = kBltsizv; a <= kBltdmod; a += 2) writeWord(a, 0);
    writeWord(kBltcdat, 0);
    writeWord(kBltbdat, 0);
    writeWord(kBltadat, 0);
}

void blitClear(int32_t dModulo, uint32_t widthBytes, uint32_t height, uint8_t value, uint32_t d) {
    if (widthBytes == 0 || height == 0) return;
    const int64_t stride = int64_t{widthBytes} + dModulo;
    const uint32_t rows = rowsInMemory(d, stride, widthBytes, height);
    if (dModulo == 0) {
        std::memset(emulatedMemory + d, value, size_t{rows} * widthBytes);
        return;
    }
    int64_t p = d;
    for (uint32_t r = 0; r < rows; ++r, p += stride) {
        std::memset(emulatedMemory + p, value, widthBytes);
    }
}

void blitCopy(uint32_t height, int32_t sourceModulo, int32_t destinationModulo, uint32_t source,
              uint32_t destination, uint32_t rowBytes) {
    if (rowBytes == 0 || height == 0) return;
    const int64_t sourceStride = int64_t{rowBytes} + sourceModulo;
    const int64_t destinationStride = int64_t{rowBytes} + destinationModulo;
    const uint32_t rows = std::min(rowsInMemory(source, sourceStride, rowBytes, height),
                                   rowsInMemory(destination, destinationStride, rowBytes, height));
    if (sourceModulo == 0 && destinationModulo == 0) {
        std::memmove(emulatedMemory + destination, emulatedMemory + source,
                     size_t{rows} * rowBytes);
        return;
    }
    int64_t s = source;
    int64_t d = destination;
    // memmove settles overlap within a row, but rows go from first to last: one whose source an
    // earlier row has overwritten copies the new bytes.
    for (uint32_t r = 0; r < rows; ++r, s += sourceStride, d += destinationStride) {
        std::memmove(emulatedMemory + d, emulatedMemory + s, rowBytes);
    }
}

void blitMinterm(const LogicBlit& blit) {
    const uint32_t words = blit.widthBytes / 2;
    if (words == 0 || blit.function == nullptr) return;
    const int32_t am = evenModulo(blit.aModulo), bm = evenModulo(blit.bModulo);
    const int32_t cm = evenModulo(blit.cModulo), dm = evenModulo(blit.dModulo);
    const uint32_t rows = logicRows(blit, am, bm, cm, dm);
    const MintermFunction f = blit.function;
    int64_t a = blit.a, b = blit.b, c = blit.c, d = blit.d;
    for (uint32_t r = 0; r < rows; ++r) {
        const uint8_t* pa = emulatedMemory + a;
        const uint8_t* pb = emulatedMemory + b;
        const uint8_t* pc = emulatedMemory + c;
        uint8_t* pd = emulatedMemory + d;
        for (uint32_t j = 0; j < words; ++j) {
            setWordAt(pd + 2 * j, f(wordAt(pa + 2 * j), wordAt(pb + 2 * j), wordAt(pc + 2 * j)));
        }
        a += int64_t{blit.widthBytes} + am;
        b += int64_t{blit.widthBytes} + bm;
        c += int64_t{blit.widthBytes} + cm;
        d += int64_t{blit.widthBytes} + dm;
    }
}

// A and B are masked, then shifted right, and the bits pushed out of one word enter the next word
// of the same row; C is used as it lies. With A words 0x1234 and 0x5678, full masks and a shift of
// 4, f sees 0x0123 and then 0x4567.
void blitShifted(const LogicBlit& blit) {
    const uint32_t words = blit.widthBytes / 2;
    if (words == 0 || blit.function == nullptr) return;
    const int32_t am = evenModulo(blit.aModulo), bm = evenModulo(blit.bModulo);
    const int32_t cm = evenModulo(blit.cModulo), dm = evenModulo(blit.dModulo);
    const uint32_t rows = logicRows(blit, am, bm, cm, dm);
    const MintermFunction f = blit.function;
    const unsigned ash = blit.aShift & 15, bsh = blit.bShift & 15;
    const uint16_t fwm = blit.firstWordMask, lwm = blit.lastWordMask;
    int64_t a = blit.a, b = blit.b, c = blit.c, d = blit.d;
    for (uint32_t r = 0; r < rows; ++r) {
        const uint8_t* pa = emulatedMemory + a;
        const uint8_t* pb = emulatedMemory + b;
        const uint8_t* pc = emulatedMemory + c;
        uint8_t* pd = emulatedMemory + d;
        // Nothing carries over from the previous row: the first word shifts in zeros.
        uint32_t previousA = wordAt(pa);
        uint32_t previousB = wordAt(pb);
        // A one-word row is both first and last, so both masks apply: 0x0FFF and 0xFFF0 leave
        // 0x0FF0.
        const uint16_t firstMask = words == 1 ? static_cast<uint16_t>(fwm & lwm) : fwm;
        setWordAt(pd, f(static_cast<uint16_t>((previousA & firstMask) >> ash),
                        static_cast<uint16_t>((previousB & firstMask) >> bsh), wordAt(pc)));
        for (uint32_t j = 1; j < words; ++j) {
            const uint16_t mask = j == words - 1 ? lwm : 0xFFFF;
            const uint32_t wa = wordAt(pa + 2 * j);
            const uint32_t wb = wordAt(pb + 2 * j);
            // The cast keeps the low 16 bits of the shifted pair, so a channel whose own shift is
            // 0 passes its word through unchanged.
            const auto sa = static_cast<uint16_t>(((previousA << 16) | (wa & mask)) >> ash);
            const auto sb = static_cast<uint16_t>(((previousB << 16) | (wb & mask)) >> bsh);
            setWordAt(pd + 2 * j, f(sa, sb, wordAt(pc + 2 * j)));
            // The preceding word is taken as it lies in memory, without the last-word mask.
            previousA = wa;
            previousB = wb;
        }
        a += int64_t{blit.widthBytes} + am;
        b += int64_t{blit.widthBytes} + bm;
        c += int64_t{blit.widthBytes} + cm;
        d += int64_t{blit.widthBytes} + dm;
    }
}

void runBlit() {
    const uint16_t size = readWord(kBltsize);
    const uint16_t sizeH = readWord(kBltsizh);
    if (size == 0 && sizeH == 0) return;

    uint32_t widthBytes = 0;
    uint32_t height = 0;
    if (size != 0) {
        // Height lies in the upper ten bits, width in words in the lower six: 0x0C94 is 50 rows of
        // 20 words, or 40 bytes.
        widthBytes = (size & 0x3Fu) * 2;
        height = size >> 6;
        // Cleared before the empty-size return below, so a request without width or height is not
        // left standing.
        writeWord(kBltsize, 0);
    }
    if (sizeH != 0) {
        // BLTSIZH wins when both sizes are set. Its height comes from BLTSIZV, which has to be
        // stored first because the BLTSIZH store is what asks for the blit.
        widthBytes = (sizeH & 0x7FFu) * 2;
        height = readWord(kBltsizv) & 0x7FFFu;
        writeWord(kBltsizh, 0);
    }
    // A width field of 0 is no blit (not 64 words), and a height of 0 is no blit (not 1024 rows).
    if (widthBytes == 0 || height == 0) return;

    const uint16_t con0 = readWord(kBltcon0);
    const uint16_t con1 = readWord(kBltcon1);
    const uint16_t fwm = readWord(kBltafwm);
    const uint16_t lwm = readWord(kBltalwm);
    // Modulos are signed: 0xFFD8 is -40.
    const auto am = static_cast<int16_t>(readWord(kBltamod));
    const auto bm = static_cast<int16_t>(readWord(kBltbmod));
    const auto cm = static_cast<int16_t>(readWord(kBltcmod));
    const auto dm = static_cast<int16_t>(readWord(kBltdmod));
    uint32_t a = readLong(kBltapt) & kBlitPointerMask;
    uint32_t b = readLong(kBltbpt) & kBlitPointerMask;
    uint32_t c = readLong(kBltcpt) & kBlitPointerMask;
    const uint32_t d = readLong(kBltdpt) & kBlitPointerMask;
    const unsigned ash = con0 >> 12;
    const unsigned bsh = con1 >> 12;
    const unsigned minterm = con0 & 0xFFu;

    // D is not offered for redirection. The source pointers written back at the end count from the
    // redirected addresses.
    if (drawnEntity != 0 && blitterClients.substituteDirectionalSprites != nullptr) {
        blitterClients.substituteDirectionalSprites(a, b, c);
    }

    if ((con0 & kUseD) != 0) {
        switch (minterm) {
            case 0x00:
                blitClear(dm, widthBytes, height, 0x00, d);
                break;
            case 0xFF:
                blitClear(dm, widthBytes, height, 0xFF, d);
                break;
            // With 0xAA the result bit equals c whatever a and b are, so this is a plain copy of
            // C.
            case 0xAA:
                blitCopy(height, cm, dm, c, d, widthBytes);
                break;
            case 0xCC:
            case 0xF0: {
                // A straight copy of B or A: the shift is applied in whole bytes only, and a zero
                // last-word mask drops the last byte of each row.
                const bool fromA = minterm == 0xF0;
                const uint32_t offset = (fromA ? ash : bsh) / 8;
                // Rows begin offset bytes later in D and are k bytes shorter; adding k to both
                // modulos keeps the strides as they were. With a shift of 8, a zero last-word mask
                // and 42 bytes per row, offset is 1 and k is 2, so 40 bytes go to d + 1. A 2-byte
                // row can shrink to 0, for which blitCopy does nothing.
                const uint32_t k = offset + (lwm == 0 ? 1 : 0);
                blitCopy(height, (fromA ? am : bm) + static_cast<int32_t>(k),
                         dm + static_cast<int32_t>(k), fromA ? a : b, d + offset, widthBytes - k);
                break;
            }
            default: {
                const MintermFunction f = MintermTable[minterm];
                if (f == nullptr) break;
                const LogicBlit blit{a,  b,  c, d,   widthBytes, height, am, bm,
                                     cm, dm, f, ash, bsh,        fwm,    lwm};
                if (ash == 0 && bsh == 0) {
                    blitMinterm(blit);
                } else {
                    blitShifted(blit);
                }
                break;
            }
        }
    }

    // Pointers advance by the full register modulo, odd or not, even when nothing was drawn.
    const auto advanced = [&](uint32_t start, int16_t modulo) {
        // The 64-bit sum lets a negative modulo move the pointer back. 50 rows of 40 bytes with
        // modulo 2 move it on by 2100. The height is the one asked for, even if rows were cut at
        // the edge of memory.
        return static_cast<uint32_t>(int64_t{start} +
                                     int64_t{height} * (int64_t{modulo} + widthBytes));
    };
    if ((con0 & kUseA) != 0) writeLong(kBltapt, advanced(a, am));
    if ((con0 & kUseB) != 0) writeLong(kBltbpt, advanced(b, bm));
    if ((con0 & kUseC) != 0) writeLong(kBltcpt, advanced(c, cm));
    if ((con0 & kUseD) != 0) writeLong(kBltdpt, advanced(d, dm));

    writeWord(kBltsize, 0);
    writeWord(kBltsizh, 0);
}

}  // namespace chips
