#include "app/render/limb_pose.h"

#include <algorithm>
#include <cmath>

namespace app::render {

LimbTurn ReachFor(eng::Vector3 root, eng::Vector3 joint, eng::Vector3 end, eng::Vector3 goal) {
    using eng::Vector3;
    Vector3 upperBone = joint - root, lowerBone = end - joint;
    float l1 = upperBone.magnitude(), l2 = lowerBone.magnitude();
    Vector3 toGoal = goal - root;
    float reach = toGoal.magnitude();
    if (l1 < 1e-5f || l2 < 1e-5f || reach < 1e-5f) return {eng::Quaternion::identity(), eng::Quaternion::identity()};
    Vector3 aim = toGoal / reach;
    reach = std::clamp(reach, std::fabs(l1 - l2) + 1e-4f, l1 + l2 - 1e-4f);
    // The joint stays on the side of the line to the goal where it was, so an elbow keeps
    // pointing out and down and a knee up and forward.
    Vector3 side = upperBone - aim * Vector3::Dot(upperBone, aim);
    if (side.sqrMagnitude() < 1e-8f) {
        side = Vector3::Cross(Vector3::Cross(upperBone, lowerBone), aim);
        if (side.sqrMagnitude() < 1e-8f) side = Vector3::Cross(aim, std::fabs(aim.y) < 0.9f ? Vector3::up() : Vector3::right());
    }
    side = side.normalized();
    float cosAngle = std::clamp((l1 * l1 + reach * reach - l2 * l2) / (2 * l1 * reach), -1.0f, 1.0f);
    float sinAngle = std::sqrt(std::max(0.0f, 1 - cosAngle * cosAngle));
    Vector3 newJoint = root + (aim * cosAngle + side * sinAngle) * l1;
    Vector3 newEnd = root + aim * reach;
    eng::Quaternion upper = eng::Quaternion::FromToRotation(upperBone, newJoint - root);
    eng::Quaternion lower = eng::Quaternion::FromToRotation(upper * lowerBone, newEnd - newJoint);
    return {upper, lower};
}

}  // namespace app::render
