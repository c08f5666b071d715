// On a real network a joiner's first bytes follow its handshake back to back: between the two,
// no other connection from its address reaches the host, however busy either machine is, since
// another machine's connection is a round trip away. A test's relay on a busy machine can be put
// aside between making its connection to the host and sending on it, long enough for a stranger
// in the same process to reconnect from that address again and again, which no network allows.
// So the relay shuts this gate from before it connects until the host has its first bytes, and a
// stranger's connection is made only while the gate is open. Everything else the stranger does,
// at any pace, goes on meanwhile.
#pragma once

#include <sys/ioctl.h>
#include <linux/sockios.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vxtest {

class ConnectGate {
public:
    // The one gate of the test process: its relays and strangers share one network.
    static ConnectGate& ofThisProcess() {
        static ConnectGate gate;
        return gate;
    }

    // Held by a stranger while it makes a connection.
    class Passing {
    public:
        explicit Passing(ConnectGate& gate) : gate_(gate) {
            for (;;) {
                while (gate_.shut_.load() > 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
                gate_.passing_.fetch_add(1);
                if (gate_.shut_.load() == 0) return;
                gate_.passing_.fetch_sub(1);
            }
        }
        ~Passing() { gate_.passing_.fetch_sub(1); }
        Passing(const Passing&) = delete;
        Passing& operator=(const Passing&) = delete;

    private:
        ConnectGate& gate_;
    };

    // Held by a relay from before it connects until the host has taken its first bytes
    // (`untilTaken`); the connections already being made are made first.
    class Shut {
    public:
        explicit Shut(ConnectGate& gate) : gate_(gate) {
            gate_.shut_.fetch_add(1);
            while (gate_.passing_.load() > 0) std::this_thread::yield();
        }
        // The host's kernel has what was sent on `fd` once it acknowledged it; a host that ended
        // the connection, or a second, ends the wait.
        void untilTaken(int fd) const {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            int unacknowledged = 0;
            while (::ioctl(fd, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0 &&
                   std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        }
        ~Shut() { gate_.shut_.fetch_sub(1); }
        Shut(const Shut&) = delete;
        Shut& operator=(const Shut&) = delete;

    private:
        ConnectGate& gate_;
    };

private:
    std::atomic<int> shut_{0};
    std::atomic<int> passing_{0};
};

}  // namespace vxtest
