/*
 * Checks the order in which a chain of parent and child states is entered, left, updated, drawn
 * and destroyed. Recorder states append their calls to one journal shared by the tests, and a test
 * compares it with the exact sequence it expects. Most tests build a chain first and clear the
 * journal again, so that only the calls of the operation under test remain in it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/frame_timer.h"
#include "states/state.h"

namespace {

// Every call a state receives, as "name.operation[:argument]".
std::vector<std::string> journal;

class Recorder : public State {
public:
    explicit Recorder(std::string name, bool* destroyed = nullptr)
        : name_(std::move(name)), destroyed_(destroyed) {}
    // Writes through destroyed_, so the flag must outlive the state, which can live on after the
    // setChild that replaced it.
    ~Recorder() override {
        journal.push_back(name_ + ".destroyed");
        if (destroyed_ != nullptr) *destroyed_ = true;
    }
    void update(const FrameTimer&) override { journal.push_back(name_ + ".update"); }
    void render() override { journal.push_back(name_ + ".render"); }
    void renderOverlay() override { journal.push_back(name_ + ".overlay"); }
    void enter() override { journal.push_back(name_ + ".enter"); }
    void exit() override { journal.push_back(name_ + ".exit"); }
    void childAdded(int32_t id) override {
        journal.push_back(name_ + ".added:" + std::to_string(id));
    }
    void childRemoved(int32_t id) override {
        journal.push_back(name_ + ".removed:" + std::to_string(id));
    }

private:
    std::string name_;
    bool* destroyed_;
};

class StateChain : public ::testing::Test {
protected:
    // root is a fixture member and is destroyed after TearDown, still writing to the journal;
    // clearing here keeps those entries out of the next test.
    void SetUp() override {
        journal.clear();
        freeReplacedStates();
    }
    void TearDown() override { freeReplacedStates(); }

    // root -> a (id 1) -> b (id 2), journal cleared afterwards.
    void buildChain() {
        setChild(root, 1, std::make_unique<Recorder>("a"));
        // Needs the first setChild to have run, since root.child is null before it.
        setChild(*root.child, 2, std::make_unique<Recorder>("b"));
        journal.clear();
    }

    Recorder root{"root"};
    FrameTimer timer;
};

using Journal = std::vector<std::string>;

TEST_F(StateChain, SetChildEntersTheNewChildAndTellsTheParent) {
    setChild(root, 4, std::make_unique<Recorder>("a"));
    EXPECT_EQ(journal, (Journal{"a.enter", "root.added:4"}));
    ASSERT_TRUE(root.child);
    EXPECT_EQ(root.childId, 4);
    EXPECT_EQ(root.child->status, 1);
    EXPECT_EQ(root.child->parent, &root);
}

TEST_F(StateChain, ReplacingAChildLeavesItsChainDeepestFirstAndKeepsTheOldObjectForOneUpdate) {
    bool oldDestroyed = false;
    setChild(root, 5, std::make_unique<Recorder>("old", &oldDestroyed));
    setChild(*root.child, 7, std::make_unique<Recorder>("grandchild"));
    State* old = root.child.get();
    journal.clear();

    setChild(root, 6, std::make_unique<Recorder>("new"));
    // Just the directly replaced child is kept alive; its own child is destroyed right after its
    // exit. root hears of the removal of 5 before the new child enters.
    EXPECT_EQ(journal, (Journal{"grandchild.exit", "grandchild.destroyed", "old.exit",
                                "root.removed:5", "new.enter", "root.added:6"}));
    EXPECT_FALSE(oldDestroyed) << "the replaced child may still be running its update";
    // old is a raw pointer to an object kept alive for now; after the updateActive below it
    // dangles.
    EXPECT_EQ(old->status, 0);
    journal.clear();
    updateActive(root, timer);
    EXPECT_TRUE(oldDestroyed);
    EXPECT_EQ(journal, (Journal{"old.destroyed", "new.update"}));
}

TEST_F(StateChain, ChildIdWithoutAChildObjectLeavesTheParentDeepest) {
    buildChain();
    setChild(*root.child, 9, nullptr);
    // No enter appears, as there is no object to enter, yet id 9 is stored and reported to a.
    EXPECT_EQ(journal, (Journal{"b.exit", "a.removed:2", "a.added:9"}));
    EXPECT_EQ(root.child->childId, 9);
    journal.clear();
    updateActive(root, timer);
    renderActive(root);
    renderOverlayActive(root);
    EXPECT_EQ(journal, (Journal{"b.destroyed", "a.update", "a.render", "a.overlay"}));
}

TEST_F(StateChain, RemovingWithIdMinusOneCallsNoChildAdded) {
    buildChain();
    // With a null child the id decides: 9 is reported through childAdded, -1 stands for no child
    // and is not.
    setChild(*root.child, -1, nullptr);
    EXPECT_EQ(journal, (Journal{"b.exit", "a.removed:2"}));
    EXPECT_EQ(root.child->childId, -1);
    EXPECT_FALSE(root.child->child);
}

TEST_F(StateChain, UpdateRenderAndOverlayReachTheDeepestState) {
    buildChain();
    updateActive(root, timer);
    renderActive(root);
    renderOverlayActive(root);
    EXPECT_EQ(journal, (Journal{"b.update", "b.render", "b.overlay"}));
    journal.clear();
    Recorder lone("lone");
    updateActive(lone, timer);
    EXPECT_EQ(journal, (Journal{"lone.update"}));
}

TEST_F(StateChain, LeaveChainExitsDeepestFirstAndKeepsTheStateItself) {
    buildChain();
    State* a = root.child.get();
    // Unlike a replaced child, b is destroyed at once, without waiting for an update.
    leaveChain(*a);
    EXPECT_EQ(journal, (Journal{"b.exit", "b.destroyed", "a.exit"}));
    EXPECT_EQ(a->status, 0);
    EXPECT_EQ(a->childId, -1);
    EXPECT_EQ(root.child.get(), a);
}

TEST_F(StateChain, DestroyingAStateDestroysItsChainWithoutExits) {
    buildChain();
    // The body of a's destructor runs before its base class members are destroyed, so a is
    // journalled before the child it owns.
    root.child.reset();
    EXPECT_EQ(journal, (Journal{"a.destroyed", "b.destroyed"}));
}

}  // namespace
