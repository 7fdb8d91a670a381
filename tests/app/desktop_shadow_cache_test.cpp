// The sun's shadow map kept between frames holds, texel for texel, the depths of a map drawn
// whole in the same frame: at rest, after a moving thing moved, after a still thing moved,
// went or changed only its colour, and after the camera carried the sun's box along; and
// the still things are drawn again only when one of them or the box changed; a faint
// see-through wall casts nothing. Runs the whole
// desktop player in this process on SDL's offscreen video driver.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/desktop/player.h"
#include "platform/media/renderers.h"
#include "testkit/offscreen_player.h"

namespace {

struct Step {
    const char* name;
    std::function<void()> change;
    bool mapChanges;       // the depths differ from the frame before
    bool stillDrawnAgain;  // the still casters had to be drawn again
};

TEST(DesktopShadowCache, HoldsTheDepthsOfAWholeMapWhateverChanges) {
    [[maybe_unused]] testkit::DriverAllocations driverAllocations;
    app::desktop::PlayerOptions options = testkit::OffscreenSmokeOptions();
    options.window.width = 320;
    options.window.height = 180;
    app::desktop::DesktopPlayer player;
    std::string error;
    if (!player.Open(options, error)) GTEST_SKIP() << "no offscreen GL context: " << error;
    player.engine().log().SetSink(nullptr);
    ASSERT_TRUE(player.LoadStartScene());
    eng::Engine& engine = player.engine();
    for (eng::ParticleSystem* dust : engine.FindObjectsOfType<eng::ParticleSystem>()) dust->gameObject().SetActive(false);
    // Still casters (a tree, a barn) and one with wheels, which counts as moving.
    auto place = [&](const char* model, eng::Vector3 at) -> eng::GameObject& {
        eng::GameObject& go = engine.CreateObject(model);
        go.transform().SetPosition(at);
        go.AddComponent<eng::MeshRenderer>().model = model;
        return go;
    };
    eng::GameObject& tree = place("tree_round", {-4, 0, 6});
    eng::GameObject& barn = place("barn", {8, 0, 14});
    eng::GameObject& tractor = place("tractor_red", {2, 0, 3});
    eng::Camera* camera = eng::Camera::main();
    ASSERT_NE(camera, nullptr);

    app::render::SceneRenderer& view = player.sceneRenderer();
    auto depths = [&](bool caching) {
        view.SetShadowCaching(caching);
        player.Frame(1.0f / 60);
        std::vector<std::uint32_t> d = view.shadowCache().ReadDepths();
        view.SetShadowCaching(true);
        return d;
    };
    player.Frame(1.0f / 60);
    std::vector<std::uint32_t> before = depths(true);
    ASSERT_FALSE(before.empty()) << "no shadow map at the player's quality level";
    std::uint32_t open = before.front();  // far from the casters
    std::size_t shadowed = 0;
    for (std::uint32_t d : before) shadowed += d != open;
    EXPECT_GT(shadowed, 500u) << "the casters are not in the map";

    const Step steps[] = {
        {"at rest", [] {}, false, false},
        {"the tractor drives on", [&] { tractor.transform().SetPosition({3, 0, 5}); }, true, false},
        {"the tree is recoloured", [&] { tree.GetComponent<eng::MeshRenderer>()->color = {1, 0.2f, 0.2f, 1}; }, false, false},
        {"the tree is moved", [&] { tree.transform().SetPosition({-6, 0, 7}); }, true, true},
        {"the barn goes", [&] { barn.SetActive(false); }, true, true},
        {"the camera moves a little",
         [&] { camera->transform().SetPosition(camera->transform().position() + eng::Vector3{0.02f, 0, 0}); }, false, false},
        {"the camera moves on",
         [&] { camera->transform().SetPosition(camera->transform().position() + eng::Vector3{9, 0, 4}); }, true, true},
        {"the tractor goes", [&] { tractor.SetActive(false); }, true, false},
        // The drone area's pale walls let the sun through.
        {"a faint wall goes up",
         [&] {
             eng::GameObject& wall = engine.CreateObject("wall");
             wall.transform().SetPosition(camera->transform().position() + eng::Vector3{0, 0, 8});
             auto& look = wall.AddComponent<eng::MeshRenderer>();
             look.size = {12, 8, 0.5f};
             look.color = {0.6f, 0.8f, 1, 0.18f};
         },
         false, false},
    };
    std::vector<std::uint32_t> last = before;
    for (const Step& step : steps) {
        step.change();
        long long draws = view.shadowCache().stillDraws();
        std::vector<std::uint32_t> cached = depths(true);
        EXPECT_EQ(view.shadowCache().stillDraws() - draws, step.stillDrawnAgain ? 1 : 0) << step.name;
        std::vector<std::uint32_t> whole = depths(false);
        ASSERT_EQ(cached.size(), whole.size()) << step.name;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < cached.size(); ++i) differing += cached[i] != whole[i];
        EXPECT_EQ(differing, 0u) << step.name;
        EXPECT_EQ(cached != last, step.mapChanges) << step.name;
        last = cached;
    }
}

}  // namespace
