/*
 * Calls the subtitle services directly and checks which subtitle ids they leave waiting. Each test
 * sets the emulated registers or memory that a service reads, calls it, and compares the pending
 * queue. A marker queued beforehand tells the outcomes apart: marker then id means queued behind,
 * the id alone means cleared first, the marker alone means untouched. The fixture swaps its own
 * `Subtitles` and joystick simulator into the globals the services use, and a loader in memory
 * supplies the subtitle file. The last tests run a shared table of calls with subtitles switched
 * off and with the globals set to null.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

#include "input/joystick_simulator.h"
#include "platform/file_loader.h"
#include "services/front_end_signals.h"
#include "services/subtitle_services.h"
#include "tests/harness/routine_harness.h"
#include "tests/services/subtitle_file.h"
#include "text/subtitles.h"

namespace {

using namespace Sim68k;
using namespace services;
using Ids = std::vector<int32_t>;

// Queued ahead of a service call to see whether the service cleared the queue.
constexpr int32_t kMarker = 999;

// A "subtitles.bin" with an entry for every id from 1 to 140 and for the marker.
std::vector<uint8_t> subtitleFile() {
    // Id 141 is left out on purpose: the tests use it as an id without an entry.
    Ids ids;
    for (int32_t id = 1; id <= 140; ++id) ids.push_back(id);
    ids.push_back(kMarker);
    return vxtest::subtitleFileWith(ids);
}

// Serves that file to the subtitles while it exists.
class SubtitleFileLoader final : public IFileLoader {
public:
    // Remembers the loader it displaces, so the destructor can put that one back.
    SubtitleFileLoader() : previous_(fileLoader()) { setFileLoader(this); }
    ~SubtitleFileLoader() override { setFileLoader(previous_); }
    SubtitleFileLoader(const SubtitleFileLoader&) = delete;
    SubtitleFileLoader& operator=(const SubtitleFileLoader&) = delete;

    // Other names fail as if the file did not exist, and the write methods below refuse, so these
    // tests neither read nor change real files.
    bool readDataFile(const std::string& name, std::vector<uint8_t>& data) override {
        if (name != "subtitles.bin") return false;
        data = subtitleFile();
        return true;
    }
    bool writeDataFile(const std::string&, const std::vector<uint8_t>&) override { return false; }
    bool dataFileExists(const std::string& name) override { return name == "subtitles.bin"; }
    bool readUserFile(const std::string&, std::vector<uint8_t>&) override { return false; }
    bool writeUserFile(const std::string&, const std::vector<uint8_t>&) override { return false; }
    bool userFileExists(const std::string&) override { return false; }

private:
    IFileLoader* previous_;
};

class SubtitleServices : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        resetSubtitleServices();
        // An id without an entry is not queued, so without this check a missing file would show up
        // as a lost marker in test after test.
        ASSERT_TRUE(subs_.hasEntry(kMarker)) << "the subtitle file was not read";
        previousSubtitles_ = subtitles;
        subtitles = &subs_;
        previousSimulator_ = joystickSimulator;
        joystickSimulator = &simulator_;
    }
    // Restores the globals here because `subs_` and `simulator_` die with the fixture, after this
    // has run; the globals would otherwise point at dead objects.
    void TearDown() override {
        subtitles = previousSubtitles_;
        joystickSimulator = previousSimulator_;
        resetSubtitleServices();
        RoutineTest::TearDown();
    }

    // The callback reads the flag on each call, so a test can switch subtitles off and on midway.
    SubtitleHost host() {
        SubtitleHost h;
        h.enabled = [this] { return enabled_.load(); };
        return h;
    }

    Ids queued() const { return subs_.pendingIds(); }
    // An empty queue with only the marker in it.
    void markQueue() {
        // Goes to `subs_` directly, not through a service, so the marker gets in even while
        // `enabled_` is false or the global `subtitles` is null.
        subs_.clearSubtitles();
        subs_.queueSubtitle(kMarker);
    }

    // Declaration order matters: the flag the host callback reads and the loader that serves the
    // file must both exist before `subs_` is constructed.
    std::atomic<bool> enabled_{true};
    SubtitleFileLoader files_;
    Subtitles subs_{host()};
    JoystickSimulator simulator_{nullptr};
    Subtitles* previousSubtitles_ = nullptr;
    JoystickSimulator* previousSimulator_ = nullptr;
};

TEST_F(SubtitleServices, EverySoundEffectGivesItsSubtitleOrNothing) {
    const std::map<uint16_t, int32_t> spoken = {
        {27, 5},  {28, 2},  {39, 9},  {40, 4},  {46, 14}, {47, 12}, {49, 13},
        {60, 8},  {61, 3},  {62, 1},  {63, 6},  {64, 17}, {65, 7},  {67, 22},
        {68, 21}, {69, 20}, {70, 19}, {71, 18}, {72, 16}, {73, 11}, {77, 15},
        {78, 10}, {115, 5}, {116, 5}, {117, 5},
    };
    std::vector<uint16_t> effects;
    // Running through the whole range also checks that effects missing from the table add nothing.
    for (uint16_t e = 0; e < 300; ++e) effects.push_back(e);
    // Only the word counts: 27 + 256 is no spoken effect.
    effects.insert(effects.end(), {27 + 256, 0xFFFF, 0x8000 | 27});
    for (uint16_t effect : effects) {
        SCOPED_TRACE(effect);
        markQueue();
        // The upper half is filled with a pattern the service must ignore: effect 27 arrives as
        // 0xABCD001B and still gives subtitle 5.
        D(1).value = static_cast<int32_t>(0xABCD0000u | effect);
        svcSampleSubtitle(0);
        const auto it = spoken.find(effect);
        const Ids expected = it == spoken.end() ? Ids{kMarker} : Ids{kMarker, it->second};
        EXPECT_EQ(queued(), expected) << "queued behind, without clearing";
    }
}

TEST_F(SubtitleServices, ShowSubtitleQueuesBehindOnlyWithBitSixteen) {
    const struct {
        // The low word is the id and bit 16 asks to keep the queue: 0x00010007 leaves 999 and 7,
        // while 0x00000007 leaves just 7.
        uint32_t d0;
        Ids expected;
    } cases[] = {
        {0x00010007, {kMarker, 7}},
        {0x00000007, {7}},
        {0xFFFE0007, {7}},        // other high bits do not count
        {0x00000000 | 141, {}},   // an id without entry: the clear still happens
        {0x00010000 | 141, {kMarker}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d0);
        markQueue();
        D(0).value = static_cast<int32_t>(c.d0);
        svcShowSubtitle(0);
        EXPECT_EQ(queued(), c.expected);
    }
}

TEST_F(SubtitleServices, ShowSubtitleOnlyWhileTheGameHasTheInput) {
    const struct {
        SimulatorMode mode;
        bool shows;
    } cases[] = {
        {SimulatorMode::Active, true},       {SimulatorMode::Suspended, false},
        {SimulatorMode::DialogOpen, false},  {SimulatorMode::Capturing, false},
        {SimulatorMode::ActiveLatched, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        simulator_.mode = c.mode;
        markQueue();
        // Bit 16 is clear, so a call that shows replaces the marker with 7. In the modes that
        // refuse, the marker must survive: the clear is skipped along with the subtitle.
        D(0).value = 7;
        svcShowSubtitle(0);
        EXPECT_EQ(queued(), c.shows ? Ids{7} : Ids{kMarker});
    }
}

TEST_F(SubtitleServices, TextPagesAreKnownByTheGamesPagePointers) {
    const struct {
        uint32_t pointerAt;
        Ids ids;
    } pages[] = {
        {0x85DBA, {37}},     {0x85DDE, {38}},     {0x85DE2, {39}},     {0x85DF2, {40}},
        {0x85DCE, {41, 42}}, {0x85DD2, {43, 44}}, {0x85DD6, {45, 46}}, {0x85DC6, {47, 48}},
        {0x85DCA, {49, 50}}, {0x85DDA, {51, 52}},
    };
    uint32_t page = 0x120000;
    // All ten pointers are set before the first call, each to its own page (0x120100, 0x120200 and
    // so on), so the service has to pick the right one among them.
    for (const auto& p : pages) pokeLong(p.pointerAt, page += 0x100);

    // Starting from the same base makes the second loop produce the same page addresses in the
    // same order.
    page = 0x120000;
    for (const auto& p : pages) {
        SCOPED_TRACE(p.pointerAt);
        markQueue();
        A(0).value = static_cast<int32_t>(page += 0x100);
        svcTextPageSubtitle(0);
        Ids expected = {kMarker};
        expected.insert(expected.end(), p.ids.begin(), p.ids.end());
        EXPECT_EQ(queued(), expected);
    }

    markQueue();
    A(0).value = 0x130000;
    svcTextPageSubtitle(0);
    EXPECT_EQ(queued(), Ids{kMarker}) << "a page without subtitles";

    // Two pointers to one page: the first row in order decides, not the lower address.
    pokeLong(0x85DCE, 0x140000);
    // 0x85DDE is the second row of the table and gives 38; 0x85DCE, the lower address, is the
    // fifth and would give 41 and 42.
    pokeLong(0x85DDE, 0x140000);
    markQueue();
    A(0).value = 0x140000;
    svcTextPageSubtitle(0);
    EXPECT_EQ(queued(), (Ids{kMarker, 38}));
}

TEST_F(SubtitleServices, IntroPicturesWithSubtitles) {
    const struct {
        uint16_t command;
        Ids ids;
    } cases[] = {
        {0x0901, {53}}, {0x0909, {135}}, {0x0900, {}}, {0x0109, {}}, {0x0000, {}},
    };
    constexpr uint32_t kScript = 0x9A000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The service finds the command word through A6. 0x0900 and 0x0109 each share one byte
        // with 0x0909 and must give nothing, so both bytes have to match.
        pokeWord(kScript, c.command);
        markQueue();
        A(6).value = kScript;
        svcIntroPictureSubtitle(0);
        Ids expected = {kMarker};
        expected.insert(expected.end(), c.ids.begin(), c.ids.end());
        EXPECT_EQ(queued(), expected);
    }
}

TEST_F(SubtitleServices, EachShopCaptionClearsAndQueuesItsSubtitle) {
    const uint32_t captions[32] = {
        0x88D56, 0x88D65, 0x88D74, 0x88D83, 0x88D8B, 0x88D94, 0x88D9C, 0x88DA5,
        0x88DBB, 0x88DCF, 0x88DD6, 0x88DEC, 0x88DF3, 0x88E02, 0x88E08, 0x88E1A,
        0x88E2C, 0x88E3A, 0x88E4D, 0x88E56, 0x88E66, 0x88E74, 0x88E89, 0x88E93,
        0x88EA3, 0x88EAE, 0x88EC1, 0x88ED5, 0x88EE9, 0x88EFD, 0x88F11, 0x88F24,
    };
    // The captions are in id order: the first, 0x88D56, is subtitle 74 and the last, 0x88F24, is
    // 105. Each differs from the one before, so the check for a redrawn caption never holds one
    // back.
    for (int32_t i = 0; i < 32; ++i) {
        SCOPED_TRACE(i);
        markQueue();
        A(3).value = static_cast<int32_t>(captions[i]);
        svcShopCaptionSubtitle(0);
        EXPECT_EQ(queued(), Ids{74 + i});
        EXPECT_EQ(lastShopCaption, 74 + i);
    }
}

TEST_F(SubtitleServices, AShopCaptionRedrawnIsNotRepeated) {
    constexpr int32_t kCaptionA = 0x88D65;  // subtitle 75
    A(3).value = kCaptionA;
    svcShopCaptionSubtitle(0);
    // Queued behind 75, the marker would vanish if the second call cleared the queue, and a second
    // 75 would appear if it queued again.
    subs_.queueSubtitle(kMarker);
    svcShopCaptionSubtitle(0);
    EXPECT_EQ(queued(), (Ids{75, kMarker})) << "the same caption again changes nothing";

    // Another title in between makes the caption new again.
    A(3).value = 0x88D66;
    // One byte past a caption's start is no caption: the address must match exactly. The
    // remembered caption is forgotten, but the queue is not cleared.
    svcShopCaptionSubtitle(0);
    EXPECT_EQ(lastShopCaption, -1);
    EXPECT_EQ(queued(), (Ids{75, kMarker})) << "a title that is no caption queues nothing";
    A(3).value = kCaptionA;
    svcShopCaptionSubtitle(0);
    EXPECT_EQ(queued(), Ids{75});
    EXPECT_EQ(lastShopCaption, 75);
}

TEST_F(SubtitleServices, PasswordHintAtItsPositionElseDropped) {
    // Only the words count.
    const int32_t hintX = static_cast<int32_t>(0xFFFF0000u | 236);
    const int32_t hintY = static_cast<int32_t>(0x00010000u | 116);
    // The second round shows that the hint, unlike a shop caption, is not held back when the
    // cursor is reported at the same place again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        markQueue();
        D(6).value = hintX;
        D(7).value = hintY;
        svcPasswordCursorMoved(0);
        EXPECT_EQ(queued(), Ids{kPasswordHintSubtitle});
    }

    const struct {
        // The swapped pair (116, 236) makes sure each coordinate is compared with its own axis.
        int32_t x, y;
    } elsewhere[] = {{236, 117}, {116, 236}, {0, 0}};
    for (const auto& at : elsewhere) {
        SCOPED_TRACE(at.x);
        subs_.clearSubtitles();
        // The two leading 133s are dropped and the removal stops at 7, so the 133 behind it stays.
        for (int32_t id : {133, 133, 7, 133}) subs_.queueSubtitle(id);
        D(6).value = at.x;
        D(7).value = at.y;
        svcPasswordCursorMoved(0);
        EXPECT_EQ(queued(), (Ids{7, 133})) << "only the hints at the head go";
    }
}

TEST_F(SubtitleServices, PasswordEntryShowsItsSubtitleAndSwitchesFixedKeys) {
    markQueue();
    svcPasswordEntryBegin(0);
    EXPECT_EQ(queued(), Ids{kPasswordEntrySubtitle});
    EXPECT_TRUE(simulator_.fixedKeys);

    // Ending the entry releases the fixed keys but leaves the queue alone, so the subtitle can
    // still be shown.
    svcPasswordEntryEnd(0);
    EXPECT_FALSE(simulator_.fixedKeys);
    EXPECT_EQ(queued(), Ids{kPasswordEntrySubtitle});
}

// Every service with arguments that would show a subtitle.
struct ShowingCall {
    const char* name;
    void (*service)(uint32_t);
    // A plain function pointer, so the lambdas below cannot capture the fixture; they set things
    // up through the registers and the free memory functions.
    void (*arrange)();
};
// The tests that run this table also check what the shop caption and password entry rows leave
// behind, `lastShopCaption` at 105 and `fixedKeys` on, so changing those rows means changing those
// checks.
const ShowingCall kShowingCalls[] = {
    {"show", &svcShowSubtitle, [] { D(0).value = 7; }},
    {"sample", &svcSampleSubtitle, [] { D(1).value = 27; }},
    {"text page",
     &svcTextPageSubtitle,
     [] {
         writeLong(0x85DBA, 0x120000);
         A(0).value = 0x120000;
     }},
    {"intro picture",
     &svcIntroPictureSubtitle,
     [] {
         writeWord(0x9A000, 0x0901);
         A(6).value = 0x9A000;
     }},
    {"shop caption", &svcShopCaptionSubtitle, [] { A(3).value = 0x88F24; }},
    {"password entry", &svcPasswordEntryBegin, [] {}},
    {"password hint",
     &svcPasswordCursorMoved,
     [] {
         D(6).value = 236;
         D(7).value = 116;
     }},
};

TEST_F(SubtitleServices, SubtitlesOffQueueAndClearNothing) {
    enabled_ = false;
    for (const ShowingCall& c : kShowingCalls) {
        SCOPED_TRACE(c.name);
        markQueue();
        c.arrange();
        c.service(0);
        EXPECT_EQ(queued(), Ids{kMarker});
    }
    EXPECT_EQ(lastShopCaption, 105) << "the caption is still followed";
    EXPECT_TRUE(simulator_.fixedKeys) << "password entry still reads fixed keys";

    // Switched on again, the caption that is still up is not repeated.
    enabled_ = true;
    markQueue();
    A(3).value = 0x88F24;
    // The service kept following captions while subtitles were off, so 0x88F24 counts as a redraw
    // here and the marker stays.
    svcShopCaptionSubtitle(0);
    EXPECT_EQ(queued(), Ids{kMarker});
}

TEST_F(SubtitleServices, WithoutTheServicesTheyDoNothing) {
    // With no subtitles object there is no queue to compare: the calls just have to return, and
    // the state kept outside it is checked afterwards.
    subtitles = nullptr;
    for (const ShowingCall& c : kShowingCalls) {
        SCOPED_TRACE(c.name);
        c.arrange();
        c.service(0);
    }
    EXPECT_EQ(lastShopCaption, 105);
    EXPECT_TRUE(simulator_.fixedKeys);
    // D7 still holds 116 from the table's last row, so changing D6 alone moves the cursor off the
    // hint's position.
    D(6).value = 0;
    svcPasswordCursorMoved(0);  // the dropping path too

    // Without the joystick simulation the game's prompts cannot know who has the input.
    subtitles = &subs_;
    joystickSimulator = nullptr;
    markQueue();
    D(0).value = 7;
    // Without a simulator the service acts as if the game did not have the input, so it neither
    // clears nor queues.
    svcShowSubtitle(0);
    EXPECT_EQ(queued(), Ids{kMarker});
    // Password entry does not ask who has the input: it still clears and queues its subtitle, and
    // both calls have to cope with there being no simulator to switch.
    svcPasswordEntryBegin(0);
    EXPECT_EQ(queued(), Ids{kPasswordEntrySubtitle});
    svcPasswordEntryEnd(0);
}

}  // namespace
