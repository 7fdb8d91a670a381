/*
 * Turns a pointer's pixel into the stick's value. A press must land inside the pad's rectangle to
 * take hold, while later moves count wherever they go; both pass through JoystickValueAt and then
 * SetValue, which applies the dead zone.
 */
#include "platform/ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/data/registry.h"

namespace eng {

bool Joystick::TakeHold(float x, float y, float screenWidth, float screenHeight) {
    const auto* layout = gameObject().GetComponent<RectLayout>();
    if (!layout) return false;
    const ScreenRect rect = layout->ScreenRectangle(screenWidth, screenHeight);
    if (!rect.Contains(x, y)) return false;
    SetValue(JoystickValueAt(rect, x, y));
    return true;
}

void Joystick::Follow(float x, float y, float screenWidth, float screenHeight) {
    if (const auto* layout = gameObject().GetComponent<RectLayout>())
        SetValue(JoystickValueAt(layout->ScreenRectangle(screenWidth, screenHeight), x, y));
}

Vector2 JoystickValueAt(const ScreenRect& r, float x, float y) {
    // Half-sizes of at least 1 keep an empty rectangle from dividing by zero. A 200 x 200 pad at
    // (0, 0) reads (150, 50) as (0.5, 0.5).
    float hw = std::max(1.0f, r.width * 0.5f), hh = std::max(1.0f, r.height * 0.5f);
    Vector2 v{(x - (r.x + hw)) / hw, -(y - (r.y + hh)) / hh};
    float m = std::sqrt(v.x * v.x + v.y * v.y);
    return m > 1 ? v * (1 / m) : v;
}

void RegisterJoystickTypes(TypeRegistry& registry) {
    registry.Register<Joystick>("Joystick").Field("deadZone", &Joystick::deadZone);
}

}  // namespace eng
