// Machine snapshots: the one pending load or save request, and the work the game thread does for
// it (a save inside the instruction hook, a load at the head of gameMain).
//
// A snapshot file is one zlib stream of the machine image laid out in SnapshotImage. A load
// restores memory, registers and the chain of active dispatches, then re-enters that chain
// routine by routine (Resuming) down to the instruction that was about to run. The sprite banks
// in high memory are not restored from the file: they stay what this run's boot placed.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/machine.h"

namespace Sim68k {

enum class SnapshotRequestType : int32_t { None = 0, Load = 1, Save = 2 };

// The one pending request. `cloud`: a load reads the cloud file (else the data folder); a save
// writes the cloud file (else it is at most handed to SnapshotStorage::keepLocalSave). The name
// and the flag are guarded by the snapshot lock; the type is also read without it.
struct SnapshotRequest {
    std::atomic<SnapshotRequestType> type{SnapshotRequestType::None};
    std::string fileName = "Sim68kSnapshot.bin";
    bool cloud = false;
};

// The uncompressed image: memory byte for byte, then the host-side fields little-endian.
struct SnapshotImage {
    static constexpr size_t kMemoryOffset = 0;
    static constexpr size_t kRegistersOffset = 0x1000000;        // D0-D7, A0-A7 (user SP)
    static constexpr size_t kSupervisorStackOffset = 0x1000040;
    static constexpr size_t kStatusRegisterOffset = 0x1000044;  // the whole 32-bit word
    static constexpr size_t kChainOffset = 0x1000048;           // outermost first, 0 after the last
    static constexpr size_t kChainEntries = 64;
    static constexpr size_t kSize = kChainOffset + 4 * kChainEntries;
};
static_assert(SnapshotImage::kSize == 0x1000148);
static_assert(SnapshotImage::kRegistersOffset == kMemorySize);

// How the last completed request ended, for requesters that waited for it.
enum class SnapshotResult : int32_t { None = 0, Succeeded = 1, Failed = 2 };

// What the snapshots need from the layers above the runtime. Installed at start-up, before the
// game thread runs; a null entry counts as a failure (or, for storeLevelStartCrc, as nothing to do).
struct SnapshotStorage {
    // Whole cloud file into `data` (sized to it); false when missing, empty or unreadable.
    bool (*readCloudFile)(const std::string& name, std::vector<uint8_t>& data) = nullptr;
    bool (*writeCloudFile)(const std::string& name, const void* data, size_t size) = nullptr;
    bool (*cloudFileExists)(const std::string& name) = nullptr;
    // Runs after every save that was attempted (not after a refused one): keeps the check value
    // of a level-start file.
    void (*storeLevelStartCrc)(const std::string& name) = nullptr;
    // A save that is not to the cloud. The program keeps none: files of those names ship in the
    // data folder, and it never writes there. Whoever makes such files keeps them here; while
    // this is null the image of such a save is not even built.
    void (*keepLocalSave)(const std::string& name, const void* data, size_t size) = nullptr;
};
extern SnapshotStorage snapshotStorage;

// A name a snapshot may have: 1 to 64 letters, digits, '_' and '.', not starting with '.'. Names
// reach here from emulated memory, so nothing that could leave a folder gets through.
bool isPlainSnapshotName(std::string_view name);

// Record a request. False, with nothing recorded, while another request is pending or when the
// name is not plain. Any thread.
bool requestSnapshotLoad(const std::string& name, bool cloud);
bool requestSnapshotSave(const std::string& name, bool cloud);

// True while a request is pending: what a requester polls while it waits (any thread, no work).
bool snapshotRequestPending();
// How the last completed request ended (Failed: refused file, failed write, chain too long).
SnapshotResult lastSnapshotResult();
// How the last completed load ended, whatever saves completed after it.
SnapshotResult lastSnapshotLoadResult();

// The cloud holds a file of that name (the front end offers a continue with it).
bool cloudFileExists(const std::string& name);

// The hook's question, on the game thread. A pending load is read and checked here first: a file
// that cannot be loaded completes the request as failed and answers None, so the running game
// is never stopped for a load that cannot happen.
SnapshotRequestType pendingSnapshotRequest();

// Performs and clears a pending save; called by the hook outside interrupt routines.
void saveSnapshot();

// Called by the head of gameMain: 0 when no load is pending, else performs the load and returns
// the outermost saved address. A load is performed only at the game thread's own entry (no
// dispatch active); a refused file completes the request as failed, leaves the machine as it was
// and answers 0.
int32_t loadSnapshot();

}  // namespace Sim68k
