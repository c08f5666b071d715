// Two machines in one test process: each with its own callback queue, local network (lobbies on
// 127.0.0.1, ephemeral ports), lobby manager and peer channel, and a pump that runs both as the
// application's tick would, until a condition holds or a time limit passes.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/invitation_text.h"
#include "online/local_network.h"
#include "online/local_service.h"
#include "online/steam_lobby_manager.h"
#include "online/steam_p2p.h"

namespace onlinetest {

namespace fs = std::filesystem;

inline fs::path freshFolder(const std::string& name) {
    const fs::path p = fs::temp_directory_path() /
                       ("vx-online-" + std::to_string(::getpid()) + "-" + name + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

struct Machine {
    Machine(const fs::path& folder, const fs::path& registry, const std::string& name) {
        service = online::LocalOnlineService::open(folder / name);
        online::NetworkConfig config;
        config.address = INADDR_LOOPBACK;
        config.registry = registry;
        config.userName = name;
        config.callbacks = service.get();
        config.joinTimeoutMilliseconds = 2000;
        network = std::make_unique<online::LocalNetwork>(config);
        lobbies = std::make_unique<SteamLobbyManager>(*network);
        p2p = std::make_unique<SteamP2P>(*network);
    }
    ~Machine() {
        p2p.reset();
        lobbies.reset();
        network.reset();
    }
    // One tick's online part, with the rest of the tick's work (`otherWork`) between the
    // callbacks and the peer channel's update, as in the application.
    void tick() {
        service->runCallbacks();
        if (otherWork.count() > 0) std::this_thread::sleep_for(otherWork);
        p2p->update();
    }
    uint64_t user() const { return network->userId(); }

    std::unique_ptr<online::LocalOnlineService> service;
    std::unique_ptr<online::LocalNetwork> network;
    std::unique_ptr<SteamLobbyManager> lobbies;
    std::unique_ptr<SteamP2P> p2p;
    std::chrono::milliseconds otherWork{0};
};

// Ticks every machine until `done` holds; false when it did not within `seconds`: generous, since
// a loaded machine running the sanitizers takes seconds where an idle one takes milliseconds, and
// what comes ends the wait at once.
inline bool pumpUntil(const std::vector<Machine*>& machines, const std::function<bool()>& done, double seconds = 60.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        for (Machine* m : machines) m->tick();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (Machine* m : machines) m->tick();
    return done();
}

// Ticks for a while, for checks that something does not happen.
inline void pumpFor(const std::vector<Machine*>& machines, double seconds) {
    pumpUntil(machines, [] { return false; }, seconds);
}

// The lobby `owner` holds, as its invitation reaches `guest`: the guest learns the lobby's secret
// and is given the id to join: the lobby's own, or `as` (a relay's, which leads to the lobby).
inline uint64_t invitationTo(uint64_t lobby, Machine& owner, Machine& guest, uint64_t as = 0) {
    const std::string text = owner.network->invitationText(lobby);
    std::string_view id;
    std::string_view secretText;
    bool hasSecret = false;
    online::splitInvitationText(text, id, secretText, hasSecret);
    online::LobbySecret secret{};
    EXPECT_TRUE(hasSecret && online::readSecretText(secretText, secret)) << "no invitation to lobby " << lobby;
    const uint64_t joined = as != 0 ? as : lobby;
    guest.network->rememberInvitation(joined, secret);
    return joined;
}
inline uint64_t invitation(Machine& owner, Machine& guest, uint64_t as = 0) {
    return invitationTo(owner.lobbies->lobbyId, owner, guest, as);
}

// Puts the viewer into a private lobby of the host's, joined by the invitation, and completes
// the hello handshake. `route`, when given, makes the lobby's id into the one the viewer joins.
inline void connectPair(Machine& host, Machine& viewer, const std::function<uint64_t(uint64_t)>& route = {}) {
    const std::vector<Machine*> both{&host, &viewer};
    host.lobbies->createLobby(online::kLobbyPrivate);
    ASSERT_TRUE(pumpUntil(both, [&] { return host.lobbies->lobbyId != 0; }));
    viewer.lobbies->joinLobby(invitation(host, viewer, route ? route(host.lobbies->lobbyId) : 0));
    ASSERT_TRUE(pumpUntil(both, [&] { return viewer.lobbies->peerFound && host.lobbies->peerFound; }));
    host.p2p->startHandshake(host.lobbies->peer, true);
    viewer.p2p->startHandshake(viewer.lobbies->peer, false);
    ASSERT_TRUE(pumpUntil(both, [&] { return host.p2p->connected && viewer.p2p->connected; }));
}

// A host and a viewer in a private lobby of the host's, joined by the invitation id, with the
// hello handshake completed.
class ConnectedPair : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = freshFolder("pair");
        host_ = std::make_unique<Machine>(folder_, folder_ / "lobbies.txt", "host");
        viewer_ = std::make_unique<Machine>(folder_, folder_ / "lobbies.txt", "viewer");
        connect();
    }
    void TearDown() override {
        viewer_.reset();
        host_.reset();
        fs::remove_all(folder_);
    }

    void connect() { connectPair(*host_, *viewer_); }

    std::vector<Machine*> machines() { return {host_.get(), viewer_.get()}; }

    fs::path folder_;
    std::unique_ptr<Machine> host_;
    std::unique_ptr<Machine> viewer_;
};

// Keeps every packet it is given.
struct RecordingListener : INetworkListener {
    std::vector<std::vector<uint8_t>> packets;
    void onPacket(const uint8_t* data, int size) override { packets.emplace_back(data, data + size); }
};

}  // namespace onlinetest
