#include "fieldwork/ambient.h"

#include <bit>

#include "platform/data/registry.h"

namespace game {

void Rotate_::Update() {
    const auto amount = std::bit_cast<std::uint32_t>(yAmount);
    if (!stepKnown_ || amount != stepAmount_) {
        stepKnown_ = true;
        stepAmount_ = amount;
        step_ = eng::Quaternion::Euler(0, yAmount, 0);
    }
    eng::Transform& t = transform();
    t.SetLocalRotation(t.localRotation() * step_);
}

void RegisterAmbientTypes(eng::TypeRegistry& registry) {
    registry.Register<Rotate_>("Rotate_").Field("yAmount", &Rotate_::yAmount);
}

}  // namespace game
