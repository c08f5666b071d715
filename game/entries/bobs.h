// Entry addresses of the named folder's routines, and of the labels inside them that other code
// enters: the one place each is named. Constants only and nothing of game/ included, so any
// folder reaches them (through game/entries.h) without depending on that folder's routines.
#pragma once

#include <cstdint>

namespace game::bobs::entry {
// Binds names to fixed code addresses as compile-time constants; nothing here runs or holds state,
// and the compiler cannot tell a wrong address from a right one. The values rise down the list
// from 0x81124 to 0x81DE4, so the gap to the next line shows how many bytes lie before the next
// named point. Some names mark a point inside a routine, so two neighbours may belong to the same
// one.
inline constexpr uint32_t kShowIffPicture = 0x81124;
inline constexpr uint32_t kDecodeIlbm = 0x81176;
inline constexpr uint32_t kConvertGraphicsBlock = 0x812AC;
inline constexpr uint32_t kChunkyToPlanar16 = 0x81362;
inline constexpr uint32_t kShiftPixelPairIntoPlanes = 0x813AC;
inline constexpr uint32_t kDrawBob32x32 = 0x813CE;
inline constexpr uint32_t kDrawBob32x48 = 0x813D8;
// The five 16-wide entries sit ten bytes apart (0x814EA + 4 * 10 = 0x81512), room for only a short
// lead-in each.
inline constexpr uint32_t kDrawBob16x8 = 0x814EA;
inline constexpr uint32_t kDrawBob16x16 = 0x814F4;
inline constexpr uint32_t kDrawBob16x24 = 0x814FE;
inline constexpr uint32_t kDrawBob16x32 = 0x81508;
inline constexpr uint32_t kDrawBob16x48 = 0x81512;
inline constexpr uint32_t kDrawBobTiny = 0x8160A;
inline constexpr uint32_t kBlitBob16 = 0x816F4;
inline constexpr uint32_t kBlitBob16Return = 0x81714;
inline constexpr uint32_t kBlitBob32 = 0x81726;
// From here to kBlitBob32Return the labels are two bytes apart, a single 16-bit instruction word,
// so an address off by two lands on a different label.
inline constexpr uint32_t kBlitBob32AllWordsAlt = 0x81748;
inline constexpr uint32_t kBlitBob32NoWords = 0x8174A;
inline constexpr uint32_t kBlitBob32Return = 0x8174C;
// The twelve setup entries from here are 0x60 bytes apart, in the width order 48, 64, 80, 16, 32
// and not by size: 16 is the fourth, 0x8176E + 3 * 0x60 = 0x8188E.
inline constexpr uint32_t kSetupBlit4Planes48 = 0x8176E;
inline constexpr uint32_t kSetupBlit4Planes64 = 0x817CE;
inline constexpr uint32_t kSetupBlit4Planes80 = 0x8182E;
inline constexpr uint32_t kSetupBlit4Planes16 = 0x8188E;
inline constexpr uint32_t kSetupBlit4Planes32 = 0x818EE;
inline constexpr uint32_t kSetupPlayfieldBlit16 = 0x8194E;
inline constexpr uint32_t kSetupPlayfieldBlit32 = 0x819AE;
inline constexpr uint32_t kSetupBlit5Planes48 = 0x81A0E;
inline constexpr uint32_t kSetupBlit5Planes64 = 0x81A6E;
inline constexpr uint32_t kSetupBlit5Planes80 = 0x81ACE;
inline constexpr uint32_t kSetupBlit5Planes16 = 0x81B2E;
inline constexpr uint32_t kSetupBlit5Planes32 = 0x81B8E;
inline constexpr uint32_t kBlitFourPlaneRun32 = 0x81BEE;
inline constexpr uint32_t kBlitMaskedBob = 0x81CD4;
inline constexpr uint32_t kBlitBob32MiddleRight = 0x81D06;
inline constexpr uint32_t kBlitBob32LeftWord = 0x81D2E;
inline constexpr uint32_t kBlitBob32RightWord = 0x81D5E;
inline constexpr uint32_t kBlitBob16LeftWord = 0x81D8A;
inline constexpr uint32_t kBlitBob16RightWord = 0x81DA0;
inline constexpr uint32_t kBlitBob16BothWords = 0x81DB8;
inline constexpr uint32_t kBlitBob32AllWords = 0x81DD0;
inline constexpr uint32_t kBlitMaskedPlanes = 0x81DE4;
}  // namespace game::bobs::entry
