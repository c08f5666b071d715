#include "runtime/attention.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>

namespace Sim68k {

std::atomic<uint32_t> attentionSleepers{0};

namespace {

// Only a thread that something else raises the word for may sleep on it: a thread that raised
// it itself (a test's probe, its fake vertical blanks) would wait for itself forever.
thread_local bool sleepAllowed = false;

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));

uint32_t* attentionAddress() { return reinterpret_cast<uint32_t*>(&attention); }

}  // namespace

void allowWaitLoopSleep(bool allowed) { sleepAllowed = allowed; }

bool waitLoopSleepAllowed() { return sleepAllowed; }

void wakeAttentionSleepers() {
    syscall(SYS_futex, attentionAddress(), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

void waitForAttention() {
    if (!sleepAllowed) return;
    attentionSleepers.fetch_add(1, std::memory_order_seq_cst);
    // The futex sleeps only while the word still reads 0, checked in the kernel against a wake;
    // a raise between this load and the sleep finds the sleeper counted and wakes it. A signal
    // or a spurious return only costs the loop one more pass.
    if (attention.load(std::memory_order_seq_cst) == 0) {
        syscall(SYS_futex, attentionAddress(), FUTEX_WAIT_PRIVATE, 0u, nullptr, nullptr, 0);
    }
    attentionSleepers.fetch_sub(1, std::memory_order_seq_cst);
}

}  // namespace Sim68k
