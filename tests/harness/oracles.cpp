/*
 * Turns the first thing that goes wrong in a whole-game run into a recorded fault, a test failure
 * and a stopped machine. Log lines arrive through a static observer that passes them to the
 * instance built last, frame starts through frameBoundary(), and stack and hang faults from the
 * per-instruction check in the header; they all end in fail(). From then on stopped_ quiets later
 * checks until arm() starts afresh.
 */
#include "tests/harness/oracles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/log_line.h"
#include "runtime/machine.h"

namespace vxtest {

namespace {

RunOracles* watching = nullptr;

std::string hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", v);
    return text;
}

}  // namespace

const char* oracleKindName(OracleKind kind) {
    switch (kind) {
        case OracleKind::Logged: return "logged";
        case OracleKind::FrameBoundary: return "frame boundary";
        case OracleKind::StackArea: return "stack area";
        case OracleKind::Hang: return "hang";
    }
    return "?";
}

RunOracles::RunOracles(const uint64_t& frames) : frames_(frames) {
    watching = this;
    platform::setLogObserver(&RunOracles::observeLog);
}

// An instance that a newer one has replaced must leave the observer alone, or the newer one would
// stop hearing the log.
RunOracles::~RunOracles() {
    if (watching == this) {
        platform::setLogObserver(nullptr);
        watching = nullptr;
    }
}

void RunOracles::allowLogged(std::string text, std::string why) { allowed_.emplace_back(std::move(text), std::move(why)); }

// The allowed lines stay in force, so a machine that resumes keeps the exceptions its test set up.
void RunOracles::arm() {
    faults_.clear();
    stopped_ = false;
    stackSet_ = false;
    haveReference_ = false;
    sinceWait_ = 0;
    std::fill(std::begin(recent_), std::end(recent_), 0u);
}

void RunOracles::observeLog(const std::string& line) {
    if (watching != nullptr) watching->logged(line);
}

void RunOracles::logged(const std::string& line) {
    if (!on || stopped_) return;
    for (const auto& [text, why] : allowed_) {
        if (line.find(text) != std::string::npos) return;
    }
    // The line itself carries no address, so the current program counter is named.
    fail(OracleKind::Logged, Sim68k::programCounter, "logged \"" + line + "\"");
}

void RunOracles::frameBoundary(uint32_t pc, size_t depth, uint32_t stack) {
    if (!on || stopped_) return;
    if (!haveReference_) {
        haveReference_ = true;
        referenceDepth_ = depth;
        referenceStack_ = stack;
        referenceFrame_ = frames_;
        return;
    }
    // The match is exact: a stack that creeps by 2 bytes a frame fails at the second boundary
    // after arm().
    if (depth == referenceDepth_ && stack == referenceStack_) return;
    fail(OracleKind::FrameBoundary, pc,
         "a frame of play starts at dispatch depth " + std::to_string(depth) + " and stack pointer " + hex(stack) +
             ", the one at frame " + std::to_string(referenceFrame_) + " at depth " +
             std::to_string(referenceDepth_) + " and " + hex(referenceStack_));
}

void RunOracles::stackLeft(uint32_t pc, uint32_t stack) {
    fail(OracleKind::StackArea, pc,
         "the stack pointer " + hex(stack) + " left the game's stack area " + hex(kStackTop - kStackBytes) + ".." +
             hex(kStackTop));
}

void RunOracles::hang(uint32_t pc) {
    fail(OracleKind::Hang, pc, std::to_string(hangInstructions) + " instructions without a wait");
}

void RunOracles::fail(OracleKind kind, uint32_t pc, std::string what) {
    // Set before the failure is reported, so that a line logged from here on is not taken for a
    // further fault.
    stopped_ = true;
    faults_.push_back({kind, frames_, pc, what});
    ADD_FAILURE() << "whole-game run, " << oracleKindName(kind) << " fault at frame " << frames_ << ", address "
                  << hex(pc) << ": " << what;
    Sim68k::runState = Sim68k::Stopping;
}

}  // namespace vxtest
