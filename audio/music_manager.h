// Ogg Vorbis music: one track at a time through one OpenAL source fed by two streaming buffers,
// which the manager's own decode thread refills. A track plays once from its beginning and then
// loops between its loop points; a new track starts at once or, when music plays and the request
// asks for it, takes over at the next multiple of the current track's bar interval.
#pragma once

#include <AL/al.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/binary_semaphore.h"
#include "audio/ogg_stream.h"
#include "platform/thread.h"

inline constexpr size_t kMusicBufferBytes = 32768;  // one streaming buffer

struct MusicRequest {
    std::string name;  // the data-folder name, "Music\" and the file; empty when none is pending
    uint8_t immediate = 0;
    double loopStartTime = -1.0;  // seconds; -1 = the beginning of the file
    double loopEndTime = -1.0;    // seconds; -1 = the end of the file
    double syncInterval = 0.0;    // seconds between the points where a new track may take over

    // The empty state; `immediate` keeps its value.
    void clear() {
        name.clear();
        loopStartTime = -1.0;
        loopEndTime = -1.0;
        syncInterval = 0.0;
    }
};

struct MusicTrack {
    std::string name;
    uint8_t immediate = 0;
    double loopStartTime = -1.0;
    double loopEndTime = -1.0;
    double syncInterval = 0.0;
    // PCM bytes still to decode before the current end point: the end of the file on the first
    // pass, the loop end afterwards, or the switch point.
    int32_t bytesLeft = 0;
    std::unique_ptr<OggStream> stream;
};

// How the music reaches the online peer when this machine runs the game. The peer layer comes
// after audio, so it fills these in; a null entry is skipped.
struct MusicReplication {
    bool (*sendsGame)() = nullptr;  // this machine runs a game an online peer views
    void (*sendPlayMusic)(const std::string& fileName, uint8_t immediate, double syncInterval,
                          double loopStartTime, double loopEndTime) = nullptr;
    void (*sendStopMusic)() = nullptr;
    // Sends the volume (0 to 63) unless it equals the last one sent.
    void (*sendMusicVolume)(uint8_t volume) = nullptr;
};
extern MusicReplication musicReplication;

// The bytes of the current track still to play before it gives way at the next multiple of
// `syncInterval` strictly after `position` (no later than `totalSeconds`).
int32_t switchPointBytesLeft(double position, double syncInterval, double totalSeconds,
                             uint32_t rate, int bytesPerFrame);

class MusicManager;

class DecodeThread final : public Thread {
public:
    explicit DecodeThread(MusicManager& manager) : manager_(manager) {}
    ~DecodeThread() override { stopAndJoin(); }

protected:
    void run() override;
    const char* name() const override { return "music decoder"; }

private:
    MusicManager& manager_;
};

class MusicManager {
public:
    // Starts the decode thread unless `startDecoding` is false (tests and benchmarks then run the
    // decode cycle by hand).
    explicit MusicManager(bool startDecoding = true);
    // Ends the decode thread first, even one waiting for a track file to load.
    ~MusicManager();
    MusicManager(const MusicManager&) = delete;
    MusicManager& operator=(const MusicManager&) = delete;

    // Replaces any request the decode thread has not taken yet. Callable from any thread; never
    // waits for a track file to load.
    void playMusic(const std::string& fileName, uint8_t immediate, double syncInterval,
                   double loopStartTime, double loopEndTime);
    // Stops and forgets the playing music; a pending request stays.
    void stopMusic();
    // stopMusic, after telling the viewing peer when this machine runs the game.
    void stopMusicAndNotify();
    // 0 to 1; the decode thread applies it in its next cycle.
    void setMusicVolume(float volume);

    // One cycle of the decode thread: take a pending request, then refill played buffers.
    void decodeCycle();

    struct Status {
        std::vector<std::string> tracks;  // current first, then a queued one
        bool requestPending = false;
        ALuint source = 0;
        int32_t bytesLeft = 0;  // of the current track
    };
    Status status();
    // The request the decode thread has not taken yet (an empty name when none), and the volume
    // last set; both read-only views for tests.
    MusicRequest pendingRequest();
    float musicVolume() const { return volume_.load(std::memory_order_relaxed); }

private:
    void startMusicRequest();
    void serviceMusic();
    // The request's stream, or null when it cannot be played; waits for the file to load.
    std::unique_ptr<OggStream> openMusicStream(const MusicRequest& request);
    void appendMusicTrack(const MusicRequest& request, std::unique_ptr<OggStream> stream);
    void switchMusicTrack(const MusicRequest& request, std::unique_ptr<OggStream> stream);
    size_t fillMusicBuffer(ALuint buffer);
    void closeMusicTracks();
    void stopMusicLocked();
    // A refill that brought nothing: the stream cannot go on, so the music stops.
    void abandonBrokenTrack();

    BinarySemaphore semaphore_{"Music Manager Binary Semaphore"};
    std::vector<std::unique_ptr<MusicTrack>> tracks_;
    MusicRequest request_;
    ALuint buffers_[2] = {0, 0};
    ALuint source_ = 0;
    std::atomic<float> volume_{1.0f};
    std::atomic<bool> volumeDirty_{true};
    // Set when the manager is being destroyed: ends every wait for track bytes.
    std::atomic<bool> stopping_{false};
    std::unique_ptr<DecodeThread> decodeThread_;
    uint8_t musicPcmBuffer_[kMusicBufferBytes];
};

extern MusicManager* musicManager;
extern BinarySemaphore* musicSemaphore;
void createMusicManager();
void destroyMusicManager();
