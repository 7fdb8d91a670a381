/*
 * Until the played level shows its completion panel this step declines; then it lets go of the
 * controls and raises the pilot's complete flag.
 */
#include "app/autopilot/finish_level.h"

#include "app/autopilot/controls.h"
#include "levelplay/gameplay_manager.h"

namespace app::autopilot {

bool FinishLevel::Step(Pilot& pilot) {
    game::GameplayManager* level = PlayedLevel(pilot.engine());
    if (!level || !Visible(level->LevelCompletePanel)) return false;
    ReleaseAll(pilot.engine());
    pilot.complete = true;
    pilot.SetActivity("level complete");
    return true;
}

}  // namespace app::autopilot
