/*
 * Handles one visit to the pump: a single choice to buy or cancel, then a tap each second on
 * whatever button remains until the panel goes. When the panel is not visible, pumpSeenAt_ is
 * reset, and that is what makes the next visit choose again.
 */
#include "app/autopilot/refuel.h"

#include <cstdlib>

#include "app/autopilot/controls.h"
#include "levelplay/gameplay_manager.h"
#include "platform/ui/widgets.h"

namespace app::autopilot {

namespace {

// The cash the pump asks a player to hold before it fills the tank.
constexpr int kFuelCash = 100;

// A missing text counts as no cash; atoi reads the leading digits and gives 0 when there are none,
// so "250" is 250.
int ParseCash(const eng::Ref<eng::Text>& text) {
    if (!text) return 0;
    return std::atoi(text->text.c_str());
}

}  // namespace

bool Refuel::Step(Pilot& pilot) {
    game::GameplayManager* level = PlayedLevel(pilot.engine());
    if (!level || !Visible(level->PetrolfullingPanel)) {
        pumpSeenAt_ = -1;
        return false;
    }
    eng::Engine& engine = pilot.engine();
    eng::GameObject& panel = *level->PetrolfullingPanel;
    ReleaseAll(engine);
    pilot.SetActivity("at the petrol pump");

    const double now = pilot.now();
    if (pumpSeenAt_ < 0) {
        pumpSeenAt_ = now;
        pilot.nextClickAt = now + pilot.settings().nextInterval;
        choiceMade_ = false;
    }
    if (now < pilot.nextClickAt) return true;
    // Set before any tap, so a frame that finds no button also waits a second before looking
    // again.
    pilot.nextClickAt = now + 1.0;
    if (!choiceMade_) {
        choiceMade_ = true;
        const int cash = ParseCash(level->DriveCashText);
        // With enough cash but no Next button, control falls through to Back.
        if (pilot.settings().buyFuel && cash >= kFuelCash) {
            if (eng::GameObject* buy = FindControl(engine, "Next", &panel)) {
                pilot.Say("buys fuel (cash " + std::to_string(cash) + ")");
                Tap(*buy);
                return true;
            }
        }
        if (eng::GameObject* cancel = FindControl(engine, "Back", &panel)) {
            pilot.Say("leaves the pump without fuel (cash " + std::to_string(cash) + ")");
            Tap(*cancel);
            return true;
        }
    }
    // Whatever the panel still offers (a notice's OK): close it.
    if (eng::GameObject* back = FindControl(engine, "Back", &panel))
        Tap(*back);
    else if (eng::GameObject* ok = FindControl(engine, "Next", &panel))
        Tap(*ok);
    return true;
}

}  // namespace app::autopilot
