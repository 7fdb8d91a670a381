// The shipped menus played by the desktop player's keys alone. In the garage the arrow keys
// browse, Space buys the tractor on show through the confirmation and the unlock panel, then
// selects it, Backspace declines a purchase; in the level selection Space picks the series,
// then the level marked PLAY NEXT (on whichever page it is), then plays it; the arrow keys
// turn the grid's pages.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include "app/desktop/input_map.h"
#include "app/shortcut_keys.h"
#include "frontend/garage.h"
#include "frontend/levels.h"
#include "levelplay/prefs_keys.h"
#include "platform/services/prefs.h"
#include "testkit/headless.h"

namespace {

// Loads the garage and level selection scenes without a window, plays them through
// DesktopControls, and reads the outcome from the saved preferences, from which named objects are
// active and from the scene's own managers. Preferences are set before the scene is loaded, so
// that the scene starts from them. Tap then sends one key and lets the game run on, so the next
// key meets the panel the last one opened.
class MenuKeys : public ::testing::Test {
protected:
    void OpenWithCash(int cash) {
        eng::PlayerPrefs::SetInt(game::keys::Earning, cash);
        // The ASSERT macros return from the function they stand in without a value, so this helper
        // has to return void.
        ASSERT_TRUE(game->LoadSceneImmediate("Garage"));
        game.Step(0.5);
    }
    eng::GameObject* Object(const std::string& name) {
        // Inactive objects are searched too, so a hidden panel can still be found. The first
        // object with the name is taken.
        for (auto* t : game->FindObjectsOfType<eng::Transform>(true))
            if (t->gameObject().name == name) return &t->gameObject();
        return nullptr;
    }
    void Tap(SDL_Keycode key) {
        controls.Key(key, true);
        Frame();
        controls.Key(key, false);
        Frame();
        // Half a second of game time lets panels open or close before the next key or check.
        game.Step(0.5);
    }
    void Frame() {
        controls.Apply(game.engine(), game.frameTime);
        game.Frames(1);
    }
    // Usable only once the Garage scene is loaded, because it reads through the static instance
    // pointer without a check.
    game::VehicleSelection& garage() { return *game::VehicleSelection::instance; }
    bool Shown(const std::string& name) {
        eng::GameObject* o = Object(name);
        // An object under an inactive parent does not count as shown, and neither does a name that
        // is not in the scene.
        return o && o->activeInHierarchy();
    }

    testkit::HeadlessGame game;
    app::desktop::DesktopControls controls;
};

TEST_F(MenuKeys, GarageSpaceBuysTheTractorOnShowAndThenSelectsIt) {
    OpenWithCash(1600);
    Tap(SDLK_RIGHT);
    ASSERT_EQ(garage().carindex, 1);
    ASSERT_TRUE(Shown("btn_buy"));
    Tap(SDLK_SPACE);
    ASSERT_TRUE(Shown("confirm_panel")) << "Space did not press BUY";
    Tap(SDLK_SPACE);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::Car(1)), 1);
    // The price is read from the garage, so the test survives a price change as long as 1600 still
    // covers the tractor.
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::Earning), 1600 - garage().Price[1]);
    ASSERT_TRUE(Shown("unlock_info"));
    Tap(SDLK_SPACE);
    EXPECT_FALSE(Shown("unlock_info"));
    ASSERT_TRUE(Shown("btn_select"));
    // The fourth Space of the purchase: buy, confirm, close the unlock panel, select. The same key
    // acts on whatever is on show.
    Tap(SDLK_SPACE);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::SelectedTractor), 1);
}

TEST_F(MenuKeys, GarageBackspaceAtTheConfirmationKeepsTheCash) {
    OpenWithCash(1600);
    Tap(SDLK_RIGHT);
    Tap(SDLK_SPACE);
    ASSERT_TRUE(Shown("confirm_panel"));
    Tap(SDLK_BACKSPACE);
    EXPECT_FALSE(Shown("confirm_panel"));
    EXPECT_TRUE(Shown("btn_buy"));
    // Declining must leave the tractor locked and the cash untouched, and the buy button must be
    // back for another try.
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::Car(1)), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::Earning), 1600);
}

TEST_F(MenuKeys, SpacePicksTheSeriesThenTheLevelToPlayNextAndPlaysIt) {
    struct Case {
        int progress;  // normal levels done
        int page;      // the grid's page that holds the next level
    } cases[] = {{0, 0}, {3, 0}, {13, 1}, {25, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("progress " + std::to_string(c.progress));
        eng::PlayerPrefs::SetInt(game::keys::TotalUnlockedLevels, c.progress);
        // The previous case saved its pick here, so it goes back to -1, no level picked, before
        // the scene is loaded again.
        eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, -1);
        ASSERT_TRUE(game->LoadSceneImmediate("LevelSelection"));
        game.Step(0.5);
        Tap(SDLK_SPACE);
        ASSERT_TRUE(Shown("wheat_screen")) << "Space did not pick the wheat series";
        game::MissionsManager* missions = game->FindObjectOfType<game::MissionsManager>();
        ASSERT_NE(missions, nullptr);
        // No arrow key was pressed, so the grid has to open by itself on the page with the next
        // level.
        EXPECT_EQ(missions->WheatPages->page(), c.page);
        // Levels are numbered from 0, so the count of finished levels is also the number of the
        // next one: after 13 done it is level_13, on page 1.
        eng::GameObject* next = Object("level_" + std::to_string(c.progress));
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(app::HintFor(*next), "Space") << "the PLAY NEXT level wears no key";
        Tap(SDLK_SPACE);
        EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::SelectedLevel), c.progress);
        ASSERT_TRUE(Shown("wheat_screen_next")) << "no PLAY after the pick";
        EXPECT_EQ(app::HintFor(*next), "") << "Space now plays; the level no longer wears it";
        Tap(SDLK_SPACE);
        // Leaves game time for the change to the Gameplay scene to finish.
        game.Step(8);
        EXPECT_EQ(game->activeSceneName(), "Gameplay");
    }
}

TEST_F(MenuKeys, TheArrowKeysTurnTheLevelPages) {
    eng::PlayerPrefs::SetInt(game::keys::TotalUnlockedLevels, 0);
    eng::PlayerPrefs::SetInt(game::keys::SelectedLevel, -1);
    ASSERT_TRUE(game->LoadSceneImmediate("LevelSelection"));
    game.Step(0.5);
    Tap(SDLK_SPACE);
    game::MissionsManager* missions = game->FindObjectOfType<game::MissionsManager>();
    ASSERT_NE(missions, nullptr);
    game::LevelPages& pages = *missions->WheatPages;
    // The steps below go as far as page 2, which needs at least three pages.
    ASSERT_GE(pages.pages(), 3);
    EXPECT_EQ(app::HintFor(*pages.next), "\xE2\x86\x92");
    struct Step {
        SDL_Keycode key;
        int page;  // after the key
    } steps[] = {{SDLK_LEFT, 0}, {SDLK_RIGHT, 1}, {SDLK_RIGHT, 2}, {SDLK_RIGHT, 2}, {SDLK_LEFT, 1}, {SDLK_LEFT, 0}};
    for (const Step& s : steps) {
        Tap(s.key);
        EXPECT_EQ(pages.page(), s.page) << "after key " << s.key;
    }
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::SelectedLevel), -1) << "turning pages picks nothing";
}

}  // namespace
