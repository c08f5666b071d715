/*
 * Holds the storage of the one machine and the bulk ways in and out of it. The two copies and the
 * string reader work on the memory array directly, bypassing the per-access helpers, so each does
 * its own bounds handling. A reset clears memory, registers and flags in place, then lets the
 * guards speak again and calls the hook's attention.
 */
#include "runtime/machine.h"

#include <algorithm>
#include <cstring>

#include "runtime/boot.h"
#include "runtime/log.h"

namespace Sim68k {

alignas(16) uint8_t emulatedMemory[kMemorySize + kGuardBytes];

std::atomic<uint32_t> attention{0};

AttentionAtomic<bool> audioDirty{false, kAttnAudio};
AttentionAtomic<bool> labelCollection{false, kAttnLabels};
AttentionAtomic<bool> vblankPending{false, kAttnVblank};
AttentionAtomic<bool> gamePaused{false, kAttnPause};
std::atomic<bool> inInterrupt{false};
AttentionAtomic<bool> clientMode{false, kAttnCallIns};
AttentionAtomic<bool> inCallIn{false, kAttnCallIns};

Register registerFile[16];
Register supervisorStackPointer;
uint32_t statusRegister = 0;
uint32_t programCounter = 0;
RunStateCell runState;

size_t copyToMemory(uint32_t address, const void* source, size_t length) {
    // The address is not masked as in readByte: 0x1000000 copies nothing instead of wrapping to 0.
    if (address >= kMemorySize || source == nullptr) return 0;
    const size_t n = std::min<size_t>(length, kMemorySize - address);
    std::memcpy(emulatedMemory + address, source, n);
    // memcpy bypasses noteStore, so the overlap is tested here: 4 bytes at 0xDFEFFE reach the
    // chips, 2 bytes there stop just short.
    if (address < kCustomFirst + kCustomBytes && address + n > kCustomFirst) {
        raiseAttention(kAttnCustom);
    }
    return n;
}

size_t copyFromMemory(uint32_t address, void* destination, size_t length) {
    if (address >= kMemorySize || destination == nullptr) return 0;
    const size_t n = std::min<size_t>(length, kMemorySize - address);
    std::memcpy(destination, emulatedMemory + address, n);
    return n;
}

std::optional<std::string> readTerminatedString(uint32_t address, size_t maxLength) {
    std::string text;
    for (uint32_t at = address & kAddressMask; at < kMemorySize; ++at) {
        const uint8_t c = emulatedMemory[at];
        if (c == 0) return text;
        // Tested after the terminator, so a text of exactly maxLength characters still succeeds:
        // with 3, "ABC" passes and "ABCD" fails.
        if (text.size() == maxLength) break;
        text.push_back(static_cast<char>(c));
    }
    return std::nullopt;
}

void resetMachineState() {
    // sizeof takes in the guard bytes, which a word read at 0xFFFFFF would otherwise still see.
    std::memset(emulatedMemory, 0, sizeof emulatedMemory);
    for (Register& r : registerFile) r.value = 0;
    supervisorStackPointer.value = 0;
    statusRegister = 0;
    programCounter = 0;
    runState = Running;
    for (auto* flag : {&audioDirty, &labelCollection, &vblankPending, &gamePaused, &clientMode,
                       &inCallIn}) {
        flag->store(false);
    }
    inInterrupt.store(false);
    resetHighMemoryFiles();
    noteMachineStart();
    // The read-back registers were cleared with the rest: the next hook rebuilds them.
    raiseAttention(kAttnCustom);
}

}  // namespace Sim68k
