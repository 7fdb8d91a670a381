// Field tiles: Plowing_Trigger (the worked ground shows once the machine has passed) and
// Tile_Trigger (the tile disappears). Each counts once into the level's field progress;
// the first machine contact after the target is reached declares the field complete.
#pragma once

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class Plowing_Trigger : public eng::Behaviour {
public:
    void OnTriggerEnter(eng::Collider& other) override;
};

class Tile_Trigger : public eng::Behaviour {
public:
    void OnTriggerEnter(eng::Collider& other) override;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterPloughingTypes(eng::TypeRegistry& registry);

}  // namespace game
