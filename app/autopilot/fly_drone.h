// Strategy: while the drone's flight buttons are on screen, fly the drone over the field's
// rows of bushes still to spray, one pass a row from its nearer end to the far one, with the
// four flight buttons alone: turn towards a point a few metres ahead on the row's line,
// accelerate while facing it, let go to brake in tight turns.
#pragma once

#include "app/autopilot/pilot.h"

namespace app::autopilot {

class FlyOverBushes : public Strategy {
public:
    bool Step(Pilot& pilot) override;

private:
    struct Pass {
        float x = 0;
        float dir = 1;               // +1 along z, -1 against it
        float startZ = 0, endZ = 0;  // the first and last bush, in flying order
    };
    bool ChoosePass(eng::Engine& engine, eng::Vector3 at);

    bool active_ = false;
    Pass pass_;
};

}  // namespace app::autopilot
