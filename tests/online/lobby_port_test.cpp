// Where a lobby listens: on every address of the machine, so a friend reaches it whichever of the
// machine's addresses the lobby's id names, and on a fixed port a person can open or forward,
// from 47630 or $VX_LOBBY_PORT on, one for each lobby the machine holds at once.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "online/local_network.h"
#include "online/steam_id.h"
#include "online/steam_lobby_manager.h"
#include "platform/log_line.h"
#include "tests/harness/logged_lines.h"
#include "tests/online/online_fixture.h"
#include "tests/online/relay.h"

namespace {

using namespace onlinetest;

constexpr uint32_t kLoopback = 0x7F000001;        // 127.0.0.1, what the ids name
constexpr uint32_t kOtherLoopback = 0x7F000002;   // 127.0.0.2, routed on lo as well

// $VX_LOBBY_PORT for the networks made while it lives; the value before is put back after.
class PortSetting {
public:
    explicit PortSetting(const std::optional<std::string>& value) {
        if (const char* before = std::getenv("VX_LOBBY_PORT")) before_ = before;
        if (value) {
            ::setenv("VX_LOBBY_PORT", value->c_str(), 1);
        } else {
            ::unsetenv("VX_LOBBY_PORT");
        }
    }
    ~PortSetting() {
        if (before_) {
            ::setenv("VX_LOBBY_PORT", before_->c_str(), 1);
        } else {
            ::unsetenv("VX_LOBBY_PORT");
        }
    }
    PortSetting(const PortSetting&) = delete;
    PortSetting& operator=(const PortSetting&) = delete;

private:
    std::optional<std::string> before_;
};

// A socket of "another program" listening on a port of one address, or -1 when the port is in use.
int holdPort(uint16_t port, uint32_t address = INADDR_ANY) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // As a lobby binds: a port whose last connections are still closing counts as free.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(address);
    at.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || ::listen(fd, 1) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool portFree(uint16_t port) {
    const int fd = holdPort(port);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The first port of `count` free ones in a row: from the ports the test run gave this process
// when it gave some, else from a place of the process's own below the connection ports.
uint16_t freePorts(unsigned count) {
    unsigned start = 22000 + static_cast<unsigned>(::getpid() % 256) * 32;
    if (const char* given = std::getenv("VX_LOBBY_PORT"); given != nullptr && std::atoi(given) >= 1024) {
        start = static_cast<unsigned>(std::atoi(given));
    }
    for (unsigned base = start; base + count < 32768; base += 32) {
        bool all = true;
        for (unsigned p = base; p < base + count && all; ++p) all = portFree(static_cast<uint16_t>(p));
        if (all) return static_cast<uint16_t>(base);
    }
    return 0;
}

uint16_t portOf(uint64_t lobby) {
    uint32_t address = 0;
    uint16_t port = 0;
    return online::lobbyEndpoint(lobby, address, port) ? port : 0;
}

// The lobby port a new machine's lobby takes (0 when it made none), with what the machine's
// network logged meanwhile.
struct Opened {
    uint16_t port = 0;
    int32_t error = 0;
    std::vector<std::string> log;
};

class LobbyPorts : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = freshFolder("ports");
    }
    void TearDown() override {
        machines_.clear();
        fs::remove_all(folder_);
    }

    // A machine with a private lobby opened (or failed); it stays until the test ends or
    // closeFirst() closes it, the oldest first.
    Opened openLobby(const std::string& name) {
        logged_.clear();
        machines_.push_back(std::make_unique<Machine>(folder_, folder_ / "lobbies.txt", name));
        Machine& m = *machines_.back();
        m.lobbies->createLobby(online::kLobbyPrivate);
        pumpUntil({&m}, [&] { return m.lobbies->lobbyId != 0 || m.lobbies->errorCode != 0; });
        Opened result{portOf(m.lobbies->lobbyId), m.lobbies->errorCode, {}};
        result.log = logged_.lines();
        return result;
    }
    void closeFirst() { machines_.erase(machines_.begin()); }

    fs::path folder_;
    std::vector<std::unique_ptr<Machine>> machines_;
    vxtest::LoggedLines logged_;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The id names 127.0.0.1, as VX_LOBBY_ADDRESS would; the friend's connection reaches the machine
// at another of its addresses, as one forwarded by a router does, and joins all the same.
TEST(LobbyAddress, TheHostAcceptsAJoinOnAnAddressOtherThanTheOneItsIdNames) {
    const fs::path folder = freshFolder("address");
    {
        Machine host(folder, folder / "lobbies.txt", "host");
        Machine viewer(folder, folder / "lobbies.txt", "viewer");
        std::unique_ptr<Relay> router;
        uint64_t named = 0;
        connectPair(host, viewer, [&](uint64_t lobby) {
            named = lobby;
            router = std::make_unique<Relay>(lobby, kOtherLoopback);
            return router->lobbyId();
        });
        uint32_t address = 0;
        uint16_t port = 0;
        ASSERT_TRUE(online::lobbyEndpoint(named, address, port));
        EXPECT_EQ(address, kLoopback);
        EXPECT_TRUE(host.p2p->connected.load());
        EXPECT_TRUE(viewer.p2p->connected.load());
        EXPECT_EQ(viewer.lobbies->peer, host.user());
    }
    fs::remove_all(folder);
}

TEST_F(LobbyPorts, TheSettingGivesTheFirstPortAndEachLobbyHeldAtOnceTheNextFreeOne) {
    const uint16_t base = freePorts(online::kLobbyPortCount + 1);
    ASSERT_NE(base, 0) << "no free ports to test with";
    PortSetting setting(std::to_string(base));

    EXPECT_EQ(openLobby("first").port, base);
    EXPECT_EQ(openLobby("second").port, base + 1) << "a second lobby at once";
    // Another program holds the next port, on one address only: it is passed over.
    const int other = holdPort(static_cast<uint16_t>(base + 2), kLoopback);
    ASSERT_GE(other, 0);
    EXPECT_EQ(openLobby("third").port, base + 3);
    ::close(other);
    // The first lobby closed: its port is the first free one again.
    closeFirst();
    EXPECT_EQ(openLobby("fourth").port, base);
}

// A host that ends a game and invites again keeps its port, though the last game's connection
// may still be closing on it: a forwarded port stays right.
TEST_F(LobbyPorts, TheNextGamesLobbyListensOnTheSamePort) {
    const uint16_t base = freePorts(2);
    ASSERT_NE(base, 0) << "no free ports to test with";
    PortSetting setting(std::to_string(base));
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        auto host = std::make_unique<Machine>(folder_, folder_ / "lobbies.txt", "host");
        auto viewer = std::make_unique<Machine>(folder_, folder_ / "lobbies.txt", "viewer");
        connectPair(*host, *viewer);
        if (HasFatalFailure()) return;
        EXPECT_EQ(portOf(host->lobbies->lobbyId), base);
        // The host closes first: its side of the connection is the one left closing.
        host.reset();
        viewer.reset();
    }
}

TEST_F(LobbyPorts, ALobbyThatFindsEveryPortInUseIsNotCreatedAndSaysWhy) {
    const uint16_t base = freePorts(online::kLobbyPortCount + 1);
    ASSERT_NE(base, 0) << "no free ports to test with";
    PortSetting setting(std::to_string(base));
    std::vector<int> held;
    for (unsigned p = base; p < base + online::kLobbyPortCount; ++p) {
        held.push_back(holdPort(static_cast<uint16_t>(p)));
        ASSERT_GE(held.back(), 0) << p;
    }
    const Opened refused = openLobby("host");
    EXPECT_EQ(refused.port, 0) << "not on the port after the last one either";
    EXPECT_EQ(refused.error, kLobbyErrorLimitExceeded);
    EXPECT_EQ(machines_.back()->lobbies->state, LobbyState::None);
    const std::string range = std::to_string(base) + " to " + std::to_string(base + online::kLobbyPortCount - 1);
    const std::string log = joined(refused.log);
    EXPECT_NE(log.find("ports " + range + " are all in use"), std::string::npos) << log;
    EXPECT_NE(log.find("VX_LOBBY_PORT"), std::string::npos) << log;

    // One port free again: the next lobby takes it.
    ::close(held[5]);
    held[5] = -1;
    EXPECT_EQ(openLobby("again").port, base + 5);
    for (int fd : held) {
        if (fd >= 0) ::close(fd);
    }
}

// Without a setting, or with one that is no port, lobbies listen from 47630 on: on the first of
// those ports that nothing on this machine holds.
TEST_F(LobbyPorts, WithoutAUsableSettingLobbiesListenFromTheDefaultPort) {
    ASSERT_EQ(online::kDefaultLobbyPort, 47630);
    const struct {
        std::optional<std::string> value;
        bool named;  // the log names the setting it could not use
    } cases[] = {
        {std::nullopt, false}, {"", false}, {"0", true}, {"65536", true}, {"4763O", true}, {"-47631", true}, {" 47631", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or("(unset)"));
        PortSetting setting(c.value);
        const Opened opened = openLobby("host");
        ASSERT_GE(opened.port, 47630);
        ASSERT_LT(opened.port, 47630 + online::kLobbyPortCount) << joined(opened.log);
        for (unsigned p = 47630; p < opened.port; ++p) EXPECT_FALSE(portFree(static_cast<uint16_t>(p))) << p;
        const std::string log = joined(opened.log);
        EXPECT_EQ(log.find("VX_LOBBY_PORT=" + c.value.value_or("") + " is not a port number") != std::string::npos,
                  c.named)
            << log;
        machines_.clear();
    }
}

}  // namespace
