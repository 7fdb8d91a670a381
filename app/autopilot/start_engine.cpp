/*
 * Presses the engine button when the current car is neither running nor starting, and otherwise
 * leaves the frame to later strategies.
 */
#include "app/autopilot/start_engine.h"

#include "app/autopilot/controls.h"
#include "levelplay/gameplay_manager.h"
#include "platform/vehicle/car_controller.h"

namespace app::autopilot {

bool StartEngine::Step(Pilot& pilot) {
    eng::Engine& engine = pilot.engine();
    game::GameplayManager* level = PlayedLevel(engine);
    if (!level) return false;
    eng::GameObject* button = FindControl(engine, "Engine");
    eng::CarController* car = CurrentCar(*level);
    if (!button || !car) {
        Hold(engine, {});
        pilot.SetActivity("waiting");
        return true;
    }
    const double now = pilot.now();
    if (seenAt_ < 0) seenAt_ = now;
    bool engineOff = !car->engineRunning() && !car->engineStarting();
    // seenAt_ moves to each press: a button seen at 10.0 is pressed after 10.5, and a later press
    // needs over 4 seconds since the last.
    if (engineOff && now - seenAt_ > 0.5 && (!pressed_ || now - seenAt_ > 4)) {
        pilot.Say("pressing the engine button");
        Tap(*button);
        pressed_ = true;
        seenAt_ = now;
    }
    return false;
}

}  // namespace app::autopilot
