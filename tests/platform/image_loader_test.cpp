#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/file_loader.h"
#include "platform/image_loader.h"
#include "tests/platform/temp_folder.h"

namespace {

class ImageLoader : public ::testing::Test {
protected:
    vxtest::TempFolders folders;
    PngImageLoader loader;

    // Writes an 8-bit RGBA PNG with libpng; `rgba` holds width x height pixels, R, G, B, A each.
    void writePng(const std::string& name, uint32_t width, uint32_t height,
                  const std::vector<uint8_t>& rgba) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = width;
        image.height = height;
        image.format = PNG_FORMAT_RGBA;
        const std::string path = (folders.data() / name).string();
        ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr), 0)
            << image.message;
    }
};

TEST_F(ImageLoader, PixelsComeOutRedGreenBlueAlphaInMemory) {
    // Two rows, so a row order mistake shows too.
    const std::vector<uint8_t> rgba = {16, 32, 48, 128, 0, 0, 255, 255,
                                       1,  2,  3,  4,   250, 0, 0, 255};
    writePng("Pixels.PNG", 2, 2, rgba);
    int32_t width = -1, height = -1;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(loader.loadImage("pixels.png", width, height, pixels));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    ASSERT_EQ(pixels.size(), 4u);
    std::vector<uint8_t> bytes(16);
    std::memcpy(bytes.data(), pixels.data(), bytes.size());
    EXPECT_EQ(bytes, rgba);
}

TEST_F(ImageLoader, MissingOrBrokenPictureIsAFailure) {
    folders.dataFile("broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    folders.dataFile("text.png", {'h', 'e', 'l', 'l', 'o'});
    for (const char* name : {"absent.png", "broken.png", "text.png", "../absent.png"}) {
        SCOPED_TRACE(name);
        int32_t width = 7, height = 7;
        std::vector<uint32_t> pixels = {1};
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(loader.loadImage(name, width, height, pixels));
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        EXPECT_TRUE(pixels.empty());
    }
}

// A header may declare far more pixels than the file's compressed data could ever hold; such a
// picture is refused before its pixel buffer (1 GiB here) is allocated.
TEST_F(ImageLoader, APictureDeclaringMorePixelsThanItsBytesCanHoldIsRefused) {
    writePng("tiny.png", 1, 1, {1, 2, 3, 4});
    std::vector<uint8_t> file;
    ASSERT_TRUE(fileLoader()->readDataFile("tiny.png", file));
    ASSERT_GT(file.size(), 33u);
    // The header chunk: its data at 16 (width, height, ...), its CRC over type and data at 29.
    for (int i = 0; i < 4; ++i) {
        file[16 + i] = static_cast<uint8_t>(16384 >> (24 - 8 * i));
        file[20 + i] = static_cast<uint8_t>(16384 >> (24 - 8 * i));
    }
    const uLong crc = crc32(crc32(0, nullptr, 0), file.data() + 12, 17);
    for (int i = 0; i < 4; ++i) file[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    folders.dataFile("huge.png", file);

    int32_t width = 7, height = 7;
    std::vector<uint32_t> pixels;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(loader.loadImage("huge.png", width, height, pixels));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("more than its"), std::string::npos) << log;
    EXPECT_TRUE(pixels.empty());

    // A picture that compresses as well as deflate allows still loads.
    writePng("flat.png", 1024, 1024, std::vector<uint8_t>(1024 * 1024 * 4, 0));
    ASSERT_TRUE(loader.loadImage("flat.png", width, height, pixels));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(pixels.size(), 1024u * 1024u);
}

}  // namespace
