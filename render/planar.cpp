#include "render/planar.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "runtime/machine.h"

namespace render {
namespace {

constexpr int kLineBytes = kPictureWidth / 8;
// A line read at a scroll offset of up to 63 bits needs the 40 bytes of the line plus the byte
// the last partial shift reaches into.
constexpr int kFetchBytes = kLineBytes + 1;

// For each byte of plane bits, eight bytes of 0 or 1 in pixel order as they lie in memory, so
// that a plane's contribution to eight index bytes is one shift and one OR.
constexpr std::array<uint64_t, 256> makeSpreadTable() {
    std::array<uint64_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        uint64_t v = 0;
        for (unsigned pixel = 0; pixel < 8; ++pixel) {
            const uint64_t bit = (b >> (7 - pixel)) & 1u;
            const unsigned byteIndex =
                std::endian::native == std::endian::little ? pixel : 7 - pixel;
            v |= bit << (8 * byteIndex);
        }
        table[b] = v;
    }
    return table;
}
constexpr std::array<uint64_t, 256> kSpread = makeSpreadTable();

// Offset of a host pointer from the start of emulated memory; far outside for a pointer that is
// not into it, which then reads as zeros.
inline int64_t memoryOffset(const uint8_t* p) {
    return static_cast<int64_t>(reinterpret_cast<uintptr_t>(p) -
                                reinterpret_cast<uintptr_t>(Sim68k::emulatedMemory));
}

// The kLineBytes bytes of a plane line starting `bitOffset` (0 to 63) bits past `offset`, with
// bytes outside emulated memory read as 0.
void fetchLine(int64_t offset, unsigned bitOffset, uint8_t* line) {
    uint8_t raw[kFetchBytes];
    const int64_t first = offset + bitOffset / 8;
    if (first >= 0 && first + kFetchBytes <= int64_t{Sim68k::kMemorySize}) {
        std::memcpy(raw, Sim68k::emulatedMemory + first, kFetchBytes);
    } else {
        for (int k = 0; k < kFetchBytes; ++k) {
            const int64_t a = first + k;
            raw[k] = (a >= 0 && a < int64_t{Sim68k::kMemorySize}) ? Sim68k::emulatedMemory[a] : 0;
        }
    }
    const unsigned shift = bitOffset & 7;
    if (shift == 0) {
        std::memcpy(line, raw, kLineBytes);
        return;
    }
    for (int k = 0; k < kLineBytes; ++k) {
        line[k] = static_cast<uint8_t>((raw[k] << shift) | (raw[k + 1] >> (8 - shift)));
    }
}

inline int lineOf(uint16_t beamPosition) { return beamPosition >> 8; }

}  // namespace

void convertPalette(const chips::DisplaySegment& segment, uint32_t* rgba) {
    const int planes = std::clamp<int32_t>(segment.planeCount, 0, 8);
    const int count = 1 << planes;
    for (int i = 0; i < count; ++i) {
        const uint32_t p = segment.palette[i];
        const uint32_t red = (p >> 16) & 0xFFu, green = (p >> 8) & 0xFFu, blue = p & 0xFFu;
        rgba[i] = red | (green << 8) | (blue << 16) | 0xFF000000u;
    }
}

void planarToChunky(const chips::SegmentList& segments, const ChunkyFrame& frame) {
    if (frame.framePixels == nullptr) return;
    int64_t pointer[8] = {};
    bool present[8] = {};
    uint32_t rgba[256] = {};
    uint8_t localIndices[kPictureWidth];
    alignas(8) uint64_t indices[kLineBytes];
    uint8_t planeLine[kLineBytes];

    for (const chips::DisplaySegment& s : segments) {
        if (s.planesChanged != 0) {
            for (int k = 0; k < 8; ++k) {
                present[k] = s.planes[k] != nullptr;
                pointer[k] = present[k] ? memoryOffset(s.planes[k]) : 0;
            }
        }
        const int planes = std::clamp<int32_t>(s.planeCount, 0, 8);
        const int64_t step1 = static_cast<int16_t>(s.modulo1 + kLineBytes);
        const int64_t step2 = static_cast<int16_t>(s.modulo2 + kLineBytes);
        convertPalette(s, rgba);
        const unsigned bitOffset = (64u - (s.scroll & 63u)) & 63u;

        // A wait on beam line v takes effect from picture line v - first display line + 1.
        const int displayTop = lineOf(static_cast<uint16_t>(s.diwStart));
        const int start = std::max(0, lineOf(s.startPosition) - displayTop + 1);
        const int end = lineOf(s.endPosition) - displayTop;
        if (frame.recordSegmentPalette != nullptr && end >= start && start < kPictureHeight) {
            frame.recordSegmentPalette(frame.context, start, end, rgba, 1 << planes);
        }

        const int last = std::min(end, kPictureHeight - 1);
        for (int line = start; line <= last; ++line) {
            std::memset(indices, 0, sizeof indices);
            for (int i = 0; i < planes; ++i) {
                if (!present[i]) continue;
                fetchLine(pointer[i], bitOffset, planeLine);
                for (int k = 0; k < kLineBytes; ++k) indices[k] |= kSpread[planeLine[k]] << i;
            }
            uint8_t* indexRow = frame.indexFrame != nullptr
                                    ? frame.indexFrame + line * kPictureWidth
                                    : localIndices;
            std::memcpy(indexRow, indices, kPictureWidth);
            uint32_t* pixelRow = frame.framePixels + line * kPictureWidth;
            for (int x = 0; x < kPictureWidth; ++x) pixelRow[x] = rgba[indexRow[x]];
            for (int i = 0; i < planes; ++i) pointer[i] += (i & 1) == 0 ? step1 : step2;
        }
    }
}

}  // namespace render
