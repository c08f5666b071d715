#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/display.h"
#include "render/font.h"
#include "render/overlay.h"
#include "render/text_mesh.h"
#include "render/texture.h"
#include "tests/render/colours.h"
#include "tests/render/texture_fakes.h"
#include "tools/fixtures/gl_test_context.h"

namespace {

using rendertest::FakeImageLoader;
using rendertest::kRed;
using rendertest::kWhite;

constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kClear = 0x00000000u;

// A display with only its picture layers, for the overlay painters.
struct Layers {
    Display display;
    Layers() {
        display.pictureWidth = 320;
        display.pictureHeight = 200;
        display.overlayPixels.assign(320 * 200, 0x12345678u);
    }
    uint32_t at(int x, int y) const { return display.overlayPixels[y * 320 + x]; }
};

Texture picture(int32_t width, int32_t height, uint32_t colour) {
    Texture t;
    t.width = width;
    t.height = height;
    t.pixels.assign(static_cast<size_t>(width) * height, colour);
    t.loaded = true;
    return t;
}

TEST(OverlayPainting, FillTruncatesEachComponent) {
    Layers layers;
    const struct {
        float r, g, b, a;
        uint32_t word;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 0.5f, 0x7F000000u},  // 127.5 truncated: darkens by half
        {1.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu},
        {1.0f, 0.5f, 0.0f, 0.0f, 0x00007FFFu},
        {0.0f, 0.0f, 1.0f, 0.25f, 0x3FFF0000u},
    };
    for (const auto& c : cases) {
        fillOverlay(layers.display, c.r, c.g, c.b, c.a);
        EXPECT_TRUE(std::all_of(layers.display.overlayPixels.begin(),
                                layers.display.overlayPixels.end(),
                                [&](uint32_t w) { return w == c.word; }))
            << std::hex << c.word;
    }
}

TEST(OverlayPainting, ImagesCopyOpaquePixelsClippedToThePicture) {
    Layers layers;
    Texture image = picture(320, 200, kClear);
    for (int x = 0; x < 320; ++x) image.pixels[x] = kRed;
    for (int y = 0; y < 200; ++y) image.pixels[y * 320] = kGreen;
    image.pixels[5 * 320 + 5] = 0x01000000u;  // alpha 1 counts as opaque
    drawImageToOverlay(layers.display, image);
    EXPECT_EQ(layers.at(319, 0), kRed);
    EXPECT_EQ(layers.at(0, 199), kGreen);
    EXPECT_EQ(layers.at(5, 5), 0x01000000u);
    EXPECT_EQ(layers.at(1, 1), 0x12345678u);  // transparent: the layer keeps its word

    Layers big;
    drawImageToOverlay(big.display, picture(400, 300, kWhite));
    EXPECT_EQ(big.at(319, 199), kWhite);

    Layers none;
    drawImageToOverlay(none.display, Texture{});  // not loaded: nothing to copy
    EXPECT_EQ(none.at(0, 0), 0x12345678u);
}

TEST(OverlayPainting, CellsAreClippedToThePictureAndTheImage) {
    // A 32 by 32 sheet: cell (16, 0) is red with a transparent top-left pixel.
    Texture sheet = picture(32, 32, kGreen);
    for (int y = 0; y < 16; ++y) {
        for (int x = 16; x < 32; ++x) sheet.pixels[y * 32 + x] = kRed;
    }
    sheet.pixels[16] = kClear;

    Layers layers;
    drawCellToOverlay(layers.display, 16, 0, 312, 100, sheet);
    EXPECT_EQ(layers.at(312, 100), 0x12345678u);  // the transparent pixel
    EXPECT_EQ(layers.at(313, 100), kRed);
    EXPECT_EQ(layers.at(319, 115), kRed);  // only the left 8 columns show
    EXPECT_EQ(layers.at(311, 101), 0x12345678u);

    // A cell starting at (24, 24) reaches past the sheet: only its 8 by 8 inside part is drawn.
    Layers partial;
    drawCellToOverlay(partial.display, 24, 24, 10, 10, sheet);
    int drawn = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) drawn += partial.at(x, y) != 0x12345678u;
    }
    EXPECT_EQ(drawn, 64);
    EXPECT_EQ(partial.at(17, 17), kGreen);
    EXPECT_EQ(partial.at(18, 18), 0x12345678u);

    // Far outside in every direction draws nothing and touches nothing.
    Layers outside;
    drawCellToOverlay(outside.display, 0, 0, -16, 200, sheet);
    drawCellToOverlay(outside.display, INT32_MAX - 4, INT32_MIN, INT32_MAX - 4, INT32_MIN, sheet);
    EXPECT_EQ(outside.at(0, 199), 0x12345678u);
}

TEST(WindowPlacement, PullsPointsIntoTheLetterboxedPicture) {
    Display display;
    display.pictureWidth = 320;
    display.pictureHeight = 200;
    struct Case {
        int32_t w, h;
        float sx, sy, pixel0x, pixel0y;
    } cases[] = {
        {640, 400, 1.0f, 1.0f, 0.0f, 0.0f},
        {1280, 800, 1.0f, 1.0f, 0.0f, 0.0f},
        {1000, 400, 0.64f, 1.0f, 180.0f, 0.0f},
        {640, 600, 1.0f, 200.0f * 640.0f / (320.0f * 600.0f), 0.0f, 100.0f},
    };
    for (const Case& c : cases) {
        display.windowWidth = c.w;
        display.windowHeight = c.h;
        const WindowPlacement p = windowPlacement(display);
        EXPECT_FLOAT_EQ(p.sx, c.sx) << c.w;
        EXPECT_FLOAT_EQ(p.sy, c.sy) << c.w;
        EXPECT_FLOAT_EQ(p.s, c.sx * c.sy) << c.w;
        // Window point (0, 0) in window pixels from the top-left.
        EXPECT_NEAR((p.clipX(0) + 1.0f) * 0.5f * static_cast<float>(c.w), c.pixel0x, 1e-3f);
        EXPECT_NEAR((1.0f - p.clipY(0)) * 0.5f * static_cast<float>(c.h), c.pixel0y, 1e-3f);
    }
}

// The window-resolution draws, into window target A of a display of the window's size.
class WindowDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixtures::ensureGlContext());
        display.init(320, 200);
        loader.add("box.png", 64, 32, kWhite);
        loadTexture(&loader, box, "box.png");
    }
    void TearDown() override { releaseTexture(box); }

    // Clears the target to blue and leaves it bound with the default program and the quad, as
    // the render pass leaves the window before the states' overlay.
    void begin(int32_t width, int32_t height) {
        display.resize(width, height);
        target().bindAsDestination();
        display.setViewport(width, height);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        display.useProgram(display.defaultProgram);
        display.bindQuad();
    }
    // The target's pixels, top row first.
    std::vector<uint32_t> read() {
        const int32_t w = target().width;
        const int32_t h = target().height;
        std::vector<uint32_t> bottomUp(static_cast<size_t>(w) * h);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        std::vector<uint32_t> topDown(bottomUp.size());
        for (int32_t y = 0; y < h; ++y) {
            std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>(h - 1 - y) * w, w,
                        topDown.begin() + static_cast<ptrdiff_t>(y) * w);
        }
        return topDown;
    }
    struct Box {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    };
    Box boxOf(const std::vector<uint32_t>& pixels, uint32_t colour) {
        Box b;
        const int32_t w = target().width;
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (pixels[i] != colour) continue;
            const int x = static_cast<int>(i % static_cast<size_t>(w));
            const int y = static_cast<int>(i / static_cast<size_t>(w));
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
        return b;
    }
    RenderTarget& target() { return display.windowTargets[0]; }

    Display display;
    FakeImageLoader loader;
    Texture box;
};

TEST_F(WindowDrawTest, TexturesAreCentredOnWindowPointsAtTheirSize) {
    for (const auto& [w, h, scale] : {std::tuple{640, 400, 1}, std::tuple{1280, 800, 2}}) {
        begin(w, h);
        // The same window point scales with the window only through its coordinates.
        drawTexture(display, 320.0f * static_cast<float>(scale),
                    200.0f * static_cast<float>(scale), box);
        const Box b = boxOf(read(), kWhite);
        EXPECT_EQ(b.x0, 320 * scale - 32) << w;
        EXPECT_EQ(b.x1, 320 * scale + 31) << w;
        EXPECT_EQ(b.y0, 200 * scale - 16) << w;
        EXPECT_EQ(b.y1, 200 * scale + 15) << w;
    }
    begin(640, 400);
    drawTexture(display, 320.0f, 200.0f, box);
    const Box b = boxOf(read(), kWhite);
    // In 640 by 400 the texture covers window pixels 288 to 351 by 184 to 215.
    EXPECT_EQ(b.x0, 288);
    EXPECT_EQ(b.x1, 351);
    EXPECT_EQ(b.y0, 184);
    EXPECT_EQ(b.y1, 215);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WindowDrawTest, LetterboxedWindowsScaleAndShiftDraws) {
    begin(1000, 400);  // sx 0.64: the picture area starts at window pixel 180
    drawTexture(display, 0.0f, 200.0f, box);
    const Box b = boxOf(read(), kWhite);
    EXPECT_NEAR((b.x0 + b.x1 + 1) / 2.0, 180.0, 1.0);
    EXPECT_NEAR(b.x1 - b.x0 + 1, 64 * 0.64, 1.0);
    EXPECT_NEAR(b.y1 - b.y0 + 1, 32 * 0.64, 1.0);
}

TEST_F(WindowDrawTest, FullscreenTexturesCoverTheBars) {
    begin(1000, 400);
    drawTextureFullscreen(display, box);
    const std::vector<uint32_t> pixels = read();
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == kWhite; }));
}

TEST_F(WindowDrawTest, TextIsOutlinedAndLeavesTheQuadBound) {
    FontRecord font;
    font.file = *parseBitmapFont(R"(<font><common lineHeight="10"/><chars count="1">
        <char id="65" x="0" y="0" width="4" height="6" xoffset="0" yoffset="0" xadvance="5"/>
        </chars></font>)");
    loader.add("page.png", 8, 8, kWhite);
    loadTexture(&loader, font.page, "page.png");
    TextMesh mesh;
    mesh.font = &font;
    buildTextMesh(mesh, u"A");

    begin(640, 400);
    static constexpr float kOpaqueWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    drawTextOutlined(display, 100.0f, 50.0f, kOpaqueWhite, mesh);
    std::vector<uint32_t> pixels = read();
    // The glyph hangs below the point: 4 wide, 6 high, from (100, 50).
    const Box glyph = boxOf(pixels, kWhite);
    EXPECT_EQ(glyph.x0, 100);
    EXPECT_EQ(glyph.x1, 103);
    EXPECT_EQ(glyph.y0, 50);
    EXPECT_EQ(glyph.y1, 55);
    // The black copies frame it by one pixel.
    const Box outline = boxOf(pixels, 0xFF000000u);
    EXPECT_EQ(outline.x0, 99);
    EXPECT_EQ(outline.x1, 104);
    EXPECT_EQ(outline.y0, 49);
    EXPECT_EQ(outline.y1, 56);

    // A texture drawn next still draws the quad, not the mesh's vertices.
    drawTexture(display, 320.0f, 200.0f, box);
    pixels = read();
    EXPECT_EQ(pixels[200 * 640 + 320], kWhite);
    EXPECT_EQ(pixels[184 * 640 + 288], kWhite);
    releaseTextMesh(mesh);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
