// Strategy: the petrol pump's panel is up; buy fuel when the cash shown allows it (and the
// settings say so), otherwise cancel, then close whatever notice follows.
#pragma once

#include "app/autopilot/pilot.h"

namespace app::autopilot {

class Refuel : public Strategy {
public:
    bool Step(Pilot& pilot) override;

private:
    double pumpSeenAt_ = -1;  // game time the panel came up
    bool choiceMade_ = false;
};

}  // namespace app::autopilot
