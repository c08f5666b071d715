// The synthetic game's front end: what the title, the start choice and the character selection
// read from the game image and the game archive, so that a scripted run goes from the boot
// through these screens into level 1.
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/frontend/frontend_vars.h"
#include "game/helpers/helpers_vars.h"
#include "game/party/party_vars.h"
#include "tests/game/rnc_packer.h"
#include "tests/game/sound_fixture.h"
#include "tests/harness/synthetic_game.h"

namespace vxtest {

namespace {

namespace fe = game::frontend;
namespace party = game::party;

// Control modes: the joystick in port 1, the joystick in port 0, the computer partner.
constexpr uint16_t kJoystickPort1 = 2;
constexpr uint16_t kJoystickPort0 = 1;
constexpr uint16_t kComputerPartner = 6;
// The front end's music module, in the game archive.
constexpr uint16_t kFrontEndMusicFile = 0x904;

// Glyph codes of the front-end font: letters from glyph 1 on (a code is its glyph + 20); a space
// moves the pen without drawing.
std::vector<uint8_t> glyphCodes(const std::string& s) {
    std::vector<uint8_t> out;
    for (char c : s) out.push_back(c == ' ' ? 1 : static_cast<uint8_t>(21 + (c - 'A')));
    return out;
}

// A text list of one entry: x and y words, the glyph codes, the end of the list. Returns the
// address after it.
uint32_t putTextList(GameImage& im, uint32_t at, uint16_t x, uint16_t y, const std::string& text) {
    im.putWord(at, x);
    im.putWord(at + 2, y);
    const std::vector<uint8_t> codes = glyphCodes(text);
    im.put(at + 4, codes);
    const uint32_t end = at + 4 + static_cast<uint32_t>(codes.size());
    im.putByte(end, 0);
    return end + 1;
}

// A menu screen's lists: heading, text, and one list per choice addressed from a table of two
// longs, the choice lists right after the table.
struct MenuLists {
    uint32_t heading, text, choiceTable;
    const char* headingText;
    const char* bodyText;
    const char* choices[2];
};

void putMenu(GameImage& im, const MenuLists& m) {
    putTextList(im, m.heading, 32, 16, m.headingText);
    putTextList(im, m.text, 48, 80, m.bodyText);
    uint32_t at = m.choiceTable + 8;
    for (uint32_t i = 0; i < 2; ++i) {
        im.putLong(m.choiceTable + 4 * i, at);
        at = putTextList(im, at, 48, static_cast<uint16_t>(112 + 24 * i), m.choices[i]);
        at += at & 1;
    }
}

// A shop text: x and y bytes, then nothing to draw.
void putEmptyShopText(GameImage& im, uint32_t at) {
    im.putByte(at, 0);
    im.putByte(at + 1, 0);
    im.putByte(at + 2, 0);
}

// The character selection's item lists and the players' pictures (empty: the screen draws only
// its background), its move
// tables (no item reachable by a direction: fire picks the item under the cursor, which the picks
// themselves move on), the direction columns and the titles.
void writeCharacterSelect(GameImage& im) {
    for (uint32_t list : {party::kHireScreenList, party::kHumanList, party::kPartnerListA, party::kPartnerListB}) {
        im.putWord(list, 0xFFFF);
    }
    for (uint32_t i = 0; i < 7 * fe::kHireMoveTableBytes; ++i) im.putByte(fe::kHireMoveTableSet + i, 0xFF);
    im.fill(fe::kHireMoveTable, fe::kHireMoveTableBytes, 0xFF);
    im.fill(party::kMenuDirectionIndex, 16, 0xFF);
    for (uint32_t item = 0; item < 19; ++item) im.putWord(party::kMenuFireFrames + 2 * item, 1);
    // The prompts of the first and second pick and the start item's title.
    constexpr uint32_t kStartTitle = 0x88F9E;
    putEmptyShopText(im, fe::kHireFirstMessage);
    putEmptyShopText(im, fe::kHireSecondMessage);
    putEmptyShopText(im, kStartTitle);
    for (uint32_t item = 0; item < 8; ++item) im.putLong(party::kShopTitleTable + 4 * item, kStartTitle);
    im.putLong(fe::kHireMessageLine, fe::kHireFirstMessage);
    // Four small stat bar groups down the left edge, drawn into the shop's scratch: the energy
    // and speed caps of the profile, then the bar value the group's third word leaves to default.
    for (uint32_t group = 0; group < 4; ++group) {
        const uint32_t at = party::kShopStatBarList + group * party::kStatBarGroupSize;
        im.putLong(at + party::kGroupBufferVar, static_cast<uint32_t>(party::kShopScratchBase));
        im.putByte(at + party::kGroupX, 2);
        im.putByte(at + party::kGroupY, static_cast<uint8_t>(100 + 12 * group));
        im.putWord(at + party::kGroupBar1, static_cast<uint16_t>(party::kProfileMaxEnergyWord));
        im.putWord(at + party::kGroupBar2, static_cast<uint16_t>(party::kProfileMaxSpeed));
        im.putWord(at + party::kGroupBar3, 0);
        im.putWord(at + party::kGroupScale, 1);
        im.putWord(at + party::kGroupHeight, party::kSmallGroupHeight);
    }
}

// The direction tables the computer partner steers by: angles clockwise from up (y grows
// downward), the octant of an angle to a direction code (bit 0 up, 1 down, 2 left, 3 right) and
// back, and vectorToAngle's octant handlers by case (bit 0 left, bit 1 up, bit 2 mostly
// horizontal) with its angles by ratio of the axes.
void writeDirectionTables(GameImage& im) {
    namespace helpers = game::helpers;
    const uint8_t octantCodes[8] = {1, 9, 8, 10, 2, 6, 4, 5};
    for (uint32_t k = 0; k < 8; ++k) {
        im.putByte(helpers::kOctantToDirectionTable + k, octantCodes[k]);
        im.putByte(helpers::kDirectionToOctantTable + octantCodes[k], static_cast<uint8_t>(k));
    }
    // 180 - t, 180 + t, t, 360 - t, 90 + t, 270 - t, 90 - t, 270 + t.
    const uint32_t handlers[8] = {0x9876A, 0x98772, 0x9877A, 0x9877E, 0x9874E, 0x98754, 0x9875C, 0x98762};
    for (uint32_t c = 0; c < 8; ++c) {
        im.putWord(helpers::kOctantHandlerOffsets + 2 * c, static_cast<uint16_t>(handlers[c] - helpers::kOctantHandlerOffsets));
    }
    // The angle off the major axis for twice the major over the minor difference, from 0 to 11.
    const uint8_t angles[12] = {0, 63, 45, 34, 27, 22, 18, 16, 14, 13, 11, 5};
    for (uint32_t q = 0; q < 12; ++q) im.putByte(helpers::kRatioAngles + q, angles[q]);
    // The four vector routines' handlers by direction code (the partner probes ahead of its
    // leader through them): each code's own vector, none for a code of no direction. Without
    // them a probe returns into address 0.
    namespace vectors = game::helpers::entry;
    const uint32_t byCode[16] = {vectors::kVectorZero,     vectors::kVectorUp,       vectors::kVectorDown,
                                 vectors::kVectorZero,     vectors::kVectorLeft,     vectors::kVectorUpLeft,
                                 vectors::kVectorDownLeft, vectors::kVectorZero,     vectors::kVectorRight,
                                 vectors::kVectorUpRight,  vectors::kVectorDownRight, vectors::kVectorZero,
                                 vectors::kVectorZero,     vectors::kVectorZero,     vectors::kVectorZero,
                                 vectors::kVectorZero};
    for (const uint32_t table : {helpers::kVectorTableA, helpers::kVectorTableB, helpers::kVectorTableC,
                                 helpers::kVectorTableD}) {
        for (uint32_t code = 0; code < 16; ++code) im.putLong(table + 4 * code, byCode[code]);
    }
}

// The results screen's lists: the heading; a name list per character, behind the final text page;
// the score list, whose six digits the screen writes and whose end is the world list's first
// byte (its x below 256); the world and the level lists, each with its digit as the seventh
// character.
void writeResultsLists(GameImage& im) {
    putTextList(im, fe::kResultsHeadingList, 96, 8, "END");
    const char* names[6] = {"AXE", "BOW", "CAT", "DART", "EEL", "FOX"};
    uint32_t at = 0x8C300;
    for (uint32_t c = 0; c < 6; ++c) {
        im.putLong(fe::kCharacterNameLists + 4 * c, at);
        at = putTextList(im, at, 16, 48, names[c]);
    }
    im.putWord(fe::kResultsScoreList, 16);
    im.putWord(fe::kResultsScoreList + 2, 80);
    putTextList(im, fe::kResultsWorldList, 16, 104, "WORLD X");
    putTextList(im, fe::kResultsLevelList, 16, 128, "LEVEL X");
}

// The level password's screens: the alphabet (the letters' codes, then the digits' 48 to 57),
// the character pairs (every two different characters: 30 entries, then two that decode to
// nothing), the entry screen's grid of cells with its keys, the typed text's list, and the
// display screen's world and level lists.
void writePasswordScreens(GameImage& im) {
    for (uint32_t i = 0; i < 36; ++i) im.putByte(fe::kPasswordAlphabet + i, passwordAlphabetCode(i));
    uint32_t pair = 0;
    for (uint8_t p1 = 1; p1 <= 6; ++p1) {
        for (uint8_t p2 = 1; p2 <= 6; ++p2) {
            if (p1 == p2) continue;
            im.putByte(fe::kCharacterPairTable + 2 * pair, p1);
            im.putByte(fe::kCharacterPairTable + 2 * pair + 1, p2);
            ++pair;
        }
    }
    im.fill(fe::kCharacterPairTable + 2 * pair, 4, 0xFF);
    for (uint32_t row = 0; row < 4; ++row) {
        const uint32_t at = fe::kPasswordGridList + fe::kGridRowBytes * row;
        im.putWord(at, 40);
        im.putWord(at + 2, static_cast<uint16_t>(48 + 24 * row));
        for (uint32_t column = 0; column < fe::kGridColumns; ++column) {
            const uint32_t cell = fe::kGridColumns * row + column;
            im.putByte(at + 4 + column, passwordGridCode(cell));
            im.putByte(fe::kPasswordKeyTable + cell, passwordKey(cell));
        }
        im.putByte(at + 4 + fe::kGridColumns, row == 3 ? 0 : 0xFF);
    }
    im.putWord(fe::kPasswordTextList, 64);
    im.putWord(fe::kPasswordTextList + 2, 16);
    im.fill(fe::kPasswordText, 12, fe::kUntypedCode);
    im.putByte(fe::kPasswordText + 12, 0);
    putTextList(im, fe::kPasswordHeadingList, 64, 8, "CODE");
    putTextList(im, fe::kPasswordWorldList, 64, 120, "WORLD X");
    putTextList(im, fe::kPasswordLevelList, 64, 144, "LEVEL X");
}

// The attract demos (the packed file the demo loads take their record from): a table of eight
// offsets, then the demos, each 0x900 bytes: the header (the characters of player 1 and 2, the
// level), a control byte a frame for the stick of port 1, the end mark, then the input bytes of
// the shop that follows on even ticks.
void writeAttractDemos(SyntheticGame& g) {
    const std::vector<uint8_t> demo = attractDemo();
    std::vector<uint8_t> file(16, 0);
    for (uint32_t i = 0; i < 8; ++i) {
        const auto at = static_cast<uint16_t>(file.size());
        file[2 * i] = static_cast<uint8_t>(at >> 8);
        file[2 * i + 1] = static_cast<uint8_t>(at);
        file.insert(file.end(), demo.begin(), demo.end());
    }
    g.files["demos.bin"] = rnctest::packMethod1(file);
}

}  // namespace

std::vector<uint8_t> attractDemo() {
    std::vector<uint8_t> demo = {0, 1, 0, 2, 0, 0, 0, 0, 0, 0};
    // The hire screen reads the stream first, a byte a frame: fire hires player 1's character,
    // the partner's, and takes the start item.
    for (int pick = 0; pick < 3; ++pick) {
        demo.insert(demo.end(), 10, 0);
        demo.push_back(kStickFire);
    }
    demo.insert(demo.end(), 20, 0);
    // Then the level, a byte a game frame.
    demo.insert(demo.end(), 20, 0);
    demo.insert(demo.end(), kAttractDemoWalk, kStickRight);
    demo.insert(demo.end(), 10, 0);
    demo.insert(demo.end(), 2, kStickFire);
    demo.insert(demo.end(), 30, 0);
    demo.push_back(0xFF);
    // The shop: each visit is left by a step right onto the exit and fire.
    for (int visit = 0; visit < 4; ++visit) {
        const uint8_t visitBytes[] = {0, 0, 0, 0, 0, kStickRight, 0, 0, 0, 0, 0, kStickFire, 0, 0, 0};
        demo.insert(demo.end(), std::begin(visitBytes), std::end(visitBytes));
    }
    demo.resize(0x900, 0);
    return demo;
}

uint8_t passwordAlphabetCode(uint32_t position) {
    return static_cast<uint8_t>(position < 26 ? 21 + position : 48 + (position - 26));
}

uint8_t passwordGridCode(uint32_t cell) {
    // The last row: two more characters, delete, the cell that never acts, one more character
    // and the end cell.
    switch (cell) {
    case 32: return fe::kDeleteCellCode;
    case 33: return passwordAlphabetCode(32);
    case 34: return passwordAlphabetCode(33);
    case 35: return fe::kEndCellCode;
    default: return passwordAlphabetCode(cell);
    }
}

uint8_t passwordKey(uint32_t cell) {
    // Letters for the first 26 cells, digits for the next eight, backspace and return.
    if (cell < 26) return static_cast<uint8_t>('A' + cell);
    if (cell == 32) return 8;
    if (cell == 35) return 13;
    return static_cast<uint8_t>('0' + (cell - 26));
}

void writeFrontEnd(SyntheticGame& g) {
    GameImage& im = g.image;
    // The snapshot names the front end hands the host, inside runFrontEnd's text.
    im.putString(fe::kFrontEndSnapshotName, "frontend.bin");
    im.putString(fe::kPasswordSnapshotName, "password");
    im.putString(fe::kNewGameSnapshotName, "newgame");
    // One player with the computer partner, or two players on the two joysticks.
    const uint16_t modes[] = {kJoystickPort1, kComputerPartner, kJoystickPort1, kJoystickPort0};
    for (uint32_t i = 0; i < 4; ++i) im.putWord(fe::kTitleControlModes + 2 * i, modes[i]);
    im.putWord(fe::kTitleIdleCountdown, fe::kTitleIdleFrames);
    im.putWord(fe::kFinalPageOnly, 0);
    putMenu(im, {fe::kTitleHeadingList, fe::kTitleTextList, fe::kTitleChoiceLists, "VX", "TITLE",
                 {"ONE", "TWO"}});
    putTextList(im, fe::kKeySequenceTextList, 48, 160, "KEYS");
    constexpr uint32_t kStartChoiceLists = 0x8B3C4, kStartChoiceText = 0x8B3E4, kStartChoiceHeading = 0x8B40C;
    putMenu(im, {kStartChoiceHeading, kStartChoiceText, kStartChoiceLists, "GO", "START", {"NEW", "CODE"}});
    writeCharacterSelect(im);
    writeDirectionTables(im);
    writeResultsLists(im);
    writePasswordScreens(im);
    writeAttractDemos(g);
}

void addHireFees(std::vector<uint8_t>& characterTables) {
    // The starting funds (the long before each list), then the fee of each character: the partner
    // game's shared funds pay two fees, each player of two pays one out of his own copy.
    struct FeeList {
        uint32_t offset;
        uint32_t funds;
    };
    for (const FeeList& list : {FeeList{fe::kPartnerFeeList, 5001}, FeeList{fe::kHumanFeeList, 3000}}) {
        const uint32_t end = list.offset + 4 * 7;
        if (characterTables.size() < end) characterTables.resize(end, 0);
        auto putLong = [&](uint32_t at, uint32_t v) {
            for (uint32_t b = 0; b < 4; ++b) characterTables[at + b] = static_cast<uint8_t>(v >> (24 - 8 * b));
        };
        putLong(list.offset - 4, list.funds);
        for (uint32_t c = 0; c < 6; ++c) putLong(list.offset + 4 * c, 1000 + 100 * c);
    }
}

void addFrontEndArchiveEntries(std::map<size_t, std::vector<uint8_t>>& entries) {
    // The front end's music: one pattern, played by every track up to the shops' track 14.
    soundtest::Module music;
    for (int track = 0; track <= party::kShopMusicTrack; ++track) music.songs.push_back({0, 0, 0, 0});
    music.tracks.push_back({0, 0xFF});
    music.patterns.push_back({0x80});
    entries[kFrontEndMusicFile & 0xFF] = rnctest::packMethod1(soundtest::moduleBytes(music));
    // The character selection's background picture and the shop screens' graphics sheet.
    entries[party::kCharacterSelectFile & 0xFF] = rnctest::packMethod1(std::vector<uint8_t>(party::kPictureFileSize, 0));
    entries[party::kGraphicsSheetFile & 0xFF] = rnctest::packMethod1(std::vector<uint8_t>(48000, 0));
    // The picture the title shows before an attract demo.
    entries[kAttractDemoPicture & 0xFF] = rnctest::packMethod1(std::vector<uint8_t>(party::kPictureFileSize, 0x5D));
}

}  // namespace vxtest
