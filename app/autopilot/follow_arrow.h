// Course: where the tractor's guidance arrow points, as far as the marked place it points at
// (or on and on when it points at nothing).
#pragma once

#include "app/autopilot/drive.h"

namespace app::autopilot {

class FollowTractorArrow : public Course {
public:
    bool Next(Pilot& pilot, const eng::Transform& vehicle, Waypoint& out) override;
};

}  // namespace app::autopilot
