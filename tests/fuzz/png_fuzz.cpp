// Pictures (PNG): the decode of a data file into RGBA pixels, as font pages and textures load.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image_loader.h"
#include "tools/fixtures/fixture_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fixtures::MemoryFileLoader files;
    static const bool ready = [] {
        setFileLoader(&files);
        return true;
    }();
    (void)ready;
    files.files()["fuzz.png"].assign(data, data + size);
    PngImageLoader loader;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    (void)loader.loadImage("fuzz.png", width, height, pixels);
    return 0;
}
