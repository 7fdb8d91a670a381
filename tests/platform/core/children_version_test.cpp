// A parent's childrenVersion rises with whatever happens to its direct children (moved,
// switched on or off, a component added, enabled, disabled or destroyed, a child made,
// destroyed or taken elsewhere) and with nothing that happens anywhere else: the 3D view
// keeps a field's tiles as they were while it holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/engine.h"

namespace {

class Marker final : public eng::Behaviour {};

struct Happening {
    const char* name;
    // Acts on `child` (under `parent`), its own `grandchild`, or the unrelated `other`.
    std::function<void(eng::Engine&, eng::GameObject& parent, eng::GameObject& child, eng::GameObject& grandchild,
                       eng::GameObject& other)>
        act;
    bool raises;
};

class ChildrenVersion : public ::testing::TestWithParam<Happening> {};

TEST_P(ChildrenVersion, RisesForTheDirectChildrenOnly) {
    eng::Engine engine;
    auto& parent = engine.CreateObject("field");
    auto& child = engine.CreateObject("tile", &parent.transform());
    child.AddComponent<Marker>();
    auto& grandchild = engine.CreateObject("plant", &child.transform());
    auto& other = engine.CreateObject("barn");
    engine.Frame(1.0f / 60);
    std::uint64_t before = parent.transform().childrenVersion();
    GetParam().act(engine, parent, child, grandchild, other);
    engine.Frame(1.0f / 60);  // destruction takes effect at the end of the frame
    EXPECT_EQ(parent.transform().childrenVersion() != before, GetParam().raises);
}

using E = eng::Engine;
using G = eng::GameObject;
INSTANTIATE_TEST_SUITE_P(
    Happenings, ChildrenVersion,
    ::testing::Values(
        Happening{"ChildMoves", [](E&, G&, G& c, G&, G&) { c.transform().SetLocalPosition({1, 0, 0}); }, true},
        Happening{"ChildIsSwitchedOff", [](E&, G&, G& c, G&, G&) { c.SetActive(false); }, true},
        Happening{"ChildsComponentIsDisabled", [](E&, G&, G& c, G&, G&) { c.GetComponent<Marker>()->SetEnabled(false); }, true},
        Happening{"ChildGainsAComponent", [](E&, G&, G& c, G&, G&) { c.AddComponent<Marker>(); }, true},
        Happening{"ChildsComponentIsDestroyed", [](E& e, G&, G& c, G&, G&) { e.Destroy(*c.GetComponent<Marker>()); }, true},
        Happening{"ChildIsDestroyed", [](E& e, G&, G& c, G&, G&) { e.Destroy(c); }, true},
        Happening{"ChildIsTakenElsewhere", [](E&, G&, G& c, G&, G& o) { c.transform().SetParent(&o.transform()); }, true},
        Happening{"ChildIsMade", [](E& e, G& p, G&, G&, G&) { e.CreateObject("new tile", &p.transform()); }, true},
        Happening{"GrandchildMoves", [](E&, G&, G&, G& g, G&) { g.transform().SetLocalPosition({0, 1, 0}); }, false},
        Happening{"GrandchildIsSwitchedOff", [](E&, G&, G&, G& g, G&) { g.SetActive(false); }, false},
        Happening{"ParentItselfMoves", [](E&, G& p, G&, G&, G&) { p.transform().SetLocalPosition({0, 0, 5}); }, false},
        Happening{"ElsewhereThingsChange",
                  [](E& e, G&, G&, G&, G& o) {
                      o.transform().SetLocalPosition({3, 0, 0});
                      o.AddComponent<Marker>().SetEnabled(false);
                      e.CreateObject("shed", &o.transform());
                  },
                  false}),
    [](const ::testing::TestParamInfo<Happening>& info) { return std::string(info.param.name); });

}  // namespace
