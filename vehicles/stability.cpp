#include "vehicles/stability.h"

#include "platform/data/registry.h"
#include "platform/physics/physics.h"

namespace game {

void FlipHelper::Update() {
    eng::Transform& t = transform();
    float now = eng::Time::time();
    if (t.up().y > 0) {
        m_LastTimeUp = now;
        return;
    }
    if (now - m_LastTimeUp > MaxFlippedTime) {
        // Upright 2 m higher, heading kept; the velocity is left as it is.
        t.SetPosition(t.position() + eng::Vector3{0, 2, 0});
        t.SetRotation(eng::Quaternion::Euler(0, t.eulerAngles().y, 0));
    }
}

namespace {
constexpr eng::Vector3 kTurnedGravity{0, 0, 9.81f};
constexpr eng::Vector3 kNormalGravity{0, -9.81f, 0};
}  // namespace

void GravityRotator::OnTriggerEnter(eng::Collider&) {
    eng::Physics::SetGravity(kTurnedGravity);
    turned_ = true;
}

void GravityRotator::OnTriggerExit(eng::Collider&) {
    eng::Physics::SetGravity(kNormalGravity);
    turned_ = false;
}

void GravityRotator::OnDisable() {
    // Gravity that another zone has since set back, or turned again itself, is theirs.
    if (turned_ && eng::Physics::gravity() == kTurnedGravity) eng::Physics::SetGravity(kNormalGravity);
    turned_ = false;
}

void RegisterStabilityTypes(eng::TypeRegistry& registry) {
    registry.Register<FlipHelper>("FlipHelper").Field("MaxFlippedTime", &FlipHelper::MaxFlippedTime);
    registry.Register<GravityRotator>("GravityRotator");
}

}  // namespace game
