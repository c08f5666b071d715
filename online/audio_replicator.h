// The music of an online game: the machine that runs it (role 2) sends its music commands and
// the game's sound requests; the viewing machine (role 1) replays the music and leaves the sound
// requests for its game thread's peer call-ins.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "online/steam_p2p.h"

inline constexpr size_t kMusicPlayPacketBytes = 96;
inline constexpr size_t kMaxTrackName = 63;

class AudioReplicator final : public INetworkListener {
public:
    enum Role : int32_t { kNone = 0, kReceiving = 1, kSending = 2 };

    explicit AudioReplicator(SteamP2P* p2p);
    ~AudioReplicator() override;
    AudioReplicator(const AudioReplicator&) = delete;
    AudioReplicator& operator=(const AudioReplicator&) = delete;

    // The one instance, registered with the manager's peer channel; the music manager's
    // replication hooks point at it while it exists.
    static void createInstance();
    static void destroyInstance();

    std::atomic<int32_t> role{kNone};
    std::atomic<uint8_t> lastVolumeSent{255};

    // Left by received packets for the viewing machine's game thread, which consumes each.
    std::atomic<int32_t> pendingVolume{-1};  // 0 to 63, -1 none
    std::atomic<uint8_t> pendingSample{0};   // 0 none
    std::atomic<uint16_t> pendingMusicWorld{0};
    // Selects the music loader the viewing machine runs next (host services); unset: none.
    void (*setPendingMusicRoutine)(int index) = nullptr;

    void setRole(int32_t newRole);

    void onPacket(const uint8_t* data, int size) override;

    // Senders; each sends only while this machine runs the game.
    // False (nothing sent) for a name that is no plain track name of at most 63 characters.
    bool sendPlayMusic(const std::string& fileName, uint8_t immediate, double syncInterval, double loopStartTime,
                       double loopEndTime);
    void sendStopMusic();
    // Sent unless it equals the last volume sent.
    void sendMusicVolume(uint8_t volume);
    void sendSample(uint8_t sample);
    void sendMusicRoutine(uint8_t index, uint16_t levelIndex);

    // A track file name as the music folder holds them: letters, digits, '_', '-' and '.', not
    // starting with '.', 1 to 63 characters.
    static bool isPlainTrackName(std::string_view name);
    static bool makeMusicPlayPacket(const std::string& fileName, uint8_t immediate, double syncInterval,
                                    double loopStartTime, double loopEndTime, uint8_t (&packet)[kMusicPlayPacketBytes]);

private:
    bool sending() const { return role.load() == kSending && p2p_ != nullptr; }

    SteamP2P* p2p_;
};

extern AudioReplicator* audioReplicator;
