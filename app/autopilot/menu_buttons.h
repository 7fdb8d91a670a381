// The menus' buttons as a player finds them: by what they do (the operation a button is
// bound to, and its number for the level buttons), and a strategy that taps one whenever it
// can be reached, at a player's pace.
#pragma once

#include <string>

#include "app/autopilot/pilot.h"

namespace eng {
class Button;
}  // namespace eng

namespace app::autopilot {

// The reachable button bound to `operation` (with `argument`, when not negative); the latest
// made wins, as the one drawn on top. Null when none can be pressed now.
eng::Button* FindBoundButton(eng::Engine& engine, const std::string& operation, int argument = -1);

// Taps a paced button press: false while the pilot's hand is still on its last tap.
bool TapPaced(Pilot& pilot, eng::Button& button);

// Strategy: whenever the button bound to `operation` can be pressed, press it.
class TapWhenShown : public Strategy {
public:
    TapWhenShown(std::string operation, std::string activity)
        : operation_(std::move(operation)), activity_(std::move(activity)) {}
    bool Step(Pilot& pilot) override;

private:
    std::string operation_;
    std::string activity_;
};

}  // namespace app::autopilot
