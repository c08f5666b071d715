// Two copies of the real application on the synthetic game, on loopback, each in a folder of its
// own: one invites from its online game screen, the other is started with the lobby's id. They
// meet on the waiting screens, shake hands, start the game on the host and its picture on the
// viewer. The viewer's player steers the host's player 2, the host's own keys its player 1; every
// picture the viewer shows is the host's picture it was made from, through full and difference
// frames, and the host's music and effect commands reach it in order.
// The host's pause menu is mirrored on the viewer, cursor and choice; then the host leaves, or
// stops answering.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/duo_side.h"
#include "tests/harness/synthetic_game.h"

namespace {

namespace fs = std::filesystem;
using duotest::Side;

class TwoProcesses : public ::testing::Test {
protected:
    // The game both sides run.
    virtual const vxtest::SyntheticGame& game() const { return duotest::changingGame(); }

    void SetUp() override {
        // A side that ended early must fail the test, not end it through a write to its pipe.
        ::signal(SIGPIPE, SIG_IGN);
        root_ = fs::temp_directory_path() / ("vx-duo-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        // Every test starts from the two sides met; a test whose meeting failed does not run.
        meet();
        if (!viewer_) FAIL() << "the two sides did not meet";
    }
    void TearDown() override {
        viewer_.reset();
        host_.reset();
        fs::remove_all(root_);
    }

    // The host invites from its online game screen and waits; the viewer is started with the
    // lobby's id, which skips its logos and menus; both wait, shake hands, and the game starts on
    // the host and its picture on the viewer.
    void meet() {
        // The host's new game is the game's start over again: its intro, whose pictures keep
        // changing a little, gives the picture stream differences to send, where the character
        // selection that newgame1.bin holds would stand still.
        host_ = std::make_unique<Side>(root_ / "host", std::vector<std::string>{}, [](const fs::path& data) {
            fs::copy_file(data / "intro.bin", data / "newgame1.bin", fs::copy_options::overwrite_existing);
        }, game());
        ASSERT_TRUE(host_->started());
        viewer_ = invite("viewer");
    }

    // The host invites from its menus, a viewer of the given name is started with the lobby's
    // id, and the two meet; null (after a failure) when they did not.
    std::unique_ptr<Side> invite(const std::string& name) {
        host_->send("invite");
        std::string invitation;
        if (!host_->sees({"+connect_lobby ", "chain Menu>Menu>SteamGame>WaitForPlayer",
                          "screen 60:WAITING|90:FOR PLAYER 2|"},
                         &invitation)) {
            ADD_FAILURE() << host_->transcript();
            return nullptr;
        }
        const std::string id = invitation.substr(invitation.find("+connect_lobby ") + 15);

        auto viewer = std::make_unique<Side>(root_ / name, std::vector<std::string>{"+connect_lobby", id},
                                             std::function<void(const fs::path&)>{}, game());
        // The viewer's waiting screen and its meeting with the host are awaited together: the
        // report of what the screen shows can come after the screen has already gone on to the
        // client's view.
        if (!viewer->started() ||
            !viewer->sees({"chain Menu>Menu>SteamGame>WaitForPlayer", "screen 60:WAITING|90:FOR PLAYER 2|",
                           "connected 1 host 0 error 0", "chain ClientView"})) {
            ADD_FAILURE() << viewer->transcript();
            return nullptr;
        }
        if (!host_->sees({"connected 1 host 1 error 0", "chain Game"})) {
            ADD_FAILURE() << host_->transcript();
            return nullptr;
        }
        return viewer;
    }

    fs::path root_;
    std::unique_ptr<Side> host_;
    std::unique_ptr<Side> viewer_;
};

// The report lines of a side that start with `prefix`, without it, split at the blanks.
std::vector<std::vector<std::string>> fields(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::vector<std::string>> found;
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) != 0) continue;
        std::istringstream words(line.substr(prefix.size()));
        std::vector<std::string> row;
        for (std::string word; words >> word;) row.push_back(word);
        found.push_back(row);
    }
    return found;
}

// Enough pictures shown to see a drift through the frames: many more than the frames a
// difference takes to go wrong.
constexpr size_t kShownPictures = 200;

// The pictures a viewer painted after its first packet ("shown N HASH", N not 0).
std::vector<std::vector<std::string>> shownPictures(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> rows;
    for (const std::vector<std::string>& row : fields(lines, "shown ")) {
        if (row.size() == 2 && row[0] != "0") rows.push_back(row);
    }
    return rows;
}

// The count of picture packets the host had sent at its newest picture.
uint32_t newestSent(const std::vector<std::string>& hostLines) {
    uint32_t newest = 0;
    for (const std::vector<std::string>& row : fields(hostLines, "picture ")) {
        newest = std::max<uint32_t>(newest, static_cast<uint32_t>(std::stoul(row.at(0))));
    }
    return newest;
}

// Waits until the viewer has shown `wanted` pictures that are the host's, and compares every
// picture it showed with the host's picture it was made from, found by the count of frame and
// palette packets: the viewer's count after `offset`, the packets the host sent before the
// viewer's session. A host frame whose palettes and picture both changed goes out as two packets,
// palettes first, and a viewer that paints between their arrivals (a busy machine, a slow
// network) shows, for one of its frames, the new palettes on its picture before: a count one
// short of a host frame packet's, for which the host had no picture. Such a picture is passed
// over; every other one must be the host's. The hashes of the pictures compared are returned
// through `compared`; false, with the failure added, when a picture differs or the time runs out.
bool viewerShowsTheHostsPictures(Side& host, Side& viewer, uint32_t offset, size_t wanted,
                                 std::vector<std::string>& compared) {
    size_t asked = wanted;
    // Each round asks for as many more pictures as the last passed over.
    for (int round = 0; round < 4; ++round) {
        if (!viewer.reports([&](const std::vector<std::string>& lines) { return shownPictures(lines).size() >= asked; })) {
            ADD_FAILURE() << "the viewer did not show " << asked << " pictures\n" << viewer.transcript();
            return false;
        }
        const std::vector<std::vector<std::string>> pictures = shownPictures(viewer.lines());
        // The host reports a picture once its packets went out, which can be after the viewer
        // has shown it.
        const uint32_t newest = offset + static_cast<uint32_t>(std::stoul(pictures.back().at(0)));
        if (!host.reports([&](const std::vector<std::string>& lines) { return newestSent(lines) >= newest; })) {
            ADD_FAILURE() << "the host never reported packet " << newest << "\n" << host.transcript();
            return false;
        }
        std::map<uint32_t, std::vector<std::string>> sent;  // kind and hash
        for (const std::vector<std::string>& row : fields(host.lines(), "picture ")) {
            if (row.size() != 3) {
                ADD_FAILURE() << "a picture line of " << row.size() << " fields\n" << host.transcript();
                return false;
            }
            sent[static_cast<uint32_t>(std::stoul(row[0]))] = {row[1], row[2]};
        }
        compared.clear();
        for (size_t i = 0; i < pictures.size(); ++i) {
            const uint32_t number = offset + static_cast<uint32_t>(std::stoul(pictures[i][0]));
            const auto found = sent.find(number);
            if (found == sent.end()) {
                const auto next = sent.find(number + 1);
                if (next != sent.end() && next->second[0] != "palettes") continue;
                ADD_FAILURE() << "picture " << i << ": host frame " << number << " was never sent\n"
                              << viewer.transcript() << host.transcript();
                return false;
            }
            if (pictures[i][1] != found->second[1]) {
                ADD_FAILURE() << "picture " << i << " differs from the host's frame " << number << "\n"
                              << viewer.transcript() << host.transcript();
                return false;
            }
            compared.push_back(pictures[i][1]);
        }
        if (compared.size() >= wanted) return true;
        asked += wanted - compared.size();
    }
    ADD_FAILURE() << "the viewer showed too few whole pictures of the host: " << compared.size() << " of " << wanted
                  << "\n" << viewer.transcript() << host.transcript();
    return false;
}

TEST_F(TwoProcesses, TheViewerShowsTheHostsPicturesHearsItsSoundAndSteersItsPlayerTwo) {
    Side& host = *host_;
    Side& viewer = *viewer_;

    // The viewer's player 1 keys are player 2's joystick in the host's game: its direction lines
    // as the game reads them (right, then right and down), and its fire line.
    viewer.send("hold right");
    ASSERT_TRUE(host.sees({"port0 0003 0"})) << host.transcript();
    viewer.send("hold down");
    ASSERT_TRUE(host.sees({"port0 0002 0"})) << host.transcript();
    viewer.send("hold fire");
    ASSERT_TRUE(host.sees({"port0 0002 1"})) << host.transcript();
    viewer.send("let right");
    viewer.send("let down");
    viewer.send("let fire");
    ASSERT_TRUE(host.sees({"port0 0000 0"})) << host.transcript();

    // The host's game stays in its intro, whose picture changes a little every few frames: the
    // changes go out as differences from the picture before.
    auto deltas = [](const std::vector<std::string>& lines) {
        std::vector<uint32_t> numbers;
        for (const std::vector<std::string>& row : fields(lines, "picture ")) {
            if (row.size() == 3 && row[1] == "delta") numbers.push_back(static_cast<uint32_t>(std::stoul(row[0])));
        }
        return numbers;
    };
    ASSERT_TRUE(host.reports([&](const std::vector<std::string>& lines) { return deltas(lines).size() >= 3; }))
        << host.transcript();
    const uint32_t thirdDelta = deltas(host.lines()).at(2);

    // Every picture the viewer shows is the host's picture it was made from, by the number of
    // frame and palette packets that made it: many pictures, and past the third difference.
    ASSERT_TRUE(viewer.reports([&](const std::vector<std::string>& lines) {
        const std::vector<std::vector<std::string>> pictures = shownPictures(lines);
        return !pictures.empty() && std::stoul(pictures.back().at(0)) >= thirdDelta;
    })) << viewer.transcript();
    std::vector<std::string> compared;
    ASSERT_TRUE(viewerShowsTheHostsPictures(host, viewer, 0, kShownPictures, compared));
    EXPECT_GE(std::set<std::string>(compared.begin(), compared.end()).size(), 3u)
        << "the viewer's picture changed with the host's";
    std::set<std::string> kinds;
    for (const std::vector<std::string>& row : fields(host.lines(), "picture ")) kinds.insert(row.at(1));
    EXPECT_EQ(kinds.count("full"), 1u);
    EXPECT_TRUE(fields(host.lines(), "unsent ").empty()) << host.transcript();

    // The viewer got the host's music and effect commands, in the host's order.
    const std::vector<std::vector<std::string>> played = fields(host.lines(), "sound sent ");
    ASSERT_FALSE(played.empty()) << "the host's game made no sound" << host.transcript();
    ASSERT_TRUE(viewer.reports([&](const std::vector<std::string>& lines) {
        return fields(lines, "sound got ").size() >= played.size();
    })) << viewer.transcript();
    const std::vector<std::vector<std::string>> heard = fields(viewer.lines(), "sound got ");
    for (size_t i = 0; i < played.size(); ++i) EXPECT_EQ(heard.at(i), played[i]) << "command " << i;

    // The host's own keys are player 1's joystick in its game, the other port; its fire, last,
    // ends the intro.
    host.send("hold left");
    ASSERT_TRUE(host.sees({"port1 0300 0"})) << host.transcript();
    host.send("let left");
    host.send("hold fire");
    ASSERT_TRUE(host.sees({"port1 0000 1"})) << host.transcript();
    host.send("let fire");

    host.send("exit");
    EXPECT_EQ(host.finish(), 0) << host.transcript();
    viewer.send("exit");
    EXPECT_EQ(viewer.finish(), 0) << viewer.transcript();
}

TEST_F(TwoProcesses, TheViewerMirrorsTheHostsPauseAndGoesBackToItsMenuWhenTheHostLeaves) {
    Side& host = *host_;
    Side& viewer = *viewer_;

    // The host pauses: both show the pause menu, CONTINUE marked.
    host.send("pause");
    const std::string continueMarked = "screen 112:>CONTINUE<|138:QUIT|";
    const std::string quitMarked = "screen 112:CONTINUE|138:>QUIT<|";
    ASSERT_TRUE(host.sees({"chain Pause>Pause", continueMarked})) << host.transcript();
    ASSERT_TRUE(viewer.sees({"chain Pause>Pause", continueMarked})) << viewer.transcript();
    // Its cursor moves on both.
    ASSERT_TRUE(host.sendUntilSeen("key down", {quitMarked})) << host.transcript();
    ASSERT_TRUE(viewer.sees({quitMarked})) << viewer.transcript();
    ASSERT_TRUE(host.sendUntilSeen("key up", {continueMarked})) << host.transcript();
    ASSERT_TRUE(viewer.sees({continueMarked})) << viewer.transcript();
    // CONTINUE takes both back to the game.
    ASSERT_TRUE(host.sendUntilSeen("key fire", {"chain Game"})) << host.transcript();
    ASSERT_TRUE(viewer.sees({"chain ClientView"})) << viewer.transcript();

    // The host's program ends, closing its session: to the viewer a closed session is the peer
    // gone, no failure; it goes back to its main menu with the session ended.
    host.send("exit");
    EXPECT_EQ(host.finish(), 0) << host.transcript();
    ASSERT_TRUE(viewer.sees({"connected 0 host 0 error 0", "chain Menu>Menu"})) << viewer.transcript();
    viewer.send("exit");
    EXPECT_EQ(viewer.finish(), 0) << viewer.transcript();
}

TEST_F(TwoProcesses, AViewerLeftInThePauseMenuChoosesForItselfAndFindsTheSessionGone) {
    Side& host = *host_;
    Side& viewer = *viewer_;
    host.send("pause");
    ASSERT_TRUE(viewer.sees({"chain Pause>Pause", "screen 112:>CONTINUE<|138:QUIT|"})) << viewer.transcript();

    // The host leaves while the viewer mirrors its pause menu: the viewer's own Fire chooses now,
    // and the choice finds the session gone and ends it.
    host.send("exit");
    EXPECT_EQ(host.finish(), 0) << host.transcript();
    ASSERT_TRUE(viewer.sees({"connected 0 host 0 error 0"})) << viewer.transcript();
    ASSERT_TRUE(viewer.sendUntilSeen("key fire", {"chain Menu>Menu"})) << viewer.transcript();
    viewer.send("exit");
    EXPECT_EQ(viewer.finish(), 0) << viewer.transcript();
}

TEST_F(TwoProcesses, AHostThatStopsAnsweringGivesTheViewerTheErrorScreen) {
    Side& host = *host_;
    Side& viewer = *viewer_;

    // A frozen machine closes nothing: its silence ends the session with a time-out.
    host.freeze();
    // The error screen takes the code it shows.
    ASSERT_TRUE(viewer.sees({"chain Error>Error", "screen 60:ERROR|90:TIMEOUT|", "connected 0 host 0 error 0"}))
        << viewer.transcript();
    ASSERT_TRUE(viewer.sendUntilSeen("key fire", {"chain Menu>Menu"})) << viewer.transcript();

    // Thawed, the host finds the viewer gone and still ends cleanly.
    host.thaw();
    ASSERT_TRUE(host.sees({"connected 0 host 1"})) << host.transcript();
    host.send("exit");
    EXPECT_EQ(host.finish(), 0) << host.transcript();
    viewer.send("exit");
    EXPECT_EQ(viewer.finish(), 0) << viewer.transcript();
}

// The hash a side reports for a picture all black (opaque), as duo_player makes it.
std::string blackPictureHash() {
    uint64_t h = 14695981039346656037ull;
    for (int pixel = 0; pixel < 320 * 200; ++pixel) {
        // 0xFF000000: red, green and blue 0, then opaque, lowest byte first.
        for (const int byte : {0x00, 0x00, 0x00, 0xFF}) h = (h ^ static_cast<uint64_t>(byte)) * 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// The host's game shows a picture that keeps its colours, so the second game starts with the
// palettes the first one ended with.
class SecondGuest : public TwoProcesses {
protected:
    void SetUp() override {
#if defined(__SANITIZE_THREAD__)
        // Under the race checker the three programs run many times slower than the steps' time
        // allows for the host's second trip through its menus; the other two-process cases,
        // which take the same paths once, keep the checker on them.
        GTEST_SKIP() << "too slow for the race checker's build";
#else
        TwoProcesses::SetUp();
#endif
    }
    const vxtest::SyntheticGame& game() const override {
        static const vxtest::SyntheticGame still = [] {
            vxtest::SyntheticGame g = vxtest::buildSyntheticGame();
            vxtest::showStillIntroPicture(g);
            return g;
        }();
        return still;
    }
};

// One host, two games in a row, a guest each: the first guest leaves, which takes the host back
// to its menu, and the host invites again. The second guest has seen nothing of the first game:
// the first picture it shows, and every one after it, is the host's picture it was made from.
TEST_F(SecondGuest, SeesTheHostsPictureFromItsFirstFrame) {
    Side& host = *host_;
    // The first game goes on until the host's picture has faded in and stays (many more shown
    // pictures than a fade step lasts; not the black before the fade): the first guest has been
    // sent the palettes the second game starts with.
    constexpr size_t kSettled = 60;
    const std::string black = blackPictureHash();
    ASSERT_TRUE(viewer_->reports([&](const std::vector<std::string>& lines) {
        const std::vector<std::vector<std::string>> rows = shownPictures(lines);
        if (rows.size() < kSettled || rows.back()[1] == black) return false;
        return std::all_of(rows.end() - kSettled, rows.end(), [&](const std::vector<std::string>& row) {
            return row == rows.back();
        });
    })) << viewer_->transcript();
    viewer_->send("exit");
    EXPECT_EQ(viewer_->finish(), 0) << viewer_->transcript();
    ASSERT_TRUE(host.sees({"connected 0 host 1 error 0", "chain Menu>Menu"})) << host.transcript();

    // The host sends nothing between games: its count of picture packets goes on from here.
    const uint32_t sentBefore = newestSent(host.lines());
    ASSERT_GT(sentBefore, 0u) << host.transcript();
    std::unique_ptr<Side> second = invite("second");
    ASSERT_TRUE(second);

    constexpr size_t kCompared = 20;
    std::vector<std::string> compared;
    ASSERT_TRUE(viewerShowsTheHostsPictures(host, *second, sentBefore, kCompared, compared));

    host.send("exit");
    EXPECT_EQ(host.finish(), 0) << host.transcript();
    second->send("exit");
    EXPECT_EQ(second->finish(), 0) << second->transcript();
}

}  // namespace
