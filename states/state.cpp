/*
 * Keeps a chain of screens in which each state owns the next, and passes updates and drawing to
 * the last one. setChild swaps screens while one of them may be updating, so it parks the old
 * child in a list that updateActive empties when it next starts. Leaving a chain runs the exits
 * from the deepest state upwards.
 */
#include "states/state.h"

#include <vector>

#include "platform/thread.h"

namespace {

// Children replaced by setChild, waiting until no update of theirs can still be running. Main
// thread only, like the whole chain.
std::vector<std::unique_ptr<State>>& replacedStates() {
    static std::vector<std::unique_ptr<State>> states;
    return states;
}

}  // namespace

State::~State() {
    child.reset();
    childId = -1;
}

// The default does not call the parent; an override whose ancestors should keep running must do
// that itself.
void State::update(const FrameTimer& timer) { doNothingArg(&timer); }
void State::render() { doNothing(); }
void State::renderOverlay() { doNothing(); }
void State::enter() { doNothing(); }
void State::exit() { doNothing(); }
void State::childAdded(int32_t id) { doNothingArg(id); }
void State::childRemoved(int32_t id) { doNothingArg(id); }

void setChild(State& self, int32_t id, std::unique_ptr<State> newChild) {
    if (self.child) {
        State& old = *self.child;
        if (old.child) {
            leaveChain(*old.child);
            old.child.reset();
            old.childId = -1;
        }
        old.exit();
        old.status = 0;
        replacedStates().push_back(std::move(self.child));
    }
    if (self.childId != -1) self.childRemoved(self.childId);
    self.childId = id;
    self.child = std::move(newChild);
    if (self.child) {
        // Status and parent are set before enter, which may already open a child of its own, as
        // P2PSteamState::enter does.
        self.child->status = 1;
        self.child->parent = &self;
        self.child->enter();
    }
    if (self.childId != -1) self.childAdded(self.childId);
}

// With child A and grandchild B, B exits and is freed, then A. childRemoved is not called on this
// path.
void exitChildChain(State& s) {
    if (!s.child) return;
    State& c = *s.child;
    exitChildChain(c);
    c.exit();
    c.status = 0;
    s.child.reset();
    s.childId = -1;
}

void leaveChain(State& s) {
    exitChildChain(s);
    s.exit();
    s.status = 0;
}

State& deepestState(State& s) {
    State* at = &s;
    while (at->child) at = at->child.get();
    return *at;
}

void freeReplacedStates() {
    // Destroying a replaced state may not replace another, but take the list first all the same.
    std::vector<std::unique_ptr<State>> states = std::move(replacedStates());
    replacedStates().clear();
    states.clear();
}

void updateActive(State& s, const FrameTimer& timer) {
    // Frees the parked states first, so no state may call updateActive from its own update: a
    // parked state still on the call stack would be destroyed.
    freeReplacedStates();
    deepestState(s).update(timer);
}

void renderActive(State& s) { deepestState(s).render(); }

void renderOverlayActive(State& s) { deepestState(s).renderOverlay(); }
