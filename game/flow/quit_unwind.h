// Host frames of gameMain, and how a quit to the title gets back to the front-end loop.
//
// quitToTitle drops whatever its caller had on the stack and continues in gameMain's front-end
// loop at the depth saved at boot. On the 68000 that drops return addresses and nothing else. Here
// every abandoned call is a host frame with an entry in the dispatch stack: a quit made from a
// screen that the front end or the level code called would leave those behind for good, and every
// further quit would pile more on top until the host stack runs out (and a snapshot's chain no
// longer fits). So a quit made in a nested gameMain frame unwinds instead: the machine stops the
// way it does for a snapshot load (every routine returns without performing anything), and the
// outermost gameMain frame, which runs the front-end loop, takes the unwind back at the call it was
// in and continues at the loop with the stack pointer the quit set. No instruction runs during the
// unwind, so the machine is exactly as the quit left it.
#pragma once

namespace game::flow {

class GameMainFrame {
public:
    GameMainFrame();
    ~GameMainFrame();
    GameMainFrame(const GameMainFrame&) = delete;
    GameMainFrame& operator=(const GameMainFrame&) = delete;

    // The frame the game thread entered (or, in a test, the first one entered): it runs the
    // front-end loop, and the quit's branch to the loop stays inside it.
    bool outermost() const { return ordinal_ == 0; }

    // The quit's branch to the front-end loop, made from a nested frame: starts the unwind. When
    // the machine is already stopping (a stop request, a snapshot load) that stop goes on instead.
    static void beginQuitUnwind();

    // Asked after each call made by gameMain's own code: true when the unwind of a quit has come
    // back into this frame; the machine is then running again, with the quit's stack pointer,
    // and the caller continues at the front-end loop.
    bool quitArrived() const;

    // Nested gameMain frames now on the host stack (for tests).
    static int activeFrames();

private:
    int ordinal_;
};

}  // namespace game::flow
