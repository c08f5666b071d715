// One side of the two-process tests, or a single driver of the real application: the
// application driver (tests/app/duo_player.cpp) started in a folder of its own on the synthetic
// game's data folder, its commands on a pipe to its standard input and its report lines read from
// another.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/synthetic_data_folder.h"
#include "tests/harness/running_program.h"
#include "tests/harness/synthetic_game.h"

namespace duotest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Per step, generous: two sanitized programs on a software GL driver share a loaded machine.
inline constexpr double kStepSeconds = 120;

// The synthetic game whose intro, where a host's game stays, keeps changing its picture a little.
inline const vxtest::SyntheticGame& changingGame() {
    static const vxtest::SyntheticGame game = [] {
        vxtest::SyntheticGame g = vxtest::buildSyntheticGame();
        vxtest::showChangingIntroPictures(g);
        return g;
    }();
    return game;
}

// A driver of the application (tests/app/duo_player.cpp), its commands on a pipe to its standard
// input and its report lines read from another. The lines are read as they come, on a thread of
// their own: a side whose output is left unread while the test waits on the other would block on
// its full pipe and stop answering its peer.
class Side {
public:
    // `prepare`, when given, changes the written data folder of `game` before the side starts.
    Side(const fs::path& folder, const std::vector<std::string>& arguments,
         const std::function<void(const fs::path& data)>& prepare = {},
         const vxtest::SyntheticGame& game = changingGame())
        : folder_(folder) {
        fs::create_directories(folder / "home");
        game.writeTo(folder / "Data");
        if (prepare) prepare(folder / "Data");
        // The menus are read back from the picture through this sheet.
        EXPECT_TRUE(syntheticdata::writeMenuFontSheet(folder / "Data"));

        std::vector<std::string> environment = syntheticdata::headlessEnvironment(folder / "home");
        // Lobby ids name the loopback address.
        environment.push_back("VX_LOBBY_ADDRESS=127.0.0.1");
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        vxtest::ChildSpec side;
        side.argv = {VX_DUO_PLAYER};
        side.argv.insert(side.argv.end(), arguments.begin(), arguments.end());
        side.environment = &environment;
        // The application looks for Data/ below its working directory.
        side.folder = folder;
        side.input = in[0];
        side.output = out[1];
        side.errorFile = folder / "stderr.txt";
        pid_ = vxtest::startChild(side);
        ::close(in[0]);
        ::close(out[1]);
        commands_ = in[1];
        reports_ = out[0];
        if (pid_ <= 0) {
            ADD_FAILURE() << "cannot start " << VX_DUO_PLAYER << ": " << std::strerror(errno);
            pid_ = -1;
        }
        reader_ = std::thread([this] { readReports(); });
    }
    ~Side() {
        vxtest::endChild(pid_, std::chrono::milliseconds(0));
        if (commands_ >= 0) ::close(commands_);
        // The side's end of the pipe closed with it: the reader has met the end of its output.
        if (reader_.joinable()) reader_.join();
        if (reports_ >= 0) ::close(reports_);
    }
    Side(const Side&) = delete;
    Side& operator=(const Side&) = delete;

    bool started() const { return pid_ > 0; }
    void freeze() { ::kill(pid_, SIGSTOP); }
    void thaw() { ::kill(pid_, SIGCONT); }

    void send(const std::string& command) {
        const std::string line = command + "\n";
        if (::write(commands_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            ADD_FAILURE() << "cannot send " << command;
        }
    }

    // Waits until each text has been part of a report line after the mark, in any order; the
    // mark then moves past the last of them. The first line found for a text is returned through
    // `found` (when given). False when the time runs out or the side has ended first.
    bool sees(std::initializer_list<std::string> texts, std::string* found = nullptr, double seconds = kStepSeconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            size_t last = mark_;
            bool all = true;
            bool first = true;
            for (const std::string& text : texts) {
                size_t i = mark_;
                while (i < lines_.size() && lines_[i].find(text) == std::string::npos) ++i;
                if (i == lines_.size()) {
                    all = false;
                    break;
                }
                if (first && found != nullptr) *found = lines_[i];
                first = false;
                last = std::max(last, i + 1);
            }
            if (all) {
                mark_ = last;
                return true;
            }
            if (Clock::now() > end || !readMore()) return false;
        }
    }

    // Sends a key command until its effect is reported (as sees()), as a person presses again a
    // key a screen did not take: one on its way in, or one that waits for the keys to be let go.
    // Each try waits long enough for a loaded machine to show a key that was taken.
    bool sendUntilSeen(const std::string& command, std::initializer_list<std::string> texts) {
        const auto end = Clock::now() + std::chrono::duration<double>(kStepSeconds);
        double wait = 10;
        do {
            send(command);
            if (sees(texts, nullptr, wait)) return true;
            wait = std::min(wait * 2, 30.0);
        } while (Clock::now() < end);
        return false;
    }

    // Waits until `done` holds for the report lines so far; false when the time runs out or the
    // side has ended first.
    bool reports(const std::function<bool(const std::vector<std::string>&)>& done) {
        const auto end = Clock::now() + std::chrono::duration<double>(kStepSeconds);
        while (!done(lines_)) {
            if (Clock::now() > end || !readMore()) return false;
        }
        return true;
    }
    const std::vector<std::string>& lines() const { return lines_; }

    // The exit status once the side has ended by itself; -1 when it had to be killed after the
    // time limit, or was ended by a signal.
    int finish() {
        if (pid_ <= 0) return -1;
        const auto end = Clock::now() + std::chrono::duration<double>(kStepSeconds);
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() > end) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                pid_ = -1;
                return -1;
            }
            readMore();
        }
        pid_ = -1;
        while (readMore()) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Everything the side reported and wrote to its standard error, for failure messages.
    std::string transcript() {
        readMore();
        std::string text = "--- " + folder_.filename().string() + " reported:\n";
        for (const std::string& line : lines_) text += line + "\n";
        // The synthetic game complains of its files all the while: the end is what tells.
        std::ifstream in(folder_ / "stderr.txt");
        std::vector<std::string> errors;
        for (std::string line; std::getline(in, line);) errors.push_back(line);
        const size_t shown = std::min<size_t>(errors.size(), 40);
        text += "--- and wrote to standard error, last " + std::to_string(shown) + " lines:\n";
        for (size_t i = errors.size() - shown; i < errors.size(); ++i) text += errors[i] + "\n";
        return text;
    }

private:
    // The reader's thread: every line of the side's output, until it ends.
    void readReports() {
        std::string partial;
        char chunk[4096];
        while (true) {
            const ssize_t n = ::read(reports_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            partial.append(chunk, static_cast<size_t>(n));
            std::lock_guard<std::mutex> guard(incomingLock_);
            for (size_t nl; (nl = partial.find('\n')) != std::string::npos;) {
                incoming_.push_back(partial.substr(0, nl));
                partial.erase(0, nl + 1);
            }
            arrived_.notify_all();
        }
        std::lock_guard<std::mutex> guard(incomingLock_);
        ended_ = true;
        arrived_.notify_all();
    }

    // Takes the lines that arrive within a short while; false once the side's output has ended
    // and every line of it has been taken.
    bool readMore() {
        std::unique_lock<std::mutex> guard(incomingLock_);
        arrived_.wait_for(guard, std::chrono::milliseconds(50), [this] { return !incoming_.empty() || ended_; });
        if (incoming_.empty()) return !ended_;
        for (std::string& line : incoming_) lines_.push_back(std::move(line));
        incoming_.clear();
        return true;
    }

    fs::path folder_;
    pid_t pid_ = -1;
    int commands_ = -1;
    int reports_ = -1;
    std::vector<std::string> lines_;  // the test's thread only
    size_t mark_ = 0;
    std::mutex incomingLock_;
    std::condition_variable arrived_;
    std::vector<std::string> incoming_;
    bool ended_ = false;
    std::thread reader_;
};

}  // namespace duotest
