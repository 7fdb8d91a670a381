#include "platform/physics/character.h"

#include "platform/physics/physics.h"

namespace eng {

void WalkingCharacter::SetMoveInput(Vector2 input) {
    float m = input.magnitude();
    input_ = m > 1.0f ? input * (1.0f / m) : input;
}
void WalkingCharacter::Awake() {}
void WalkingCharacter::FixedUpdate() {}
void WalkingCharacter::OnDisable() { input_ = {}; }

}  // namespace eng
