// The seated farmer's limbs posed on their goals: a two-bone reach (shoulder, elbow, hand or
// hip, knee, foot) that bends each limb in the plane it already bends in, and the limbs of a
// model that the animator's hand and foot goals move. Plain maths; no GL calls.
#pragma once

#include <array>

#include "platform/core/math.h"
#include "platform/media/animation.h"

namespace app::render {

// The turns, in the limb's own space, that bring the end of a two-bone limb to a goal: `upper`
// turns the first bone about its root, `lower` the second about the joint (given after
// `upper`). Bone lengths are kept; a goal out of reach gets the limb stretched towards it,
// one too close the limb folded as far as its lengths allow.
struct LimbTurn {
    eng::Quaternion upper;
    eng::Quaternion lower;
};
LimbTurn ReachFor(eng::Vector3 root, eng::Vector3 joint, eng::Vector3 end, eng::Vector3 goal);

// The nodes of one limb in a model: the bone at the shoulder or hip, the one at the elbow or
// knee, and the empty node at the hand or foot that reaches for the goal.
struct Limb {
    const char* upper;
    const char* lower;
    const char* end;
    eng::AvatarIKGoal goal;
};
inline constexpr std::array<Limb, 4> kLimbs = {{
    {"upper_arm_left", "forearm_left", "hand_left", eng::AvatarIKGoal::LeftHand},
    {"upper_arm_right", "forearm_right", "hand_right", eng::AvatarIKGoal::RightHand},
    {"thigh_left", "shin_left", "foot_left", eng::AvatarIKGoal::LeftFoot},
    {"thigh_right", "shin_right", "foot_right", eng::AvatarIKGoal::RightFoot},
}};

}  // namespace app::render
