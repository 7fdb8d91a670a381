// Strategy: in the garage, look at the first tractor, turn the view round it with a drag
// and watch it turn on, browse to the tractor the settings ask for, buy it when it is not
// owned and the cash shown covers its price (BUY, then YES on the confirmation and OK on
// the unlock panel), and select it; a tractor out of reach gives way to the first one,
// which is always owned.
#pragma once

#include "app/autopilot/menu_buttons.h"
#include "app/autopilot/pilot.h"

namespace eng {
class Button;
}  // namespace eng

namespace app::autopilot {

class ChooseTractor : public Strategy {
public:
    bool Step(Pilot& pilot) override;

private:
    int shown_ = 0;          // the tractor on display, counted from the first by the taps
    bool gaveUp_ = false;    // the wanted tractor cannot be bought
    int lookedAt_ = -1;      // the tractor the look is at
    MenuLook look_;          // at each tractor as it comes up
    // The drag round the first tractor: not begun, held since `dragFrom_`, or let go at it.
    enum class Drag { NotYet, Held, LetGo, Done } drag_ = Drag::NotYet;
    double dragFrom_ = 0;
    // Turns the view; true while the drag and the watching after it go on.
    bool DragView(Pilot& pilot);
    // A panel of the purchase is looked at before `answer` on it is pressed.
    bool LookedAtPanel(Pilot& pilot, const eng::Button* answer);
    const eng::Button* panel_ = nullptr;
    MenuLook panelLook_;
};

}  // namespace app::autopilot
