// Shared fixture of the sound tests: A5 on the game variables, the host-service table, a period
// table of the test's own, and a small sound module and sample bank built in emulated memory.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "game/sound/sound_vars.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"

namespace soundtest {

using namespace game::sound;
namespace entry = game::sound::entry;

using vxtest::gamevars::A5;
inline uint32_t var(int32_t offset) { return A5 + static_cast<uint32_t>(offset); }

inline constexpr uint32_t kModule = 0x100000;
inline constexpr uint32_t kSamples = 0x110000;  // 4 bytes of head, then sampleBase
inline constexpr uint32_t kSampleBase = kSamples + 4;

// The period a pattern's note byte b (even) reads from the test's period table.
inline uint16_t periodOf(uint8_t note) { return static_cast<uint16_t>(856 - 4 * note); }

inline uint32_t channelAt(int c) { return kSoundChannels + kSoundChannelSize * static_cast<uint32_t>(c); }
inline uint32_t audio(int c, int32_t offset) {
    return kAudioRegisters + 0x10u * static_cast<uint32_t>(c) + static_cast<uint32_t>(offset);
}
inline constexpr uint32_t kDmacon = kCustom + kDmaconOffset;

struct Instrument {
    uint32_t sample = 0;  // offsets from sampleBase
    uint32_t vibrato = 0;
    uint32_t tremolo = 0;
    int16_t envelopeOffset = 0;
    uint16_t volume = 64;
    uint16_t noteStart = 0;  // words
    uint16_t noteLength = 0x100;
    uint16_t loopStart = 0;
    uint16_t loopLength = 0;
    uint16_t vibratoLoopStart = 0;
    uint16_t vibratoLength = 0;
    uint16_t tremoloLoopStart = 0;
    uint16_t tremoloLength = 0;
};

struct Module {
    std::vector<Instrument> instruments{Instrument{}};
    std::vector<std::array<uint8_t, 6>> envelopes{{64, 64, 0, 64, 0, 0}};
    std::vector<std::array<uint8_t, 4>> songs;
    std::vector<std::vector<uint8_t>> tracks;
    std::vector<std::vector<uint8_t>> patterns;
};

// The module as bytes: the 8-byte head, then the seven chunks.
inline std::vector<uint8_t> moduleBytes(const Module& m) {
    std::vector<uint8_t> out(8, 0xEE);
    auto word = [&out](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
    };
    auto lng = [&](uint32_t v) {
        word(v >> 16);
        word(v & 0xFFFF);
    };
    auto chunk = [&](const std::vector<uint8_t>& data) {
        lng(static_cast<uint32_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    };
    std::vector<uint8_t> c1, c2, c3, c4, c5, c6, c7;
    for (const Instrument& i : m.instruments) {
        std::vector<uint8_t> e;
        auto w = [&e](uint32_t v) {
            e.push_back(static_cast<uint8_t>(v >> 8));
            e.push_back(static_cast<uint8_t>(v));
        };
        w(i.sample >> 16), w(i.sample), w(i.vibrato >> 16), w(i.vibrato), w(i.tremolo >> 16), w(i.tremolo);
        w(static_cast<uint16_t>(i.envelopeOffset)), w(i.volume), w(i.noteStart), w(i.noteLength);
        w(i.loopStart), w(i.loopLength), w(i.vibratoLoopStart), w(i.vibratoLength);
        w(i.tremoloLoopStart), w(i.tremoloLength);
        c1.insert(c1.end(), e.begin(), e.end());
    }
    for (const auto& e : m.envelopes) c2.insert(c2.end(), e.begin(), e.end());
    for (const auto& s : m.songs) c3.insert(c3.end(), s.begin(), s.end());
    auto offsets = [](const std::vector<std::vector<uint8_t>>& lists, std::vector<uint8_t>& table,
                      std::vector<uint8_t>& data) {
        for (const auto& l : lists) {
            const auto at = static_cast<uint32_t>(data.size());
            for (int s = 24; s >= 0; s -= 8) table.push_back(static_cast<uint8_t>(at >> s));
            data.insert(data.end(), l.begin(), l.end());
        }
    };
    offsets(m.tracks, c4, c6);
    offsets(m.patterns, c5, c7);
    for (auto* c : {&c1, &c2, &c3, &c4, &c5, &c6, &c7}) chunk(*c);
    return out;
}

class SoundTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
        Sim68k::statusRegister = 0x2000;
        for (uint8_t b = 0; b < 72; b += 2) pokeWord(kSoundPeriodTable + b, periodOf(b));
        // Sample bytes that are never silence, so a silenced word shows.
        for (uint32_t i = 0; i < 0x2000; ++i) Sim68k::writeByte(kSampleBase + i, static_cast<uint8_t>(0x40 + (i & 0x1F)));
    }

    // Writes the module at kModule.
    void writeModule(const Module& m) { pokeBytes(kModule, moduleBytes(m)); }

    // The address of a chunk's data, as the driver keeps it.
    uint32_t chunkData(int n) const {
        uint32_t at = kModule + 8;
        for (int i = 1; i < n; ++i) at += 4 + peekLong(at);
        return at + 4;
    }

    void init(const Module& m) {
        writeModule(m);
        setA(0, kModule);
        setA(1, kSamples);
        call(entry::kSoundInit);
    }

    // One driver tick; the low byte of D0 it returns.
    uint8_t tick() {
        call(entry::kSoundTick);
        return static_cast<uint8_t>(d(0));
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tick();
    }

    void driverCall(uint32_t slot, uint32_t d0, uint32_t d1 = 0) {
        setD(0, d0);
        setD(1, d1);
        call(slot);
    }

    uint8_t state8(int32_t offset) const { return peekByte(kSoundDriverState + static_cast<uint32_t>(offset)); }
    uint8_t field8(int c, int32_t offset) const { return peekByte(channelAt(c) + static_cast<uint32_t>(offset)); }
    uint16_t field16(int c, int32_t offset) const { return peekWord(channelAt(c) + static_cast<uint32_t>(offset)); }
    uint32_t field32(int c, int32_t offset) const { return peekLong(channelAt(c) + static_cast<uint32_t>(offset)); }
    uint32_t patternAddress(int p) const { return chunkData(7) + peekLong(chunkData(5) + 4u * static_cast<uint32_t>(p)); }
};

}  // namespace soundtest
