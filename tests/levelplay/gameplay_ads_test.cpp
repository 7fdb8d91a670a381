// The gameplay manager's calls to the run-long ads facade and analytics: the level events
// with the level number, interstitials when leaving, the large banner removed when the
// scene starts, and the rewarded video of the refuelling panel.
#include <gtest/gtest.h>

#include "gameplay_scene.h"
#include "levelplay/prefs_keys.h"

namespace {

using gameplay_test::AdKind;
using gameplay_test::GameplayScene;
namespace keys = game::keys;
using Events = std::vector<std::string>;

// The level number comes from the stored selection, which has to be set before Load because the
// start event is already recorded when Load returns. Restart reports on every press, even twice in
// a row and after a completion.
TEST(GameplayAnalytics, LevelStartCompletionAndRestartsCarryTheLevelNumber) {
    GameplayScene scene;
    scene.MakeRunLongObjects();
    scene.Pref(keys::SelectedLevel, 12);
    scene.Load();
    EXPECT_EQ(gameplay_test::RecordedEvents(scene.engine), (Events{"Start: 12"}));
    scene.Call("LevelComplete");
    scene.Press("Restart");
    scene.Press("Restart");
    EXPECT_EQ(gameplay_test::RecordedEvents(scene.engine), (Events{"Start: 12", "Complete: 12", "Restart: 12", "Restart: 12"}));
}

// With no level stored the selection reads as 0, hence "Start: 0". Next raises the stored level
// but adds no event of its own.
TEST(GameplayAnalytics, NextAndHomeReportNothing) {
    GameplayScene scene;
    scene.MakeRunLongObjects();
    scene.Load();
    scene.Press("Next");
    scene.Press("Home");
    EXPECT_EQ(gameplay_test::RecordedEvents(scene.engine), (Events{"Start: 0"}));
}

TEST(GameplayAds, LeavingAsksForAnInterstitial) {
    for (const char* button : {"Restart", "Home", "Next"}) {
        SCOPED_TRACE(button);
        GameplayScene scene;
        scene.MakeRunLongObjects();
        scene.Load();
        // Counted after Load, so that requests made while the scene starts are not taken for the
        // button's. Each button gets a scene of its own for the same reason.
        const int before = gameplay_test::AdLoads(scene.engine, AdKind::Interstitial);
        scene.Press(button);
        EXPECT_GT(gameplay_test::AdLoads(scene.engine, AdKind::Interstitial), before);
        EXPECT_EQ(scene.loader->scenes.size(), 1u);
    }
}

TEST(GameplayAds, SceneStartRemovesTheLoadingScreensLargeBanner) {
    GameplayScene scene;
    scene.MakeRunLongObjects();
    gameplay_test::ShowLargeBanner(scene.engine);
    // The banner needs some time to appear. The check that follows keeps the test from passing
    // merely because no banner was ever up.
    scene.game.Step(0.5);
    ASSERT_TRUE(gameplay_test::AnyBannerVisible(scene.engine));
    scene.Load();
    scene.game.Frames(2);
    EXPECT_FALSE(gameplay_test::AnyBannerVisible(scene.engine));
}

TEST(GameplayAds, WatchAdAsksForARewardedVideo) {
    GameplayScene scene;
    scene.MakeRunLongObjects();
    scene.Load();
    // The baseline again follows Load; the comparison asks for at least one more rewarded request,
    // not for an exact number.
    const int before = gameplay_test::AdLoads(scene.engine, AdKind::Rewarded);
    scene.Press("PetrolPump_WatchAd");
    EXPECT_GT(gameplay_test::AdLoads(scene.engine, AdKind::Rewarded), before);
}

}  // namespace
