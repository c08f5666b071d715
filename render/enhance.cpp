#include "render/enhance.h"

#include <array>
#include <bit>

namespace enhance {

namespace {

// Neighbour offsets by bit index (bit 0 up, clockwise).
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

constexpr uint8_t opposite(uint8_t bit) {
    return static_cast<uint8_t>(((bit << 4) | (bit >> 4)) & 0xFF);
}

int bitIndex(uint8_t bit) { return std::countr_zero(static_cast<unsigned>(bit)); }

// Offsets of a cell's sixteen vertices from its top-left corner: the four corners, the four cut
// points a quarter inside them, and the two ends of the bridge leaving each corner diagonally.
constexpr float kVertexOffsets[kVerticesPerPixel][2] = {
    {0.0f, 0.0f},   {0.25f, 0.25f}, {-0.25f, 0.25f}, {0.25f, -0.25f},
    {1.0f, 0.0f},   {0.75f, 0.25f}, {0.75f, -0.25f}, {1.25f, 0.25f},
    {1.0f, 1.0f},   {0.75f, 0.75f}, {1.25f, 0.75f},  {0.75f, 1.25f},
    {0.0f, 1.0f},   {0.25f, 0.75f}, {0.25f, 1.25f},  {-0.25f, 0.75f},
};

// The polygon of a cell as a triangle fan, for every combination of its own diagonal
// connections (bits 0 to 3: up-left, up-right, down-right, down-left) and of the corners its
// neighbours' diagonals cut (bits 4 to 7: top-left, top-right, bottom-right, bottom-left).
struct CellShape {
    uint8_t count = 0;
    uint8_t indices[kMaxIndicesPerPixel] = {};
};
struct CellShapes {
    CellShape shapes[256];
};

constexpr CellShapes makeCellShapes() {
    CellShapes table;
    for (unsigned code = 0; code < 256; ++code) {
        uint8_t list[8] = {};
        int n = 0;
        auto corner = [&](unsigned own, unsigned cut, uint8_t bridge, uint8_t cutPoint,
                          uint8_t plain) {
            if (code & own) {
                list[n++] = bridge;
                list[n++] = static_cast<uint8_t>(bridge + 1);
            } else {
                list[n++] = (code & cut) ? cutPoint : plain;
            }
        };
        corner(0x01, 0x10, 2, 1, 0);    // top-left
        corner(0x02, 0x20, 6, 5, 4);    // top-right
        corner(0x04, 0x40, 10, 9, 8);   // bottom-right
        corner(0x08, 0x80, 14, 13, 12); // bottom-left
        CellShape& shape = table.shapes[code];
        for (int j = 1; j + 1 < n; ++j) {
            shape.indices[shape.count++] = list[0];
            shape.indices[shape.count++] = list[j];
            shape.indices[shape.count++] = list[j + 1];
        }
    }
    return table;
}

constexpr CellShapes kCellShapes = makeCellShapes();

// std::popcount becomes a library call without a popcount instruction in the target.
constexpr std::array<uint8_t, 256> makeBitCounts() {
    std::array<uint8_t, 256> counts{};
    for (unsigned i = 0; i < 256; ++i) counts[i] = static_cast<uint8_t>(std::popcount(i));
    return counts;
}
constexpr std::array<uint8_t, 256> kBitCounts = makeBitCounts();

int valenceOf(uint8_t bits) { return kBitCounts[bits]; }

}  // namespace

void EnhancementGraph::build() {
    connectSimilarNeighbours();
    resolveCrossings();
}

// Possible edges, the colour test and the solid-block removal in one pass. The three steps
// commute: a solid block is one whose four pixels share a colour, and it removes exactly its own
// two diagonals, which no other block touches. So a straight connection survives them when its
// two pixels match, and a diagonal one when its two pixels match and the two pixels it passes
// between do not both match them too.
namespace {

template <bool Interior>
inline uint8_t similarNeighbours(const uint32_t* above, const uint32_t* here, const uint32_t* below,
                                 int x, bool hasAbove, bool hasBelow, bool hasLeft,
                                 bool hasRight) {
    if constexpr (Interior) hasAbove = hasBelow = hasLeft = hasRight = true;
    const int l = hasLeft ? x - 1 : x;
    const int r = hasRight ? x + 1 : x;
    const uint32_t c = here[x];
    const bool u = hasAbove & (above[x] == c);
    const bool d = hasBelow & (below[x] == c);
    const bool lf = hasLeft & (here[l] == c);
    const bool rt = hasRight & (here[r] == c);
    const bool ul = hasAbove & hasLeft & (above[l] == c) & !(u & lf);
    const bool ur = hasAbove & hasRight & (above[r] == c) & !(u & rt);
    const bool dr = hasBelow & hasRight & (below[r] == c) & !(d & rt);
    const bool dl = hasBelow & hasLeft & (below[l] == c) & !(d & lf);
    return static_cast<uint8_t>(u * kUp | ur * kUpRight | rt * kRight | dr * kDownRight |
                                d * kDown | dl * kDownLeft | lf * kLeft | ul * kUpLeft);
}

}  // namespace

void EnhancementGraph::connectSimilarNeighbours() {
    const int w = width_;
    const int h = height_;
    for (int y = 0; y < h; ++y) {
        const uint32_t* here = pixels_ + static_cast<size_t>(y) * w;
        const bool hasAbove = y > 0;
        const bool hasBelow = y + 1 < h;
        // Rows outside the picture are never compared; point them at this one.
        const uint32_t* above = hasAbove ? here - w : here;
        const uint32_t* below = hasBelow ? here + w : here;
        uint8_t* row = flags_ + static_cast<size_t>(y) * w;
        row[0] = similarNeighbours<false>(above, here, below, 0, hasAbove, hasBelow, false, w > 1);
        if (w == 1) continue;
        if (hasAbove && hasBelow) {
            for (int x = 1; x + 1 < w; ++x) {
                row[x] = similarNeighbours<true>(above, here, below, x, true, true, true, true);
            }
        } else {
            for (int x = 1; x + 1 < w; ++x) {
                row[x] = similarNeighbours<false>(above, here, below, x, hasAbove, hasBelow, true,
                                                  true);
            }
        }
        row[w - 1] =
            similarNeighbours<false>(above, here, below, w - 1, hasAbove, hasBelow, true, false);
    }
}

void EnhancementGraph::removeEdge(int x, int y, uint8_t bit) {
    const int i = bitIndex(bit);
    flags_[y * width_ + x] &= static_cast<uint8_t>(~bit);
    flags_[(y + kDy[i]) * width_ + x + kDx[i]] &= static_cast<uint8_t>(~opposite(bit));
}

void EnhancementGraph::resolveCrossings() {
    for (int y = 0; y + 1 < height_; ++y) {
        for (int x = 0; x + 1 < width_; ++x) {
            if ((flags(x, y) & 0x1C) != kDownRight) continue;
            if ((flags(x + 1, y) & 0x30) != kDownLeft) continue;

            const int curves = curveLength(kUpLeft, x + 1, y + 1, x + 1, y + 1) +
                               curveLength(kDownRight, x, y, x, y) -
                               curveLength(kUpRight, x, y + 1, x, y + 1) -
                               curveLength(kDownLeft, x + 1, y, x + 1, y);
            const int total = curves + sparsePixelVote(x, y);
            auto valence = [&](int px, int py) { return valenceOf(flags(px, py)); };
            const int islandA = (valence(x, y) == 1 || valence(x + 1, y + 1) == 1) ? 5 : 0;
            const int islandB = (valence(x + 1, y) == 1 || valence(x, y + 1) == 1) ? 5 : 0;
            const int weightA = total + islandA;
            const int weightB = islandB - total;

            if (weightA >= weightB) removeEdge(x + 1, y, kDownLeft);    // diagonal B
            if (weightB >= weightA) removeEdge(x, y, kDownRight);       // diagonal A
        }
    }
}

int EnhancementGraph::curveLength(uint8_t from, int x, int y, int startX, int startY) const {
    // Walked by pixel index: a step along bit i moves by kDy[i] rows and kDx[i] columns. A walk
    // along valence-2 pixels stays inside the picture (the graph has no edge leaving it) and
    // cannot enter a loop that misses its start, but the bound keeps a corrupt graph from
    // spinning.
    const ptrdiff_t w = width_;
    const ptrdiff_t offsets[8] = {-w, 1 - w, 1, 1 + w, w, w - 1, -1, -1 - w};
    const ptrdiff_t start = startY * w + startX;
    ptrdiff_t p = y * w + x;
    const int limit = width_ * height_;
    int length = 0;
    while (length < limit) {
        const uint8_t bits = flags_[p];
        if (valenceOf(bits) != 2) return length;
        uint8_t next;
        if (bits & from) {
            next = static_cast<uint8_t>(bits & ~from);
        } else {
            next = static_cast<uint8_t>(0x80u >> std::countl_zero(bits));
        }
        const int i = bitIndex(next);
        p += offsets[i];
        ++length;
        if (p == start) return length;
        from = opposite(next);
    }
    return length;
}

int EnhancementGraph::sparsePixelVote(int x, int y) const {
    const uint32_t colourA = pixels_[y * width_ + x];
    const uint32_t colourB = pixels_[y * width_ + x + 1];
    const int x0 = x - 3 < 0 ? 0 : x - 3;
    const int x1 = x + 4 >= width_ ? width_ - 1 : x + 4;
    const int y0 = y - 3 < 0 ? 0 : y - 3;
    const int y1 = y + 4 >= height_ ? height_ - 1 : y + 4;
    int vote = 0;
    for (int row = y0; row <= y1; ++row) {
        const uint32_t* line = pixels_ + row * width_;
        for (int col = x0; col <= x1; ++col) {
            vote += (line[col] == colourB) - (line[col] == colourA);
        }
    }
    return vote;
}

namespace {

// The cell-shape code of a pixel from its own connections and its four side neighbours' (0 for a
// neighbour outside the picture): bits 0 to 3 its own up-left, up-right, down-right and
// down-left diagonals; bits 4 to 7 the corners cut by the left neighbour's up-right, the upper
// neighbour's down-right, the right neighbour's down-left and the lower neighbour's up-left.
inline unsigned cellCode(unsigned own, unsigned left, unsigned up, unsigned right,
                         unsigned down) {
    return ((own >> 7) & 0x1u) | (own & 0x2u) | ((own >> 1) & 0x4u) | ((own >> 2) & 0x8u) |
           ((left << 3) & 0x10u) | ((up << 2) & 0x20u) | ((right << 1) & 0x40u) | (down & 0x80u);
}

// Writes the pixel's triangles. Every pixel may write a whole table row (room for 18 is kept per
// pixel, and the count before pixel p is at most 18p); the count then advances by the row's real
// length.
inline size_t emitCell(uint32_t* indices, size_t count, uint32_t base, unsigned code) {
    const CellShape& shape = kCellShapes.shapes[code];
    uint32_t* out = indices + count;
    // Most cells are plain squares of two triangles.
    for (int k = 0; k < 6; ++k) out[k] = base + shape.indices[k];
    if (shape.count > 6) {
        for (int k = 6; k < kMaxIndicesPerPixel; ++k) out[k] = base + shape.indices[k];
    }
    return count + shape.count;
}

}  // namespace

size_t EnhancementGraph::buildIndices(uint32_t* indices) const {
    size_t count = 0;
    const int w = width_;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = flags_ + static_cast<size_t>(y) * w;
        const uint8_t* above = y > 0 ? row - w : nullptr;
        const uint8_t* below = y + 1 < height_ ? row + w : nullptr;
        auto edge = [&](int x) {
            const unsigned code =
                cellCode(row[x], x > 0 ? row[x - 1] : 0u, above != nullptr ? above[x] : 0u,
                         x + 1 < w ? row[x + 1] : 0u, below != nullptr ? below[x] : 0u);
            count = emitCell(indices, count, static_cast<uint32_t>(y * w + x) * kVerticesPerPixel,
                             code);
        };
        edge(0);
        if (w == 1) continue;
        uint32_t base = static_cast<uint32_t>(y * w + 1) * kVerticesPerPixel;
        if (above != nullptr && below != nullptr) {
            for (int x = 1; x + 1 < w; ++x, base += kVerticesPerPixel) {
                count = emitCell(indices, count, base,
                                 cellCode(row[x], row[x - 1], above[x], row[x + 1], below[x]));
            }
        } else {
            for (int x = 1; x + 1 < w; ++x) edge(x);
        }
        edge(w - 1);
    }
    return count;
}

std::vector<float> buildEnhancementVertices(int width, int height) {
    std::vector<float> vertices;
    if (width <= 0 || height <= 0) return vertices;
    vertices.reserve(static_cast<size_t>(width) * height * kVerticesPerPixel * kFloatsPerVertex);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            for (const auto& offset : kVertexOffsets) {
                vertices.push_back(static_cast<float>(x) + offset[0]);
                vertices.push_back(static_cast<float>(y) + offset[1]);
                vertices.push_back(u);
                vertices.push_back(v);
            }
        }
    }
    return vertices;
}

size_t enhancePicture(int width, int height, const uint32_t* pixels, uint8_t* edgeFlags,
                      uint32_t* indices) {
    if (width <= 0 || height <= 0) return 0;
    EnhancementGraph graph(width, height, pixels, edgeFlags);
    graph.build();
    return graph.buildIndices(indices);
}

}  // namespace enhance
