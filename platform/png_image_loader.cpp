#include <png.h>

#include <cstdint>
#include <vector>

#include "platform/file_loader.h"
#include "platform/image_loader.h"
#include "platform/paths.h"

namespace {

// Deflate, which holds a PNG's pixels, expands at most 1032 to 1.
constexpr uint64_t kMostDeflateExpansion = 1032;

// Whether a file of `fileBytes` bytes can hold the pixels its header declares. The header is the
// first chunk (libpng has checked it), so its fields lie at fixed offsets. A file far too small
// is refused before the pixel buffer, up to 1 GiB, is allocated and cleared.
bool holdsItsPixels(const std::vector<uint8_t>& file, uint32_t width, uint32_t height) {
    if (file.size() < 29) return false;
    const uint64_t bitDepth = file[24];
    uint64_t channels = 1;  // greyscale and palette
    switch (file[25]) {
        case 2: channels = 3; break;
        case 4: channels = 2; break;
        case 6: channels = 4; break;
        default: break;
    }
    const uint64_t pixelBytes = (uint64_t{width} * height * channels * bitDepth + 7) / 8;
    return pixelBytes <= kMostDeflateExpansion * file.size();
}

}  // namespace

bool PngImageLoader::loadImage(const std::string& name, int32_t& width, int32_t& height,
                               std::vector<uint32_t>& pixels) {
    width = 0;
    height = 0;
    pixels.clear();
    IFileLoader* loader = fileLoader();
    std::vector<uint8_t> file;
    if (loader == nullptr || !loader->readDataFile(name, file)) return false;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
        logFileProblem("picture \"%s\" cannot be decoded: %s", lookedUpName(name).c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide) {
        logFileProblem("picture \"%s\" is %ux%u, which is refused", lookedUpName(name).c_str(), image.width,
                       image.height);
        png_image_free(&image);
        return false;
    }
    if (!holdsItsPixels(file, image.width, image.height)) {
        logFileProblem("picture \"%s\" declares %ux%u pixels, more than its %zu bytes can hold",
                       lookedUpName(name).c_str(), image.width, image.height, file.size());
        png_image_free(&image);
        return false;
    }
    // RGBA in byte order is what the renderer uploads; libpng converts every colour type to it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint32_t> decoded(size_t{image.width} * image.height);
    if (png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr) == 0) {
        logFileProblem("picture \"%s\" cannot be decoded: %s", lookedUpName(name).c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    width = static_cast<int32_t>(image.width);
    height = static_cast<int32_t>(image.height);
    pixels = std::move(decoded);
    return true;
}
