/*
 * Checks the fixed credit text, then drives the credits screen one update at a time under a root
 * state. The fixture's hooks stand in for input, fonts and drawing, so held actions go in through
 * a set, and meshes built and lines drawn come back as recorded lists. Opening precedes ticking,
 * because the scroll advances only with updates.
 */
#include <gtest/gtest.h>

#include "front_end_fixture.h"
#include "states/credits_state.h"

namespace statestest {
namespace {

class Credits : public ScreenTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        display.windowWidth = 640;
        display.windowHeight = 400;
    }
    // The root owns the screen, so the reference is good only until the update after it is
    // replaced.
    CreditsState& open() {
        setChild(root, 5, std::make_unique<CreditsState>());
        return static_cast<CreditsState&>(*root.child);
    }
};

TEST_F(Credits, TheListKeepsItsKindsAndOrder) {
    int blanks = 0, headings = 0, companies = 0;
    size_t longest = 0;
    for (std::u16string_view line : creditLines) {
        longest = std::max(longest, line.size());
        // Empty lines are sorted out first because front() on an empty view is undefined.
        if (line.empty()) {
            ++blanks;
        } else if (line.front() == u'-') {
            ++headings;
            EXPECT_EQ(line.back() == u'-' || line.substr(line.size() - 2) == u"- ", true);
        } else if (line.size() > 2 && line[1] == u' ' && line[3] == u' ') {
            ++companies;
        }
    }
    EXPECT_EQ(blanks, 41);
    EXPECT_EQ(headings, 34);
    EXPECT_EQ(companies, 4);
    EXPECT_EQ(longest, 32u);
    EXPECT_EQ(creditLines[0], u"H A R R O W L I G H T");
    EXPECT_EQ(creditLines[136], u"VEXMOOR ENGINE");
    // Each block closes with two blank lines; the blocks hold 36, 19, 44 and 37 lines.
    for (int end : {36, 55, 99, 136}) {
        EXPECT_TRUE(creditLines[end - 1].empty() && creditLines[end - 2].empty()) << end;
    }
    EXPECT_EQ(creditLines[57], u"IN MEMORY OF");
}

TEST_F(Credits, EndByThemselvesOnThe2962ndUpdate) {
    CreditsState& credits = open();
    EXPECT_EQ(credits.lineMeshes.size(), 138u);
    // scrollY starts at 200 and drops 1 per update, so update 2961 sees 200 - 2960 = -2760, which
    // is 138 lines of 20.
    for (int i = 0; i < 2961; ++i) tick(root);
    EXPECT_EQ(credits.status, 1) << "the 2961st update saw scrollY -2760";
    tick(root);
    EXPECT_EQ(credits.status, 2);
}

TEST_F(Credits, HeldFireWaitsAndBackEndsThem) {
    press(kActionFire);
    CreditsState& credits = open();
    tick(root);
    EXPECT_EQ(credits.status, 1);
    release(kActionFire);
    // This update sees nothing held, so Back then arrives as a fresh press.
    tick(root);
    press(kActionBack);
    tick(root);
    EXPECT_EQ(credits.status, 2);
}

TEST_F(Credits, LinesAreDrawnInTheVisibleBandAndRebuiltForANewScale) {
    CreditsState& credits = open();
    credits.renderOverlay();
    // First line at picture y 200, the second at 220; both drawn, the third (240) not.
    ASSERT_EQ(outlined.size(), 2u);
    EXPECT_EQ(outlined[0].second, 400);
    EXPECT_EQ(outlined[1].second, 440);
    const size_t built = meshTexts.size();
    FontRecord* bigger = reinterpret_cast<FontRecord*>(&display);  // an address, never read
    subtitleFonts[3] = bigger;
    // Width alone sets the scale here: 960 / 320 = 3, the font slot filled above.
    display.windowWidth = 960;
    tick(root);
    EXPECT_EQ(meshTexts.size(), built + 138) << "rebuilt in the new scale's font";
    EXPECT_EQ(credits.lineFont, bigger);
    EXPECT_EQ(credits.scrollY, 199) << "the scroll goes on";
    setChild(root, -1, nullptr);  // left; the object lives until the next update
    EXPECT_TRUE(credits.lineMeshes.empty());
}

}  // namespace
}  // namespace statestest
