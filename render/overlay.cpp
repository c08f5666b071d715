/*
 * Draws along two separate paths. The overlay functions write colour words straight into the
 * display's pixel buffer on the CPU, replacing what is there without blending. The window
 * functions build a column-major 4 by 4 matrix, pass it to the default program and issue GL draws,
 * with windowPlacement supplying the letterbox scale to drawTexture and drawText. Program colour
 * and buffer binding carry over from one draw to the next, so the order of calls matters.
 */
#include "render/overlay.h"

#include <algorithm>
#include <cmath>

#include "render/display.h"
#include "render/text_mesh.h"
#include "render/texture.h"

namespace {

// Only alpha 0 counts as transparent; a pixel with alpha 1 of 255 is copied whole.
constexpr uint32_t kAlphaMask = 0xFF000000u;

// Clamping first keeps a component inside its own byte: 1.5 gives 255, and 0.5 gives 127.
uint32_t colourByte(float component, int shift) {
    const float scaled = std::clamp(component, 0.0f, 1.0f) * 255.0f;
    return static_cast<uint32_t>(scaled) << shift;
}

// Also false when the buffer does not hold exactly width times height words, so a true result
// makes the pixel's index valid.
bool inPicture(const Display& display, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < display.pictureWidth && y < display.pictureHeight &&
           display.overlayPixels.size() ==
               static_cast<size_t>(display.pictureWidth) * display.pictureHeight;
}

void drawWithTransform(Display& display, const float transform[16]) {
    display.defaultProgram.setTransform(transform);
    display.defaultProgram.setUVTransform(1.0f, 1.0f, 0.0f, 0.0f);
}

}  // namespace

void fillOverlay(Display& display, float r, float g, float b, float a) {
    // Red goes in the lowest byte and alpha in the highest: (1, 0, 0, 0.5) gives 0x7F0000FF.
    const uint32_t word =
        colourByte(r, 0) | colourByte(g, 8) | colourByte(b, 16) | colourByte(a, 24);
    std::fill(display.overlayPixels.begin(), display.overlayPixels.end(), word);
}

void drawImageToOverlay(Display& display, const Texture& image) {
    // One test at the origin is enough: it proves the buffer size, and the minimums below keep x
    // and y inside the picture.
    if (!inPicture(display, 0, 0)) return;
    const int32_t rows = std::min(image.height, display.pictureHeight);
    const int32_t columns = std::min(image.width, display.pictureWidth);
    for (int32_t y = 0; y < rows; ++y) {
        for (int32_t x = 0; x < columns; ++x) {
            const uint32_t word = image.pixel(x, y);
            if ((word & kAlphaMask) == 0) continue;
            display.overlayPixels[static_cast<size_t>(y) * display.pictureWidth + x] = word;
        }
    }
}

void drawCellToOverlay(Display& display, int32_t sourceColumn, int32_t sourceRow, int32_t x,
                       int32_t y, const Texture& image) {
    for (int32_t r = 0; r < 16; ++r) {
        for (int32_t c = 0; c < 16; ++c) {
            // 64-bit sums: the cell position comes from the caller and may be anywhere.
            const int64_t sc = int64_t{sourceColumn} + c;
            const int64_t sr = int64_t{sourceRow} + r;
            const int64_t tx = int64_t{x} + c;
            const int64_t ty = int64_t{y} + r;
            if (sc < 0 || sr < 0 || sc >= image.width || sr >= image.height) continue;
            // Clips pixel by pixel: at x = -4, cell columns 4 to 15 land on picture columns 0 to
            // 11. It runs before the casts to 32 bits, leaving inPicture to confirm the buffer
            // size.
            if (tx < 0 || ty < 0 || tx >= display.pictureWidth || ty >= display.pictureHeight) {
                continue;
            }
            if (!inPicture(display, static_cast<int32_t>(tx), static_cast<int32_t>(ty))) continue;
            const uint32_t word = image.pixel(static_cast<int>(sc), static_cast<int>(sr));
            if ((word & kAlphaMask) == 0) continue;
            display.overlayPixels[static_cast<size_t>(ty) * display.pictureWidth +
                                  static_cast<size_t>(tx)] = word;
        }
    }
}

WindowPlacement windowPlacement(const Display& display) {
    WindowPlacement p{};
    // At least 1, because clipX, clipY and the draws divide by these sizes.
    p.windowWidth = static_cast<float>(std::max(display.windowWidth, 1));
    p.windowHeight = static_cast<float>(std::max(display.windowHeight, 1));
    letterboxScale(display.pictureWidth, display.pictureHeight, display.windowWidth,
                   display.windowHeight, p.sx, p.sy);
    p.s = p.sx * p.sy;
    return p;
}

void drawTexture(Display& display, float x, float y, const Texture& texture) {
    const WindowPlacement p = windowPlacement(display);
    bindTexture(texture);
    float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The quad spans -1 to 1, so a factor of w x s / W covers w x s pixels: 64 pixels in a 640
    // window at s = 1 gives 0.1, or 0.2 of the 2 clip units.
    transform[0] = static_cast<float>(texture.width) * p.s / p.windowWidth;
    transform[5] = -(static_cast<float>(texture.height) * p.s) / p.windowHeight;
    transform[12] = p.clipX(x);
    transform[13] = p.clipY(y);
    drawWithTransform(display, transform);
    // Replaces the colour a text draw may have left; a later drawText with a null colour gets this
    // white.
    display.defaultProgram.setColor(1.0f, 1.0f, 1.0f, 1.0f);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

void drawTextureFullscreen(Display& display, const Texture& texture) {
    bindTexture(texture);
    if (texture.loaded) {
        // GL stores filters in the bound texture object, so this has to follow bindTexture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    transform[5] = -1.0f;
    drawWithTransform(display, transform);
    display.defaultProgram.setColor(1.0f, 1.0f, 1.0f, 1.0f);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

void drawText(Display& display, float x, float y, const float* colour, const TextMesh& mesh) {
    const WindowPlacement p = windowPlacement(display);
    float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Mesh vertices are in pixels, hence the 2 that the quad does not need: X = 10 at s = 1 in a
    // 640 window moves 0.03125 clip units, which is 10 pixels.
    transform[0] = 2.0f * p.s / p.windowWidth;
    transform[5] = 2.0f * p.s / p.windowHeight;
    transform[12] = p.clipX(x);
    transform[13] = p.clipY(y);
    drawWithTransform(display, transform);
    if (colour != nullptr) {
        display.defaultProgram.setColor(colour[0], colour[1], colour[2], colour[3]);
    }
    // An empty mesh still leaves its transform and colour set.
    if (mesh.vertexCount <= 0) return;
    drawTextMesh(mesh);
    // The mesh left its own buffer bound; the next draw of the quad needs the quad.
    display.bindQuad();
}

void drawTextOutlined(Display& display, float x, float y, const float colour[4],
                      const TextMesh& mesh) {
    // The outline's alpha is 1 whatever alpha `colour` has.
    static constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr int kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                           {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    for (const auto& offset : kOffsets) {
        drawText(display, x + static_cast<float>(offset[0]), y + static_cast<float>(offset[1]),
                 kBlack, mesh);
    }
    // Last, so that it covers the black copies.
    drawText(display, x, y, colour, mesh);
}
