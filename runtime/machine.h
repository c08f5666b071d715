// The emulated 68000 machine: memory, registers, status register, run state and the flags that
// link it to the host. There is exactly one machine per process; every translated routine, the
// operation library, the custom chips and the host services read and write this state directly.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/attention.h"

namespace Sim68k {

inline constexpr uint32_t kMemorySize = 0x1000000;  // the whole 24-bit address space
inline constexpr uint32_t kAddressMask = 0xFFFFFF;
// A word or long access that starts in the last bytes of the address space spills into these
// guard bytes instead of host memory; they belong to no emulated address.
inline constexpr uint32_t kGuardBytes = 8;

// The whole emulated address space, big-endian, zero at program start.
alignas(16) extern uint8_t emulatedMemory[kMemorySize + kGuardBytes];

// Status register bits.
inline constexpr uint32_t kFlagC = 0x1;
inline constexpr uint32_t kFlagV = 0x2;
inline constexpr uint32_t kFlagZ = 0x4;
inline constexpr uint32_t kFlagN = 0x8;
inline constexpr uint32_t kFlagX = 0x10;
inline constexpr uint32_t kFlagS = 0x2000;

// The custom-chip registers: a store anywhere in them calls the hook's attention, which brings
// the read-back registers up to date before the next instruction.
inline constexpr uint32_t kCustomFirst = 0xDFF000;
inline constexpr uint32_t kCustomBytes = 0x200;

// Stores of these words make the sound channels pending for the next hook.
inline constexpr uint32_t kDmacon = 0xDFF096;
inline constexpr uint32_t kAudioFirst = 0xDFF0A0;
inline constexpr uint32_t kAudioLast = 0xDFF0DA;

enum RunState : int32_t {
    Running = 0,
    Stopping = 1,  // a quit or a snapshot load is pending: every routine unwinds
    Resuming = 2,  // a loaded snapshot's chain of routines is being re-entered
};

// The custom-chip words the hook reads or rebuilds: the read-backs (DMACONR, VPOSR, INTENAR,
// INTREQR), the blit sizes that start a blit, DMACON and INTENA. One bit per word of the
// register block; a store to any other register (blitter pointers and modulos, colours, sound
// channels) changes nothing the hook does.
struct WatchedCustomWords {
    uint64_t bits[kCustomBytes / 2 / 64] = {};
    constexpr WatchedCustomWords() {
        for (uint32_t offset : {0x002u, 0x004u, 0x01Cu, 0x01Eu, 0x058u, 0x05Eu, 0x096u, 0x09Au}) {
            bits[offset / 2 / 64] |= uint64_t{1} << (offset / 2 % 64);
        }
    }
    constexpr bool has(uint32_t word) const { return (bits[word / 64] >> (word % 64) & 1) != 0; }
};
inline constexpr WatchedCustomWords kWatchedCustomWords{};

// True when a store of `size` bytes at a (24-bit), which reaches the custom chips, touches a
// word the hook watches.
template <uint32_t size>
constexpr bool touchesWatchedCustomWord(uint32_t a) {
    const uint32_t first = a < kCustomFirst ? 0 : (a - kCustomFirst) / 2;
    const uint32_t last = (a + size - 1 - kCustomFirst) / 2;
    for (uint32_t w = first; w <= last && w < kCustomBytes / 2; ++w) {
        if (kWatchedCustomWords.has(w)) return true;
    }
    return false;
}

// Raises the attention word when a store of `size` bytes at a (24-bit) touches a custom-chip
// word the hook watches: one subtraction and one compare on every store outside the chips.
template <uint32_t size>
VX_ALWAYS_INLINE void noteStore(uint32_t a) {
    if (a - (kCustomFirst - (size - 1)) < kCustomBytes + (size - 1)) [[unlikely]] {
        if (touchesWatchedCustomWord<size>(a)) raiseAttention(kAttnCustom);
    }
}

// Big-endian access to emulated memory. Addresses are reduced to 24 bits here too, so no value
// whatever reaches host memory outside the array; the guard bytes absorb the overhang of a word
// or long at the very top.
VX_ALWAYS_INLINE uint8_t readByte(uint32_t a) { return emulatedMemory[a & kAddressMask]; }
VX_ALWAYS_INLINE uint16_t readWord(uint32_t a) {
    const uint8_t* p = emulatedMemory + (a & kAddressMask);
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
VX_ALWAYS_INLINE uint32_t readLong(uint32_t a) {
    const uint8_t* p = emulatedMemory + (a & kAddressMask);
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
VX_ALWAYS_INLINE void writeByte(uint32_t a, uint8_t v) {
    a &= kAddressMask;
    noteStore<1>(a);
    emulatedMemory[a] = v;
}
VX_ALWAYS_INLINE void writeWord(uint32_t a, uint16_t v) {
    a &= kAddressMask;
    noteStore<2>(a);
    uint8_t* p = emulatedMemory + a;
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
VX_ALWAYS_INLINE void writeLong(uint32_t a, uint32_t v) {
    a &= kAddressMask;
    noteStore<4>(a);
    uint8_t* p = emulatedMemory + a;
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// Shared flags. Each is set on one side and polled on the other; they are atomics so that the
// game thread and the main thread never race on them.
// Setting any of them but inInterrupt raises the hook's attention.
extern AttentionAtomic<bool> audioDirty;       // a word store reached DMACON or a sound channel
extern AttentionAtomic<bool> labelCollection;  // collectLabels is walking the routines
extern AttentionAtomic<bool> vblankPending;    // the main thread's tick asks for a vertical blank
extern AttentionAtomic<bool> gamePaused;       // the host's front end holds the game
extern std::atomic<bool> inInterrupt;          // the hook is running an interrupt routine
extern AttentionAtomic<bool> clientMode;       // this machine only views an online game
extern AttentionAtomic<bool> inCallIn;         // the peer call-ins are running game code

// An operand of a 68000 instruction: a register or a memory location. The two kinds share one
// class and are told apart by a tag rather than by virtual calls: every emulated access passes
// through here, and a predictable branch the compiler can inline beats an indirect call.
class EffectiveAddress {
public:
    int32_t value = 0;

    VX_ALWAYS_INLINE void setByte(uint8_t v) {
        if (isRegister_) {
            value = static_cast<int32_t>((static_cast<uint32_t>(value) & 0xFFFFFF00u) | v);
        } else {
            writeByte(static_cast<uint32_t>(value), v);
        }
    }
    VX_ALWAYS_INLINE void setWord(uint16_t v) {
        if (isRegister_) {
            value = static_cast<int32_t>((static_cast<uint32_t>(value) & 0xFFFF0000u) | v);
        } else {
            const uint32_t a = static_cast<uint32_t>(value);
            writeWord(a, v);
            if (a == kDmacon || (a >= kAudioFirst && a <= kAudioLast)) {
                audioDirty.store(true, std::memory_order_relaxed);
            }
        }
    }
    VX_ALWAYS_INLINE void setLong(uint32_t v) {
        if (isRegister_) {
            value = static_cast<int32_t>(v);
        } else {
            writeLong(static_cast<uint32_t>(value), v);
        }
    }
    VX_ALWAYS_INLINE uint8_t getByte() const {
        return isRegister_ ? static_cast<uint8_t>(value) : readByte(static_cast<uint32_t>(value));
    }
    VX_ALWAYS_INLINE uint16_t getWord() const {
        return isRegister_ ? static_cast<uint16_t>(value) : readWord(static_cast<uint32_t>(value));
    }
    VX_ALWAYS_INLINE uint32_t getLong() const {
        return isRegister_ ? static_cast<uint32_t>(value) : readLong(static_cast<uint32_t>(value));
    }

    bool isRegister() const { return isRegister_; }

protected:
    explicit constexpr EffectiveAddress(bool isRegister) : isRegister_(isRegister) {}

private:
    bool isRegister_;
};

// A register operand: `value` is the register's contents.
class Register : public EffectiveAddress {
public:
    constexpr Register() : EffectiveAddress(true) {}
};

// A memory operand: `value` is a 68000 address already reduced to 24 bits by whoever built it.
class MemoryLocation : public EffectiveAddress {
public:
    constexpr MemoryLocation() : EffectiveAddress(false) {}
    explicit MemoryLocation(uint32_t address) : EffectiveAddress(false) {
        value = static_cast<int32_t>(address);
    }
};

// D0-D7 then A0-A7 (A7 the user stack pointer), together and in this order: the register lists
// of the multiple-register moves test membership by position in this sequence.
extern Register registerFile[16];
extern Register supervisorStackPointer;
extern uint32_t statusRegister;  // low 16 bits are the 68000 status register
extern uint32_t programCounter;  // address of the instruction being performed

// The run state, read like a RunState; leaving Running raises the hook's attention, so the
// instructions' common path needs no test of its own for it.
class RunStateCell {
public:
    constexpr RunStateCell() = default;
    RunStateCell(const RunStateCell&) = delete;
    RunStateCell& operator=(const RunStateCell&) = delete;
    RunStateCell& operator=(RunState s) {
        state_ = s;
        if (s != Running) raiseAttention(kAttnRunState);
        return *this;
    }
    operator RunState() const { return state_; }

private:
    RunState state_ = Running;
};
extern RunStateCell runState;

inline Register& D(int n) { return registerFile[n]; }
inline Register& A(int n) { return registerFile[8 + n]; }

// The 68000 condition with code cc (0 T .. 15 LE) on the current flags; any other code is false.
inline bool testCondition(int cc) {
    const uint32_t sr = statusRegister;
    const bool c = sr & kFlagC, v = sr & kFlagV, z = sr & kFlagZ, n = sr & kFlagN;
    switch (cc) {
        case 0: return true;
        case 1: return false;
        case 2: return !c && !z;
        case 3: return c || z;
        case 4: return !c;
        case 5: return c;
        case 6: return !z;
        case 7: return z;
        case 8: return !v;
        case 9: return v;
        case 10: return !n;
        case 11: return n;
        case 12: return n == v;
        case 13: return n != v;
        case 14: return !z && n == v;
        case 15: return z || n != v;
        default: return false;
    }
}

// The stack pointer the S bit selects, chosen afresh at every call.
inline Register& activeStackPointer() {
    return (statusRegister & kFlagS) ? supervisorStackPointer : registerFile[15];
}

inline void pushLong(uint32_t v) {
    Register& sp = activeStackPointer();
    sp.value = static_cast<int32_t>(static_cast<uint32_t>(sp.value) - 4);
    MemoryLocation(static_cast<uint32_t>(activeStackPointer().value) & kAddressMask).setLong(v);
}

inline uint32_t popLong() {
    const uint32_t v =
        MemoryLocation(static_cast<uint32_t>(activeStackPointer().value) & kAddressMask).getLong();
    Register& sp = activeStackPointer();
    sp.value = static_cast<int32_t>(static_cast<uint32_t>(sp.value) + 4);
    return v;
}

// Clamped copies between host buffers and emulated memory: the part that would fall outside the
// 16 MB is dropped. They return the number of bytes actually copied.
size_t copyToMemory(uint32_t address, const void* source, size_t length);
size_t copyFromMemory(uint32_t address, void* destination, size_t length);

// The zero-terminated text at `address`, or nothing when no terminator follows within
// `maxLength` characters or before the end of memory: the game's own strings are untrusted.
std::optional<std::string> readTerminatedString(uint32_t address, size_t maxLength);

// Puts the machine back to its program-start state: memory, registers, flags and run state
// zeroed. Dispatch tables are left alone.
void resetMachineState();

}  // namespace Sim68k
