#include "runtime/snapshot.h"

namespace Sim68k {

SnapshotRequestType pendingSnapshotRequest() { return SnapshotRequestType::None; }
void saveSnapshot() {}
int32_t loadSnapshot() { return 0; }

}  // namespace Sim68k
