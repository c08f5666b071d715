// Callbacks that an object queues on the online service and that must not outlive it: each is
// delivered in the service's runCallbacks only while the object that queued it still exists, so
// an object may go away with results of its calls still queued.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "online/service.h"

namespace online {

class CallbackAnchor {
public:
    // Queues on `target`, or on the service in use at construction when null.
    explicit CallbackAnchor(IOnlineService* target = nullptr)
        : service_(target != nullptr ? target : &service()), alive_(std::make_shared<std::atomic<bool>>(true)) {}
    ~CallbackAnchor() { alive_->store(false); }
    CallbackAnchor(const CallbackAnchor&) = delete;
    CallbackAnchor& operator=(const CallbackAnchor&) = delete;

    // Any thread.
    void post(std::function<void()> callback) const {
        service_->postCallback([alive = alive_, callback = std::move(callback)] {
            if (alive->load()) callback();
        });
    }
    IOnlineService& target() const { return *service_; }

private:
    IOnlineService* service_;
    std::shared_ptr<std::atomic<bool>> alive_;
};

}  // namespace online
