// Loading in the whole game: a data file that is missing when the game asks for it, and a damaged
// packed entry that the game cannot go on without.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/flow_vars.h"
#include "game/loading/loading_vars.h"
#include "runtime/machine.h"
#include "tests/game/rnc_packer.h"
#include "tests/game/whole_game_fixture.h"

namespace {

using namespace vxtest::whole_game;

bool inRoutine(uint32_t entry, uint32_t end) { return programCounter >= entry && programCounter < end; }

// The intro's archive with its heading tiles packed the first way and their length damaged.
void damageTheIntroArchive(vxtest::SyntheticGame& g) {
    vxtest::damageTheIntroArchive(g, rnctest::packMethod1(std::vector<uint8_t>(0x400, 0x77)));
}

using WholeGameLoading = vxtest::WholeGameOf<>;
using WholeGameDamagedArchive = vxtest::WholeGameOf<&damageTheIntroArchive>;

// Level 1's map file is missing when the level is set up: the retry screen comes up, probes for
// the check file, tries the load again and comes up again, for as long as the file stays away;
// once it is back the level loads and plays.
TEST_F(WholeGameLoading, AMissingLevelFileShowsTheRetryScreenUntilItComesBack) {
    namespace loading = game::loading;
    run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}};
    ASSERT_TRUE(run_.bootToFrontEnd());
    const std::vector<uint8_t> map = game_.files.at("alevel.bin");
    run_.folder.removeFile("alevel.bin");
    run_.oracles.allowLogged("\"alevel.bin\" (id 0x0300) cannot be found", "the file is taken away on purpose");
    int retryScreens = 0;
    bool inRetry = false;
    uint64_t back = 0;
    run_.onFrame = [&](uint64_t frame) {
        const bool retrying = inRoutine(loading::entry::kShowLoadRetryScreen, 0x8ACA8);
        if (retrying && !inRetry) ++retryScreens;
        inRetry = retrying;
        // Two retry screens while the file is away, then it comes back; fire now and then from
        // there on starts the level's get-ready sequence.
        if (back == 0 && retryScreens == 2 && retrying) {
            back = frame;
            run_.folder.putFile("alevel.bin", map);
        }
        if (back != 0 && frame > back && (frame - back) % 40 == 0) {
            run_.script.push_back({frame + 1, true, 0});
            run_.script.push_back({frame + 6, false, 0});
        }
    };
    run_.stopAtFrame = 1800;
    EXPECT_TRUE(run_.enterLevelOne().empty());
    ASSERT_NE(back, 0u) << "the retry screen did not come up twice";
    EXPECT_EQ(retryScreens, 2) << "no retry screen once the file is back";
    const std::vector<std::string>& asked = run_.folder.requests;
    EXPECT_GE(std::count(asked.begin(), asked.end(), "ALEVEL.BIN"), 3) << "two failed loads and the one that worked";
    EXPECT_GE(std::count(asked.begin(), asked.end(), "CHECK"), 2) << "the retry screen's probes";
    EXPECT_EQ(readWord(var(game::flow::kLoadedLevel)), 0);
    EXPECT_NE(readByte(var(game::flow::kPlayer1Entity + game::flow::kEntityStateFlags)) & 0x80, 0)
        << "player 1 is in level 1";
    ASSERT_FALSE(run_.boundaries.empty()) << "the level's frames ran";
}

// A packed archive entry that does not unpack stops the game for good: the colour flash runs, the
// front end never comes.
TEST_F(WholeGameDamagedArchive, AnEntryThatDoesNotUnpackStopsTheGameWithTheColourFlash) {
    vxtest::expectTheFatalColourFlash(run_);
}

}  // namespace
