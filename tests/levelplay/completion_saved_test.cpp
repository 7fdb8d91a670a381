// The level-complete panel is the player's word that the level is won and paid; where a
// commit still has to be copied to lasting storage (the browser's IndexedDB), the panel
// waits for the copy, and a copy that finishes at once shows it as before.
#include <gtest/gtest.h>

#include "gameplay_scene.h"
#include "levelplay/prefs_keys.h"
#include "testkit/engine/temp_dir.h"

namespace {

using gameplay_test::GameplayScene;
namespace keys = game::keys;

// A copy that lasts until the test ends it, or ends as it starts; counts the commits
// handed to it.
struct HeldCopy final : eng::LastingCopy {
    int* started;
    bool* copying;
    bool atOnce;
    HeldCopy(int* s, bool* c, bool once) : started(s), copying(c), atOnce(once) {}
    void Start() override { ++*started, *copying = !atOnce; }
    bool Copying() const override { return *copying; }
};

TEST(GameplayLevelComplete, PanelWaitsUntilTheCompletionIsCopiedToLastingStorage) {
    for (bool copyFinishesAtOnce : {false, true}) {
        SCOPED_TRACE(copyFinishesAtOnce ? "copy finishes at once" : "copy takes frames");
        testkit::TempDir dir;
        app::GameOptions options;
        options.dataDir = dir.path();
        GameplayScene scene(options);
        auto* store = dynamic_cast<eng::SqlitePrefsStore*>(scene.engine.Find<eng::PrefsStore>());
        ASSERT_NE(store, nullptr);
        int started = 0;
        bool copying = false;
        store->SetLastingCopy(std::make_unique<HeldCopy>(&started, &copying, copyFinishesAtOnce));
        scene.Load();
        const int before = started;

        ASSERT_TRUE(scene.Call("LevelComplete"));
        EXPECT_EQ(started, before + 1) << "the completion is one commit";
        EXPECT_EQ(scene.Pref(keys::Earning), 500);
        if (copyFinishesAtOnce) {
            EXPECT_TRUE(scene.Active(scene.manager->LevelCompletePanel));
            continue;
        }
        EXPECT_TRUE(store->Saving());
        EXPECT_FALSE(scene.Active(scene.manager->LevelCompletePanel));
        scene.game.Frames(30);
        EXPECT_FALSE(scene.Active(scene.manager->LevelCompletePanel)) << "shown before the copy ended";
        copying = false;
        EXPECT_FALSE(store->Saving());
        scene.game.Frames(1);
        EXPECT_TRUE(scene.Active(scene.manager->LevelCompletePanel));
    }
}

}  // namespace
