// Test support: the synthetic game run as the program's game thread runs it. A fresh machine is
// booted from the synthetic data folder with every routine real and the real host services;
// gameMain's text is entered directly (no dispatch of its own, as the game thread enters it);
// vertical blanks come at a fixed number of instructions or at drawn ones, and a script of
// joystick input drives port 1 frame by frame. Snapshots go to memory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/frontend/frontend_vars.h"
#include "runtime/dispatch.h"
#include "runtime/hook.h"
#include "runtime/snapshot.h"
#include "tests/harness/oracles.h"
#include "tests/harness/synthetic_game.h"

namespace vxtest {

// What the joystick in port 1 does from a frame on, until the next entry.
struct JoystickInput {
    uint64_t fromFrame;
    bool fire;
    uint16_t joy1dat;  // the counters of the direction lines
};

// The key character the game sees from a frame on, until the next entry (0: no key).
struct KeyInput {
    uint64_t fromFrame;
    uint8_t keyChar;
};

// The dispatch depth and stack pointer where the per-frame loop starts a frame.
struct FrameBoundary {
    size_t depth;
    uint32_t stack;
};

// The instructions from vertical blank `blank` to the next when the host's tick may land on any
// instruction: a function of the seed and the blank's number alone, so a run resumed at a blank
// meets the blanks the straight run met. Stretches of blanks share a pace, as a host busy for a
// while would give: a slow stretch lands blanks a few hundred instructions apart, far inside a
// frame's work, which then runs past several of them; a fast one leaves more than a frame's work
// between two.
uint64_t drawnBlankInstructions(uint64_t seed, uint64_t blank);

class GameRun {
public:
    // Instructions between two vertical blanks: more than a frame of the synthetic level takes.
    static constexpr uint64_t kFrameInstructions = 20000;

    explicit GameRun(const SyntheticGame& game);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // A machine as the program boots it, before the game thread starts; false with a message
    // when the boot fails or a routine's labels are faulty.
    bool freshMachine(std::string* error);

    // Enters gameMain's text at `address` and runs until `stopAtFrame` or a stop. Returns the
    // routines reached that are not built yet.
    std::vector<Sim68k::UnbuiltCall> enter(uint32_t address);

    // Boots to the front end and stops where runFrontEnd would start; true when it got there
    // with every routine on the way built.
    bool bootToFrontEnd(uint64_t lastFrame = 1000);

    // What the front end leaves after a new game of one player without running its screens:
    // character 1 chosen for player 1 on the joystick in port 1, no player 2; then, as
    // startNewGame does before its shops, the characters' stats reset and the players spawned;
    // then gameMain goes on after its call of runFrontEnd at the front-end loop's stack depth,
    // until `stopAtFrame`.
    std::vector<Sim68k::UnbuiltCall> enterLevelOne();
    // The same for a new game of two players: player 2 with character 2 in control mode `mode2`
    // (the computer partner unless told otherwise; a human one reads the second port);
    // `beforeSpawn` runs once the choices are stored, before the spawn copies from them.
    std::vector<Sim68k::UnbuiltCall> enterLevelOneWithPartner(uint16_t mode2 = game::frontend::kComputerPartnerMode,
                                                              const std::function<void()>& beforeSpawn = {});

    std::vector<JoystickInput> script;
    // Key characters, handed to the game at each vertical blank as the program's key injector
    // does; with no entries the game's key character is left alone.
    std::vector<KeyInput> keys;
    // The answer the pause menu gives when the game opens it: 1 goes on, 2 quits to the title,
    // 0 leaves the game waiting.
    int32_t pauseAnswer = 0;
    uint64_t pauseMenus = 0;        // times the game opened the pause menu
    // The game's pause requests are left to the program's front end (its MainState), which
    // answers them itself: pauseAnswer and pauseMenus are then not used.
    bool frontEndPauses = false;
    uint64_t stopAtFrame = 0;
    uint64_t saveAtFrame = 0;       // a snapshot "whole_game.bin" is asked for at this frame
    bool vblankAtResume = false;    // the first instruction after a resume takes the frame's blank
    // A blank as soon as the frame's flip waits for one: a frame then costs only its own work.
    bool blankWhenTheFlipWaits = false;
    uint64_t frames = 0;            // vertical blanks since the boot
    uint64_t instructions = 0;      // since the boot, resumes not counted
    uint64_t frameInstructions = kFrameInstructions;
    // Not 0: the instructions between blanks are drawn from this seed (drawnBlankInstructions)
    // instead of frameInstructions.
    uint64_t blankSeed = 0;
    void drawBlankTiming(uint64_t seed) { blankSeed = seed == 0 ? 1 : seed; }
    std::vector<FrameBoundary> boundaries;
    std::function<void(uint64_t frame)> onFrame;  // at each frame's vertical blank
    // At the first instruction after a delivered vertical blank's routines: the game as they
    // leave it. A blank drawn at any instruction may come while those routines run, halfway
    // through what they write (a sound channel's note started but not yet its period); a blank
    // that comes while the one before is still pending is not delivered and has no call.
    std::function<void(uint64_t frame)> afterBlank;
    // On in every run: the first fault fails the test and stops the machine.
    RunOracles oracles{frames};
    std::map<std::string, std::vector<uint8_t>> snapshots;
    SyntheticDataFolder folder;

    // The key character handed to the game at each vertical blank from now on (a run resumed
    // from a snapshot takes the one the saving run held).
    void holdKey(uint8_t keyChar) { heldKey_ = keyChar; }

private:
    static void probe();
    static void injectKey();
    void tick();
    std::vector<Sim68k::UnbuiltCall> spawnAndPlay();
    void nextFrame();

    uint64_t sinceFrame_ = 0;
    uint64_t untilBlank_ = 0;        // the instructions from the last blank to the next
    uint64_t untilBlankAfter_ = UINT64_MAX;  // the blank untilBlank_ was drawn after
    bool inBlankRoutines_ = false;   // the instruction before was one of an interrupt routine
    uint8_t heldKey_ = 0;
    IFileLoader* previousLoader_ = nullptr;
    Sim68k::HookClients savedClients_;
    Sim68k::SnapshotStorage savedStorage_;
};

}  // namespace vxtest
