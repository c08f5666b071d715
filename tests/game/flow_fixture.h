// Shared fixture of the game-flow tests: the game variables' base in A5, the host-service table,
// and a journal in which every faked neighbour and host service records its name in call order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "game/flow/flow_calls.h"
#include "game/flow/flow_vars.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "tests/harness/game_variables.h"
#include "tests/harness/routine_harness.h"

namespace flowtest {

using namespace game::flow;
namespace entry = game::flow::entry;
using Journal = std::vector<std::string>;

using vxtest::gamevars::A5;
inline uint32_t var(int32_t offset) { return A5 + static_cast<uint32_t>(offset); }

class FlowTest : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        vxtest::RoutineTest::SetUp();
        prepareGameMachine(A5);
    }

    void TearDown() override {
        Sim68k::inInterrupt.store(false);
        vxtest::RoutineTest::TearDown();
    }

    // A fake that records its name (the label's, for routines entered at a second entry) and
    // then runs `body`.
    void fake(uint32_t entryAddress, std::function<void()> body = {}) {
        fakeRoutine(entryAddress, [this, entryAddress, body] {
            journal.push_back(nameOf(entryAddress, callsOf(entryAddress).back().address));
            if (body) body();
        });
    }
    void fakeAll(std::initializer_list<uint32_t> entries) {
        for (uint32_t e : entries) fake(e);
    }
    void fakeService(int slot, std::function<void()> body = {}) {
        fakeHostService(slot, [this, slot, body] {
            journal.push_back("svc" + std::to_string(slot));
            if (body) body();
        });
    }
    // A fake that stops the machine once it has been reached `times` times.
    void stopAt(uint32_t entryAddress, int times = 1, std::function<void()> body = {}) {
        fake(entryAddress, [this, entryAddress, times, body] {
            if (body) body();
            if (static_cast<int>(callsOf(entryAddress).size()) >= times) stop();
        });
    }
    void stopAtService(int slot, std::function<void()> body = {}) {
        fakeService(slot, [body] {
            if (body) body();
            Sim68k::runState = Sim68k::Stopping;
        });
    }
    static void stop() { Sim68k::runState = Sim68k::Stopping; }

    // Runs gameMain's text (or any routine) from `address` until a fake stops the machine.
    vxtest::CallResult run(uint32_t address, uint64_t budget = 20'000'000) {
        return call(address, budget);
    }

    size_t count(const std::string& name) const {
        size_t n = 0;
        for (const std::string& s : journal) n += s == name;
        return n;
    }

    Journal journal;

private:
    static std::string nameOf(uint32_t routineEntry, uint32_t enteredAt) {
        static const std::map<uint32_t, std::string> labels = {
            {entry::kMarkAllTilesDirty, "markAllTilesDirty"},
            {entry::kRunShopScreenNoPassword, "runShopScreenNoPassword"},
            {entry::kFormatDecimal3, "formatDecimal3"},
            {entry::kFormatDecimal2, "formatDecimal2"},
            {entry::kFormatDecimal1, "formatDecimal1"},
        };
        if (enteredAt != routineEntry) {
            if (auto it = labels.find(enteredAt); it != labels.end()) return it->second;
        }
        const Sim68k::RoutineSlot* slot = Sim68k::routineAt(routineEntry);
        return slot != nullptr && slot->name != nullptr ? slot->name : "?";
    }
};

}  // namespace flowtest
