#include "tests/harness/synthetic_partner.h"

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "game/players/players.h"
#include "game/players/players_vars.h"
#include "game/update/update_vars.h"

namespace vxtest {

namespace {

namespace players = game::players;

// A table the synthetic game has not written yet: each of its bytes is still 0.
void expectFree(const GameImage& im, uint32_t address, uint32_t length) {
    const auto& bytes = im.bytes();
    for (uint32_t a = address; a < address + length; ++a) {
        const uint32_t i = a - GameImage::kBase;
        if (i < bytes.size() && bytes[i] != 0) {
            throw std::logic_error("the partner's table at " + std::to_string(address) + " overlaps the image's data");
        }
    }
}

}  // namespace

void writePartnerTables(SyntheticGame& g) {
    GameImage& im = g.image;
    // Effect G: the carried record placed, a frame on the spot, the end. It must stay within the
    // 18 bytes before effect B's script.
    const uint32_t effectG = game::update::kEffectScriptG;
    uint32_t at = effectG;
    for (uint16_t w : {uint16_t{0xF800} /* call routine */, uint16_t{0}, uint16_t{0}, uint16_t{0}, uint16_t{0}, uint16_t{0},
                       uint16_t{0xF900} /* end and deactivate */}) {
        im.putWord(at, w);
        at += 2;
    }
    im.putLong(effectG + 2, players::entry::kPlaceLinkedEntityAtEffect);
    if (at > game::update::kEffectScriptB) throw std::logic_error("effect G's script runs into effect B's");

    expectFree(im, players::kShotThreatClassTable, 64);
    for (uint32_t facing = 0; facing < 8; ++facing) {
        im.putByte(players::kShotThreatClassTable + 8 * facing + facing, kThreatStraight);
        im.putByte(players::kShotThreatClassTable + 8 * facing + (facing + 1) % 8, kThreatFromRight);
        im.putByte(players::kShotThreatClassTable + 8 * facing + (facing + 7) % 8, kThreatFromLeft);
    }

    // The first word of a pair only ends the list (negative); the second is the grid step.
    const int16_t sightSteps[] = {-30, 30, -1, 1};
    expectFree(im, players::kSightRayOffsets, 4 * std::size(sightSteps) + 4);
    at = players::kSightRayOffsets;
    for (int16_t step : sightSteps) {
        im.putWord(at, 0);
        im.putWord(at + 2, static_cast<uint16_t>(step));
        at += 4;
    }
    im.putWord(at, 0xFFFF);

    expectFree(im, players::kPartnerGoalTimeTable, 16);
    for (uint32_t level = 0; level < 16; ++level) im.putByte(players::kPartnerGoalTimeTable + level, kGoalHold);
    g.finish();
}

}  // namespace vxtest
