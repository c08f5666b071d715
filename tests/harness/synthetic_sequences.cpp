// The synthetic game's presentation sequences beyond the plain intro: an intro whose main script
// runs every command the command table offers, with pictures, headings and text pages whose bytes
// a test can recognise on the screen.
#include <cstdint>
#include <iterator>
#include <map>
#include <vector>

#include "game/sequences/sequences_vars.h"
#include "tests/game/rnc_packer.h"
#include "tests/game/sound_fixture.h"
#include "tests/harness/synthetic_game.h"

namespace vxtest {

namespace {

namespace seq = game::sequences;

// Bytes no two neighbours of which are equal and none of which is 0, so that a glyph, a tile row
// or a picture byte drawn in the wrong place or from the wrong offset shows.
std::vector<uint8_t> distinctBytes(size_t size, uint8_t seed) {
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(1 + (seed + i * 37 + (i >> 8)) % 255);
    return out;
}

}  // namespace

std::vector<uint8_t> introCaptionedPictureBytes() { return distinctBytes(5 * seq::kPlaneBytes, 0x19); }

void playWholeIntro(SyntheticGame& g) {
    GameImage& im = g.image;
    // Command N of the table is the N-th routine here, in the order of their entries.
    const uint32_t commands[] = {
        seq::entry::kIntroLoadPicture,       seq::entry::kIntroShowTextPage,   seq::entry::kIntroWipe,
        seq::entry::kIntroFadeIn,            seq::entry::kIntroFastFadeIn,     seq::entry::kIntroFadeOut,
        seq::entry::kIntroFadeTextColours,   seq::entry::kIntroOverlayTextPage, seq::entry::kIntroStartMusic,
        seq::entry::kIntroWaitForCue,        seq::entry::kIntroWaitFrames,     seq::entry::kIntroStartMusicFade,
        seq::entry::kIntroEmptyCommand};
    for (uint32_t i = 0; i < std::size(commands); ++i) im.putLong(seq::kIntroCommandTable + 4 * i, commands[i]);
    enum : uint16_t {
        kLoadPicture = 1, kShowTextPage, kWipe, kFadeIn, kFastFadeIn, kFadeOut, kFadeTextColours,
        kOverlayTextPage, kStartMusic, kWaitForCue, kWaitFrames, kStartMusicFade, kEmptyCommand
    };
    constexpr uint16_t kPaletteSlot = 11, kFireCheck = 0, kEnd = 0xFFFF;

    const std::vector<uint16_t> opening = {kEmptyCommand, kWaitFrames, kEnd};
    for (size_t i = 0; i < opening.size(); ++i) {
        im.putWord(seq::kIntroOpeningScript + 2 * static_cast<uint32_t>(i), opening[i]);
    }
    const std::vector<uint16_t> main = {
        kStartMusic,
        kLoadPicture, kIntroCaptionedPicture,
        kFadeIn, kPaletteSlot,
        kWaitForCue,
        kFireCheck,
        kOverlayTextPage, 0,  // the scrolling text over the picture
        kWipe,
        kFadeOut,
        kShowTextPage, 4,     // the pages of 16x16 lines
        kFadeTextColours,
        kFastFadeIn, kPaletteSlot,
        kWaitFrames,
        kFireCheck,
        kStartMusicFade,
        kEnd};
    for (size_t i = 0; i < main.size(); ++i) im.putWord(seq::kIntroMainScript + 2 * static_cast<uint32_t>(i), main[i]);
    im.putLong(seq::kIntroCueTimes, kIntroFirstCue);

    // The scrolling text: heading 1, lines from pixel 168 (byte 21), a third word that is skipped;
    // two lines.
    constexpr uint32_t kScrollingText = 0x85E00, kTextPage = 0x85E40;
    im.putLong(seq::kIntroTextPageTable, kScrollingText);
    im.putLong(seq::kIntroTextPageTable + 4, kTextPage);
    im.putWord(kScrollingText, kIntroHeading);
    im.putWord(kScrollingText + 2, 8 * kIntroScrollingColumn);
    im.putWord(kScrollingText + 4, 0x1234);
    const std::vector<uint8_t> scrolling = {'A', 'B', 0xFF, 'C', ' ', 'D', 0};
    im.put(kScrollingText + 6, scrolling);
    // The page text: a first page of two lines with a 16-row gap and a block of 8x8 lines, sent
    // through the screen; a second page that rises and stays; a third page drawn over it, which
    // rises, holds and fades: the text ends.
    const std::vector<uint8_t> page = {
        kIntroPageColumn, 'E', 'F', 0xFF,
        0xFA,
        kIntroPageColumn, 'G', 0xFF,
        0xFD, 100, 4, 'H', 'I', 0,
        0xFE,
        0xF9, kIntroPageColumn, 'J', 0xFF,
        0xFB, 0x55, 0x66,
        kIntroPageColumn, 'K', 0xFF,
        0xFC};
    im.put(kTextPage, page);

    // The intro archive: the captioned picture as entry 1 and the heading tiles as entry 7.
    std::vector<uint8_t> headings(0x1770, 0);
    for (size_t row = 0; row < 4; ++row) {
        for (size_t column = 0; column < 16; ++column) {
            headings[64 * kIntroHeading + 16 * row + column] = static_cast<uint8_t>(1 + row * 16 + column);
        }
    }
    const std::vector<uint8_t> tiles = distinctBytes(48 * 117, 0x61);
    std::copy(tiles.begin(), tiles.end(), headings.begin() + 0x180);
    g.files["sound10.bin"] = rnctest::packMethod1(archive(11, {{1, rnctest::packMethod1(introCaptionedPictureBytes())},
                                                 {7, rnctest::packMethod1(headings)}}));
    g.files["data22.bin"] = rnctest::packMethod1(distinctBytes(0x1418, 0x22));
    g.finish();
}

std::vector<uint8_t> endingSceneBytes() { return distinctBytes(7 * 0x12C0, 0x13); }

void writeEnding(SyntheticGame& g) {
    GameImage& im = g.image;
    // The figure script: a caption, three frame records (lower part, top part, middle part), a
    // second caption, the end.
    const std::vector<uint8_t> script = {0, 1, 1, 1, 1, 2, 2, 1, 0, 2, 3, 1, 2, 0x80};
    im.put(seq::kEndingScript, script);
    constexpr uint32_t kCaptions = 0x87240;
    for (uint32_t n = 0; n < 3; ++n) {
        im.putLong(seq::kEndingCaptionTable + 4 * n, kCaptions + 8 * n);
        const std::vector<uint8_t> caption = {150, 4, static_cast<uint8_t>('A' + n), 0};
        im.put(kCaptions + 8 * n, caption);
    }
    // The palettes: the flash's colours, the palette they are copied into and cycled in, and the
    // scene's colours the flash fades down to.
    const std::vector<uint8_t> flash = distinctBytes(96, 0x40);
    im.put(seq::kEndingPaletteColours, flash);
    im.putWord(seq::kEndingPalette, 32);
    im.putWord(seq::kEndingScenePalette, 32);
    im.put(seq::kEndingScenePalette + 2, kEndingSceneColours);
    // The final text page: one line of 16x16 glyphs, held and faded.
    const std::vector<uint8_t> page = {kEndingPageColumn, 'Z', 'Y', 0xFF, 0xFC};
    im.put(seq::kFinalTextPage, page);
    // The scene's glyph block (the scene, then six closing frames), the figures' block, the
    // picture shown first, and the sequence's samples and module (tracks up to 20).
    g.files["data19.bin"] = rnctest::packMethod1(endingSceneBytes());
    g.files["data24.bin"] = rnctest::packMethod1(distinctBytes(0x3DE0 + 4 * 0x1E0, 0x18));
    g.files["data18.bin"] = rnctest::packMethod1(distinctBytes(5 * seq::kPlaneBytes, 0x12));
    g.files["sound8.bin"] = rnctest::packMethod1(distinctBytes(0x800, 0x08));
    soundtest::Module music;
    for (int track = 0; track <= 20; ++track) music.songs.push_back({0, 0, 0, 0});
    music.tracks.push_back({0, 0xFF});
    music.patterns.push_back({0x80});
    g.files["sound9.bin"] = rnctest::packMethod1(soundtest::moduleBytes(music));
}

}  // namespace vxtest
