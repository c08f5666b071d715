/*
 * Loads a data file into a buffer on a background thread while another thread already reads the
 * start of it. The constructor opens and measures the file and allocates the whole buffer before
 * it starts the loader, so size and buffer are fixed while both threads run. The loader then
 * publishes its progress through one atomic byte count, and seek and read poll that count before
 * they touch the bytes. A short read sets a failure flag, which ends the waits.
 */
#include "platform/streamed_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>

#include "platform/paths.h"

namespace {

void sleepOneMillisecond() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

}  // namespace

ChunkRest streamedChunkRest = &restOneMillisecond;

void restOneMillisecond(const StreamedFile&) { sleepOneMillisecond(); }

// A file of 70000 bytes arrives as 32768, 32768 and 4464. An empty file makes one pass that reads
// 0 of 0 bytes, which is no failure.
void AsyncLoadThread::run() {
    StreamedFile& f = file_;
    int32_t remaining = f.size_;
    do {
        const int32_t n = std::min(remaining, StreamedFile::kChunkSize);
        const int32_t at = f.loaded_.load(std::memory_order_relaxed);
        const size_t got = std::fread(f.data_.get() + at, 1, static_cast<size_t>(n), f.file_);
        // Only bytes really read count as loaded; the consumer may read them from now on.
        f.loaded_.store(at + static_cast<int32_t>(got), std::memory_order_release);
        if (got != static_cast<size_t>(n)) {
            const char* why = std::ferror(f.file_) != 0 ? std::strerror(errno) : "it shrank while it was read";
            logFileProblem("data file \"%s\" stopped reading after %d of %d bytes: %s",
                           lookedUpName(f.name_).c_str(), at + static_cast<int32_t>(got), f.size_, why);
            // Set after the final count is stored, so a consumer that sees the flag also sees that
            // count.
            f.failed_.store(true, std::memory_order_release);
            break;
        }
        remaining -= n;
        if (ChunkRest rest = streamedChunkRest) rest(f);
    } while (!stopRequested() && remaining > 0);
    std::fclose(f.file_);
    f.file_ = nullptr;
}

StreamedFile::StreamedFile(const std::string& name) : name_(name) {
    if (openDataFile()) {
        loader_ = std::make_unique<AsyncLoadThread>(*this);
        loader_->start();
    }
}

StreamedFile::~StreamedFile() {
    // Joined first, because run uses the buffer, the name and the stream until it returns. It
    // leaves file_ null, so the stream is not closed twice.
    loader_.reset();
    if (file_ != nullptr) std::fclose(file_);
    name_.clear();
}

bool StreamedFile::openDataFile() {
    const std::filesystem::path folder = dataFolderPath();
    const auto path = resolveInFolder(folder, name_);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) {
        logFileProblem("data file \"%s\" not found in %s", lookedUpName(name_).c_str(),
                       std::filesystem::absolute(folder, ec).lexically_normal().c_str());
        return false;
    }
    std::FILE* f = std::fopen(path->c_str(), "rb");
    if (f == nullptr) {
        logFileProblem("data file \"%s\" cannot be read: %s", path->c_str(), std::strerror(errno));
        return false;
    }
    off_t length = -1;
    // Cleared so that a leftover error from an earlier call is not logged as the reason.
    errno = 0;
    if (fseeko(f, 0, SEEK_END) == 0) length = ftello(f);
    if (length < 0 || length > std::numeric_limits<int32_t>::max() || fseeko(f, 0, SEEK_SET) != 0) {
        const char* why = length > std::numeric_limits<int32_t>::max() ? "larger than 2147483647 bytes"
                          : errno != 0                                 ? std::strerror(errno)
                                                                       : "its size cannot be found";
        logFileProblem("data file \"%s\" cannot be read: %s", path->c_str(), why);
        std::fclose(f);
        return false;
    }
    file_ = f;
    isOpen_ = true;
    size_ = static_cast<int32_t>(length);
    // Zeroed, so even a byte that never arrives holds no stale memory.
    data_ = std::make_unique<uint8_t[]>(static_cast<size_t>(size_));
    return true;
}

bool StreamedFile::waitFor(int64_t end) const {
    if (end <= 0) return true;
    if (!isOpen_ || end > size_) return false;
    for (;;) {
        if (loaded() >= end) return true;
        // Read `failed` before looking at `loaded` once more: the last bytes may have come in
        // between.
        if (failed()) return loaded() >= end;
        sleepOneMillisecond();
    }
}

// The position moves before the wait, so it stays at the target even when the bytes never arrive.
// With size 100 and position 90, origin 1 and offset 20 give 110: the position becomes 100 and the
// result is -1.
int32_t StreamedFile::seek(int origin, int64_t offset) {
    int64_t target = 0;
    switch (origin) {
        case 0: target = offset; break;
        case 1: target = int64_t{position_} + offset; break;
        case 2: target = size_; break;
        default: return -1;
    }
    if (!isOpen_) return 0;
    if (target < 0) {
        position_ = 0;
        return -1;
    }
    if (target > size_) {
        position_ = size_;
        return -1;
    }
    position_ = static_cast<int32_t>(target);
    return waitFor(position_) ? 0 : -1;
}

size_t StreamedFile::read(void* destination, size_t count) {
    if (!isOpen_ || destination == nullptr) return 0;
    // Capping count at the file size first keeps a huge count from overflowing the sum.
    const int64_t end = std::min<int64_t>(int64_t{position_} + static_cast<int64_t>(std::min<size_t>(count, static_cast<size_t>(size_))), size_);
    waitFor(end);
    // Negative when a seek went past the point where loading failed: position 50000 with 40000
    // loaded gives -10000, so nothing is copied.
    const int64_t available = std::min<int64_t>(end, loaded()) - position_;
    if (available <= 0) return 0;
    std::memcpy(destination, data_.get() + position_, static_cast<size_t>(available));
    position_ += static_cast<int32_t>(available);
    return static_cast<size_t>(available);
}
