/*
 * Steers the garage towards one target number: a tap right or left moves the display and the count
 * together, and once they match the tractor is bought or selected. Giving up changes the target to
 * 0, so the same browsing code walks back to the first tractor.
 */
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

}  // namespace

bool ChooseTractor::Step(Pilot& pilot) {
    game::VehicleSelection* garage = game::VehicleSelection::instance.get();
    // The garage instance is shared by all engines in the process, so one belonging to another
    // engine is turned away by its serial.
    if (!garage || garage->gameObject().engine().serial() != pilot.engine().serial() ||
        !garage->gameObject().activeInHierarchy())
        return false;
    eng::Engine& engine = pilot.engine();
    pilot.SetActivity("choosing a tractor");
    if (!Visible(garage->LeftBtn)) shown_ = 0;  // the first tractor: nothing to its left
    if (shown_ != lookedAt_) {
        lookedAt_ = shown_;
        look_.Forget();
    }
    if (!look_.Over(pilot)) return true;
    const int wanted = gaveUp_ ? 0 : pilot.settings().tractor;

    if (shown_ < wanted) {
        // The count moves only when the tap went through; counting a tap still held back by the
        // pacing would put it ahead of the display.
        if (eng::Button* right = FindBoundButton(engine, "RightBtnFun"); right && TapPaced(pilot, *right)) ++shown_;
        if (!FindBoundButton(engine, "RightBtnFun")) gaveUp_ = true;  // fewer tractors than asked for
        return true;
    }
    if (shown_ > wanted) {
        if (eng::Button* left = FindBoundButton(engine, "LeftBtnFun"); left && TapPaced(pilot, *left)) --shown_;
        return true;
    }
    if (eng::Button* buy = FindBoundButton(engine, "BuyBtn")) {
        const int cash = NumberIn(garage->EarningText ? garage->EarningText->text : "");
        const int price = NumberIn(garage->PriceText ? garage->PriceText->text : "");
        // Cash equal to the price is enough: 1500 buys at 1500, 1499 gives up.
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
