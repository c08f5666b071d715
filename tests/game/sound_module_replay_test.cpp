// The module replay behind the intro's module entries, entered directly on a small module of the
// tracker layout (the game never enters it).
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/game/sound_fixture.h"

namespace soundtest {
namespace {

constexpr uint32_t kMod = 0x120000;
constexpr uint32_t kPatterns = kMod + 1084;
constexpr uint32_t kTickBody = 0x84C52;

// The first periods of the replay's table, highest first; the rest of the 37 follow on.
constexpr uint16_t kPeriods[] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                                 428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                                 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113, 107};

uint32_t channelRecord(int c) { return kModuleChannels + kModuleChannelSize * static_cast<uint32_t>(c); }

class ModuleReplay : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // The image's tables: header offsets by sample number, periods, arpeggio and vibrato.
        for (uint32_t n = 0; n < 32; ++n) pokeWord(kModuleHeaderOffsets + 2 * n, static_cast<uint16_t>(30 * n));
        for (uint32_t i = 0; i < 37; ++i) pokeWord(kModulePeriodTable + 2 * i, kPeriods[i]);
        for (uint32_t i = 0; i < 32; ++i) {
            Sim68k::writeByte(kModuleArpeggioTable + i, static_cast<uint8_t>(i % 3));  // 0 base, 1 high, 2 low
            Sim68k::writeByte(kModuleVibratoTable + i, static_cast<uint8_t>(8 * i));
        }
        for (int c = 0; c < 4; ++c) pokeWord(channelRecord(c) + kMcDmaBit, static_cast<uint16_t>(1u << c));
        // Three positions of patterns 0, 1, 0; samples of 16 words, sample 2 repeating.
        Sim68k::writeByte(kMod + kModuleSongLength, 3);
        Sim68k::writeByte(kMod + kModuleRestart, 1);
        const uint8_t positions[] = {0, 1, 0};
        for (uint32_t i = 0; i < 3; ++i) Sim68k::writeByte(kMod + kModulePositions + i, positions[i]);
        for (uint32_t n = 1; n <= 31; ++n) {
            const uint32_t header = kMod + 20 + 30 * (n - 1);
            pokeWord(header + 22, 16);
            Sim68k::writeByte(header + 25, static_cast<uint8_t>(n));  // volume = sample number
        }
        pokeWord(kMod + 20 + 30 + 26, 4);  // sample 2: repeat from word 4, 8 words
        pokeWord(kMod + 20 + 30 + 28, 8);
        setA(0, kMod);
        call(entry::kModuleInitBody);
        pokeLong(kModulePointer, kMod);
    }

    // A cell of pattern p, row r, channel c.
    void cell(int p, int r, int c, uint8_t sample, uint16_t period, uint8_t command, uint8_t parameter) {
        const uint32_t at = kPatterns + 1024u * static_cast<uint32_t>(p) + 16u * static_cast<uint32_t>(r) +
                            4u * static_cast<uint32_t>(c);
        pokeLong(at, (static_cast<uint32_t>(sample & 0xF0) << 24) | (static_cast<uint32_t>(period & 0xFFF) << 16) |
                         (static_cast<uint32_t>(sample & 0x0F) << 12) | (static_cast<uint32_t>(command & 0x0F) << 8) |
                         parameter);
    }
    uint32_t sampleStart(int n) const { return peekLong(kModuleSampleStarts + 4u * static_cast<uint32_t>(n - 1)); }
    // The next tick plays a row.
    void rowTick() {
        Sim68k::writeByte(kModuleTickCounter, static_cast<uint8_t>(peekByte(kModuleSpeed) - 1));
        call(kTickBody);
    }
    uint16_t period(int c) const { return peekWord(audio(c, kAudioPeriod)); }
    uint16_t field(int c, int32_t offset) const { return peekWord(channelRecord(c) + static_cast<uint32_t>(offset)); }
    uint8_t fieldByte(int c, int32_t offset) const { return peekByte(channelRecord(c) + static_cast<uint32_t>(offset)); }
};

TEST_F(ModuleReplay, ARowStartsItsNotesAndTheirDmaTogether) {
    cell(0, 0, 0, 1, 428, 0xC, 0x30);
    cell(0, 0, 1, 0x12, 214, 0, 0);  // sample 18: both nibbles count
    cell(0, 0, 2, 2, 320, 0, 0);
    for (int i = 0; i < 8; ++i) setD(i, 0x11110000u + static_cast<uint32_t>(i));
    rowTick();
    EXPECT_EQ(peekLong(audio(0, 0)), sampleStart(1));
    EXPECT_EQ(peekWord(audio(0, kAudioLength)), 16u);
    EXPECT_EQ(period(0), 428u);
    EXPECT_EQ(peekWord(audio(0, kAudioVolume)), 0x30u);
    EXPECT_EQ(fieldByte(0, kMcVolume), 0x30);
    EXPECT_EQ(peekLong(audio(1, 0)), sampleStart(18));
    EXPECT_EQ(field(1, kMcFinetune), 18u);  // finetune 0, volume 18
    EXPECT_EQ(period(1), 214u);
    // A repeat: the loop starts 2 x 4 bytes in, and the length becomes repeat start + length.
    EXPECT_EQ(peekLong(channelRecord(2) + kMcLoopStart), sampleStart(2) + 8);
    EXPECT_EQ(field(2, kMcLength), 12u);
    EXPECT_EQ(field(2, kMcLoopLength), 8u);
    EXPECT_EQ(peekWord(kModuleDmaStartBits), 0x0007u);
    EXPECT_EQ(peekWord(kDmacon), 0x8007u);
    EXPECT_EQ(peekWord(kModulePatternPosition), 16u);
    EXPECT_EQ(peekByte(kModuleTickCounter), 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(d(i), 0x11110000u + static_cast<uint32_t>(i));
}

TEST_F(ModuleReplay, ANoteWithoutLengthOrWithAFinetuneOnlyStopsItsChannel) {
    pokeWord(kMod + 20 + 30 * 4 + 22, 0);              // sample 5 has no length
    Sim68k::writeByte(kMod + 20 + 30 * 5 + 24, 3);     // sample 6 a finetune
    for (const uint8_t sample : {uint8_t{5}, uint8_t{6}}) {
        cell(0, 0, 3, sample, 300, 0, 0);
        pokeWord(audio(3, kAudioPeriod), 0);
        pokeWord(kModulePatternPosition, 0);
        rowTick();
        EXPECT_EQ(period(3), 0u) << int(sample);
        EXPECT_EQ(peekWord(kModuleDmaStartBits), 0u);
    }
}

TEST_F(ModuleReplay, ATonePortamentoNoteOnlyAimsThePeriod) {
    const struct {
        uint16_t current, note;
        uint16_t target;
        uint8_t direction;
    } cases[] = {{300, 400, 400, 0}, {300, 200, 200, 1}, {300, 300, 0, 0}};
    for (const auto& c : cases) {
        pokeWord(channelRecord(0) + kMcPeriod, c.current);
        pokeWord(channelRecord(0) + kMcLength, 16);
        pokeWord(audio(0, kAudioLength), 0x5555);
        cell(0, 0, 0, 0, c.note, 3, 0);
        pokeWord(kModulePatternPosition, 0);
        rowTick();
        EXPECT_EQ(field(0, kMcPortaTarget), c.target) << c.note;
        EXPECT_EQ(fieldByte(0, kMcPortaDirection), c.direction) << c.note;
        EXPECT_EQ(field(0, kMcPeriod), c.current);
        EXPECT_EQ(peekWord(audio(0, kAudioLength)), 0x5555u);
    }
}

TEST_F(ModuleReplay, RowCommandsSetSpeedVolumeAndFilter) {
    const struct {
        uint8_t command, parameter;
        uint32_t address;
        uint8_t expected;
    } cases[] = {
        {0xF, 0, kModuleSpeed, 1},    {0xF, 0x40, kModuleSpeed, 31}, {0xF, 4, kModuleSpeed, 4},
        {0xC, 0x41, channelRecord(0) + kMcVolume, 64}, {0xC, 64, channelRecord(0) + kMcVolume, 64},
        {0xE, 0, kCiaAPortA, 0},      {0xE, 3, kCiaAPortA, 2},
    };
    for (const auto& c : cases) {
        cell(0, 0, 0, 0, 0, c.command, c.parameter);
        pokeWord(kModulePatternPosition, 0);
        Sim68k::writeByte(kModuleSpeed, 6);
        rowTick();
        const uint8_t got = peekByte(c.address);
        EXPECT_EQ(c.address == kCiaAPortA ? got & 2 : got, c.expected)
            << std::hex << int(c.command) << " " << int(c.parameter);
    }
}

TEST_F(ModuleReplay, TheSongPositionFollowsRowsBreaksJumpsAndTheSongLength) {
    const struct {
        uint8_t song;
        uint16_t row;
        uint8_t command, parameter;
        uint8_t song2;
        uint16_t row2;
    } cases[] = {
        {0, 0, 0, 0, 0, 16},          // a row
        {0, 1008, 0, 0, 1, 0},        // the last row of a pattern
        {2, 1008, 0, 0, 1, 0},        // the song's end: the restart position
        // A break is taken inside the row tick's channel update, so that tick's row step still
        // follows and the new pattern goes on from its second row.
        {0, 32, 0xD, 0, 1, 16},       // pattern break
        {0, 32, 0xB, 2, 2, 16},       // position jump
        {1, 32, 0xB, 3, 1, 16},       // a jump to the song length restarts
        {0, 32, 0xB, 0, 0, 16},       // a jump to 0 wraps through 127
    };
    for (const auto& c : cases) {
        Sim68k::writeByte(kModuleSongPosition, c.song);
        pokeWord(kModulePatternPosition, c.row);
        const uint8_t pattern = peekByte(kMod + kModulePositions + c.song);
        cell(pattern, c.row / 16, 1, 0, 0, c.command, c.parameter);
        rowTick();
        EXPECT_EQ(peekByte(kModuleSongPosition), c.song2) << int(c.song) << " " << c.row;
        EXPECT_EQ(peekWord(kModulePatternPosition), c.row2) << int(c.song) << " " << c.row;
        EXPECT_EQ(peekByte(kModulePositionBreak), 0);
        cell(pattern, c.row / 16, 1, 0, 0, 0, 0);
    }
}

TEST_F(ModuleReplay, TicksBetweenRowsRunOnlyTheEffects) {
    cell(0, 0, 0, 1, 428, 1, 4);
    rowTick();
    const uint16_t afterRow = period(0);  // the row tick's two channel updates slid it twice
    EXPECT_EQ(afterRow, 420u);
    call(kTickBody);
    EXPECT_EQ(period(0), 416u);
    EXPECT_EQ(peekByte(kModuleTickCounter), 1);
    EXPECT_EQ(peekWord(kModulePatternPosition), 16u);
}

// The tick effects, one call on channel 1.
class ModuleTickEffects : public ModuleReplay {
protected:
    void apply(uint8_t command, uint8_t parameter, uint16_t periodValue, uint8_t volume = 32) {
        pokeLong(channelRecord(1) + kMcCell, (static_cast<uint32_t>(command) << 8) | parameter);
        pokeWord(channelRecord(1) + kMcPeriod, periodValue);
        Sim68k::writeByte(channelRecord(1) + kMcVolume, volume);
        setA(4, channelRecord(1));
        setA(5, audio(1, 0));
        call(entry::kApplyModuleTickEffects);
    }
};

TEST_F(ModuleTickEffects, SlidesClampAtTheirLimits) {
    const struct {
        uint8_t command, parameter;
        uint16_t from, to;
    } cases[] = {{0, 0, 300, 300},     {1, 0x10, 300, 284}, {1, 0x10, 120, 113}, {1, 7, 120, 113},
                 {2, 0x20, 300, 332},  {2, 0x20, 850, 856}, {7, 0x12, 300, 300}, {0xB, 1, 301, 301}};
    for (const auto& c : cases) {
        apply(c.command, c.parameter, c.from);
        EXPECT_EQ(period(1), c.to) << int(c.command) << " " << c.from;
        EXPECT_EQ(field(1, kMcPeriod), c.to);
    }
}

TEST_F(ModuleTickEffects, VolumeSlidesStayWithin0And64) {
    const struct {
        uint8_t parameter, from, to;
    } cases[] = {{0x30, 40, 43}, {0xF0, 60, 64}, {0x05, 3, 0}, {0x05, 5, 0}, {0x0A, 40, 30}, {0x34, 40, 43}};
    for (const auto& c : cases) {
        apply(0xA, c.parameter, 300, c.from);
        EXPECT_EQ(fieldByte(1, kMcVolume), c.to) << std::hex << int(c.parameter);
        EXPECT_EQ(peekWord(audio(1, kAudioVolume)), c.to);
        EXPECT_EQ(period(1), 300u);
    }
}

TEST_F(ModuleTickEffects, ArpeggioStepsUpFromTheFirstPeriodNotAboveTheNote) {
    const struct {
        uint8_t tick;
        uint16_t from, to;
    } cases[] = {
        {0, 428, 428},  // base
        {1, 428, 360},  // high nibble 3: three entries on from 428
        {2, 428, 285},  // low nibble 7
        {1, 430, 360},  // 430 is in no entry: the first not above it is 428
        {2, 100, 100},  // below every entry: the period itself
    };
    for (const auto& c : cases) {
        Sim68k::writeByte(kModuleTickCounter, c.tick);
        apply(0, 0x37, c.from);
        EXPECT_EQ(period(1), c.to) << int(c.tick) << " " << c.from;
        EXPECT_EQ(field(1, kMcPeriod), c.from);
    }
}

TEST_F(ModuleTickEffects, TonePortamentoMovesBySpeedAndStopsOnTheTarget) {
    pokeWord(channelRecord(1) + kMcPortaTarget, 428);
    Sim68k::writeByte(channelRecord(1) + kMcPortaDirection, 0);
    apply(3, 8, 400);
    EXPECT_EQ(period(1), 408u);
    EXPECT_EQ(fieldByte(1, kMcPortaSpeed), 8);
    EXPECT_EQ(peekByte(channelRecord(1) + 3), 0);  // the parameter is taken once
    uint16_t p = 408;
    for (const uint16_t expected : {uint16_t{416}, uint16_t{424}, uint16_t{428}}) {
        apply(3, 0, p);
        p = period(1);
        EXPECT_EQ(p, expected);
    }
    EXPECT_EQ(field(1, kMcPortaTarget), 0u);
    pokeWord(audio(1, kAudioPeriod), 0);
    apply(3, 0, 428);  // no target: nothing moves
    EXPECT_EQ(period(1), 0u);

    pokeWord(channelRecord(1) + kMcPortaTarget, 400);
    Sim68k::writeByte(channelRecord(1) + kMcPortaDirection, 1);
    apply(5, 0x02, 405, 10);  // one step down, stopping on 400, then the volume slide
    EXPECT_EQ(period(1), 400u);
    EXPECT_EQ(field(1, kMcPortaTarget), 0u);
    EXPECT_EQ(fieldByte(1, kMcVolume), 8);
}

TEST_F(ModuleTickEffects, VibratoSwingsAroundThePeriodByTablePosition) {
    const struct {
        uint8_t position;
        uint16_t to;
        uint8_t next;
    } cases[] = {
        {0x10, 302, 0x20},  // entry 4 = 32, depth 8: 32 x 8 >> 7 = 2
        {0x90, 298, 0xA0},  // bit 7: below the period, entry (0x90 >> 2) mod 32 = 4
        {0x7C, 315, 0x8C},  // entry 31 = 248: 248 x 8 >> 7 = 15
    };
    for (const auto& c : cases) {
        Sim68k::writeByte(channelRecord(1) + kMcVibratoPosition, c.position);
        apply(4, 0x48, 300);
        EXPECT_EQ(period(1), c.to) << std::hex << int(c.position);
        EXPECT_EQ(fieldByte(1, kMcVibratoPosition), c.next);
        EXPECT_EQ(fieldByte(1, kMcVibratoCommand), 0x48);
    }
    // Command 6: the kept vibrato, then the volume slide of its parameter.
    Sim68k::writeByte(channelRecord(1) + kMcVibratoPosition, 0x10);
    apply(6, 0x20, 300, 30);
    EXPECT_EQ(period(1), 302u);
    EXPECT_EQ(fieldByte(1, kMcVolume), 32);
}

TEST_F(ModuleReplay, TitleMusicStateSetsLoopRegistersAndFadesTheVolumePerRow) {
    const struct {
        uint8_t state;
        uint8_t volume;
        uint16_t written;
        uint8_t stateAfter;
    } cases[] = {
        {0xFF, 40, 40, 0xFF},  // playing: the channel's volume
        {16, 64, 32, 15},      // 64 - 2 x 16
        {8, 40, 16, 7},        // 40 - 1 x 24
        {1, 20, 20, 0},        // below 32 nothing is taken off
        {1, 64, 2, 0},         // 64 - 2 x 31
    };
    for (const auto& c : cases) {
        pokeLong(channelRecord(2) + kMcLoopStart, 0x00123456);
        pokeWord(channelRecord(2) + kMcLoopLength, 77);
        Sim68k::writeByte(channelRecord(2) + kMcVolume, c.volume);
        Sim68k::writeByte(kTitleMusicState, c.state);
        pokeWord(kModulePatternPosition, 0);
        rowTick();
        EXPECT_EQ(peekLong(audio(2, 0)), 0x00123456u) << int(c.state);
        EXPECT_EQ(peekWord(audio(2, kAudioLength)), 77u);
        EXPECT_EQ(peekWord(audio(2, kAudioVolume)), c.written) << int(c.state) << " " << int(c.volume);
        EXPECT_EQ(peekByte(kTitleMusicState), c.stateAfter);
    }
    // State 0 and ticks between rows leave the registers alone.
    pokeWord(audio(2, kAudioVolume), 0x99);
    Sim68k::writeByte(kTitleMusicState, 0);
    rowTick();
    Sim68k::writeByte(kTitleMusicState, 16);
    call(kTickBody);
    EXPECT_EQ(peekWord(audio(2, kAudioVolume)), 0x99u);
    EXPECT_EQ(peekByte(kTitleMusicState), 16);
}

}  // namespace
}  // namespace soundtest
