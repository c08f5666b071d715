// Entity update, collisions and spawning: the per-frame update loop and motion bits, the
// animation script interpreter, the collision box lists, shot hits, body contacts, pickup drops,
// spawn effects and enemy spawning.
#pragma once

#include <cstdint>

namespace game::update {

// 0x8D77C, with scriptNextWord (0x8D78E), the frame step and the command handlers.
void runEntityScript(uint32_t entry);
void reverseDirectionIfCeaseFire(uint32_t entry);  // 0x8DA48
void remapAnimationIfCeaseFire(uint32_t entry);    // 0x8DA5C, with ceaseFireAnimTable at 0x8DA6C
void updateAllEntities(uint32_t entry);            // 0x8DAAA
void updateMotionFlags(uint32_t entry);            // 0x8DB56
void hideType27Entities(uint32_t entry);           // 0x8DC1C
void buildTargetBoxes(uint32_t entry);             // 0x8E17C
void buildShotBoxes(uint32_t entry);               // 0x8E204

}  // namespace game::update
