#include "app/autopilot/drive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/autopilot/controls.h"
#include "app/autopilot/way_round.h"
#include "levelplay/gameplay_manager.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/dashboard.h"

namespace app::autopilot {

namespace {

// Degrees off the way to the target at which the wheel or the tilt steer at full lock:
// they steer in proportion below it, where the arrow buttons can only steer fully or not.
constexpr float kFullLockBearing = 20.0f;
// How fast the hand turns the drawn wheel, degrees a second (as quick as the arrow keys).
constexpr float kWheelTurnSpeed = 540.0f;
// How far off a solid thing the tractor keeps when it goes round it (half a tractor and
// room for the machine swinging behind), and how far ahead the driver looks for them.
constexpr float kClearance = 2.6f;
constexpr float kLookAhead = 45.0f;
// Seconds of game time between two looks for a way round.
constexpr double kWayLookInterval = 0.1;
// Metres before a corner at which the tractor already steers for the leg after it: it turns
// on a circle, not on the spot.
constexpr float kTurnEarly = 2.5f;

// Holds the pedals wanted and steers with the controls the chosen scheme puts on screen:
// the arrow buttons as `want` has them, else the drawn wheel, else (pedals alone) the
// tilt, those two by `steer`, -1 (full left) .. 1 (full right).
void Steer(eng::Engine& engine, DrivingButtons want, float steer) {
    if (FindControl(engine, "Left") || FindControl(engine, "Right")) {
        Hold(engine, want);
        return;
    }
    want.left = want.right = false;
    Hold(engine, want);
    if (eng::SteeringWheel* wheel = ReachableWheel(engine))
        TurnWheel(*wheel, steer * wheel->maxAngle, kWheelTurnSpeed * engine.time().deltaTime);
    else
        Tilt(engine, steer);
}

}  // namespace

bool Drive::Choose(Pilot& pilot, const eng::Transform& vehicle, Waypoint& out) {
    for (auto& course : courses_)
        if (course->Next(pilot, vehicle, out)) return true;
    return false;
}

bool Drive::Step(Pilot& pilot) {
    eng::Engine& engine = pilot.engine();
    game::GameplayManager* level = PlayedLevel(engine);
    eng::CarController* car = level ? CurrentCar(*level) : nullptr;
    if (!car) return false;
    if (!FindControl(engine, "Accelerate")) {
        Steer(engine, {}, 0);
        pilot.SetActivity("waiting for the driving buttons");
        stuckCheckAt_ = -1;
        return true;
    }
    const double now = pilot.now();
    const eng::Transform& tractor = car->transform();
    Waypoint waypoint;
    if (!Choose(pilot, tractor, waypoint)) {
        Steer(engine, {}, 0);
        pilot.SetActivity("no arrow to follow");
        return true;
    }
    eng::Vector3 target = waypoint.point;
    bool field = waypoint.onField;
    const float speed = DashboardSpeed(engine, *car);
    DrivingButtons want;

    if (now < reverseUntil_) {
        want.brake = true;
        Steer(engine, want, 0);
        return true;
    }
    // After backing off, go round whatever held the tractor up: a short leg to one side
    // (the other side each time), then straight for the target again.
    if (detourPending_) {
        detourPending_ = false;
        eng::Vector3 toTarget = Flat(target - tractor.position());
        if (toTarget.magnitude() > 1e-3f) toTarget = toTarget.normalized();
        float side = (stuckCount_ % 2 == 1) ? 1.0f : -1.0f;
        float angle = std::min(50.0f + 10.0f * static_cast<float>(stuckCount_ / 2), 85.0f);
        detourPoint_ = tractor.position() + eng::Quaternion::Euler(0, side * angle, 0) * toTarget * 9.0f;
        detourUntil_ = now + 6.0;
    }
    if (now < detourUntil_) {
        if (Flat(detourPoint_ - tractor.position()).magnitude() < 2.5f) {
            detourUntil_ = -1;
        } else {
            target = detourPoint_;
            field = false;
        }
    }
    // Something solid between the tractor and the place: steer for the next corner round it.
    bool round = false;
    if (now >= nextWayLookAt_ || !(Flat(wayFor_ - target).magnitude() < 0.5f)) {
        nextWayLookAt_ = now + kWayLookInterval;
        wayFor_ = target;
        const eng::Vector3 at = tractor.position();
        const std::vector<GroundBox> solids = SolidBoxesNear(engine, at, kLookAhead);
        const WayRound way = FindWayRound({at.x, at.z}, {target.x, target.z}, solids, kClearance);
        wayRound_ = way.round;
        wayAim_ = {way.aim.x, target.y, way.aim.y};
        wayThen_ = {way.then.x, target.y, way.then.y};
    }
    if (wayRound_) {
        target = Flat(wayAim_ - tractor.position()).magnitude() < kTurnEarly ? wayThen_ : wayAim_;
        round = true;
    }
    pilot.SetActivity(round ? "going round something in the way" : waypoint.activity);
    const float bearing = BearingTo(tractor, target);
    const float distance = Flat(target - tractor.position()).magnitude();

    // Slower in turns, near the place aimed at and on the field.
    float cruise = field ? 12.0f : 22.0f;
    if (std::fabs(bearing) > 35.0f) cruise = 7.0f;
    if (round) cruise = std::min(cruise, 12.0f);
    else if (!field && distance < 15.0f) cruise = std::min(cruise, 8.0f);
    want.gas = speed < cruise;
    want.brake = speed > cruise + 6.0f;
    want.right = bearing > 4.0f;
    want.left = bearing < -4.0f;
    if (pilot.settings().trace && now - lastTraceAt_ >= 2.0) {
        lastTraceAt_ = now;
        eng::Vector3 p = tractor.position();
        char line[200];
        std::snprintf(line, sizeof line,
                      "at (%.1f, %.1f, %.1f) heading %.0f, %.1f km/h, target (%.1f, %.1f) %.1f m at %.0f deg%s, "
                      "progress %.0f",
                      p.x, p.y, p.z, tractor.eulerAngles().y, speed, target.x, target.z, distance, bearing,
                      now < detourUntil_ ? " (going round)" : round ? " (round a corner)" : field ? " (tile)" : "", pilot.bestProgress);
        pilot.Say(line);
    }

    // Held up while pressing on: back off a little, then go round.
    eng::Vector3 pos = tractor.position();
    if (stuckCheckAt_ < 0) {
        stuckCheckAt_ = now;
        stuckCheckPos_ = pos;
    } else if (now - stuckCheckAt_ > 2.0) {
        bool moved = Flat(pos - stuckCheckPos_).magnitude() > 0.6f;
        if (!moved && car->engineRunning()) {
            ++stuckCount_;
            reverseUntil_ = now + 2.0;
            detourPending_ = true;
            pilot.Say("stuck; reversing a little and going round");
        }
        stuckCheckAt_ = now;
        stuckCheckPos_ = pos;
    }
    Steer(engine, want, std::clamp(bearing / kFullLockBearing, -1.0f, 1.0f));
    return true;
}

}  // namespace app::autopilot
