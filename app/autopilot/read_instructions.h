// Strategy: the instruction panel is up; read each line (into Pilot::lines) and press its
// Next button at a reading player's pace.
#pragma once

#include <string>

#include "app/autopilot/pilot.h"

namespace app::autopilot {

class ReadInstructions : public Strategy {
public:
    bool Step(Pilot& pilot) override;

private:
    std::string lastLine_;
    bool panelWasUp_ = false;
    double panelSeenAt_ = -1;  // game time the panel came up
};

}  // namespace app::autopilot
