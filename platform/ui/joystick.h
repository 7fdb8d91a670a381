// The on-screen joystick: a round pad whose knob the player drags; its value is the knob's
// offset from the centre as a vector of length at most 1 (x right, y up the screen). The
// desktop player's pointer drag and keys set it; JoystickWalkInput walks the farmer with it.
#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {

class Joystick final : public Behaviour {
public:
    float deadZone = 0.1f;  // fraction of the radius that still reads as centred

    Vector2 value() const { return value_; }
    // The knob pulled to `v`; a longer vector is cut to length 1.
    void SetValue(Vector2 v) {
        float m = v.magnitude();
        if (m > 1) v = v * (1 / m);
        value_ = m < deadZone ? Vector2{} : v;
    }
    void Release() { value_ = {}; }
    // A hidden joystick lets go, so the farmer never walks on by himself.
    void OnDisable() override { Release(); }

private:
    Vector2 value_;
};

}  // namespace eng
