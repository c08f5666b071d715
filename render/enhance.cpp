#include "render/enhance.h"

#include <algorithm>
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

void PassScratch::prepare(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    jumps_.assign(2 * pixels, Jump{});
    visits_.assign(pixels + 1, Visit{});
    blockRows_.assign(2 * (static_cast<size_t>(width) + 1), 0);
    frame_ = 0;
}

void EnhancementGraph::build(std::vector<CrossingVote>* votes) {
    scratch_.prepare(width_, height_);
    connectSimilarNeighbours();
    resolveCrossings(votes);
}

// Possible edges, the colour test and the solid-block removal in one pass. The three steps
// commute: a solid block is one whose four pixels share a colour, and it removes exactly its own
// two diagonals, which no other block touches. So every connection follows from the 2 by 2 block
// it lies in: a straight one when its two pixels match, a diagonal one when its two pixels match
// and the block is not solid. Each block's relations are worked out once, as bits already in the
// places they take in the bytes of the block's pixels:
//   0x11  (x, y) and (x, y+1) match: down of (x, y), up of (x, y+1)
//   0x22  the anti-diagonal is kept: down-left of (x+1, y), up-right of (x, y+1)
//   0x44  (x, y) and (x+1, y) match: right of (x, y), left of (x+1, y)
//   0x88  the diagonal is kept: down-right of (x, y), up-left of (x+1, y+1)
// A pixel's byte then gathers the bits of the four blocks it belongs to.
namespace {

inline uint8_t blockRelations(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft,
                              uint32_t bottomRight) {
    const unsigned right = topLeft == topRight;
    const unsigned down = topLeft == bottomLeft;
    const unsigned diagonal = topLeft == bottomRight;
    const unsigned antiDiagonal = topRight == bottomLeft;
    const unsigned open = (right & down & diagonal) ^ 1u;
    return static_cast<uint8_t>(down * 0x11u | (antiDiagonal & open) * 0x22u | right * 0x44u |
                                (diagonal & open) * 0x88u);
}

}  // namespace

void EnhancementGraph::connectSimilarNeighbours() {
    const int w = width_;
    const int h = height_;
    // blocks[x + 1] holds block (x, y) of the current row, above[x + 1] that of the row before;
    // blocks[0] and above[0] stand for the blocks left of the picture.
    uint8_t* blocks = scratch_.blockRows_.data();
    uint8_t* above = blocks + w + 1;
    std::fill(above, above + w + 1, uint8_t{0});
    blocks[0] = 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t* here = pixels_ + static_cast<size_t>(y) * w;
        uint8_t* row = flags_ + static_cast<size_t>(y) * w;
        if (y + 1 < h) {
            const uint32_t* below = here + w;
            for (int x = 0; x + 1 < w; ++x) {
                blocks[x + 1] = blockRelations(here[x], here[x + 1], below[x], below[x + 1]);
            }
            blocks[w] = static_cast<uint8_t>((here[w - 1] == below[w - 1]) * 0x11u);
        } else {
            for (int x = 0; x + 1 < w; ++x) {
                blocks[x + 1] = static_cast<uint8_t>((here[x] == here[x + 1]) * 0x44u);
            }
            blocks[w] = 0;
        }
        for (int x = 0; x < w; ++x) {
            row[x] = static_cast<uint8_t>((blocks[x + 1] & 0x1Cu) | (blocks[x] & 0x60u) |
                                          (above[x + 1] & 0x03u) | (above[x] & 0x80u));
        }
        std::swap(blocks, above);
    }
}

void EnhancementGraph::removeEdge(int x, int y, uint8_t bit) {
    const int i = bitIndex(bit);
    flags_[y * width_ + x] &= static_cast<uint8_t>(~bit);
    flags_[(y + kDy[i]) * width_ + x + kDx[i]] &= static_cast<uint8_t>(~opposite(bit));
}

namespace {

// The sparse-pixel vote over the window of columns x0..x1 and rows y0..y1.
inline int windowVote(const uint32_t* pixels, int width, int x0, int x1, int y0, int y1,
                      uint32_t colourA, uint32_t colourB) {
    int vote = 0;
    for (int row = y0; row <= y1; ++row) {
        const uint32_t* line = pixels + static_cast<ptrdiff_t>(row) * width;
        for (int col = x0; col <= x1; ++col) {
            vote += (line[col] == colourB) - (line[col] == colourA);
        }
    }
    return vote;
}

int sparseVote(const uint32_t* pixels, int width, int height, int x, int y) {
    const uint32_t colourA = pixels[y * width + x];
    const uint32_t colourB = pixels[y * width + x + 1];
    if (x >= 3 && x + 4 < width && y >= 3 && y + 4 < height) {
        // A whole window: fixed bounds, so the compiler unrolls and vectorises it.
        const uint32_t* corner = pixels + (y - 3) * width + (x - 3);
        int vote = 0;
        for (int row = 0; row < 8; ++row) {
            const uint32_t* line = corner + row * width;
            for (int col = 0; col < 8; ++col) {
                vote += (line[col] == colourB) - (line[col] == colourA);
            }
        }
        return vote;
    }
    const int x0 = x - 3 < 0 ? 0 : x - 3;
    const int x1 = x + 4 >= width ? width - 1 : x + 4;
    const int y0 = y - 3 < 0 ? 0 : y - 3;
    const int y1 = y + 4 >= height ? height - 1 : y + 4;
    return windowVote(pixels, width, x0, x1, y0, y1, colourA, colourB);
}

constexpr uint32_t kNever = 0xFFFFFFFFu;

// The first block at or after `block` whose resolution may change pixel p: the four blocks a
// pixel belongs to are p - width - 1, p - width, p - 1 and p itself.
inline uint32_t nextChange(uint32_t p, uint32_t block, uint32_t width) {
    if (p < block) return kNever;
    const uint32_t candidates[3] = {p - width - 1, p - width, p - 1};
    for (uint32_t c : candidates) {
        if (c <= p && c >= block) return c;
    }
    return p;
}

inline uint8_t leavingBit(uint8_t bits, uint8_t from) {
    return (bits & from) ? static_cast<uint8_t>(bits & ~from)
                         : static_cast<uint8_t>(0x80u >> std::countl_zero(bits));
}

}  // namespace

void EnhancementGraph::resolveCrossings(std::vector<CrossingVote>* votes) {
    const int w = width_;
    if (++scratch_.frame_ == 0) {
        // Jumps of 65,536 frames ago would look current: forget them all.
        std::fill(scratch_.jumps_.begin(), scratch_.jumps_.end(), PassScratch::Jump{});
        scratch_.frame_ = 1;
    }
    for (int y = 0; y + 1 < height_; ++y) {
        uint8_t* row = flags_ + static_cast<size_t>(y) * w;
        for (int x = 0; x + 1 < w; ++x) {
            if ((row[x] & 0x1C) != kDownRight) continue;
            if ((row[x + 1] & 0x30) != kDownLeft) continue;

            const auto block = static_cast<uint32_t>(y * w + x);
            const auto uw = static_cast<uint32_t>(w);
            const int curves = rememberedCurveLength(kUpLeft, block + uw + 1, block) +
                               rememberedCurveLength(kDownRight, block, block) -
                               rememberedCurveLength(kUpRight, block + uw, block) -
                               rememberedCurveLength(kDownLeft, block + 1, block);
            const int sparse = sparseVote(pixels_, w, height_, x, y);
            const int total = curves + sparse;
            const uint8_t* next = row + w;
            const int islandA = (valenceOf(row[x]) == 1 || valenceOf(next[x + 1]) == 1) ? 5 : 0;
            const int islandB = (valenceOf(row[x + 1]) == 1 || valenceOf(next[x]) == 1) ? 5 : 0;
            const int weightA = total + islandA;
            const int weightB = islandB - total;
            if (votes != nullptr) votes->push_back({x, y, curves, sparse, islandA, islandB});

            if (weightA >= weightB) removeEdge(x + 1, y, kDownLeft);    // diagonal B
            if (weightB >= weightA) removeEdge(x, y, kDownRight);       // diagonal A
        }
    }
}

int EnhancementGraph::rememberedCurveLength(uint8_t from, uint32_t start, uint32_t block) {
    uint8_t bits = flags_[start];
    if (valenceOf(bits) != 2) return 0;
    const int32_t w = width_;
    const int32_t offsets[8] = {-w, 1 - w, 1, 1 + w, w, w - 1, -1, -1 - w};
    const auto limit = static_cast<uint32_t>(width_ * height_);
    PassScratch::Jump* jumps = scratch_.jumps_.data();
    PassScratch::Visit* visits = scratch_.visits_.data();
    const uint16_t frame = scratch_.frame_;

    uint8_t exit = leavingBit(bits, from);
    uint32_t p = start;
    uint32_t steps = 0;
    uint8_t arrival = 0;
    uint32_t n = start;
    size_t depth = 0;
    for (;;) {
        // Two jumps per pixel: one for leaving it by its higher bit, one by its lower.
        const PassScratch::Jump& jump = jumps[2 * p + (exit > (bits ^ exit))];
        uint32_t jumpValid;
        const uint32_t before = steps;
        if (jump.frame == frame && jump.exit == exit && jump.validUntil > block) {
            n = jump.end;
            steps += jump.steps;
            arrival = jump.arrival;
            jumpValid = jump.validUntil;
        } else {
            n = static_cast<uint32_t>(static_cast<int32_t>(p) + offsets[bitIndex(exit)]);
            ++steps;
            arrival = opposite(exit);
            jumpValid = kNever;
        }
        visits[depth++] = {p, before, jumpValid, exit};
        if (n == start || steps >= limit) break;
        bits = flags_[n];
        if (valenceOf(bits) != 2) break;
        exit = leavingBit(bits, arrival);
        p = n;
    }

    // Every pixel passed learns where the rest of the walk goes, valid until the first block
    // that could change a pixel between it and the end. A jump of one step saves nothing; one
    // that would already be void is not kept. The start pixel belongs to this block, so no kept
    // jump passes over it.
    uint32_t valid = kNever;
    const auto width = static_cast<uint32_t>(w);
    for (size_t i = depth; i-- > 0;) {
        const PassScratch::Visit& visit = visits[i];
        valid = std::min(valid, visit.jumpValid);
        if (steps - visit.steps > 1 && valid > block) {
            const uint8_t own = flags_[visit.pixel];
            PassScratch::Jump& jump = jumps[2 * visit.pixel + (visit.exit > (own ^ visit.exit))];
            jump = {n, steps - visit.steps, valid, visit.exit, arrival, frame};
        }
        valid = std::min(valid, nextChange(visit.pixel, block, width));
    }
    return static_cast<int>(steps);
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
        const uint8_t next = leavingBit(bits, from);
        p += offsets[bitIndex(next)];
        ++length;
        if (p == start) return length;
        from = opposite(next);
    }
    return length;
}

int EnhancementGraph::sparsePixelVote(int x, int y) const {
    return sparseVote(pixels_, width_, height_, x, y);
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

// The shape table widened to index words, so a cell is written with whole-vector adds.
struct WideCellShapes {
    uint32_t indices[256][kMaxIndicesPerPixel];
    uint8_t counts[256];
};

constexpr WideCellShapes makeWideCellShapes() {
    WideCellShapes wide{};
    for (int code = 0; code < 256; ++code) {
        for (int k = 0; k < kMaxIndicesPerPixel; ++k) {
            wide.indices[code][k] = kCellShapes.shapes[code].indices[k];
        }
        wide.counts[code] = kCellShapes.shapes[code].count;
    }
    return wide;
}

constexpr WideCellShapes kWideCellShapes = makeWideCellShapes();

// Writes the pixel's triangles. Every pixel may write a whole table row (room for 18 is kept per
// pixel, and the count before pixel p is at most 18p); the count then advances by the row's real
// length.
inline size_t emitCell(uint32_t* indices, size_t count, uint32_t base, unsigned code) {
    const uint32_t* shape = kWideCellShapes.indices[code];
    const unsigned length = kWideCellShapes.counts[code];
    uint32_t* out = indices + count;
    // Most cells are plain squares of two triangles.
    for (int k = 0; k < 8; ++k) out[k] = base + shape[k];
    if (length > 8) {
        for (int k = 8; k < kMaxIndicesPerPixel; ++k) out[k] = base + shape[k];
    }
    return count + length;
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
                      uint32_t* indices, PassScratch& scratch) {
    if (width <= 0 || height <= 0) return 0;
    EnhancementGraph graph(width, height, pixels, edgeFlags, scratch);
    graph.build();
    return graph.buildIndices(indices);
}

}  // namespace enhance
