/*
 * Tests subtitles from line wrapping to drawing. showSubtitle adds an id to a pending list;
 * updateSubtitles turns a pending id into shown entries with laid-out lines and GL meshes, and
 * counts the head entry down; renderSubtitles draws the head through the host's callbacks. The
 * fixture drives this by hand against a fake host, so that positions and lifetimes can be checked
 * as exact numbers. Queueing and clearing may come from another thread, whereas updating and
 * drawing stay on the one with the GL context, and two tests cover that split.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "render/font.h"
#include "tests/text/text_world.h"
#include "text/subtitles.h"

namespace {

using texttest::TextWorld;

// A subtitle line gives id, duration in milliseconds, x, y and text key. With -1 -1 the lines are
// centred on the default rows, otherwise they start at x, y. Id 5 names a key that has no text,
// and id 4 one whose text is empty.
constexpr const char* kSubtitleTable = R"(
[localisation localisation.bin]
widths 6 16 64
language en-GB
language fr-FR
text en-GB THREE ONE|TWO|THREE
text en-GB TWO AB|CD
text en-GB ONE HELLO
text en-GB EMPTY
text en-GB HINT PRESS FIRE
text fr-FR ONE BONJOUR

[subtitles subtitles.bin]
keylength 16
subtitle 1 3000 -1 -1 THREE
subtitle 2 2000 100 50 TWO
subtitle 3 20 -1 -1 ONE
subtitle 4 1000 -1 -1 EMPTY
subtitle 5 1000 -1 -1 MISSING
subtitle 7 1000 -1 -1 ONE
subtitle 133 1000 -1 -1 HINT
)";

// A host whose window size and option the tests set, and which records what is drawn.
struct FakeHost {
    // Atomic because showSubtitle reads it on whichever thread calls it.
    std::atomic<bool> enabled{true};
    int32_t width = 640;
    int32_t height = 400;
    struct Draw {
        int32_t x, y;
        // The address of the mesh handed to the callback, not a copy, so look at it before a later
        // tick can drop the entry.
        const TextMesh* mesh;
    };
    std::vector<Draw> draws;

    // The callbacks capture this, so the FakeHost must outlive the Subtitles object that holds
    // them.
    SubtitleHost host() {
        SubtitleHost h;
        h.enabled = [this] { return enabled.load(); };
        h.windowSize = [this](int32_t& w, int32_t& hh) {
            w = width;
            hh = height;
        };
        h.drawOutlined = [this](int32_t x, int32_t y, const TextMesh& mesh) {
            draws.push_back({x, y, &mesh});
        };
        return h;
    }
};

class SubtitlesTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse. subs reads its file through world
    // when it is constructed and calls back into fake, so both have to be declared before it.
    TextWorld world{kSubtitleTable};
    FakeHost fake;
    Subtitles subs{fake.host()};

    void tick(int times = 1) {
        for (int i = 0; i < times; ++i) subs.updateSubtitles(0.02f);
    }
};

TEST(WrapText, BreaksAtBarsLineFeedsAndTheLastSpace) {
    TextWorld world{""};
    fontCache->loadFont("f", "fntVerdana12.fnt", "fntVerdana12_0.png");
    const FontRecord* font = fontCache->find("f");  // advance 10 a character, (A, V) -2
    ASSERT_NE(font, nullptr);
    // A line may end exactly at maxWidth: "AB CD" takes 5 advances of 10 and stays whole in 50. In
    // "ABC D" with 30, ABC just fits, the space would end at 40, and the break swallows it.
    struct Case {
        const char16_t* text;
        int32_t maxWidth;
        std::vector<std::pair<std::u16string, int32_t>> lines;
    } cases[] = {
        {u"ABC|DEF", 1000, {{u"ABC", 30}, {u"DEF", 30}}},
        {u"AB\nCD", 1000, {{u"AB", 20}, {u"CD", 20}}},
        // D would end at 50: the line breaks at the space and CD is measured again.
        {u"AB CD", 45, {{u"AB", 20}, {u"CD", 20}}},
        {u"AB CD", 50, {{u"AB CD", 50}}},
        {u"AV", 1000, {{u"AV", 18}}},
        {u"A||B", 1000, {{u"A", 10}, {u"", 0}, {u"B", 10}}},  // empty lines stay
        {u"AB|", 1000, {{u"AB", 20}}},                         // no empty last line
        {u"", 1000, {}},
        {u"AB CD EF", 55, {{u"AB CD", 50}, {u"EF", 20}}},
        // A word wider than the line is cut before the character that no longer fits.
        {u"ABCDEFG", 35, {{u"ABC", 30}, {u"DEF", 30}, {u"G", 10}}},
        // The space itself overflowing breaks there.
        {u"ABC D", 30, {{u"ABC", 30}, {u"D", 10}}},
    };
    for (const Case& c : cases) {
        const std::vector<WrappedLine> lines = wrapText(c.text, c.maxWidth, font);
        std::vector<std::pair<std::u16string, int32_t>> got;
        for (const WrappedLine& line : lines) got.emplace_back(line.text, line.width);
        EXPECT_EQ(got, c.lines) << toUtf8(c.text) << " in " << c.maxWidth;
    }
    // Without a font nothing has a width: only the explicit breaks make lines.
    EXPECT_EQ(wrapText(u"AB|CD", 100, nullptr).size(), 1u);
}

TEST(SubtitleFont, WindowWidthPicksTheNearestOfSix) {
    const std::pair<int32_t, int> cases[] = {{0, 1},    {200, 1},  {319, 1},  {320, 1},
                                             {640, 2},  {959, 2},  {1920, 6}, {2239, 6},
                                             {2240, 6}, {5000, 6}, {-640, 1}};
    // The cases fit width / 320, truncated and held within 1 to 6: 959 gives 2, 2240 gives 7 and
    // so 6, and -640 gives -2 and so 1.
    for (const auto& [width, index] : cases) EXPECT_EQ(subtitleFontIndex(width), index) << width;
}

TEST_F(SubtitlesTest, RegistersTheSixFonts) {
    // The index is also the scale: font k has size 12 k and goes with a window k times 320 wide.
    for (int k = 1; k <= 6; ++k) {
        const FontRecord* font = subs.font(k);
        ASSERT_NE(font, nullptr) << k;
        EXPECT_EQ(font, fontCache->find("subtitle" + std::to_string(k)));
        EXPECT_EQ(font->file.size, 12 * k);
        EXPECT_TRUE(font->page.loaded);
    }
}

TEST_F(SubtitlesTest, NothingIsQueuedWithSubtitlesOff) {
    fake.enabled = false;
    subs.showSubtitle(1, false);
    EXPECT_TRUE(subs.pendingIds().empty());
    // Queued ones still run.
    fake.enabled = true;
    subs.showSubtitle(7, false);
    fake.enabled = false;
    subs.showSubtitle(3, true);  // off: not even the clear happens
    EXPECT_EQ(subs.pendingIds(), std::vector<int32_t>{7});
    tick();
    EXPECT_EQ(subs.shownEntries().size(), 1u);
}

TEST_F(SubtitlesTest, IdsWithoutEntryAreIgnoredAndClearFirstEmptiesBoth) {
    subs.showSubtitle(99, false);
    EXPECT_TRUE(subs.pendingIds().empty());
    subs.showSubtitle(7, false);
    subs.showSubtitle(3, false);
    tick();
    // At this point 7 is shown and 3 is pending; clearing first drops both before 2 is queued.
    subs.showSubtitle(2, true);
    EXPECT_EQ(subs.pendingIds(), std::vector<int32_t>{2});
    EXPECT_TRUE(subs.shownEntries().empty());
}

TEST_F(SubtitlesTest, ThreeLinesBecomeTwoEntriesSplittingTheDuration) {
    subs.showSubtitle(1, false);
    tick();  // laid out; first counted down on the next tick
    // An entry holds two lines, so ONE and TWO share the first and THREE gets a second. The 3000
    // ms are divided by the number of entries, 1.5 s for each.
    const auto shown = subs.shownEntries();
    ASSERT_EQ(shown.size(), 2u);
    // 640 x 400: font 2 (advance 20), rows 160 and 180 times 2, centred on 320.
    EXPECT_FLOAT_EQ(shown[0].remainingSeconds, 1.5f);
    EXPECT_EQ(shown[0].lines[0].text, u"ONE");
    EXPECT_EQ(shown[0].lines[0].x, 320 - 60 / 2);
    EXPECT_EQ(shown[0].lines[0].y, 320);
    EXPECT_EQ(shown[0].lines[1].text, u"TWO");
    EXPECT_EQ(shown[0].lines[1].y, 360);
    EXPECT_FLOAT_EQ(shown[1].remainingSeconds, 1.5f);
    EXPECT_EQ(shown[1].lines[0].text, u"THREE");
    EXPECT_EQ(shown[1].lines[0].x, 320 - 100 / 2);
    EXPECT_EQ(shown[1].lines[0].y, 320);
    EXPECT_FALSE(shown[1].lines[1].hasMesh);
    // Three characters at an advance of 20 make 60; three glyphs of two triangles make 18
    // vertices.
    EXPECT_EQ(shown[0].lines[0].meshWidth, 60);
    EXPECT_EQ(shown[0].lines[0].vertexCount, 18);

    // 1.5 s is 75 ticks; the head goes when it drops below 0 and the second pair follows.
    tick(74);
    EXPECT_EQ(subs.shownEntries().size(), 2u);
    // Two ticks, because the 75th brings the head to about 0, which still counts as shown, and the
    // next takes it below.
    tick(2);
    ASSERT_EQ(subs.shownEntries().size(), 1u);
    EXPECT_EQ(subs.shownEntries()[0].lines[0].text, u"THREE");
}

TEST_F(SubtitlesTest, PlacedLinesScaleWithTheWindow) {
    // 960 / 320 gives scale 3: the table's 100, 50 becomes 300, 150, and the second line lies 20 x
    // 3 = 60 lower at 210. Both lines start at the same x, as placed text is not centred.
    fake.width = 960;
    fake.height = 600;
    subs.showSubtitle(2, false);
    tick();
    const auto shown = subs.shownEntries();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].lines[0].x, 300);
    EXPECT_EQ(shown[0].lines[0].y, 150);
    EXPECT_EQ(shown[0].lines[1].x, 300);
    EXPECT_EQ(shown[0].lines[1].y, 210);
    EXPECT_FLOAT_EQ(shown[0].remainingSeconds, 2.0f);
}

TEST_F(SubtitlesTest, AHeadAtExactlyZeroStaysOneMoreTick) {
    subs.showSubtitle(3, false);  // 20 ms: exactly one tick
    tick();
    ASSERT_EQ(subs.shownEntries().size(), 1u);
    tick();  // 0.02 - 0.02 = 0: not below 0
    ASSERT_EQ(subs.shownEntries().size(), 1u);
    // Exact comparison is meant: 20 ms converts to the same float as the tick's 0.02f, so the
    // difference is exactly 0.
    EXPECT_EQ(subs.shownEntries()[0].remainingSeconds, 0.0f);
    tick();
    EXPECT_TRUE(subs.shownEntries().empty());
}

TEST_F(SubtitlesTest, TheNextPendingIsLaidOutInTheTickThePreviousEnds) {
    subs.showSubtitle(3, false);
    subs.showSubtitle(7, false);
    tick(3);  // 3 ends in the third tick and 7 follows at once
    const auto shown = subs.shownEntries();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, 7);
}

TEST_F(SubtitlesTest, EmptyTextAddsNothingAndTheNextFollowsATickLater) {
    subs.showSubtitle(4, false);
    subs.showSubtitle(7, false);
    tick();
    EXPECT_TRUE(subs.shownEntries().empty());
    // A tick lays out one pending id at most. 4 is used up without leaving an entry, and 7 is not
    // tried until the next tick.
    EXPECT_EQ(subs.pendingIds(), std::vector<int32_t>{7});
    tick();
    EXPECT_EQ(subs.shownEntries().size(), 1u);
}

TEST_F(SubtitlesTest, MissingTextsShowLocErrorAndTheCurrentLanguageIsUsed) {
    subs.showSubtitle(5, false);
    tick();
    ASSERT_EQ(subs.shownEntries().size(), 1u);
    EXPECT_EQ(subs.shownEntries()[0].lines[0].text, u"LOC_ERROR");
    // The entry of id 5 lasts 1 s; without the clear, 7 would wait behind it and the check below
    // would still read LOC_ERROR.
    subs.clearSubtitles();
    world.table().selectLanguage(u"fr-FR");
    subs.showSubtitle(7, false);
    tick();
    EXPECT_EQ(subs.shownEntries()[0].lines[0].text, u"BONJOUR");
}

TEST_F(SubtitlesTest, SkipMarkersDropsOnlyLeadingHints) {
    for (int32_t id : {133, 133, 7, 133}) subs.showSubtitle(id, false);
    subs.skipSubtitleMarkers();
    // Skipping stops at the first id other than 133, so the hint queued behind 7 stays.
    EXPECT_EQ(subs.pendingIds(), (std::vector<int32_t>{7, 133}));

    subs.clearSubtitles();
    subs.showSubtitle(133, false);
    subs.showSubtitle(133, false);
    tick();  // the first hint is shown, the second waits
    // A hint that is already on display goes too, along with the one waiting behind it.
    subs.skipSubtitleMarkers();
    EXPECT_TRUE(subs.shownEntries().empty());
    EXPECT_TRUE(subs.pendingIds().empty());
}

TEST_F(SubtitlesTest, WindowScalesOutsideOneToSixUseTheNearestFont) {
    struct Case {
        int32_t width, height;
        int font;
    } cases[] = {{200, 125, 1}, {2560, 1600, 6}, {3200, 2000, 6}};
    // Width / 320 gives 0, 8 and 10 here, which become fonts 1, 6 and 6, and HELLO is then 50, 300
    // and 300 wide.
    for (const Case& c : cases) {
        fake.width = c.width;
        fake.height = c.height;
        // The subtitle of the previous case lasts 1 s and would otherwise still be the head.
        subs.clearSubtitles();
        subs.showSubtitle(7, false);
        tick();
        const auto shown = subs.shownEntries();
        ASSERT_EQ(shown.size(), 1u) << c.width;
        // HELLO is 5 advances of 10k in font k.
        EXPECT_EQ(shown[0].lines[0].meshWidth, 50 * c.font) << c.width;
    }
}

TEST_F(SubtitlesTest, RendersTheHeadsLinesOutlined) {
    subs.renderSubtitles();
    EXPECT_TRUE(fake.draws.empty());
    subs.showSubtitle(2, false);
    tick();
    subs.renderSubtitles();
    ASSERT_EQ(fake.draws.size(), 2u);
    EXPECT_EQ(fake.draws[0].x, 200);  // 100 x 2
    EXPECT_EQ(fake.draws[0].y, 100);
    // The second line is one row of 20 x 2 below the first at 100.
    EXPECT_EQ(fake.draws[1].y, 140);
    EXPECT_EQ(fake.draws[0].mesh->width, 40);
}

TEST_F(SubtitlesTest, MeshesAreFreedWhenEntriesLeave) {
    subs.showSubtitle(3, false);
    tick();
    ASSERT_EQ(subs.shownEntries().size(), 1u);
    // The GL name is noted while the entry exists, so that it can still be tested once the entry
    // is gone.
    const GLuint expiring = subs.shownEntries()[0].lines[0].vertexBuffer;
    ASSERT_TRUE(glIsBuffer(expiring));
    // The first of these ticks brings the 20 ms to 0, the second below 0, and that one drops the
    // entry.
    tick(2);
    EXPECT_TRUE(subs.shownEntries().empty());
    EXPECT_FALSE(glIsBuffer(expiring));

    subs.showSubtitle(1, false);
    tick();
    std::vector<GLuint> buffers;
    for (const auto& entry : subs.shownEntries()) {
        for (const auto& line : entry.lines) {
            if (line.hasMesh) buffers.push_back(line.vertexBuffer);
        }
    }
    // ONE, TWO and THREE have a mesh each; the second line of the second entry has none.
    ASSERT_EQ(buffers.size(), 3u);
    // Cleared on another thread: that thread has no GL context, so the main thread frees them
    // at its next tick.
    std::thread([&] { subs.clearSubtitles(); }).join();
    // join has returned, so the clear is complete and the buffers outlive their entries until this
    // thread can delete them.
    for (GLuint b : buffers) EXPECT_TRUE(glIsBuffer(b));
    // Nothing is pending, so this tick is here to free the buffers left over by the clear.
    tick();
    for (GLuint b : buffers) EXPECT_FALSE(glIsBuffer(b));
}

TEST_F(SubtitlesTest, GameThreadAndMainThreadShareTheQueues) {
    std::atomic<bool> done{false};
    std::thread game([&] {
        for (int i = 0; i < 3000; ++i) {
            // Mixes hints with ordinary subtitles, and plain queueing with clearing first, so that
            // the skips and clears below meet queues in varying states.
            subs.showSubtitle((i % 3 == 0) ? 133 : 7, i % 50 == 0);
            if (i % 7 == 0) subs.skipSubtitleMarkers();
            if (i % 101 == 0) subs.clearSubtitles();
        }
        done = true;
    });
    while (!done) {
        // Steps of 0.5 s end a 1 s entry within a few updates, so meshes are built and freed while
        // the other thread changes the queues.
        subs.updateSubtitles(0.5f);
        subs.renderSubtitles();
    }
    game.join();
    // The loop can end with entries still queued or shown. Clearing after the join gives a known
    // state, and the tick then frees the remaining meshes.
    subs.clearSubtitles();
    tick();
    EXPECT_TRUE(subs.shownEntries().empty());
    EXPECT_TRUE(subs.pendingIds().empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(SubtitlesFile, TruncatedOrOversizedFilesAreRefused) {
    // The file starts with two 32-bit fields, low byte first: the key length (8 here) and the
    // record count (2).
    const std::vector<uint8_t> good = fixtures::subtitlesBin(
        8, {{1, 1000, -1, -1, u"KEY"}, {2, 2000, 10, 20, u"OTHER"}});
    TextWorld world{""};
    FakeHost fake;
    Subtitles subs{fake.host()};  // no "subtitles.bin" in this world: no entries
    EXPECT_FALSE(subs.hasEntry(1));

    std::string error;
    ASSERT_TRUE(subs.loadFromBytes(good, error)) << error;
    EXPECT_TRUE(subs.hasEntry(1));
    EXPECT_TRUE(subs.hasEntry(2));

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<uint8_t> trailing = good;
    trailing.push_back(1);
    std::vector<uint8_t> hugeCount = good;
    // Byte 7 is the top byte of the count, which turns 2 into 0x7F000002: still positive, but far
    // more records than the file holds.
    hugeCount[7] = 0x7F;
    std::vector<uint8_t> hugeKey = good;
    // Byte 3 is the top byte of the key length, so 8 becomes 0x7F000008.
    hugeKey[3] = 0x7F;
    std::vector<uint8_t> negative = good;
    // 0xFF in the same byte sets the sign bit as well, so the count is refused as negative and not
    // as truncated.
    negative[7] = 0xFF;
    const Case cases[] = {
        {"empty", {}, "truncated"},
        {"half a header", {good.begin(), good.begin() + 5}, "truncated"},
        {"half a record", {good.begin(), good.begin() + 8 + 20}, "truncated"},
        {"one byte short", {good.begin(), good.end() - 1}, "truncated"},
        {"a byte after the last record", trailing, "oversized"},
        {"a record count far beyond the file", hugeCount, "truncated"},
        {"a key length far beyond the file", hugeKey, "truncated"},
        {"a negative count", negative, "negative"},
        {"larger than any subtitle file", std::vector<uint8_t>(kMaxSubtitleFileBytes + 1), "larger"},
    };
    for (const Case& c : cases) {
        // Starts without entries, as this world has no subtitle file, so an entry 1 found below
        // could come from nowhere but the refused bytes.
        Subtitles fresh{fake.host()};
        EXPECT_FALSE(fresh.loadFromBytes(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(fresh.hasEntry(1)) << c.what;
        // A refused file leaves the entries that were there.
        EXPECT_FALSE(subs.loadFromBytes(c.bytes, error)) << c.what;
        EXPECT_TRUE(subs.hasEntry(2)) << c.what;
    }
}

}  // namespace
