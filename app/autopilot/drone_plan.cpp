// A drone level: close the briefing, read the instructions, walk to the car, start it,
// follow the arrow to the take-off pad, fly the drone into its gravity zone and out, then over
// the field row by row with the flight buttons, then drive the car home along the arrow to
// park.
#include "app/autopilot/drive.h"
#include "app/autopilot/fly_drone.h"
#include "app/autopilot/follow_arrow.h"
#include "app/autopilot/plans.h"
#include "app/autopilot/start_engine.h"
#include "app/autopilot/visit_gravity_zone.h"
#include "app/autopilot/walk.h"
#include "fieldwork/level_kind.h"

namespace app::autopilot {

bool IsDroneLevel(eng::Engine& engine) {
    return IsGameplayLevel(engine) && game::LevelKindOf(engine) == game::LevelKind::Drone;
}

Plan DronePlan() {
    Plan plan = FieldLevelOpening();
    plan.Add<VisitGravityZone>();
    plan.Add<FlyOverBushes>();
    plan.Add<WalkAlongArrow>();
    plan.Add<StartEngine>();
    plan.Add<Drive>().AddCourse<FollowTractorArrow>();
    return plan;
}

}  // namespace app::autopilot
