#include "app/autopilot.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "app/autopilot/controls.h"
#include "app/autopilot/plans.h"

namespace app {

int AutopilotTractorFromEnvironment() {
    const char* text = std::getenv("FARMSIM_AUTOPILOT_TRACTOR");
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return *end == '\0' && n >= 0 && n < 1000 ? static_cast<int>(n) : 0;
}

void Autopilot::Update(eng::Engine& engine) {
    pilot_.Begin(engine, *this);
    const auto kinds = autopilot::PlanKinds();
    const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const autopilot::PlanKind& k) { return k.Recognise(engine); });
    if (kind == kinds.end()) {
        pilot_.SetActivity("waiting for the level");
        return;
    }
    if (pilot_.complete) return;
    // A new plan only when the screen shows another kind of level: a plan keeps what it has
    // learnt (an engine already started, tiles given up) while its kind stays on.
    if (!plan_ || std::string_view(planKind_) != kind->name) {
        plan_ = kind->Make();
        planKind_ = kind->name;
    }
    plan_->Step(pilot_);
}

void Autopilot::ReleaseAll(eng::Engine& engine) { autopilot::ReleaseAll(engine); }

}  // namespace app
