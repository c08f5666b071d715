#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/game/helpers_fixture.h"

namespace helperstest {
namespace {

class Numbers : public HelpersTest {
protected:
    static constexpr uint32_t kOut = 0x130000;
};

TEST_F(Numbers, FormatDecimalWritesFixedWidthsWithBlankLeadingZeros) {
    struct Case {
        uint32_t routine;
        uint32_t value;
        bool pad;
        std::string text;
    };
    const Case cases[] = {
        {entry::kFormatDecimal, 0, false, "     0"},
        {entry::kFormatDecimal, 0, true, "000000"},
        {entry::kFormatDecimal, 100000, false, "100000"},
        {entry::kFormatDecimal, 200000, false, "200000"},
        {entry::kFormatDecimal, 999999, false, "999999"},
        {entry::kFormatDecimal, 120, false, "   120"},
        {entry::kFormatDecimal, 100305, false, "100305"},
        {entry::kFormatDecimal, 1000000, false, ":00000"},  // ten hundred-thousands
        {entry::kFormatDecimal, 1234567, false, "<34567"},
        {entry::kFormatDecimal5, 12345, false, "12345"},
        {entry::kFormatDecimal5, 42, true, "00042"},
        {entry::kFormatDecimal4, 305, false, " 305"},
        {entry::kFormatDecimal4, 10000, false, ":000"},  // the character after '9'
        // 65537 thousands overflow the division: each stage writes the value's own low byte and
        // takes its low word times the divisor off, modulo 2^32.
        {entry::kFormatDecimal4, 65537234, false, "\x02\xB2\xEA\xA6"},
        {entry::kFormatDecimal3, 7, true, "007"},
        {entry::kFormatDecimal3, 90, false, " 90"},
        {entry::kFormatDecimal2, 7, false, " 7"},
        {entry::kFormatDecimal1, 0, false, "0"},
        {entry::kFormatDecimal1, 0, true, "0"},
    };
    for (const Case& c : cases) {
        pokeText(kOut, "########");
        // Only bit 0 of the flag byte is the routines'; the others must survive.
        pokeByte(var(kZeroPadFlag), c.pad ? 0xA1 : 0xA0);
        setD(0, c.value);
        setA(0, kOut);
        for (int n = 2; n < 8; ++n) setD(n, 0x01010101u * static_cast<uint32_t>(n));
        call(c.routine);
        EXPECT_EQ(text(kOut, c.text.size() + 1), c.text + "#") << c.value;
        EXPECT_EQ(a(0), kOut + c.text.size());
        EXPECT_EQ(peekByte(var(kZeroPadFlag)), 0xA0) << c.value;
        if (c.value < 10000) {
            EXPECT_EQ(d(0), c.value % 10);
            EXPECT_EQ(d(1), c.value % 10);
        }
        for (int n = 2; n < 8; ++n) EXPECT_EQ(d(n), 0x01010101u * static_cast<uint32_t>(n));
    }
}

TEST_F(Numbers, EmitDecimalDigitSwitchesZerosToDigitsAfterTheFirstNonZero) {
    struct Case {
        uint8_t digit;
        bool flagBefore;
        char written;
        bool flagAfter;
    };
    const Case cases[] = {{0, false, ' ', false}, {3, false, '3', true}, {0, true, '0', true},
                          {9, true, '9', true}};
    for (const Case& c : cases) {
        pokeByte(var(kZeroPadFlag), c.flagBefore ? 1 : 0);
        setD(1, 0xABCDEF00 | c.digit);
        setA(0, kOut);
        call(entry::kEmitDecimalDigit);
        EXPECT_EQ(static_cast<char>(peekByte(kOut)), c.written);
        EXPECT_EQ(peekByte(var(kZeroPadFlag)) & 1, c.flagAfter ? 1 : 0);
        EXPECT_EQ(d(1), 0xABCDEF00u | c.digit);
        EXPECT_EQ(a(0), kOut + 1);
    }
}

TEST_F(Numbers, HexCharactersAreShiftedIntoD1) {
    setD(0, 0x1234560B);
    setD(1, 0);
    call(entry::kByteToHexChars);
    EXPECT_EQ(d(1), 0x3042u);
    EXPECT_EQ(d(0), 0x12345642u);  // the last character, the other bits untouched

    // Two bytes in a row spell a word, first digit in the top byte.
    setD(1, 0);
    setD(0, 0x12);
    call(entry::kByteToHexChars);
    setD(0, 0xAF);
    call(entry::kByteToHexChars);
    EXPECT_EQ(d(1), 0x31324146u);

    // The accumulator rotates: a fifth character pushes the first round into the low byte.
    setD(0, 0x0E);
    call(entry::kNibbleToHexChar);
    EXPECT_EQ(d(1), 0x32414676u);  // '2' 'A' 'F' and 0x31 + 'E'
    EXPECT_EQ(d(0), 0x45u);
}

TEST_F(Numbers, ParseNumberTextReadsDecimalAndPackedDigits) {
    struct Case {
        std::string text;
        uint32_t value;
        bool negative;
    };
    const Case cases[] = {
        {"12", 0x0012000C, false},   {"-7", 0x0007FFF9, true},  {"1-2", 0x0012FFF4, true},
        {"A5", 0x00050005, false},   {"", 0, false},            {"x", 0, false},
        {"99999", 0x9999869F, false}, {" -1 2-", 0x0012FFF4, true}, {"\xB5" "3", 0x00030003, false},
    };
    for (const Case& c : cases) {
        pokeText(kOut, c.text + std::string(1, '\0') + "9");
        setA(0, kOut);
        setD(1, 0xFFFFFFFF);
        setD(7, 0x7777BEEF);
        call(entry::kParseNumberText);
        EXPECT_EQ(d(0), c.value) << c.text;
        EXPECT_EQ(d(1), 0u);
        EXPECT_EQ(a(0), kOut + c.text.size() + 1);
        EXPECT_EQ(d(7), (c.negative ? 0xFFFF0000u : 0u) | 0xBEEF) << c.text;
    }
}

// wordToHexChars is a code piece of gameMain's text that runs on into byteToHexChars.
TEST_F(Numbers, WordToHexCharsSpellsTheWordInD1) {
    setD(0, 0x777712AF);
    setD(1, 0xFFFFFFFF);
    call(0x9D05A);
    EXPECT_EQ(d(1), 0x31324146u);  // '1', '2', 'A', 'F'
    EXPECT_EQ(d(0), 0x77771246u);  // the last character in the low byte
}

}  // namespace
}  // namespace helperstest
