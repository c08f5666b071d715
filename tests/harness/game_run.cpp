/*
 * Drives the emulated game from a probe that runs at its instructions: tick counts them, decides
 * when a vertical blank is due and calls nextFrame, which feeds input, runs the test's callback
 * and either raises the blank or stops the machine. The hooks carry no object of their own, so
 * they reach the run through one shared pointer. A run goes in order: construct, freshMachine,
 * bootToFrontEnd, then enterLevelOne or enterLevelOneWithPartner. The destructor puts back the
 * process-wide loader, hooks and storage that the constructor replaced.
 */
#include "tests/harness/game_run.h"

#include <algorithm>
#include <cmath>

#include "chips/copper.h"
#include "game/flow/flow_calls.h"
#include "game/display/display_vars.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend_vars.h"
#include "game/registry.h"
#include "platform/file_loader.h"
#include "runtime/boot.h"
#include "runtime/machine.h"
#include "runtime/port_mailbox.h"
#include "runtime/routine.h"
#include "services/front_end_signals.h"
#include "services/host_services.h"
#include "tests/harness/game_addresses.h"
#include "tests/harness/mix.h"
#include "tests/harness/step_coverage.h"

namespace vxtest {

namespace {

using namespace Sim68k;
namespace flow = game::flow;

constexpr uint32_t kStackTop = 0x7FF00;
// The control mode of a player on the joystick in port 1.
constexpr uint16_t kJoystickOnPort1 = 2;
// flipScreens' test of the previous flip, which it repeats until a vertical blank has taken it.
constexpr uint32_t kFlipWait = 0x8468D;

// Set by the constructor and cleared by the destructor, so only one GameRun may live at a time: a
// second would take over the first one's hooks.
GameRun* current = nullptr;

// A number from [low, high), about as often in each doubling of the range.
uint64_t logUniform(uint64_t draw, uint64_t low, uint64_t high) {
    // Dropping 11 bits leaves 53, which a double holds exactly, so the fraction lies in [0, 1).
    const double fraction = static_cast<double>(draw >> 11) * 0x1.0p-53;
    // Interpolates on the exponent: a fraction of 0.5 between 150 and 70,000 gives about 3,240,
    // not the arithmetic middle of 35,075.
    const double value = static_cast<double>(low) * std::pow(static_cast<double>(high) / static_cast<double>(low), fraction);
    // Rounding in pow could reach `high` itself, which the range excludes.
    return std::clamp<uint64_t>(static_cast<uint64_t>(value), low, high - 1);
}

// Blanks of one pace.
constexpr uint64_t kPaceStretch = 24;

}  // namespace

// Blanks 0 to 23 share one pace, 24 to 47 the next, while the length is drawn anew for each blank
// from a separately mixed seed. Nothing is kept between calls, which is what lets a resumed run
// repeat the sequence.
uint64_t drawnBlankInstructions(uint64_t seed, uint64_t blank) {
    const uint64_t pace = mix(mix(seed) ^ (blank / kPaceStretch)) % 4;
    const uint64_t draw = mix(mix(seed ^ 0x5EED) ^ blank);
    // A level frame's work is some 10,000 to 30,000 instructions, a level load's several hundred
    // thousand.
    switch (pace) {
        case 0: return logUniform(draw, 150, 2'000);      // slow: a frame runs past many blanks
        case 3: return logUniform(draw, 20'000, 70'000);  // fast: blanks wait for the frame
        default: return logUniform(draw, 150, 70'000);    // anything between
    }
}

GameRun::GameRun(const SyntheticGame& game) : folder(game) {
    current = this;
    // Kept for the destructor. The folder is a member and dies after the destructor's body, so the
    // loader has to be put back there.
    previousLoader_ = fileLoader();
    setFileLoader(&folder);
    savedClients_ = hookClients;
    savedStorage_ = snapshotStorage;
    snapshotStorage.writeCloudFile = [](const std::string& name, const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        current->snapshots[name].assign(bytes, bytes + size);
        return true;
    };
    snapshotStorage.readCloudFile = [](const std::string& name, std::vector<uint8_t>& data) {
        auto it = current->snapshots.find(name);
        if (it == current->snapshots.end()) return false;
        data = it->second;
        return true;
    };
    snapshotStorage.cloudFileExists = [](const std::string& name) { return current->snapshots.count(name) != 0; };
    snapshotStorage.storeLevelStartCrc = nullptr;
    hookClients.injectKeyChar = &GameRun::injectKey;
    // The signal is process-wide: a request left by an earlier run would count as this one's first
    // pause.
    services::pauseMenuSignal.store(false);
}

GameRun::~GameRun() {
    saveStepCoverage();
    hookProbe = nullptr;
    setFileLoader(previousLoader_);
    hookClients = savedClients_;
    snapshotStorage = savedStorage_;
    vblankPending.store(false);
    inInterrupt.store(false);
    runState = Running;
    current = nullptr;
}

// Resets the machine and the counters, but not what the test set (script, keys, stopAtFrame,
// blankSeed), nor the held key and the snapshots.
bool GameRun::freshMachine(std::string* error) {
    resetMachineState();
    setUnbuiltPolicy(UnbuiltPolicy::RecordAndStop);
    const BootInstallers installers{&game::installGameRoutines, &services::installHostServices};
    if (!bootMachine(installers, error)) return false;
    if (!labelFaults().empty()) {
        if (error != nullptr) *error = "label fault in " + labelFaults().front().routine;
        return false;
    }
    chips::installChipHooks();
    registerFile[15].value = static_cast<int32_t>(kStackTop);
    vblankPending.store(false);
    frames = 0;
    instructions = 0;
    sinceFrame_ = 0;
    // No frame has this number, so the first tick draws a length when blankSeed is set.
    untilBlankAfter_ = UINT64_MAX;
    inBlankRoutines_ = false;
    boundaries.clear();
    oracles.arm();
    hookProbe = withStepRecording(&GameRun::probe);
    return true;
}

void GameRun::probe() {
    if (current != nullptr) current->tick();
}

void GameRun::injectKey() {
    if (current != nullptr && !current->keys.empty()) writeByte(var(game::vars::kKeyChar), current->heldKey_);
}

void GameRun::tick() {
    if (runState == Resuming) return;
    ++instructions;
    const bool interrupted = inInterrupt.load();
    oracles.instruction(programCounter, static_cast<uint32_t>(activeStackPointer().value), interrupted);
    // The step from an interrupt instruction to an ordinary one marks the end of the blank's
    // routines.
    if (inBlankRoutines_ && !interrupted && afterBlank) afterBlank(frames);
    inBlankRoutines_ = interrupted;
    if (vblankAtResume) {
        // The saved machine was about to take the vertical blank that the frame's tick raised.
        vblankAtResume = false;
        vblankPending.store(true);
        return;
    }
    if (programCounter == flow::entry::kFrameLoop) {
        boundaries.push_back({dispatchStack.size(), static_cast<uint32_t>(activeStackPointer().value)});
        oracles.frameBoundary(programCounter, boundaries.back().depth, boundaries.back().stack);
    }
    // A blank still pending must be taken first; raising another here would count a frame the game
    // never sees.
    if (blankWhenTheFlipWaits && programCounter == kFlipWait && !vblankPending.load() &&
        readByte(var(game::display::kFlipRequest)) != 0) {
        sinceFrame_ = 0;
        nextFrame();
        return;
    }
    if (blankSeed == 0) {
        untilBlank_ = frameInstructions;
    } else if (untilBlankAfter_ != frames) {
        // One draw per blank: drawing at each instruction would be wasted, as the result depends
        // only on the seed and `frames`.
        untilBlankAfter_ = frames;
        untilBlank_ = drawnBlankInstructions(blankSeed, frames);
    }
    if (++sinceFrame_ < untilBlank_) return;
    sinceFrame_ = 0;
    nextFrame();
}

// Counts first, so the first blank is frame 1 and a script or key entry for frame 0 is never
// applied. Entries match their exact frame; what they set then lasts until another replaces it.
void GameRun::nextFrame() {
    ++frames;
    for (const JoystickInput& in : script) {
        if (in.fromFrame == frames) {
            // The fire line is active low: 0x7F clears bit 7 (held), 0xFF sets it (released).
            writeByte(kCiaAPra, in.fire ? 0x7F : 0xFF);
            writeWord(kJoy1Dat, in.joy1dat);
        }
    }
    for (const KeyInput& key : keys) {
        if (key.fromFrame == frames) heldKey_ = key.keyChar;
    }
    // The exchange takes a request once. With frontEndPauses set it is not evaluated, and the
    // signal stays for the front end.
    if (!frontEndPauses && services::pauseMenuSignal.exchange(false)) {
        ++pauseMenus;
        if (pauseAnswer != 0) postDataRegister(0, pauseAnswer);
    }
    if (onFrame) onFrame(frames);
    if (frames == saveAtFrame) requestSnapshotSave("whole_game.bin", true);
    // Tested after onFrame, which may therefore move stopAtFrame, and after the save request. The
    // stopping frame raises no blank.
    if (frames >= stopAtFrame) {
        runState = Stopping;
        return;
    }
    vblankPending.store(true);
}

std::vector<UnbuiltCall> GameRun::enter(uint32_t address) {
    clearUnbuiltCalls();
    runState = Running;
    const RoutineSlot* slot = routineAt(flow::entry::kGameMain);
    // Without a routine nothing runs and the list comes back empty, so an empty list alone does
    // not prove that the game ran.
    if (slot != nullptr && slot->fn != nullptr) slot->fn(address);
    runState = Running;
    return unbuiltCalls();
}

namespace {
bool frontEndReached = false;

// Stands in for the front end while a test plays level 1 without passing through its screens:
// the boot ends where the front end would start.
void holdAtFrontEnd(uint32_t) {
    frontEndReached = true;
    runState = Stopping;
}
}  // namespace

// stopAtFrame keeps `lastFrame` afterwards and `frames` goes on counting, so a test sets its own
// limit before entering the level.
bool GameRun::bootToFrontEnd(uint64_t lastFrame) {
    stopAtFrame = lastFrame;
    frontEndReached = false;
    const Routine frontEnd = replaceRoutine(game::frontend::entry::kRunFrontEnd, &holdAtFrontEnd);
    const std::vector<UnbuiltCall> unbuilt = enter(flow::entry::kGameMain);
    replaceRoutine(game::frontend::entry::kRunFrontEnd, frontEnd);
    return unbuilt.empty() && frontEndReached;
}

std::vector<UnbuiltCall> GameRun::enterLevelOne() {
    // The boot was stopped inside nested calls; this takes the stack back to the depth the game
    // saved.
    activeStackPointer().value = static_cast<int32_t>(readLong(var(flow::kSavedStackPtr)));
    writeWord(var(game::vars::kPlayerCharacter), 1);
    writeWord(var(game::vars::kPlayerCharacter + 2), 0);
    writeWord(var(game::vars::kPlayer1Entity + game::vars::kEntityControlMode), kJoystickOnPort1);
    return spawnAndPlay();
}

std::vector<UnbuiltCall> GameRun::enterLevelOneWithPartner(uint16_t mode2, const std::function<void()>& beforeSpawn) {
    activeStackPointer().value = static_cast<int32_t>(readLong(var(flow::kSavedStackPtr)));
    writeWord(var(game::vars::kPlayerCharacter), 1);
    writeWord(var(game::vars::kPlayerCharacter + 2), 2);
    writeWord(var(game::vars::kPlayer1Entity + game::vars::kEntityControlMode), kJoystickOnPort1);
    writeWord(var(game::vars::kPlayer2Entity + game::vars::kEntityControlMode), mode2);
    // A human player 2 on a joystick: the second port is read.
    writeByte(var(game::vars::kSecondPlayerInput), mode2 == game::frontend::kComputerPartnerMode ? 0 : 1);
    if (beforeSpawn) beforeSpawn();
    return spawnAndPlay();
}

std::vector<UnbuiltCall> GameRun::spawnAndPlay() {
    std::vector<UnbuiltCall> unbuilt;
    for (uint32_t routine : {game::frontend::entry::kResetCharacterStats, game::frontend::entry::kSpawnPlayersForLevel}) {
        clearUnbuiltCalls();
        runState = Running;
        programCounter = 0;  // called from outside every routine
        callSubroutine(static_cast<int32_t>(routine));
        // Gathered before the next pass, or enter below, clears the list.
        unbuilt.insert(unbuilt.end(), unbuiltCalls().begin(), unbuiltCalls().end());
    }
    const std::vector<UnbuiltCall> more = enter(0x80249);
    unbuilt.insert(unbuilt.end(), more.begin(), more.end());
    return unbuilt;
}

}  // namespace vxtest
