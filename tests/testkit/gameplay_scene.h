// The gameplay scene built in code for the game's tests: the gameplay manager with every
// screen it refers to, and a level on it (the level script with its story points, the
// tractor's arrows and the completion objects). Each object is named after the field that
// refers to it; what a case needs beyond that it adds to the objects made here.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "levelplay/drone_level.h"
#include "fieldwork/arrows.h"
#include "levelplay/coupling.h"
#include "levelplay/farming_complete.h"
#include "levelplay/gameplay_manager.h"
#include "levelplay/level_script.h"
#include "platform/core/engine.h"

namespace testkit {

struct ScreenOptions {
    // The manager's own lifecycle runs (tractor placement, cash labels, analytics); false
    // keeps its object inactive, a hub of references only.
    bool managerRuns = true;
    // "Tractor 0", "Tractor 1" ...: bodies without gravity, placed by the manager's start.
    int tractorTemplates = 3;
    // The screens that start hidden, by field name; every other one starts shown.
    std::set<std::string> hidden = {"FarmerControls",  "Drive_PlayingButtons", "MissionStartInstructions",
                                    "PetrolfullingPanel", "PetrolpumpNotEnoughCash", "PetrolfillingAnim",
                                    "DroneControls",   "SteeringCtrl",         "PausePanel",
                                    "LevelCompletePanel"};
    eng::Vector3 startPosition{12, 0.5f, -30};  // the tractor's start pose
    eng::Vector3 startAngles{0, 135, 0};
    eng::Vector3 fieldPosition{};
};

struct LevelOptions {
    // Where the story points stand.
    eng::Vector3 boarding{};
    eng::Vector3 coupling{};
    eng::Vector3 uncoupling{40, 0, 8};
    eng::Vector3 parking{-5, 0, 60};
    // The story objects that start shown, by field name; every other one starts hidden.
    std::set<std::string> shown = {"TractorTrigger", "DirectionsTowardsField"};
    // True: the tractor's arrow rides on the navigation's arrow object, hidden until the
    // farmer boards, as on the tractors; false: an arrow object of its own, shown.
    bool arrowOnNavigation = false;
    bool withOnFarmingComplete = true;  // the level's completion-objects component
    bool droneLevel = false;            // the level brings a car and a drone (SUVScript)
};

class GameplaySceneBuilder {
public:
    explicit GameplaySceneBuilder(eng::Engine& engine) : engine_(engine) {}

    eng::GameObject& Make(const std::string& name, bool active = true);

    // The gameplay manager, published as the instance, with every screen it refers to.
    game::GameplayManager& Manager(const ScreenOptions& options = {});
    // A level on it: the level script with its lines left empty, its story points, arrows
    // and completion objects.
    game::LevelScript& Level(const LevelOptions& options = {});

    game::TractorArrow* arrow = nullptr;
    game::TractorNavigation* navigation = nullptr;
    eng::GameObject* navigationArrow = nullptr;
    game::OnFarmingComplete* farmingComplete = nullptr;
    eng::GameObject* suv = nullptr;
    eng::GameObject* droneArea = nullptr;

private:
    eng::Engine& engine_;
};

}  // namespace testkit
