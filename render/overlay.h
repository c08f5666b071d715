// What the front-end screens draw besides the game picture. Inside the picture, at 320 by 200,
// they paint the display's overlay layer, which the next composition blends over the game frame
// and then clears. Over the finished window image they draw textures and text meshes at window
// points, pulled into the letterboxed picture area and scaled with it.
//
// The window-resolution draws expect the default program in use and the quad bound, as the
// render pass leaves them before the states' overlay; the text draws bind the quad again after
// their mesh, so draws of any kind can follow one another.
#pragma once

#include <cstdint>

class Display;
struct Texture;
struct TextMesh;

// Every overlay pixel becomes the colour (components 0 to 1, each times 255 truncated).
void fillOverlay(Display& display, float r, float g, float b, float a);
// The image's non-transparent pixels at the picture's top-left, clipped to it.
void drawImageToOverlay(Display& display, const Texture& image);
// The 16 by 16 cell of `image` whose top-left is (sourceColumn, sourceRow) at (x, y), clipped
// to the picture and to the image; transparent pixels are skipped.
void drawCellToOverlay(Display& display, int32_t sourceColumn, int32_t sourceRow, int32_t x,
                       int32_t y, const Texture& image);

// Where window-resolution draws land: the letterbox factors of the window and their product s,
// by which sizes are scaled.
struct WindowPlacement {
    float windowWidth;
    float windowHeight;
    float sx;
    float sy;
    float s;

    // The clip coordinates of window point (x, y), pixels from the top-left of the window:
    // (0, 0) is the top-left of the letterboxed picture area, (W, H) its bottom-right.
    float clipX(float x) const { return sx * (2.0f * x / windowWidth - 1.0f); }
    float clipY(float y) const { return sy * (1.0f - 2.0f * y / windowHeight); }
};
WindowPlacement windowPlacement(const Display& display);

// A texture centred on a window point, width x s by height x s window pixels.
void drawTexture(Display& display, float x, float y, const Texture& texture);
// A texture over the whole window, letterbox bars included, linear filtering.
void drawTextureFullscreen(Display& display, const Texture& texture);
// A mesh whose vertex (X, Y) lands X x s pixels right of and Y x s pixels above the window point;
// `colour` (four floats) or null to keep the colour last set.
void drawText(Display& display, float x, float y, const float* colour, const TextMesh& mesh);
// The mesh in black at the eight one-pixel offsets around the point, then in `colour` on top.
void drawTextOutlined(Display& display, float x, float y, const float colour[4],
                      const TextMesh& mesh);
