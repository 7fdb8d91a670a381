// The field introduction: FieldInfoTrigger, the information point at the field's entrance
// that holds the tractor and starts the level's introduction animation, and
// FieldIntroAnimFunctions on the animated object, whose StartIntro the animation calls at
// its end to bring back the driving view and the field lines. Both belong to the level.
#pragma once

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

// Fires once, for the tractor's hitch only.
class FieldInfoTrigger : public eng::Behaviour {
public:
    void OnTriggerEnter(eng::Collider& other) override;
};

class FieldIntroAnimFunctions : public eng::Behaviour {
public:
    // Called by the introduction animation's own data when it ends.
    void StartIntro();
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterFieldIntroTypes(eng::TypeRegistry& registry);

}  // namespace game
