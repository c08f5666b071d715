#include "online/packets.h"

namespace online {

size_t packetSize(uint8_t type) {
    static constexpr uint8_t kSizes[kLastPacketType + 1] = {
        0,                 // no type 0
        1, 1,              // hello, hello reply
        0, 0, 0,           // palettes and frames: variable
        12, 2,             // remote input, pause sync
        96, 1, 2, 2, 4,    // music play, stop, volume, sample, music routine
        20, 8, 8, 8,       // world event, gold, special used, kill
        12, 12, 12,        // character goals
        1, 1, 1, 1, 1,     // damaged, tile pickup, death, revive, minute played
        8,                 // low score
    };
    return type <= kLastPacketType ? kSizes[type] : 0;
}

bool sentByHost(uint8_t type) { return type >= 1 && type <= kLastPacketType && type != kRemoteInputPacket; }

bool sentByViewer(uint8_t type) { return type == kHelloPacket || type == kRemoteInputPacket; }

bool isAcceptablePacket(const uint8_t* data, size_t size, bool receiverIsHost) {
    if (data == nullptr || size == 0) return false;
    const uint8_t type = data[0];
    if (!(receiverIsHost ? sentByViewer(type) : sentByHost(type))) return false;
    switch (type) {
        case kSegmentPalettesPacket: {
            if (size < 4) return false;
            const size_t count = data[1];
            return count <= kMaxSegmentPalettes && size == 4 + kSegmentPaletteBytes * count;
        }
        case kFullFramePacket:
        case kDeltaFramePacket: {
            if (size < kFramePacketHeader) return false;
            const int32_t length = readInt32(data + 4);
            return length > 0 && static_cast<size_t>(length) == size - kFramePacketHeader;
        }
        default:
            return size == packetSize(type);
    }
}

}  // namespace online
