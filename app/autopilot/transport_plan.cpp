// A transport level: close the briefing, read the instructions, walk to the tractor with
// its loaded trolley, start it, follow the arrow to the delivery point and then back to park.
#include "app/autopilot/close_briefing.h"
#include "app/autopilot/drive.h"
#include "app/autopilot/finish_level.h"
#include "app/autopilot/follow_arrow.h"
#include "app/autopilot/plans.h"
#include "app/autopilot/read_instructions.h"
#include "app/autopilot/refuel.h"
#include "app/autopilot/start_engine.h"
#include "app/autopilot/wait_paused.h"
#include "app/autopilot/walk.h"
#include "fieldwork/level_kind.h"

namespace app::autopilot {

bool IsTransportLevel(eng::Engine& engine) {
    return IsGameplayLevel(engine) && game::LevelKindOf(engine) == game::LevelKind::Transport;
}

Plan TransportPlan() {
    Plan plan;
    plan.Add<FinishLevel>();
    plan.Add<WaitWhilePaused>();
    plan.Add<CloseBriefing>();
    plan.Add<ReadInstructions>();
    plan.Add<Refuel>();
    plan.Add<WalkAlongArrow>();
    plan.Add<StartEngine>();
    plan.Add<Drive>().AddCourse<FollowTractorArrow>();
    return plan;
}

}  // namespace app::autopilot
