#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

#include "online/packets.h"
#include "online/steam_id.h"
#include "tests/harness/logged_lines.h"
#include "tests/online/online_fixture.h"
#include "tests/online/relay.h"

namespace {

using namespace onlinetest;

std::vector<uint8_t> pattern(size_t size, uint32_t seed) {
    std::vector<uint8_t> p(size);
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : p) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return p;
}

// ---- Lobby ids and the command line ---------------------------------------------------------

TEST(LobbyIds, CarryTheListeningAddressAndPort) {
    const uint64_t id = online::makeLobbyId(0x7F000001, 40123);
    EXPECT_TRUE(online::isValidLobbyId(id));
    EXPECT_TRUE(online::isValidSteamId(id));
    uint32_t ip = 0;
    uint16_t port = 0;
    ASSERT_TRUE(online::lobbyEndpoint(id, ip, port));
    EXPECT_EQ(ip, 0x7F000001u);
    EXPECT_EQ(port, 40123);
    EXPECT_EQ(online::parseUInt64(std::to_string(id)), id) << "the printed id reads back";

    const uint64_t user = online::kIndividualAccountBase | 77;
    EXPECT_TRUE(online::isValidSteamId(user));
    EXPECT_FALSE(online::isValidLobbyId(user));
    EXPECT_FALSE(online::lobbyEndpoint(user, ip, port));
    EXPECT_FALSE(online::isValidSteamId(0));
    EXPECT_FALSE(online::isValidSteamId(online::kIndividualAccountBase)) << "account 0";
    EXPECT_FALSE(online::lobbyEndpoint(online::makeLobbyId(0x7F000001, 0), ip, port)) << "port 0";
}

TEST(LobbyIds, ParseUInt64TakesOnlyDigitsWithinSixtyFourBits) {
    struct Case {
        std::string text;
        uint64_t value;
    };
    const Case cases[] = {
        {"0", 0},
        {"123", 123},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", 0},   // one past the top
        {"99999999999999999999", 0},   // 20 digits, too large
        {"000000000000000000001", 0},  // 21 characters
        {"", 0},
        {"12a", 0},
        {"-1", 0},
        {" 12", 0},
        {"12 ", 0},
        {std::string("1\0" "2", 3), 0},
        {"+5", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(online::parseUInt64(c.text), c.value) << c.text;
}

TEST(LobbyIds, CommandLineLobbyNeedsAValidId) {
    const fs::path folder = freshFolder("cmdline");
    Machine m(folder, {}, "m");
    for (const char* text : {"not-a-lobby", "0", "12345", "99999999999999999999999"}) {
        m.lobbies->setCommandLineLobby(text);
        EXPECT_EQ(m.lobbies->pendingJoin, 0u) << text;
    }
    const uint64_t id = online::makeLobbyId(0x7F000001, 5000);
    m.lobbies->setCommandLineLobby(std::to_string(id));
    EXPECT_EQ(m.lobbies->pendingJoin, id);
    fs::remove_all(folder);
}

// ---- Lobbies --------------------------------------------------------------------------------

class Lobbies : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = freshFolder("lobbies");
        registry_ = folder_ / "lobbies.txt";
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::unique_ptr<Machine> machine(const std::string& name) {
        return std::make_unique<Machine>(folder_, registry_, name);
    }
    // The id of a lobby that nobody listens on any more.
    uint64_t deadLobby() {
        auto m = machine("dead" + std::to_string(dead_++));
        m->network->createLobby(online::kLobbyPrivate, 2);
        uint64_t id = 0;
        struct Catch : online::ILobbyEvents {
            uint64_t* id;
            void onLobbyCreated(int32_t, uint64_t lobby) override { *id = lobby; }
            void onLobbyEnter(uint64_t, int32_t) override {}
            void onChatUpdate(uint64_t, uint64_t, uint64_t, int32_t) override {}
            void onMatchList(int32_t) override {}
            void onJoinRequested(uint64_t, uint64_t) override {}
        } events;
        events.id = &id;
        m->network->setLobbyEvents(&events);
        m->service->runCallbacks();
        m->network->setLobbyEvents(nullptr);
        return id;
    }
    void writeRegistry(const std::vector<uint64_t>& lobbies) {
        std::string text;
        for (uint64_t id : lobbies) text += std::to_string(id) + " " + std::to_string(::getpid()) + "\n";
        std::ofstream(registry_) << text;
    }

    fs::path folder_;
    fs::path registry_;
    int dead_ = 0;
};

TEST_F(Lobbies, AnInvitationIdJoinsTheOwnersLobbyAndBothFindTheirPeer) {
    auto owner = machine("owner");
    auto guest = machine("guest");
    std::string shown;
    online::setInviteDialog([&](uint64_t, const std::string& line) { shown = line; });
    owner->lobbies->createLobby(online::kLobbyPrivate);
    EXPECT_EQ(owner->lobbies->state, LobbyState::Creating);
    ASSERT_TRUE(pumpUntil({owner.get()}, [&] { return owner->lobbies->lobbyId != 0; }));
    online::setInviteDialog(nullptr);
    EXPECT_EQ(owner->lobbies->state, LobbyState::Owner);
    EXPECT_TRUE(owner->lobbies->isLobbyOwner());
    EXPECT_EQ(shown, "+connect_lobby " + std::to_string(owner->lobbies->lobbyId));
    EXPECT_FALSE(fs::exists(registry_) && fs::file_size(registry_) > 0) << "a private lobby is not listed";

    guest->lobbies->setCommandLineLobby(shown.substr(std::strlen("+connect_lobby ")));
    ASSERT_NE(guest->lobbies->pendingJoin, 0u);
    guest->lobbies->joinLobby(guest->lobbies->pendingJoin);
    EXPECT_EQ(guest->lobbies->state, LobbyState::Joining);
    ASSERT_TRUE(pumpUntil({owner.get(), guest.get()},
                          [&] { return guest->lobbies->peerFound && owner->lobbies->peerFound; }));
    EXPECT_EQ(guest->lobbies->state, LobbyState::Member);
    EXPECT_EQ(guest->lobbies->peer, owner->user());
    EXPECT_EQ(owner->lobbies->peer, guest->user());
    EXPECT_FALSE(guest->lobbies->isLobbyOwner());
    EXPECT_EQ(guest->network->personaName(owner->user()), "owner");
}

TEST_F(Lobbies, FindGameFallsThroughDeadLobbiesToTheFirstThatAnswers) {
    auto waiting = machine("waiting");
    waiting->lobbies->createLobby(online::kLobbyPublic);
    ASSERT_TRUE(pumpUntil({waiting.get()}, [&] { return waiting->lobbies->lobbyId != 0; }));
    writeRegistry({deadLobby(), deadLobby(), waiting->lobbies->lobbyId});

    auto seeker = machine("seeker");
    seeker->lobbies->findLobby();
    EXPECT_EQ(seeker->lobbies->state, LobbyState::Searching);
    ASSERT_TRUE(pumpUntil({waiting.get(), seeker.get()}, [&] { return seeker->lobbies->peerFound; }));
    EXPECT_EQ(seeker->lobbies->state, LobbyState::Member);
    EXPECT_EQ(seeker->lobbies->searchIndex, 2);
    EXPECT_EQ(seeker->lobbies->peer, waiting->user());
    EXPECT_TRUE(pumpUntil({waiting.get(), seeker.get()}, [&] { return waiting->lobbies->peerFound; }));
}

TEST_F(Lobbies, WhenNoListedLobbyAnswersASearchOpensAPublicOne) {
    writeRegistry({deadLobby(), deadLobby(), deadLobby()});
    auto seeker = machine("seeker");
    seeker->lobbies->findLobby();
    ASSERT_TRUE(pumpUntil({seeker.get()}, [&] { return seeker->lobbies->state == LobbyState::Owner; }));
    EXPECT_EQ(seeker->lobbies->searchIndex, -1);
    EXPECT_EQ(seeker->lobbies->lobbyType, online::kLobbyPublic);
    EXPECT_EQ(seeker->lobbies->errorCode, 0);

    // The new lobby is listed, so the next seeker finds it.
    auto second = machine("second");
    second->lobbies->findLobby();
    ASSERT_TRUE(pumpUntil({seeker.get(), second.get()}, [&] { return second->lobbies->peerFound; }));
    EXPECT_EQ(second->lobbies->peer, seeker->user());
}

TEST_F(Lobbies, AnEmptyListCreatesAPublicLobbyAtOnce) {
    auto seeker = machine("seeker");
    seeker->lobbies->findLobby();
    seeker->service->runCallbacks();  // the match list
    EXPECT_EQ(seeker->lobbies->state, LobbyState::Creating);
    EXPECT_EQ(seeker->lobbies->matchCount, 0);
    ASSERT_TRUE(pumpUntil({seeker.get()}, [&] { return seeker->lobbies->state == LobbyState::Owner; }));
}

TEST_F(Lobbies, EnteringOnesOwnLobbyAsAJoinerLeavesItWithPeerLeft) {
    auto m = machine("m");
    m->lobbies->createLobby(online::kLobbyPrivate);
    ASSERT_TRUE(pumpUntil({m.get()}, [&] { return m->lobbies->lobbyId != 0; }));
    const uint64_t own = m->lobbies->lobbyId;
    m->lobbies->joinLobby(own);
    ASSERT_TRUE(pumpUntil({m.get()}, [&] { return m->lobbies->errorCode != 0; }));
    EXPECT_EQ(m->lobbies->errorCode, kLobbyErrorPeerLeft);
    EXPECT_EQ(m->lobbies->state, LobbyState::None);
    EXPECT_EQ(m->lobbies->lobbyId, 0u);
    EXPECT_EQ(m->network->getLobbyOwner(own), 0u) << "the lobby is gone";
}

TEST_F(Lobbies, CreationFailuresBecomeErrorCodesAndCreationWaitsForAJoin) {
    auto m = machine("m");
    struct Case {
        int32_t result;
        int32_t error;
    };
    const Case cases[] = {{online::kResultTimeout, 2}, {online::kResultFail, 3}, {online::kResultNoConnection, 1},
                          {online::kResultAccessDenied, 4}, {online::kResultLimitExceeded, 5}, {42, 0}};
    for (const Case& c : cases) {
        m->lobbies->errorCode = 0;
        m->lobbies->state = LobbyState::Creating;
        m->lobbies->onLobbyCreated(c.result, 0);
        EXPECT_EQ(m->lobbies->errorCode, c.error) << c.result;
        EXPECT_EQ(m->lobbies->state, LobbyState::None);
    }

    m->lobbies->joinLobby(deadLobby());
    ASSERT_EQ(m->lobbies->state, LobbyState::Joining);
    m->lobbies->createLobby(online::kLobbyPublic);
    EXPECT_EQ(m->lobbies->state, LobbyState::Joining) << "creating while joining does nothing";
    m->lobbies->findLobby();
    EXPECT_EQ(m->lobbies->state, LobbyState::Joining);
    ASSERT_TRUE(pumpUntil({m.get()}, [&] { return m->lobbies->errorCode != 0; }));
    EXPECT_EQ(m->lobbies->errorCode, kLobbyErrorPeerLeft) << "a failed join outside a search";
}

TEST_F(Lobbies, AnswersAboutOtherLobbiesOrStaleRequestsChangeNothing) {
    auto owner = machine("owner");
    auto guest = machine("guest");
    owner->lobbies->createLobby(online::kLobbyPrivate);
    ASSERT_TRUE(pumpUntil({owner.get()}, [&] { return owner->lobbies->lobbyId != 0; }));
    const uint64_t lobby = owner->lobbies->lobbyId;
    const uint64_t other = online::makeLobbyId(0x7F000001, 9);

    owner->lobbies->onChatUpdate(other, guest->user(), guest->user(), online::kMemberEntered);
    EXPECT_FALSE(owner->lobbies->peerFound);
    EXPECT_EQ(owner->lobbies->peer, 0u);
    owner->lobbies->onLobbyEnter(other, online::kEnterError);
    EXPECT_EQ(owner->lobbies->state, LobbyState::Owner);
    EXPECT_EQ(owner->lobbies->errorCode, 0);
    owner->lobbies->onMatchList(3);
    EXPECT_EQ(owner->lobbies->state, LobbyState::Owner) << "a match list nobody asked for";

    // A join abandoned before its answer: the late answer does not make it a member.
    guest->lobbies->joinLobby(lobby);
    guest->lobbies->leaveLobby();
    pumpFor({owner.get(), guest.get()}, 0.3);
    EXPECT_EQ(guest->lobbies->state, LobbyState::None);
    EXPECT_FALSE(guest->lobbies->peerFound);
    EXPECT_FALSE(owner->lobbies->peerFound);
}

// A join that cannot start ends in the error the waiting screen shows, never in a wait: an id of
// the right shape that names no lobby (the player's own id from the profile, another player's, a
// chat room's) is refused like a lobby that is not there, and so is a lobby whose owner has gone.
// An invitation accepted in the window brings such ids as readily as the command line.
TEST_F(Lobbies, AJoinThatCannotStartFailsWithPeerLeft) {
    auto guest = machine("guest");
    const uint64_t chatRoom = online::makeLobbyId(0x7F000001, 5000) & ~(uint64_t{online::kLobbyInstanceFlag} << 32);
    ASSERT_TRUE(online::isValidSteamId(chatRoom));
    const struct {
        const char* what;
        uint64_t id;
    } cases[] = {
        {"the player's own id", guest->service->userId()},
        {"another player's id", online::kIndividualAccountBase | 77},
        {"a chat room, no lobby", chatRoom},
        {"a lobby whose owner has gone", deadLobby()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(online::isValidSteamId(c.id));
        guest->lobbies->pendingJoin = c.id;  // as the front end joins an invitation
        guest->lobbies->joinLobby(c.id);
        guest->lobbies->pendingJoin = 0;
        ASSERT_TRUE(pumpUntil({guest.get()}, [&] { return guest->lobbies->errorCode != 0; }));
        EXPECT_EQ(guest->lobbies->errorCode, kLobbyErrorPeerLeft);
        EXPECT_EQ(guest->lobbies->state, LobbyState::None);
        EXPECT_EQ(guest->lobbies->lobbyId, 0u);
        guest->lobbies->errorCode = 0;  // as the error screen takes it
    }
}

TEST_F(Lobbies, TheOwnerLeavingBeforeTheGameTellsTheMemberPeerLeft) {
    auto owner = machine("owner");
    auto guest = machine("guest");
    owner->lobbies->createLobby(online::kLobbyPrivate);
    ASSERT_TRUE(pumpUntil({owner.get()}, [&] { return owner->lobbies->lobbyId != 0; }));
    guest->lobbies->joinLobby(owner->lobbies->lobbyId);
    ASSERT_TRUE(pumpUntil({owner.get(), guest.get()}, [&] { return owner->lobbies->peerFound; }));
    owner->lobbies->leaveLobby();
    ASSERT_TRUE(pumpUntil({owner.get(), guest.get()}, [&] { return guest->lobbies->errorCode != 0; }));
    EXPECT_EQ(guest->lobbies->errorCode, kLobbyErrorPeerLeft);
    EXPECT_EQ(owner->lobbies->errorCode, 0);
}

TEST_F(Lobbies, AThirdMachineIsRefusedAFullLobby) {
    auto owner = machine("owner");
    auto guest = machine("guest");
    auto third = machine("third");
    owner->lobbies->createLobby(online::kLobbyPrivate);
    ASSERT_TRUE(pumpUntil({owner.get()}, [&] { return owner->lobbies->lobbyId != 0; }));
    guest->lobbies->joinLobby(owner->lobbies->lobbyId);
    ASSERT_TRUE(pumpUntil({owner.get(), guest.get()}, [&] { return owner->lobbies->peerFound; }));
    third->lobbies->joinLobby(owner->lobbies->lobbyId);
    ASSERT_TRUE(pumpUntil({owner.get(), guest.get(), third.get()}, [&] { return third->lobbies->errorCode != 0; }));
    EXPECT_EQ(third->lobbies->state, LobbyState::None);
    EXPECT_EQ(owner->lobbies->peer, guest->user()) << "the member stays the owner's peer";
}

// What a machine's network answered about lobbies, straight from its events.
struct LobbyAnswers : online::ILobbyEvents {
    int32_t created = 0;
    uint64_t lobby = 0;
    int32_t matches = -1;
    void onLobbyCreated(int32_t result, uint64_t id) override {
        created = result;
        lobby = id;
    }
    void onLobbyEnter(uint64_t, int32_t) override {}
    void onChatUpdate(uint64_t, uint64_t, uint64_t, int32_t) override {}
    void onMatchList(int32_t count) override { matches = count; }
    void onJoinRequested(uint64_t, uint64_t) override {}
};

LobbyAnswers answersTo(Machine& m, const std::function<void()>& request) {
    LobbyAnswers answers;
    m.network->setLobbyEvents(&answers);
    request();
    m.service->runCallbacks();
    m.network->setLobbyEvents(nullptr);
    return answers;
}

// A process id pid_t cannot hold was cut to 0, which kill() answers for the caller's own group:
// 64 such lines filled the registry with "live" lobbies for ever.
TEST_F(Lobbies, RegistryLinesWhoseProcessIdDoesNotFitAreNotLive) {
    std::string text;
    for (uint16_t port = 1000; port < 1064; ++port) {
        text += std::to_string(online::makeLobbyId(0x7F000001, port)) + " 4294967296\n";
    }
    std::ofstream(registry_) << text;
    auto owner = machine("owner");
    const LobbyAnswers created = answersTo(*owner, [&] { owner->network->createLobby(online::kLobbyPublic, 2); });
    ASSERT_EQ(created.created, online::kResultOK);

    auto seeker = machine("seeker");
    const LobbyAnswers listed = answersTo(*seeker, [&] { seeker->network->requestLobbyList(); });
    ASSERT_EQ(listed.matches, 1);
    EXPECT_EQ(seeker->network->getLobbyByIndex(0), created.lobby);
}

// A public lobby nobody can find is no lobby: a registry that cannot be written fails the creation.
TEST_F(Lobbies, APublicLobbyThatCannotBeListedIsNotReportedCreated) {
    registry_ = folder_ / "no such folder" / "lobbies.txt";
    auto owner = machine("owner");
    vxtest::LoggedLines logged;
    const LobbyAnswers refused = answersTo(*owner, [&] { owner->network->createLobby(online::kLobbyPublic, 2); });
    const std::string log = logged.text();
    EXPECT_EQ(refused.created, online::kResultFail);
    EXPECT_EQ(refused.lobby, 0u);
    EXPECT_NE(log.find("lobby registry"), std::string::npos) << log;
    EXPECT_NE(log.find(": cannot lock " + registry_.string() + ".lock: No such file or directory"), std::string::npos)
        << "the reason: " << log;
    // A private lobby needs no registry.
    const LobbyAnswers created = answersTo(*owner, [&] { owner->network->createLobby(online::kLobbyPrivate, 2); });
    EXPECT_EQ(created.created, online::kResultOK);
    EXPECT_NE(created.lobby, 0u);
}

TEST_F(Lobbies, TheOwnerForgetsAMemberThatLeftOrWasCutOffAndTakesTheNext) {
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut off" : "left");
        auto owner = machine("owner");
        auto guest = machine("guest");
        owner->lobbies->createLobby(online::kLobbyPrivate);
        ASSERT_TRUE(pumpUntil({owner.get()}, [&] { return owner->lobbies->lobbyId != 0; }));
        Relay relay(owner->lobbies->lobbyId);
        guest->lobbies->joinLobby(relay.lobbyId());
        ASSERT_TRUE(pumpUntil({owner.get(), guest.get()}, [&] { return owner->lobbies->peerFound; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (cut) {
            relay.cut();
        } else {
            guest->lobbies->leaveLobby();
        }
        ASSERT_TRUE(pumpUntil({owner.get(), guest.get()}, [&] { return !owner->lobbies->peerFound; }));
        EXPECT_EQ(owner->lobbies->peer, 0u);
        EXPECT_EQ(owner->lobbies->state, LobbyState::Owner) << "the lobby waits on";
        EXPECT_EQ(owner->lobbies->errorCode, 0);

        auto next = machine("next");
        next->lobbies->joinLobby(owner->lobbies->lobbyId);
        ASSERT_TRUE(pumpUntil({owner.get(), next.get()}, [&] { return owner->lobbies->peerFound; }));
        EXPECT_EQ(owner->lobbies->peer, next->user());
    }
}

// ---- The peer channel -----------------------------------------------------------------------

using PeerChannel = ConnectedPair;

TEST_F(PeerChannel, TheHandshakeConnectsBothAndLeavingTheLobbyKeepsTheSession) {
    EXPECT_TRUE(host_->p2p->isHost);
    EXPECT_FALSE(viewer_->p2p->isHost);
    EXPECT_FALSE(host_->p2p->handshakeStarted);
    EXPECT_FALSE(viewer_->p2p->handshakeStarted);
    EXPECT_EQ(host_->p2p->peer, viewer_->user());
    EXPECT_EQ(viewer_->p2p->peer, host_->user());

    // Both leave the lobby when the waiting screen closes; the game goes on.
    host_->lobbies->leaveLobby();
    viewer_->lobbies->leaveLobby();
    RecordingListener heard;
    host_->p2p->addListener(&heard);
    const uint8_t input[12] = {online::kRemoteInputPacket, 1, 2, 3};
    ASSERT_TRUE(viewer_->p2p->send(input, sizeof input));
    ASSERT_TRUE(pumpUntil(machines(), [&] { return !heard.packets.empty(); }));
    EXPECT_EQ(heard.packets[0], std::vector<uint8_t>(input, input + 12));
    EXPECT_EQ(viewer_->lobbies->errorCode, 0) << "the host leaving its lobby after the handshake is no departure";
    EXPECT_TRUE(host_->p2p->connected);
    EXPECT_TRUE(viewer_->p2p->connected);
    host_->p2p->removeListener(&heard);
}

TEST_F(PeerChannel, AHelloReachingTheHostTwiceIsAnsweredTwice) {
    RecordingListener heard;
    viewer_->p2p->addListener(&heard);
    const uint8_t hello = online::kHelloPacket;
    host_->p2p->dispatchPacket(&hello, 1);
    host_->p2p->dispatchPacket(&hello, 1);
    EXPECT_TRUE(host_->p2p->connected);
    ASSERT_TRUE(pumpUntil(machines(), [&] { return heard.packets.size() == 2; }));
    for (const auto& p : heard.packets) EXPECT_EQ(p, std::vector<uint8_t>{online::kHelloReplyPacket});
    viewer_->p2p->removeListener(&heard);
}

TEST_F(PeerChannel, ClosingTheSessionEndsItOnBothSides) {
    host_->p2p->closeSession();
    EXPECT_EQ(host_->p2p->peer, 0u);
    EXPECT_FALSE(host_->p2p->connected);
    EXPECT_TRUE(host_->p2p->isHost) << "the role is kept";
    ASSERT_TRUE(pumpUntil(machines(), [&] { return !viewer_->p2p->connected; }));
    EXPECT_EQ(viewer_->p2p->peer, 0u);
    EXPECT_EQ(viewer_->p2p->connectError, 0) << "a closed session is no failure";
}

TEST_F(PeerChannel, APeerThatQuitsEndsTheSessionWithoutAnError) {
    host_->lobbies->leaveLobby();
    viewer_->lobbies->leaveLobby();
    viewer_.reset();  // closes its session on the way out
    ASSERT_TRUE(pumpUntil({host_.get()}, [&] { return !host_->p2p->connected; }));
    EXPECT_EQ(host_->p2p->peer, 0u);
    EXPECT_EQ(host_->p2p->connectError, 0);
}

TEST_F(PeerChannel, ConnectFailuresCountOnlyForTheCurrentPeer) {
    host_->p2p->onSessionConnectFail(viewer_->user() + 1, online::kSessionErrorTimeout);
    EXPECT_TRUE(host_->p2p->connected) << "an earlier peer's failure";
    EXPECT_EQ(host_->p2p->connectError, 0);
    host_->p2p->onSessionConnectFail(viewer_->user(), 0);
    EXPECT_FALSE(host_->p2p->connected);
    EXPECT_EQ(host_->p2p->connectError, 0) << "error 0 leaves connectError";
    host_->p2p->connected = true;
    host_->p2p->onSessionConnectFail(viewer_->user(), online::kSessionErrorNoRightsToApp);
    EXPECT_EQ(host_->p2p->connectError, 2);
    EXPECT_FALSE(host_->p2p->connected);
}

TEST(PeerChannelAlone, ClosingBeforeTheHandshakeCompletedKeepsThePeer) {
    const fs::path folder = freshFolder("alone");
    Machine m(folder, {}, "m");
    m.p2p->startHandshake(online::kIndividualAccountBase | 5, true);
    m.p2p->closeSession();
    EXPECT_EQ(m.p2p->peer, online::kIndividualAccountBase | 5);
    EXPECT_TRUE(m.p2p->handshakeStarted);
    fs::remove_all(folder);
}

TEST_F(PeerChannel, TheLargestPacketArrivesWholeAndALargerOneIsRefused) {
    const auto big = pattern(online::kMaxPeerPacket, 7);
    ASSERT_TRUE(host_->network->sendP2PPacket(viewer_->user(), big.data(), big.size()));
    const auto tooBig = pattern(online::kMaxPeerPacket + 1, 7);
    EXPECT_FALSE(host_->network->sendP2PPacket(viewer_->user(), tooBig.data(), tooBig.size()));
    std::vector<uint8_t> back(online::kMaxPeerPacket + 16);
    uint32_t size = 0;
    uint64_t from = 0;
    ASSERT_TRUE(pumpUntil({}, [&] { return viewer_->network->isP2PPacketAvailable(size); }));
    EXPECT_EQ(size, online::kMaxPeerPacket);
    ASSERT_TRUE(viewer_->network->readP2PPacket(back.data(), back.size(), size, from));
    back.resize(size);
    EXPECT_EQ(back, big);
    EXPECT_EQ(from, host_->user());
}

TEST_F(PeerChannel, TenThousandPacketsFromTwoThreadsArriveIntactAndInOrder) {
    constexpr int kPerThread = 5000;
    auto sender = [&](uint8_t stream) {
        for (int i = 0; i < kPerThread; ++i) {
            std::vector<uint8_t> p = pattern(16 + static_cast<size_t>(i % 700), static_cast<uint32_t>(i) * 3 + stream);
            p[0] = stream;
            std::memcpy(p.data() + 1, &i, sizeof i);
            ASSERT_TRUE(host_->network->sendP2PPacket(viewer_->user(), p.data(), p.size()));
        }
    };
    std::thread a(sender, uint8_t{1});
    std::thread b(sender, uint8_t{2});
    int next[3] = {0, 0, 0};
    int received = 0;
    std::vector<uint8_t> buffer(online::kMaxPeerPacket);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (received < 2 * kPerThread && std::chrono::steady_clock::now() < end) {
        uint32_t size = 0;
        uint64_t from = 0;
        if (!viewer_->network->readP2PPacket(buffer.data(), buffer.size(), size, from)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        const uint8_t stream = buffer[0];
        ASSERT_TRUE(stream == 1 || stream == 2);
        int index = 0;
        std::memcpy(&index, buffer.data() + 1, sizeof index);
        ASSERT_EQ(index, next[stream]) << "stream " << int{stream};
        std::vector<uint8_t> expected = pattern(16 + static_cast<size_t>(index % 700), static_cast<uint32_t>(index) * 3 + stream);
        expected[0] = stream;
        std::memcpy(expected.data() + 1, &index, sizeof index);
        ASSERT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + size), expected);
        ++next[stream];
        ++received;
    }
    a.join();
    b.join();
    EXPECT_EQ(received, 2 * kPerThread);
}

// Connects straight to the host's lobby socket, as a third party on the network would.
int rawConnection(uint64_t lobby) {
    uint32_t ip = 0;
    uint16_t port = 0;
    if (!online::lobbyEndpoint(lobby, ip, port)) return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(ip);
    to.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void sendRawFrame(int fd, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> frame(4);
    const auto n = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) frame[static_cast<size_t>(i)] = static_cast<uint8_t>(n >> (8 * i));
    frame.insert(frame.end(), body.begin(), body.end());
    ASSERT_EQ(::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL), static_cast<ssize_t>(frame.size()));
}

TEST_F(PeerChannel, AThirdPartysFramesAreIgnored) {
    RecordingListener heard;
    host_->p2p->addListener(&heard);
    const uint64_t lobby = host_->lobbies->lobbyId;
    const uint8_t input[12] = {online::kRemoteInputPacket};
    const uint64_t before = host_->network->rejectedFrames();

    // Data without joining, with a guessed token: the connection is dropped unread.
    int fd = rawConnection(lobby);
    ASSERT_GE(fd, 0);
    std::vector<uint8_t> data{5};
    data.insert(data.end(), 16, 0);
    data.insert(data.end(), input, input + sizeof input);
    sendRawFrame(fd, data);
    // A join naming the viewer: the lobby is full.
    std::vector<uint8_t> join{1, 'V', 'X', 'L', 'B', 2};
    for (int i = 0; i < 8; ++i) join.push_back(static_cast<uint8_t>(lobby >> (8 * i)));
    for (int i = 0; i < 8; ++i) join.push_back(static_cast<uint8_t>(viewer_->user() >> (8 * i)));
    join.push_back(0);
    const int fd2 = rawConnection(lobby);
    ASSERT_GE(fd2, 0);
    sendRawFrame(fd2, join);
    sendRawFrame(fd2, data);
    // A frame longer than any the protocol has.
    const int fd3 = rawConnection(lobby);
    ASSERT_GE(fd3, 0);
    const uint8_t huge[4] = {0xFF, 0xFF, 0xFF, 0x7F};
    ASSERT_EQ(::send(fd3, huge, 4, MSG_NOSIGNAL), 4);

    pumpFor(machines(), 0.3);
    EXPECT_TRUE(heard.packets.empty());
    EXPECT_GE(host_->network->rejectedFrames(), before + 2);
    // The third party is shut out: its connections end.
    for (int f : {fd, fd2, fd3}) {
        bool closed = false;
        for (int tries = 0; tries < 40 && !closed; ++tries) {
            pollfd p{f, POLLIN, 0};
            if (::poll(&p, 1, 50) != 1) continue;
            uint8_t bytes[64];
            closed = ::recv(f, bytes, sizeof bytes, MSG_DONTWAIT) == 0;
        }
        EXPECT_TRUE(closed);
        ::close(f);
    }
    // The real viewer still gets through.
    ASSERT_TRUE(viewer_->p2p->send(input, sizeof input));
    ASSERT_TRUE(pumpUntil(machines(), [&] { return heard.packets.size() == 1; }));
    host_->p2p->removeListener(&heard);
}

// Reads one whole frame's body from a blocking socket; empty when it ends first or takes over 2 s.
std::vector<uint8_t> readRawFrame(int fd) {
    std::vector<uint8_t> bytes;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    auto readSome = [&](size_t want) {
        while (bytes.size() < want && std::chrono::steady_clock::now() < end) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) != 1) continue;
            uint8_t chunk[256];
            const ssize_t n = ::recv(fd, chunk, std::min(sizeof chunk, want - bytes.size()), MSG_DONTWAIT);
            if (n <= 0) return false;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes.size() == want;
    };
    if (!readSome(4)) return {};
    const size_t length = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<size_t>(bytes[3]) << 24;
    if (length > 4096 || !readSome(4 + length)) return {};
    return std::vector<uint8_t>(bytes.begin() + 4, bytes.end());
}

// Another version of the program on either end: the owner refuses with a reason both log, and
// the joiner's front end names it; the owner's lobby stays open for a player of its own version.
TEST_F(Lobbies, APlayerOfAnotherVersionIsRefusedAndBothEndsSaySo) {
    auto owner = machine("owner");
    owner->lobbies->createLobby(online::kLobbyPrivate);
    ASSERT_TRUE(pumpUntil({owner.get()}, [&] { return owner->lobbies->lobbyId != 0; }));
    const uint64_t lobby = owner->lobbies->lobbyId;
    for (const uint8_t version : {uint8_t{1}, uint8_t{3}}) {
        SCOPED_TRACE("joiner of protocol " + std::to_string(version));
        const int fd = rawConnection(lobby);
        ASSERT_GE(fd, 0);
        // What follows the version is not this version's layout.
        vxtest::LoggedLines logged;
        sendRawFrame(fd, {1, 'V', 'X', 'L', 'B', version, 0xEE});
        pumpFor({owner.get()}, 0.2);
        const std::vector<uint8_t> refusal = readRawFrame(fd);
        const std::string said = logged.text();
        EXPECT_EQ(refusal, (std::vector<uint8_t>{3, static_cast<uint8_t>(online::kEnterDifferentVersion)}));
        EXPECT_NE(said.find("lobby " + std::to_string(lobby) +
                            ": a player was refused: the other player runs a different version (its protocol " +
                            std::to_string(version) + ", this program's 2)"),
                  std::string::npos)
            << said;
        ::close(fd);
    }
    EXPECT_EQ(owner->lobbies->state, LobbyState::Owner);
    EXPECT_FALSE(owner->lobbies->peerFound);
    auto guest = machine("guest");
    guest->lobbies->joinLobby(lobby);
    EXPECT_TRUE(pumpUntil({owner.get(), guest.get()}, [&] { return owner->lobbies->peerFound; }))
        << "a player of this version still gets in";

    // The joiner's end, against an owner of another version that refuses it.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    socklen_t length = sizeof at;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length), 0);
    const uint64_t other = online::makeLobbyId(INADDR_LOOPBACK, ntohs(at.sin_port));
    auto joiner = machine("joiner");
    vxtest::LoggedLines logged;
    joiner->lobbies->joinLobby(other);
    int accepted = -1;
    std::vector<uint8_t> join;
    const bool answered = pumpUntil({joiner.get()}, [&] {
        if (accepted < 0) accepted = ::accept(listener, nullptr, nullptr);
        if (accepted < 0 || !join.empty()) return joiner->lobbies->errorCode != 0;
        join = readRawFrame(accepted);
        sendRawFrame(accepted, {3, static_cast<uint8_t>(online::kEnterDifferentVersion)});
        return false;
    });
    const std::string said = logged.text();
    EXPECT_TRUE(answered);
    ASSERT_GE(join.size(), 6u);
    EXPECT_EQ(join[5], 2) << "the join names this program's protocol";
    EXPECT_EQ(joiner->lobbies->errorCode, kLobbyErrorDifferentVersion);
    EXPECT_EQ(joiner->lobbies->state, LobbyState::None);
    EXPECT_NE(said.find("cannot join lobby " + std::to_string(other) + ": the other player runs a different version"),
              std::string::npos)
        << said;
    if (accepted >= 0) ::close(accepted);
    ::close(listener);
}

TEST_F(PeerChannel, ListenersMayComeAndGoDuringTheFanOut) {
    RecordingListener later;
    RecordingListener removedByFirst;
    struct Changer : INetworkListener {
        SteamP2P* p2p = nullptr;
        INetworkListener* toRemove = nullptr;
        INetworkListener* toAdd = nullptr;
        int calls = 0;
        void onPacket(const uint8_t*, int) override {
            ++calls;
            p2p->removeListener(toRemove);
            p2p->addListener(toAdd);
            p2p->removeListener(this);
        }
    } changer;
    changer.p2p = viewer_->p2p.get();
    changer.toRemove = &removedByFirst;
    changer.toAdd = &later;
    viewer_->p2p->addListener(&changer);
    viewer_->p2p->addListener(&changer);  // present once only
    viewer_->p2p->addListener(&removedByFirst);
    const uint8_t stop = online::kMusicStopPacket;
    viewer_->p2p->dispatchPacket(&stop, 1);
    EXPECT_EQ(changer.calls, 1);
    EXPECT_TRUE(removedByFirst.packets.empty()) << "removed before its turn";
    viewer_->p2p->dispatchPacket(&stop, 1);
    EXPECT_EQ(changer.calls, 1);
    EXPECT_EQ(later.packets.size(), 1u);
    viewer_->p2p->removeListener(&later);
}

// ---- Lost peers ---------------------------------------------------------------------------

// A connected pair whose connection runs through a relay, so that the test can break it; each
// tick does 5 ms of other work between the callbacks and the peer channel's update, as the
// application's does.
class LostPeer : public ConnectedPair {
protected:
    void SetUp() override {
        folder_ = freshFolder("lost");
        host_ = std::make_unique<Machine>(folder_, fs::path{}, "host");
        viewer_ = std::make_unique<Machine>(folder_, fs::path{}, "viewer");
        connectPair(*host_, *viewer_, [&](uint64_t lobby) {
            relay_ = std::make_unique<Relay>(lobby);
            return relay_->lobbyId();
        });
        host_->lobbies->leaveLobby();
        viewer_->lobbies->leaveLobby();
        host_->otherWork = viewer_->otherWork = std::chrono::milliseconds(5);
    }
    void TearDown() override {
        ConnectedPair::TearDown();
        relay_.reset();
    }
    bool bothReportedLost() { return host_->p2p->connectError != 0 && viewer_->p2p->connectError != 0; }
    void expectLostWithTheirError() {
        for (Machine* m : machines()) {
            EXPECT_EQ(m->p2p->connectError, online::kSessionErrorTimeout) << m->network->userName();
            EXPECT_FALSE(m->p2p->connected);
        }
    }

    std::unique_ptr<Relay> relay_;
};

TEST_F(LostPeer, ACutConnectionIsReportedWithItsErrorOnBothSides) {
    relay_->cut();
    ASSERT_TRUE(pumpUntil(machines(), [&] { return bothReportedLost(); }));
    expectLostWithTheirError();
}

// A frozen peer (a stopped machine, a dead route) closes nothing: only its silence tells. The
// host goes on sending large frames meanwhile, and none of its sends may hold up its tick.
TEST_F(LostPeer, AFrozenPeerIsReportedWithinSecondsAndSendsNeverHoldUpTheTick) {
    const std::vector<uint8_t> frame = pattern(60000, 3);
    relay_->freeze();
    const auto frozen = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration longestSend{};
    int sent = 0;
    ASSERT_TRUE(pumpUntil(
        machines(),
        [&] {
            const auto before = std::chrono::steady_clock::now();
            if (host_->p2p->send(frame.data(), frame.size())) ++sent;
            longestSend = std::max(longestSend, std::chrono::steady_clock::now() - before);
            return bothReportedLost();
        },
        20));
    const auto noticed = std::chrono::steady_clock::now() - frozen;
    expectLostWithTheirError();
    EXPECT_LT(noticed, std::chrono::seconds(8)) << "a few seconds of silence";
    EXPECT_GE(sent, 10) << "the host's sends went on while the peer was frozen";
    // A send only queues (it used to wait up to 10 s for the socket); the margin is for a
    // heavily loaded machine's scheduling alone.
    EXPECT_LT(longestSend, std::chrono::seconds(3));
}

// Heartbeats of the transport's own keep a peer that sends nothing and runs no tick for longer
// than the silence limit (a paused game) from being taken for a lost one.
TEST_F(PeerChannel, APeerThatSendsNothingAndRunsNoTickIsNotLost) {
    pumpFor({host_.get()}, 4.0);
    EXPECT_TRUE(host_->p2p->connected);
    EXPECT_EQ(host_->p2p->connectError, 0);
    RecordingListener heard;
    host_->p2p->addListener(&heard);
    const uint8_t input[12] = {online::kRemoteInputPacket, 9};
    ASSERT_TRUE(viewer_->p2p->send(input, sizeof input));
    EXPECT_TRUE(pumpUntil(machines(), [&] { return heard.packets.size() == 1; }));
    EXPECT_TRUE(viewer_->p2p->connected);
    host_->p2p->removeListener(&heard);
}

}  // namespace
