#include "app/autopilot/choose_tractor.h"

#include <cstdlib>

#include "app/autopilot/controls.h"
#include "app/autopilot/menu_buttons.h"
#include "frontend/garage.h"
#include "platform/ui/widgets.h"

namespace app::autopilot {

namespace {

// The number a label shows after its words ("BUY: 1500" gives 1500).
int NumberIn(const std::string& text) {
    // Reading stops at the first character that is not a digit; a label without digits gives 0.
    const auto at = text.find_first_of("0123456789");
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at);
}

constexpr double kDragSeconds = 0.5;   // how long the finger moves across the view
constexpr double kWatchSeconds = 1.5;  // then how long the view is watched turning on
constexpr float kDragAxis = 0.6f;      // "Mouse X" per frame while it moves

}  // namespace

bool ChooseTractor::DragView(Pilot& pilot) {
    eng::InputState& input = pilot.engine().input();
    switch (drag_) {
        case Drag::NotYet:
            pilot.Say("drags the view round the tractor");
            input.SetMouseButton(0, true);
            dragFrom_ = pilot.now();
            drag_ = Drag::Held;
            return true;
        case Drag::Held:
            if (pilot.now() < dragFrom_ + kDragSeconds) {
                input.SetAxis("Mouse X", kDragAxis);
                return true;
            }
            input.SetAxis("Mouse X", 0);
            input.SetMouseButton(0, false);
            pilot.Say("lets go of the view");
            dragFrom_ = pilot.now();
            drag_ = Drag::LetGo;
            return true;
        case Drag::LetGo:
            if (pilot.now() < dragFrom_ + kWatchSeconds) return true;
            drag_ = Drag::Done;
            return false;
        case Drag::Done: return false;
    }
    return false;
}

bool ChooseTractor::LookedAtPanel(Pilot& pilot, const eng::Button* answer) {
    if (answer != panel_) {
        panel_ = answer;
        panelLook_.Forget();
    }
    return panelLook_.Over(pilot);
}

bool ChooseTractor::Step(Pilot& pilot) {
    game::VehicleSelection* garage = game::VehicleSelection::instance.get();
    if (!garage || garage->gameObject().engine().serial() != pilot.engine().serial() ||
        !garage->gameObject().activeInHierarchy())
        return false;
    eng::Engine& engine = pilot.engine();
    pilot.SetActivity("choosing a tractor");
    // The first tractor: nothing to its left (while the browsing panel is up at all).
    if (Visible(garage->MainSelectionPanel) && !Visible(garage->LeftBtn)) shown_ = 0;
    if (shown_ != lookedAt_) {
        lookedAt_ = shown_;
        look_.Forget();
    }
    if (!look_.Over(pilot)) return true;
    if (DragView(pilot)) return true;
    // The confirmation and the unlock panel of a purchase, answered as they come up.
    if (eng::Button* yes = FindBoundButton(engine, "UnlockYes")) {
        if (LookedAtPanel(pilot, yes) && TapPaced(pilot, *yes))
            pilot.Say("confirms buying tractor " + std::to_string(shown_));
        return true;
    }
    if (eng::Button* ok = FindBoundButton(engine, "InfoPanelOkButton")) {
        if (LookedAtPanel(pilot, ok) && TapPaced(pilot, *ok)) pilot.Say("closes the unlock panel");
        return true;
    }
    const int wanted = gaveUp_ ? 0 : pilot.settings().tractor;

    if (shown_ < wanted) {
        if (eng::Button* right = FindBoundButton(engine, "RightBtnFun"); right && TapPaced(pilot, *right)) ++shown_;
        // Fewer tractors than asked for; the last one hides the button once it is on show.
        if (shown_ < wanted && !FindBoundButton(engine, "RightBtnFun")) gaveUp_ = true;
        return true;
    }
    if (shown_ > wanted) {
        if (eng::Button* left = FindBoundButton(engine, "LeftBtnFun"); left && TapPaced(pilot, *left)) --shown_;
        return true;
    }
    if (eng::Button* buy = Visible(garage->buyBtn) ? garage->buyBtn->GetComponent<eng::Button>() : nullptr) {
        const int cash = NumberIn(garage->EarningText ? garage->EarningText->text : "");
        const int price = NumberIn(garage->PriceText ? garage->PriceText->text : "");
        if (cash < price) {
            pilot.Say("cannot afford tractor " + std::to_string(shown_) + "; taking the first one");
            gaveUp_ = true;
            return true;
        }
        if (TapPaced(pilot, *buy)) pilot.Say("buys tractor " + std::to_string(shown_) + " for " + std::to_string(price));
        return true;
    }
    if (eng::Button* select = FindBoundButton(engine, "SelectBtn"); select && TapPaced(pilot, *select))
        pilot.Say("drives tractor " + std::to_string(shown_));
    return true;
}

}  // namespace app::autopilot
