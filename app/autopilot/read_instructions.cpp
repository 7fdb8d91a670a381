/*
 * Records each line of the instruction panel, lets go of the controls and taps Next at the set
 * pace, taking the frame while the panel is visible.
 */
#include "app/autopilot/read_instructions.h"

#include <algorithm>

#include "app/autopilot/controls.h"
#include "levelplay/gameplay_manager.h"
#include "platform/ui/widgets.h"

namespace app::autopilot {

bool ReadInstructions::Step(Pilot& pilot) {
    game::GameplayManager* level = PlayedLevel(pilot.engine());
    if (!level || !Visible(level->MissionStartInstructions)) {
        panelWasUp_ = false;
        panelSeenAt_ = -1;
        return false;
    }
    if (level->StartMissionInstructionsText) {
        const std::string& text = level->StartMissionInstructionsText->text;
        // A line counts as new when its text changes or the panel has just come up, so the same
        // text is recorded again after a reopening.
        if (!panelWasUp_ || text != lastLine_) {
            pilot.lines.push_back(text);
            lastLine_ = text;
            pilot.Say("reads \"" + text + "\"");
        }
        panelWasUp_ = true;
    }
    ReleaseAll(pilot.engine());
    pilot.SetActivity("reading the instructions");

    const double now = pilot.now();
    if (panelSeenAt_ < 0) {
        panelSeenAt_ = now;
        // The larger time is kept, so a longer wait left by an earlier tap is not cut short.
        pilot.nextClickAt = std::max(pilot.nextClickAt, now + pilot.settings().nextInterval);
    }
    if (now < pilot.nextClickAt) return true;
    eng::GameObject* next = FindControl(pilot.engine(), "Next", level->MissionStartInstructions.get());
    if (!next) return true;
    Tap(*next);
    pilot.nextClickAt = now + pilot.settings().nextInterval;
    return true;
}

}  // namespace app::autopilot
