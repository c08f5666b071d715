// Pictures for the enhancement pass's tests and benchmark.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace rendertest {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;

struct Picture {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kWidth * kHeight, 0xFF000000u);

    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; }
    void fill(int x0, int y0, int w, int h, uint32_t colour) {
        for (int y = y0; y < y0 + h && y < kHeight; ++y) {
            for (int x = x0; x < x0 + w && x < kWidth; ++x) {
                if (x >= 0 && y >= 0) at(x, y) = colour;
            }
        }
    }
};

// A screen like the game's: a playfield of 16 by 16 tiles drawn from a small tile set of
// textured pixel art in a 32-colour palette, sprites with outlines over it, diagonal walls,
// dithered shadows, and a flat status panel with lettering at the bottom.
inline Picture typicalGamePicture(unsigned seed = 7) {
    std::mt19937 random(seed);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    uint32_t palette[32];
    for (uint32_t& c : palette) {
        c = 0xFF000000u | (static_cast<uint32_t>(below(8)) * 0x24u) |
            (static_cast<uint32_t>(below(8)) * 0x24u) << 8 |
            (static_cast<uint32_t>(below(8)) * 0x24u) << 16;
    }

    Picture p;
    // Eight tiles: a base colour with speckles and short strokes of two or three others.
    std::vector<std::vector<uint32_t>> tiles(8, std::vector<uint32_t>(256));
    for (auto& tile : tiles) {
        const uint32_t base = palette[below(16)];
        const uint32_t dark = palette[below(16)];
        const uint32_t light = palette[below(16)];
        for (int i = 0; i < 256; ++i) tile[i] = base;
        for (int i = 0; i < 24; ++i) tile[below(256)] = below(2) ? dark : light;
        for (int i = 0; i < 4; ++i) {
            int x = below(16), y = below(16);
            for (int k = 0; k < 5; ++k) {
                tile[(y & 15) * 16 + (x & 15)] = dark;
                ++x;
                y += below(2);
            }
        }
    }
    for (int ty = 0; ty < 11; ++ty) {
        for (int tx = 0; tx < 20; ++tx) {
            const auto& tile = tiles[below(8)];
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    if (ty * 16 + y < 168) p.at(tx * 16 + x, ty * 16 + y) = tile[y * 16 + x];
                }
            }
        }
    }
    // Dithered shadows: two-colour checkerboards.
    for (int i = 0; i < 6; ++i) {
        const int x0 = below(280), y0 = below(140), w = 8 + below(32), h = 8 + below(24);
        const uint32_t a = palette[below(32)], b = palette[below(32)];
        for (int y = y0; y < y0 + h && y < 168; ++y) {
            for (int x = x0; x < x0 + w && x < kWidth; ++x) p.at(x, y) = ((x + y) & 1) ? a : b;
        }
    }
    // Diagonal walls one pixel wide.
    for (int i = 0; i < 10; ++i) {
        int x = below(300), y = below(150);
        const int dx = below(2) ? 1 : -1;
        const uint32_t c = palette[16 + below(16)];
        for (int k = 0; k < 20 && x >= 0 && x < kWidth && y < 168; ++k, x += dx, ++y) p.at(x, y) = c;
    }
    // Sprites: outlined filled circles with a highlight.
    for (int i = 0; i < 24; ++i) {
        const int cx = 8 + below(304), cy = 8 + below(152), r = 3 + below(6);
        const uint32_t body = palette[16 + below(16)], outline = palette[below(4)];
        for (int y = -r - 1; y <= r + 1; ++y) {
            for (int x = -r - 1; x <= r + 1; ++x) {
                const int d = x * x + y * y;
                const int px = cx + x, py = cy + y;
                if (px < 0 || px >= kWidth || py < 0 || py >= 168) continue;
                if (d <= r * r) p.at(px, py) = body;
                else if (d <= (r + 1) * (r + 1)) p.at(px, py) = outline;
            }
        }
        if (cy - 1 >= 0 && cx - 1 >= 0) p.at(cx - 1, cy - 1) = 0xFFFFFFFFu;
    }
    // Status panel with blocky lettering.
    p.fill(0, 168, kWidth, 32, palette[1]);
    for (int i = 0; i < 38; ++i) {
        const int x = 4 + i * 8, y = 176;
        for (int k = 0; k < 12; ++k) p.at(x + below(6), y + below(8)) = 0xFFFFFFFFu;
    }
    return p;
}

// Two-colour dithering over the whole screen: every 2 by 2 block is a crossing.
inline Picture checkerboardPicture(uint32_t a = 0xFF0000FFu, uint32_t b = 0xFFFF0000u) {
    Picture p;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) p.at(x, y) = ((x + y) & 1) ? a : b;
    }
    return p;
}

// Every pixel drawn at random from `colours` distinct colours.
inline Picture noisePicture(unsigned seed, int colours) {
    std::mt19937 random(seed);
    Picture p;
    for (uint32_t& c : p.pixels) {
        const auto index = static_cast<uint32_t>(random() % static_cast<unsigned>(colours));
        c = 0xFF000000u | index * 0x050301u;
    }
    return p;
}

// Game content with its left half faded through a dither mask: every other pixel black, as a
// freeze or a screen fade draws it.
inline Picture halfDitheredGamePicture(unsigned seed = 7) {
    Picture p = typicalGamePicture(seed);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = (y & 1); x < kWidth / 2; x += 2) p.at(x, y) = 0xFF000000u;
    }
    return p;
}

}  // namespace rendertest
