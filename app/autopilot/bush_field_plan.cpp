// A field of crop bushes (seeding, watering, harvesting): close the briefing, read the
// instructions, walk to the tractor, start it, follow the arrow to the machine and the
// field, work the rows pass by pass, then follow the arrow to uncouple and park.
#include "app/autopilot/cover_rows.h"
#include "app/autopilot/drive.h"
#include "app/autopilot/follow_arrow.h"
#include "app/autopilot/plans.h"
#include "app/autopilot/refuel.h"
#include "app/autopilot/start_engine.h"
#include "app/autopilot/walk.h"
#include "fieldwork/level_kind.h"

namespace app::autopilot {

bool IsBushFieldLevel(eng::Engine& engine) {
    return IsGameplayLevel(engine) && game::IsBushField(game::LevelKindOf(engine));
}

Plan BushFieldPlan() {
    Plan plan = FieldLevelOpening();
    plan.Add<Refuel>();
    plan.Add<WalkAlongArrow>();
    plan.Add<StartEngine>();
    Drive& drive = plan.Add<Drive>();
    drive.AddCourse<CoverBushRows>();
    drive.AddCourse<FollowTractorArrow>();
    return plan;
}

}  // namespace app::autopilot
