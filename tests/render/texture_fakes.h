// An image loader whose pictures the tests set, counting every decode.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/image_loader.h"

namespace rendertest {

struct FakePicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

class FakeImageLoader final : public IImageLoader {
public:
    bool loadImage(const std::string& name, int32_t& width, int32_t& height,
                   std::vector<uint32_t>& pixels) override {
        // Counted before the lookup, so a name that fails counts too and a test can tell whether a
        // failure was retried.
        ++decodes[name];
        auto it = pictures.find(name);
        if (it == pictures.end()) {
            // A failure overwrites the outputs, so nothing the caller held before survives it.
            width = height = 0;
            pixels.clear();
            return false;
        }
        width = it->second.width;
        height = it->second.height;
        pixels = it->second.pixels;
        return true;
    }

    // A picture of one colour.
    void add(const std::string& name, int32_t width, int32_t height, uint32_t colour) {
        pictures[name] = {width, height,
                          std::vector<uint32_t>(static_cast<size_t>(width) * height, colour)};
    }

    // Open to the tests, which can store a size that disagrees with the pixel count; add() always
    // makes the two match for sizes that aren't negative.
    std::map<std::string, FakePicture> pictures;
    std::map<std::string, int> decodes;
};

}  // namespace rendertest
