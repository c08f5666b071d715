// The program's message boxes as a test meets them: a second window of the program's title over
// its game window, closed with Return, and the text it also writes to standard error.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/running_program.h"
#include "tests/harness/x_session.h"

namespace vxtest {

// Runs of spaces and line breaks as one space: a message box's text is broken into lines to fit.
// A break after a slash is none: a path too long for a line is broken there alone.
inline std::string oneLine(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n' && !out.empty() && out.back() == '/') continue;
        const bool blank = c == ' ' || c == '\n';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    return out;
}

// `text` without its spaces and line breaks: a path with a part longer than a line is broken
// inside that part too, where no space was.
inline std::string unbroken(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ' && c != '\n') out += c;
    }
    return out;
}

// How often `message` was said in `errors`, however its lines were broken.
inline size_t timesSaid(const std::string& errors, const std::string& message) {
    const std::string all = unbroken(errors);
    const std::string part = unbroken(message);
    size_t n = 0;
    for (size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + part.size())) ++n;
    return n;
}

// The program's window of `title` that is not `game`: its message box; 0 when none comes up
// within `limit` or the program ends first.
inline unsigned long waitForMessageBox(XSession& x, RunningProgram& program, const char* title, unsigned long game,
                                       std::chrono::milliseconds limit) {
    for (const auto deadline = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < deadline && program.running();
         std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
        for (const unsigned long w : x.windowsTitled(title)) {
            if (w != game) return w;
        }
    }
    return 0;
}

// Return on the box, and again while it is still there (a press it did not take, as a person
// would); whether it went, or the program ended, within `limit`.
inline bool closeMessageBox(XSession& x, RunningProgram& program, const char* title, unsigned long box,
                            std::chrono::milliseconds limit) {
    const auto shown = [&] {
        const std::vector<unsigned long> now = x.windowsTitled(title);
        return std::find(now.begin(), now.end(), box) != now.end();
    };
    return sendUntil(
            [&] {
                x.focus(box);
                x.tap("Return");
            },
            [&] { return !program.running() || !shown(); }, limit);
}

// The processes `parent` started that still run (or wait to be reaped): a shown box's own.
inline std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (command) state ppid ...: the command may hold spaces and parentheses.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        long ppid = 0;
        if (rest >> state >> ppid && ppid == parent) children.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return children;
}

// Every process below `parent`: its children, theirs, and so on.
inline std::vector<pid_t> descendantsOf(pid_t parent) {
    std::vector<pid_t> all = childrenOf(parent);
    for (size_t i = 0; i < all.size(); ++i) {
        for (const pid_t p : childrenOf(all[i])) all.push_back(p);
    }
    return all;
}

// Whether the process is gone, or is a zombie nobody reaped yet: it runs no more.
inline bool processEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const size_t close = line.rfind(')');
    return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'Z';
}

}  // namespace vxtest
