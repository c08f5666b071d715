// The pixel-art enhancement pass, CPU side: the similarity graph over the composed picture, the
// votes that settle crossing diagonals, and the triangle list of the reshaped pixel cells. The GL
// side (enhance_gl.cpp) only uploads the index list and draws it over the fixed vertex buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace enhance {

// Direction bits of a pixel's connections, clockwise from up.
inline constexpr uint8_t kUp = 0x01;
inline constexpr uint8_t kUpRight = 0x02;
inline constexpr uint8_t kRight = 0x04;
inline constexpr uint8_t kDownRight = 0x08;
inline constexpr uint8_t kDown = 0x10;
inline constexpr uint8_t kDownLeft = 0x20;
inline constexpr uint8_t kLeft = 0x40;
inline constexpr uint8_t kUpLeft = 0x80;

// Sixteen vertices per pixel, four floats each (x, y in picture pixels, u, v).
inline constexpr int kVerticesPerPixel = 16;
inline constexpr int kFloatsPerVertex = 4;
// At most eight corner vertices, so at most six triangles.
inline constexpr int kMaxIndicesPerPixel = 18;

// The similarity graph of one picture. `pixels` and `edgeFlags` are width x height, row-major;
// the graph works in place on `edgeFlags` and reads `pixels` only.
class EnhancementGraph {
public:
    EnhancementGraph(int width, int height, const uint32_t* pixels, uint8_t* edgeFlags)
        : width_(width), height_(height), pixels_(pixels), flags_(edgeFlags) {}

    // Possible edges, colour test, solid blocks and crossings, each over the whole picture in
    // raster order before the next.
    void build();

    // The triangles of every reshaped cell as indices into the vertex buffer of
    // buildEnhancementVertices; `indices` has room for kMaxIndicesPerPixel per pixel. Returns the
    // number of indices written.
    size_t buildIndices(uint32_t* indices) const;

    // How many valence-2 pixels the line through pixel (x, y) continues, leaving it by the bit
    // that is not `from`; a closed loop back to (startX, startY) counts its pixels.
    int curveLength(uint8_t from, int x, int y, int startX, int startY) const;
    // Pixels of diagonal B's colour minus pixels of diagonal A's colour in the 8 by 8 window
    // around the crossing whose top-left pixel is (x, y).
    int sparsePixelVote(int x, int y) const;

    uint8_t flags(int x, int y) const { return flags_[y * width_ + x]; }

private:
    void connectSimilarNeighbours();
    void resolveCrossings();
    void removeEdge(int x, int y, uint8_t bit);

    int width_;
    int height_;
    const uint32_t* pixels_;
    uint8_t* flags_;
};

// The fixed vertex data of a width x height picture: kVerticesPerPixel vertices per pixel, each
// x, y, u, v, every vertex of a pixel carrying the texture coordinate of the pixel's centre.
std::vector<float> buildEnhancementVertices(int width, int height);

// The whole CPU side of one frame: graph and index list. Returns the index count.
size_t enhancePicture(int width, int height, const uint32_t* pixels, uint8_t* edgeFlags,
                      uint32_t* indices);

}  // namespace enhance
