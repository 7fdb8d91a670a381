#include "app/autopilot/plans.h"

#include <array>

#include "app/autopilot/close_briefing.h"
#include "app/autopilot/controls.h"
#include "app/autopilot/finish_level.h"
#include "app/autopilot/read_instructions.h"
#include "app/autopilot/wait_paused.h"
#include "app/autopilot/watch_progress.h"

namespace app::autopilot {

bool IsGameplayLevel(eng::Engine& engine) { return PlayedLevel(engine) != nullptr; }

Plan FieldLevelOpening() {
    Plan plan;
    plan.Add<FinishLevel>();
    plan.Add<WaitWhilePaused>();
    plan.Add<WatchProgress>();
    plan.Add<CloseBriefing>();
    plan.Add<ReadInstructions>();
    return plan;
}

// To teach the pilot a new kind of level: write its plan in a file of its own beside
// ploughing_plan.cpp (a Plan of strategies, new ones each in their own small file), declare
// it in plans.h with a Recognise that tells that kind apart by what the screen shows, and add
// one row here. The first row whose Recognise answers yes plays, so put the more particular
// kinds above the ones that recognise any level (ploughing, today the fallback, stays last).
std::span<const PlanKind> PlanKinds() {
    static constexpr std::array kinds{
        PlanKind{"drone", IsDroneLevel, DronePlan},
        PlanKind{"main menu", IsMainMenu, MainMenuPlan},
        PlanKind{"garage", IsGarage, GaragePlan},
        PlanKind{"level selection", IsLevelSelection, LevelSelectionPlan},
        PlanKind{"transport", IsTransportLevel, TransportPlan},
        PlanKind{"bush field", IsBushFieldLevel, BushFieldPlan},
        PlanKind{"ploughing", IsGameplayLevel, PloughingPlan},
    };
    return kinds;
}

}  // namespace app::autopilot
