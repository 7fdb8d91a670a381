// The driver figure's hands and feet held on the wheel and pedals of the vehicle it sits in
// (ikpointsanim), through its animator's IK goals.
#pragma once

#include "platform/core/engine.h"
#include "platform/media/animation.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

// Pins the driver figure's limbs to target points through the animator's IK goals. Sits on
// the figure's object beside its animator, which calls it in each IK pass.
class ikpointsanim : public eng::Behaviour {
public:
    struct IKPointsClass {
        eng::Ref<eng::Transform> rightHand;
        eng::Ref<eng::Transform> leftHand;
        eng::Ref<eng::Transform> rightFoot;
        eng::Ref<eng::Transform> leftFoot;
    };

    eng::Ref<eng::Transform> player;  // the figure whose animator is driven
    bool ikActive = false;
    bool useHands = true;  // pin the hands as well as the feet
    IKPointsClass IKPoints;

    void Awake() override;
    void OnAnimatorIK(int layerIndex) override;

protected:
    eng::Ref<eng::Animator> animator;  // taken from player when created
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterDriverLimbTypes(eng::TypeRegistry& registry);

}  // namespace game
