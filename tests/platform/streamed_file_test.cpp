/*
 * Checks a file that a background thread loads in chunks while its owner reads and seeks. Reads
 * and seeks wait for bytes still to come, but must not wait for bytes that never will. A
 * replaceable hook runs on the loader thread after each chunk and sets the pace; one test uses it
 * to record progress, and the fixture puts the normal one back. The remaining tests cover empty,
 * missing and shrinking files.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/streamed_file.h"
#include "tests/platform/temp_folder.h"

namespace {

using vxtest::pattern;
using Clock = std::chrono::steady_clock;

// `loaded` after each chunk, as the loader thread saw it.
std::vector<int32_t> chunkEnds;

class Streamed : public ::testing::Test {
protected:
    vxtest::TempFolders folders;

    // The hook is shared by all streamed files, so a test's replacement would otherwise stay in
    // force for the tests after it, which count on the slow pace.
    void TearDown() override { streamedChunkRest = &restOneMillisecond; }

    // Until the file is complete or has stopped growing.
    static void waitUntilDone(const StreamedFile& file) {
        // The deadline turns a stuck loader into failed expectations instead of a test that hangs.
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (file.loaded() != file.size() && !file.failed() && Clock::now() < deadline) {
            std::this_thread::yield();
        }
    }
};

TEST_F(Streamed, ArrivesInChunksOf32KB) {
    struct Case {
        size_t size;
        std::vector<int32_t> chunkEnds;
    };
    // Sizes on and just past a chunk border: 32769 needs a second chunk for one byte, and 70000 is
    // two full chunks and 4464 bytes. The empty file still calls the hook once, with 0.
    const Case cases[] = {
        {0, {0}},
        {32768, {32768}},
        {32769, {32768, 32769}},
        {70000, {32768, 65536, 70000}},
    };
    streamedChunkRest = [](const StreamedFile& f) { chunkEnds.push_back(f.loaded()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // No loader is running here, as the previous file was destroyed at the end of its block,
        // so the record can be cleared without a lock.
        chunkEnds.clear();
        const std::string name = "track" + std::to_string(c.size) + ".ogg";
        folders.dataFile(name, pattern(c.size, 3));
        // Ten bytes more than the file holds, so the read must stop at the file's end and return
        // the true size.
        std::vector<uint8_t> bytes(c.size + 10);
        {
            StreamedFile file(name);
            ASSERT_TRUE(file.isOpen());
            EXPECT_EQ(file.size(), static_cast<int32_t>(c.size));
            EXPECT_EQ(file.read(bytes.data(), bytes.size()), c.size);
            EXPECT_FALSE(file.failed());
        }  // joins the loader: its record is complete
        EXPECT_EQ(chunkEnds, c.chunkEnds);
        bytes.resize(c.size);
        EXPECT_EQ(bytes, pattern(c.size, 3));
    }
}

TEST_F(Streamed, EmptyFileIsCompleteAtOnce) {
    folders.dataFile("empty.wav", {});
    StreamedFile file("empty.wav");
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.seek(2, 99), 0);
    EXPECT_EQ(file.position(), 0);
    uint8_t b = 0;
    EXPECT_EQ(file.read(&b, 1), 0u);
}

TEST_F(Streamed, SeeksClampOrWaitAsTheirTargetAsks) {
    // Large enough that loading takes a good while: one chunk per millisecond at best.
    constexpr size_t kSize = 300 * 32768;
    folders.dataFile("music.ogg", pattern(kSize));
    StreamedFile file("music.ogg");
    ASSERT_TRUE(file.isOpen());

    // Origin 0 counts from the start, 1 from the current position and 2 from the end. A target
    // outside the file returns -1 yet still moves the position to the nearer end.
    EXPECT_EQ(file.seek(0, int64_t{kSize} + 1), -1);
    EXPECT_EQ(file.position(), static_cast<int32_t>(kSize));
    EXPECT_LT(file.loaded(), static_cast<int32_t>(kSize)) << "the seek past the end did not wait";

    // From the end at 9830400, going back 9830401 would land on -1, so the position is clamped to
    // 0.
    EXPECT_EQ(file.seek(1, -(int64_t{kSize} + 1)), -1);
    EXPECT_EQ(file.position(), 0);
    EXPECT_EQ(file.seek(7, 0), -1) << "unknown origin";
    EXPECT_EQ(file.position(), 0);

    // Offset 40000 lies in the second chunk, so the seek has to wait until that chunk is in.
    EXPECT_EQ(file.seek(0, 40000), 0);
    EXPECT_GE(file.loaded(), 40000);
    uint8_t b = 0;
    ASSERT_EQ(file.read(&b, 1), 1u);
    // The pattern wraps at 256, so this byte is 40000 - 156 * 256 = 64.
    EXPECT_EQ(b, static_cast<uint8_t>(40000));

    EXPECT_EQ(file.seek(2, -5), 0) << "the end, whatever the offset";
    EXPECT_EQ(file.position(), static_cast<int32_t>(kSize));
    EXPECT_EQ(file.loaded(), static_cast<int32_t>(kSize)) << "a seek to the end waits for it";
    // The end itself is a valid target; only one byte further, as in the first seek, fails.
    EXPECT_EQ(file.seek(0, int64_t{kSize}), 0);
}

TEST_F(Streamed, MissingFileStaysClosedAndEmpty) {
    ::testing::internal::CaptureStderr();
    StreamedFile file("Sounds\\nothing.wav");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.size(), 0);
    // On a closed file a seek with a known origin succeeds, while an unknown origin still fails.
    EXPECT_EQ(file.seek(0, 100), 0);
    EXPECT_EQ(file.seek(3, 0), -1);
    uint8_t b = 0;
    EXPECT_EQ(file.read(&b, 1), 0u);
    EXPECT_FALSE(file.waitFor(1));
    EXPECT_NE(log.find("\"Sounds/nothing.wav\" not found in"), std::string::npos) << log;
    EXPECT_NE(log.find(folders.data().string()), std::string::npos) << log;
}

TEST_F(Streamed, FileThatShrinksWhileLoadingFailsWithoutGarbage) {
    constexpr size_t kSize = 300 * 32768;
    constexpr int32_t kKept = 40000;
    folders.dataFile("short.ogg", pattern(kSize));
    ::testing::internal::CaptureStderr();
    StreamedFile file("short.ogg");
    // Cuts the file while the loader is still busy with its 300 chunks. If only one chunk was in,
    // the next read gets 7232 bytes and loading stops at 40000; if two were in, it stops at 65536.
    std::filesystem::resize_file(folders.data() / "short.ogg", kKept);
    waitUntilDone(file);
    const std::string log = ::testing::internal::GetCapturedStderr();

    // Chunks read before the cut are whole; the first one after it comes back short.
    EXPECT_TRUE(file.failed());
    const int32_t loaded = file.loaded();
    EXPECT_GE(loaded, kKept);
    EXPECT_LT(loaded, static_cast<int32_t>(kSize)) << "a short read does not count as loaded";
    EXPECT_NE(log.find("short.ogg"), std::string::npos) << log;
    const auto start = Clock::now();
    EXPECT_FALSE(file.waitFor(int64_t{loaded} + 1));
    EXPECT_EQ(file.seek(0, int64_t{loaded} + 1), -1) << "bytes that never come are not waited for";
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << "no wait for them either";

    // Bytes loaded before the failure stay readable. Ten remain from here, so a read of 100
    // returns 10 and leaves the rest of the buffer at 0xEE.
    EXPECT_EQ(file.seek(0, loaded - 10), 0);
    std::vector<uint8_t> bytes(100, 0xEE);
    EXPECT_EQ(file.read(bytes.data(), bytes.size()), 10u);
    EXPECT_EQ(bytes[9], static_cast<uint8_t>(loaded - 1));
    EXPECT_EQ(bytes[10], 0xEE);
}

}  // namespace
