// A named lock with one holder at a time, the form every cross-thread guard of the audio code
// takes. It is a plain mutex underneath: each holder releases it on the thread that took it.
#pragma once

#include <mutex>

class BinarySemaphore {
public:
    explicit BinarySemaphore(const char* name) : name_(name) {}
    BinarySemaphore(const BinarySemaphore&) = delete;
    BinarySemaphore& operator=(const BinarySemaphore&) = delete;

    void lock() { mutex_.lock(); }
    bool try_lock() { return mutex_.try_lock(); }
    void unlock() { mutex_.unlock(); }

    const char* name() const { return name_; }

private:
    const char* name_;
    std::mutex mutex_;
};
