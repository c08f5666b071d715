/*
 * Checks the sound bank list parser, the WAV reader and the audio manager's slots against files
 * built byte by byte in memory. Small append helpers write little-endian fields, which bankList,
 * chunk, fmtBody and wav combine into a whole list or RIFF file. Parser tests pass such bytes
 * straight in, while reader and slot tests first write them into a ScratchDataFolder. The slot
 * tests need the WAV files and the list on disk before createAudioManager runs, because they look
 * at the loaded slots right after it. They share the global audioManager, which the fixture tears
 * down after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/sound_bank.h"
#include "tests/audio/audio_fixtures.h"

namespace {

using audiotest::ScratchDataFolder;
using Bytes = std::vector<uint8_t>;

// Lowest byte first whatever the host's byte order: 0xDEADBEEF is appended as EF BE AD DE.
void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void putTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
// Bytes that begin with a tag. Made whole rather than inserted into an empty vector, where GCC 12
// under ThreadSanitizer sees a false overflow (-Wstringop-overflow).
Bytes startWithTag(const char* tag) { return Bytes(tag, tag + 4); }

struct BankEntry {
    int32_t slot;
    std::string name;
    int32_t volume;
};

// Layout: the number of skipped values, those values, the entry count, then 60 bytes an entry
// (slot 4, filler 4, name 40, volume 4, filler 8). One skipped value and two entries make 4 + 4 +
// 4 + 120 = 132 bytes.
Bytes bankList(const std::vector<int32_t>& skipped, const std::vector<BankEntry>& entries) {
    Bytes b;
    put32(b, static_cast<uint32_t>(skipped.size()));
    for (int32_t v : skipped) put32(b, static_cast<uint32_t>(v));
    put32(b, static_cast<uint32_t>(entries.size()));
    for (const BankEntry& e : entries) {
        put32(b, static_cast<uint32_t>(e.slot));
        // Filler between slot and name. Being non-zero, it would show up in a name or slot read
        // from the wrong offset, as would the 0xEE bytes that end the entry.
        put32(b, 0xDEADBEEF);
        // Zeroed first, so a shorter name is followed by zeros. A name of 40 characters or more
        // fills the field and leaves no terminator.
        char name[40] = {};
        std::memcpy(name, e.name.data(), std::min<size_t>(e.name.size(), 40));
        b.insert(b.end(), name, name + 40);
        put32(b, static_cast<uint32_t>(e.volume));
        for (int i = 0; i < 8; ++i) b.push_back(0xEE);
    }
    return b;
}

// A chunk: tag, little-endian size, body.
Bytes chunk(const char* tag, const Bytes& body, uint32_t declaredSize = UINT32_MAX) {
    Bytes b = startWithTag(tag);
    // UINT32_MAX means "use the true size", so that value itself can't be declared; the oversized
    // case uses 0xFFFFFFF0 instead. No pad byte follows an odd body, so keep bodies at even
    // lengths, as RIFF aligns chunks to two bytes.
    put32(b, declaredSize == UINT32_MAX ? static_cast<uint32_t>(body.size()) : declaredSize);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// The 16-byte PCM layout, plus any extra bytes at the end. Byte rate and frame size are derived: 2
// channels, 11025 Hz and 16 bits give 44100 bytes a second and 4 bytes a frame.
Bytes fmtBody(uint16_t channels, uint32_t rate, uint16_t bits, size_t extra = 0) {
    Bytes b;
    put16(b, 1);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * channels * bits / 8);
    put16(b, static_cast<uint16_t>(channels * bits / 8));
    put16(b, bits);
    for (size_t i = 0; i < extra; ++i) b.push_back(0x77);
    return b;
}

// n must not exceed b.size(), since the end iterator is formed without a check.
Bytes firstBytes(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(n)); }

Bytes wav(const std::vector<Bytes>& chunks) {
    Bytes b = startWithTag("RIFF");
    put32(b, 0);  // not checked
    putTag(b, "WAVE");
    for (const Bytes& c : chunks) b.insert(b.end(), c.begin(), c.end());
    return b;
}

// The values all differ, so data read from a shifted offset or cut short fails the comparison.
// Eight bytes are also whole frames in each format tested, for instance two of 16-bit stereo.
const Bytes kSamples = {1, 2, 3, 4, 5, 6, 7, 8};

TEST(SoundBank, SkipsTheLeadingTableAndReadsEachEntry) {
    // n = 3: twelve bytes of the table lie between n and the entry count.
    const Bytes list = bankList({111, 222, 333}, {{5, "menu_click", 50}, {79, "door", 150}});
    const auto entries = parseSoundBank(list.data(), list.size());
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].slot, 5);
    EXPECT_EQ((*entries)[0].name, "menu_click");
    EXPECT_EQ((*entries)[0].volume, 50);
    EXPECT_EQ((*entries)[1].slot, 79);
    EXPECT_EQ((*entries)[1].name, "door");
    EXPECT_EQ((*entries)[1].volume, 150);
}

// With no zero byte in the field, the name has to end at 40 characters rather than run on into the
// volume that follows.
TEST(SoundBank, ANameFillingItsWholeFieldEndsThere) {
    const std::string forty(40, 'x');
    const Bytes list = bankList({}, {{0, forty, 100}});
    const auto entries = parseSoundBank(list.data(), list.size());
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ((*entries)[0].name, forty);
}

TEST(SoundBank, ListsWhoseCountsRunPastTheirBytesAreRefused) {
    const Bytes good = bankList({7}, {{1, "a", 100}, {2, "b", 100}});
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes negativeSkip = good;
    // Byte 3 is the top byte of the little-endian n, so 0x80 sets the sign bit and n is negative
    // when read as int32_t.
    negativeSkip[3] = 0x80;
    Bytes hugeSkip = good;
    // n becomes 0x3FFFFFFF. Four bytes for each makes 0xFFFFFFFC, which is -4 in signed 32-bit
    // arithmetic, so a bounds check done in that width could be fooled.
    hugeSkip[0] = 0xFF, hugeSkip[1] = 0xFF, hugeSkip[2] = 0xFF, hugeSkip[3] = 0x3F;
    Bytes hugeCount = good;
    // The entry count starts at byte 8 here, after n and its single skipped value. It becomes
    // 0x7FFFFFFF, and 60 times that no longer fits in 32 bits.
    hugeCount[8] = 0xFF, hugeCount[9] = 0xFF, hugeCount[10] = 0xFF, hugeCount[11] = 0x7F;
    const std::vector<Case> cases = {
        {"empty", {}},
        {"only n", Bytes(good.begin(), good.begin() + 4)},
        {"no entry count", Bytes(good.begin(), good.begin() + 8)},
        {"last entry cut short", Bytes(good.begin(), good.end() - 1)},
        {"negative n", negativeSkip},
        {"n beyond the list", hugeSkip},
        {"count beyond the list", hugeCount},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(parseSoundBank(c.bytes.data(), c.bytes.size()).has_value()) << c.what;
    }
    // The undamaged list parses, so the refusals above come from the damage done to each copy.
    EXPECT_TRUE(parseSoundBank(good.data(), good.size()).has_value());
}

// A missing file gives an empty optional, not an empty list, and a later call finds the file once
// it exists.
TEST(SoundBank, AMissingListGivesNoEntries) {
    ScratchDataFolder folder;
    EXPECT_FALSE(readSoundBank().has_value());
    folder.write(kSoundBankFile, bankList({1, 2, 3}, {{4, "x", 100}}));
    const auto entries = readSoundBank();
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(entries->size(), 1u);
}

struct WavCase {
    const char* what;
    Bytes file;
    bool ok;
    ALenum format;
};

TEST(WavReader, FindsFormatAndDataWhateverTheChunkOrder) {
    const Bytes fmt8 = chunk("fmt ", fmtBody(1, 11025, 8));
    const Bytes data = chunk("data", kSamples);
    const std::vector<WavCase> cases = {
        {"fmt then data", wav({fmt8, data}), true, AL_FORMAT_MONO8},
        {"a LIST chunk first", wav({chunk("LIST", Bytes(14, 0x55)), fmt8, data}), true,
         AL_FORMAT_MONO8},
        {"data before fmt", wav({data, fmt8}), true, AL_FORMAT_MONO8},
        {"an 18-byte fmt chunk", wav({chunk("fmt ", fmtBody(1, 11025, 8, 2)), data}), true,
         AL_FORMAT_MONO8},
        {"16-bit stereo", wav({chunk("fmt ", fmtBody(2, 11025, 16)), data}), true,
         AL_FORMAT_STEREO16},
        {"16-bit mono", wav({chunk("fmt ", fmtBody(1, 11025, 16)), data}), true, AL_FORMAT_MONO16},
        {"8-bit stereo", wav({chunk("fmt ", fmtBody(2, 11025, 8)), data}), true, AL_FORMAT_STEREO8},
        {"24-bit mono counts as 8 bits", wav({chunk("fmt ", fmtBody(1, 11025, 24)), data}), true,
         AL_FORMAT_MONO8},
        {"six channels count as mono", wav({chunk("fmt ", fmtBody(6, 11025, 16)), data}), true,
         AL_FORMAT_MONO16},
    };
    for (const WavCase& c : cases) {
        ScratchDataFolder folder;
        folder.write("Sounds/t.wav", c.file);
        // Fresh for each case, so no field can pass on a value left by the previous file.
        WavInfo info;
        ASSERT_EQ(readWav(info, "Sounds/t.wav"), c.ok) << c.what;
        EXPECT_EQ(wavFormat(info), c.format) << c.what;
        EXPECT_EQ(info.sampleRate, 11025u) << c.what;
        EXPECT_EQ(info.data, kSamples) << c.what;
    }
}

TEST(WavReader, RefusesBrokenFilesWithoutWaitingOrReadingPastThem) {
    const Bytes fmt8 = chunk("fmt ", fmtBody(1, 11025, 8));
    const Bytes data = chunk("data", kSamples);
    const Bytes whole = wav({fmt8, data});
    // The whole file is 12 + 24 + 16 = 52 bytes. Cutting it to 24 leaves 4 bytes of the fmt body,
    // cutting it to 39 leaves 3 bytes of the data chunk's header, and cutting it to 49 leaves 5 of
    // the 8 samples.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty file", {}},
        {"header only", wav({})},
        {"no data chunk", wav({fmt8})},
        {"no fmt chunk", wav({data})},
        {"data chunk cut short", firstBytes(whole, whole.size() - 3)},
        {"data size far past the end", wav({fmt8, chunk("data", kSamples, 0xFFFFFFF0u)})},
        {"skipped chunk past the end", wav({chunk("LIST", {}, 0x7FFFFFFF), fmt8, data})},
        {"fmt chunk shorter than its fields", wav({chunk("fmt ", Bytes(10, 1)), data})},
        {"fmt chunk cut inside", firstBytes(whole, 24)},
        {"data chunk header cut", firstBytes(whole, whole.size() - 13)},
        {"zero channels", wav({chunk("fmt ", fmtBody(0, 11025, 8)), data})},
        {"zero rate", wav({chunk("fmt ", fmtBody(1, 0, 8)), data})},
    };
    for (const auto& [what, file] : cases) {
        ScratchDataFolder folder;
        folder.write("Sounds/t.wav", file);
        WavInfo info;
        ::testing::internal::CaptureStderr();
        // Must not become an ASSERT: returning here would leave the stderr capture open, and
        // GoogleTest aborts when a second one is started.
        EXPECT_FALSE(readWav(info, "Sounds/t.wav")) << what;
        // Each is named, so that a sound that never plays can be traced to its file.
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("sound file \"Sounds/t.wav\""), std::string::npos) << what << ": " << said;
    }
    ScratchDataFolder folder;
    WavInfo info;
    EXPECT_FALSE(readWav(info, "Sounds/missing.wav"));
}

// The manager's slots, on OpenAL Soft's null device.
class SoundSlots : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT, and before the folder member is destroyed, so the manager
    // is gone while its files still exist.
    void TearDown() override { destroyAudioManager(); }

    void writeWav(const std::string& name) {
        // 16000 one-byte frames at 8000 Hz last two seconds, long enough for a source to be still
        // playing when its state is queried. Silence in unsigned 8-bit audio is 0x80, so 0x90 is a
        // constant offset from it.
        folder.write("Sounds/" + name + ".wav",
                     wav({chunk("fmt ", fmtBody(1, 8000, 8)), chunk("data", Bytes(16000, 0x90))}));
    }

    ScratchDataFolder folder;
};

TEST_F(SoundSlots, BankEntriesLoadIntoTheirSlotsAndOutOfRangeSlotsAreSkipped) {
    writeWav("click");
    writeWav("bell");
    writeWav("late");
    // The bell and click files exist, so slots 80 and -1 are skipped for their numbers and slot 8
    // for its path, not for want of a file.
    folder.write(kSoundBankFile, bankList({9, 9, 9}, {{0, "click", 50},
                                                       {80, "bell", 100},
                                                       {-1, "bell", 100},
                                                       {3, "bell", 150},
                                                       {3, "late", 70},
                                                       {7, "nowhere", 100},
                                                       {8, "../click", 100}}));
    createAudioManager();
    ASSERT_NE(audioManager, nullptr);
    ASSERT_TRUE(audioManager->hasOutput());
    EXPECT_TRUE(audioManager->slots[0].loaded);
    EXPECT_EQ(audioManager->slots[0].entry->name, "click");
    // A later entry for the same slot replaces the earlier one.
    ASSERT_TRUE(audioManager->slots[3].loaded);
    EXPECT_EQ(audioManager->slots[3].entry->name, "late");
    EXPECT_FALSE(audioManager->slots[7].loaded);  // its WAV file is missing
    EXPECT_FALSE(audioManager->slots[8].loaded);  // its name leaves the sounds folder
    // Slots 0 and 3 make two. Counting over the whole array also catches a rejected entry that
    // landed in some other slot.
    int loaded = 0;
    for (const SoundSlot& slot : audioManager->slots) loaded += slot.loaded ? 1 : 0;
    EXPECT_EQ(loaded, 2);
}

TEST_F(SoundSlots, PlayUsesTheEntryVolumeAndASecondPlayRestarts) {
    writeWav("click");
    writeWav("loud");
    folder.write(kSoundBankFile, bankList({}, {{0, "click", 50}, {1, "loud", 150}}));
    createAudioManager();
    ASSERT_TRUE(audioManager->hasOutput());
    struct Case {
        int slot;
        float gain;
    };
    // Volume is a percentage: 50 gives a gain of 0.5 and 150 gives 1.5, so values over 100 amplify
    // and are not clamped to 1.
    for (const Case c : {Case{0, 0.5f}, Case{1, 1.5f}}) {
        SoundSlot& slot = audioManager->slots[c.slot];
        ASSERT_TRUE(slot.loaded);
        slot.play();
        ASSERT_NE(slot.source, 0u);
        float gain = 0.0f;
        alGetSourcef(slot.source, AL_GAIN, &gain);
        EXPECT_FLOAT_EQ(gain, c.gain);
        ALint state = 0;
        alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
        EXPECT_EQ(state, AL_PLAYING);
    }
    SoundSlot& slot = audioManager->slots[0];
    // Copied before the second play because slot is a reference: reading slot.source afterwards
    // would compare the new value with itself.
    const ALuint source = slot.source;
    slot.play();
    EXPECT_EQ(slot.source, source);  // the source is made once and reused
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
}

}  // namespace
