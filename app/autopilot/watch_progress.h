// Strategy that only looks: notes the highest value the level's progress bar shows, also
// the last one it showed as it went away (the field's last tile can fill the bar in the frame
// that hides it). It never takes the frame, so put it before the strategies that act.
#pragma once

#include "app/autopilot/pilot.h"

namespace app::autopilot {

class WatchProgress : public Strategy {
public:
    bool Step(Pilot& pilot) override;

private:
    bool barWasUp_ = false;
};

}  // namespace app::autopilot
