// The whole chain of screens from a fresh store, through the buttons only: the splash, the
// main menu's first cash, the garage (a tractor bought and selected), the level selection,
// level 0 played to its end by the autopilot, home to the rating reminder, back to the level
// selection; then the program started again, reading the store it left.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "frontend/levels.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/prefs_keys.h"
#include "platform/physics/physics.h"
#include "platform/services/prefs.h"
#include "platform/ui/shortcuts.h"
#include "platform/ui/widgets.h"
#include "testkit/headless.h"

namespace {

constexpr double kLevelBound = 15 * 60.0;

class MenuChain : public ::testing::Test {
protected:
    ~MenuChain() override {
        game_.reset();
        std::filesystem::remove_all(dataDir_);
    }

    // A start of the program on the store the earlier starts left.
    void Launch() {
        game_.reset();
        app::GameOptions options;
        options.contentDir = FARMSIM_CONTENT_DIR;
        options.dataDir = dataDir_;
        game_ = std::make_unique<testkit::HeadlessGame>(options);
        NewPilot();
        scenes.clear();
        menuCash.clear();
        ASSERT_TRUE(engine().LoadSceneImmediate("Splash"));
    }
    void NewPilot() {
        pilot = std::make_unique<app::Autopilot>();
        pilot->verbose = false;
        pilot->tractor = 1;
    }
    eng::Engine& engine() { return game_->engine(); }

    void Frame() {
        pilot->Update(engine());
        game_->Frames(1);
        const std::string& scene = engine().activeSceneName();
        if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
        if (scene == "MainMenu" && Find("cash_text")) {
            const std::string& cash = Find("cash_text")->GetRequiredComponent<eng::Text>().text;
            if (menuCash.empty() || menuCash.back() != cash) menuCash.push_back(cash);
        }
    }
    template <class F>
    bool PlayUntil(F done, double seconds) {
        const double end = engine().time().unscaledTime + seconds;
        while (engine().time().unscaledTime < end) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    eng::GameObject* Find(const std::string& name) {
        for (auto* t : engine().FindObjectsOfType<eng::Transform>(true))
            if (t->gameObject().name == name) return &t->gameObject();
        return nullptr;
    }
    bool Shown(const std::string& name) {
        eng::GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }
    game::GameplayManager* Level() {
        game::GameplayManager* m = game::GameplayManager::instance.get();
        return m && m->gameObject().engine().serial() == engine().serial() ? m : nullptr;
    }
    bool InScene(const char* name) { return engine().activeSceneName() == name && !Shown("loading_panel"); }
    int Stored(const std::string& key) { return eng::PlayerPrefs::GetInt(key); }
    // The level buttons of the normal series that can be pressed: "o" open, "-" locked.
    std::string NormalLevels() {
        std::string s;
        for (game::MissionsManager* m : engine().FindObjectsOfType<game::MissionsManager>())
            for (auto& button : m->Levels)
                s += button->GetRequiredComponent<game::ButtonScript>().Btn->interactable ? 'o' : '-';
        return s;
    }

    std::filesystem::path dataDir_ = std::filesystem::temp_directory_path() /
                                     ("farmsim-menu-chain-" + std::to_string(::getpid()));
    std::unique_ptr<testkit::HeadlessGame> game_;
    std::unique_ptr<app::Autopilot> pilot;
    std::vector<std::string> scenes;    // in the order they came
    std::vector<std::string> menuCash;  // the main menu's cash label, as it changed
};

TEST_F(MenuChain, AFreshStoreThroughEveryScreenIntoLevelZeroAndBackAgainAfterARestart) {
    std::filesystem::remove_all(dataDir_);
    Launch();
    ASSERT_TRUE(PlayUntil([&] { return Level() != nullptr; }, 120))
        << "stuck in " << engine().activeSceneName() << " while " << pilot->activity();
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "MainMenu", "Garage", "LevelSelection", "Gameplay"}));
    ASSERT_FALSE(menuCash.empty());
    EXPECT_EQ(menuCash.front(), "100") << "the first cash";
    // 100 first cash and 1500 of the first daily reward bought the second tractor.
    EXPECT_EQ(Stored(game::keys::Car(1)), 1);
    EXPECT_EQ(Stored(game::keys::SelectedTractor), 1);
    EXPECT_EQ(Stored(game::keys::Earning), 100);
    EXPECT_EQ(Level()->CurrentTractor->GetRequiredComponent<eng::Rigidbody>().mass, 2250.0f) << "the blue tractor";

    ASSERT_TRUE(PlayUntil([&] { return Level() && Level()->LevelCompletePanel->activeInHierarchy(); }, kLevelBound))
        << "the autopilot did not finish level 0 while " << pilot->activity();
    EXPECT_EQ(Stored(game::keys::Earning), 600);
    EXPECT_EQ(Stored(game::keys::TotalUnlockedLevels), 1);

    // Home from the level-complete panel: the main menu asks for a rating.
    eng::GameObject* home = nullptr;
    for (eng::ShortcutKey* key : engine().FindObjectsOfType<eng::ShortcutKey>())
        if (key->action == "Home" && key->gameObject().transform().IsChildOf(Level()->LevelCompletePanel->transform()))
            home = &key->gameObject();
    ASSERT_NE(home, nullptr) << "no home button on the level-complete panel";
    ASSERT_TRUE(home->GetRequiredComponent<eng::Button>().Click());
    ASSERT_TRUE(PlayUntil([&] { return InScene("MainMenu"); }, 30));
    NewPilot();
    EXPECT_TRUE(Shown("rateus_bg")) << "the rating reminder after a level";
    EXPECT_FALSE(Shown("main_bg"));

    // Later, play, the owned tractor selected: the level selection opens its levels.
    ASSERT_TRUE(PlayUntil([&] { return InScene("LevelSelection"); }, 60)) << pilot->activity();
    EXPECT_EQ(Stored(game::keys::Earning), 600) << "an owned tractor is not paid twice";
    const std::string open = NormalLevels();
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(open.substr(0, 2), open.size() > 1 ? "oo" : "o") << "levels 0 and 1 are open";

    // The program started again reads what the first run stored.
    Launch();
    ASSERT_TRUE(PlayUntil([&] { return Level() != nullptr; }, 120))
        << "stuck in " << engine().activeSceneName() << " while " << pilot->activity();
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "MainMenu", "Garage", "LevelSelection", "Gameplay"}));
    ASSERT_FALSE(menuCash.empty());
    EXPECT_EQ(menuCash.front(), "600") << "no second first cash";
    EXPECT_EQ(Stored(game::keys::Earning), 600) << "no daily reward within the day, no tractor bought again";
    EXPECT_EQ(Stored(game::keys::TotalUnlockedLevels), 1);
    EXPECT_EQ(Stored(game::keys::RateUsPanel), 1) << "this launch started a level";
    EXPECT_EQ(Level()->CurrentTractor->GetRequiredComponent<eng::Rigidbody>().mass, 2250.0f);
}

}  // namespace
