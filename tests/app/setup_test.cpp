// The game's engine as every program builds it: where it keeps the player's progress.
#include "app/setup.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/services/prefs.h"
#include "testkit/engine/temp_dir.h"
#include "testkit/headless.h"

namespace {

using eng::PrefsStore;
using testkit::TempDir;
namespace fs = std::filesystem;

TEST(PlayerPrefs, TheGameWithADataDirectoryKeepsValuesForTheNextRun) {
    TempDir dir;
    app::GameOptions options;
    // Neither "nested" nor "farmsim" exists yet, so building the game has to create both levels.
    options.dataDir = dir / "nested" / "farmsim";
    {
        // This game is destroyed before the next one is built, so the 3 read at the end must have
        // come from disk.
        auto game = app::CreateGame(options);
        eng::PlayerPrefs::SetInt("TOTALUNLOCKEDLEVELS", 3);
    }
    EXPECT_TRUE(fs::exists(options.dataDir / "prefs.db"));
    auto game = app::CreateGame(options);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTALUNLOCKEDLEVELS"), 3);
}

TEST(PlayerPrefs, TheGameWithoutADataDirectoryKeepsItsStoreInMemory) {
    testkit::HeadlessGame game;
    // Find returns the store by its interface; the cast succeeds only for the in-memory kind.
    EXPECT_NE(dynamic_cast<eng::MemoryPrefsStore*>(game->Find<PrefsStore>()), nullptr);
}

}  // namespace
