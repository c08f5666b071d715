#include <png.h>

#include "platform/file_loader.h"
#include "platform/image_loader.h"
#include "platform/paths.h"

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
        logFileProblem("picture \"%s\" cannot be decoded: %s", name.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide) {
        logFileProblem("picture \"%s\" is %ux%u, which is refused", name.c_str(), image.width,
                       image.height);
        png_image_free(&image);
        return false;
    }
    // RGBA in byte order is what the renderer uploads; libpng converts every colour type to it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint32_t> decoded(size_t{image.width} * image.height);
    if (png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr) == 0) {
        logFileProblem("picture \"%s\" cannot be decoded: %s", name.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    width = static_cast<int32_t>(image.width);
    height = static_cast<int32_t>(image.height);
    pixels = std::move(decoded);
    return true;
}
