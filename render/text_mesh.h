// Texts set in a bitmap font as a vertex buffer of glyph quads: measured and built once, drawn
// many times by Display::drawText.
#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <string_view>
#include <vector>

struct FontRecord;

struct TextMesh {
    const FontRecord* font = nullptr;  // not owned
    GLuint vertexBuffer = 0;           // 0 before the mesh is built
    int32_t vertexCount = 0;
    int32_t width = 0;  // pixels, the widest line
};

// Four floats per vertex (x, y, u, v), six vertices per drawn glyph.
inline constexpr int kTextFloatsPerVertex = 4;
inline constexpr int kTextVerticesPerGlyph = 6;

// Width in font pixels of the widest line ('#' and line feed end lines). A character the font
// lacks is measured with the '%' glyph; without that either it adds nothing.
int32_t measureText(const TextMesh& mesh, std::u16string_view text);

// The vertices of a text in font pixels, y growing upwards, the pen starting at (0, 0): the
// first line hangs below y = 0 and each further line lies lineHeight lower. Characters without a
// glyph (and without a '%' glyph) draw nothing and do not move the pen.
std::vector<float> buildTextVertices(const FontRecord& font, std::u16string_view text);

// Measures the text and uploads its vertices into a new GL buffer (main thread). A mesh that
// was built before has its old buffer deleted first.
void buildTextMesh(TextMesh& mesh, std::u16string_view text);
// Draws the mesh with the program, transform and colour the caller has set; nothing when it has
// no vertices.
void drawTextMesh(const TextMesh& mesh);
// Deletes the mesh's GL buffer (main thread) and empties it; the font stays.
void releaseTextMesh(TextMesh& mesh);
