// Course: while the field's progress bar is up, the nearest ground still to plough that the
// tractor can reach without a loop; a tile passed over counts as done (the plough behind
// works it), and one not reached in time is left alone for a while.
#pragma once

#include <utility>
#include <vector>

#include "app/autopilot/drive.h"

namespace app::autopilot {

class CoverField : public Course {
public:
    bool Next(Pilot& pilot, const eng::Transform& vehicle, Waypoint& out) override;

private:
    eng::GameObject* Nearest(eng::Engine& engine, const eng::Transform& vehicle) const;

    eng::Ref<eng::GameObject> target_;
    double chosenAt_ = 0;
    float startDistance_ = 0;  // metres from the tractor when chosen
    std::vector<std::pair<eng::Ref<eng::GameObject>, double>> skipped_;  // tile, until when
};

}  // namespace app::autopilot
