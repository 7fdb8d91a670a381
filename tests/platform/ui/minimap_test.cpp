#include "platform/ui/minimap.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/data/registry.h"
#include "testkit/engine/headless_engine.h"

namespace {

using eng::Minimap;
using eng::MinimapCompass;

struct MinimapFixture : ::testing::Test {
    eng::Engine engine;
    eng::GameObject& hud = engine.CreateObject("Minimap");
    Minimap& map = hud.AddComponent<Minimap>();
    MinimapCompass& compass = hud.AddComponent<MinimapCompass>();
    eng::GameObject& tractor = engine.CreateObject("Tractor");
    eng::GameObject& drone = engine.CreateObject("FlyingDrone");
};

TEST_F(MinimapFixture, BothPublishThemselvesWhenTheyWake) {
    EXPECT_EQ(Minimap::instance.get(), &map);
    EXPECT_EQ(MinimapCompass::instance.get(), &compass);
}

TEST_F(MinimapFixture, TheMapFollowsItsTargetAndTheCompassOnlyWhenToldToReRead) {
    tractor.transform().SetPosition({10, 0, 20});
    tractor.transform().SetEulerAngles({0, 90, 0});
    drone.transform().SetPosition({-5, 8, 3});
    drone.transform().SetEulerAngles({0, 180, 0});

    Minimap::instance->SetTarget(tractor);
    EXPECT_EQ(map.centre().x, 10);
    EXPECT_EQ(map.centre().z, 20);
    EXPECT_FALSE(compass.target) << "the compass keeps its old target until it re-reads";
    MinimapCompass::instance->RefreshTarget();
    EXPECT_EQ(compass.target.get(), &tractor.transform());
    EXPECT_NEAR(compass.heading(), 90.0f, 1e-3f);

    Minimap::instance->SetTarget(drone);
    EXPECT_EQ(compass.target.get(), &tractor.transform());
    MinimapCompass::instance->RefreshTarget();
    EXPECT_NEAR(compass.heading(), 180.0f, 1e-3f);
    EXPECT_EQ(map.centre().x, -5);
}

TEST_F(MinimapFixture, ADestroyedTargetLeavesTheMapOnItsOwnPlace) {
    hud.transform().SetPosition({1, 2, 3});
    map.SetTarget(tractor);
    compass.RefreshTarget();
    engine.Destroy(tractor);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(map.target);
    EXPECT_EQ(map.centre().z, 3);
    EXPECT_EQ(compass.heading(), 0.0f);
}

// The pin is drawn where it lies while it is on the map, and on the edge in its direction
// while it is off it: the player always sees which way the next place is.
TEST_F(MinimapFixture, ThePinLiesOnTheMapOrOnItsEdgeTowardsThePlace) {
    map.worldSize = 100;  // 50 m from the middle to an edge
    map.SetTarget(tractor);
    tractor.transform().SetPosition({10, 0, 20});
    struct Case {
        eng::Vector3 pin;
        float x, y;
        bool atEdge;
    } cases[] = {
        {{10, 0, 20}, 0, 0, false},       // under the vehicle
        {{35, 0, 20}, 0.5f, 0, false},    // 25 m east
        {{10, 0, -30}, 0, -1, false},     // just on the south edge
        {{10, 0, 220}, 0, 1, true},       // 200 m north: top edge, middle
        {{-190, 0, 20}, -1, 0, true},     // 200 m west: left edge
        {{110, 0, 70}, 1, 0.5f, true},    // east-north-east: right edge, half way up
        {{-290, 0, -280}, -1, -1, true},  // far south-west: the corner
    };
    for (const Case& c : cases) {
        map.pin = c.pin;
        const Minimap::PinPlace at = map.PinOnMap();
        EXPECT_NEAR(at.x, c.x, 1e-4f) << c.pin.x << "," << c.pin.z;
        EXPECT_NEAR(at.y, c.y, 1e-4f) << c.pin.x << "," << c.pin.z;
        EXPECT_EQ(at.atEdge, c.atEdge) << c.pin.x << "," << c.pin.z;
    }
}

// At rest the map shows worldSize; driving, it widens with the speed up to its bound, and
// narrows again when the vehicle stops. A jump to a new target is no speed.
TEST(Minimap, ItsRangeFollowsTheSpeedOfWhatItFollows) {
    testkit::HeadlessEngine game;
    auto& map = game->CreateObject("Minimap").AddComponent<Minimap>();
    eng::GameObject& tractor = game->CreateObject("Tractor");
    map.worldSize = 120, map.sizePerSpeed = 9, map.maxWorldSize = 260;
    map.SetTarget(tractor);
    auto driveFor = [&](float seconds, float speed) {
        for (int i = 0; i < static_cast<int>(seconds / game.frameTime); ++i) {
            eng::Vector3 p = tractor.transform().position();
            tractor.transform().SetPosition({p.x, p.y, p.z + speed * game.frameTime});
            game.Frames(1);
        }
    };
    game.Frames(2);
    EXPECT_FLOAT_EQ(map.range(), 120);
    driveFor(3, 7);  // 25 km/h
    EXPECT_NEAR(map.speed(), 7, 0.3f);
    EXPECT_NEAR(map.range(), 120 + 9 * 7, 3);
    driveFor(3, 40);
    EXPECT_FLOAT_EQ(map.range(), 260);
    driveFor(4, 0);
    EXPECT_NEAR(map.range(), 120, 2);
    tractor.transform().SetPosition({5000, 0, 0});  // the map now follows another vehicle
    game.Frames(1);
    EXPECT_NEAR(map.range(), 120, 2);
}

TEST(Minimap, ACompassWithoutAMapRaisesMissingReference) {
    eng::Engine engine;
    auto& compass = engine.CreateObject("Compass").AddComponent<MinimapCompass>();
    EXPECT_THROW(compass.RefreshTarget(), eng::MissingReference);
}

}  // namespace

namespace {

TEST(Minimap, SceneFilesCanPlaceTheMapAndBindTheCompassRefresh) {
    testkit::HeadlessEngine game;
    auto& types = game->Get<eng::TypeRegistry>();
    const eng::ComponentType* map = types.Find("Minimap");
    const eng::ComponentType* compass = types.Find("MinimapCompass");
    ASSERT_NE(map, nullptr);
    ASSERT_NE(compass, nullptr);
    EXPECT_NE(map->FindField("target"), nullptr);
    EXPECT_NE(map->FindField("worldSize"), nullptr);
    EXPECT_NE(compass->FindOperation("RefreshTarget"), nullptr);
}

}  // namespace
