// Strategy: on the level selection, pick the series and the level the settings ask for and
// press play, turning the grid's pages to find it; a level still locked gives way to the
// first one. Each list the screen opens
// (the series, the levels, the picked level's play button) is looked at before the press.
#pragma once

#include "app/autopilot/menu_buttons.h"
#include "app/autopilot/pilot.h"

namespace app::autopilot {

class ChooseLevel : public Strategy {
public:
    bool Step(Pilot& pilot) override;

private:
    bool picked_ = false;
    bool turningBack_ = false;  // past the last page without finding the level
    enum class Choice { None, Series, Level, Play };
    Choice looking_ = Choice::None;  // what the look is at
    MenuLook look_;
};

}  // namespace app::autopilot
