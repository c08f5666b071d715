// Graphics as a player sees them in play: sprites of every size standing at every edge of the
// view, across the wrap line of the circular playfield buffer and beyond the view; sprites whose
// graphics the start-up stored in the compact kinds it converts; the shop's widest items; the
// boss gauge's frame on the status panel when the final stage begins. What the screens show is
// read back pixel by pixel and compared with the pictures the data gave.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/behaviours/behaviours.h"
#include "game/entities/entities_vars.h"
#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "game/frontend/frontend_vars.h"
#include "game/loading/loading_vars.h"
#include "game/party/party.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/synthetic_bobs.h"
#include "tests/harness/synthetic_enemies.h"

namespace {

using namespace Sim68k;
namespace vars = game::vars;
namespace be = game::behaviours::entry;
namespace loading = game::loading;

using namespace vxtest::whole_game;

// The frame the pictures are looked at: every one of the three buffers has been drawn since.
constexpr uint64_t kLookFrame = kArenaFrame + 8;
constexpr int kBobsViewLines = 176, kClipRight = 336;

// A sprite of the scene: its size class (or a start-up bank it is drawn from), where it stands
// in the view (x from the buffer's first column, y from the view's top line), whether any of it
// shows.
struct Sprite {
    uint8_t sizeClass;
    int x, y;
    bool shows = true;
};

int widthOf(uint8_t sizeClass) { return sizeClass == 4 || sizeClass == 8 ? 32 : 16; }
int linesOf(uint8_t sizeClass) {
    switch (sizeClass) {
        case 4: return 32;
        case 6: case 8: return 48;
        case 7: return 4;
        default: return 16;
    }
}

template <void (*Variant)(vxtest::SyntheticGame&) = nullptr>
class WholeGameBobsOf : public vxtest::WholeGameOf<Variant> {
protected:
    // Level 1, player 1 walking up 16 lines from frame 360 (the camera follows, so the buffer's
    // wrap line comes to lie 16 lines below the view's top) and then standing still. The stick is
    // let go by watching the player: how many game frames fit in a span of pictures depends on
    // which picture the level's game frames start on. At the arena frame the sprites are parked
    // about the view, each an enemy of its own type that does nothing, and `arranged` may change
    // their types; at the look frame `look` runs.
    void play(const std::vector<Sprite>& sprites, const std::function<void()>& arranged, const std::function<void()>& look) {
        auto& run = this->run_;
        run.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {kWalkFrame, false, kStickUp}};
        int walkFrom = -1;
        run.onFrame = [&](uint64_t f) {
            const int y = readWord(var(vars::kPlayer1Entity + vars::kEntityY));
            if (f == kWalkFrame) walkFrom = y;
            if (f > kWalkFrame && walkFrom >= 0 && y <= walkFrom - kWalkLines) {
                run.script.push_back({f + 1, false, 0});
                walkFrom = -1;
            }
            if (f == kArenaFrame) {
                baseX_ = readWord(var(vars::kCameraX)) & ~15;
                baseY_ = readWord(var(vars::kCameraY));
                std::vector<vxtest::ArenaEnemy> enemies;
                for (const Sprite& s : sprites) {
                    vxtest::ArenaEnemy e{be::kEmptyBehaviour, static_cast<uint16_t>(baseX_ + s.x), static_cast<uint16_t>(baseY_ + s.y)};
                    e.sizeClass = s.sizeClass;
                    enemies.push_back(e);
                }
                std::string error;
                EXPECT_TRUE(vxtest::buildArena({}, enemies, &error)) << error;
                if (arranged) arranged();
            }
            if (f == kLookFrame) look();
        };
        ASSERT_TRUE(run.bootToFrontEnd());
        run.stopAtFrame = kLookFrame;
        for (const UnbuiltCall& u : run.enterLevelOne()) ADD_FAILURE() << "reached routine " << u.name << ", which is not built yet";
        for (const LabelFault& f : labelFaults()) ADD_FAILURE() << "label fault in " << f.routine;
        ASSERT_EQ(run.frames, kLookFrame);
    }

    // The enemy record of sprite n, checked to be live.
    static uint32_t recordOf(size_t n) {
        const int r = vxtest::arenaEnemyRecord(static_cast<int>(n));
        EXPECT_GE(r, 0) << "sprite " << n << " is live";
        return r < 0 ? 0 : vxtest::enemyPoolRecord(r);
    }

    // Compares every pixel of sprite `s` that lies in the view and is not transparent in its
    // picture (`colour` of x, y) with the buffer on show; returns how many showed.
    static int expectShown(const Sprite& s, size_t n, const std::function<uint8_t(int, int)>& colour) {
        const uint32_t screen = readLong(var(vars::kShownScreen));
        int shown = 0;
        for (int y = 0; y < linesOf(s.sizeClass); ++y) {
            for (int x = 0; x < widthOf(s.sizeClass); ++x) {
                const int vx = s.x + x, vy = s.y + y;
                const uint8_t c = colour(x, y);
                if (vx < 0 || vx >= kClipRight || vy < 0 || vy >= kBobsViewLines || c == 0) continue;
                const uint8_t seen = vxtest::playfieldColour(screen, vx, vy);
                EXPECT_EQ(seen, c) << "sprite " << n << " at its pixel " << x << ", " << y;
                if (seen != c) return shown;
                ++shown;
            }
        }
        return shown;
    }

    static constexpr uint16_t kStickUp = 0x0100;  // the direction counters of the stick held up
    static constexpr uint64_t kWalkFrame = 360;
    static constexpr int kWalkLines = 16;
    int baseX_ = 0, baseY_ = 0;
};

using WholeGameBobs = WholeGameBobsOf<>;
using WholeGameCompactSprites = WholeGameBobsOf<&vxtest::storeStartupSpritesCompact>;

// The player walked up 16 lines: the wrap line lies at view line 16. 32 by 32 sprites cut at the
// left edge in each of their clip states (right word only; middle and right, shifted and not),
// at the right edge (left and middle; left only, shifted and not), at the top across the wrap
// line, across the wrap line, cut at the bottom, wholly below the view and wholly left of it; a
// 16 by 48 one; tiny ones cut at each edge and across the wrap line. Each shows exactly its
// visible part in its own colours; the ones beyond the view are not drawn.
TEST_F(WholeGameBobs, SpritesAtEveryEdgeOfTheViewShowTheirVisiblePart) {
    const std::vector<Sprite> sprites = {
        {4, -24, 40},  {4, -16, 80},  {4, -8, 120},  {4, 312, 40},   {4, 320, 80},  {4, 328, 120},
        {4, 100, -10}, {4, 160, 4},   {4, 240, 150}, {4, 60, 185, false}, {4, -36, 60, false},
        {6, 250, 20},
        {7, 40, -2},   {7, 80, 174},  {7, -4, 165},  {7, 332, 165},  {7, 200, 14},
    };
    play(sprites, nullptr, [&] {
        ASSERT_EQ(readByte(var(game::display::kSplitLineWord)), 16) << "the wrap line where the scene expects it";
        for (size_t n = 0; n < sprites.size(); ++n) {
            const Sprite& s = sprites[n];
            const uint32_t e = recordOf(n);
            if (e == 0) continue;
            ASSERT_EQ(readWord(e + vars::kEntityX) - baseX_, s.x);
            EXPECT_EQ((readByte(e + vars::kEntityStateFlags) & 1) != 0, s.shows) << "sprite " << n << " drawn";
            if (!s.shows) continue;
            const uint32_t graphics = readLong(e + vars::kEntityGraphicsPtr);
            const int shown = expectShown(s, n, [&](int x, int y) {
                return vxtest::bobColour(graphics, widthOf(s.sizeClass), linesOf(s.sizeClass), 0, x, y);
            });
            EXPECT_GT(shown, 0) << "sprite " << n;
            // The buffer is circular: a line drawn past the view's bottom would land on its top line.
            const int hidden = kBobsViewLines - s.y;
            if (hidden <= 0 || hidden >= linesOf(s.sizeClass)) continue;
            int opaque = 0, alike = 0;
            for (int x = 0; x < widthOf(s.sizeClass); ++x) {
                const uint8_t c = vxtest::bobColour(graphics, widthOf(s.sizeClass), linesOf(s.sizeClass), 0, x, hidden);
                if (c == 0 || s.x + x < 0 || s.x + x >= kClipRight) continue;
                ++opaque;
                alike += vxtest::playfieldColour(readLong(var(vars::kShownScreen)), s.x + x, kBobsViewLines) == c;
            }
            EXPECT_LT(alike, opaque) << "sprite " << n << " shows its line below the view's bottom";
        }
    });
}

// The start-up's sprite banks stored compact: bank 0 as a chunky 32 by 48 frame, bank 2 as a
// chunky 32 by 32 one, banks 4 and 5 as rows a byte wide. Sprites drawn from bank 0 and bank 2
// show the chunky pixels' colours, and a tiny sprite of bank 5 shows the byte rows as its left
// eight pixels.
TEST_F(WholeGameCompactSprites, SpritesShowThePicturesTheStartUpConverted) {
    const std::vector<Sprite> sprites = {{8, 40, 60}, {4, 120, 60}, {7, 200, 60}};
    const int32_t banks[] = {loading::kSpriteSlot0, loading::kSpriteSlot2, loading::kSpriteSlot5};
    play(sprites, [&] {
        for (size_t n = 0; n < sprites.size(); ++n) {
            const uint32_t type = loading::kEnemyTypeTable + loading::kEnemyTypeSize * (2 + static_cast<uint32_t>(n));
            writeWord(type + loading::kEnemyTypeSpriteSlot, static_cast<uint16_t>(banks[n]));
        }
    }, [&] {
        const std::function<uint8_t(int, int)> pictures[] = {
            [](int x, int y) { return vxtest::chunkyPixel(x, y); },
            [](int x, int y) { return vxtest::chunkyPixel(x, y); },
            [](int x, int y) {
                uint8_t c = 0;
                if (x >= 8) return c;  // the widened rows' low bytes are 0
                for (uint32_t p = 0; p < 4; ++p) {
                    const uint8_t row = vxtest::byteRowByte(4 * static_cast<uint32_t>(y) + p);
                    c |= static_cast<uint8_t>(((row >> (7 - x)) & 1) << p);
                }
                return c;
            },
        };
        for (size_t n = 0; n < sprites.size(); ++n) {
            const uint32_t e = recordOf(n);
            if (e == 0) continue;
            EXPECT_EQ(readWord(e + vars::kEntitySizeClass), sprites[n].sizeClass) << "sprite " << n << " takes its bank's size";
            int visible = 0;
            for (int y = 0; y < linesOf(sprites[n].sizeClass); ++y) {
                for (int x = 0; x < widthOf(sprites[n].sizeClass); ++x) visible += pictures[n](x, y) != 0;
            }
            EXPECT_EQ(expectShown(sprites[n], n, pictures[n]), visible) << "sprite " << n;
        }
    });
}

using WholeGameShopItems = vxtest::WholeGameOf<&vxtest::showWideShopItems>;

// The shop between levels, entered from level 1 as the level end enters it, with an 80 by 24 and
// a 32 by 32 four-plane item on its panel: while player 1 is served both show every pixel of their
// pictures, in the colour banks their item routines paint under them (10 for the wide item, 2 for
// the first frame of the square one).
TEST_F(WholeGameShopItems, TheShopShowsItsWideAndSquareItemsInTheirColourBanks) {
    run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {336, false, 0}};
    ASSERT_TRUE(run_.bootToFrontEnd());
    run_.stopAtFrame = run_.frames + 60;
    for (const Sim68k::UnbuiltCall& u : run_.enterLevelOne()) ADD_FAILURE() << "reached " << u.name;
    // Some money, so that the shop's cursor starts on its first offer; the panel is drawn from
    // some 100 frames after the shop is entered.
    writeLong(var(vars::kPlayer1Profile + game::frontend::kProfileMoney), 50000);
    const uint64_t look = run_.frames + 120;
    int looked = 0;
    run_.onFrame = [&](uint64_t f) {
        if (f != look) return;
        const uint32_t screen = readLong(var(game::display::kDeepPictureWorkScreen));
        for (const vxtest::ShopItem& item : {vxtest::kShopItem32, vxtest::kShopItem80}) {
            int shown = 0;
            for (int y = 0; y < item.lines; ++y) {
                for (int x = 0; x < item.width; ++x) {
                    shown += vxtest::deepPictureColour(screen, item.x + x, item.y + y) == 16 * item.fill + vxtest::shopItemPixel(x, y);
                }
            }
            EXPECT_EQ(shown, item.width * item.lines) << "the " << item.width << "-pixel item";
        }
        ++looked;
    };
    run_.stopAtFrame = look + 1;
    runState = Running;
    programCounter = 0;  // called from outside every routine
    callSubroutine(static_cast<int32_t>(game::party::entry::kRunShopScreenNoPassword));
    EXPECT_EQ(looked, 1);
}

using WholeGameFinalStage = vxtest::WholeGameOf<&vxtest::addFinalStage>;

// The last level's third exit leads back into it: the final stage. A game started there (the
// level a password gives), near the map's top left corner, is played down onto the exit gate;
// once the players have left, the final stage begins at the exit's checkpoint near the bottom
// left corner, and the status panel's centre gets the boss gauge's frame: three rows of ten
// 16-pixel tiles 8 pixels apart, each row's first, middle and last tile of its own, a later tile
// covering an earlier one where it is not transparent. At both corners the view stops at the
// map's edges.
TEST_F(WholeGameFinalStage, TheFinalStageFramesTheBossGaugeAndTheViewKeepsToTheMap) {
    // Into the level, then down onto the gate.
    constexpr uint16_t kStickDown = 0x0001;
    run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}, {330, true, 0}, {360, false, 0}, {380, false, kStickDown}, {420, false, 0}};
    ASSERT_TRUE(run_.bootToFrontEnd());
    // The level a password of the last level leaves for the game's start.
    writeWord(var(vars::kLevelIndex), vxtest::kFinalLevel);
    constexpr int kLeft = 120, kTilesInRow = 10;
    // What the panel's other parts cover there: the boss gauge's bar, and the synthetic panel's
    // special icon of player 1 (32 pixels from x = 128).
    const auto covered = [](int x, int y) { return (y >= 5 && y <= 20 && x >= 128 && x <= 191) || (x >= 128 && x < 160); };
    // The frame's pixels that are not transparent and not covered, and how many of them the
    // panel shows.
    const auto framePixels = [&](int* shown) {
        int opaque = 0;
        *shown = 0;
        for (int row = 0; row < 3; ++row) {
            for (int x = kLeft; x < kLeft + 8 * (kTilesInRow + 1); ++x) {
                for (int line = 0; line < 8; ++line) {
                    const int y = 8 * row + line;
                    if (covered(x, y)) continue;
                    int expected = -1;
                    for (int j = 0; j < kTilesInRow; ++j) {
                        const int tx = x - (kLeft + 8 * j);
                        if (tx < 0 || tx >= 16) continue;
                        const uint32_t tile = static_cast<uint32_t>(3 * row + (j == 0 ? 0 : j == kTilesInRow - 1 ? 2 : 1));
                        const uint8_t c = vxtest::finalStageTilePixel(tile, tx, line);
                        if (c != 0) expected = c;
                    }
                    if (expected < 0) continue;
                    ++opaque;
                    *shown += vxtest::panelColour(x, y) == expected;
                }
            }
        }
        return opaque;
    };
    uint64_t finalFrom = 0;
    int shownBefore = 0, opaqueBefore = 0, shownAfter = 0, opaqueAfter = 0;
    struct View {
        int cameraX = -1, cameraY = -1, playerX = -1, playerY = -1;
    } atStart, atRestart;
    const auto view = [] {
        return View{readWord(var(vars::kCameraX)), readWord(var(vars::kCameraY)), readWord(var(vars::kPlayer1Entity + vars::kEntityX)),
                    readWord(var(vars::kPlayer1Entity + vars::kEntityY))};
    };
    run_.onFrame = [&](uint64_t f) {
        if (readByte(var(game::flow::kFinalBattleFlag)) == 0) {
            if (f == 370) atStart = view();
            if (f == 400) opaqueBefore = framePixels(&shownBefore);
            return;
        }
        if (finalFrom == 0) finalFrom = f;
        if (f == finalFrom + 5) opaqueAfter = framePixels(&shownAfter);
        if (f == finalFrom + 10) atRestart = view();
    };
    run_.stopAtFrame = 480;
    for (const Sim68k::UnbuiltCall& u : run_.enterLevelOne()) ADD_FAILURE() << "reached " << u.name;
    EXPECT_EQ(readWord(var(game::flow::kLoadedLevel)), vxtest::kFinalLevel);
    ASSERT_NE(finalFrom, 0u) << "the final stage began";
    EXPECT_LT(finalFrom + 10, run_.stopAtFrame);
    // Player 1 starts 32 by 16 pixels up and left of its checkpoint, near the top left corner: the
    // view stops at the map's corner instead of centring on it.
    EXPECT_EQ(atStart.playerX, vxtest::kFinalStart.x - 32);
    EXPECT_EQ(atStart.playerY, vxtest::kFinalStart.y - 16);
    EXPECT_EQ(atStart.cameraX, 0);
    EXPECT_EQ(atStart.cameraY, 0);
    // The final stage starts at the exit's checkpoint near the bottom left corner: the view stops
    // at the map's left edge and its last view of rows (112 rows, 11 in view).
    EXPECT_EQ(atRestart.playerY, vxtest::kFinalRestart.y - 16);
    EXPECT_EQ(atRestart.cameraX, 0);
    EXPECT_EQ(atRestart.cameraY, (112 - 11) * 16);
    EXPECT_GT(opaqueAfter, 200);
    EXPECT_EQ(shownAfter, opaqueAfter) << "the frame shows in full";
    EXPECT_EQ(opaqueBefore, opaqueAfter);
    EXPECT_LT(shownBefore, opaqueBefore / 4) << "before the final stage the centre shows no frame";
}

}  // namespace
