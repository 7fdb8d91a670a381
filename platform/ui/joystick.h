// The on-screen joystick: a round pad whose knob the player drags; its value is the knob's
// offset from the centre as a vector of length at most 1 (x right, y up the screen). A
// pointer held on it (through the pointer router) and the desktop player's keys set it;
// JoystickWalkInput walks the farmer with it.
#pragma once

#include "platform/core/math.h"
#include "platform/ui/drag_target.h"
#include "platform/ui/widgets.h"

namespace eng {

class Joystick final : public DragTarget {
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

    // A press inside the pad's rectangle pulls the knob to it, and the knob follows the
    // pointer (also beyond the pad, cut to its rim) until it is let go.
    bool TakeHold(float x, float y, float screenWidth, float screenHeight) override;
    void Follow(float x, float y, float screenWidth, float screenHeight) override;
    void LetGo() override { Release(); }

private:
    Vector2 value_;
};

// The joystick's value for a pointer at (x, y) over its rectangle: the offset from the centre
// in half-sizes, y up, cut to length 1.
Vector2 JoystickValueAt(const ScreenRect& rect, float x, float y);

// The joystick with its designer fields (platform/ui/register.cpp).
void RegisterJoystickTypes(TypeRegistry& registry);

}  // namespace eng
