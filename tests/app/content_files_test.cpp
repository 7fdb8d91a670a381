// Every scene, level and template shipped in content/ loads without a fault against the
// game's own type registry.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/data/content.h"
#include "testkit/headless.h"

namespace {

TEST(ContentFiles, EveryShippedFileLoadsWithoutFaults) {
    testkit::HeadlessGame game;
    auto& library = game->Get<eng::ContentLibrary>();
    int files = 0;
    for (const char* folder : {"scenes", "levels", "templates"}) {
        std::filesystem::path dir = library.contentDir() / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            if (entry.path().extension() != ".json") continue;
            std::string path = std::filesystem::relative(entry.path(), library.contentDir()).generic_string();
            std::vector<std::string> faults;
            auto tree = library.Load(path, faults);
            EXPECT_TRUE(tree) << path;
            for (auto& f : faults) ADD_FAILURE() << f;
            ++files;
        }
    }
    EXPECT_GT(files, 0);
}

TEST(ContentFiles, DemoSceneRunsThroughTheEngine) {
    testkit::HeadlessGame game;
    ASSERT_TRUE(game->LoadSceneImmediate("Demo"));
    game.Step(6.1);
    EXPECT_TRUE(game->log().Contains("The sun is up; hour 3"));
    EXPECT_TRUE(game->log().Contains("Windmill check 2 (at 10.00 0.00 25.00, yaw 180.0)"));
}

}  // namespace
