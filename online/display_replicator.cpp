/*
 * Converts captured frames to pixels and, in the sending role, packs their index frames and band
 * palettes for the peer; onPacket rebuilds both and renderReceivedFrame paints them. Both
 * directions share two index buffers: a new frame is written into the one currentFrame_ names,
 * then the flip makes it the reference for the next difference. convertAndSend runs beginFrame,
 * the conversion, sendSegmentPalettes and sendFrame in that order under lock_, and these steps
 * take no lock themselves. Painting takes the same lock, so it never shows a half-rebuilt frame.
 */
#include "online/display_replicator.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "online/packets.h"
#include "online/steam_manager.h"
#include "render/display.h"
#include "render/planar.h"

DisplayReplicator* displayReplicator = nullptr;

namespace {

constexpr size_t kTableBytes = sizeof(SegmentPalette) * online::kMaxSegmentPalettes;
// Four header bytes and room for the full table, since comparing and storing cover every slot even
// when only the used ones are sent.
constexpr size_t kPalettePacketBytes = 4 + kTableBytes;

// zlib's worst case for one frame, so a picture that does not compress still fits the output
// buffers.
const size_t kCompressRoom = compressBound(static_cast<uLong>(kFrameBytes));

// The converter takes a plain function pointer, so the object comes back through the context that
// convertAndSend fills in.
void recordPaletteThunk(void* context, int start, int end, const uint32_t* colours, int count) {
    static_cast<DisplayReplicator*>(context)->recordSegmentPalette(start, end, colours, count);
}

// The previous frame's pixel that (x, y) of the current frame is compared with, or -1 for the strip
// the scroll uncovered.
inline int shiftedIndex(int x, int y, int sx, int sy) {
    // The status panel is compared in place, whatever the scroll.
    if (y >= kScrollRows) return y * kFrameWidth + x;
    // With sx = -4 and sy = 2, pixel (10, 5) is compared with (6, 7), index 7 * 320 + 6 = 2246,
    // while (3, 5) would need column -1 and has no counterpart.
    const int px = x + sx;
    const int py = y + sy;
    if (px < 0 || px >= kFrameWidth || py < 0 || py >= kScrollRows) return -1;
    return py * kFrameWidth + px;
}

}  // namespace

// The peer channel is read here once: an instance made before the manager exists keeps a null
// channel, converting frames but sending none.
void DisplayReplicator::createInstance() {
    if (displayReplicator != nullptr) return;
    displayReplicator = new DisplayReplicator(steamManager != nullptr ? steamManager->p2p : nullptr);
}

void DisplayReplicator::destroyInstance() {
    delete displayReplicator;
    displayReplicator = nullptr;
}

// The zeroed packet has a count of 0, so nothing is painted before the first palettes arrive.
DisplayReplicator::DisplayReplicator(SteamP2P* p2p) : p2p_(p2p), palettePacket_(kPalettePacketBytes, 0) {
    palettePacket_[0] = online::kSegmentPalettesPacket;
    if (p2p_ != nullptr) p2p_->addListener(this);
}

DisplayReplicator::~DisplayReplicator() {
    // The channel must outlive this object, which still calls it here.
    if (p2p_ != nullptr) p2p_->removeListener(this);
}

void DisplayReplicator::init(int32_t width, int32_t height) {
    std::lock_guard<std::mutex> guard(lock_);
    if (width != kFrameWidth || height != kFrameHeight) return;  // the wire format is this size
    width_ = width;
    height_ = height;
    indexFrames_.assign(2 * static_cast<size_t>(kFrameBytes), 0);
    difference_.assign(kFrameBytes, 0);
    compressedFrame_.assign(kCompressRoom, 0);
    compressedDifference_.assign(kCompressRoom, 0);
    framePacket_.assign(online::kFramePacketHeader + kCompressRoom, 0);
    currentFrame_ = 0;
}

// The caller holds lock_. currentFrame_ may keep its value: with both buffers zero, the two
// machines need not agree on which one is next.
void DisplayReplicator::clearFrames() {
    std::fill(indexFrames_.begin(), indexFrames_.end(), 0);
}

void DisplayReplicator::setRole(int32_t role) {
    std::lock_guard<std::mutex> guard(lock_);
    if (role == kSending) {
        clearFrames();
        // A new session's viewer may be another machine, or one that has since shown another
        // host's game: what an earlier session sent says nothing of what it holds.
        palettesDue_ = true;
        wholeFrameDue_ = true;
    }
    // Atomic because role() and renderReceivedFrame read it without the lock.
    role_.store(role);
}

// The buffer to be written next; the other one holds the newest finished frame. Null until init
// has accepted a size.
uint8_t* DisplayReplicator::currentIndexFrame() {
    if (indexFrames_.empty()) return nullptr;
    return indexFrames_.data() + static_cast<size_t>(currentFrame_) * kFrameBytes;
}

void DisplayReplicator::beginFrame() {
    // Unused slots are cleared too, because sendSegmentPalettes compares the whole table and
    // leftovers would look like a change.
    std::memset(table_, 0, sizeof table_);
    tableCount_ = 0;
}

// Reached from inside planarToChunky while convertAndSend holds lock_, so taking the lock here
// would deadlock.
void DisplayReplicator::recordSegmentPalette(int start, int end, const uint32_t* colours, int count) {
    if (role_.load() != kSending || colours == nullptr) return;
    // A band of one line (start == end) is painted by the converter, so its palette is sent too;
    // otherwise the viewer paints that line with the band below it.
    if (end < start || end < 0) return;
    if (start < 0) start = 0;
    count = std::clamp(count, 0, 256);
    // The line travels in one byte. A start of 300 becomes 255, still below the last row of the
    // picture.
    const auto first = static_cast<uint8_t>(std::min(start, 255));
    for (int32_t i = 0; i < tableCount_; ++i) {
        SegmentPalette& r = table_[i];
        if (r.colourCount == count && std::memcmp(r.colours, colours, sizeof(uint32_t) * static_cast<size_t>(count)) == 0) {
            if (first < r.firstLine) r.firstLine = first;
            return;
        }
    }
    // A frame with more distinct palettes than the table holds paints its later bands with the
    // palettes before them.
    if (tableCount_ >= static_cast<int32_t>(online::kMaxSegmentPalettes)) return;
    SegmentPalette& r = table_[tableCount_++];
    r.colourCount = count;
    r.firstLine = first;
    // Colours past the count stay zero from beginFrame, which keeps equal tables equal byte for
    // byte.
    std::memcpy(r.colours, colours, sizeof(uint32_t) * static_cast<size_t>(count));
}

void DisplayReplicator::sendSegmentPalettes() {
    // The topmost band is stretched to the top of the picture: starts of 12 and 80 go out as 0 and
    // 80.
    if (tableCount_ > 0) {
        SegmentPalette* lowest = &table_[0];
        for (int32_t i = 1; i < tableCount_; ++i) {
            if (table_[i].firstLine < lowest->firstLine) lowest = &table_[i];
        }
        lowest->firstLine = 0;
    }
    // palettePacket_ also holds received palettes, so after a change of role a match proves
    // nothing about the peer; palettesDue_ overrides it.
    if (!palettesDue_ && std::memcmp(table_, palettePacket_.data() + 4, kTableBytes) == 0) return;
    palettesDue_ = false;
    std::memcpy(palettePacket_.data() + 4, table_, kTableBytes);
    palettePacket_[1] = static_cast<uint8_t>(tableCount_);
    // Only the used entries go out: three palettes make 4 + 3 * 1032 = 3100 bytes.
    if (p2p_ != nullptr) p2p_->send(palettePacket_.data(), 4 + sizeof(SegmentPalette) * static_cast<size_t>(tableCount_));
}

void DisplayReplicator::encodeDeltaFrame(const uint8_t* current, const uint8_t* previous, int h, int v,
                                         uint8_t* difference) {
    // decodeDeltaFrame must derive the shift in the same way, or the viewer adds the wrong pixels.
    const int sx = -h;
    const int sy = v;
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const int at = y * kFrameWidth + x;
            const int from = shiftedIndex(x, y, sx, sy);
            // The subtraction wraps modulo 256 and loses nothing: 2 against 5 gives 253, and
            // decoding adds 253 + 5 = 258, which is 2 again. An uncovered pixel travels as its own
            // value.
            difference[at] = from < 0 ? current[at] : static_cast<uint8_t>(current[at] - previous[from]);
        }
    }
}

// `current` and `previous` must be different buffers: with a shift, a pixel already rebuilt would
// otherwise be read as an old one.
void DisplayReplicator::decodeDeltaFrame(const uint8_t* difference, const uint8_t* previous, int h, int v,
                                         uint8_t* current) {
    const int sx = -h;
    const int sy = v;
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const int at = y * kFrameWidth + x;
            const int from = shiftedIndex(x, y, sx, sy);
            current[at] = from < 0 ? difference[at] : static_cast<uint8_t>(difference[at] + previous[from]);
        }
    }
}

void DisplayReplicator::sendFrame() {
    if (indexFrames_.empty()) return;
    const uint8_t* current = currentIndexFrame();
    // zlib takes the room available in this variable and returns the compressed size in it.
    uLongf fullLength = static_cast<uLongf>(compressedFrame_.size());
    const bool fullOk = compress2(compressedFrame_.data(), &fullLength, current, kFrameBytes, Z_DEFAULT_COMPRESSION) == Z_OK;
    // After the flip currentIndexFrame() gives the older frame, the reference now and the buffer
    // the next conversion overwrites; `current` still points at the new one.
    currentFrame_ = 1 - currentFrame_;
    const uint8_t* previous = currentIndexFrame();

    int32_t dx = 0;
    int32_t dy = 0;
    // Taken before the choice of packet, so the scroll of a frame sent whole is not carried into
    // the next difference.
    if (takeScrollDelta != nullptr) takeScrollDelta(dx, dy);
    // The signs cancel in encodeDeltaFrame: dx = 3 gives h = -3 and sx = 3, so the pixel at x = 10
    // is compared with the old one at 13.
    int h = -dx;
    int v = dy;
    // A larger step counts as no scroll rather than being cut to the limit: 25 becomes 0, not 20.
    // The difference stays exact and merely compresses worse.
    if (h > kMaxScrollStep || h < -kMaxScrollStep) h = 0;
    if (v > kMaxScrollStep || v < -kMaxScrollStep) v = 0;

    bool sendDelta = false;
    uLongf deltaLength = 0;
    // If the whole frame failed to compress, the flag stays up and the next frame tries again.
    if (wholeFrameDue_ && fullOk) {
        // The session's first frame goes whole, even when it equals the cleared previous frame.
        wholeFrameDue_ = false;
    } else {
        encodeDeltaFrame(current, previous, h, v, difference_.data());
        if (std::all_of(difference_.begin(), difference_.end(), [](uint8_t b) { return b == 0; })) return;
        deltaLength = static_cast<uLongf>(compressedDifference_.size());
        const bool deltaOk = compress2(compressedDifference_.data(), &deltaLength, difference_.data(), kFrameBytes,
                                       Z_DEFAULT_COMPRESSION) == Z_OK;
        if (!fullOk && !deltaOk) return;
        // On equal lengths the whole frame wins; it needs nothing from the viewer's previous one.
        sendDelta = deltaOk && (!fullOk || deltaLength < fullLength);
    }
    const uLongf length = sendDelta ? deltaLength : fullLength;
    framePacket_[0] = sendDelta ? online::kDeltaFramePacket : online::kFullFramePacket;
    // The step travels as a signed byte: -3 is sent as 253 and onPacket casts it back.
    framePacket_[1] = sendDelta ? static_cast<uint8_t>(static_cast<int8_t>(h)) : 0;
    framePacket_[2] = sendDelta ? static_cast<uint8_t>(static_cast<int8_t>(v)) : 0;
    framePacket_[3] = 0;
    online::writeInt32(framePacket_.data() + 4, static_cast<int32_t>(length));
    std::memcpy(framePacket_.data() + online::kFramePacketHeader,
                sendDelta ? compressedDifference_.data() : compressedFrame_.data(), length);
    if (p2p_ != nullptr) p2p_->send(framePacket_.data(), online::kFramePacketHeader + length);
}

// The pixels are converted in every role; only while sending does the converter also get an index
// buffer and a palette recorder.
void DisplayReplicator::convertAndSend(const chips::SegmentList& segments, uint32_t* framePixels) {
    std::lock_guard<std::mutex> guard(lock_);
    const bool sending = role_.load() == kSending && !indexFrames_.empty();
    render::ChunkyFrame frame;
    frame.framePixels = framePixels;
    if (sending) {
        beginFrame();
        frame.indexFrame = currentIndexFrame();
        frame.recordSegmentPalette = &recordPaletteThunk;
        frame.context = this;
    }
    render::planarToChunky(segments, frame);
    if (!sending) return;
    // Palettes go first, so that a viewer taking packets in order has them before the frame that
    // needs them.
    sendSegmentPalettes();
    sendFrame();
}

void DisplayReplicator::onPacket(const uint8_t* data, int size) {
    if (data == nullptr || size <= 0) return;
    const uint8_t type = data[0];
    // Packets of other kinds reach this listener too and are none of its business.
    if (type != online::kHelloReplyPacket && type != online::kSegmentPalettesPacket &&
        type != online::kFullFramePacket && type != online::kDeltaFramePacket) {
        return;
    }
    // Checked again here: the channel checks every packet, a direct caller gets the same check.
    if (!online::isAcceptablePacket(data, static_cast<size_t>(size), false)) return;
    std::lock_guard<std::mutex> guard(lock_);
    if (type == online::kHelloReplyPacket) {
        clearFrames();  // the host's stream of this session starts here
        return;
    }
    if (type == online::kSegmentPalettesPacket) {
        const size_t count = data[1];
        palettePacket_[1] = data[1];
        // Entries beyond the new count keep old bytes, which renderReceivedFrame never reaches.
        std::memcpy(palettePacket_.data() + 4, data + 4, sizeof(SegmentPalette) * count);
        return;
    }
    if (indexFrames_.empty()) return;
    const auto length = static_cast<uLong>(online::readInt32(data + 4));
    const uint8_t* stream = data + online::kFramePacketHeader;
    uint8_t* target = currentIndexFrame();
    const uint8_t* previous = indexFrames_.data() + static_cast<size_t>(1 - currentFrame_) * kFrameBytes;
    if (type == online::kFullFramePacket) {
        uLongf written = kFrameBytes;
        uncompress(target, &written, stream, length);
    } else {
        // A stream shorter than a frame leaves the rest zero, which decodes as the shifted
        // previous pixels.
        std::fill(difference_.begin(), difference_.end(), 0);
        uLongf written = kFrameBytes;
        // A difference that does not decompress changes nothing: the previous frame, shifted, stays.
        if (uncompress(difference_.data(), &written, stream, length) != Z_OK) {
            std::fill(difference_.begin(), difference_.end(), 0);
        }
        decodeDeltaFrame(difference_.data(), previous, static_cast<int8_t>(data[1]), static_cast<int8_t>(data[2]), target);
    }
    // From here on the frame just rebuilt is the one painted, and the reference for the next
    // difference.
    currentFrame_ = 1 - currentFrame_;
}

void DisplayReplicator::renderReceivedFrame(uint32_t* framePixels) {
    if (role_.load() != kReceiving || framePixels == nullptr) return;
    std::lock_guard<std::mutex> guard(lock_);
    if (indexFrames_.empty()) return;
    const uint8_t* source = indexFrames_.data() + static_cast<size_t>(1 - currentFrame_) * kFrameBytes;
    const int32_t count = std::min<int32_t>(palettePacket_[1], static_cast<int32_t>(online::kMaxSegmentPalettes));
    for (int32_t i = 0; i < count; ++i) {
        SegmentPalette record;
        // Copied out because the records lie in a plain byte buffer.
        std::memcpy(&record, palettePacket_.data() + 4 + sizeof(SegmentPalette) * static_cast<size_t>(i), sizeof record);
        int from = i == 0 ? 0 : record.firstLine;
        int to = kFrameHeight;
        if (i + 1 < count) to = palettePacket_[4 + sizeof(SegmentPalette) * static_cast<size_t>(i + 1) + 4];
        from = std::min(from, static_cast<int>(kFrameHeight));
        to = std::min(to, static_cast<int>(kFrameHeight));
        for (int line = from; line < to; ++line) {
            for (int x = 0; x < kFrameWidth; ++x) {
                // An index is one byte and the table has 256 colours, so no index can run past it.
                framePixels[line * kFrameWidth + x] = record.colours[source[line * kFrameWidth + x]];
            }
        }
    }
}

std::vector<uint8_t> DisplayReplicator::indexFrame(int which) const {
    std::lock_guard<std::mutex> guard(lock_);
    if (indexFrames_.empty() || which < 0 || which > 1) return {};
    const auto* p = indexFrames_.data() + static_cast<size_t>(which) * kFrameBytes;
    return std::vector<uint8_t>(p, p + kFrameBytes);
}

int32_t DisplayReplicator::currentFrame() const {
    std::lock_guard<std::mutex> guard(lock_);
    return currentFrame_;
}

int32_t DisplayReplicator::receivedPaletteCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return palettePacket_[1];
}

void convertAndReplicateFrame(const chips::SegmentList& segments) {
    Display* target = theDisplay;
    // framePixels counts pixels and kFrameBytes has one byte per pixel, so the sizes compare
    // directly.
    if (target == nullptr || target->framePixels.size() != static_cast<size_t>(kFrameBytes)) return;
    if (displayReplicator != nullptr) {
        displayReplicator->convertAndSend(segments, target->framePixels.data());
    } else {
        convertCapturedFrame(segments);
    }
}

// Without a replicator, or at another picture size, the display keeps what it shows.
void paintReceivedFrame(Display& display) {
    if (displayReplicator != nullptr && display.framePixels.size() == static_cast<size_t>(kFrameBytes)) {
        displayReplicator->renderReceivedFrame(display.framePixels.data());
    }
}
