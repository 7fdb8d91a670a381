// JoystickWalkInput: walks the farmer with the on-screen joystick. Each fixed step it hands
// the joystick's value to the WalkingCharacter on its own object as that character's move
// input. It lives here, beside the driving input, because this module sees both the screen
// widgets and physics, which must not see each other.
#pragma once

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {

class Joystick;

// List it before the WalkingCharacter on the object: components step in the order they
// were made, so the character then walks with the value the joystick has in that same step.
class JoystickWalkInput final : public Behaviour {
public:
    Ref<Joystick> joystick;  // none: the character is left to other input (the keys)

    void FixedUpdate() override;
};

class TypeRegistry;
// JoystickWalkInput with their designer fields (platform/vehicle/register.cpp).
void RegisterWalkInputTypes(TypeRegistry& registry);

}  // namespace eng
