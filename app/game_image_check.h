// Whether a Game.bin is the game image this program runs. Its display lists are image data the
// boot copies and the game only patches: a value word or a wait's line here and there, never a
// register word or an end instruction. An image that lacks those words is another file (or another edition) of the
// right size, and would boot to a retry screen that never ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The first place, in file order, where the image's display lists differ from what the game
// relies on.
struct ImageMismatch {
    uint32_t offset = 0;        // in Game.bin
    std::string what;           // the instruction, as "the in-game list's bitplane 2 pointer"
    std::string expected;       // "0x00E4", "a colour register (0x0180 to 0x01BE)"
    uint16_t found = 0;
};

// Nothing when the image holds every fixed word of its display lists. Bytes past the end of
// `image` read as memory without the image does: 0xFF.
std::optional<ImageMismatch> gameImageMismatch(const std::vector<uint8_t>& image);

// "Game.bin is not the game image this program runs: ..." with the mismatch; empty when there
// is none.
std::string foreignGameImage(const std::vector<uint8_t>& image);

}  // namespace app
