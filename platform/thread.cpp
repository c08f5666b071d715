/*
 * Runs an object's virtual body on its own named system thread, and ends it by raising a flag and
 * joining.
 */
#include "platform/thread.h"

#include <pthread.h>

#include <cstring>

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

void nameThisThread(const char* name) {
    char shortName[16] = {};
    // Copies at most 15 characters, so the last zero stays as terminator; Linux rejects longer
    // thread names.
    std::strncpy(shortName, name, sizeof shortName - 1);
    pthread_setname_np(pthread_self(), shortName);
}

void Thread::threadStartRoutine(Thread* self) {
    if (self == nullptr) return;
    if (const char* name = self->name()) nameThisThread(name);
    self->run();
}
