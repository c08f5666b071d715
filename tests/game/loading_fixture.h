// Shared fixture of the resource loading tests: A5 at the game variables, the host-service table
// holding each entry's own address, a host file folder behind a fake of host service 0, and the
// loader's names and drive path of the game image.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "game/loading/loading_vars.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/registers.h"
#include "tests/harness/routine_harness.h"

namespace loadingtest {

using namespace game::loading;
namespace entry = game::loading::entry;

using namespace vxtest::gamevars;

inline std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

class LoadingTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
        Sim68k::statusRegister = 0x2000;
        fakeHostService(kSvcLoadFile, [this] { serveLoad(); });
        fakeHostService(kSvcNoOp22);
    }

    // ---- Memory ----
    void pokeBytes(uint32_t address, std::span<const uint8_t> bytes) { vxtest::RoutineTest::pokeBytes(address, bytes); }
    void pokeString(uint32_t address, const std::string& s) { Sim68k::copyToMemory(address, s.c_str(), s.size() + 1); }
    // Up to `max` characters, so a test can read a copy that left no terminator.
    std::string peekString(uint32_t address, size_t max = 80) const {
        std::string s;
        for (size_t i = 0; i < max; ++i) {
            const uint8_t c = Sim68k::readByte(address + static_cast<uint32_t>(i));
            if (c == 0) break;
            s.push_back(static_cast<char>(c));
        }
        return s;
    }
    std::vector<uint8_t> peekBytes(uint32_t address, size_t length) const {
        std::vector<uint8_t> out(length);
        Sim68k::copyFromMemory(address, out.data(), length);
        return out;
    }
    void fill(uint32_t address, size_t length, uint8_t value) {
        for (size_t i = 0; i < length; ++i) Sim68k::writeByte(address + static_cast<uint32_t>(i), value);
    }

    // ---- Host files ----
    // The data folder behind host service 0: names compare without case, as the host's do.
    std::map<std::string, std::vector<uint8_t>> hostFiles;
    std::vector<std::string> hostRequests;  // every name asked for, with its drive prefix

    static std::string upper(std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return s;
    }
    void addHostFile(const std::string& name, std::vector<uint8_t> bytes) { hostFiles[upper(name)] = std::move(bytes); }

    void serveLoad() {
        using Sim68k::A;
        using Sim68k::D;
        const uint32_t path = A(0).getLong();
        hostRequests.push_back(peekString(path, 84));
        const auto it = hostFiles.find(upper(peekString(path + 4)));
        if (it == hostFiles.end()) {
            setReg(D(0), 0xFFFFFFFF);
            setReg(D(1), 0xFFFFFFFF);
            return;
        }
        const size_t n = std::min<size_t>(it->second.size(), D(1).getLong());
        Sim68k::copyToMemory(A(1).getLong(), it->second.data(), n);
        setReg(D(0), 0);
        setReg(D(1), static_cast<uint32_t>(n));
    }
};

}  // namespace loadingtest
