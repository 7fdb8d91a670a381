#include "app/autopilot/choose_level.h"

#include "app/autopilot/menu_buttons.h"
#include "platform/ui/widgets.h"

namespace app::autopilot {

bool ChooseLevel::Step(Pilot& pilot) {
    eng::Engine& engine = pilot.engine();
    const bool cotton = pilot.settings().cottonSeries;
    const char* pick = cotton ? "Select_Cotton_Level" : "SelectLevel";
    const char* play = cotton ? "Next_Cotton" : "Next";
    eng::Button* mode = FindBoundButton(engine, "SelectMode", cotton ? 1 : 0);
    eng::Button* level = FindBoundButton(engine, pick, pilot.settings().level);
    if (!level) level = FindBoundButton(engine, pick, 0);
    eng::Button* next = FindBoundButton(engine, play);
    if (!mode && !level && !next) return false;
    pilot.SetActivity("choosing a level");
    if (next && picked_) {
        if (TapPaced(pilot, *next)) pilot.Say("plays the level");
        return true;
    }
    if (level) {
        if (TapPaced(pilot, *level)) picked_ = true;
        return true;
    }
    if (mode) TapPaced(pilot, *mode);
    return true;
}

}  // namespace app::autopilot
