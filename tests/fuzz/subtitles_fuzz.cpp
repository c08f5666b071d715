// "subtitles.bin": the entry table, then a queue of every id it took.
#include <cstddef>
#include <cstdint>
#include <string>

#include "text/subtitles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No file loader and no fonts: the constructor's own load fails quietly and no mesh is made.
    SubtitleHost host;
    host.enabled = [] { return true; };
    static Subtitles subtitles(host);
    std::string error;
    if (subtitles.loadFromBytes({data, size}, error)) {
        for (int32_t id = 0; id < 300; ++id) subtitles.queueSubtitle(id);
        subtitles.clearSubtitles();
    }
    return 0;
}
