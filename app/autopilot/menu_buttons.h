// The menus' buttons as a player finds them: by what they do (the operation a button is
// bound to, and its number for the level buttons), a player's look at what a menu shows
// before pressing, and a strategy that taps one whenever it can be reached, at a player's
// pace.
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

// A player's look at what a menu shows now, before pressing anything there: Over is false
// for Settings::menuLook seconds of game time from the first frame it is asked, then true
// until Forget, which the next screen or panel calls for a look of its own.
class MenuLook {
public:
    bool Over(const Pilot& pilot);
    void Forget() { since_ = -1; }

private:
    double since_ = -1;
};

// Strategy: whenever the button bound to `operation` can be pressed, look at its screen a
// while and press it.
class TapWhenShown : public Strategy {
public:
    TapWhenShown(std::string operation, std::string activity)
        : operation_(std::move(operation)), activity_(std::move(activity)) {}
    bool Step(Pilot& pilot) override;

private:
    std::string operation_;
    std::string activity_;
    MenuLook look_;
};

}  // namespace app::autopilot
