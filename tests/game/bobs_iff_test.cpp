// IFF ILBM pictures: the decoder's subset of the format, its quirks, and its bounds on a file
// that breaks the format; showIffPicture around it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/flags.h"
#include "game/display/display_vars.h"
#include "tests/game/bobs_fixture.h"

namespace bobstest {
namespace {

using Sim68k::A;
using Sim68k::D;

constexpr uint32_t kFile = 0x160000;
constexpr uint32_t kPalette = 0x170000;
constexpr uint32_t kTable = 0x170400;   // five line-buffer pointers
constexpr uint32_t kHeader = 0x170500;  // where the BMHD body goes
constexpr uint32_t kScreen = 0x180000;  // five planes of 0x1F40
constexpr uint32_t kScreenBytes = 5 * kPicturePlaneBytes;
constexpr uint8_t kOld = 0xC3;          // what screen and line buffers held before

// The bytes of a picture file, appended piece by piece.
struct File {
    std::vector<uint8_t> bytes;
    File& text(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    File& u32(uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) bytes.push_back(static_cast<uint8_t>(v >> s));
        return *this;
    }
    File& raw(std::initializer_list<uint8_t> b) {
        bytes.insert(bytes.end(), b);
        return *this;
    }
    File& raw(const std::vector<uint8_t>& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    // BMHD with width, height and planes; the other fields are ignored by the decoder.
    File& header(uint16_t w, uint16_t h, uint8_t planes, uint32_t length = 20) {
        text("BMHD").u32(length);
        std::vector<uint8_t> body(length, 0);
        const uint8_t fields[9] = {uint8_t(w >> 8), uint8_t(w), uint8_t(h >> 8), uint8_t(h), 0, 0, 0, 0, planes};
        for (size_t i = 0; i < 9 && i < body.size(); ++i) body[i] = fields[i];
        if (body.size() > 10) body[10] = 1;  // compression 1
        return raw(body);
    }
    File& colours(unsigned count) {
        text("CMAP").u32(3 * count);
        for (unsigned i = 0; i < 3 * count; ++i) bytes.push_back(static_cast<uint8_t>(i * 3 + 1));
        return *this;
    }
};

// The plane byte the test pictures hold at (row, plane, byte).
uint8_t pictureByte(unsigned row, unsigned plane, unsigned byte) {
    return static_cast<uint8_t>(row * 7 + plane * 59 + byte * 3 + (row >> 3));
}

// A BODY of `rows` rows of `planes` plane rows, each one literal run of rowBytes bytes.
std::vector<uint8_t> literalBody(unsigned rows, unsigned planes, unsigned rowBytes) {
    std::vector<uint8_t> out;
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned p = 0; p < planes; ++p) {
            out.push_back(static_cast<uint8_t>(rowBytes - 1));
            for (unsigned b = 0; b < rowBytes; ++b) out.push_back(pictureByte(r, p, b));
        }
    }
    return out;
}

File standardPicture(uint16_t w = 320, uint16_t h = 200, uint8_t planes = 5, const std::string& type = "ILBM") {
    const unsigned rowBytes = (static_cast<uint16_t>(w - 1) >> 4) * 2 + 2;
    File f;
    f.text("FORM").u32(0).text(type).header(w, h, planes).colours(32);
    f.text("BODY").u32(0).raw(literalBody(h, planes, rowBytes));
    return f;
}

class IffPicture : public BobsTest {
protected:
    void SetUp() override {
        BobsTest::SetUp();
        resetAreas();
    }

    void resetAreas() {
        for (uint32_t p = 0; p < 5; ++p) pokeLong(kTable + 4 * p, kBlitScratch + kIffLineBytes * p);
        fill(kBlitScratch, 480, kOld);
        fill(kScreen, kScreenBytes + 64, kOld);
        fill(kPalette, 1024, 0xEE);
        fill(kHeader, 1100, 0xEE);
    }

    // Decodes `f` (with `length` bytes of it loaded, all by default); returns D0.
    uint32_t decode(const File& f, uint32_t length = UINT32_MAX) {
        pokeBytes(kFile, f.bytes);
        fillRegisters();
        setReg(A(0), kFile);
        setReg(D(1), length == UINT32_MAX ? static_cast<uint32_t>(f.bytes.size()) : length);
        setReg(A(1), kPalette);
        setReg(A(2), kTable);
        setReg(A(3), kHeader);
        setReg(A(6), kScreen);
        before = registers();
        call(entry::kDecodeIlbm);
        return D(0).getLong();
    }

    // D1-D7 and A0-A4 as on entry, A6 at the screen plus 40 bytes a row drawn.
    void expectRegisters(uint32_t rowsDrawn) {
        Registers want = before;
        want.d[0] = D(0).getLong();
        want.a[6] = kScreen + 40 * rowsDrawn;
        EXPECT_EQ(registers(), want);
    }

    // Row r of plane p on the screen holds the picture's bytes 0-39 of that plane row.
    void expectRow(unsigned r, unsigned p, unsigned bytes = 40) {
        for (unsigned b = 0; b < bytes; ++b) {
            ASSERT_EQ(peekByte(kScreen + p * kPicturePlaneBytes + r * 40 + b), pictureByte(r, p, b))
                << "row " << r << " plane " << p << " byte " << b;
        }
    }

    bool screenUntouched() const {
        const auto s = peekBytes(kScreen, kScreenBytes + 64);
        return s == std::vector<uint8_t>(s.size(), kOld);
    }

    Registers before;
};

TEST_F(IffPicture, StandardPictureFillsFivePlanesAndTheColourTable) {
    const File f = standardPicture();
    EXPECT_EQ(decode(f), 0u);
    EXPECT_NE(Sim68k::statusRegister & Sim68k::kFlagZ, 0u);
    expectRegisters(200);
    for (unsigned r = 0; r < 200; ++r) {
        for (unsigned p = 0; p < 5; ++p) expectRow(r, p);
    }
    EXPECT_EQ(peekWord(kPalette), 32);
    for (unsigned i = 0; i < 96; ++i) ASSERT_EQ(peekByte(kPalette + 2 + i), static_cast<uint8_t>(i * 3 + 1)) << i;
    EXPECT_EQ(peekByte(kPalette + 2 + 96), 0xEE);
    EXPECT_EQ(peekBytes(kHeader, 20), std::vector<uint8_t>(f.bytes.begin() + 20, f.bytes.begin() + 40));
    EXPECT_EQ(peekByte(kHeader + 20), 0xEE);
}

TEST_F(IffPicture, TallPictureDrawsTwoHundredRows) {
    EXPECT_EQ(decode(standardPicture(320, 256)), 0u);
    expectRegisters(200);
    expectRow(199, 4);
    expectRow(0, 1);  // row 200 of plane 0 would lie here
}

TEST_F(IffPicture, FourPlanePictureLeavesPlaneFour) {
    EXPECT_EQ(decode(standardPicture(320, 200, 4)), 0u);
    expectRow(123, 3);
    const auto plane4 = peekBytes(kScreen + 4 * kPicturePlaneBytes, kPicturePlaneBytes);
    EXPECT_EQ(plane4, std::vector<uint8_t>(kPicturePlaneBytes, kOld));
}

TEST_F(IffPicture, RowWidthComesFromThePictureWidth) {
    // 200 pixels: 26 bytes a row; the rest of each screen row is the line buffer's old contents.
    EXPECT_EQ(decode(standardPicture(200, 10, 2)), 0u);
    expectRow(9, 1, 26);
    for (unsigned b = 26; b < 40; ++b) EXPECT_EQ(peekByte(kScreen + 9 * 40 + b), kOld) << b;
    // 321 pixels: 42 bytes; 40 reach the screen and the last two stay in the line buffer.
    EXPECT_EQ(decode(standardPicture(321, 10, 2)), 0u);
    expectRow(9, 1);
    EXPECT_EQ(peekByte(kBlitScratch + 80 + 40), pictureByte(9, 1, 40));
    EXPECT_EQ(peekByte(kBlitScratch + 80 + 41), pictureByte(9, 1, 41));
    EXPECT_EQ(peekByte(kScreen + kPicturePlaneBytes + 10 * 40), kOld);
}

TEST_F(IffPicture, ColourLengthOfFourCopiesTwoColours) {
    File f;
    f.text("FORM").u32(0).text("ILBM").header(16, 1, 1);
    f.text("CMAP").u32(4).raw({1, 2, 3, 4, 5, 6});  // the fifth and sixth bytes follow the chunk
    f.text("BODY").u32(0).raw({1, 0xAA, 0xBB});
    EXPECT_EQ(decode(f), 0u);
    EXPECT_EQ(peekWord(kPalette), 2);
    EXPECT_EQ(peekBytes(kPalette + 2, 7), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 0xEE}));
    EXPECT_EQ(peekByte(kScreen), 0xAA);
    EXPECT_EQ(peekByte(kScreen + 1), 0xBB);
}

TEST_F(IffPicture, RunCodes) {
    // 64 pixels: 8 bytes a row. A literal of three, a repeat of four, and -128 for the last byte,
    // which stays as the buffer held it.
    File f;
    f.text("FORM").u32(0).text("ILBM").header(64, 1, 1).colours(2);
    f.text("BODY").u32(0).raw({2, 0x11, 0x22, 0x33, 0xFD, 0x44, 0x80});
    EXPECT_EQ(decode(f), 0u);
    expectRegisters(1);
    EXPECT_EQ(peekBytes(kScreen, 9), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44, 0x44, 0x44, 0x44, kOld, kOld}));
}

TEST_F(IffPicture, OtherFormTypeIsDecodedAlike) {
    EXPECT_EQ(decode(standardPicture(320, 20, 5, "PBM ")), 0u);
    expectRow(19, 4);
}

TEST_F(IffPicture, FileWithoutFormGivesMinusOneAndTouchesNothing) {
    File f = standardPicture(320, 4);
    f.bytes[0] = 'X';
    EXPECT_EQ(decode(f), 0xFFFFFFFFu);
    EXPECT_NE(Sim68k::statusRegister & Sim68k::kFlagN, 0u);
    expectRegisters(0);
    EXPECT_TRUE(screenUntouched());
    EXPECT_EQ(peekWord(kPalette), 0xEEEE);
    EXPECT_EQ(peekWord(kHeader), 0xEEEE);
    // Three bytes cannot begin with FORM either.
    EXPECT_EQ(decode(standardPicture(320, 4), 3), 0xFFFFFFFFu);
}

TEST_F(IffPicture, BrokenFilesStopWithinTheirBytesAndBuffers) {
    const File good = standardPicture(320, 20);
    const uint32_t bodyStart = 20 + 20 + 8 + 96 + 8;
    const uint32_t rowLength = 5 * 41;
    struct Case {
        const char* name;
        File file;
        uint32_t length;
        unsigned rowsDrawn;
    };
    File longHeader;
    longHeader.text("FORM").u32(0).text("ILBM").header(320, 4, 5, 1026).colours(32);
    longHeader.text("BODY").u32(0).raw(literalBody(4, 5, 40));
    File noHeaderLength = longHeader;
    noHeaderLength.bytes[16] = noHeaderLength.bytes[17] = noHeaderLength.bytes[18] = noHeaderLength.bytes[19] = 0;
    File crossingRun;
    crossingRun.text("FORM").u32(0).text("ILBM").header(64, 3, 1).colours(2);
    crossingRun.text("BODY").u32(0).raw({7, 1, 2, 3, 4, 5, 6, 7, 8}).raw({8, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    File crossingRepeat;  // a row of eight bytes, a repeat of eight, then a repeat of nine
    crossingRepeat.text("FORM").u32(0).text("ILBM").header(64, 3, 1).colours(2);
    crossingRepeat.text("BODY").u32(0).raw({7, 1, 2, 3, 4, 5, 6, 7, 8}).raw({0xF9, 0x55, 0xF8, 0x66});
    File noBody = good;
    noBody.bytes[bodyStart - 8] = 'X';
    const Case cases[] = {
        {"cut in the seventh row", good, bodyStart + 6 * rowLength + 100, 6},
        {"cut in the header", good, 30, 0},
        {"header longer than 1024 bytes", longHeader, UINT32_MAX, 0},
        {"header length 0", noHeaderLength, UINT32_MAX, 0},
        {"wider than 640 pixels", standardPicture(656, 2, 1), UINT32_MAX, 0},
        {"width 0", standardPicture(0, 2, 1), UINT32_MAX, 0},
        {"six planes", standardPicture(320, 2, 6), UINT32_MAX, 0},
        {"literal past the row's end", crossingRun, UINT32_MAX, 1},
        {"repeat past the row's end", crossingRepeat, UINT32_MAX, 2},
        {"no BODY", noBody, UINT32_MAX, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetAreas();
        // What lies in memory behind the bytes loaded is a good picture the decoder must not use.
        pokeBytes(kFile + static_cast<uint32_t>(c.file.bytes.size()), good.bytes);
        EXPECT_EQ(decode(c.file, c.length), 0u);
        expectRegisters(c.rowsDrawn);
        const auto rest = peekBytes(kScreen + 40 * c.rowsDrawn, 40);
        EXPECT_EQ(rest, std::vector<uint8_t>(40, kOld)) << "the next row is not drawn";
        EXPECT_EQ(peekBytes(kBlitScratch + 400, 80), std::vector<uint8_t>(80, kOld)) << "past the line buffers";
        EXPECT_EQ(peekBytes(kHeader + 1024, 64), std::vector<uint8_t>(64, 0xEE)) << "past the header copy";
    }
}

TEST_F(IffPicture, ColoursBeyondTwoHundredFiftySixAreSteppedOver) {
    File f;
    f.text("FORM").u32(0).text("ILBM").header(16, 1, 1).colours(300);
    f.text("BODY").u32(0).raw({1, 0x12, 0x34});
    EXPECT_EQ(decode(f), 0u);
    EXPECT_EQ(peekWord(kPalette), 256);
    EXPECT_EQ(peekByte(kPalette + 2 + 767), static_cast<uint8_t>(767 * 3 + 1));
    EXPECT_EQ(peekByte(kPalette + 2 + 768), 0xEE);
    EXPECT_EQ(peekByte(kScreen), 0x12) << "the BODY after them is still found";
}

class ShowIffPicture : public IffPicture {
protected:
    static constexpr uint32_t kLoadBuffer = 0x190000;
    static constexpr uint32_t kSlot6Table = 0x171000;

    void SetUp() override {
        IffPicture::SetUp();
        pokeLong(at(kFileLoadBuffer), kLoadBuffer);
        pokeLong(at(kPictureWorkScreen), kScreen);
        fill(at(kIffLineBufferTable), 20, 0);
        fakeRoutine(entry::kLoadFileById, [this] {
            pokeBytes(A(0).getLong(), picture.bytes);
            setReg(D(1), (static_cast<uint32_t>(picture.bytes.size()) + 1) & ~1u);
        });
    }

    File picture = standardPicture(320, 200);
};

TEST_F(ShowIffPicture, LoadsDecodesAndTakesSlotSixColours) {
    pokeLong(game::display::kPaletteSlotTable + 4 * 6, kSlot6Table);
    fillRegisters();
    setReg(D(0), 0x0512);
    call(entry::kShowIffPicture);
    for (uint32_t p = 0; p < 5; ++p) EXPECT_EQ(peekLong(at(kIffLineBufferTable) + 4 * p), kBlitScratch + 80 * p);
    const auto& loads = callsOf(entry::kLoadFileById);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].d[0], 0x0512u);
    EXPECT_EQ(loads[0].a[0], kLoadBuffer);
    EXPECT_EQ(loads[0].d[1], 40000u);
    EXPECT_EQ(loads[0].a[2], at(kIffLineBufferTable));
    expectRow(0, 0);
    expectRow(199, 4);
    EXPECT_EQ(peekWord(kSlot6Table), 32);
    EXPECT_EQ(D(0).getLong(), 7u);
    EXPECT_EQ(A(1).getLong(), kSlot6Table);
    EXPECT_EQ(A(2).getLong(), at(kIffLineBufferTable));
    EXPECT_EQ(A(3).getLong(), at(kWorkBuffer));
    EXPECT_EQ(A(6).getLong(), kScreen + 8000);
}

TEST_F(ShowIffPicture, EmptySlotSixTakesTheColoursIntoTheDefaultTable) {
    pokeLong(game::display::kPaletteSlotTable + 4 * 6, 0);
    call(entry::kShowIffPicture);
    EXPECT_EQ(A(1).getLong(), game::display::kDefaultColourTable);
    EXPECT_EQ(peekWord(game::display::kDefaultColourTable), 32);
    EXPECT_EQ(peekByte(game::display::kDefaultColourTable + 2 + 95), static_cast<uint8_t>(95 * 3 + 1));
}

}  // namespace
}  // namespace bobstest
