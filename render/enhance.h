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

// One resolved crossing: the block's top-left pixel and the votes that settled it.
struct CrossingVote {
    int x = 0;
    int y = 0;
    int curves = 0;   // the curve difference, positive for diagonal A
    int sparse = 0;   // the sparse-pixel vote, positive for diagonal A
    int islandA = 0;  // 5 or 0
    int islandB = 0;
    bool operator==(const CrossingVote&) const = default;
};

// Memory the pass reuses from frame to frame, so that once the first frame has sized it a frame
// allocates nothing: rows of block relations, cell shapes and crossings, and the memory of the
// curve walks.
//
// A curve walk can run the length of a line, and on dithered pictures the crossings along a line
// walk it again and again (a whole-screen checkerboard resolves into diagonal chains as long as
// the picture is high). So a walk leaves behind, for every pixel it passed, where the rest of it
// went: a later walk that reaches that pixel leaving the same way jumps to the same place. Such a
// jump stays true while no pixel it passed over changes, and a pixel changes only when one of the
// four blocks it belongs to resolves its crossing; crossings resolve in raster order, so each
// jump carries the first block that could still change a pixel under it.
class PassScratch {
public:
    // Sizes the scratch for a width x height picture; allocates only when the size changes.
    void prepare(int width, int height);

private:
    friend class EnhancementGraph;

    // Times count blocks over all frames: block b of a frame is at clock + b, and "never" is the
    // frame's last time plus one, which the next frame's clock passes. So a jump from an earlier
    // frame is void by its time alone.
    struct Jump {
        uint32_t end = 0;         // the pixel the walk reached
        uint32_t validUntil = 0;  // the time of the first block that may change a pixel passed
        uint32_t route = 0;       // steps (bits 6 and up), the bit index left by (bits 3 to 5)
                                  // and the one `end` was reached by (bits 0 to 2)
    };
    struct Visit {
        uint32_t pixel;
        uint32_t steps;      // steps walked before leaving the pixel
        uint32_t jumpValid;  // validUntil of the jump taken from it, or "never" for a step
        uint8_t exit;        // bit index
        bool jumped;
    };

    int width_ = 0;
    int height_ = 0;
    uint32_t clock_ = 0;
    bool remember_ = false;           // whether step counts fit a jump's route
    std::vector<Jump> jumps_;         // one per pixel, for the way it was last left
    std::vector<Visit> visits_;       // the walk in progress
    std::vector<uint8_t> blockRows_;  // two rows of block relations, each with a zero in front
    std::vector<uint8_t> cellCodes_;  // a row of cell shapes
    std::vector<int> columnSums_;     // a row of sparse-vote column sums
    std::vector<int> sparseVotes_;    // a row of sparse votes, by crossing column
    std::vector<int> crossings_;      // the columns of a row's crossings
    int32_t offsets_[8] = {};         // pixel index steps by direction bit
};

// The similarity graph of one picture. `pixels` and `edgeFlags` are width x height, row-major;
// the graph works in place on `edgeFlags` and reads `pixels` only.
class EnhancementGraph {
public:
    EnhancementGraph(int width, int height, const uint32_t* pixels, uint8_t* edgeFlags,
                     PassScratch& scratch)
        : width_(width), height_(height), pixels_(pixels), flags_(edgeFlags), scratch_(scratch) {}

    // Possible edges, colour test, solid blocks and crossings, each over the whole picture in
    // raster order before the next. When `votes` is given, every crossing's votes are appended to
    // it in the order the crossings resolve.
    void build(std::vector<CrossingVote>* votes = nullptr);

    // The triangles of every reshaped cell as indices into the vertex buffer of
    // buildEnhancementVertices; `indices` has room for kMaxIndicesPerPixel per pixel. Returns the
    // number of indices written.
    size_t buildIndices(uint32_t* indices);

    // How many valence-2 pixels the line through pixel (x, y) continues, leaving it by the bit
    // that is not `from`; a closed loop back to (startX, startY) counts its pixels.
    int curveLength(uint8_t from, int x, int y, int startX, int startY) const;
    // Pixels of diagonal B's colour minus pixels of diagonal A's colour in the 8 by 8 window
    // around the crossing whose top-left pixel is (x, y).
    int sparsePixelVote(int x, int y) const;

    uint8_t flags(int x, int y) const { return flags_[y * width_ + x]; }

private:
    void connectSimilarNeighbours();
    void resolveCrossings(std::vector<CrossingVote>* votes);
    int rowCrossings(int y, int* at, int* votes);
    // curveLength from `start` while the crossing of block `block` is being resolved, jumping
    // along the walks of earlier crossings where they still hold.
    int rememberedCurveLength(uint8_t from, uint32_t start, uint32_t block);

    int width_;
    int height_;
    const uint32_t* pixels_;
    uint8_t* flags_;
    PassScratch& scratch_;
};

// The fixed vertex data of a width x height picture: kVerticesPerPixel vertices per pixel, each
// x, y, u, v, every vertex of a pixel carrying the texture coordinate of the pixel's centre.
std::vector<float> buildEnhancementVertices(int width, int height);

// The whole CPU side of one frame: graph and index list. Returns the index count.
size_t enhancePicture(int width, int height, const uint32_t* pixels, uint8_t* edgeFlags,
                      uint32_t* indices, PassScratch& scratch);

}  // namespace enhance
