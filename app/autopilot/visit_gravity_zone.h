// Strategy: in a drone level with a gravity zone, fly the drone into the zone once before the
// field, let go of the buttons while the turned gravity carries it off, and wait until it is
// out and has come to rest before the field's rows are flown.
#pragma once

#include "app/autopilot/pilot.h"

namespace app::autopilot {

class VisitGravityZone : public Strategy {
public:
    bool Step(Pilot& pilot) override;

private:
    enum class Phase { Approach, Carried, Settling, Done } phase_ = Phase::Approach;
    double since_ = 0;  // game time the phase began
};

}  // namespace app::autopilot
