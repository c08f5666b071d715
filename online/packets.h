// The peer packets: byte 0 is the type, multi-byte fields little-endian. Every packet that
// arrives is held against its type's size and direction before any listener sees it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace online {

enum PacketType : uint8_t {
    kHelloPacket = 1,
    kHelloReplyPacket = 2,
    kSegmentPalettesPacket = 3,
    kFullFramePacket = 4,
    kDeltaFramePacket = 5,
    kRemoteInputPacket = 6,
    kPauseSyncPacket = 7,
    kMusicPlayPacket = 8,
    kMusicStopPacket = 9,
    kMusicVolumePacket = 10,
    kSamplePlayPacket = 11,
    kMusicRoutinePacket = 12,
    kWorldEventPacket = 13,
    kGoldPacket = 14,
    kSpecialUsedPacket = 15,
    kKillPacket = 16,
    kCharacterGoal0Packet = 17,
    kCharacterGoal1Packet = 18,
    kCharacterGoal2Packet = 19,
    kDamagedPacket = 20,
    kTilePickupPacket = 21,
    kDeathPacket = 22,
    kRevivePacket = 23,
    kMinutePlayedPacket = 24,
    kLowScorePacket = 25,
};
inline constexpr uint8_t kLastPacketType = 25;

inline constexpr size_t kSegmentPaletteBytes = 1032;
inline constexpr size_t kMaxSegmentPalettes = 32;
inline constexpr size_t kFramePacketHeader = 8;

// The fixed size of a type, 0 for the two of variable size (3, 4, 5) and for unknown types.
size_t packetSize(uint8_t type);
// Which side may send a type: the viewer sends only hello and its input; the host everything but
// the input (hello included, which opens the session).
bool sentByHost(uint8_t type);
bool sentByViewer(uint8_t type);

// Whether a packet fits its type: a known type, the size of the table (for palettes 4 + 1032 per
// record with at most 32 records, for frames 8 + the length field), and a direction that a packet
// arriving on this side may have (`receiverIsHost`).
bool isAcceptablePacket(const uint8_t* data, size_t size, bool receiverIsHost);

inline int32_t readInt32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
inline void writeInt32(uint8_t* p, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace online
