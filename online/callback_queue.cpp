/*
 * Gathers callbacks under a mutex until run() swaps the list out and calls them in posting order.
 */
#include "online/callback_queue.h"

namespace online {

void CallbackQueue::post(std::function<void()> callback) {
    // Calling an empty std::function throws, so one never enters the queue.
    if (!callback) return;
    std::lock_guard<std::mutex> guard(lock_);
    pending_.push_back(std::move(callback));
}

void CallbackQueue::run() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> guard(lock_);
        batch.swap(pending_);
    }
    // Delivered outside the lock: a callback may queue another.
    for (auto& callback : batch) callback();
}

size_t CallbackQueue::size() const {
    std::lock_guard<std::mutex> guard(lock_);
    return pending_.size();
}

}  // namespace online
