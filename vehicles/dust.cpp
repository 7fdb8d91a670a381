/*
 * Ties one particle emitter to one lift point, reading the power and ground contact that
 * HoverEngine stored in its latest physics step.
 */
#include "vehicles/dust.h"

#include "platform/data/registry.h"
#include "vehicles/hover.h"

namespace game {

void DustParticles::Update() {
    if (!DustEmitter || !Engine) return;
    DustEmitter->rateOverTime = MaxEmission * Engine->Power();
    const eng::RaycastHit& g = Engine->Ground();
    eng::Transform& t = DustEmitter->transform();
    t.SetPosition(g.point + g.normal * DustHeightFudge);
    // The target lies on the same normal, so the emitter faces away from the ground while
    // DustHeightFudge is below 10.
    t.LookAt(g.point + g.normal * 10, eng::Vector3::up());
}

void RegisterDustTypes(eng::TypeRegistry& registry) {
    registry.Register<DustParticles>("DustParticles")
        .Field("DustEmitter", &DustParticles::DustEmitter)
        .Field("Engine", &DustParticles::Engine)
        .Field("MaxEmission", &DustParticles::MaxEmission)
        .Field("DustHeightFudge", &DustParticles::DustHeightFudge);
}

}  // namespace game
