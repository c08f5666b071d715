#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

#include "online/packets.h"
#include "tests/harness/running_program.h"
#include "tests/online/online_fixture.h"

namespace {

using namespace onlinetest;

// The peer program, started with its standard output on a pipe.
class PeerProcess {
public:
    explicit PeerProcess(const fs::path& folder) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        vxtest::ChildSpec peer;
        peer.argv = {VX_ONLINE_PEER, "host", folder.string()};
        peer.output = out[1];
        peer.error = STDERR_FILENO;
        pid_ = vxtest::startChild(peer);
        ::close(out[1]);
        out_ = out[0];
    }
    ~PeerProcess() {
        kill();
        if (out_ >= 0) ::close(out_);
    }
    void kill() {
        vxtest::endChild(pid_, std::chrono::milliseconds(0));
        pid_ = -1;
    }
    // The next line that contains `text`, while `between` runs between reads; empty after the
    // time limit.
    std::string lineWith(const std::string& text, const std::function<void()>& between, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            for (size_t nl; (nl = buffer_.find('\n')) != std::string::npos;) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                if (line.find(text) != std::string::npos) return line;
            }
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 5) == 1) {
                char chunk[256];
                const ssize_t n = ::read(out_, chunk, sizeof chunk);
                if (n <= 0) return {};
                buffer_.append(chunk, static_cast<size_t>(n));
            }
            if (between) between();
        }
        return {};
    }
    bool started() const { return pid_ > 0 && out_ >= 0; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

// Two processes on a loaded machine (sanitizers, parallel tests) can take seconds per step.
constexpr double kSlowMachine = 20;

TEST(TwoProcesses, AViewerJoinsByIdExchangesEveryPacketTypeAndSeesTheHostDie) {
    const fs::path folder = freshFolder("two");
    PeerProcess host(folder / "host");
    ASSERT_TRUE(host.started());
    Machine viewer(folder, {}, "viewer");
    RecordingListener heard;
    viewer.p2p->addListener(&heard);

    const std::string invitation = host.lineWith("+connect_lobby ", {});
    ASSERT_FALSE(invitation.empty());
    viewer.lobbies->setCommandLineLobby(invitation.substr(invitation.find("+connect_lobby ") + 15));
    ASSERT_NE(viewer.lobbies->pendingJoin, 0u);
    viewer.lobbies->joinLobby(viewer.lobbies->pendingJoin);
    viewer.lobbies->pendingJoin = 0;
    ASSERT_TRUE(pumpUntil({&viewer}, [&] { return viewer.lobbies->peerFound; }, kSlowMachine));
    viewer.p2p->startHandshake(viewer.lobbies->peer, viewer.lobbies->isLobbyOwner());
    EXPECT_FALSE(viewer.p2p->isHost);
    ASSERT_TRUE(pumpUntil({&viewer}, [&] { return viewer.p2p->connected.load(); }, kSlowMachine));
    viewer.lobbies->leaveLobby();

    // Every type the host sends arrives; the viewer's input reaches the host.
    std::set<int> expected;
    for (int type = 1; type <= online::kLastPacketType; ++type) {
        if (type != online::kRemoteInputPacket) expected.insert(type);
    }
    auto heardAll = [&] {
        std::set<int> seen;
        for (const auto& p : heard.packets) seen.insert(p[0]);
        return seen == expected;
    };
    ASSERT_TRUE(pumpUntil({&viewer}, heardAll, kSlowMachine)) << heard.packets.size() << " packets";
    const uint8_t input[12] = {online::kRemoteInputPacket, 0x12, 0x34};
    ASSERT_TRUE(viewer.p2p->send(input, sizeof input));
    EXPECT_FALSE(host.lineWith("input 1", [&] { viewer.tick(); }).empty());

    // The viewer's tick does other work between the callbacks and the peer channel's update, as
    // the application's does: the host's death is reported with its error whichever of the two
    // sees it first.
    viewer.otherWork = std::chrono::milliseconds(5);
    host.kill();
    ASSERT_TRUE(pumpUntil({&viewer}, [&] { return viewer.p2p->connectError != 0; }, kSlowMachine));
    EXPECT_EQ(viewer.p2p->connectError, online::kSessionErrorTimeout);
    EXPECT_FALSE(viewer.p2p->connected);
    bool active = true;
    EXPECT_FALSE(viewer.network->getP2PSessionState(viewer.p2p->peer, active)) << "the connection is gone";
    viewer.p2p->removeListener(&heard);
    fs::remove_all(folder);
}

}  // namespace
