#include "runtime/port_mailbox.h"

#include <atomic>
#include <cstddef>

#include "runtime/attention.h"
#include "runtime/log.h"
#include "runtime/machine.h"

namespace Sim68k {
namespace {

// One slot per posted place (a handful: two joystick words, the fire bits, an idle counter).
constexpr size_t kSlots = 8;

// A slot holds one pending store in one word, so it is published and taken whole:
// bit 63 pending, bit 56 word-sized, bits 32-55 address, 16-31 mask, 0-15 bits.
constexpr uint64_t kPending = uint64_t{1} << 63;
constexpr uint64_t kWordSized = uint64_t{1} << 56;

uint64_t pack(uint32_t address, unsigned width, uint16_t mask, uint16_t bits) {
    return kPending | (width == 2 ? kWordSized : 0) | (uint64_t{address & kAddressMask} << 32) |
           (uint64_t{mask} << 16) | bits;
}

std::atomic<uint64_t> slots[kSlots];
// One pending value per data register: bit 63 pending, the value in bits 0-31.
std::atomic<uint64_t> dataRegisterSlots[8];
std::atomic<size_t> slotsPublished{0};
std::atomic<bool> deferredPosting{false};

// The posting side's own record of which slot holds which place; only the poster reads it.
struct SlotKey {
    uint32_t address;
    unsigned width;
};
SlotKey slotKeys[kSlots];
size_t slotsUsed = 0;

uint8_t merged(uint8_t old, uint8_t mask, uint8_t bits) {
    return static_cast<uint8_t>((old & ~mask) | (bits & mask));
}

// Without a game thread another thread may still touch neighbouring bits (tests run routines on
// plain threads): each byte is updated atomically, as before posting existed.
void storeByteAtomically(uint32_t address, uint8_t mask, uint8_t bits) {
    std::atomic_ref<uint8_t> cell(emulatedMemory[address & kAddressMask]);
    uint8_t old = cell.load(std::memory_order_relaxed);
    while (!cell.compare_exchange_weak(old, merged(old, mask, bits), std::memory_order_relaxed)) {
    }
}

void applySlot(uint64_t v) {
    const uint32_t address = static_cast<uint32_t>(v >> 32) & kAddressMask;
    const auto mask = static_cast<uint16_t>(v >> 16);
    const auto bits = static_cast<uint16_t>(v);
    if ((v & kWordSized) != 0) {
        const uint16_t old = readWord(address);
        writeWord(address, static_cast<uint16_t>((old & ~mask) | (bits & mask)));
    } else {
        writeByte(address, merged(readByte(address), static_cast<uint8_t>(mask),
                                  static_cast<uint8_t>(bits)));
    }
}

size_t slotFor(uint32_t address, unsigned width) {
    for (size_t i = 0; i < slotsUsed; ++i) {
        if (slotKeys[i].address == address && slotKeys[i].width == width) return i;
    }
    if (slotsUsed == kSlots) return kSlots;
    slotKeys[slotsUsed] = {address, width};
    slotsPublished.store(++slotsUsed, std::memory_order_release);
    return slotsUsed - 1;
}

}  // namespace

void postPortBits(uint32_t address, unsigned width, uint16_t mask, uint16_t bits) {
    address &= kAddressMask;
    if (!deferredPosting.load(std::memory_order_acquire)) {
        if (width == 2) {
            storeByteAtomically(address, static_cast<uint8_t>(mask >> 8),
                                static_cast<uint8_t>(bits >> 8));
            storeByteAtomically(address + 1, static_cast<uint8_t>(mask), static_cast<uint8_t>(bits));
        } else {
            storeByteAtomically(address, static_cast<uint8_t>(mask), static_cast<uint8_t>(bits));
        }
        return;
    }
    const size_t i = slotFor(address, width);
    if (i == kSlots) {
        logMessage("input port store at 0x%06X dropped: no free slot", address);
        return;
    }
    uint64_t current = slots[i].load(std::memory_order_relaxed);
    for (;;) {
        uint16_t m = mask;
        uint16_t b = static_cast<uint16_t>(bits & mask);
        if ((current & kPending) != 0) {
            // Not taken yet: what the hook has not stored keeps its place under the new bits.
            m = static_cast<uint16_t>(m | (current >> 16));
            b = static_cast<uint16_t>((static_cast<uint16_t>(current) & ~mask) | b);
        }
        if (slots[i].compare_exchange_weak(current, pack(address, width, m, b),
                                           std::memory_order_release,
                                           std::memory_order_relaxed)) {
            break;
        }
    }
    raiseAttention(kAttnPorts);
}

void postDataRegister(int n, int32_t value) {
    if (n < 0 || n > 7) return;
    if (!deferredPosting.load(std::memory_order_acquire)) {
        D(n).value = value;
        return;
    }
    dataRegisterSlots[n].store(kPending | static_cast<uint32_t>(value), std::memory_order_release);
    raiseAttention(kAttnPorts);
}

namespace {

void applyPosted(bool registersToo) {
    const size_t n = slotsPublished.load(std::memory_order_acquire);
    for (size_t i = 0; i < n; ++i) {
        const uint64_t v = slots[i].exchange(0, std::memory_order_acquire);
        if ((v & kPending) != 0) applySlot(v);
    }
    if (!registersToo) return;
    for (int r = 0; r < 8; ++r) {
        const uint64_t v = dataRegisterSlots[r].exchange(0, std::memory_order_acquire);
        if ((v & kPending) != 0) D(r).value = static_cast<int32_t>(static_cast<uint32_t>(v));
    }
}

}  // namespace

void applyPostedPorts() {
    // An interrupt routine saves the registers it uses and restores them on its way out: a value
    // stored in between would be undone, and the game would wait on for an answer already given.
    applyPosted(!inInterrupt.load(std::memory_order_relaxed));
}

bool dataRegisterPostPending() {
    for (const auto& slot : dataRegisterSlots) {
        if ((slot.load(std::memory_order_relaxed) & kPending) != 0) return true;
    }
    return false;
}

void setPortPostingDeferred(bool deferred) {
    deferredPosting.store(deferred, std::memory_order_release);
    // The game thread is gone or not yet there: no routine of it is running.
    if (!deferred) applyPosted(true);
}

}  // namespace Sim68k
