// Level and mode selection: which levels each series opens for the store's progress, the
// locked and unlocked colours, the picked level's outline, when the cotton series opens, and
// the shipped scene's way into the gameplay of each series.
#include <gtest/gtest.h>

#include "frontend/levels.h"
#include "screens.h"

namespace {

using eng::GameObject;
using game::MissionsManager;

// The three colours differ from one another, so the colour of a label is enough to tell which
// state it was given.
constexpr eng::Color kLocked{0.2f, 0.2f, 0.2f, 1};
constexpr eng::Color kUnlocked{0, 1, 0, 1};
constexpr eng::Color kSelected{1, 1, 0, 1};

// A selection screen made in code: twelve normal and six cotton buttons.
class Selection : public ::testing::Test {
protected:
    // Stores the progress first and loads the scene after it, so the manager finds the numbers
    // when it starts. Each call builds a new scene and refills `normal` and `cotton`; a manager or
    // button kept from an earlier call belongs to the replaced scene and must not be used again.
    MissionsManager& Open(int totalUnlocked, int cottonUnlocked) {
        eng::PlayerPrefs::SetInt(game::keys::TotalUnlockedLevels, totalUnlocked);
        eng::PlayerPrefs::SetInt(game::keys::CottonUnlocked, cottonUnlocked);
        game->RegisterScene("Selection", [this](eng::Engine& e, const std::string&) {
            // The builder runs again on each load, and without this the lists would still begin
            // with buttons of the previous scene.
            normal.clear(), cotton.clear();
            auto screen = [&](const char* name) -> GameObject& {
                GameObject& go = e.CreateObject(name);
                // These objects start hidden, so finding one active later means that the manager
                // showed it. "Mode" below is left active, as it is the screen the player chooses
                // from.
                go.SetActive(false);
                return go;
            };
            GameObject& wheat = screen("Wheat");
            GameObject& cottonScreen = screen("Cotton");
            GameObject& notice = screen("Notice");
            GameObject& lock = screen("Lock");
            GameObject& next = screen("Next");
            GameObject& cottonNext = screen("CottonNext");
            GameObject& mode = e.CreateObject("Mode");
            // Makes n buttons and hands them out twice: as plain pointers in `out` for the test to
            // inspect, and as references for the manager's own list. Both follow the level order,
            // so position i is level i.
            auto buttons = [&](int n, std::vector<game::ButtonScript*>& out) {
                std::vector<eng::Ref<GameObject>> refs;
                for (int i = 0; i < n; ++i) {
                    GameObject& b = e.CreateObject("Level" + std::to_string(i));
                    auto& script = b.AddComponent<game::ButtonScript>();
                    script.Btn = b.AddComponent<eng::Button>();
                    script.img = b.AddComponent<eng::Image>();
                    // The label is a child object that carries both the text and the outline,
                    // which is why the tests reach the outline through the text's object.
                    GameObject& label = e.CreateObject("Label", &b.transform());
                    script.txt = label.AddComponent<eng::Text>();
                    label.AddComponent<eng::Outline>();
                    out.push_back(&script);
                    refs.emplace_back(&b);
                }
                return refs;
            };
            auto& m = e.CreateObject("Missions").AddComponent<MissionsManager>();
            // The list sizes matter: they are the upper limit on how many levels can open, twelve
            // and six here.
            m.Levels = buttons(12, normal);
            m.Cotton_Lvls = buttons(6, cotton);
            m.NextBtn = next, m.Cotton_NextBtn = cottonNext, m.Wheat_Screen = wheat, m.Cotton_Screen = cottonScreen;
            m.Mode_Screen = mode, m.Clear_Lvl_screen = notice, m.lockedicon = lock;
            m.LockedColor = kLocked, m.UnlockedColor = kUnlocked, m.SelectedColor = kSelected;
            return true;
        });
        EXPECT_TRUE(game->LoadSceneImmediate("Selection"));
        // The scene holds exactly one manager, so the first one found is the one just built.
        return *game->FindObjectsOfType<MissionsManager>().front();
    }
    // Gives one character per button in level order, 'o' for open and '-' for locked, so a whole
    // series compares as one string and a failure shows which level is off.
    std::string Openings(const std::vector<game::ButtonScript*>& buttons) {
        std::string s;
        for (auto* b : buttons) s += b->Btn->interactable ? 'o' : '-';
        return s;
    }
    // The name must be that of an object in the scene, since the result is dereferenced at once.
    GameObject& Named(const char* name) { return *screens::Find(game.engine(), name); }

    testkit::HeadlessGame game;
    std::vector<game::ButtonScript*> normal, cotton;
};

// The stored number is the highest open level, counted from 0. A total of 9 therefore opens levels
// 0 to 9, ten buttons, and a cotton value of 2 opens three. The normal series never opens fewer
// than eight, so a total of 3 looks the same as 0.
TEST_F(Selection, EachSeriesOpensUpToItsProgress) {
    struct Case {
        int total, cotton;
        const char* normalOpen;
        const char* cottonOpen;
    } cases[] = {
        {0, 0, "oooooooo----", "o-----"},   // a fresh store: normal 0-7, cotton 0
        {3, 2, "oooooooo----", "ooo---"},
        {9, 0, "oooooooooo--", "o-----"},   // progress past the first eight is kept
        {40, 40, "oooooooooooo", "oooooo"}, // capped at the buttons
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        Open(c.total, c.cotton);
        EXPECT_EQ(Openings(normal), c.normalOpen);
        EXPECT_EQ(Openings(cotton), c.cottonOpen);
        for (auto* b : normal) {
            // Picture and label must both agree with what the button allows, so a level cannot
            // look open while refusing a press.
            eng::Color want = b->Btn->interactable ? kUnlocked : kLocked;
            EXPECT_EQ(b->img->color, want);
            EXPECT_EQ(b->txt->color, want);
        }
    }
}

TEST_F(Selection, PickedLevelIsHighlightedWithoutOutlineAndTheOthersGetTheirsBack) {
    MissionsManager& m = Open(0, 0);
    m.SelectLevel(3);
    // The second pick is what tests the restoring: level 3 was highlighted by the first and must
    // get back its unlocked colour and its outline.
    m.SelectLevel(5);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::SelectedLevel), 5);
    EXPECT_TRUE(Named("Next").activeSelf());
    EXPECT_EQ(normal[5]->txt->color, kSelected);
    EXPECT_FALSE(normal[5]->txt->gameObject().GetComponent<eng::Outline>()->enabled());
    EXPECT_EQ(normal[3]->txt->color, kUnlocked);
    EXPECT_TRUE(normal[3]->txt->gameObject().GetComponent<eng::Outline>()->enabled());
    // Level 9 is locked with a total of 0, and picking other levels must not repaint it as
    // unlocked.
    EXPECT_EQ(normal[9]->txt->color, kLocked);
    EXPECT_EQ(normal[9]->img->color, kLocked) << "pictures stay as painted";
}

// One series alone must reach 5. The case of 4 and 4 shows that the two are not added together,
// since 8 would be enough otherwise.
TEST_F(Selection, CottonSeriesOpensWithProgressInEitherSeries) {
    struct Case {
        int total, cotton;
        bool open;
    } cases[] = {{0, 0, false}, {4, 4, false}, {0, 5, true}, {5, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " normal, " << c.cotton << " cotton");
        // A new screen for each case, so panels shown by the previous one do not count.
        MissionsManager& m = Open(c.total, c.cotton);
        m.SelectMode(1);
        EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::Mode), 1) << "the choice is stored either way";
        EXPECT_EQ(Named("Cotton").activeSelf(), c.open);
        EXPECT_EQ(Named("Notice").activeSelf(), !c.open);
        EXPECT_EQ(Named("Lock").activeSelf(), !c.open);
        // On refusal the mode screen stays up beneath the notice, and the player can still choose
        // the other series.
        EXPECT_EQ(Named("Mode").activeSelf(), !c.open);
    }
}

// Works on the shipped scene, whose cotton series has eight buttons, unlike the six of the screen
// made in code above.
class ShippedSelection : public screens::ScreenTest {};

TEST_F(ShippedSelection, EverySeriesLevelCanBeStartedThroughItsButtonOnceUnlocked) {
    struct Case {
        const char* modeButton;
        const char* level;
        const char* play;
        const char* scene;
        int mode, index;
        bool last;  // the series' last level: the gameplay hides its next-level button
    } cases[] = {{"btn_mode_normal", "level_0", "wheat_screen_next", "Gameplay", 0, 0, false},
                 {"btn_mode_normal", "level_11", "wheat_screen_next", "Gameplay", 0, 11, true},
                 {"btn_mode_cotton", "cotton_level_0", "cotton_screen_next", "C_Gameplay", 1, 0, false},
                 {"btn_mode_cotton", "cotton_level_7", "cotton_screen_next", "C_Gameplay", 1, 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Open("Splash");
        // 11 and 7 are the last indexes of the two series, so each button is open. A total of 11
        // also satisfies the condition for entering the cotton series.
        eng::PlayerPrefs::SetInt(game::keys::TotalUnlockedLevels, 11);
        eng::PlayerPrefs::SetInt(game::keys::CottonUnlocked, 7);
        Open("LevelSelection");
        // The play button must stay hidden until a level is picked; otherwise the player could
        // start whatever selection was stored before.
        EXPECT_FALSE(Shown(c.play));
        Press(c.modeButton);
        Press(c.level);
        EXPECT_TRUE(Shown(c.play));
        Press(c.play);
        // Long enough for the five-second loading wait and the scene change after it.
        game().Step(6);
        EXPECT_EQ(engine().activeSceneName(), c.scene);
        EXPECT_EQ(Stored(game::keys::Mode), c.mode);
        EXPECT_EQ(Stored(game::keys::SelectedLevel), c.index);
        // Checked with ASSERT because the next line goes through the pointer.
        ASSERT_TRUE(game::LevelsManager::instance);
        EXPECT_EQ(game::LevelsManager::instance->nextBtn->activeSelf(), !c.last);
    }
}

// Each series has a button per level of its gameplay scene, so no level is out of reach
// and no button leads past the end of its series.
TEST_F(ShippedSelection, EachSeriesHasAButtonPerLevelOfItsGameplayScene) {
    Open("LevelSelection");
    auto& missions = *engine().FindObjectsOfType<MissionsManager>().front();
    // The counts are copied now because `missions` belongs to this scene and is gone once the loop
    // opens the next one.
    const std::size_t normalButtons = missions.Levels.size(), cottonButtons = missions.Cotton_Lvls.size();
    struct Case {
        const char* scene;
        std::size_t buttons;
    } cases[] = {{"Gameplay", normalButtons}, {"C_Gameplay", cottonButtons}};
    for (const Case& c : cases) {
        Open(c.scene);
        ASSERT_TRUE(game::LevelsManager::instance) << c.scene;
        EXPECT_EQ(game::LevelsManager::instance->Levels.size(), c.buttons) << c.scene;
    }
}

// Writes no progress at all, so this checks the values a store has by default together with the
// button lists of the shipped scene.
TEST_F(ShippedSelection, AFreshStoreOpensTheFirstEightNormalLevelsAndTheFirstCottonLevel) {
    Open("Splash");
    Open("LevelSelection");
    for (int i = 0; i < 12; ++i) {
        auto& button = Object("level_" + std::to_string(i)).GetRequiredComponent<eng::Button>();
        EXPECT_EQ(button.interactable, i <= 7) << i;
    }
    for (int i = 0; i < 8; ++i) {
        auto& button = Object("cotton_level_" + std::to_string(i)).GetRequiredComponent<eng::Button>();
        EXPECT_EQ(button.interactable, i == 0) << i;
    }
}

}  // namespace
