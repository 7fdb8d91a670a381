/*
 * Passes the caller's registry first to the physics components' registration, then to the
 * character's, keeping nothing itself.
 */
#include "platform/physics/register.h"

#include "platform/physics/character.h"
#include "platform/physics/physics.h"

namespace eng {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    RegisterPhysicsComponentTypes(registry);
    RegisterCharacterTypes(registry);
}

}  // namespace eng
