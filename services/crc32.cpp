#include "services/crc32.h"

#include <mutex>

namespace services {

uint32_t crc32Table[256];

namespace {

std::once_flag tableBuilt;

uint32_t reflect(uint32_t value, int bits) {
    uint32_t out = 0;
    for (int i = 0; i < bits; ++i) {
        out = (out << 1) | (value & 1u);
        value >>= 1;
    }
    return out;
}

// Each entry is the remainder of the bit-reversed index, divided most significant bit first,
// reversed back: the table of the reflected algorithm derived from the plain polynomial.
void fillTable() {
    constexpr uint32_t kPolynomial = 0x04C11DB7;
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = reflect(i, 8) << 24;
        for (int step = 0; step < 8; ++step) {
            r = (r & 0x80000000u) != 0 ? (r << 1) ^ kPolynomial : r << 1;
        }
        crc32Table[i] = reflect(r, 32);
    }
}

}  // namespace

void buildCrc32Table() { std::call_once(tableBuilt, fillTable); }

uint32_t crc32Of(const void* data, size_t size) {
    buildCrc32Table();
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ crc32Table[(crc ^ p[i]) & 0xFFu];
    return ~crc;
}

}  // namespace services
