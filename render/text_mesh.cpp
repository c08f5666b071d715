/*
 * Lays out text as two triangles per glyph and keeps them in a GL buffer. buildTextMesh measures
 * the text, builds the vertices and uploads them; drawTextMesh then needs only the buffer and the
 * font's page texture. measureText and buildTextVertices each walk the text with the same rules
 * for line ends, missing glyphs, advance and kerning, so a change to one must be made in the other
 * or the stored width no longer fits the drawn text.
 */
#include "render/text_mesh.h"

#include <algorithm>

#include "render/font.h"

namespace {

bool endsLine(char16_t c) { return c == u'#' || c == u'\n'; }

}  // namespace

int32_t measureText(const TextMesh& mesh, std::u16string_view text) {
    if (mesh.font == nullptr || mesh.font->file.glyphs.empty() || text.empty()) return 0;
    const BitmapFontFile& font = mesh.font->file;
    // Summed in 64 bits so that a long text cannot overflow on the way; only the result is clamped
    // to 32 bits.
    int64_t widest = 0;
    int64_t current = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (endsLine(c)) {
            widest = std::max(widest, current);
            current = 0;
            continue;
        }
        const Glyph* g = findGlyph(font, c);
        if (g == nullptr) continue;
        current += g->xadvance;
        // The pair is looked up even when the next character ends the line, just as
        // buildTextVertices does.
        if (i + 1 < text.size()) current += kerning(font, c, text[i + 1]);
    }
    // The last line has no terminator to record it, so it is compared here. With advances of 10
    // and no kerning, "AB#C" gives 20 for the first line, 10 for the last, and returns 20.
    const int64_t result = std::max(widest, current);
    return static_cast<int32_t>(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}

std::vector<float> buildTextVertices(const FontRecord& record, std::u16string_view text) {
    std::vector<float> vertices;
    const BitmapFontFile& font = record.file;
    if (font.glyphs.empty()) return vertices;
    // A page that did not load has no size; its texture coordinates are then all 0.
    const float su = record.page.width > 0 ? 1.0f / static_cast<float>(record.page.width) : 0.0f;
    const float sv = record.page.height > 0 ? 1.0f / static_cast<float>(record.page.height) : 0.0f;
    vertices.reserve(text.size() * kTextVerticesPerGlyph * kTextFloatsPerVertex);

    float penX = 0.0f;
    float penY = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (endsLine(c)) {
            penY -= static_cast<float>(font.lineHeight);
            penX = 0.0f;
            continue;
        }
        const Glyph* g = findGlyph(font, c);
        if (g == nullptr) continue;
        const float left = penX + static_cast<float>(g->xoffset);
        const float right = left + static_cast<float>(g->width);
        // y grows upwards while yoffset counts down from the line's top: at penY 0, a yoffset of 3
        // and a height of 10 give top -3 and bottom -13.
        const float top = penY - static_cast<float>(g->yoffset);
        const float bottom = top - static_cast<float>(g->height);
        // Page pixels become 0 to 1 coordinates: on a page 256 wide, a glyph at x 64 with width 16
        // spans 0.25 to 0.3125.
        const float u0 = static_cast<float>(g->x) * su;
        const float u1 = (static_cast<float>(g->x) + static_cast<float>(g->width)) * su;
        const float vTop = static_cast<float>(g->y) * sv;
        const float vBottom = (static_cast<float>(g->y) + static_cast<float>(g->height)) * sv;
        const float quad[kTextVerticesPerGlyph][kTextFloatsPerVertex] = {
            {left, bottom, u0, vBottom}, {left, top, u0, vTop},  {right, bottom, u1, vBottom},
            {right, bottom, u1, vBottom}, {left, top, u0, vTop}, {right, top, u1, vTop},
        };
        for (const auto& vertex : quad) vertices.insert(vertices.end(), vertex, vertex + 4);
        int64_t advance = g->xadvance;
        if (i + 1 < text.size()) advance += kerning(font, c, text[i + 1]);
        penX += static_cast<float>(advance);
    }
    return vertices;
}

void buildTextMesh(TextMesh& mesh, std::u16string_view text) {
    // Must come before measuring, because it also sets the width to 0. It keeps the font, which
    // both steps below need.
    releaseTextMesh(mesh);
    mesh.width = measureText(mesh, text);
    std::vector<float> vertices;
    if (mesh.font != nullptr) vertices = buildTextVertices(*mesh.font, text);
    mesh.vertexCount = static_cast<int32_t>(vertices.size() / kTextFloatsPerVertex);
    glGenBuffers(1, &mesh.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.empty() ? nullptr : vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glFlush();
}

void drawTextMesh(const TextMesh& mesh) {
    if (mesh.vertexCount <= 0 || mesh.vertexBuffer == 0) return;
    if (mesh.font != nullptr) bindTexture(mesh.font->page);
    // glVertexAttribPointer records the buffer bound at that moment, so this bind has to come
    // first. The buffer stays bound and both arrays stay enabled on return.
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    const auto stride = static_cast<GLsizei>(kTextFloatsPerVertex * sizeof(float));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
}

void releaseTextMesh(TextMesh& mesh) {
    if (mesh.vertexBuffer != 0) glDeleteBuffers(1, &mesh.vertexBuffer);
    mesh.vertexBuffer = 0;
    mesh.vertexCount = 0;
    mesh.width = 0;
}
