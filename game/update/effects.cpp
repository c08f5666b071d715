// Effects: effect-pool records that play one script at a map point. spawnEffect takes a record
// and fills it from the registers; the family of entries places effects A to H with their own
// graphics, script and sound so that the effect's hotspot lies on an entity's hotspot or on a
// point, two choosers pick by the height of the ground, and the column effect stacks three parts
// that fall back on the column records when the pool is full.
//
// Steps at odd addresses stand for instructions whose own address is not known; they keep the
// routine's address order.
#include <cstdint>

#include "game/update/update.h"
#include "game/update/update_ops.h"
#include "game/update/update_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::update {

using namespace Sim68k;

// A4 := a free effect record filled from the registers, Z set; with the pool full A4 is
// nullEntity, N set and Z clear.
void spawnEffect(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8E8A6) { VX_CALL(entry::kAllocEffectEntity); }
    VX_STEP(0x8E8A9) { if (branchTaken(kPL)) VX_JUMP(entry::kInitEffectEntity); }
    VX_STEP(0x8E8AB) { andiCcr(0x1B); }
    VX_STEP(0x8E8AD) { VX_RETURN; }
    VX_END;
}

// The record at A4 from A0 (graphics), D0/D1 (position), D2 (script), D3 (behaviour, not run:
// behaviourFlags stays), D4 (size class high, colour bits 8-15) and D6 (frame); Z set.
void initEffectEntity(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8E8B4) { moveL(A(0).getLong(), eaDisp16(A(4), kEntityGraphicsPtr)); }
    VX_STEP(0x8E8B7) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityX)); }
    VX_STEP(0x8E8B9) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityY)); }
    VX_STEP(0x8E8BB) { moveW(D(0).getWord(), eaDisp16(A(4), kEntityPrevX)); }
    VX_STEP(0x8E8BD) { moveW(D(1).getWord(), eaDisp16(A(4), kEntityPrevY)); }
    VX_STEP(0x8E8BF) { moveL(D(2).getLong(), eaDisp16(A(4), kEntityScriptPtr)); }
    VX_STEP(0x8E8C1) { moveL(D(3).getLong(), eaDisp16(A(4), kEntityBehaviourPtr)); }
    VX_STEP(0x8E8C3) { swap(D(4)); }
    VX_STEP(0x8E8C5) { moveW(D(4).getWord(), eaDisp16(A(4), kEntitySizeClass)); }
    VX_STEP(0x8E8C7) { swap(D(4)); }
    VX_STEP(0x8E8C9) { moveW(D(6).getWord(), eaDisp16(A(4), kEntityFrame)); }
    VX_STEP(0x8E8CB) { rorW(8, D(4)); }
    VX_STEP(0x8E8CD) { moveB(D(4).getLong(), eaDisp16(A(4), kEntityColour)); }
    VX_STEP(0x8E8CF) { rolW(8, D(4)); }
    VX_STEP(0x8E8D1) { moveBImm(0x81, eaDisp16(A(4), kEntityStateFlags)); }
    VX_STEP(0x8E8D3) { clrB(eaDisp16(A(4), kEntityDrawFlags)); }
    VX_STEP(0x8E8D5) { clrB(eaDisp16(A(4), kEntityContactBits)); }
    VX_STEP(0x8E8D7) { clrB(eaDisp16(A(4), kEntityClass)); }
    VX_STEP(0x8E8D9) { moveWImm(4, eaDisp16(A(4), kEntityLayer)); }
    VX_STEP(0x8E8DB) { oriCcr(0x04); }
    VX_STEP(0x8E8DD) { VX_RETURN; }
    VX_END;
}

// D2 = the script, D3 = 0, A0 and D4 from the sprite slot at `slot`, and D0/D1 moved back by the
// effect's own hotspot offset. Steps first, then pc to pc + 10.
#define UPDATE_EFFECT_LOAD(first, pc, script, slot)                                      \
    VX_STEP(first) { moveLImm(script, D(2)); }                                           \
    VX_STEP(pc) { moveq(0, D(3)); }                                                      \
    VX_STEP((pc) + 2) { moveaL(var(slot), A(0)); }                                       \
    VX_STEP((pc) + 4) { moveLEa(var((slot) + 4), D(4)); }                                \
    VX_STEP((pc) + 6) { swap(D(4)); }                                                    \
    VX_STEP((pc) + 8) { VX_CALL(entry::kSubtractHotspotOffset); }                        \
    VX_STEP((pc) + 10) { swap(D(4)); }

// spawnEffect, and on success `layerStore` on the new record. Steps pc to pc + 4.
#define UPDATE_EFFECT_SPAWN(pc, layerStore)                                              \
    VX_STEP(pc) { VX_CALL(entry::kSpawnEffect); }                                        \
    VX_STEP((pc) + 2) { if (branchTaken(kNE)) VX_JUMP((pc) + 6); }                       \
    VX_STEP((pc) + 4) { layerStore; }

// Sound `n`, created or not, with D1 kept. Steps pc to pc + 6.
#define UPDATE_EFFECT_SOUND(pc, n)                                                       \
    VX_STEP(pc) { moveL(D(1).getLong(), pushL()); }                                      \
    VX_STEP((pc) + 2) { moveq(n, D(1)); }                                                \
    VX_STEP((pc) + 4) { VX_CALL(entry::kPlaySound); }                                    \
    VX_STEP((pc) + 6) { moveLEa(popL(), D(1)); }

#define UPDATE_LAYER_4 moveWImm(4, eaDisp16(A(4), kEntityLayer))

// D0/D1 := A6's hotspot, then on into the point entry at `next`.
#define UPDATE_EFFECT_AT_HOTSPOT(pc, next)                                               \
    VX_STEP(pc) { VX_CALL(entry::kHotspotPosition); }                                    \
    VX_STEP((pc) + 3) { VX_JUMP(next); }

// Effect B when the ground under A6's hotspot is at A6's layer, else the `otherwise` effect.
#define UPDATE_EFFECT_CHOOSER(pc, same, otherwise)                                       \
    VX_STEP(pc) { VX_CALL(entry::kTileAttrAtHotspot); }                                  \
    VX_STEP((pc) + 3) { cmpWEa(eaDisp16(A(6), kEntityLayer), D(0)); }                    \
    VX_STEP((pc) + 5) { if (branchTaken(kEQ)) VX_JUMP(same); }                           \
    VX_STEP((pc) + 7) { VX_JUMP(otherwise); }

void spawnEffectAOrB(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    UPDATE_EFFECT_CHOOSER(0x8E904, entry::kSpawnEffectBAtHotspot, entry::kSpawnEffectAAtHotspot)
    VX_END;
}

void spawnEffectAAtHotspot(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    UPDATE_EFFECT_AT_HOTSPOT(0x8E916, entry::kSpawnEffectAAtPoint)
    VX_END;
}

// Effect A sits one pixel lower than its point.
void spawnEffectAAtPoint(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    UPDATE_EFFECT_LOAD(0x8E91C, 0x8E91F, kEffectScriptA, kEffectSpriteA)
    VX_STEP(0x8E92B) { addqW(1, D(1)); }
    UPDATE_EFFECT_SPAWN(0x8E92D, UPDATE_LAYER_4)
    UPDATE_EFFECT_SOUND(0x8E933, 1)
    VX_STEP(0x8E93B) { VX_RETURN; }
    VX_END;
}

void spawnEffectB(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    UPDATE_EFFECT_LOAD(0x8E958, 0x8E95B, kEffectScriptB, kEffectSpriteA)
    UPDATE_EFFECT_SPAWN(0x8E967, UPDATE_LAYER_4)
    UPDATE_EFFECT_SOUND(0x8E96D, 2)
    VX_STEP(0x8E975) { VX_RETURN; }
    VX_END;
}

void spawnEffectCOrH(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    UPDATE_EFFECT_CHOOSER(0x8E98C, entry::kSpawnEffectC, entry::kSpawnEffectH)
    VX_END;
}

void spawnEffectH(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8E996) { VX_CALL(entry::kHotspotPosition); }
    UPDATE_EFFECT_LOAD(0x8E999, 0x8E99B, kEffectScriptH, kEffectSpriteB)
    UPDATE_EFFECT_SPAWN(0x8E9A7, UPDATE_LAYER_4)
    UPDATE_EFFECT_SOUND(0x8E9AD, 3)
    VX_STEP(0x8E9B5) { VX_RETURN; }
    VX_END;
}

void spawnEffectC(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    UPDATE_EFFECT_AT_HOTSPOT(0x8E9D0, entry::kSpawnEffectCAtPoint)
    VX_END;
}

void spawnEffectCAtPoint(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    UPDATE_EFFECT_LOAD(0x8E9D6, 0x8E9D9, kEffectScriptC, kEffectSpriteB)
    UPDATE_EFFECT_SPAWN(0x8E9E5, UPDATE_LAYER_4)
    UPDATE_EFFECT_SOUND(0x8E9EB, 4)
    VX_STEP(0x8E9F3) { VX_RETURN; }
    VX_END;
}

void spawnEffectD(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    UPDATE_EFFECT_AT_HOTSPOT(0x8EA0A, entry::kSpawnEffectDAtPoint)
    VX_END;
}

void spawnEffectDAtPoint(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    UPDATE_EFFECT_LOAD(0x8EA10, 0x8EA13, kEffectScriptD, kEffectSpriteB)
    UPDATE_EFFECT_SPAWN(0x8EA1F, UPDATE_LAYER_4)
    VX_STEP(0x8EA25) { VX_RETURN; }
    VX_END;
}

void spawnEffectE(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    UPDATE_EFFECT_LOAD(0x8EA3A, 0x8EA3D, kEffectScriptE, kEffectSpriteA)
    UPDATE_EFFECT_SPAWN(0x8EA49, UPDATE_LAYER_4)
    VX_STEP(0x8EA4F) { VX_RETURN; }
    VX_END;
}

// One column part at A6's x and y - `rise`, frame `frame`; with the pool full the column record
// at `fallback` is initialised as it stands. Drawable this frame either way. Steps first, then pc
// to pc + 24.
#define UPDATE_COLUMN_PART(first, pc, rise, frame, fallback)                             \
    VX_STEP(first) { moveWEa(eaDisp16(A(6), kEntityX), D(0)); }                          \
    VX_STEP(pc) { moveWEa(eaDisp16(A(6), kEntityY), D(1)); }                             \
    VX_STEP((pc) + 2) { subWImm(rise, D(1)); }                                           \
    VX_STEP((pc) + 4) { moveLImm(kColumnScript, D(2)); }                                 \
    VX_STEP((pc) + 6) { moveq(0, D(3)); }                                                \
    VX_STEP((pc) + 8) { moveaL(var(kEffectSpriteC), A(0)); }                             \
    VX_STEP((pc) + 10) { moveLEa(var(kEffectSpriteC + 4), D(4)); }                       \
    VX_STEP((pc) + 12) { moveq(frame, D(6)); }                                           \
    VX_STEP((pc) + 14) { VX_CALL(entry::kSpawnEffect); }                                 \
    VX_STEP((pc) + 16) { if (branchTaken(kEQ)) VX_JUMP((pc) + 22); }                     \
    VX_STEP((pc) + 18) { lea(var(fallback), A(4)); }                                     \
    VX_STEP((pc) + 20) { VX_CALL(entry::kInitEffectEntity); }                            \
    VX_STEP((pc) + 22) { UPDATE_LAYER_4; }                                               \
    VX_STEP((pc) + 24) { bsetB(kDrawableBit, eaDisp16(A(4), kEntityStateFlags)); }

// Effect F lies on layer 0; spawnColumnEffect is an entry inside its routine.
void spawnEffectF(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    UPDATE_EFFECT_LOAD(0x8EA64, 0x8EA67, kEffectScriptE, kEffectSpriteA)
    UPDATE_EFFECT_SPAWN(0x8EA73, clrW(eaDisp16(A(4), kEntityLayer)))
    VX_STEP(0x8EA79) { VX_RETURN; }
    // spawnColumnEffect.
    UPDATE_COLUMN_PART(0x8EA8C, 0x8EA8F, 32, 9, kColumnPart1)
    UPDATE_COLUMN_PART(0x8EAA9, 0x8EAAB, 80, 8, kColumnPart2)
    UPDATE_COLUMN_PART(0x8EAC5, 0x8EAC7, 128, 7, kColumnPart3)
    UPDATE_EFFECT_SOUND(0x8EAE1, 35)
    VX_STEP(0x8EAE9) { VX_RETURN; }
    VX_END;
}

void spawnEffectG(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x8EB46) { VX_CALL(entry::kHotspotPosition); }
    UPDATE_EFFECT_LOAD(0x8EB49, 0x8EB4B, kEffectScriptG, kEffectSpriteA)
    UPDATE_EFFECT_SPAWN(0x8EB57, UPDATE_LAYER_4)
    VX_STEP(0x8EB5D) { VX_RETURN; }
    VX_END;
}

#undef UPDATE_COLUMN_PART
#undef UPDATE_EFFECT_CHOOSER
#undef UPDATE_EFFECT_AT_HOTSPOT
#undef UPDATE_LAYER_4
#undef UPDATE_EFFECT_SOUND
#undef UPDATE_EFFECT_SPAWN
#undef UPDATE_EFFECT_LOAD

}  // namespace game::update
