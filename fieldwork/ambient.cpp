#include "fieldwork/ambient.h"

#include "platform/data/registry.h"

namespace game {

void Rotate_::Update() { transform().Rotate({0, yAmount, 0}); }

void RegisterAmbientTypes(eng::TypeRegistry& registry) {
    registry.Register<Rotate_>("Rotate_").Field("yAmount", &Rotate_::yAmount);
}

}  // namespace game
