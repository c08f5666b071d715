// The back-end of a run whose profile cannot be used: no user, no callbacks (online play, the
// statistics and the leaderboards are off), and cloud files kept in memory for the rest of the
// run only. The person is told so at start; keeping them makes that true of the saved game too,
// which can then be continued in the same run. Nothing is written anywhere.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "online/service.h"
#include "runtime/log.h"

namespace online {

class MemoryOnlineService final : public IOnlineService {
public:
    uint64_t userId() const override { return 0; }
    std::string userName() const override { return {}; }
    bool fileExists(const std::string& name) override {
        std::lock_guard<std::mutex> guard(lock_);
        return files_.count(name) != 0;
    }
    uint64_t fileSize(const std::string& name) override {
        std::lock_guard<std::mutex> guard(lock_);
        const auto it = files_.find(name);
        return it == files_.end() ? 0 : it->second.size();
    }
    size_t fileRead(const std::string& name, void* data, size_t size) override {
        std::lock_guard<std::mutex> guard(lock_);
        const auto it = files_.find(name);
        if (it == files_.end() || (data == nullptr && size != 0)) return 0;
        const size_t n = std::min(size, it->second.size());
        if (n != 0) std::memcpy(data, it->second.data(), n);
        return n;
    }
    bool fileWrite(const std::string& name, const void* data, size_t size) override {
        if (name.empty() || (data == nullptr && size != 0)) return false;
        const auto* bytes = static_cast<const unsigned char*>(data);
        std::vector<unsigned char> copy(bytes, bytes + size);
        bool first = false;
        {
            std::lock_guard<std::mutex> guard(lock_);
            first = files_.count(name) == 0;
            files_[name] = std::move(copy);
        }
        if (first) Sim68k::logMessage("%s is kept in memory for this run only", name.c_str());
        return true;
    }
    bool fileKeptInMemory(const std::string& name) override { return fileExists(name); }
    void postCallback(std::function<void()>) override {}
    void runCallbacks() override {}

private:
    std::mutex lock_;
    std::map<std::string, std::vector<unsigned char>> files_;
};

}  // namespace online
