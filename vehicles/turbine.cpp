/*
 * Spins a turbine about its own y axis at a speed taken each frame from a lift point's power and a
 * movement engine's thrust.
 */
#include "vehicles/turbine.h"

#include <algorithm>
#include <cmath>

#include "platform/data/registry.h"
#include "vehicles/hover.h"

namespace game {

float TurbineRotation::CurrentRPM() const {
    float p = HoverEngine ? HoverEngine->Power() : 0.0f;
    float t = MoveEngine ? std::fabs(MoveEngine->Thrust) : 0.0f;
    // The stronger source wins and reverse counts like forward: power 0.3 with Thrust -1 gives
    // MaxRPM. An unset engine counts as 0.
    float x = std::clamp(std::max(p, t), 0.0f, 1.0f);
    return MinRPM + (MaxRPM - MinRPM) * x;
}

void TurbineRotation::Update() {
    // 6 degrees a second is one revolution a minute.
    transform().Rotate({0, CurrentRPM() * 6 * eng::Time::deltaTime(), 0});
}

void RegisterTurbineTypes(eng::TypeRegistry& registry) {
    registry.Register<TurbineRotation>("TurbineRotation")
        .Field("HoverEngine", &TurbineRotation::HoverEngine)
        .Field("MoveEngine", &TurbineRotation::MoveEngine)
        .Field("MinRPM", &TurbineRotation::MinRPM)
        .Field("MaxRPM", &TurbineRotation::MaxRPM);
}

}  // namespace game
