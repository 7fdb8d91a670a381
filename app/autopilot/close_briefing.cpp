#include "app/autopilot/close_briefing.h"

#include "app/autopilot/controls.h"
#include "levelplay/typewriter.h"
#include "platform/ui/widgets.h"

namespace app::autopilot {

namespace {

// A player gives the objective a moment after it has typed out.
constexpr double kReadSeconds = 1.0;

}  // namespace

bool CloseBriefing::Step(Pilot& pilot) {
    eng::Engine& engine = pilot.engine();
    game::BriefingScreen* screen = nullptr;
    for (auto* s : engine.FindObjectsOfType<game::BriefingScreen>())
        if (s->gameObject().activeInHierarchy()) screen = s;
    if (!screen) {
        seenAt_ = -1;
        return false;
    }
    ReleaseAll(engine);
    pilot.SetActivity("reading the briefing");
    const double now = pilot.now();
    if (seenAt_ < 0) seenAt_ = now;
    // Wait while the objective is still typing: its label grows until it is whole.
    if (auto* writer = screen->gameObject().GetComponent<game::TypeWriterEffects>()) {
        if (writer->LevelObjectiveText && writer->LevelObjectiveText->text != lastShown_) {
            lastShown_ = writer->LevelObjectiveText->text;
            seenAt_ = now;
        }
    }
    if (now - seenAt_ < kReadSeconds || now < pilot.nextClickAt) return true;
    if (eng::GameObject* play = FindControl(engine, "Next", &screen->gameObject())) {
        pilot.Say("closes the briefing");
        Tap(*play);
        pilot.nextClickAt = now + pilot.settings().nextInterval;
    }
    return true;
}

}  // namespace app::autopilot
