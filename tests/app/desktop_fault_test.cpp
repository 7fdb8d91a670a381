// The notices over the game: a level or screen file that could not be opened (the scene and
// each fault's file, object and field), and saved progress that could not be read; and a
// data folder the game cannot use, which stops the program before play.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/render/fault_view.h"
#include "app/desktop/player.h"
#include "testkit/engine/temp_dir.h"
#include "testkit/headless.h"

namespace {

TEST(SceneFaultNotice, NamesTheSceneAndEachFault) {
    testkit::HeadlessGame game;
    EXPECT_FALSE(app::render::SceneFaultUp(game.engine()));
    EXPECT_TRUE(app::render::CollectSceneFault(game.engine(), 1280, 720).empty());

    game->RegisterScene("Broken", [](eng::Engine& e, const std::string&) {
        for (int i = 0; i < 9; ++i)
            e.log().Write(eng::LogLevel::Error, "levels/normal_03.json: object \"tile\": fault " + std::to_string(i), 0);
        return false;
    });
    EXPECT_FALSE(game->LoadSceneImmediate("Broken"));
    ASSERT_TRUE(app::render::SceneFaultUp(game.engine()));
    auto shapes = app::render::CollectSceneFault(game.engine(), 1280, 720);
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
    EXPECT_FALSE(app::render::SceneFaultUp(game.engine()));
}

// Every notice is the game's own panel on an opaque screen, readable on a desktop and on a
// phone held upright: nothing past the screen's sides, long lines wrapped, and an OK button a
// finger can press.
TEST(NoticeLook, OpaquePanelWithItsWayBackFitsEveryScreen) {
    const app::render::Notice notice{"\"Gameplay\" could not be opened",
                                      {"content/levels/normal_03.json: object \"tile\", component Plowing_Trigger: "
                                       "unknown field \"Sped\"",
                                       "a second fault"},
                                      "The game stays where it was.  OK (Enter)"};
    struct Case {
        float w, h;
    } cases[] = {{1280, 720}, {412, 915}, {915, 412}, {1920, 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        auto shapes = app::render::CollectNotice(notice, c.w, c.h);
        ASSERT_FALSE(shapes.empty());
        EXPECT_EQ(shapes.front().kind, app::render::WidgetShape::Kind::Rect);
        EXPECT_EQ(shapes.front().color.a, 1.0f) << "opaque: the game does not show through";
        EXPECT_TRUE(std::any_of(shapes.begin(), shapes.end(), [](const auto& s) { return s.picture == "panel"; }))
            << "the menus' panel";
        const app::render::WidgetShape* ok = nullptr;
        std::string letters;
        for (const auto& s : shapes) {
            EXPECT_GE(s.rect.x, 0);
            EXPECT_LE(s.rect.x + s.rect.width, c.w + 0.5f);
            EXPECT_GE(s.rect.y, 0);
            EXPECT_LE(s.rect.y + s.rect.height, c.h + 0.5f);
            if (s.kind == app::render::WidgetShape::Kind::Text) {
                EXPECT_LE(static_cast<float>(s.text.size()) * s.fontSize * 0.56f, s.rect.width + s.fontSize)
                    << "a line wider than its panel: " << s.text;
                letters += s.text + " ";
                if (s.text == "OK") ok = &s;
            }
        }
        ASSERT_NE(ok, nullptr) << "the way back";
        EXPECT_GE(ok->rect.height, 44.0f);
        EXPECT_NE(letters.find("unknown field"), std::string::npos) << "every word of the fault is there";
    }
}

TEST(NoticeLook, SaveProblemIsAPanelAtTheTopOnlyWhileThereIsOne) {
    EXPECT_TRUE(app::render::CollectSaveProblem("", 1280, 720).empty());
    for (auto [w, h] : {std::pair{1280.0f, 720.0f}, std::pair{412.0f, 915.0f}}) {
        auto shapes = app::render::CollectSaveProblem("Progress cannot be saved: the disk is full", w, h);
        ASSERT_FALSE(shapes.empty());
        bool saysIt = false;
        for (const auto& s : shapes) {
            EXPECT_GE(s.rect.x, 0);
            EXPECT_LE(s.rect.x + s.rect.width, w + 0.5f);
            EXPECT_LT(s.rect.y + s.rect.height, h * 0.3f) << "at the top, the game goes on below";
            saysIt = saysIt || s.text.find("disk is full") != std::string::npos;
        }
        EXPECT_TRUE(saysIt);
    }
}

TEST(ResetProgressNotice, SaysWhereTheUnreadableProgressWasKeptOnlyWhenItWasSetAside) {
    testkit::TempDir fresh;
    {
        testkit::HeadlessGame game(app::GameOptions{fresh.path(), FARMSIM_CONTENT_DIR, false, {}, {}});
        EXPECT_FALSE(app::render::ResetProgressNotice(game.engine())) << "a new store is nothing to warn about";
    }
    testkit::TempDir damaged;
    std::ofstream(damaged / "prefs.db") << "this is not a database, it is a shopping list";
    testkit::HeadlessGame game(app::GameOptions{damaged.path(), FARMSIM_CONTENT_DIR, false, {}, {}});
    auto notice = app::render::ResetProgressNotice(game.engine());
    ASSERT_TRUE(notice);
    ASSERT_EQ(notice->lines.size(), 2u);
    EXPECT_NE(notice->lines[1].find((damaged / "prefs.db.corrupt-").string()), std::string::npos) << notice->lines[1];
    EXPECT_TRUE(game->log().Contains("prefs.db")) << "the game's own log says so too";
}

TEST(DesktopDataFolder, AFolderThatCannotBeUsedStopsTheGameBeforeAWindowOpens) {
    testkit::TempDir base;
    std::ofstream(base / "plain-file") << "not a folder";
    // A plain file cannot serve as a folder, nor can a path beneath it be created. Both must end
    // in exit code 2.
    EXPECT_EQ(app::desktop::RunDesktop({"--data-dir", (base / "plain-file").string()}), 2);
    EXPECT_EQ(app::desktop::RunDesktop({"--data-dir", (base / "plain-file" / "inside").string()}), 2);
}

}  // namespace
