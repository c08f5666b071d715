/*
 * Tests lookup by language and key, selection of the current language, refusal of damaged files
 * and the UTF-8 and UTF-16 conversions. Most tests turn a small text table into file bytes with
 * the fixture builder, load them and look texts up. Where exact field widths or repeated entries
 * matter, a LocalisationTable is filled by hand, and the refusal test patches the bytes of a good
 * file by offset. A failed lookup reads LOC_ERROR, which also shows that a refused load stored
 * nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/localisation.h"
#include "tools/fixtures/fixture_table.h"

namespace {

// The six texts all differ, so a lookup that lands on the wrong language or key cannot pass by
// chance.
constexpr const char* kTable = R"(
[localisation localisation.bin]
widths 6 16 24
language en-GB
language fr-FR
language es-ES
text en-GB GREETING Hello
text fr-FR GREETING Bonjour
text es-ES GREETING Hola
text en-GB CAPTION Two words
text fr-FR CAPTION Deux mots
text es-ES CAPTION Dos palabras
)";

std::vector<uint8_t> fileFrom(const char* table) {
    return fixtures::buildFixtures(table).at("localisation.bin");
}

Localisation loaded(const std::vector<uint8_t>& bytes) {
    Localisation table;
    std::string error;
    // A failed load is recorded but the table is still returned, so the caller's lookups then fail
    // as well.
    EXPECT_TRUE(table.loadFromBytes(bytes, error)) << error;
    return table;
}

TEST(Localisation, LooksTextsUpByLanguageAndKey) {
    const Localisation table = loaded(fileFrom(kTable));
    EXPECT_EQ(table.localise(u"fr-FR", u"GREETING"), u"Bonjour");
    EXPECT_EQ(table.localise(u"es-ES", u"CAPTION"), u"Dos palabras");
    EXPECT_EQ(table.localise(u"en-GB", u"CAPTION"), u"Two words");
    // The current language is en-GB from the start.
    EXPECT_EQ(table.localise(u"GREETING"), u"Hello");
}

TEST(Localisation, UnknownLanguageOrKeyReadsLocError) {
    const Localisation table = loaded(fileFrom(kTable));
    EXPECT_EQ(table.localise(u"de-DE", u"GREETING"), u"LOC_ERROR");
    EXPECT_EQ(table.localise(u"fr-FR", u"FAREWELL"), u"LOC_ERROR");
    EXPECT_EQ(table.localise(u"", u""), u"LOC_ERROR");
}

TEST(Localisation, NoKeysMakesEveryLookupLocError) {
    fixtures::LocalisationTable source;
    source.languages = {u"en-GB", u"fr-FR"};
    // One row per language and one column per key: two languages without keys give two empty rows.
    source.texts = {{}, {}};
    const Localisation table = loaded(fixtures::localisationBin(source));
    EXPECT_EQ(table.localise(u"en-GB", u"GREETING"), u"LOC_ERROR");
    EXPECT_EQ(table.localise(u"fr-FR", u""), u"LOC_ERROR");
}

TEST(Localisation, SelectingAnAbsentLanguageChangesNothing) {
    Localisation table = loaded(fileFrom(kTable));
    table.selectLanguage(u"fr-FR");
    EXPECT_EQ(table.currentLanguage(), u"fr-FR");
    // The failed selection must keep fr-FR, neither falling back to en-GB nor leaving no language
    // selected.
    table.selectLanguage(u"de-DE");
    EXPECT_EQ(table.currentLanguage(), u"fr-FR");
    EXPECT_EQ(table.localise(u"GREETING"), u"Bonjour");
}

TEST(Localisation, FullFieldsAndRepeatedKeysAndTags) {
    fixtures::LocalisationTable source;
    source.tagLength = 5;
    source.keyLength = 4;
    source.textLength = 5;
    // "en-GB" fills its tag field, "FULL" its key field and "12345" its text field: no zero unit.
    // The second "KEY" and the second "en-GB" win.
    source.languages = {u"en-GB", u"fr-FR", u"en-GB"};
    source.keys = {u"FULL", u"KEY", u"KEY"};
    source.texts = {{u"12345", u"old", u"new"}, {u"abcde", u"f1", u"f2"}, {u"xxxxx", u"y1", u"y2"}};
    const Localisation table = loaded(fixtures::localisationBin(source));
    // With no zero unit after "abcde", the reader has to stop at the field width of 5 or it would
    // run on into the neighbouring field.
    EXPECT_EQ(table.localise(u"fr-FR", u"FULL"), u"abcde");
    // Keys 1 and 2 are both "KEY"; row fr-FR holds f1 and f2 there, and the later column gives f2.
    EXPECT_EQ(table.localise(u"fr-FR", u"KEY"), u"f2");
    // Rows 0 and 2 are both en-GB, so the later row and the later column together give y2 rather
    // than new.
    EXPECT_EQ(table.localise(u"en-GB", u"KEY"), u"y2");
}

TEST(Localisation, RefusesTruncatedAndOversizedFiles) {
    const std::vector<uint8_t> good = fileFrom(kTable);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "truncated"});
    // The header is five 32-bit fields, 20 bytes in all: widths of tag, key and text, then the
    // counts of languages and keys. Ten bytes end inside the third field.
    cases.push_back({"half a header", {good.begin(), good.begin() + 10}, "truncated"});
    cases.push_back({"header only", {good.begin(), good.begin() + 20}, "truncated"});
    cases.push_back({"in the keys", {good.begin(), good.begin() + 40}, "truncated"});
    cases.push_back({"one byte short", {good.begin(), good.end() - 1}, "truncated"});
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    cases.push_back({"a byte after the last record", trailing, "oversized"});
    std::vector<uint8_t> hugeCount = good;
    hugeCount[16] = 0xFF;  // key count 0x7FFFFFxx
    hugeCount[19] = 0x7F;
    cases.push_back({"a key count far beyond the file", hugeCount, "truncated"});
    std::vector<uint8_t> hugeEverything = good;
    // Byte 3 of a field is its highest, so each of the five becomes 0x7FFFFFFF. The product of
    // languages, keys and text width is then near 2^93, too large even for 64 bits, and the size
    // check must still report a truncated file.
    for (int i = 0; i < 20; ++i) hugeEverything[i] = (i % 4 == 3) ? 0x7F : 0xFF;
    cases.push_back({"every field at its maximum", hugeEverything, "truncated"});
    std::vector<uint8_t> negative = good;
    // Bytes 8 to 11 hold the text width, low byte first, so 0x80 in byte 11 sets the sign bit.
    negative[11] = 0x80;  // text length negative
    cases.push_back({"a negative text length", negative, "negative"});
    // Counts of billions with fields of width 0 take no bytes, so only the widths can tell.
    auto header = [](int32_t tag, int32_t key, int32_t text, int32_t languages, int32_t keys) {
        std::vector<uint8_t> bytes;
        for (int32_t v : {tag, key, text, languages, keys}) {
            // Low byte first, as in the file: 0x10000 is written as 00 00 01 00.
            for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
        }
        return bytes;
    };
    cases.push_back({"widths 0, counts at their maximum", header(0, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF), "width of 0"});
    cases.push_back({"no tag width for 2^31-1 languages", header(0, 0, 0, 0x7FFFFFFF, 0), "width of 0"});
    cases.push_back({"no key width for 2^31-1 keys", header(0, 0, 0, 0, 0x7FFFFFFF), "width of 0"});
    std::vector<uint8_t> noTexts = header(1, 1, 0, 1, 0x10000);
    // 20 header bytes, 65536 keys of one two-byte unit and one tag of one unit make 131094 bytes,
    // exactly what the header announces. The size therefore fits, and the text width of 0 is the
    // reason left to refuse it.
    noTexts.resize(20 + 2 * 0x10000 + 2);
    cases.push_back({"keys and a language but texts of width 0", noTexts, "width of 0"});
    // A header of zeros announces no records, so the rest would count as trailing bytes. Expecting
    // "larger" and not "oversized" shows that the limit is tested before the contents.
    cases.push_back({"larger than any localisation file",
                     std::vector<uint8_t>(kMaxLocalisationBytes + 1, 0), "larger"});

    for (const Case& c : cases) {
        Localisation table;
        std::string error;
        EXPECT_FALSE(table.loadFromBytes(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(table.localise(u"en-GB", u"GREETING"), u"LOC_ERROR") << c.what;
    }
}

TEST(Localisation, ARefusedFileKeepsTheTableItReplacesNothingOf) {
    Localisation table = loaded(fileFrom(kTable));
    std::vector<uint8_t> bad = fileFrom(kTable);
    bad.pop_back();
    std::string error;
    EXPECT_FALSE(table.loadFromBytes(bad, error));
    EXPECT_EQ(table.localise(u"en-GB", u"GREETING"), u"Hello");
}

TEST(Localisation, LoadsThroughTheFileLoader) {
    fixtures::MemoryFileLoader files(fixtures::buildFixtures(kTable));
    IFileLoader* previous = fileLoader();
    // The loader is a global and files is a local, so the previous loader must be put back before
    // the test returns. The checks in between are EXPECTs, which do not return early.
    setFileLoader(&files);
    Localisation table;
    EXPECT_TRUE(table.loadLocalisation("localisation.bin"));
    EXPECT_EQ(table.localise(u"fr-FR", u"CAPTION"), u"Deux mots");
    Localisation missing;
    EXPECT_FALSE(missing.loadLocalisation("absent.bin"));
    EXPECT_EQ(missing.localise(u"en-GB", u"GREETING"), u"LOC_ERROR");
    setFileLoader(previous);
}

TEST(Localisation, ConvertsBetweenUtf8AndUtf16) {
    // The literal is split before "e" because a hex escape takes every hex digit that follows, and
    // \x9Fe would be read as one escape.
    EXPECT_EQ(toUtf16("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x99\x82"), u"Grüße \U0001F642");
    EXPECT_EQ(toUtf8(u"Grüße \U0001F642"), "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x99\x82");
    EXPECT_EQ(toUtf16("\xC3"), u"\uFFFD");  // cut short
    // EF BF BD is U+FFFD in UTF-8, the same replacement character as in the other direction.
    EXPECT_EQ(toUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");  // unpaired surrogate
}

}  // namespace
