/*
 * Builds the repository's fixture data set in memory and loads the results with the program's own
 * parsers, so that a format change on one side shows up as a failure. The text table becomes a map
 * from file name to bytes, from which the localisation, subtitle and font entries are read back. A
 * second test gives the builder broken tables and checks the error text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "render/font.h"
#include "text/localisation.h"
#include "text/subtitles.h"
#include "tools/fixtures/fixture_table.h"

namespace {

fixtures::FileSet dataSet() {
    std::ifstream in(std::string(VX_SOURCE_DIR) + "/tools/fixtures/test_data.txt");
    std::stringstream text;
    text << in.rdbuf();
    fixtures::FileSet files;
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // one. After a failure, a name absent from the map makes at() throw in the test.
    EXPECT_TRUE(fixtures::buildFixtures(text.str(), files, error)) << error;
    return files;
}

// The data set the fixture tool writes for running the program reads back whole.
TEST(FixtureDataSet, EveryFileReadsBack) {
    const fixtures::FileSet files = dataSet();

    Localisation table;
    std::string error;
    ASSERT_TRUE(table.loadFromBytes(files.at("localisation.bin"), error)) << error;
    for (std::u16string_view tag : kLanguageTags) {
        EXPECT_NE(table.localise(std::u16string(tag), u"SUB_TEST"), u"LOC_ERROR") << toUtf8(tag);
    }
    EXPECT_EQ(table.localise(u"de-DE", u"SUB_TEST"), u"Dies ist ein Untertitel|auf zwei Zeilen");

    // A host without callbacks is enough here, as the test just loads and looks entries up.
    Subtitles subs{SubtitleHost{}};
    ASSERT_TRUE(subs.loadFromBytes(files.at("subtitles.bin"), error)) << error;
    EXPECT_TRUE(subs.hasEntry(1));
    EXPECT_TRUE(subs.hasEntry(kPasswordHintSubtitle));

    for (const char* name : {"fntVerdana12", "fntVerdana72", "fntArial09", "fntArial54"}) {
        const std::vector<uint8_t>& xml = files.at(std::string(name) + ".fnt");
        const auto font = parseBitmapFont(std::string(xml.begin(), xml.end()));
        EXPECT_TRUE(font->error.empty()) << name << ": " << font->error;
        // 95 is the size of printable ASCII, 32 to 126, whose last character is the '~' looked up
        // next.
        EXPECT_EQ(font->charCount, 95) << name;
        EXPECT_EQ(findGlyph(*font, u'~')->id, '~') << name;
        EXPECT_FALSE(files.at(std::string(name) + "_0.png").empty()) << name;
    }
}

TEST(FixtureDataSet, MalformedTablesSayWhere) {
    const struct {
        const char* table;
        const char* reason;
    } cases[] = {
        {"text en-GB KEY Hello", "line 1: statement outside a section"},
        {"[localisation x.bin]\ntext en-GB KEY Hello", "line 2: text for a language not declared"},
        {"[subtitles s.bin]\nsubtitle 1 two -1 -1 KEY", "line 2: subtitle needs"},
        {"[font a.fnt]", "line 1: font section without page image name"},
        {"[sounds s.bin]", "line 1: unknown section"},
    };
    for (const auto& c : cases) {
        fixtures::FileSet files;
        std::string error;
        EXPECT_FALSE(fixtures::buildFixtures(c.table, files, error)) << c.table;
        // A substring search, so the message may go on after the line number and cause listed
        // above.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
