// The door of a lobby this process owns: who may wait at it, who gives way to whom, and for how
// long. Anyone who knows the lobby's address and port can connect. The kernel hands a connection
// over once its first bytes came (online/lobby_ports.cpp), or a second later without them; it is
// read as it is taken, and a whole first step (the join, which carries its proof of the lobby's
// secret) is settled at once: answered, refused or ended. So only connections that have not sent
// a whole first step wait at the door, a guest that knows the secret never does, and what the
// others may hold is bounded per address and in all. A newcomer always gets a place: one who
// holds many connections open, or opens them as fast as it can, pushes out its own connections
// (or, from many addresses, the oldest of the busiest address).
//
// What it turns away is counted and said in the log at most once every few seconds, so that a
// stranger at the door shows there without filling the log.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "online/lobby_clock.h"

namespace online {

// Connections waiting at the door, from everyone, and from one address.
inline constexpr size_t kDoorPlaces = 32;
inline constexpr size_t kDoorPlacesPerAddress = 4;
// A guest whose connection ended before its welcome, without a refusal, knocks again after this
// pause, as long as its join's time lasts.
inline constexpr std::chrono::milliseconds kKnockPause{100};
// The joins a lobby takes in its life (their proofs good): the nonce of each is kept for as long
// as the lobby's secret lives, so that a recording of one is taken no second time. Forgetting
// old ones would let their recordings in again, so a lobby that took this many takes no more.
inline constexpr size_t kJoinsKept = 4096;
// The joins earlier lobbies took, kept past their lobby's end (the next lobby on the port has the
// same id): a recording of one proves nothing under the new secret, and is told nothing, not
// even "not allowed". Only that silence rests on them, so the oldest are forgotten first.
inline constexpr size_t kEarlierJoinsKept = 4096;
// The shortest time between two of the log's lines about refused joins.
inline constexpr std::chrono::seconds kDoorReportEvery{5};

struct DoorLimits {
    size_t places = kDoorPlaces;
    size_t perAddress = kDoorPlacesPerAddress;
};

// Why a connection was ended before it was let in.
enum class DoorRefusal : uint8_t {
    SameAddress,   // a newer connection from its address took its place at the door
    Full,          // every place was taken and its address held the most
    SaidNothing,   // it did not send its first step in time
    NotAJoin,      // its first step was no join, or not of its length
    WrongProof,    // its join did not prove the lobby's secret
    OtherVersion,  // its join was of another version of the program
    SeenBefore,    // its join's nonce was taken already: a recording sent again
};
inline constexpr size_t kDoorRefusalKinds = 7;

// A connection waiting at the door, as the door sees it.
struct Waiting {
    uint32_t address;  // where it comes from (IPv4, host byte order)
    Clock::time_point arrived;
};

// The connection that gives way to a newcomer from `address`, as an index into `waiting`, with
// the reason; `waiting.size()` when there is room for it. A newcomer from an address that holds
// its share takes the place of that address's oldest connection. When every place is taken, the
// oldest connection of the address that holds the most gives way.
size_t whoGivesWay(const std::vector<Waiting>& waiting, uint32_t address, const DoorLimits& limits,
                   DoorRefusal& why);

// The joins refused since the log last said so.
class DoorTally {
public:
    void count(DoorRefusal why, uint64_t lobby) {
        ++counts_[static_cast<size_t>(why)];
        lobby_ = lobby;
    }
    // The log line when something was refused and the last line is at least kDoorReportEvery
    // old (the first at once); empty otherwise. Saying it starts a new count.
    std::string reportIfDue(Clock::time_point now);

private:
    size_t counts_[kDoorRefusalKinds] = {};
    uint64_t lobby_ = 0;
    bool reported_ = false;
    Clock::time_point lastReport_{};
};

}  // namespace online
