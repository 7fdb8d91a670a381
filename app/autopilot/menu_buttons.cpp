/*
 * Finds menu buttons by their bindings and holds presses back with two waits: a look kept per
 * MenuLook, and the pilot's nextClickAt, which all paced taps share.
 */
#include "app/autopilot/menu_buttons.h"

#include "app/autopilot/controls.h"
#include "app/screen_controls.h"
#include "platform/ui/widgets.h"

namespace app::autopilot {

eng::Button* FindBoundButton(eng::Engine& engine, const std::string& operation, int argument) {
    eng::Button* found = nullptr;
    for (eng::Button* b : engine.FindObjectsOfType<eng::Button>()) {
        if (!Reachable(b->gameObject())) continue;
        // With argument 3, a binding that carries no number is passed over; with -1 the operation
        // alone decides.
        for (const eng::Binding& bound : b->onClick)
            if (bound.operation == operation && (argument < 0 || (bound.hasArgument && bound.argument == argument)))
                found = b;
    }
    return found;
}

bool TapPaced(Pilot& pilot, eng::Button& button) {
    if (pilot.now() < pilot.nextClickAt) return false;
    // Through Tap, so a recorded run has the menus' presses too and replays from the splash.
    Tap(button.gameObject());
    pilot.nextClickAt = pilot.now() + pilot.settings().nextInterval;
    return true;
}

bool MenuLook::Over(const Pilot& pilot) {
    // Negative means no look has begun: first asked at 10 with menuLook 2, it turns true at 12.
    if (since_ < 0) since_ = pilot.now();
    return pilot.now() >= since_ + pilot.settings().menuLook;
}

bool TapWhenShown::Step(Pilot& pilot) {
    eng::Button* button = FindBoundButton(pilot.engine(), operation_);
    if (!button) {
        look_.Forget();
        return false;
    }
    pilot.SetActivity(activity_);
    // A refused tap is retried on a later step; the look isn't forgotten after a press, so a
    // button that stays is pressed again after nextInterval.
    if (look_.Over(pilot)) TapPaced(pilot, *button);
    return true;
}

}  // namespace app::autopilot
