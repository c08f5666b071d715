/*
 * Builds level, placement and game data files as big-endian bytes and puts them where simulated
 * code can read them. A level file's offsets are computed first and its sections then written in
 * the same order, so those two methods have to change together. The game data file works the other
 * way round: its header and descriptors are reserved as zeros and filled in as the tables behind
 * them are appended. Installing it copies the bytes into simulated memory and turns section
 * offsets into absolute pointers, while the file store answers load requests through the simulated
 * registers.
 */
#include "tests/game/level_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/machine.h"

namespace levelfixture {
namespace {

void putWord(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
void putLong(std::vector<uint8_t>& out, uint32_t v) {
    putWord(out, static_cast<uint16_t>(v >> 16));
    putWord(out, static_cast<uint16_t>(v));
}
// Overwrites four existing bytes, high byte first; the vector must already reach at + 4, because
// nothing is grown here.
void setLong(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
// The 68000 faults on word and long accesses at odd addresses, so whatever follows an odd-sized
// block needs this filler byte.
void padEven(std::vector<uint8_t>& out) {
    if (out.size() % 2 != 0) out.push_back(0);
}
void append(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> listBytes(const ObjectList& list) {
    std::vector<uint8_t> out;
    putWord(out, static_cast<uint16_t>(list.records.size()));
    putWord(out, list.recordSize);
    for (const auto& r : list.records) {
        // A wrong size is reported but the record is still appended, which shifts the records
        // after it.
        EXPECT_EQ(r.size(), list.recordSize) << "an object record of the wrong size";
        append(out, r);
    }
    return out;
}

// The variables that receive the game data sections' addresses, by section.
constexpr int32_t kSectionVariables[kSectionCount] = {
    0,     0x76C, 0x770, 0x774, 0xDCE, 0xF00, 0x778, 0x77C, 0x780, 0x784,
    0x788, 0x7CC, 0x790, 0x794, 0x79C, 0x7A0, 0x764, 0x7A4, 0x7A8,
};

// Three longs, the tile set word at +0xC and a last long at +0xE: 12 + 2 + 4 bytes.
constexpr size_t kDescriptorSize = 18;
// One long for each section from 0 to 18, so this has to match kSectionCount.
constexpr size_t kHeaderLongs = 19;

}  // namespace

Tile tile(uint16_t seed) {
    Tile t;
    // Setting bit 7 keeps the pattern bytes non-zero, and the pattern moves on by 7 per seed: byte
    // 2 is 0x89 for seed 1 and 0x90 for seed 2.
    for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint8_t>(0x80 | ((seed * 7 + i) & 0x7F));
    t[0] = 0x5A;
    t[1] = static_cast<uint8_t>(seed);
    if (t[1] == 0) t[2] = 0xFF;
    return t;
}

std::vector<uint8_t> tileSetBytes(std::span<const Tile> tiles) {
    std::vector<uint8_t> out;
    for (const Tile& t : tiles) append(out, t);
    return out;
}

MapBlock MapBlock::filled(uint16_t width, uint16_t height, uint16_t cell) {
    MapBlock m;
    m.width = width;
    m.height = height;
    // The cast widens the product, since two large 16-bit values multiplied as int could overflow.
    m.cells.assign(static_cast<size_t>(width) * height, cell);
    return m;
}

std::vector<uint8_t> specialTileRecord(uint16_t x, uint16_t y, uint16_t specialCell, uint16_t saved,
                                       uint16_t recordSize) {
    std::vector<uint8_t> r;
    putWord(r, x);
    putWord(r, y);
    // The saved cell comes before the special cell in the record, the reverse of the parameter
    // order.
    putWord(r, saved);
    putWord(r, specialCell);
    // Pads with zeros up to the record size; a size below 8 would cut off fields just written.
    r.resize(recordSize, 0);
    return r;
}

LevelFile::Layout LevelFile::layout() const {
    Layout l{};
    // Seven longs and two words make up the header, 28 + 4 = 0x20 bytes. With a 2 x 2 map, no
    // stamps and empty lists, the map is at 0x20, the stamps at 0x20 + 6 + 8 = 0x2E and the
    // hazards at 0x30.
    uint32_t at = 0x20;
    l.map = at;
    at += 6 + 2 * static_cast<uint32_t>(map.cells.size());
    l.stamps = at;
    at += 2 + 18 * static_cast<uint32_t>(stamps.size());
    // The two arrays run in parallel, in the order in which bytes() writes the lists.
    const ObjectList* lists[] = {&hazards, &hiddenTriggers, &gates, &specialTiles};
    uint32_t* offsets[] = {&l.hazards, &l.hiddenTriggers, &l.gates, &l.specialTiles};
    for (size_t i = 0; i < 4; ++i) {
        *offsets[i] = at;
        at += 4 + static_cast<uint32_t>(lists[i]->records.size()) * lists[i]->recordSize;
        at += at % 2;
    }
    l.zoneMap = at;
    at += static_cast<uint32_t>(zoneMap.size());
    l.length = at;
    return l;
}

std::vector<uint8_t> LevelFile::bytes() const {
    const Layout l = layout();
    std::vector<uint8_t> out;
    for (uint32_t offset : {l.map, l.stamps, l.hazards, l.hiddenTriggers, l.gates, l.specialTiles, l.zoneMap}) {
        putLong(out, offset);
    }
    putWord(out, word1C);
    // The length field is a single word, so a built level has to stay below 0x10000 bytes.
    putWord(out, static_cast<uint16_t>(l.length));
    EXPECT_EQ(map.cells.size(), static_cast<size_t>(map.width) * map.height) << "map cells";
    putWord(out, map.width);
    putWord(out, map.height);
    putWord(out, map.palette);
    for (uint16_t c : map.cells) putWord(out, c);
    putWord(out, static_cast<uint16_t>(stamps.size()));
    for (const Stamp& s : stamps) {
        for (uint16_t c : s) putWord(out, c);
    }
    for (const ObjectList* list : {&hazards, &hiddenTriggers, &gates, &specialTiles}) {
        append(out, listBytes(*list));
        padEven(out);
    }
    append(out, zoneMap);
    // Ties the written bytes to the computed layout; a section that changes in just one of the two
    // methods shows up here.
    EXPECT_EQ(out.size(), l.length);
    return out;
}

std::vector<uint8_t> parkedBytes(const ParkedEnemy& p) {
    // The filler goes in first and the known fields overwrite their own bytes afterwards.
    std::vector<uint8_t> r(kParkedSize, p.filler);
    r[0] = static_cast<uint8_t>(p.x >> 8);
    r[1] = static_cast<uint8_t>(p.x);
    r[2] = static_cast<uint8_t>(p.y >> 8);
    r[3] = static_cast<uint8_t>(p.y);
    r[0xB] = p.definition;
    r[0xD] = p.reloadPeriod;
    return r;
}

std::vector<uint8_t> placementFile(std::span<const ParkedEnemy> records) {
    std::vector<uint8_t> out;
    // The leading word counts bytes, not records: three records give 60.
    putWord(out, static_cast<uint16_t>(records.size() * kParkedSize));
    for (const ParkedEnemy& p : records) append(out, parkedBytes(p));
    return out;
}

// Header, level table, descriptors, each level's tables, then the sections; all even-aligned.
std::vector<uint8_t> GameData::bytes() const {
    std::vector<uint8_t> out(kHeaderLongs * 4, 0);
    setLong(out, 0, static_cast<uint32_t>(out.size()));
    // The descriptors do not exist yet, so their positions are calculated from the number of
    // levels.
    for (size_t n = 0; n < levels.size(); ++n) putLong(out, descriptorOffset(n));
    const size_t descriptors = out.size();
    out.resize(out.size() + levels.size() * kDescriptorSize, 0);
    for (size_t n = 0; n < levels.size(); ++n) {
        const LevelDescriptor& level = levels[n];
        const size_t d = descriptors + n * kDescriptorSize;
        setLong(out, d + 0x0, static_cast<uint32_t>(out.size()));
        for (uint16_t type : level.enemyTypes) {
            putWord(out, type);
            out.resize(out.size() + 18, 0);
        }
        // The end mark takes a full 20-byte entry, like the definitions before it.
        putWord(out, 0xFFFF);
        out.resize(out.size() + 18, 0);
        setLong(out, d + 0x4, static_cast<uint32_t>(out.size()));
        append(out, level.checkpoints);
        padEven(out);
        setLong(out, d + 0x8, static_cast<uint32_t>(out.size()));
        append(out, level.exits);
        padEven(out);
        out[d + 0xC] = static_cast<uint8_t>(level.tileSet >> 8);
        out[d + 0xD] = static_cast<uint8_t>(level.tileSet);
        setLong(out, d + 0xE, static_cast<uint32_t>(out.size()));
        append(out, level.killScores);
        padEven(out);
    }
    for (size_t i = 1; i < kSectionCount; ++i) {
        // An empty section still gets a valid offset, which is the same as that of the section
        // after it.
        setLong(out, 4 * i, static_cast<uint32_t>(out.size()));
        append(out, sections[i]);
        padEven(out);
    }
    return out;
}

uint32_t GameData::sectionOffset(size_t i) const {
    // Builds the whole file again and reads the header back, so the answer follows the current
    // contents, at the cost of a full build per call.
    const auto b = bytes();
    return (uint32_t{b[4 * i]} << 24) | (uint32_t{b[4 * i + 1]} << 16) | (uint32_t{b[4 * i + 2]} << 8) | b[4 * i + 3];
}

uint32_t GameData::descriptorOffset(size_t level) const {
    // Must agree with the order in bytes(): with two levels, descriptor 1 is at 76 + 8 + 18 = 102.
    return static_cast<uint32_t>(kHeaderLongs * 4 + levels.size() * 4 + level * kDescriptorSize);
}

uint32_t GameData::enemyDefinitionsOffset(size_t level) const {
    const auto b = bytes();
    const size_t d = descriptorOffset(level);
    return (uint32_t{b[d]} << 24) | (uint32_t{b[d + 1]} << 16) | (uint32_t{b[d + 2]} << 8) | b[d + 3];
}

std::vector<uint8_t> GameData::tileInfoSection(size_t bytesEach) {
    std::vector<uint8_t> out;
    // The five offsets take 20 bytes themselves, so with 8 bytes each the tables start at 20, 28,
    // 36, 44 and 52.
    for (size_t k = 0; k < 5; ++k) putLong(out, static_cast<uint32_t>(20 + k * bytesEach));
    for (size_t k = 0; k < 5; ++k) out.resize(out.size() + bytesEach, static_cast<uint8_t>(0x10 * (k + 1)));
    return out;
}

void installGameData(const GameData& data) {
    const auto b = data.bytes();
    // A failed assertion returns from this function only; the calling test carries on with the
    // variables unset.
    ASSERT_EQ(Sim68k::copyToMemory(kGameDataAddress, b.data(), b.size()), b.size());
    Sim68k::writeLong(kVariables + 0x768, kGameDataAddress);
    Sim68k::writeLong(kVariables + 0x11CE, static_cast<uint32_t>((b.size() + 1) & ~size_t{1}));
    for (size_t i = 1; i < kSectionCount; ++i) {
        Sim68k::writeLong(kVariables + static_cast<uint32_t>(kSectionVariables[i]),
                          kGameDataAddress + data.sectionOffset(i));
    }
}

std::function<void()> FileStore::fakeLoadFileById() {
    // The returned function holds a pointer to this store, so the store must outlive it and stay
    // at the same address.
    return [this] {
        using Sim68k::A;
        using Sim68k::D;
        const uint16_t id = D(0).getWord();
        // Recorded before the lookup, so ids that are not in the store are listed too.
        loaded.push_back(id);
        auto it = files.find(id);
        if (it == files.end()) {
            ADD_FAILURE() << "file 0x" << std::hex << id << " is not in the store";
            return;
        }
        const uint32_t room = D(1).getLong();
        EXPECT_LE(it->second.size(), room) << "file 0x" << std::hex << id << " is longer than its room";
        // An oversized file is cut to the room given, so memory behind the buffer is not
        // overwritten even after the failure above.
        const size_t n = std::min<size_t>(it->second.size(), room);
        Sim68k::copyToMemory(A(0).getLong(), it->second.data(), n);
        Sim68k::writeLong(kVariables + 0x822, static_cast<uint32_t>(n));
        // D1 carries the room in and the rounded size out: a 5-byte file stores 5 as its length
        // but returns 6.
        D(1).setLong(static_cast<uint32_t>((n + 1) & ~size_t{1}));
    };
}

}  // namespace levelfixture
