// The back-end in use when the online service cannot start: no user, no cloud files, no
// callbacks. Every call fails, so each caller takes its own failure path (defaults, no continue).
#pragma once

#include "online/service.h"

namespace online {

class NullOnlineService final : public IOnlineService {
public:
    uint64_t userId() const override { return 0; }
    std::string userName() const override { return {}; }
    bool fileExists(const std::string&) override { return false; }
    uint64_t fileSize(const std::string&) override { return 0; }
    size_t fileRead(const std::string&, void*, size_t) override { return 0; }
    bool fileWrite(const std::string&, const void*, size_t) override { return false; }
    void postCallback(std::function<void()>) override {}
    void runCallbacks() override {}
};

}  // namespace online
