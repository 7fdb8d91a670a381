// Strategy: a briefing screen is up over the level; read the objective as it types out,
// then press its button.
#pragma once

#include <string>

#include "app/autopilot/pilot.h"

namespace app::autopilot {

class CloseBriefing : public Strategy {
public:
    bool Step(Pilot& pilot) override;

private:
    double seenAt_ = -1;       // when the objective last changed
    std::string lastShown_;
};

}  // namespace app::autopilot
