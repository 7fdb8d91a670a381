// Strategy: the level-complete panel is up; let go of every control and stop playing.
#pragma once

#include "app/autopilot/pilot.h"

namespace app::autopilot {

class FinishLevel : public Strategy {
public:
    bool Step(Pilot& pilot) override;
};

}  // namespace app::autopilot
