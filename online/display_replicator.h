// The picture of an online game travels from the machine that runs it (role 2) to the one that
// views it (role 1) as palette-index frames compressed with zlib: whole, or as the difference from
// the previous frame shifted by the playfield's scroll, whichever is smaller, nothing for an
// unchanged frame, and the band palettes only when they change. The viewer rebuilds the same
// index frames and paints the newest through the received palettes.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "chips/copper.h"
#include "online/steam_p2p.h"

class Display;

inline constexpr int32_t kFrameWidth = 320;
inline constexpr int32_t kFrameHeight = 200;
inline constexpr int32_t kFrameBytes = kFrameWidth * kFrameHeight;
inline constexpr int32_t kScrollRows = 175;  // the status panel below never scrolls
inline constexpr int32_t kMaxScrollStep = 20;

// One band's palette as recorded and sent (1032 bytes, little-endian).
struct SegmentPalette {
    int32_t colourCount;
    uint8_t firstLine;
    uint8_t zero[3];
    uint32_t colours[256];
};
static_assert(sizeof(SegmentPalette) == 1032);

class DisplayReplicator final : public INetworkListener {
public:
    enum Role : int32_t { kNone = 0, kReceiving = 1, kSending = 2 };

    explicit DisplayReplicator(SteamP2P* p2p);
    ~DisplayReplicator() override;
    DisplayReplicator(const DisplayReplicator&) = delete;
    DisplayReplicator& operator=(const DisplayReplicator&) = delete;

    // The one instance, registered with the manager's peer channel.
    static void createInstance();
    static void destroyInstance();

    // Only the 320 by 200 picture is streamed; other sizes leave the replicator without frames.
    void init(int32_t width, int32_t height);
    // Both machines start the stream from the same (zero) previous frame. The host clears its
    // frames when it takes role 2, before its first frame; the viewer clears them on the host's
    // hello reply, which comes before any frame of the session, and not when it takes role 1:
    // by then the host's first frames may already have been rebuilt. Taking role 2 also starts
    // a new viewer from the whole state: the first palettes and the first frame are sent
    // whatever was sent before.
    void setRole(int32_t role);
    int32_t role() const { return role_.load(); }

    // Where the host's scroll delta comes from (the camera latched at the last two flips); read
    // and reset once per sent frame. Unset: no scrolling.
    void (*takeScrollDelta)(int32_t& dx, int32_t& dy) = nullptr;

    // ---- Sending side (game thread, display semaphore held) ----
    // Converts a captured frame into `framePixels` and, while sending, records the band palettes
    // and sends the palettes and the frame.
    void convertAndSend(const chips::SegmentList& segments, uint32_t* framePixels);
    void beginFrame();
    void recordSegmentPalette(int start, int end, const uint32_t* colours, int count);
    uint8_t* currentIndexFrame();
    void sendSegmentPalettes();
    void sendFrame();

    // ---- Receiving side (main thread) ----
    void onPacket(const uint8_t* data, int size) override;
    // Paints the newest received frame through the received palettes; only while receiving.
    void renderReceivedFrame(uint32_t* framePixels);

    // The difference of `current` against `previous` shifted by (-h, v), and its inverse.
    static void encodeDeltaFrame(const uint8_t* current, const uint8_t* previous, int h, int v, uint8_t* difference);
    static void decodeDeltaFrame(const uint8_t* difference, const uint8_t* previous, int h, int v, uint8_t* current);

    // Tests.
    std::vector<uint8_t> indexFrame(int which) const;
    int32_t currentFrame() const;
    int32_t receivedPaletteCount() const;

private:
    void clearFrames();

    SteamP2P* p2p_;
    std::atomic<int32_t> role_{kNone};
    mutable std::mutex lock_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t currentFrame_ = 0;
    std::vector<uint8_t> indexFrames_;     // two frames
    std::vector<uint8_t> difference_;
    std::vector<uint8_t> compressedFrame_; // room for a frame that does not compress
    std::vector<uint8_t> compressedDifference_;
    std::vector<uint8_t> framePacket_;
    // The band palettes of the frame being converted, and the palette packet last sent or
    // received.
    SegmentPalette table_[32] = {};
    int32_t tableCount_ = 0;
    std::vector<uint8_t> palettePacket_;
    // The sending session has not sent its palettes, or its first frame, yet.
    bool palettesDue_ = false;
    bool wholeFrameDue_ = false;
};

extern DisplayReplicator* displayReplicator;

// The copper capture's consumer to install in place of the display's own: the same conversion
// into the display's picture, and the stream to the peer while this machine sends.
void convertAndReplicateFrame(const chips::SegmentList& segments);
// The display's received-frame painter.
void paintReceivedFrame(Display& display);
