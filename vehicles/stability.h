// Stability aids: FlipHelper rights a vehicle that has lain tipped over for too long, and
// GravityRotator turns the world's gravity along the forward axis while a body passes its
// volume (the hover craft takes its up from gravity and follows).
#pragma once

#include "platform/core/engine.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

class FlipHelper : public eng::Behaviour {
public:
    float MaxFlippedTime = 5;  // seconds tipped over before the vehicle is righted

    void Update() override;

private:
    float m_LastTimeUp = 0;  // game time of the last upright frame
};

// No tag is tested: any body entering turns gravity, any body leaving restores it. A zone
// switched off or gone with the scene while it holds gravity turned restores it too, since
// no body is told it left: gravity is the physics world's, which outlives every scene.
class GravityRotator : public eng::Behaviour {
public:
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnDisable() override;

private:
    bool turned_ = false;  // this zone turned gravity and no body has left it since
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterStabilityTypes(eng::TypeRegistry& registry);

}  // namespace game
