// The door of a lobby this process owns: who may be part-way through the join, who gives way to
// whom, and for how long each may take a step. Anyone who knows the lobby's address and port can
// connect, so what connections that have not proven the secret may hold is bounded per address
// and in all, and a newcomer always gets a place: one who holds many connections open, or opens
// them as fast as it can, pushes out its own connections (or, from many addresses, the oldest),
// never the guest who has just arrived and sends its join at once.
//
// What it turns away is counted and said in the log at most once every few seconds, so that a
// stranger at the door shows there without filling the log.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "online/lobby_link.h"

namespace online {

// Connections part-way through the join, from everyone, and from one address.
inline constexpr size_t kDoorPlaces = 32;
inline constexpr size_t kDoorPlacesPerAddress = 4;
// A guest whose connection was ended before it heard anything knocks again after this pause, as
// long as its join's time lasts.
inline constexpr std::chrono::milliseconds kKnockPause{100};
// The shortest time between two of the log's lines about refused joins.
inline constexpr std::chrono::seconds kDoorReportEvery{5};

struct DoorLimits {
    size_t places = kDoorPlaces;
    size_t perAddress = kDoorPlacesPerAddress;
};

// Why the door ended a connection before it was let in.
enum class DoorRefusal : uint8_t {
    SameAddress,  // a newer connection from its address took its place
    Full,         // every place was taken and its address held the most
    SaidNothing,  // it did not send its join in time
    NoProof,      // it did not prove the lobby's secret in time
};
inline constexpr size_t kDoorRefusalKinds = 4;

// A connection part-way through the join, as the door sees it.
struct Waiting {
    uint32_t address;             // where it comes from (IPv4, host byte order)
    Clock::time_point arrived;
    bool sentJoin;                 // its join was read
};

// The connection that gives way to a newcomer from `address`, as an index into `waiting`, with
// the reason; `waiting.size()` when there is room for it. A newcomer from an address that holds
// its share takes the place of that address's oldest connection. When every place is taken, a
// connection of the address that holds the most gives way: one that has not sent its join
// before one that has, the oldest first.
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
