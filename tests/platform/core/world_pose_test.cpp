// A transform keeps its world pose once worked out: after any change of a local pose or a
// parent, anywhere above, every transform must read what its chain of local poses composes
// to now, never what it read before the change.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/core/engine.h"

namespace {

using eng::Quaternion;
using eng::Transform;
using eng::Vector3;

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// The pose composed from the local poses up the chain, worked out afresh each time.
Pose Composed(const Transform& t) {
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    Pose up = Composed(*t.parent());
    return {up.position + up.rotation * Vector3::Scale(up.scale, t.localPosition()), up.rotation * t.localRotation(),
            Vector3::Scale(up.scale, t.localScale())};
}

// a ─ b ─ c ─ d
//       ├ e
//       └ f        and g on its own, each with a pose of its own
struct Tree {
    eng::Engine engine;
    std::map<std::string, Transform*> at;
    Tree() {
        auto add = [&](const char* name, const char* parent, Vector3 p, Vector3 euler, Vector3 s) {
            auto& go = engine.CreateObject(name, parent ? at[parent] : nullptr);
            go.transform().SetLocalPosition(p);
            go.transform().SetLocalEulerAngles(euler);
            go.transform().SetLocalScale(s);
            at[name] = &go.transform();
        };
        add("a", nullptr, {10, 0, -3}, {0, 30, 0}, {2, 2, 2});
        add("b", "a", {1, 2, 3}, {10, 0, 5}, {1, 0.5f, 1});
        add("c", "b", {0, 0, 4}, {0, -45, 0}, {1, 1, 3});
        add("d", "c", {-1, 0.5f, 0}, {20, 20, 20}, {1, 1, 1});
        add("e", "b", {2, 0, 0}, {0, 90, 0}, {1, 1, 1});
        add("f", "b", {-2, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        add("g", nullptr, {-5, 1, 7}, {0, 180, 10}, {1, 2, 1});
    }
    void ExpectAllFollow(const std::string& after) {
        for (auto& [name, t] : at) {
            Pose want = Composed(*t);
            EXPECT_EQ(t->position(), want.position) << name << " after " << after;
            EXPECT_EQ(t->rotation(), want.rotation) << name << " after " << after;
            EXPECT_EQ(t->lossyScale(), want.scale) << name << " after " << after;
            Vector3 local{0.25f, -1, 2};
            EXPECT_EQ(t->TransformPoint(local),
                      want.position + want.rotation * Vector3::Scale(want.scale, local))
                << name << " after " << after;
        }
    }
};

struct Change {
    const char* what;
    std::function<void(Tree&)> apply;
};

TEST(WorldPose, EveryTransformFollowsAChangeAboveIt) {
    const Change changes[] = {
        {"the root moves", [](Tree& t) { t.at["a"]->SetLocalPosition({0, 5, 0}); }},
        {"the root turns", [](Tree& t) { t.at["a"]->SetLocalRotation(Quaternion::Euler(0, -70, 15)); }},
        {"the root grows", [](Tree& t) { t.at["a"]->SetLocalScale({1, 3, 1}); }},
        {"a middle one is put at a world place", [](Tree& t) { t.at["b"]->SetPosition({4, 4, 4}); }},
        {"a middle one turns about its own axes", [](Tree& t) { t.at["b"]->Rotate({0, 25, 0}); }},
        {"a middle one looks at a point", [](Tree& t) { t.at["c"]->LookAt({0, 0, 0}); }},
        {"one goes under a sibling, keeping its world pose", [](Tree& t) { t.at["c"]->SetParent(t.at["f"], true); }},
        {"one goes under a sibling, keeping its local pose", [](Tree& t) { t.at["c"]->SetParent(t.at["f"], false); }},
        {"one goes under another root", [](Tree& t) { t.at["b"]->SetParent(t.at["g"], false); }},
        {"one leaves its parent", [](Tree& t) { t.at["c"]->SetParent(nullptr, false); }},
        {"a root goes under a leaf, then the leaf's root moves",
         [](Tree& t) {
             t.at["g"]->SetParent(t.at["d"], false);
             t.at["a"]->SetLocalPosition({1, 1, 1});
         }},
        {"a sibling is destroyed, then the parent moves",
         [](Tree& t) {
             t.engine.Destroy(t.at["e"]->gameObject());
             t.engine.Frame(0.02f);
             t.at.erase("e");
             t.at["b"]->SetLocalPosition({-3, 0, 0});
         }},
        {"the root moves twice, read between",
         [](Tree& t) {
             t.at["a"]->SetLocalPosition({0, 1, 0});
             (void)t.at["d"]->position();
             t.at["a"]->SetLocalPosition({0, 2, 0});
         }},
    };
    for (const Change& change : changes) {
        Tree tree;
        tree.ExpectAllFollow("making");  // every pose is now worked out and kept
        change.apply(tree);
        tree.ExpectAllFollow(change.what);
    }
}

// Only some poses were worked out when the change comes: the others must not keep a pose
// from before it either.
TEST(WorldPose, APoseReadBeforeItsParentWasReadStillFollows) {
    Tree tree;
    (void)tree.at["e"]->position();  // a, b and e worked out; c and d not
    tree.at["b"]->SetLocalRotation(Quaternion::Euler(0, 0, 40));
    (void)tree.at["d"]->rotation();
    tree.at["a"]->SetLocalPosition({0, 0, 9});
    tree.ExpectAllFollow("reads and changes in turn");
}

// A chain much deeper than the hierarchy of any machine (a scene may hold one) is worked
// out in full and follows its root, without running out of stack.
TEST(WorldPose, AChainOfAHundredThousandFollowsItsRoot) {
    constexpr int kDepth = 100000;
    eng::Engine engine;
    Transform* parent = nullptr;
    Transform* root = nullptr;
    Transform* middle = nullptr;
    for (int i = 0; i < kDepth; ++i) {
        Transform& t = engine.CreateObject("link", parent).transform();
        t.SetLocalPosition(parent ? Vector3{0, 0, 1} : Vector3{5, 0, 0});
        if (!root) root = &t;
        if (i == kDepth / 2) middle = &t;
        parent = &t;
    }
    EXPECT_EQ(parent->position(), (Vector3{5, 0, kDepth - 1}));
    root->SetLocalPosition({7, 0, 0});
    EXPECT_EQ(middle->position(), (Vector3{7, 0, kDepth / 2}));
    EXPECT_EQ(parent->position(), (Vector3{7, 0, kDepth - 1}));
}

}  // namespace
