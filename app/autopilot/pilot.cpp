/*
 * Holds the frame's engine, settings and time; Begin comes first, because the other methods use
 * pointers that start null.
 */
#include "app/autopilot/pilot.h"

namespace app::autopilot {

void Pilot::Begin(eng::Engine& engine, const Settings& settings) {
    engine_ = &engine;
    settings_ = &settings;
    now_ = engine.time().time;
}

void Pilot::Say(const std::string& text) const {
    if (settings_->verbose) engine_->log().Write(eng::LogLevel::Info, "Autopilot: " + text, now_);
}

void Pilot::SetActivity(const std::string& what) {
    if (what == activity_) return;
    activity_ = what;
    Say(what);
}

void Plan::Step(Pilot& pilot) {
    // Order is priority: strategies after the one that accepts are not asked this frame.
    for (auto& strategy : strategies_)
        if (strategy->Step(pilot)) return;
}

}  // namespace app::autopilot
