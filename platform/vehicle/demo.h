// Small components for the drive demo scene and smoke runs of the headless runner:
// DemoDriver plays the dashboard as a player would (start button, then the gas pedal for a
// while), TriggerLogger writes a log line for every body entering or leaving its volume.
// The game itself does not use them.
#pragma once

#include "platform/core/object.h"

namespace eng {

class Button;
class PointerEvents;

class DemoDriver final : public Behaviour {
public:
    Ref<Button> startButton;     // the dashboard's engine start button
    Ref<PointerEvents> gasButton;  // the held gas pedal
    float startAfter = 0.5f;     // seconds before the start button is pressed
    float gasAfter = 1.5f;       // seconds from the press to holding the gas
    float holdSeconds = 6.0f;    // seconds the gas is held

    void Start() override;

private:
    Routine Drive();
};

class TriggerLogger final : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

class TypeRegistry;
// DemoDriver and TriggerLogger with their designer fields (platform/vehicle/register.cpp).
void RegisterDemoTypes(TypeRegistry& registry);

}  // namespace eng
