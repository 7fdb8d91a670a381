// The drone's hover physics, four components that each act once per physics step on the
// craft's one rigid body: lift points (HoverEngine), yaw steering with banking and levelling
// (HoverOrientation), thrust along the nose (MovementEngine) and per-axis drag
// (SideDependentDrag). Up is always the opposite of physics gravity, so the craft follows a
// turned gravity. The drone control writes Turn and Thrust; nothing else drives them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace eng {
class TypeRegistry;
}  // namespace eng

namespace game {

// A curve of straight pieces between keys (x, value), sorted by x; flat beyond the ends.
struct AnimationCurve {
    std::vector<eng::Vector2> keys;
    float Evaluate(float x) const;  // 0 with no keys
    // Keys written as texts "x value"; entries that are not two numbers are refused with
    // the text of the first one in `fault`.
    static bool Parse(const std::vector<std::string>& texts, AnimationCurve& out, std::string& fault);
};

// The true up of the moment: opposite to physics gravity (world up without gravity).
eng::Vector3 GravityUp();

// One lift point: casts a ray towards the ground and pushes the body up with a damped
// spring force that grows as the ground gets nearer. Sits on a child of the craft.
class HoverEngine : public eng::Behaviour {
public:
    int RaycastMask = -1;          // layer bits that count as ground; -1 every layer
    float MaxHeight = 2;          // metres; ray length, lift is 0 here
    float GroundForce = 4000;     // newtons at zero height
    float Damping = 2;            // quadratic damping of the vertical point velocity
    float Exponent = 2;           // shape of the lift curve
    float MaxAngleDrift = 10;     // degrees the ray may turn from the point's own down to true down
    eng::Ref<eng::Rigidbody> Body;

    bool HasGround() const { return m_LastPower > 0; }
    float Power() const { return m_LastPower; }  // 0..1; 0 = no ground in reach
    const eng::RaycastHit& Ground() const { return m_GroundHit; }

    // The ray's direction upwards: the point's own up turned towards true up by at most
    // MaxAngleDrift degrees.
    eng::Vector3 LiftDirection() const;

    void FixedUpdate() override;

private:
    float m_LastPower = 0;
    eng::RaycastHit m_GroundHit;
};

// True when every engine has ground (an empty list always has).
bool AllHaveGround(const std::vector<eng::Ref<HoverEngine>>& engines);

// Yaw steering with automatic yaw braking, banking into turns, and levelling of pitch and
// roll while every lift point has ground. On the object that carries the body.
class HoverOrientation : public eng::Behaviour {
public:
    float Turn = 0;                     // -1 left, 0 none, 1 right
    float MaxTorque = 2000;             // yaw torque at full input
    float BrakingTorque = 1000;         // per unit of yaw rate, without input
    float RollOnTurns = 10;             // degrees of bank at full input
    float RollOnTurnsTorque = 20;       // per degree of bank error
    float RollCompensationTorque = 10;  // per degree of roll
    float PitchCompensationTorque = 10; // per degree of pitch
    std::vector<eng::Ref<HoverEngine>> HoverEngines;

    // The body-relative torques of one step, for a craft whose axes and yaw rate are given.
    eng::Vector3 TurnTorque(const eng::Transform& craft, eng::Vector3 angularVelocity) const;
    eng::Vector3 LevellingTorque(const eng::Transform& craft) const;

    void FixedUpdate() override;
};

class SideDependentDrag;

// Thrust along the nose with a speed-dependent acceleration, a top speed, automatic braking
// without input, compensation of forward drag and a reduction on steep climbs. Works only
// while every lift point has ground.
class MovementEngine : public eng::Behaviour {
public:
    float Thrust = 0;                    // 1 forward, 0 none, -1 brake and reverse
    float MaxForwardAcceleration = 20;   // m/s²
    float MaxReverseAcceleration = 15;   // m/s²
    float MaxBrakingDeceleration = 30;   // m/s², when thrust opposes the motion
    float AutoBrakingDeceleration = 20;  // m/s² without input; 0 or less: no automatic braking
    float MaxSpeed = 30;                 // m/s along the nose
    AnimationCurve AccelerationBySpeed;  // factor by signed speed / MaxSpeed; required
    float VerticalReduction = 10;        // strength of the climb reduction
    float MaxPitchAngle = 45;            // degrees; 90 or more: no reduction
    eng::Ref<eng::Rigidbody> Body;       // its own object's body when unset
    std::vector<eng::Ref<HoverEngine>> HoverEngines;

    // The acceleration along the nose for one step (m/s²), or false when none is added.
    // `bodyDrag` is the body's own linear drag, `forwardDrag` the axis drag along the nose.
    bool Acceleration(eng::Vector3 forward, eng::Vector3 velocity, float bodyDrag, float forwardDrag,
                      float& out) const;

    // Set by the scene loader when a key of AccelerationBySpeed was not two numbers.
    std::string curveFault;

    void Start() override;
    void FixedUpdate() override;

private:
    eng::Ref<SideDependentDrag> m_Drag;
};

// Linear drag with its own coefficient per body axis (x side, y up, z forward), per second.
class SideDependentDrag : public eng::Behaviour {
public:
    eng::Vector3 DragCoeffs;

    void FixedUpdate() override;
};

// Registers this file's components with their fields and operations, for scene files.
void RegisterHoverTypes(eng::TypeRegistry& registry);

}  // namespace game
