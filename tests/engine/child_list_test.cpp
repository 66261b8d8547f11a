// A node's children: the list that gives and takes room at both ends, against a plain vector,
// and removals that exit handlers make while a child leaves.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/ChildList.h"
#include "engine/scene/Node.h"
#include "support/SceneTest.h"

using namespace engine;
using scenetest::DirectorTest;

// The seed is fixed, so a failing run repeats with the same places in the same order. A listed
// node has one reference from the list and one from the model.
TEST_F(DirectorTest, ChildListKeepsTheOrderOfAPlainVectorWhereverChildrenComeAndGo) {
    std::mt19937 rng(7);
    ChildList list;
    std::vector<RefPtr<Node>> model;
    // Up to forty and down to empty, three times; the places favour the two ends, where the
    // list moves the fewest children and its front room is made and used.
    auto pick = [&](std::size_t places) {
        // About half the draws fall on the two ends and the rest anywhere: of 41 places, r = 0
        // gives 0 and r = 1 gives 40. There must be at least one place, since places - 1 would
        // wrap and the remainder would divide by zero.
        const unsigned r = rng() % 4;
        return r == 0 ? 0 : r == 1 ? places - 1 : rng() % places;
    };
    for (int round = 0; round < 3; ++round) {
        for (bool growing : {true, false}) {
            while (growing ? model.size() < 40 : !model.empty()) {
                // The shrinking pass still inserts about one time in four, so insertions also meet
                // a list that has just lost children; removals outnumber them and the pass ends at
                // empty.
                if (growing || rng() % 4 == 0) {
                    RefPtr<Node> child(Node::create());
                    const std::size_t at = pick(model.size() + 1);
                    list.insert(at, child.get());
                    model.insert(model.begin() + std::ptrdiff_t(at), child);
                } else {
                    const std::size_t at = pick(model.size());
                    RefPtr<Node> gone = model[at];
                    // gone keeps the node alive through both erasures, so its count can still be
                    // read. The two references lost are the list's and the model's; whatever else
                    // holds the node cancels out.
                    const unsigned before = gone->getReferenceCount();
                    list.erase(at);
                    model.erase(model.begin() + std::ptrdiff_t(at));
                    EXPECT_EQ(gone->getReferenceCount(), before - 2) << "the list let go";
                }
                ASSERT_EQ(list.size(), model.size());
                ASSERT_EQ(list.view().size(), model.size());
                for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(list[i], model[i]) << i;
            }
        }
        EXPECT_TRUE(list.empty());
    }
}

TEST_F(DirectorTest, AChildListLetsGoOfWhatItStillHoldsWhenItGoes) {
    RefPtr<Node> kept(Node::create());
    const unsigned before = kept->getReferenceCount();
    {
        ChildList list;
        // Front room made and used, so that some slots lie before the children.
        for (int i = 0; i < 6; ++i) list.insert(list.size(), Node::create());
        // Two of the six go from the front, four stay, and kept goes in as the second of five.
        list.erase(0);
        list.erase(0);
        list.insert(1, kept.get());
        EXPECT_EQ(kept->getReferenceCount(), before + 1);
        EXPECT_EQ(list[1], kept);
    }
    EXPECT_EQ(kept->getReferenceCount(), before);
}

namespace {

// Runs a handler when it leaves the stage.
class Leaver : public Node {
public:
    static Leaver* create(std::function<void()> onLeave) {
        auto* n = engine::create<Leaver>();
        n->onLeave_ = std::move(onLeave);
        return n;
    }
    // The base class goes first, so the handler runs after the node's own exit work.
    void onExit() override {
        Node::onExit();
        if (onLeave_) onLeave_();
    }

private:
    std::function<void()> onLeave_;
};

std::vector<std::string> namesOf(const Node* parent) {
    std::vector<std::string> names;
    for (const auto& c : parent->getChildren()) names.push_back(c->getName());
    return names;
}

}  // namespace

TEST_F(DirectorTest, AChildWhoseExitRemovesSiblingsOnEitherSideStillGoesItself) {
    struct Case {
        const char* name;
        std::vector<std::string> removedOnExit;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"the first, before it", {"a"}, {"b", "c", "d", "e", "f"}},
        {"one each side", {"b", "e"}, {"a", "c", "d", "f"}},
        {"all the others", {"a", "b", "c", "d", "e", "f"}, {}},
        {"the last, after it", {"f"}, {"a", "b", "c", "d", "e"}},
    };
    Scene* scene = runScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        scene->addChild(parent);
        Leaver* leaver = Leaver::create([&] {
            for (const std::string& name : c.removedOnExit)
                if (Node* n = parent->getChildByName(name)) n->removeFromParent();
        });
        leaver->setName("x");
        for (const char* name : {"a", "b", "x", "c", "d", "e", "f"}) {
            Node* n = std::string(name) == "x" ? leaver : Node::create();
            n->setName(name);
            parent->addChild(n);
        }
        // Without this the handler might never run and the case would test nothing.
        ASSERT_TRUE(leaver->isRunning());
        // x starts at index 2. Once its handler has removed a, x is at 1 and index 2 is c; with
        // all the others gone, x is at 0 and alone. A place noted before the exit would name the
        // wrong child or none.
        leaver->removeFromParent();
        EXPECT_EQ(leaver->getParent(), nullptr);
        EXPECT_EQ(namesOf(parent), c.left);
    }
}
