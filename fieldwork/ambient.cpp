#include "fieldwork/ambient.h"

#include <cstdint>
#include <cstring>

#include "platform/data/registry.h"

namespace game {

void Rotate_::Update() {
    // The float's bits (std::bit_cast is missing from the browser build's library).
    std::uint32_t amount;
    std::memcpy(&amount, &yAmount, sizeof amount);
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
