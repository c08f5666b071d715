/*
 * Collects which translated steps are executed and merges them into a text file that grows over
 * several runs. withStepRecording() puts a marking probe ahead of the run's own, the probe sets
 * one mark per address slot, and saveStepCoverage() joins the marks with those already in the
 * file, then clears them for the next run.
 */
#include "tests/harness/step_coverage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/dispatch.h"
#include "runtime/machine.h"

namespace vxtest {

namespace {

using namespace Sim68k;

const char* coverageFile() {
    // Read once per process: later changes to the variable have no effect, and an empty value
    // counts as off.
    static const char* const path = [] {
        const char* p = std::getenv("VX_STEP_COVERAGE");
        return p != nullptr && *p != '\0' ? p : nullptr;
    }();
    return path;
}

// Instructions start at even addresses, so a slot is the address halved: 0x1000 marks slot 0x800.
std::vector<bool> performed;  // one mark per slot of the address space
HookProbe inner = nullptr;

void recordingProbe() {
    // A resume replays the way back into the saved routines; those instructions are not performed.
    if (runState != Resuming && programCounter < kMemorySize) performed[programCounter >> 1] = true;
    if (inner != nullptr) inner();
}

}  // namespace

HookProbe withStepRecording(HookProbe probe) {
    if (coverageFile() == nullptr) return probe;
    if (performed.empty()) performed.assign(kSlotCount, false);
    inner = probe;
    return &recordingProbe;
}

void saveStepCoverage() {
    const char* path = coverageFile();
    if (path == nullptr || performed.empty()) return;
    struct Step {
        std::string routine;
        bool ran;
    };
    std::map<uint32_t, Step> steps;
    {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            uint32_t address = 0;
            std::string routine;
            int ran = 0;
            if (fields >> std::hex >> address >> routine >> std::dec >> ran) steps[address] = {routine, ran != 0};
        }
    }
    for (uint32_t slot = kCodeBase >> 1; slot < kSlotCount; ++slot) {
        if (labelTable[slot] == kNoLabel) continue;
        const RoutineSlot& r = routineSlots[dispatchTable[slot]];
        if (!r.translated || r.name == nullptr) continue;
        Step& s = steps[slot << 1];
        s.routine = r.name;
        // A step that ran in an earlier run keeps its 1 even when this run missed it.
        s.ran = s.ran || performed[slot];
    }
    // Written beside the file and renamed over it, so a run cut short while writing leaves the old
    // file whole.
    const std::string temporary = std::string(path) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const auto& [address, s] : steps) out << std::hex << address << ' ' << s.routine << ' ' << (s.ran ? 1 : 0) << '\n';
    }
    std::rename(temporary.c_str(), path);
    performed.assign(kSlotCount, false);
}

}  // namespace vxtest
