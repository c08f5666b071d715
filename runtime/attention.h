// The attention word: one relaxed load tells every translated instruction whether the hook has
// anything to do. Every rare event raises one of its bits; the hook's full path clears the word
// before it looks at the events and raises again what still needs it, so an event raised at any
// moment is seen by the first instruction after it.
#pragma once

#include <atomic>
#include <cstdint>

#if defined(__GNUC__)
#define VX_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define VX_ALWAYS_INLINE inline
#endif

namespace Sim68k {

enum AttentionBit : uint32_t {
    kAttnVblank = 1u << 0,        // a vertical blank is pending (and enabled)
    kAttnPause = 1u << 1,         // the front end holds the game
    kAttnSnapshot = 1u << 2,      // a snapshot request is pending
    kAttnCallIns = 1u << 3,       // client mode or a peer call-in
    kAttnStop = 1u << 4,          // the game thread is being stopped
    kAttnLabels = 1u << 5,        // collectLabels is walking the routines
    kAttnCustom = 1u << 6,        // a store reached the custom-chip registers
    kAttnRunState = 1u << 7,      // the machine is stopping or resuming
    kAttnPorts = 1u << 8,         // the main thread posted input port values
    kAttnProbe = 1u << 9,         // a test observes every hook
    kAttnFullHook = 1u << 10,     // the full hook is forced on every instruction
    kAttnAudio = 1u << 11,        // sound-channel registers changed
    kAttnGameThread = 1u << 12,   // the game thread changed
};

extern std::atomic<uint32_t> attention;

// Threads blocked in waitForAttention; a raise wakes them only when there are any.
extern std::atomic<uint32_t> attentionSleepers;
void wakeAttentionSleepers();

// Whoever clears the word with an acquire sees every store made before the raise. Sequentially
// consistent, so a sleeper either sees the raised word before it sleeps or is counted here and
// woken.
inline void raiseAttention(uint32_t bits) {
    attention.fetch_or(bits, std::memory_order_seq_cst);
    if (attentionSleepers.load(std::memory_order_seq_cst) != 0) [[unlikely]] wakeAttentionSleepers();
}

VX_ALWAYS_INLINE bool attentionRaised() {
    return attention.load(std::memory_order_relaxed) != 0;
}

// A pure wait loop (one that only tests or loads memory and registers that nothing but the
// hook's full path changes) is about to branch back: with the attention word clear, another pass
// could only see what this one saw, so the thread may sleep until something raises the word.
// It sleeps only on a thread that allowed it (the game thread, whose attention the host's other
// threads raise); anywhere else, such as a test driving the game on its own thread, it returns
// at once and the loop spins as before. The loop then goes on exactly as it would have: the next
// pass tests again and the hook runs first.
void waitForAttention();
VX_ALWAYS_INLINE void idleInWaitLoop() {
    if (!attentionRaised()) waitForAttention();
}

// Whether waitForAttention may sleep on the calling thread; off on every thread at first.
void allowWaitLoopSleep(bool allowed);
bool waitLoopSleepAllowed();

// An atomic whose store of a non-zero value raises an attention bit: the flags the host sets for
// the hook. Reads and writes look like std::atomic's.
template <typename T>
class AttentionAtomic {
public:
    constexpr AttentionAtomic(T initial, uint32_t bit) : value_(initial), bit_(bit) {}
    AttentionAtomic(const AttentionAtomic&) = delete;
    AttentionAtomic& operator=(const AttentionAtomic&) = delete;

    T load(std::memory_order order = std::memory_order_seq_cst) const { return value_.load(order); }
    void store(T v, std::memory_order order = std::memory_order_seq_cst) {
        value_.store(v, order);
        if (v) raiseAttention(bit_);
    }
    T exchange(T v, std::memory_order order = std::memory_order_seq_cst) {
        const T old = value_.exchange(v, order);
        if (v) raiseAttention(bit_);
        return old;
    }
    bool compare_exchange_strong(T& expected, T desired,
                                 std::memory_order order = std::memory_order_seq_cst) {
        const bool done = value_.compare_exchange_strong(expected, desired, order);
        if (done && desired) raiseAttention(bit_);
        return done;
    }
    T operator=(T v) {
        store(v);
        return v;
    }
    operator T() const { return load(); }

private:
    std::atomic<T> value_;
    uint32_t bit_;
};

}  // namespace Sim68k
