// Sound files (WAV): the chunk reader over a file of the data folder, as a sound slot reads it.
#include <cstddef>
#include <cstdint>

#include "audio/sound_bank.h"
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
    fuzz::writeFile(fuzz::scratchFolder() / "fuzz.wav", {data, size});
    WavInfo info;
    if (readWav(info, "fuzz.wav")) (void)wavFormat(info);
    return 0;
}
