/*
 * Runs a made-up game of small routines through the snapshot code and checks that a run resumed
 * from a save ends like one that was never interrupted. An instruction hook records what it sees
 * and requests saves or loads at chosen addresses, and the head of gameMain picks up a pending
 * load and enters at the address it returns. Cloud, data folder and checksum store are in-memory
 * fakes. The globals below are shared by hook, routines and tests, so the fixture resets them
 * before a test, and a request must have completed by its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/file_loader.h"
#include "runtime/routine.h"
#include "runtime/snapshot.h"
#include "tests/harness/routine_harness.h"
#include "tests/runtime/runtime_helpers.h"
#include "tests/runtime/snapshot_files.h"

namespace {

using namespace Sim68k;
using Bytes = std::vector<uint8_t>;

// ---- What the tests observe -------------------------------------------------------------------

struct HookSeen {
    uint32_t pc;
    RunState state;
    // A copy of dispatchStack taken before the instruction runs, so later pushes and pops don't
    // change what was recorded.
    std::vector<int32_t> dispatch;
};
// Grows by one entry per hook call in any run state. Tests clear it just before a resume, so that
// what they search and count belongs to the resumed run alone.
std::vector<HookSeen> hooks;

// The save the probe requests: at the hook of this address, when the condition holds.
uint32_t saveAt = 0;
// An empty function means no condition. It is needed where one address is passed several times, as
// in the recursion, and unlike saveAt it stays set after the request.
std::function<bool()> saveWhen;
std::string saveName;
bool saveToCloud = true;
// A load the probe requests at the hook of this address.
uint32_t loadAt = 0;
std::string loadName;

// The machine at the moment the snapshot was taken.
Bytes memoryAtSave;
// Taken together with memoryAtSave. Index i matches registerFile[i], so 15 is the stack pointer
// that the tests also reach as A(7).
int32_t registersAtSave[16];

// What the head of gameMain saw right after a load.
struct AfterLoad {
    int32_t outermost = 0;
    // Both stacks as loadSnapshot left them, before the first re-entered call has used up any of
    // the resume stack.
    std::vector<int32_t> dispatch, resume;
    RunState state = Running;
    bool memoryRestored = false;
    bool registersRestored = false;
};
std::vector<AfterLoad> loads;

// What the instruction that was about to run saw when it ran after a resume.
struct AtInnermost {
    // Copied inside the body of the step at 0x80302, so after its hook, when the resume should be
    // over: the resume stack used up and the state back to Running.
    std::vector<int32_t> dispatch, resume;
    RunState state;
};
std::vector<AtInnermost> innermost;

// The part of the instruction hook that serves snapshot requests, as the hook does it: nothing
// while stopping or resuming, a load stops the game, a save is written outside interrupts.
void snapshotHook() {
    // Recorded before the early return below, because the tests also check which hooks pass while
    // the game is resuming.
    hooks.push_back({programCounter, runState, dispatchStack});
    if (runState == Stopping || runState == Resuming) return;
    if (saveAt != 0 && programCounter == saveAt && (!saveWhen || saveWhen())) {
        EXPECT_TRUE(requestSnapshotSave(saveName, saveToCloud));
        // One request per setting. The address may be passed again, by a deeper level of the
        // recursion or by the resumed run, and would otherwise save once more and overwrite the
        // first file.
        saveAt = 0;
    }
    if (loadAt != 0 && programCounter == loadAt) {
        EXPECT_TRUE(requestSnapshotLoad(loadName, true));
        loadAt = 0;
    }
    // Looked at on every hook that gets this far, not just the one that made the request, so a
    // save held back by an interrupt is taken at a later instruction.
    switch (pendingSnapshotRequest()) {
        case SnapshotRequestType::Load:
            // The load itself does not happen here. Stopping unwinds the active routines first,
            // and the head of gameMain loads when it is entered again with an empty dispatch
            // stack.
            runState = Stopping;
            break;
        case SnapshotRequestType::Save:
            if (!inInterrupt) {
                // Copied right before the save with no instruction in between, so these copies and
                // the image describe the same moment.
                memoryAtSave.assign(emulatedMemory, emulatedMemory + kMemorySize);
                for (int i = 0; i < 16; ++i) registersAtSave[i] = registerFile[i].value;
                saveSnapshot();
            }
            break;
        case SnapshotRequestType::None:
            break;
    }
}

// ---- A small game: gameMain, three routines calling each other, and a recursion ---------------

using runtimetest::bump;

// 1: gameMain, at its end, calls a routine that calls the pusher below; 2: gameMain calls the
// pusher itself; 3: gameMain calls a routine whose callee returns into a routine that makes a
// call of its own; 0: none of these.
int returnIntoPath = 0;

void snapshotMain(uint32_t entry) {
    // Collecting the labels also enters this routine, and that pass must not take a pending load.
    if (!labelCollection.load()) {
        if (const int32_t saved = loadSnapshot(); saved > 0) {
            AfterLoad seen;
            seen.outermost = saved;
            seen.dispatch = dispatchStack;
            seen.resume = resumeStack;
            seen.state = runState;
            // The size test comes first because memoryAtSave is empty when the test made no save,
            // and comparing a full memory's worth of bytes would then read past its end.
            seen.memoryRestored = memoryAtSave.size() == kMemorySize &&
                                  std::memcmp(memoryAtSave.data(), emulatedMemory, kMemorySize) == 0;
            seen.registersRestored = true;
            for (int i = 0; i < 16; ++i) {
                seen.registersRestored &= registerFile[i].value == registersAtSave[i];
            }
            loads.push_back(std::move(seen));
            // The outermost address replaces the normal entry, so the steps start at the saved
            // call. With the chain 0x80002, 0x80102, 0x80202, 0x80302 gameMain starts at 0x80002
            // and makes its call again, which leads into the next level.
            entry = static_cast<uint32_t>(saved);
        }
    }
    VX_BEGIN(entry);
    VX_STEP(0x80000) { bump(0); }
    VX_STEP(0x80002) { VX_CALL(0x80100); }
    VX_STEP(0x80006) { bump(0, 0x100); }
    // D7 is the wanted depth of the recursion. At 0 the recursion is skipped, and tests that don't
    // set D7 go straight on to 0x80010.
    VX_STEP(0x80008) { if (D(7).value == 0) VX_JUMP(0x80010); }
    VX_STEP(0x8000A) { D(6).value = D(7).value; }
    VX_STEP(0x8000C) { VX_CALL(0x80400); }
    // Path 0 ends at 0x8001C. Path 1 falls through to the call at 0x80014, path 2 jumps to 0x80018
    // and path 3 to 0x8001E, so a run takes at most one of these calls.
    VX_STEP(0x80010) { if (returnIntoPath == 0) VX_JUMP(0x8001C); }
    VX_STEP(0x80012) {
        if (returnIntoPath >= 2) VX_JUMP(returnIntoPath == 2 ? 0x80018 : 0x8001E);
    }
    VX_STEP(0x80014) { VX_CALL(0x80600); }
    VX_STEP(0x80016) { VX_JUMP(0x8001C); }
    VX_STEP(0x80018) { VX_CALL(0x80700); }
    VX_STEP(0x8001C) { VX_RETURN; }
    VX_STEP(0x8001E) { VX_CALL(0x80A00); }
    VX_STEP(0x80022) { VX_RETURN; }
    VX_END;
}

// A routine that returns into addresses it pushed: its final return, then an entry of another
// routine, which goes on by a jump into a third. Called through one more routine or straight
// from gameMain.
void callsPusher(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80600) { bump(1, 0x10000); }
    VX_STEP(0x80602) { VX_CALL(0x80700); }
    VX_STEP(0x80606) { bump(1, 0x20000); }
    VX_STEP(0x80608) { VX_RETURN; }
    VX_END;
}

void pusher(uint32_t entry) {
    VX_BEGIN(entry);
    // Pushed first, so popped last. The return at 0x80706 takes 0x80800 and enters returnedInto,
    // the return at 0x80904 takes 0x8070A and comes back here, and the return at 0x8070C goes to
    // the caller.
    VX_STEP(0x80700) { pushLong(0x8070A); }
    VX_STEP(0x80702) { pushLong(0x80800); }
    // The amounts differ from step to step, so a step skipped or done twice after a resume shows
    // in the final register: 0x10000 and 0x20000 add up to 0x30000, while a repeated first step
    // would give 0x40000.
    VX_STEP(0x80704) { bump(2, 0x10000); }
    VX_STEP(0x80706) { VX_RETURN; }
    VX_STEP(0x8070A) { bump(2, 0x20000); }
    VX_STEP(0x8070C) { VX_RETURN; }
    VX_END;
}

void returnedInto(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80800) { bump(3, 0x10000); }
    // A jump into another routine takes a place in the dispatch stack as a call does: a save at
    // 0x80902 has 0x80802 as its last entry but one.
    VX_STEP(0x80802) { VX_JUMP(0x80900); }
    VX_END;
}

void jumpedInto(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80900) { bump(3, 0x20000); }
    VX_STEP(0x80902) { bump(4, 0x10000); }
    VX_STEP(0x80904) { VX_RETURN; }
    VX_END;
}

// callsReturner calls returnsIntoCaller, whose return enters callsFourth, which calls fourth and
// then returns to callsReturner's call.
void callsReturner(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80A00) { bump(1, 0x1000000); }
    VX_STEP(0x80A02) { VX_CALL(0x80B00); }
    VX_STEP(0x80A06) { bump(1, 0x2000000); }
    VX_STEP(0x80A08) { VX_RETURN; }
    VX_END;
}

void returnsIntoCaller(uint32_t entry) {
    VX_BEGIN(entry);
    // The return in the next step pops this address and enters callsFourth. The return address of
    // callsReturner's call, 0x80A06, stays below it on the stack and is taken by the return at
    // 0x80C08.
    VX_STEP(0x80B00) { pushLong(0x80C00); }
    VX_STEP(0x80B02) { VX_RETURN; }
    VX_END;
}

void callsFourth(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80C00) { bump(2, 0x1000000); }
    VX_STEP(0x80C02) { VX_CALL(0x80D00); }
    VX_STEP(0x80C06) { bump(2, 0x2000000); }
    VX_STEP(0x80C08) { VX_RETURN; }
    VX_END;
}

void fourth(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80D00) { bump(3, 0x1000000); }
    // First save point of the third path, with the second one instruction later at 0x80D04. Both
    // lie under the call at 0x80C02, which was itself reached through a return.
    VX_STEP(0x80D02) { bump(4, 0x1000000); }
    VX_STEP(0x80D04) { bump(5, 0x1000000); }
    VX_STEP(0x80D06) { VX_RETURN; }
    VX_END;
}

void level1(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80100) { bump(1); }
    VX_STEP(0x80102) { VX_CALL(0x80200); }
    VX_STEP(0x80106) { bump(1, 0x100); }
    VX_STEP(0x80108) { VX_RETURN; }
    VX_END;
}

void level2(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80200) { bump(2); }
    VX_STEP(0x80202) { VX_CALL(0x80300); }
    VX_STEP(0x80206) { bump(2, 0x100); }
    VX_STEP(0x80208) { VX_RETURN; }
    VX_END;
}

void level3(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80300) { bump(3); }
    VX_STEP(0x80302) {
        bump(4);
        // Skipped while no load has been seen, so the uninterrupted run, which passes here too,
        // leaves no entry.
        if (!loads.empty()) innermost.push_back({dispatchStack, resumeStack, runState});
    }
    VX_STEP(0x80304) { VX_RETURN; }
    VX_END;
}

// Calls itself until D6 counts down to 0: D7 dispatches are active at the deepest point.
void recurse(uint32_t entry) {
    VX_BEGIN(entry);
    VX_STEP(0x80400) {
        // With D7 at 63 the first entry brings D6 to 62 and the 63rd to 0. The call at 0x8000C and
        // 62 calls at 0x80404 are then active, which makes 63 dispatches.
        D(6).value -= 1;
        statusRegister = D(6).value == 0 ? kFlagZ : 0;
    }
    // A save made at this address falls between setting the zero flag and testing it. The resume
    // therefore depends on the restored status register: without the flag the recursion would go
    // one level deeper.
    VX_STEP(0x80402) { if (branchTaken(kEQ)) VX_JUMP(0x80408); }
    VX_STEP(0x80404) { VX_CALL(0x80400); }
    VX_STEP(0x80408) { bump(5); }
    VX_STEP(0x8040A) { VX_RETURN; }
    VX_END;
}

// The first entry is where gameMain starts. The one at 0x80500 has an address but no function,
// which gives the refusal tests a chain entry that no code can continue from.
const RoutineEntry kSnapshotRoutines[] = {
    {0x80000, "testMain", &snapshotMain}, {0x80100, "level1", &level1}, {0x80200, "level2", &level2},
    {0x80300, "level3", &level3},     {0x80400, "recurse", &recurse}, {0x80500, "unbuilt", nullptr},
    {0x80600, "callsPusher", &callsPusher}, {0x80700, "pusher", &pusher},
    {0x80800, "returnedInto", &returnedInto}, {0x80900, "jumpedInto", &jumpedInto},
    {0x80A00, "callsReturner", &callsReturner}, {0x80B00, "returnsIntoCaller", &returnsIntoCaller},
    {0x80C00, "callsFourth", &callsFourth}, {0x80D00, "fourth", &fourth},
};

// ---- Fake cloud and data folder ---------------------------------------------------------------

std::map<std::string, Bytes> cloud;
// Makes a write fail before it touches the map, so a test can tell a failed save by the missing
// file.
bool cloudWritesFail = false;
std::vector<std::string> crcStoredFor;

// A missing file and an empty one both return false. Only the missing one leaves the caller's
// buffer as it was.
bool fakeReadCloud(const std::string& name, Bytes& data) {
    auto it = cloud.find(name);
    if (it == cloud.end()) return false;
    data = it->second;
    return !data.empty();
}
bool fakeWriteCloud(const std::string& name, const void* data, size_t size) {
    if (cloudWritesFail) return false;
    const auto* p = static_cast<const uint8_t*>(data);
    cloud[name] = Bytes(p, p + size);
    return true;
}
bool fakeCloudExists(const std::string& name) { return cloud.count(name) != 0; }
// Keeps the names in the order of the calls, so tests can check both which save reached this step
// and that a refused one did not.
void fakeStoreCrc(const std::string& name) { crcStoredFor.push_back(name); }

// Serves data files out of a map and refuses writes and everything about user files. A test places
// its snapshots straight into the map.
class FakeDataFolder final : public IFileLoader {
public:
    std::map<std::string, Bytes> files;
    std::vector<std::string> reads;
    bool readDataFile(const std::string& name, Bytes& data) override {
        // Noted before the lookup, so a request for a file that isn't there is recorded as well.
        reads.push_back(name);
        auto it = files.find(name);
        if (it == files.end()) return false;
        data = it->second;
        // An empty file counts as read here, unlike in the cloud fake, so the loading code has to
        // refuse the empty data itself.
        return true;
    }
    bool writeDataFile(const std::string&, const Bytes&) override { return false; }
    bool dataFileExists(const std::string& name) override { return files.count(name) != 0; }
    bool readUserFile(const std::string&, Bytes&) override { return false; }
    bool writeUserFile(const std::string&, const Bytes&) override { return false; }
    bool userFileExists(const std::string&) override { return false; }
};

using vxtest::deflateImage;
using vxtest::imageWithChain;
using vxtest::inflateImage;

// The bytes 02 00 08 00 give 0x00080002. Each byte is widened to 32 unsigned bits before its
// shift, so a high byte of 0x80 or more does not run into a sign bit. Offset + 3 must lie inside
// the image.
uint32_t little32(const Bytes& image, size_t offset) {
    return uint32_t{image[offset]} | (uint32_t{image[offset + 1]} << 8) |
           (uint32_t{image[offset + 2]} << 16) | (uint32_t{image[offset + 3]} << 24);
}

// The image has a fixed number of chain slots and leaves the unused ones 0. Dropping zeros from
// the back gives the real length, while a zero between two entries would stay and fail the
// comparison.
std::vector<uint32_t> chainOf(const Bytes& image) {
    std::vector<uint32_t> chain;
    for (size_t i = 0; i < SnapshotImage::kChainEntries; ++i) {
        chain.push_back(little32(image, SnapshotImage::kChainOffset + 4 * i));
    }
    while (!chain.empty() && chain.back() == 0) chain.pop_back();
    return chain;
}

class Snapshot : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        useRoutines(kSnapshotRoutines);
        // A fault in the labels of the small game would make the results of the tests below
        // meaningless, so it ends the test here.
        ASSERT_TRUE(labelFaults().empty());
        hookProbe = &snapshotHook;
        hooks.clear();
        loads.clear();
        innermost.clear();
        memoryAtSave.clear();
        saveAt = 0;
        returnIntoPath = 0;
        saveWhen = nullptr;
        saveName = "test.bin";
        saveToCloud = true;
        loadAt = 0;
        cloud.clear();
        cloudWritesFail = false;
        crcStoredFor.clear();
        // Assigns the whole structure: callbacks not listed, such as keepLocalSave, go back to
        // their defaults, so one set by an earlier test is gone.
        snapshotStorage = {&fakeReadCloud, &fakeWriteCloud, &fakeCloudExists, &fakeStoreCrc};
        setFileLoader(&dataFolder_);
        ASSERT_FALSE(snapshotRequestPending()) << "a request leaked from an earlier test";
    }
    void TearDown() override {
        // A request left pending would make the next test's requests be refused, so it is reported
        // in the test that caused it.
        EXPECT_FALSE(snapshotRequestPending()) << "every request must complete";
        snapshotStorage = {};
        // The loader is a member of this fixture, so the pointer must be dropped before the
        // fixture is destroyed.
        setFileLoader(nullptr);
        RoutineTest::TearDown();
    }

    // As the game thread's loop enters the game.
    void runGame() {
        // Registers and memory stay as the test prepared them, and a pending load is taken up at
        // the head of gameMain. The call returns when the small game has ended.
        runState = Running;
        snapshotMain(kGameMainEntry);
    }

    // The machine at one moment, to compare the live one with later.
    struct Final {
        int32_t registers[16];
        uint32_t sr;
        Bytes memory;
        // Compares the sixteen registers and the status register. The supervisor stack pointer
        // isn't captured, so a test that cares about it has to look itself.
        bool registersMatch() const {
            for (int i = 0; i < 16; ++i) {
                if (registerFile[i].value != registers[i]) return false;
            }
            return statusRegister == sr;
        }
        bool memoryMatches() const {
            return std::memcmp(memory.data(), emulatedMemory, kMemorySize) == 0;
        }
    };
    // Reuses the buffer of `f`: these are 16 MB each.
    static void capture(Final& f) {
        for (int i = 0; i < 16; ++i) f.registers[i] = registerFile[i].value;
        f.sr = statusRegister;
        f.memory.assign(emulatedMemory, emulatedMemory + kMemorySize);
    }

    // Replaces everything a load restores with something else.
    void clobberMachine() {
        // None of these fill values equals what the tests set up, so a match after the load comes
        // from the snapshot and not from leftovers of the run before.
        std::memset(emulatedMemory, 0xA5, kMemorySize);
        for (int i = 0; i < 16; ++i) registerFile[i].value = 0x5A5A0000 + i;
        supervisorStackPointer.value = 0x1234;
        statusRegister = kFlagV;
    }

    void setUpRegisters() {
        D(5).value = 0x12345678;
        A(3).value = static_cast<int32_t>(0xCAFEBABE);
        statusRegister = kFlagX | kFlagN;
        pokeLong(0x100000, 0xDEADBEEF);
        // The last four bytes of memory, which would be lost if an image stopped short of the top.
        pokeLong(0xFFFFFC, 0x01020304);
    }

    FakeDataFolder dataFolder_;
};

// ---- Save, load and resume ---------------------------------------------------------------------

TEST_F(Snapshot, ResumeContinuesTheSavedChainAndEndsLikeTheUninterruptedRun) {
    struct Case {
        const char* what;
        uint32_t saveAt;
        std::vector<int32_t> chain;  // as saved, innermost last
        int returnIntoPath = 0;
    };
    // Inside a routine a return entered, the call whose return loop entered it stays in the
    // chain: without it the resume enters the pusher from gameMain's call and then makes the
    // inner call a second time (or, called from gameMain, the chain does not start there).
    const Case cases[] = {
        {"three calls deep", 0x80302, {0x80002, 0x80102, 0x80202, 0x80302}},
        {"two deep, after a return", 0x80206, {0x80002, 0x80102, 0x80206}},
        {"no dispatch active, first instruction", 0x80000, {0x80000}},
        {"no dispatch active, after a call", 0x80006, {0x80006}},
        {"in a routine a return entered, called through a routine", 0x80902,
         {0x80014, 0x80602, 0x80706, 0x80802, 0x80902}, 1},
        {"in a routine a return entered, called from gameMain", 0x80902,
         {0x80018, 0x80706, 0x80802, 0x80902}, 2},
    };
    // Declared outside the loop so that its memory buffer is allocated once and reused for all
    // cases.
    Final uninterrupted;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetMachineState();
        registerFile[15].value = vxtest::kTestStackTop;
        supervisorStackPointer.value = vxtest::kTestStackTop - 0x1000;
        setUpRegisters();
        loads.clear();
        innermost.clear();
        returnIntoPath = c.returnIntoPath;
        // The run goes on to its end after the save, so one run yields both the snapshot and the
        // final machine that the resumed run has to match.
        saveAt = c.saveAt;
        saveName = "resume.bin";
        runGame();
        ASSERT_EQ(lastSnapshotResult(), SnapshotResult::Succeeded);
        ASSERT_EQ(cloud.count("resume.bin"), 1u);
        const Bytes image = inflateImage(cloud["resume.bin"]);
        std::vector<uint32_t> expectedChain(c.chain.begin(), c.chain.end());
        EXPECT_EQ(chainOf(image), expectedChain);
        capture(uninterrupted);

        clobberMachine();
        hooks.clear();
        ASSERT_TRUE(requestSnapshotLoad("resume.bin", true));
        runGame();

        ASSERT_EQ(loads.size(), 1u);
        const AfterLoad& seen = loads[0];
        EXPECT_EQ(seen.outermost, c.chain.front());
        EXPECT_TRUE(seen.memoryRestored);
        EXPECT_TRUE(seen.registersRestored);
        const std::vector<int32_t> dispatch(c.chain.begin(), c.chain.end() - 1);
        // Innermost first, so the next address to re-enter is at the back. For the three calls
        // deep, dispatch is 0x80002, 0x80102, 0x80202 and resume is 0x80302, 0x80202, 0x80102. The
        // outermost is missing because loadSnapshot returned it and gameMain enters there
        // directly.
        const std::vector<int32_t> resume(c.chain.rbegin(), c.chain.rend() - 1);
        EXPECT_EQ(seen.dispatch, dispatch);
        EXPECT_EQ(seen.resume, resume);
        // A chain of one address has nothing to re-enter, so the game runs at once.
        EXPECT_EQ(seen.state, c.chain.size() > 1 ? Resuming : Running);

        // The re-entered transfers pass their hooks while resuming; the first instruction
        // performed is the one that was about to run, once, with its hook.
        std::vector<uint32_t> resumingHooks;
        // The size of the list stands for not found. The assertion below catches that before the
        // index is used.
        size_t firstRunning = hooks.size();
        for (size_t i = 0; i < hooks.size(); ++i) {
            if (hooks[i].state == Resuming) resumingHooks.push_back(hooks[i].pc);
            if (hooks[i].state == Running && firstRunning == hooks.size()) firstRunning = i;
        }
        EXPECT_EQ(resumingHooks, std::vector<uint32_t>(c.chain.begin(), c.chain.end() - 1));
        ASSERT_LT(firstRunning, hooks.size());
        EXPECT_EQ(hooks[firstRunning].pc, static_cast<uint32_t>(c.chain.back()));
        // Counts the hooks in every state, so it also fails if the saved instruction passed a hook
        // while resuming and then again while running.
        EXPECT_EQ(std::count_if(hooks.begin(), hooks.end(),
                                [&](const HookSeen& h) { return h.pc == static_cast<uint32_t>(c.chain.back()); }),
                  1);
        if (c.saveAt == 0x80302) {
            ASSERT_EQ(innermost.size(), 1u);
            EXPECT_EQ(innermost[0].dispatch, dispatch) << "the dispatch entries are all in place";
            EXPECT_TRUE(innermost[0].resume.empty());
            EXPECT_EQ(innermost[0].state, Running);
        }

        EXPECT_EQ(runState, Running);
        EXPECT_TRUE(dispatchStack.empty());
        EXPECT_TRUE(resumeStack.empty());
        EXPECT_TRUE(uninterrupted.registersMatch());
        EXPECT_TRUE(uninterrupted.memoryMatches());
        EXPECT_EQ(static_cast<uint32_t>(A(7).value), vxtest::kTestStackTop) << "every marker popped";
    }
}

// A return into a pushed address enters a routine that goes on into another, by a call or by a
// jump, and the snapshot is saved in that other one. After the resume every instruction sees the
// dispatch stack the uninterrupted run had there (host services read its last entry), and a
// second snapshot saved after the resume resumes to the uninterrupted run's end: with an entry
// short, that chain skips the call into the routine it was saved in, and the resume makes the
// call again from its start.
TEST_F(Snapshot, ResumeInsideARoutineAReturnEnteredKeepsTheUninterruptedDispatchStack) {
    struct Case {
        const char* what;
        int returnIntoPath;
        uint32_t firstSave, secondSave;
        std::vector<uint32_t> chain;  // of the first save
    };
    const Case cases[] = {
        {"called by the routine the return entered", 3, 0x80D02, 0x80D04,
         {0x8001E, 0x80A02, 0x80B02, 0x80C02, 0x80D02}},
        {"jumped to by the routine the return entered", 1, 0x80902, 0x80904,
         {0x80014, 0x80602, 0x80706, 0x80802, 0x80902}},
    };
    using Seen = std::vector<std::pair<uint32_t, std::vector<int32_t>>>;
    // The instructions from the first one performed at `pc` on, with their dispatch stacks.
    auto from = [](uint32_t pc) {
        // Needs the state as well as the address, because a re-entered call passes its hook while
        // resuming without being performed. The result is empty if the address was never
        // performed.
        Seen seen;
        auto first = std::find_if(hooks.begin(), hooks.end(), [pc](const HookSeen& h) {
            return h.state == Running && h.pc == pc;
        });
        for (; first != hooks.end(); ++first) seen.emplace_back(first->pc, first->dispatch);
        return seen;
    };
    Final uninterrupted;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetMachineState();
        registerFile[15].value = vxtest::kTestStackTop;
        supervisorStackPointer.value = vxtest::kTestStackTop - 0x1000;
        setUpRegisters();
        cloud.clear();
        returnIntoPath = c.returnIntoPath;
        saveAt = c.firstSave;
        saveName = "first.bin";
        hooks.clear();
        runGame();
        ASSERT_EQ(cloud.count("first.bin"), 1u);
        EXPECT_EQ(chainOf(inflateImage(cloud["first.bin"])), c.chain);
        capture(uninterrupted);
        // Both expected lists come from the one uninterrupted run, whose hooks are cleared below
        // before the first resume.
        const Seen afterFirst = from(c.firstSave);
        const Seen afterSecond = from(c.secondSave);
        // Also catches a first save point that was never reached, since its list would then be
        // empty.
        ASSERT_GT(afterFirst.size(), afterSecond.size()) << "the second save point comes later";

        struct Resume {
            const char* file;
            uint32_t at;
            const Seen& expected;
            // Address of a save to make during this resumed run, or 0 for none.
            uint32_t saveAfter;
        };
        // The order matters: the first resume writes second.bin while it runs, and the second one
        // loads it. The cloud was cleared for this case, so that file can't come from an earlier
        // one.
        for (const Resume& r : {Resume{"first.bin", c.firstSave, afterFirst, c.secondSave},
                                Resume{"second.bin", c.secondSave, afterSecond, 0}}) {
            SCOPED_TRACE(r.file);
            ASSERT_EQ(cloud.count(r.file), 1u);
            clobberMachine();
            hooks.clear();
            saveAt = r.saveAfter;
            saveName = "second.bin";
            ASSERT_TRUE(requestSnapshotLoad(r.file, true));
            runGame();
            EXPECT_EQ(from(r.at), r.expected);
            EXPECT_EQ(runState, Running);
            EXPECT_TRUE(dispatchStack.empty());
            EXPECT_TRUE(resumeStack.empty());
            EXPECT_TRUE(uninterrupted.registersMatch());
            EXPECT_TRUE(uninterrupted.memoryMatches());
            EXPECT_EQ(static_cast<uint32_t>(A(7).value), vxtest::kTestStackTop)
                << "every marker popped";
        }
    }
}

TEST_F(Snapshot, ImageHoldsRegistersLittleEndianAndTheChainAfterThem) {
    D(0).value = 0;  // the game's first instruction makes it 1 before the save
    statusRegister = 0x2715;  // supervisor: the calls below use the supervisor stack
    supervisorStackPointer.value = 0x7E000;
    pokeLong(0x100000, 0xDEADBEEF);
    // Three calls are active here. Each pushed four bytes, which is why the supervisor stack
    // pointer is expected 12 below 0x7E000, at 0x7DFF4.
    saveAt = 0x80302;
    saveName = "levelstart.bin";
    runGame();
    ASSERT_EQ(cloud.count("levelstart.bin"), 1u);
    const Bytes image = inflateImage(cloud["levelstart.bin"]);
    const uint8_t d0[] = {0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(image.data() + SnapshotImage::kRegistersOffset, d0, 4), 0);
    // Registers are stored as 32-bit values one after the other, so the last of the sixteen starts
    // 60 bytes in.
    EXPECT_EQ(little32(image, SnapshotImage::kRegistersOffset + 4 * 15),
              static_cast<uint32_t>(registersAtSave[15]));
    EXPECT_EQ(little32(image, SnapshotImage::kSupervisorStackOffset), 0x7E000u - 12);
    EXPECT_EQ(little32(image, SnapshotImage::kStatusRegisterOffset), 0x2715u);
    EXPECT_EQ(little32(image, SnapshotImage::kChainOffset), 0x80002u);
    EXPECT_EQ(image[0x100000], 0xDE) << "memory is stored as it is, big-endian";
    EXPECT_EQ(image[0x100003], 0xEF);
    EXPECT_EQ(crcStoredFor, std::vector<std::string>{"levelstart.bin"});
}

TEST_F(Snapshot, ChainOfSixtyFourEntriesIsSavedAndResumedWholeButNoMore) {
    // 63 dispatches active fill the chain exactly; one more does not fit and the save is refused.
    D(7).value = 63;
    saveAt = 0x80402;
    // The address is passed once per level on the way down, and D6 is 0 there at the deepest level
    // alone.
    saveWhen = [] { return D(6).value == 0; };
    runGame();
    ASSERT_EQ(lastSnapshotResult(), SnapshotResult::Succeeded);
    const Bytes image = inflateImage(cloud["test.bin"]);
    const std::vector<uint32_t> chain = chainOf(image);
    // The 63 active dispatches plus the instruction about to run. The first is the call from
    // gameMain, the next 62 are the recursion's own call, and the last is the branch at 0x80402.
    ASSERT_EQ(chain.size(), 64u);
    EXPECT_EQ(chain.front(), 0x8000Cu);
    EXPECT_EQ(chain[1], 0x80404u);
    EXPECT_EQ(chain.back(), 0x80402u);
    Final uninterrupted;
    capture(uninterrupted);
    EXPECT_EQ(D(5).value, 63);

    clobberMachine();
    ASSERT_TRUE(requestSnapshotLoad("test.bin", true));
    runGame();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].dispatch.size(), 63u);
    EXPECT_EQ(loads[0].resume.size(), 63u);
    EXPECT_EQ(D(5).value, 63);
    EXPECT_TRUE(uninterrupted.memoryMatches());

    resetMachineState();
    registerFile[15].value = vxtest::kTestStackTop;
    cloud.clear();
    // One level more makes 64 dispatches and so 65 entries. The condition set above still holds
    // back the save until D6 reaches 0.
    D(7).value = 64;
    saveAt = 0x80402;
    runGame();
    EXPECT_EQ(lastSnapshotResult(), SnapshotResult::Failed);
    EXPECT_TRUE(cloud.empty());
    EXPECT_EQ(D(5).value, 64) << "the game went on unharmed";
    EXPECT_EQ(crcStoredFor.size(), 1u) << "a refused save checks nothing";
}

TEST_F(Snapshot, SaveOutcomesAreReported) {
    // A failed cloud write is a failure; a save without the cloud stores nothing and succeeds.
    cloudWritesFail = true;
    saveAt = 0x80302;
    runGame();
    EXPECT_EQ(lastSnapshotResult(), SnapshotResult::Failed);
    EXPECT_TRUE(cloud.empty());

    cloudWritesFail = false;
    // Set again because the hook cleared it when it made the first request.
    saveAt = 0x80302;
    saveToCloud = false;
    saveName = "party0.bin";
    runGame();
    EXPECT_EQ(lastSnapshotResult(), SnapshotResult::Succeeded);
    EXPECT_TRUE(cloud.empty());
    EXPECT_TRUE(dataFolder_.files.empty());
    ASSERT_FALSE(crcStoredFor.empty());
    EXPECT_EQ(crcStoredFor.back(), "party0.bin");

    // Whoever makes the files of those names is handed the same image a cloud save writes.
    static std::map<std::string, Bytes> kept;
    // The map is static so that the callback below can use it without capturing anything. It
    // therefore outlives the test and has to be emptied in case the test is repeated in the same
    // process.
    kept.clear();
    snapshotStorage.keepLocalSave = [](const std::string& name, const void* data, size_t size) {
        kept[name].assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    };
    // saveToCloud is still false from the save before, so this one differs from it just by the
    // callback.
    saveAt = 0x80302;
    saveName = "party1.bin";
    runGame();
    EXPECT_EQ(lastSnapshotResult(), SnapshotResult::Succeeded);
    EXPECT_TRUE(cloud.empty()) << "still not to the cloud";
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(kept.count("party1.bin"), 1u);
    const Bytes image = inflateImage(kept["party1.bin"]);
    ASSERT_EQ(image.size(), SnapshotImage::kSize);
    ASSERT_FALSE(chainOf(image).empty());
    EXPECT_EQ(chainOf(image).back(), 0x80302u) << "saved where it was asked for";
    ASSERT_EQ(memoryAtSave.size(), kMemorySize);
    EXPECT_EQ(std::memcmp(image.data(), memoryAtSave.data(), kMemorySize), 0);
    EXPECT_EQ(crcStoredFor.back(), "party1.bin");
}

// ---- Requests ----------------------------------------------------------------------------------

TEST_F(Snapshot, SecondRequestIsRefusedWhilePendingAndAcceptedAfterwards) {
    // A chain of one address lets the load complete without running the game: it leaves nothing to
    // resume.
    dataFolder_.files["mainmenu.bin"] = deflateImage(imageWithChain({0x80006}));
    ASSERT_TRUE(requestSnapshotLoad("mainmenu.bin", false));
    EXPECT_FALSE(requestSnapshotSave("other.bin", true));
    EXPECT_FALSE(requestSnapshotLoad("intro.bin", false));
    EXPECT_EQ(pendingSnapshotRequest(), SnapshotRequestType::Load);
    EXPECT_EQ(loadSnapshot(), 0x80006);
    // The refused request for the other file must not have led to a read of it.
    EXPECT_EQ(dataFolder_.reads, std::vector<std::string>{"mainmenu.bin"});
    EXPECT_FALSE(snapshotRequestPending());
    EXPECT_EQ(lastSnapshotResult(), SnapshotResult::Succeeded);

    EXPECT_TRUE(requestSnapshotSave("party1.bin", false));
    // No game runs here, so the test supplies the address of the instruction about to run. With an
    // empty dispatch stack it is the whole chain.
    programCounter = 0x80000;
    saveSnapshot();
    EXPECT_FALSE(snapshotRequestPending());
}

TEST_F(Snapshot, ALoadsOutcomeOutlivesTheSavesAfterIt) {
    // Whoever waited for a load reads its own outcome, even when a save ended before it looked.
    dataFolder_.files["mainmenu.bin"] = deflateImage(imageWithChain({0x80006}));
    ASSERT_TRUE(requestSnapshotLoad("mainmenu.bin", false));
    EXPECT_EQ(loadSnapshot(), 0x80006);
    // Makes the later save end differently from the load, so a shared result would show up.
    cloudWritesFail = true;
    ASSERT_TRUE(requestSnapshotSave("party1.bin", true));
    programCounter = 0x80000;
    saveSnapshot();
    EXPECT_EQ(lastSnapshotResult(), SnapshotResult::Failed);
    EXPECT_EQ(lastSnapshotLoadResult(), SnapshotResult::Succeeded);
}

TEST_F(Snapshot, RequestsRacingFromManyThreadsAcceptExactlyOne) {
    constexpr int kThreads = 8;
    for (int round = 0; round < 50; ++round) {
        std::atomic<bool> go{false};
        std::atomic<int> accepted{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The thread number is captured by value because the loop changes it while the threads
            // run. The flag makes them wait until all are started, so that their requests overlap.
            threads.emplace_back([&, t] {
                while (!go.load()) std::this_thread::yield();
                const bool ok = (t % 2 == 0) ? requestSnapshotSave("race.bin", false)
                                             : requestSnapshotLoad("race.bin", false);
                if (ok) accepted.fetch_add(1);
            });
        }
        go = true;
        for (std::thread& t : threads) t.join();
        ASSERT_EQ(accepted.load(), 1) << "round " << round;
        // Complete whichever was accepted (the load has no file and fails).
        programCounter = 0x80000;
        // Both are called because the test doesn't know which kind won. With one request pending,
        // one of the two calls has nothing to do.
        saveSnapshot();
        loadSnapshot();
        ASSERT_FALSE(snapshotRequestPending());
    }
}

TEST_F(Snapshot, OnlyPlainNamesAreAccepted) {
    struct Case {
        std::string name;
        bool accepted;
    };
    // Names of 64 characters pass and 65 are refused. The last name is built with its length,
    // because otherwise the string would end at the zero byte and be the acceptable name a.
    const Case cases[] = {
        {"levelstart_p2p.bin", true}, {"newgame0.bin", true}, {"Sim68kSnapshot.bin", true},
        {std::string(64, 'a'), true}, {"", false},            {std::string(65, 'a'), false},
        {"../options.bin", false},    {"a/b.bin", false},     {"a\\b.bin", false},
        {"..", false},                {".hidden", false},     {"two words.bin", false},
        {"tab\t.bin", false},         {"\xC3\xA9.bin", false}, {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(requestSnapshotLoad(c.name, true), c.accepted) << c.name;
        EXPECT_EQ(snapshotRequestPending(), c.accepted) << c.name;
        // An accepted request has to be completed before the next one, which would else be refused
        // for being second and not for its name.
        if (c.accepted) loadSnapshot();  // no such file: completes as failed
        EXPECT_EQ(requestSnapshotSave(c.name, true), c.accepted) << c.name;
        if (c.accepted) {
            programCounter = 0x80000;
            saveSnapshot();
        }
        EXPECT_FALSE(snapshotRequestPending());
    }
}

TEST_F(Snapshot, CloudFileExistsAsksTheCloud) {
    cloud["levelstart.bin"] = {1};
    EXPECT_TRUE(cloudFileExists("levelstart.bin"));
    EXPECT_FALSE(cloudFileExists("levelstart_local.bin"));
    // Without a callback the answer is no, even though the fake cloud still holds the file.
    snapshotStorage.cloudFileExists = nullptr;
    EXPECT_FALSE(cloudFileExists("levelstart.bin"));
}

// ---- Refused snapshots -------------------------------------------------------------------------

TEST_F(Snapshot, BadFileLeavesTheMachineAsItWasAndCompletesTheRequest) {
    const Bytes good = deflateImage(imageWithChain({0x80002, 0x80102, 0x80202, 0x80302}));
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    Bytes tampered = good;
    // Flips a single bit in the middle and keeps the length, so the damage has to be noticed in
    // the content.
    tampered[tampered.size() / 2] ^= 0x40;
    Bytes shortImage(SnapshotImage::kSize - 4);
    Bytes longImage(SnapshotImage::kSize + 4);

    struct Case {
        const char* what;
        bool present;
        Bytes file;
        bool loads;
    };
    // The first case must load, which shows that the way the files are built is not what gets the
    // others refused. In the chain cases the address 0x80104 lies within the call at 0x80102,
    // which reaches to 0x80106.
    const std::vector<Case> cases = {
        {"a good file (control)", true, good, true},
        {"missing", false, {}, false},
        {"empty", true, {}, false},
        {"truncated", true, truncated, false},
        {"tampered", true, tampered, false},
        {"not zlib at all", true, Bytes(1000, 0x55), false},
        {"inflates short", true, deflateImage(shortImage), false},
        {"inflates long", true, deflateImage(longImage), false},
        {"empty chain", true, deflateImage(imageWithChain({})), false},
        {"chain inside an instruction", true, deflateImage(imageWithChain({0x80002, 0x80104})), false},
        {"chain below the code", true, deflateImage(imageWithChain({0x80002, 0x1000})), false},
        {"chain past memory", true, deflateImage(imageWithChain({0x80002, 0x1000000})), false},
        {"chain into an unbuilt routine", true, deflateImage(imageWithChain({0x80002, 0x80500})), false},
        {"chain not starting in gameMain", true, deflateImage(imageWithChain({0x80102, 0x80302})), false},
    };
    Final before;
    for (bool fromCloud : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fromCloud ? " (cloud)" : " (data folder)"));
            resetMachineState();
            setUpRegisters();
            capture(before);
            cloud.clear();
            dataFolder_.files.clear();
            // Puts the file only where the request will look. A missing file differs from an empty
            // one by having no entry at all.
            if (c.present) (fromCloud ? cloud : dataFolder_.files)["snap.bin"] = c.file;

            ASSERT_TRUE(requestSnapshotLoad("snap.bin", fromCloud));
            const int32_t outermost = loadSnapshot();
            EXPECT_FALSE(snapshotRequestPending());
            if (c.loads) {
                EXPECT_EQ(outermost, 0x80002);
                EXPECT_EQ(lastSnapshotResult(), SnapshotResult::Succeeded);
                // The successful load has left the stacks filled for a resume that no game carries
                // out. Left like this, the next load would find a dispatch active and stay
                // pending.
                dispatchStack.clear();
                resumeStack.clear();
                runState = Running;
                continue;
            }
            EXPECT_EQ(outermost, 0);
            EXPECT_EQ(lastSnapshotResult(), SnapshotResult::Failed);
            EXPECT_EQ(runState, Running);
            EXPECT_TRUE(dispatchStack.empty());
            EXPECT_TRUE(resumeStack.empty());
            EXPECT_TRUE(before.registersMatch());
            // The whole memory is compared, so a load that copied part of an image before finding
            // it bad would fail here.
            EXPECT_TRUE(before.memoryMatches());
        }
    }
}

TEST_F(Snapshot, LoadOfABadFileNeverStopsTheRunningGame) {
    // Without a snapshot the run ends with these values.
    runGame();
    Final plain;
    capture(plain);

    resetMachineState();
    registerFile[15].value = vxtest::kTestStackTop;
    const Bytes good = deflateImage(imageWithChain({0x80002}));
    // Cuts off the stream's closing checksum and the last bytes of compressed data, so the
    // beginning of the file still inflates.
    cloud["bad.bin"] = Bytes(good.begin(), good.end() - 8);
    loadAt = 0x80302;
    loadName = "bad.bin";
    runGame();
    // No entry means gameMain's head never received a loaded machine, so the game was neither
    // stopped nor started again.
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(lastSnapshotResult(), SnapshotResult::Failed);
    EXPECT_EQ(runState, Running) << "the hook was told no load is pending";
    // The final registers equal those of the run without a request, so no step was lost or
    // repeated because of the failed load.
    EXPECT_TRUE(plain.registersMatch());
}

TEST_F(Snapshot, LoadWaitsForTheGameThreadsOwnEntry) {
    // A dispatch into gameMain's text passes its head with a dispatch active: the load stays
    // pending until the hook has unwound the game.
    cloud["snap.bin"] = deflateImage(imageWithChain({0x80006}));
    ASSERT_TRUE(requestSnapshotLoad("snap.bin", true));
    // Stands in for a routine that is still active. The load must return 0 and keep its request,
    // and it succeeds once the stack is empty.
    dispatchStack = {0x80302};
    EXPECT_EQ(loadSnapshot(), 0);
    EXPECT_TRUE(snapshotRequestPending());
    dispatchStack.clear();
    EXPECT_EQ(loadSnapshot(), 0x80006);
    EXPECT_FALSE(snapshotRequestPending());
}

}  // namespace
