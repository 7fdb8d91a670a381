// Stability aids: righting after the flipped time and not before, and gravity turned by a
// zone while bodies pass through it, with the hover craft's up following.
#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "testkit/headless.h"
#include "vehicles/hover.h"
#include "vehicles/stability.h"

namespace {

using eng::Vector3;

TEST(FlipHelper, RightsOnlyAfterMoreThanTheFlippedTime) {
    struct Case {
        const char* what;
        float roll;      // degrees
        float tipped;    // seconds tipped over before looking
        bool righted;
    };
    // The rows bracket a limit of 5 seconds and put the edge of being tipped between 80 and 90
    // degrees. The row at 80 degrees waits longer than the limit, so only its angle can keep it
    // from being righted.
    const Case cases[] = {
        {"on its side counts as tipped", 90, 5.5f, true},
        {"on its roof", 180, 5.5f, true},
        {"tipped 4.9 s", 180, 4.9f, false},
        {"leaning 80 degrees is upright", 80, 6, false},
    };
    for (const Case& c : cases) {
        testkit::HeadlessGame game;
        game.frameTime = 0.1f;
        eng::GameObject& car = game->CreateObject("car");
        car.transform().SetPosition({3, 1, 4});
        // The car has no Rigidbody, so it does not fall, and a change of height can only come from
        // the helper. Righting lifts it by 2 m, from 1 to 3.
        car.AddComponent<game::FlipHelper>();
        game.Frames(10);  // upright for a second
        // The heading of 70 is set together with the roll so that the check below can tell
        // righting that keeps the heading from a reset to no rotation at all.
        car.transform().SetEulerAngles({0, 70, c.roll});
        // Adding 0.5 rounds to the nearest frame. Without it a quotient such as 54.99 would be cut
        // to 54 frames.
        game.Frames(static_cast<int>(c.tipped / 0.1f + 0.5f));
        if (c.righted) {
            EXPECT_NEAR(car.transform().position().y, 3, 1e-4f) << c.what;
            EXPECT_GT(car.transform().up().y, 0.9999f) << c.what;
            EXPECT_NEAR(car.transform().eulerAngles().y, 70, 0.01f) << c.what;
        } else {
            EXPECT_NEAR(car.transform().position().y, 1, 1e-4f) << c.what;
        }
    }
}

TEST(FlipHelper, TippedAgainAfterUprightRestartsTheTimer) {
    testkit::HeadlessGame game;
    game.frameTime = 0.1f;
    eng::GameObject& car = game->CreateObject("car");
    car.AddComponent<game::FlipHelper>();
    game.Frames(2);
    car.transform().SetEulerAngles({0, 0, 180});
    game.Frames(49);  // 4.9 s
    car.transform().SetEulerAngles({0, 0, 0});
    game.Frames(1);
    car.transform().SetEulerAngles({0, 0, 180});
    // By now the car has spent 9.8 s on its roof in all, but never more than 4.9 s in a row, so a
    // timer that only paused during the upright frame would have righted it. Three more frames
    // make 5.2 s in a row and pass the limit.
    game.Frames(49);
    EXPECT_NEAR(car.transform().position().y, 0, 1e-4f);
    game.Frames(3);
    EXPECT_NEAR(car.transform().position().y, 2, 1e-4f);
}

TEST(FlipHelper, TippedFromTheStartIsRightedOnceTheTimePasses) {
    testkit::HeadlessGame game;
    game.frameTime = 0.1f;
    eng::GameObject& car = game->CreateObject("car");
    car.transform().SetEulerAngles({0, 0, 180});
    car.AddComponent<game::FlipHelper>();
    // Fifty frames are 5.0 s, which is not yet more than the limit; two more pass it. The car was
    // never upright, so the timer may not depend on having seen it upright first.
    game.Frames(50);
    EXPECT_NEAR(car.transform().position().y, 0, 1e-4f);
    game.Frames(2);
    EXPECT_NEAR(car.transform().position().y, 2, 1e-4f);
}

TEST(GravityRotator, TheFirstBodyLeavingRestoresGravityWithAnotherStillInside) {
    testkit::HeadlessGame game;
    // A frame as long as the fixed step gives each frame one physics step, and it is in that step
    // that bodies are found to enter or leave the zone.
    game.frameTime = game->time().fixedDeltaTime;
    eng::GameObject& zone = game->CreateObject("zone");
    auto& box = zone.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {10, 10, 10};
    zone.AddComponent<game::GravityRotator>();
    auto body = [&](const char* name, Vector3 at) -> eng::GameObject& {
        eng::GameObject& o = game->CreateObject(name);
        o.transform().SetPosition(at);
        // The bodies ignore gravity, so turning it does not move them and they stay in or out of
        // the zone just as the test places them.
        o.AddComponent<eng::Rigidbody>().useGravity = false;
        o.AddComponent<eng::SphereCollider>();
        return o;
    };
    eng::GameObject& a = body("a", {0, 0, 0});
    body("b", {1, 0, 0});
    game.Frames(1);
    EXPECT_EQ(eng::Physics::gravity(), (Vector3{0, 0, 9.81f}));
    // The hover craft's true up is now the world's back.
    EXPECT_TRUE(eng::Approximately(game::GravityUp(), Vector3::back(), 1e-5f));
    a.transform().SetPosition({50, 0, 0});
    game.Frames(1);
    EXPECT_EQ(eng::Physics::gravity(), (Vector3{0, -9.81f, 0}));
    EXPECT_TRUE(eng::Approximately(game::GravityUp(), Vector3::up(), 1e-5f));
}

// A zone that goes away with a body still inside sends no leaving call; the gravity it
// turned must not outlive it, or the next level's vehicles fall along the world's forward.
TEST(GravityRotator, GravityComesBackWhenTheZoneGoesAwayWithABodyInside) {
    struct Case {
        const char* what;
        bool sceneChange;  // else the zone is switched off
    };
    const Case cases[] = {{"zone switched off", false}, {"scene replaced", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::HeadlessGame game;
        game.frameTime = game->time().fixedDeltaTime;
        // The next scene is empty: its loader adds nothing and reports success, so nothing in it
        // can set gravity for the old zone.
        game->RegisterScene("Next", [](eng::Engine&, const std::string&) { return true; });
        eng::GameObject& zone = game->CreateObject("zone");
        auto& box = zone.AddComponent<eng::BoxCollider>();
        box.isTrigger = true;
        box.size = {10, 10, 10};
        zone.AddComponent<game::GravityRotator>();
        eng::GameObject& drone = game->CreateObject("drone");
        drone.AddComponent<eng::Rigidbody>().useGravity = false;
        drone.AddComponent<eng::SphereCollider>();
        game.Frames(1);
        // This check is fatal because the final one would also pass if the zone had never turned
        // gravity.
        ASSERT_EQ(eng::Physics::gravity(), (Vector3{0, 0, 9.81f}));
        if (c.sceneChange) {
            ASSERT_TRUE(game->LoadSceneImmediate("Next"));
        } else {
            zone.SetActive(false);
        }
        game.Frames(1);
        EXPECT_EQ(eng::Physics::gravity(), (Vector3{0, -9.81f, 0}));
    }
}

// A second zone still holding its body keeps gravity turned when another zone goes away.
TEST(GravityRotator, AZoneThatIsLeftAlreadyRestoresNothingWhenSwitchedOff) {
    testkit::HeadlessGame game;
    game.frameTime = game->time().fixedDeltaTime;
    auto zoneAt = [&](const char* name, Vector3 at) -> eng::GameObject& {
        eng::GameObject& z = game->CreateObject(name);
        z.transform().SetPosition(at);
        auto& box = z.AddComponent<eng::BoxCollider>();
        box.isTrigger = true;
        box.size = {10, 10, 10};
        z.AddComponent<game::GravityRotator>();
        return z;
    };
    eng::GameObject& first = zoneAt("first", {0, 0, 0});
    zoneAt("second", {100, 0, 0});
    eng::GameObject& drone = game->CreateObject("drone");
    drone.AddComponent<eng::Rigidbody>().useGravity = false;
    drone.AddComponent<eng::SphereCollider>();
    game.Frames(1);
    // The zones reach 5 m to either side of 0 and 100, so 50 lies outside both. Stopping there for
    // a frame keeps leaving the first apart from entering the second; in a single jump the result
    // would hang on which call came first.
    drone.transform().SetPosition({50, 0, 0});  // out of the first: gravity back
    game.Frames(1);
    drone.transform().SetPosition({100, 0, 0});  // into the second: turned again
    game.Frames(1);
    first.SetActive(false);
    game.Frames(1);
    EXPECT_EQ(eng::Physics::gravity(), (Vector3{0, 0, 9.81f}));
}

}  // namespace
