/*
 * Takes the frame while the loading panel is visible.
 */
#include "app/autopilot/wait_loading.h"

#include "app/autopilot/controls.h"
#include "frontend/loading.h"

namespace app::autopilot {

bool Loading(eng::Engine& engine) {
    game::LoadingManager* screen = game::LoadingManager::instance.get();
    // The instance is static, so the serials are compared to ignore a screen that belongs to
    // another engine.
    return screen && screen->gameObject().engine().serial() == engine.serial() && Visible(screen->LoadingPanel);
}

bool WaitWhileLoading::Step(Pilot& pilot) {
    if (!Loading(pilot.engine())) return false;
    pilot.SetActivity("waiting for the next screen");
    return true;
}

}  // namespace app::autopilot
