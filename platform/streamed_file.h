// A data file read into memory in the background, 32 KB at a time, while its consumer already
// reads the beginning: music tracks and sound samples start without waiting for the whole file.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/thread.h"

class StreamedFile;

// What a loader thread does after each chunk it has read: the program rests 1 ms, which keeps the
// first bytes of a large file quick to come and leaves the disk to others. Tests replace it to see
// each chunk arrive; set it before any streamed file opens.
using ChunkRest = void (*)(const StreamedFile& file);
extern ChunkRest streamedChunkRest;
void restOneMillisecond(const StreamedFile& file);

// Fills one streamed file, chunk by chunk, then closes its stream.
class AsyncLoadThread final : public Thread {
public:
    explicit AsyncLoadThread(StreamedFile& file) : file_(file) {}
    ~AsyncLoadThread() override { stopAndJoin(); }

protected:
    void run() override;
    const char* name() const override { return "file loader"; }

private:
    StreamedFile& file_;
};

// One loader thread appends bytes and raises `loaded`; one consumer thread reads below it. The
// consumer waits for the bytes it needs (waitFor, seek, read) and never touches any other: a
// file that cannot be read to its end stops growing and says so (failed), and the waits for bytes
// that will never come end at once.
class StreamedFile {
public:
    static constexpr int32_t kChunkSize = 32768;

    // Opens the data file and starts loading it; a missing file leaves the stream closed and
    // empty.
    explicit StreamedFile(const std::string& name);
    // Stops the loader after its current chunk.
    ~StreamedFile();
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;

    bool isOpen() const { return isOpen_; }
    const std::string& name() const { return name_; }
    int32_t size() const { return size_; }
    int32_t position() const { return position_; }
    // Bytes of the file already in memory, from the start.
    int32_t loaded() const { return loaded_.load(std::memory_order_acquire); }
    // True once a read came back short: loaded() will not grow any more.
    bool failed() const { return failed_.load(std::memory_order_acquire); }
    // The file's bytes; only those below loaded() may be read.
    const uint8_t* data() const { return data_.get(); }

    // Origin 0 from the start, 1 from the position, 2 the end (offset unused); then waits until
    // the bytes up to the new position have arrived. 0 on success; -1 for an unknown origin, a
    // target outside the file (the position is then clamped to it) or bytes that never arrive.
    int32_t seek(int origin, int64_t offset);

    // Waits in 1 ms steps until the bytes below `end` have arrived; false at once when they never
    // will (beyond the file's end, or the read failed before them).
    bool waitFor(int64_t end) const;

    // Copies up to `count` bytes from the position, waiting for them, and advances the position.
    // Returns the number copied: fewer at the end of the file or where the read failed.
    size_t read(void* destination, size_t count);

private:
    friend class AsyncLoadThread;

    bool openDataFile();

    int32_t size_ = 0;
    int32_t position_ = 0;
    std::unique_ptr<uint8_t[]> data_;
    bool isOpen_ = false;
    std::string name_;
    std::unique_ptr<AsyncLoadThread> loader_;
    std::atomic<int32_t> loaded_{0};
    std::atomic<bool> failed_{false};
    std::FILE* file_ = nullptr;
};
