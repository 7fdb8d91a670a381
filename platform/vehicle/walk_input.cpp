#include "platform/vehicle/walk_input.h"

#include "platform/data/registry.h"
#include "platform/physics/character.h"
#include "platform/ui/joystick.h"

namespace eng {

void JoystickWalkInput::FixedUpdate() {
    auto* character = gameObject().GetComponent<WalkingCharacter>();
    Joystick* stick = joystick.get();
    // A switched-off character keeps the still input it was left with.
    if (!character || !stick || !character->enabled()) return;
    character->SetMoveInput(stick->value());
}

void RegisterWalkInputTypes(TypeRegistry& registry) {
    registry.Register<JoystickWalkInput>("JoystickWalkInput").Field("joystick", &JoystickWalkInput::joystick);
}

}  // namespace eng
