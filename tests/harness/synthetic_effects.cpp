#include "tests/harness/synthetic_effects.h"

#include <cstdint>
#include <initializer_list>

#include "game/game_vars.h"
#include "game/loading/loading_vars.h"
#include "game/map/map_vars.h"
#include "game/update/update.h"
#include "runtime/machine.h"
#include "tests/harness/enemy_scripts.h"
#include "tests/harness/synthetic_enemies.h"

namespace vxtest {

namespace {

using namespace Sim68k;

// Apart from the arena's tables (0x320000) and the crowd's (0x300000), above the level's heap.
constexpr uint32_t kRoundArea = 0x340000;
constexpr uint32_t kRoundTable = kRoundArea;          // 128 animations
constexpr uint32_t kRoundScript = kRoundArea + 0x100;
constexpr uint32_t kRoundAreaEnd = kRoundArea + 0x200;

// Command words: command n is the word (0x100 - n) << 8; the low byte is the command's own.
// enemy_scripts.h has those the other script writers use too.
constexpr uint16_t commandWord(int n, uint8_t low = 0) { return static_cast<uint16_t>((0x100 - n) << 8 | low); }
constexpr uint16_t kBehaviourSwitch = commandWord(4), kCallBehaviour = commandWord(5), kSkipWord = commandWord(6),
                   kLoopSetup = commandWord(11), kLoopStep = commandWord(12), kSetPosition = commandWord(13),
                   kSetViewPosition = commandWord(14), kCallSub = commandWord(16), kReturnSub = commandWord(17),
                   kHideFrame = commandWord(18), kAddFrame = commandWord(20), kSurfaceSound = commandWord(21);
constexpr uint16_t kReducedStep = commandWord(15);
constexpr uint16_t kMoveOnly = 0xFFFF;  // a frame step that keeps the frame

class Writer {
public:
    explicit Writer(uint32_t at) : at_(at) {}
    uint32_t at() const { return at_; }
    void words(std::initializer_list<int> ws) {
        for (int w : ws) {
            writeWord(at_, static_cast<uint16_t>(w));
            at_ += 2;
        }
    }
    void longWord(uint32_t v) {
        writeLong(at_, v);
        at_ += 4;
    }
    // A branching command whose offset word (from the word itself) is patched later.
    uint32_t branch(uint16_t cmd) {
        words({cmd, 0});
        return at_ - 2;
    }
    static void land(uint32_t offsetWord, uint32_t to) {
        writeWord(offsetWord, static_cast<uint16_t>(static_cast<int32_t>(to) - static_cast<int32_t>(offsetWord)));
    }

private:
    uint32_t at_;
};

}  // namespace

bool useCommandRound(int n, const CommandRound& round, std::string* error) {
    // The level's heap lies below; nothing else of the game reaches this far.
    if (readLong(game::vars::kVariables + static_cast<uint32_t>(game::vars::kHeapTop)) >= kRoundArea) {
        if (error != nullptr) *error = "the level's heap reaches the command round's memory";
        return false;
    }
    Writer w(kRoundScript);
    const uint32_t start = w.at();
    w.words({kBehaviourSwitch | 0x00, kSetPosition, round.x, round.y, 1, 0, 0});
    const uint32_t sub = w.branch(kCallSub);
    w.words({kLoopSetup, 0, 3, 1});
    w.words({kMoveOnly, 2, 0, kLoopStep});
    w.words({kLoopSetup, 5, -1, -1});
    w.words({kMoveOnly, 0, 2, kLoopStep});
    w.words({kAddFrame, 3, kMoveOnly, 0, 0});
    w.words({kSkipWord, 0x1234});
    w.words({kSetViewPosition, round.viewX, round.viewY, kMoveOnly, -6, -3});
    w.words({kReducedStep | 2, kReducedStep | 0xFF});
    w.words({kSetAnimation, 1});
    const uint32_t second = w.at();
    w.words({kHideFrame, kBehaviourSwitch | 0x01, kCallBehaviour, kBehaviourSwitch | 0x80, kSurfaceSound, kCallRoutine});
    w.longWord(game::update::entry::kSpawnColumnEffect);
    w.words({kEndFrame});
    Writer::land(w.branch(kGoto), start);
    Writer::land(sub, w.at());
    w.words({3, 0, 0, kReturnSub});
    if (w.at() > kRoundAreaEnd) {
        if (error != nullptr) *error = "the command round overruns its memory";
        return false;
    }
    for (uint32_t a = 0; a < 128; ++a) {
        const uint32_t script = a == 1 ? second : start;
        writeWord(kRoundTable + 2 * a, static_cast<uint16_t>(script - kRoundTable));
    }
    setTypeAnimations(n, kRoundTable);
    return true;
}

void placeExitGate(uint16_t column, uint16_t row, uint8_t exitIndex, uint8_t threshold) {
    // A group gate of no group, then its flags made an armed exit's: bit 15, the exit in bits 8
    // to 13 and the threshold in the low byte.
    placeGroupGate(column, row, 0);
    const uint32_t list = readLong(game::vars::kVariables + static_cast<uint32_t>(game::loading::kGateList));
    const uint32_t gate = list + 4 + static_cast<uint32_t>(readWord(list) - 1) * readWord(list + 2);
    writeWord(gate + game::map::kGateFlags, static_cast<uint16_t>(0x8000 | (exitIndex & 0x3F) << 8 | threshold));
}

}  // namespace vxtest
