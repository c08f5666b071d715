/*
 * Mirrors the music and sound requests of the machine running an online game to the one viewing
 * it. On the sending side, the music manager's hooks lead through small forwarding functions to
 * the one instance, which packs each command into a peer packet. On the receiving side, onPacket
 * checks each packet, then drives the local music manager or leaves a value in an atomic for the
 * game thread. The role decides which half works: senders do nothing unless it is kSending, and
 * onPacket drops everything unless it is kReceiving.
 */
#include "online/audio_replicator.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "audio/music_manager.h"
#include "online/packets.h"
#include "online/steam_manager.h"

AudioReplicator* audioReplicator = nullptr;

namespace {

// Doubles cross the wire as raw memory, with no byte swapping on either side, so this must hold
// wherever the code is built.
static_assert(std::endian::native == std::endian::little, "peer packets carry the sender's little-endian doubles");

// Copies instead of casting the pointer, since a packet buffer need not be aligned for a double.
double readDouble(const uint8_t* p) {
    double v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

bool sendsGame() { return audioReplicator != nullptr && audioReplicator->role.load() == AudioReplicator::kSending; }

void replicatePlay(const std::string& fileName, uint8_t immediate, double syncInterval, double loopStartTime,
                   double loopEndTime) {
    if (audioReplicator != nullptr) {
        audioReplicator->sendPlayMusic(fileName, immediate, syncInterval, loopStartTime, loopEndTime);
    }
}

void replicateStop() {
    if (audioReplicator != nullptr) audioReplicator->sendStopMusic();
}

void replicateVolume(uint8_t volume) {
    if (audioReplicator != nullptr) audioReplicator->sendMusicVolume(volume);
}

}  // namespace

// Does nothing when an instance exists. The peer channel is taken from the Steam manager once,
// here, so that manager must already be set up; without it the instance stays mute and receives
// nothing.
void AudioReplicator::createInstance() {
    if (audioReplicator != nullptr) return;
    audioReplicator = new AudioReplicator(steamManager != nullptr ? steamManager->p2p : nullptr);
    musicReplication.sendsGame = &sendsGame;
    musicReplication.sendPlayMusic = &replicatePlay;
    musicReplication.sendStopMusic = &replicateStop;
    musicReplication.sendMusicVolume = &replicateVolume;
}

void AudioReplicator::destroyInstance() {
    // The hooks go first, so the music manager has no way left into the object about to be
    // deleted.
    musicReplication = {};
    delete audioReplicator;
    audioReplicator = nullptr;
}

AudioReplicator::AudioReplicator(SteamP2P* p2p) : p2p_(p2p) {
    if (p2p_ != nullptr) p2p_->addListener(this);
}

AudioReplicator::~AudioReplicator() {
    if (p2p_ != nullptr) p2p_->removeListener(this);
}

void AudioReplicator::setRole(int32_t newRole) {
    // Forgets the volume of an earlier game, so the first one of this game is sent even if equal.
    // Setting kSending again while already sending keeps the memory.
    if (newRole == kSending && role.load() != kSending) lastVolumeSent.store(255);
    role.store(newRole);
}

// Applied both before sending and on receipt. With no slash, backslash or colon allowed and no
// leading dot, a name from the peer cannot lead out of the music folder: "..", "a/b" and ".x"
// fail, "a..b" passes.
bool AudioReplicator::isPlainTrackName(std::string_view name) {
    if (name.empty() || name.size() > kMaxTrackName || name.front() == '.') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

// Layout: type in byte 0, name from byte 1 in a 64-byte field, immediate flag in byte 65, doubles
// at 72, 80 and 88. The zero fill also terminates the name: 63 characters end at byte 63 and leave
// byte 64 zero. On failure the packet is left untouched.
bool AudioReplicator::makeMusicPlayPacket(const std::string& fileName, uint8_t immediate, double syncInterval,
                                          double loopStartTime, double loopEndTime,
                                          uint8_t (&packet)[kMusicPlayPacketBytes]) {
    if (!isPlainTrackName(fileName)) return false;
    std::memset(packet, 0, sizeof packet);
    packet[0] = online::kMusicPlayPacket;
    std::memcpy(packet + 1, fileName.data(), fileName.size());
    packet[65] = immediate;
    std::memcpy(packet + 72, &syncInterval, 8);
    std::memcpy(packet + 80, &loopStartTime, 8);
    std::memcpy(packet + 88, &loopEndTime, 8);
    return true;
}

bool AudioReplicator::sendPlayMusic(const std::string& fileName, uint8_t immediate, double syncInterval,
                                    double loopStartTime, double loopEndTime) {
    if (!sending()) return false;
    uint8_t packet[kMusicPlayPacketBytes];
    if (!makeMusicPlayPacket(fileName, immediate, syncInterval, loopStartTime, loopEndTime, packet)) return false;
    return p2p_->send(packet, sizeof packet);
}

void AudioReplicator::sendStopMusic() {
    if (!sending()) return;
    const uint8_t packet = online::kMusicStopPacket;
    p2p_->send(&packet, 1);
}

void AudioReplicator::sendMusicVolume(uint8_t volume) {
    // Volumes 40, 40, 41 in a row cost two packets.
    if (!sending() || volume == lastVolumeSent.load()) return;
    lastVolumeSent.store(volume);
    const uint8_t packet[2] = {online::kMusicVolumePacket, volume};
    p2p_->send(packet, sizeof packet);
}

void AudioReplicator::sendSample(uint8_t sample) {
    if (!sending()) return;
    const uint8_t packet[2] = {online::kSamplePlayPacket, sample};
    p2p_->send(packet, sizeof packet);
}

void AudioReplicator::sendMusicRoutine(uint8_t index, uint16_t levelIndex) {
    if (!sending()) return;
    // The level index travels low byte first: 0x0102 goes as 02, 01, and onPacket rebuilds it in
    // that order.
    const uint8_t packet[4] = {online::kMusicRoutinePacket, index, static_cast<uint8_t>(levelIndex & 0xFF),
                               static_cast<uint8_t>(levelIndex >> 8)};
    p2p_->send(packet, sizeof packet);
}

void AudioReplicator::onPacket(const uint8_t* data, int size) {
    if (role.load() != kReceiving || data == nullptr || size <= 0) return;
    const uint8_t type = data[0];
    if (type < online::kMusicPlayPacket || type > online::kMusicRoutinePacket) return;
    // The cases below read fixed offsets without testing the size themselves, so this check has to
    // stay ahead of them.
    if (!online::isAcceptablePacket(data, static_cast<size_t>(size), false)) return;
    switch (type) {
        case online::kMusicPlayPacket: {
            const auto* name = reinterpret_cast<const char*>(data + 1);
            const size_t length = strnlen(name, 64);
            if (length == 64) return;  // no terminator inside the field
            const std::string track(name, length);
            const double sync = readDouble(data + 72);
            const double loopStart = readDouble(data + 80);
            const double loopEnd = readDouble(data + 88);
            if (!isPlainTrackName(track) || !std::isfinite(sync) || !std::isfinite(loopStart) || !std::isfinite(loopEnd)) {
                return;
            }
            if (musicManager != nullptr) musicManager->playMusic(track, data[65], sync, loopStart, loopEnd);
            return;
        }
        case online::kMusicStopPacket:
            if (musicManager != nullptr) musicManager->stopMusicAndNotify();
            return;
        case online::kMusicVolumePacket: {
            // Capping at 63 keeps the gain within 1.0 and the pending value in its range: 200
            // becomes 63, hence 1.0.
            const uint8_t volume = std::min<uint8_t>(data[1], 63);
            if (musicManager != nullptr) musicManager->setMusicVolume(static_cast<float>(volume) / 63.0f);
            pendingVolume.store(volume);
            return;
        }
        case online::kSamplePlayPacket:
            pendingSample.store(data[1]);
            return;
        case online::kMusicRoutinePacket:
            // The level index is stored before the loader is selected, so it is in place once the
            // selection is seen. An index above 3 selects no loader.
            pendingMusicWorld.store(static_cast<uint16_t>(data[2] | data[3] << 8));
            if (data[1] <= 3 && setPendingMusicRoutine != nullptr) setPendingMusicRoutine(data[1]);
            return;
        default:
            return;
    }
}
