// The enhancement pass done the plain way, step by step as its rules read, for any picture size:
// the oracle the fast pass is compared with. Nothing here is clever on purpose.
#pragma once

#include <cstdint>
#include <vector>

#include "render/enhance.h"

namespace rendertest {

// What one run leaves for the comparison: the finished graph, the votes in the order the crossings
// were met, and the triangle list.
struct ReferenceResult {
    // One byte a pixel, row by row; bit b is set when the pixel is linked to its neighbour b.
    std::vector<uint8_t> flags;
    std::vector<enhance::CrossingVote> votes;
    std::vector<uint32_t> indices;
};

// The steps share flags_ and change it in place, each starting from what the one before left. An
// object is good for one run, since votes_ is appended to and not emptied.
class ReferencePass {
public:
    ReferencePass(int width, int height, const std::vector<uint32_t>& pixels)
        : w_(width), h_(height), pixels_(pixels), flags_(static_cast<size_t>(width) * height) {}

    ReferenceResult run() {
        possibleEdges();
        colourTest();
        // Solid blocks lose their diagonals before the crossings are judged, because those
        // diagonals would otherwise count in the valences that steer walks and islands.
        solidBlocks();
        crossings();
        ReferenceResult result;
        result.flags = flags_;
        result.votes = votes_;
        result.indices = cellPolygons();
        return result;
    }

private:
    // Bit b's neighbour: bit 0 up, then clockwise.
    static constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    // Opposite directions are four bits apart: bit 1 is (1, -1) and bit 5 is (-1, 1).
    static constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

    bool inside(int x, int y) const { return x >= 0 && x < w_ && y >= 0 && y < h_; }
    uint8_t& at(int x, int y) { return flags_[static_cast<size_t>(y) * w_ + x]; }
    uint32_t colour(int x, int y) const { return pixels_[static_cast<size_t>(y) * w_ + x]; }
    bool has(int x, int y, int bit) { return (at(x, y) >> bit) & 1; }
    int valence(int x, int y) {
        int n = 0;
        for (int b = 0; b < 8; ++b) n += has(x, y, b) ? 1 : 0;
        return n;
    }
    // Clears the link at both ends, which keeps the graph symmetric. The neighbour must lie inside
    // the picture.
    void remove(int x, int y, int bit) {
        at(x, y) = static_cast<uint8_t>(at(x, y) & ~(1 << bit));
        const int opposite = (bit + 4) % 8;
        at(x + kDx[bit], y + kDy[bit]) =
            static_cast<uint8_t>(at(x + kDx[bit], y + kDy[bit]) & ~(1 << opposite));
    }

    // Links every pixel to each neighbour that exists. In a picture of at least 2 by 2, pixel (0,
    // 0) first collects 0x3E; the top row's mask leaves 0x3C and the left column's 0x1C: right,
    // down-right and down.
    void possibleEdges() {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                uint8_t bits = 0;
                if (y > 0) bits |= 0x01 | 0x02 | 0x80;
                if (y < h_ - 1) bits |= 0x08 | 0x10 | 0x20;
                if (x < w_ - 1) bits |= 0x02 | 0x04 | 0x08;
                if (x > 0) bits |= 0x20 | 0x40 | 0x80;
                // A diagonal needs both of its conditions.
                if (y == 0) bits &= static_cast<uint8_t>(~(0x02 | 0x80));
                if (y == h_ - 1) bits &= static_cast<uint8_t>(~(0x08 | 0x20));
                if (x == w_ - 1) bits &= static_cast<uint8_t>(~(0x02 | 0x08));
                if (x == 0) bits &= static_cast<uint8_t>(~(0x20 | 0x80));
                at(x, y) = bits;
            }
        }
    }

    void colourTest() {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                for (int b = 0; b < 8; ++b) {
                    if (has(x, y, b) && colour(x + kDx[b], y + kDy[b]) != colour(x, y)) {
                        // Clears this end only. The neighbour finds the same difference when its
                        // turn comes and clears the other end.
                        at(x, y) = static_cast<uint8_t>(at(x, y) & ~(1 << b));
                    }
                }
            }
        }
    }

    void solidBlocks() {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                // 0x1C is right, down-right and down: all four pixels of the block have one
                // colour. The two removals clear none of these bits in any other pixel, so the
                // scan order does not matter.
                if ((at(x, y) & 0x1C) != 0x1C) continue;
                remove(x, y, 3);      // down-right of (x, y), up-left of (x+1, y+1)
                remove(x, y + 1, 1);  // up-right of (x, y+1), down-left of (x+1, y)
            }
        }
    }

    // Counts the steps from (x, y) away from the link in `from`, a bit mask and not a bit number.
    // The walk ends at a pixel whose valence is not 2, or back at the start, so a closed loop of
    // four pixels gives 4.
    int curveLength(int from, int x, int y, int startX, int startY) {
        int length = 0;
        for (;;) {
            if (valence(x, y) != 2) return length;
            int leave = -1;
            if (at(x, y) & from) {
                for (int b = 0; b < 8; ++b) {
                    if (has(x, y, b) && (1 << b) != from) leave = b;
                }
            } else {
                for (int b = 0; b < 8; ++b) {
                    if (has(x, y, b)) leave = b;  // the higher one wins
                }
            }
            x += kDx[leave];
            y += kDy[leave];
            ++length;
            if (x == startX && y == startY) return length;
            from = 1 << ((leave + 4) % 8);
        }
    }

    // Counts in the 8 by 8 window centred on the block, leaving out what lies beyond the picture.
    // The result is positive when the colour of (x, y), diagonal A's, is the rarer one.
    int sparsePixelVote(int x, int y) {
        int vote = 0;
        for (int row = y - 3; row <= y + 4; ++row) {
            for (int col = x - 3; col <= x + 4; ++col) {
                if (!inside(col, row)) continue;
                if (colour(col, row) == colour(x + 1, y)) ++vote;
                if (colour(col, row) == colour(x, y)) --vote;
            }
        }
        return vote;
    }

    // Each crossing is settled at once, so later walks and valences see its outcome. Scanning in
    // another order could give another graph.
    void crossings() {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                // Linked down-right but neither right nor down; with the next test, both diagonals
                // are present and no side of the block is.
                if ((at(x, y) & 0x1C) != 0x08) continue;
                if ((at(x + 1, y) & 0x30) != 0x20) continue;
                enhance::CrossingVote vote;
                vote.x = x;
                vote.y = y;
                vote.curves = curveLength(128, x + 1, y + 1, x + 1, y + 1) +
                              curveLength(8, x, y, x, y) - curveLength(2, x, y + 1, x, y + 1) -
                              curveLength(32, x + 1, y, x + 1, y);
                vote.sparse = sparsePixelVote(x, y);
                const int total = vote.curves + vote.sparse;
                vote.islandA = (valence(x, y) == 1 || valence(x + 1, y + 1) == 1) ? 5 : 0;
                vote.islandB = (valence(x + 1, y) == 1 || valence(x, y + 1) == 1) ? 5 : 0;
                // The same total counts for A and against B. With total 2 and an island on A only,
                // A has 7 and B has -2, so B goes.
                const int weightA = total + vote.islandA;
                const int weightB = vote.islandB - total;
                votes_.push_back(vote);
                if (weightA > weightB) {
                    remove(x, y + 1, 1);  // diagonal B
                } else if (weightB > weightA) {
                    remove(x, y, 3);  // diagonal A
                } else {
                    remove(x, y + 1, 1);
                    remove(x, y, 3);
                }
            }
        }
    }

    // Goes round each cell from the top left clockwise. A corner gives two bridge points if the
    // pixel's own diagonal leaves there, one cut point if a neighbours' diagonal passes it, and
    // otherwise the plain corner.
    std::vector<uint32_t> cellPolygons() {
        std::vector<uint32_t> indices;
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const bool ur = has(x, y, 1);
                const bool dr = has(x, y, 3);
                const bool dl = has(x, y, 5);
                const bool ul = has(x, y, 7);
                const bool cutTopRight = y > 0 && has(x, y - 1, 3);
                const bool cutBottomRight = x < w_ - 1 && has(x + 1, y, 5);
                const bool cutBottomLeft = y < h_ - 1 && has(x, y + 1, 7);
                const bool cutTopLeft = x > 0 && has(x - 1, y, 1);
                std::vector<uint32_t> list;
                auto corner = [&](bool own, bool cut, uint32_t bridge, uint32_t cutPoint,
                                  uint32_t plain) {
                    if (own) {
                        list.push_back(bridge);
                        list.push_back(bridge + 1);
                    } else {
                        list.push_back(cut ? cutPoint : plain);
                    }
                };
                corner(ul, cutTopLeft, 2, 1, 0);
                corner(ur, cutTopRight, 6, 5, 4);
                corner(dr, cutBottomRight, 10, 9, 8);
                corner(dl, cutBottomLeft, 14, 13, 12);
                const auto base = static_cast<uint32_t>(y * w_ + x) * 16u;
                // A fan from the first point: n points make n - 2 triangles, so four give 2 and
                // eight give 6, or 18 indices.
                for (size_t j = 1; j + 1 < list.size(); ++j) {
                    indices.push_back(base + list[0]);
                    indices.push_back(base + list[j]);
                    indices.push_back(base + list[j + 1]);
                }
            }
        }
        return indices;
    }

    int w_;
    int h_;
    // Held by reference, so the caller's pixels must outlive this object.
    const std::vector<uint32_t>& pixels_;
    std::vector<uint8_t> flags_;
    std::vector<enhance::CrossingVote> votes_;
};

}  // namespace rendertest
