// Planar-to-chunky conversion: the bands the copper capture cut from one frame become the 320 by
// 200 true-colour picture, each pixel's palette index built from one bit of each bitplane.
#pragma once

#include <cstdint>

#include "chips/copper.h"

namespace render {

inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeight = 200;
inline constexpr int kPicturePixels = kPictureWidth * kPictureHeight;

// Where a frame is converted to. Every buffer belongs to the caller and holds kPicturePixels
// entries, row-major from the top line; lines no band covers keep what they held.
struct ChunkyFrame {
    uint32_t* framePixels = nullptr;  // RGBA words, red in the lowest byte, alpha in the highest
    uint8_t* indexFrame = nullptr;    // palette index per pixel; may be null
    // Called once for each band that converts more than one line, with its first and last
    // picture line and its RGBA table of `count` colours (for the online peer). May be null.
    void (*recordSegmentPalette)(void* context, int start, int end, const uint32_t* colours,
                                 int count) = nullptr;
    void* context = nullptr;
};

// RGBA words of the segment's palette entries 0 to 2^planeCount - 1: red in byte 0, green in
// byte 1, blue in byte 2, alpha 255 in byte 3.
void convertPalette(const chips::DisplaySegment& segment, uint32_t* rgba);

// Converts one frame's segments, in copper order, into `frame`. The caller holds the display
// semaphore. Bitplane bytes outside emulated memory read as 0; lines past the picture's last are
// neither drawn nor counted in the plane pointers' advance.
void planarToChunky(const chips::SegmentList& segments, const ChunkyFrame& frame);

}  // namespace render
