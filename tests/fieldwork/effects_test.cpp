// The machine's working effect in and out of the field.
#include <gtest/gtest.h>

#include "fieldwork/effects.h"
#include "platform/physics/physics.h"
#include "testkit/gameplay_scene.h"
#include "testkit/headless.h"

namespace {

// Calls the trigger handlers directly and watches two results that must change together: the
// effect object and the manager's isCroping flag. The component is given only its effect, so it
// has to reach the manager by itself.
TEST(MachineParticles, ShownInTheFieldHiddenOutsideOtherTagsIgnored) {
    testkit::HeadlessGame game;
    testkit::ScreenOptions screens;
    screens.managerRuns = false;
    screens.tractorTemplates = 0;
    auto& gm = testkit::GameplaySceneBuilder(game.engine()).Manager(screens);
    eng::GameObject& effect = game->CreateObject("spray");
    effect.SetActive(false);
    auto& mp = game->CreateObject("machine").AddComponent<game::MachineParticles>();
    mp.Particles = &effect;
    auto volume = [&](const char* tag) -> eng::Collider& {
        eng::GameObject& o = game->CreateObject(tag);
        // The tag is what tells the field from the road here; both volumes are otherwise built
        // alike.
        o.tag = tag;
        return o.AddComponent<eng::BoxCollider>();
    };
    eng::Collider& field = volume("CropsField");
    eng::Collider& road = volume("Road");
    // The second pass shows that the effect can return after being hidden. In each pass the road
    // is left while inside the field and entered while outside it, so a handler that ignored the
    // tag would fail both ways.
    for (int pass = 0; pass < 2; ++pass) {  // along the border, in and out
        mp.OnTriggerEnter(field);
        EXPECT_TRUE(effect.activeSelf());
        EXPECT_TRUE(gm.isCroping);
        mp.OnTriggerExit(road);
        EXPECT_TRUE(effect.activeSelf());
        mp.OnTriggerExit(field);
        EXPECT_FALSE(effect.activeSelf());
        EXPECT_FALSE(gm.isCroping);
        mp.OnTriggerEnter(road);
        EXPECT_FALSE(effect.activeSelf());
    }
}

}  // namespace
