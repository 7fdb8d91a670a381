/*
 * Holds an animated figure's hands and feet on points in the scene through the animator's inverse
 * kinematics. Awake finds the animator once; each IK pass then sets how strongly the limbs are
 * held and where they should go. The points are read afresh on every pass, so the limbs follow
 * points that move. Registration adds the four nested points through custom setters, since they
 * sit in a record inside the component.
 */
#include "vehicles/driver_limbs.h"

#include "platform/data/registry.h"


namespace game {

using eng::AvatarIKGoal;

// The animator is cached here, so player must be set beforehand; with no player the IK pass does
// nothing.
void ikpointsanim::Awake() {
    if (player) animator = player->gameObject().GetComponent<eng::Animator>();
}

void ikpointsanim::OnAnimatorIK(int) {
    // Looked up again on each pass, so that disabling the player's animator, or its object, stops
    // the work at once.
    eng::Animator* own = player ? player->gameObject().GetComponent<eng::Animator>() : nullptr;
    if (!own || !own->isActiveAndEnabled() || !animator) return;
    eng::Animator& a = *animator;
    // Position and rotation weights go together: 1 holds the limb fully on its goal, 0 leaves it
    // to the animation.
    auto pin = [&](AvatarIKGoal goal, float weight) {
        a.SetIKPositionWeight(goal, weight);
        a.SetIKRotationWeight(goal, weight);
    };
    if (!ikActive) {
        pin(AvatarIKGoal::RightHand, 0);
        return;
    }
    // Governs the hand weights only. The feet are held either way, and the hand goals are still
    // updated below.
    if (useHands) {
        pin(AvatarIKGoal::RightHand, 1);
        pin(AvatarIKGoal::LeftHand, 1);
    }
    pin(AvatarIKGoal::RightFoot, 1);
    pin(AvatarIKGoal::LeftFoot, 1);
    auto aim = [&](AvatarIKGoal goal, const eng::Ref<eng::Transform>& point) {
        // An empty point leaves that goal's position and rotation as they were.
        if (!point) return;
        a.SetIKPosition(goal, point->position());
        a.SetIKRotation(goal, point->rotation());
    };
    aim(AvatarIKGoal::LeftHand, IKPoints.leftHand);
    aim(AvatarIKGoal::RightHand, IKPoints.rightHand);
    aim(AvatarIKGoal::RightFoot, IKPoints.rightFoot);
    aim(AvatarIKGoal::LeftFoot, IKPoints.leftFoot);
}

void RegisterDriverLimbTypes(eng::TypeRegistry& registry) {
    registry.Register<ikpointsanim>("ikpointsanim")
        .Field("player", &ikpointsanim::player)
        .Field("ikActive", &ikpointsanim::ikActive)
        .Field("useHands", &ikpointsanim::useHands);
    // The nested record's four points, written "IKPoints.rightHand" and so on (object ids).
    using Point = eng::Ref<eng::Transform> ikpointsanim::IKPointsClass::*;
    // Pointers to members let one loop register all four points; each setter then writes to the
    // IKPoints of the component it is handed.
    const std::pair<const char*, Point> points[] = {
        {"IKPoints.rightHand", &ikpointsanim::IKPointsClass::rightHand},
        {"IKPoints.leftHand", &ikpointsanim::IKPointsClass::leftHand},
        {"IKPoints.rightFoot", &ikpointsanim::IKPointsClass::rightFoot},
        {"IKPoints.leftFoot", &ikpointsanim::IKPointsClass::leftFoot},
    };
    // The member is copied into the lambda by name: clang cannot capture a structured binding.
    for (const auto& [name, point] : points)
        eng::AddCustomField<ikpointsanim>(registry, "ikpointsanim", name, eng::FieldKind::ObjectRef,
                                          [member = point](ikpointsanim& c, eng::FieldValue&& v) {
                                              // The cast gives null for an empty reference or an
                                              // object that is not a GameObject, and the point is
                                              // then cleared. Otherwise the object's transform is
                                              // stored.
                                              auto* go = dynamic_cast<eng::GameObject*>(std::get<eng::Object*>(v));
                                              c.IKPoints.*member = go ? &go->transform() : nullptr;
                                          });
}

}  // namespace game
