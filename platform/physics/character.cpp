/*
 * Drives a capsule body from a stored move vector. SetMoveInput keeps the vector, and each
 * FixedUpdate turns it into a horizontal velocity on the body and rotates the object towards it.
 * Awake has to run first, because it finds or adds the body that FixedUpdate uses. The vector
 * stays in force from step to step until it is replaced or OnDisable clears it.
 */
#include "platform/physics/character.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/data/registry.h"
#include "platform/physics/physics.h"

namespace eng {

void WalkingCharacter::SetMoveInput(Vector2 input) {
    float m = input.magnitude();
    // Shorter vectors pass unchanged, so a half-pushed stick walks slower: (1, 1) becomes about
    // (0.71, 0.71), while (0.3, 0) stays.
    input_ = m > 1.0f ? input * (1.0f / m) : input;
}

void WalkingCharacter::Awake() {
    GameObject& go = gameObject();
    if (!go.GetComponent<CapsuleCollider>()) {
        auto& capsule = go.AddComponent<CapsuleCollider>();
        capsule.radius = 0.35f;
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
    }
    // Walking speed is set outright each step; ground friction would only eat into it.
    for (CapsuleCollider* c : go.GetComponents<CapsuleCollider>()) c->friction = 0;
    Rigidbody* body = go.GetComponent<Rigidbody>();
    if (!body) {
        body = &go.AddComponent<Rigidbody>();
        body->mass = 70.0f;
    }
    body->SetFreezeRotation(true);
    body_ = Ref<Rigidbody>(body);
}

void WalkingCharacter::FixedUpdate() {
    Rigidbody* body = body_.get();
    if (!enabled() || !body || body->isKinematic) return;
    Vector3 dir{input_.x, 0, input_.y};
    if (Transform* v = view.get()) {
        float yaw = v->eulerAngles().y;
        dir = Quaternion::Euler(0, yaw, 0) * dir;
    }
    desired_ = dir * walkSpeed;
    Vector3 v = body->velocity();
    // Gravity keeps the vertical part; the walk sets the rest.
    body->SetVelocity({desired_.x, v.y, desired_.z});
    // Without input there is no direction to look along, so the last heading is kept.
    if (dir.sqrMagnitude() > 1e-6f) {
        Quaternion want = Quaternion::LookRotation({dir.x, 0, dir.z});
        Quaternion now = transform().rotation();
        float step = turnSpeed * Time::fixedDeltaTime();
        Quaternion turned = Quaternion::RotateTowards(now, want, step);
        // A negligible turn is not written, so walking straight leaves the rotation untouched.
        if (!Approximately(turned, now, 1e-6f)) transform().SetRotation(turned);
    }
}

void WalkingCharacter::OnDisable() {
    input_ = {};
    desired_ = {};
}

void RegisterCharacterTypes(TypeRegistry& registry) {
    registry.Register<WalkingCharacter>("WalkingCharacter")
        .Field("walkSpeed", &WalkingCharacter::walkSpeed)
        .Field("turnSpeed", &WalkingCharacter::turnSpeed)
        .Field("view", &WalkingCharacter::view);
}

}  // namespace eng
