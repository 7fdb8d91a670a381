// A farm machine's working effect, shown while the machine is in the field (MachineParticles).
// The drone's dust is the drone's own (vehicles/dust.h).
#pragma once

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

// Shows `Particles` while the machine is inside a "CropsField" volume and tells the hub.
class MachineParticles : public eng::Behaviour {
public:
    static inline eng::Ref<MachineParticles> instance;  // set when it starts

    eng::Ref<eng::GameObject> Particles;

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterEffectTypes(eng::TypeRegistry& registry);

}  // namespace game
