// Test support: what makes a whole-game run fail where it goes wrong, whatever its scenario looks
// for. Any line the runtime, the game or the host logs (a guard cutting a loop short, a table
// entry leading nowhere, a jump that reaches no routine or no label); a frame of play that starts
// at another dispatch depth or stack pointer than the first one did; the stack pointer leaving the
// game's stack area; and a stretch of instructions in which the game never waits for a vertical
// blank (a hang). The first fault stops the machine and fails the test, naming the frame and the
// address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vxtest {

enum class OracleKind { Logged, FrameBoundary, StackArea, Hang };

const char* oracleKindName(OracleKind kind);

struct OracleFault {
    OracleKind kind;
    uint64_t frame;     // vertical blanks since the boot when it was found
    uint32_t address;   // the program counter then
    std::string what;
};

class RunOracles {
public:
    // The supervisor stack the game sets at boot grows down from here, below its variables.
    static constexpr uint32_t kStackTop = 0xA6068;
    // The synthetic game goes down to about 0x2D0 bytes below the top (the unpacker's working
    // storage on the boot's frames); a stack that creeps down by a few bytes a frame leaves this
    // within a few hundred frames.
    static constexpr uint32_t kStackBytes = 0x1000;
    // Instructions without a wait: a level frame's work is a few tens of thousands, the longest
    // stretch of the synthetic game (unpacking the boot's files) about 575,000.
    static constexpr uint64_t kHangInstructions = 2'000'000;

    // `frames` is the run's count of vertical blanks, read when a fault is named.
    explicit RunOracles(const uint64_t& frames);
    ~RunOracles();
    RunOracles(const RunOracles&) = delete;
    RunOracles& operator=(const RunOracles&) = delete;

    // False: nothing is checked (a test that plants faults of its own on purpose and says why).
    bool on = true;
    uint64_t hangInstructions = kHangInstructions;

    // A logged line holding `text` is no fault in this run; `why` says what the test expects it
    // for.
    void allowLogged(std::string text, std::string why);

    // A machine starts or resumes: the faults, the frame boundary of reference and the counts
    // start afresh.
    void arm();

    // Before each instruction the hook sees; checks the stack area and the hang budget. The game
    // waits for a vertical blank, or for what one brings (a fade's step, the key character, the
    // pause menu's answer, the input let go), in a short poll: tests and branches back to them.
    // An instruction that ran again within kPollLength instructions counts as such a wait, but
    // not inside an interrupt routine, whose short loops copy and count.
    void instruction(uint32_t pc, uint32_t stack, bool inInterrupt) {
        if (!on || stopped_) return;
        if (stack > kStackTop || stack < kStackTop - kStackBytes) {
            if (stackSet_) stackLeft(pc, stack);
        } else {
            stackSet_ = true;
        }
        bool polling = false;
        if (!inInterrupt) {
            for (uint32_t before : recent_) polling |= before == pc;
            recent_[next_++ % kPollLength] = pc;
        }
        if (polling) {
            sinceWait_ = 0;
            return;
        }
        if (++sinceWait_ > hangInstructions) hang(pc);
    }

    // Where the per-frame loop starts a frame.
    void frameBoundary(uint32_t pc, size_t depth, uint32_t stack);

    const std::vector<OracleFault>& faults() const { return faults_; }

private:
    static void observeLog(const std::string& line);
    void logged(const std::string& line);
    void stackLeft(uint32_t pc, uint32_t stack);
    void hang(uint32_t pc);
    void fail(OracleKind kind, uint32_t pc, std::string what);

    const uint64_t& frames_;
    std::vector<std::pair<std::string, std::string>> allowed_;
    std::vector<OracleFault> faults_;
    bool stopped_ = false;
    bool stackSet_ = false;
    bool haveReference_ = false;
    size_t referenceDepth_ = 0;
    uint32_t referenceStack_ = 0;
    uint64_t referenceFrame_ = 0;
    uint64_t sinceWait_ = 0;
    static constexpr size_t kPollLength = 8;
    uint32_t recent_[kPollLength] = {};  // the program counters of the last instructions
    size_t next_ = 0;
};

}  // namespace vxtest
