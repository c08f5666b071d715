// Front-end screens that leave for the title, run inside gameMain's real front-end loop: the loop
// calls a faked runFrontEnd, which runs the screen under test, and the screen's exit goes through
// the real quitToTitle back into the loop. Each pass of the loop is recorded, so a test sees
// where a quit came back to, with which stack, and what it handed the host.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "game/flow/flow_calls.h"
#include "game/flow/flow_vars.h"
#include "game/flow/quit_unwind.h"
#include "runtime/dispatch.h"
#include "tests/game/frontend_fixture.h"

namespace frontendtest {

namespace flow = game::flow;

class TitleExit : public FrontendTest {
protected:
    static constexpr uint32_t kLoadBuffer = 0x180000;
    static constexpr uint32_t kA2Marker = 0x00ABC0DE;  // in A2 when the screen starts

    // What a screen that returned left in D0 and the condition codes.
    struct Returned {
        uint32_t d0;
        uint32_t ccr;
    };
    // The loop at the start of one of its passes.
    struct Pass {
        uint32_t sp;
        size_t dispatchDepth;
        int gameMainFrames;
    };

    void SetUp() override {
        FrontendTest::SetUp();
        pokeLong(at(kFileLoadBuffer), kLoadBuffer);
        for (const uint32_t routine : {flow::entry::kStartFadeOutAlt, flow::entry::kSetClipWindow,
                                       flow::entry::kResetForNewGame, flow::entry::kSetGameDisplay}) {
            fakeRoutine(routine);
        }
        fakeRoutine(flow::entry::kChooseCameraMode, [this] {
            returnedToGameMain = true;
            Sim68k::runState = Sim68k::Stopping;
        });
        fakeHostService(flow::kSvcShowHostMenu);
        fakeHostService(flow::kSvcQuitToTitle);
        // The vertical blank ends every fade and the audio tick takes every music request a few
        // dozen instructions after they start; a test adds its own input timeline.
        everyInstructions(1, [this] {
            if (onInstruction) onInstruction();
            if (instructionsSoFar() % 40 == 0) {
                for (int32_t w = 0; w < 4; w += 2) {
                    pokeWord(at(kPaletteFadeIn + w), 0);
                    pokeWord(at(kPaletteFadeOut + w), 0);
                }
                if ((peekWord(kMusicTrackRequest) & 0x8000) == 0) pokeWord(kMusicTrackRequest, 0xFFFF);
            }
        });
    }

    // Runs the front-end loop for up to `screens` passes that each start `screen`, then stops
    // at the pass after. A screen that returns instead of quitting ends the run in gameMain.
    void runFromTitle(uint32_t screen, int screens = 1) {
        passes.clear();
        returns.clear();
        returnedToGameMain = false;
        quitsBefore_ = serviceCalls(flow::kSvcQuitToTitle).size();
        const uint32_t top = Sim68k::activeStackPointer().getLong();
        pokeLong(at(flow::kSavedStackPtr), top - 4);  // the loop runs below the harness's return
        fakeRoutine(flow::entry::kRunFrontEnd, [this, screen, screens] {
            passes.push_back({Sim68k::activeStackPointer().getLong(), Sim68k::dispatchStack.size(),
                              flow::GameMainFrame::activeFrames()});
            if (static_cast<int>(passes.size()) > screens) {
                Sim68k::runState = Sim68k::Stopping;
                return;
            }
            if (beforeScreen) beforeScreen();
            setReg(Sim68k::A(2), kA2Marker);
            Sim68k::callSubroutine(static_cast<int32_t>(screen));
            if (Sim68k::runState == Sim68k::Running) {
                returns.push_back({Sim68k::D(0).getLong(), Sim68k::statusRegister & 0x1F});
            }
        });
        call(flow::entry::kFrontEndLoop);
    }

    // How many times the screen left for the title, checking that every quit came back to the
    // loop at the same depth, with nothing the screen pushed left behind.
    size_t quitsToTitle() {
        for (const Pass& p : passes) {
            EXPECT_EQ(p.sp, passes.front().sp);
            EXPECT_EQ(p.dispatchDepth, passes.front().dispatchDepth);
            EXPECT_EQ(p.gameMainFrames, 1);
        }
        const size_t quits = serviceCalls(flow::kSvcQuitToTitle).size() - quitsBefore_;
        EXPECT_EQ(quits + 1, passes.size());
        return quits;
    }
    // The registers the last quit handed the host.
    const vxtest::RecordedCall& lastQuit() { return lastOf(serviceCalls(flow::kSvcQuitToTitle)); }

    std::function<void()> beforeScreen;   // before each start of the screen
    std::function<void()> onInstruction;  // after every instruction
    std::vector<Pass> passes;
    std::vector<Returned> returns;
    bool returnedToGameMain = false;

private:
    size_t quitsBefore_ = 0;
};

}  // namespace frontendtest
