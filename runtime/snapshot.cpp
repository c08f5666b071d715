#include "runtime/snapshot.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/file_loader.h"
#include "runtime/boot.h"
#include "runtime/dispatch.h"
#include "runtime/log.h"

namespace Sim68k {

SnapshotStorage snapshotStorage;

namespace {

constexpr size_t kMaxSnapshotName = 64;

using Type = SnapshotRequestType;

// Guards the request's name and flag, and the completion of a request: a save or load holds it
// from reading them until the type is None again.
std::mutex snapshotLock;
SnapshotRequest request;
// The pending load's file has been read, inflated into imageBuffer and checked. Set and cleared
// under the lock.
std::atomic<bool> loadChecked{false};
std::atomic<SnapshotResult> lastResult{SnapshotResult::None};
// Kept apart: the game may save right after a load, before the one who waited for the load looks.
std::atomic<SnapshotResult> lastLoadResult{SnapshotResult::None};

// The image of a save being built or of a load being checked; only one request is ever pending,
// and only its performer (under the lock, on the game thread) touches it.
alignas(16) uint8_t imageBuffer[SnapshotImage::kSize];

std::vector<uint8_t>& compressedBuffer() {
    static std::vector<uint8_t> buffer(compressBound(SnapshotImage::kSize));
    return buffer;
}

void putLittle32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t getLittle32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Why a chain cannot be re-entered, or null when it can: every address must be an instruction of
// a built game routine (jumpTo would otherwise abandon the resume half-way, with the machine
// already replaced), and the outermost one must be in gameMain's text, where the load continues.
const char* chainFault(const int32_t* chain, size_t count) {
    if (count == 0) return "its chain of dispatches is empty";
    for (size_t i = 0; i < count; ++i) {
        const uint32_t a = static_cast<uint32_t>(chain[i]);
        const RoutineSlot* slot = a < kMemorySize ? routineAt(a) : nullptr;
        if (slot == nullptr || !slot->translated || slot->fn == nullptr ||
            labelTable[a >> 1] == kNoLabel) {
            return "its chain names an address that is no instruction of a routine";
        }
    }
    if (routineIndexAt(static_cast<uint32_t>(chain[0])) != routineIndexAt(kGameMainEntry)) {
        return "its chain does not start in gameMain";
    }
    return nullptr;
}

// Ends the pending request; the lock is held.
void complete(SnapshotResult result) {
    loadChecked.store(false, std::memory_order_relaxed);
    lastResult.store(result, std::memory_order_relaxed);
    if (request.type.load(std::memory_order_relaxed) == Type::Load) {
        lastLoadResult.store(result, std::memory_order_relaxed);
    }
    request.type.store(Type::None, std::memory_order_release);
}

bool recordRequest(Type type, const std::string& name, bool cloud) {
    if (!isPlainSnapshotName(name)) {
        logMessage("snapshot request refused: its name is not a plain file name");
        return false;
    }
    // Refuse at once while another is pending, without waiting for a save that holds the lock;
    // the test is made again under the lock, so two requesters never both succeed.
    if (request.type.load(std::memory_order_acquire) != Type::None) return false;
    std::lock_guard<std::mutex> guard(snapshotLock);
    if (request.type.load(std::memory_order_relaxed) != Type::None) return false;
    request.fileName = name;
    request.cloud = cloud;
    loadChecked.store(false, std::memory_order_relaxed);
    request.type.store(type, std::memory_order_release);
    raiseAttention(kAttnSnapshot);
    return true;
}

// Reads the pending load's file into imageBuffer and checks it; the lock is held.
bool readAndCheckLoad() {
    const std::string& name = request.fileName;
    std::vector<uint8_t> file;
    bool read = false;
    if (request.cloud) {
        read = snapshotStorage.readCloudFile != nullptr && snapshotStorage.readCloudFile(name, file);
    } else {
        IFileLoader* loader = fileLoader();
        read = loader != nullptr && loader->readDataFile(name, file);
    }
    if (!read) {
        logMessage("snapshot %s not loaded: the %s file cannot be read", name.c_str(),
                   request.cloud ? "cloud" : "data");
        return false;
    }
    uLongf length = SnapshotImage::kSize;
    const int z = uncompress(imageBuffer, &length, file.data(), static_cast<uLong>(file.size()));
    if (z != Z_OK || length != SnapshotImage::kSize) {
        logMessage("snapshot %s not loaded: it does not inflate to a machine image (%s)",
                   name.c_str(), z == Z_OK ? "wrong size" : zError(z));
        return false;
    }
    int32_t chain[SnapshotImage::kChainEntries];
    size_t count = 0;
    for (; count < SnapshotImage::kChainEntries; ++count) {
        chain[count] = static_cast<int32_t>(
            getLittle32(imageBuffer + SnapshotImage::kChainOffset + 4 * count));
        if (chain[count] == 0) break;
    }
    if (const char* fault = chainFault(chain, count)) {
        logMessage("snapshot %s not loaded: %s", name.c_str(), fault);
        return false;
    }
    return true;
}

// Replaces the machine with the checked image in imageBuffer and prepares the resume; answers
// the outermost address. The lock is held.
int32_t applyLoad() {
    std::memcpy(emulatedMemory, imageBuffer + SnapshotImage::kMemoryOffset, kMemorySize);
    // The sprite banks the file holds are those of the run that saved it (another edition's, or
    // untouched memory where a bank was missing then); this run draws from its own.
    restoreHighMemoryFiles();
    raiseAttention(kAttnCustom);
    for (int i = 0; i < 16; ++i) {
        registerFile[i].value = static_cast<int32_t>(
            getLittle32(imageBuffer + SnapshotImage::kRegistersOffset + 4 * static_cast<size_t>(i)));
    }
    supervisorStackPointer.value =
        static_cast<int32_t>(getLittle32(imageBuffer + SnapshotImage::kSupervisorStackOffset));
    statusRegister = getLittle32(imageBuffer + SnapshotImage::kStatusRegisterOffset);

    dispatchStack.clear();
    for (size_t i = 0; i < SnapshotImage::kChainEntries; ++i) {
        const int32_t a =
            static_cast<int32_t>(getLittle32(imageBuffer + SnapshotImage::kChainOffset + 4 * i));
        if (a == 0) break;
        dispatchStack.push_back(a);
    }
    // The checked chain is never empty. Outermost ends up last; the innermost address is the
    // instruction that was about to run, which no dispatch entered.
    resumeStack.assign(dispatchStack.rbegin(), dispatchStack.rend());
    dispatchStack.pop_back();
    const int32_t outermost = resumeStack.back();
    resumeStack.pop_back();
    runState = resumeStack.empty() ? Running : Resuming;
    return outermost;
}

SnapshotResult performSave() {
    const std::string& name = request.fileName;
    const size_t used = dispatchStack.size() + 1;
    if (used > SnapshotImage::kChainEntries) {
        logMessage("snapshot %s not saved: %zu routines are active, more than the chain holds",
                   name.c_str(), dispatchStack.size());
        return SnapshotResult::Failed;
    }
    int32_t chain[SnapshotImage::kChainEntries] = {};
    std::copy(dispatchStack.begin(), dispatchStack.end(), chain);
    chain[used - 1] = static_cast<int32_t>(programCounter);
    if (const char* fault = chainFault(chain, used)) {
        logMessage("snapshot %s not saved: %s", name.c_str(), fault);
        return SnapshotResult::Failed;
    }
    if (!request.cloud && snapshotStorage.keepLocalSave == nullptr) {
        // Nothing is stored for these: the files of their names ship in the data folder.
        if (snapshotStorage.storeLevelStartCrc != nullptr) snapshotStorage.storeLevelStartCrc(name);
        return SnapshotResult::Succeeded;
    }

    std::memcpy(imageBuffer + SnapshotImage::kMemoryOffset, emulatedMemory, kMemorySize);
    for (int i = 0; i < 16; ++i) {
        putLittle32(imageBuffer + SnapshotImage::kRegistersOffset + 4 * static_cast<size_t>(i),
                    static_cast<uint32_t>(registerFile[i].value));
    }
    putLittle32(imageBuffer + SnapshotImage::kSupervisorStackOffset,
                static_cast<uint32_t>(supervisorStackPointer.value));
    putLittle32(imageBuffer + SnapshotImage::kStatusRegisterOffset, statusRegister);
    for (size_t i = 0; i < SnapshotImage::kChainEntries; ++i) {
        putLittle32(imageBuffer + SnapshotImage::kChainOffset + 4 * i, static_cast<uint32_t>(chain[i]));
    }

    // The fastest level: the save runs inside one instruction hook, and emulated memory is mostly
    // runs of the same byte, which every level packs alike.
    std::vector<uint8_t>& out = compressedBuffer();
    uLongf length = static_cast<uLongf>(out.size());
    const int z = compress2(out.data(), &length, imageBuffer, SnapshotImage::kSize, Z_BEST_SPEED);
    if (z != Z_OK) {
        logMessage("snapshot %s not saved: compression failed (%s)", name.c_str(), zError(z));
        return SnapshotResult::Failed;
    }
    if (!request.cloud) {
        snapshotStorage.keepLocalSave(name, out.data(), length);
        if (snapshotStorage.storeLevelStartCrc != nullptr) snapshotStorage.storeLevelStartCrc(name);
        return SnapshotResult::Succeeded;
    }
    const bool written = snapshotStorage.writeCloudFile != nullptr &&
                         snapshotStorage.writeCloudFile(name, out.data(), length);
    if (!written) logMessage("snapshot %s not saved: the cloud file cannot be written", name.c_str());
    if (snapshotStorage.storeLevelStartCrc != nullptr) snapshotStorage.storeLevelStartCrc(name);
    return written ? SnapshotResult::Succeeded : SnapshotResult::Failed;
}

}  // namespace

bool isPlainSnapshotName(std::string_view name) {
    if (name.empty() || name.size() > kMaxSnapshotName || name.front() == '.') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (!plain) return false;
    }
    return true;
}

bool requestSnapshotLoad(const std::string& name, bool cloud) {
    return recordRequest(Type::Load, name, cloud);
}

bool requestSnapshotSave(const std::string& name, bool cloud) {
    return recordRequest(Type::Save, name, cloud);
}

bool snapshotRequestPending() {
    return request.type.load(std::memory_order_acquire) != Type::None;
}

SnapshotResult lastSnapshotResult() { return lastResult.load(std::memory_order_acquire); }

SnapshotResult lastSnapshotLoadResult() { return lastLoadResult.load(std::memory_order_acquire); }

bool cloudFileExists(const std::string& name) {
    return snapshotStorage.cloudFileExists != nullptr && snapshotStorage.cloudFileExists(name);
}

SnapshotRequestType pendingSnapshotRequest() {
    const Type type = request.type.load(std::memory_order_acquire);
    if (type != Type::Load || loadChecked.load(std::memory_order_acquire)) return type;
    std::lock_guard<std::mutex> guard(snapshotLock);
    if (request.type.load(std::memory_order_relaxed) != Type::Load) {
        return request.type.load(std::memory_order_relaxed);
    }
    if (!loadChecked.load(std::memory_order_relaxed)) {
        if (!readAndCheckLoad()) {
            complete(SnapshotResult::Failed);
            return Type::None;
        }
        loadChecked.store(true, std::memory_order_release);
    }
    return Type::Load;
}

void saveSnapshot() {
    if (request.type.load(std::memory_order_acquire) != Type::Save) return;
    std::lock_guard<std::mutex> guard(snapshotLock);
    complete(performSave());
}

int32_t loadSnapshot() {
    if (request.type.load(std::memory_order_acquire) != Type::Load) return 0;
    // A dispatch into one of gameMain's code pieces also passes the head: loading there would
    // replace the machine under a running chain. The hook stops the game first, and the load
    // happens at the game thread's next entry.
    if (!dispatchStack.empty()) return 0;
    std::lock_guard<std::mutex> guard(snapshotLock);
    if (request.type.load(std::memory_order_relaxed) != Type::Load) return 0;
    if (!loadChecked.load(std::memory_order_relaxed) && !readAndCheckLoad()) {
        complete(SnapshotResult::Failed);
        return 0;
    }
    const int32_t outermost = applyLoad();
    complete(SnapshotResult::Succeeded);
    return outermost;
}

}  // namespace Sim68k
