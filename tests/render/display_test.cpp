/*
 * Drives a Display on a real GL context and checks it at two places: the composed picture words in
 * memory and the pixels read back from the window. The fixture gives each of its tests a new
 * display on a cleared window with an empty overlay, and a test then paints the frame, runs one
 * frame and reads the result. Tests that need no display check the letterbox, flicker, GLSL
 * version and shader source functions directly. One test makes its own context for an old driver,
 * and runs only when its environment variable is set.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/gl.h"
#include "render/display.h"
#include "render/shader.h"
#include "tests/render/colours.h"
#include "tools/fixtures/gl_test_context.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
using rendertest::kRed;
using rendertest::kWhite;
// Blue sits in the third byte of the word, so this is blue 255, green 0, red 0.
constexpr uint32_t kBlue = 0xFFFF0000u;

// The 640 by 400 window of the shared test context, read back as RGBA words from the top row.
std::vector<uint32_t> readWindow(int width, int height) {
    // GL returns the bottom row first, so the pixels land here upside down and are turned over
    // below.
    std::vector<uint32_t> bottomUp(static_cast<size_t>(width) * height);
    // Reading takes whatever framebuffer is bound, so the window's own is bound first; a frame may
    // have left another one there.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint32_t> rows(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        // Row y from the top is row height - 1 - y from the bottom: with 400 rows, row 0 is copied
        // from row 399.
        std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>(height - 1 - y) * width, width,
                    rows.begin() + static_cast<ptrdiff_t>(y) * width);
    }
    return rows;
}

// Drops the alpha byte, for checks that concern only the colour shown.
uint32_t rgbOf(uint32_t word) { return word & 0x00FFFFFFu; }

// The fixture's picture is 320 by 200 and its window 640 by 400, so a picture pixel (x, y) covers
// window pixels 2x to 2x + 1 and 2y to 2y + 1 and no bars appear.
class DisplayTest : public ::testing::Test {
protected:
    static constexpr int kWindowWidth = 640;
    static constexpr int kWindowHeight = 400;

    void SetUp() override {
        // The context has to exist before any GL call below, and before the display sets itself
        // up.
        ASSERT_TRUE(fixtures::ensureGlContext());
        // The window as a new one shows it, whatever an earlier test drew there: a picture not
        // quite opaque lets a little of it through.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        display = std::make_unique<Display>();
        display->init(320, 200);
        display->resize(kWindowWidth, kWindowHeight);
        // The initial overlay is opaque black; start from an empty one.
        std::fill(display->overlayPixels.begin(), display->overlayPixels.end(), 0u);
    }
    void TearDown() override { display.reset(); }

    // Fills the game picture only. The overlay keeps its content, so a test can set the two in
    // either order.
    void paint(uint32_t colour) {
        std::fill(display->framePixels.begin(), display->framePixels.end(), colour);
    }
    // One whole frame in the order the display needs: begin, draw the game picture, compose. A GL
    // error here fails the test, but the assertion leaves only this helper, and the test body goes
    // on.
    void frame() {
        display->beginFrame();
        display->drawGamePicture();
        display->composeFrame();
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // Takes picture coordinates, not window ones, and checks no range: x must lie in 0 to 319 and
    // y in 0 to 199.
    uint32_t composed(int x, int y) const { return display->composedPixels[y * 320 + x]; }

    std::unique_ptr<Display> display;
};

// The expected scales are the share of the window the picture fills. For 1000 by 400 the smaller
// of 1000 / 320 and 400 / 200 is 2, so the picture is 640 wide and 640 / 1000 gives 0.64. For 1920
// by 1080 the factor is 5.4, and 1728 / 1920 gives 0.9.
TEST(Letterbox, ScalesThePictureIntoTheWindowKeepingItsShape) {
    const struct {
        int w, h;
        float sx, sy;
    } cases[] = {
        {640, 400, 1.0f, 1.0f},
        {1000, 400, 0.64f, 1.0f},    // bars left and right
        {640, 600, 1.0f, 0.6667f},   // bars top and bottom
        {1920, 1080, 0.9f, 1.0f},
        {0, 0, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        float sx = 0;
        float sy = 0;
        // The empty window in the last case must give 1 and 1 and not a division by zero.
        letterboxScale(320, 200, c.w, c.h, sx, sy);
        EXPECT_NEAR(sx, c.sx, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(sy, c.sy, 1e-3) << c.w << "x" << c.h;
    }
}

// The three points fit 0.75 + 0.25 * sin(2 pi * phase): the middle at phase 0, the top a quarter
// in, the bottom at three quarters.
TEST(Flicker, StaysBetweenHalfAndOne) {
    EXPECT_FLOAT_EQ(flickerForPhase(0.0f), 0.75f);
    EXPECT_FLOAT_EQ(flickerForPhase(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(flickerForPhase(0.75f), 0.5f);
}

TEST(ShaderSources, TheVariantFollowsTheDriversVersion) {
    // Needs no GL context, because the version is handed in as a number and only the source text
    // is looked at.
    const DefaultShaderProgram program;
    const struct {
        float version;
        const char* firstLine;
    } cases[] = {{1.2f, "#version 120\n"}, {1.5f, "#version 150 core\n"}, {4.6f, "#version 150 core\n"}};
    for (const auto& c : cases) {
        // A search backwards from position 0 can match only at the start, so a result of 0 means
        // the source begins with this line.
        EXPECT_EQ(program.vertexSource(c.version).rfind(c.firstLine, 0), 0u) << c.version;
        EXPECT_EQ(program.fragmentSource(c.version).rfind(c.firstLine, 0), 0u) << c.version;
    }
    // A version below 1.2 has no variant, which shows as an empty source.
    EXPECT_TRUE(program.vertexSource(1.1f).empty());
    const std::string legacy = program.fragmentSource(1.2f);
    // GLSL 1.20 knows no user-named fragment output or overloaded texture(), so the old variant
    // must use gl_FragColor and texture2D, and attribute in place of in.
    EXPECT_EQ(legacy.find("out_Color"), std::string::npos);
    EXPECT_NE(legacy.find("gl_FragColor = textureColor * uniform_Color;"), std::string::npos);
    EXPECT_NE(legacy.find("texture2D( uniform_Texture, pass_UV )"), std::string::npos);
    EXPECT_NE(program.vertexSource(1.2f).find("attribute    vec2        in_Position;"),
              std::string::npos);
    EXPECT_FLOAT_EQ(parseGlslVersion("4.50 Mesa"), 4.5f);
    EXPECT_FLOAT_EQ(parseGlslVersion("1.20"), 1.2f);
    // A text that does not start with a number reads as version 0.
    EXPECT_FLOAT_EQ(parseGlslVersion("OpenGL"), 0.0f);
}

// Every program of the display compiles and links on the driver at hand. Run once on the test
// context and once, in a process of its own, on a driver that offers only GLSL 1.20.
void expectProgramsBuild() {
    DefaultShaderProgram defaultProgram;
    BlurShaderProgram blur;
    AdditiveShaderProgram additive;
    ThresholdShaderProgram threshold;
    EXPECT_TRUE(defaultProgram.build());
    EXPECT_TRUE(blur.build());
    EXPECT_TRUE(additive.build());
    EXPECT_TRUE(threshold.build());
    // GL gives -1 for a uniform that is missing or that the linker dropped as unused, so a
    // location of 0 or more proves the shader really uses it.
    EXPECT_GE(defaultProgram.transform, 0);
    EXPECT_GE(defaultProgram.color, 0);
    EXPECT_GE(defaultProgram.uvTransform, 0);
    EXPECT_GE(blur.blurDirection, 0);
    EXPECT_GE(additive.intensity, 0);
    EXPECT_GE(threshold.threshold, 0);
}

TEST(ShaderPrograms, BuildOnTheTestDriver) {
    ASSERT_TRUE(fixtures::ensureGlContext());
    EXPECT_GE(currentGlslVersion(), 1.5f);
    expectProgramsBuild();
    // A shader that cannot be built is reported as -1, for an empty source as well as for one with
    // an error in it.
    EXPECT_EQ(compileShader("", GL_VERTEX_SHADER), -1);
    EXPECT_EQ(compileShader("#version 150 core\nvoid main( void ) { nonsense; }\n",
                            GL_FRAGMENT_SHADER),
              -1);
}

// Run by its own test entry with VX_GL_LEGACY=1: Mesa is told, before it loads, to offer an
// OpenGL 2.1 context with GLSL 1.20 only.
TEST(ShaderProgramsGlsl120, BuildAndDrawOnAnOldDriver) {
    if (std::getenv("VX_GL_LEGACY") == nullptr) GTEST_SKIP() << "runs in a process of its own";
    // These have to be set before SDL loads the driver, which reads them as it starts.
    setenv("MESA_GL_VERSION_OVERRIDE", "2.1", 1);
    setenv("MESA_GLSL_VERSION_OVERRIDE", "120", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("legacy", 0, 0, 640, 400, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    SDL_GL_MakeCurrent(window, context);
    platform::keepGlDriverLoaded();
    std::string error;
    // The entry points are looked up through the current context, so this comes after the context
    // was made current.
    ASSERT_TRUE(platform::loadGlEntryPoints(&error)) << error;
    EXPECT_FLOAT_EQ(currentGlslVersion(), 1.2f);
    EXPECT_STREQ(platform::uiShaderVersion(), "#version 120");
    expectProgramsBuild();
    {
        // The whole frame on this driver: a white picture fills the window.
        Display display;
        // The display lives in a block of its own, so that it is destroyed while the context it
        // belongs to still exists.
        display.init(320, 200);
        display.resize(640, 400);
        display.visualEnhancements = false;
        std::fill(display.overlayPixels.begin(), display.overlayPixels.end(), 0u);
        std::fill(display.framePixels.begin(), display.framePixels.end(), kWhite);
        display.beginFrame();
        display.drawGamePicture();
        display.composeFrame();
        const std::vector<uint32_t> pixels = readWindow(640, 400);
        EXPECT_EQ(rgbOf(pixels[200 * 640 + 320]), 0xFFFFFFu);
        EXPECT_EQ(rgbOf(pixels[0]), 0xFFFFFFu);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

TEST_F(DisplayTest, TheFirstFrameAfterInitIsBlack) {
    // The fixture already emptied the overlay of its display, so a new one is needed to see the
    // initial state.
    display = std::make_unique<Display>();  // its overlay starts opaque black
    display->init(320, 200);
    display->resize(kWindowWidth, kWindowHeight);
    paint(kWhite);
    frame();
    // The white frame must not show through. Colour stays 0 and alpha is 255 * 255 / 256 = 254,
    // which makes the word 0xFE000000.
    EXPECT_EQ(composed(0, 0), kBlack - 0x01000000u) << "black overlay, alpha 255 composes to 254";
    EXPECT_EQ(rgbOf(readWindow(kWindowWidth, kWindowHeight)[200 * 640 + 320]), 0u);
}

TEST_F(DisplayTest, OverlayComposesOverTheFrameForOneFrame) {
    paint(kBlack);
    display->overlayPixels[0] = kRed;                // opaque red over opaque black
    display->overlayPixels[1] = 0x00FFFFFFu;         // alpha 0: the frame shows
    display->overlayPixels[2] = 0x80FFFFFFu;         // half white over black
    display->visualEnhancements = false;
    frame();
    EXPECT_EQ(composed(0, 0), 0xFE0000FEu) << "a division by 256: 255 becomes 254";
    // Alpha 0 leaves the frame's word as it is, alpha 255 included; sent through the same division
    // it would have dropped to 254.
    EXPECT_EQ(composed(1, 0), kBlack);
    // Each colour is 128 * 255 / 256 = 127, or 0x7F. Alpha is (128 * 128 + 255 * 127) / 256 = 190,
    // or 0xBE.
    EXPECT_EQ(composed(2, 0), 0xBE7F7F7Fu);
    EXPECT_TRUE(std::all_of(display->overlayPixels.begin(), display->overlayPixels.end(),
                            [](uint32_t w) { return w == 0; }));
    frame();
    EXPECT_EQ(composed(0, 0), kBlack) << "an overlay pixel shows for one frame";
}

// Averaging looks at 2 by 2 blocks that start at even coordinates. A block at (11, 20) or (10, 21)
// straddles two of them, so neither holds the full pattern and the pixels keep their colours.
TEST_F(DisplayTest, TwoColourDitherIsAveragedOnlyWithEnhancementsAndOnlyWhenAligned) {
    const struct {
        bool enhancements;
        int x, y;
        bool averaged;
    } cases[] = {{true, 10, 20, true}, {false, 10, 20, false}, {true, 11, 20, false},
                 {true, 10, 21, false}};
    for (const auto& c : cases) {
        paint(kBlack);
        display->framePixels[c.y * 320 + c.x] = kRed;
        display->framePixels[c.y * 320 + c.x + 1] = kBlue;
        display->framePixels[(c.y + 1) * 320 + c.x] = kBlue;
        display->framePixels[(c.y + 1) * 320 + c.x + 1] = kRed;
        display->visualEnhancements = c.enhancements;
        frame();
        if (c.averaged) {
            // Red and blue each halve from 255 to 127, or 0x7F, while alpha stays full.
            EXPECT_EQ(composed(c.x, c.y), 0xFF7F007Fu);
            EXPECT_EQ(composed(c.x + 1, c.y + 1), 0xFF7F007Fu);
        } else {
            EXPECT_EQ(composed(c.x, c.y), kRed) << c.x << "," << c.y;
            EXPECT_EQ(composed(c.x + 1, c.y), kBlue) << c.x << "," << c.y;
        }
    }
}

TEST_F(DisplayTest, LetterboxBarsShowInTheWindow) {
    display->visualEnhancements = false;
    paint(kWhite);

    // 1000 by 400: bars of 180 pixels left and right (the test window shows the left one).
    display->resize(1000, 400);
    frame();
    std::vector<uint32_t> pixels = readWindow(kWindowWidth, kWindowHeight);
    // The probes keep two pixels away from the edge at 180, so rounding there cannot fail the
    // test.
    for (const int x : {0, 100, 178}) EXPECT_EQ(rgbOf(pixels[200 * 640 + x]), 0u) << x;
    for (const int x : {182, 400, 639}) EXPECT_EQ(rgbOf(pixels[200 * 640 + x]), 0xFFFFFFu) << x;

    // 640 by 600: the picture is 400 rows high with 100-row bars above and below; the test
    // window shows the lower 400 rows of that viewport.
    display->resize(640, 600);
    frame();
    pixels = readWindow(kWindowWidth, kWindowHeight);
    // Counted from the bottom, the picture covers viewport rows 100 to 499. The window shows rows
    // 0 to 399, so from its top the first 300 rows are white and the last 100 are the lower bar.
    for (const int y : {0, 200, 298}) EXPECT_EQ(rgbOf(pixels[y * 640 + 320]), 0xFFFFFFu) << y;
    for (const int y : {302, 350, 399}) EXPECT_EQ(rgbOf(pixels[y * 640 + 320]), 0u) << y;
}

TEST_F(DisplayTest, TheGlowBrightensDarkPixelsOnlyWhenEnabled) {
    display->visualEnhancements = true;
    display->flicker = 1.0f;
    paint(kBlack);
    // The block covers window pixels 300 to 339 across and 180 to 219 down, so the window's centre
    // lies inside it.
    for (int y = 90; y < 110; ++y) {
        for (int x = 150; x < 170; ++x) display->framePixels[y * 320 + x] = kWhite;
    }
    display->glowEnabled = false;
    frame();
    const std::vector<uint32_t> plain = readWindow(kWindowWidth, kWindowHeight);
    EXPECT_EQ(rgbOf(plain[20 * 640 + 20]), 0u) << "no glow: dark stays dark";
    EXPECT_EQ(rgbOf(plain[200 * 640 + 320]), 0xFFFFFFu);

    display->glowEnabled = true;
    frame();
    const std::vector<uint32_t> glowing = readWindow(kWindowWidth, kWindowHeight);
    // This probe lies 20 window pixels left of the block, level with its top row. Only the red
    // byte is compared, which is enough for a white glow.
    EXPECT_GT(glowing[180 * 640 + 280] & 0xFF, plain[180 * 640 + 280] & 0xFF)
        << "the glow spreads around the bright block";
}

// Target k is 2^k wide, and the last is the largest power of two that fits the window's width: 512
// for 640, which makes ten targets, and 1024 for 1920, which makes eleven. An empty window has
// none.
TEST_F(DisplayTest, TheBlurChainHasOneTargetPerPowerOfTwo) {
    const struct {
        int w, h;
        size_t targets;
    } cases[] = {{640, 400, 10}, {1920, 1080, 11}, {512, 512, 10}, {1, 1, 1}, {0, 0, 0}};
    for (const auto& c : cases) {
        display->resize(c.w, c.h);
        ASSERT_EQ(display->blurTargets.size(), c.targets) << c.w << "x" << c.h;
        for (size_t k = 0; k < c.targets; ++k) EXPECT_EQ(display->blurTargets[k].width, 1 << k);
    }
}

}  // namespace
