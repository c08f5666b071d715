/*
 * Checks that the zone under the centre of the view selects the music track, and that a request is
 * posted only when a zone is present and its track differs from the current one. The fixture
 * points the game at a zone map and a row of track numbers, and presets the request word to 0xFFFF
 * so that an unposted request can be recognised.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/helpers_fixture.h"

namespace helperstest {
namespace {

class ZoneMusic : public HelpersTest {
protected:
    static constexpr uint32_t kZoneMap = 0x130000;
    static constexpr uint32_t kWorldRow = 0x131000;

    void SetUp() override {
        HelpersTest::SetUp();
        pokeLong(var(kZoneMapPtr), kZoneMap);
        pokeLong(var(kWorldZoneMusicPtr), kWorldRow);
        // Entry z belongs to zone z + 1, so zone 3 plays 0x12; zone 0 has no entry.
        for (uint32_t z = 0; z < 15; ++z) pokeByte(kWorldRow + z, static_cast<uint8_t>(0x10 + z));
        pokeWord(kMusicTrackRequest, 0xFFFF);
    }

    void view(uint16_t cameraX, uint16_t cameraY, uint16_t mapWidth) {
        pokeWord(var(kCameraX), cameraX);
        pokeWord(var(kCameraY), cameraY);
        pokeWord(var(kMapWidth), mapWidth);
    }
};

TEST_F(ZoneMusic, ViewCentreSelectsTheZoneByte) {
    struct Case {
        uint16_t cameraX, cameraY, mapWidth;
        uint32_t index;
    };
    // Zones are 64 pixels square and a map row holds mapWidth / 4 of them. Camera (300, 200) has
    // its centre at (460, 288), which is column 7, row 4; at width 40 the index is 7 + 4 * 10 =
    // 47.
    const Case cases[] = {
        {0, 0, 64, 2 + 1 * 16},    // centre (160, 88)
        {300, 200, 64, 7 + 4 * 16},
        {300, 200, 40, 7 + 4 * 10},
    };
    for (const Case& c : cases) {
        view(c.cameraX, c.cameraY, c.mapWidth);
        pokeByte(kZoneMap + c.index, 0x23);  // zone 3; the high nibble is not the zone's
        pokeWord(var(kCurrentMusicTrack), 0);
        call(entry::kUpdateZoneMusic);
        EXPECT_EQ(peekWord(kMusicTrackRequest), 0x12) << c.index;
        EXPECT_EQ(peekWord(var(kCurrentMusicTrack)), 0x12);
        EXPECT_EQ(d(0) & 0xFFFF, c.index);
        // A later case that wrongly lands on this cell then reads zone 0 and leaves the current
        // track at 0.
        pokeByte(kZoneMap + c.index, 0);
    }
}

TEST_F(ZoneMusic, NoZoneOrTheSameTrackPostsNothing) {
    view(300, 200, 64);
    pokeByte(kZoneMap + 71, 0x30);  // zone 0
    pokeWord(var(kCurrentMusicTrack), 7);
    call(entry::kUpdateZoneMusic);
    EXPECT_EQ(peekWord(kMusicTrackRequest), 0xFFFF);
    EXPECT_EQ(peekWord(var(kCurrentMusicTrack)), 7);

    pokeByte(kZoneMap + 71, 0x05);
    pokeWord(var(kCurrentMusicTrack), 0x14);  // zone 5's track
    call(entry::kUpdateZoneMusic);
    EXPECT_EQ(peekWord(kMusicTrackRequest), 0xFFFF);
    EXPECT_EQ(peekWord(var(kCurrentMusicTrack)), 0x14);
}

TEST_F(ZoneMusic, HighTrackNumberIsPostedAsAPositiveWord) {
    view(0, 0, 64);
    pokeByte(kZoneMap + 18, 0x0F);
    // Zone 15 uses the last entry; sign extension of 0x80 would post 0xFF80 instead.
    pokeByte(kWorldRow + 14, 0x80);
    pokeWord(var(kCurrentMusicTrack), 0);
    call(entry::kUpdateZoneMusic);
    EXPECT_EQ(peekWord(kMusicTrackRequest), 0x0080);
    EXPECT_EQ(peekWord(var(kCurrentMusicTrack)), 0x0080);
}

}  // namespace
}  // namespace helperstest
