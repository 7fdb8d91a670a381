// The autopilot: plays the game from what is on screen, through the player's own controls.
// It reads the panels, texts, progress bar, guidance arrows, the dashboard and the things in
// the 3D view, and answers only with button clicks, held-button presses, the on-screen
// joystick, the drawn steering wheel and the tilt, the way the desktop player's input does. What it does for each kind of level is
// a plan of small strategies in app/autopilot/ (the list of plans: plans.cpp). Used by
// `farmsim --autoplay`, `farmsim --headless --autoplay` and the end-to-end tests.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/pilot.h"
#include "platform/core/engine.h"

namespace app {

// The settings (nextInterval, menuLook, buyFuel, verbose, trace ...) are its public fields.
class Autopilot : public autopilot::Settings {
public:
    // Call once per frame, before Engine::Frame.
    void Update(eng::Engine& engine);

    // The level-complete panel is on screen; the pilot has let go of every control.
    bool levelComplete() const { return pilot_.complete; }
    // What the pilot is doing now, for logs and tests ("reading", "walking", "driving" ...).
    const std::string& activity() const { return pilot_.activity(); }
    // Every line the instruction panel showed, in the order shown.
    const std::vector<std::string>& panelLines() const { return pilot_.lines; }
    // The highest progress bar value seen.
    float bestProgress() const { return pilot_.bestProgress; }

    // Lets go of the joystick and every held driving button.
    void ReleaseAll(eng::Engine& engine);

private:
    autopilot::Pilot pilot_;
    const char* planKind_ = nullptr;  // the name of the kind of level the plan is for
    std::optional<autopilot::Plan> plan_;
};

// The garage's tractor the built-in player is to take, from FARMSIM_AUTOPILOT_TRACTOR (a
// number from 0; bought on the way when the cash covers it); 0 when unset or not a number.
int AutopilotTractorFromEnvironment();

}  // namespace app
