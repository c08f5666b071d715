#include <gtest/gtest.h>

#include <vector>

#include "render/font.h"
#include "render/text_mesh.h"
#include "tests/text/text_world.h"

namespace {

using texttest::TextWorld;

// "fntVerdana12.fnt" of the text world: glyphs 8 wide and 12 high, offsets (1, 2), advance 10,
// line height 20, page 256 by 64, the pair (A, V) kerned by -2. Glyph i of "A..Z %" lies at
// column (i % 16) x 16, row (i / 16) x 24 on the page.
constexpr const char* kNoPercentFont = R"(
[font noPercent.fnt noPercent_0.png]
common lineHeight=20 base=16 scaleW=64 scaleH=64
char id=65 x=0 y=0 width=8 height=12 xoffset=0 yoffset=0 xadvance=10
)";

struct Quad {
    float left, right, top, bottom, u0, u1, vTop, vBottom;
};

// The quads of a vertex list, read back from the corners the mesh writes.
std::vector<Quad> quadsOf(const std::vector<float>& v) {
    std::vector<Quad> quads;
    for (size_t q = 0; q + 24 <= v.size(); q += 24) {
        // Vertex 0 is (left, bottom), vertex 1 (left, top), vertex 5 (right, top).
        quads.push_back({v[q + 0], v[q + 20], v[q + 5], v[q + 1], v[q + 2], v[q + 22], v[q + 7],
                         v[q + 3]});
    }
    return quads;
}

class TextMeshTest : public ::testing::Test {
protected:
    TextWorld world{kNoPercentFont};
    void SetUp() override {
        fontCache->loadFont("test", "fntVerdana12.fnt", "fntVerdana12_0.png");
        fontCache->loadFont("noPercent", "noPercent.fnt", "noPercent_0.png");
        font = fontCache->find("test");
        ASSERT_NE(font, nullptr);
        ASSERT_TRUE(font->page.loaded);
        ASSERT_EQ(font->page.width, 256);
    }
    TextMesh meshOf(const FontRecord* f) {
        TextMesh mesh;
        mesh.font = f;
        return mesh;
    }
    const FontRecord* font = nullptr;
};

TEST_F(TextMeshTest, MeasuresWithAdvancesAndPairKerning) {
    const TextMesh mesh = meshOf(font);
    struct Case {
        const char16_t* text;
        int32_t width;
    } cases[] = {
        {u"A", 10},       // no next character, no kerning term
        {u"AV", 18},      // the pair's -2
        {u"VA", 20},      // the reverse order is another pair, absent
        {u"A#B", 10},     // two lines, the wider counts
        {u"AB\nCDE", 30}, // a line feed ends a line too
        {u"", 0},
        {u"A?", 20},      // '?' measured with '%'
    };
    for (const Case& c : cases) {
        EXPECT_EQ(measureText(mesh, c.text), c.width) << toUtf8(c.text);
    }
    EXPECT_EQ(measureText(meshOf(nullptr), u"AV"), 0);
}

TEST_F(TextMeshTest, NumberSignStartsALineHeightLowerAtPenZero) {
    const std::vector<Quad> quads = quadsOf(buildTextVertices(*font, u"A#B"));
    ASSERT_EQ(quads.size(), 2u);
    // A: left = 0 + xoffset 1, top = 0 - yoffset 2, bottom = top - 12.
    EXPECT_FLOAT_EQ(quads[0].left, 1.0f);
    EXPECT_FLOAT_EQ(quads[0].right, 9.0f);
    EXPECT_FLOAT_EQ(quads[0].top, -2.0f);
    EXPECT_FLOAT_EQ(quads[0].bottom, -14.0f);
    EXPECT_FLOAT_EQ(quads[0].u0, 0.0f);
    EXPECT_FLOAT_EQ(quads[0].u1, 8.0f / 256.0f);
    EXPECT_FLOAT_EQ(quads[0].vTop, 0.0f);
    EXPECT_FLOAT_EQ(quads[0].vBottom, 12.0f / 64.0f);
    // B: back at pen x 0, one line height (20) lower; its rectangle is the page's second cell.
    EXPECT_FLOAT_EQ(quads[1].left, 1.0f);
    EXPECT_FLOAT_EQ(quads[1].top, -22.0f);
    EXPECT_FLOAT_EQ(quads[1].bottom, -34.0f);
    EXPECT_FLOAT_EQ(quads[1].u0, 16.0f / 256.0f);
}

TEST_F(TextMeshTest, KerningMovesThePenOfTheNextGlyph) {
    const std::vector<Quad> av = quadsOf(buildTextVertices(*font, u"AV"));
    const std::vector<Quad> va = quadsOf(buildTextVertices(*font, u"VA"));
    ASSERT_EQ(av.size(), 2u);
    ASSERT_EQ(va.size(), 2u);
    EXPECT_FLOAT_EQ(av[1].left, 10.0f - 2.0f + 1.0f);
    EXPECT_FLOAT_EQ(va[1].left, 10.0f + 1.0f);
}

TEST_F(TextMeshTest, MissingCharactersUsePercentOrNothing) {
    // '?' is not in the font: the '%' glyph (index 27: column 11, row 1) stands in.
    const std::vector<Quad> withPercent = quadsOf(buildTextVertices(*font, u"?"));
    ASSERT_EQ(withPercent.size(), 1u);
    EXPECT_FLOAT_EQ(withPercent[0].u0, 176.0f / 256.0f);
    EXPECT_FLOAT_EQ(withPercent[0].vTop, 24.0f / 64.0f);

    // A font with neither the character nor '%' draws nothing for it and does not move the pen.
    const FontRecord* bare = fontCache->find("noPercent");
    ASSERT_NE(bare, nullptr);
    ASSERT_EQ(findGlyph(bare->file, u'?'), nullptr);
    const std::vector<Quad> quads = quadsOf(buildTextVertices(*bare, u"A?A"));
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[1].left, 10.0f);
    EXPECT_EQ(measureText(meshOf(bare), u"A?A"), 20);
}

TEST_F(TextMeshTest, BuildsAndReleasesTheGlBuffer) {
    TextMesh mesh = meshOf(font);
    buildTextMesh(mesh, u"AV#B");
    EXPECT_EQ(mesh.vertexCount, 18);
    EXPECT_EQ(mesh.width, 18);
    ASSERT_NE(mesh.vertexBuffer, 0u);
    ASSERT_TRUE(glIsBuffer(mesh.vertexBuffer));

    const std::vector<float> expected = buildTextVertices(*font, u"AV#B");
    std::vector<float> uploaded(expected.size());
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(uploaded.size() * sizeof(float)),
                       uploaded.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(uploaded, expected);

    // Building again replaces the buffer instead of leaking the old one.
    const GLuint first = mesh.vertexBuffer;
    buildTextMesh(mesh, u"A");
    EXPECT_FALSE(glIsBuffer(first) && first != mesh.vertexBuffer);
    EXPECT_EQ(mesh.vertexCount, 6);

    const GLuint name = mesh.vertexBuffer;
    releaseTextMesh(mesh);
    EXPECT_FALSE(glIsBuffer(name));
    EXPECT_EQ(mesh.vertexBuffer, 0u);
    EXPECT_EQ(mesh.vertexCount, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextMeshTest, EmptyTextGivesNoVertices) {
    TextMesh mesh = meshOf(font);
    buildTextMesh(mesh, u"");
    EXPECT_EQ(mesh.vertexCount, 0);
    EXPECT_EQ(mesh.width, 0);
    drawTextMesh(mesh);  // draws nothing
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    releaseTextMesh(mesh);

    // "##" is two line breaks and nothing to draw.
    EXPECT_TRUE(buildTextVertices(*font, u"##").empty());
}

}  // namespace
