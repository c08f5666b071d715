// Test support: what stands in the synthetic levels and how it is drawn and hit: the per-size-class
// tables of the game image (bob routine, hotspot and foot offsets, target and shot boxes).
#include <cstdint>

#include "game/bobs/bobs_vars.h"
#include "game/camera/camera_vars.h"
#include "game/entities/entities_vars.h"
#include "game/game_vars.h"
#include "game/helpers/helpers_vars.h"
#include "game/update/update_vars.h"
#include "tests/harness/synthetic_game.h"

namespace vxtest {

namespace {

// One size class: its bob routine, its size in pixels, and the shot box it has as a shot.
struct SizeClass {
    uint32_t drawRoutine;
    int16_t width, height;
};

// The nine size classes: the players' 16 by 16 (class 0), the shots' 16 by 8 (class 3), the
// 32-pixel-wide classes 4 and 8 that the dithered draw serves.
constexpr SizeClass kSizeClasses[9] = {
    {game::bobs::entry::kDrawBob16x16, 16, 16}, {game::bobs::entry::kDrawBob16x24, 16, 24},
    {game::bobs::entry::kDrawBob16x16, 16, 16}, {game::bobs::entry::kDrawBob16x8, 16, 8},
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

}  // namespace

void writeLevelContent(SyntheticGame& g) {
    writeSizeClasses(g.image);
    writeCameraModes(g.image);
}

}  // namespace vxtest
