// The dust a drone's lift point raises from the ground below it (DustParticles): placed and
// throttled each frame from its HoverEngine's ground contact and power.
#pragma once

#include "platform/core/engine.h"
#include "platform/media/renderers.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class HoverEngine;

// Each frame: the emitter sits on the ground below its engine, facing along the ground's
// normal, and emits by the engine's power (none without ground in reach).
class DustParticles : public eng::Behaviour {
public:
    eng::Ref<eng::ParticleSystem> DustEmitter;
    eng::Ref<HoverEngine> Engine;
    float MaxEmission = 250;       // particles per second at full power
    float DustHeightFudge = 0.5f;  // metres above the ground point along its normal

    void Update() override;
};

// Registers DustParticles with its fields, for scene files.
void RegisterDustTypes(eng::TypeRegistry& registry);

}  // namespace game
