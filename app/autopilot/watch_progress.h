// Strategy that only looks: notes the highest value the level's progress bar shows. It never
// takes the frame, so put it before the strategies that act.
#pragma once

#include "app/autopilot/pilot.h"

namespace app::autopilot {

class WatchProgress : public Strategy {
public:
    bool Step(Pilot& pilot) override;
};

}  // namespace app::autopilot
