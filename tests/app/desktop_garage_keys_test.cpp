// The shipped garage played by the desktop player's keys alone: the arrow keys browse, Space
// buys the tractor on show through the confirmation and the unlock panel, then selects it;
// Backspace declines a purchase. A keyboard player meets no button the keys cannot press.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include "app/desktop/input_map.h"
#include "frontend/garage.h"
#include "levelplay/prefs_keys.h"
#include "platform/services/prefs.h"
#include "testkit/headless.h"

namespace {

class GarageKeys : public ::testing::Test {
protected:
    void OpenWithCash(int cash) {
        eng::PlayerPrefs::SetInt(game::keys::Earning, cash);
        ASSERT_TRUE(game->LoadSceneImmediate("Garage"));
        game.Step(0.5);
    }
    void Tap(SDL_Keycode key) {
        controls.Key(key, true);
        Frame();
        controls.Key(key, false);
        Frame();
        game.Step(0.5);
    }
    void Frame() {
        controls.Apply(game.engine(), game.frameTime);
        game.Frames(1);
    }
    game::VehicleSelection& garage() { return *game::VehicleSelection::instance; }
    bool Shown(const std::string& name) {
        for (auto* t : game->FindObjectsOfType<eng::Transform>(true))
            if (t->gameObject().name == name) return t->gameObject().activeInHierarchy();
        return false;
    }

    testkit::HeadlessGame game;
    app::desktop::DesktopControls controls;
};

TEST_F(GarageKeys, SpaceBuysTheTractorOnShowAndThenSelectsIt) {
    OpenWithCash(1600);
    Tap(SDLK_RIGHT);
    ASSERT_EQ(garage().carindex, 1);
    ASSERT_TRUE(Shown("btn_buy"));
    Tap(SDLK_SPACE);
    ASSERT_TRUE(Shown("confirm_panel")) << "Space did not press BUY";
    Tap(SDLK_SPACE);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::Car(1)), 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::Earning), 1600 - garage().Price[1]);
    ASSERT_TRUE(Shown("unlock_info"));
    Tap(SDLK_SPACE);
    EXPECT_FALSE(Shown("unlock_info"));
    ASSERT_TRUE(Shown("btn_select"));
    Tap(SDLK_SPACE);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::SelectedTractor), 1);
}

TEST_F(GarageKeys, BackspaceAtTheConfirmationKeepsTheCash) {
    OpenWithCash(1600);
    Tap(SDLK_RIGHT);
    Tap(SDLK_SPACE);
    ASSERT_TRUE(Shown("confirm_panel"));
    Tap(SDLK_BACKSPACE);
    EXPECT_FALSE(Shown("confirm_panel"));
    EXPECT_TRUE(Shown("btn_buy"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::Car(1)), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(game::keys::Earning), 1600);
}

}  // namespace
