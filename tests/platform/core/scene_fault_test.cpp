// A scene change that fails leaves a notice of what went wrong, with every error it logged,
// until the player dismisses it.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "testkit/engine/headless_engine.h"

namespace {

TEST(SceneFault, AFailedSceneChangeLeavesANoticeOfItsFaultsUntilDismissed) {
    testkit::HeadlessEngine game;
    game->RegisterScene("Farm", [](eng::Engine& e, const std::string&) {
        e.CreateObject("Barn");
        return true;
    });
    // The false return is what makes the load fail. The two log lines differ in level, to show
    // that the notice takes errors and leaves out information.
    game->RegisterScene("Broken", [](eng::Engine& e, const std::string&) {
        e.log().Write(eng::LogLevel::Error, "levels/broken.json: object \"tile\", component Plowing_Trigger: unknown field \"Sped\"", 0);
        e.log().Write(eng::LogLevel::Info, "not a fault", 0);
        return false;
    });
    ASSERT_TRUE(game->LoadSceneImmediate("Farm"));
    EXPECT_FALSE(game->sceneFault());

    auto load = game->LoadSceneAsync("Broken");
    // The load finishes over later frames. The cap of ten keeps a load that never ends from
    // hanging the test.
    for (int i = 0; i < 10 && !load->isDone; ++i) game.Frames(1);
    ASSERT_TRUE(load->failed);
    // Must stop the test if there is no notice, since the lines below read through it.
    ASSERT_TRUE(game->sceneFault());
    EXPECT_EQ(game->sceneFault()->scene, "Broken");
    // At least one line, not exactly one: the loader's error must come first, but others may
    // follow it.
    ASSERT_GE(game->sceneFault()->lines.size(), 1u);
    EXPECT_EQ(game->sceneFault()->lines.front(),
              "levels/broken.json: object \"tile\", component Plowing_Trigger: unknown field \"Sped\"");
    for (const std::string& line : game->sceneFault()->lines) EXPECT_NE(line, "not a fault");

    game->DismissSceneFault();
    EXPECT_FALSE(game->sceneFault());
    ASSERT_TRUE(game->LoadSceneImmediate("Farm"));
    EXPECT_FALSE(game->sceneFault()) << "a scene change that works leaves no notice";
}

}  // namespace
