// Callbacks queued by any thread and delivered later, in order, by whoever runs the queue.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace online {

class CallbackQueue {
public:
    void post(std::function<void()> callback);
    // Runs the callbacks queued before this call. One queued while they run waits for the next
    // call, so a callback that queues another cannot keep this call going for ever.
    void run();
    size_t size() const;

private:
    mutable std::mutex lock_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace online
