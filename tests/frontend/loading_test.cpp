// The splash, the loading screen with its 5 s banner wait, the dots and the level loader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frontend/levels.h"
#include "frontend/loading.h"
#include "levelplay/prefs_keys.h"
#include "platform/media/audio.h"
#include "platform/services/prefs.h"
#include "platform/ui/widgets.h"
#include "testkit/headless.h"

namespace {

using eng::GameObject;
using game::LoadingManager;

// A scene that only marks that it was loaded.
bool MarkerScene(eng::Engine& e, const std::string& name) {
    // The marker's name carries the scene's name, so a test can look for "marker:Garage" and know
    // that the Garage builder ran, apart from what the engine reports as its active scene.
    e.CreateObject("marker:" + name);
    return true;
}

bool HasObject(eng::Engine& e, const std::string& name) {
    // The search goes through Transform because the markers and levels made in these tests get no
    // component of their own. The name must match in full, so "Level1" does not find "Level10".
    for (auto* t : e.FindObjectsOfType<eng::Transform>(true))
        if (t->gameObject().name == name) return true;
    return false;
}

// Plain pointers into the scene that LoadingScene builds. They are filled in while the builder
// runs and are good only as long as that scene stands, so a test that crosses a scene change must
// not read them afterwards.
struct LoadingScreen {
    LoadingManager* manager = nullptr;
    GameObject* panel = nullptr;
    eng::Slider* bar = nullptr;
};

// A scene holding only a loading screen, noted in `screen`.
eng::Engine::SceneBuilder LoadingScene(LoadingScreen& screen) {
    // The lambda holds `screen` by reference, so the caller's LoadingScreen has to outlive each
    // load of the scene.
    return [&screen](eng::Engine& e, const std::string&) {
        GameObject& panel = e.CreateObject("LoadingPanel");
        // Panel and bar both start hidden, so a test that finds one active knows the manager
        // showed it. The bar is a child of the panel but keeps its own flag, which is why
        // activeSelf can tell the panel's appearance from the bar's.
        panel.SetActive(false);
        GameObject& barObject = e.CreateObject("Bar", &panel.transform());
        barObject.SetActive(false);
        screen.bar = &barObject.AddComponent<eng::Slider>();
        // The manager gets an object of its own instead of sitting on the panel, which starts
        // inactive.
        GameObject& holder = e.CreateObject("Loading");
        screen.manager = &holder.AddComponent<LoadingManager>();
        screen.manager->LoadingPanel = panel;
        screen.manager->sliderBar = *screen.bar;
        screen.panel = &panel;
        return true;
    };
}

class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The targets have to be known before a test asks for them, since LoadScene refuses a name
        // the engine cannot find.
        game->RegisterScene("Garage", MarkerScene);
        game->RegisterScene("LevelSelection", MarkerScene);
        game->RegisterScene("MainMenu", LoadingScene(screen));
        ASSERT_TRUE(game->LoadSceneImmediate("MainMenu"));
        game.Frames(1);
    }

    testkit::HeadlessGame game;
    LoadingScreen screen;
};

// Steps frame by frame until the loading bar shows; returns the game time it showed at,
// or -1 when the scene was replaced first. The bar goes with its scene, so it is held by Ref.
double TimeTheBarShows(testkit::HeadlessGame& game, const eng::Ref<GameObject>& bar, double limit) {
    // `limit` is a point in game time, not a duration, so callers pass asked + 10. The Ref is
    // tested before it is used, because the frame just run may have replaced the scene and taken
    // the bar with it. Reaching the limit gives -1 as well.
    while (eng::Time::time() < limit) {
        game.Frames(1);
        if (!bar) return -1;
        if (bar->activeSelf()) return eng::Time::time();
    }
    return -1;
}

TEST_F(LoadingScreenTest, ShowsPanelAtOnceAndTheBarOnlyAfterFiveSeconds) {
    eng::Ref<GameObject> bar = screen.bar->gameObject();
    double asked = eng::Time::time();
    LoadingManager::instance->LoadScene("Garage");
    EXPECT_TRUE(screen.panel->activeSelf());
    EXPECT_FALSE(bar->activeSelf());
    double shown = TimeTheBarShows(game, bar, asked + 10);
    // The small tolerance below 5 s absorbs rounding in the summed frame times, and the 0.1 s
    // above it leaves room for the frame in which the wait ends.
    EXPECT_GE(shown, asked + 5.0 - 1e-6);
    EXPECT_LT(shown, asked + 5.1);
    // The bar comes up before the scene changes: the old scene is still active when it shows, and
    // the load finishes within the next half second.
    EXPECT_EQ(game->activeSceneName(), "MainMenu");
    game.Step(0.5);
    EXPECT_EQ(game->activeSceneName(), "Garage");
    EXPECT_TRUE(HasObject(game.engine(), "marker:Garage"));
}

TEST_F(LoadingScreenTest, SecondRequestDuringTheWaitLoadsTheLaterNameAtTheFirstDeadline) {
    eng::Ref<GameObject> bar = screen.bar->gameObject();
    double asked = eng::Time::time();
    LoadingManager::instance->LoadScene("Garage");
    // The second request comes 2 s into the first wait. Had it restarted the wait, the bar would
    // show at about 7 s, but it shows by 5.1 s, and the name used is the one given last.
    game.Step(2.0);
    LoadingManager::instance->LoadScene("LevelSelection");
    double shown = TimeTheBarShows(game, bar, asked + 10);
    EXPECT_LT(shown, asked + 5.1) << "the first wait starts the load";
    game.Step(0.5);
    EXPECT_EQ(game->activeSceneName(), "LevelSelection");
}

TEST_F(LoadingScreenTest, PausedGameIsUnpausedSoTheWaitCompletes) {
    // At scale 0 game time stands still. LoadScene puts the scale back to 1 within the call,
    // before a frame runs, and the 6 s step then covers the 5 s wait and the load.
    eng::Time::SetTimeScale(0);
    LoadingManager::instance->LoadScene("Garage");
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    game.Step(6.0);
    EXPECT_EQ(game->activeSceneName(), "Garage");
}

TEST_F(LoadingScreenTest, AppliesTheSoundSettingToTheGlobalPause) {
    // A stored 1 means sound off and 0 means sound on. Each call to LoadScene applies the setting
    // at once, even the second one, made while the first wait is still running.
    eng::PlayerPrefs::SetInt(game::keys::GameSound, 1);
    LoadingManager::instance->LoadScene("Garage");
    EXPECT_TRUE(eng::AudioListener::pause());
    eng::PlayerPrefs::SetInt(game::keys::GameSound, 0);
    LoadingManager::instance->LoadScene("Garage");
    EXPECT_FALSE(eng::AudioListener::pause());
}

TEST_F(LoadingScreenTest, AnUnknownSceneIsRefusedAndThePlayerStaysWhereTheyAre) {
    // The refusal happens inside the call, so the log line, the hidden panel and Leaving() are
    // checked before a frame has run.
    LoadingManager::instance->LoadScene("Nowhere");
    EXPECT_TRUE(game->log().Contains("Scene \"Nowhere\" does not exist; staying in \"MainMenu\""));
    EXPECT_FALSE(screen.panel->activeSelf()) << "no loading panel for a scene that cannot come";
    EXPECT_FALSE(LoadingManager::instance->Leaving());
    // Seven seconds is longer than the 5 s wait, so a load left pending by the refused request
    // would have come through by now.
    game.Step(7);
    EXPECT_EQ(game->activeSceneName(), "MainMenu");
    LoadingManager::instance->LoadScene("Garage");
    game.Step(6);
    EXPECT_EQ(game->activeSceneName(), "Garage") << "the loading screen still works afterwards";
}

// Unlike an unknown name, this scene has a file, so the request is accepted and the panel goes up.
// The unknown component type "Nope" stops the load only later, and the manager then has to undo
// what it showed.
TEST(LoadingScreenFaults, ASceneFileWithFaultsGivesTheScreenBack) {
    // The process id keeps test runs that go on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("farmsim-loading-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game looks for it.
    std::ofstream(dir / "scenes" / "Broken.json") << R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})";
    app::GameOptions options;
    options.contentDir = dir;
    testkit::HeadlessGame game(options);
    LoadingScreen screen;
    game->RegisterScene("Menu", LoadingScene(screen));
    game->RegisterScene("Garage", MarkerScene);
    ASSERT_TRUE(game->LoadSceneImmediate("Menu"));
    game.Frames(1);
    eng::Ref<GameObject> bar = screen.bar->gameObject();

    LoadingManager::instance->LoadScene("Broken");
    EXPECT_TRUE(screen.panel->activeSelf());
    EXPECT_TRUE(LoadingManager::instance->Leaving());
    game.Step(6);
    EXPECT_EQ(game->activeSceneName(), "Menu");
    // An assertion that ends the test here, because the bar is dereferenced below.
    ASSERT_TRUE(bar) << "the scene that was there stays";
    EXPECT_FALSE(LoadingManager::instance->Leaving()) << "the screen's buttons may ask again";
    EXPECT_FALSE(screen.panel->activeSelf());
    EXPECT_FALSE(bar->activeSelf());
    LoadingManager::instance->LoadScene("Garage");
    game.Step(6);
    EXPECT_EQ(game->activeSceneName(), "Garage");
    std::filesystem::remove_all(dir);
}

// The fraction is progress divided by 0.9 and capped at 1: 0.45 gives 0.5, 0.9 gives 1, and 1,
// which would come to about 1.11, stays at 1.
TEST(LoadFraction, ReportedNinetyPercentFillsTheBar) {
    struct Case {
        float progress, fraction;
    } cases[] = {{0, 0}, {0.45f, 0.5f}, {0.9f, 1}, {1, 1}};
    for (auto c : cases) {
        eng::SceneLoad load;
        load.progress = c.progress;
        EXPECT_NEAR(game::LoadFraction(load), c.fraction, 1e-6f) << c.progress;
    }
}

TEST(Splash, ResetsLaunchFlagsWaitsTwoSecondsAndShowsPercentages) {
    testkit::HeadlessGame game;
    // Both flags are set to 1 first, so reading 0 after the load shows that the splash wrote them
    // and not that they were missing from the store.
    eng::PlayerPrefs::SetInt(game::keys::GameSound, 1);
    eng::PlayerPrefs::SetInt(game::keys::RateUsPanel, 1);
    game->RegisterScene("MainMenu", MarkerScene);
    eng::Text* text = nullptr;
    eng::Slider* bar = nullptr;
    game->RegisterScene("Splash", [&](eng::Engine& e, const std::string&) {
        GameObject& barObject = e.CreateObject("Bar");
        barObject.SetActive(false);
        bar = &barObject.AddComponent<eng::Slider>();
        text = &e.CreateObject("Percent").AddComponent<eng::Text>();
        auto& splash = e.CreateObject("Splash").AddComponent<game::Splash>();
        splash.sliderBar = *bar;
        splash.loadingText = *text;
        return true;
    });
    ASSERT_TRUE(game->LoadSceneImmediate("Splash"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::GameSound), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::RateUsPanel), 0);
    game.Step(1.9);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    std::vector<std::string> shown;
    // Runs for at most 60 frames and stops once the splash is replaced. The scene name is checked
    // again after each frame because `text` points into the splash and must not be read once that
    // scene is gone. A text is noted only when it differs from the last one.
    for (int i = 0; i < 60 && game->activeSceneName() == "Splash"; ++i) {
        game.Frames(1);
        if (game->activeSceneName() == "Splash" && !text->text.empty() &&
            (shown.empty() || shown.back() != text->text))
            shown.push_back(text->text);
    }
    EXPECT_EQ(game->activeSceneName(), "MainMenu");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "100%");
    for (auto& s : shown) {
        EXPECT_EQ(s.back(), '%') << s;
        EXPECT_EQ(s.find('.'), std::string::npos) << "whole percents: " << s;
    }
}

TEST(LoadingDots, AppearOneByOneAndStartOver) {
    testkit::HeadlessGame game;
    std::vector<GameObject*> dots;
    game->RegisterScene("Dots", [&](eng::Engine& e, const std::string&) {
        auto& image = e.CreateObject("Dots").AddComponent<game::LoadingImage>();
        for (int i = 0; i < 3; ++i) {
            dots.push_back(&e.CreateObject("dot"));
            image.Dots.emplace_back(dots.back());
        }
        return true;
    });
    ASSERT_TRUE(game->LoadSceneImmediate("Dots"));
    // Writes the dots as digits in list order, so "110" means the first two are up.
    auto shown = [&] {
        std::string s;
        for (auto* d : dots) s += d->activeSelf() ? '1' : '0';
        return s;
    };
    // Sampled just after each half second.
    const char* expected[] = {"100", "110", "111", "100", "110"};
    // Each row is read before the step that follows it, so the first is taken at 0 s, when one dot
    // is already up. With three dots the round lasts 1.5 s, and it starts again at "100" without
    // an empty stage.
    for (int step = 0; step < 5; ++step) {
        EXPECT_EQ(shown(), expected[step]) << "at " << step * 0.5 << " s";
        game.Step(0.5);
    }
}

class LevelsManagerTest : public ::testing::Test {
protected:
    // A gameplay-like scene whose level list has `count` templates naming their level.
    void Load(int count, bool testing = false, int testLevel = 0) {
        game->RegisterScene("Gameplay", [=, this](eng::Engine& e, const std::string&) {
            // Noted afresh by each build, so after a second Load it points at the new scene's
            // button.
            nextBtn = &e.CreateObject("NextBtn");
            auto& manager = e.CreateObject("Levels").AddComponent<game::LevelsManager>();
            manager.nextBtn = *nextBtn;
            manager.Testing = testing;
            manager.TestLevel = testLevel;
            // Each lambda copies its own `i`, so the template at index 2 creates "Level2". The
            // templates all share the name "level", which leaves the created object's name to tell
            // which one was used.
            for (int i = 0; i < count; ++i)
                manager.Levels.push_back(std::make_shared<eng::CodeTemplate>(
                    "level", [i](eng::Engine& en) -> GameObject& { return en.CreateObject("Level" + std::to_string(i)); }));
            return true;
        });
        ASSERT_TRUE(game->LoadSceneImmediate("Gameplay"));
    }

    testkit::HeadlessGame game;
    GameObject* nextBtn = nullptr;
};

TEST_F(LevelsManagerTest, CreatesTheSelectedLevelAndKeepsNextBelowTheLast) {
    // The selection has to be stored before Load, because the manager has read it and created the
    // level by the time the scene load returns.
    eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, 1);
    Load(3);
    EXPECT_TRUE(HasObject(game.engine(), "Level1"));
    EXPECT_TRUE(nextBtn->activeSelf());
}

TEST_F(LevelsManagerTest, HidesNextOnTheLastLevel) {
    eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, 2);
    Load(3);
    EXPECT_TRUE(HasObject(game.engine(), "Level2"));
    EXPECT_FALSE(nextBtn->activeSelf());
}

TEST_F(LevelsManagerTest, TestingOverwritesTheSelection) {
    eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, 0);
    // The stored 0 differs from the test level 4, and the list has six levels, so 4 is a valid
    // index and the stored value can only have come from TestLevel.
    Load(6, true, 4);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::SelectedLevel), 4);
    EXPECT_TRUE(HasObject(game.engine(), "Level4"));
}

TEST_F(LevelsManagerTest, IndexOutsideTheSeriesPlaysLevelZeroAndSaysSo) {
    // With three levels the valid indices are 0 to 2, so 7 lies past the end and -3 before the
    // start.
    for (int bad : {7, -3}) {
        // The log lasts across the rows: each row looks for its own line, once more.
        const std::string line = "Level " + std::to_string(bad) + " is not in this series of 3 levels; playing level 0";
        const int before = game->log().Count(line);
        eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, bad);
        Load(3);
        EXPECT_TRUE(HasObject(game.engine(), "Level0")) << bad;
        EXPECT_EQ(game->log().Count(line), before + 1) << bad;
    }
}

}  // namespace
