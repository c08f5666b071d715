// "Game.bin": the start check's test of whether the image holds the game's display lists.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/game_image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> image(data, data + size);
    (void)app::foreignGameImage(image);
    return 0;
}
