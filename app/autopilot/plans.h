// The autopilot's plans, one per kind of level, and the one list that names them. A plan is
// made fresh by its kind's Make when the pilot first sees that kind of level on screen.
#pragma once

#include <span>

#include "app/autopilot/pilot.h"

namespace app::autopilot {

struct PlanKind {
    const char* name;
    // Whether this kind of level is what the screen shows now.
    bool (*Recognise)(eng::Engine& engine);
    Plan (*Make)();
};

// Every kind, in the order they are tried.
std::span<const PlanKind> PlanKinds();

// The plans, one file each.
bool IsGameplayLevel(eng::Engine& engine);
// The first steps of every field level's plan (tiles, bushes, drone): finish when the panel
// is up, wait out a pause, watch the field's bar, close the briefing, read the lines.
Plan FieldLevelOpening();
Plan PloughingPlan();
// The screens before a level (menu_plans.cpp).
bool IsMainMenu(eng::Engine& engine);
bool IsGarage(eng::Engine& engine);
bool IsLevelSelection(eng::Engine& engine);
Plan MainMenuPlan();
Plan GaragePlan();
Plan LevelSelectionPlan();
bool IsBushFieldLevel(eng::Engine& engine);
Plan BushFieldPlan();
bool IsDroneLevel(eng::Engine& engine);
Plan DronePlan();
bool IsTransportLevel(eng::Engine& engine);
Plan TransportPlan();

}  // namespace app::autopilot
