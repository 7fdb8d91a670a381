// Strategy: the farmer is on foot; walk where the farmer's guidance arrow points, with the
// on-screen joystick, stepping aside when something blocks the way. When the farmer is not
// on foot it lets go of the joystick.
#pragma once

#include "app/autopilot/pilot.h"

namespace app::autopilot {

class WalkAlongArrow : public Strategy {
public:
    bool Step(Pilot& pilot) override;

private:
    eng::Vector3 checkPos_;  // where the farmer was at the last stuck check
    double checkAt_ = -1;
    double sidestepUntil_ = -1;
    float sidestepSign_ = 1;
};

}  // namespace app::autopilot
