// The shipped splash and gameplay scenes: the splash hands over to "Gameplay", which places
// the chosen tractor at its start pose, creates level 0 and opens its first line.
#include <gtest/gtest.h>

#include "frontend/levels.h"
#include "frontend/main_menu.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"
#include "levelplay/prefs_keys.h"
#include "platform/services/prefs.h"
#include "platform/ui/widgets.h"
#include "testkit/headless.h"

namespace {

// Goes through the log entries kept so far, so a call at the end of a test also covers the scene
// load. Each error is reported with its text and the loop goes on; entries of other levels pass.
void ExpectNoErrors(eng::Engine& e) {
    for (auto& line : e.log().entries())
        EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
}

TEST(GameplayScene, PlacesTheChosenTractorAndOpensLevelZero) {
    struct Case {
        int tractor;
        const char* name;
    } cases[] = {{0, "Tractor"}, {1, "Tractor"}};
    for (const Case& c : cases) {
        testkit::HeadlessGame game;
        // The choice has to be in the store before the load, since the scene places the tractor
        // from it.
        eng::PlayerPrefs::SetInt(game::keys::SelectedTractor, c.tractor);
        // A failed assertion leaves the whole test, so a failure with tractor 0 means tractor 1 is
        // not tried.
        ASSERT_TRUE(game->LoadSceneImmediate("Gameplay"));
        game.Step(0.5);
        auto& gm = *game::GameplayManager::instance;
        ASSERT_TRUE(gm.CurrentTractor);
        EXPECT_EQ(gm.CurrentTractor->name, c.name);
        EXPECT_TRUE(game::LevelScript::instance);
        EXPECT_TRUE(gm.MissionStartInstructions->activeSelf());
        // Compared with the level's own list, so rewording the line in the level's content does
        // not break the test.
        EXPECT_EQ(gm.StartMissionInstructionsText->text,
                  game::LevelScript::instance->StartInstructions.at(0));
        ExpectNoErrors(game.engine());
    }
}

TEST(SplashScene, HandsOverToTheMainMenuAfterTheSplashAndTheLoad) {
    testkit::HeadlessGame game;
    ASSERT_TRUE(game->LoadSceneImmediate("Splash"));
    game.Step(1.5);
    EXPECT_EQ(game->activeSceneName(), "Splash");
    // 1.5 s and 1.5 s more: the change of scene must come after 1.5 s and by 3 s.
    game.Step(1.5);
    EXPECT_EQ(game->activeSceneName(), "MainMenu");
    EXPECT_FALSE(game->FindObjectsOfType<game::MainMenuUI>().empty());
    ExpectNoErrors(game.engine());
}

}  // namespace
