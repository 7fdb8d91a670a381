/*
 * Takes the frame while the pause panel is visible, which keeps later strategies in the plan from
 * acting.
 */
#include "app/autopilot/wait_paused.h"

#include "app/autopilot/controls.h"
#include "levelplay/gameplay_manager.h"

namespace app::autopilot {

bool WaitWhilePaused::Step(Pilot& pilot) {
    game::GameplayManager* level = PlayedLevel(pilot.engine());
    if (!level || !Visible(level->PausePanel)) return false;
    pilot.SetActivity("paused");
    return true;
}

}  // namespace app::autopilot
