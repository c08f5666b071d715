// The door's rules alone: who gives way to a newcomer, and what the log is told of it.
#include "online/lobby_door.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using online::Clock;
using online::DoorRefusal;
using online::Waiting;

// Addresses of the table.
constexpr uint32_t kA = 0x7F000002, kB = 0x7F000003, kC = 0x7F000004, kD = 0x7F000005, kE = 0x7F000006;

// A connection that arrived `ms` milliseconds after the start.
Waiting at(uint32_t address, int ms) { return {address, Clock::time_point() + std::chrono::milliseconds(ms)}; }

TEST(LobbyDoor, ANewcomerIsNeverTheOneTurnedAway) {
    const size_t none = 99;
    // Small limits, so that each rule shows with a few connections: 6 places, 3 from one address.
    const online::DoorLimits limits{6, 3};
    const struct {
        const char* what;
        std::vector<Waiting> waiting;
        uint32_t newcomer;
        size_t gives;  // index into `waiting`, or `none`
        DoorRefusal why;
    } cases[] = {
        {"nobody waits", {}, kA, none, {}},
        {"its address below its share, places left", {at(kA, 1), at(kA, 2), at(kB, 3)}, kA, none, {}},
        // The oldest is not the first listed, nor the last.
        {"its address holds its share: that address's oldest",
         {at(kB, 0), at(kA, 20), at(kA, 5), at(kA, 9)}, kA, 2, DoorRefusal::SameAddress},
        {"its address holds its share of full places: still that address's oldest",
         {at(kB, 0), at(kB, 1), at(kA, 20), at(kA, 5), at(kA, 9), at(kC, 2)}, kA, 3, DoorRefusal::SameAddress},
        {"one place left", {at(kA, 0), at(kA, 1), at(kB, 2), at(kB, 3), at(kC, 4)}, kD, none, {}},
        {"full: the oldest of the address that holds the most",
         {at(kC, 0), at(kB, 1), at(kB, 2), at(kA, 30), at(kA, 10), at(kA, 20)}, kD, 4, DoorRefusal::Full},
        {"full, the newcomer's own address the busiest below its share",
         {at(kC, 0), at(kD, 1), at(kB, 2), at(kE, 3), at(kA, 8), at(kA, 4)}, kA, 5, DoorRefusal::Full},
        {"full, two busiest: the older of them, listed last",
         {at(kA, 0), at(kA, 9), at(kB, 2), at(kB, 50), at(kC, 3), at(kB, 1)}, kD, 5, DoorRefusal::Full},
        {"full, one each from six addresses: the oldest",
         {at(kA, 4), at(kB, 7), at(kC, 5), at(kE, 1), at(0x7F000007, 9), at(0x7F000008, 2)}, kD, 3,
         DoorRefusal::Full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DoorRefusal why = DoorRefusal::SeenBefore;
        const size_t gives = online::whoGivesWay(c.waiting, c.newcomer, limits, why);
        if (c.gives == none) {
            EXPECT_EQ(gives, c.waiting.size()) << "room for the newcomer";
        } else {
            EXPECT_EQ(gives, c.gives);
            EXPECT_EQ(why, c.why);
        }
    }
}

// The log hears of refused joins at once, then at most once every few seconds, with how many
// went and why; nothing while nothing is refused.
TEST(LobbyDoor, RefusalsAreSaidAtOnceThenAtMostEveryFewSeconds) {
    online::DoorTally tally;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(tally.reportIfDue(start), "");
    tally.count(DoorRefusal::SaidNothing, 77);
    EXPECT_EQ(tally.reportIfDue(start), "lobby 77: 1 join was turned away: 1 said nothing in time");
    EXPECT_EQ(tally.reportIfDue(start + std::chrono::seconds(1)), "") << "nothing new";

    for (int i = 0; i < 3; ++i) tally.count(DoorRefusal::SameAddress, 77);
    tally.count(DoorRefusal::Full, 77);
    tally.count(DoorRefusal::NotAJoin, 77);
    for (int i = 0; i < 2; ++i) tally.count(DoorRefusal::WrongProof, 77);
    tally.count(DoorRefusal::OtherVersion, 77);
    tally.count(DoorRefusal::SeenBefore, 77);
    EXPECT_EQ(tally.reportIfDue(start + std::chrono::milliseconds(4999)), "") << "too soon after the last";
    EXPECT_EQ(tally.reportIfDue(start + std::chrono::seconds(5)),
              "lobby 77: in the last 5 s, 9 joins were turned away: 3 gave way to a newer "
              "connection from their address, 1 gave way when every place was taken, 1 sent something other "
              "than a join, 2 did not prove the lobby's secret, 1 came from another version of the program, 1 "
              "repeated a join taken before");
    EXPECT_EQ(tally.reportIfDue(start + std::chrono::seconds(60)), "") << "counted afresh";
}

}  // namespace
