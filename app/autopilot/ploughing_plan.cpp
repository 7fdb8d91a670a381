// A field of tiles (ploughing, levelling): close the briefing when there is one, read the
// instructions, walk to the tractor, start it, drive along the arrow to the field, work it,
// stop at the pump when asked, until the level is complete.
#include "app/autopilot/close_briefing.h"
#include "app/autopilot/cover_field.h"
#include "app/autopilot/drive.h"
#include "app/autopilot/finish_level.h"
#include "app/autopilot/follow_arrow.h"
#include "app/autopilot/plans.h"
#include "app/autopilot/read_instructions.h"
#include "app/autopilot/refuel.h"
#include "app/autopilot/start_engine.h"
#include "app/autopilot/wait_paused.h"
#include "app/autopilot/walk.h"
#include "app/autopilot/watch_progress.h"

namespace app::autopilot {

Plan PloughingPlan() {
    Plan plan;
    plan.Add<FinishLevel>();
    plan.Add<WaitWhilePaused>();
    plan.Add<WatchProgress>();
    plan.Add<CloseBriefing>();
    plan.Add<ReadInstructions>();
    plan.Add<Refuel>();
    plan.Add<WalkAlongArrow>();
    plan.Add<StartEngine>();
    Drive& drive = plan.Add<Drive>();
    drive.AddCourse<CoverField>();
    drive.AddCourse<FollowTractorArrow>();
    return plan;
}

}  // namespace app::autopilot
