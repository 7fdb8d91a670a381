// Strategy: in the vehicle, the dashboard shows the engine off; press the start button (once
// on boarding, again only if it stopped by itself). It takes the frame only while there is
// no vehicle or engine button to use; otherwise it lets the driving strategy go on.
#pragma once

#include "app/autopilot/pilot.h"

namespace app::autopilot {

class StartEngine : public Strategy {
public:
    bool Step(Pilot& pilot) override;

private:
    bool pressed_ = false;
    double seenAt_ = -1;  // game time the engine button was first seen, then last pressed
};

}  // namespace app::autopilot
