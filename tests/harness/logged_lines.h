// The lines the program logs while a test looks, every copy of each. Standard error is no record
// to test against: a line repeated within a short while is collapsed there, so a line an earlier
// test (or an earlier run of the same test, under --gtest_repeat) said a few times is no longer
// written when this test makes it again.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/log_line.h"

namespace vxtest {

class LoggedLines {
public:
    LoggedLines() {
        std::lock_guard<std::mutex> guard(lock());
        kept().clear();
        platform::setLogObserver(&keep);
    }
    ~LoggedLines() { platform::setLogObserver(nullptr); }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> guard(lock());
        return kept();
    }
    // Every line so far, each ended by a newline.
    std::string text() const {
        std::string all;
        for (const std::string& line : lines()) all += line + "\n";
        return all;
    }
    bool holds(const std::string& part) const { return text().find(part) != std::string::npos; }
    void clear() {
        std::lock_guard<std::mutex> guard(lock());
        kept().clear();
    }

private:
    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& kept() {
        static std::vector<std::string> v;
        return v;
    }
    static void keep(const std::string& line) {
        std::lock_guard<std::mutex> guard(lock());
        kept().push_back(line);
    }
};

}  // namespace vxtest
