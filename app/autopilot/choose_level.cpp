/*
 * Works the level selection by deciding afresh, on each call, which press comes next from the
 * buttons it finds: a page turn, the series, the level or play. `picked_` and `turningBack_` carry
 * over what the buttons alone do not tell.
 */
#include "app/autopilot/choose_level.h"

#include "platform/ui/widgets.h"

namespace app::autopilot {

bool ChooseLevel::Step(Pilot& pilot) {
    eng::Engine& engine = pilot.engine();
    const bool cotton = pilot.settings().cottonSeries;
    const char* pick = cotton ? "Select_Cotton_Level" : "SelectLevel";
    const char* play = cotton ? "Next_Cotton" : "Next";
    eng::Button* mode = FindBoundButton(engine, "SelectMode", cotton ? 1 : 0);
    eng::Button* level = FindBoundButton(engine, pick, pilot.settings().level);
    if (!level && !picked_) {
        // The level may be on a later page of the grid: turn on until it shows; past the
        // last page (it is locked) turn back to the first level's page.
        eng::Button* on = turningBack_ ? nullptr : FindBoundButton(engine, "NextPage");
        eng::Button* back = FindBoundButton(engine, "PreviousPage");
        // With three pages and the wanted level on none, the third has no NextPage, so the flag is
        // set and PreviousPage is pressed until the first level shows, where the fallback below
        // takes it.
        if (on || (back && !FindBoundButton(engine, pick, 0))) {
            if (!on) turningBack_ = true;
            if (look_.Over(pilot)) TapPaced(pilot, on ? *on : *back);
            return true;
        }
    }
    if (!level) level = FindBoundButton(engine, pick, 0);
    eng::Button* next = FindBoundButton(engine, play);
    if (!mode && !level && !next) {
        looking_ = Choice::None;
        return false;
    }
    // Play waits for `picked_`, so a play button already on screen is not pressed before a level
    // is chosen.
    const Choice choice = next && picked_ ? Choice::Play : level ? Choice::Level : Choice::Series;
    if (choice != looking_) {
        looking_ = choice;
        look_.Forget();
        pilot.SetActivity(choice == Choice::Series  ? "choosing a series"
                          : choice == Choice::Level ? "choosing a level"
                                                    : "looking at the level");
    }
    if (!look_.Over(pilot)) return true;
    if (choice == Choice::Play) {
        if (TapPaced(pilot, *next)) pilot.Say("plays the level");
    } else if (choice == Choice::Level) {
        if (TapPaced(pilot, *level)) picked_ = true;
    } else if (mode) {
        TapPaced(pilot, *mode);
    }
    return true;
}

}  // namespace app::autopilot
