// "vexmoor_sounds.bin": the entry table and the sound names it gives.
#include <cstddef>
#include <cstdint>

#include "audio/sound_bank.h"
#include "platform/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto entries = parseSoundBank(data, size);
    if (!entries) return 0;
    for (const SoundBankEntry& e : *entries) (void)isPlainFileName(e.name);
    return 0;
}
