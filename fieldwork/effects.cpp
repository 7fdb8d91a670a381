#include "fieldwork/effects.h"

#include "levelplay/gameplay_manager.h"
#include "platform/data/registry.h"
#include "vehicles/hover.h"

namespace game {

void MachineParticles::Start() { instance = this; }

void MachineParticles::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().tag != "CropsField") return;
    GameplayManager::instance->isCroping = true;
    Particles->SetActive(true);
}

void MachineParticles::OnTriggerExit(eng::Collider& other) {
    if (other.gameObject().tag != "CropsField") return;
    GameplayManager::instance->isCroping = false;
    Particles->SetActive(false);
}

void DustParticles::Update() {
    if (!DustEmitter || !Engine) return;
    DustEmitter->rateOverTime = MaxEmission * Engine->Power();
    const eng::RaycastHit& g = Engine->Ground();
    eng::Transform& t = DustEmitter->transform();
    t.SetPosition(g.point + g.normal * DustHeightFudge);
    t.LookAt(g.point + g.normal * 10, eng::Vector3::up());
}

void RegisterEffectTypes(eng::TypeRegistry& registry) {
    registry.Register<MachineParticles>("MachineParticles").Field("Particles", &MachineParticles::Particles);
    registry.Register<DustParticles>("DustParticles")
        .Field("DustEmitter", &DustParticles::DustEmitter)
        .Field("Engine", &DustParticles::Engine)
        .Field("MaxEmission", &DustParticles::MaxEmission)
        .Field("DustHeightFudge", &DustParticles::DustHeightFudge);
}

}  // namespace game
