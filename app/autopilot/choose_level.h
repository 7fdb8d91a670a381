// Strategy: on the level selection, pick the series and the level the settings ask for and
// press play; a level still locked gives way to the first one.
#pragma once

#include "app/autopilot/pilot.h"

namespace app::autopilot {

class ChooseLevel : public Strategy {
public:
    bool Step(Pilot& pilot) override;

private:
    bool picked_ = false;
};

}  // namespace app::autopilot
