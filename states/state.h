// The host's front-end screens form a chain: the root is owned by the application, each state
// owns at most one child, and the deepest state is the screen that is shown and reads the input.
#pragma once

#include <cstdint>
#include <memory>

struct FrameTimer;

class State {
public:
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    // Destroys the child chain without calling any exit.
    virtual ~State();

    virtual void update(const FrameTimer& timer);
    // Draws into the 320 by 200 picture before it is composed into the window.
    virtual void render();
    // Draws at window resolution over the composed window.
    virtual void renderOverlay();
    virtual void enter();
    virtual void exit();
    virtual void childAdded(int32_t id);
    virtual void childRemoved(int32_t id);

    std::unique_ptr<State> child;
    int32_t childId = -1;
    State* parent = nullptr;
    // 0 not active, 1 active, 2 finished, 3 and up results the parent reads.
    int32_t status = 0;
};

// Replaces the child of `self`: the old child's own chain is left and destroyed, the old child
// exits (status 0), then `newChild` is installed under `id` and entered. The old child object
// itself is kept alive until the next updateActive, since it is often the state whose update is
// running right now.
void setChild(State& self, int32_t id, std::unique_ptr<State> newChild);
// Leaves and destroys the child chain of `s`, deepest first.
void exitChildChain(State& s);
// exitChildChain, then the exit of `s` itself (status 0); `s` is not destroyed.
void leaveChain(State& s);

// The deepest state below (or at) `s`.
State& deepestState(State& s);
// Frees the children that setChild replaced; runs at the start of every updateActive.
void freeReplacedStates();
void updateActive(State& s, const FrameTimer& timer);
void renderActive(State& s);
void renderOverlayActive(State& s);
