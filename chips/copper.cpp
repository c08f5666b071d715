#include "chips/copper.h"

#include <cstring>

#include "chips/blitter.h"
#include "runtime/hook.h"
#include "runtime/machine.h"

namespace chips {
namespace {

// The playfield modulo of the split line, where the scrolling buffer wraps: the bands around it
// are moved down 16 lines.
constexpr uint16_t kSplitLineModulo = 0xDF08;

inline uint16_t waitPosition(uint16_t w1, uint16_t w2) {
    const unsigned vp = w1 >> 8;
    const unsigned hp = w1 & 0xFEu;
    const unsigned ve = (w2 >> 8) | 0x80u;
    const unsigned he = w2 & 0xFEu;
    return static_cast<uint16_t>(((vp & ve) << 8) | (hp & he));
}

inline uint16_t linesDown16(uint16_t position) { return static_cast<uint16_t>(position + 0x1000); }

}  // namespace

std::mutex displaySemaphore;
CopperState* copperState = nullptr;

CopperState::CopperState() { Sim68k::writeLong(kCop1lc, 0); }

void CopperState::applyMove(const Move& move, bool& planesWritten) {
    const uint16_t offset = move.offset;
    const uint16_t v = move.value;
    if (offset >= kColourFirst && offset <= kColourLast) {
        const uint16_t bplcon3 = registerValue(kBplcon3);
        const unsigned entry = ((bplcon3 >> 13) & 7u) * 32 + (offset - kColourFirst) / 2u;
        const uint32_t r = (v >> 8) & 0xFu, g = (v >> 4) & 0xFu, b = v & 0xFu;
        uint32_t& colour = palette[entry];
        if ((bplcon3 & 0x0200) == 0) {
            colour = (uint32_t{v} >> 12 << 28) | (r << 20) | (g << 12) | (b << 4) |
                     (colour & 0x0F0F0F0Fu);
        } else {
            colour = (colour & 0xF0F0F0F0u) | (r << 16) | (g << 8) | b;
        }
        return;
    }
    registers[offset / 2] = v;
    // The whole pointer block counts, the low word of the eighth plane included.
    if (offset >= kBplPointerFirst && offset <= kBplPointerLast) planesWritten = true;
}

SegmentList CopperState::buildSegments(uint32_t copperList) {
    SegmentList segments;
    fillSegments(copperList, segments);
    return segments;
}

void CopperState::fillSegments(uint32_t copperList, SegmentList& segments) {
    bands_.clear();
    moves_.clear();

    // 1. Walk the list into bands of moves, cut at the waits.
    bool stopped = false;  // at the end marker, or at the band limit with the last band closed
    for (uint32_t k = 0; k < kMaxCopperInstructions; ++k) {
        const uint32_t instruction = Sim68k::readLong((copperList + 4 * k) & Sim68k::kAddressMask);
        const auto w1 = static_cast<uint16_t>(instruction >> 16);
        const auto w2 = static_cast<uint16_t>(instruction);
        if ((w1 & 1) != 0) {
            // A wait; a skip is taken as a wait at the same position.
            const uint16_t position = waitPosition(w1, w2);
            if (!bands_.empty()) bands_.back().endPosition = position;
            if (instruction == kCopperEnd || bands_.size() == kMaxCopperBands) {
                stopped = true;
                break;
            }
            bands_.push_back({position, 0, moves_.size(), 0});
        } else {
            if (bands_.empty()) bands_.push_back({0, 0, moves_.size(), 0});
            moves_.push_back({static_cast<uint16_t>(w1 & 0x1FE), w2});
            ++bands_.back().moveCount;
        }
    }
    // A list cut off without its end marker closes like one that has it.
    if (!stopped && !bands_.empty()) {
        bands_.back().endPosition = static_cast<uint16_t>(kCopperEnd);
    }

    // 2. One segment per band, with the registers after the band's moves. Every field of a
    // segment is set below, so one left from an earlier frame holds nothing stale.
    segments.resize(bands_.size());
    for (size_t i = 0; i < bands_.size(); ++i) {
        const Band& band = bands_[i];
        bool planesWritten = false;
        for (size_t m = 0; m < band.moveCount; ++m)
            applyMove(moves_[band.firstMove + m], planesWritten);

        DisplaySegment& s = segments[i];
        const unsigned count = (registerValue(kBplcon0) >> 12) & 7u;
        s.planeCount = count == 0 ? 8 : static_cast<int32_t>(count);
        for (int k = 0; k < 8; ++k) {
            if (k < s.planeCount) {
                const auto base = static_cast<uint16_t>(kBplPointerFirst + 4 * k);
                const uint32_t address =
                    ((uint32_t{registerValue(base)} << 16) | registerValue(base + 2u)) &
                    Sim68k::kAddressMask;
                planePointers[k] = Sim68k::emulatedMemory + address;
            } else {
                planePointers[k] = nullptr;
            }
            s.planes[k] = planePointers[k];
        }
        s.diwStart = static_cast<int16_t>(registerValue(kDiwstrt));
        s.diwStop = static_cast<int16_t>(registerValue(kDiwstop));
        s.startPosition = band.startPosition;
        s.endPosition = band.endPosition;
        const uint16_t fetchAdjust = (registerValue(kFmode) & 1) != 0 ? 8 : 0;
        s.modulo1 = static_cast<int16_t>(registerValue(kBpl1mod) + fetchAdjust);
        s.modulo2 = static_cast<int16_t>(registerValue(kBpl2mod) + fetchAdjust);
        std::memcpy(s.palette, palette, sizeof palette);
        const uint16_t bplcon1 = registerValue(kBplcon1);
        s.scroll = static_cast<uint8_t>((((bplcon1 >> 10) & 3u) << 4) | (bplcon1 & 0xFu));
        s.planesChanged = (planesWritten || i == 0) ? 1 : 0;
    }

    // 3. The split line: the band with the wrap modulo and its neighbours' shared edges move
    // down 16 lines.
    for (size_t i = 0; i < segments.size(); ++i) {
        if (static_cast<uint16_t>(segments[i].modulo1) != kSplitLineModulo) continue;
        segments[i].startPosition = linesDown16(segments[i].startPosition);
        segments[i].endPosition = linesDown16(segments[i].endPosition);
        if (i > 0) segments[i - 1].endPosition = linesDown16(segments[i - 1].endPosition);
        if (i + 1 < segments.size()) {
            segments[i + 1].startPosition = linesDown16(segments[i + 1].startPosition);
        }
    }
}

void CopperState::captureCopperList(uint32_t copperList) {
    fillSegments(copperList, segments_);
    std::lock_guard<std::mutex> lock(displaySemaphore);
    if (consumer != nullptr) consumer(segments_);
}

void captureCopperList(uint32_t copperList) {
    if (copperState != nullptr) copperState->captureCopperList(copperList);
}

void installChipHooks() {
    Sim68k::hookClients.runBlit = &runBlit;
    Sim68k::hookClients.captureCopperList = &captureCopperList;
}

}  // namespace chips
