// The display-list words a Game.bin must hold, checked on byte images: the synthetic game's, which
// holds them, and copies of it with one word changed; and an image the check lets through for its
// patched waits, played.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/game_image_check.h"
#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "runtime/machine.h"
#include "tests/app/least_game_image.h"
#include "tests/harness/game_run.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_game.h"

namespace {

// The tests name words where the game's code sees them, in its copy of the lists; the image holds
// them this much lower, from 0x80000.
constexpr uint32_t kCopyToFile = game::vars::kGameCopperList - game::flow::kCopperListTemplate + 0x80000;
using vxtest::kLeastImage;

const std::vector<uint8_t>& syntheticImage() {
    static const std::vector<uint8_t> image = vxtest::buildSyntheticGame().image.bytes();
    return image;
}

void putWord(std::vector<uint8_t>& image, uint32_t copyAddress, uint16_t word) {
    const size_t offset = copyAddress - kCopyToFile;
    ASSERT_LT(offset + 1, image.size());
    image[offset] = static_cast<uint8_t>(word >> 8);
    image[offset + 1] = static_cast<uint8_t>(word);
}

TEST(GameImageCheck, TheSyntheticGameHoldsEveryFixedWordUpToTheLastByteOfItsTemplate) {
    EXPECT_EQ(app::gameImageMismatch(syntheticImage()), std::nullopt);
    std::vector<uint8_t> cut = syntheticImage();
    ASSERT_GE(cut.size(), kLeastImage);
    cut.resize(kLeastImage);
    EXPECT_EQ(app::foreignGameImage(cut), "");
}

TEST(GameImageCheck, AnImageOfZerosIsRefusedAtTheFirstColourBankMove) {
    const std::vector<uint8_t> zeros(kLeastImage, 0);
    EXPECT_EQ(app::foreignGameImage(zeros),
              "Game.bin is not the game image this program runs: at offset 0x82492 (in-game list, the bank move "
              "before bank 0's high nibbles) expected 0x0106, found 0x0000");
}

// One word changed (or two: the first in file order is named), as a careless edit or another
// edition would leave it.
TEST(GameImageCheck, AChangedFixedWordIsNamedWithItsOffsetAndWhatWasExpected) {
    struct Plant {
        uint32_t at;  // in the game's copy of the lists
        uint16_t word;
    };
    struct Case {
        const char* name;
        std::vector<Plant> plants;
        uint32_t at;  // where the mismatch is named; 0: none
        const char* what;
        const char* expected;
        uint16_t found;
    };
    const Case cases[] = {
        {"in-game bitplane 3 high word names the low word's register", {{0x1059F2, 0x00EA}}, 0x1059F2,
         "in-game list, bitplane 3 pointer (high word)", "0x00E8", 0x00EA},
        {"in-game bitplane 8 low word, the list's last pointer", {{0x105A1E, 0x00FC}}, 0x105A1E,
         "in-game list, bitplane 8 pointer (low word)", "0x00FE", 0x00FC},
        {"a colour move one register late", {{0x10518E + 4 * 5, 0x018C}}, 0x10518E + 4 * 5,
         "in-game list, colour 5 of bank 0 (high nibbles)", "0x018A", 0x018C},
        {"the low half's bank move of bank 7", {{0x10518A + 0x420 + 7 * 0x84, 0x0180}}, 0x10518A + 0x420 + 7 * 0x84,
         "in-game list, the bank move before bank 7's low nibbles", "0x0106", 0x0180},
        {"status panel bitplane 5 low word", {{0x105A7E, 0x00F0}}, 0x105A7E,
         "in-game list, status panel, bitplane 5 pointer (low word)", "0x00F2", 0x00F0},
        {"status panel colour 31, low nibbles", {{0x105AAA + 4 * 64, 0x01BC}}, 0x105AAA + 4 * 64,
         "in-game list, status panel colour 31 (low nibbles)", "0x01BE", 0x01BC},
        {"the status panel's bank move", {{0x105B2A, 0x0180}}, 0x105B2A,
         "in-game list, the status panel's bank move before its low nibbles", "0x0106", 0x0180},
        {"picture colour 31, low nibbles", {{0x105BCE + 0x84 + 4 * 32, 0x0000}}, 0x105BCE + 0x84 + 4 * 32,
         "picture list, colour 31 of bank 0 (low nibbles)", "0x01BE", 0x0000},
        {"picture bitplane 1", {{0x105D0A, 0x0000}}, 0x105D0A, "picture list, bitplane 1 pointer (high word)",
         "0x00E0", 0x0000},
        {"8-plane picture bitplane 8 low word", {{0x1065F6, 0x00E2}}, 0x1065F6,
         "8-plane picture list, bitplane 8 pointer (low word)", "0x00FE", 0x00E2},
        {"8-plane picture colour of the last bank", {{0x105D4A + 0x420 + 7 * 0x84 + 4, 0x0000}},
         0x105D4A + 0x420 + 7 * 0x84 + 4, "8-plane picture list, colour 0 of bank 7 (low nibbles)", "0x0180", 0x0000},
        {"two-plane bitplane 2 low word", {{0x10664E, 0x00E2}}, 0x10664E,
         "two-plane list, bitplane 2 pointer (low word)", "0x00E6", 0x00E2},
        {"a text colour move one past the colour registers", {{0x106726, 0x01C0}}, 0x106726,
         "two-plane list, text colour move 3", "a colour register (0x0180 to 0x01BE)", 0x01C0},
        {"a text colour move one before them", {{0x10671E, 0x017E}}, 0x10671E, "two-plane list, text colour move 1",
         "a colour register (0x0180 to 0x01BE)", 0x017E},
        {"text colour moves naming the first and last colour registers", {{0x10671E, 0x0180}, {0x106726, 0x01BE}},
         0, "", "", 0},
        // Ends: the synthetic lists end right behind their last written move.
        {"the picture list without its end", {{0x105D32, 0x01FE}}, 0x105D32,
         "picture list, its end instruction (none before 0x105D3E)", "0xFFFF 0xFFFE", 0x01FE},
        {"the two-plane list without its end", {{0x10672A, 0x01FE}}, 0x10672A,
         "two-plane list, its end instruction (none before 0x1067FA)", "0xFFFF 0xFFFE", 0x01FE},
        {"an in-game list that ends before its bitplane pointers", {{0x1059CA, 0xFFFF}, {0x1059CC, 0xFFFE}},
         0x1059CA, "in-game list, an end before the moves the game writes up to 0x105BAE", "no end", 0xFFFF},
        {"an end at the next list's first word belongs to that list", {{0x105D32, 0x01FE}, {0x105D3E, 0xFFFF},
         {0x105D40, 0xFFFE}}, 0x105D32, "picture list, its end instruction (none before 0x105D3E)",
         "0xFFFF 0xFFFE", 0x01FE},
        // The two waits vblankGame gives their line, and the moves it gives their values, before
        // the list runs: whatever their template words, they are not the list's end.
        {"both patched waits holding the end pair", {{0x105A3A, 0xFFFF}, {0x105A3C, 0xFFFE}, {0x105A46, 0xFFFF},
         {0x105A48, 0xFFFE}}, 0, "", "", 0},
        {"the first scroll move and the last modulo move holding the end pair", {{0x1059CE, 0xFFFF},
         {0x1059D0, 0xFFFE}, {0x105A4E, 0xFFFF}, {0x105A50, 0xFFFE}}, 0, "", "", 0},
        // Anywhere else before the panel colours an end is one: right before and after the
        // patched instructions.
        {"an end right before the scroll moves", {{0x1059CA, 0xFFFF}, {0x1059CC, 0xFFFE}}, 0x1059CA,
         "in-game list, an end before the moves the game writes up to 0x105BAE", "no end", 0xFFFF},
        {"an end right after the scroll moves", {{0x1059DE, 0xFFFF}, {0x1059E0, 0xFFFE}}, 0x1059DE,
         "in-game list, an end before the moves the game writes up to 0x105BAE", "no end", 0xFFFF},
        {"an end right before the first patched wait", {{0x105A36, 0xFFFF}, {0x105A38, 0xFFFE}}, 0x105A36,
         "in-game list, an end before the moves the game writes up to 0x105BAE", "no end", 0xFFFF},
        {"an end right after the last modulo move", {{0x105A52, 0xFFFF}, {0x105A54, 0xFFFE}}, 0x105A52,
         "in-game list, an end before the moves the game writes up to 0x105BAE", "no end", 0xFFFF},
        {"an end right before the panel colours", {{0x105AA6, 0xFFFF}, {0x105AA8, 0xFFFE}}, 0x105AA6,
         "in-game list, an end before the moves the game writes up to 0x105BAE", "no end", 0xFFFF},
        // An end is both its words: 0xFFFF with another second word is a wait.
        {"a wait on the last line before the bitplane pointers", {{0x1059CA, 0xFFFF}, {0x1059CC, 0xFF00}}, 0, "",
         "", 0},
        {"the picture list's end with another second word", {{0x105D34, 0xFFFC}}, 0x105D32,
         "picture list, its end instruction (none before 0x105D3E)", "0xFFFF 0xFFFE", 0xFFFF},
        // The last slot before the next list is the list's own.
        {"the picture list's end in its last slot", {{0x105D32, 0x01FE}, {0x105D3A, 0xFFFF}, {0x105D3C, 0xFFFE}}, 0,
         "", "", 0},
        {"the two-plane list's end in the last slot of the lists", {{0x10672A, 0x01FE}, {0x1067F6, 0xFFFF},
         {0x1067F8, 0xFFFE}}, 0, "", "", 0},
        {"the first of two in file order", {{0x106642, 0x0000}, {0x105D0A, 0x0000}}, 0x105D0A,
         "picture list, bitplane 1 pointer (high word)", "0x00E0", 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> image = syntheticImage();
        for (const Plant& p : c.plants) putWord(image, p.at, p.word);
        const std::optional<app::ImageMismatch> m = app::gameImageMismatch(image);
        if (c.at == 0) {
            EXPECT_EQ(m, std::nullopt);
            continue;
        }
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->offset, c.at - kCopyToFile);
        EXPECT_EQ(m->what, c.what);
        EXPECT_EQ(m->expected, c.expected);
        EXPECT_EQ(m->found, c.found);
    }
}

// The image the check was written for is one whose patched waits hold anything, the end pair
// included: the game gives them their line before the list runs, so its level plays with the
// in-game list running through the panel colours.
class GameImagePlayed : public vxtest::RoutineTest {};

TEST_F(GameImagePlayed, PatchedWaitsHoldingTheEndPairPlayTheLevel) {
    constexpr uint32_t kCopyToTemplate = game::vars::kGameCopperList - game::flow::kCopperListTemplate;
    constexpr uint32_t kWaits[] = {0x105A3A, 0x105A46};
    vxtest::SyntheticGame game = vxtest::buildSyntheticGame();
    for (const uint32_t wait : kWaits) {
        game.image.putWord(wait - kCopyToTemplate, 0xFFFF);
        game.image.putWord(wait + 2 - kCopyToTemplate, 0xFFFE);
    }
    game.finish();
    ASSERT_EQ(app::gameImageMismatch(game.image.bytes()), std::nullopt);

    vxtest::GameRun run(game);
    // Fire ends the intro, and again the level's start.
    run.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {335, false, 0}};
    std::string error;
    ASSERT_TRUE(run.freshMachine(&error)) << error;
    ASSERT_TRUE(run.bootToFrontEnd());
    run.stopAtFrame = 400;
    for (const Sim68k::UnbuiltCall& u : run.enterLevelOne()) ADD_FAILURE() << "reached routine " << u.name;
    ASSERT_EQ(run.frames, run.stopAtFrame);
    // The level's display: vblankGame runs at the vertical blank.
    EXPECT_EQ(Sim68k::readLong(0x6C), 0x8406Au);
    uint32_t end = game::vars::kGameCopperList;
    while (end < 0x105BC6 && !(Sim68k::readWord(end) == 0xFFFF && Sim68k::readWord(end + 2) == 0xFFFE)) end += 4;
    EXPECT_GE(end, 0x105BAEu) << "the list the copper runs ends before the panel colours";
    for (const uint32_t wait : kWaits) EXPECT_NE(Sim68k::readWord(wait), 0xFFFF) << std::hex << wait;
}

}  // namespace
