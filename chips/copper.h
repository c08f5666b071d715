// Copper capture: once per emulated frame the game's copper list is read and the screen is cut
// into horizontal bands at its waits. Each band becomes a DisplaySegment holding the display
// registers and palette in force for it; the renderer turns the segments into the picture.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace chips {

// Custom-register offsets (from 0xDFF000) the capture interprets.
inline constexpr uint32_t kCustomBase = 0xDFF000;
inline constexpr uint32_t kCop1lc = 0xDFF080;
inline constexpr uint16_t kDiwstrt = 0x08E;
inline constexpr uint16_t kDiwstop = 0x090;
inline constexpr uint16_t kBplPointerFirst = 0x0E0;  // plane k: high word 0x0E0 + 4k, low + 2
inline constexpr uint16_t kBplPointerLast = 0x0FE;
inline constexpr uint16_t kBplcon0 = 0x100;
inline constexpr uint16_t kBplcon1 = 0x102;
inline constexpr uint16_t kBplcon3 = 0x106;
inline constexpr uint16_t kBpl1mod = 0x108;
inline constexpr uint16_t kBpl2mod = 0x10A;
inline constexpr uint16_t kColourFirst = 0x180;
inline constexpr uint16_t kColourLast = 0x1BE;
inline constexpr uint16_t kFmode = 0x1FC;

inline constexpr uint32_t kCopperEnd = 0xFFFFFFFE;  // the end marker; as a wait it is 0xFFFE
// A list that never reaches its end marker is cut off here: the game's lists are a few thousand
// instructions at most, and a picture has far fewer bands than this.
inline constexpr uint32_t kMaxCopperInstructions = 0x10000;
inline constexpr size_t kMaxCopperBands = 1024;

// One band of screen lines between two copper waits, with the display state in force for it.
struct DisplaySegment {
    int16_t diwStart = 0;
    int16_t diwStop = 0;
    uint16_t startPosition = 0;     // wait that opened the band (high byte line); 0 before any wait
    uint16_t endPosition = 0;       // wait that closed it; 0xFFFE for the end marker
    const uint8_t* planes[8] = {};  // into emulated memory; only the first planeCount are set
    int32_t planeCount = 0;         // 1 to 8
    int16_t modulo1 = 0;            // odd-numbered hardware planes (even indices here)
    int16_t modulo2 = 0;
    uint32_t palette[256] = {};  // 0xH0RRGGBB, see CopperState::palette
    uint8_t scroll = 0;          // playfield 1 delay in low-resolution pixels, 0 to 63
    uint8_t planesChanged = 0;   // 1: reload plane pointers; 0: go on from the band before
};

using SegmentList = std::vector<DisplaySegment>;

// Guards the converted picture between the game thread's conversion and the main thread's draw
// (the "Display Binary Semaphore").
extern std::mutex displaySemaphore;

// Where each frame's segments go, called with displaySemaphore held. Installed by the display;
// while null, a captured frame is dropped.
using SegmentConsumer = void (*)(const SegmentList& segments);

// The host copy of the display registers the copper lists have set, kept from frame to frame.
class CopperState {
public:
    CopperState();  // resets the capture: COP1LC, register image, plane pointers and palette

    // Captures the list at `copperList` into segments and hands them to `consumer` under the
    // display semaphore. Never writes emulated memory.
    void captureCopperList(uint32_t copperList);

    // The segments of the list at `copperList`; the walk and the segment build of a capture,
    // without the hand-over.
    SegmentList buildSegments(uint32_t copperList);

    uint16_t registerValue(uint16_t offset) const { return registers[(offset & 0x1FE) / 2]; }

    // The last value a captured move wrote to each register offset 0x000 to 0x1FE (colour
    // registers excepted).
    uint16_t registers[256] = {};
    const uint8_t* planePointers[8] = {};
    // Per entry: bits 16-23 red, 8-15 green, 0-7 blue; bits 28-31 the top nibble of the colour
    // register's last value written with LOCT clear.
    uint32_t palette[256] = {};
    SegmentConsumer consumer = nullptr;

private:
    struct Move {
        uint16_t offset;
        uint16_t value;
    };
    struct Band {
        uint16_t startPosition;
        uint16_t endPosition;
        size_t firstMove;
        size_t moveCount;
    };
    void applyMove(const Move& move, bool& planesWritten);
    // buildSegments into `segments`, resized to the band count (its storage kept).
    void fillSegments(uint32_t copperList, SegmentList& segments);

    // Kept between frames so that a capture allocates nothing once warmed up.
    std::vector<Band> bands_;
    std::vector<Move> moves_;
    SegmentList segments_;
};

// The one copper state, created with the application; null before.
extern CopperState* copperState;

// The shapes the instruction hook calls: the blit and the capture into `copperState`.
void captureCopperList(uint32_t copperList);

// Stores runBlit and captureCopperList into the instruction hook's client slots.
void installChipHooks();

}  // namespace chips
