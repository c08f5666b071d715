// A "subtitles.bin" for the subtitle services' tests: an entry (key "K", one second, the default
// place) for each id asked for.
#pragma once

#include <cstdint>
#include <vector>

namespace vxtest {

inline std::vector<uint8_t> subtitleFileWith(const std::vector<int32_t>& ids) {
    std::vector<uint8_t> bytes;
    const auto append = [&bytes](int32_t v) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
        }
    };
    append(1);  // key length
    append(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids) {
        append(id);
        append(1000);
        append(-1);
        append(-1);
        bytes.push_back('K');
        bytes.push_back(0);
    }
    return bytes;
}

}  // namespace vxtest
