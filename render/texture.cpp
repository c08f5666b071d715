/*
 * Loads images into Texture records and caches them by file name. getTexture returns a stored
 * record or has loadTexture decode and upload the file, and it stores the record whether or not
 * that worked. `loaded` is set only once the image has passed its checks, and bindTexture relies
 * on it.
 */
#include "render/texture.h"

#include "platform/image_loader.h"
#include "runtime/log.h"
#include "platform/paths.h"

TextureCache* textureCache = nullptr;

void loadTexture(IImageLoader* loader, Texture& texture, const std::string& fileName) {
    // Clearing first means that each early return below leaves an empty record and no leaked GL
    // texture.
    releaseTexture(texture);
    if (loader == nullptr) return;

    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    if (!loader->loadImage(fileName, width, height, pixels)) return;
    // The loader is trusted for the pixel count no more than the file is for its size.
    if (width <= 0 || height <= 0 || width > kMaxTextureEdge || height > kMaxTextureEdge ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        Sim68k::logMessage("texture: \"%s\" came back as %dx%d with %zu pixels; not used",
                           lookedUpName(fileName).c_str(), width, height, pixels.size());
        return;
    }

    texture.width = width;
    texture.height = height;
    texture.pixels = std::move(pixels);
    texture.loaded = true;
    glGenTextures(1, &texture.texture);
    glBindTexture(GL_TEXTURE_2D, texture.texture);
    // Unpack alignment is global GL state; rows of 4-byte pixels fit an alignment of 4 at any
    // width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

void bindTexture(const Texture& texture) {
    if (!texture.loaded) return;
    glBindTexture(GL_TEXTURE_2D, texture.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, so the texture
    // is incomplete until this is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
}

void releaseTexture(Texture& texture) {
    if (texture.texture != 0) glDeleteTextures(1, &texture.texture);
    texture.texture = 0;
    texture.width = 0;
    texture.height = 0;
    texture.pixels.clear();
    texture.pixels.shrink_to_fit();
    texture.loaded = false;
}

TextureCache::TextureCache() : TextureCache(std::make_unique<PngImageLoader>()) {}

TextureCache::TextureCache(std::unique_ptr<IImageLoader> loader) : loader_(std::move(loader)) {}

TextureCache::~TextureCache() {
    // Texture has no destructor that frees its GL name, so this is done explicitly while the
    // context still exists.
    for (auto& entry : textures_) releaseTexture(*entry.second);
    textures_.clear();
}

Texture& TextureCache::getTexture(const std::string& fileName) {
    auto it = textures_.find(fileName);
    if (it != textures_.end()) return *it->second;
    auto texture = std::make_unique<Texture>();
    loadTexture(loader_.get(), *texture, fileName);
    // Taken before the pointer is moved; the move leaves the Texture itself in place, so the
    // reference stays good.
    Texture& result = *texture;
    textures_.emplace(fileName, std::move(texture));
    return result;
}
