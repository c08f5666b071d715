/*
 * Plays the synthetic game in segments, with input computed from the seed and the frame number,
 * and checks that a machine resumed from a snapshot goes through the same states as the one that
 * saved it. In each segment onFrame() runs at every vertical blank: it compares or records the
 * machine's state, updates the totals, sets the next input and, at the check frame, asks for a
 * snapshot. play() then boots a fresh machine, loads that snapshot and lets it replay the recorded
 * frames before it plays on to the next check. A failure met inside the callback is left in
 * result_, where runSegment() finds it.
 */
#include "tests/harness/random_play.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "game/flow/flow_calls.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend_vars.h"
#include "game/party/party_vars.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "runtime/snapshot.h"
#include "tests/harness/game_addresses.h"
#include "tests/harness/game_run.h"
#include "tests/harness/mix.h"

namespace vxtest {

namespace {

using namespace Sim68k;
namespace flow = game::flow;

constexpr uint32_t kJoy0Dat = 0xDFF00A;
constexpr const char* kCheckFile = "random_play_check.bin";

// A draw of its own for each stream of choices and each stretch of frames.
uint64_t draw(uint64_t seed, uint64_t stream, uint64_t stretch) { return mix(mix(seed ^ (stream << 56)) ^ stretch); }

// The direction counters of a joystick: no direction, then the eight from up clockwise.
constexpr std::array<uint16_t, 9> kDirections = {0, 0x100, 0x103, 3, 2, 1, 0x201, 0x300, 0x200};

// The keys the game reacts to, and some it does not; ESC is rarer, as it leaves menus.
constexpr std::array<uint8_t, 12> kKeys = {flow::kKeyPause, flow::kKeyPause, 0x20, 0x15, 0x16, 0x20,
                                           'U', 'A', 'Q', '1', 0x1B, 0x0D};

// A routine counts as active when the program counter or an entry of the dispatch stack resolves
// to its slot, so it is still found while it waits for a routine it called. Addresses that resolve
// to no slot are passed over.
bool routineActive(uint32_t entry) {
    auto is = [entry](uint32_t address) {
        const RoutineSlot* slot = routineAt(address);
        return slot != nullptr && slot->entry == entry;
    };
    if (is(programCounter)) return true;
    return std::any_of(dispatchStack.begin(), dispatchStack.end(),
                       [&](int32_t a) { return is(static_cast<uint32_t>(a)); });
}

// The machine at a frame's vertical blank: memory a hash per block, the registers and the chain
// of active routines as they are.
struct FrameState {
    // A hash per block keeps a recorded frame small and still lets a failure name the address
    // range. The memory size must divide by 64 and a block by 8, or the loop in take() would miss
    // bytes or read past a block.
    static constexpr size_t kBlocks = 64;
    static constexpr size_t kBlockBytes = kMemorySize / kBlocks;
    std::array<uint64_t, kBlocks> memory{};
    std::array<uint32_t, 19> registers{};  // D0-D7, A0-A7, SSP, SR, PC
    std::vector<int32_t> chain;

    // Everything is read in one go from the live machine, so both runs must call this at the same
    // point of a frame; onFrame() does so before it writes any input.
    static FrameState take() {
        FrameState s;
        for (size_t b = 0; b < kBlocks; ++b) {
            // Any one word that differs changes the hash: each step is a bijection of it.
            uint64_t h = b;
            for (size_t i = b * kBlockBytes; i < (b + 1) * kBlockBytes; i += 8) {
                uint64_t w;
                std::memcpy(&w, emulatedMemory + i, 8);
                h = (h ^ w) * 0x100000001B3ull;
            }
            s.memory[b] = h;
        }
        for (size_t r = 0; r < 16; ++r) s.registers[r] = static_cast<uint32_t>(registerFile[r].value);
        s.registers[16] = static_cast<uint32_t>(supervisorStackPointer.value);
        s.registers[17] = statusRegister;
        s.registers[18] = programCounter;
        s.chain = dispatchStack;
        return s;
    }

    // What differs from `straight`, or nothing.
    std::string differenceFrom(const FrameState& straight) const {
        // The order must follow the indices take() fills: 0 to 15 from the register file, then 16
        // for SSP, 17 for SR and 18 for PC.
        static const char* kNames[19] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "A0", "A1",
                                         "A2", "A3", "A4", "A5", "A6", "A7", "SSP", "SR", "PC"};
        std::ostringstream s;
        s << std::hex;
        // Only the first difference is reported, memory before registers before the chain. Numbers
        // come out in hexadecimal, the chain's entries too.
        for (size_t b = 0; b < kBlocks; ++b) {
            if (memory[b] != straight.memory[b]) {
                s << "memory 0x" << b * kBlockBytes << "..0x" << (b + 1) * kBlockBytes - 1 << " differs";
                return s.str();
            }
        }
        for (size_t r = 0; r < registers.size(); ++r) {
            if (registers[r] != straight.registers[r]) {
                s << kNames[r] << " is 0x" << registers[r] << ", not 0x" << straight.registers[r];
                return s.str();
            }
        }
        if (chain != straight.chain) {
            s << "the chain of active routines differs:";
            for (int32_t a : chain) s << ' ' << a;
            s << " against";
            for (int32_t a : straight.chain) s << ' ' << a;
            return s.str();
        }
        return {};
    }
};

class RandomPlayer {
public:
    RandomPlayer(const SyntheticGame& game, const RandomPlayOptions& options) : options_(options), run_(game) {}

    // With the default options the first check falls on a frame from 300 to 899. Say it is 450:
    // the straight run saves there, records 451 to 456 and stops. A fresh machine resumes at 450,
    // must match those six frames, and plays on to the end of the next check. A check whose frames
    // reach options_.frames is not resumed, as the loop ends there.
    RandomPlayResult play() {
        result_.frames = 0;
        if (options_.drawnBlanks) {
            run_.drawBlankTiming(options_.seed);
        } else {
            run_.blankWhenTheFlipWaits = true;
        }
        run_.keys = {{UINT64_MAX, 0}};  // the key character is handed over at every blank
        run_.onFrame = [this](uint64_t frame) { onFrame(frame); };
        std::string error;
        if (!boot(&error)) return failed("the machine does not boot: " + error);
        scheduleCheck(0);
        // The pause answer is set one frame ahead: here the one for frame 1, and in onFrame() at
        // frame n the one for n + 1.
        run_.pauseAnswer = randomInputAt(options_.seed, 1).pauseAnswer;
        run_.stopAtFrame = segmentEnd();
        if (!runSegment(flow::entry::kGameMain)) return result_;
        while (run_.frames < options_.frames) {
            // The straight run stopped where the check's frames end: a fresh machine resumes from
            // the snapshot and must go through the same states, then plays on.
            const uint64_t saved = checkFrame_;
            if (!boot(&error)) return failed("the machine does not boot: " + error);
            if (!requestSnapshotLoad(kCheckFile, true)) return failed("the snapshot load was refused");
            comparing_ = true;
            // The count goes on from the saved frame, so that the input, which depends on the
            // frame number, and the recorded states line up with the straight run.
            run_.frames = saved;
            run_.vblankAtResume = true;
            // Repeats the key and the pause answer that onFrame() handed over at the saved frame,
            // since that call is not made again for the resumed machine.
            const RandomFrameInput in = randomInputAt(options_.seed, saved);
            run_.holdKey(in.keyChar);
            run_.pauseAnswer = randomInputAt(options_.seed, saved + 1).pauseAnswer;
            scheduleCheck(saved + options_.checkFrames);
            run_.stopAtFrame = segmentEnd();
            if (!runSegment(flow::entry::kGameMain)) return result_;
            // Asked only after the segment, because the load requested above is carried out as the
            // machine runs.
            if (lastSnapshotLoadResult() != SnapshotResult::Succeeded) {
                return failed("the snapshot saved at frame " + std::to_string(saved) + " did not load");
            }
            ++result_.checks;
        }
        result_.passed = true;
        return result_;
    }

private:
    bool boot(std::string* error) {
        if (!run_.freshMachine(error)) return false;
        if (options_.afterBoot) options_.afterBoot();
        return true;
    }

    RandomPlayResult failed(const std::string& why) {
        std::ostringstream s;
        s << "random play, seed " << options_.seed << ": " << why;
        result_.failure = s.str();
        result_.passed = false;
        return result_;
    }

    // The next snapshot is taken some frames after `from`; its frames are recorded.
    void scheduleCheck(uint64_t from) {
        // A gap of at least 2 keeps the modulus above zero and puts the check at least one frame
        // after `from`. With a gap of 600 the check comes 300 to 899 frames later.
        const uint64_t gap = std::max<uint64_t>(options_.checkGap, 2);
        checkFrame_ = from + gap / 2 + draw(options_.seed, 9, from) % gap;
    }

    uint64_t segmentEnd() const { return std::min(options_.frames, checkFrame_ + options_.checkFrames); }

    // The order of the tests matters: a fault, an unbuilt routine or a mismatch can also leave the
    // frame count short, so the count is compared last, when no better reason is left to give.
    bool runSegment(uint32_t entry) {
        const std::vector<UnbuiltCall> unbuilt = run_.enter(entry);
        if (!run_.oracles.faults().empty()) {
            const OracleFault& f = run_.oracles.faults().front();
            std::ostringstream s;
            s << oracleKindName(f.kind) << " fault at frame " << f.frame << ", address 0x" << std::hex << f.address
              << ": " << f.what;
            failed(s.str());
            return false;
        }
        if (!unbuilt.empty()) {
            failed("reached routine " + unbuilt.front().name + ", which is not built yet, at frame " +
                   std::to_string(run_.frames));
            return false;
        }
        if (!result_.failure.empty()) return false;
        if (run_.frames != run_.stopAtFrame) {
            failed("the run stopped at frame " + std::to_string(run_.frames) + " before frame " +
                   std::to_string(run_.stopAtFrame));
            return false;
        }
        result_.frames = run_.frames;
        return true;
    }

    void onFrame(uint64_t frame) {
        if (comparing_) {
            auto it = straight_.find(frame);
            if (it != straight_.end()) {
                const std::string diff = FrameState::take().differenceFrom(it->second);
                if (!diff.empty()) {
                    failed("the run resumed from the snapshot saved at frame " + std::to_string(resumedFrom_) +
                           " differs from the straight run at frame " + std::to_string(frame) + ": " + diff);
                    runState = Stopping;
                    return;
                }
            }
            // The recorded states must go before the next check records its own, as emplace()
            // keeps an entry that is already there.
            if (frame >= resumedFrom_ + options_.checkFrames) {
                comparing_ = false;
                straight_.clear();
            }
        } else if (frame > checkFrame_ && frame <= checkFrame_ + options_.checkFrames) {
            // The check frame itself is not recorded, because the resumed run starts from it. If
            // the save is put off, checkFrame_ moves along and recording waits with it.
            straight_.emplace(frame, FrameState::take());
        }
        if (run_.boundaries.size() < boundariesSeen_) boundariesSeen_ = 0;  // a fresh machine
        // Replayed frames are not counted twice. If the straight run stopped at 456 and the
        // resumed one starts from 450, counting goes on at 457, and the boundaries passed until
        // then are only marked as seen.
        if (frame > counted_) {
            counted_ = frame;
            count();
        } else {
            boundariesSeen_ = run_.boundaries.size();  // frames the straight run counted
        }
        const RandomFrameInput in = randomInputAt(options_.seed, frame);
        writeWord(kJoy1Dat, in.joy1dat);
        writeWord(kJoy0Dat, in.joy0dat);
        // The fire bits are active low: no button gives 0xFF, fire1 alone 0x7F, fire0 alone 0xBF
        // and both 0x3F.
        writeByte(kCiaAPra, static_cast<uint8_t>(0x3F | (in.fire1 ? 0 : 0x80) | (in.fire0 ? 0 : 0x40)));
        run_.holdKey(in.keyChar);
        run_.pauseAnswer = randomInputAt(options_.seed, frame + 1).pauseAnswer;
        if (frame == checkFrame_ && !comparing_) {
            // Another save or load pending (the game's own) moves the check a frame on, and so does
            // a blank raised inside an interrupt routine: the save would wait for the routine's
            // end, and a resumed run could not know how far from the blank it was taken.
            if (inInterrupt.load() || snapshotRequestPending() || !requestSnapshotSave(kCheckFile, true)) {
                ++checkFrame_;
                // The stop has to move with the check, or the segment would end before all the
                // frames to compare were recorded.
                run_.stopAtFrame = segmentEnd();
            } else {
                // Kept apart from checkFrame_, which scheduleCheck() moves to the next check
                // before the resumed run is compared.
                resumedFrom_ = frame;
            }
        }
    }

    void count() {
        result_.levelFrames += run_.boundaries.size() - boundariesSeen_;
        boundariesSeen_ = run_.boundaries.size();
        const int16_t loaded = static_cast<int16_t>(readWord(var(game::vars::kLoadedLevel)));
        // The range test keeps the shift defined: a negative index or one of 32 and above is
        // ignored, and index 3 sets bit 0x8.
        if (loaded >= 0 && loaded < 32) result_.levelsLoaded |= 1u << loaded;
        const bool levelEnd = routineActive(flow::entry::kRunLevelEnd);
        const bool shop = routineActive(game::party::entry::kRunShopScreen);
        const bool title = routineActive(game::frontend::entry::kRunTitleMenu);
        // Adds one only when the routine becomes active, so a shop that stays open for 200 frames
        // counts once. The flags below carry the state to the next counted frame.
        result_.levelEnds += levelEnd && !inLevelEnd_;
        result_.shops += shop && !inShop_;
        result_.titleMenus += title && !inTitle_;
        inLevelEnd_ = levelEnd;
        inShop_ = shop;
        inTitle_ = title;
        for (int p = 0; p < 2; ++p) {
            const uint8_t lives = readByte(var(game::vars::kPlayerLives + 2 * p + 1));
            // A fall counts as one whatever its size, and a rise only updates the value kept for
            // the next frame.
            if (lives < lives_[p]) ++result_.deaths;
            lives_[p] = lives;
        }
        result_.pauseMenus = run_.pauseMenus;
    }

    RandomPlayOptions options_;
    GameRun run_;
    RandomPlayResult result_;
    uint64_t checkFrame_ = 0;
    uint64_t resumedFrom_ = 0;
    bool comparing_ = false;
    std::map<uint64_t, FrameState> straight_;
    uint64_t counted_ = 0;
    size_t boundariesSeen_ = 0;
    bool inLevelEnd_ = false, inShop_ = false, inTitle_ = false;
    uint8_t lives_[2] = {0, 0};
};

}  // namespace

// Each choice has a stream of its own, so the draws do not follow one another. Frame 35 takes its
// directions from stretch 2 (frames 32 to 47), its fire from stretch 8 (32 to 35) and its key from
// stretch 11 (33 to 35).
RandomFrameInput randomInputAt(uint64_t seed, uint64_t frame) {
    RandomFrameInput in;
    // A direction is held for a stretch of 16 frames, with no direction in about a third.
    for (int port = 0; port < 2; ++port) {
        const uint64_t d = draw(seed, 1 + port, frame / 16);
        // The remainder by 3 decides whether there is a direction, and higher bits pick entry 1 to
        // 8, which leaves out the resting entry 0.
        const uint16_t dir = (d % 3 == 0) ? 0 : kDirections[1 + (d >> 8) % 8];
        const bool fire = draw(seed, 3 + port, frame / 4) % 4 == 0;
        if (port == 0) {
            in.joy1dat = dir;
            in.fire1 = fire;
        } else {
            in.joy0dat = dir;
            in.fire0 = fire;
        }
    }
    // A key for 3 frames about every 400 frames.
    const uint64_t k = draw(seed, 5, frame / 3);
    // An entry listed twice in kKeys is drawn twice as often as one listed once.
    if (k % 133 == 0) in.keyChar = kKeys[(k >> 16) % kKeys.size()];
    in.pauseAnswer = draw(seed, 7, frame) % 5 == 0 ? 2 : 1;
    return in;
}

std::string RandomPlayResult::summary() const {
    std::ostringstream s;
    s << frames << " frames, " << checks << " snapshot checks, " << levelFrames << " frames of play, levels loaded";
    for (uint32_t l = 0; l < 32; ++l) {
        // Level indices start at 0 but are printed from 1: a mask of 0x5 reads "1 3".
        if ((levelsLoaded >> l & 1) != 0) s << ' ' << l + 1;
    }
    s << ", " << deaths << " lives lost, " << levelEnds << " level ends, " << shops << " shops, " << titleMenus
      << " title menus, " << pauseMenus << " pause menus";
    return s.str();
}

RandomPlayResult playRandomly(const SyntheticGame& game, const RandomPlayOptions& options) {
    RandomPlayer player(game, options);
    return player.play();
}

}  // namespace vxtest
