// Linked into every test program: SIGTERM and SIGINT end the test process, as they end any
// program that does not ask otherwise. The SDL tests start SDL in the test process, and SDL would
// otherwise take both for a request to quit that nobody reads: a test run stopped by a person or
// by a time limit would go on, and so would the programs its tests started. SDL keeps a handler it
// finds in place; a program a test starts gets its own back when it is executed.
#include <signal.h>

#include <initializer_list>

namespace {

void endWith(int signal) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

struct DeadlySignals {
    DeadlySignals() {
        for (const int s : {SIGTERM, SIGINT}) {
            struct sigaction action {};
            action.sa_handler = &endWith;
            sigemptyset(&action.sa_mask);
            ::sigaction(s, &action, nullptr);
        }
    }
};

const DeadlySignals deadly;

}  // namespace
