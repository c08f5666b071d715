// Music files (Ogg Vorbis): the decoder over a streamed file of the data folder, its length, a
// seek, and decoding with the wrap back to the start as a looping track does.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/ogg_stream.h"
#include "platform/paths.h"
#include "platform/streamed_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void noRest(const StreamedFile&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        streamedChunkRest = &noRest;
        overrideDataFolder(fuzz::scratchFolder());
        return true;
    }();
    (void)ready;
    fuzz::writeFile(fuzz::scratchFolder() / "fuzz.ogg", {data, size});
    OggStream stream("fuzz.ogg");
    if (stream.rate == 0) return 0;
    (void)stream.totalSeconds();
    (void)stream.totalFrames();
    std::vector<uint8_t> pcm(16384);
    (void)readPcmLooping(pcm.size(), stream, pcm.data(), true);
    if (stream.seekSeconds(0.01)) (void)stream.positionSeconds();
    (void)readPcm(pcm.size(), pcm.data(), stream);
    return 0;
}
