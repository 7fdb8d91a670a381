/*
 * Raises bestProgress to the slider's value while the bar is visible and on the first frame after
 * it hides, and returns false so that other strategies still play.
 */
#include "app/autopilot/watch_progress.h"

#include <algorithm>

#include "app/autopilot/controls.h"
#include "levelplay/gameplay_manager.h"
#include "platform/ui/widgets.h"

namespace app::autopilot {

bool WatchProgress::Step(Pilot& pilot) {
    game::GameplayManager* level = PlayedLevel(pilot.engine());
    if (!level) return false;
    const bool up = Visible(level->CropsStatsBar);
    if (auto* slider = level->CropsStatsSlider.get(); slider && (up || barWasUp_))
        pilot.bestProgress = std::max(pilot.bestProgress, slider->value());
    barWasUp_ = up;
    return false;
}

}  // namespace app::autopilot
