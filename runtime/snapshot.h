// Machine snapshots: the one pending load or save request, and the work the game thread does for
// it (a save inside the instruction hook, a load at the head of gameMain).
#pragma once

#include <cstdint>
#include <string>

namespace Sim68k {

enum class SnapshotRequestType : int32_t { None = 0, Load = 1, Save = 2 };

// The type of the pending request, read without the lock (the requester stores it last).
SnapshotRequestType pendingSnapshotRequest();

// Performs and clears a pending save; called by the hook outside interrupt routines.
void saveSnapshot();

// Called by the head of gameMain: 0 when no load is pending, else performs the load and returns
// the outermost saved address.
int32_t loadSnapshot();

}  // namespace Sim68k
