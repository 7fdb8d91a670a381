// A farm machine's working effect shown while it is in the field (MachineParticles), and the
// dust a drone's lift point raises from the ground below it (DustParticles).
#pragma once

#include "platform/core/engine.h"
#include "platform/media/renderers.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class HoverEngine;

// Shows `Particles` while the machine is inside a "CropsField" volume and tells the hub.
class MachineParticles : public eng::Behaviour {
public:
    static inline eng::Ref<MachineParticles> instance;  // set when it starts

    eng::Ref<eng::GameObject> Particles;

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
};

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

// Registers this file's components with their fields and operations, for scene files.
void RegisterEffectTypes(eng::TypeRegistry& registry);

}  // namespace game
