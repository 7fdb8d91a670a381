#include "vehicles/driver_limbs.h"


namespace game {

using eng::AvatarIKGoal;

void ikpointsanim::Awake() {
    if (player) animator = player->gameObject().GetComponent<eng::Animator>();
}

void ikpointsanim::OnAnimatorIK(int) {
    eng::Animator* own = player ? player->gameObject().GetComponent<eng::Animator>() : nullptr;
    if (!own || !own->isActiveAndEnabled() || !animator) return;
    eng::Animator& a = *animator;
    auto pin = [&](AvatarIKGoal goal, float weight) {
        a.SetIKPositionWeight(goal, weight);
        a.SetIKRotationWeight(goal, weight);
    };
    if (!ikActive) {
        pin(AvatarIKGoal::RightHand, 0);
        return;
    }
    if (useHands) {
        pin(AvatarIKGoal::RightHand, 1);
        pin(AvatarIKGoal::LeftHand, 1);
    }
    pin(AvatarIKGoal::RightFoot, 1);
    pin(AvatarIKGoal::LeftFoot, 1);
    auto aim = [&](AvatarIKGoal goal, const eng::Ref<eng::Transform>& point) {
        if (!point) return;
        a.SetIKPosition(goal, point->position());
        a.SetIKRotation(goal, point->rotation());
    };
    aim(AvatarIKGoal::LeftHand, IKPoints.leftHand);
    aim(AvatarIKGoal::RightHand, IKPoints.rightHand);
    aim(AvatarIKGoal::RightFoot, IKPoints.rightFoot);
    aim(AvatarIKGoal::LeftFoot, IKPoints.leftFoot);
}

}  // namespace game
