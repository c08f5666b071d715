// The packed-data unpacker (both methods) on packed data in emulated memory, into a separate
// buffer or in place. The first byte picks the output: elsewhere, onto the stream itself, or a
// little above or below it.
#include <cstddef>
#include <cstdint>
#include <cstring>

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
    // Every input starts from the same memory: the stream's area and what in-place output can
    // reach are cleared. Left as an earlier input wrote it, a short stream's header would end in
    // that input's bytes, and whether a run is slow or hangs would depend on the inputs before it.
    constexpr uint32_t kBelow = 0x100, kCleared = 0x60000;
    std::memset(Sim68k::emulatedMemory + kPacked - kBelow, 0, kBelow + kCleared);
    Sim68k::copyToMemory(kPacked, packed.data(), packed.size());
    // A short stream can legitimately promise megabytes of output, which this instrumented build
    // takes longer than the per-input time-out to write: such a run is slow, not hung. Outputs up
    // to 256 KB keep every path of the unpacker within reach and every honest run far inside the
    // budget, so a call that exhausts it is a real hang. The size is read where the unpacker
    // reads it, so a stream shorter than its header is held to it too.
    if (Sim68k::readLong(kPacked + 4) > 0x40000) return 0;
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
    // A few tens of instructions a byte of stream or of output: far below the budget for any
    // stream and output this size, and well inside the time-out even in this build.
    fuzz::callRoutine(game::loading::entry::kRncUnpack, 20'000'000);
    return 0;
}
