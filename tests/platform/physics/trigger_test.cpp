#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using Triggers = PhysicsFixture;

// Keeps the log's order. Searching backwards from position 0 can match only at the start of a
// line, so this is a starts-with test: "enter car" also accepts "enter car Gate".
std::vector<std::string> Lines(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& l : log)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

TEST_F(Triggers, BodyDrivenThroughVolumeEntersAndExitsOnceOnBothSides) {
    Volume("gate", {0, 0, 0}, {1, 2, 1}, "Gate");
    Rigidbody& car = Box("car", {-3, 0, 0}, {1, 1, 1}, "PlayerCollider");
    car.SetVelocity({5, 0, 0});
    Steps(100);
    // The gate was created before the car, so its line comes first in both pairs. In 100 steps the
    // car covers 10 m, from x = -3 to 7, which leaves it well clear of the gate.
    std::vector<std::string> expected = {"enter gate PlayerCollider", "enter car Gate", "exit gate PlayerCollider",
                                         "exit car Gate"};
    EXPECT_EQ(log, expected);
}

TEST_F(Triggers, ExitArrivesInTheStepTheBodiesPart) {
    Volume("gate", {0, 0, 0}, {1, 2, 1});
    Rigidbody& car = Box("car", {-3, 0, 0}, {1, 1, 1});
    car.SetVelocity({5, 0, 0});
    // The boxes part when the car's centre passes x = 1 (half widths 0.5 + 0.5).
    float exitX = 0, enterX = 0;
    // Stepping singly and reading only the lines added since the last step ties each call to the
    // car's position in that same step. Zero can stand for "not seen yet" because the real exit
    // lies beyond x = 1.
    for (int i = 0; i < 100 && exitX == 0; ++i) {
        std::size_t before = log.size();
        Steps(1);
        for (std::size_t k = before; k < log.size(); ++k) {
            if (log[k].rfind("enter car", 0) == 0) enterX = car.transform().position().x;
            if (log[k].rfind("exit car", 0) == 0) exitX = car.transform().position().x;
        }
    }
    // One step moves the car 0.1 m, so a call may come at most that far past the exact contact:
    // entry between -1 and -0.9, exit between 1 and 1.1, give or take a millimetre for rounding.
    float travel = 5 * 0.02f;
    EXPECT_GE(enterX, -1.0f - 1e-3f);
    EXPECT_LT(enterX, -1.0f + travel + 1e-3f);
    EXPECT_GT(exitX, 1.0f);
    EXPECT_LT(exitX, 1.0f + travel + 1e-3f);
}

struct SwitchOffCase {
    const char* name;
    void (*switchOff)(GameObject& volume);
};

// Runs the same drive for each way of switching a volume off; the case's name becomes the test's
// suffix.
class VolumeSwitchedOff : public PhysicsFixture, public ::testing::WithParamInterface<SwitchOffCase> {};

TEST_P(VolumeSwitchedOff, MidOverlapGivesNoExitAndNoFurtherCalls) {
    GameObject& gate = Volume("gate", {0, 0, 0}, {2, 2, 2});
    Rigidbody& car = Box("car", {-3, 0, 0}, {1, 1, 1});
    car.SetVelocity({5, 0, 0});
    // 25 steps carry the car 2.5 m to x = -0.5. The boxes overlap from x = -1.5 (half widths 1 +
    // 0.5), so the volume goes off in the middle of the overlap.
    Steps(25);  // inside now
    ASSERT_EQ(Lines(log, "enter").size(), 2u);
    GetParam().switchOff(gate);
    Steps(100);  // drives out and away
    EXPECT_TRUE(Lines(log, "exit").empty());
    EXPECT_EQ(log.size(), 2u);
    // The pair itself must be forgotten, not merely kept silent, or it would still be counted
    // here.
    EXPECT_EQ(world().overlapCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, VolumeSwitchedOff,
    ::testing::Values(SwitchOffCase{"ColliderDisabled", [](GameObject& g) { g.GetComponent<BoxCollider>()->SetEnabled(false); }},
                      SwitchOffCase{"ObjectDeactivated", [](GameObject& g) { g.SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, VolumeSwitchedOffInsideItsOwnEnterCallGetsNothingMore) {
    struct OneShot final : Behaviour {
        // Counts enters and exits together, so a final value of 1 also shows that no exit followed
        // the switch-off.
        int calls = 0;
        void OnTriggerEnter(Collider&) override {
            ++calls;
            gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
        }
        void OnTriggerExit(Collider&) override { ++calls; }
    };
    GameObject& pump = engine().CreateObject("pump");
    pump.AddComponent<BoxCollider>().isTrigger = true;
    auto& shot = pump.AddComponent<OneShot>();
    Rigidbody& car = Box("car", {-3, 0, 0}, {1, 1, 1});
    car.SetVelocity({5, 0, 0});
    Steps(100);
    EXPECT_EQ(shot.calls, 1);
    // The pump was made first, so its side is told first and the car's call never comes.
    EXPECT_TRUE(Lines(log, "enter car").empty());
}

TEST_F(Triggers, TwoBodiesInsideOneLeavesGivesOneExit) {
    Volume("field", {0, 0, 0}, {10, 2, 10});
    Rigidbody& a = Box("a", {0, 0, 0}, {1, 1, 1}, "A");
    Box("b", {2, 0, 0}, {1, 1, 1}, "B");
    Steps(2);
    ASSERT_EQ(Lines(log, "enter field").size(), 2u);
    // Only a leaves: 30 steps at 20 m/s take it 12 m along z, and it is clear after 5.5 m (half
    // depths 5 + 0.5). The still-present b must get no exit, nor cause a second one for a.
    a.SetVelocity({0, 0, 20});
    Steps(30);
    std::vector<std::string> exits = {"exit field A", "exit a Volume"};
    EXPECT_EQ(Lines(log, "exit"), exits);
}

TEST_F(Triggers, CallsWithinOneStepComeInCreationOrder) {
    // Made in an order that is neither left-to-right nor by name.
    Volume("t2", {1, 0, 0}, {1, 1, 1}, "T2");
    Volume("t0", {-1, 0, 0}, {1, 1, 1}, "T0");
    Volume("t1", {0, 0, 0}, {1, 1, 1}, "T1");
    // Three metres wide, it spans x = -1.5 to 1.5 and so meets all three volumes in the same first
    // step. The volumes are older, so each pair tells its volume before the machine, and the pairs
    // follow the order t2, t0, t1.
    Box("machine", {0, 0, 0}, {3, 1, 1}, "Machine");
    Steps(1);
    std::vector<std::string> expected = {"enter t2 Machine", "enter machine T2", "enter t0 Machine",
                                         "enter machine T0", "enter t1 Machine", "enter machine T1"};
    EXPECT_EQ(log, expected);
}

// All three boxes overlap, but none has a Rigidbody, and a pair needs at least one.
TEST_F(Triggers, StaticVolumesNeverPair) {
    Volume("a", {0, 0, 0}, {2, 2, 2});
    Volume("b", {0.5f, 0, 0}, {2, 2, 2});
    GameObject& wall = engine().CreateObject("wall");
    wall.AddComponent<BoxCollider>().size = {3, 3, 3};
    Steps(10);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(world().overlapCount(), 0u);
}

TEST_F(Triggers, TriggerOnAMovingBodyEntersStaticVolumesAndTellsTheBodyToo) {
    Volume("tile", {0, 0, 0}, {1, 0.2f, 1}, "Tile");
    Rigidbody& tractor = Box("tractor", {-4, 0.5f, 0}, {1, 1, 1}, "PlayerCollider");
    // The hitch gets a collider but no Rigidbody or log of its own, so its box counts as part of
    // the tractor's body. In the log it appears as the other side, under its own tag Machine.
    GameObject& hitch = engine().CreateObject("hitch", &tractor.transform());
    hitch.tag = "Machine";
    hitch.transform().SetLocalPosition({0, -0.5f, 0});
    auto& zone = hitch.AddComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = {0.5f, 0.5f, 0.5f};
    tractor.SetVelocity({5, 0, 0});
    Steps(100);
    // The tractor's own box is solid, its hitch a trigger; both meet the tile.
    EXPECT_NE(std::find(log.begin(), log.end(), "enter tile Machine"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "enter tile PlayerCollider"), log.end());
    // The hitch's calls reach the tractor's components (the body's object).
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter tractor Tile"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "exit tractor Tile"), 2);
}

TEST_F(Triggers, HeldBodyRidingOnAMovingOneEntersWhereItIsNow) {
    Volume("tile", {0, 0, 0}, {1, 1, 1}, "Tile");
    Rigidbody& tractor = Box("tractor", {-6, 0, 0}, {1, 1, 1}, "PlayerCollider");
    GameObject& plough = engine().CreateObject("plough", &tractor.transform());
    plough.tag = "Machine";
    plough.transform().SetLocalPosition({2, 0, 0});  // two metres ahead
    // With its own Rigidbody the plough is a separate body, unlike a bare child collider. Being
    // kinematic it is carried by the tractor's transform, so its box has to be tested at the
    // carried position; entry more than one step's travel (0.1 m) late fails.
    plough.AddComponent<Rigidbody>().isKinematic = true;
    auto& zone = plough.AddComponent<BoxCollider>();
    zone.isTrigger = true;
    plough.AddComponent<TriggerLog>().out = &log;
    tractor.SetVelocity({5, 0, 0});
    float enterX = 0;
    for (int i = 0; i < 100 && enterX == 0; ++i) {
        Steps(1);
        if (std::find(log.begin(), log.end(), "enter plough Tile") != log.end())
            enterX = plough.transform().position().x;
    }
    // The plough's box meets the tile when its centre reaches x = -1.
    EXPECT_GE(enterX, -1.0f - 1e-3f);
    EXPECT_LT(enterX, -1.0f + 5 * 0.02f + 1e-3f);
}

TEST_F(Triggers, TwoMovingBodiesMeetAtATriggerOnOneOfThem) {
    Rigidbody& a = Box("a", {-3, 0, 0}, {1, 1, 1}, "A");
    // One trigger in the pair is enough; b stays solid, yet they pass through each other. They
    // close at 10 m/s from 6 m apart and have parted long before the 100 steps end.
    a.gameObject().GetComponent<BoxCollider>()->isTrigger = true;
    Rigidbody& b = Box("b", {3, 0, 0}, {1, 1, 1}, "B");
    a.SetVelocity({5, 0, 0});
    b.SetVelocity({-5, 0, 0});
    Steps(100);
    EXPECT_EQ(Lines(log, "enter").size(), 2u);
    EXPECT_EQ(Lines(log, "exit").size(), 2u);
}

TEST_F(Triggers, StaticVolumeMovedByCodeIsFound) {
    GameObject& gate = Volume("gate", {0, 0, 50}, {1, 2, 1});
    Box("car", {0, 0, 0}, {1, 1, 1});
    Steps(2);
    ASSERT_TRUE(log.empty());
    gate.transform().SetPosition({0, 0, 0});
    Steps(2);
    EXPECT_EQ(Lines(log, "enter").size(), 2u);
}

// A far static volume brought onto a body at rest by code, in a field of many others (more
// than one step re-reads): moved itself, moved with the object above it, moved with a new
// parent it was given, or made larger. Nothing is found before the change.
enum class StaticChange { Itself, Parent, NewParent, Size };
class StaticVolumeChangedByCode : public PhysicsFixture, public ::testing::WithParamInterface<StaticChange> {};

TEST_P(StaticVolumeChangedByCode, IsFoundOnABodyAtRest) {
    const StaticChange change = GetParam();
    // The tiles fill x = 0 to 38 and z = 100 to 128, far from the car, so they add to the static
    // volumes without ever writing to the log.
    for (int i = 0; i < 300; ++i)
        Volume("tile" + std::to_string(i), {static_cast<float>(i % 20) * 2, 0, 100.0f + static_cast<float>(i / 20) * 2},
               {1, 1, 1});
    GameObject& holder = engine().CreateObject("holder");
    holder.transform().SetPosition({0, 0, 50});
    GameObject& carrier = engine().CreateObject("carrier");
    carrier.transform().SetPosition({0, 0, 80});
    // The Size case starts at z = 3, where a depth of 1 reaches only to 2.5 and misses the car,
    // whose box ends at 0.5. The other cases start 50 m away.
    GameObject& gate = Volume("gate", {0, 0, change == StaticChange::Size ? 3.0f : 50.0f}, {1, 2, 1});
    if (change == StaticChange::Parent) gate.transform().SetParent(&holder.transform());
    Box("car", {0, 0, 0}, {1, 1, 1});
    if (change == StaticChange::NewParent) {
        // The gate is stepped without a parent first, so the new parent is given to a volume the
        // world has already met.
        Steps(5);
        gate.transform().SetParent(&carrier.transform());  // stays where it is
    }
    Steps(60);  // long enough for one found moving to be let go as still
    ASSERT_TRUE(log.empty());
    switch (change) {
        case StaticChange::Itself: gate.transform().SetPosition({0, 0, 0}); break;
        case StaticChange::Parent: holder.transform().SetPosition({0, 0, 0}); break;
        // Moving the carrier from 80 to 30 shifts its child by -50, which brings the gate from z =
        // 50 to 0.
        case StaticChange::NewParent: carrier.transform().SetPosition({0, 0, 30}); break;
        // Depth 8 makes the gate span z = -1 to 7, over the car. The field is written without
        // calling Refresh, so the stepping itself has to notice it.
        case StaticChange::Size: gate.GetComponent<BoxCollider>()->size = {1, 2, 8}; break;
    }
    // Allows several steps because the static volumes are not all re-read in one.
    Steps(25);
    EXPECT_EQ(Lines(log, "enter").size(), 2u);
}
INSTANTIATE_TEST_SUITE_P(Changes, StaticVolumeChangedByCode,
                         ::testing::Values(StaticChange::Itself, StaticChange::Parent, StaticChange::NewParent,
                                           StaticChange::Size));

TEST_F(Triggers, BodyAtRestKeepsItsPairsAndMeetsWhatComesToIt) {
    Ground();
    Volume("yard", {0, 1, 0}, {6, 2, 6}, "Yard");
    Rigidbody& crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1}, "Crate", true);
    // Six seconds under gravity give the crate time to settle and fall asleep.
    Steps(300);
    ASSERT_TRUE(crate.IsSleeping());
    std::vector<std::string> entered = {"enter yard Crate", "enter crate Yard"};
    EXPECT_EQ(log, entered);  // asleep inside: no exit

    log.clear();
    GameObject& late = Volume("late", {0, 1, 30}, {2, 2, 2}, "Late");
    late.SetActive(false);
    late.transform().SetPosition({0, 1, 0});
    late.SetActive(true);  // switched on around the sleeping crate
    Steps(1);
    std::vector<std::string> lateEnter = {"enter crate Late", "enter late Crate"};  // crate made first
    EXPECT_EQ(log, lateEnter);

    log.clear();
    Rigidbody& ball = Box("ball", {0, 0.5f, 5}, {0.5f, 0.5f, 0.5f}, "Ball");
    ball.gameObject().GetComponent<BoxCollider>()->isTrigger = true;
    ball.SetVelocity({0, 0, -5});  // rolls through the sleeping crate
    Steps(150);
    // The ball also crosses the yard and the late volume, so these checks look for single lines
    // instead of comparing the whole log.
    EXPECT_NE(std::find(log.begin(), log.end(), "enter crate Ball"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "exit crate Ball"), log.end());
    EXPECT_TRUE(crate.IsSleeping());
}

TEST_F(Triggers, VolumeSlidByCodeSweepsOverABodyAtRest) {
    Ground();
    Rigidbody& crate = Box("crate", {0, 0.5f, 0}, {1, 1, 1}, "Crate", true);
    Steps(300);
    ASSERT_TRUE(crate.IsSleeping());
    GameObject& gate = Volume("gate", {-10, 1, 0}, {1, 2, 3}, "Gate");
    Steps(100);  // long enough to be read again and then let go as still
    // Frames are now shorter than a fixed step, so the gate's moves and the physics steps do not
    // fall one to one.
    game.frameTime = 1.0f / 60.0f;
    for (int i = 0; i < 60 * 8; ++i) {  // slides 20 m at 2.5 m/s, moved every frame
        gate.transform().Translate({2.5f / 60.0f, 0, 0});
        game.Frames(1);
    }
    // The boxes overlap for 2 m of the slide, about 48 frames. One enter and one exit per side
    // shows the pair does not flicker while the gate is moved by hand. The crate is older, so it
    // is told first.
    std::vector<std::string> expected = {"enter crate Gate", "enter gate Crate", "exit crate Gate", "exit gate Crate"};
    EXPECT_EQ(log, expected);
}

TEST_F(Triggers, ThousandsOfTilesEachEnteredOnceAsABodyCrossesThem) {
    const int n = 40;
    for (int x = 0; x < n; ++x)
        for (int z = 0; z < n; ++z) {
            GameObject& t = engine().CreateObject("tile");
            t.transform().SetPosition({x + 0.5f, 0.1f, z + 0.5f});
            auto& box = t.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = {1, 0.2f, 1};
        }
    struct Counter final : Behaviour {
        int enters = 0, exits = 0;
        void OnTriggerEnter(Collider&) override { ++enters; }
        void OnTriggerExit(Collider&) override { ++exits; }
    };
    GameObject& m = engine().CreateObject("machine");
    m.transform().SetPosition({-2, 1.05f, 10});
    auto& rb = m.AddComponent<Rigidbody>();
    rb.useGravity = false;
    m.AddComponent<BoxCollider>().size = {2, 2, 2};
    auto& counter = m.AddComponent<Counter>();
    rb.SetVelocity({3, 0, 0});
    // 900 steps at 3 m/s carry the machine 54 m, from x = -2 to 52, past the last tile's edge at
    // 40, so every enter must have had its exit.
    Steps(60 * 15);
    // A 2 m box centred on the line z = 10 touches the rows z in 9..11 (edges included).
    EXPECT_GE(counter.enters, n * 2);
    EXPECT_LE(counter.enters, n * 4);
    EXPECT_EQ(counter.enters, counter.exits);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Keeps the set of colliders its object is in a trigger pair with, from the calls it gets.
struct PairSet final : Behaviour {
    std::set<const Collider*> with;
    void OnTriggerEnter(Collider& other) override { EXPECT_TRUE(with.insert(&other).second); }
    void OnTriggerExit(Collider& other) override { EXPECT_EQ(with.erase(&other), 1u); }
};

struct Crowd {
    bool allMoving;    // or a third of the bodies held still
    bool triggersOnly;  // or a solid sphere on every second body
};

class CrowdOfBodies : public PhysicsFixture, public ::testing::WithParamInterface<Crowd> {};

// A hundred sphere bodies drift through each other on crossing paths, some held still (as
// many as make the world build its tree of moving bounds again now and then); after every
// step each object's pairs, as its enter and exit calls leave them, must be exactly those
// whose spheres touch (at least one a trigger), wherever the step put the bodies.
TEST_P(CrowdOfBodies, PairsAreThoseThatTouchAfterEveryStep) {
    const Crowd crowd = GetParam();
    struct Member {
        SphereCollider* sphere;
        PairSet* pairs;
    };
    std::vector<Member> members;
    for (int i = 0; i < 100; ++i) {
        GameObject& go = engine().CreateObject("body" + std::to_string(i));
        go.transform().SetPosition({static_cast<float>(i % 10) * 1.7f, 0, static_cast<float>(i / 10) * 1.9f});
        auto& rb = go.AddComponent<Rigidbody>();
        rb.useGravity = false;
        auto& sphere = go.AddComponent<SphereCollider>();
        sphere.radius = 0.4f + 0.05f * static_cast<float>(i % 5);
        sphere.isTrigger = crowd.triggersOnly || i % 2 == 0;
        members.push_back({&sphere, &go.AddComponent<PairSet>()});
        if (!crowd.allMoving && i % 3 == 0) {
            rb.isKinematic = true;
        } else {
            float a = static_cast<float>(i) * 2.39996f;  // spread headings
            rb.SetVelocity({2.0f * std::cos(a), 0, 2.0f * std::sin(a)});
        }
    }
    for (int step = 0; step < 150; ++step) {
        Steps(1);
        for (std::size_t a = 0; a < members.size(); ++a) {
            std::set<const Collider*> expected;
            for (std::size_t b = 0; b < members.size(); ++b) {
                if (a == b || (!members[a].sphere->isTrigger && !members[b].sphere->isTrigger)) continue;
                float d = Vector3::Distance(members[a].sphere->transform().position(),
                                            members[b].sphere->transform().position());
                if (d <= members[a].sphere->radius + members[b].sphere->radius) expected.insert(members[b].sphere);
            }
            ASSERT_EQ(members[a].pairs->with, expected) << "body" << a << " after step " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Crowds, CrowdOfBodies,
                         ::testing::Values(Crowd{true, true}, Crowd{true, false}, Crowd{false, true},
                                           Crowd{false, false}));

}  // namespace
}  // namespace physics_test
