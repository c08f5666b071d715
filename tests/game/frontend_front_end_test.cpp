// The front end's spine: its entry, the control-mode pair it keeps on the stack, the ways out of
// the start choice and the password entry, the quit after a wrong password, and the snapshots it
// hands the host, which go on right after their requests when restored.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/flow/flow_calls.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend.h"
#include "runtime/dispatch.h"
#include "runtime/routine.h"
#include "runtime/snapshot.h"
#include "tests/game/frontend_fixture.h"

namespace frontendtest {
namespace {

namespace flowentry = game::flow::entry;
using Journal = std::vector<std::string>;

class FrontEnd : public FrontendTest {
protected:
    static constexpr uint32_t kSpare = 0x150000, kDraw = 0x158000, kShown = 0x160000;
    static constexpr uint32_t kInvalidScreen = entry::kShowInvalidPasswordScreen;
    static constexpr uint32_t kMismatchScreen = entry::kShowPlayerModeMismatchScreen;

    struct StartChoice {
        uint32_t d0;
        uint16_t menuChoice;
    };
    struct PasswordResult {
        uint32_t d0;
        bool negative;
    };

    void SetUp() override {
        FrontendTest::SetUp();
        pokeLong(at(kSpareScreen), kSpare);
        pokeLong(at(kDrawScreen), kDraw);
        pokeLong(at(kShownScreen), kShown);
        track(entry::kFrontEndInitHook, "frontEndInitHook");
        track(entry::kWaitFrame, "waitFrame", [this] { pokeWord(at(kMusicFade), 5); });
        track(entry::kStartFadeOut, "startFadeOut");
        track(entry::kPlayMusicTrack, "playMusicTrack");
        track(entry::kSetGameDisplay, "setGameDisplay");
        track(entry::kBlitClearPlayfield, "blitClearPlayfield");
        track(entry::kClearPanelBitmap, "clearPanelBitmap");
        // Title k (from 0) chooses modes 0x40 + k and 0x50 + k, or the demo.
        track(entry::kRunTitleMenu, "runTitleMenu", [this] {
            const auto k = static_cast<uint16_t>(callsOf(entry::kRunTitleMenu).size() - 1);
            pokeWord(at(kP1ControlModeVar), static_cast<uint16_t>(0x40 + k));
            pokeWord(at(kP2ControlModeVar), static_cast<uint16_t>(0x50 + k));
            pokeWord(at(kGameMode), titleGameMode);
        });
        track(entry::kRunStartChoiceMenu, "runStartChoiceMenu", [this] {
            const size_t k = callsOf(entry::kRunStartChoiceMenu).size() - 1;
            const StartChoice c = k < startChoices.size() ? startChoices[k] : StartChoice{0, 0};
            setReg(Sim68k::D(0), c.d0);
            pokeWord(at(kMenuChoice), c.menuChoice);
            // What the screen leaves in the registers the snapshot requests keep.
            setReg(Sim68k::A(0), 0x1234);
            setReg(Sim68k::A(6), 0x6666);
            pairs.push_back(pairOnStack());
            choiceStack.push_back(stackPointer());
        });
        track(entry::kRunPasswordEntry, "runPasswordEntry", [this] {
            setReg(Sim68k::D(0), password.d0);
            Sim68k::statusRegister = (Sim68k::statusRegister & ~0xFu) | (password.negative ? Sim68k::kFlagN : Sim68k::kFlagZ);
        });
        // Neither message screen returns.
        track(kMismatchScreen, "messageScreen", [] { Sim68k::runState = Sim68k::Stopping; });
        track(entry::kStartNewGame, "startNewGame", [this] { pokeWord(at(kP1ControlModeVar), 0x33); });
        track(entry::kRunCharacterSelect, "runCharacterSelect", [this] {
            pairs.push_back(pairOnStack());
            pokeWord(at(kP1ControlModeVar), 0x99);
            pokeWord(at(kP2ControlModeVar), 0x99);
        });
        for (const int slot : {kSvcRequestSnapshotSave, kSvcRequestPartySnapshotSave, kSvcPasswordEntryBegin,
                               kSvcPasswordEntryEnd}) {
            fakeHostService(slot, [this, slot] { journal.push_back("svc" + std::to_string(slot)); });
        }
    }

    void track(uint32_t routine, const char* name, std::function<void()> body = {}) {
        fakeRoutine(routine, [this, name, body] {
            journal.push_back(name);
            if (body) body();
        });
    }

    // The control-mode pair above the return address of a routine the front end called: player
    // 1's mode first.
    static uint32_t stackPointer() { return Sim68k::activeStackPointer().getLong(); }
    static std::pair<uint16_t, uint16_t> pairOnStack() {
        const uint32_t sp = stackPointer();
        return {Sim68k::readWord(sp + 6), Sim68k::readWord(sp + 4)};
    }

    uint16_t titleGameMode = 0;
    std::vector<StartChoice> startChoices;
    PasswordResult password{0, false};
    std::vector<std::pair<uint16_t, uint16_t>> pairs;
    std::vector<uint32_t> choiceStack;  // the stack pointer in each start choice
    Journal journal;
};

const Journal kEntryTail = {"playMusicTrack", "setGameDisplay", "blitClearPlayfield", "blitClearPlayfield",
                            "blitClearPlayfield", "clearPanelBitmap", "runTitleMenu"};

Journal join(Journal head, const Journal& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST_F(FrontEnd, EntryFadesOutSnapshotsAndClearsTheScreens) {
    struct Case {
        const char* name;
        uint8_t initDone, entered, fadedOut;
        Journal head;
    } cases[] = {
        {"FirstEntry", 0x00, 0x00, 0x00, {"frontEndInitHook", "startFadeOut", "svc1"}},
        {"LaterEntry", 0xFF, 0x01, 0x00, {"waitFrame", "startFadeOut", "svc1"}},
        {"FadedOutRestoredImage", 0x01, 0x00, 0x01, {"svc1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        pokeByte(kFrontEndInitDone, c.initDone);
        pokeByte(at(kFrontEndEntered), c.entered);
        pokeByte(at(kScreenFadedOut), c.fadedOut);
        pokeWord(at(kMusicFade), 0);
        pokeByte(at(kSecondPlayerInput), 0xFF);
        fillRegisters();
        const uint32_t a0 = Sim68k::A(0).getLong();
        const uint32_t a6 = Sim68k::A(6).getLong();
        const uint32_t stack = stackPointer();
        const size_t snapshots = serviceCalls(kSvcRequestSnapshotSave).size();
        const size_t tracks = callsOf(entry::kPlayMusicTrack).size();
        const size_t clears = callsOf(entry::kBlitClearPlayfield).size();

        call(entry::kRunFrontEnd);

        EXPECT_EQ(journal, join(join(c.head, kEntryTail), {"runStartChoiceMenu", "svc2", "runCharacterSelect"}));
        EXPECT_EQ(peekByte(kFrontEndInitDone), c.initDone | 1);
        EXPECT_EQ(peekByte(at(kFrontEndEntered)), c.entered | 1);
        EXPECT_EQ(peekByte(at(kScreenFadedOut)) & 1, 1);
        EXPECT_EQ(peekByte(at(kSecondPlayerInput)), 0);
        // The music fades out from full volume, again after the frame wait.
        EXPECT_EQ(peekWord(at(kMusicFade)), 0xFFC1);
        // The front-end snapshot: local (D0 = 0), under its name; D0 = 4 comes back for the music.
        const auto& save = serviceCalls(kSvcRequestSnapshotSave);
        ASSERT_EQ(save.size(), snapshots + 1);
        EXPECT_EQ(save.back().d[0], 0u);
        EXPECT_EQ(save.back().a[0], kFrontEndSnapshotName);
        const auto& music = callsOf(entry::kPlayMusicTrack);
        ASSERT_EQ(music.size(), tracks + 1);
        EXPECT_EQ(music.back().d[0], 4u);
        EXPECT_EQ(music.back().a[0], a0);
        EXPECT_EQ(music.back().a[6], a6);
        const auto& playfields = callsOf(entry::kBlitClearPlayfield);
        ASSERT_EQ(playfields.size(), clears + 3);
        EXPECT_EQ(playfields[clears].a[0], kSpare);
        EXPECT_EQ(playfields[clears + 1].a[0], kDraw);
        EXPECT_EQ(playfields[clears + 2].a[0], kShown);
        ASSERT_FALSE(serviceCalls(kSvcRequestPartySnapshotSave).empty());
        EXPECT_EQ(serviceCalls(kSvcRequestPartySnapshotSave).back().a[0], kNewGameSnapshotName);
        EXPECT_EQ(stackPointer(), stack);
    }
}

// ESC on the start choice, any number of times: each pass drops its pair before the title pushes
// the next, so the start choice always runs at the same depth and the new game returns with the
// stack as it was, with the modes of the last title.
TEST_F(FrontEnd, EscOnTheStartChoiceKeepsTheStackBalanced) {
    constexpr int kEscapes = 6;
    for (int i = 0; i < kEscapes; ++i) startChoices.push_back({1, 4});
    // D0 is compared as a long: only 1 is ESC.
    startChoices.push_back({0x00010001, 0});
    const uint32_t stack = stackPointer();

    call(entry::kRunFrontEnd);

    const auto& choices = callsOf(entry::kRunStartChoiceMenu);
    ASSERT_EQ(choices.size(), static_cast<size_t>(kEscapes + 1));
    EXPECT_EQ(callsOf(entry::kRunTitleMenu).size(), static_cast<size_t>(kEscapes + 1));
    for (size_t k = 0; k < choices.size(); ++k) {
        EXPECT_EQ(choiceStack[k], stack - 12) << k;  // return address, pair, return address
        EXPECT_EQ(pairs[k], std::make_pair(static_cast<uint16_t>(0x40 + k), static_cast<uint16_t>(0x50 + k))) << k;
    }
    constexpr uint16_t kLast = 0x40 + kEscapes, kLastP2 = 0x50 + kEscapes;
    ASSERT_EQ(callsOf(entry::kRunCharacterSelect).size(), 1u);
    EXPECT_EQ(pairs.back(), std::make_pair(kLast, kLastP2));
    EXPECT_EQ(stackPointer(), stack);
    EXPECT_EQ(peekWord(at(kP1ControlModeVar)), kLast);
    EXPECT_EQ(peekWord(at(kP2ControlModeVar)), kLastP2);
    EXPECT_EQ(peekWord(at(kP1ProfileControlMode)), kLast);
    EXPECT_EQ(peekWord(at(kP2ProfileControlMode)), kLastP2);
}

TEST_F(FrontEnd, AttractDemoGoesStraightToTheCharacterSelection) {
    titleGameMode = 2;
    pokeByte(at(kScreenFadedOut), 1);
    pokeByte(kFrontEndInitDone, 1);
    const uint32_t stack = stackPointer();
    call(entry::kRunFrontEnd);
    EXPECT_EQ(journal, join(join({"svc1"}, kEntryTail), {"svc2", "runCharacterSelect"}));
    ASSERT_FALSE(serviceCalls(kSvcRequestPartySnapshotSave).empty());
    EXPECT_EQ(serviceCalls(kSvcRequestPartySnapshotSave).back().a[0], kNewGameSnapshotName);
    EXPECT_EQ(peekWord(at(kP1ControlModeVar)), 0x40);
    EXPECT_EQ(peekWord(at(kP2ControlModeVar)), 0x50);
    EXPECT_EQ(stackPointer(), stack);
}

// The password path: its snapshots, the entry between services 29 and 30, and what its result
// leads to. A decoded password starts the game with the pair dropped, not put back.
TEST_F(FrontEnd, PasswordResultsLeadToTheGameOrToTheirMessageScreen) {
    struct Case {
        const char* name;
        PasswordResult result;
        const char* last;
        uint32_t screen;  // where the message screen was entered, 0 none
    } cases[] = {
        {"Decoded", {0, false}, "startNewGame", 0},
        {"Invalid", {0xFFFFFFFF, true}, "messageScreen", kInvalidScreen},
        {"OtherPlayerMode", {0xFFFFFFFE, true}, "messageScreen", kMismatchScreen},
        {"OtherNegative", {0x800000FE, true}, "messageScreen", kMismatchScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        startChoices.assign(callsOf(entry::kRunStartChoiceMenu).size() + 1, StartChoice{0, 4});
        password = c.result;
        pokeByte(kFrontEndInitDone, 1);
        pokeByte(at(kFrontEndEntered), 0);
        pokeByte(at(kScreenFadedOut), 1);
        const uint32_t stack = stackPointer();

        call(entry::kRunFrontEnd);

        EXPECT_EQ(journal, join(join({"svc1"}, kEntryTail),
                                {"runStartChoiceMenu", "svc2", "svc29", "runPasswordEntry", "svc30", c.last}));
        ASSERT_FALSE(serviceCalls(kSvcRequestPartySnapshotSave).empty());
        EXPECT_EQ(serviceCalls(kSvcRequestPartySnapshotSave).back().a[0], kPasswordSnapshotName);
        // A0 and A6 are the start choice's again after the requests.
        const auto& entries = callsOf(entry::kRunPasswordEntry);
        EXPECT_EQ(entries.back().a[0], 0x1234u);
        EXPECT_EQ(entries.back().a[6], 0x6666u);
        EXPECT_TRUE(callsOf(entry::kRunCharacterSelect).empty());
        if (c.screen != 0) {
            ASSERT_FALSE(callsOf(kMismatchScreen).empty());
            EXPECT_EQ(callsOf(kMismatchScreen).back().address, c.screen);
        } else {
            EXPECT_EQ(stackPointer(), stack);
            EXPECT_EQ(peekWord(at(kP1ControlModeVar)), 0x33);
        }
    }
}

// Through gameMain, with the real message screens: a wrong password's screen leaves through
// quitToTitle, fire with A2 = 0x8C490 for the host and ESC (tested first) with A2 as it was. The
// quit goes on at the front-end loop on the saved stack; the abandoned pair is gone and the next
// pass pushes its own at the same depth.
TEST_F(FrontEnd, WrongPasswordQuitsAndTheNextPassStartsOnTheSavedStack) {
    constexpr uint32_t kKeptA2 = 0x00C02000;
    const uint32_t top = stackPointer();
    pokeLong(at(game::flow::kSavedStackPtr), top - 4);  // the loop runs below the harness's return address
    for (const uint32_t routine : {flowentry::kStartFadeOutAlt, flowentry::kSetClipWindow, flowentry::kResetForNewGame,
                                   entry::kLoadFrontEndFont, entry::kSetPictureDisplay,
                                   entry::kRestoreBackgroundPicture, entry::kPrintTextList, entry::kStartFadeIn,
                                   entry::kFlipPictureScreens, entry::kBlinkPrompt}) {
        fakeRoutine(routine);
    }
    Sim68k::replaceRoutine(kMismatchScreen, &game::frontend::showPlayerModeMismatchScreen);
    fakeHostService(16);
    uint32_t loopStack = 0;  // in the loop, at its call after the front end
    fakeRoutine(flowentry::kChooseCameraMode, [&loopStack] {
        loopStack = stackPointer();
        Sim68k::runState = Sim68k::Stopping;
    });
    // The message screen's first subtitle names it; the player's input is held from then on.
    uint8_t joystickHeld = 0, keyHeld = 0;
    fakeHostService(kSvcShowSubtitle, [this] {
        if ((Sim68k::D(0).getLong() & 0x10000) == 0) journal.push_back("subtitle" + std::to_string(Sim68k::D(0).getWord()));
    });
    fakeRoutine(entry::kWaitFrame, [this, &joystickHeld, &keyHeld] {
        pokeByte(at(kMenuInput), joystickHeld);
        pokeByte(at(kKeyChar), keyHeld);
    });
    fakeHostService(kSvcQuitToTitle, [this, &joystickHeld, &keyHeld] {
        journal.push_back("svc23");
        joystickHeld = keyHeld = 0;
    });
    struct Case {
        const char* name;
        uint32_t result;
        uint8_t joystick, key;
        const char* subtitle;
        uint32_t a2;
    } cases[] = {
        {"InvalidFire", 0xFFFFFFFF, 0x80, 0, "subtitle106", 0x8C490},
        {"MismatchEscWithFire", 0xFFFFFFFE, 0x80, kEscape, "subtitle108", kKeptA2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        pairs.clear();
        choiceStack.clear();
        const size_t titles = callsOf(entry::kRunTitleMenu).size();
        startChoices.assign(callsOf(entry::kRunStartChoiceMenu).size(), StartChoice{0, 0});
        startChoices.push_back({0, 4});
        startChoices.push_back({0, 0});
        password = {c.result, true};
        joystickHeld = c.joystick;
        keyHeld = c.key;
        pokeByte(at(kScreenFadedOut), 1);
        setReg(Sim68k::A(2), kKeptA2);
        const size_t quits = serviceCalls(kSvcQuitToTitle).size();

        call(flowentry::kFrontEndLoop);

        Journal screens;  // the screens, the message's subtitle and the quit
        for (const std::string& name : journal) {
            if (name.rfind("run", 0) == 0 || name.rfind("subtitle", 0) == 0 || name == "svc23") screens.push_back(name);
        }
        EXPECT_EQ(screens, (Journal{"runTitleMenu", "runStartChoiceMenu", "runPasswordEntry", c.subtitle, "svc23",
                                    "runTitleMenu", "runStartChoiceMenu", "runCharacterSelect"}));
        EXPECT_EQ(choiceStack, (std::vector<uint32_t>{top - 16, top - 16}));
        ASSERT_EQ(serviceCalls(kSvcQuitToTitle).size(), quits + 1);
        EXPECT_EQ(serviceCalls(kSvcQuitToTitle).back().a[2], c.a2);
        const auto k = static_cast<uint16_t>(titles + 1);
        const std::pair<uint16_t, uint16_t> second{static_cast<uint16_t>(0x40 + k), static_cast<uint16_t>(0x50 + k)};
        EXPECT_EQ(pairs.back(), second);
        EXPECT_EQ(peekWord(at(kP1ControlModeVar)), second.first);
        EXPECT_EQ(peekWord(at(kP2ControlModeVar)), second.second);
        EXPECT_EQ(loopStack, top - 8);
    }
}

// Snapshot files kept in memory, as the host's cloud would keep them.
class MemoryCloud {
public:
    MemoryCloud() : saved_(Sim68k::snapshotStorage) {
        files().clear();
        Sim68k::snapshotStorage.writeCloudFile = [](const std::string& name, const void* data, size_t size) {
            const auto* bytes = static_cast<const uint8_t*>(data);
            files()[name].assign(bytes, bytes + size);
            return true;
        };
        Sim68k::snapshotStorage.readCloudFile = [](const std::string& name, std::vector<uint8_t>& data) {
            const auto it = files().find(name);
            if (it == files().end()) return false;
            data = it->second;
            return true;
        };
    }
    ~MemoryCloud() { Sim68k::snapshotStorage = saved_; }
    MemoryCloud(const MemoryCloud&) = delete;
    MemoryCloud& operator=(const MemoryCloud&) = delete;
    static std::map<std::string, std::vector<uint8_t>>& files() {
        static std::map<std::string, std::vector<uint8_t>> f;
        return f;
    }

private:
    Sim68k::SnapshotStorage saved_;
};

// The host takes each snapshot at the instruction after its request. Restored, the machine goes
// on there: the registers kept around the request come back, the request is not made again, and
// in the password and new-game snapshots the title's pair is on the stack.
TEST_F(FrontEnd, RestoredSnapshotsGoOnAfterTheirRequests) {
    const MemoryCloud cloud;
    for (const uint32_t routine : {flowentry::kStartFadeOutAlt, flowentry::kSetClipWindow, flowentry::kResetForNewGame}) {
        fakeRoutine(routine);
    }
    fakeHostService(16);
    pokeByte(at(kScreenFadedOut), 1);
    struct Case {
        const char* name;
        int slot;
        uint32_t snapshotName;
        uint32_t resume;
        uint16_t menuChoice;
        uint32_t stopAt;  // the routine after the resume point, where each run ends
    } cases[] = {
        {"FrontEnd", kSvcRequestSnapshotSave, kFrontEndSnapshotName, entry::kFrontEndSnapshotResume, 0,
         entry::kPlayMusicTrack},
        {"Password", kSvcRequestPartySnapshotSave, kPasswordSnapshotName, entry::kPasswordSnapshotResume, 4,
         entry::kRunPasswordEntry},
        {"NewGame", kSvcRequestPartySnapshotSave, kNewGameSnapshotName, entry::kNewGameSnapshotResume, 0,
         entry::kRunCharacterSelect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakeHostService(c.slot, [c] {
            if (Sim68k::A(0).getLong() == c.snapshotName) {
                EXPECT_TRUE(Sim68k::requestSnapshotSave("frontend.bin", true));
            }
        });
        struct Seen {
            uint32_t d0, a0, a6, sp;
            std::pair<uint16_t, uint16_t> pair;
        };
        std::vector<Seen> seen;
        fakeRoutine(c.stopAt, [&seen] {
            seen.push_back({Sim68k::D(0).getLong(), Sim68k::A(0).getLong(), Sim68k::A(6).getLong(),
                            stackPointer(), pairOnStack()});
            Sim68k::runState = Sim68k::Stopping;
        });
        startChoices.assign(callsOf(entry::kRunStartChoiceMenu).size() + 1, StartChoice{0, c.menuChoice});
        const Sim68k::RoutineSlot* gameMain = Sim68k::routineAt(flowentry::kGameMain);
        ASSERT_TRUE(Sim68k::dispatchStack.empty());
        setReg(Sim68k::A(0), 0x00C01000);
        setReg(Sim68k::A(6), 0x00C06000);

        // Entered as the game thread enters it, at the front-end loop.
        Sim68k::runState = Sim68k::Running;
        gameMain->fn(flowentry::kFrontEndLoop);
        ASSERT_EQ(MemoryCloud::files().count("frontend.bin"), 1u);
        EXPECT_EQ(Sim68k::lastSnapshotResult(), Sim68k::SnapshotResult::Succeeded);

        // Another machine state, then the load.
        for (int i = 0; i < 15; ++i) Sim68k::registerFile[i].value = static_cast<int32_t>(0x0BAD0000u + static_cast<uint32_t>(i));
        pokeWord(at(kP1ControlModeVar), 0xBAD);
        pokeWord(at(kP2ControlModeVar), 0xBAD);
        const size_t requests = serviceCalls(c.slot).size();
        std::vector<uint32_t> pcs;
        everyInstructions(1, [&pcs] {
            if (Sim68k::programCounter >= entry::kRunFrontEnd && Sim68k::programCounter < 0x8BD68) {
                pcs.push_back(Sim68k::programCounter);
            }
        });
        ASSERT_TRUE(Sim68k::requestSnapshotLoad("frontend.bin", true));
        Sim68k::runState = Sim68k::Running;
        gameMain->fn(flowentry::kGameMain);
        Sim68k::runState = Sim68k::Running;
        everyInstructions(0, {});

        ASSERT_FALSE(pcs.empty());
        EXPECT_EQ(pcs.front(), c.resume);
        EXPECT_EQ(serviceCalls(c.slot).size(), requests);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[1].sp, seen[0].sp);
        EXPECT_EQ(seen[1].a0, seen[0].a0);
        EXPECT_EQ(seen[1].a6, seen[0].a6);
        if (c.stopAt == entry::kPlayMusicTrack) {
            EXPECT_EQ(seen[1].d0, 4u);
            EXPECT_EQ(seen[1].a0, 0x00C01000u);
            EXPECT_EQ(seen[1].a6, 0x00C06000u);
        } else {
            EXPECT_EQ(seen[1].a0, 0x1234u);
            EXPECT_EQ(seen[1].a6, 0x6666u);
            EXPECT_EQ(seen[1].pair, seen[0].pair);
            const auto k = static_cast<uint16_t>(callsOf(entry::kRunTitleMenu).size() - 1);
            EXPECT_EQ(seen[1].pair, std::make_pair(static_cast<uint16_t>(0x40 + k), static_cast<uint16_t>(0x50 + k)));
        }
        EXPECT_TRUE(Sim68k::dispatchStack.empty());
        MemoryCloud::files().clear();
        fakeHostService(c.slot);
        fakeRoutine(c.stopAt);
    }
}

}  // namespace
}  // namespace frontendtest
