#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "online/lobby_door.h"
#include "online/invitation_text.h"
#include "online/lobby_seal.h"
#include "online/lobby_wire.h"
#include "online/packets.h"
#include "online/steam_id.h"
#include "platform/log_line.h"
#include "platform/wiped.h"
#include "tests/harness/delayed_relay.h"
#include "tests/harness/door_stranger.h"
#include "tests/harness/loopback_listener.h"
#include "tests/harness/logged_lines.h"
#include "tests/harness/memory_scan.h"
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

// `m` opens a private lobby and, once it is open, knows its id.
bool opensPrivateLobby(Machine& m) {
    m.lobbies->createLobby(online::kLobbyPrivate);
    return pumpUntil({&m}, [&] { return m.lobbies->lobbyId != 0; });
}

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
    // The id of a lobby that nobody listens on any more; `invited`, when given, knows its secret.
    uint64_t deadLobby(Machine* invited = nullptr) {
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
        secrets_[id] = m->network->invitationText(id).substr(std::to_string(id).size() + 1);
        if (invited != nullptr) invitationTo(id, *m, *invited);
        return id;
    }
    // The registry's lines for the lobbies, each with its secret where this test knows it.
    void writeRegistry(const std::vector<uint64_t>& lobbies) {
        std::string text;
        for (uint64_t id : lobbies) {
            const std::string secret = secrets_.count(id) != 0 ? secrets_[id] : online::secretText(online::newLobbySecret());
            text += std::to_string(id) + " " + std::to_string(::getpid()) + " " + secret + "\n";
        }
        std::ofstream(registry_) << text;
    }
    // Keeps the secret of a lobby this test writes into the registry.
    void knowSecret(Machine& owner) {
        const uint64_t id = owner.lobbies->lobbyId;
        secrets_[id] = owner.network->invitationText(id).substr(std::to_string(id).size() + 1);
    }

    fs::path folder_;
    fs::path registry_;
    int dead_ = 0;
    std::map<uint64_t, std::string> secrets_;
};

TEST_F(Lobbies, AnInvitationJoinsTheOwnersLobbyAndBothFindTheirPeer) {
    auto owner = machine("owner");
    auto guest = machine("guest");
    std::string shown;
    std::string invitationShown;
    online::setInviteDialog([&](uint64_t, const std::string& text, const std::string& line) {
        invitationShown = text;
        shown = line;
    });
    owner->lobbies->createLobby(online::kLobbyPrivate);
    EXPECT_EQ(owner->lobbies->state, LobbyState::Creating);
    ASSERT_TRUE(pumpUntil({owner.get()}, [&] { return owner->lobbies->lobbyId != 0; }));
    online::setInviteDialog(nullptr);
    EXPECT_EQ(owner->lobbies->state, LobbyState::Owner);
    EXPECT_TRUE(owner->lobbies->isLobbyOwner());
    // The id, a dash and 128 bits of secret in hexadecimal.
    const std::string id = std::to_string(owner->lobbies->lobbyId);
    ASSERT_EQ(invitationShown.size(), id.size() + 1 + 32) << invitationShown;
    EXPECT_EQ(invitationShown.substr(0, id.size() + 1), id + "-");
    EXPECT_EQ(invitationShown.find_first_not_of("0123456789abcdef", id.size() + 1), std::string::npos);
    EXPECT_EQ(shown, "+connect_lobby " + invitationShown);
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
    knowSecret(*waiting);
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

    m->lobbies->joinLobby(deadLobby(m.get()));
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
    ASSERT_TRUE(opensPrivateLobby(*owner));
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
    guest->lobbies->joinLobby(invitation(*owner, *guest));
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
        {"a lobby whose owner has gone", deadLobby(guest.get())},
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
    ASSERT_TRUE(opensPrivateLobby(*owner));
    guest->lobbies->joinLobby(invitation(*owner, *guest));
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
    ASSERT_TRUE(opensPrivateLobby(*owner));
    guest->lobbies->joinLobby(invitation(*owner, *guest));
    ASSERT_TRUE(pumpUntil({owner.get(), guest.get()}, [&] { return owner->lobbies->peerFound; }));
    third->lobbies->joinLobby(invitation(*owner, *third));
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
        ASSERT_TRUE(opensPrivateLobby(*owner));
        Relay relay(owner->lobbies->lobbyId);
        guest->lobbies->joinLobby(invitation(*owner, *guest, relay.lobbyId()));
        ASSERT_TRUE(pumpUntil({owner.get(), guest.get()}, [&] { return owner->lobbies->peerFound; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        vxtest::LoggedLines logged;
        if (cut) {
            relay.cut();
        } else {
            guest->lobbies->leaveLobby();
        }
        ASSERT_TRUE(pumpUntil({owner.get(), guest.get()}, [&] { return !owner->lobbies->peerFound; }));
        // A cut is said on the host's side, where it only waits on; a guest that left said so itself.
        EXPECT_EQ(logged.holds("lobby " + std::to_string(owner->lobbies->lobbyId) +
                               ": the connection of the player who joined was lost before the game began"),
                  cut)
            << logged.text();
        EXPECT_EQ(owner->lobbies->peer, 0u);
        EXPECT_EQ(owner->lobbies->state, LobbyState::Owner) << "the lobby waits on";
        EXPECT_EQ(owner->lobbies->errorCode, 0);

        auto next = machine("next");
        next->lobbies->joinLobby(invitation(*owner, *next));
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

// A handshake given up keeps the peer, but not the mark of a handshake under way: the waiting
// screen starts one only while it is clear, and would otherwise wait for ever.
TEST(PeerChannelAlone, ClosingBeforeTheHandshakeCompletedKeepsThePeerAndEndsTheHandshake) {
    const fs::path folder = freshFolder("alone");
    Machine m(folder, {}, "m");
    m.p2p->startHandshake(online::kIndividualAccountBase | 5, true);
    m.p2p->closeSession();
    EXPECT_EQ(m.p2p->peer, online::kIndividualAccountBase | 5);
    EXPECT_FALSE(m.p2p->handshakeStarted);
    fs::remove_all(folder);
}

// A connect failure during the handshake ends it on either side. The member shows the failure;
// the host lets the member go (the front end frees its seat) and shows none, so that a stranger
// who joins and drops cannot take the host's game down with it.
TEST(PeerChannelAlone, AConnectFailureEndsTheHandshakeUnderWay) {
    const fs::path folder = freshFolder("failure");
    Machine m(folder, {}, "m");
    const uint64_t other = online::kIndividualAccountBase | 9;
    for (const bool host : {false, true}) {
        SCOPED_TRACE(host ? "host" : "member");
        m.p2p->connectError = 0;
        m.p2p->abandonedPeer = 0;
        m.p2p->startHandshake(other, host);
        m.p2p->onSessionConnectFail(other, online::kSessionErrorTimeout);
        EXPECT_FALSE(m.p2p->handshakeStarted);
        EXPECT_FALSE(m.p2p->connected);
        EXPECT_EQ(m.p2p->peer, 0u);
        EXPECT_EQ(m.p2p->connectError, host ? 0 : 4);
        EXPECT_EQ(m.p2p->abandonedPeer, host ? other : 0u);
    }
    // After a completed handshake the failure is the game's to show, as before.
    m.p2p->startHandshake(other, true);
    m.p2p->connected = true;
    m.p2p->handshakeStarted = false;
    m.p2p->onSessionConnectFail(other, online::kSessionErrorTimeout);
    EXPECT_EQ(m.p2p->connectError, 4);
    EXPECT_FALSE(m.p2p->handshakeStarted);
    fs::remove_all(folder);
}

// The member joins the host's new private lobby; each has found the other.
void bothInALobbyOfTheHost(Machine& host, Machine& member) {
    host.lobbies->createLobby(online::kLobbyPrivate);
    ASSERT_TRUE(pumpUntil({&host}, [&] { return host.lobbies->lobbyId != 0; }));
    member.lobbies->joinLobby(invitation(host, member));
    ASSERT_TRUE(pumpUntil({&host, &member}, [&] { return member.lobbies->peerFound && host.lobbies->peerFound; }));
}

// Each step of the handshake is bounded. A member that never answers the host's hello is let go
// by the host; a host that never says hello, or never replies to the member's answer, leaves the
// member with a time-out. Either way the session between them is closed.
TEST(PeerChannelAlone, AStepOfTheHandshakeThatTakesTooLongEndsIt) {
    const fs::path folder = freshFolder("bound");
    const fs::path registry = folder / "lobbies.txt";
    enum class Silent { Member, HostsHello, HostsReply };
    for (const Silent silent : {Silent::Member, Silent::HostsHello, Silent::HostsReply}) {
        SCOPED_TRACE(static_cast<int>(silent));
        Machine host(folder, registry, "host");
        Machine member(folder, registry, "member");
        ASSERT_NO_FATAL_FAILURE(bothInALobbyOfTheHost(host, member));
        for (Machine* m : {&host, &member}) m->p2p->handshakeStepLimit = std::chrono::milliseconds(600);
        vxtest::LoggedLines logged;
        // The silent side: a member that starts no handshake never answers; a host that starts
        // none never says hello; a host whose channel is never updated never replies.
        if (silent != Silent::Member) member.p2p->startHandshake(host.user(), false);
        if (silent != Silent::HostsHello) host.p2p->startHandshake(member.user(), true);
        std::vector<Machine*> ticking{&member};
        if (silent == Silent::Member) ticking = {&host, &member};
        if (silent == Silent::Member) {
            ASSERT_TRUE(pumpUntil(ticking, [&] { return host.p2p->abandonedPeer == member.user(); }));
            EXPECT_TRUE(logged.holds("the player who joined did not answer the game's hello within 0.6 s"))
                << logged.text();
            EXPECT_FALSE(host.p2p->handshakeStarted);
            EXPECT_EQ(host.p2p->connectError, 0);
        } else {
            ASSERT_TRUE(pumpUntil(ticking, [&] { return member.p2p->connectError != 0; }));
            EXPECT_EQ(member.p2p->connectError, online::kSessionErrorTimeout);
            EXPECT_FALSE(member.p2p->handshakeStarted);
            EXPECT_FALSE(member.p2p->connected);
        }
    }
    fs::remove_all(folder);
}

// A guest welcomed while its program is still starting answers the host's hello only once its
// front end runs, seconds later on a busy machine: the host, with the bound it has by default,
// keeps the seat for it, and the two are connected.
TEST(PeerChannelAlone, AGuestThatAnswersTheHelloSecondsLateIsStillTheHostsPeer) {
    const fs::path folder = freshFolder("late");
    const fs::path registry = folder / "lobbies.txt";
    Machine host(folder, registry, "host");
    Machine member(folder, registry, "member");
    ASSERT_NO_FATAL_FAILURE(bothInALobbyOfTheHost(host, member));
    host.p2p->startHandshake(member.user(), true);
    // The member's front end is still busy starting: only the host ticks, past what "a few
    // seconds" of a bound would allow.
    pumpFor({&host}, 7.0);
    EXPECT_EQ(host.p2p->abandonedPeer, 0u) << "the host gave the guest's seat away";
    EXPECT_TRUE(host.p2p->handshakeStarted);
    member.p2p->startHandshake(host.user(), false);
    EXPECT_TRUE(pumpUntil({&host, &member}, [&] { return host.p2p->connected && member.p2p->connected; }, 20.0))
        << "the late guest was not connected";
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

// Connects straight to the host's lobby socket, as a third party on the network would; from the
// loopback address `from` (host byte order) when given.
int rawConnection(uint64_t lobby, uint32_t from = 0) {
    uint32_t ip = 0;
    uint16_t port = 0;
    if (!online::lobbyEndpoint(lobby, ip, port)) return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (from != 0) {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(from);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
            ::close(fd);
            return -1;
        }
    }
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
    // A join without the secret, and data behind it: refused, and the data unread.
    const int fd2 = rawConnection(lobby);
    ASSERT_GE(fd2, 0);
    sendRawFrame(fd2, online::joinFrame(lobby, online::newLobbySecret(), online::newJoinNonce()));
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

// ---- Who gets in ----------------------------------------------------------------------------

// A join as a script on the network writes it: protocol 5, the lobby, a nonce and the proof a
// secret makes of it, and nothing of who joins.
std::vector<uint8_t> scriptJoin(uint64_t lobby, const online::LobbySecret& secret, const online::JoinNonce& nonce) {
    std::vector<uint8_t> join{1, 'V', 'X', 'L', 'B', 5};
    for (int i = 0; i < 8; ++i) join.push_back(static_cast<uint8_t>(lobby >> (8 * i)));
    join.insert(join.end(), nonce.begin(), nonce.end());
    const online::JoinProof proof = online::joinProof(secret, nonce);
    join.insert(join.end(), proof.begin(), proof.end());
    return join;
}
constexpr size_t kScriptJoinBytes = 6 + 8 + 32 + 32;
// Where a joiner's stream holds its user id: behind the join (4 + 78 bytes), past the length and
// the kind of the first sealed frame.
constexpr uint64_t kSealedUserAt = (4 + kScriptJoinBytes) + 4 + 1;

// The owner's answer to a join, read from `fd`: its nonce; false when something else came.
bool readAnswer(int fd, online::JoinNonce& nonce) {
    const std::vector<uint8_t> frame = readRawFrame(fd);
    if (frame.size() != 1 + nonce.size() || frame[0] != 8) return false;
    std::copy(frame.begin() + 1, frame.end(), nonce.begin());
    return true;
}

// A join with the lobby's secret on a connection of its own, answered by the owner: the
// connection, its seals keyed as the joiner's; -1 when it was not answered.
int answeredJoin(uint64_t lobby, const online::LobbySecret& secret, online::SealedStream& send,
                 online::SealedStream& receive) {
    const int fd = rawConnection(lobby);
    if (fd < 0) return -1;
    const online::JoinNonce mine = online::newJoinNonce();
    sendRawFrame(fd, scriptJoin(lobby, secret, mine));
    online::JoinNonce theirs{};
    if (!readAnswer(fd, theirs)) {
        ::close(fd);
        return -1;
    }
    online::keySession(secret, mine, theirs, false, send, receive);
    return fd;
}

// Who a script that knows the secret is, sealed as the joiner's first frame after the answer.
std::vector<uint8_t> memberFrame(online::SealedStream& send, uint64_t user, const std::string& name) {
    std::vector<uint8_t> plain{10};
    for (int i = 0; i < 8; ++i) plain.push_back(static_cast<uint8_t>(user >> (8 * i)));
    plain.push_back(static_cast<uint8_t>(name.size()));
    plain.insert(plain.end(), name.begin(), name.end());
    return send.seal(plain.data(), plain.size());
}

// Every whole frame that comes on `fd` until the other side closes it, which it must within
// `seconds` while `machines` tick; `closed` says whether it did.
std::vector<std::vector<uint8_t>> framesUntilClosed(int fd, const std::vector<Machine*>& machines, bool& closed,
                                                    double seconds = 20) {
    std::vector<uint8_t> bytes;
    closed = false;
    pumpUntil(
        machines,
        [&] {
            pollfd p{fd, POLLIN, 0};
            while (::poll(&p, 1, 0) == 1) {
                uint8_t chunk[4096];
                const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
                if (n <= 0) {
                    closed = true;
                    break;
                }
                bytes.insert(bytes.end(), chunk, chunk + n);
            }
            return closed;
        },
        seconds);
    std::vector<std::vector<uint8_t>> frames;
    for (size_t at = 0; bytes.size() - at >= 4;) {
        const size_t n = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<size_t>(bytes[at + 3]) << 24;
        if (bytes.size() - at - 4 < n) break;
        frames.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                            bytes.begin() + static_cast<std::ptrdiff_t>(at + 4 + n));
        at += 4 + n;
    }
    return frames;
}

online::LobbySecret secretOf(Machine& owner) {
    const uint64_t lobby = owner.lobbies->lobbyId;
    std::string text = owner.network->invitationText(lobby);
    online::LobbySecret secret{};
    const size_t dash = std::min(text.size(), std::to_string(lobby).size() + 1);
    const std::string_view digits = std::string_view(text).substr(dash);
    EXPECT_TRUE(online::readSecretText(digits, secret));
    platform::wipeText(text);  // the test's own copy, which a scan of this process would find
    return secret;
}

// Another version of the program on either end, older or newer: the owner refuses with a reason
// both log, and the joiner's front end names it; the owner's lobby stays open for a player of its
// own version. The owner reads no further than the version: an older join's layout, or a newer
// one's length, is not this one's.
TEST_F(Lobbies, APlayerOfAnotherVersionIsRefusedAndBothEndsSaySo) {
    auto owner = machine("owner");
    ASSERT_TRUE(opensPrivateLobby(*owner));
    const uint64_t lobby = owner->lobbies->lobbyId;
    std::vector<uint8_t> older{1, 'V', 'X', 'L', 'B', 4};  // the lobby and a nonce, no proof
    for (int i = 0; i < 8; ++i) older.push_back(static_cast<uint8_t>(lobby >> (8 * i)));
    older.insert(older.end(), online::kJoinNonceBytes, 0x11);
    std::vector<uint8_t> longer = scriptJoin(lobby, secretOf(*owner), online::newJoinNonce());
    longer[5] = 255;
    longer.insert(longer.end(), 100, 0x22);
    const struct {
        const char* what;
        std::vector<uint8_t> join;
    } cases[] = {
        {"protocol 4, whose join held no proof", older},
        {"protocol 6, laid out otherwise", {1, 'V', 'X', 'L', 'B', 6, 0xEE}},
        {"protocol 255 with the secret's proof, longer", longer},
    };
    vxtest::LoggedLines logged;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = rawConnection(lobby);
        ASSERT_GE(fd, 0);
        sendRawFrame(fd, c.join);
        bool closed = false;
        const auto heard = framesUntilClosed(fd, {owner.get()}, closed);
        EXPECT_TRUE(closed);
        EXPECT_EQ(heard, (std::vector<std::vector<uint8_t>>{{3, static_cast<uint8_t>(online::kEnterDifferentVersion)}}));
        ::close(fd);
    }
    // Counted, not a line each: the first at once.
    EXPECT_TRUE(logged.holds("lobby " + std::to_string(lobby) +
                             ": 1 join was turned away: 1 came from another version of the program"))
        << logged.text();
    EXPECT_EQ(owner->lobbies->state, LobbyState::Owner);
    EXPECT_FALSE(owner->lobbies->peerFound);
    auto guest = machine("guest");
    guest->lobbies->joinLobby(invitation(*owner, *guest));
    EXPECT_TRUE(pumpUntil({owner.get(), guest.get()}, [&] { return owner->lobbies->peerFound; }))
        << "a player of this version still gets in";

    // The joiner's end, against an owner of another version that refuses it.
    const vxtest::LoopbackListener listening(1, SOCK_NONBLOCK | SOCK_CLOEXEC);
    ASSERT_TRUE(listening.ok());
    const int listener = listening.fd();
    const uint64_t other = online::makeLobbyId(INADDR_LOOPBACK, listening.port());
    auto joiner = machine("joiner");
    joiner->network->rememberInvitation(other, online::newLobbySecret());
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
    ASSERT_EQ(join.size(), kScriptJoinBytes) << "the join of this program's protocol";
    EXPECT_EQ(join[5], 5);
    EXPECT_EQ(joiner->lobbies->errorCode, kLobbyErrorDifferentVersion);
    EXPECT_EQ(joiner->lobbies->state, LobbyState::None);
    EXPECT_NE(said.find("cannot join lobby " + std::to_string(other) + ": the other player runs a different version"),
              std::string::npos)
        << said;
    if (accepted >= 0) ::close(accepted);
}


// A first step of this version has one length: one that declares another is refused as soon as
// its head is read, not held at the door until it has sent that much or its time is up. Nothing
// goes back to it.
TEST_F(Lobbies, AJoinOfThisVersionWithAnotherLengthIsRefusedUnread) {
    for (const int change : {+1, -1}) {
        SCOPED_TRACE(change);
        auto owner = machine("owner" + std::to_string(change));  // a count of its own in the log
        ASSERT_TRUE(opensPrivateLobby(*owner));
        const uint64_t lobby = owner->lobbies->lobbyId;
        std::vector<uint8_t> join = scriptJoin(lobby, secretOf(*owner), online::newJoinNonce());
        join.resize(join.size() + change);
        vxtest::LoggedLines logged;
        const int fd = rawConnection(lobby);
        ASSERT_GE(fd, 0);
        // The length and the head only: what a door that waits for the whole frame would hold.
        std::vector<uint8_t> head(4);
        for (size_t i = 0; i < 4; ++i) head[i] = static_cast<uint8_t>(join.size() >> (8 * i));
        head.insert(head.end(), join.begin(), join.begin() + 6);
        ASSERT_EQ(::send(fd, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
        bool closed = false;
        EXPECT_TRUE(framesUntilClosed(fd, {owner.get()}, closed).empty());
        EXPECT_TRUE(closed);
        ::close(fd);
        EXPECT_TRUE(pumpUntil({owner.get()}, [&] { return logged.holds("join was turned away"); }, 10));
        EXPECT_TRUE(logged.holds(": 1 join was turned away: 1 sent something other than a join"))
            << "not the door's timer: " << logged.text();
        auto guest = machine("guest" + std::to_string(change));
        guest->lobbies->joinLobby(invitation(*owner, *guest));
        EXPECT_TRUE(pumpUntil({owner.get(), guest.get()}, [&] { return owner->lobbies->peerFound; }));
    }
}

// A stranger who knows the lobby's id (its address and port) but not its secret: without a proof,
// with a wrong secret's, with a proof right in either half only. The owner says "not allowed",
// the one refusal it sends in the clear, and nothing else: no answer, nothing of the game. A good
// guest's join recorded on the way and sent again gets nothing at all: its nonce was taken once.
// A real guest then joins at once.
TEST_F(Lobbies, AStrangerWithoutTheSecretGetsNothingAndTheNextGuestJoins) {
    auto owner = machine("owner");
    ASSERT_TRUE(opensPrivateLobby(*owner));
    const uint64_t lobby = owner->lobbies->lobbyId;

    std::vector<uint8_t> recorded;
    {
        auto first = machine("first");
        Relay relay(lobby);
        first->lobbies->joinLobby(invitation(*owner, *first, relay.lobbyId()));
        ASSERT_TRUE(pumpUntil({owner.get(), first.get()},
                              [&] { return owner->lobbies->peerFound && first->lobbies->peerFound; }));
        recorded = relay.joinerBytes();
        first->lobbies->leaveLobby();
        ASSERT_TRUE(pumpUntil({owner.get(), first.get()}, [&] { return !owner->lobbies->peerFound; }));
    }
    ASSERT_GT(recorded.size(), kSealedUserAt) << "the join and who joins";

    const online::LobbySecret secret = secretOf(*owner);
    auto withProof = [&](const std::function<void(std::vector<uint8_t>&)>& change) {
        std::vector<uint8_t> join(4);
        const std::vector<uint8_t> body = scriptJoin(lobby, secret, online::newJoinNonce());
        for (size_t i = 0; i < 4; ++i) join[i] = static_cast<uint8_t>(body.size() >> (8 * i));
        join.insert(join.end(), body.begin(), body.end());
        change(join);
        return join;
    };
    constexpr size_t kProofAt = 4 + 6 + 8 + 32;
    const struct {
        const char* what;
        std::vector<uint8_t> stream;
        bool refused;  // told "not allowed"; else nothing at all
    } cases[] = {
        {"a proof of zeros", withProof([](auto& j) { std::fill(j.begin() + kProofAt, j.end(), 0); }), true},
        {"a wrong secret's proof",
         withProof([&](auto& j) {
             const online::JoinNonce nonce = [&] {
                 online::JoinNonce n{};
                 std::copy(j.begin() + kProofAt - 32, j.begin() + kProofAt, n.begin());
                 return n;
             }();
             const online::JoinProof wrong = online::joinProof(online::newLobbySecret(), nonce);
             std::copy(wrong.begin(), wrong.end(), j.begin() + kProofAt);
         }),
         true},
        {"a proof right in its first half only",
         withProof([](auto& j) { for (size_t i = kProofAt + 16; i < j.size(); ++i) j[i] ^= 0x5A; }), true},
        {"a proof right in its second half only",
         withProof([](auto& j) { for (size_t i = kProofAt; i < kProofAt + 16; ++i) j[i] ^= 0x5A; }), true},
        {"a good guest's join and who it is, sent again", recorded, false},
        {"a good guest's join alone, sent again",
         std::vector<uint8_t>(recorded.begin(), recorded.begin() + 4 + kScriptJoinBytes), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = rawConnection(lobby);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::send(fd, c.stream.data(), c.stream.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.stream.size()));
        bool closed = false;
        const std::vector<std::vector<uint8_t>> heard = framesUntilClosed(fd, {owner.get()}, closed);
        ::close(fd);
        EXPECT_TRUE(closed) << "the owner ends the connection";
        if (c.refused) {
            EXPECT_EQ(heard, (std::vector<std::vector<uint8_t>>{{3, static_cast<uint8_t>(online::kEnterNotAllowed)}}));
        } else {
            EXPECT_TRUE(heard.empty()) << "not a byte back";
        }
        pumpFor({owner.get()}, 0.1);
        EXPECT_FALSE(owner->lobbies->peerFound);
        EXPECT_EQ(owner->lobbies->peer, 0u);
    }

    auto guest = machine("guest");
    guest->lobbies->joinLobby(invitation(*owner, *guest));
    ASSERT_TRUE(pumpUntil({owner.get(), guest.get()},
                          [&] { return owner->lobbies->peerFound && guest->lobbies->peerFound; }));
    EXPECT_EQ(owner->lobbies->peer, guest->user());
}

// The owner keeps the nonce of every join it took for as long as its lobby lives, and forgets
// none to make room: once it holds as many as it keeps, a new join is answered and then refused,
// sealed, as a full lobby's, and the log says so once; the first join's recording still gets
// nothing.
TEST_F(Lobbies, ALobbyThatTookAllTheJoinsItKeepsTakesNoMoreAndForgetsNone) {
    auto owner = machine("owner");
    ASSERT_TRUE(opensPrivateLobby(*owner));
    const uint64_t lobby = owner->lobbies->lobbyId;
    const online::LobbySecret secret = secretOf(*owner);
    vxtest::LoggedLines logged;
    std::vector<uint8_t> firstJoin;
    for (size_t i = 0; i < online::kJoinsKept; ++i) {
        const int fd = rawConnection(lobby);
        ASSERT_GE(fd, 0);
        const std::vector<uint8_t> join = scriptJoin(lobby, secret, online::newJoinNonce());
        if (i == 0) firstJoin = join;
        sendRawFrame(fd, join);
        online::JoinNonce theirs{};
        ASSERT_TRUE(readAnswer(fd, theirs)) << i;
        ::close(fd);
    }
    for (int extra = 0; extra < 2; ++extra) {
        online::SealedStream send, receive;
        const int fd = answeredJoin(lobby, secret, send, receive);
        ASSERT_GE(fd, 0);
        const std::vector<uint8_t> sealed = readRawFrame(fd);
        std::vector<uint8_t> refusal;
        EXPECT_TRUE(receive.open(sealed.data(), sealed.size(), refusal));
        EXPECT_EQ(refusal, (std::vector<uint8_t>{3, static_cast<uint8_t>(online::kEnterFull)}));
        ::close(fd);
    }
    const int again = rawConnection(lobby);
    ASSERT_GE(again, 0);
    sendRawFrame(again, firstJoin);
    bool closed = false;
    EXPECT_TRUE(framesUntilClosed(again, {owner.get()}, closed).empty()) << "the first join is not forgotten";
    EXPECT_TRUE(closed);
    ::close(again);
    const std::string full = "lobby " + std::to_string(lobby) + ": it took 4096 joins and takes no more";
    EXPECT_TRUE(logged.holds(full)) << logged.text();
    const std::string text = logged.text();
    EXPECT_EQ(text.find(full), text.rfind(full)) << "said once";
}

// Someone on the way sends a copy of the guest's first step ahead of the guest's own, which so
// comes second and gets nothing. The copy is answered, but cannot say who it is sealed: it takes
// no seat, and its connection ends within seconds. The guest tries again at once, with a nonce of
// its own, and is in on its next connection.
TEST_F(Lobbies, ACopyOfTheGuestsJoinSentAheadOfItTakesNoSeat) {
    auto owner = machine("owner");
    ASSERT_TRUE(opensPrivateLobby(*owner));
    const uint64_t lobby = owner->lobbies->lobbyId;
    auto guest = machine("guest");
    doortest::DelayedRelay relay(INADDR_LOOPBACK, std::chrono::milliseconds(150));
    relay.goTo(lobby);
    guest->lobbies->joinLobby(invitation(*owner, *guest, relay.lobbyId()));
    std::vector<uint8_t> seen;
    ASSERT_TRUE(pumpUntil({owner.get(), guest.get()}, [&] {
        seen = relay.firstStepOnItsWay();
        return seen.size() >= 4 + kScriptJoinBytes;
    }));
    const int copy = rawConnection(lobby);
    ASSERT_GE(copy, 0);
    ASSERT_EQ(::send(copy, seen.data(), 4 + kScriptJoinBytes, MSG_NOSIGNAL), static_cast<ssize_t>(4 + kScriptJoinBytes));
    online::JoinNonce answer{};
    EXPECT_TRUE(readAnswer(copy, answer)) << "the copy was first";

    ASSERT_TRUE(pumpUntil({owner.get(), guest.get()},
                          [&] { return owner->lobbies->peerFound && guest->lobbies->peerFound; }));
    EXPECT_EQ(owner->lobbies->peer, guest->user());
    EXPECT_EQ(relay.guestConnections(), 2u) << "in on its next connection";
    bool closed = false;
    EXPECT_TRUE(framesUntilClosed(copy, {owner.get(), guest.get()}, closed, 10).empty());
    EXPECT_TRUE(closed) << "the copy's connection ends";
    ::close(copy);
    EXPECT_EQ(owner->lobbies->peer, guest->user());

    // The owner's next lobby, which on the same port has the same id, has another secret: the
    // recording, sent there, is told nothing either, not even that it proves nothing. (Another
    // program may have taken the port meanwhile: the recording goes to the new lobby all the same.)
    guest->lobbies->leaveLobby();
    owner->lobbies->leaveLobby();
    ASSERT_TRUE(opensPrivateLobby(*owner));
    for (const int sent : {0, 1}) {
        const int again = rawConnection(owner->lobbies->lobbyId);
        ASSERT_GE(again, 0);
        ASSERT_EQ(::send(again, seen.data(), 4 + kScriptJoinBytes, MSG_NOSIGNAL),
                  static_cast<ssize_t>(4 + kScriptJoinBytes));
        closed = false;
        EXPECT_TRUE(framesUntilClosed(again, {owner.get()}, closed, 10).empty()) << "sent again, time " << sent;
        EXPECT_TRUE(closed) << "sent again, time " << sent;
        ::close(again);
    }
}

// Who joins (its user id and its name) crosses only sealed, after the answer: the bytes a relay
// sees of a join hold neither. A relay that changes the user id on the way gets nobody in: the
// owner lets in no one, the guest is told its entry failed, and the next guest joins.
TEST_F(Lobbies, WhoJoinsCrossesOnlySealedAndARelayCannotChangeIt) {
    auto owner = machine("owner");
    ASSERT_TRUE(opensPrivateLobby(*owner));
    const uint64_t lobby = owner->lobbies->lobbyId;
    {
        auto guest = machine("Quillon Ashgrove");
        Relay relay(lobby);
        guest->lobbies->joinLobby(invitation(*owner, *guest, relay.lobbyId()));
        ASSERT_TRUE(pumpUntil({owner.get(), guest.get()},
                              [&] { return owner->lobbies->peerFound && guest->lobbies->peerFound; }));
        EXPECT_EQ(owner->lobbies->peer, guest->user());
        EXPECT_EQ(owner->network->personaName(guest->user()), "Quillon Ashgrove");
        const std::vector<uint8_t> seen = relay.joinerBytes();
        ASSERT_GT(seen.size(), kSealedUserAt + 8);
        const std::string name = "Quillon";
        uint8_t user[8];
        for (int i = 0; i < 8; ++i) user[i] = static_cast<uint8_t>(guest->user() >> (8 * i));
        EXPECT_TRUE(std::search(seen.begin(), seen.end(), name.begin(), name.end()) == seen.end()) << "the name";
        EXPECT_TRUE(std::search(seen.begin(), seen.end(), user, user + 8) == seen.end()) << "the user id";
        guest->lobbies->leaveLobby();
        ASSERT_TRUE(pumpUntil({owner.get(), guest.get()}, [&] { return !owner->lobbies->peerFound; }));
    }
    {
        auto guest = machine("changed");
        Relay relay(lobby);
        relay.flipJoinerBit(kSealedUserAt);
        const uint64_t rejected = owner->network->rejectedFrames();
        guest->lobbies->joinLobby(invitation(*owner, *guest, relay.lobbyId()));
        ASSERT_TRUE(pumpUntil({owner.get(), guest.get()}, [&] { return guest->lobbies->errorCode != 0; }));
        EXPECT_EQ(guest->lobbies->errorCode, kLobbyErrorPeerLeft);
        EXPECT_EQ(guest->lobbies->state, LobbyState::None);
        pumpFor({owner.get()}, 0.2);
        EXPECT_FALSE(owner->lobbies->peerFound);
        EXPECT_EQ(owner->lobbies->peer, 0u);
        EXPECT_GT(owner->network->rejectedFrames(), rejected);
        EXPECT_EQ(owner->network->personaName(guest->user() ^ 1), "") << "nobody under the changed id";
    }
    auto next = machine("next");
    next->lobbies->joinLobby(invitation(*owner, *next));
    ASSERT_TRUE(pumpUntil({owner.get(), next.get()},
                          [&] { return owner->lobbies->peerFound && next->lobbies->peerFound; }));
    EXPECT_EQ(owner->lobbies->peer, next->user());
}

// One who knows the secret and stops at a step of the join, by going silent or going away, holds
// nothing for long: the owner ends its connection within a few seconds and the next guest joins.
// Those silent before they are let in come as many as the door holds from one address, and as
// many answered joins that never say who they are.
TEST_F(Lobbies, AJoinerThatStopsAtAnyStepFreesItsPlaceWithinSeconds) {
    auto owner = machine("owner");
    ASSERT_TRUE(opensPrivateLobby(*owner));
    const uint64_t lobby = owner->lobbies->lobbyId;
    const online::LobbySecret secret = secretOf(*owner);
    enum Step { kConnected, kJoinSent, kLetIn };
    const struct {
        const char* what;
        Step step;
        bool goes;
        int count;
    } cases[] = {
        {"connects and says nothing", kConnected, false, 4}, {"connects and goes", kConnected, true, 1},
        {"is answered and never says who", kJoinSent, false, 4}, {"is answered and goes", kJoinSent, true, 1},
        {"is let in and says nothing", kLetIn, false, 1},    {"is let in and goes", kLetIn, true, 1},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> fds;
        for (int i = 0; i < c.count; ++i) {
            const int fd = rawConnection(lobby);
            ASSERT_GE(fd, 0);
            fds.push_back(fd);
            if (c.step == kConnected) continue;
            const uint64_t user = online::kIndividualAccountBase | static_cast<uint32_t>(0x6000 + 16 * round + i);
            const online::JoinNonce mine = online::newJoinNonce();
            sendRawFrame(fd, scriptJoin(lobby, secret, mine));
            online::JoinNonce theirs{};
            ASSERT_TRUE(readAnswer(fd, theirs));
            if (c.step == kLetIn) {
                online::SealedStream send;
                online::SealedStream receive;
                online::keySession(secret, mine, theirs, false, send, receive);
                sendRawFrame(fd, memberFrame(send, user, "script"));
                ASSERT_TRUE(pumpUntil({owner.get()}, [&] { return owner->lobbies->peerFound; }));
                EXPECT_EQ(owner->lobbies->peer, user);
            }
        }
        const auto stopped = std::chrono::steady_clock::now();
        if (c.goes) {
            for (int fd : fds) ::close(fd);
        } else {
            for (int fd : fds) {
                bool closed = false;
                framesUntilClosed(fd, {owner.get()}, closed);
                EXPECT_TRUE(closed) << "the owner ends the connection of one that stopped";
                ::close(fd);
            }
            EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(10)) << "a few seconds";
        }
        ASSERT_TRUE(pumpUntil({owner.get()}, [&] { return !owner->lobbies->peerFound; }));

        auto guest = machine("guest" + std::to_string(round++));
        guest->lobbies->joinLobby(invitation(*owner, *guest));
        ASSERT_TRUE(pumpUntil({owner.get(), guest.get()},
                              [&] { return owner->lobbies->peerFound && guest->lobbies->peerFound; }));
        EXPECT_EQ(owner->lobbies->peer, guest->user());
        guest->lobbies->leaveLobby();
        ASSERT_TRUE(pumpUntil({owner.get(), guest.get()}, [&] { return !owner->lobbies->peerFound; }));
    }
}

// Whether the other side has ended `fd` (what came before the end is read and dropped); no wait.
bool endedNow(int fd) {
    for (;;) {
        uint8_t chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) continue;
        return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
}

// A stranger who knows only the address and port, on ten addresses, opens more connections than
// the door has places, more than each address's share, and says nothing on them. A guest who
// comes after the owner took them all (a connection that says nothing reaches the door only some
// time after it was made) is let in at once; each of the stranger's addresses keeps its share at
// most, and all of them the door's places at most.
TEST_F(Lobbies, AStrangerOnManyAddressesDoesNotKeepTheGuestOut) {
    auto owner = machine("owner");
    ASSERT_TRUE(opensPrivateLobby(*owner));
    const uint64_t lobby = owner->lobbies->lobbyId;
    vxtest::LoggedLines logged;
    constexpr size_t kAddresses = 10, kEach = online::kDoorPlacesPerAddress + 1;
    static_assert(kAddresses * online::kDoorPlacesPerAddress > online::kDoorPlaces, "every place taken");
    std::vector<std::vector<int>> stranger(kAddresses);
    for (size_t a = 0; a < kAddresses; ++a) {
        for (size_t i = 0; i < kEach; ++i) {
            const int fd = rawConnection(lobby, 0x7F000002 + static_cast<uint32_t>(a));
            ASSERT_GE(fd, 0);
            stranger[a].push_back(fd);
        }
    }
    // At the door: as many ended as the places cannot hold.
    const size_t beyond = kAddresses * kEach - online::kDoorPlaces;
    ASSERT_TRUE(pumpUntil({owner.get()}, [&] {
        size_t ended = 0;
        for (const auto& fds : stranger) ended += static_cast<size_t>(std::count_if(fds.begin(), fds.end(), endedNow));
        return ended >= beyond;
    })) << "the owner took the stranger's connections";

    auto guest = machine("guest");
    guest->lobbies->joinLobby(invitation(*owner, *guest));
    ASSERT_TRUE(pumpUntil({owner.get(), guest.get()},
                          [&] { return owner->lobbies->peerFound && guest->lobbies->peerFound; }));
    EXPECT_EQ(owner->lobbies->peer, guest->user());

    // The owner took each of the stranger's connections before the guest's.
    size_t open = 0;
    for (size_t a = 0; a < kAddresses; ++a) {
        const auto here = static_cast<size_t>(std::count_if(stranger[a].begin(), stranger[a].end(),
                                                            [](int fd) { return !endedNow(fd); }));
        EXPECT_LE(here, online::kDoorPlacesPerAddress) << "from 127.0.0." << 2 + a;
        open += here;
        for (int fd : stranger[a]) ::close(fd);
    }
    // The guest's join, whole as it came, took no place: the stranger may hold them all.
    EXPECT_LE(open, online::kDoorPlaces);
    EXPECT_TRUE(logged.holds("lobby " + std::to_string(lobby) + ": ")) << logged.text();
    EXPECT_TRUE(logged.holds(" gave way to a newer connection from their address")) << logged.text();
}

// Joins the door turns away are counted, whatever the reason, and the log hears of them at once,
// then at most every few seconds with how many went and why, not a line each: a stranger who
// sends wrong proofs or another version's joins as fast as it can does not fill the log.
TEST_F(Lobbies, TurnedAwayJoinsAreCountedInTheLogNotALineEach) {
    auto owner = machine("owner");
    ASSERT_TRUE(opensPrivateLobby(*owner));
    const uint64_t lobby = owner->lobbies->lobbyId;
    vxtest::LoggedLines logged;
    auto refused = [&](const std::vector<uint8_t>& join) {
        const int fd = rawConnection(lobby);
        ASSERT_GE(fd, 0);
        sendRawFrame(fd, join);
        bool closed = false;
        framesUntilClosed(fd, {owner.get()}, closed);
        EXPECT_TRUE(closed);
        ::close(fd);
    };
    refused(scriptJoin(lobby, online::newLobbySecret(), online::newJoinNonce()));
    ASSERT_TRUE(pumpUntil({owner.get()}, [&] { return !logged.lines().empty(); }));
    const std::string prefix = "lobby " + std::to_string(lobby) + ": ";
    EXPECT_EQ(logged.lines().front(), prefix + "1 join was turned away: 1 did not prove the lobby's secret");
    for (int i = 0; i < 3; ++i) refused(scriptJoin(lobby, online::newLobbySecret(), online::newJoinNonce()));
    for (int i = 0; i < 2; ++i) refused({1, 'V', 'X', 'L', 'B', 4, 0});
    EXPECT_EQ(logged.lines().size(), 1u) << "a few seconds before the next: " << logged.text();
    ASSERT_TRUE(pumpUntil({owner.get()}, [&] { return logged.lines().size() >= 2; }, 20)) << logged.text();
    EXPECT_EQ(logged.lines().size(), 2u) << logged.text();
    EXPECT_TRUE(logged.holds(" s, 5 joins were turned away: 3 did not prove the lobby's secret, 2 came from another "
                             "version of the program"))
        << logged.text();
}

// A guest a round trip of 60 ms away, as across a real network, whatever a stranger does at the
// door meanwhile: its join carries its proof, so it is settled as it arrives and never waits at
// the door for a stranger to push it out, also where the network hands the owner its connection a
// way's delay before its first bytes. On each try the guest is in on its first connection. Here
// the guest comes from 127.0.0.1 through a relay; the stranger from that address is on it.
TEST_F(Lobbies, AGuestAwayOnTheNetworkGetsInWhateverAStrangerDoesAtTheDoor) {
    auto owner = machine("owner");
    ASSERT_TRUE(opensPrivateLobby(*owner));
    const uint64_t lobby = owner->lobbies->lobbyId;
    using Way = doortest::DoorStranger::Way;
    using Options = doortest::DoorStranger::Options;
    // The door's share of the guest's address, and one more, which keeps the door turning
    // that address's oldest away.
    const Options guestsShare{static_cast<int>(online::kDoorPlacesPerAddress), 1, {}, {}};
    const Options beyondIt{static_cast<int>(online::kDoorPlacesPerAddress) + 1, 1, {}, {}};
    const struct {
        const char* what;
        Way way;
        bool guestsAddress;  // or addresses of its own
        Options options;
    } cases[] = {
        {"holds the door's share of the guest's address, silent", Way::HoldsSilent, true, guestsShare},
        {"holds one more than that, silent", Way::HoldsSilent, true, beyondIt},
        {"holds one more with all but the last byte of joins", Way::AllButTheLastByte, true, beyondIt},
        {"sends joins with a wrong proof from 32 addresses", Way::SaysWhoThenSilent, false, {32, 32, {}, {}}},
        {"sends joins with a wrong proof from 64 addresses", Way::SaysWhoThenSilent, false, {64, 64, {}, {}}},
        {"holds silent connections from 64 addresses", Way::HoldsSilent, false, {64, 64, {}, {}}},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Addresses of their own for each case, none of them the guest's: a closed connection's
        // ports wait a minute before another may have them.
        doortest::DoorStranger stranger(c.way, lobby, c.guestsAddress ? INADDR_LOOPBACK : doortest::strangerAddresses(),
                                        c.options);
        const size_t holds = std::min({static_cast<size_t>(c.options.threads), online::kDoorPlaces,
                                       online::kDoorPlacesPerAddress});
        ASSERT_TRUE(pumpUntil({owner.get()}, [&] {
            return stranger.openNow() >= holds || stranger.endedByHost() >= 100;
        })) << "the stranger is at the door";
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE("try " + std::to_string(attempt));
            vxtest::LoggedLines logged;
            auto guest = machine("guest" + std::to_string(round++));
            doortest::DelayedRelay relay(INADDR_LOOPBACK, std::chrono::milliseconds(30), true);
            relay.goTo(lobby);
            const auto start = std::chrono::steady_clock::now();
            guest->lobbies->joinLobby(invitation(*owner, *guest, relay.lobbyId()));
            ASSERT_TRUE(pumpUntil({owner.get(), guest.get()},
                                  [&] { return owner->lobbies->peerFound && guest->lobbies->peerFound; }));
            EXPECT_EQ(owner->lobbies->peer, guest->user());
            EXPECT_EQ(relay.guestConnections(), 1u) << "in on its first connection";
            EXPECT_FALSE(logged.holds("trying again")) << logged.text();
            // The stranger was at the door while the guest joined: holding connections there when
            // the guest's first bytes came, or having them ended meanwhile.
            const std::vector<doortest::Carried> carried = relay.carried();
            ASSERT_FALSE(carried.empty());
            EXPECT_GT(stranger.heldAt(carried.front().firstByteAtHost) +
                          stranger.endedBetween(start, std::chrono::steady_clock::now()),
                      0u)
                << "the pressure was real";
            guest->lobbies->leaveLobby();
            ASSERT_TRUE(pumpUntil({owner.get(), guest.get()}, [&] { return !owner->lobbies->peerFound; }));
        }
    }
}

// A joiner that knows the secret, as a script: its connection from `from`, its whole join sent
// `after` the connection is made, then who it is, sealed. True once the owner's sealed welcome
// came; the connection is closed either way.
bool scriptJoinsAfter(uint64_t lobby, const online::LobbySecret& secret, uint32_t from,
                      std::chrono::milliseconds after, uint64_t user) {
    const int fd = rawConnection(lobby, from);
    if (fd < 0) return false;
    std::this_thread::sleep_for(after);
    const online::JoinNonce mine = online::newJoinNonce();
    sendRawFrame(fd, scriptJoin(lobby, secret, mine));
    online::JoinNonce theirs{};
    bool welcomed = false;
    if (readAnswer(fd, theirs)) {
        online::SealedStream send, receive;
        online::keySession(secret, mine, theirs, false, send, receive);
        sendRawFrame(fd, memberFrame(send, user, "late"));
        const std::vector<uint8_t> sealed = readRawFrame(fd);
        std::vector<uint8_t> opened;
        welcomed = !sealed.empty() && receive.open(sealed.data(), sealed.size(), opened) && !opened.empty() &&
                   opened[0] == online::kWelcome;
    }
    ::close(fd);
    return welcomed;
}

// A joiner's first step comes some time after its connection: its own machine is busy, or the
// network delivered the handshake apart from the data. Meanwhile a stranger reopens connections
// from its address the moment the owner ends one, or holds the door's places from many
// addresses. Whenever the step comes, the joiner is let in on that connection, every time.
TEST_F(Lobbies, AJoinWhoseFirstStepComesLateIsLetInWhateverAStrangerHoldsAtItsAddress) {
    auto owner = machine("owner");
    ASSERT_TRUE(opensPrivateLobby(*owner));
    const uint64_t lobby = owner->lobbies->lobbyId;
    const online::LobbySecret secret = secretOf(*owner);
    using Way = doortest::DoorStranger::Way;
    const int share = static_cast<int>(online::kDoorPlacesPerAddress);
    const struct {
        const char* what;
        Way way;
        doortest::DoorStranger::Options options;
        bool joinersAddress;  // the stranger is on the joiner's address, or on addresses of its own
    } cases[] = {
        {"silent connections on its address", Way::HoldsSilent, {share, 1, {}, {}}, true},
        {"partial first steps on its address", Way::AllButTheLastByte, {share, 1, {}, {}}, true},
        {"partial first steps from 64 addresses", Way::AllButTheLastByte, {64, 64, {}, {}}, false},
    };
    constexpr int kTries = 6;
    int joiner = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The joiner's address, of its own for each case: a closed connection's ports wait a
        // minute before another may have them.
        const uint32_t joinersAddress = doortest::strangerAddresses();
        doortest::DoorStranger stranger(c.way, lobby, c.joinersAddress ? joinersAddress : doortest::strangerAddresses(),
                                        c.options);
        const uint64_t endedBefore = stranger.endedByHost();
        ASSERT_TRUE(pumpUntil({owner.get()}, [&] { return stranger.endedByHost() >= endedBefore + 4; }))
            << "the owner ends the stranger's connections";
        for (const int ms : {0, 5, 20, 50}) {
            int welcomed = 0;
            for (int t = 0; t < kTries; ++t) {
                const uint64_t user = online::kIndividualAccountBase | static_cast<uint32_t>(0x7400 + joiner++);
                if (scriptJoinsAfter(lobby, secret, joinersAddress, std::chrono::milliseconds(ms), user)) ++welcomed;
                // Its going frees the lobby's seat for the next.
                ASSERT_TRUE(pumpUntil({owner.get()}, [&] { return owner->network->personaName(user).empty(); }));
            }
            EXPECT_EQ(welcomed, kTries) << "its first step " << ms << " ms after its connection";
        }
    }
}

// The owner's socket thread held on a log line, as a busy machine holds it.
namespace held {
std::mutex lock;
std::condition_variable changed;
bool armed = false, holding = false;
std::vector<std::string> lines;
// Holds the owner's socket thread on the line a join that does not open logs, once armed.
void observe(const std::string& line) {
    std::unique_lock<std::mutex> guard(lock);
    lines.push_back(line);
    if (!armed || line.find("did not arrive as it was sent") == std::string::npos) return;
    armed = false;
    holding = true;
    changed.notify_all();
    changed.wait_for(guard, std::chrono::seconds(20), [] { return !holding; });
}
// Sees the log while it lives.
struct Observing {
    Observing() { platform::setLogObserver(&observe); }
    ~Observing() { platform::setLogObserver(nullptr); }
    Observing(const Observing&) = delete;
    Observing& operator=(const Observing&) = delete;
};
}  // namespace held

// The door reads what waits before it turns anyone away: a connection whose first step became
// whole meanwhile is settled, and so leaves a place, rather than giving way or keeping a
// stranger's connection from its place. Here the owner is held, as a busy machine is, while the
// last bytes of a waiting guest's first step and a newcomer's first bytes come, so that the owner
// meets the newcomer before it reads the guest: from the guest's own address, when a stranger's
// connection there is older than the guest's; from another address, when every place is taken and
// the guest's connection is the oldest of the busiest address.
TEST_F(Lobbies, TheDoorReadsWhatCameBeforeItTurnsAnyoneAway) {
    const struct {
        const char* what;
        int strangersFirst;  // the stranger's connections on the guest's address older than the guest's
        int others;          // other addresses each holding the door's share
        bool newcomerFromTheGuestsAddress;
    } cases[] = {
        {"a newcomer from the guest's address, a stranger's connection there the oldest", 1, 0, true},
        {"every place taken, the guest's the oldest connection", 0,
         static_cast<int>((online::kDoorPlaces - online::kDoorPlacesPerAddress) / online::kDoorPlacesPerAddress), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto owner = machine("owner");
        ASSERT_TRUE(opensPrivateLobby(*owner));
        const uint64_t lobby = owner->lobbies->lobbyId;
        const online::LobbySecret secret = secretOf(*owner);
        const uint32_t guestsAddress = doortest::strangerAddresses();
        const uint32_t elsewhere = doortest::strangerAddresses();
        auto partial = [&](uint32_t from) {
            const int fd = rawConnection(lobby, from);
            EXPECT_GE(fd, 0);
            std::vector<uint8_t> step = doortest::strangersFirstStep(lobby);
            step.pop_back();
            EXPECT_EQ(::send(fd, step.data(), step.size(), MSG_NOSIGNAL), static_cast<ssize_t>(step.size()));
            return fd;
        };
        std::vector<int> strangers;
        for (int i = 0; i < c.strangersFirst; ++i) strangers.push_back(partial(guestsAddress));
        const int guest = rawConnection(lobby, guestsAddress);
        ASSERT_GE(guest, 0);
        const online::JoinNonce mine = online::newJoinNonce();
        const std::vector<uint8_t> step = doortest::framed(scriptJoin(lobby, secret, mine));
        constexpr size_t kFirstPart = 40;
        ASSERT_EQ(::send(guest, step.data(), kFirstPart, MSG_NOSIGNAL), static_cast<ssize_t>(kFirstPart));
        while (strangers.size() + 1 < online::kDoorPlacesPerAddress) strangers.push_back(partial(guestsAddress));
        for (int a = 0; a < c.others; ++a) {
            for (size_t i = 0; i < online::kDoorPlacesPerAddress; ++i) strangers.push_back(partial(elsewhere + 1 + a));
        }

        // Held by a join that does not open, once all those are taken (they came before it).
        {
            std::lock_guard<std::mutex> guard(held::lock);
            held::lines.clear();
            held::armed = true;
        }
        const held::Observing observing;
        online::SealedStream send, receive;
        const int trigger = answeredJoin(lobby, secret, send, receive);
        ASSERT_GE(trigger, 0);
        sendRawFrame(trigger, std::vector<uint8_t>(40, 0x5A));
        bool holding = false;
        {
            std::unique_lock<std::mutex> guard(held::lock);
            holding = held::changed.wait_for(guard, std::chrono::seconds(20), [] { return held::holding; });
        }
        // Meanwhile: the rest of the guest's first step, and a newcomer with part of one.
        if (holding) {
            EXPECT_EQ(::send(guest, step.data() + kFirstPart, step.size() - kFirstPart, MSG_NOSIGNAL),
                      static_cast<ssize_t>(step.size() - kFirstPart));
            strangers.push_back(partial(c.newcomerFromTheGuestsAddress ? guestsAddress : elsewhere));
        }
        {
            std::lock_guard<std::mutex> guard(held::lock);
            held::holding = false;
            held::changed.notify_all();
        }
        ASSERT_TRUE(holding) << "the owner was not held";

        online::JoinNonce theirs{};
        EXPECT_TRUE(readAnswer(guest, theirs)) << "the guest's join was answered";
        // What the door turned away first, said at once: only those that said nothing in time.
        std::string said;
        EXPECT_TRUE(pumpUntil({owner.get()}, [&] {
            std::lock_guard<std::mutex> guard(held::lock);
            for (const std::string& line : held::lines) {
                if (line.find("turned away") == std::string::npos) continue;
                said = line;
                break;
            }
            return !said.empty();
        }, 20));
        EXPECT_EQ(said.find("gave way"), std::string::npos) << said;
        for (int fd : strangers) ::close(fd);
        ::close(guest);
        ::close(trigger);
    }
}

// What a joiner's network answered about its join.
struct JoinAnswers : online::ILobbyEvents {
    std::vector<int32_t> entered;
    void onLobbyCreated(int32_t, uint64_t) override {}
    void onLobbyEnter(uint64_t, int32_t response) override { entered.push_back(response); }
    void onChatUpdate(uint64_t, uint64_t, uint64_t, int32_t) override {}
    void onMatchList(int32_t) override {}
    void onJoinRequested(uint64_t, uint64_t) override {}
};

// A guest whose connection ends before its welcome without a refusal (turned away at a busy door,
// beaten by a copy of its own join, or cut on the way) connects again while its join's time lasts,
// with a nonce of its own and its proof, and tells its player nothing of it. Once its join was
// answered, a refusal only counts sealed: one in the clear, which anyone on the way could send,
// is no refusal, also of the kinds an owner says in the clear before its answer. Here the owner
// is this test: it ends the first connection once the join came, refuses in the clear on the next
// ones once it answered, and refuses sealed on the last, and the guest's one answer is that
// refusal. An owner that ends every connection leaves the guest with a failed join once its time
// is up, after a few tries, not a flood; one that is gone, at once. Each failed join says once in
// the log why.
TEST_F(Lobbies, AGuestEndedBeforeItsWelcomeTriesAgainWithinItsJoinTime) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::listen(listener, 64), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length), 0);
    const uint64_t lobby = online::makeLobbyId(INADDR_LOOPBACK, ntohs(at.sin_port));

    auto guest = machine("guest");
    JoinAnswers answers;
    guest->network->setLobbyEvents(&answers);
    const online::LobbySecret secret = online::newLobbySecret();
    guest->network->rememberInvitation(lobby, secret);
    auto knocked = [&] {
        pollfd p{listener, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    };
    // The next connection's join, which must prove the secret with a nonce not seen before.
    std::set<online::JoinNonce> nonces;
    auto nextJoin = [&](online::JoinNonce& nonce) {
        const bool again = pumpUntil({guest.get()}, knocked, 5);
        EXPECT_TRUE(again) << "it connects again";
        const int fd = again ? ::accept(listener, nullptr, nullptr) : -1;
        EXPECT_GE(fd, 0);
        const std::vector<uint8_t> join = readRawFrame(fd);
        EXPECT_EQ(join.size(), kScriptJoinBytes);
        if (join.size() != kScriptJoinBytes) return fd;
        std::copy(join.begin() + 14, join.begin() + 46, nonce.begin());
        EXPECT_TRUE(nonces.insert(nonce).second) << "a fresh nonce";
        EXPECT_TRUE(online::sameProof(join.data() + 46, online::joinProof(secret, nonce))) << "the secret's proof";
        return fd;
    };
    // Answers the join, and reads who joins sealed; the streams keyed as the owner's.
    auto answer = [&](int fd, const online::JoinNonce& nonce, online::SealedStream& send) {
        const online::JoinNonce mine = online::newJoinNonce();
        std::vector<uint8_t> frame{8};
        frame.insert(frame.end(), mine.begin(), mine.end());
        sendRawFrame(fd, frame);
        online::SealedStream receive;
        online::keySession(secret, nonce, mine, true, send, receive);
        const std::vector<uint8_t> sealed = readRawFrame(fd);
        std::vector<uint8_t> member;
        EXPECT_TRUE(receive.open(sealed.data(), sealed.size(), member));
        EXPECT_EQ(member.empty() ? 0 : member[0], 10) << "who joins";
    };

    vxtest::LoggedLines logged;
    const std::string cannot = "cannot join lobby " + std::to_string(lobby) + ": ";
    // What the log said of joins that failed.
    auto failures = [&] {
        std::vector<std::string> said;
        for (const std::string& line : logged.lines()) {
            if (line.find("cannot join") != std::string::npos) said.push_back(line);
        }
        return said;
    };
    guest->network->joinLobby(lobby);
    online::JoinNonce nonce{};
    ::close(nextJoin(nonce));
    int fd = nextJoin(nonce);
    EXPECT_TRUE(answers.entered.empty()) << "nothing said of the first";
    for (const int32_t clear : {online::kEnterFull, online::kEnterNotAllowed, online::kEnterDifferentVersion}) {
        SCOPED_TRACE("refused in the clear with " + std::to_string(clear));
        online::SealedStream send;
        answer(fd, nonce, send);
        sendRawFrame(fd, {3, static_cast<uint8_t>(clear)});
        const int next = nextJoin(nonce);
        ::close(fd);
        fd = next;
        EXPECT_TRUE(answers.entered.empty()) << "nothing said of it";
    }
    EXPECT_TRUE(failures().empty()) << logged.text();
    online::SealedStream sealing;
    answer(fd, nonce, sealing);
    const uint8_t full[2] = {3, static_cast<uint8_t>(online::kEnterFull)};
    sendRawFrame(fd, sealing.seal(full, sizeof full));
    ASSERT_TRUE(pumpUntil({guest.get()}, [&] { return !answers.entered.empty(); }, 10));
    EXPECT_EQ(answers.entered, std::vector<int32_t>{online::kEnterFull});
    ::close(fd);
    EXPECT_EQ(failures(), std::vector<std::string>{cannot + "its owner refused the join: its lobby is full"});
    logged.clear();

    // Every connection ended as it comes, within the fixture's join time of 2 s.
    answers.entered.clear();
    guest->network->rememberInvitation(lobby, secret);
    guest->network->joinLobby(lobby);
    int tries = 0;
    pumpUntil(
        {guest.get()},
        [&] {
            while (knocked()) {
                const int ended = ::accept(listener, nullptr, nullptr);
                if (ended >= 0) ::close(ended);
                ++tries;
            }
            return !answers.entered.empty();
        },
        10);
    EXPECT_EQ(answers.entered, std::vector<int32_t>{online::kEnterError});
    EXPECT_GE(tries, 2);
    EXPECT_LE(tries, 2000 / 100 + 1) << "one try a pause at most";
    const std::string turnedAway = cannot + "its connections were ended before the welcome each time (turned away at "
                                            "a busy door, or cut on the way)";
    EXPECT_EQ(failures(), std::vector<std::string>{turnedAway}) << logged.text();

    // Nobody at the lobby's port any more.
    ::close(listener);
    answers.entered.clear();
    logged.clear();
    guest->network->rememberInvitation(lobby, secret);
    guest->network->joinLobby(lobby);
    ASSERT_TRUE(pumpUntil({guest.get()}, [&] { return !answers.entered.empty(); }, 10));
    EXPECT_EQ(answers.entered, std::vector<int32_t>{online::kEnterError});
    EXPECT_EQ(failures(), std::vector<std::string>{cannot + "no answer from its owner (not there, or not reached in time)"});
    guest->network->setLobbyEvents(nullptr);
}

// A welcome that cannot go out (the guest's connection reset the moment it said who it is) lets
// nobody in: the owner's lobby hears of no member, neither entered nor, later, gone.
TEST_F(Lobbies, AWelcomeThatCannotGoOutLetsNobodyIn) {
    auto owner = machine("owner");
    ASSERT_TRUE(opensPrivateLobby(*owner));
    const uint64_t lobby = owner->lobbies->lobbyId;
    const online::LobbySecret secret = secretOf(*owner);
    struct Members : online::ILobbyEvents {
        std::vector<std::pair<uint64_t, int32_t>> changes;
        void onLobbyCreated(int32_t, uint64_t) override {}
        void onLobbyEnter(uint64_t, int32_t) override {}
        void onChatUpdate(uint64_t, uint64_t user, uint64_t, int32_t change) override {
            changes.emplace_back(user, change);
        }
        void onMatchList(int32_t) override {}
        void onJoinRequested(uint64_t, uint64_t) override {}
    } members;
    owner->network->setLobbyEvents(&members);
    // The reset races the owner's reading of who joins: each round is one way or the other.
    constexpr size_t kRounds = 20;
    for (size_t round = 0; round < kRounds; ++round) {
        const uint64_t user = online::kIndividualAccountBase | static_cast<uint32_t>(0x7100 + round);
        online::SealedStream send, receive;
        const int fd = answeredJoin(lobby, secret, send, receive);
        ASSERT_GE(fd, 0);
        sendRawFrame(fd, memberFrame(send, user, "reset"));
        const linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(fd);
        pumpFor({owner.get()}, 0.05);
    }
    pumpFor({owner.get()}, 0.5);
    owner->network->setLobbyEvents(nullptr);
    // Each member the lobby heard of entered before it went.
    std::set<uint64_t> entered, heardOf;
    for (const auto& [who, change] : members.changes) {
        heardOf.insert(who);
        if (change == online::kMemberEntered) entered.insert(who);
        if (change != online::kMemberEntered) {
            EXPECT_EQ(entered.count(who), 1u) << "a member never let in went";
        }
    }
    // And the welcome did fail to go out: a round the lobby heard nothing of.
    EXPECT_LT(heardOf.size(), kRounds) << "every member entered and went: no welcome failed";
}

// Each lobby has a secret of its own: the invitation to the last game, whose lobby had the same
// port and so the same id, is refused access.
TEST_F(Lobbies, AnOldInvitationDoesNotJoinTheNextLobbyOnTheSamePort) {
    auto owner = machine("owner");
    auto guest = machine("guest");
    ASSERT_TRUE(opensPrivateLobby(*owner));
    const online::LobbySecret oldSecret = secretOf(*owner);
    owner->lobbies->leaveLobby();
    ASSERT_TRUE(opensPrivateLobby(*owner));
    // On the same port the new lobby has the old one's id (another program may have taken the
    // port meanwhile: the old invitation is made to name the new lobby all the same).
    const uint64_t old = owner->lobbies->lobbyId;
    guest->network->rememberInvitation(old, oldSecret);

    ::testing::internal::CaptureStderr();
    guest->lobbies->joinLobby(old);
    const bool refused = pumpUntil({owner.get(), guest.get()}, [&] { return guest->lobbies->errorCode != 0; });
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(refused);
    EXPECT_EQ(guest->lobbies->errorCode, kLobbyErrorPeerLeft);
    EXPECT_EQ(guest->lobbies->state, LobbyState::None);
    EXPECT_FALSE(owner->lobbies->peerFound);
    EXPECT_NE(said.find("lobby " + std::to_string(old) + ": 1 join was turned away: 1 did not prove the lobby's secret"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("cannot join lobby " + std::to_string(old) + ": its owner did not take the invitation's secret"),
              std::string::npos)
        << said;

    guest->lobbies->errorCode = 0;
    guest->lobbies->joinLobby(invitation(*owner, *guest));
    EXPECT_TRUE(pumpUntil({owner.get(), guest.get()},
                          [&] { return owner->lobbies->peerFound && guest->lobbies->peerFound; }));
}

// FIND GAME joins by the registry, which so holds each open public lobby's secret: the file is
// the user's alone, also when an older program left it readable by others.
TEST_F(Lobbies, TheRegistryKeepsEachPublicLobbysSecretForItsUserAlone) {
    std::ofstream(registry_) << "";
    fs::permissions(registry_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                   fs::perms::others_read);
    auto owner = machine("owner");
    owner->lobbies->createLobby(online::kLobbyPublic);
    ASSERT_TRUE(pumpUntil({owner.get()}, [&] { return owner->lobbies->lobbyId != 0; }));
    EXPECT_EQ(fs::status(registry_).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    std::ifstream in(registry_);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string invitationText = owner->network->invitationText(owner->lobbies->lobbyId);
    const std::string secret = invitationText.substr(invitationText.find('-') + 1);
    EXPECT_EQ(text, std::to_string(owner->lobbies->lobbyId) + " " + std::to_string(::getpid()) + " " + secret + "\n");

    auto seeker = machine("seeker");
    seeker->lobbies->findLobby();
    ASSERT_TRUE(pumpUntil({owner.get(), seeker.get()},
                          [&] { return owner->lobbies->peerFound && seeker->lobbies->peerFound; }));
}

// After the join every frame is sealed: one changed on the way, sent twice, or sent back to the
// side that sealed it does not open, and the connection ends as a lost one on both sides;
// nothing changed reaches the game of either.
TEST(SealedFrames, AFrameChangedRepeatedOrReflectedOnTheWayEndsTheConnectionAsALostPeer) {
    enum Meddle { kFlip, kRepeat, kReflect };
    const struct {
        const char* what;
        Meddle meddle;
    } cases[] = {{"a bit flipped", kFlip}, {"sent twice", kRepeat}, {"sent back to the host", kReflect}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = freshFolder("meddled" + std::to_string(c.meddle));
        Machine host(folder, {}, "host");
        Machine viewer(folder, {}, "viewer");
        std::unique_ptr<Relay> relay;
        connectPair(host, viewer, [&](uint64_t lobby) {
            relay = std::make_unique<Relay>(lobby);
            return relay->lobbyId();
        });
        ASSERT_FALSE(HasFatalFailure());
        RecordingListener heard;
        RecordingListener heardByHost;
        viewer.p2p->addListener(&heard);
        host.p2p->addListener(&heardByHost);
        const std::vector<uint8_t> packet = pattern(1000, 11);
        switch (c.meddle) {
            case kFlip: relay->flipABit(); break;
            case kRepeat: relay->repeat(); break;
            case kReflect: relay->reflect(); break;
        }
        ASSERT_TRUE(host.p2p->send(packet.data(), packet.size()));
        const bool lost = pumpUntil(
            {&host, &viewer}, [&] { return host.p2p->connectError != 0 && viewer.p2p->connectError != 0; }, 15);
        EXPECT_TRUE(relay->meddled());
        EXPECT_TRUE(lost);
        for (Machine* m : {&host, &viewer}) {
            EXPECT_EQ(m->p2p->connectError, online::kSessionErrorTimeout) << m->network->userName();
            EXPECT_FALSE(m->p2p->connected);
        }
        std::vector<std::vector<uint8_t>> game;
        for (const auto& p : heard.packets) {
            if (p.size() == packet.size()) game.push_back(p);
        }
        // The first of two copies opens, though the end of the session may come before the game
        // takes it; a changed one never reaches the game, nor does one sent back.
        EXPECT_LE(game.size(), c.meddle == kRepeat ? 1u : 0u) << "only what was sent, and once at most";
        for (const auto& p : game) EXPECT_EQ(p, packet);
        for (const auto& p : heardByHost.packets) EXPECT_NE(p.size(), packet.size()) << "the host's own packet";
        viewer.p2p->removeListener(&heard);
        host.p2p->removeListener(&heardByHost);
        viewer.network->setSessionEvents(nullptr);
        relay.reset();
        fs::remove_all(folder);
    }
}

// Each direction has a key of its own: a frame sent back to the side that sealed it does not open
// there, even when it comes in its turn (both sides' first frame), while the other side opens it.
TEST(SealedFrames, AFrameSentBackToTheSideThatSealedItDoesNotOpen) {
    const online::LobbySecret secret = online::newLobbySecret();
    const online::JoinNonce joiner = online::newJoinNonce();
    const online::JoinNonce owner = online::newJoinNonce();
    for (const bool ownerSeals : {true, false}) {
        SCOPED_TRACE(ownerSeals ? "sealed by the owner" : "sealed by the joiner");
        online::SealedStream ownerSend, ownerReceive, joinerSend, joinerReceive;
        online::keySession(secret, joiner, owner, true, ownerSend, ownerReceive);
        online::keySession(secret, joiner, owner, false, joinerSend, joinerReceive);
        const std::vector<uint8_t> plain{5, 1, 2, 3};
        const std::vector<uint8_t> sealed = (ownerSeals ? ownerSend : joinerSend).seal(plain.data(), plain.size());
        std::vector<uint8_t> opened;
        EXPECT_FALSE((ownerSeals ? ownerReceive : joinerReceive).open(sealed.data(), sealed.size(), opened));
        EXPECT_TRUE((ownerSeals ? joinerReceive : ownerReceive).open(sealed.data(), sealed.size(), opened));
        EXPECT_EQ(opened, plain);
    }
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

// ---- The secret after its lobby -------------------------------------------------------------

// A lobby's secret is what lets a player in, for as long as the lobby is open; once both have left
// it for their game, and another program that listed a public lobby has seen it go, no copy of
// it is left in any of their memory (all in this process), in any form: its bytes, its text in
// either case, or part of that text. The game goes on. A private lobby is joined with the
// invitation, a public one found in the list of this machine's lobbies.
TEST(LobbySecrets, NoCopyOfTheSecretOutlivesTheLobby) {
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "public lobby, found" : "private lobby, invited");
        const fs::path folder = freshFolder(open ? "wiped-public" : "wiped-private");
        const fs::path registry = folder / "lobbies.txt";
        auto host = std::make_unique<Machine>(folder, registry, "host");
        auto viewer = std::make_unique<Machine>(folder, registry, "viewer");
        auto onlooker = std::make_unique<Machine>(folder, registry, "onlooker");
        const std::vector<Machine*> both{host.get(), viewer.get()};
        // Other public lobbies listed after the host's: the lists that read them grow past it.
        std::vector<std::unique_ptr<Machine>> others;
        if (open) {
            host->lobbies->createLobby(online::kLobbyPublic);
            ASSERT_TRUE(pumpUntil(both, [&] { return host->lobbies->lobbyId != 0; }));
            for (int i = 0; i < 6; ++i) {
                others.push_back(std::make_unique<Machine>(folder, registry, "other" + std::to_string(i)));
                others.back()->lobbies->createLobby(online::kLobbyPublic);
                ASSERT_TRUE(pumpUntil({others.back().get()}, [&] { return others.back()->lobbies->lobbyId != 0; }));
            }
            viewer->lobbies->findLobby();
            ASSERT_TRUE(pumpUntil(both, [&] { return viewer->lobbies->peerFound && host->lobbies->peerFound; }));
            host->p2p->startHandshake(host->lobbies->peer, true);
            viewer->p2p->startHandshake(viewer->lobbies->peer, false);
            ASSERT_TRUE(pumpUntil(both, [&] { return host->p2p->connected && viewer->p2p->connected; }));
        } else {
            connectPair(*host, *viewer);
            ASSERT_FALSE(HasFatalFailure());
        }
        // Another program of the user's lists the machine's lobbies: the public one, with its secret.
        onlooker->network->requestLobbyList();
        online::LobbySecret secret = secretOf(*host);
        std::vector<vxtest::SecretForm> forms = vxtest::secretForms(secret.data(), secret.size());
        online::wipeSecret(secret);
        ASSERT_TRUE(vxtest::scanMemory(::getpid(), forms));
        // The guest's join took the secret along and wiped it at the welcome; the full lobby is
        // no longer listed for the onlooker.
        EXPECT_GE(vxtest::placesOf(forms, "bytes"), 2u) << "the owner's lobby and its list of secrets, while it is open";
        host->lobbies->leaveLobby();
        viewer->lobbies->leaveLobby();
        // The lobby is no longer listed: the onlooker forgets it.
        onlooker->network->requestLobbyList();
        pumpFor({host.get(), viewer.get(), onlooker.get()}, 0.2);
        ASSERT_TRUE(vxtest::scanMemory(::getpid(), forms));
        EXPECT_EQ(vxtest::formsFound(forms), "");
        RecordingListener heard;
        viewer->p2p->addListener(&heard);
        const uint8_t stop = online::kMusicStopPacket;
        ASSERT_TRUE(host->p2p->send(&stop, 1));
        EXPECT_TRUE(pumpUntil(both, [&] { return !heard.packets.empty(); }));
        viewer->p2p->removeListener(&heard);
        others.clear();
        onlooker.reset();
        viewer.reset();
        host.reset();
        fs::remove_all(folder);
    }
}

// An invitation that will not be joined leaves no copy of its secret in the guest's memory: one
// declined during a game, one another invitation took the place of, one left waiting when the
// guest went looking for a public game instead, and one joined (the join takes the secret along,
// and forgets it at its welcome). An invitation still waiting is known, and is joined.
TEST(LobbySecrets, AnInvitationThatWillNotBeJoinedIsForgotten) {
    enum class Way { Declined, PastedOver, SearchedInstead, Joined };
    const struct {
        const char* name;
        Way way;
    } cases[] = {
        {"declined", Way::Declined},
        {"pasted over", Way::PastedOver},
        {"searched instead", Way::SearchedInstead},
        {"joined", Way::Joined},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = freshFolder("forgotten");
        const fs::path registry = folder / "lobbies.txt";
        auto host = std::make_unique<Machine>(folder, registry, "host");
        auto guest = std::make_unique<Machine>(folder, registry, "guest");
        const std::vector<Machine*> both{host.get(), guest.get()};
        host->lobbies->createLobby(c.way == Way::SearchedInstead ? online::kLobbyPublic : online::kLobbyPrivate);
        ASSERT_TRUE(pumpUntil(both, [&] { return host->lobbies->lobbyId != 0; }));
        // The invitation as Accept Invite hands it on: its lobby the host's, or one nobody holds.
        const uint64_t lobby = c.way == Way::Joined ? host->lobbies->lobbyId : online::makeLobbyId(INADDR_LOOPBACK, 1);
        online::LobbySecret secret = c.way == Way::Joined ? secretOf(*host) : online::newLobbySecret();
        std::vector<vxtest::SecretForm> forms = vxtest::secretForms(secret.data(), secret.size());
        guest->network->rememberInvitation(lobby, secret);
        guest->network->raiseJoinRequest(lobby, 0);
        online::wipeSecret(secret);
        ASSERT_TRUE(pumpUntil(both, [&] { return guest->lobbies->pendingJoin == lobby; }));
        const uint64_t later = online::makeLobbyId(INADDR_LOOPBACK, 2);
        switch (c.way) {
        case Way::Declined:
            guest->lobbies->dropPendingJoin();
            break;
        case Way::PastedOver:
            guest->network->rememberInvitation(later, online::newLobbySecret());
            guest->network->raiseJoinRequest(later, 0);
            ASSERT_TRUE(pumpUntil(both, [&] { return guest->lobbies->pendingJoin == later; }));
            EXPECT_NE(guest->network->invitationText(later), "") << "the invitation that waits is known";
            break;
        case Way::SearchedInstead:
            guest->lobbies->findLobby();
            ASSERT_TRUE(pumpUntil(both, [&] { return guest->lobbies->peerFound && host->lobbies->peerFound; }));
            EXPECT_EQ(guest->lobbies->pendingJoin, 0u);
            break;
        case Way::Joined:
            guest->lobbies->joinLobby(guest->lobbies->pendingJoin);
            guest->lobbies->pendingJoin = 0;
            ASSERT_TRUE(pumpUntil(both, [&] { return guest->lobbies->peerFound && host->lobbies->peerFound; }));
            break;
        }
        EXPECT_EQ(guest->network->invitationText(lobby), "");
        ASSERT_TRUE(vxtest::scanMemory(::getpid(), forms));
        // The host's own copies of its lobby's secret stay while the lobby is open: only the
        // joined lobby's is the host's.
        if (c.way == Way::Joined) {
            host->lobbies->leaveLobby();
            pumpFor(both, 0.2);
            ASSERT_TRUE(vxtest::scanMemory(::getpid(), forms));
        }
        EXPECT_EQ(vxtest::formsFound(forms), "");
        guest.reset();
        host.reset();
        fs::remove_all(folder);
    }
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

// The transport ends a lost connection on its own thread, and its failure event waits for the next
// callbacks. A tick whose peer channel update comes first already sees the loss as one, not as the
// peer's leaving (which the front end answers with the menu rather than the error screen), and
// the event that follows says nothing a second time once the error was taken.
TEST_F(LostPeer, AnUpdateBeforeTheFailureEventAlreadyReportsTheLoss) {
    relay_->cut();
    for (Machine* m : machines()) {
        const uint64_t peer = m->p2p->peer.load();
        ASSERT_NE(peer, 0u);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool active = true;
        while (m->network->getP2PSessionState(peer, active) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(m->network->getP2PSessionState(peer, active)) << "the connection was not ended";
        m->p2p->update();
        EXPECT_FALSE(m->p2p->connected) << m->network->userName();
        EXPECT_EQ(m->p2p->connectError.exchange(0), online::kSessionErrorTimeout) << m->network->userName();
    }
    pumpFor(machines(), 0.5);
    for (Machine* m : machines()) EXPECT_EQ(m->p2p->connectError, 0) << m->network->userName();
}

// This process's connected socket with its own port `local` (0: any) and its peer's `remote`;
// -1 when there is none. `local` is set to the socket's own port.
int connectedSocket(uint16_t& local, uint16_t remote) {
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_in own{};
        sockaddr_in peer{};
        socklen_t ownLength = sizeof own;
        socklen_t peerLength = sizeof peer;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &ownLength) != 0 || own.sin_family != AF_INET ||
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
            continue;
        }
        if ((local == 0 || ntohs(own.sin_port) == local) && ntohs(peer.sin_port) == remote) {
            local = ntohs(own.sin_port);
            return fd;
        }
    }
    return -1;
}

// Joins `host` and `viewer` and lets both leave the lobby, which keeps their session: the host's
// end of their connection, -1 (with the failure said) when there is none.
int hostEndOfAPair(Machine& host, Machine& viewer) {
    connectPair(host, viewer);
    if (::testing::Test::HasFatalFailure()) return -1;
    const uint64_t lobby = host.lobbies->lobbyId;
    host.lobbies->leaveLobby();
    viewer.lobbies->leaveLobby();
    uint32_t ip = 0;
    uint16_t port = 0;
    if (!online::lobbyEndpoint(lobby, ip, port)) {
        ADD_FAILURE() << "no endpoint in lobby " << lobby;
        return -1;
    }
    uint16_t viewerPort = 0;
    if (connectedSocket(viewerPort, port) < 0) {
        ADD_FAILURE() << "no viewer's end";
        return -1;
    }
    uint16_t hostPort = port;
    const int hostSide = connectedSocket(hostPort, viewerPort);
    if (hostSide < 0) ADD_FAILURE() << "no host's end";
    return hostSide;
}

// Counts the session failures the network raises, and hands every event on to the peer channel.
struct CountedSessionEvents : online::ISessionEvents {
    explicit CountedSessionEvents(SteamP2P& p2p) : channel(p2p) {}
    void onSessionRequest(uint64_t remote) override { channel.onSessionRequest(remote); }
    void onSessionConnectFail(uint64_t remote, uint8_t error) override {
        ++failures;
        channel.onSessionConnectFail(remote, error);
    }
    SteamP2P& channel;
    int failures = 0;
};

// A send that finds the connection broken may come before the socket thread does; the tick's
// update that follows at once reports the loss all the same, with its error, and the failure
// event comes once and says nothing a second time. The host's socket is shut for writing, as
// when the way out of its machine fails, and a packet is sent and the update run at once.
TEST(LostConnection, ASendThatFailsFirstIsReportedAsALossEveryTime) {
    const fs::path folder = freshFolder("sendfails");
    Machine host(folder, {}, "host");
    Machine viewer(folder, {}, "viewer");
    CountedSessionEvents events(*host.p2p);
    host.network->setSessionEvents(&events);
    const std::vector<uint8_t> packet = pattern(200, 5);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int hostSide = hostEndOfAPair(host, viewer);
        ASSERT_GE(hostSide, 0);
        events.failures = 0;

        ::shutdown(hostSide, SHUT_WR);
        host.p2p->send(packet.data(), packet.size());
        host.p2p->update();
        ASSERT_TRUE(pumpUntil({&host}, [&] { return !host.p2p->connected; }, 10));
        EXPECT_EQ(host.p2p->connectError.exchange(0), online::kSessionErrorTimeout);
        ASSERT_TRUE(pumpUntil({&host, &viewer}, [&] { return viewer.p2p->connectError != 0; }, 10));
        pumpFor({&host}, 0.05);
        EXPECT_EQ(events.failures, 1);
        EXPECT_EQ(host.p2p->connectError, 0) << "said once";
        viewer.p2p->connectError = 0;
        if (HasFailure()) break;
    }
    host.network->setSessionEvents(nullptr);
    fs::remove_all(folder);
}

// The loss of a connection that a send just broke is taken at once by whoever asks first, before
// the socket thread comes to it: the front end, asking in the same tick, must not take it for the
// other player's own leaving. Each round breaks the host's connection and asks at once.
TEST(LostConnection, TheLossOfAConnectionASendBrokeIsTakenAtOnce) {
    const fs::path folder = freshFolder("takeloss");
    Machine host(folder, {}, "host");
    Machine viewer(folder, {}, "viewer");
    const std::vector<uint8_t> packet = pattern(200, 6);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int hostSide = hostEndOfAPair(host, viewer);
        ASSERT_GE(hostSide, 0);
        ::shutdown(hostSide, SHUT_WR);
        EXPECT_FALSE(host.network->sendP2PPacket(viewer.user(), packet.data(), packet.size()));
        EXPECT_TRUE(host.network->takeSessionLoss(viewer.user())) << "a loss, not the viewer's leaving";
        EXPECT_FALSE(host.network->takeSessionLoss(viewer.user())) << "taken once";
        // Both ends let go of the session before the next round.
        host.p2p->closeSession();
        ASSERT_TRUE(pumpUntil({&host, &viewer}, [&] { return viewer.p2p->connectError != 0; }, 10));
        host.p2p->connectError = 0;
        viewer.p2p->connectError = 0;
        if (HasFailure()) break;
    }
    fs::remove_all(folder);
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
