// Snapshot files: the load request's read and check, then the load into the machine.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/machine.h"
#include "runtime/snapshot.h"
#include "tests/fuzz/fuzz_machine.h"

namespace {

std::span<const uint8_t> input;

bool readInput(const std::string&, std::vector<uint8_t>& file) {
    file.assign(input.begin(), input.end());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The check of a snapshot's chain looks its addresses up among the game's routines.
    fuzz::prepareGameMachine();
    input = {data, size};
    Sim68k::snapshotStorage.readCloudFile = &readInput;
    if (!Sim68k::requestSnapshotLoad("fuzz.bin", true)) return 0;
    // The hook's check first, then the load at the head of the game thread.
    (void)Sim68k::pendingSnapshotRequest();
    (void)Sim68k::loadSnapshot();
    return 0;
}
