// Strategy: the loading screen is up; touch nothing until the next scene is there.
#pragma once

#include "app/autopilot/pilot.h"

namespace app::autopilot {

class WaitWhileLoading : public Strategy {
public:
    bool Step(Pilot& pilot) override;
};

// Whether this engine's loading screen shows its panel now.
bool Loading(eng::Engine& engine);

}  // namespace app::autopilot
