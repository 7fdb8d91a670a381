#include "platform/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/data/registry.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/media/audio.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/registry.h"

namespace eng {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kKmh = 3.6f;
// Below this forward speed (m/s) the brake pedal selects reverse and gas selects forward.
constexpr float kGearChangeSpeed = 0.5f;
// Share of a wheel's sideways slip its tyre cancels in one step; below 1 keeps it stable.
constexpr float kLateralStiffness = 0.6f;
// Rolling resistance (m/s² of slowing) and engine braking off the gas (per second).
constexpr float kRollingResistance = 0.2f;
constexpr float kEngineBraking = 0.1f;
// The drive fades out over this many km/h below the top speed (forward and reverse alike),
// so the car settles at its limit instead of bouncing off it.
constexpr float kTopSpeedFadeKmh = 5.0f;
// The share of sideways grip a wheel keeps while the handbrake holds it: the rear slides.
constexpr float kHandbrakeLateralShare = 0.35f;
}  // namespace

// --- engine ----------------------------------------------------------------------------

void CarController::StartEngine() {
    if (engineRunning_ || startTimer_ > 0) return;
    if (engineStartDelay <= 0) {
        engineRunning_ = true;
        Notify(EngineEvent::StartBegun);
        return;
    }
    startTimer_ = engineStartDelay;
    Notify(EngineEvent::StartBegun);
}

void CarController::StartEngineInstantly() {
    startTimer_ = 0;
    engineRunning_ = true;
}

void CarController::KillEngine() {
    startTimer_ = 0;
    engineRunning_ = false;
    Notify(EngineEvent::Stopped);
}

void CarController::KillOrStartEngine() {
    if (engineRunning_ || startTimer_ > 0)
        KillEngine();
    else
        StartEngine();
}

CarController::ListenerId CarController::AddEngineListener(std::function<void(CarController&, EngineEvent)> listener,
                                                           const Component* owner) {
    ListenerId id = nextListener_++;
    listeners_.push_back({id, std::move(listener), Ref<Component>(const_cast<Component*>(owner)), owner != nullptr});
    return id;
}

void CarController::RemoveEngineListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void CarController::Notify(EngineEvent event) {
    Engine& engine = gameObject().engine();
    // Listeners on the vehicle itself, found now so that none is kept past its life.
    for (EngineListener* l : gameObject().GetComponentsInChildren<EngineListener>()) {
        auto* c = dynamic_cast<Component*>(l);
        engine.SafeCall(c, event == EngineEvent::Stopped ? "OnEngineStopped" : "OnEngineStartBegun", [&] {
            if (event == EngineEvent::Stopped)
                l->OnEngineStopped(*this);
            else
                l->OnEngineStartBegun(*this);
        });
    }
    std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
    // Copy: a listener may add or remove listeners.
    auto calls = listeners_;
    for (auto& l : calls) {
        if (l.owned && !l.owner) continue;
        engine.SafeCall(this, "engine listener", [&] { l.call(*this, event); });
    }
}

void CarController::Update() {
    if (startTimer_ > 0) {
        startTimer_ -= Time::deltaTime();
        if (startTimer_ <= 0) {
            startTimer_ = 0;
            engineRunning_ = true;
        }
    }
    if (AudioSource* sound = engineSound.get(); sound && engineRunning_)
        sound->pitch = Mathf::Lerp(idlePitch, topPitch, speed_ / std::max(maxspeed, 1.0f));
}

// --- setup -----------------------------------------------------------------------------

void CarController::Awake() {
    body_ = gameObject().GetComponent<Rigidbody>();
    if (!body_) Log::Warning("CarController on \"" + gameObject().name + "\" has no Rigidbody; it cannot drive");
    if (runEngineAtAwake) StartEngineInstantly();
}

void CarController::Start() { BuildWheels(); }

void CarController::BuildWheels() {
    wheelsBuilt_ = true;
    wheels_.clear();
    // At rest each spring is pressed in by the weight on it; mounting the suspension top that
    // much higher leaves a placed wheel where the designer put it.
    float omega = 2.0f * Mathf::PI * std::max(suspensionFrequency, 0.1f);
    float restCompression = std::min(kGravity / (omega * omega), suspensionDistance);
    const Transform& car = transform();
    for (CarWheel* cw : gameObject().GetComponentsInChildren<CarWheel>(true)) {
        Wheel w;
        w.visual = cw;
        w.radius = cw->radius;
        w.steer = cw->steer;
        w.power = cw->power;
        w.handbrake = cw->handbrake;
        Vector3 rest = car.InverseTransformPoint(cw->transform().position());
        w.mount = rest + Vector3::up() * (suspensionDistance - restCompression);
        wheels_.push_back(w);
    }
    if (!wheels_.empty()) return;
    float x = wheelTrack * 0.5f, z = wheelBase * 0.5f;
    struct Spot {
        float x, z;
        bool front;
    };
    for (Spot s : {Spot{-x, z, true}, Spot{x, z, true}, Spot{-x, -z, false}, Spot{x, -z, false}}) {
        Wheel w;
        Vector3 rest(s.x, wheelRadius - rideHeight, s.z);
        w.mount = rest + Vector3::up() * (suspensionDistance - restCompression);
        w.radius = wheelRadius;
        w.steer = s.front;
        w.power = wheelDrive == WheelDrive::All || (wheelDrive == WheelDrive::Front) == s.front;
        w.handbrake = !s.front;
        wheels_.push_back(w);
    }
}

int CarController::groundedWheels() const {
    return static_cast<int>(std::count_if(wheels_.begin(), wheels_.end(), [](const Wheel& w) { return w.grounded; }));
}

// --- driving ---------------------------------------------------------------------------

DriveCommand CarController::ReadCommand() const {
    if (!canControl) return {};
    CarController* player = VehicleRegistry::ActivePlayerVehicle();
    if (player && player != this) return {};
    Engine& engine = gameObject().engine();
    return DriveInput::Of(engine).Command(VehicleSettings::Of(engine));
}

namespace {
// Ray casts against a huge ground box come back a few centimetres off (the cast's tolerance
// grows with the shape), which a spring turns into a shudder; a ground collider is a flat
// top surface, so its hit is recomputed exactly on that plane.
bool OnGroundPlane(Vector3 origin, Vector3 dir, float length, RaycastHit& hit) {
    const Collider* c = hit.collider;
    if (!c || c->kind() != Collider::Kind::Ground) return hit.distance <= length;
    const Transform& g = c->transform();
    Vector3 n = g.up();
    float across = Vector3::Dot(dir, n);
    if (across > -1e-4f) return false;
    float t = Vector3::Dot(g.TransformPoint(c->center) - origin, n) / across;
    if (t < 0 || t > length) return false;
    hit.distance = t;
    hit.point = origin + dir * t;
    hit.normal = n;
    return true;
}
}  // namespace

bool CarController::CastWheel(Vector3 origin, Vector3 down, float length, RaycastHit& hit) const {
    // The car's own colliders, and those of the bodies it carries, are left out of the cast. It reaches a little further than
    // the wheel so that a ground hit can be made exact.
    constexpr float kSlack = 0.25f;
    const auto mask = static_cast<std::uint32_t>(groundLayers);
    if (!Physics::Raycast(origin, down, hit, length + kSlack, mask, body_)) return false;
    return OnGroundPlane(origin, down, length, hit);
}

void CarController::UpdateGear(const DriveCommand& c) {
    if (direction_ == 1 && c.brake > 0.1f && c.throttle < 0.1f && forwardSpeed_ < kGearChangeSpeed)
        direction_ = -1;
    else if (direction_ == -1 && c.throttle > 0.1f && forwardSpeed_ > -kGearChangeSpeed)
        direction_ = 1;
}

void CarController::FixedUpdate() {
    if (!wheelsBuilt_) BuildWheels();
    const float dt = Time::fixedDeltaTime();
    command_ = ReadCommand();
    const bool outwards = command_.steer * steer_ >= 0 && std::fabs(command_.steer) > std::fabs(steer_);
    steer_ = Mathf::MoveTowards(steer_, command_.steer, (outwards ? steerSpeed : steerReturnSpeed) * dt);

    if (!body_ || body_->isKinematic || wheels_.empty() || dt <= 0) {
        speed_ = 0;
        forwardSpeed_ = 0;
        steerDegrees_ = steer_ * steerAngle;
        for (Wheel& w : wheels_) w.grounded = false;
        return;
    }

    const Transform& car = transform();
    const Vector3 up = car.up();
    const Vector3 velocity = body_->velocity();
    forwardSpeed_ = Vector3::Dot(velocity, car.forward());
    speed_ = velocity.magnitude() * kKmh;
    // Pedals in the selected gear: in reverse the brake pedal drives backwards and the gas
    // pedal brakes. With the engine off there is no gear: the brake pedal only brakes.
    float drive = 0, braking = command_.brake;
    if (engineRunning_) {
        UpdateGear(command_);
        drive = direction_ == 1 ? command_.throttle : -command_.brake;
        braking = direction_ == 1 ? command_.brake : command_.throttle;
    }
    float kmh = forwardSpeed_ * kKmh;
    if (drive > 0) drive *= Mathf::Clamp01((maxspeed - kmh) / kTopSpeedFadeKmh);
    if (drive < 0) drive *= Mathf::Clamp01((maxReverseSpeed + kmh) / kTopSpeedFadeKmh);

    const float lock = Mathf::Lerp(steerAngle, highSpeedSteerAngle, std::fabs(kmh) / std::max(maxspeed, 1.0f));
    const float steerDegrees = steer_ * lock;
    steerDegrees_ = steerDegrees;
    distance_ += forwardSpeed_ * dt;

    const int count = static_cast<int>(wheels_.size());
    const int powered = std::max(1, static_cast<int>(std::count_if(wheels_.begin(), wheels_.end(),
                                                                   [](const Wheel& w) { return w.power; })));
    const float share = body_->mass / static_cast<float>(count);
    const float omega = 2.0f * Mathf::PI * std::max(suspensionFrequency, 0.1f);
    const float k = share * omega * omega;
    const float c = 2.0f * suspensionDamping * std::sqrt(k * share);
    const Vector3 centre = body_->worldCenterOfMass();
    const Vector3 gravity = body_->useGravity ? Physics::gravity() : Vector3::zero();

    for (Wheel& w : wheels_) {
        Vector3 mount = car.TransformPoint(w.mount);
        float length = suspensionDistance + w.radius;
        RaycastHit hit;
        w.grounded = CastWheel(mount, -up, length, hit);
        if (!w.grounded) {
            w.compression = 0;
            PlaceVisual(w, w.steer ? steerDegrees : 0);
            continue;
        }
        w.compression = Mathf::Clamp(length - hit.distance, 0.0f, suspensionDistance);

        // Suspension: spring on the compression, damper on the mount's speed along the car's up.
        float along = Vector3::Dot(body_->GetPointVelocity(mount), up);
        float load = std::max(0.0f, k * w.compression - c * along);
        body_->AddForceAtPosition(up * load, mount);

        // Tyre: the wheel's heading laid on the ground it stands on.
        Vector3 n = hit.normal.sqrMagnitude() > 0 ? hit.normal : up;
        Quaternion turn = Quaternion::AngleAxis(w.steer ? steerDegrees : 0, up);
        Vector3 fwd = Vector3::ProjectOnPlane(turn * car.forward(), n).normalized();
        Vector3 right = Vector3::Cross(n, fwd).normalized();
        // Tyre forces act at the height of the centre of mass: grip then steers and drives
        // the body without rocking it about its roll and pitch axes.
        Vector3 contact = hit.point + up * Vector3::Dot(centre - hit.point, up);
        Vector3 v = body_->GetPointVelocity(contact);
        float vLong = Vector3::Dot(v, fwd);
        float vLat = Vector3::Dot(v, right);

        float grip = tyreGrip * load;
        float lateralShare = (w.handbrake && command_.handbrake > 0.5f) ? kHandbrakeLateralShare : 1.0f;
        float fLat = -vLat * share / dt * kLateralStiffness * lateralShare;

        float fLong = 0;
        if (w.power) fLong += drive * engineForce / static_cast<float>(powered);
        float stop = braking * brakeForce / static_cast<float>(count);
        if (w.handbrake && command_.handbrake > 0.5f) stop = std::max(stop, brakeForce / static_cast<float>(count));
        float resist = share * (kRollingResistance + (drive == 0 ? kEngineBraking * std::fabs(vLong) : 0.0f));
        // Brakes and rolling resistance stop the wheel, never push it back past standstill,
        // and hold it against the slope's pull once it stands.
        float halt = -(vLong / dt + Vector3::Dot(gravity, fwd)) * share;
        fLong += Mathf::Clamp(halt, -(stop + resist), stop + resist);

        // Friction circle: together the tyre forces cannot exceed the grip of the load.
        float total = std::sqrt(fLong * fLong + fLat * fLat);
        if (total > grip && total > 0) {
            fLong *= grip / total;
            fLat *= grip / total;
        }
        body_->AddForceAtPosition(fwd * fLong + right * fLat, contact);

        w.spin += vLong / std::max(w.radius, 0.05f) * Mathf::Rad2Deg * dt;
        PlaceVisual(w, w.steer ? steerDegrees : 0);
    }
}

void CarController::PlaceVisual(Wheel& w, float steerDegrees) {
    CarWheel* visual = w.visual.get();
    if (!visual) return;
    float drop = suspensionDistance - w.compression;
    Vector3 centre = w.mount + Vector3::down() * drop;
    Transform& t = visual->transform();
    const Transform& car = transform();
    t.SetPositionAndRotation(car.TransformPoint(centre),
                             car.rotation() * Quaternion::Euler(std::fmod(w.spin, 360.0f), steerDegrees, 0));
}

void RegisterCarControllerTypes(TypeRegistry& registry) {
    registry.Register<CarController>("CarController")
        .Field("canControl", &CarController::canControl)
        .Field("runEngineAtAwake", &CarController::runEngineAtAwake)
        .Field("engineStartDelay", &CarController::engineStartDelay)
        .Field("engineForce", &CarController::engineForce)
        .Field("brakeForce", &CarController::brakeForce)
        .Field("maxspeed", &CarController::maxspeed)
        .Field("maxReverseSpeed", &CarController::maxReverseSpeed)
        .Field("steerAngle", &CarController::steerAngle)
        .Field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle)
        .Field("steerSpeed", &CarController::steerSpeed)
        .Field("steerReturnSpeed", &CarController::steerReturnSpeed)
        .Field("tyreGrip", &CarController::tyreGrip)
        .Field("wheelDrive", &CarController::wheelDrive, 3)
        .Field("wheelBase", &CarController::wheelBase)
        .Field("wheelTrack", &CarController::wheelTrack)
        .Field("rideHeight", &CarController::rideHeight)
        .Field("wheelRadius", &CarController::wheelRadius)
        .Field("suspensionDistance", &CarController::suspensionDistance)
        .Field("suspensionFrequency", &CarController::suspensionFrequency)
        .Field("suspensionDamping", &CarController::suspensionDamping)
        .Field("groundLayers", &CarController::groundLayers)
        .Field("engineSound", &CarController::engineSound)
        .Field("idlePitch", &CarController::idlePitch)
        .Field("topPitch", &CarController::topPitch)
        .Operation("StartEngine", &CarController::StartEngine)
        .Operation("KillEngine", &CarController::KillEngine)
        .Operation("KillOrStartEngine", &CarController::KillOrStartEngine);

    registry.Register<CarWheel>("CarWheel")
        .Field("radius", &CarWheel::radius)
        .Field("steer", &CarWheel::steer)
        .Field("power", &CarWheel::power)
        .Field("handbrake", &CarWheel::handbrake);
}

}  // namespace eng
