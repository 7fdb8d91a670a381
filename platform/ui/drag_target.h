// Widgets the player takes hold of and drags, the on-screen joystick and steering wheel among
// them. The pointer router offers each a press before the other widgets; the one that takes
// it follows that pointer until it is let go. Pixels are the widgets' own, y downwards.
#pragma once

#include "platform/core/object.h"

namespace eng {

class DragTarget : public Behaviour {
public:
    // A press at (x, y) on a screen of that size: whether it lands on the target, which then
    // follows the pointer.
    virtual bool TakeHold(float x, float y, float screenWidth, float screenHeight) = 0;
    // The holding pointer moved to (x, y).
    virtual void Follow(float x, float y, float screenWidth, float screenHeight) = 0;
    // The holding pointer was lifted, or taken away.
    virtual void LetGo() = 0;
};

}  // namespace eng
