// The screens before a level: the main menu (accept the privacy notice, take the daily
// reward, answer the rating reminder with later, press play), the garage and the level
// selection. Each is recognised by its screen's controller in this engine. On each screen
// and panel the pilot looks a moment before its first press there (MenuLook).
#include "app/autopilot/choose_level.h"
#include "app/autopilot/choose_tractor.h"
#include "app/autopilot/menu_buttons.h"
#include "app/autopilot/plans.h"
#include "app/autopilot/wait_loading.h"
#include "frontend/garage.h"
#include "frontend/levels.h"
#include "frontend/main_menu.h"

namespace app::autopilot {

namespace {

template <class Screen>
bool Showing(eng::Engine& engine) {
    for (Screen* screen : engine.FindObjectsOfType<Screen>())
        if (screen->enabled()) return true;
    return false;
}

}  // namespace

bool IsMainMenu(eng::Engine& engine) { return Showing<game::MainMenuUI>(engine); }
bool IsGarage(eng::Engine& engine) { return Showing<game::VehicleSelection>(engine); }
bool IsLevelSelection(eng::Engine& engine) { return Showing<game::MissionsManager>(engine); }

Plan MainMenuPlan() {
    Plan plan;
    plan.Add<WaitWhileLoading>();
    plan.Add<TapWhenShown>("PrivacyAccept", "accepting the privacy notice");
    plan.Add<TapWhenShown>("ClaimReward", "taking the daily reward");
    plan.Add<TapWhenShown>("CloseDailyRewards", "closing the daily rewards");
    plan.Add<TapWhenShown>("RateUsLater", "answering the rating reminder");
    plan.Add<TapWhenShown>("PlayButtonPressed", "pressing play");
    return plan;
}

Plan GaragePlan() {
    Plan plan;
    plan.Add<WaitWhileLoading>();
    plan.Add<ChooseTractor>();
    return plan;
}

Plan LevelSelectionPlan() {
    Plan plan;
    plan.Add<WaitWhileLoading>();
    plan.Add<ChooseLevel>();
    return plan;
}

}  // namespace app::autopilot
