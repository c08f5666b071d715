#include "render/enhance.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace enhance {

namespace {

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
    remember_ = pixels < (size_t{1} << 25);
    jumps_.assign(remember_ ? pixels : 0, Jump{});
    visits_.assign(pixels + 1, Visit{});
    blockRows_.assign(2 * (static_cast<size_t>(width) + 1), 0);
    cellCodes_.assign(static_cast<size_t>(width), 0);
    columnSums_.assign(static_cast<size_t>(width), 0);
    sparseVotes_.assign(static_cast<size_t>(width), 0);
    crossings_.assign(static_cast<size_t>(width), 0);
    const int32_t steps[8] = {-width, 1 - width, 1, 1 + width, width, width - 1, -1, -1 - width};
    std::copy(std::begin(steps), std::end(steps), offsets_);
    clock_ = 0;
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

namespace {

// Pixels of (x+1, y)'s colour minus pixels of (x, y)'s in the window of columns x-3..x+4 and
// rows y-3..y+4, clipped to the picture.
int sparseVote(const uint32_t* pixels, int width, int height, int x, int y) {
    const uint32_t colourA = pixels[y * width + x];
    const uint32_t colourB = pixels[y * width + x + 1];
    const int x0 = x - 3 < 0 ? 0 : x - 3;
    const int x1 = x + 4 >= width ? width - 1 : x + 4;
    const int y0 = y - 3 < 0 ? 0 : y - 3;
    const int y1 = y + 4 >= height ? height - 1 : y + 4;
    int vote = 0;
    for (int row = y0; row <= y1; ++row) {
        const uint32_t* line = pixels + static_cast<ptrdiff_t>(row) * width;
        for (int col = x0; col <= x1; ++col) {
            vote += (line[col] == colourB) - (line[col] == colourA);
        }
    }
    return vote;
}

using Words = uint32_t __attribute__((vector_size(16)));
using Counts = int32_t __attribute__((vector_size(16)));

inline Words loadWords(const uint32_t* from) {
    Words words;
    std::memcpy(&words, from, sizeof words);
    return words;
}

inline void storeWords(uint32_t* to, Words words) { std::memcpy(to, &words, sizeof words); }

// The time of the first block at or after `block` whose resolution may change pixel p, or
// `never`: the four blocks a pixel belongs to are p - width - 1, p - width, p - 1 and p itself.
inline uint32_t nextChange(uint32_t p, uint32_t block, uint32_t width, uint32_t clock,
                           uint32_t never) {
    if (p < block) return never;
    const uint32_t candidates[3] = {p - width - 1, p - width, p - 1};
    for (uint32_t c : candidates) {
        if (c <= p && c >= block) return clock + c;
    }
    return clock + p;
}

inline uint8_t leavingBit(uint8_t bits, uint8_t from) {
    return (bits & from) ? static_cast<uint8_t>(bits & ~from)
                         : static_cast<uint8_t>(0x80u >> std::countl_zero(bits));
}

}  // namespace

// The crossings of block row y, left to right, into `at`, and their sparse-pixel votes into
// votes[x]; returns how many there are. A crossing's vote only depends on the picture, and the
// crossings themselves are fixed once the solid blocks are gone (a crossing's bits belong to its
// own block alone), so both can be worked out ahead of the row's resolution. Dithering puts
// crossings side by side with the same two colours, only swapping which is A: along such a run
// the window slides over per-column sums, which are counted for the whole run at once.
int EnhancementGraph::rowCrossings(int y, int* at, int* votes) {
    const int w = width_;
    const uint8_t* row = flags_ + static_cast<size_t>(y) * w;
    int count = 0;
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight blocks at a time: a byte of `misses` is zero exactly where a crossing starts.
        constexpr uint64_t kBytes = 0x0101010101010101u;
        for (; x + 9 <= w; x += 8) {
            uint64_t left;
            uint64_t right;
            std::memcpy(&left, row + x, sizeof left);
            std::memcpy(&right, row + x + 1, sizeof right);
            const uint64_t misses =
                ((left & (0x1C * kBytes)) ^ (kDownRight * kBytes)) |
                ((right & (0x30 * kBytes)) ^ (kDownLeft * kBytes));
            uint64_t hits = ~(((misses & (0x7F * kBytes)) + 0x7F * kBytes) | misses) &
                            (0x80 * kBytes);
            while (hits != 0) {
                at[count++] = x + (std::countr_zero(hits) >> 3);
                hits &= hits - 1;
            }
        }
    }
    for (; x + 1 < w; ++x) {
        if ((row[x] & 0x1C) == kDownRight && (row[x + 1] & 0x30) == kDownLeft) at[count++] = x;
    }

    const uint32_t* here = pixels_ + static_cast<size_t>(y) * w;
    const int y0 = y - 3 < 0 ? 0 : y - 3;
    const int y1 = y + 4 >= height_ ? height_ - 1 : y + 4;
    const bool fullRows = y1 - y0 == 7;
    int* columns = scratch_.columnSums_.data();
    for (int i = 0; i < count;) {
        const int first = at[i];
        const uint32_t low = std::min(here[first], here[first + 1]);
        const uint32_t high = std::max(here[first], here[first + 1]);
        // Side by side crossings share their two colours: the second's A and B are the first's
        // B and A (its top-left is the first's top-right, its top-right matches the first's
        // bottom-right).
        int j = i;
        while (j + 1 < count && at[j + 1] == at[j] + 1) ++j;
        const int last = at[j];
        if (j == i && fullRows && first >= 3 && first + 4 < w) {
            // A lone crossing with its whole window inside: fixed bounds, unrolled and vectorised.
            const uint32_t* corner = pixels_ + static_cast<size_t>(y0) * w + (first - 3);
            const uint32_t colourA = here[first];
            const uint32_t colourB = here[first + 1];
            int vote = 0;
            for (int r = 0; r < 8; ++r) {
                const uint32_t* line = corner + static_cast<ptrdiff_t>(r) * w;
                for (int c = 0; c < 8; ++c) {
                    vote += (line[c] == colourB) - (line[c] == colourA);
                }
            }
            votes[first] = vote;
            i = j + 1;
            continue;
        }
        // Column sums of (high) - (low) over the window's rows, for every column a window of the
        // run covers.
        const int c0 = first - 3 < 0 ? 0 : first - 3;
        const int c1 = last + 4 >= w ? w - 1 : last + 4;
        const uint32_t* top = pixels_ + static_cast<size_t>(y0) * w;
        int column = c0;
        for (; column + 4 <= c1 + 1; column += 4) {
            // Lanes of a comparison are all ones (-1) where it holds.
            Counts sums{};
            const uint32_t* bottom = top + column + (y1 - y0) * w;
            for (const uint32_t* line = top + column; line <= bottom; line += w) {
                const Words words = loadWords(line);
                sums += (words == low) - (words == high);
            }
            std::memcpy(columns + column, &sums, sizeof sums);
        }
        for (; column <= c1; ++column) {
            int sum = 0;
            for (int r = 0; r <= y1 - y0; ++r) {
                const uint32_t word = top[static_cast<size_t>(r) * w + column];
                sum += static_cast<int>(word == high) - static_cast<int>(word == low);
            }
            columns[column] = sum;
        }
        int sum = 0;
        for (int c = c0; c <= (first + 4 < c1 ? first + 4 : c1); ++c) sum += columns[c];
        for (int x0 = first;; ++x0) {
            // Vote = (B's colour) - (A's colour), A at (x0, y).
            votes[x0] = here[x0 + 1] == high ? sum : -sum;
            if (x0 == last) break;
            if (x0 - 3 >= 0) sum -= columns[x0 - 3];
            if (x0 + 5 < w) sum += columns[x0 + 5];
        }
        i = j + 1;
    }
    return count;
}

void EnhancementGraph::resolveCrossings(std::vector<CrossingVote>* votes) {
    const int w = width_;
    if (scratch_.remember_) {
        const auto pixels = static_cast<uint32_t>(scratch_.jumps_.size());
        if (scratch_.clock_ > 0xFFFFFFFFu - 2 * (pixels + 1)) {
            // The clock would wrap and make old jumps look current: forget them all.
            std::fill(scratch_.jumps_.begin(), scratch_.jumps_.end(), PassScratch::Jump{});
            scratch_.clock_ = 0;
        }
        scratch_.clock_ += pixels + 1;
    }
    int* crossings = scratch_.crossings_.data();
    int* sparseVotes = scratch_.sparseVotes_.data();
    const auto uw = static_cast<uint32_t>(w);
    for (int y = 0; y + 1 < height_; ++y) {
        uint8_t* row = flags_ + static_cast<size_t>(y) * w;
        uint8_t* next = row + w;
        const int count = rowCrossings(y, crossings, sparseVotes);
        for (int i = 0; i < count; ++i) {
            const int x = crossings[i];
            const auto block = static_cast<uint32_t>(y * w + x);
            // The walks change nothing, so the valences serve the islands too. The walk of a
            // start pixel whose valence is not 2 is empty; most are.
            const int topLeft = valenceOf(row[x]);
            const int topRight = valenceOf(row[x + 1]);
            const int bottomLeft = valenceOf(next[x]);
            const int bottomRight = valenceOf(next[x + 1]);
            int curves = 0;
            if (bottomRight == 2) curves += rememberedCurveLength(kUpLeft, block + uw + 1, block);
            if (topLeft == 2) curves += rememberedCurveLength(kDownRight, block, block);
            if (bottomLeft == 2) curves -= rememberedCurveLength(kUpRight, block + uw, block);
            if (topRight == 2) curves -= rememberedCurveLength(kDownLeft, block + 1, block);
            const int sparse = sparseVotes[x];
            const int total = curves + sparse;
            const int islandA = (topLeft == 1 || bottomRight == 1) ? 5 : 0;
            const int islandB = (topRight == 1 || bottomLeft == 1) ? 5 : 0;
            const int weightA = total + islandA;
            const int weightB = islandB - total;
            if (votes != nullptr) votes->push_back({x, y, curves, sparse, islandA, islandB});

            // The heavier diagonal stays; a tie removes both. Dithering makes the outcome hard to
            // foresee, so no branch.
            const auto keepB = static_cast<uint8_t>(-static_cast<int>(weightB > weightA));
            const auto keepA = static_cast<uint8_t>(-static_cast<int>(weightA > weightB));
            row[x + 1] &= static_cast<uint8_t>(~kDownLeft | keepB);
            next[x] &= static_cast<uint8_t>(~kUpRight | keepB);
            row[x] &= static_cast<uint8_t>(~kDownRight | keepA);
            next[x + 1] &= static_cast<uint8_t>(~kUpLeft | keepA);
        }
    }
}

int EnhancementGraph::rememberedCurveLength(uint8_t from, uint32_t start, uint32_t block) {
    const auto w = static_cast<uint32_t>(width_);
    if (!scratch_.remember_) {
        const auto x = static_cast<int>(start % w);
        const auto y = static_cast<int>(start / w);
        return curveLength(from, x, y, x, y);
    }
    const int32_t* offsets = scratch_.offsets_;
    const auto limit = static_cast<uint32_t>(scratch_.jumps_.size());
    PassScratch::Jump* jumps = scratch_.jumps_.data();
    PassScratch::Visit* visits = scratch_.visits_.data();
    const uint32_t clock = scratch_.clock_;
    const uint32_t now = clock + block;
    const uint32_t never = clock + limit;

    uint8_t bits = flags_[start];
    if (valenceOf(bits) != 2) return 0;
    int exit = bitIndex(leavingBit(bits, from));

    // Most walks that go anywhere take one step and then one jump to their end: the start's
    // neighbour was passed by the walk of an earlier crossing.
    {
        const auto first = static_cast<uint32_t>(static_cast<int32_t>(start) + offsets[exit]);
        const uint8_t firstBits = flags_[first];
        if (valenceOf(firstBits) != 2) return 1;
        const auto back = static_cast<uint8_t>(1u << ((exit + 4) & 7));
        const int onward = bitIndex(leavingBit(firstBits, back));
        const PassScratch::Jump& jump = jumps[first];
        if (jump.validUntil > now && static_cast<int>((jump.route >> 3) & 7) == onward) {
            const uint32_t total = 1 + (jump.route >> 6);
            if (jump.end == start || valenceOf(flags_[jump.end]) != 2 || total >= limit) {
                const uint32_t valid =
                    std::min(jump.validUntil, nextChange(first, block, w, clock, never));
                if (valid > now) {
                    jumps[start] = {jump.end, valid,
                                    total << 6 | static_cast<uint32_t>(exit) << 3 |
                                        (jump.route & 7)};
                }
                return static_cast<int>(total);
            }
        }
    }

    uint32_t p = start;
    uint32_t steps = 0;
    int arrival = 0;
    uint32_t n = start;
    size_t depth = 0;
    for (;;) {
        const PassScratch::Jump& jump = jumps[p];
        const uint32_t before = steps;
        // The start pixel's own jump is not looked for: walks pass a pixel the same way mostly
        // from later blocks, so it is seldom there.
        const bool jumped = depth != 0 && jump.validUntil > now &&
                            static_cast<int>((jump.route >> 3) & 7) == exit;
        uint32_t jumpValid = never;
        if (jumped) {
            n = jump.end;
            steps += jump.route >> 6;
            arrival = static_cast<int>(jump.route & 7);
            jumpValid = jump.validUntil;
        } else {
            n = static_cast<uint32_t>(static_cast<int32_t>(p) + offsets[exit]);
            ++steps;
            arrival = (exit + 4) & 7;
        }
        visits[depth++] = {p, before, jumpValid, static_cast<uint8_t>(exit), jumped};
        if (n == start || steps >= limit) break;
        bits = flags_[n];
        if (valenceOf(bits) != 2) break;
        exit = bitIndex(leavingBit(bits, static_cast<uint8_t>(1u << arrival)));
        p = n;
    }
    if (steps == 1) return 1;

    // Every pixel passed learns where the rest of the walk goes, valid until the first block
    // that could change a pixel between it and the end. A jump of one step saves nothing; one
    // that would already be void is not kept. The start pixel belongs to this block, so no kept
    // jump passes over it.
    uint32_t valid = never;
    for (size_t i = depth; i-- > 0;) {
        const PassScratch::Visit& visit = visits[i];
        valid = std::min(valid, visit.jumpValid);
        // The last visit's jump, when it took one, already says this.
        const bool same = i + 1 == depth && visit.jumped;
        const uint32_t rest = steps - visit.steps;
        if (rest > 1 && valid > now && !same) {
            jumps[visit.pixel] = {n, valid,
                                  rest << 6 | static_cast<uint32_t>(visit.exit) << 3 |
                                      static_cast<uint32_t>(arrival)};
        }
        valid = std::min(valid, nextChange(visit.pixel, block, w, clock, never));
    }
    return static_cast<int>(steps);
}

int EnhancementGraph::curveLength(uint8_t from, int x, int y, int startX, int startY) const {
    // Walked by pixel index: a step along bit i moves by offsets[i]. A walk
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
    alignas(16) uint32_t indices[256][20];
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

// Writes the pixel's triangles. Every pixel may write more than its own (room for 18 is kept per
// pixel, and the count before pixel p is at most 18p); the count then advances by the row's real
// length.
inline size_t emitCell(uint32_t* indices, size_t count, uint32_t base, unsigned code) {
    const uint32_t* shape = kWideCellShapes.indices[code];
    const unsigned length = kWideCellShapes.counts[code];
    uint32_t* out = indices + count;
    const Words offset = Words{} + base;
    // Most cells are plain squares of two triangles.
    storeWords(out, loadWords(shape) + offset);
    storeWords(out + 4, loadWords(shape + 4) + offset);
    if (length > 8) {
        storeWords(out + 8, loadWords(shape + 8) + offset);
        storeWords(out + 12, loadWords(shape + 12) + offset);
        out[16] = shape[16] + base;
        out[17] = shape[17] + base;
    }
    return count + length;
}

}  // namespace

size_t EnhancementGraph::buildIndices(uint32_t* indices) {
    scratch_.prepare(width_, height_);
    size_t count = 0;
    const int w = width_;
    // A row of cell codes first: byte operations over whole rows, which vectorise.
    uint8_t* codes = scratch_.cellCodes_.data();
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = flags_ + static_cast<size_t>(y) * w;
        const uint8_t* above = y > 0 ? row - w : nullptr;
        const uint8_t* below = y + 1 < height_ ? row + w : nullptr;
        auto edge = [&](int x) {
            codes[x] = static_cast<uint8_t>(
                cellCode(row[x], x > 0 ? row[x - 1] : 0u, above != nullptr ? above[x] : 0u,
                         x + 1 < w ? row[x + 1] : 0u, below != nullptr ? below[x] : 0u));
        };
        edge(0);
        if (w > 1) {
            if (above != nullptr && below != nullptr) {
                for (int x = 1; x + 1 < w; ++x) {
                    codes[x] = static_cast<uint8_t>(
                        cellCode(row[x], row[x - 1], above[x], row[x + 1], below[x]));
                }
            } else {
                for (int x = 1; x + 1 < w; ++x) edge(x);
            }
            edge(w - 1);
        }
        uint32_t base = static_cast<uint32_t>(y * w) * kVerticesPerPixel;
        for (int x = 0; x < w; ++x, base += kVerticesPerPixel) {
            count = emitCell(indices, count, base, codes[x]);
        }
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
