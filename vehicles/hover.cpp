/*
 * Computes the forces and torques that keep the drone hovering, steer it and drive it. Each
 * HoverEngine casts its ray, pushes the body up and stores its power; orientation and thrust read
 * that power through AllHaveGround to decide whether they may level or drive. MovementEngine also
 * reads the forward coefficient of SideDependentDrag so that it can cancel that drag. Turn and
 * Thrust are inputs set from outside the physics step and stay in force until they are rewritten.
 */
#include "vehicles/hover.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/data/registry.h"


namespace game {

using eng::Mathf::Approximately;
using eng::Mathf::DeltaAngle;
using eng::Mathf::Rad2Deg;
using eng::Mathf::Sign;
using eng::Quaternion;
using eng::Vector3;

namespace {

// The clamp matters because rounding can take a dot product of unit vectors just past 1, where
// asin gives NaN.
float AsinDegrees(float s) { return std::asin(std::clamp(s, -1.0f, 1.0f)) * Rad2Deg; }

}  // namespace

// --- AnimationCurve ------------------------------------------------------------------------

float AnimationCurve::Evaluate(float x) const {
    if (keys.empty()) return 0;
    if (x <= keys.front().x) return keys.front().y;
    if (x >= keys.back().x) return keys.back().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const eng::Vector2 a = keys[i - 1], b = keys[i];
        // Skipping the keys below x leaves a.x < x <= b.x. With keys (0, 1) and (1, 0.3), x = 0.5
        // gives 1 - 0.7 * 0.5 = 0.65. Two keys at the same x make a step: x itself takes the first
        // one's value, anything above starts from the second.
        if (x > b.x) continue;
        if (b.x <= a.x) return b.y;
        return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
    return keys.back().y;
}

bool AnimationCurve::Parse(const std::vector<std::string>& texts, AnimationCurve& out, std::string& fault) {
    AnimationCurve c;
    for (const std::string& t : texts) {
        std::istringstream in(t);
        eng::Vector2 k;
        std::string rest;
        // Text after the second number is refused too, so "0 1 2" is a fault.
        if (!(in >> k.x >> k.y) || (in >> rest) || !std::isfinite(k.x) || !std::isfinite(k.y)) {
            fault = t;
            return false;
        }
        c.keys.push_back(k);
    }
    // Keys may be written in any order. The stable sort keeps keys with equal x as written, which
    // decides the direction of a step. `out` is replaced only after every text has parsed.
    std::stable_sort(c.keys.begin(), c.keys.end(), [](auto a, auto b) { return a.x < b.x; });
    out = std::move(c);
    return true;
}

Vector3 GravityUp() {
    Vector3 g = eng::Physics::gravity();
    // Near-zero gravity has no usable direction to normalize.
    if (g.sqrMagnitude() < 1e-12f) return Vector3::up();
    return -g.normalized();
}

// An unset entry counts as missing ground, so one gap in the list stops both levelling and thrust.
bool AllHaveGround(const std::vector<eng::Ref<HoverEngine>>& engines) {
    for (const auto& e : engines)
        if (!e || !e->HasGround()) return false;
    return true;
}

// --- HoverEngine ---------------------------------------------------------------------------

Vector3 HoverEngine::LiftDirection() const {
    Vector3 own = transform().up();
    Quaternion toUp = Quaternion::FromToRotation(own, GravityUp());
    // A point tilted 25 degrees from true up, with a drift of 10, pushes along a line still 15
    // degrees off. Within 10 degrees it pushes along true up.
    return Quaternion::RotateTowards(Quaternion::identity(), toUp, MaxAngleDrift) * own;
}

void HoverEngine::FixedUpdate() {
    Vector3 d = LiftDirection();
    // Cleared before the cast so that a miss reads as no ground instead of keeping the last step's
    // power.
    m_LastPower = 0;
    Vector3 from = transform().position();
    if (!eng::Physics::Raycast(from, -d, m_GroundHit, MaxHeight, static_cast<std::uint32_t>(RaycastMask))) return;
    if (!(MaxHeight > 0)) return;
    // With the defaults, ground at 0.5 m gives (1.5 / 2)^2 = 0.5625, a lift of 2250 N.
    float p = std::pow(std::max(0.0f, (MaxHeight - m_GroundHit.distance) / MaxHeight), Exponent);
    m_LastPower = p;
    eng::Rigidbody& body = *Body;
    // Speed times its own magnitude keeps the sign, so damping opposes both rising and sinking: at
    // s = -3 and Damping 2 it adds 18 N of lift.
    float s = Vector3::Dot(body.GetPointVelocity(from), d);
    body.AddForceAtPosition(d * (p * GroundForce - Damping * s * std::fabs(s)), from);
}

// --- HoverOrientation ----------------------------------------------------------------------

Vector3 HoverOrientation::TurnTorque(const eng::Transform& craft, Vector3 angularVelocity) const {
    // Without input the torque works against the present yaw rate, measured about the craft's own
    // up axis.
    if (Approximately(Turn, 0)) {
        float r = Vector3::Dot(angularVelocity, craft.up());
        return {0, -r * BrakingTorque, 0};
    }
    // Turning right asks for a negative angle, right side down. From level, Turn = 1 gives b =
    // -10, an error of -10 and a roll torque of -200. A craft already leaning further than the
    // wanted bank gets no roll torque here.
    float b = -RollOnTurns * Turn;
    float c = AsinDegrees(craft.right().y);
    float e = std::fabs(c) > std::fabs(b) ? 0.0f : DeltaAngle(c, b);
    return {0, MaxTorque * Turn, e * RollOnTurnsTorque};
}

Vector3 HoverOrientation::LevellingTorque(const eng::Transform& craft) const {
    Vector3 u = GravityUp();
    float pitch = AsinDegrees(Vector3::Dot(craft.forward(), u));
    float roll = AsinDegrees(Vector3::Dot(craft.right(), u));
    // The signs differ because a positive turn about x lowers the nose while a positive turn about
    // z raises the right side. Nose up by 5 degrees gives +50 about x, right side up by 5 gives
    // -50 about z.
    return {-DeltaAngle(pitch, 0) * PitchCompensationTorque, 0, DeltaAngle(roll, 0) * RollCompensationTorque};
}

void HoverOrientation::FixedUpdate() {
    eng::Rigidbody* body = gameObject().GetComponentInParent<eng::Rigidbody>();
    if (!body) throw eng::MissingReference("HoverOrientation on \"" + gameObject().name + "\" has no body");
    body->AddRelativeTorque(TurnTorque(transform(), body->angularVelocity()));
    // Steering also works in the air; levelling waits until every lift point has ground.
    if (AllHaveGround(HoverEngines)) body->AddRelativeTorque(LevellingTorque(transform()));
}

// --- MovementEngine ------------------------------------------------------------------------

void MovementEngine::Start() {
    if (!curveFault.empty())
        throw eng::MissingReference("MovementEngine.AccelerationBySpeed: key \"" + curveFault +
                                    "\" is not two numbers (\"speed factor\")");
    if (AccelerationBySpeed.keys.empty()) throw eng::MissingReference("MovementEngine.AccelerationBySpeed");
    // The body must be settled before the drag lookup, which searches the body's object. Without a
    // drag component the forward coefficient counts as 0.
    if (!Body) Body = gameObject().GetComponent<eng::Rigidbody>();
    if (Body) m_Drag = Body->gameObject().GetComponent<SideDependentDrag>();
}

bool MovementEngine::Acceleration(Vector3 f, Vector3 velocity, float bodyDrag, float forwardDrag, float& out) const {
    float speed = Vector3::Dot(velocity, f);
    float t = Thrust;
    bool autobrake = false;
    if (Approximately(Thrust, 0) && AutoBrakingDeceleration > 0) {
        t = -Sign(speed) * AutoBrakingDeceleration / MaxBrakingDeceleration;
        autobrake = true;
    }
    // Thrust that opposes the motion is never limited.
    if (speed * Thrust >= 0 && std::fabs(speed) >= MaxSpeed) return false;
    // The sign of x tells whether thrust and motion agree: at 15 m/s with MaxSpeed 30, full thrust
    // reads the curve at 0.5 and reverse reads it at -0.5.
    float k = AccelerationBySpeed.Evaluate(speed * Sign(Thrust) / MaxSpeed);
    float a = speed * Thrust < 0 ? MaxBrakingDeceleration : (t > 0 ? MaxForwardAcceleration : MaxReverseAcceleration);
    // The first two terms give back what the two drags take along the nose. At 15 m/s with
    // coefficients 0.5 and 0.1, full thrust, k = 0.65 and a = 20, F is 7.5 + 1.5 + 13 = 22.
    float F = forwardDrag * speed + bodyDrag * speed + t * k * a;
    float q = Vector3::Dot(f, GravityUp());
    // A positive product means the push goes uphill, nose first or in reverse.
    if (MaxPitchAngle < 90 && t * q > 0) {
        if (autobrake) return false;
        float theta = AsinDegrees(std::fabs(q));
        // The divisor starts at 1 on the limit, so thrust fades without a jump. At 60 degrees with
        // the defaults it is 15 / 45 * 10 + 1, about 4.3.
        if (theta > MaxPitchAngle) F /= (theta - MaxPitchAngle) / (90 - MaxPitchAngle) * VerticalReduction + 1;
    }
    out = F;
    return true;
}

void MovementEngine::FixedUpdate() {
    if (!AllHaveGround(HoverEngines)) return;
    eng::Rigidbody& body = *Body;
    Vector3 f = transform().forward();
    float F = 0;
    float forwardDrag = m_Drag ? m_Drag->DragCoeffs.z : 0.0f;
    if (!Acceleration(f, body.velocity(), body.drag, forwardDrag, F)) return;
    // Acceleration mode leaves mass out, matching the units of F.
    body.AddForce(f * F, eng::ForceMode::Acceleration);
}

// --- SideDependentDrag ---------------------------------------------------------------------

void SideDependentDrag::FixedUpdate() {
    eng::Rigidbody* body = gameObject().GetComponent<eng::Rigidbody>();
    if (!body) return;
    Vector3 w = transform().InverseTransformDirection(body->velocity());
    // Multiplying by mass makes the coefficients independent of it: 0.5 on an axis moving at 10
    // m/s slows it by 5 m/s².
    body->AddRelativeForce(-Vector3::Scale(w, DragCoeffs) * body->mass);
}

void RegisterHoverTypes(eng::TypeRegistry& registry) {
    registry.Register<HoverEngine>("HoverEngine")
        .Field("RaycastMask", &HoverEngine::RaycastMask)
        .Field("MaxHeight", &HoverEngine::MaxHeight)
        .Field("GroundForce", &HoverEngine::GroundForce)
        .Field("Damping", &HoverEngine::Damping)
        .Field("Exponent", &HoverEngine::Exponent)
        .Field("MaxAngleDrift", &HoverEngine::MaxAngleDrift)
        .Field("Body", &HoverEngine::Body);
    registry.Register<HoverOrientation>("HoverOrientation")
        .Field("Turn", &HoverOrientation::Turn)
        .Field("MaxTorque", &HoverOrientation::MaxTorque)
        .Field("BrakingTorque", &HoverOrientation::BrakingTorque)
        .Field("RollOnTurns", &HoverOrientation::RollOnTurns)
        .Field("RollOnTurnsTorque", &HoverOrientation::RollOnTurnsTorque)
        .Field("RollCompensationTorque", &HoverOrientation::RollCompensationTorque)
        .Field("PitchCompensationTorque", &HoverOrientation::PitchCompensationTorque)
        .Field("HoverEngines", &HoverOrientation::HoverEngines);
    registry.Register<MovementEngine>("MovementEngine")
        .Field("Thrust", &MovementEngine::Thrust)
        .Field("MaxForwardAcceleration", &MovementEngine::MaxForwardAcceleration)
        .Field("MaxReverseAcceleration", &MovementEngine::MaxReverseAcceleration)
        .Field("MaxBrakingDeceleration", &MovementEngine::MaxBrakingDeceleration)
        .Field("AutoBrakingDeceleration", &MovementEngine::AutoBrakingDeceleration)
        .Field("MaxSpeed", &MovementEngine::MaxSpeed)
        .Field("VerticalReduction", &MovementEngine::VerticalReduction)
        .Field("MaxPitchAngle", &MovementEngine::MaxPitchAngle)
        .Field("Body", &MovementEngine::Body)
        .Field("HoverEngines", &MovementEngine::HoverEngines);
    // Keys written as "x value" texts: ["-1 0.5", "0 1", "1 0.3"]. A file that gives a key
    // that is not two numbers, or none, is refused when it is read.
    eng::FieldInfo* curve = eng::AddCustomField<MovementEngine>(
        registry, "MovementEngine", "AccelerationBySpeed", eng::FieldKind::StringList,
        [](MovementEngine& m, eng::FieldValue&& v) {
            // A failed parse leaves the curve as it was and keeps the bad text, which
            // MovementEngine::Start then reports by throwing.
            std::string fault;
            if (!AnimationCurve::Parse(std::get<std::vector<std::string>>(v), m.AccelerationBySpeed, fault))
                m.curveFault = fault;
        });
    curve->checkTexts = [](const std::vector<std::string>& texts, std::string& error) {
        AnimationCurve parsed;
        std::string fault;
        if (texts.empty()) {
            error = "needs at least one key \"<speed / MaxSpeed> <factor>\"";
            return false;
        }
        if (AnimationCurve::Parse(texts, parsed, fault)) return true;
        error = "key \"" + fault + "\" is not two numbers \"<speed / MaxSpeed> <factor>\"";
        return false;
    };
    registry.Register<SideDependentDrag>("SideDependentDrag").Field("DragCoeffs", &SideDependentDrag::DragCoeffs);
}

}  // namespace game
