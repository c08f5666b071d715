/*
 * Tests for reading bitmap font descriptions written as XML, for looking up glyphs and kerning in
 * them, and for loading and caching a description together with its page image. The first tests
 * pass literal XML to parseBitmapFont and check the fields and lookups. The next group compares
 * the nesting guard with the tree that TinyXML builds, then checks that broken or oversized input
 * leaves an error text and no glyphs. The last group runs on a fixture that swaps the global file
 * loader for one in memory, so descriptions are read by name without touching the disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_loader.h"
#include "platform/image_loader.h"
#include "render/font.h"
#include "render/xml_nesting.h"
#include "tests/render/texture_fakes.h"
#include "tools/fixtures/fixture_table.h"
#include "tools/fixtures/gl_test_context.h"

namespace {

// The shared sample, on whose numbers several tests rely. Id 37 is '%', the glyph that stands in
// for missing characters, and 8364 is above 255, so an id must not be cut to one byte. The second
// kerning pair names id 66, which has no char element on purpose.
constexpr const char* kFont = R"(<?xml version="1.0"?>
<font>
  <info face="Test Sans" size="-12" bold="1" italic="0" charset="" unicode="1" stretchH="100"
        smooth="1" aa="1" padding="1,2,3,4" spacing="5,6" outline="2"/>
  <common lineHeight="15" base="12" scaleW="128" scaleH="64" pages="2" packed="0" alphaChnl="1"
          redChnl="0" greenChnl="0" blueChnl="0"/>
  <pages>
    <page id="0" file="test_0.png"/>
    <page id="1" file="test_1.png"/>
  </pages>
  <chars count="4">
    <char id="65" x="1" y="2" width="7" height="9" xoffset="0" yoffset="3" xadvance="8" page="0" chnl="15"/>
    <char id="86" x="10" y="2" width="7" height="9" xoffset="-1" yoffset="3" xadvance="7" page="1" chnl="15"/>
    <char id="37" x="20" y="2" width="6" height="9" xoffset="0" yoffset="3" xadvance="9" page="0" chnl="15"/>
    <char id="8364" x="30" y="2" width="6" height="9" xoffset="0" yoffset="3" xadvance="6" page="0" chnl="15"/>
  </chars>
  <kernings count="2">
    <kerning first="65" second="86" amount="-2"/>
    <kerning first="86" second="66" amount="-5"/>
  </kernings>
</font>
)";

TEST(BitmapFont, ReadsTheElementsAndAttributes) {
    const auto font = parseBitmapFont(kFont);
    EXPECT_TRUE(font->error.empty()) << font->error;
    EXPECT_EQ(font->face, "Test Sans");
    EXPECT_EQ(font->size, -12);
    EXPECT_TRUE(font->bold);
    EXPECT_FALSE(font->italic);
    EXPECT_EQ(font->stretchH, 100);
    EXPECT_EQ(font->outline, 2);
    EXPECT_EQ(font->padding, (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(font->spacing, (std::array<uint8_t, 2>{5, 6}));
    EXPECT_EQ(font->lineHeight, 15);
    EXPECT_EQ(font->base, 12);
    EXPECT_EQ(font->scaleW, 128);
    EXPECT_EQ(font->alphaChnl, 1);
    // ASSERT rather than EXPECT, because the lines below index the table and would read out of
    // bounds if it were shorter.
    ASSERT_EQ(font->pageTable.size(), 2u);
    EXPECT_EQ(font->pageTable[1].id, 1);
    EXPECT_EQ(font->pageTable[1].file, "test_1.png");
    EXPECT_EQ(font->charCount, 4);
    EXPECT_EQ(font->glyphsRead, 4);
    EXPECT_EQ(font->kerningsRead, 2);
    // Glyphs stay in the order of the description: index 1 is id 86, whereas sorting by id would
    // put 65 there.
    const Glyph& v = font->glyphs[1];
    EXPECT_EQ(v.id, 86);
    EXPECT_EQ(v.x, 10);
    EXPECT_EQ(v.xoffset, -1);
    EXPECT_EQ(v.xadvance, 7);
    EXPECT_EQ(v.page, 1);
    EXPECT_EQ(v.chnl, 15);
}

TEST(BitmapFont, MissingCharactersFallBackToPercent) {
    const auto font = parseBitmapFont(kFont);
    ASSERT_NE(findGlyph(*font, u'A'), nullptr);
    EXPECT_EQ(findGlyph(*font, u'A')->id, 65);
    EXPECT_EQ(findGlyph(*font, u'\u20AC')->id, 8364);
    EXPECT_EQ(findGlyph(*font, u'Z')->id, 37);

    // Without a glyph 37 there is nothing to fall back on, so a missing character gives null and
    // callers have to check for it.
    const auto bare = parseBitmapFont(R"(<font><chars count="1">
        <char id="65" xadvance="8"/></chars></font>)");
    EXPECT_EQ(findGlyph(*bare, u'Z'), nullptr);
    EXPECT_EQ(findGlyph(*bare, u'%'), nullptr);
}

TEST(BitmapFont, KerningIsThePairInTheGivenOrder) {
    const auto font = parseBitmapFont(kFont);
    EXPECT_EQ(kerning(*font, 'A', 'V'), -2);
    // Only 65 followed by 86 is listed. The reversed pair is a different one and gets 0, the same
    // result as any unlisted pair.
    EXPECT_EQ(kerning(*font, 'V', 'A'), 0);
    // 'B' is not in the font: no '%' stand-in for kerning, so the listed pair never applies.
    EXPECT_EQ(kerning(*font, 'V', 'B'), 0);
    EXPECT_EQ(kerning(*font, 'A', 'A'), 0);
}

// Order and counts both decide what is kept. The first page, char and kerning come before the
// element that announces their table, so they are dropped. After that the declared counts are
// limits: pages="1" keeps a.png and drops b.png, count="1" keeps id 65 and drops 67, and count="0"
// drops the kerning pair.
TEST(BitmapFont, ElementsOutsideTheirTablesAreIgnored) {
    const auto font = parseBitmapFont(R"(<font>
        <page id="9" file="early.png"/>
        <char id="66" xadvance="1"/>
        <kerning first="65" second="65" amount="3"/>
        <common pages="1"/>
        <page id="0" file="a.png"/>
        <page id="1" file="b.png"/>
        <chars count="1"><char id="65" xadvance="8"/><char id="67" xadvance="9"/></chars>
        <kernings count="0"><kerning first="65" second="65" amount="4"/></kernings>
      </font>)");
    EXPECT_TRUE(font->error.empty());
    ASSERT_EQ(font->pageTable.size(), 1u);
    EXPECT_EQ(font->pageTable[0].file, "a.png");
    ASSERT_EQ(font->glyphs.size(), 1u);
    EXPECT_EQ(font->glyphs[0].id, 65);
    EXPECT_EQ(findGlyph(*font, u'C'), nullptr);
    // Id 66 stood outside the chars element, and this font has no '%', so the lookup ends in null.
    EXPECT_EQ(findGlyph(*font, u'B'), nullptr);
    EXPECT_EQ(kerning(*font, 'A', 'A'), 0);
}

// Builds well-formed XML, so that depth alone is a reason to refuse it. The <b> sits inside a
// quoted value and opens no element: three levels give a depth of 3, not 6.
std::string deeplyNested(int levels) {
    std::string xml;
    for (int i = 0; i < levels; ++i) xml += "<a x=\"<b>\">";
    for (int i = 0; i < levels; ++i) xml += "</a>";
    return xml;
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// The deepest element of what TinyXML made of a text.
int treeDepth(const TiXmlNode* node) {
    int deepest = 0;
    for (const TiXmlNode* child = node->FirstChild(); child != nullptr; child = child->NextSibling()) {
        deepest = std::max(deepest, treeDepth(child));
    }
    // Only elements add a level. The document node, texts, comments and declarations pass on the
    // depth of their children, so <a><b/></a> gives 2 when called on the document.
    return node->ToElement() != nullptr ? deepest + 1 : deepest;
}

// Texts that hide their nesting from a count of tags: what the parser skips (comments, CDATA,
// unknown tags, quoted values, entities, UTF-8 sequences) and what it does not (stray closing
// tags, quotes in text or comments). The guard's depth must be the parser's own.
struct Disguise {
    const char* what;
    std::string head;
    std::string open;  // repeated for every level
    std::string tail;
    bool nests;  // whether the parser nests one level per `open`
};
// Each row becomes head, then open repeated, then tail. The \xE0 rows turn on the encoding: in
// UTF-8 mode that byte leads a three-byte sequence and takes the quote and the x with it, so the
// value ends at the second quote and the <c> tags nest. In latin1 it is a single byte, the first
// quote ends the value, and the tags do not nest.
std::vector<Disguise> disguises() {
    // In the DOCTYPE row the first <c> supplies the '>' that ends the unknown tag, so 40 repeats
    // nest only 39 deep. The <r> in the tail brings the depth back to 40.
    return {
        {"plain elements", "", "<a>", "", true},
        {"stray closing tags first", repeated("</x>", 300), "<a>", "", true},
        {"a quote inside a comment", "<!-- <x \" -->", "<a>", "<!-- \" -->", true},
        {"a quote in text", "<r>\"", "<a>\"", "", true},
        {"an unknown tag ends at its first '>'", "<!DOCTYPE x [", "<c>", "]><r>", true},
        {"closing tags inside a quoted value", "", "<a v=\"</a></a>\">", "", true},
        {"an empty-tag mark in text", "", "<a>/>", "", true},
        {"a closing tag inside a decimal entity", "", "<a>&#</a>#;", "", true},
        {"a UTF-8 lead byte swallowing a quote", "<?xml?><r v=\"\xE0\"x\">", "<c>", "", true},
        {"an encoding given by an entity", "<?xml encoding=\"UTF&#45;8\"?><r v=\"\xE0\"x\">", "<c>", "", true},
        {"names of high bytes", "", "<\xC3\xA9>", "", true},
        {"declarations inside elements", "", "<a><?xml version=\"<x>\"?>", "", true},
        {"unquoted values", "", "<a v=1 w=x>", "", true},
        {"tags inside a comment", "<!--", "<c>", "--><r>", false},
        {"tags inside CDATA", "<r><![CDATA[", "<c>", "]]>", false},
        {"tags inside a quoted value", "<r v='", "<c>", "'>", false},
        {"tags inside a numeric entity", "<r>&#x", "<c>", "x;", false},
        {"the lead byte without UTF-8", "<?xml encoding=\"latin1\"?><r v=\"\xE0\"x\">", "<c>", "", false},
    };
}

TEST(BitmapFont, TheNestingGuardSeesTheDepthTheParserReaches) {
    for (const Disguise& d : disguises()) {
        std::string text = d.head + repeated(d.open, 40) + d.tail;
        // Spare zero bytes behind the text, so that a parser stepping ahead by the length a lead
        // byte announces still lands inside the buffer.
        text.append(8, '\0');
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
        const int parsed = treeDepth(&document);
        EXPECT_EQ(xmlNestingDepth(text.c_str(), 1000), parsed) << d.what;
        // At least 40 rather than exactly 40, since an <r> in the head adds a level: the row with
        // a quote in text reaches 41. This line also checks the table itself, so that a row cannot
        // claim a nesting the parser does not produce.
        EXPECT_EQ(parsed >= 40, d.nests) << d.what << ": the parser nests " << parsed;
    }
}

// What the parser would recurse into 200,000 levels deep is refused, whatever hides it.
TEST(BitmapFont, DisguisedDeepNestingIsRefusedBeforeItIsParsed) {
    for (const Disguise& d : disguises()) {
        // Rows that do not nest stay shallow at any length, so the depth refusal does not apply to
        // them.
        if (!d.nests) continue;
        const auto font = parseBitmapFont(d.head + repeated(d.open, 200000) + d.tail);
        EXPECT_NE(font->error.find("nests"), std::string::npos) << d.what << ": " << font->error;
    }
}

// 13 bytes: a declaration puts the parser in UTF-8 mode, and a lead byte at the very end makes it
// step past the end of its text.
TEST(BitmapFont, ALeadByteAtTheEndIsNoReadPastTheText) {
    // \xF0 announces a four-byte sequence of which only the first byte is there, so a step of that
    // length would end three bytes past the text.
    const std::string text = std::string("<?xml><s e=\"") + '\xF0';
    ASSERT_EQ(text.size(), 13u);
    const auto font = parseBitmapFont(text);
    EXPECT_NE(font->error.find("does not parse"), std::string::npos) << font->error;
}

TEST(BitmapFont, RefusesDescriptionsItCannotTrust) {
    const std::string full(kFont);
    struct Case {
        const char* what;
        std::string xml;
        const char* reason;
    } cases[] = {
        {"cut in the middle", full.substr(0, full.size() / 2), "does not parse"},
        {"cut inside a tag", full.substr(0, full.find("<kernings") + 5), "does not parse"},
        {"not XML", "font of nothing", "does not parse"},
        {"empty", "", "does not parse"},
        {"a character count beyond any font", "<font><chars count=\"2000000000\"/></font>",
         "characters"},
        {"a negative character count", "<font><chars count=\"-1\"/></font>", "characters"},
        {"a kerning count beyond any font", "<font><kernings count=\"99999999\"/></font>",
         "kerning"},
        {"a page count beyond any font", "<font><common pages=\"100000\"/></font>", "pages"},
        {"elements nested deeper than any description", deeplyNested(200000), "nests"},
    };
    for (const Case& c : cases) {
        const auto font = parseBitmapFont(c.xml);
        EXPECT_NE(font->error.find(c.reason), std::string::npos) << c.what << ": " << font->error;
        // The error alone is not enough: glyphs read before the failure must not remain, and both
        // lookups have to work on a refused font, giving null and 0.
        EXPECT_TRUE(font->glyphs.empty()) << c.what;
        EXPECT_EQ(findGlyph(*font, u'A'), nullptr) << c.what;
        EXPECT_EQ(kerning(*font, 'A', 'V'), 0) << c.what;
    }
}

class FontRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixtures::ensureGlContext());
        // The current loader has to be saved before it is replaced. TearDown puts it back while
        // files_ still exists, so the global pointer does not outlive the fixture's member.
        previous_ = fileLoader();
        setFileLoader(&files_);
        images_.add("test_0.png", 128, 64, 0xFFFFFFFFu);
        // strlen leaves out the terminating zero, so the stored file holds just the text.
        files_.files()["test.fnt"] = std::vector<uint8_t>(kFont, kFont + std::strlen(kFont));
    }
    void TearDown() override { setFileLoader(previous_); }

    fixtures::MemoryFileLoader files_;
    rendertest::FakeImageLoader images_;
    IFileLoader* previous_ = nullptr;
};

TEST_F(FontRecordTest, ReadsTheDescriptionAndTheNamedPageImage) {
    const auto record = readFontRecord("test.fnt", "test_0.png", &images_);
    EXPECT_EQ(record->file.charCount, 4);
    EXPECT_TRUE(record->page.loaded);
    EXPECT_EQ(record->page.width, 128);
    // The page comes from the name given, not from the "file" attributes.
    EXPECT_EQ(images_.decodes.count("test_1.png"), 0u);
}

// Description and page fail independently: losing one still delivers the other.
TEST_F(FontRecordTest, MissingFilesGiveAnEmptyFontOrAnUnloadedPage) {
    const auto noDescription = readFontRecord("absent.fnt", "test_0.png", &images_);
    EXPECT_TRUE(noDescription->file.glyphs.empty());
    EXPECT_FALSE(noDescription->file.error.empty());
    EXPECT_TRUE(noDescription->page.loaded);

    const auto noPage = readFontRecord("test.fnt", "absent.png", &images_);
    EXPECT_EQ(noPage->file.charCount, 4);
    EXPECT_FALSE(noPage->page.loaded);

    // One byte over the limit. The text is blank and could not be parsed either, so the "too
    // large" message shows that size is what refused it.
    files_.files()["huge.fnt"] = std::vector<uint8_t>(kMaxFontFileBytes + 1, ' ');
    const auto huge = readFontRecord("huge.fnt", "test_0.png", &images_);
    EXPECT_TRUE(huge->file.glyphs.empty());
    EXPECT_NE(huge->file.error.find("too large"), std::string::npos);
}

TEST_F(FontRecordTest, TheCacheKeepsFontsByNameOnce) {
    FontCache cache(&images_);
    cache.loadFont("leaderboard1", "test.fnt", "test_0.png");
    FontRecord* font = cache.find("leaderboard1");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->file.charCount, 4);
    EXPECT_EQ(cache.find("leaderboard2"), nullptr);
    EXPECT_EQ(cache.find("Leaderboard1"), nullptr);

    // A second load under a known name does nothing, even with other file names. The pointer
    // handed out earlier stays the same, and the read count of 0 shows the new description was not
    // even opened.
    cache.loadFont("leaderboard1", "absent.fnt", "absent.png");
    EXPECT_EQ(cache.find("leaderboard1"), font);
    EXPECT_EQ(font->file.charCount, 4);
    EXPECT_EQ(files_.reads["absent.fnt"], 0);
}

// Runs generated files through the real reading path: the table's text becomes a description and a
// page image, and both are put into the memory loader under their own names. The page is decoded
// by PngImageLoader here, not supplied by the fake images_.
TEST_F(FontRecordTest, ReadsFontsMadeByTheFixtureTable) {
    const fixtures::FileSet made = fixtures::buildFixtures(R"(
[font fntMade.fnt fntMade_0.png]
info face=Made size=9
common lineHeight=11 base=9 scaleW=32 scaleH=16
char id=65 x=2 y=1 width=5 height=7 xoffset=0 yoffset=2 xadvance=6
char id=37 x=10 y=1 width=5 height=7 xoffset=0 yoffset=2 xadvance=6
kerning first=65 second=65 amount=-1
)");
    for (const auto& [name, bytes] : made) files_.files()[name] = bytes;
    PngImageLoader png;
    const auto record = readFontRecord("fntMade.fnt", "fntMade_0.png", &png);
    EXPECT_TRUE(record->file.error.empty()) << record->file.error;
    EXPECT_EQ(record->file.lineHeight, 11);
    EXPECT_EQ(kerning(record->file, 'A', 'A'), -1);
    ASSERT_TRUE(record->page.loaded);
    EXPECT_EQ(record->page.width, 32);
    // The page image is transparent with each glyph's rectangle opaque white.
    EXPECT_EQ(record->page.pixel(2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(record->page.pixel(1, 1), 0u);
}

}  // namespace
