/*
 * Checks how the minimap and its compass share a target. The map is given a target and reads its
 * position; the compass copies the map's target when it is refreshed and takes its heading from
 * that. Both are reached through static instances, so setting a target and refreshing the compass
 * are two separate calls, in that order. The last case looks up the type names and members through
 * the registry.
 */
#include "platform/services/minimap.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/data/registry.h"
#include "testkit/engine/headless_engine.h"

namespace {

using eng::Minimap;
using eng::MinimapCompass;

// Members are built in the order they are declared, so the engine must come first and each object
// before the components added to it. The map and compass sit on the same object.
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
    // A new map target does not reach the compass by itself: it still holds the tractor until the
    // next refresh, when its heading goes from 90 to 180.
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
    // With the tractor gone the centre comes from the map's own object, placed at z = 3, and the
    // compass falls back to a heading of 0.
    EXPECT_EQ(map.centre().z, 3);
    EXPECT_EQ(compass.heading(), 0.0f);
}

TEST(Minimap, ACompassWithoutAMapRaisesMissingReference) {
    eng::Engine engine;
    auto& compass = engine.CreateObject("Compass").AddComponent<MinimapCompass>();
    // The map instance is static and outlives a single test, so a map from an earlier engine must
    // count as absent here too.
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
    // Fields and operations are looked up by their text names, so renaming one in the registration
    // breaks this test even if the C++ member still exists.
    EXPECT_NE(map->FindField("target"), nullptr);
    EXPECT_NE(map->FindField("worldSize"), nullptr);
    EXPECT_NE(compass->FindOperation("RefreshTarget"), nullptr);
}

}  // namespace
