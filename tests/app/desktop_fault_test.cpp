// The notice over the game when a level or screen file could not be opened: it names the
// scene and shows each fault's file, object and field.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/desktop/fault_view.h"
#include "testkit/headless.h"

namespace {

TEST(SceneFaultNotice, NamesTheSceneAndEachFault) {
    testkit::HeadlessGame game;
    EXPECT_FALSE(app::desktop::SceneFaultUp(game.engine()));
    EXPECT_TRUE(app::desktop::CollectSceneFault(game.engine(), 1280, 720).empty());

    game->RegisterScene("Broken", [](eng::Engine& e, const std::string&) {
        for (int i = 0; i < 9; ++i)
            e.log().Write(eng::LogLevel::Error, "levels/normal_03.json: object \"tile\": fault " + std::to_string(i), 0);
        return false;
    });
    EXPECT_FALSE(game->LoadSceneImmediate("Broken"));
    ASSERT_TRUE(app::desktop::SceneFaultUp(game.engine()));
    auto shapes = app::desktop::CollectSceneFault(game.engine(), 1280, 720);
    auto shows = [&](const std::string& text) {
        return std::any_of(shapes.begin(), shapes.end(), [&](const auto& s) { return s.text.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(shows("\"Broken\" could not be opened"));
    EXPECT_TRUE(shows("levels/normal_03.json: object \"tile\": fault 0"));
    EXPECT_TRUE(shows("and 4 more")) << "six faults listed, the rest counted";
    EXPECT_TRUE(shows("OK"));
    for (const auto& s : shapes) {
        EXPECT_GE(s.rect.x, 0);
        EXPECT_LE(s.rect.x + s.rect.width, 1280.5f);
    }
    game->DismissSceneFault();
    EXPECT_FALSE(app::desktop::SceneFaultUp(game.engine()));
}

}  // namespace
