#include "audio/ogg_stream.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

namespace {

// Waits until the file's bytes below `end` are in memory. False when they never will be: beyond
// the end, a read that failed before them, or the owner's cancel flag. The flag counts for bytes
// already loaded too: opening a long track scans much of it, and a cancel seen only while waiting
// would leave the owner waiting for the whole scan.
bool waitForBytes(const OggStream& stream, int64_t end) {
    const StreamedFile& file = *stream.file;
    if (stream.cancel != nullptr && stream.cancel->load(std::memory_order_relaxed)) return false;
    if (end <= 0) return true;
    if (!file.isOpen() || end > file.size()) return false;
    for (;;) {
        if (file.loaded() >= end) return true;
        if (file.failed()) return file.loaded() >= end;
        if (stream.cancel != nullptr && stream.cancel->load(std::memory_order_relaxed)) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

size_t oggReadCallback(void* destination, size_t size, size_t count, void* source) {
    auto& stream = *static_cast<OggStream*>(source);
    StreamedFile& file = *stream.file;
    if (size == 0 || count == 0) return 0;
    const size_t wanted = (count > SIZE_MAX / size) ? SIZE_MAX : size * count;
    const size_t left = static_cast<size_t>(file.size() - file.position());
    const size_t n = std::min(wanted, left);
    if (n == 0) return 0;
    if (!waitForBytes(stream, int64_t{file.position()} + static_cast<int64_t>(n))) return 0;
    return file.read(destination, n);
}

int oggSeekCallback(void* source, ogg_int64_t offset, int origin) {
    auto& stream = *static_cast<OggStream*>(source);
    StreamedFile& file = *stream.file;
    int64_t target = 0;
    switch (origin) {
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = int64_t{file.position()} + offset; break;
        case SEEK_END: target = file.size(); break;
        default: return -1;
    }
    // Wait here, where the owner can cancel, so that the file's own wait returns at once.
    if (target >= 0 && target <= file.size() && !waitForBytes(stream, target)) return -1;
    return file.seek(origin == SEEK_SET ? 0 : origin == SEEK_CUR ? 1 : 2, offset);
}

int oggCloseCallback(void*) { return 0; }

long oggTellCallback(void* source) {
    return static_cast<OggStream*>(source)->file->position();
}

}  // namespace

OggStream::OggStream(const std::string& name, const std::atomic<bool>* cancelFlag)
    : file(std::make_unique<StreamedFile>(name)), cancel(cancelFlag) {
    rate = 0;
    openOggStream();
}

bool OggStream::openOggStream() {
    if (!file->isOpen()) return false;
    const ov_callbacks callbacks{oggReadCallback, oggSeekCallback, oggCloseCallback,
                                 oggTellCallback};
    if (ov_open_callbacks(this, &vf, nullptr, 0, callbacks) != 0) return false;
    decoderOpen_ = true;
    const vorbis_info* info = ov_info(&vf, -1);
    if (info == nullptr || info->rate <= 0 || info->channels <= 0) return false;
    stereo = info->channels != 1 ? 1 : 0;
    rate = static_cast<uint32_t>(info->rate);
    return true;
}

void OggStream::close() {
    if (decoderOpen_) {
        ov_clear(&vf);
        decoderOpen_ = false;
    }
    file.reset();
    rate = 0;
}

double OggStream::totalSeconds() {
    if (!decoderOpen_) return 0.0;
    const double t = ov_time_total(&vf, -1);
    return t > 0.0 ? t : 0.0;
}

int64_t OggStream::totalFrames() {
    if (!decoderOpen_) return 0;
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    return frames > 0 ? frames : 0;
}

double OggStream::positionSeconds() {
    if (!decoderOpen_) return 0.0;
    const double t = ov_time_tell(&vf);
    return t > 0.0 ? t : 0.0;
}

bool OggStream::seekSeconds(double seconds) {
    return decoderOpen_ && ov_time_seek(&vf, seconds) == 0;
}

size_t readPcm(size_t count, uint8_t* destination, OggStream& stream) {
    if (stream.rate == 0) return 0;
    size_t produced = 0;
    while (produced < count) {
        const int ask = static_cast<int>(std::min<size_t>(count - produced, INT_MAX));
        int section = 0;
        const long got = ov_read(&stream.vf, reinterpret_cast<char*>(destination + produced), ask,
                                 0, 2, 1, &section);
        if (got <= 0) break;
        produced += static_cast<size_t>(got);
    }
    return produced;
}

size_t readPcmLooping(size_t count, OggStream& stream, uint8_t* destination, bool wrap) {
    size_t total = readPcm(count, destination, stream);
    if (total < count && wrap && stream.file != nullptr &&
        stream.file->position() == stream.file->size()) {
        // Back to the file's beginning under the decoder, which then decodes on from there.
        stream.file->seek(0, 0);
        size_t more = readPcm(count - total, destination + total, stream);
        if (more == 0) more = readPcm(count - total, destination + total, stream);
        total += more;
    }
    return total;
}
