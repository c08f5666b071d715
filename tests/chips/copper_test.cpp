#include "chips/copper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/machine.h"

namespace {

using namespace chips;
using Sim68k::emulatedMemory;
using Sim68k::writeLong;

constexpr uint32_t kList = 0x10517E;

// Copper instructions as (w1, w2) pairs.
using Instruction = std::pair<uint16_t, uint16_t>;
constexpr Instruction kEnd = {0xFFFF, 0xFFFE};

void writeList(uint32_t address, std::initializer_list<Instruction> instructions) {
    for (const Instruction& i : instructions) {
        writeLong(address, (uint32_t{i.first} << 16) | i.second);
        address += 4;
    }
}

Instruction move(uint16_t offset, uint16_t value) { return {offset, value}; }
Instruction wait(uint16_t w1, uint16_t w2 = 0xFFFE) { return {w1, w2}; }

class CopperTest : public ::testing::Test {
protected:
    void SetUp() override {
        Sim68k::resetMachineState();
        state = std::make_unique<CopperState>();
    }
    SegmentList capture(std::initializer_list<Instruction> instructions) {
        writeList(kList, instructions);
        return state->buildSegments(kList);
    }
    std::unique_ptr<CopperState> state;
};

TEST_F(CopperTest, EndMarkerAloneGivesAnEmptyListThatIsStillHandedOver) {
    static int handedOver = -1;
    static bool lockHeld = false;
    handedOver = -1;
    state->consumer = [](const SegmentList& segments) {
        handedOver = static_cast<int>(segments.size());
        lockHeld = !displaySemaphore.try_lock();
        if (!lockHeld) displaySemaphore.unlock();
    };
    writeList(kList, {kEnd});
    copperState = state.get();
    captureCopperList(kList);
    copperState = nullptr;
    EXPECT_EQ(handedOver, 0);
    EXPECT_TRUE(lockHeld);

    // Without a copper state the hook's capture does nothing.
    handedOver = -1;
    captureCopperList(kList);
    EXPECT_EQ(handedOver, -1);
}

// The capture runs once per frame on the game thread: after the first frame it hands over the
// same segment storage, and a frame with fewer bands than the one before hands over only its own.
TEST_F(CopperTest, CaptureKeepsItsSegmentStorageBetweenFrames) {
    struct Seen {
        const DisplaySegment* storage;
        std::vector<uint16_t> ends;
    };
    static std::vector<Seen> frames;
    frames.clear();
    state->consumer = [](const SegmentList& segments) {
        Seen seen{segments.data(), {}};
        for (const DisplaySegment& s : segments) seen.ends.push_back(s.endPosition);
        frames.push_back(seen);
    };
    copperState = state.get();
    const uint32_t lists[] = {kList, kList + 0x100, kList};
    writeList(lists[0], {move(0x100, 0x1200), wait(0x3301), move(0x108, 0x0010), wait(0x4001), kEnd});
    writeList(lists[1], {move(0x100, 0x1200), wait(0x5001), kEnd});
    for (const uint32_t list : lists) captureCopperList(list);
    copperState = nullptr;

    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].ends, (std::vector<uint16_t>{0x3300, 0x4000, 0xFFFE}));
    EXPECT_EQ(frames[1].ends, (std::vector<uint16_t>{0x5000, 0xFFFE}));
    EXPECT_EQ(frames[2].ends, frames[0].ends);
    EXPECT_EQ(frames[1].storage, frames[0].storage);
    EXPECT_EQ(frames[2].storage, frames[0].storage);
}

TEST_F(CopperTest, BandsAreCutAtWaits) {
    const SegmentList one = capture({move(0x100, 0x1200), kEnd});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].startPosition, 0);
    EXPECT_EQ(one[0].endPosition, 0xFFFE);
    EXPECT_EQ(one[0].planesChanged, 1);

    const SegmentList three =
        capture({move(0x108, 0x0010), wait(0x3301), wait(0x4001), move(0x108, 0x0020), kEnd});
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].endPosition, 0x3300);
    EXPECT_EQ(three[1].startPosition, 0x3300);
    EXPECT_EQ(three[1].endPosition, 0x4000);
    EXPECT_EQ(three[1].modulo1, 0x10);  // the empty band keeps the registers before it
    EXPECT_EQ(three[1].planesChanged, 0);
    EXPECT_EQ(three[2].startPosition, 0x4000);
    EXPECT_EQ(three[2].endPosition, 0xFFFE);
    EXPECT_EQ(three[2].modulo1, 0x20);

    // Two waits at the very start: the first segment is the empty band, and it always counts as
    // having changed its planes.
    const SegmentList leading = capture({wait(0x2001), wait(0x2101), kEnd});
    ASSERT_EQ(leading.size(), 2u);
    EXPECT_EQ(leading[0].planesChanged, 1);
    EXPECT_EQ(leading[1].planesChanged, 0);
}

TEST_F(CopperTest, WaitPositions) {
    struct Case {
        uint16_t w1, w2, position;
    };
    const Case cases[] = {
        {0x3301, 0xFFFE, 0x3300},
        {0x3301, 0x80FE, 0x0000},  // vertical compare bits 8-14 clear: only bit 7 of the line
        {0xB301, 0x80FE, 0x8000},
        {0xB301, 0x7FFE, 0xB300},  // bit 15 of w2 is no compare bit: line bit 7 always counts
        {0xB301, 0x00FE, 0x8000},
        {0x2C3F, 0xFF00, 0x2C00},  // horizontal compare bits clear
        {0x2C3F, 0xFFFF, 0x2C3E},  // a skip counts as a wait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.w1 << " " << c.w2);
        const SegmentList s = capture({move(0x180, 0), wait(c.w1, c.w2), kEnd});
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0].endPosition, c.position);
        EXPECT_EQ(s[1].startPosition, c.position);
    }
}

TEST_F(CopperTest, PaletteNibblesByBankAndLoct) {
    const SegmentList s = capture({move(0x106, 0x2000), move(0x182, 0x0F80), wait(0x5001),
                                   move(0x106, 0x2200), move(0x182, 0x0123), kEnd});
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].palette[33], 0x00F08000u);
    EXPECT_EQ(s[1].palette[33], 0x00F18203u);
    EXPECT_EQ(s[1].palette[1], 0u);

    // The top nibble of a LOCT-clear write is kept in bits 28-31; colours carry over between
    // frames, and colour moves do not enter the register image.
    const SegmentList next = capture({move(0x106, 0x0000), move(0x180, 0xA5C3), kEnd});
    EXPECT_EQ(next[0].palette[0], 0xA050C030u);
    EXPECT_EQ(next[0].palette[33], 0x00F18203u);
    EXPECT_EQ(state->registerValue(0x180), 0);
}

TEST_F(CopperTest, PlaneCountAndPointers) {
    struct Case {
        uint16_t bplcon0;
        int32_t planes;
    };
    for (const Case c : {Case{0x0200, 8}, Case{0x1200, 1}, Case{0x5200, 5}, Case{0xF200, 7}}) {
        SCOPED_TRACE(c.bplcon0);
        const SegmentList s =
            capture({move(0x100, c.bplcon0), move(0x0E0, 0x0001), move(0x0E2, 0x2345),
                     move(0x0FC, 0xFF07), move(0x0FE, 0x0002), kEnd});
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].planeCount, c.planes);
        EXPECT_EQ(s[0].planes[0], emulatedMemory + 0x012345);
        if (c.planes == 8) {
            // A pointer beyond the 24-bit address space is taken modulo 16 MB.
            EXPECT_EQ(s[0].planes[7], emulatedMemory + 0x070002);
        } else {
            EXPECT_EQ(s[0].planes[7], nullptr);
        }
    }
}

TEST_F(CopperTest, PlanesChangedOnlyForTheBandThatWroteAPointer) {
    for (uint16_t offset : {uint16_t{0x0E0}, uint16_t{0x0EA}, uint16_t{0x0FE}}) {
        SCOPED_TRACE(offset);
        const SegmentList s = capture({move(0x100, 0x0200), wait(0x4001), move(offset, 0x0100),
                                       wait(0x5001), move(0x102, 0x0C3F), kEnd});
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[0].planesChanged, 1);
        EXPECT_EQ(s[1].planesChanged, 1);
        EXPECT_EQ(s[2].planesChanged, 0);
    }
}

TEST_F(CopperTest, ScrollModulosAndWindow) {
    const SegmentList s = capture({move(0x08E, 0x2C81), move(0x090, 0xF4C1), move(0x102, 0x0C3F),
                                   move(0x108, 0xFFD8), move(0x10A, 0x0028), kEnd});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(static_cast<uint16_t>(s[0].diwStart), 0x2C81);
    EXPECT_EQ(static_cast<uint16_t>(s[0].diwStop), 0xF4C1);
    EXPECT_EQ(s[0].scroll, 0x3F);  // bits 10-11 on top of bits 0-3
    EXPECT_EQ(s[0].modulo1, -40);
    EXPECT_EQ(s[0].modulo2, 40);
}

TEST_F(CopperTest, SplitLineModuloMovesItsBandAndTheNeighbouringEdges) {
    const SegmentList s =
        capture({move(0x1FC, 0x0001), move(0x108, 0x0000), wait(0x6001), move(0x108, 0xDF00),
                 wait(0x7001), move(0x108, 0x0000), wait(0x9001), kEnd});
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].modulo1, 8);
    EXPECT_EQ(static_cast<uint16_t>(s[1].modulo1), 0xDF08);
    EXPECT_EQ(s[0].startPosition, 0x0000);
    EXPECT_EQ(s[0].endPosition, 0x7000);
    EXPECT_EQ(s[1].startPosition, 0x7000);
    EXPECT_EQ(s[1].endPosition, 0x8000);
    EXPECT_EQ(s[2].startPosition, 0x8000);
    EXPECT_EQ(s[2].endPosition, 0x9000);  // not the split band's neighbour on this side
    EXPECT_EQ(s[3].startPosition, 0x9000);

    // Two split bands in a row each add their own 16 lines to the edge they share, and the sum
    // stays 16 bits.
    const SegmentList twice = capture({move(0x1FC, 0x0001), move(0x108, 0xDF00), wait(0x4001),
                                       wait(0xF801), move(0x108, 0x0000), kEnd});
    ASSERT_EQ(twice.size(), 3u);
    EXPECT_EQ(twice[0].startPosition, 0x1000);
    EXPECT_EQ(twice[0].endPosition, 0x6000);
    EXPECT_EQ(twice[1].startPosition, 0x6000);
    EXPECT_EQ(twice[1].endPosition, 0x0800);
    EXPECT_EQ(twice[2].startPosition, 0x0800);
}

TEST_F(CopperTest, CaptureOnlyRecordsMoves) {
    Sim68k::writeWord(0xDFF058, 0x1234);
    const SegmentList s = capture({move(0x058, 0x0041), move(0x096, 0x8200), kEnd});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(Sim68k::readWord(0xDFF058), 0x1234);
    EXPECT_EQ(Sim68k::readWord(0xDFF096), 0);
    EXPECT_EQ(state->registerValue(0x058), 0x0041);

    // The register image carries over to the next frame's list.
    const SegmentList next = capture({kEnd});
    EXPECT_TRUE(next.empty());
    EXPECT_EQ(state->registerValue(0x096), 0x8200);
}

TEST_F(CopperTest, ListWithoutEndMarkerStops) {
    // Zeroed memory reads as an endless run of moves.
    const SegmentList moves = state->buildSegments(0x200000);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].endPosition, 0xFFFE);

    // Endless waits: cut off at the band limit.
    for (uint32_t i = 0; i < 2 * kMaxCopperBands; ++i) writeLong(0x300000 + 4 * i, 0x3301FFFE);
    const SegmentList waits = state->buildSegments(0x300000);
    EXPECT_EQ(waits.size(), kMaxCopperBands);

    // A list at the top of the address space wraps to its bottom, like the chip's address lines.
    writeLong(0xFFFFFC, 0x01000200);
    writeLong(0x000000, kCopperEnd);
    const SegmentList wrapped = state->buildSegments(0xFFFFFC);
    ASSERT_EQ(wrapped.size(), 1u);
    EXPECT_EQ(state->registerValue(0x100), 0x0200);
}

}  // namespace
