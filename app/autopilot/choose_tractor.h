// Strategy: in the garage, browse to the tractor the settings ask for, buy it when it is not
// owned and the cash shown covers its price, and select it; a tractor out of reach gives
// way to the first one, which is always owned.
#pragma once

#include "app/autopilot/menu_buttons.h"
#include "app/autopilot/pilot.h"

namespace app::autopilot {

class ChooseTractor : public Strategy {
public:
    bool Step(Pilot& pilot) override;

private:
    int shown_ = 0;          // the tractor on display, counted from the first by the taps
    bool gaveUp_ = false;    // the wanted tractor cannot be bought
    int lookedAt_ = -1;      // the tractor the look is at
    MenuLook look_;          // at each tractor as it comes up
};

}  // namespace app::autopilot
