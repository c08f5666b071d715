// Decoding picture files of the data folder into 32-bit pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IImageLoader {
public:
    virtual ~IImageLoader() = default;
    // Rows from the top; the bytes of each pixel read R, G, B, A in memory. False when the file is
    // missing or is no picture this loader can decode; width and height are then 0 and `pixels`
    // empty.
    virtual bool loadImage(const std::string& name, int32_t& width, int32_t& height,
                           std::vector<uint32_t>& pixels) = 0;
};

// PNG pictures through libpng, read with the file loader in use.
class PngImageLoader final : public IImageLoader {
public:
    // Larger pictures are refused rather than allocated: the data folder is not trusted.
    static constexpr uint32_t kMaxSide = 16384;

    bool loadImage(const std::string& name, int32_t& width, int32_t& height,
                   std::vector<uint32_t>& pixels) override;
};
