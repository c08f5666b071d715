/*
 * Turns play requests into a continuous run of decoded sound on one OpenAL source. Callers leave a
 * request under the semaphore; the decode thread takes it, opens the stream without the lock, then
 * installs it as the current or the queued track. Later cycles refill each played buffer from the
 * front track, whose bytesLeft decides when to loop or hand over. Tracks, source and buffers are
 * shared state, so code touching them holds the semaphore, while volume and the stopping flag are
 * atomics.
 */
#include "audio/music_manager.h"

#include <AL/alc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

#include "runtime/log.h"
#include "platform/paths.h"

MusicReplication musicReplication;
MusicManager* musicManager = nullptr;
// Points into the living MusicManager: its constructor sets this and its destructor clears it, so
// it is null whenever no manager exists.
BinarySemaphore* musicSemaphore = nullptr;

namespace {

// A byte count from stream arithmetic, truncated and kept inside the field's range: a track
// whose header claims hours of sound must not overflow it. Nothing left is nothing left, however
// far below zero the arithmetic went, so later subtractions never overflow either.
int32_t clampBytes(double bytes) {
    // Written as a negated comparison so that NaN also gives 0. The upper check must come before
    // the cast, since converting an out-of-range double to an integer is undefined.
    if (!(bytes > 0.0)) return 0;
    if (bytes >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(bytes);
}

// A loop point in seconds, or `otherwise` for -1 and for anything that is no usable time (the
// request may come from the online peer).
double loopPoint(double seconds, double otherwise) {
    return std::isfinite(seconds) && seconds >= 0.0 ? seconds : otherwise;
}

// Matches readPcm, which asks the decoder for 16-bit samples, and bytesPerFrame, which counts 4 or
// 2 bytes by the same flag.
ALenum pcmFormat(const OggStream& stream) {
    return stream.stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

}  // namespace

int32_t switchPointBytesLeft(double position, double syncInterval, double totalSeconds,
                             uint32_t rate, int bytesPerFrame) {
    // At position 5.0 with an interval of 2.0, trunc(2.5) + 1 = 3 gives a switch at 6.0; at 44100
    // Hz and 4 bytes a frame that leaves 176400 bytes. Standing exactly on 4.0 also gives 6.0, a
    // whole interval. The interval must be above zero, which switchMusicTrack checks before
    // calling.
    double d = syncInterval * (std::trunc(position / syncInterval) + 1.0);
    d = std::min(d, totalSeconds);
    const double frames = std::trunc((d - position) * static_cast<double>(rate));
    return clampBytes(frames * bytesPerFrame);
}

void DecodeThread::run() {
    while (!stopRequested()) {
        manager_.decodeCycle();
        // The pause keeps the loop from spinning and leaves the semaphore free between cycles.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

MusicManager::MusicManager(bool startDecoding) {
    // Published before the thread starts.
    musicSemaphore = &semaphore_;
    if (startDecoding) {
        decodeThread_ = std::make_unique<DecodeThread>(*this);
        decodeThread_->start();
    }
}

MusicManager::~MusicManager() {
    // Must come before the reset: destroying the thread object joins it, and this flag is what
    // makes a stream still loading give up instead of holding up the join.
    stopping_.store(true, std::memory_order_relaxed);
    decodeThread_.reset();
    musicSemaphore = nullptr;
    std::lock_guard<BinarySemaphore> hold(semaphore_);
    request_.clear();
    stopMusicLocked();
}

void MusicManager::playMusic(const std::string& fileName, uint8_t immediate, double syncInterval,
                             double loopStartTime, double loopEndTime) {
    // The peer is told before the semaphore is taken, so the callback never runs under the lock.
    // It receives the bare file name, without the folder prefix added below.
    if (musicReplication.sendsGame != nullptr && musicReplication.sendsGame() &&
        musicReplication.sendPlayMusic != nullptr) {
        musicReplication.sendPlayMusic(fileName, immediate, syncInterval, loopStartTime,
                                       loopEndTime);
    }
    std::lock_guard<BinarySemaphore> hold(semaphore_);
    // The prefix keeps the name non-empty, and a non-empty name is what marks a request as
    // pending.
    request_.name = "Music\\" + fileName;
    request_.immediate = immediate;
    request_.syncInterval = syncInterval;
    request_.loopStartTime = loopStartTime;
    request_.loopEndTime = loopEndTime;
}

void MusicManager::stopMusic() {
    std::lock_guard<BinarySemaphore> hold(semaphore_);
    stopMusicLocked();
}

void MusicManager::stopMusicAndNotify() {
    if (musicReplication.sendsGame != nullptr && musicReplication.sendsGame() &&
        musicReplication.sendStopMusic != nullptr) {
        musicReplication.sendStopMusic();
    }
    stopMusic();
}

void MusicManager::setMusicVolume(float volume) {
    // Truncates to the peer's scale: 0.5 becomes 31, 1.0 becomes 63.
    const auto v = static_cast<uint8_t>(static_cast<int>(volume * 63.0f));
    if (musicReplication.sendsGame != nullptr && musicReplication.sendsGame() &&
        musicReplication.sendMusicVolume != nullptr) {
        musicReplication.sendMusicVolume(v);
    }
    if (volume != volume_.load(std::memory_order_relaxed)) {
        volume_.store(volume, std::memory_order_relaxed);
        // Set after the volume and with release order, so a cycle that sees the flag through its
        // acquire exchange also sees the new volume.
        volumeDirty_.store(true, std::memory_order_release);
    }
}

// The caller must hold the semaphore; it is not recursive, so calling stopMusic from such a place
// would deadlock. Handles are zeroed as they go, which makes a second call harmless.
void MusicManager::stopMusicLocked() {
    if (source_ != 0) {
        // Stopping marks all queued buffers as processed. Only then can they be unqueued, and
        // OpenAL refuses to delete a buffer still attached to a source.
        alSourceStop(source_);
        ALint queued = 0;
        alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
        for (ALint i = 0; i < queued; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source_, 1, &buffer);
        }
        alDeleteSources(1, &source_);
        source_ = 0;
    }
    // Checked apart from the source, because a track whose first fill fails has buffers but no
    // source yet.
    if (buffers_[0] != 0 || buffers_[1] != 0) {
        alDeleteBuffers(2, buffers_);
        buffers_[0] = buffers_[1] = 0;
    }
    closeMusicTracks();
}

void MusicManager::closeMusicTracks() {
    for (auto& track : tracks_) {
        if (track->stream) track->stream->close();
    }
    tracks_.clear();
}

void MusicManager::decodeCycle() {
    if (alcGetCurrentContext() == nullptr) {
        // No audio device: requests are taken and dropped, so nothing waits on them.
        std::lock_guard<BinarySemaphore> hold(semaphore_);
        request_.clear();
        return;
    }
    bool pending = false;
    {
        std::lock_guard<BinarySemaphore> hold(semaphore_);
        // Only peeks, then lets the lock go, since startMusicRequest takes the same semaphore
        // itself.
        pending = !request_.name.empty();
    }
    if (pending) startMusicRequest();
    serviceMusic();
}

void MusicManager::startMusicRequest() {
    MusicRequest request;
    {
        // Taken: a request made from now on waits for the next cycle instead of being lost.
        std::lock_guard<BinarySemaphore> hold(semaphore_);
        request = request_;
        request_.clear();
    }
    if (request.name.empty()) return;
    // Opening waits for the file to load, a second or more for a long track; the semaphore is
    // not held meanwhile, so the game and main threads never wait on the disk.
    std::unique_ptr<OggStream> stream = openMusicStream(request);

    std::lock_guard<BinarySemaphore> hold(semaphore_);
    // A request with immediate 0 hands over from the existing source; otherwise the old music is
    // cut. This holds even when the new stream could not be opened, as the stop comes before the
    // null check.
    if (request.immediate == 0 && source_ != 0) {
        switchMusicTrack(request, std::move(stream));
        return;
    }
    stopMusicLocked();
    if (stream == nullptr) return;
    appendMusicTrack(request, std::move(stream));
    alGenBuffers(2, buffers_);
    // Both buffers are filled before playback starts. At 44100 Hz stereo each holds 8192 frames,
    // about 0.19 s, which is the time a refill has before the other buffer runs out.
    const size_t first = fillMusicBuffer(buffers_[0]);
    const size_t second = first > 0 ? fillMusicBuffer(buffers_[1]) : 0;
    if (first == 0 || second == 0) {
        abandonBrokenTrack();
        return;
    }
    if (source_ == 0) alGenSources(1, &source_);
    alSourceQueueBuffers(source_, 2, buffers_);
    // A new source starts at gain 1.0, and the dirty flag may already have been used up by an
    // earlier track, so the volume is set here directly.
    alSourcef(source_, AL_GAIN, volume_.load(std::memory_order_relaxed));
    alSourcePlay(source_);
}

std::unique_ptr<OggStream> MusicManager::openMusicStream(const MusicRequest& request) {
    auto stream = std::make_unique<OggStream>(request.name, &stopping_);
    // Comes before the checks below: a cancelled open also leaves rate at 0 and would be logged as
    // a bad file.
    if (stopping_.load(std::memory_order_relaxed)) return nullptr;
    if (stream->rate == 0) {
        // A missing file has been reported by the file layer.
        if (stream->file != nullptr && stream->file->isOpen()) {
            Sim68k::logMessage("music track \"%s\" is not an Ogg Vorbis stream",
                               lookedUpName(request.name).c_str());
        }
        return nullptr;
    }
    if (stream->totalFrames() == 0) {
        // Nothing to play: looping it would only spin on the decoder's seam.
        Sim68k::logMessage("music track \"%s\" holds no sound", lookedUpName(request.name).c_str());
        return nullptr;
    }
    return stream;
}

void MusicManager::appendMusicTrack(const MusicRequest& request,
                                    std::unique_ptr<OggStream> stream) {
    auto track = std::make_unique<MusicTrack>();
    track->name = request.name;
    track->immediate = request.immediate;
    track->loopStartTime = request.loopStartTime;
    track->loopEndTime = request.loopEndTime;
    track->syncInterval = request.syncInterval;
    // The whole first pass, counted in sample frames so that no rounding cuts a frame short.
    track->bytesLeft = clampBytes(static_cast<double>(stream->totalFrames()) *
                                  static_cast<double>(stream->bytesPerFrame()));
    // Moved last, because the byte count above still reads from the stream. The loop points play
    // no part until fillMusicBuffer reaches the end of this first pass.
    track->stream = std::move(stream);
    tracks_.push_back(std::move(track));
}

void MusicManager::switchMusicTrack(const MusicRequest& request,
                                    std::unique_ptr<OggStream> stream) {
    MusicTrack* current = tracks_.empty() ? nullptr : tracks_.front().get();
    // Without a positive interval shorter than the track there is no point to wait for. The
    // negated comparisons send NaN this way too.
    if (current == nullptr || !(current->syncInterval > 0.0) || current->stream == nullptr ||
        !(current->stream->totalSeconds() > current->syncInterval)) {
        // The new track follows the buffers already queued, from its beginning.
        closeMusicTracks();
        // With no new stream the track list stays empty, and the queued buffers simply play out.
        // The source remains, so a later request can still follow on it.
        if (stream != nullptr) appendMusicTrack(request, std::move(stream));
        return;
    }
    if (tracks_.size() > 1) return;  // a switch is already queued
    if (stream == nullptr) return;   // the current track goes on
    appendMusicTrack(request, std::move(stream));
    // Still valid after the append: the vector may move its pointers, but the tracks themselves
    // stay in place.
    OggStream& playing = *current->stream;
    // Counted from the decoder's position, which runs ahead of what is heard by the buffers
    // already queued. The switch therefore falls on the right point of the music itself. This
    // replaces the count to the track's own end.
    current->bytesLeft = switchPointBytesLeft(playing.positionSeconds(), current->syncInterval,
                                              playing.totalSeconds(), playing.rate,
                                              playing.bytesPerFrame());
}

// Returns the bytes put into the buffer, 0 when the stream gave nothing. The caller holds the
// semaphore, which also guards the shared PCM array.
size_t MusicManager::fillMusicBuffer(ALuint buffer) {
    if (tracks_.empty()) return 0;
    uint8_t* pcm = musicPcmBuffer_;
    const auto take = [](MusicTrack& t, size_t got) {
        t.bytesLeft -= static_cast<int32_t>(got);  // got <= 32768
    };
    size_t gathered = 0;
    MusicTrack* current = tracks_.front().get();
    if (tracks_.size() > 1) {
        // Strictly more than a buffer: a track with exactly 32768 bytes left takes the other
        // branch, which finishes it and moves on in the same call.
        if (current->bytesLeft > static_cast<int32_t>(kMusicBufferBytes)) {
            gathered = readPcmLooping(kMusicBufferBytes, *current->stream, pcm, true);
            take(*current, gathered);
        } else {
            // With 10000 bytes left, the old track fills the first 10000 and the new one the
            // remaining 22768, so the handover leaves no gap.
            const size_t n = current->bytesLeft > 0
                                 ? readPcmLooping(static_cast<size_t>(current->bytesLeft),
                                                  *current->stream, pcm, true)
                                 : 0;
            current->stream->close();
            tracks_.erase(tracks_.begin());
            current = tracks_.front().get();
            const size_t m = readPcmLooping(kMusicBufferBytes - n, *current->stream, pcm + n, true);
            take(*current, m);
            gathered = n + m;
        }
    } else if (current->bytesLeft > static_cast<int32_t>(kMusicBufferBytes)) {
        gathered = readPcmLooping(kMusicBufferBytes, *current->stream, pcm, true);
        take(*current, gathered);
    } else {
        // The track reaches its end point inside this buffer: finish it, then go on from the
        // loop start.
        OggStream& stream = *current->stream;
        // Reads without wrapping, since play must go on from the loop start and not from the
        // file's beginning. The count can be below zero when the last loop was shorter than the
        // space it had to fill.
        const size_t n = current->bytesLeft > 0
                             ? readPcm(static_cast<size_t>(current->bytesLeft), pcm, stream)
                             : 0;
        const double start = loopPoint(current->loopStartTime, 0.0);
        const double end = loopPoint(current->loopEndTime, stream.totalSeconds());
        stream.seekSeconds(start);
        // A loop from 2.0 to 10.0 s at 44100 Hz stereo is 352800 frames, or 1411200 bytes. An end
        // at or before the start gives 0, so each refill seeks back to the start again.
        current->bytesLeft = clampBytes(
            std::trunc((end - start) * static_cast<double>(stream.rate)) * stream.bytesPerFrame());
        const size_t m = readPcmLooping(kMusicBufferBytes - n, stream, pcm + n, true);
        take(*current, m);
        gathered = n + m;
    }
    const OggStream& stream = *current->stream;
    // OpenAL takes whole frames only.
    gathered -= gathered % static_cast<size_t>(stream.bytesPerFrame());
    if (gathered > 0) {
        alBufferData(buffer, pcmFormat(stream), pcm, static_cast<ALsizei>(gathered),
                     static_cast<ALsizei>(stream.rate));
    }
    return gathered;
}

void MusicManager::abandonBrokenTrack() {
    // Logs before stopping, because the stop clears the track list that holds the name. During
    // shutdown a read fails by design, so nothing is logged.
    if (!stopping_.load(std::memory_order_relaxed) && !tracks_.empty()) {
        Sim68k::logMessage("music track \"%s\" cannot be decoded any further: music stopped",
                           lookedUpName(tracks_.front()->name).c_str());
    }
    stopMusicLocked();
}

void MusicManager::serviceMusic() {
    std::lock_guard<BinarySemaphore> hold(semaphore_);
    if (tracks_.empty() || source_ == 0) return;
    ALint state = 0;
    ALint processed = 0;
    // The state is read before the refill and acted on after it.
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        const size_t n = fillMusicBuffer(buffer);
        alSourceQueueBuffers(source_, 1, &buffer);
        if (n == 0) {
            abandonBrokenTrack();
            return;
        }
    }
    if (volumeDirty_.exchange(false, std::memory_order_acquire)) {
        alSourcef(source_, AL_GAIN, volume_.load(std::memory_order_relaxed));
    }
    // If both buffers ran out, the source stopped by itself, and queueing fresh ones does not
    // restart it.
    if (state == AL_STOPPED) alSourcePlay(source_);
}

MusicManager::Status MusicManager::status() {
    std::lock_guard<BinarySemaphore> hold(semaphore_);
    Status s;
    for (const auto& track : tracks_) s.tracks.push_back(track->name);
    s.requestPending = !request_.name.empty();
    s.source = source_;
    s.bytesLeft = tracks_.empty() ? 0 : tracks_.front()->bytesLeft;
    return s;
}

MusicRequest MusicManager::pendingRequest() {
    std::lock_guard<BinarySemaphore> hold(semaphore_);
    // Copied while the lock is held, so the caller gets a consistent snapshot.
    return request_;
}

void createMusicManager() {
    if (musicManager == nullptr) musicManager = new MusicManager();
}

void destroyMusicManager() {
    // Deleting null does nothing, so a repeated call is harmless. The pointer is cleared only
    // after the destructor has ended the decode thread.
    delete musicManager;
    musicManager = nullptr;
}
