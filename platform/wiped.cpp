#include "platform/wiped.h"

#include <sodium.h>

namespace platform {

void wipeBytes(void* data, size_t size) {
    if (data != nullptr && size > 0) sodium_memzero(data, size);
}

void wipeText(std::string& text) {
    // A short text lives inside the string object, whose capacity covers that room as well.
    wipeBytes(text.data(), text.capacity());
    text.clear();
}

}  // namespace platform
