/*
 * Logs numbered lines from a coroutine started on enable, turns an object a little each frame, and
 * registers both components with the fields that files may set.
 */
#include "platform/data/diagnostics.h"

#include <cstdio>

#include "platform/data/registry.h"

namespace eng {

void Heartbeat::OnEnable() { StartRoutine(Beat()); }

Routine Heartbeat::Beat() {
    // `beats_` outlives the coroutine and OnEnable does not reset it, so `repeats` limits the
    // lines over the component's whole life.
    while (repeats <= 0 || beats_ < repeats) {
        // Zero or negative intervals become 0.01 s, so each pass still waits.
        co_await Wait(interval > 0 ? interval : 0.01f);
        ++beats_;
        std::string line = message + " " + std::to_string(beats_);
        if (watched) {
            Vector3 p = watched->transform().position();
            char where[96];
            std::snprintf(where, sizeof where, " (at %.2f %.2f %.2f, yaw %.1f)", p.x, p.y, p.z,
                          watched->transform().eulerAngles().y);
            line += where;
        }
        Log::Info(line);
    }
}

void Spin::Update() { transform().Rotate(degreesPerSecond * Time::deltaTime()); }

void RegisterDiagnosticTypes(TypeRegistry& registry) {
    registry.Register<Heartbeat>("Heartbeat")
        .Field("message", &Heartbeat::message)
        .Field("interval", &Heartbeat::interval)
        .Field("repeats", &Heartbeat::repeats)
        .Field("watched", &Heartbeat::watched);
    registry.Register<Spin>("Spin").Field("degreesPerSecond", &Spin::degreesPerSecond);
}

}  // namespace eng
