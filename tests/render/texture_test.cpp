/*
 * Checks the life of a texture: decoding through an image loader, caching by name, upload to
 * OpenGL, binding and release. Most tests use a fake loader that counts decodes, while the upload
 * test runs the platform's PNG loader on a file held in memory. The cache hands out references to
 * textures it keeps, whereas loadTexture fills one the test holds. In both cases a failed load
 * shows as not loaded, zero width, no pixels and texture name 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/file_loader.h"
#include "platform/image_loader.h"
#include "render/texture.h"
#include "tests/render/texture_fakes.h"
#include "tools/fixtures/fixture_table.h"
#include "tools/fixtures/gl_test_context.h"

namespace {

using rendertest::FakeImageLoader;

class TextureTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no GL call is made without a
    // context.
    void SetUp() override { ASSERT_TRUE(fixtures::ensureGlContext()); }
};

TEST_F(TextureTest, CachesEveryNameOnceFailuresIncluded) {
    auto owned = std::make_unique<FakeImageLoader>();
    // The cache takes ownership below, so this reference is the way to reach the decode counts; it
    // is good only while the cache keeps the loader.
    FakeImageLoader& loader = *owned;
    loader.add("logo.png", 4, 2, 0xFF0000FFu);
    loader.add("Logo.png", 8, 8, 0xFF00FF00u);
    TextureCache cache(std::move(owned));

    Texture& first = cache.getTexture("logo.png");
    Texture& again = cache.getTexture("logo.png");
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(loader.decodes["logo.png"], 1);
    EXPECT_TRUE(first.loaded);
    EXPECT_EQ(first.width, 4);
    EXPECT_EQ(first.height, 2);
    EXPECT_NE(first.texture, 0u);

    // Names are compared byte for byte.
    Texture& other = cache.getTexture("Logo.png");
    EXPECT_NE(&other, &first);
    EXPECT_EQ(other.width, 8);

    Texture& missing = cache.getTexture("absent.png");
    EXPECT_FALSE(missing.loaded);
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(missing.height, 0);
    EXPECT_TRUE(missing.pixels.empty());
    EXPECT_EQ(missing.texture, 0u);
    // A failed load has an entry of its own, so asking again gives the same object.
    EXPECT_EQ(&cache.getTexture("absent.png"), &missing);
    EXPECT_EQ(loader.decodes["absent.png"], 1);  // not retried
}

TEST_F(TextureTest, RefusesPicturesWhoseSizeDoesNotAddUp) {
    FakeImageLoader loader;
    loader.pictures["short.png"] = {4, 4, std::vector<uint32_t>(15, 0xFFFFFFFFu)};
    // The product of -4 and -4 is 16, which matches the pixel count, so only a check on the sign
    // can refuse this one. The wide picture's count matches too, leaving its edge length as the
    // reason.
    loader.pictures["negative.png"] = {-4, -4, std::vector<uint32_t>(16, 0xFFFFFFFFu)};
    loader.pictures["wide.png"] = {kMaxTextureEdge + 1, 1,
                                   std::vector<uint32_t>(kMaxTextureEdge + 1, 0xFFFFFFFFu)};
    for (const char* name : {"short.png", "negative.png", "wide.png"}) {
        Texture texture;
        loadTexture(&loader, texture, name);
        EXPECT_FALSE(texture.loaded) << name;
        EXPECT_EQ(texture.width, 0) << name;
        EXPECT_TRUE(texture.pixels.empty()) << name;
        EXPECT_EQ(texture.texture, 0u) << name;
    }
    Texture none;
    loadTexture(nullptr, none, "any.png");
    EXPECT_FALSE(none.loaded);
}

TEST_F(TextureTest, UploadsThePixelsAsRgbaBytes) {
    // One pixel of each: alpha 128 with red 16, green 32, blue 48; opaque pure blue.
    const std::vector<uint32_t> source = {0x80302010u, 0xFFFF0000u};
    fixtures::MemoryFileLoader files({{"pair.png", fixtures::pngImage(2, 1, source)}});
    IFileLoader* previous = fileLoader();
    setFileLoader(&files);
    TextureCache cache;  // the platform's PNG loader
    Texture& texture = cache.getTexture("pair.png");
    // Put back before the first ASSERT, which can leave the test early: the global pointer must
    // not outlive the local files object.
    setFileLoader(previous);

    ASSERT_TRUE(texture.loaded);
    EXPECT_EQ(texture.pixels, source);
    const auto* bytes = reinterpret_cast<const uint8_t*>(texture.pixels.data());
    // On a little-endian machine the word 0x80302010 lies in memory as 0x10, 0x20, 0x30, 0x80,
    // which is red 16, green 32, blue 48, alpha 128.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8),
              (std::vector<uint8_t>{16, 32, 48, 128, 0, 0, 255, 255}));

    std::vector<uint32_t> uploaded(2);
    glBindTexture(GL_TEXTURE_2D, texture.texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, uploaded.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(uploaded, source);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureTest, BindingATextureThatDidNotLoadKeepsTheBoundOne) {
    FakeImageLoader loader;
    loader.add("good.png", 2, 2, 0xFFFFFFFFu);
    Texture good;
    Texture bad;
    loadTexture(&loader, good, "good.png");
    loadTexture(&loader, bad, "bad.png");

    bindTexture(good);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), good.texture);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);

    bindTexture(bad);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), good.texture);

    // Copied first, so the check after the release doesn't depend on what releaseTexture leaves in
    // the field.
    const GLuint name = good.texture;
    releaseTexture(good);
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_FALSE(good.loaded);
    EXPECT_TRUE(good.pixels.empty());
}

}  // namespace
