#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "audio/ogg_stream.h"
#include "tests/audio/audio_fixtures.h"

namespace {

using namespace audiotest;

class OggStreams : public ::testing::Test {
protected:
    // One second of a 441 Hz tone: 44100 frames in one or two channels.
    std::vector<uint8_t> tone(int channels) {
        Channels pcm(static_cast<size_t>(channels));
        appendTone(pcm, 1.0, 44100, 441.0, 0.5f, std::vector<bool>(pcm.size(), true));
        return encodeOgg(pcm, 44100);
    }

    ScratchDataFolder folder;
};

TEST_F(OggStreams, MonoGivesTwoBytesAFrameAndStereoFour) {
    for (int channels : {1, 2}) {
        folder.write("Music/t.ogg", tone(channels));
        OggStream stream("Music\\t.ogg");
        ASSERT_EQ(stream.rate, 44100u);
        EXPECT_EQ(stream.stereo, channels == 2 ? 1 : 0);
        EXPECT_EQ(stream.totalFrames(), 44100);
        std::vector<uint8_t> pcm(44100 * 4 + 4096);
        EXPECT_EQ(readPcm(pcm.size(), pcm.data(), stream), 44100u * 2u * static_cast<unsigned>(channels));
        EXPECT_EQ(readPcm(0, pcm.data(), stream), 0u);
    }
}

TEST_F(OggStreams, ReadingNothingProducesNothing) {
    folder.write("Music/t.ogg", tone(2));
    OggStream stream("Music\\t.ogg");
    uint8_t byte = 0xAB;
    EXPECT_EQ(readPcm(0, &byte, stream), 0u);
    EXPECT_EQ(byte, 0xAB);
    EXPECT_DOUBLE_EQ(stream.positionSeconds(), 0.0);
}

TEST_F(OggStreams, FilesThatAreNoOggVorbisStreamDoNotOpen) {
    std::vector<uint8_t> good = tone(2);
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"text", std::vector<uint8_t>(5000, 'x')},
        {"cut inside the headers", std::vector<uint8_t>(good.begin(), good.begin() + 60)},
        {"an Ogg page of something else", [] {
             std::vector<uint8_t> b = {'O', 'g', 'g', 'S', 0, 2};
             b.resize(4000, 0);
             return b;
         }()},
    };
    for (const auto& [what, bytes] : cases) {
        folder.write("Music/bad.ogg", bytes);
        OggStream stream("Music\\bad.ogg");
        EXPECT_EQ(stream.rate, 0u) << what;
        uint8_t pcm[64];
        EXPECT_EQ(readPcmLooping(sizeof pcm, stream, pcm, true), 0u) << what;
    }
    OggStream missing("Music\\missing.ogg");
    EXPECT_EQ(missing.rate, 0u);
}

TEST_F(OggStreams, AStreamCutShortDecodesWhatItHasAndEnds) {
    Channels five(2);
    appendTone(five, 5.0, 44100, 441.0, 0.5f, {true, true});
    std::vector<uint8_t> bytes = encodeOgg(five, 44100);
    bytes.resize(bytes.size() * 6 / 10);
    folder.write("Music/cut.ogg", bytes);
    OggStream stream("Music\\cut.ogg");
    ASSERT_EQ(stream.rate, 44100u);
    EXPECT_GT(stream.totalFrames(), 44100);
    EXPECT_LT(stream.totalFrames(), 4 * 44100);
    std::vector<uint8_t> pcm(5 * 44100 * 4);
    const size_t got = readPcm(pcm.size(), pcm.data(), stream);
    EXPECT_EQ(got, static_cast<size_t>(stream.totalFrames()) * 4);
}

TEST_F(OggStreams, OpeningWaitsForTheBytesTheDecoderSeeksTo) {
    // The decoder looks for the stream's last page at the end of the file, so opening returns
    // only once the whole file (here padded to many loader chunks) is in memory.
    std::vector<uint8_t> bytes = tone(2);
    bytes.resize(bytes.size() + 2'000'000, 0);
    folder.write("Music/big.ogg", bytes);
    OggStream stream("Music\\big.ogg");
    ASSERT_EQ(stream.rate, 44100u);
    EXPECT_EQ(stream.file->loaded(), stream.file->size());
    EXPECT_EQ(stream.totalFrames(), 44100);
}

TEST_F(OggStreams, ACancelEndsTheWaitForBytes) {
    std::vector<uint8_t> bytes = tone(2);
    bytes.resize(bytes.size() + 16'000'000, 0);  // some 500 loader chunks
    folder.write("Music/huge.ogg", bytes);
    // Set from the start: opening gives up at the first byte it would wait for, long before the
    // file has loaded.
    std::atomic<bool> cancel{true};
    OggStream stream("Music\\huge.ogg", &cancel);
    EXPECT_LT(stream.file->loaded(), stream.file->size());
}

std::atomic<bool> cancelAtLastChunk{false};

TEST_F(OggStreams, ACancelAlsoEndsAnOpeningThatNoLongerWaits) {
    std::vector<uint8_t> bytes = tone(2);
    bytes.resize(bytes.size() + 16'000'000, 0);
    folder.write("Music/huge.ogg", bytes);
    // Cancelled as the last chunk arrives, when nothing is left to wait for: opening still has
    // to scan back over all of the padding, in memory, for the stream's last page.
    cancelAtLastChunk.store(false);
    streamedChunkRest = [](const StreamedFile& f) {
        if (f.loaded() == f.size()) cancelAtLastChunk.store(true);
    };
    {
        OggStream stream("Music\\huge.ogg", &cancelAtLastChunk);
        EXPECT_TRUE(cancelAtLastChunk.load());
        EXPECT_EQ(stream.rate, 0u) << "the opening gave up";
    }  // the loader has ended: the rest may change again
    streamedChunkRest = &restOneMillisecond;
}

TEST_F(OggStreams, LoopingReadGoesOnFromTheFileStartAtItsEnd) {
    // Left channel first, right channel last: what follows the end tells where decoding went on.
    Channels pcm(2);
    appendTone(pcm, 0.5, 44100, 441.0, 0.5f, {true, false});
    appendTone(pcm, 0.5, 44100, 441.0, 0.5f, {false, true});
    folder.write("Music/t.ogg", encodeOgg(pcm, 44100));
    std::vector<uint8_t> tail(1000);
    {
        OggStream stream("Music\\t.ogg");
        ASSERT_EQ(ov_pcm_seek(&stream.vf, 44100 - 250), 0);
        ASSERT_EQ(readPcm(tail.size(), tail.data(), stream), 1000u);
    }
    for (bool wrap : {false, true}) {
        OggStream stream("Music\\t.ogg");
        ASSERT_EQ(ov_pcm_seek(&stream.vf, 44100 - 250), 0);  // 1000 bytes before the end
        std::vector<uint8_t> out(32768, 0xEE);
        const size_t got = readPcmLooping(out.size(), stream, out.data(), wrap);
        EXPECT_TRUE(std::equal(tail.begin(), tail.end(), out.begin()));
        if (!wrap) {
            EXPECT_EQ(got, 1000u);
            continue;
        }
        ASSERT_EQ(got, out.size());
        // Past the seam the left-channel opening of the file plays again.
        int16_t left = 0, right = 0;
        for (size_t i = 1000 + 4 * 2048; i + 3 < out.size(); i += 4) {
            left = std::max<int16_t>(left, static_cast<int16_t>(std::abs(static_cast<int16_t>(out[i] | (out[i + 1] << 8)))));
            right = std::max<int16_t>(right, static_cast<int16_t>(std::abs(static_cast<int16_t>(out[i + 2] | (out[i + 3] << 8)))));
        }
        EXPECT_GT(left, 12000);
        EXPECT_LT(right, 1500);
    }
}

}  // namespace
