#include "platform/thread.h"

void doNothing() {}
void doNothingArg(...) {}

Thread::~Thread() { stopAndJoin(); }

void Thread::start() {
    if (handle_.joinable()) return;
    handle_ = std::thread(&Thread::threadStartRoutine, this);
}

void Thread::stopAndJoin() {
    if (!handle_.joinable()) return;
    stopRequested_.store(true, std::memory_order_relaxed);
    handle_.join();
}

void Thread::threadStartRoutine(Thread* self) {
    if (self != nullptr) self->run();
}
