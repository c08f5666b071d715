// An Ogg Vorbis stream decoded from a streamed data file: the decoder's read, seek and tell
// callbacks work on the file's memory and wait, in 1 ms steps, for bytes the loader has not
// brought in yet.
#pragma once

// The library's ready-made stdio callbacks are not used, and unused they would warn.
#ifndef OV_EXCLUDE_STATIC_CALLBACKS
#define OV_EXCLUDE_STATIC_CALLBACKS
#endif
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/streamed_file.h"

class OggStream {
public:
    // Opens the data file and the decoder over it. `cancel`, when given and set, makes every read
    // and seek of the decoder's fail at once, loaded bytes or not, as if the file ended there: the
    // owner sets it to stop a thread that is opening or reading the stream.
    explicit OggStream(const std::string& name, const std::atomic<bool>* cancel = nullptr);
    ~OggStream() { close(); }
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Clears the decoder and closes the file.
    void close();

    // 0 when the stream could not be opened (missing file, no Ogg Vorbis stream).
    uint32_t rate = 0;
    int32_t stereo = 0;  // 1 for any channel count but one
    int bytesPerFrame() const { return stereo ? 4 : 2; }

    double totalSeconds();
    int64_t totalFrames();
    double positionSeconds();
    bool seekSeconds(double seconds);

    OggVorbis_File vf{};
    std::unique_ptr<StreamedFile> file;
    const std::atomic<bool>* cancel = nullptr;

private:
    bool openOggStream();
    bool decoderOpen_ = false;
};

// Decodes up to `count` bytes of signed 16-bit little-endian PCM into `destination`; stops at the
// end of the stream or at a decoding error. Returns the bytes produced.
size_t readPcm(size_t count, uint8_t* destination, OggStream& stream);

// readPcm, and with `wrap` set, when the read met the end of the file, goes on from the file's
// beginning for the bytes still missing.
size_t readPcmLooping(size_t count, OggStream& stream, uint8_t* destination, bool wrap);
