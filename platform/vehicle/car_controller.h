// The car: a wheeled model on the object's Rigidbody. Each wheel casts a ray down, pushes
// the body up with a spring and damper and grips the ground with tyre forces applied at the
// contact; the engine (off, starting, running) drives the powered wheels from the player's
// drive command. CarWheel marks optional wheel objects; without them the car drives on four
// wheels laid out from its own fields. A kinematic body is held: no force is applied.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/object.h"
#include "platform/vehicle/controls.h"

namespace eng {

class AudioSource;
class Rigidbody;
class CarController;
struct RaycastHit;

// Told when a car's engine stops and when its delayed start begins. Components on the
// vehicle (or below it) that implement it are called without registering (the game's
// vehicle audio mixer mutes and unmutes the vehicle's sounds this way).
class EngineListener {
public:
    virtual ~EngineListener() = default;
    virtual void OnEngineStartBegun(CarController& /*car*/) {}
    virtual void OnEngineStopped(CarController& /*car*/) {}
};

enum class EngineEvent { StartBegun, Stopped };

// A wheel object under a car. Place it where the wheel sits at rest; the car moves it along
// its suspension, steers it and spins it.
class CarWheel final : public Behaviour {
public:
    float radius = 0.45f;     // metres
    bool steer = false;       // turns with the steering
    bool power = false;       // driven by the engine
    bool handbrake = false;   // locked by the handbrake
};

enum class WheelDrive { Rear = 0, Front = 1, All = 2 };

class CarController final : public Behaviour {
public:
    // --- designer fields --------------------------------------------------------------
    bool canControl = true;          // reads the player's drive input while it is the player's car
    bool runEngineAtAwake = false;   // the engine is running from the start (no delay, no calls)
    float engineStartDelay = 1.0f;   // seconds from the start command to a running engine

    float engineForce = 7000.0f;     // newtons at the powered wheels at full throttle
    float brakeForce = 12000.0f;     // newtons at all wheels together at full brake
    float maxspeed = 60.0f;          // km/h forward
    float maxReverseSpeed = 20.0f;   // km/h backward
    float steerAngle = 35.0f;        // degrees of wheel lock at low speed
    float highSpeedSteerAngle = 12.0f;  // degrees of wheel lock at maxspeed
    // Per second: how fast the steering follows the input away from the centre (a held key
    // turns the wheel in over about half a second, so a tap is a small correction) and back
    // towards it (let go, the wheel is straight again in a fifth of a second and the car
    // runs on along the line it was brought to, rather than on round the turn).
    float steerSpeed = 2.2f;
    float steerReturnSpeed = 6.0f;
    float tyreGrip = 1.2f;           // friction coefficient of the tyres on the ground

    // The wheels used when the car has no CarWheel objects, in the car's own axes. At rest
    // on flat ground the origin stands `rideHeight` above it (0: the origin is on the ground,
    // where a designer puts a vehicle's feet).
    WheelDrive wheelDrive = WheelDrive::Rear;
    float wheelBase = 2.6f;          // metres between front and rear axle
    float wheelTrack = 1.6f;         // metres between left and right wheel
    float rideHeight = 0.0f;         // metres of the origin above the ground at rest
    float wheelRadius = 0.45f;       // metres
    float suspensionDistance = 0.3f;    // metres of travel
    float suspensionFrequency = 2.0f;   // hertz the body bounces at on its springs
    float suspensionDamping = 0.5f;     // fraction of critical damping
    int groundLayers = -1;  // layer bits the wheels stand on (-1: every layer)

    // The engine's running sound, optional: its pitch rises with the speed while it runs.
    Ref<AudioSource> engineSound;
    float idlePitch = 0.8f;    // pitch standing still
    float topPitch = 1.6f;     // pitch at maxspeed

    // --- engine -------------------------------------------------------------------------
    bool engineRunning() const { return engineRunning_; }
    bool engineStarting() const { return startTimer_ > 0; }
    // Begins the delayed start (the start-begun listeners are told at once); nothing when
    // the engine is already running or starting.
    void StartEngine();
    void StartEngineInstantly();
    // Stops the engine, ending a start in progress; the stopped listeners are told.
    void KillEngine();
    // The dashboard's start/stop: starts the engine when it is off, stops it when it is
    // running or starting.
    void KillOrStartEngine();

    using ListenerId = int;
    // A code listener; when `owner` is given the listener ends with that component.
    ListenerId AddEngineListener(std::function<void(CarController&, EngineEvent)> listener,
                                 const Component* owner = nullptr);
    void RemoveEngineListener(ListenerId id);

    // --- state -----------------------------------------------------------------------
    float speed() const { return speed_; }                 // km/h, never negative
    float forwardSpeed() const { return forwardSpeed_; }   // metres per second, + forward
    int direction() const { return direction_; }          // 1 forward gear, -1 reverse
    const DriveCommand& command() const { return command_; }  // as used in the last step
    float steerInput() const { return steer_; }            // -1..1 after smoothing
    float steerDegrees() const { return steerDegrees_; }   // wheel lock of the steered wheels, + right
    float distance() const { return distance_; }           // metres driven, reversing counts back
    int groundedWheels() const;
    int wheelCount() const { return static_cast<int>(wheels_.size()); }
    Rigidbody* body() const { return body_; }

    // The command this car acts on now: the player's input, or nothing when it cannot be
    // controlled or another car is the player's.
    DriveCommand ReadCommand() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    struct Wheel {
        Ref<CarWheel> visual;      // absent for the car's own laid-out wheels
        Vector3 mount;             // suspension top in the car's axes
        float radius = 0.45f;
        bool steer = false, power = false, handbrake = false;
        bool grounded = false;
        float compression = 0;     // metres
        float spin = 0;            // degrees, for the visual
    };
    struct Listener {
        ListenerId id;
        std::function<void(CarController&, EngineEvent)> call;
        Ref<Component> owner;
        bool owned;
    };

    void BuildWheels();
    void Notify(EngineEvent event);
    bool CastWheel(Vector3 origin, Vector3 down, float length, RaycastHit& hit) const;
    void UpdateGear(const DriveCommand& c);
    void PlaceVisual(Wheel& w, float steerDegrees);

    Rigidbody* body_ = nullptr;
    std::vector<Wheel> wheels_;
    bool wheelsBuilt_ = false;
    bool engineRunning_ = false;
    float startTimer_ = 0;  // seconds left of a delayed start; 0 = none
    float speed_ = 0;
    float forwardSpeed_ = 0;
    float steerDegrees_ = 0;
    float distance_ = 0;
    int direction_ = 1;
    float steer_ = 0;
    DriveCommand command_;
    std::vector<Listener> listeners_;
    ListenerId nextListener_ = 1;
};

class TypeRegistry;
// CarController and CarWheel with their designer fields (platform/vehicle/register.cpp).
void RegisterCarControllerTypes(TypeRegistry& registry);

}  // namespace eng
