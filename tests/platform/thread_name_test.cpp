// Each system thread carries the name of what it does; a thread object that gives none keeps the
// name its system thread inherits.
#include <gtest/gtest.h>
#include <pthread.h>

#include <string>

#include "platform/thread.h"

namespace {

std::string currentThreadName() {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

class NameRecorder final : public Thread {
public:
    explicit NameRecorder(const char* name) : name_(name) {}
    ~NameRecorder() override { stopAndJoin(); }
    void finish() { stopAndJoin(); }
    std::string seen;

protected:
    void run() override { seen = currentThreadName(); }
    const char* name() const override { return name_; }

private:
    const char* name_;
};

TEST(ThreadNames, TheBodyRunsUnderItsThreadsName) {
    struct Case {
        const char* given;
        std::string expected;
    };
    const std::string inherited = currentThreadName();
    const Case cases[] = {
        {"music decoder", "music decoder"},
        {"a name longer than fifteen", "a name longer t"},  // the system keeps 15 characters
        {nullptr, inherited},
    };
    for (const Case& c : cases) {
        NameRecorder thread(c.given);
        thread.start();
        thread.finish();
        EXPECT_EQ(thread.seen, c.expected) << (c.given != nullptr ? c.given : "no name");
    }
}

}  // namespace
