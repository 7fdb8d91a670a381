// A field of tiles (ploughing, levelling): close the briefing when there is one, read the
// instructions, walk to the tractor, start it, drive along the arrow to the field, work it,
// stop at the pump when asked, until the level is complete.
#include "app/autopilot/cover_field.h"
#include "app/autopilot/drive.h"
#include "app/autopilot/follow_arrow.h"
#include "app/autopilot/plans.h"
#include "app/autopilot/refuel.h"
#include "app/autopilot/start_engine.h"
#include "app/autopilot/walk.h"

namespace app::autopilot {

Plan PloughingPlan() {
    Plan plan = FieldLevelOpening();
    plan.Add<Refuel>();
    plan.Add<WalkAlongArrow>();
    plan.Add<StartEngine>();
    Drive& drive = plan.Add<Drive>();
    drive.AddCourse<CoverField>();
    drive.AddCourse<FollowTractorArrow>();
    return plan;
}

}  // namespace app::autopilot
