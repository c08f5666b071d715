// The packed-data unpacker (both methods) on packed data in emulated memory, into a separate
// buffer or in place. The first byte picks the output: elsewhere, onto the stream itself, or a
// little above or below it.
#include <cstddef>
#include <cstdint>

#include "game/loading/loading_vars.h"
#include "runtime/machine.h"
#include "tests/fuzz/fuzz_machine.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint32_t kPacked = 0x200000;
    constexpr uint32_t kOut = 0x400000;
    fuzz::prepareGameMachine();
    fuzz::InputSplitter in(data, size);
    const uint8_t mode = in.byte();
    const std::span<const uint8_t> packed = in.rest();
    if (packed.size() > 0x10000) return 0;
    Sim68k::copyToMemory(kPacked, packed.data(), packed.size());
    uint32_t destination = kOut;
    switch (mode & 3) {
        case 1: destination = kPacked; break;
        case 2: destination = kPacked + (mode >> 2); break;
        case 3: destination = kPacked - (mode >> 2); break;
        default: break;
    }
    Sim68k::A(0).value = static_cast<int32_t>(kPacked);
    Sim68k::A(1).value = static_cast<int32_t>(destination);
    Sim68k::A(5).value = static_cast<int32_t>(game::loading::kVariables);
    // A few tens of instructions a byte of stream, and long copies cost little more: far below
    // the budget for any stream this size.
    fuzz::callRoutine(game::loading::entry::kRncUnpack, 50'000'000);
    return 0;
}
