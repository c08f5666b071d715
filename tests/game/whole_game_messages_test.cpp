// The front end's failed-password message and its exits in the whole game: a password the game
// refuses shows its message over the front end's picture until fire or ESC, and both, as ESC on
// the password entry itself, go back to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "game/flow/flow.h"
#include "game/flow/flow_calls.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend.h"
#include "game/frontend/frontend_vars.h"
#include "game/party/party.h"
#include "game/registry.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "runtime/routine.h"
#include "tests/game/whole_game_fixture.h"

namespace {

using namespace Sim68k;
namespace fe = game::frontend;

using vxtest::whole_game::var;

using vxtest::running;

constexpr uint8_t kEsc = 27;

using WholeGameMessages = vxtest::WholeGameOf<>;

// Each case plays the game from its start, with the frame callback acting as the player: it looks
// at which routine is running and queues joystick and key input a few frames ahead, while flags
// record how far the run got for the checks at the end.
TEST_F(WholeGameMessages, ARefusedPasswordShowsItsMessageAndEveryExitLeadsToTheTitle) {
    enum class Exit { FireOnMessage, EscOnMessage, EscWhileTyping };
    const struct {
        const char* what;
        Exit exit;
    } cases[] = {
        {"fire on the message", Exit::FireOnMessage},
        {"ESC on the message", Exit::EscOnMessage},
        {"ESC on the password entry", Exit::EscWhileTyping},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        ASSERT_TRUE(run_.freshMachine(&error)) << error;
        // Twelve of the grid's first character, then the end cell: not a password of this game of
        // one player with the partner (it reads as one of the other player mode). ESC while typing
        // comes after three of them.
        std::vector<uint8_t> keys(12, vxtest::passwordKey(0));
        keys.push_back(vxtest::passwordKey(35));
        // Three keys in the ESC case, otherwise all 13: the twelve characters and the end cell.
        const size_t typedBeforeEsc = c.exit == Exit::EscWhileTyping ? 3 : keys.size();
        // Assigned, not appended, so that input queued by the previous case is dropped.
        run_.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}};
        run_.keys = {{0, 0}};
        // The callback captures these by reference, so it is valid only within this pass of the
        // loop.
        bool choiceMade = false, escSent = false, messageShown = false, left = false, backAtTitle = false;
        bool levelOrShop = false;
        size_t typed = 0;
        uint64_t next = 0;
        run_.onFrame = [&](uint64_t frame) {
            // Tested ahead of the waits below, so that a level or shop is noticed in any frame,
            // even after the exit input.
            if (running(game::party::entry::kRunShopScreenNoPassword) || running(game::flow::entry::kRunLevelStartSequence))
                levelOrShop = true;
            // Holds off until the input already queued has played out; without it the same press
            // would be queued again in every frame.
            if (frame < next) return;
            // Set when the exit input is queued, not when it takes effect; from then on the
            // callback sends nothing more and only looks for the title.
            if (left) {
                if (running(fe::entry::kRunTitleMenu)) {
                    backAtTitle = true;
                    runState = Stopping;
                }
                return;
            }
            if (running(fe::entry::kMessageScreenBody)) {
                // The first sighting only starts a wait of 20 frames. A message that went away by
                // itself in that time would never get its exit input, and backAtTitle would stay
                // false.
                if (!messageShown) {
                    messageShown = true;
                    next = frame + 20;
                    return;
                }
                if (c.exit == Exit::FireOnMessage) {
                    run_.script.push_back({frame + 1, true, 0});
                    run_.script.push_back({frame + 6, false, 0});
                } else {
                    run_.keys.push_back({frame + 1, kEsc});
                    run_.keys.push_back({frame + 6, 0});
                }
                left = true;
                next = frame + 10;
            } else if (!choiceMade && running(fe::entry::kRunTitleMenu)) {
                // Only before the choice is made, so that the title reached at the end is not
                // fired away again.
                run_.script.push_back({frame + 1, true, 0});
                run_.script.push_back({frame + 6, false, 0});
                next = frame + 30;
            } else if (!choiceMade && running(fe::entry::kRunStartChoiceMenu)) {
                // Down to the password choice, then fire.
                if (readWord(var(fe::kMenuChoice)) == 0) {
                    // One step down per look: the choice is read again 30 frames later, and fire
                    // follows once it is no longer 0.
                    run_.script.push_back({frame + 1, false, 0x0001});
                } else {
                    choiceMade = true;
                    run_.script.push_back({frame + 1, true, 0});
                }
                // Releases either input, the direction or the fire button.
                run_.script.push_back({frame + 6, false, 0});
                next = frame + 30;
            } else if (running(fe::entry::kRunPasswordEntry)) {
                if (typed < typedBeforeEsc) {
                    // Pressed at frame + 5, released at + 8, and the next key goes down at + 17,
                    // so that twelve equal characters arrive as separate presses.
                    run_.keys.push_back({frame + 5, keys[typed]});
                    run_.keys.push_back({frame + 8, 0});
                    ++typed;
                    next = frame + 12;
                } else if (!escSent && c.exit == Exit::EscWhileTyping) {
                    escSent = left = true;
                    run_.keys.push_back({frame + 5, kEsc});
                    run_.keys.push_back({frame + 10, 0});
                    next = frame + 12;
                }
            }
        };
        // An upper bound for a run that never finds the title; one that does stops itself earlier.
        run_.stopAtFrame = 2500;
        ASSERT_TRUE(run_.enter(game::flow::entry::kGameMain).empty());
        EXPECT_TRUE(choiceMade) << "the start choice's password entry";
        EXPECT_EQ(typed, typedBeforeEsc);
        if (c.exit == Exit::EscWhileTyping) {
            EXPECT_FALSE(messageShown);
        } else {
            ASSERT_TRUE(messageShown) << "frame " << run_.frames;
        }
        EXPECT_TRUE(backAtTitle) << "frame " << run_.frames;
        EXPECT_FALSE(levelOrShop) << "a failed password started a game";
    }
}

}  // namespace
