// "input_bindings.bin": the decode, its texts, and the encode of what was taken.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "input/bindings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<InputBindings> bindings = decodeBindings(data, size);
    if (!bindings) return 0;
    for (int set = 0; set < kBindingSetCount; ++set) {
        for (int action = 0; action < kActionCount; ++action) {
            (void)joystickBindingText(*bindings, set, static_cast<PlayerAction>(action));
        }
    }
    // What was taken is stored again as read: a second decode must give the same record.
    const auto image = encodeBindings(*bindings);
    const std::optional<InputBindings> again = decodeBindings(image.data(), image.size());
    if (!again || encodeBindings(*again) != image) std::abort();
    return 0;
}
