// Test support: what stands in the synthetic levels and how it is drawn and hit: the per-size-class
// tables of the game image (bob routine, hotspot and foot offsets, target and shot boxes), the
// camera's handlers, the enemy type the levels' definitions name, the enemies parked in the levels,
// the pickup a killed enemy leaves and the levels' exit gates.
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "game/bobs/bobs_vars.h"
#include "game/camera/camera_vars.h"
#include "game/entities/entities_vars.h"
#include "game/flow/flow_vars.h"
#include "game/game_vars.h"
#include "game/helpers/helpers_vars.h"
#include "game/loading/loading_vars.h"
#include "game/update/update_vars.h"
#include "tests/harness/synthetic_game.h"

namespace vxtest {

namespace {

// One size class: its bob routine, its size in pixels, and the shot box it has as a shot.
struct SizeClass {
    uint32_t drawRoutine;
    int16_t width, height;
};

// The nine size classes: the players', enemies' and shots' 16 by 16 (class 3, the box the map
// collision probes), the 32-pixel-wide classes 4 and 8 that the dithered draw serves.
constexpr SizeClass kSizeClasses[9] = {
    {game::bobs::entry::kDrawBob16x16, 16, 16}, {game::bobs::entry::kDrawBob16x24, 16, 24},
    {game::bobs::entry::kDrawBob16x16, 16, 16}, {game::bobs::entry::kDrawBob16x16, 16, 16},
    {game::bobs::entry::kDrawBob32x32, 32, 32}, {game::bobs::entry::kDrawBob16x32, 16, 32},
    {game::bobs::entry::kDrawBob16x48, 16, 48}, {game::bobs::entry::kDrawBobTiny, 8, 4},
    {game::bobs::entry::kDrawBob32x48, 32, 48},
};

void writeSizeClasses(GameImage& im) {
    for (uint32_t c = 0; c < 9; ++c) {
        const SizeClass& s = kSizeClasses[c];
        const auto w = static_cast<uint16_t>(s.width), h = static_cast<uint16_t>(s.height);
        im.putLong(game::entities::kSizeClassDrawTable + 4 * c, s.drawRoutine);
        // The hotspot in the middle, the foot at the middle of the bottom line.
        im.putWord(game::vars::kHotspotOffsets + 4 * c, static_cast<uint16_t>(w / 2));
        im.putWord(game::vars::kHotspotOffsets + 4 * c + 2, static_cast<uint16_t>(h / 2));
        im.putWord(game::helpers::kFootOffsets + 4 * c, static_cast<uint16_t>(w / 2));
        im.putWord(game::helpers::kFootOffsets + 4 * c + 2, static_cast<uint16_t>(h - 1));
        // Boxes dx1, dx2, dy1, dy2: the whole bob as a target, its middle half as a shot.
        const uint16_t target[4] = {0, static_cast<uint16_t>(w - 1), 0, static_cast<uint16_t>(h - 1)};
        const uint16_t shot[4] = {static_cast<uint16_t>(w / 4), static_cast<uint16_t>(3 * w / 4), static_cast<uint16_t>(h / 4),
                                  static_cast<uint16_t>(3 * h / 4)};
        for (uint32_t i = 0; i < 4; ++i) {
            im.putWord(game::update::kTargetBoxTable + 8 * c + 2 * i, target[i]);
            im.putWord(game::update::kShotBoxTable + 8 * c + 2 * i, shot[i]);
        }
    }
    const uint16_t fixed[4] = {0, 15, 0, 15};
    for (uint32_t i = 0; i < 4; ++i) {
        im.putWord(game::update::kFixedTargetBox + 2 * i, fixed[i]);
        im.putWord(game::update::kFixedShotBox + 2 * i, fixed[i]);
    }
}

// The camera's handlers by mode: the two modes the game stores (0, 2) place the camera at once.
void writeCameraModes(GameImage& im) {
    namespace cam = game::camera::entry;
    const uint32_t handlers[6] = {cam::kSnapToFirstLivePlayer,  cam::kScrollToFirstLivePlayer, cam::kSnapToHumanCentroid,
                                  cam::kScrollToHumanCentroid, cam::kScrollToFirstLivePlayer, cam::kScrollToHumanCentroid};
    for (uint32_t m = 0; m < 6; ++m) im.putLong(game::camera::kCameraModeTable + 4 * m, handlers[m]);
}

// Where the enemy's tables go: free image bytes inside gameMain's text, after the characters'.
constexpr uint32_t kContentArea = 0x80700;
constexpr uint32_t kContentAreaEnd = 0x80880;

// Enemy type 1, the one the levels' definition 0 names: a standing 16 by 16 target without a
// behaviour, drawn with player 1's character graphics (sprite bank entry 6). Its animation 0
// stands; animation 4, which a kill starts, ends the enemy and frees its record.
constexpr uint16_t kEnemyType = 1;
constexpr int32_t kEnemySpriteSlot = 0xB3E;
constexpr uint8_t kEnemyClass = 3;
constexpr uint8_t kPickupValue = 7;
// The lone return the per-type initialisation of an enemy without one goes to.
constexpr uint32_t kInitNothing = 0x8F05C;

void writeEnemyType(GameImage& im) {
    // A frame step on frame 0, again and again.
    const uint16_t standing[] = {0, 0, 0, 0xFE00 /* goto */, static_cast<uint16_t>(-8)};
    // A frame step, then the end that takes the enemy off.
    const uint16_t dying[] = {0, 0, 0, 0xF900 /* end and deactivate */};
    const uint32_t animTable = kContentArea;
    const uint32_t standScript = animTable + 2 * 8;
    const uint32_t deathScript = standScript + 2 * static_cast<uint32_t>(std::size(standing));
    for (uint32_t i = 0; i < std::size(standing); ++i) im.putWord(standScript + 2 * i, standing[i]);
    for (uint32_t i = 0; i < std::size(dying); ++i) im.putWord(deathScript + 2 * i, dying[i]);
    for (uint32_t a = 0; a < 8; ++a) {
        im.putWord(animTable + 2 * a, static_cast<uint16_t>((a == 4 ? deathScript : standScript) - animTable));
    }
    if (deathScript + 2 * std::size(dying) > kContentAreaEnd) throw std::length_error("the content area is full");
    using namespace game::loading;
    const uint32_t type = kEnemyTypeTable + kEnemyTypeSize * kEnemyType;
    im.fill(type, kEnemyTypeSize, 0);
    im.putLong(type + 0x0, animTable);
    im.putWord(type + kEnemyTypeSpriteSlot, static_cast<uint16_t>(kEnemySpriteSlot));
    im.putByte(type + 0xF, kEnemyClass);
    for (uint32_t t = 0; t < 43; ++t) im.putLong(game::update::kEnemyTypeInitTable + 4 * t, kInitNothing);
    im.fill(game::update::kAnimationDirections, 8, 0);
    // A killed enemy of a 16 by 16 class leaves a pickup worth 7.
    im.fill(game::update::kPickupValueBySize, 9, 0);
    im.putByte(game::update::kPickupValueBySize + 3, kPickupValue);
}

}  // namespace

std::vector<uint8_t> dropTable() {
    std::vector<uint8_t> t(0x100, 0);
    t[kEnemyType] = 1;
    return t;
}

std::vector<uint8_t> levelPlacements(uint16_t level) {
    // One enemy of definition 0 with no energy left, so that the first hit kills it, right of
    // where the players enter, in the row of player 1's shots: (440, 784) in level 1, 16 pixels
    // further right in level 2.
    // The file: its length word, then the 20-byte record.
    constexpr size_t kRecordSize = 20;
    std::vector<uint8_t> file(2 + kRecordSize, 0);
    const uint16_t x = static_cast<uint16_t>(440 + 16 * level), y = 784;
    file[1] = static_cast<uint8_t>(kRecordSize);
    file[2] = static_cast<uint8_t>(x >> 8);
    file[3] = static_cast<uint8_t>(x);
    file[4] = static_cast<uint8_t>(y >> 8);
    file[5] = static_cast<uint8_t>(y);
    return file;
}

void addLevelObjects(levelfixture::LevelFile& f, uint16_t level) {
    // The exit: a 3 by 3 gate over the floor of columns 22-24 and rows 51-53, just below where
    // the players enter. Its record names the stamp of gate cells (class 0x28) that level start
    // writes over it; a gate whose stamp byte is left 0 gets the room's floor stamp 0 instead and
    // is no gate at all. Armed and open, it is exit 0 of the level's table.
    constexpr uint16_t kGateX = 22, kGateY = 51, kGateCell = 0x2801;
    constexpr uint16_t kExitIndex = 0;
    constexpr uint16_t kGateFlags = 0xC000 | kExitIndex << 8;
    const auto stamp = static_cast<uint8_t>(f.stamps.size());
    f.stamps.push_back({kGateCell, kGateCell, kGateCell, kGateCell, kGateCell, kGateCell, kGateCell, kGateCell, kGateCell});
    f.gates.recordSize = 0x1E;
    std::vector<uint8_t> gate(f.gates.recordSize, 0);
    gate[0x01] = kGateX;
    gate[0x03] = kGateY;
    gate[0x1A] = static_cast<uint8_t>(kGateFlags >> 8);
    gate[0x1B] = static_cast<uint8_t>(kGateFlags);
    gate[0x1D] = stamp;
    f.gates.records.push_back(gate);
    (void)level;
}

namespace {

// A number field of the status panel: x, row, the A5 offset of its value, the glyphs (the centre
// field's nine-line digits) and the digits drawn.
void putNumberField(GameImage& im, uint32_t at, uint16_t x, uint16_t row, int32_t value, uint16_t digits) {
    const uint16_t words[] = {x, row, static_cast<uint16_t>(value), static_cast<uint16_t>(game::camera::kCentreDigitGlyphs),
                              0x48, 8, static_cast<uint16_t>(digits - 1)};
    for (uint32_t i = 0; i < std::size(words); ++i) im.putWord(at + 2 * i, words[i]);
}

// The status panel's fields: the funds in the middle, then each player's reserve lives, bars,
// charge icons, score, special icon and down marker, player 1 on the left, player 2 on the right.
void writePanel(GameImage& im) {
    namespace camera = game::camera;
    putNumberField(im, camera::kFundsFieldDescriptor, 176, 14, camera::kDigitTextBuffer, 4);
    for (uint32_t p = 0; p < 2; ++p) {
        const uint32_t at = p == 0 ? camera::kPlayer1PanelDescriptor : camera::kPlayer2PanelDescriptor;
        const auto x = static_cast<uint16_t>(16 + 200 * p);
        putNumberField(im, at, x, 2, game::vars::kPlayerLives + 2 * static_cast<int32_t>(p), 2);
        im.putLong(at + 0x0E, 12 * camera::kPanelRowBytes + x / 8);  // the bars
        im.putWord(at + 0x12, 0);
        im.putWord(at + 0x14, static_cast<uint16_t>(2 * camera::kPanelRowBytes + x / 8 + 4));  // the charges
        im.putWord(at + 0x16, 0);
        putNumberField(im, at + 0x18, static_cast<uint16_t>(x + 40), 14, game::flow::kPlayerScore + 4 * static_cast<int32_t>(p), 6);
        im.putWord(at + 0x26, static_cast<uint16_t>(x / 8 + 14));  // the special icon's frame and icon
        im.putWord(at + 0x28, 0);
        im.putWord(at + 0x2A, static_cast<uint16_t>(x / 8 + 14));
        im.putWord(at + 0x2C, 0);
        im.putWord(at + 0x2E, static_cast<uint16_t>(p));  // the down marker's side
        im.putWord(at + 0x30, static_cast<uint16_t>(game::flow::kPlayerScore + 4 * static_cast<int32_t>(p)));
        im.putWord(at + 0x32, static_cast<uint16_t>(p));
    }
}

}  // namespace

void writeLevelContent(SyntheticGame& g) {
    writeSizeClasses(g.image);
    writePanel(g.image);
    writeCameraModes(g.image);
    writeEnemyType(g.image);
}

}  // namespace vxtest
