/*
 * Flies the drone into the first gravity zone found in the level, lets go of the buttons once
 * gravity has turned, and waits for the craft to come down. Each Step handles one phase and
 * returns true while the visit is under way. Phases only move forward, and since_ restarts on
 * entering Carried and Settling, so each time limit measures its own phase.
 */
#include "app/autopilot/visit_gravity_zone.h"

#include <cmath>

#include "app/autopilot/controls.h"
#include "levelplay/drone_level.h"
#include "levelplay/gameplay_manager.h"
#include "platform/physics/physics.h"
#include "vehicles/stability.h"

namespace app::autopilot {

namespace {

constexpr double kApproachSeconds = 40;  // gives up on the zone after this long
constexpr double kCarriedSeconds = 8;    // at most this long carried by the turned gravity
constexpr double kSettleSeconds = 6;     // then this long to come down and stand level
constexpr float kDeadBand = 6.0f;        // degrees off the zone that need no steering

// Ordinary gravity of about -9.81 on y gives false; a pull turned sideways, with y near 0, gives
// true.
bool GravityTurned() { return eng::Physics::gravity().y > -9.0f; }

}  // namespace

bool VisitGravityZone::Step(Pilot& pilot) {
    if (phase_ == Phase::Done) return false;
    eng::Engine& engine = pilot.engine();
    game::GameplayManager* level = PlayedLevel(engine);
    game::SUVScript* drone = game::SUVScript::instance.get();
    // Leaves the phase alone, so the visit is only put off until the drone can be flown.
    if (!level || !drone || !Visible(level->DroneControls) || !Visible(drone->FlyingDrone)) return false;
    const auto zones = engine.FindObjectsOfType<game::GravityRotator>();
    if (zones.empty()) {
        phase_ = Phase::Done;
        return false;
    }
    // Zero means not started, so the approach is timed from the first frame the drone can be
    // flown.
    if (since_ == 0) since_ = pilot.now();
    const eng::Transform& craft = drone->FlyingDrone->transform();
    switch (phase_) {
        case Phase::Approach: {
            pilot.SetActivity("flying the drone into the gravity zone");
            if (GravityTurned()) {
                Hold(engine, {});
                pilot.Say("the drone is in the gravity zone");
                phase_ = Phase::Carried;
                since_ = pilot.now();
                return true;
            }
            if (pilot.now() > since_ + kApproachSeconds) {
                pilot.Say("cannot reach the gravity zone; going on with the field");
                Hold(engine, {});
                phase_ = Phase::Done;
                return false;
            }
            const eng::Vector3 aim = zones.front()->transform().position();
            // The aim takes the craft's own height, so only the level direction counts.
            const float bearing = BearingTo(craft, {aim.x, craft.position().y, aim.z});
            DrivingButtons want;
            want.left = bearing < -kDeadBand;
            want.right = bearing > kDeadBand;
            // At 40 degrees off the drone turns without gas, at 10 it turns under gas, at 3 it
            // goes straight.
            want.gas = std::fabs(bearing) < 25.0f;
            Hold(engine, want);
            return true;
        }
        case Phase::Carried:
            Hold(engine, {});
            // The time limit also ends this phase when gravity stays turned.
            if (!GravityTurned() || pilot.now() > since_ + kCarriedSeconds) {
                pilot.Say(GravityTurned() ? "the drone is still in the gravity zone" : "the drone is out of the gravity zone");
                phase_ = Phase::Settling;
                since_ = pilot.now();
            }
            return true;
        case Phase::Settling:
            Hold(engine, {});
            if (pilot.now() > since_ + kSettleSeconds) phase_ = Phase::Done;
            return true;
        case Phase::Done: break;
    }
    return false;
}

}  // namespace app::autopilot
