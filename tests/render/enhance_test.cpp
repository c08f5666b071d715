/*
 * Checks the enhancement pass from its pixel graph to the drawn picture. Small hand-made pictures
 * pin down single rules with known flags, polygons and walk lengths, and game-like pictures are
 * checked for a symmetric graph without crossing diagonals. Two slower implementations, one in
 * this file and one in the reference header, then serve as oracles for whole pictures. The last
 * test draws through a Display and compares the centre of every cell with the composed picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include "render/display.h"
#include "render/enhance.h"
#include "render/enhance_gl.h"
#include "tests/render/enhance_picture.h"
#include "tests/render/enhance_reference.h"
#include "tools/fixtures/gl_test_context.h"

namespace {

using namespace enhance;
using rendertest::kHeight;
using rendertest::kWidth;
using rendertest::Picture;

// The pass only asks whether two colours are equal, so any three different values would do.
constexpr uint32_t kBackground = 0xFF204080u;
constexpr uint32_t kInk = 0xFFFFFFFFu;
constexpr uint32_t kOther = 0xFF0000FFu;

// The graph and the polygon (its list of local vertex numbers 0 to 15) of every pixel.
struct Result {
    std::vector<uint8_t> flags = std::vector<uint8_t>(kWidth * kHeight);
    // Room for the worst case; only the first `count` entries are filled.
    std::vector<uint32_t> indices = std::vector<uint32_t>(kWidth * kHeight * kMaxIndicesPerPixel);
    size_t count = 0;
    std::map<int, std::vector<uint32_t>> polygons;

    // Runs the whole pass once, then turns the flat triangle list back into one polygon a pixel.
    explicit Result(const Picture& picture) {
        PassScratch scratch;
        count = enhancePicture(kWidth, kHeight, picture.pixels.data(), flags.data(),
                               indices.data(), scratch);
        // Each pixel's triangles are a fan: (first, j, j + 1).
        for (size_t t = 0; t + 2 < count; t += 3) {
            // Vertices are numbered pixel by pixel, so the division gives the pixel and the
            // remainder the local vertex.
            const int pixel = static_cast<int>(indices[t] / kVerticesPerPixel);
            std::vector<uint32_t>& list = polygons[pixel];
            // The first triangle brings three points and each later one only its last: (0, 4, 8)
            // and (0, 8, 12) give 0, 4, 8, 12. This relies on a pixel's triangles coming in fan
            // order.
            if (list.empty()) {
                for (int k = 0; k < 3; ++k) list.push_back(indices[t + k] % kVerticesPerPixel);
            } else {
                list.push_back(indices[t + 2] % kVerticesPerPixel);
            }
        }
    }
    // A pixel without triangles gives an empty list, which the lookup adds to the map; that is why
    // this is not const.
    const std::vector<uint32_t>& polygon(int x, int y) { return polygons[y * kWidth + x]; }
    uint8_t at(int x, int y) const { return flags[y * kWidth + x]; }
};

using Vertices = std::vector<uint32_t>;

TEST(EnhancementPass, OneColourIsPlainSquares) {
    Picture picture;
    picture.fill(0, 0, kWidth, kHeight, kBackground);
    Result result(picture);
    // 320 * 200 cells of two triangles each.
    EXPECT_EQ(result.count / 3, 128000u);
    EXPECT_EQ(result.polygons.size(), static_cast<size_t>(kWidth * kHeight));
    for (const auto& [pixel, list] : result.polygons) {
        ASSERT_EQ(list, (Vertices{0, 4, 8, 12})) << pixel;
    }
    // Only the straight connections stay: every 2 by 2 block is solid.
    EXPECT_EQ(result.at(10, 10), kUp | kRight | kDown | kLeft);
    // The picture's corners have only the two straight neighbours that lie inside it.
    EXPECT_EQ(result.at(0, 0), kRight | kDown);
    EXPECT_EQ(result.at(319, 199), kUp | kLeft);
}

TEST(EnhancementPass, AnIsolatedPixelBecomesAHalfSizeSquare) {
    Picture picture;
    picture.fill(0, 0, kWidth, kHeight, kBackground);
    picture.at(100, 100) = kInk;
    Result result(picture);
    EXPECT_EQ(result.at(100, 100), 0);
    // All four corners are cut a quarter of a pixel inwards both ways, which leaves a square with
    // sides of one half.
    EXPECT_EQ(result.polygon(100, 100), (Vertices{1, 5, 9, 13}));
    // The four diagonals passing its corners belong to the background around it.
    EXPECT_EQ(result.polygon(99, 100), (Vertices{0, 6, 7, 10, 11, 12}));
    EXPECT_EQ(result.polygon(101, 100), (Vertices{2, 3, 4, 8, 14, 15}));
    // Each of the four background pixels beside it gains a bridge: two triangles more.
    EXPECT_EQ(result.count / 3, 128000u + 4 * 2);
}

TEST(EnhancementPass, ADiagonalLineWinsEveryCrossing) {
    // Holds four floats a vertex, the first two of which are its position in picture pixels; hence
    // the factor 4 in position().
    const std::vector<float> vertices = buildEnhancementVertices(kWidth, kHeight);
    auto position = [&](int x, int y, uint32_t vertex) {
        const size_t v = (static_cast<size_t>(y * kWidth + x) * kVerticesPerPixel + vertex) * 4;
        return std::pair{vertices[v], vertices[v + 1]};
    };
    for (int length : {2, 3, 10}) {
        Picture picture;
        picture.fill(0, 0, kWidth, kHeight, kBackground);
        for (int i = 0; i < length; ++i) picture.at(50 + i, 60 + i) = kInk;
        Result result(picture);
        for (int i = 0; i + 1 < length; ++i) {
            const int x = 50 + i;
            const int y = 60 + i;
            SCOPED_TRACE(testing::Message() << "length " << length << " step " << i);
            // The line keeps its diagonal, the background's crossing one is gone.
            EXPECT_TRUE(result.at(x, y) & kDownRight);
            EXPECT_FALSE(result.at(x + 1, y) & kDownLeft);
            const Vertices& line = result.polygon(x, y);
            // Points 10 and 11 are the two ends of the down-right bridge and must follow each
            // other, or the outline would cross itself.
            const uint32_t bridge[] = {10u, 11u};
            EXPECT_NE(std::search(line.begin(), line.end(), std::begin(bridge), std::end(bridge)),
                      line.end());
            const Vertices& next = result.polygon(x + 1, y + 1);
            ASSERT_GE(next.size(), 2u);
            // Polygons start at the top left corner, so the bridge back to the previous pixel of
            // the line comes first.
            EXPECT_EQ(next.front(), 2u);
            EXPECT_EQ(next[1], 3u);
            // The background pixels beside the step are cut to the bridge's end points.
            const Vertices& right = result.polygon(x + 1, y);
            const Vertices& below = result.polygon(x, y + 1);
            ASSERT_FALSE(right.empty());
            // The bottom left corner is the last one visited, so its cut point ends the list.
            EXPECT_EQ(right.back(), 13u);
            EXPECT_NE(std::find(below.begin(), below.end(), 5u), below.end());
            // Neighbouring cells must meet in the very same point, or a gap would show. Exact
            // comparison works because quarters have no rounding error in a float at this size.
            EXPECT_EQ(position(x, y, 10), position(x + 1, y, 13));
            EXPECT_EQ(position(x, y, 11), position(x, y + 1, 5));
            const auto fx = static_cast<float>(x);
            const auto fy = static_cast<float>(y);
            EXPECT_EQ(position(x, y, 10), (std::pair{fx + 1.25f, fy + 0.75f}));
            EXPECT_EQ(position(x, y, 11), (std::pair{fx + 0.75f, fy + 1.25f}));
        }
    }
}

TEST(EnhancementPass, ATieRemovesBothDiagonals) {
    // A lone two-colour checkerboard block: both diagonals are islands of equal weight.
    Picture picture;
    picture.fill(0, 0, kWidth, kHeight, kBackground);
    picture.at(10, 10) = kInk;
    picture.at(11, 11) = kInk;
    picture.at(11, 10) = kOther;
    // Each diagonal has two pixels, so the sparse vote is 2 - 2 = 0, and no walk gets past its
    // first pixel. Both sides are left with the island weight of 5.
    picture.at(10, 11) = kOther;
    Result result(picture);
    for (auto [x, y] : {std::pair{10, 10}, {11, 10}, {10, 11}, {11, 11}}) {
        // With every other neighbour of another colour, losing the diagonal leaves these pixels
        // without any link.
        EXPECT_EQ(result.at(x, y), 0) << x << "," << y;
    }
    // Square corners where the block's four pixels meet.
    for (auto [x, y] : {std::pair{10, 10}, {11, 10}, {10, 11}, {11, 11}}) ASSERT_GE(result.polygon(x, y).size(), 4u);
    // Without links each corner gives one point, in the order top left, top right, bottom right,
    // bottom left. The index picks the corner that touches the block's middle.
    EXPECT_EQ(result.polygon(10, 10)[2], 8u);
    EXPECT_EQ(result.polygon(11, 10)[3], 12u);
    EXPECT_EQ(result.polygon(10, 11)[1], 4u);
    EXPECT_EQ(result.polygon(11, 11)[0], 0u);
}

TEST(EnhancementPass, CurvesCountTheirPixelsAndClosedLoopsStop) {
    // A diamond of four pixels: each joins two others diagonally, a closed loop.
    Picture picture;
    picture.fill(0, 0, kWidth, kHeight, kBackground);
    for (auto [x, y] : {std::pair{10, 9}, {11, 10}, {10, 11}, {9, 10}}) picture.at(x, y) = kInk;
    // An open chain of five: its end has valence 1.
    for (int i = 0; i < 5; ++i) picture.at(40 + i, 40 + i) = kInk;
    std::vector<uint8_t> flags(kWidth * kHeight);
    PassScratch scratch;
    // Used directly and not through enhancePicture(), because the walks and votes are asked for
    // after the graph is built.
    EnhancementGraph graph(kWidth, kHeight, picture.pixels.data(), flags.data(), scratch);
    graph.build();
    EXPECT_EQ(graph.flags(10, 9), kDownRight | kDownLeft);
    // Coming from down-left, the walk leaves down-right, passes the other three pixels and stops
    // on returning to its start: four steps.
    EXPECT_EQ(graph.curveLength(kDownLeft, 10, 9, 10, 9), 4);
    // From the chain's second pixel toward its far end: pixels 3 and 4 have valence 2, the last
    // pixel has valence 1 and stops the walk after the step onto it.
    EXPECT_EQ(graph.curveLength(kUpLeft, 41, 41, 41, 41), 3);
    // The chain's last pixel has valence 1, so the walk ends before its first step.
    EXPECT_EQ(graph.curveLength(kUpLeft, 44, 44, 44, 44), 0);
    // The sparse vote: in the 8 by 8 window around (10, 9) the ink is rarer.
    EXPECT_EQ(graph.sparsePixelVote(9, 9), 4 - 60);
}

TEST(EnhancementPass, GameContentKeepsTheGraphSoundAndTheCellsClosed) {
    // Fixed seeds, so a failure comes back on every run.
    for (unsigned seed : {1u, 7u, 42u}) {
        const Picture picture = rendertest::typicalGamePicture(seed);
        Result result(picture);
        size_t triangles = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t bits = result.at(x, y);
                for (int b = 0; b < 8; ++b) {
                    if (!(bits & (1 << b))) continue;
                    static constexpr int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
                    static constexpr int dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
                    const int nx = x + dx[b], ny = y + dy[b];
                    // Checked first, since the lines below index the picture with these
                    // coordinates.
                    ASSERT_TRUE(nx >= 0 && nx < kWidth && ny >= 0 && ny < kHeight);
                    // Symmetric, and only between equal colours.
                    ASSERT_TRUE(result.at(nx, ny) & (1 << ((b + 4) % 8)));
                    ASSERT_EQ(picture.pixels[y * kWidth + x], picture.pixels[ny * kWidth + nx]);
                }
                // No two diagonals cross.
                if (x + 1 < kWidth && y + 1 < kHeight) {
                    // The block's two diagonals are down-right from its top left pixel and
                    // down-left from its top right one.
                    ASSERT_FALSE((bits & kDownRight) && (result.at(x + 1, y) & kDownLeft))
                        << x << "," << y;
                }
                const size_t n = result.polygon(x, y).size();
                // Four corners give one or two points each, so a polygon has between 4 and 8.
                ASSERT_GE(n, 4u);
                ASSERT_LE(n, 8u);
                triangles += n - 2;
            }
        }
        // Ties the polygons back to the raw list: no index is left over and none is missing.
        EXPECT_EQ(triangles * 3, result.count);
    }
}

TEST(EnhancementPass, VertexBufferHoldsCellShapesAndCentreCoordinates) {
    const std::vector<float> v = buildEnhancementVertices(kWidth, kHeight);
    ASSERT_EQ(v.size(), static_cast<size_t>(kWidth * kHeight * kVerticesPerPixel * 4));
    // The first float of the last pixel, (319, 199), where an error in the stride or the row width
    // would show most.
    const size_t pixel = (199 * kWidth + 319) * kVerticesPerPixel * 4;
    // All 16 vertices carry the texture coordinate of the pixel's centre, so the whole cell takes
    // one colour even where it reaches into a neighbour.
    const float u = 319.5f / 320.0f;
    const float tv = 199.5f / 200.0f;
    // Each row is one corner: the plain corner, the cut point and the two bridge ends. One bridge
    // end always lies a quarter outside the cell, in the neighbour it passes.
    const float expected[16][2] = {{0, 0},       {.25f, .25f}, {-.25f, .25f}, {.25f, -.25f},
                                   {1, 0},       {.75f, .25f}, {.75f, -.25f}, {1.25f, .25f},
                                   {1, 1},       {.75f, .75f}, {1.25f, .75f}, {.75f, 1.25f},
                                   {0, 1},       {.25f, .75f}, {.25f, 1.25f}, {-.25f, .75f}};
    for (int k = 0; k < 16; ++k) {
        EXPECT_FLOAT_EQ(v[pixel + k * 4], 319.0f + expected[k][0]) << k;
        EXPECT_FLOAT_EQ(v[pixel + k * 4 + 1], 199.0f + expected[k][1]) << k;
        EXPECT_FLOAT_EQ(v[pixel + k * 4 + 2], u) << k;
        EXPECT_FLOAT_EQ(v[pixel + k * 4 + 3], tv) << k;
    }
}

// The graph built literally step by step, each step over the whole picture before
// the next: the oracle for the pass's fused first steps.
std::vector<uint8_t> referenceGraph(const Picture& picture) {
    static constexpr int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    std::vector<uint8_t> f(kWidth * kHeight);
    auto at = [&](int x, int y) -> uint8_t& { return f[y * kWidth + x]; };
    auto colour = [&](int x, int y) { return picture.pixels[y * kWidth + x]; };
    // Clears both ends of a link. Callers make sure that the link's other end is inside the
    // picture.
    auto remove = [&](int x, int y, int b) {
        at(x, y) &= static_cast<uint8_t>(~(1 << b));
        at(x + dx[b], y + dy[b]) &= static_cast<uint8_t>(~(1 << ((b + 4) % 8)));
    };
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            for (int b = 0; b < 8; ++b) {
                const int nx = x + dx[b], ny = y + dy[b];
                if (nx >= 0 && nx < kWidth && ny >= 0 && ny < kHeight) {
                    at(x, y) = static_cast<uint8_t>(at(x, y) | 1 << b);
                }
            }
        }
    }
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            for (int b = 0; b < 8; ++b) {
                if ((at(x, y) & (1 << b)) && colour(x + dx[b], y + dy[b]) != colour(x, y)) {
                    // Only this end is cleared, and the link is uneven until the loop reaches the
                    // neighbour, which finds the same difference.
                    at(x, y) &= static_cast<uint8_t>(~(1 << b));
                }
            }
        }
    }
    // The last row and column start no block, so every pixel touched here exists.
    for (int y = 0; y + 1 < kHeight; ++y) {
        for (int x = 0; x + 1 < kWidth; ++x) {
            if ((at(x, y) & 0x1C) != 0x1C) continue;
            remove(x, y, 3);
            remove(x, y + 1, 1);
        }
    }
    // Walks along pixels of valence 2 and returns the steps taken, stopping where the valence
    // differs or the start is reached again.
    auto curve = [&](int from, int x, int y, int sx, int sy) {
        int length = 0;
        while (true) {
            const uint8_t bits = at(x, y);
            if (std::popcount(bits) != 2) return length;
            int next = -1;
            for (int b = 7; b >= 0; --b) {
                // Counting down makes the highest link other than `from` win. That matters only if
                // `from` is not a link of the pixel, for otherwise just one is left.
                if ((bits & (1 << b)) && (1 << b) != from && next < 0) next = b;
            }
            x += dx[next];
            y += dy[next];
            ++length;
            if (x == sx && y == sy) return length;
            from = 1 << ((next + 4) % 8);
        }
    };
    for (int y = 0; y + 1 < kHeight; ++y) {
        for (int x = 0; x + 1 < kWidth; ++x) {
            // The first pixel is linked down-right but not right or down, the second down-left but
            // not down: two diagonals and no side.
            if ((at(x, y) & 0x1C) != 0x08 || (at(x + 1, y) & 0x30) != 0x20) continue;
            int sparse = 0;
            // The window is cut off at the picture's edges, so a crossing there is judged on fewer
            // than 64 pixels.
            for (int yy = std::max(0, y - 3); yy <= std::min(kHeight - 1, y + 4); ++yy) {
                for (int xx = std::max(0, x - 3); xx <= std::min(kWidth - 1, x + 4); ++xx) {
                    sparse += (colour(xx, yy) == colour(x + 1, y)) - (colour(xx, yy) == colour(x, y));
                }
            }
            // Lengths along diagonal A count for it and those along B against it; each walk starts
            // by leaving the crossing.
            const int total = curve(128, x + 1, y + 1, x + 1, y + 1) + curve(8, x, y, x, y) -
                              curve(2, x, y + 1, x, y + 1) - curve(32, x + 1, y, x + 1, y) + sparse;
            auto island = [&](int ax, int ay, int bx, int by) {
                return (std::popcount(at(ax, ay)) == 1 || std::popcount(at(bx, by)) == 1) ? 5 : 0;
            };
            // Both weights are worked out before anything is removed, since a removal changes the
            // valences that island() reads.
            const int weightA = total + island(x, y, x + 1, y + 1);
            const int weightB = island(x + 1, y, x, y + 1) - total;
            // Both comparisons include equality, so a tie takes away both diagonals. The first
            // call removes B, named here from its upper right end.
            if (weightA >= weightB) remove(x + 1, y, 5);
            if (weightB >= weightA) remove(x, y, 3);
        }
    }
    return f;
}

TEST(EnhancementPass, MatchesTheStepByStepGraph) {
    std::vector<Picture> pictures;
    for (unsigned seed : {1u, 2u, 3u}) pictures.push_back(rendertest::typicalGamePicture(seed));
    // Noise of three colours: every kind of block and crossing, edges included.
    std::mt19937 random(5);
    Picture noise;
    const uint32_t colours[3] = {kBackground, kInk, kOther};
    for (uint32_t& p : noise.pixels) p = colours[random() % 3];
    pictures.push_back(noise);
    Picture checkerboard;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) checkerboard.at(x, y) = ((x + y) & 1) ? kInk : kOther;
    }
    // Every block of it is a crossing, and each one settled changes the walks of those after it.
    pictures.push_back(checkerboard);

    // Shared by all pictures, so anything left over from one would show as a difference in the
    // next.
    PassScratch scratch;
    for (size_t i = 0; i < pictures.size(); ++i) {
        std::vector<uint8_t> flags(kWidth * kHeight);
        EnhancementGraph graph(kWidth, kHeight, pictures[i].pixels.data(), flags.data(), scratch);
        graph.build();
        EXPECT_EQ(flags, referenceGraph(pictures[i])) << "picture " << i;
    }
}

// Pictures of any size for the comparison with the reference: dithering, noise and lines, so
// that crossings sit at every edge and corner and curves run long, close on themselves and
// change as the crossings along them resolve.
struct AnyPicture {
    int width;
    int height;
    std::vector<uint32_t> pixels;
};

// Every draw comes from one generator, so the pictures depend on the order of the calls: an extra
// draw in one changes all that follow it.
class PictureMaker {
public:
    explicit PictureMaker(unsigned seed) : random_(seed) {}

    // Gives 0 to n - 1; n must be at least 1, since the remainder of a division by 0 is undefined.
    int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    AnyPicture make(int kind, int width, int height) {
        AnyPicture p{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
        auto at = [&](int x, int y) -> uint32_t& {
            return p.pixels[static_cast<size_t>(y) * width + x];
        };
        // a comes from colours 0 to 3 and b from 4 to 7, so the two always differ.
        const uint32_t a = colour(below(4));
        const uint32_t b = colour(4 + below(4));
        switch (kind) {
        case 0:  // noise of two, three or 32 colours
        default: {
            // Kind 0 gets two or three colours; a kind without a case of its own falls in here and
            // gets 32.
            const int colours = kind == 0 ? 2 + below(2) : 32;
            for (uint32_t& c : p.pixels) c = colour(below(colours));
            break;
        }
        case 1: {  // a checkerboard with a few pixels changed
            const int phase = below(2);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) at(x, y) = ((x + y + phase) & 1) ? a : b;
            }
            // At most one pixel in sixteen is changed; a picture of fewer than 16 pixels stays a
            // pure checkerboard.
            for (int n = below(1 + width * height / 16); n > 0; --n) {
                at(below(width), below(height)) = below(2) ? colour(9) : a;
            }
            break;
        }
        case 2: {  // ordered dithering, its level changing across the picture
            static constexpr int kBayer[4][4] = {
                {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // The level climbs from 0 at the left, where all is b, towards 16 at the
                    // right, where all is a. With a width of 48 the last column has 47 * 17 / 49 =
                    // 16.
                    const int level = (x * 17) / (width + 1);
                    at(x, y) = kBayer[y & 3][x & 3] < level ? a : b;
                }
            }
            break;
        }
        case 3: {  // one-pixel lines: diagonals, zigzags and closed diamonds, over dithering
            for (int y = 0; y < height; ++y) {
                // On odd squares about two in three become a, which leaves holes in the
                // checkerboard and makes the crossings uneven.
                for (int x = 0; x < width; ++x) at(x, y) = ((x + y) & 1) && below(3) ? a : b;
            }
            for (int n = 1 + below(6); n > 0; --n) {
                const uint32_t ink = colour(10 + below(2));
                int x = below(width);
                int y = below(height);
                const int dx = below(2) ? 1 : -1;
                // Shape 0 is a straight diagonal, 1 steps down and up in turn while moving
                // sideways, and 2 turns sideways every three steps on its way down.
                const int shape = below(3);
                for (int k = 0; k < width + height; ++k) {
                    if (x < 0 || x >= width || y < 0 || y >= height) break;
                    at(x, y) = ink;
                    x += (shape == 2 && (k / 3) % 2) ? -dx : dx;
                    y += (shape == 1 && (k & 1)) ? -1 : 1;
                }
            }
            for (int n = below(4); n > 0; --n) {
                diamond(p, below(width), below(height), 2 + below(14), colour(12 + below(2)));
            }
            break;
        }
        case 5: {  // closed loops on plain ground or dithering, some nested, some cut by edges
            const bool dithered = below(2) != 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) at(x, y) = dithered && ((x + y) & 1) ? b : a;
            }
            const int cx = below(width);
            const int cy = below(height);
            // All loops share one centre and one colour; a centre near an edge cuts them open.
            for (int r = 2 + below(3); r < 20; r += 2 + below(3)) diamond(p, cx, cy, r, colour(13));
            // Links of a chain in two colours: each loop crosses its neighbours, and the
            // crossings they lose break them, so walks along them change as rows resolve.
            for (int n = below(5); n > 0; --n) {
                const int r = 3 + below(8);
                diamond(p, cx + n * (r + 1), cy + below(3), r, colour(14 + (n & 1)));
            }
            break;
        }
        case 6: {  // chain mail: a grid of overlapping loops in alternating colours over dithering
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) at(x, y) = ((x + y) & 1) && below(4) ? b : a;
            }
            const int spacing = 4 + below(6);
            // Runs one spacing past the edges, so that loops centred outside still reach into the
            // picture. Odd rows are shifted by half a spacing.
            for (int gy = 0, row = 0; gy < height + spacing; gy += spacing, ++row) {
                for (int gx = (row & 1) * spacing / 2; gx < width + spacing; gx += spacing) {
                    // More than half the spacing, so neighbouring loops overlap: with spacing 4
                    // the centres are at most 5 apart and the radius is at least 3.
                    const int r = spacing / 2 + 1 + below(spacing);
                    diamond(p, gx + below(2), gy, r, colour(14 + ((gx / spacing + row) % 3)));
                }
            }
            break;
        }
        case 4: {  // rectangles: plain, dithered and noisy
            for (uint32_t& c : p.pixels) c = a;
            for (int n = 1 + below(8); n > 0; --n) {
                const int x0 = below(width);
                const int y0 = below(height);
                // The end lies between the start and the picture's edge, so the loops below need
                // no range check; a rectangle may also be empty.
                const int x1 = x0 + below(width - x0 + 1);
                const int y1 = y0 + below(height - y0 + 1);
                const int fill = below(3);
                const uint32_t c = colour(below(12));
                for (int y = y0; y < y1; ++y) {
                    for (int x = x0; x < x1; ++x) {
                        if (fill == 0) at(x, y) = c;
                        if (fill == 1 && ((x + y) & 1)) at(x, y) = c;
                        if (fill == 2) at(x, y) = colour(below(3));
                    }
                }
            }
            break;
        }
        }
        return p;
    }

private:
    // The red byte, i * 4, already keeps colours 0 to 31 apart. From 26 on the blue part overflows
    // into the alpha byte, where all bits are set anyway.
    static uint32_t colour(int i) { return 0xFF000000u | static_cast<uint32_t>(i) * 0x0A0704u; }

    // The outline of a diamond of radius r: a closed loop of valence-2 pixels where it is whole.
    static void diamond(AnyPicture& p, int cx, int cy, int r, uint32_t ink) {
        // Each step sets one pixel on each of the four sides, 4r in all; k = 0 gives the four
        // tips, and radius 2 gives 8 pixels.
        for (int k = 0; k < r; ++k) {
            const int points[4][2] = {{cx + k, cy - r + k},
                                      {cx + r - k, cy + k},
                                      {cx - k, cy + r - k},
                                      {cx - r + k, cy - k}};
            for (const auto& point : points) {
                // Points beyond the picture are dropped, which turns the loop into open curves.
                if (point[0] >= 0 && point[0] < p.width && point[1] >= 0 && point[1] < p.height) {
                    p.pixels[static_cast<size_t>(point[1]) * p.width + point[0]] = ink;
                }
            }
        }
    }
    std::mt19937 random_;
};

// The fast pass against the plain reference: the same graph, the same votes for the same
// crossings in the same order, the same index list. One scratch serves every picture, as one
// display's does frame after frame, so a walk remembered from an earlier picture must never leak
// into a later one.
TEST(EnhancementPass, MatchesTheReferenceOnDitheredAndRandomPictures) {
    std::vector<AnyPicture> pictures;
    // The fixed seed makes a picture's number in a failure message name the same picture on every
    // run.
    PictureMaker maker(2026);
    for (int group = 0; group < 60; ++group) {
        int width = 1 + maker.below(48);
        int height = 1 + maker.below(40);
        // Every tenth group is one or two pixels wide or high. A width or height of 1 has no 2 by
        // 2 block, so no crossing either.
        if (group % 10 == 0) {  // single rows and columns
            (maker.below(2) ? width : height) = 1 + maker.below(2);
        }
        // Seven kinds for each of 60 sizes make 420 pictures, before the full-size ones are added.
        for (int kind = 0; kind < 7; ++kind) pictures.push_back(maker.make(kind, width, height));
    }
    const std::vector<Picture> fullSize = {
        rendertest::checkerboardPicture(), rendertest::halfDitheredGamePicture(3),
        rendertest::noisePicture(4, 2), rendertest::noisePicture(5, 32),
        rendertest::typicalGamePicture(6)};
    for (const Picture& picture : fullSize) pictures.push_back({kWidth, kHeight, picture.pixels});

    PassScratch scratch;
    int crossingsOnEdges = 0;
    int crossingsInCorners = 0;
    int longestCurves = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const AnyPicture& picture = pictures[i];
        const int w = picture.width;
        const int h = picture.height;
        SCOPED_TRACE(testing::Message() << "picture " << i << " (" << w << " x " << h << ")");
        const rendertest::ReferenceResult expected =
            rendertest::ReferencePass(w, h, picture.pixels).run();

        // Filled with a pattern and not zeros, so a byte that build() failed to write would show
        // up.
        std::vector<uint8_t> flags(picture.pixels.size(), 0xAA);
        std::vector<uint32_t> indices(picture.pixels.size() * kMaxIndicesPerPixel);
        std::vector<CrossingVote> votes;
        EnhancementGraph graph(w, h, picture.pixels.data(), flags.data(), scratch);
        graph.build(&votes);
        // Cut to the number of indices written, so the comparison below also catches a list that
        // is too long or too short.
        indices.resize(graph.buildIndices(indices.data()));

        // The graph is compared before the votes and the indices, since the index list follows
        // from the graph.
        ASSERT_EQ(flags, expected.flags);
        ASSERT_EQ(votes.size(), expected.votes.size());
        for (size_t v = 0; v < votes.size(); ++v) {
            const CrossingVote& e = expected.votes[v];
            ASSERT_EQ(votes[v], e) << "crossing at " << e.x << "," << e.y << ": curves "
                                   << votes[v].curves << " instead of " << e.curves
                                   << ", sparse " << votes[v].sparse << " instead of "
                                   << e.sparse;
        }
        ASSERT_EQ(indices, expected.indices);

        for (const CrossingVote& e : expected.votes) {
            // A crossing is named by its top left pixel, so the last possible column is w - 2 and
            // the last row h - 2.
            const bool side = e.x == 0 || e.x == w - 2;
            const bool end = e.y == 0 || e.y == h - 2;
            crossingsOnEdges += (side || end) ? 1 : 0;
            crossingsInCorners += (side && end) ? 1 : 0;
            // This is the net of the four walks, so one above 100 needs at least one side whose
            // walks together pass 100 steps.
            longestCurves = std::max(longestCurves, std::abs(e.curves));
        }
    }
    // The pictures do reach what the comparison is for.
    EXPECT_GT(crossingsOnEdges, 200);
    // Without these floors a change to the picture maker could empty the comparison of its hard
    // cases while the test still passed.
    EXPECT_GT(crossingsInCorners, 20);
    EXPECT_GT(longestCurves, 100);
}

// The drawn pass: every cell's centre shows its own pixel's colour.
TEST(EnhancementPassGl, CellCentresMatchTheSource) {
    ASSERT_TRUE(fixtures::ensureGlContext());
    Display display;
    display.init(kWidth, kHeight);
    // Put in place after init() and before the size is set and anything is drawn.
    installEnhancementPass(display);
    display.resize(960, 600);  // three window pixels a picture pixel
    const Picture picture = rendertest::typicalGamePicture(3);
    display.framePixels = picture.pixels;
    // A new display's overlay is opaque black and would hide the picture.
    std::fill(display.overlayPixels.begin(), display.overlayPixels.end(), 0u);
    display.beginFrame();
    display.drawGamePicture();
    // The enhanced drawing is called directly below, in place of composeFrame(), so the default
    // program is stopped here first.
    display.stopProgram(display.defaultProgram);

    RenderTarget& target = display.windowTargets[0];
    display.drawPictureEnhanced(&target);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    std::vector<uint32_t> bottomUp(960 * 600);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    // Reads from the target bound just above; the window's own framebuffer is bound again
    // afterwards.
    glReadPixels(0, 0, 960, 600, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    int mismatches = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The middle of the three window pixels is 3x + 1 across and 3y + 1 down, and 599
            // minus that turns the row over, because GL counts from the bottom: picture row 0 is
            // read from row 598.
            const uint32_t drawn = bottomUp[static_cast<size_t>(599 - (3 * y + 1)) * 960 + 3 * x + 1];
            // Compared with the composed words and not the painted ones, since composing may
            // already have averaged dithered blocks.
            const uint32_t source = display.composedPixels[y * kWidth + x];
            // Every mismatch is counted but only the first five are reported, which keeps a
            // complete failure readable.
            if (drawn != source && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << drawn
                              << " instead of " << source;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    // The index list is rebuilt in place every frame.
    EXPECT_EQ(display.meshIndices.size(), static_cast<size_t>(kWidth * kHeight * 18));
}

}  // namespace
