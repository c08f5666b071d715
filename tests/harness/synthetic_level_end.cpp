// What the synthetic game's level end reads: the worlds' level music, and the tally's background
// picture, all in the game archive.
#include <cstdint>
#include <map>
#include <vector>

#include "game/party/party_vars.h"
#include "tests/game/rnc_packer.h"
#include "tests/game/sound_fixture.h"
#include "tests/harness/synthetic_game.h"

namespace vxtest {

namespace party = game::party;

void addLevelEndArchiveEntries(std::map<size_t, std::vector<uint8_t>>& entries) {
    // The level music of the first world (levels 1 to 4): one song of one pattern. Without it the
    // level start would run the driver's set-up over whatever the module buffer held last.
    soundtest::Module music;
    music.songs.push_back({0, 0, 0, 0});
    music.tracks.push_back({0, 0xFF});
    music.patterns.push_back({0x80});
    entries[0] = rnctest::packMethod1(soundtest::moduleBytes(music));
    // The tally screen's background picture.
    entries[party::kTallyScreenFile & 0xFF] = rnctest::packMethod1(std::vector<uint8_t>(party::kPictureFileSize, 0));
}

void writeLevelEnd(SyntheticGame& g) {
    // The tally screen draws no item of the shop's sheet: its item list ends at once.
    g.image.putWord(party::kTallyItemList, 0xFFFF);
}

}  // namespace vxtest
