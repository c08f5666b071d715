// Font descriptions (XML): the parse with its nesting and count guards, then glyph and kerning
// lookups.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto font = parseBitmapFont(std::string_view(reinterpret_cast<const char*>(data), size));
    for (uint32_t c : {0u, 32u, 65u, 86u, 0xFFFFu}) {
        (void)findGlyph(*font, c);
        (void)kerning(*font, 65, c);
    }
    return 0;
}
