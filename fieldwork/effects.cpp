/*
 * Keeps two things in step with the machine's contact with a field volume: the hub's isCroping
 * flag and the Particles object. Entering sets both and leaving clears both.
 */
#include "fieldwork/effects.h"

#include "levelplay/gameplay_manager.h"
#include "platform/data/registry.h"
#include "platform/physics/physics.h"

namespace game {

void MachineParticles::Start() { instance = this; }

void MachineParticles::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().tag != "CropsField") return;
    GameplayManager::instance->isCroping = true;
    Particles->SetActive(true);
}

void MachineParticles::OnTriggerExit(eng::Collider& other) {
    // The same tag test as on entry, so leaving some other volume does not stop the effect.
    if (other.gameObject().tag != "CropsField") return;
    GameplayManager::instance->isCroping = false;
    Particles->SetActive(false);
}

void RegisterEffectTypes(eng::TypeRegistry& registry) {
    registry.Register<MachineParticles>("MachineParticles").Field("Particles", &MachineParticles::Particles);
}

}  // namespace game
