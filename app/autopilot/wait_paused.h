// Strategy: the pause panel is up; touch nothing until the game goes on.
#pragma once

#include "app/autopilot/pilot.h"

namespace app::autopilot {

class WaitWhilePaused : public Strategy {
public:
    bool Step(Pilot& pilot) override;
};

}  // namespace app::autopilot
