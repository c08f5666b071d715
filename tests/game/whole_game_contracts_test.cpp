// What one part of the game hands another, seen where a player meets it in a whole-game run: the
// extra lives that a played sound must not cost, the weapon power an enemy keeps while parked
// off the view, the picture of an opened exit's marker, and the moments the ending's tracks
// start.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/behaviours/behaviours.h"
#include "game/entries.h"
#include "game/entities/entities_vars.h"
#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "game/loading/loading_vars.h"
#include "game/map/map_vars.h"
#include "game/players/players_vars.h"
#include "game/sequences/sequences.h"
#include "game/sound/sound_vars.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "tests/game/rnc_packer.h"
#include "tests/game/whole_game_arena_fixture.h"
#include "tests/game/whole_game_common.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/routine_harness.h"
#include "tests/harness/synthetic_bobs.h"
#include "tests/harness/synthetic_effects.h"
#include "tests/harness/synthetic_enemies.h"
#include "tests/harness/synthetic_game.h"
#include "tests/harness/synthetic_sound.h"

namespace {

using namespace vxtest::whole_game;
using vxtest::WholeGameLevelOne;
using vxtest::arena_fixture::WholeGameArena;

// ---- Extra lives ---------------------------------------------------------------------------------

// The sounded game with the extra life's sound in its effect table: a plain effect of every world
// whose pattern plays for a hundred ticks, so that a second life soon after the first finds
// channel 3 still playing it.
constexpr uint8_t kExtraLifePattern = vxtest::kSoundedFireVariants[1].pattern;
void soundedExtraLife(vxtest::SyntheticGame& g) {
    vxtest::soundedLevels(g);
    vxtest::editGameData(g, [](levelfixture::GameData& d) {
        std::vector<uint8_t>& table = d.sections[levelfixture::kSoundEffects];
        const size_t at = 4u * (game::players::kExtraLifeSound - 1u);
        const uint8_t entry[] = {0x00, kExtraLifePattern, 36, 10};  // flags, sound, volume, priority
        std::copy(std::begin(entry), std::end(entry), table.begin() + static_cast<std::ptrdiff_t>(at));
    });
}
using WholeGameExtraLives = vxtest::WholeGameLevelOneOf<soundedExtraLife>;

// The synthetic game's thresholds are 500 and 5000 points. Player 1's score reaches 600 and later
// 5200: each threshold gives a life and its sound, the first on channel 3, the second on channel 2
// while channel 3 still plays the first. playSound keeps D0 on either channel for the list's
// index: the first sound leaves it for the second threshold to be found (the channel number 3,
// read as an index, would end the list), and the second for the list's end to be seen (2 would
// read on into 5000's low word).
TEST_F(WholeGameExtraLives, BothExtraLifeThresholdsGiveALifeWithTheirSound) {
    // Fire held into the level shoots once; its sound (a hundred ticks on channel 3) is over by then.
    constexpr uint64_t kFirst = 500, kSecond = kFirst + 20, kEnd = kSecond + 20;
    const uint32_t lives = var(vars::kPlayerLives) + 1, score = var(flow::kPlayerScore);
    const uint16_t note = vxtest::soundedPeriod(vxtest::soundedEffectNote(kExtraLifePattern));
    std::map<uint64_t, int> seen;
    std::map<uint64_t, std::array<bool, 2>> playing;  // channels 2 and 3 sound the life's note
    run_.onFrame = [&](uint64_t f) {
        // Bit 31 asks the panel to redraw the score.
        if (f == kFirst) writeLong(score, 0x80000000u | 600);
        if (f == kSecond) writeLong(score, 0x80000000u | 5200);
        seen[f] = readByte(lives);
        for (uint32_t c : {2u, 3u}) {
            playing[f][c - 2] = readWord(game::sound::kAudioRegisters + 0x10u * c + game::sound::kAudioPeriod) == note;
        }
    };
    ASSERT_TRUE(vxtest::playLevelOne(run_, kEnd));
    ASSERT_EQ(run_.frames, kEnd);
    const int before = seen[kFirst];
    EXPECT_EQ(seen[kSecond], before + 1) << "500 points";
    EXPECT_EQ(seen[kEnd - 1], before + 2) << "5000 points";
    EXPECT_EQ(readWord(var(flow::kExtraLifeIndex)), 0xFFFFu) << "past the last threshold";
    const auto heardFrom = [&](uint64_t from, size_t channel) {
        for (auto it = playing.lower_bound(from); it != playing.end(); ++it) {
            if (it->second[channel]) return it->first;
        }
        return uint64_t{0};
    };
    const uint64_t first = heardFrom(kFirst, 1);
    EXPECT_GT(first, 0u) << "the first life's sound on channel 3";
    EXPECT_LE(first, kFirst + 3);
    const uint64_t second = heardFrom(kFirst, 0);
    EXPECT_GE(second, kSecond) << "channel 2 is not taken while channel 3 is free";
    EXPECT_LE(second, kSecond + 3) << "the second life's sound on channel 2";
    EXPECT_TRUE(playing[second][1]) << "while channel 3 plays the first";
}

// ---- A parked enemy's weapon ---------------------------------------------------------------------

// A turret of weapon power 6 above player 1 fires at it; player 1 is carried far down, so the
// turret is parked as the view leaves it, and back, so it is revived: its shots carry power 6
// before and after. A revival frees a record by its first long only, so the turret's own power
// would still lie in the record it was revived from: the free records are given another power
// before it is parked again.
TEST_F(WholeGameArena, AnEnemyParkedOffTheViewKeepsItsWeaponPower) {
    constexpr uint8_t kPower = 6, kStalePower = 11;
    constexpr uint64_t kAway = kArenaFrame + 60, kBack = kAway + 20, kEnd = kBack + 80;
    constexpr int kFarRows = 34;
    constexpr uint8_t kTurretType = 2;  // arena enemy 0's
    const uint32_t p1 = var(flow::kPlayer1Entity);
    std::map<uint64_t, std::vector<int>> newShots;  // powers of the turret's shots new at a frame
    std::vector<bool> was(50, false);
    bool parked = false;
    play(kEnd, [&](uint16_t c, uint16_t r) {
        vxtest::ArenaEnemy turret{be::kTurretBehaviour, static_cast<uint16_t>(16 * c), static_cast<uint16_t>(16 * (r - 4)), 1, 8, 1, 12};
        turret.weaponPower = kPower;
        std::string error;
        EXPECT_TRUE(vxtest::buildArena({}, {&turret, 1}, &error)) << error;
    }, [&](uint64_t f) {
        if (f == kAway) {
            const uint32_t list = readLong(var(vars::kParkedListPtr));
            for (int i = 0; i < vars::kParkedCapacity; ++i) {
                const uint32_t r = list + static_cast<uint32_t>(i * vars::kParkedSize);
                if (readLong(r) == 0) writeByte(r + vars::kParkedWeaponPower, kStalePower);
            }
        }
        if (f == kAway || f == kBack) {
            const int rows = f == kAway ? kFarRows : -kFarRows;
            const auto y = static_cast<uint16_t>(readWord(p1 + vars::kEntityY) + 16 * rows);
            writeWord(p1 + vars::kEntityY, y);
            writeWord(p1 + vars::kEntityPrevY, y);
        }
        if (f > kAway + 2 && f < kBack && vxtest::arenaEnemyRecord(0) < 0) parked = true;
        for (int i = 0; i < 50; ++i) {
            const uint32_t shot = var(flow::kShotPool + i * vars::kEntityRecordSize);
            const bool on = (readByte(shot + vars::kEntityStateFlags) & 0x80) != 0 && readByte(shot + vars::kEntityType) == kTurretType;
            if (on && !was[static_cast<size_t>(i)]) newShots[f].push_back(readWord(shot + vars::kEntityWeaponPower));
            was[static_cast<size_t>(i)] = on;
        }
    });
    EXPECT_TRUE(parked) << "the turret left the enemy pool while the view was away";
    std::vector<int> first, revived;
    for (const auto& [f, powers] : newShots) {
        std::vector<int>& into = f > kBack ? revived : first;
        into.insert(into.end(), powers.begin(), powers.end());
    }
    ASSERT_FALSE(first.empty()) << "the turret fired before it was parked";
    ASSERT_FALSE(revived.empty()) << "and after it was revived";
    EXPECT_EQ(first, std::vector<int>(first.size(), kPower));
    EXPECT_EQ(revived, std::vector<int>(revived.size(), kPower)) << "the shots of the revived turret";
}

// ---- An exit's marker ----------------------------------------------------------------------------

// The exit markers' frames: 16 by 16 pictures of four planes, 128 bytes a frame, from this far into
// the graphics of sprite slot 1. Frame k's pixel colours; 0 is transparent.
constexpr uint32_t kMarkerFrames = game::map::kExitMarkerFrames;
constexpr uint8_t markerPixel(int k, int x, int y) { return static_cast<uint8_t>((x / 2 + y + 5 * k) % 16); }

uint16_t imageWord(const vxtest::GameImage& im, uint32_t address) {
    const std::vector<uint8_t>& b = im.bytes();
    const size_t i = address - vxtest::GameImage::kBase;
    return static_cast<uint16_t>(b.at(i) << 8 | b.at(i + 1));
}

// Sprite slot 1 of the start-up file gets a block of plain frames long enough to hold four
// marker frames, each a picture of its own; the blocks behind it move up.
void giveExitMarkerFrames(vxtest::SyntheticGame& g) {
    namespace loading = game::loading;
    const std::optional<std::vector<uint8_t>> old = rnctest::unpack(g.files.at("data4.bin"));
    if (!old) throw std::runtime_error("the start-up file does not unpack");
    const auto blockBytes = [&](uint32_t record) {
        const uint16_t kind = imageWord(g.image, record + loading::kSpriteFileKind);
        return static_cast<size_t>(imageWord(g.image, vars::kFrameSizeTable + 2u * kind)) *
               imageWord(g.image, record + loading::kSpriteFileFrames);
    };
    const size_t slot0 = blockBytes(loading::kSlot0Record);
    constexpr uint16_t kPlainKind = 0;
    const uint16_t frameBytes = imageWord(g.image, vars::kFrameSizeTable + 2u * kPlainKind);
    const auto frames = static_cast<uint16_t>((kMarkerFrames + 4 * 128 + frameBytes - 1) / frameBytes);
    g.image.putWord(loading::kSlot1Record + loading::kSpriteFileKind, kPlainKind);
    g.image.putWord(loading::kSlot1Record + loading::kSpriteFileFrames, frames);
    std::vector<uint8_t> slot1(static_cast<size_t>(frames) * frameBytes, 0);
    for (int k = 0; k < 4; ++k) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                for (int p = 0; p < 4; ++p) {
                    if (((markerPixel(k, x, y) >> p) & 1) == 0) continue;
                    const size_t byte = kMarkerFrames + 128u * static_cast<size_t>(k) + static_cast<size_t>((y * 4 + p) * 2 + x / 8);
                    slot1[byte] = static_cast<uint8_t>(slot1[byte] | 0x80 >> (x % 8));
                }
            }
        }
    }
    std::vector<uint8_t> file(old->begin(), old->begin() + static_cast<std::ptrdiff_t>(slot0));
    file.insert(file.end(), slot1.begin(), slot1.end());
    file.insert(file.end(), old->begin() + static_cast<std::ptrdiff_t>(slot0), old->end());
    g.files["data4.bin"] = rnctest::packMethod1(file);
    g.finish();
}

using WholeGameMarkers = vxtest::WholeGameLevelOneOf<&giveExitMarkerFrames>;

// As an activation opens exit 2's gate above player 1, a marker for it is drawn over the gate in
// the first 30 vertical blanks of each second: frame 2 of the exit markers.
TEST_F(WholeGameMarkers, AnOpenedExitShowsItsOwnMarkerFrame) {
    constexpr int kTarget = 5;  // type 2 + 5: the activation-target type
    constexpr int kExit = 2;
    constexpr uint64_t kEnd = 480;
    uint16_t gateColumn = 0, gateRow = 0;
    int shownFrames = 0;
    uint32_t graphics = 0;
    run_.onFrame = [&](uint64_t f) {
        if (f == kArenaFrame) {
            const auto c = static_cast<uint16_t>(readWord(kPlayer1 + vars::kEntityX) / 16);
            const auto r = static_cast<uint16_t>(readWord(kPlayer1 + vars::kEntityY) / 16);
            std::vector<vxtest::ArenaEnemy> enemies;
            for (int n = 0; n <= kTarget; ++n) {
                vxtest::ArenaEnemy e{be::kEmptyBehaviour, static_cast<uint16_t>(16 * c), static_cast<uint16_t>(16 * (r + 40))};
                e.parked = n == kTarget;
                enemies.push_back(e);
            }
            std::string error;
            EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
            gateColumn = static_cast<uint16_t>(c + 3);
            gateRow = static_cast<uint16_t>(r - 4);  // wholly in the view
            vxtest::placeExitGate(gateColumn, gateRow, kExit, 1);
            const uint8_t script[] = {0 /* use the activation target */, 12 /* remove */};
            vxtest::placeObjectScript(static_cast<uint16_t>(c - 5), static_cast<uint16_t>(r - 5), script);
            // Markers show while the byte for the exits opened so far is non-zero: exit 2 alone.
            writeByte(game::entities::kExitMarkerShowTable + (1u << kExit), 1);
            graphics = readLong(var(game::loading::kSpriteSlot1 + game::loading::kSpriteGraphics));
        }
        if (f <= kArenaFrame || (readByte(var(vars::kOpenExitBits)) & (1u << kExit)) == 0) return;
        // Where the marker stands in the buffer on show, counted as the drawing counts.
        const int x = 16 * gateColumn + 8 - (readWord(var(vars::kCameraX)) & ~15);
        const int y = 16 * gateRow - readWord(var(vars::kCameraY));
        const uint32_t screen = readLong(var(vars::kShownScreen));
        int same = 0, differ = 0;
        for (int py = 0; py < 16; ++py) {
            for (int px = 0; px < 16; ++px) {
                const uint8_t c = markerPixel(kExit, px, py);
                if (c == 0) continue;
                (vxtest::playfieldColour(screen, x + px, y + py) == c ? same : differ) += 1;
            }
        }
        if (differ == 0 && same > 0) ++shownFrames;
    };
    ASSERT_TRUE(vxtest::playLevelOne(run_, kEnd));
    ASSERT_EQ(run_.frames, kEnd);
    ASSERT_NE(graphics, 0u);
    // The frames went where the start-up lays sprite slot 1's graphics.
    EXPECT_EQ(vxtest::bobColour(graphics + kMarkerFrames, 16, 16, kExit, 5, 7), markerPixel(kExit, 5, 7));
    EXPECT_EQ(readByte(var(vars::kOpenExitBits)), 1u << kExit) << "exit 2 is open";
    int markers = 0;
    for (uint32_t i = 0; i < game::entities::kMapObjectCount; ++i) {
        const uint32_t m = var(vars::kMapObjects) + game::entities::kMapObjectSize * i;
        if (static_cast<int32_t>(readLong(m)) == -1) continue;
        ++markers;
        EXPECT_EQ(readLong(m + game::entities::kMapObjectGraphics), graphics + kMarkerFrames + 128u * kExit);
    }
    EXPECT_EQ(markers, 1);
    // Shown in the first 30 blanks of each second: about half the frames since it opened.
    EXPECT_GT(shownFrames, 20) << "marker frame 2 on screen";
}

// ---- The ending's music ----------------------------------------------------------------------------

// The tracks the host was asked to start (host service 36), each with the ending's tick count.
struct Started {
    uint8_t track;
    uint32_t tick;
};
std::vector<Started> startedTracks;
Sim68k::Routine playTrack = nullptr;
void recordPlayTrack(uint32_t entry) {
    startedTracks.push_back({static_cast<uint8_t>(Sim68k::D(0).value), readLong(var(vars::kTimerTicks))});
    if (playTrack != nullptr) playTrack(entry);
}
// The ending's waits for a number of ticks: the count asked for and the tick each began on.
struct TickWait {
    uint16_t ticks;
    uint32_t from;
};
std::vector<TickWait> endingWaits;
Sim68k::Routine waitTicks = nullptr;
void recordWaitTicks(uint32_t entry) {
    if (running(game::sequences::entry::kRunEndingSequence)) {
        endingWaits.push_back({Sim68k::D(0).getWord(), readLong(var(vars::kTimerTicks))});
    }
    if (waitTicks != nullptr) waitTicks(entry);
}

// The final battle won: the ending fades the level's music out, loads its scene and posts track
// 20 as its picture fades in, counting its ticks from 0 there; it posts track 19 as the figure
// begins and track 20 again for the closing frames, each time just before a wait (of 20 and of 40
// ticks). The audio tick takes every post on its next tick: the first track starts on tick 1,
// the others on the tick after their wait began.
TEST_F(WholeGameLevelOne, TheEndingsTracksStartOnTheTickAfterTheirPosts) {
    constexpr uint64_t kFinalBattleWon = 420, kEnd = kFinalBattleWon + 900;
    startedTracks.clear();
    endingWaits.clear();
    bool ending = false;
    run_.onFrame = [&](uint64_t f) {
        if (f == kFinalBattleWon) {
            writeByte(var(flow::kFinalBattleFlag), 0xFF);
            writeByte(var(flow::kEndingReady), 0xFF);
            startedTracks.clear();
        }
        if (running(game::sequences::entry::kRunEndingSequence)) ending = true;
    };
    playTrack = Sim68k::replaceRoutine(kPlayTrackService, &recordPlayTrack);
    waitTicks = Sim68k::replaceRoutine(game::entries::kWaitTicks, &recordWaitTicks);
    const bool played = vxtest::playLevelOne(run_, kEnd);
    Sim68k::replaceRoutine(game::entries::kWaitTicks, waitTicks);
    Sim68k::replaceRoutine(kPlayTrackService, playTrack);
    ASSERT_TRUE(played);
    EXPECT_TRUE(ending) << "the ending ran";
    // Track 0 is the driver stopped at the end of a fade-out.
    std::vector<Started> tracks;
    for (const Started& s : startedTracks) {
        if (s.track != 0) tracks.push_back(s);
    }
    const auto waitOf = [](uint16_t ticks) {
        for (const TickWait& w : endingWaits) {
            if (w.ticks == ticks) return std::optional<uint32_t>(w.from);
        }
        return std::optional<uint32_t>();
    };
    const std::optional<uint32_t> figure = waitOf(20), closing = waitOf(40);
    ASSERT_TRUE(figure.has_value() && closing.has_value()) << "the ending reached its closing frames";
    ASSERT_EQ(tracks.size(), 3u) << "the picture's, the figure's and the closing frames' tracks";
    EXPECT_EQ(tracks[0].track, 20);
    EXPECT_EQ(tracks[0].tick, 1u);
    EXPECT_EQ(tracks[1].track, 19);
    EXPECT_EQ(tracks[1].tick, *figure + 1);
    EXPECT_EQ(tracks[2].track, 20);
    EXPECT_EQ(tracks[2].tick, *closing + 1);
}

}  // namespace
