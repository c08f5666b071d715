// Decoded images kept twice: as pixel words for the overlay painters and as GL textures for the
// window-resolution draws. The cache loads every file once per run, failures included.
#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IImageLoader;

struct Texture {
    int32_t width = 0;
    int32_t height = 0;
    // width x height words, row-major from the top line, red in the lowest byte and alpha in the
    // highest (in memory R, G, B, A on this little-endian host), as Display's layers.
    std::vector<uint32_t> pixels;
    GLuint texture = 0;  // 0 when none
    bool loaded = false;

    uint32_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The largest image edge accepted from a file; larger images are refused as not loaded.
inline constexpr int32_t kMaxTextureEdge = 8192;

// Fills the record from an image file: decoded pixels and a GL texture (main thread). A missing,
// undecodable or malformed image leaves the record cleared and not loaded.
void loadTexture(IImageLoader* loader, Texture& texture, const std::string& fileName);
// Binds a loaded texture with clamp-to-edge wrapping and nearest filtering; a texture that did
// not load binds nothing.
void bindTexture(const Texture& texture);
// Deletes the GL texture (main thread) and frees the pixels; the record is then cleared.
void releaseTexture(Texture& texture);

class TextureCache {
public:
    // With the platform's image loader.
    TextureCache();
    explicit TextureCache(std::unique_ptr<IImageLoader> loader);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached record of a file, loading it on first use; a failed load is kept and not
    // retried. Names compare exactly. The reference stays valid until the cache is destroyed.
    Texture& getTexture(const std::string& fileName);

    // The cache's image loader, also used for the bitmap fonts' page images.
    IImageLoader* loader() const { return loader_.get(); }

private:
    std::unique_ptr<IImageLoader> loader_;
    std::map<std::string, std::unique_ptr<Texture>> textures_;
};

// The one texture cache, created and destroyed by the application; null outside its lifetime.
extern TextureCache* textureCache;
