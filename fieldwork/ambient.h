// The small motions of a level and the drone level's marker: the driver's hands and feet held
// on the wheel and pedals (ikpointsanim), a steady decorative spin (Rotate_), a drone turbine
// that spins with its engine output (TurbineRotation), and SUVScript, which marks a drone
// level and hands its car and drone objects to the rest of the level.
#pragma once

#include "platform/core/engine.h"
#include "platform/media/animation.h"

namespace game {

class HoverEngine;
class MovementEngine;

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

// Turns its object by yAmount degrees about its own vertical axis every frame (not per
// second: it keeps turning while the game is paused).
class Rotate_ : public eng::Behaviour {
public:
    float yAmount = 2;  // degrees per frame

    void Update() override;
};

// Spins a drone turbine between MinRPM and MaxRPM by the larger of the hover engine's power
// and the movement engine's absolute thrust, on scaled time.
class TurbineRotation : public eng::Behaviour {
public:
    eng::Ref<game::HoverEngine> HoverEngine;  // may be unset
    eng::Ref<MovementEngine> MoveEngine;  // may be unset
    float MinRPM = 0;  // revolutions per minute at no output
    float MaxRPM = 0;  // revolutions per minute at full output

    // Revolutions per minute for the engines' present output.
    float CurrentRPM() const;
    void Update() override;
};

class SUVScript : public eng::Behaviour {
public:
    static inline eng::Ref<SUVScript> instance;  // set when it starts, never cleared

    eng::Ref<eng::GameObject> SUV;  // the car the player drives in this level
    eng::Ref<eng::GameObject> FlyingDrone;
    eng::Ref<eng::GameObject> StaticDrone;
    eng::Ref<eng::GameObject> DroneCamera;
    eng::Ref<eng::GameObject> DroneAreaColliders;

    // Publishes itself and makes the level's car the player's vehicle.
    void Start() override;
};

}  // namespace game
