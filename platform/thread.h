// Background threads. Each is an object that owns its system thread and a stop flag its body
// polls; destroying the object asks the body to stop and waits for it. Each system thread carries
// the name of what it does, which `top -H` and debuggers show.
#pragma once

#include <atomic>
#include <thread>

// Names the calling system thread (at most 15 characters are kept).
void nameThisThread(const char* name);

// The shared empty operations: default slots, empty thread bodies, empty host services.
void doNothing();
void doNothingArg(...);

class Thread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    // Stops and joins the thread. A derived class whose body uses its own members must call
    // stopAndJoin() in its own destructor, before those members go away.
    virtual ~Thread();

    // Starts the body on a new system thread. The body may begin before start() returns.
    void start();

    bool stopRequested() const { return stopRequested_.load(std::memory_order_relaxed); }
    bool started() const { return handle_.joinable(); }

protected:
    virtual void run() = 0;
    // The system thread's name (at most 15 characters), given before the body runs; null keeps
    // the name it inherits.
    virtual const char* name() const { return nullptr; }
    // Sets the stop flag and waits without limit for the body to return; does nothing when the
    // thread was never started or is already joined.
    void stopAndJoin();

private:
    static void threadStartRoutine(Thread* self);

    std::thread handle_;
    std::atomic<bool> stopRequested_{false};
};

// An audio thread object whose body returns at once.
class AudioThread final : public Thread {
public:
    ~AudioThread() override { stopAndJoin(); }

protected:
    void run() override { doNothing(); }
    const char* name() const override { return "audio"; }
};
